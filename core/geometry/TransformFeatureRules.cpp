// The dispatch of TransformFeature::Transformed and the rules of the curve, line and marker
// features.
#include "TransformFeature.h"

#include "AngularDimension2dFeature.h"
#include "Arc2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureHelpers.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "Tolerance.h"
#include "UserDefinedHatchFormat.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The signed angle of a vector from the X axis, degrees in (-180, 180].
double SignedAngle(const gp_Vec2d& v)
{
    const double a = GeometryTool::RadianToDegree(std::atan2(v.Y(), v.X()));
    // atan2 gives -pi for a negative X with a Y of -0.0, so the same leftward direction could come
    // out as -180 or 180. Folding them keeps one value for it.
    return a == -180.0 ? 180.0 : a;
}

bool IsReflection(double scaleX, double scaleY)
{
    // Two negative scales amount to a half turn, which keeps the sense of rotation, so just one
    // negative sign counts as a mirror. A zero scale counts as not negative.
    return (scaleX < 0.0) != (scaleY < 0.0);
}

ArcDirection Toggled(ArcDirection direction)
{
    // Any value other than clockwise becomes clockwise.
    return direction == ArcDirectionClockwise ? ArcDirectionCounterClockwise : ArcDirectionClockwise;
}

} // namespace

// Picks the rule from the type tag, and the static casts rely on that tag matching the real class.
// The source feature stays const and the caller owns the result. Null comes back for null input,
// for a type without a rule, and from rules that find no valid image, so callers have to test it.
// Groups and regions call this again for their members.
Feature2dBase* TransformFeature::Transformed(const Feature2dBase* feature) const
{
    if (!feature)
        return nullptr;
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return TransformedPointMarkerFeature(static_cast<const PointMarker2dFeature*>(feature));
    case FeatureTypeLine:
        return TransformedLineFeature(static_cast<const Line2dFeature*>(feature));
    // These two types share one rule that takes the base pointer, so no cast is made here.
    case FeatureTypePolyline:
    case FeatureTypeBSplineCurve:
        return TransformedBSplineCurveFeature(feature);
    case FeatureTypeCircle:
        return TransformedCircleFeature(static_cast<const Circle2dFeature*>(feature));
    case FeatureTypeArc:
        return TransformedArcFeature(static_cast<const Arc2dFeature*>(feature));
    case FeatureTypeEllipse:
        return TransformedEllipseFeature(static_cast<const Ellipse2dFeature*>(feature));
    case FeatureTypeEllipseArc:
        return TransformedEllipseArcFeature(static_cast<const EllipseArc2dFeature*>(feature));
    case FeatureTypeText:
        return TransformedTextFeature(static_cast<const Text2dFeature*>(feature));
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        return TransformedInfiniteLineFeature(feature);
    case FeatureTypeArrow:
        return TransformedArrowFeature(static_cast<const Arrow2dFeature*>(feature));
    case FeatureTypeLead:
        return TransformedLeadFeature(static_cast<const Lead2dFeature*>(feature));
    case FeatureTypeBalloon:
        return TransformedBalloonFeature(static_cast<const Balloon2dFeature*>(feature));
    case FeatureTypeHatch:
        return TransformedHatchFeature(static_cast<const Hatch2dFeature*>(feature));
    case FeatureTypeRegion:
        return TransformedRegionFeature(static_cast<const Region2dFeature*>(feature));
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return TransformedLinearDimensionFeature(static_cast<const LinearDimension2dFeature*>(feature));
    case FeatureTypeRadiusDimension:
        return TransformedRadiusDimensionFeature(static_cast<const RadiusDimension2dFeature*>(feature));
    case FeatureTypeDiameterDimension:
        return TransformedDiameterDimensionFeature(static_cast<const DiameterDimension2dFeature*>(feature));
    case FeatureTypeAngularDimension:
        return TransformedAngularDimensionFeature(static_cast<const AngularDimension2dFeature*>(feature));
    case FeatureTypeArcDimension:
        return TransformedArcDimensionFeature(static_cast<const ArcDimension2dFeature*>(feature));
    case FeatureTypeImage:
        return TransformedImageFeature(static_cast<const Image2dFeature*>(feature));
    case FeatureTypeOleObject:
        return TransformedOleObjectFeature(static_cast<const OleObject2dFeature*>(feature));
    case FeatureTypeDrawGroup:
        return TransformedDrawGroupFeature(static_cast<const DrawGroup2dFeature*>(feature));
    case FeatureTypeDrawComponent:
        return TransformedDrawComponentFeature(static_cast<const DrawComponent2dFeature*>(feature));
    default:
        // Bezier curves and unknown types.
        return nullptr;
    }
}

