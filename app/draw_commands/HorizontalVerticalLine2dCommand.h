#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws horizontal (kind 11), vertical (kind 12) or horizontal-or-vertical (kind 13) line
/// segments from a start point to an end point's projection, for a length towards a pass
/// point, or up to a picked curve. The length alternative brings a pass-point row of its own.
class HorizontalVerticalLine2dCommand : public CommandBase {
    DECLARE_DYNCREATE(HorizontalVerticalLine2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only the end of the line (parameter 1) switches; the pass point comes and goes with the
    /// length alternative.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    // As the line commands' BuildLine: 1 with the line (null when degenerate), else the step
    // result.
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};
