/*
 * Stores an arrowhead as tip point, angle, size and kind, and computes how much room a head of a
 * given kind and size takes up. The setters return 1 on success and 0 on refusal, in which case
 * the old value stays. Loading fills the fields directly and does not pass through those setters.
 * The size check and the extent calculation depend only on their arguments, so they can be used
 * without an arrow object.
 */
#include "Arrow2dFeature.h"

#include "FeatureHelpers.h"

#include <cmath>

Arrow2dFeature::Arrow2dFeature()
    : Feature2dBase(FeatureTypeArrow), m_point(0, 0), m_angle(0.0), m_size(2.5), m_arrowType(ArrowOpen)
{
    // Arrowheads are drawn solid unless told otherwise.
    SetLineTypeNo(1);
}

Arrow2dFeature::Arrow2dFeature(const Arrow2dFeature& other) = default;

Arrow2dFeature& Arrow2dFeature::operator=(const Arrow2dFeature& other)
{
    Feature2dBase::operator=(other);
    m_point = other.m_point;
    m_angle = other.m_angle;
    m_size = other.m_size;
    m_arrowType = other.m_arrowType;
    return *this;
}

Arrow2dFeature::~Arrow2dFeature() = default;

Feature2dBase* Arrow2dFeature::CopyObject(WORD flags) const
{
    Arrow2dFeature* copy = new Arrow2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void Arrow2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
    const auto* arrow = dynamic_cast<const Arrow2dFeature*>(source);
    // The base part has been copied by now; the tip, angle, size and kind follow only for another
    // arrow and with CopyShape set.
    if (arrow && arrow != this && (flags & CopyShape)) {
        m_point = arrow->m_point;
        m_angle = arrow->m_angle;
        m_size = arrow->m_size;
        m_arrowType = arrow->m_arrowType;
    }
}

void Arrow2dFeature::Serialize(CArchive& ar, DWORD version)
{
    // Balloon2dFeature reads its older records through this method, so a change to the order or
    // width of the fields affects those records too.
    Feature2dBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << m_point.X() << m_point.Y() << m_angle << m_size << static_cast<int32_t>(m_arrowType);
    } else {
        double x, y;
        int32_t type;
        ar >> x >> y >> m_angle >> m_size >> type;
        m_point.SetCoord(x, y);
        m_arrowType = static_cast<ArrowType>(type);
    }
}

int Arrow2dFeature::SetPoint(const gp_Pnt2d& point)
{
    if (!IsFinitePoint(point))
        return 0;
    m_point = point;
    return 1;
}

int Arrow2dFeature::SetAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    m_angle = angle;
    return 1;
}

bool Arrow2dFeature::IsArrowSize(double size)
{
    // NaN fails both comparisons and is refused along with zero, negative and oversized values.
    return size > 0.0 && size < MAX_SYMBOL_SIZE;
}

int Arrow2dFeature::SetSize(double size)
{
    if (!IsArrowSize(size))
        return 0;
    m_size = size;
    return 1;
}

int Arrow2dFeature::SetArrowType(ArrowType type)
{
    // A range test, so it relies on the enumerators between these two being contiguous.
    if (type < ArrowNone || type > ArrowClosedTriangleUncut)
        return 0;
    m_arrowType = type;
    return 1;
}

void Arrow2dFeature::GetArrowHorizonVerticalSize(const ArrowType& type, double size, double& horizontal,
    double& vertical)
{
    // Set first so that a kind without a case below reports no extent.
    horizontal = 0.0;
    vertical = 0.0;
    switch (type) {
    case ArrowClosedTriangle:
    case ArrowFilledTriangle:
    case ArrowOpen:
    case ArrowClosedTriangleUncut:
        // Size 2.5 gives a head 7.5 long that reaches 1.25 to each side of the axis.
        horizontal = 3.0 * size;
        vertical = size / 2.0;
        break;
    case ArrowSquare:
    case ArrowCircleCut:
    case ArrowCircle:
    case ArrowFilledSquare:
    case ArrowFilledCircle:
        horizontal = size / 2.0;
        vertical = size / 2.0;
        break;
    case ArrowIntegral:
    case ArrowSlash:
        // The projection of a stroke of length size at 45 degrees: size 10 gives about 7.07 both
        // ways.
        horizontal = size * std::sin(45.0 * PI180);
        vertical = horizontal;
        break;
    default:
        break;
    }
}
