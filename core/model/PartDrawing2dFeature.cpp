/*
 * Places a part drawing on the world plane by scale, rotation and origin, and converts points,
 * lengths, angles, boxes and features both ways. The settings are the source, and
 * UpdateTransformations derives two matrices for points and boxes and two feature transforms from
 * them. Each setter validates, returns 1 early when nothing changes, and otherwise stores and
 * rebuilds, so any new code that writes a setting must rebuild as well. Feature conversions return
 * new objects that the caller owns.
 */
#include "PartDrawing2dFeature.h"

#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "Tolerance.h"

#include <gp_Mat2d.hxx>

#include <cmath>

IMPLEMENT_DYNCREATE(PartDrawing2dFeature, DrawingFeatureBase)

namespace {

// The separate-Y flag is read from this version on.
constexpr DWORD kVersionSeparateY = 0x20000;
// Scale values and their quotients are at least this.
constexpr double kScaleMin = POINT_TOLERANCE;

// A numerator and denominator that SetScale accepts.
bool IsScalePair(double numerator, double denominator)
{
    // Tested first because NaN would slip through the less-than comparisons below.
    if (!std::isfinite(numerator) || !std::isfinite(denominator))
        return false;
    if (numerator < kScaleMin || denominator < kScaleMin)
        return false;
    // Two acceptable values can still give a quotient that is too small or too large, or even
    // infinite, so it is checked on its own. This also keeps the scales away from zero, which the
    // inverse transforms divide by.
    const double quotient = numerator / denominator;
    return quotient >= kScaleMin && quotient < MAX_SCALE;
}

bool SameValue(double a, double b)
{
    return std::fabs(a - b) < MIN_NORMAL_DOUBLE;
}

bool IsFinitePoint(const gp_Pnt2d& p)
{
    return std::isfinite(p.X()) && std::isfinite(p.Y());
}

// The conversions hand out copies without attributes.
Feature2dBase* WithoutAttributes(Feature2dBase* feature)
{
    if (feature != nullptr)
        feature->DeleteAttribute();
    return feature;
}

} // namespace

PartDrawing2dFeature::PartDrawing2dFeature()
    : DrawingFeatureBase(DrawingTypePart),
      m_reserved(0),
      m_origin(0.0, 0.0),
      m_scaleNumeratorX(1.0),
      m_scaleDenominatorX(1.0),
      m_scaleNumeratorY(1.0),
      m_scaleDenominatorY(1.0),
      m_scaleYEnabled(0),
      m_angle(0.0),
      m_reservedDouble(1.0)
{
    UpdateTransformations();
}

PartDrawing2dFeature::~PartDrawing2dFeature() = default;

void PartDrawing2dFeature::GetScale(double& x, double& y) const
{
    // Falls back to 1:1 for both axes when either denominator is too small to divide by, even if
    // separate Y scaling is off.
    if (m_scaleDenominatorX < kScaleMin || m_scaleDenominatorY < kScaleMin) {
        x = 1.0;
        y = 1.0;
        return;
    }
    x = m_scaleNumeratorX / m_scaleDenominatorX;
    // Without the separate flag Y follows X, whatever the stored Y pair holds. With X at 1/50 and
    // Y at 1/10 the result is 0.02 and 0.02, or 0.02 and 0.1 with the flag set.
    y = m_scaleYEnabled ? m_scaleNumeratorY / m_scaleDenominatorY : x;
}

