/*
 * Composes an affine map from its origin, scales, angle and locate point, and applies it to the
 * points of polylines and B-spline curves. A setter that changes one of these parts recomposes the
 * matrix at once through UpdateTransformation, so Map can use it without further preparation. The
 * size scale is stored beside the matrix and never enters it.
 */
#include "TransformFeature.h"

#include "BSplineCurve2dFeature.h"
#include "GeometryTool.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <gp_Mat2d.hxx>

#include <cmath>

TransformFeature::TransformFeature()
    : m_origin(0.0, 0.0), m_locate(0.0, 0.0), m_scaleX(1.0), m_scaleY(1.0), m_angle(0.0), m_sizeScale(1.0)
{
}

TransformFeature::TransformFeature(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale,
    double angle, const gp_Pnt2d& locate)
    : m_origin(origin),
      m_locate(locate),
      m_scaleX(scaleX),
      m_scaleY(scaleY),
      m_angle(angle),
      m_sizeScale(std::fabs(sizeScale))
{
    UpdateTransformation();
}

// The given map lasts only until a setter recomposes: UpdateTransformation then replaces it with
// the map of the stored fields, whether or not the two agreed.
TransformFeature::TransformFeature(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale,
    double angle, const gp_Pnt2d& locate, const gp_Trsf2d& transform)
    : m_transform(transform),
      m_origin(origin),
      m_locate(locate),
      m_scaleX(scaleX),
      m_scaleY(scaleY),
      m_angle(angle),
      m_sizeScale(std::fabs(sizeScale))
{
}

TransformFeature::TransformFeature(const gp_Pnt2d& from, const gp_Pnt2d& to)
    : m_origin(from), m_locate(to), m_scaleX(1.0), m_scaleY(1.0), m_angle(0.0), m_sizeScale(1.0)
{
    UpdateTransformation();
}

TransformFeature::TransformFeature(double scaleX, double scaleY)
    : m_origin(0.0, 0.0), m_locate(0.0, 0.0), m_scaleX(scaleX), m_scaleY(scaleY), m_angle(0.0), m_sizeScale(scaleX)
{
    UpdateTransformation();
}

TransformFeature::~TransformFeature() = default;

// Translation by -origin, then the scaling, then the rotation, then translation by locate.
void TransformFeature::UpdateTransformation()
{
    gp_Mat2d linear;
    linear.SetIdentity();
    if (m_scaleX != 1.0 || m_scaleY != 1.0)
        linear.SetDiagonal(m_scaleX, m_scaleY);
    if (m_angle != 0.0) {
        gp_Mat2d rotation;
        rotation.SetRotation(m_angle * PI180);
        // PreMultiply puts the rotation after the scaling; the other order would shear the plane
        // under unequal scales.
        linear.PreMultiply(rotation);
    }
    // The matrix is applied before the translation, so the shift is locate minus the image of the
    // origin. With origin (1, 0), scales 2 and 1, angle 90 and locate (5, 5), it is (5, 3), and
    // the point (3, 0) lands on (5, 9).
    gp_XY translation = m_origin.XY().Reversed();
    translation.Multiply(linear);
    translation.Add(m_locate.XY());

    m_transform = gp_GTrsf2d();
    m_transform.SetVectorialPart(linear);
    m_transform.SetTranslationPart(translation);
}

gp_Pnt2d TransformFeature::Map(const gp_Pnt2d& point) const
{
    gp_XY xy = point.XY();
    m_transform.Transforms(xy);
    return gp_Pnt2d(xy);
}

int TransformFeature::SetTransform(const gp_Pnt2d& origin, double scaleX, double scaleY, double sizeScale,
    double angle, const gp_Pnt2d& locate)
{
    // Written as a negated comparison so that NaN is refused along with zero, which would flatten
    // the plane. Both scales are tested before any field is written.
    if (!(std::fabs(scaleX) >= MIN_NORMAL_DOUBLE) || !(std::fabs(scaleY) >= MIN_NORMAL_DOUBLE))
        return 0;
    m_origin = origin;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_sizeScale = sizeScale;
    m_angle = angle;
    m_locate = locate;
    UpdateTransformation();
    return 1;
}

int TransformFeature::SetTransform(const gp_Pnt2d& from, const gp_Pnt2d& to)
{
    m_origin = from;
    m_locate = to;
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    m_angle = 0.0;
    m_sizeScale = 1.0;
    UpdateTransformation();
    return 1;
}

