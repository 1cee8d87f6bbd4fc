/*
 * Picks the rule for a feature by its type code and answers 1 or 0. The static entry point wraps
 * the pointer in a temporary object, whose switch casts the feature to its class and passes it to
 * a static check. The checks read the feature through its getters and combine the small range
 * tests at the top, stopping at the first value that fails. Nothing is kept between calls, and the
 * feature is borrowed, so it must outlive the call. The balloon check reuses the text check, while
 * the lead check repeats the style part of it because a lead may have no text.
 */
#include "ValidateFeature.h"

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
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "OleObject2dFeature.h"
#include "PatternHatchFormat.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "SolidHatchFormat.h"
#include "Text2dFeature.h"
#include "Tolerance.h"
#include "UserDefinedHatchFormat.h"

#include <BSplCLib.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Standard_Real.hxx>
#include <TColStd_Array1OfInteger.hxx>

#include <cmath>

namespace {

bool IsFinite(const gp_Pnt2d& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y());
}

// Overload for directions, needed because gp_Dir2d does not convert to gp_Pnt2d.
bool IsFinite(const gp_Dir2d& d)
{
    return std::isfinite(d.X()) && std::isfinite(d.Y());
}

// At least 1e-7 and below 1e15 (false for NaN).
bool IsRadius(double r)
{
    // Infinity fails the upper bound, so callers need no separate finite test for a radius.
    return r >= POINT_TOLERANCE && r < MAX_LENGTH;
}

bool IsDirection(int direction)
{
    return direction == ArcDirectionCounterClockwise || direction == ArcDirectionClockwise;
}

// Two finite angles (degrees) that differ in radians by the angle tolerance or more.
bool IsDistinctAngles(double start, double end)
{
    // The angles are compared as stored, without removing whole turns: 0 and 360 are a full turn
    // apart and pass, while 30 and 30 differ by 0 and fail.
    return std::isfinite(start) && std::isfinite(end) &&
        std::fabs(start * PI180 - end * PI180) >= ANGLE_TOLERANCE;
}

// Above 0 and below 1e15 (false for NaN).
bool IsLength(double x)
{
    return x > 0.0 && x < MAX_LENGTH;
}

// From 0 up to below 1e15 (false for NaN).
bool IsLengthOrZero(double x)
{
    return x >= 0.0 && x < MAX_LENGTH;
}

bool IsEllipseRadii(double major, double minor)
{
    // Equal radii pass, so an ellipse may be a circle. Radii of 3 (major) and 5 (minor) fail,
    // because Open CASCADE ellipses also need the major radius to be the larger one.
    return IsRadius(major) && IsRadius(minor) && major >= minor;
}

// The check of a feature of the expected class; 0 for one of another class under its code.
template <class T>
int Checked(const T* feature, int (*check)(const T*))
{
    // The dimension checks read the feature without testing it for null, so the failed
    // dynamic_cast has to be caught here before the check is called.
    return feature ? check(feature) : 0;
}

bool IsDirectionVector(const gp_Dir2d& d)
{
    // The length need not be 1; only a vector too short to point anywhere is refused. The finite
    // test comes first because hypot of an infinite component is infinite and would pass the
    // comparison.
    return IsFinite(d) && std::hypot(d.X(), d.Y()) > MIN_NORMAL_DOUBLE;
}

// An arrowhead size of a lead or balloon: 0 up to below the symbol-size limit.
bool IsArrowSizeOrZero(double size)
{
    return size >= 0.0 && size < MAX_SYMBOL_SIZE;
}

// No two consecutive points within the point tolerance, every point finite.
bool IsPointChain(const TColgp_SequenceOfPnt2d& points)
{
    // Open CASCADE sequences count from 1. An empty or one-point chain passes, so a caller that
    // needs a minimum number of points must test that itself, as the lead check does.
    for (int i = 1; i <= points.Length(); ++i) {
        // Must come before the distance test: a NaN distance compares false with the tolerance and
        // would let the point through.
        if (!IsFinite(points.Value(i)))
            return false;
        // Only neighbours are compared, so a chain may return to an earlier point: (0,0), (1,0),
        // (0,0) passes, while (0,0), (0,0) fails.
        if (i > 1 && points.Value(i - 1).Distance(points.Value(i)) <= POINT_TOLERANCE)
            return false;
    }
    return true;
}

} // namespace

