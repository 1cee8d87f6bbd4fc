#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws infinite lines (kind 40) or rays (kind 41) from a start point through a pass point.
class InfiniteLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(InfiniteLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // 1 with the line (null when the two points are one), else the step result; the preview
    // also draws nothing for points within the point tolerance.
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};
