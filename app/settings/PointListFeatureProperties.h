// The property objects of features that hold a list of points: a chosen point number and the
// coordinates of that point.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// The rows of a polyline (type 3): its point count (13), the chosen point number (14) and
/// that point's coordinates (15). Choosing a number changes only this object.
class Polyline2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Polyline2dFeatureProperty)

public:
    enum : WORD {
        RowPointCount = 13,
        RowPointNumber = 14,
        RowPoint = 15,
    };

    Polyline2dFeatureProperty() = default;
    Polyline2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// A chosen point past the polyline's end (after an edit removed points) shows no number
    /// and no coordinates.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    /// The shape fields and the chosen point.
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    /// A point onto a neighbouring point, or for a chosen point past the end, is refused.
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

    /// The chosen point, 0-based.
    int GetSelectedPointIndex() const { return m_selectedIndex; }
    void SetSelectedPointIndex(int index) { m_selectedIndex = index; }

protected:
    CString GetKindText(FeatureType type) const override;

private:
    int m_selectedIndex = 0;
};

/// The rows of a B-spline curve (type 9): its degree (24), its count of defining points (25),
/// the chosen point number (26) and that point's coordinates (27).
class BSplineCurve2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(BSplineCurve2dFeatureProperty)

public:
    enum : WORD {
        RowDegree = 24,
        RowPointCount = 25,
        RowPointNumber = 26,
        RowPoint = 27,
    };

    BSplineCurve2dFeatureProperty() = default;
    BSplineCurve2dFeatureProperty(Draw2dDocument* document, long recordId);

    /// A chosen point past the curve's last pole shows no number and no coordinates.
    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void CopyFrom(const FeaturePropertyBase* other) override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

    int GetSelectedPointIndex() const { return m_selectedIndex; }
    void SetSelectedPointIndex(int index) { m_selectedIndex = index; }

protected:
    CString GetKindText(FeatureType type) const override;

private:
    int m_selectedIndex = 0;
};
