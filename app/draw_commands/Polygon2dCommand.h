#pragma once

#include "CommandBase.h"

#include <memory>

/// Draws one closed regular polygon per repetition (command kind 32): 3 to 1024 sides,
/// inscribed in or circumscribed about a circle, by its side length, or on two vertices. The
/// rows after the method follow the method chosen.
class Polygon2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Polygon2dCommand)

public:
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Every switch is let through; the rows change with the method only.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    // Brings the rows after the method at the index in line with the method; 0 for an unknown
    // method.
    int ReshapeForMethod(int index, int method);
    // The polygon of the inputs: 1 with the polygon (null when the creator refuses), else the
    // step result. The cursor gives the rotation of the preview while the angle is empty.
    int BuildPolygon(bool preview, const gp_Pnt2d& cursor, std::unique_ptr<Feature2dBase>& polygon);
};