void TransformFeature::SetOriginPoint(const gp_Pnt2d& origin)
{
    if (origin.X() == m_origin.X() && origin.Y() == m_origin.Y())
        return;
    m_origin = origin;
    UpdateTransformation();
}

void TransformFeature::SetLocatePoint(const gp_Pnt2d& locate)
{
    if (locate.X() == m_locate.X() && locate.Y() == m_locate.Y())
        return;
    m_locate = locate;
    UpdateTransformation();
}

int TransformFeature::SetScale(double scaleX, double scaleY)
{
    if (!(std::fabs(scaleX) >= MIN_NORMAL_DOUBLE) || !(std::fabs(scaleY) >= MIN_NORMAL_DOUBLE))
        return 0;
    if (scaleX != m_scaleX || scaleY != m_scaleY) {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
        UpdateTransformation();
    }
    return 1;
}

int TransformFeature::SetSizeScale(double sizeScale)
{
    if (!(std::fabs(sizeScale) >= MIN_NORMAL_DOUBLE))
        return 0;
    // No recomposing, since the matrix does not depend on the size scale.
    m_sizeScale = sizeScale;
    return 1;
}

void TransformFeature::SetAngle(double angle)
{
    // Normalised before the comparison, so 450 given while 90 is stored changes nothing.
    const double corrected = GeometryTool::CorrectAngle(angle);
    if (corrected == m_angle)
        return;
    m_angle = corrected;
    UpdateTransformation();
}

int TransformFeature::SetMirror(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    if (!(p1.Distance(p2) > POINT_TOLERANCE))
        return 0;
    // A line has no direction, so 240 is read as 60.
    double a = GeometryTool::GetAngleFromXAxis(p1, p2);
    if (a > 180.0)
        a -= 180.0;
    m_origin = p1;
    m_locate = p1;
    m_sizeScale = 1.0;
    // Mirroring about a line at angle a is a flip of Y followed by a turn of 2a, or a flip of X
    // followed by a turn of 2a - 180. The branch picks the form with the smaller turn: 60 gives an
    // X flip and -60, 30 a Y flip and 60, 150 a Y flip and -60.
    if (a >= 45.0 && a <= 135.0) {
        m_scaleX = -1.0;
        m_scaleY = 1.0;
        m_angle = 2.0 * a - 180.0;
    } else if (a < 45.0) {
        m_scaleX = 1.0;
        m_scaleY = -1.0;
        m_angle = 2.0 * a;
    } else {
        m_scaleX = 1.0;
        m_scaleY = -1.0;
        m_angle = 2.0 * a - 360.0;
    }
    UpdateTransformation();
    return 1;
}

// Polylines and B-spline curves keep their points in one list: one rule serves both.
template <class PointFeature>
int TransformFeature::TransformPointList(PointFeature* feature) const
{
    if (feature == nullptr)
        return 0;
    // The points are mapped in a separate list and handed back together, so the feature never
    // holds a mixture of old and new points.
    TColgp_SequenceOfPnt2d points;
    feature->GetPointArray(points);
    for (int i = 1; i <= points.Length(); ++i)
        points.SetValue(i, Map(points.Value(i)));
    return feature->SetPointArray(points) ? 1 : 0;
}

int TransformFeature::TransformPolylineFeature(Polyline2dFeature* feature) const
{
    return TransformPointList(feature);
}

int TransformFeature::TransformBSplineCurveFeature(BSplineCurve2dFeature* feature) const
{
    // Mapping the poles carries the whole curve, because a B-spline is affinely invariant; its
    // knots need no change.
    return TransformPointList(feature);
}

Feature2dBase* TransformFeature::TransformedBSplineCurveFeature(const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    // The in-place rules write to their argument, so they are given the copy and the source stays
    // as it was. A feature of neither type comes back as a plain copy.
    Feature2dBase* copy = feature->CopyObject(Feature2dBase::CopyAllParts);
    if (auto* polyline = dynamic_cast<Polyline2dFeature*>(copy))
        TransformPolylineFeature(polyline);
    else if (auto* curve = dynamic_cast<BSplineCurve2dFeature*>(copy))
        TransformBSplineCurveFeature(curve);
    return copy;
}
