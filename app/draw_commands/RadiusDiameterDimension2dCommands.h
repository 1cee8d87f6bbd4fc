// The radius and diameter dimensions of a picked circle or arc, on the line from its centre
// through the placement point. The two commands differ only in the points they measure.
#pragma once

#include "CommandBase.h"

/// The radius of a circle or arc (kind 154 "半径寸法"): from the point of the circle nearer
/// the placement to the centre.
class RadiusDimension2dCommand : public CommandBase {
    DECLARE_DYNCREATE(RadiusDimension2dCommand)

public:
    /// One circle or arc picked by a single click starts the command at it; the command then
    /// ends after one dimension.
    int TakeSelection(Draw2dDocument* document) override;
    /// While "配置点" is awaited: the centre of the picked circle or arc in the active drawing.
    int GetParameterPoint(int index, gp_Pnt2d& point) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

    /// Exactly one selection group, picked at a point, whose first feature is a circle or an arc.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};

/// The diameter of a circle or arc (kind 155 "直径寸法"): across the circle through the centre,
/// from the point nearer the placement to the opposite one.
class DiameterDimension2dCommand : public CommandBase {
    DECLARE_DYNCREATE(DiameterDimension2dCommand)

public:
    int TakeSelection(Draw2dDocument* document) override;
    int GetParameterPoint(int index, gp_Pnt2d& point) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;

    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
};
