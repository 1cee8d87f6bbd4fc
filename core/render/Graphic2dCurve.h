// Display primitives of curves and symbols: point markers, lines, polylines, arcs, ellipses,
// B-spline curves, arrow heads and infinite lines.
#pragma once

#include "Graphic2dBase.h"

#include <Geom2d_BSplineCurve.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Pnt2d.hxx>

/// A point marker: its point, PointMarkerType, angle (degrees) and size.
class Graphic2dPointMarker : public Graphic2dBase {
public:
    Graphic2dPointMarker();
    Graphic2dPointMarker(const Graphic2dPointMarker& other);
    Graphic2dPointMarker& operator=(const Graphic2dPointMarker& other);
    ~Graphic2dPointMarker() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataPointMarker; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dPointMarker* source);

    gp_Pnt2d m_point;
    int m_markerType;
    double m_angle;
    double m_size;
};

/// A line segment.
class Graphic2dLine : public Graphic2dBase {
public:
    Graphic2dLine();
    /// The base fields stay at their defaults.
    Graphic2dLine(const gp_Pnt2d& start, const gp_Pnt2d& end);
    Graphic2dLine(const Graphic2dLine& other);
    Graphic2dLine& operator=(const Graphic2dLine& other);
    ~Graphic2dLine() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataLine; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dLine* source);

    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
};

/// A polyline through its points in order.
class Graphic2dPolyline : public Graphic2dBase {
public:
    Graphic2dPolyline();
    Graphic2dPolyline(const Graphic2dPolyline&) = delete;
    Graphic2dPolyline& operator=(const Graphic2dPolyline&) = delete;
    ~Graphic2dPolyline() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataPolyline; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dPolyline* source);

    CArray<gp_Pnt2d, const gp_Pnt2d&> m_points;
};

/// A circular or elliptic arc: centre, the two radii, the major axis' rotation and the start
/// and end angles (degrees), and its direction (true: the feature's arc runs clockwise). A
/// circular arc has equal radii and rotation 0.
class Graphic2dArc : public Graphic2dBase {
public:
    Graphic2dArc();
    Graphic2dArc(const Graphic2dArc& other);
    Graphic2dArc& operator=(const Graphic2dArc& other);
    ~Graphic2dArc() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataArc; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dArc* source);

    gp_Pnt2d m_center;
    double m_majorRadius;
    double m_minorRadius;
    double m_rotationAngle;
    double m_startAngle;
    double m_endAngle;
    bool m_direction;
};

/// A circle or ellipse: centre, the two radii and the major axis' rotation (degrees).
class Graphic2dEllipse : public Graphic2dBase {
public:
    Graphic2dEllipse();
    Graphic2dEllipse(const Graphic2dEllipse& other);
    Graphic2dEllipse& operator=(const Graphic2dEllipse& other);
    ~Graphic2dEllipse() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataEllipse; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dEllipse* source);

    gp_Pnt2d m_center;
    double m_majorRadius;
    double m_minorRadius;
    double m_rotationAngle;
};

/// A B-spline curve. The copy constructor and assignment share the curve; Copy and
/// CopyObject copy it.
class Graphic2dBSplineCurve : public Graphic2dBase {
public:
    Graphic2dBSplineCurve();
    Graphic2dBSplineCurve(const Graphic2dBSplineCurve& other);
    Graphic2dBSplineCurve& operator=(const Graphic2dBSplineCurve& other);
    ~Graphic2dBSplineCurve() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataBSplineCurve; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dBSplineCurve* source);

    Handle(Geom2d_BSplineCurve) m_curve;
};

/// An arrow head: its point, angle (degrees), size and ArrowType.
class Graphic2dArrow : public Graphic2dBase {
public:
    Graphic2dArrow();
    Graphic2dArrow(const Graphic2dArrow& other);
    Graphic2dArrow& operator=(const Graphic2dArrow& other);
    ~Graphic2dArrow() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataArrow; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dArrow* source);

    gp_Pnt2d m_point;
    double m_angle;
    double m_size;
    int m_arrowType;
};

/// A line through its point along its direction, both ways; with the semi-infinite flag a ray
/// from the point along the direction.
class Graphic2dInfiniteLine : public Graphic2dBase {
public:
    Graphic2dInfiniteLine();
    Graphic2dInfiniteLine(const Graphic2dInfiniteLine& other);
    Graphic2dInfiniteLine& operator=(const Graphic2dInfiniteLine& other);
    ~Graphic2dInfiniteLine() override;
    Graphic2dBase* CopyObject() const override;
    GraphicDataType GetType() const override { return GraphicDataInfiniteLine; }
    int Draw(GraphicManager* manager) override;
    using Graphic2dBase::Copy;
    void Copy(const Graphic2dInfiniteLine* source);

    gp_Pnt2d m_point;
    gp_Dir2d m_direction;
    bool m_semiInfinite;
};