int ValidateFeature::IsValidFeature(const Feature2dBase* feature)
{
    return ValidateFeature(feature).IsValidFeature();
}

// Each type code needs its own case here; a new feature type stays invalid until one is added. The
// null test comes before the type is read.
int ValidateFeature::IsValidFeature() const
{
    if (!m_feature)
        return 0;
    switch (m_feature->GetFeatureType()) {
    // From here to the semi-infinite line the cast is unchecked: an object reporting one of these
    // codes must really be of the matching class, or the check reads it as something it is not.
    case FeatureTypePointMarker:
        return IsValidPointMarkerFeature(static_cast<const PointMarker2dFeature*>(m_feature));
    case FeatureTypeLine:
        return IsValidLineFeature(static_cast<const Line2dFeature*>(m_feature));
    case FeatureTypePolyline:
        return IsValidPolylineFeature(static_cast<const Polyline2dFeature*>(m_feature));
    case FeatureTypeCircle:
        return IsValidCircleFeature(static_cast<const Circle2dFeature*>(m_feature));
    case FeatureTypeArc:
        return IsValidArcFeature(static_cast<const Arc2dFeature*>(m_feature));
    case FeatureTypeEllipse:
        return IsValidEllipseFeature(static_cast<const Ellipse2dFeature*>(m_feature));
    case FeatureTypeEllipseArc:
        return IsValidEllipseArcFeature(static_cast<const EllipseArc2dFeature*>(m_feature));
    case FeatureTypeBSplineCurve:
        return IsValidBSplineCurveFeature(static_cast<const BSplineCurve2dFeature*>(m_feature));
    case FeatureTypeInfiniteLine:
        return IsValidInfiniteLineFeature(static_cast<const InfiniteLine2dFeature*>(m_feature));
    case FeatureTypeSemiInfiniteLine:
        return IsValidSemiInfiniteLineFeature(
            static_cast<const SemiInfiniteLine2dFeature*>(m_feature));
    // From here on dynamic_cast yields null when the object is not of the class its code names.
    // The checks called directly receive that null themselves; the dimension checks get it
    // filtered by Checked.
    case FeatureTypeText:
        return IsValidTextFeature(dynamic_cast<const Text2dFeature*>(m_feature));
    case FeatureTypeImage:
        return IsValidImageFeature(dynamic_cast<const Image2dFeature*>(m_feature));
    case FeatureTypeOleObject:
        return IsValidOleObjectFeature(dynamic_cast<const OleObject2dFeature*>(m_feature));
    case FeatureTypeHatch:
        return IsValidHatchFeature(dynamic_cast<const Hatch2dFeature*>(m_feature));
    case FeatureTypeArrow:
        return IsValidArrowFeature(dynamic_cast<const Arrow2dFeature*>(m_feature));
    case FeatureTypeLead:
        return IsValidLeadFeature(dynamic_cast<const Lead2dFeature*>(m_feature));
    case FeatureTypeBalloon:
        return IsValidBalloonFeature(dynamic_cast<const Balloon2dFeature*>(m_feature));
    // Both codes share one class and one rule, so the check does not learn which of the two it was
    // given.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return Checked(dynamic_cast<const LinearDimension2dFeature*>(m_feature),
            IsValidLinearDimensionFeature);
    case FeatureTypeRadiusDimension:
        return Checked(dynamic_cast<const RadiusDimension2dFeature*>(m_feature),
            IsValidRadiusDimensionFeature);
    case FeatureTypeDiameterDimension:
        return Checked(dynamic_cast<const DiameterDimension2dFeature*>(m_feature),
            IsValidDiameterDimensionFeature);
    case FeatureTypeAngularDimension:
        return Checked(dynamic_cast<const AngularDimension2dFeature*>(m_feature),
            IsValidAngularDimensionFeature);
    case FeatureTypeArcDimension:
        return Checked(dynamic_cast<const ArcDimension2dFeature*>(m_feature),
            IsValidArcDimensionFeature);
    case FeatureTypeDrawGroup:
        return IsValidDrawGroupFeature(dynamic_cast<const DrawGroup2dFeature*>(m_feature));
    case FeatureTypeDrawComponent:
        return IsValidDrawComponentFeature(dynamic_cast<const DrawComponent2dFeature*>(m_feature));
    default:
        // 8 (Bezier), 33 (region) and every type whose rule is not here.
        return 0;
    }
}

