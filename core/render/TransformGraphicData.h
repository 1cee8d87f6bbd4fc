#pragma once

#include <gp_Pnt2d.hxx>
#include <gp_Trsf2d.hxx>

class Graphic2dArc;
class Graphic2dArrow;
class Graphic2dBase;
class Graphic2dBSplineCurve;
class Graphic2dEllipse;
class Graphic2dHatchBase;
class Graphic2dImage;
class Graphic2dInfiniteLine;
class Graphic2dLine;
class Graphic2dPointMarker;
class Graphic2dPolyline;
class Graphic2dText;

/// Places display primitives: moves them from the origin point to the locate point and turns
/// them about the locate point by the angle (degrees, counter-clockwise), in place or as
/// copies. Angles of the primitives grow by the angle without normalisation. An elliptic arc
/// turns with its ellipse (its rotation grows); a circular arc's start and end angles grow.
class TransformGraphicData {
public:
    TransformGraphicData();
    /// The angle is stored as given.
    TransformGraphicData(const gp_Pnt2d& origin, double angle, const gp_Pnt2d& locate);
    TransformGraphicData(const TransformGraphicData& other) = default;
    TransformGraphicData& operator=(const TransformGraphicData& other) = default;
    virtual ~TransformGraphicData();

    gp_Pnt2d GetOriginPoint() const { return m_origin; }
    gp_Pnt2d GetLocate() const { return m_locate; }
    double GetAngle() const { return m_angle; }
    void SetOriginPoint(const gp_Pnt2d& origin);
    void SetLocatePoint(const gp_Pnt2d& locate);
    /// Normalised to [0, 360).
    void SetAngle(double angle);

    /// 1 when the primitive's kind is placed (then it is), 0 otherwise (regions, OLE objects).
    int Transform(Graphic2dBase* data) const;
    /// A placed copy that the caller deletes; null when the kind is not placed.
    Graphic2dBase* Transformed(const Graphic2dBase* data) const;
    /// Places one primitive with a placement made for it.
    static int Transform(Graphic2dBase* data, const gp_Pnt2d& origin, double angle, const gp_Pnt2d& locate);

    int TransformPointMarkerGraphicData(Graphic2dPointMarker* data) const;
    int TransformLineGraphicData(Graphic2dLine* data) const;
    int TransformPolylineGraphicData(Graphic2dPolyline* data) const;
    int TransformArcGraphicData(Graphic2dArc* data) const;
    int TransformEllipseGraphicData(Graphic2dEllipse* data) const;
    int TransformBSplineCurveGraphicData(Graphic2dBSplineCurve* data) const;
    int TransformTextGraphicData(Graphic2dText* data) const;
    int TransformArrowGraphicData(Graphic2dArrow* data) const;
    int TransformInfiniteLineGraphicData(Graphic2dInfiniteLine* data) const;
    int TransformHatchGraphicData(Graphic2dHatchBase* data) const;
    int TransformImageGraphicData(Graphic2dImage* data) const;

    Graphic2dPointMarker* TransformedPointMarkerGraphicData(const Graphic2dPointMarker* data) const;
    Graphic2dLine* TransformedLineGraphicData(const Graphic2dLine* data) const;
    Graphic2dPolyline* TransformedPolylineGraphicData(const Graphic2dPolyline* data) const;
    Graphic2dArc* TransformedArcGraphicData(const Graphic2dArc* data) const;
    Graphic2dEllipse* TransformedEllipseGraphicData(const Graphic2dEllipse* data) const;
    Graphic2dBSplineCurve* TransformedBSplineCurveGraphicData(const Graphic2dBSplineCurve* data) const;
    Graphic2dText* TransformedTextGraphicData(const Graphic2dText* data) const;
    Graphic2dArrow* TransformedArrowGraphicData(const Graphic2dArrow* data) const;
    Graphic2dInfiniteLine* TransformedInfiniteLineGraphicData(const Graphic2dInfiniteLine* data) const;
    Graphic2dHatchBase* TransformedHatchGraphicData(const Graphic2dHatchBase* data) const;
    Graphic2dImage* TransformedImageGraphicData(const Graphic2dImage* data) const;

private:
    void UpdateTransformation();

    gp_Pnt2d m_origin;
    gp_Pnt2d m_locate;
    double m_angle;
    gp_Trsf2d m_placement;
};
