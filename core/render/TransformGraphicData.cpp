/*
 * Moves and turns display primitives by one rigid placement, kept as a ready-made matrix next to
 * the origin, locate point and angle it comes from. Transform picks the method for a primitive's
 * kind; that method puts points through the matrix and adds the angle to stored angles, since the
 * matrix cannot reach those. Hatches send the edges of their regions back through Transform. The
 * Transformed methods copy the primitive first and run the same in-place code on the copy, so both
 * ways give the same result.
 */
#include "TransformGraphicData.h"

#include "GeometryTool.h"
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "Tolerance.h"

#include <memory>

namespace {

// A placed copy of data, or null when its kind is not placed.
template <class T>
T* PlacedCopy(const TransformGraphicData& placement, const T* data, int (TransformGraphicData::*place)(T*) const)
{
    // The copy stays in a unique_ptr until it is placed, so a refused placement deletes it;
    // release then hands it to the caller. The cast relies on CopyObject returning an object of
    // the same kind as its source.
    if (data == nullptr)
        return nullptr;
    std::unique_ptr<T> copy(static_cast<T*>(data->CopyObject()));
    if (!(placement.*place)(copy.get()))
        return nullptr;
    return copy.release();
}

void PlaceRegion(const TransformGraphicData& placement, Graphic2dRegion* region)
{
    if (region == nullptr)
        return;
    // Each edge goes through the general Transform, as a region can mix lines, arcs and other
    // kinds. Empty slots are skipped.
    for (int i = 0; i < region->GetSize(); ++i)
        if (Graphic2dBase* edge = region->GetAt(i))
            placement.Transform(edge);
}

} // namespace

// The matrix starts as the identity and both points at (0, 0), which already agrees with a zero
// angle, so nothing has to be computed.
TransformGraphicData::TransformGraphicData()
    : m_angle(0.0)
{
}

TransformGraphicData::TransformGraphicData(const gp_Pnt2d& origin, double angle, const gp_Pnt2d& locate)
    : m_origin(origin), m_locate(locate), m_angle(angle)
{
    UpdateTransformation();
}

TransformGraphicData::~TransformGraphicData() = default;

// Must run after each change of the origin, locate point or angle, because the Transform methods
// read the matrix and the angle separately and the two have to agree.
void TransformGraphicData::UpdateTransformation()
{
    gp_Trsf2d move;
    move.SetTranslation(m_origin, m_locate);
    gp_Trsf2d turn;
    turn.SetRotation(m_locate, m_angle * PI180);
    // The right-hand factor acts first: move, then turn about the locate point. With origin (1,
    // 0), locate point (10, 0) and 90 degrees, the point (3, 0) moves to (12, 0) and turns to (10,
    // 2). In the other order it would end at (19, -7).
    m_placement = turn * move;
}

void TransformGraphicData::SetOriginPoint(const gp_Pnt2d& origin)
{
    // An exact comparison: it only saves rebuilding the matrix, so even the smallest change must
    // get through.
    if (origin.X() == m_origin.X() && origin.Y() == m_origin.Y())
        return;
    m_origin = origin;
    UpdateTransformation();
}

void TransformGraphicData::SetLocatePoint(const gp_Pnt2d& locate)
{
    if (locate.X() == m_locate.X() && locate.Y() == m_locate.Y())
        return;
    m_locate = locate;
    UpdateTransformation();
}

void TransformGraphicData::SetAngle(double angle)
{
    // Normalised before comparing, so setting 370 when the angle is 10 changes nothing. The
    // constructor does not normalise, so an object made with 370 does switch to 10 here.
    const double corrected = GeometryTool::CorrectAngle(angle);
    if (corrected == m_angle)
        return;
    m_angle = corrected;
    UpdateTransformation();
}

int TransformGraphicData::Transform(Graphic2dBase* data, const gp_Pnt2d& origin, double angle,
    const gp_Pnt2d& locate)
{
    return TransformGraphicData(origin, angle, locate).Transform(data);
}

