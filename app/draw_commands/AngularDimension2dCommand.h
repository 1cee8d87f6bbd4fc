#pragma once

#include "CommandBase.h"

/// Angular dimensions (kind 156 "角度寸法"): the angle at a vertex between two picked lines,
/// the opening of a picked arc, or the angle of three points (vertex, first leg, second leg),
/// drawn as an arc about the vertex through the placement point.
class AngularDimension2dCommand : public CommandBase {
    DECLARE_DYNCREATE(AngularDimension2dCommand)

public:
    /// One arc, or two lines, each picked by a single click, start the command at them; it
    /// then ends after one dimension.
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only the first parameter switches (two lines, an arc, three points); the rows that
    /// follow it change with it.
    int OnSelectParameterItem(int index, int alternative) override;

    /// Exactly one selection group whose first feature is an arc, or exactly two whose first
    /// features are lines, polylines, infinite lines or rays; each group picked at a point.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};