// local-to-world = T * R * S; a factor that would change nothing is left out.
void PartDrawing2dFeature::UpdateTransformations()
{
    double sx = 1.0;
    double sy = 1.0;
    GetScale(sx, sy);

    gp_Mat2d linear;
    linear.SetIdentity();
    if (sx != 1.0 || sy != 1.0)
        linear.SetDiagonal(sx, sy);
    if (m_angle != 0.0) {
        gp_Mat2d rotation;
        rotation.SetRotation(m_angle * PI180);
        // Premultiplying puts the rotation after the scaling. With scale 2, angle 90 and origin
        // (10,0), the local point (1,0) goes to (2,0), then (0,2), then (10,2).
        linear.PreMultiply(rotation);
    }
    gp_XY translation(0.0, 0.0);
    if (m_origin.Distance(gp_Pnt2d(0.0, 0.0)) > POINT_TOLERANCE)
        translation = m_origin.XY();

    m_localToWorld = gp_GTrsf2d();
    m_localToWorld.SetVectorialPart(linear);
    m_localToWorld.SetTranslationPart(translation);
    m_worldToLocal = m_localToWorld.Inverted();

    // The feature transforms take their base point, scales, angle and target point separately
    // instead of a matrix. The single scale beside the X and Y scales is taken from X.
    m_localToWorldFeature.SetTransform(gp_Pnt2d(0.0, 0.0), sx, sy, std::fabs(sx), m_angle, m_origin);
    m_worldToLocalFeature.SetTransform(m_origin, 1.0 / sx, 1.0 / sy, 1.0 / std::fabs(sx), -m_angle,
        gp_Pnt2d(0.0, 0.0));
}

bool PartDrawing2dFeature::IsTransformed() const
{
    double sx = 1.0;
    double sy = 1.0;
    GetScale(sx, sy);
    // The angle is compared in degrees and is not reduced, so 360 counts as a transformation.
    return std::fabs(sx - 1.0) > POINT_TOLERANCE || std::fabs(sy - 1.0) > POINT_TOLERANCE ||
        std::fabs(m_angle) > POINT_TOLERANCE || m_origin.Distance(gp_Pnt2d(0.0, 0.0)) > POINT_TOLERANCE;
}

int PartDrawing2dFeature::SetScale(double numeratorX, double denominatorX, int separateY, double numeratorY,
    double denominatorY)
{
    // The Y pair must be valid even when separateY is 0, because it is stored in either case.
    if (!IsScalePair(numeratorX, denominatorX) || !IsScalePair(numeratorY, denominatorY))
        return 0;
    const int flag = separateY ? 1 : 0;
    if (SameValue(numeratorX, m_scaleNumeratorX) && SameValue(denominatorX, m_scaleDenominatorX) &&
        SameValue(numeratorY, m_scaleNumeratorY) && SameValue(denominatorY, m_scaleDenominatorY) &&
        flag == m_scaleYEnabled)
        return 1;
    m_scaleNumeratorX = numeratorX;
    m_scaleDenominatorX = denominatorX;
    m_scaleNumeratorY = numeratorY;
    m_scaleDenominatorY = denominatorY;
    m_scaleYEnabled = flag;
    UpdateTransformations();
    return 1;
}

int PartDrawing2dFeature::SetScaleX(double numerator, double denominator)
{
    if (!IsScalePair(numerator, denominator))
        return 0;
    if (SameValue(numerator, m_scaleNumeratorX) && SameValue(denominator, m_scaleDenominatorX))
        return 1;
    m_scaleNumeratorX = numerator;
    m_scaleDenominatorX = denominator;
    UpdateTransformations();
    return 1;
}

int PartDrawing2dFeature::SetScaleY(double numerator, double denominator)
{
    if (!IsScalePair(numerator, denominator))
        return 0;
    // The pair is stored whether or not separate Y scaling is on, but GetScale uses it only while
    // the flag is set.
    if (SameValue(numerator, m_scaleNumeratorY) && SameValue(denominator, m_scaleDenominatorY))
        return 1;
    m_scaleNumeratorY = numerator;
    m_scaleDenominatorY = denominator;
    UpdateTransformations();
    return 1;
}

int PartDrawing2dFeature::SetOrigin(const gp_Pnt2d& origin)
{
    if (!IsFinitePoint(origin))
        return 0;
    // A move within the tolerance reports success but keeps the old origin, which avoids a
    // rebuild. Distances are measured from the stored origin, so repeated tiny moves count once
    // they add up to more than the tolerance.
    if (origin.Distance(m_origin) <= POINT_TOLERANCE)
        return 1;
    m_origin = origin;
    UpdateTransformations();
    return 1;
}

