/*
 * Keeps per-layer lists of record ids in order, with a map from layer id to the position of its
 * first list. Each list object is owned by exactly one of two vectors, the active one or the spare
 * one. RemoveAll moves lists from active to spare and AddLayerID takes them back, so refilling
 * through SetLayerIDList reuses objects instead of allocating new ones.
 */
#include "FeatureRecordLayerList.h"

#include <algorithm>
#include <iterator>
#include <memory>

FeatureRecordLayerList::FeatureRecordLayerList() = default;

FeatureRecordLayerList::~FeatureRecordLayerList()
{
    for (FeatureRecordList* list : m_lists)
        delete list;
    for (FeatureRecordList* list : m_spareLists)
        delete list;
}

void FeatureRecordLayerList::SetLayerIDList(const CDWordArray& layerIDs)
{
    RemoveAll();
    for (INT_PTR i = 0; i < layerIDs.GetSize(); ++i)
        AddLayerID(static_cast<int>(layerIDs.GetAt(i)));
}

void FeatureRecordLayerList::AddLayerID(int layerID)
{
    std::unique_ptr<FeatureRecordList> list;
    if (!m_spareLists.empty()) {
        // Searches from the back for a spare that last served this layer; when there is none, the
        // last spare is taken, which is the cheapest to erase.
        auto same = std::find_if(m_spareLists.rbegin(), m_spareLists.rend(),
            [layerID](const FeatureRecordList* spare) { return spare->GetLayerID() == layerID; });
        if (same == m_spareLists.rend())
            same = m_spareLists.rbegin();
        list.reset(*same);
        // A reverse iterator's base() lies one element after the one it names, so it is advanced
        // first: for the spare at index 2, next(same).base() points at index 2.
        m_spareLists.erase(std::next(same).base());
        list->Reset(layerID);
    } else {
        list = std::make_unique<FeatureRecordList>(layerID);
    }
    // The size before push_back is the index that the new list is about to get, so this must come
    // first.
    m_firstListOfLayer.emplace(layerID, m_lists.size()); // a duplicate keeps the first list
    m_lists.push_back(list.get());
    // Ownership is given up only once the vector holds the pointer, so a push_back that throws
    // does not leak the list.
    list.release();
}

int FeatureRecordLayerList::AddFeatureRecordID(int layerID, int recordID)
{
    FeatureRecordList* list = GetFeatureRecordList(layerID);
    if (list == nullptr)
        return 0;
    list->AddRecordID(recordID);
    return 1;
}

int FeatureRecordLayerList::IsExistFeatureRecordID(int layerID, int recordID) const
{
    const FeatureRecordList* list = GetFeatureRecordList(layerID);
    if (list == nullptr)
        return 0;
    // A linear scan, so the cost grows with the number of ids in the layer. Ids are stored as
    // DWORD, hence the cast before comparing.
    const CDWordArray& ids = list->GetRecordIDs();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids.GetAt(i) == static_cast<DWORD>(recordID))
            return 1;
    return 0;
}

int FeatureRecordLayerList::IsExistLayerID(int layerID) const
{
    return GetFeatureRecordList(layerID) ? 1 : 0;
}

const CDWordArray* FeatureRecordLayerList::GetFeatureRecordIDListByLayer(int layerID) const
{
    const FeatureRecordList* list = GetFeatureRecordList(layerID);
    return list ? &list->GetRecordIDs() : nullptr;
}

const FeatureRecordLayerList::FeatureRecordList* FeatureRecordLayerList::ListAt(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        AfxThrowInvalidArgException();
    return m_lists[static_cast<size_t>(index)];
}

int FeatureRecordLayerList::GetLayerID(int index) const
{
    return ListAt(index)->GetLayerID();
}

const CDWordArray* FeatureRecordLayerList::GetFeatureRecordIDList(int index) const
{
    return &ListAt(index)->GetRecordIDs();
}

void FeatureRecordLayerList::RemoveAll()
{
    // Reserving first means no push_back below can throw halfway, which would leave a list in both
    // vectors to be deleted twice by the destructor.
    m_spareLists.reserve(m_spareLists.size() + m_lists.size());
    for (FeatureRecordList* list : m_lists) {
        // The layer id is kept through the reset, as AddLayerID matches spares by it.
        list->Reset(list->GetLayerID());
        m_spareLists.push_back(list);
    }
    m_lists.clear();
    m_firstListOfLayer.clear();
}

FeatureRecordLayerList::FeatureRecordList* FeatureRecordLayerList::GetFeatureRecordList(int layerID) const
{
    const auto it = m_firstListOfLayer.find(layerID);
    return it == m_firstListOfLayer.end() ? nullptr : m_lists[it->second];
}
