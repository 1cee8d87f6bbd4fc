/*
 * Keeps an ordered list of type and id pairs with the index of the current one, and saves and
 * loads both through an archive. Access by index goes through EntryAt, which throws when the index
 * is out of range. Changing the list does not move the current index, which is checked only when
 * GetCurrentViewType uses it.
 */
#include "DrawViewInfo.h"

DrawViewInfo::DrawViewInfo()
    : m_currentView(-1)
{
}

DrawViewInfo::~DrawViewInfo() = default;

DrawViewInfo& DrawViewInfo::operator=(const DrawViewInfo& other)
{
    m_entries = other.m_entries;
    m_currentView = other.m_currentView;
    return *this;
}

int DrawViewInfo::AddViewInfo(ViewType type, long id)
{
    m_entries.push_back({type, static_cast<LONG>(id)});
    return static_cast<int>(m_entries.size()) - 1;
}

void DrawViewInfo::RemoveViewInfo(int index)
{
    // Called only for its range check, since erasing at an invalid iterator is undefined.
    EntryAt(index);
    m_entries.erase(m_entries.begin() + index);
}

void DrawViewInfo::DeleteAllViewInfo()
{
    m_entries.clear();
}

int DrawViewInfo::GetViewInfoCount() const
{
    return static_cast<int>(m_entries.size());
}

ViewType DrawViewInfo::GetViewType(int index) const
{
    return EntryAt(index).type;
}

long DrawViewInfo::GetViewID(int index) const
{
    return EntryAt(index).id;
}

ViewType DrawViewInfo::GetCurrentViewType() const
{
    if (m_currentView == -1)
        return ViewTypeNone;
    return EntryAt(m_currentView).type;
}

const DrawViewInfo::Entry& DrawViewInfo::EntryAt(long index) const
{
    // With 3 entries, 0 to 2 pass and 3 throws; an empty list rejects every index.
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        AfxThrowInvalidArgException();
    return m_entries[static_cast<size_t>(index)];
}

void DrawViewInfo::Serialize(CArchive& ar, DWORD /*version*/)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_entries.size());
        for (const Entry& entry : m_entries)
            ar << static_cast<LONG>(entry.type) << entry.id;
        ar << m_currentView;
        return;
    }
    m_entries.clear();
    LONG count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    // An entry is two 4-byte values, so 3 entries ask for 24 bytes. The product is 64-bit and
    // cannot overflow, and the check comes before memory is reserved.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * 8);
    m_entries.reserve(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        LONG type = 0;
        LONG id = 0;
        ar >> type >> id;
        m_entries.push_back({static_cast<ViewType>(type), id});
    }
    ar >> m_currentView;
}