int TransformGraphicData::Transform(Graphic2dBase* data) const
{
    if (data == nullptr)
        return 0;
    // The static casts trust GetType, so a primitive must report the type that matches its class.
    // A new kind needs a case here to be placed at all, also as a hatch edge or through
    // Transformed.
    switch (data->GetType()) {
    case GraphicDataPointMarker:
        return TransformPointMarkerGraphicData(static_cast<Graphic2dPointMarker*>(data));
    case GraphicDataLine:
        return TransformLineGraphicData(static_cast<Graphic2dLine*>(data));
    case GraphicDataPolyline:
        return TransformPolylineGraphicData(static_cast<Graphic2dPolyline*>(data));
    case GraphicDataArc:
        return TransformArcGraphicData(static_cast<Graphic2dArc*>(data));
    case GraphicDataEllipse:
        return TransformEllipseGraphicData(static_cast<Graphic2dEllipse*>(data));
    case GraphicDataBSplineCurve:
        return TransformBSplineCurveGraphicData(static_cast<Graphic2dBSplineCurve*>(data));
    case GraphicDataText:
        return TransformTextGraphicData(static_cast<Graphic2dText*>(data));
    case GraphicDataArrow:
        return TransformArrowGraphicData(static_cast<Graphic2dArrow*>(data));
    case GraphicDataInfiniteLine:
        return TransformInfiniteLineGraphicData(static_cast<Graphic2dInfiniteLine*>(data));
    // The four hatch kinds share one method, which tells them apart again for the base point.
    case GraphicDataSolidHatch:
    case GraphicDataPatternHatch:
    case GraphicDataShapePatternHatch:
    case GraphicDataLinePatternHatch:
        return TransformHatchGraphicData(static_cast<Graphic2dHatchBase*>(data));
    case GraphicDataImage:
        return TransformImageGraphicData(static_cast<Graphic2dImage*>(data));
    // Kinds without a case are left untouched, and the 0 makes Transformed return null.
    default:
        return 0;
    }
}

Graphic2dBase* TransformGraphicData::Transformed(const Graphic2dBase* data) const
{
    if (data == nullptr)
        return nullptr;
    // Does the work of PlacedCopy for a primitive whose kind is known only at run time.
    std::unique_ptr<Graphic2dBase> copy(data->CopyObject());
    if (!copy || !Transform(copy.get()))
        return nullptr;
    return copy.release();
}

// ---- In place ----

int TransformGraphicData::TransformPointMarkerGraphicData(Graphic2dPointMarker* data) const
{
    if (data == nullptr)
        return 0;
    data->m_point.Transform(m_placement);
    // The matrix has turned the position only; the marker's own direction is a separate number and
    // must grow by the same angle.
    data->m_angle += m_angle;
    return 1;
}

int TransformGraphicData::TransformLineGraphicData(Graphic2dLine* data) const
{
    if (data == nullptr)
        return 0;
    data->m_startPoint.Transform(m_placement);
    data->m_endPoint.Transform(m_placement);
    return 1;
}

int TransformGraphicData::TransformPolylineGraphicData(Graphic2dPolyline* data) const
{
    if (data == nullptr)
        return 0;
    // Taken by reference so that the stored points change. An empty polyline still counts as
    // placed.
    for (gp_Pnt2d& p : data->m_points)
        p.Transform(m_placement);
    return 1;
}

int TransformGraphicData::TransformArcGraphicData(Graphic2dArc* data) const
{
    if (data == nullptr)
        return 0;
    data->m_center.Transform(m_placement);
    // The angles of an elliptic arc are measured from its own axis: it turns with its ellipse.
    if (data->m_majorRadius != data->m_minorRadius) {
        // Adding to the start and end angles as well would turn the arc twice. With radii 5 and 3,
        // an arc from 0 to 90 turned by 30 keeps 0 to 90 and gets 30 more rotation; with equal
        // radii it runs from 30 to 120.
        data->m_rotationAngle += m_angle;
    } else {
        data->m_startAngle += m_angle;
        data->m_endAngle += m_angle;
    }
    return 1;
}

int TransformGraphicData::TransformEllipseGraphicData(Graphic2dEllipse* data) const
{
    if (data == nullptr)
        return 0;
    data->m_center.Transform(m_placement);
    data->m_rotationAngle += m_angle;
    return 1;
}

int TransformGraphicData::TransformBSplineCurveGraphicData(Graphic2dBSplineCurve* data) const
{
    // A primitive without a curve counts as not placed, so its copy is discarded too.
    if (data == nullptr || data->m_curve.IsNull())
        return 0;
    // The curve is held by a handle: this changes the curve object itself, for every holder of
    // that handle.
    data->m_curve->Transform(m_placement);
    return 1;
}

