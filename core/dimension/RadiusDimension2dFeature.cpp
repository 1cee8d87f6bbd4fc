/*
 * Stores a radius dimension as two points, one arrow and one outside length, with no projection
 * lines or angles. The direction of the line follows from the points alone, and the resolver
 * treats the end point as the centre. Copying and assignment share CopyRadiusFields, and Serialize
 * keeps the same fields in a fixed order.
 */
#include "RadiusDimension2dFeature.h"

#include "DimensionFieldRules.h"

#include <cstdint>

// Both points start at the origin, and the resolver returns 0 for points that coincide, so a new
// object yields nothing until its points are set.
RadiusDimension2dFeature::RadiusDimension2dFeature()
    : Dimension2dFeatureBase(FeatureTypeRadiusDimension),
      m_startPoint(0, 0),
      m_endPoint(0, 0),
      m_arrowType1(ArrowOpen),
      m_arrowSize1(2.5),
      m_arrowPosition(DimArrowInside),
      m_outsideLength1(300.0),
      m_round(0.0),
      m_separateTextType(DimSeparateNone),
      m_addRPhi(1)
{
}

RadiusDimension2dFeature::RadiusDimension2dFeature(const RadiusDimension2dFeature& other)
    : RadiusDimension2dFeature()
{
    Copy(&other, CopyAllParts);
}

RadiusDimension2dFeature& RadiusDimension2dFeature::operator=(const RadiusDimension2dFeature& other)
{
    if (this == &other)
        return *this;
    Dimension2dFeatureBase::operator=(other);
    CopyRadiusFields(other);
    return *this;
}

RadiusDimension2dFeature::~RadiusDimension2dFeature() = default;

Feature2dBase* RadiusDimension2dFeature::CopyObject(WORD flags) const
{
    RadiusDimension2dFeature* copy = new RadiusDimension2dFeature;
    // Copies into a fresh object that the caller owns.
    copy->Copy(this, flags);
    return copy;
}

void RadiusDimension2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Dimension2dFeatureBase::Copy(source, flags);
    const auto* radius = dynamic_cast<const RadiusDimension2dFeature*>(source);
    // The radius fields are taken only from another radius dimension and only under the CopyShape
    // bit; for other kinds just the base copy applies.
    if (radius && radius != this && (flags & CopyShape))
        CopyRadiusFields(*radius);
}

// Every field of this class has to be listed here, or copies and assignments would silently lose
// it.
void RadiusDimension2dFeature::CopyRadiusFields(const RadiusDimension2dFeature& other)
{
    m_startPoint = other.m_startPoint;
    m_endPoint = other.m_endPoint;
    m_arrowType1 = other.m_arrowType1;
    m_arrowSize1 = other.m_arrowSize1;
    m_arrowPosition = other.m_arrowPosition;
    m_outsideLength1 = other.m_outsideLength1;
    m_round = other.m_round;
    m_separateTextType = other.m_separateTextType;
    m_addRPhi = other.m_addRPhi;
}

void RadiusDimension2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Dimension2dFeatureBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        // The reading half must follow this order, with the arrow size ahead of its type and the
        // enums as 32-bit integers.
        ar << m_startPoint.X() << m_startPoint.Y() << m_endPoint.X() << m_endPoint.Y() << m_arrowSize1
           << static_cast<int32_t>(m_arrowType1) << static_cast<int32_t>(m_arrowPosition)
           << m_outsideLength1 << m_round << static_cast<int32_t>(m_separateTextType) << m_addRPhi;
        return;
    }

    // Values are taken as read.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    ar >> x1 >> y1 >> x2 >> y2;
    m_startPoint.SetCoord(x1, y1);
    m_endPoint.SetCoord(x2, y2);
    // Set after the base has been read, so the base's loaded line type cannot replace it.
    if (version < kArrowFieldsVersion)
        SetLineTypeNo(1);
    ReadArrow(ar, version, m_arrowType1, m_arrowSize1);
    int32_t position = 0, separate = 0;
    ar >> position >> m_outsideLength1 >> m_round >> separate >> m_addRPhi;
    // The cast is unchecked, so a number outside the enum is kept as read.
    m_arrowPosition = static_cast<DimArrowPosition>(position);
    m_separateTextType = static_cast<DimSeparateTextType>(separate);
}

void RadiusDimension2dFeature::GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const
{
    start = m_startPoint;
    end = m_endPoint;
}

int RadiusDimension2dFeature::SetStartPoint(const gp_Pnt2d& start)
{
    m_startPoint = start;
    return 1;
}

int RadiusDimension2dFeature::SetEndPoint(const gp_Pnt2d& end)
{
    // Nothing here compares the two points; coinciding ones are stored and turned away only on
    // resolving.
    m_endPoint = end;
    return 1;
}

int RadiusDimension2dFeature::SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    m_startPoint = start;
    m_endPoint = end;
    return 1;
}

int RadiusDimension2dFeature::SetArrowType1(const ArrowType& type)
{
    m_arrowType1 = type;
    return 1;
}

int RadiusDimension2dFeature::SetArrowSize1(const double& size)
{
    // Returns the helper's answer, so a caller can tell whether the size was accepted.
    return StoreDimensionArrowSize(m_arrowSize1, size);
}

int RadiusDimension2dFeature::SetOutsideLength1(double length)
{
    return StoreDimensionOutsideLength(m_outsideLength1, length);
}

int RadiusDimension2dFeature::SetRound(double step)
{
    return StoreDimensionRoundOrWidth(m_round, step);
}
