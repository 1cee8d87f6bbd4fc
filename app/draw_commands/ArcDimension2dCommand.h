#pragma once

#include "CommandBase.h"

/// Arc-length dimensions (kind 157 "円弧寸法"): the length of the stretch of a picked circle or
/// arc that runs counter-clockwise from the direction of a start point to that of an end point,
/// drawn as a concentric arc through the placement point. A picked arc gives its own ends.
class ArcDimension2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ArcDimension2dCommand)

public:
    /// One circle or arc picked by a single click starts the command at it; the command then
    /// ends after one dimension.
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

    /// Exactly one selection group, picked at a point, whose first feature is a circle or an arc.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};
