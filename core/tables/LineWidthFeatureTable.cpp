/*
 * Keeps line widths in an array indexed directly by width number. A default-constructed table is
 * empty and has no number in range until InitializeLineWidths or a load fills it. The accessors
 * that return a value or a pointer throw on a bad number, while those that fill an output argument
 * or set a width return 0.
 */
#include "LineWidthFeatureTable.h"

IMPLEMENT_DYNCREATE(LineWidthFeatureTable, CObject)

namespace {

// The place in the list is the width number, so the order must stay: number 5 is 0.5.
const double kBuiltInWidths[LineWidthFeatureTable::kLineWidthCount] = {
    0.13,
    0.13,
    0.18,
    0.25,
    0.35,
    0.5,
    0.7,
    1.0,
    1.4,
    2.0,
    0.4,
    0.6,
    0.8,
    0.9,
    1.58,
    2.11,
};

} // namespace

LineWidthFeatureTable::LineWidthFeatureTable() = default;

LineWidthFeatureTable::LineWidthFeatureTable(const LineWidthFeatureTable& other)
    : CObject()
{
    m_widths.Copy(other.m_widths);
}

LineWidthFeatureTable& LineWidthFeatureTable::operator=(const LineWidthFeatureTable& other)
{
    if (this != &other)
        m_widths.Copy(other.m_widths);
    return *this;
}

LineWidthFeatureTable::~LineWidthFeatureTable() = default;

void LineWidthFeatureTable::InitializeLineWidths()
{
    m_widths.RemoveAll();
    for (double width : kBuiltInWidths)
        m_widths.Add(LineWidthFeature(width));
}

int LineWidthFeatureTable::GetLineWidthSize() const
{
    return static_cast<int>(m_widths.GetSize());
}

void LineWidthFeatureTable::CheckNumber(short number) const
{
    if (number < 0 || number >= GetLineWidthSize())
        AfxThrowInvalidArgException();
}

double LineWidthFeatureTable::GetLineWidth(short number) const
{
    return GetLineWidthFeature(number)->GetLineWidth();
}

LineWidthFeature* LineWidthFeatureTable::GetLineWidthFeature(short number)
{
    CheckNumber(number);
    // The pointer refers into the array and should not be kept across InitializeLineWidths or a
    // load, which refill it.
    return &m_widths.ElementAt(number);
}

const LineWidthFeature* LineWidthFeatureTable::GetLineWidthFeature(short number) const
{
    CheckNumber(number);
    return &m_widths[number];
}

int LineWidthFeatureTable::GetLineWidth(short number, double& width) const
{
    // Cleared first, so the caller has a defined value on failure. Number 0 is refused here,
    // though the overload that copies a whole entry accepts it.
    width = 0.0;
    if (number <= 0 || number >= GetLineWidthSize())
        return 0;
    width = m_widths[number].GetLineWidth();
    return 1;
}

int LineWidthFeatureTable::GetLineWidthFeature(short number, LineWidthFeature& lineWidth) const
{
    if (number < 0 || number >= GetLineWidthSize())
        return 0;
    lineWidth = m_widths[number];
    return 1;
}

int LineWidthFeatureTable::SetLineWidth(short number, double width)
{
    // Entry 0 cannot be changed through this call.
    if (number < 1 || number >= GetLineWidthSize())
        return 0;
    // Only widths a valid table may hold: zero, negative and NaN widths are refused.
    const LineWidthFeature candidate(width);
    if (!LineWidthFeature::IsValidLineWidthFeature(&candidate))
        return 0;
    m_widths[number] = candidate;
    return 1;
}

int LineWidthFeatureTable::IsValidTable(const LineWidthFeatureTable* table)
{
    if (table == nullptr || table->GetLineWidthSize() != kLineWidthCount)
        return 0;
    for (int i = 0; i < kLineWidthCount; ++i) {
        if (!LineWidthFeature::IsValidLineWidthFeature(&table->m_widths[i]))
            return 0;
    }
    return 1;
}

void LineWidthFeatureTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetLineWidthSize();
        for (int i = 0; i < GetLineWidthSize(); ++i)
            m_widths[i].Serialize(ar);
        return;
    }

    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Both count tests come before the reset, so a rejected count leaves the present widths. The
    // product is formed in 64 bits; in 32 bits a count of 536870912 times 8 would wrap to 0.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * sizeof(double));
    // The table stays whole whatever the count: widths the record lacks keep their built-in
    // values, widths beyond number 15 are read and dropped. Widths read are not tested.
    InitializeLineWidths();
    // A record of 10 widths replaces numbers 0 to 9. From one of 20 the last four are still read,
    // so that the archive stands behind the record afterwards.
    for (int i = 0; i < count; ++i) {
        LineWidthFeature lineWidth;
        lineWidth.Serialize(ar);
        if (i < kLineWidthCount)
            m_widths[i] = lineWidth;
    }
}
