#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one line segment per repetition from a start and an end point, optionally held to a
/// length, an angle or both (command kind 10).
class Line2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Line2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// No parameter has a second alternative: every switch is let through.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    // The line of the inputs, for the preview or for Execute: 1 with the line (null when the
    // inputs are degenerate), else the step result.
    int BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line);
};
