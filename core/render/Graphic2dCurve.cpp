/*
 * Gives each curve and symbol primitive its copying and its painting. Draw passes the object to
 * the manager's operation for its class, so no drawing is done here. CopyObject goes through
 * CopyNew, which default-constructs the same class and calls its Copy; Copy takes the base fields
 * first and then its own. Most classes use Copy for the copy constructor and assignment too, but
 * the polyline has neither and the B-spline curve has its own pair, which share the geometry. A
 * field added to a class must also be added to its Copy, or copies keep the default value.
 */
#include "Graphic2dCurve.h"

#include "GraphicManager.h"

// ---- Graphic2dPointMarker ----

Graphic2dPointMarker::Graphic2dPointMarker()
    : m_markerType(PointMarkerDot), m_angle(0.0), m_size(0.0)
{
}

// Delegating to the default constructor gives the plain number fields a value before Copy
// overwrites them.
Graphic2dPointMarker::Graphic2dPointMarker(const Graphic2dPointMarker& other)
    : Graphic2dPointMarker()
{
    Copy(&other);
}

Graphic2dPointMarker& Graphic2dPointMarker::operator=(const Graphic2dPointMarker& other)
{
    Copy(&other);
    return *this;
}

Graphic2dPointMarker::~Graphic2dPointMarker() = default;

Graphic2dBase* Graphic2dPointMarker::CopyObject() const
{
    // The template type comes from this, so the new object is a Graphic2dPointMarker and the Copy
    // overload for markers is chosen.
    return CopyNew(this);
}

int Graphic2dPointMarker::Draw(GraphicManager* manager)
{
    // The manager is dereferenced without a test, so the caller must pass a real one.
    return manager->DrawPointMarkerGraphicData(this);
}

// The overload is picked by the pointer's static type: a marker passed as a Graphic2dBase pointer
// reaches the base Copy, and its point, type, angle and size stay behind.
void Graphic2dPointMarker::Copy(const Graphic2dPointMarker* source)
{
    if (source == nullptr || source == this)
        return;
    // The qualified name is needed: a plain Copy(source) would pick this same overload again and
    // recurse without end.
    Graphic2dBase::Copy(source);
    m_point = source->m_point;
    m_markerType = source->m_markerType;
    m_angle = source->m_angle;
    m_size = source->m_size;
}

// ---- Graphic2dLine ----

Graphic2dLine::Graphic2dLine() = default;

// Colour, width, layer and record keep the defaults of the base until the creator or caller sets
// them.
Graphic2dLine::Graphic2dLine(const gp_Pnt2d& start, const gp_Pnt2d& end)
    : m_startPoint(start), m_endPoint(end)
{
}

Graphic2dLine::Graphic2dLine(const Graphic2dLine& other)
    : Graphic2dLine()
{
    Copy(&other);
}

Graphic2dLine& Graphic2dLine::operator=(const Graphic2dLine& other)
{
    Copy(&other);
    return *this;
}

Graphic2dLine::~Graphic2dLine() = default;

Graphic2dBase* Graphic2dLine::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dLine::Draw(GraphicManager* manager)
{
    return manager->DrawLineGraphicData(this);
}

void Graphic2dLine::Copy(const Graphic2dLine* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_startPoint = source->m_startPoint;
    m_endPoint = source->m_endPoint;
}

// ---- Graphic2dPolyline ----

Graphic2dPolyline::Graphic2dPolyline() = default;

Graphic2dPolyline::~Graphic2dPolyline() = default;

Graphic2dBase* Graphic2dPolyline::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dPolyline::Draw(GraphicManager* manager)
{
    return manager->DrawPolylineGraphicData(this);
}

// This is the one way to duplicate a polyline, since CArray cannot be copied by constructor or
// assignment and both are deleted for the class.
void Graphic2dPolyline::Copy(const Graphic2dPolyline* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    // CArray::Copy resizes the target to the source, so points held before are replaced and not
    // appended to. It must not be given its own array, which the test above rules out.
    m_points.Copy(source->m_points);
}

// ---- Graphic2dArc ----

Graphic2dArc::Graphic2dArc()
    : m_majorRadius(0.0), m_minorRadius(0.0), m_rotationAngle(0.0), m_startAngle(0.0), m_endAngle(0.0),
      m_direction(false)
{
}

Graphic2dArc::Graphic2dArc(const Graphic2dArc& other)
    : Graphic2dArc()
{
    Copy(&other);
}

Graphic2dArc& Graphic2dArc::operator=(const Graphic2dArc& other)
{
    Copy(&other);
    return *this;
}

Graphic2dArc::~Graphic2dArc() = default;

Graphic2dBase* Graphic2dArc::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dArc::Draw(GraphicManager* manager)
{
    return manager->DrawArcGraphicData(this);
}

// Angles and radii are taken as they stand; nothing is normalised or swapped, so the copy
// describes the same sweep with the same direction flag.
void Graphic2dArc::Copy(const Graphic2dArc* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_center = source->m_center;
    m_majorRadius = source->m_majorRadius;
    m_minorRadius = source->m_minorRadius;
    m_rotationAngle = source->m_rotationAngle;
    m_startAngle = source->m_startAngle;
    m_endAngle = source->m_endAngle;
    m_direction = source->m_direction;
}

