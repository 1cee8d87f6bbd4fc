// The saved list of a document window's tabs.
#pragma once

#include "Mfc.h"

#include <vector>

// The kind of a tab.
enum ViewType : LONG {
    ViewTypeNone = -1,
    ViewTypePaper = 0,       // view id: the paper drawing's id
    ViewTypePartDrawing = 1, // view id: the part drawing's id
    ViewTypeLayerList = 2,   // view id: -1
};

// The ordered tabs of a document window with the index of the current one (-1 for none),
// as saved at the end of a drawing file and restored when it is opened.
class DrawViewInfo {
public:
    DrawViewInfo();
    virtual ~DrawViewInfo();
    DrawViewInfo(const DrawViewInfo& other) = default;
    DrawViewInfo& operator=(const DrawViewInfo& other);

    // Appends an entry and returns its index.
    int AddViewInfo(ViewType type, long id);
    // Raises the invalid-argument exception for an index outside the list.
    void RemoveViewInfo(int index);
    // Empties the entries; the current index stays as it is.
    void DeleteAllViewInfo();

    int GetViewInfoCount() const;
    ViewType GetViewType(int index) const;
    long GetViewID(int index) const;

    long GetCurrentView() const { return m_currentView; }
    // Stores the index without checking it.
    void SetCurrentView(long index) { m_currentView = static_cast<LONG>(index); }
    // ViewTypeNone when the current index is -1.
    ViewType GetCurrentViewType() const;

    // int32 count, count times {int32 view type, int32 view id}, int32 current index.
    // The version is not used.
    void Serialize(CArchive& ar, DWORD version);

private:
    struct Entry {
        ViewType type;
        LONG id;
    };

    const Entry& EntryAt(long index) const;

    std::vector<Entry> m_entries;
    LONG m_currentView;
};
