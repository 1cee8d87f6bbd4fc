#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one circle per repetition from a centre and a size: a point on the circle or a typed
/// radius or diameter (command kind 60).
class Circle2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Circle2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The circle of the inputs: 1 with the circle (null when degenerate), else the step result.
    int BuildCircle(bool preview, std::unique_ptr<Feature2dBase>& circle);
};
