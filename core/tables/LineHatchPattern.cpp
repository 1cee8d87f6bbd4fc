/*
 * Keeps the line items of a hatch pattern in an array and gives access to them by index. The
 * per-field getters and setters all go through GetLineItem, so index handling lies in one place
 * and value checks lie in the item. AddLineItem and the loading branch of Serialize both hold the
 * array to MaxLineItemCount.
 */
#include "LineHatchPattern.h"

IMPLEMENT_DYNCREATE(LineHatchPattern, HatchPatternBase)

LineHatchPattern::LineHatchPattern() = default;

LineHatchPattern::LineHatchPattern(const LineHatchPattern& other)
    : HatchPatternBase(other), m_lineItems(other.m_lineItems)
{
}

LineHatchPattern& LineHatchPattern::operator=(const LineHatchPattern& other)
{
    HatchPatternBase::operator=(other);
    m_lineItems.Copy(other.m_lineItems);
    return *this;
}

LineHatchPattern::~LineHatchPattern() = default;

int LineHatchPattern::GetUserDefinedType() const
{
    return 0;
}

// The caller owns the new object and has to delete it.
HatchPatternBase* LineHatchPattern::CopyObject() const
{
    return new LineHatchPattern(*this);
}

// The base part is copied before the kind is tested, so a source of another kind leaves the items
// here as they were. Null and the object itself change nothing.
void LineHatchPattern::Copy(const HatchPatternBase* other)
{
    if (!other || other == this)
        return;
    HatchPatternBase::Copy(other);
    if (const auto* line = dynamic_cast<const LineHatchPattern*>(other))
        m_lineItems.Copy(line->m_lineItems);
}

void LineHatchPattern::Serialize(CArchive& ar, DWORD version)
{
    HatchPatternBase::Serialize(ar, version);
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_lineItems.GetSize());
        for (LineHatchPatternLineItem& item : m_lineItems)
            item.Serialize(ar, version);
        return;
    }
    int count = 0;
    ar >> count;
    // Checked before the old items are removed, so a bad count leaves them in place, although the
    // base part has already been loaded.
    if (count < 0 || count > MaxLineItemCount)
        AfxThrowArchiveException(CArchiveException::genericException);
    // The count is known to be 0 to 32 here, so the cast to an unsigned type cannot turn a
    // negative number into a huge one.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * LineHatchPatternLineItem::RecordSize);
    // The loop appends, so without this the loaded items would follow the old ones.
    m_lineItems.RemoveAll();
    for (int i = 0; i < count; ++i) {
        LineHatchPatternLineItem item;
        item.Serialize(ar, version);
        m_lineItems.Add(item);
    }
}

int LineHatchPattern::IsLineTypeNoUsed(short lineTypeNo) const
{
    for (const LineHatchPatternLineItem& item : m_lineItems) {
        if (item.GetLineTypeNo() == lineTypeNo)
            return 1;
    }
    return 0;
}

// With 31 items the new one gets index 31; with 32 nothing is added.
int LineHatchPattern::AddLineItem(const LineHatchPatternLineItem& item)
{
    if (m_lineItems.GetSize() >= MaxLineItemCount)
        return -1;
    return static_cast<int>(m_lineItems.Add(item));
}

int LineHatchPattern::SetLineItem(int index, const LineHatchPatternLineItem& item)
{
    m_lineItems.SetAt(index, item);
    return 1;
}

// Later items move down by one: after deleting index 0 of three, the former 1 and 2 are 0 and 1.
// Delete from the highest index down when removing several.
void LineHatchPattern::DeleteLineItem(int index)
{
    m_lineItems.RemoveAt(index);
}

void LineHatchPattern::DeleteAllLineItems()
{
    m_lineItems.RemoveAll();
}

const LineHatchPatternLineItem* LineHatchPattern::GetLineItem(int index) const
{
    return &m_lineItems.GetAt(index);
}

// The pointer leads into the array's own storage. Use it before the next add, delete or load,
// since these can move or destroy the item.
LineHatchPatternLineItem* LineHatchPattern::GetLineItem(int index)
{
    return &m_lineItems.GetAt(index);
}

short LineHatchPattern::GetLineColorNo(int index) const
{
    return GetLineItem(index)->GetColorNo();
}

// Returns the item's own answer: 0 when it refuses the value, else 1. The other setters by index
// do the same.
int LineHatchPattern::SetLineColorNo(int index, short colorNo)
{
    return GetLineItem(index)->SetColorNo(colorNo);
}

short LineHatchPattern::GetLineTypeNo(int index) const
{
    return GetLineItem(index)->GetLineTypeNo();
}

int LineHatchPattern::SetLineTypeNo(int index, short lineTypeNo)
{
    return GetLineItem(index)->SetLineTypeNo(lineTypeNo);
}

short LineHatchPattern::GetLineWidthNo(int index) const
{
    return GetLineItem(index)->GetLineWidthNo();
}

int LineHatchPattern::SetLineWidthNo(int index, short lineWidthNo)
{
    return GetLineItem(index)->SetLineWidthNo(lineWidthNo);
}

gp_Pnt2d LineHatchPattern::GetLinePoint(int index) const
{
    return GetLineItem(index)->GetPoint();
}

int LineHatchPattern::SetLinePoint(int index, const gp_Pnt2d& point)
{
    return GetLineItem(index)->SetPoint(point);
}

double LineHatchPattern::GetLineAngle(int index) const
{
    return GetLineItem(index)->GetAngle();
}

// The item stores a corrected angle, so GetLineAngle need not return the number given here.
int LineHatchPattern::SetLineAngle(int index, double angle)
{
    return GetLineItem(index)->SetAngle(angle);
}

double LineHatchPattern::GetLineSpace(int index) const
{
    return GetLineItem(index)->GetSpace();
}

int LineHatchPattern::SetLineSpace(int index, double space)
{
    return GetLineItem(index)->SetSpace(space);
}