// ---- Graphic2dEllipse ----

Graphic2dEllipse::Graphic2dEllipse()
    : m_majorRadius(0.0), m_minorRadius(0.0), m_rotationAngle(0.0)
{
}

Graphic2dEllipse::Graphic2dEllipse(const Graphic2dEllipse& other)
    : Graphic2dEllipse()
{
    Copy(&other);
}

Graphic2dEllipse& Graphic2dEllipse::operator=(const Graphic2dEllipse& other)
{
    Copy(&other);
    return *this;
}

Graphic2dEllipse::~Graphic2dEllipse() = default;

Graphic2dBase* Graphic2dEllipse::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dEllipse::Draw(GraphicManager* manager)
{
    return manager->DrawEllipseGraphicData(this);
}

void Graphic2dEllipse::Copy(const Graphic2dEllipse* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_center = source->m_center;
    m_majorRadius = source->m_majorRadius;
    m_minorRadius = source->m_minorRadius;
    m_rotationAngle = source->m_rotationAngle;
}

// ---- Graphic2dBSplineCurve ----

Graphic2dBSplineCurve::Graphic2dBSplineCurve() = default;

// Both objects end up holding the same Geom2d curve by reference count, so a change made to the
// curve through one shows in the other. Use Copy or CopyObject when the geometry must be
// independent.
Graphic2dBSplineCurve::Graphic2dBSplineCurve(const Graphic2dBSplineCurve& other)
    : Graphic2dBase(other), m_curve(other.m_curve)
{
}

Graphic2dBSplineCurve& Graphic2dBSplineCurve::operator=(const Graphic2dBSplineCurve& other)
{
    // Self-assignment needs no test here: the base Copy returns at once for the same object, and
    // assigning a handle to itself changes nothing.
    Graphic2dBase::operator=(other);
    m_curve = other.m_curve;
    return *this;
}

Graphic2dBSplineCurve::~Graphic2dBSplineCurve() = default;

Graphic2dBase* Graphic2dBSplineCurve::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dBSplineCurve::Draw(GraphicManager* manager)
{
    return manager->DrawBSplineCurveGraphicData(this);
}

void Graphic2dBSplineCurve::Copy(const Graphic2dBSplineCurve* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    // The null test comes first because Copy is called through the handle. The geometry's Copy
    // returns a handle to the general geometry class, hence the DownCast; a null source curve
    // clears the curve held here.
    m_curve = source->m_curve.IsNull() ? Handle(Geom2d_BSplineCurve)()
                                       : Handle(Geom2d_BSplineCurve)::DownCast(source->m_curve->Copy());
}

// ---- Graphic2dArrow ----

Graphic2dArrow::Graphic2dArrow()
    : m_angle(0.0), m_size(0.0), m_arrowType(ArrowOpen)
{
}

Graphic2dArrow::Graphic2dArrow(const Graphic2dArrow& other)
    : Graphic2dArrow()
{
    Copy(&other);
}

Graphic2dArrow& Graphic2dArrow::operator=(const Graphic2dArrow& other)
{
    Copy(&other);
    return *this;
}

Graphic2dArrow::~Graphic2dArrow() = default;

Graphic2dBase* Graphic2dArrow::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dArrow::Draw(GraphicManager* manager)
{
    return manager->DrawArrowGraphicData(this);
}

// The arrow type is copied as a plain int, with no check that it is a known ArrowType.
void Graphic2dArrow::Copy(const Graphic2dArrow* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_point = source->m_point;
    m_angle = source->m_angle;
    m_size = source->m_size;
    m_arrowType = source->m_arrowType;
}

// ---- Graphic2dInfiniteLine ----

Graphic2dInfiniteLine::Graphic2dInfiniteLine()
    : m_direction(1.0, 0.0), m_semiInfinite(false)
{
}

// The delegated constructor starts with the direction (1, 0), because a direction must have a
// length of one and cannot start as a zero vector.
Graphic2dInfiniteLine::Graphic2dInfiniteLine(const Graphic2dInfiniteLine& other)
    : Graphic2dInfiniteLine()
{
    Copy(&other);
}

Graphic2dInfiniteLine& Graphic2dInfiniteLine::operator=(const Graphic2dInfiniteLine& other)
{
    Copy(&other);
    return *this;
}

Graphic2dInfiniteLine::~Graphic2dInfiniteLine() = default;

Graphic2dBase* Graphic2dInfiniteLine::CopyObject() const
{
    return CopyNew(this);
}

int Graphic2dInfiniteLine::Draw(GraphicManager* manager)
{
    return manager->DrawInfiniteLineGraphicData(this);
}

void Graphic2dInfiniteLine::Copy(const Graphic2dInfiniteLine* source)
{
    if (source == nullptr || source == this)
        return;
    Graphic2dBase::Copy(source);
    m_point = source->m_point;
    // A gp_Dir2d is already of unit length, so it is copied without being normalised again.
    m_direction = source->m_direction;
    m_semiInfinite = source->m_semiInfinite;
}
