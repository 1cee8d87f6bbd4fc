// ValidateFeature: the rows of the dimension features (types 50 to 55).

#include "ValidateFeature.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "GeometryTool.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Tolerance.h"

#include <Geom2d_Line.hxx>

#include <cmath>

namespace {

// The unnamed namespace keeps this helper local, so it does not clash with the one of the same
// name in ValidateFeature.cpp.
bool IsFinite(const gp_Pnt2d& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y());
}

// Above 0 and below 1e15 (false for NaN).
bool IsPositiveLength(double x)
{
    return x > 0.0 && x < MAX_LENGTH;
}

// From 0 up to below 1e15.
bool IsLengthOrZeroBelowLimit(double x)
{
    return x >= 0.0 && x < MAX_LENGTH;
}

// Arrow sizes of dimensions: from 0 up to below 2.5e15.
bool IsArrowSizeOrZero(double x)
{
    return x >= 0.0 && x < MAX_SYMBOL_SIZE;
}

// Rounding steps: from 0 to 1e15 inclusive.
bool IsRoundStep(double x)
{
    return x >= 0.0 && x <= MAX_LENGTH;
}

bool IsDimensionText(const CString& text)
{
    // An empty text passes; where one is not allowed, as for the font name, the caller tests the
    // lower bound.
    return text.GetLength() <= Dimension2dFeatureBase::MAX_TEXT_LENGTH;
}

bool IsPrecision(short precision)
{
    return precision >= 0 && precision <= Dimension2dFeatureBase::MAX_PRECISION;
}

bool IsSizeRatio(double ratio)
{
    // Both bounds are included, and NaN fails because it compares false.
    return ratio >= Dimension2dFeatureBase::MIN_SIZE_RATIO &&
        ratio <= Dimension2dFeatureBase::MAX_SIZE_RATIO;
}

bool IsSignedLength(double x)
{
    // Negative values are allowed, and both limits themselves are excluded. NaN and infinities
    // fail the comparisons.
    return x > -MAX_LENGTH && x < MAX_LENGTH;
}

// Two normalised angles (degrees) closer than the angle tolerance in radians.
bool IsSameDirection(double a, double b)
{
    // The difference is taken without removing whole turns, so both angles must be normalised by
    // the caller.
    return std::fabs(GeometryTool::DegreeToRadian(a - b)) < ANGLE_TOLERANCE;
}

// An angle (degrees) from low to high, each bound widened by the angle tolerance in radians.
bool IsAngleWithin(double angle, double low, double high)
{
    const double a = GeometryTool::DegreeToRadian(angle);
    return a >= GeometryTool::DegreeToRadian(low) - ANGLE_TOLERANCE &&
        a <= GeometryTool::DegreeToRadian(high) + ANGLE_TOLERANCE;
}

// Projection offsets or lengths, projection extensions and outside lengths: [0, 1e15).
template <class Dimension>
bool HasValidProjectionAndOutsideLengths(const Dimension* d)
{
    // A template because the getters are called on the concrete dimension class. The linear,
    // angular and arc checks use it; radius and diameter test their outside lengths themselves.
    return IsLengthOrZeroBelowLimit(d->GetProjectionOffsetOrLineLength1()) &&
        IsLengthOrZeroBelowLimit(d->GetProjectionOffsetOrLineLength2()) &&
        IsLengthOrZeroBelowLimit(d->GetProjectionExtension1()) &&
        IsLengthOrZeroBelowLimit(d->GetProjectionExtension2()) &&
        IsLengthOrZeroBelowLimit(d->GetOutsideLength1()) &&
        IsLengthOrZeroBelowLimit(d->GetOutsideLength2());
}

} // namespace

