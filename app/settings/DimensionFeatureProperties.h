// The property objects of dimensions: each kind's geometry rows, then the value text rows and
// the dimension setting that every dimension shows.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// Row ids of the dimension classes; a class has its kind's geometry rows, then 50 to 54.
enum DimensionFeaturePropertyRow : WORD {
    DimensionRowValueInput = 50,    // list "自動|手動": the value text typed by hand
    DimensionRowValueText = 51,     // text: editable only by hand
    DimensionRowValuePosition = 52, // list: follow the setting, free, free with a leader
    DimensionRowValuePoint = 53,    // point: editable only while placed freely
    DimensionRowSetting = 54,       // the dimension setting in paper units
    // Linear and parallel.
    DimensionRowLinearStart = 55,
    DimensionRowLinearEnd = 56,
    DimensionRowLinearDistance = 57,
    DimensionRowLinearProjectionAngle = 58,
    DimensionRowLinearDimensionAngle = 59,
    // Radius and diameter.
    DimensionRowRadiusStart = 60,
    DimensionRowRadiusEnd = 61,
    DimensionRowDiameterStart = 62,
    DimensionRowDiameterEnd = 63,
    // Angular.
    DimensionRowAngularCenter = 64,
    DimensionRowAngularRadius = 65,
    DimensionRowAngularStart = 66,
    DimensionRowAngularEnd = 67,
    // Arc length.
    DimensionRowArcCenter = 68,
    DimensionRowArcRadius = 69,
    DimensionRowArcStartAngle = 70,
    DimensionRowArcEndAngle = 71,
    DimensionRowArcDistance = 72,
};

// Every write of these classes recomputes the dimension (value text, text position, arrows,
// projection lines) on the working copy before it replaces the stored one; a value equal to the
// stored one changes nothing. Clearing the value text is taken only by hand input.

/// A linear (type 50) or parallel (type 55) dimension: its two base points (55, 56), the
/// distance to the dimension line (57), the projection-line angle (58) and the dimension-line
/// angle (59). The two types recompute the point and angle edits their own ways.
class LinearDimension2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(LinearDimension2dFeatureProperty)

public:
    LinearDimension2dFeatureProperty() = default;
    LinearDimension2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// An angular dimension (type 53): its vertex (64), the radius of its arc (65) and a point on
/// each arm (66, 67).
class AngularDimension2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(AngularDimension2dFeatureProperty)

public:
    AngularDimension2dFeatureProperty() = default;
    AngularDimension2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// An arc-length dimension (type 54): the arc's centre (68), radius (69), start and end angles
/// (70, 71) and the distance to the dimension arc (72).
class ArcDimension2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(ArcDimension2dFeatureProperty)

public:
    ArcDimension2dFeatureProperty() = default;
    ArcDimension2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// A radius dimension (type 51): its start and end points (60, 61).
class RadiusDimension2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(RadiusDimension2dFeatureProperty)

public:
    RadiusDimension2dFeatureProperty() = default;
    RadiusDimension2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// A diameter dimension (type 52): its start and end points (62, 63).
class DiameterDimension2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(DiameterDimension2dFeatureProperty)

public:
    DiameterDimension2dFeatureProperty() = default;
    DiameterDimension2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