int PartDrawing2dFeature::SetAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    if (angle == m_angle)
        return 1;
    // Kept in degrees exactly as given, without wrapping into a single turn.
    m_angle = angle;
    UpdateTransformations();
    return 1;
}

void PartDrawing2dFeature::ConvertPointWorldToLocal(gp_Pnt2d& point) const
{
    // gp_GTrsf2d transforms a gp_XY in place, hence the detour through a coordinate pair.
    gp_XY xy = point.XY();
    m_worldToLocal.Transforms(xy);
    point.SetXY(xy);
}

void PartDrawing2dFeature::ConvertPointWorldToLocal(const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
    ConvertPointWorldToLocal(out);
}

void PartDrawing2dFeature::ConvertPointLocalToWorld(gp_Pnt2d& point) const
{
    gp_XY xy = point.XY();
    m_localToWorld.Transforms(xy);
    point.SetXY(xy);
}

void PartDrawing2dFeature::ConvertPointLocalToWorld(const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
    ConvertPointLocalToWorld(out);
}

double PartDrawing2dFeature::ConvertLengthWorldToLocal(double length) const
{
    // A length has no direction here, so the X scale applies even when Y has its own. At 1/50 a
    // world length of 20 becomes 1000 locally, and the reverse call turns 1000 into 20.
    return length / GetScaleX();
}

double PartDrawing2dFeature::ConvertLengthLocalToWorld(double length) const
{
    return length * GetScaleX();
}

double PartDrawing2dFeature::ConvertAngleWorldToLocal(double angle) const
{
    return angle - m_angle;
}

double PartDrawing2dFeature::ConvertAngleLocalToWorld(double angle) const
{
    // The sum is not wrapped: 350 in a drawing turned by 20 gives 370.
    return angle + m_angle;
}

void PartDrawing2dFeature::ConvertBoxWorldToLocal(Bnd_Box2d& box) const
{
    GeometryTool::TransformBox(m_worldToLocal, box);
}

void PartDrawing2dFeature::ConvertBoxWorldToLocal(const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    ConvertBoxWorldToLocal(out);
}

void PartDrawing2dFeature::ConvertBoxLocalToWorld(Bnd_Box2d& box) const
{
    GeometryTool::TransformBox(m_localToWorld, box);
}

void PartDrawing2dFeature::ConvertBoxLocalToWorld(const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    ConvertBoxLocalToWorld(out);
}

Feature2dBase* PartDrawing2dFeature::ConvertFeatureLocalToWorld(const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    // An untransformed drawing needs just a plain copy, and the flag leaves the attributes out at
    // once. The other path strips them after transforming, so both results come without
    // attributes.
    if (!IsTransformed())
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    return WithoutAttributes(m_localToWorldFeature.Transformed(feature));
}

Feature2dBase* PartDrawing2dFeature::ConvertFeatureWorldToLocal(const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    if (!IsTransformed())
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    double sx = 1.0;
    double sy = 1.0;
    GetScale(sx, sy);
    // With equal scales or no angle the order of scaling and rotating does not matter, so the
    // ready-made inverse is right. With scales 2 and 1 and angle 90, local (1,0) lies at world
    // (0,2); scaling first would leave (0,2) and rotate it to (2,0), while rotating back first
    // gives (2,0) and then (1,0).
    if (sx == sy || m_angle == 0.0)
        return WithoutAttributes(m_worldToLocalFeature.Transformed(feature));

    // A feature transform scales before it rotates, so with unequal scales and an angle the
    // inverse takes two steps: undo the rotation and the move, then the scales.
    const TransformFeature unrotate(m_origin, 1.0, 1.0, 1.0, -m_angle, gp_Pnt2d(0.0, 0.0));
    const TransformFeature unscale(gp_Pnt2d(0.0, 0.0), 1.0 / sx, 1.0 / sy, 1.0 / std::fabs(sx), 0.0,
        gp_Pnt2d(0.0, 0.0));
    Feature2dBase* rotated = unrotate.Transformed(feature);
    if (rotated == nullptr)
        return nullptr;
    Feature2dBase* local = unscale.Transformed(rotated);
    // The half-converted feature is an object of its own and must be freed here; only the final
    // one goes to the caller.
    delete rotated;
    return WithoutAttributes(local);
}