int ValidateFeature::IsValidPointMarkerFeature(const PointMarker2dFeature* feature)
{
    const int type = feature->GetPointMarkerType();
    const double size = feature->GetSize();
    // The size must be above 0, unlike the arrow sizes of leads and balloons, where 0 is accepted.
    return type >= 0 && type <= 9 && size > 0.0 && size < MAX_SYMBOL_SIZE &&
        IsFinite(feature->GetPoint()) && std::isfinite(feature->GetAngle());
}

int ValidateFeature::IsValidLineFeature(const Line2dFeature* feature)
{
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    // A line exactly as long as the point tolerance still fails; it must be longer.
    return IsFinite(start) && IsFinite(end) && start.Distance(end) > POINT_TOLERANCE;
}

int ValidateFeature::IsValidPolylineFeature(const Polyline2dFeature* feature)
{
    const TColgp_SequenceOfPnt2d& points = feature->GetPointArray();
    // One point gives no segment. The loop below would accept an empty or single-point list, so
    // the count is tested first.
    if (points.Length() < 2)
        return 0;
    for (int i = 1; i <= points.Length(); ++i) {
        if (!IsFinite(points.Value(i)))
            return 0;
        // A closed polyline may repeat its first point at the end, since only consecutive points
        // must be apart. The previous point was already found finite in the round before.
        if (i > 1 && points.Value(i - 1).Distance(points.Value(i)) <= POINT_TOLERANCE)
            return 0;
    }
    return 1;
}

int ValidateFeature::IsValidCircleFeature(const Circle2dFeature* feature)
{
    return IsRadius(feature->GetRadius()) && IsFinite(feature->GetCenterPoint());
}

int ValidateFeature::IsValidArcFeature(const Arc2dFeature* feature)
{
    // Start and end angles may come in either order, because only the size of their difference
    // counts. An arc from 0 to 360 passes.
    return IsRadius(feature->GetRadius()) && IsDirection(feature->GetDirection()) &&
        IsDistinctAngles(feature->GetStartAngle(), feature->GetEndAngle()) &&
        IsFinite(feature->GetCenterPoint());
}

int ValidateFeature::IsValidEllipseFeature(const Ellipse2dFeature* feature)
{
    return IsEllipseRadii(feature->GetMajorRadius(), feature->GetMinorRadius()) &&
        IsFinite(feature->GetCenterPoint()) && std::isfinite(feature->GetAngle());
}

int ValidateFeature::IsValidEllipseArcFeature(const EllipseArc2dFeature* feature)
{
    // Combines the radius rule of the ellipse with the direction and angle rules of the arc, plus
    // a finite rotation angle.
    return IsEllipseRadii(feature->GetMajorRadius(), feature->GetMinorRadius()) &&
        IsDirection(feature->GetDirection()) &&
        IsDistinctAngles(feature->GetStartAngle(), feature->GetEndAngle()) &&
        IsFinite(feature->GetCenterPoint()) && std::isfinite(feature->GetAngle());
}