// Builds a temporary map from the arguments and runs the one-argument overload on it, for callers
// that need a map just once.
Feature2dBase* TransformFeature::Transformed(const Feature2dBase* feature, const gp_Pnt2d& origin,
    double scaleX, double scaleY, double sizeScale,
    double angle, const gp_Pnt2d& locate)
{
    return TransformFeature(origin, scaleX, scaleY, sizeScale, angle, locate).Transformed(feature);
}

// Applies the 2x2 linear part without the translation, as directions and semi-diameters need;
// points go through Map instead. The length is not normalised: with scales 2 and 3 and no
// rotation, (1, 1) becomes (2, 3).
gp_Vec2d TransformFeature::MapVector(const gp_Vec2d& vector) const
{
    // Value() folds in the scale factor that a map made from a gp_Trsf2d keeps apart.
    const gp_GTrsf2d& t = m_transform;
    return gp_Vec2d(t.Value(1, 1) * vector.X() + t.Value(1, 2) * vector.Y(),
        t.Value(2, 1) * vector.X() + t.Value(2, 2) * vector.Y());
}

// Sizes such as a marker's or an arrow's follow this factor and not the X and Y scales. The sign
// is dropped so that a mirroring size scale cannot make a size negative: -2 gives 2.
double TransformFeature::SizeFactor() const
{
    return m_sizeScale != 1.0 ? std::fabs(m_sizeScale) : 1.0;
}

// The images of the two axis semi-diameters are conjugate semi-diameters of the image ellipse,
// axes only while they stay perpendicular. The axes are the singular vectors of the 2x2 matrix
// whose columns they are, the radii its singular values.
void TransformFeature::MapEllipse(const gp_Pnt2d& center, double radius1, double radius2,
    double angle, gp_Pnt2d& newCenter, double& major, double& minor,
    double& newAngle) const
{
    newCenter = Map(center);
    const double a = angle * PI180;
    // u and v are the images of the two semi-axes, scaled by their radii, so radii and directions
    // are mapped in one step.
    const gp_Vec2d u = MapVector(gp_Vec2d(radius1 * std::cos(a), radius1 * std::sin(a)));
    const gp_Vec2d v = MapVector(gp_Vec2d(-radius2 * std::sin(a), radius2 * std::cos(a)));
    const double d1 = u.Magnitude(), d2 = v.Magnitude();
    const gp_Vec2d& longer = d1 >= d2 ? u : v;
    // The tolerance is multiplied by both lengths, which makes this a test of the angle between u
    // and v whatever the size of the ellipse. A semi-diameter that collapses to zero also ends
    // here, since both sides are then zero.
    if (std::fabs(u.Dot(v)) <= ANGLE_TOLERANCE * d1 * d2) {
        major = std::max(d1, d2);
        minor = std::min(d1, d2);
        newAngle = SignedAngle(longer);
        return;
    }
    // These are the entries of the symmetric matrix M M^T, where M has the columns u and v. Its
    // larger eigenvalue is the square of the major radius. For u = (2, 0) and v = (1, 1) they are
    // 5, 1 and 1, so lambda is 3 + sqrt(5), major about 2.288 and, with a determinant of 2, minor
    // about 0.874.
    const double e11 = u.X() * u.X() + v.X() * v.X();
    const double e22 = u.Y() * u.Y() + v.Y() * v.Y();
    const double e12 = u.X() * u.Y() + v.X() * v.Y();
    const double half = (e11 - e22) / 2.0;
    const double lambda = (e11 + e22) / 2.0 + std::hypot(half, e12);
    major = std::sqrt(lambda);
    // The product of the radii is |det|, which keeps the minor radius accurate when it is small.
    minor = major > 0.0 ? std::fabs(u.X() * v.Y() - u.Y() * v.X()) / major : 0.0;
    // Half the atan2 angle is the direction of the eigenvector for lambda, the major axis. In the
    // example above it is 0.5 * atan2(2, 4), about 13.3 degrees.
    const double phi = 0.5 * std::atan2(2.0 * e12, e11 - e22);
    gp_Vec2d axis(std::cos(phi), std::sin(phi));
    // Of the axis's two senses, the one on the side of the longer mapped semi-diameter.
    if (axis.Dot(longer) < 0.0)
        axis.Reverse();
    newAngle = SignedAngle(axis);
}

