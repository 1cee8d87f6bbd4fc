#pragma once

#include "CommandBase.h"

/// Straight dimensions (kinds 150 "長さ寸法", 151 "水平寸法", 152 "垂直寸法", 153 "平行寸法"):
/// the distance of two points, of the ends of one picked line, polyline segment or circle
/// diameter, or of two picked parallel lines, measured horizontally, vertically or along the
/// points, with the dimension line through a placement point.
class LinearDimension2dCommand : public CommandBase {
    DECLARE_DYNCREATE(LinearDimension2dCommand)

public:
    LinearDimension2dCommand();

    /// One line, polyline or circle picked by a single click starts the command at it; the
    /// command then ends after one dimension.
    int TakeSelection(Draw2dDocument* document) override;
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    int Execute(int index) override;
    /// Only the first parameter switches (start point, one feature, two features); the rows
    /// that follow it change with it.
    int OnSelectParameterItem(int index, int alternative) override;

    /// Exactly one selection group, picked at a point, whose first feature is a line, a
    /// polyline or a circle.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    /// 0, or the kind (151, 152, 153) that two picked lines chose for the "長さ寸法" row.
    int GetEffectiveKind() const { return m_effectiveKind; }

private:
    int m_effectiveKind;
};
