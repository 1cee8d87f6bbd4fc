#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws an open or closed B-spline curve through a finished point list: the points are the
/// control points of a degree-3 curve (command kind 50) or points the curve passes through
/// (kind 51).
class BSplineCurve2dCommand : public CommandBase {
    DECLARE_DYNCREATE(BSplineCurve2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

private:
    // The curve of the inputs: 1 with the curve (null when the construction fails or gives a
    // curve the drawing would refuse), else the step result.
    int BuildCurve(bool preview, std::unique_ptr<Feature2dBase>& curve);
};