// The conditions Open CASCADE sets for a B-spline curve, tested before one is built.
int ValidateFeature::IsValidBSplineCurveFeature(const BSplineCurve2dFeature* feature)
{
    const int degree = feature->GetDegree();
    if (degree < 1 || degree > Geom2d_BSplineCurve::MaxDegree())
        return 0;
    const TColgp_SequenceOfPnt2d& poles = feature->GetPointArray();
    const TColStd_SequenceOfReal& weights = feature->GetWeights();
    const TColStd_SequenceOfReal& knots = feature->GetKnots();
    const TColStd_SequenceOfInteger& multiplicities = feature->GetMultiplicities();
    // Every pole needs a weight, so a curve stored without weights fails, and every knot needs a
    // multiplicity. At least one knot is required so that the array built below does not get the
    // empty range 1 to 0.
    if (poles.Length() < 2 || weights.Length() != poles.Length() ||
        multiplicities.Length() != knots.Length() || knots.Length() < 1)
        return 0;
    for (int i = 1; i <= poles.Length(); ++i) {
        if (!IsFinite(poles.Value(i)))
            return 0;
    }
    for (int i = 1; i <= weights.Length(); ++i) {
        // A rational curve divides by a weighted sum, so zero and negative weights are refused.
        if (!std::isfinite(weights.Value(i)) || !(weights.Value(i) > MIN_NORMAL_DOUBLE))
            return 0;
    }
    for (int i = 1; i <= knots.Length(); ++i) {
        // Tested before the spacing, so the difference below is taken between finite knots. Equal
        // or descending knots fail; a repeated knot must be given once with a higher multiplicity.
        if (!std::isfinite(knots.Value(i)))
            return 0;
        // Each knot lies beyond the next double after the previous one.
        if (i > 1 && !(knots.Value(i) - knots.Value(i - 1) > Epsilon(std::fabs(knots.Value(i - 1)))))
            return 0;
    }
    // BSplCLib takes an array, not a sequence, so the multiplicities are copied over with the same
    // 1-based indexes.
    TColStd_Array1OfInteger mults(1, multiplicities.Length());
    for (int i = 1; i <= multiplicities.Length(); ++i)
        mults.SetValue(i, multiplicities.Value(i));
    // For a non-periodic curve the pole count is the sum of the multiplicities minus degree minus
    // 1: degree 3 with 4, 1, 4 gives 9 - 3 - 1 = 5 poles. NbPoles returns 0 for multiplicities out
    // of range, which cannot match here because at least two poles are present.
    return BSplCLib::NbPoles(degree, feature->IsPeriodic() ? Standard_True : Standard_False, mults) ==
        poles.Length();
}

int ValidateFeature::IsValidInfiniteLineFeature(const InfiniteLine2dFeature* feature)
{
    // The point only has to be finite; no length limit applies to its coordinates.
    return IsDirectionVector(feature->GetDirection()) && IsFinite(feature->GetPoint());
}

int ValidateFeature::IsValidSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* feature)
{
    return IsDirectionVector(feature->GetDirection()) && IsFinite(feature->GetPoint());
}

int ValidateFeature::IsValidTextFeature(const Text2dFeature* feature)
{
    // Null means the object was not a text feature. The balloon check passes the address of its
    // embedded text, which is never null.
    if (!feature)
        return 0;
    const int fontLength = feature->GetFontName().GetLength();
    const double slant = feature->GetSlant();
    // Height and width ratio must be above 0, while spacing and layout box may be 0. A NaN slant
    // fails both comparisons, so it needs no finite test.
    return fontLength > 0 && fontLength <= Text2dFeature::MAX_FONT_NAME_LENGTH && IsLength(feature->GetTextHeight()) &&
        IsLength(feature->GetWidthRatio()) && slant >= -MAX_TEXT_SLANT && slant <= MAX_TEXT_SLANT &&
        IsLengthOrZero(feature->GetSpace()) && IsLengthOrZero(feature->GetLayoutWidth()) &&
        IsLengthOrZero(feature->GetLayoutHeight()) && IsLengthOrZero(feature->GetLineSpace()) &&
        !feature->IsTextEmpty() && IsFinite(feature->GetPoint()) && std::isfinite(feature->GetAngle());
}

