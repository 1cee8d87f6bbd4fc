// Record ids grouped by layer, for the renderers and printers.
#pragma once

#include "Mfc.h"

#include <unordered_map>
#include <vector>

/// An ordered array of per-layer lists of record ids. Lists are looked up by layer id (the
/// first list of that id, through an index) or by index; a bad index raises
/// CInvalidArgException.
class FeatureRecordLayerList {
public:
    /// The record ids of one layer, in the order added.
    class FeatureRecordList {
    public:
        FeatureRecordList()
            : m_layerID(-1) { }
        explicit FeatureRecordList(int layerID)
            : m_layerID(layerID) { }
        virtual ~FeatureRecordList() = default;

        int GetLayerID() const { return m_layerID; }
        const CDWordArray& GetRecordIDs() const { return m_recordIDs; }
        void AddRecordID(int recordID) { m_recordIDs.Add(static_cast<DWORD>(recordID)); }
        /// Empties the list and gives it to the layer; the storage of its ids stays.
        void Reset(int layerID)
        {
            m_layerID = layerID;
            m_recordIDs.RemoveAll();
        }

    private:
        int m_layerID;
        CDWordArray m_recordIDs;
    };

    FeatureRecordLayerList();
    virtual ~FeatureRecordLayerList();
    FeatureRecordLayerList(const FeatureRecordLayerList&) = delete;
    FeatureRecordLayerList& operator=(const FeatureRecordLayerList&) = delete;

    /// Replaces every list by one empty list per layer id, in the given order. The storage of
    /// the lists removed is used again for the layers listed after them, the same layer's
    /// first: a walk that lists a large drawing again grows no array.
    void SetLayerIDList(const CDWordArray& layerIDs);
    /// Appends an empty list (duplicates are not checked).
    void AddLayerID(int layerID);
    /// 0 when no list has the layer id; else appends to the first such list and returns 1.
    int AddFeatureRecordID(int layerID, int recordID);
    int IsExistFeatureRecordID(int layerID, int recordID) const;
    int IsExistLayerID(int layerID) const;
    /// The layer's record ids, or null.
    const CDWordArray* GetFeatureRecordIDListByLayer(int layerID) const;

    int GetLayerCount() const { return static_cast<int>(m_lists.size()); }
    int GetLayerID(int index) const;
    const CDWordArray* GetFeatureRecordIDList(int index) const;
    void RemoveAll();

protected:
    FeatureRecordList* GetFeatureRecordList(int layerID) const;

private:
    const FeatureRecordList* ListAt(int index) const;

    std::vector<FeatureRecordList*> m_lists;
    std::unordered_map<int, size_t> m_firstListOfLayer; // index into m_lists
    std::vector<FeatureRecordList*> m_spareLists;      // removed, emptied, their storage kept
};