// --- Point markers, lines, infinite lines ---------------------------------------------------

int TransformFeature::TransformPointMarkerFeature(PointMarker2dFeature* feature) const
{
    if (!feature)
        return 0;
    feature->SetPoint(Map(feature->GetPoint()));
    // The marker keeps its angles in [0, 360): the sum is normalised, or the setter would refuse
    // it and leave the old angle.
    feature->SetAngle(GeometryTool::CorrectAngle(
        GeometryTool::ScaledAngle(feature->GetAngle(), m_scaleX, m_scaleY) + m_angle));
    // The marker's size depends on the size scale alone; unequal X and Y scales move the marker
    // without resizing it.
    if (m_sizeScale != 1.0)
        feature->SetSize(feature->GetSize() * SizeFactor());
    return 1;
}

PointMarker2dFeature* TransformFeature::TransformedPointMarkerFeature(
    const PointMarker2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<PointMarker2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    // The rule returns 0 just for a null pointer, so its result is not needed here.
    TransformPointMarkerFeature(copy);
    return copy;
}

int TransformFeature::TransformLineFeature(Line2dFeature* feature) const
{
    if (!feature)
        return 0;
    // Both ends go to the setter in one call, and its result is passed on so that
    // TransformedLineFeature can drop a line that was refused.
    return feature->SetPoint(Map(feature->GetStartPoint()), Map(feature->GetEndPoint()));
}

Line2dFeature* TransformFeature::TransformedLineFeature(const Line2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Line2dFeature> copy(
        static_cast<Line2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    // A line whose ends the map merges has no image: a copy left in place would be wrong.
    if (!TransformLineFeature(copy.get()))
        return nullptr;
    return copy.release();
}

int TransformFeature::TransformInfiniteLineFeature(InfiniteLine2dFeature* feature) const
{
    if (!feature)
        return 0;
    // The direction is mapped and tested before anything is written, so a line whose direction
    // collapses keeps its old point too. With a Y scale of 0, for example, (0, 1) maps to (0, 0),
    // from which no gp_Dir2d can be built.
    const gp_Vec2d d = MapVector(gp_Vec2d(feature->GetDirection()));
    if (!IsDirectionVector(d.X(), d.Y()))
        return 0;
    feature->SetPoint(Map(feature->GetPoint()));
    return feature->SetDirection(gp_Dir2d(d.X(), d.Y()));
}

int TransformFeature::TransformSemiInfiniteLineFeature(SemiInfiniteLine2dFeature* feature) const
{
    if (!feature)
        return 0;
    // Same order as for the infinite line: test first, then write. The sense of the direction
    // matters here, and the mapped vector carries it: an X scale of -1 without rotation turns (1,
    // 0) into (-1, 0).
    const gp_Vec2d d = MapVector(gp_Vec2d(feature->GetDirection()));
    if (!IsDirectionVector(d.X(), d.Y()))
        return 0;
    feature->SetPoint(Map(feature->GetPoint()));
    return feature->SetDirection(gp_Dir2d(d.X(), d.Y()));
}

Feature2dBase* TransformFeature::TransformedInfiniteLineFeature(
    const Feature2dBase* feature) const
{
    if (!feature)
        return nullptr;
    Feature2dBase* copy = feature->CopyObject(Feature2dBase::CopyAllParts);
    // The dispatcher sends both line types here through the base pointer, so the type tag of the
    // copy decides the cast.
    if (copy->GetFeatureType() == FeatureTypeInfiniteLine)
        TransformInfiniteLineFeature(static_cast<InfiniteLine2dFeature*>(copy));
    else if (copy->GetFeatureType() == FeatureTypeSemiInfiniteLine)
        TransformSemiInfiniteLineFeature(static_cast<SemiInfiniteLine2dFeature*>(copy));
    return copy;
}

// --- Arrows --------------------------------------------------------------------------------

int TransformFeature::TransformArrowFeature(Arrow2dFeature* feature) const
{
    if (!feature)
        return 0;
    // The angle is mapped as a unit vector because adding m_angle would be wrong under unequal
    // scales. At 45 degrees with scales 1 and 2 and no rotation, the vector becomes proportional
    // to (1, 2) and the new angle is about 63.4 degrees.
    const double a = feature->GetAngle() * PI180;
    const gp_Vec2d d = MapVector(gp_Vec2d(std::cos(a), std::sin(a)));
    feature->SetPoint(Map(feature->GetPoint()));
    // If the direction collapses, the arrow keeps its old angle but still moves, and the rule
    // reports success.
    if (IsDirectionVector(d.X(), d.Y()))
        feature->SetAngle(SignedAngle(d));
    if (m_sizeScale != 1.0)
        feature->SetSize(feature->GetSize() * SizeFactor());
    return 1;
}

Arrow2dFeature* TransformFeature::TransformedArrowFeature(const Arrow2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    auto* copy = static_cast<Arrow2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts));
    TransformArrowFeature(copy);
    return copy;
}

