#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws line segments at a typed angle from a start point to the foot of an end point, for a
/// length, or up to a picked curve (command kind 17). The angle is kept from line to line.
class AngledLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(AngledLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The line of the inputs: live values for the preview, stored ones otherwise. Result 1 with
    // the line (null when degenerate), 2 for a missing input, 3 for an unreadable or gone one.
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};