int TransformGraphicData::TransformTextGraphicData(Graphic2dText* data) const
{
    if (data == nullptr)
        return 0;
    data->m_point.Transform(m_placement);
    data->m_angle += m_angle;
    return 1;
}

int TransformGraphicData::TransformArrowGraphicData(Graphic2dArrow* data) const
{
    if (data == nullptr)
        return 0;
    data->m_point.Transform(m_placement);
    data->m_angle += m_angle;
    return 1;
}

int TransformGraphicData::TransformInfiniteLineGraphicData(Graphic2dInfiniteLine* data) const
{
    if (data == nullptr)
        return 0;
    data->m_point.Transform(m_placement);
    data->m_direction.Transform(m_placement);
    return 1;
}

int TransformGraphicData::TransformHatchGraphicData(Graphic2dHatchBase* data) const
{
    if (data == nullptr)
        return 0;
    // The outlines are placed for every hatch kind, the inner ones by the same rule as the outer.
    PlaceRegion(*this, data->GetOuterRegion());
    for (int i = 0; i < data->GetInnerRegionCount(); ++i)
        PlaceRegion(*this, data->GetInnerRegion(i));
    // The pattern's lines and shapes keep their place in the pattern: only its base point moves.
    const GraphicDataType type = data->GetType();
    if (type == GraphicDataShapePatternHatch || type == GraphicDataLinePatternHatch)
        data->m_basePoint.Transform(m_placement);
    return 1;
}

int TransformGraphicData::TransformImageGraphicData(Graphic2dImage* data) const
{
    if (data == nullptr)
        return 0;
    // The sequence counts from 1, and ChangeValue gives a reference, so the stored corners change.
    // No angle is added: the turn lies in the corners alone.
    for (int i = 1; i <= data->m_corners.Length(); ++i)
        data->m_corners.ChangeValue(i).Transform(m_placement);
    return 1;
}

// ---- Copies ----

Graphic2dPointMarker* TransformGraphicData::TransformedPointMarkerGraphicData(const Graphic2dPointMarker* data) const
{
    // This and the following methods pair PlacedCopy with the in-place method of their kind. The
    // caller owns the result; null comes back for null data or when the in-place method returns 0.
    return PlacedCopy(*this, data, &TransformGraphicData::TransformPointMarkerGraphicData);
}

Graphic2dLine* TransformGraphicData::TransformedLineGraphicData(const Graphic2dLine* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformLineGraphicData);
}

Graphic2dPolyline* TransformGraphicData::TransformedPolylineGraphicData(const Graphic2dPolyline* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformPolylineGraphicData);
}

Graphic2dArc* TransformGraphicData::TransformedArcGraphicData(const Graphic2dArc* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformArcGraphicData);
}

Graphic2dEllipse* TransformGraphicData::TransformedEllipseGraphicData(const Graphic2dEllipse* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformEllipseGraphicData);
}

Graphic2dBSplineCurve* TransformGraphicData::TransformedBSplineCurveGraphicData(const Graphic2dBSplineCurve* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformBSplineCurveGraphicData);
}

Graphic2dText* TransformGraphicData::TransformedTextGraphicData(const Graphic2dText* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformTextGraphicData);
}

Graphic2dArrow* TransformGraphicData::TransformedArrowGraphicData(const Graphic2dArrow* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformArrowGraphicData);
}

Graphic2dInfiniteLine* TransformGraphicData::TransformedInfiniteLineGraphicData(const Graphic2dInfiniteLine* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformInfiniteLineGraphicData);
}

Graphic2dHatchBase* TransformGraphicData::TransformedHatchGraphicData(const Graphic2dHatchBase* data) const
{
    // The copy is handled through the hatch base class, and its own GetType decides whether the
    // base point moves.
    return PlacedCopy(*this, data, &TransformGraphicData::TransformHatchGraphicData);
}

Graphic2dImage* TransformGraphicData::TransformedImageGraphicData(const Graphic2dImage* data) const
{
    return PlacedCopy(*this, data, &TransformGraphicData::TransformImageGraphicData);
}