// The rule every dimension check calls for text style, value, tolerance and added texts. It
// expects a non-null feature; Checked has ensured that for the calls coming from the type switch.
int ValidateFeature::IsValidDimensionBase(const Dimension2dFeatureBase* feature)
{
    const int fontLength = feature->GetValueTextFontName().GetLength();
    const double slant = feature->GetValueTextSlant();
    // The slant limits are written as negated comparisons so that NaN is refused: slant <
    // -MAX_TEXT_SLANT would be false for NaN and let it pass.
    if (fontLength < 1 || fontLength > Dimension2dFeatureBase::MAX_TEXT_LENGTH ||
        !IsPositiveLength(feature->GetValueTextHeight()) ||
        !IsPositiveLength(feature->GetValueTextWidthRatio()) || !(slant >= -MAX_TEXT_SLANT) ||
        !(slant <= MAX_TEXT_SLANT) || !IsDimensionText(feature->GetValueText()))
        return 0;
    if (!IsFinite(feature->GetValueTextPoint()) || !std::isfinite(feature->GetValueTextAngle()))
        return 0;
    if (!IsPrecision(feature->GetPrecision()))
        return 0;
    // Tolerances may be negative, so a lower deviation such as -0.05 passes.
    if (!IsSignedLength(feature->GetDistance()) || !IsSignedLength(feature->GetTolerance1()) ||
        !IsSignedLength(feature->GetTolerance2()))
        return 0;
    if (!IsPrecision(feature->GetTolerancePrecision()) ||
        !IsSizeRatio(feature->GetToleranceTextSizeRatio()))
        return 0;
    // Each added text may be empty; only its length is limited.
    if (!IsDimensionText(feature->GetPreAddText()) || !IsDimensionText(feature->GetMiddleAddText1()) ||
        !IsDimensionText(feature->GetMiddleAddText2()) ||
        !IsDimensionText(feature->GetAfterAddText1()) || !IsDimensionText(feature->GetAfterAddText2()))
        return 0;
    return IsSizeRatio(feature->GetMiddleAddTextSizeRatio()) &&
            IsSizeRatio(feature->GetAfterAddTextSizeRatio())
        ? 1
        : 0;
}

int ValidateFeature::IsValidLinearDimensionFeature(const LinearDimension2dFeature* feature)
{
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    // The projection length may be 0 but not negative. It must be finite, yet it is not held to
    // the length limit.
    if (!IsFinite(start) || !IsFinite(end) || !(start.Distance(end) > POINT_TOLERANCE) ||
        !(feature->GetProjectionLength() >= 0.0) || !std::isfinite(feature->GetProjectionLength()))
        return 0;

    // The dimension line must leave the projection direction toward the end point's side.
    if (!std::isfinite(feature->GetProjectionAngle()) || !std::isfinite(feature->GetDimensionAngle()))
        return 0;
    // Both angles are normalised only after the finite test above, since a NaN or infinite angle
    // has no normalised form.
    const double projectionAngle = GeometryTool::CorrectAngle(feature->GetProjectionAngle());
    const double dimensionAngle = GeometryTool::CorrectAngle(feature->GetDimensionAngle());
    // A line through the start point along the projection direction; the side on which the end
    // point lies decides which turn is accepted.
    Handle(Geom2d_Line) projectionLine = new Geom2d_Line(start, GeometryTool::GetDir2d(projectionAngle));
    const int side = GeometryTool::GetPointSideOfCurve(projectionLine, end);
    // Normalised again because the difference can be negative. With start (0,0), end (10,0),
    // projection 90 and dimension 0, it is -90, which has to become 270 to fall in the 181 to 359
    // window.
    const double turn = GeometryTool::CorrectAngle(dimensionAngle - projectionAngle);
    // Side 1 goes with a counter-clockwise turn from the projection direction, side 2 with a
    // clockwise one. The windows keep the two directions at least 1 degree from parallel: a turn
    // of 90 passes on side 1, one of 0.5 fails.
    if (side == 1) {
        if (!IsAngleWithin(turn, 1.0, 179.0))
            return 0;
    } else if (side == 2) {
        if (!IsAngleWithin(turn, 181.0, 359.0))
            return 0;
    } else {
        // The end point lies on neither side, as with start (0,0), end (0,10) and projection 90,
        // so there is no width to measure across the projection direction.
        return 0;
    }

    if (!IsArrowSizeOrZero(feature->GetArrowSize1()) || !IsArrowSizeOrZero(feature->GetArrowSize2()))
        return 0;
    if (!IsValidDimensionBase(feature))
        return 0;
    // A step of 0 passes.
    if (!IsRoundStep(feature->GetRound()))
        return 0;
    return HasValidProjectionAndOutsideLengths(feature) ? 1 : 0;
}