int ValidateFeature::IsValidHatchFeature(const Hatch2dFeature* feature)
{
    if (!feature)
        return 0;
    // The format belonging to the hatch type is checked first, then the regions that all types
    // share. Only the format of the current type is looked at.
    switch (feature->GetHatchType()) {
    case HatchFeatureTypeSolid: {
        const SolidHatchFormat* solid = feature->GetSolidHatchFormat();
        if (!solid || !IsTransparencyInRange(solid->GetTransparency()))
            return 0;
        break;
    }
    case HatchFeatureTypePattern: {
        const PatternHatchFormat* pattern = feature->GetPatternHatchFormat();
        if (!pattern || !IsHatchPatternType(pattern->GetPatternType()))
            return 0;
        const short colorNo = pattern->GetPatternColorNo();
        // Both ends are included: -1 and 256 pass, -2 and 257 fail.
        if (colorNo < -1 || colorNo > 256 || !IsTransparencyInRange(pattern->GetTransparency()))
            return 0;
        break;
    }
    case HatchFeatureTypeUserDefined: {
        const UserDefinedHatchFormat* user = feature->GetUserDefinedHatchFormat();
        if (!user || user->GetPatternID() < 0)
            return 0;
        break;
    }
    default:
        return 0;
    }
    // The outer boundary is required. Its features are only counted here; their own values are not
    // examined.
    if (feature->GetOuterRegion().GetFeatureCount() == 0)
        return 0;
    // Having no inner regions is fine, but each one present must contain a feature. These indexes
    // start at 0, unlike those of the point sequences.
    for (int i = 0; i < feature->GetInnerRegionCount(); ++i) {
        if (feature->GetInnerRegion(i)->GetFeatureCount() == 0)
            return 0;
    }
    return 1;
}

int ValidateFeature::IsValidArrowFeature(const Arrow2dFeature* feature)
{
    if (!feature)
        return 0;
    const int type = feature->GetArrowType();
    // The range test relies on ArrowNone being the lowest enumerator and ArrowClosedTriangleUncut
    // the highest; a type added outside them is refused until the bounds are changed.
    return type >= ArrowNone && type <= ArrowClosedTriangleUncut && Arrow2dFeature::IsArrowSize(feature->GetSize()) &&
        IsFinite(feature->GetPoint()) && std::isfinite(feature->GetAngle());
}

// The lead's text may be empty; its style must be usable.
int ValidateFeature::IsValidLeadFeature(const Lead2dFeature* feature)
{
    if (!feature)
        return 0;
    // The chain test accepts fewer than two points, so the minimum for a lead is enforced here.
    if (feature->GetPointSize() < 2 || !IsPointChain(feature->GetPointArray()))
        return 0;
    const int fontLength = feature->GetTextFontName().GetLength();
    const double slant = feature->GetTextSlant();
    if (!(fontLength > 0 && fontLength <= Text2dFeature::MAX_FONT_NAME_LENGTH && IsLength(feature->GetTextHeight()) &&
            IsLength(feature->GetTextWidthRatio()) && slant >= -MAX_TEXT_SLANT && slant <= MAX_TEXT_SLANT))
        return 0;
    // The vertical distance may be negative: -5 passes because its absolute value is compared.
    // Text space only has to be finite, so it may be negative too, which a text feature does not
    // allow.
    return IsArrowSizeOrZero(feature->GetArrowSize()) && std::fabs(feature->GetVerticalDistance()) < MAX_LENGTH &&
        IsLengthOrZero(feature->GetDistanceFromLastPoint()) && IsLengthOrZero(feature->GetUnderLineExtension()) &&
        IsFinite(feature->GetTextPoint()) && std::isfinite(feature->GetTextAngle()) &&
        std::isfinite(feature->GetTextSpace()) && std::isfinite(feature->GetTextPosAngle());
}

int ValidateFeature::IsValidBalloonFeature(const Balloon2dFeature* feature)
{
    if (!feature)
        return 0;
    // No minimum number of lead points is set, so a balloon without a leader line passes. Its
    // embedded text must meet the full text rule, including not being empty.
    return IsPointChain(feature->GetLeadPointArray()) && IsValidTextFeature(&feature->GetTextFeature()) &&
        IsArrowSizeOrZero(feature->GetArrowSize()) && IsLength(feature->GetBalloonSize());
}
