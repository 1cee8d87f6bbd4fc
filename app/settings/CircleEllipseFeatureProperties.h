// The property objects of circles, arcs, ellipses and elliptic arcs.
#pragma once

#include "ShapeFeaturePropertyBase.h"

/// Row ids of the circle and ellipse family; a class has the rows its curve has.
enum CurveFeaturePropertyRow : WORD {
    CurveRowCenter = 16,      // point: the centre
    CurveRowRadius = 17,      // length: circle and arc
    CurveRowStartAngle = 18,  // angle: arcs
    CurveRowEndAngle = 19,    // angle: arcs
    CurveRowDirection = 20,   // list "反時計廻り|時計廻り": arcs
    CurveRowMajorRadius = 21, // length: ellipses
    CurveRowMinorRadius = 22, // length: ellipses
    CurveRowRotation = 23,    // angle of the major axis: ellipses
};

/// A circle (type 4): centre and radius.
class Circle2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Circle2dFeatureProperty)

public:
    Circle2dFeatureProperty() = default;
    Circle2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// A circular arc (type 5): centre, radius, start and end angle (stored in [0, 360)) and
/// direction.
class Arc2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Arc2dFeatureProperty)

public:
    Arc2dFeatureProperty() = default;
    Arc2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// An ellipse (type 6): centre, major and minor radius (a minor radius typed larger than the
/// major one swaps their roles) and the rotation of the major axis.
class Ellipse2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(Ellipse2dFeatureProperty)

public:
    Ellipse2dFeatureProperty() = default;
    Ellipse2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};

/// An elliptic arc (type 7): the ellipse's rows and the arc's angles and direction; a start
/// and end angle that coincide are refused.
class EllipseArc2dFeatureProperty : public ShapeFeaturePropertyBase {
    DECLARE_DYNCREATE(EllipseArc2dFeatureProperty)

public:
    EllipseArc2dFeatureProperty() = default;
    EllipseArc2dFeatureProperty(Draw2dDocument* document, long recordId);

    int GetRowValue(WORD rowId, ParameterItemBase* item, int init) const override;
    void RegisterRows() override;
    int SetRowValue(WORD rowId, const ParameterItemBase* item) override;

protected:
    CString GetKindText(FeatureType type) const override;
};