void PartDrawing2dFeature::CopyDrawingFeatureSetting(const DrawingFeatureBase* source)
{
    if (source == nullptr || source == this)
        return;
    DrawingFeatureBase::CopyDrawingFeatureSetting(source);
    // The base settings above are taken from any kind of drawing; scale, origin and angle only
    // from another part drawing.
    const auto* part = dynamic_cast<const PartDrawing2dFeature*>(source);
    if (part == nullptr)
        return;
    m_reserved = part->m_reserved;
    m_origin = part->m_origin;
    m_scaleNumeratorX = part->m_scaleNumeratorX;
    m_scaleDenominatorX = part->m_scaleDenominatorX;
    m_scaleNumeratorY = part->m_scaleNumeratorY;
    m_scaleDenominatorY = part->m_scaleDenominatorY;
    m_scaleYEnabled = part->m_scaleYEnabled;
    m_angle = part->m_angle;
    m_reservedDouble = part->m_reservedDouble;
    // The derived transforms are copied along with the settings they came from, so no rebuild is
    // needed.
    m_localToWorld = part->m_localToWorld;
    m_worldToLocal = part->m_worldToLocal;
    m_localToWorldFeature = part->m_localToWorldFeature;
    m_worldToLocalFeature = part->m_worldToLocalFeature;
}

void PartDrawing2dFeature::SerializeDrawingFeature(CArchive& ar, DWORD version)
{
    DrawingFeatureBase::SerializeDrawingFeature(ar, version);
    if (ar.IsStoring()) {
        ar << m_reserved << m_origin.X() << m_origin.Y();
        ar << m_scaleNumeratorX << m_scaleDenominatorX << m_scaleNumeratorY << m_scaleDenominatorY;
        // The last value is a fixed 1.0, not m_reservedDouble; loading reads it only to keep its
        // place in the record and sets the member to 1.0.
        ar << m_angle << 1.0;
        ar << m_scaleYEnabled;
        return;
    }

    // Everything is read into locals first, so a refused record throws before any field of this
    // class changes. The base class part has been read by then.
    int reserved = 0;
    double x = 0.0, y = 0.0;
    double numeratorX = 0.0, denominatorX = 0.0, numeratorY = 0.0, denominatorY = 0.0;
    double angle = 0.0, unused = 0.0;
    ar >> reserved >> x >> y >> numeratorX >> denominatorX >> numeratorY >> denominatorY >> angle >> unused;
    // Records before kVersionSeparateY have no flag, so the object keeps the one it has, which is
    // 0 on a new drawing.
    int separateY = m_scaleYEnabled;
    if (version >= kVersionSeparateY)
        ar >> separateY;
    // Values the setters refuse would break the transforms.
    const gp_Pnt2d origin(x, y);
    if (!IsFinitePoint(origin) || !std::isfinite(angle) || !IsScalePair(numeratorX, denominatorX) ||
        !IsScalePair(numeratorY, denominatorY))
        AfxThrowArchiveException(CArchiveException::genericException);
    m_reserved = reserved;
    m_origin = origin;
    m_scaleNumeratorX = numeratorX;
    m_scaleDenominatorX = denominatorX;
    m_scaleNumeratorY = numeratorY;
    m_scaleDenominatorY = denominatorY;
    m_angle = angle;
    m_reservedDouble = 1.0;
    m_scaleYEnabled = separateY ? 1 : 0;
    // The transforms are not in the archive and have to be rebuilt from the loaded settings.
    UpdateTransformations();
}