int ValidateFeature::IsValidRadiusDimensionFeature(const RadiusDimension2dFeature* feature)
{
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    // Only the first arrow size and the first outside length are tested, and no projection values.
    return IsFinite(start) && IsFinite(end) && start.Distance(end) > POINT_TOLERANCE &&
        IsArrowSizeOrZero(feature->GetArrowSize1()) && IsValidDimensionBase(feature) &&
        IsRoundStep(feature->GetRound()) && IsLengthOrZeroBelowLimit(feature->GetOutsideLength1());
}

int ValidateFeature::IsValidDiameterDimensionFeature(const DiameterDimension2dFeature* feature)
{
    const gp_Pnt2d& start = feature->GetStartPoint();
    const gp_Pnt2d& end = feature->GetEndPoint();
    // Same rule as for the radius, but with both arrow sizes and both outside lengths.
    return IsFinite(start) && IsFinite(end) && start.Distance(end) > POINT_TOLERANCE &&
        IsArrowSizeOrZero(feature->GetArrowSize1()) &&
        IsArrowSizeOrZero(feature->GetArrowSize2()) && IsValidDimensionBase(feature) &&
        IsRoundStep(feature->GetRound()) && IsLengthOrZeroBelowLimit(feature->GetOutsideLength1()) &&
        IsLengthOrZeroBelowLimit(feature->GetOutsideLength2());
}

int ValidateFeature::IsValidAngularDimensionFeature(const AngularDimension2dFeature* feature)
{
    // The points must be finite before the arm angles are worked out from them. The radius only
    // has to be finite here, while the arc dimension needs it above 0.
    if (!IsFinite(feature->GetCenterPoint()) || !IsFinite(feature->GetStartPoint()) ||
        !IsFinite(feature->GetEndPoint()) || !std::isfinite(feature->GetRadius()))
        return 0;
    // An arm point on the centre has direction 0, as in the dimension's own helpers.
    double startAngle = 0.0, endAngle = 0.0;
    feature->GetArmAngles(startAngle, endAngle);
    // Arms in the same direction enclose no angle. Centre (0,0) with arm points (5,0) and (9,0)
    // gives 0 for both and fails, although the points are apart.
    if (IsSameDirection(startAngle, endAngle))
        return 0;
    return IsArrowSizeOrZero(feature->GetArrowSize1()) &&
        IsArrowSizeOrZero(feature->GetArrowSize2()) && IsValidDimensionBase(feature) &&
        HasValidProjectionAndOutsideLengths(feature);
}

int ValidateFeature::IsValidArcDimensionFeature(const ArcDimension2dFeature* feature)
{
    // The projection length may be negative here, unlike in the linear dimension.
    if (!IsFinite(feature->GetCenterPoint()) || !std::isfinite(feature->GetStartAngle()) ||
        !std::isfinite(feature->GetEndAngle()) || !std::isfinite(feature->GetProjectionLength()))
        return 0;
    // Normalised before comparing, so angles a whole turn apart count as the same direction and
    // fail. The arc feature's own check compares its angles as stored and accepts such a pair.
    const double startAngle = GeometryTool::CorrectAngle(feature->GetStartAngle());
    const double endAngle = GeometryTool::CorrectAngle(feature->GetEndAngle());
    if (IsSameDirection(startAngle, endAngle))
        return 0;
    const double radius = feature->GetRadius();
    // The radius must be above 0 and finite, but has no upper length limit, unlike the radius of
    // an arc feature.
    return radius > 0.0 && std::isfinite(radius) && IsArrowSizeOrZero(feature->GetArrowSize1()) &&
        IsArrowSizeOrZero(feature->GetArrowSize2()) && IsValidDimensionBase(feature) &&
        IsRoundStep(feature->GetRound()) && HasValidProjectionAndOutsideLengths(feature);
}