// --- Circles, arcs, ellipses, elliptic arcs -------------------------------------------------

Feature2dBase* TransformFeature::TransformedCircleFeature(const Circle2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    // The signs do not matter for the shape, since a mirrored circle is the same circle about the
    // mapped center.
    const double sx = std::fabs(m_scaleX), sy = std::fabs(m_scaleY);
    const double r = feature->GetRadius();
    // Scales of equal size keep the feature a circle; otherwise the result is an ellipse, so
    // callers cannot count on getting the input's type back.
    if (std::fabs(sx - sy) <= POINT_TOLERANCE) {
        std::unique_ptr<Circle2dFeature> copy(
            static_cast<Circle2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
        copy->SetCenterPoint(Map(feature->GetCenterPoint()));
        if (!copy->SetRadius(r * sx))
            return nullptr;
        return copy.release();
    }
    // The ellipse is a new object, so CopyBase has to bring over the common base data that
    // CopyObject carries in the other branch.
    auto ellipse = std::make_unique<Ellipse2dFeature>();
    ellipse->CopyBase(feature);
    ellipse->SetCenterPoint(Map(feature->GetCenterPoint()));
    const double rx = r * sx, ry = r * sy;
    if (!IsRadiusInRange(rx) || !IsRadiusInRange(ry) || !ellipse->SetRadius(rx, ry))
        return nullptr;
    // The angle belongs to the longer radius. For r = 5 with scales 1 and 2, rx is 5 and ry is 10,
    // so the long axis lies 90 degrees from the rotated X axis.
    ellipse->SetAngle(rx < ry ? m_angle + 90.0 : m_angle);
    return ellipse.release();
}

Feature2dBase* TransformFeature::TransformedArcFeature(const Arc2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    const double sx = std::fabs(m_scaleX), sy = std::fabs(m_scaleY);
    // With scales of equal size the arc stays circular and its end angles can be converted
    // directly, without mapping the end points.
    if (std::fabs(sx - sy) <= POINT_TOLERANCE) {
        std::unique_ptr<Arc2dFeature> copy(
            static_cast<Arc2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
        copy->SetCenterPoint(Map(feature->GetCenterPoint()));
        if (!copy->SetRadius(feature->GetRadius() * sx))
            return nullptr;
        copy->SetStartAngle(
            GeometryTool::ScaledAngle(feature->GetStartAngle(), m_scaleX, m_scaleY) + m_angle);
        copy->SetEndAngle(
            GeometryTool::ScaledAngle(feature->GetEndAngle(), m_scaleX, m_scaleY) + m_angle);
        // A mirror reverses the sweep. A counterclockwise arc from 0 to 90 degrees mirrored in X
        // runs from 180 to 90, which is clockwise; without the toggle it would cover the other
        // three quarters of the circle.
        if (IsReflection(m_scaleX, m_scaleY))
            copy->SetDirection(Toggled(feature->GetDirection()));
        return copy.release();
    }
    // Unequal scales turn the arc into an elliptic one. It is first written as an elliptic arc
    // with two equal radii at the original place, and TransformEllipseArcFeature then does the
    // whole mapping.
    const double r = std::fabs(feature->GetRadius());
    auto arc = std::make_unique<EllipseArc2dFeature>();
    arc->CopyBase(feature);
    arc->SetCenterPoint(feature->GetCenterPoint());
    if (!arc->SetMajorRadius(r) || !arc->SetMinorRadius(r))
        return nullptr;
    // With the axis at 0, angles measured from the axis equal the arc's own angles, so start and
    // end can be copied unchanged.
    arc->SetAngle(0.0);
    arc->SetStartAngle(feature->GetStartAngle());
    arc->SetEndAngle(feature->GetEndAngle());
    arc->SetDirection(feature->GetDirection());
    if (!TransformEllipseArcFeature(arc.get()))
        return nullptr;
    return arc.release();
}

int TransformFeature::TransformEllipseFeature(Ellipse2dFeature* feature) const
{
    if (!feature)
        return 0;
    // The image is worked out in locals, so the range check below can refuse it before the first
    // setter runs.
    gp_Pnt2d center;
    double major = 0.0, minor = 0.0, angle = 0.0;
    MapEllipse(feature->GetCenterPoint(), feature->GetMajorRadius(), feature->GetMinorRadius(),
        feature->GetAngle(), center, major, minor, angle);
    // Radii that the map takes out of range leave the ellipse as it was.
    if (!IsRadiusInRange(major) || !IsRadiusInRange(minor))
        return 0;
    feature->SetCenterPoint(center);
    feature->SetMajorRadius(major);
    feature->SetMinorRadius(minor);
    feature->SetAngle(angle);
    return 1;
}

Ellipse2dFeature* TransformFeature::TransformedEllipseFeature(
    const Ellipse2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Ellipse2dFeature> copy(
        static_cast<Ellipse2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    // On failure the copy is freed and null returned, so an unmapped copy is not mistaken for the
    // image.
    if (!TransformEllipseFeature(copy.get()))
        return nullptr;
    return copy.release();
}

int TransformFeature::TransformEllipseArcFeature(EllipseArc2dFeature* feature) const
{
    if (!feature)
        return 0;
    double major = feature->GetMajorRadius(), minor = feature->GetMinorRadius();
    double axis = feature->GetAngle();
    double start = feature->GetStartAngle(), end = feature->GetEndAngle();
    // Names the longer radius major without moving the curve: the axis turns by 90 degrees and the
    // end angles, measured from it, turn back by the same amount. Radii 2 and 5 with axis 0 and
    // start 30 become 5 and 2 with axis 90 and start -60, still 30 degrees from the X axis.
    if (major < minor) {
        std::swap(major, minor);
        axis += 90.0;
        start -= 90.0;
        end -= 90.0;
    }
    const gp_Pnt2d& c = feature->GetCenterPoint();
    // The arc's ends on the ellipse, from their polar angles.
    const auto pointAt = [&](double polar) {
        // A polar angle is not the ellipse parameter unless the radii are equal. For radii 4 and
        // 2, the point seen at 45 degrees has a parameter of about 63.4 degrees and lies near
        // (1.79, 1.79).
        const double t = GeometryTool::GetEllipseParameterFromAngle(major, minor, polar);
        const double a = axis * PI180;
        const double x = major * std::cos(t), y = minor * std::sin(t);
        return gp_Pnt2d(c.X() + x * std::cos(a) - y * std::sin(a),
            c.Y() + x * std::sin(a) + y * std::cos(a));
    };
    // The ends are mapped as points because unequal scales change angles unevenly. This has to
    // happen before the setters, as c may refer to the feature's own center.
    const gp_Pnt2d startPoint = Map(pointAt(start));
    const gp_Pnt2d endPoint = Map(pointAt(end));

    gp_Pnt2d center;
    double newMajor = 0.0, newMinor = 0.0, newAxis = 0.0;
    MapEllipse(c, major, minor, axis, center, newMajor, newMinor, newAxis);
    // Last exit before the feature is changed, so a refused arc stays whole.
    if (!IsRadiusInRange(newMajor) || !IsRadiusInRange(newMinor))
        return 0;
    const bool reflection = IsReflection(m_scaleX, m_scaleY);
    // Turning the axis by 180 degrees leaves the ellipse itself unchanged. The end angles below
    // are taken from the turned axis, so the ends stay on their mapped points.
    if (reflection)
        newAxis = GeometryTool::CorrectAngle(newAxis - 180.0);
    feature->SetCenterPoint(center);
    feature->SetMajorRadius(newMajor);
    feature->SetMinorRadius(newMinor);
    feature->SetAngle(newAxis);
    // End angles are stored relative to the major axis, hence the subtraction: an end seen at 100
    // degrees from the center with the axis at 30 is stored as 70. newAxis must have its final
    // value by now.
    feature->SetStartAngle(GeometryTool::GetAngleFromXAxis(center, startPoint) - newAxis);
    feature->SetEndAngle(GeometryTool::GetAngleFromXAxis(center, endPoint) - newAxis);
    if (reflection)
        feature->SetDirection(Toggled(feature->GetDirection()));
    return 1;
}

EllipseArc2dFeature* TransformFeature::TransformedEllipseArcFeature(
    const EllipseArc2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<EllipseArc2dFeature> copy(
        static_cast<EllipseArc2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    if (!TransformEllipseArcFeature(copy.get()))
        return nullptr;
    return copy.release();
}

// --- Regions and hatches --------------------------------------------------------------------

int TransformFeature::TransformRegionFeature(Region2dFeature* feature) const
{
    if (!feature)
        return 0;
    // The images are collected first, and the region is emptied once all of them exist. Edges are
    // replaced and not edited in place because their type can change, as when a circle becomes an
    // ellipse.
    std::vector<std::unique_ptr<Feature2dBase>> edges;
    edges.reserve(feature->GetFeatureCount());
    for (int i = 0; i < feature->GetFeatureCount(); ++i) {
        edges.emplace_back(Transformed(feature->GetFeature(i)));
        // One edge without an image fails the whole region, since leaving it out would break the
        // boundary. A group, by contrast, just drops such a member.
        if (!edges.back())
            return 0;
    }
    feature->DeleteAllFeatures();
    // AddFeature gets plain pointers while the vector keeps ownership and frees the edges on
    // return.
    for (const auto& edge : edges)
        feature->AddFeature(edge.get());
    return 1;
}

Region2dFeature* TransformFeature::TransformedRegionFeature(const Region2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Region2dFeature> copy(
        static_cast<Region2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    if (!TransformRegionFeature(copy.get()))
        return nullptr;
    return copy.release();
}

int TransformFeature::TransformHatchFeature(Hatch2dFeature* feature) const
{
    if (!feature)
        return 0;
    // Every region is transformed before any is stored, so a failure leaves the hatch whole.
    Region2dFeature outer(feature->GetOuterRegion());
    if (!TransformRegionFeature(&outer))
        return 0;
    // The inner regions are mapped in copies as well. An early return discards these and the
    // mapped outer region.
    std::vector<Region2dFeature> inner;
    inner.reserve(feature->GetInnerRegionCount());
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i) {
        inner.emplace_back(*feature->GetInnerRegion(i));
        if (!TransformRegionFeature(&inner.back()))
            return 0;
    }
    feature->GetOuterRegion() = outer;
    // Inner regions are put back under their old indices, and their number does not change.
    for (int i = 0; i < static_cast<int>(inner.size()); ++i)
        feature->SetInnerRegions(i, &inner[i]);
    feature->SetPoint(Map(feature->GetPoint()));
    // The format is optional; with a null one, just the regions and the point are mapped.
    if (UserDefinedHatchFormat* format = feature->GetUserDefinedHatchFormat()) {
        format->SetPatternAngle(format->GetPatternAngle() + m_angle);
        format->SetPatternScale(format->GetPatternScale() * m_scaleX);
    }
    return 1;
}

Hatch2dFeature* TransformFeature::TransformedHatchFeature(const Hatch2dFeature* feature) const
{
    if (!feature)
        return nullptr;
    std::unique_ptr<Hatch2dFeature> copy(
        static_cast<Hatch2dFeature*>(feature->CopyObject(Feature2dBase::CopyAllParts)));
    // A hatch with a region that cannot be mapped has no image; the copy is freed and null
    // returned.
    if (!TransformHatchFeature(copy.get()))
        return nullptr;
    return copy.release();
}
