#pragma once

#include "CommandBase.h"

/// "長さ測定" (kind 501): the distance between two points, the length of a point list or the
/// curve length of a feature, in the units of the active drawing.
class MeasureLength2dCommand : public CommandBase {
    DECLARE_DYNCREATE(MeasureLength2dCommand)

public:
    /// One selection group picked at a point whose first feature is a line, polyline, circle,
    /// arc, ellipse, elliptic arc or B-spline curve.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    void SetUpParameters() override;
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    int Execute(int index) override;
    /// The end point row follows the start point alternative.
    int OnSelectParameterItem(int index, int alternative) override;

private:
    void AddEndParameter();
};
