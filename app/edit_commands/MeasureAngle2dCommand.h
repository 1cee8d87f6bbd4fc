#pragma once

#include "CommandBase.h"

/// "角度測定" (kind 502): the direction of two points, the angle of three points, the angle of a
/// line, polyline segment, arc, text, infinite line or ray, or the angle between two linear
/// features; in degrees from 0 up to 360, in the active drawing.
class MeasureAngle2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MeasureAngle2dCommand)

public:
    /// One or two selection groups, each picked at a point, whose first features are lines,
    /// polylines, arcs, texts, infinite lines or rays.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    int Execute(int index) override;
    /// The later rows follow the alternative of the first.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    void AddLaterParameters(int alternative);
    int MeasureTwoFeatures(double& angle);
};
