/*
 * Holds one line type as a number, a name and a dash-gap list, and passes it between callers,
 * copies and an archive by value, so that no caller shares the segment array. SetLineType tests
 * counts and ranges but not the segment values; IsValidLineTypeFeature tests those too, and
 * Serialize applies neither test when it loads.
 */
#include "LineTypeFeature.h"

#include <cmath>

#include "Tolerance.h"

IMPLEMENT_DYNCREATE(LineTypeFeature, CObject)

LineTypeFeature::LineTypeFeature()
    : m_number(0)
{
}

LineTypeFeature::LineTypeFeature(const LineTypeFeature& other)
    : CObject(), m_number(other.m_number), m_name(other.m_name)
{
    m_segments.Copy(other.m_segments);
}

LineTypeFeature& LineTypeFeature::operator=(const LineTypeFeature& other)
{
    if (this != &other) {
        m_number = other.m_number;
        m_name = other.m_name;
        m_segments.Copy(other.m_segments);
    }
    return *this;
}

LineTypeFeature::~LineTypeFeature() = default;

int LineTypeFeature::SetLineType(short number, const CString& name, const CArray<double, double>& segments)
{
    // The list alternates dash and gap, so 3 values are refused and 4 pass, as does an empty list.
    // All tests come before the first store, so a refusal keeps the old line type.
    const auto segmentCount = segments.GetSize();
    if (segmentCount % 2 != 0 || segmentCount > kMaxSegmentCount)
        return 0;
    const int nameLength = name.GetLength();
    // Number 0 may go without a name; other numbers need 1 to 256 bytes.
    if (number == 0) {
        if (nameLength > kMaxNameLength)
            return 0;
    } else if (number < 1 || number > kMaxLineTypeNo || nameLength < 1 || nameLength > kMaxNameLength) {
        return 0;
    }
    m_number = number;
    m_name = name;
    m_segments.Copy(segments);
    return 1;
}

short LineTypeFeature::GetLineType(CString& name, CArray<double, double>& segments) const
{
    name = m_name;
    segments.Copy(m_segments);
    return m_number;
}

int LineTypeFeature::GetLineTypeSegment(CArray<double, double>& segments) const
{
    segments.Copy(m_segments);
    return static_cast<int>(segments.GetSize());
}

int LineTypeFeature::IsValidLineTypeFeature(const LineTypeFeature* lineType)
{
    if (lineType == nullptr)
        return 0;
    if (lineType->m_number < 0 || lineType->m_number > kMaxLineTypeNo)
        return 0;
    if (lineType->m_name.GetLength() > kMaxNameLength)
        return 0;
    // Ten segments pass for number 15 and fail for number 16.
    const int maxSegments = lineType->m_number > 15 ? kMaxUserSegmentCount : kMaxSegmentCount;
    const auto segmentCount = lineType->m_segments.GetSize();
    if (segmentCount > maxSegments)
        return 0;
    for (INT_PTR i = 0; i < segmentCount; ++i) {
        const double segment = lineType->m_segments[i];
        // Written so that NaN fails as well.
        if (!(segment > 0.0 && segment < MAX_LENGTH))
            return 0;
    }
    return 1;
}

void LineTypeFeature::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_number);
        ar << m_name;
        const auto count = m_segments.GetSize();
        ar.WriteCount(static_cast<DWORD>(count));
        for (INT_PTR i = 0; i < count; ++i)
            ar << m_segments[i];
        return;
    }

    // Everything is read into locals first, so an exception while reading leaves the object
    // unchanged.
    WORD number = 0;
    ar >> number;
    CString name;
    ar >> name;
    // The count is checked against what the archive holds; segments are appended as they are read.
    const DWORD count = ar.ReadCountChecked(sizeof(double));
    CArray<double, double> segments;
    for (DWORD i = 0; i < count; ++i) {
        double segment = 0.0;
        ar >> segment;
        segments.Add(segment);
    }
    // A stored WORD above 0x7FFF turns negative here, 0xFFFF into -1, and IsValidLineTypeFeature
    // then rejects it.
    m_number = static_cast<short>(number);
    m_name = name;
    m_segments.Copy(segments);
}
