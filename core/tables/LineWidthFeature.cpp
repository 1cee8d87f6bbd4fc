/*
 * Wraps one line width with range tests and archive transfer. SetLineWidth accepts zero, while
 * IsValidLineWidthFeature asks for more than zero; the constructor and Serialize store a width
 * untested.
 */
#include "LineWidthFeature.h"

#include "Tolerance.h"

IMPLEMENT_DYNCREATE(LineWidthFeature, CObject)

LineWidthFeature::LineWidthFeature()
    : m_width(kDefaultWidth)
{
}

LineWidthFeature::LineWidthFeature(double width)
    : m_width(width)
{
}

LineWidthFeature::LineWidthFeature(const LineWidthFeature& other)
    : CObject(), m_width(other.m_width)
{
}

LineWidthFeature& LineWidthFeature::operator=(const LineWidthFeature& other)
{
    m_width = other.m_width;
    return *this;
}

LineWidthFeature::~LineWidthFeature() = default;

int LineWidthFeature::SetLineWidth(double width)
{
    // Written so that NaN is refused.
    if (!(width >= 0.0 && width < MAX_LENGTH))
        return 0;
    m_width = width;
    return 1;
}

int LineWidthFeature::IsValidLineWidthFeature(const LineWidthFeature* lineWidth)
{
    // The null test must stand first, as the later operands dereference the pointer. NaN fails the
    // comparison and gives 0.
    return lineWidth != nullptr && lineWidth->m_width > 0.0 && lineWidth->m_width < MAX_LENGTH;
}

void LineWidthFeature::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_width;
    else
        ar >> m_width;
}
