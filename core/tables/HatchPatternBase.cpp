/*
 * Holds the id and name shared by hatch patterns and gives neutral defaults for what depends on
 * the kind. Uniqueness of ids and names is left to HatchPatternTable.
 */
#include "HatchPatternBase.h"

IMPLEMENT_DYNCREATE(HatchPatternBase, CObject)

HatchPatternBase::HatchPatternBase()
    : m_patternID(-1)
{
}

HatchPatternBase::HatchPatternBase(const HatchPatternBase& other)
    : CObject(), m_patternID(other.m_patternID), m_patternName(other.m_patternName)
{
}

HatchPatternBase& HatchPatternBase::operator=(const HatchPatternBase& other)
{
    m_patternID = other.m_patternID;
    m_patternName = other.m_patternName;
    return *this;
}

HatchPatternBase::~HatchPatternBase() = default;

int HatchPatternBase::GetUserDefinedType() const
{
    return 0;
}

// A pattern class meant for HatchPatternTable must override this, since the table uses the copy it
// gets back.
HatchPatternBase* HatchPatternBase::CopyObject() const
{
    return nullptr;
}

void HatchPatternBase::Copy(const HatchPatternBase* other)
{
    if (!other || other == this)
        return;
    m_patternID = other->m_patternID;
    m_patternName = other->m_patternName;
}

void HatchPatternBase::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_patternID) << m_patternName;
    } else {
        // Going through an int fixes the stored id at 32 bits, whatever the width of LONG.
        int id = 0;
        ar >> id >> m_patternName;
        m_patternID = id;
    }
}

int HatchPatternBase::IsLineTypeNoUsed(short /*lineTypeNo*/) const
{
    return 0;
}

int HatchPatternBase::SetPatternID(LONG id)
{
    m_patternID = id;
    return 1;
}

int HatchPatternBase::SetPatternName(const CString& name)
{
    // A refused name leaves the old one in place.
    if (name.IsEmpty() || name.GetLength() > MaxPatternNameLength)
        return 0;
    m_patternName = name;
    return 1;
}
