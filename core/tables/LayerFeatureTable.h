// The document's layer table: layers in a tree of groups under the root group -1.
#pragma once

#include "LayerFeature.h"

#include <vector>

/// The layers and layer groups of a document, kept sorted by id for halving searches, with the
/// tree of groups under the root -1 and the display order (the depth-first order of the layers).
/// Settings given to a group pass down to every layer below it.
class LayerFeatureTable : public CObject {
    DECLARE_DYNCREATE(LayerFeatureTable)
public:
    enum : int {
        MaxLayerCount = 32767,
        MaxLayerLevel = 8,
        MaxLayerPathLength = 256, // bytes
    };

    LayerFeatureTable();
    LayerFeatureTable(const LayerFeatureTable& other);
    LayerFeatureTable& operator=(const LayerFeatureTable& other);
    ~LayerFeatureTable() override;

    /// Leaves the root group alone, with no layers and no groups below it.
    void InitLayerTable();
    static long GetRootLayerID() { return -1; }

    int GetLayerCount() const { return m_layerCount; }
    int GetLayerGroupCount() const { return m_groupCount; }
    /// The id of the entry at a table index (ascending id; index 0 is the root). A bad index
    /// raises CInvalidArgException.
    long GetLayerID(int index) const;

    // Queries. An id that names no entry gets the "none" answer: null, -1, 0 or "".
    BOOL IsExistLayerID(long id) const;
    const LayerFeature* GetLayerFeature(long id) const;
    BOOL GetLayerFeature(long id, LayerFeature& layer) const;
    BOOL IsGroup(long id) const;
    CString GetLayerName(long id) const;
    long GetParentLayerID(long id) const;
    long GetLayerDisplayOrder(long id) const;
    LayerFeatureState GetLayerState(long id) const;
    BOOL IsDisplayLayer(long id) const;
    BOOL IsEditableLayer(long id) const;
    BOOL IsLayerPrintable(long id) const;
    BOOL IsLayerHide(long id) const;
    /// The layer's number; -1 for a group.
    short GetLayerColorNo(long id) const;
    short GetLayerLineTypeNo(long id) const;
    short GetLayerLineWidthNo(long id) const;

    int GetChildLayerFeatureCount(long id) const;
    long GetChildLayerID(long id, int index) const;
    /// Copies a direct child out; a bad index raises CInvalidArgException.
    BOOL GetChildLayerFeature(long id, int index, LayerFeature& layer) const;
    /// The layers (not groups) in the child list, and with recursive those at any depth.
    int GetChildLayerCount(long id, BOOL recursive) const;
    /// Appends the ids of those layers, depth first in child order.
    void GetChildLayerList(long id, CDWordArray& ids, BOOL recursive) const;
    BOOL IsParentLayerFeature(long ancestorId, long id) const;
    BOOL IsChildLayerFeature(long groupId, long id, BOOL recursive) const;

    // Names compare without regard to ASCII letter case.
    long GetLayerIDFromName(long parentId, const CString& name) const;
    long GetLayerGroupIDFromName(long parentId, const CString& name) const;
    BOOL IsExistLayerName(long parentId, const CString& name, long excludeId) const;
    BOOL IsExistGroupName(long parentId, const CString& name, long excludeId) const;

    /// 0 for the root, 1 directly below it, and so on.
    int GetLayerLevel(long id) const;
    /// 0 for a layer; for a group, 1 plus the depth of the deepest entry below it.
    int GetChildLayerLevel(long id) const;

    // The value all layers below a group share; 3 (state) or -1 when they differ or there are none.
    LayerFeatureState GetLayerGroupState(long groupId) const;
    short GetLayerGroupColorNo(long groupId) const;
    short GetLayerGroupLineTypeNo(long groupId) const;
    short GetLayerGroupLineWidthNo(long groupId) const;
    int GetLayerGroupHide(long groupId) const;
    int GetLayerGroupPrintable(long groupId) const;

    int GetDisplayOrderList(CDWordArray& ids) const;
    /// -1 gives the first layer in display order (CInvalidArgException without layers).
    long GetNextLayerID(long id) const;
    /// -1 gives the last layer in display order (CInvalidArgException without layers).
    long GetPrevLayerID(long id) const;

    // Settings. A group passes them to every layer below it and keeps its own fields.
    int SetLayerState(long id, LayerFeatureState state);
    int SetLayerColorNo(long id, short colorNo);
    int SetLayerLineTypeNo(long id, short lineTypeNo);
    int SetLayerLineWidthNo(long id, short lineWidthNo);
    int SetLayerPenAttribute(long id, short colorNo, short lineTypeNo, short lineWidthNo);
    int SetLayerHide(long id, BOOL hide);
    int SetLayerPrintable(long id, BOOL printable);

    // Tree edits. Adding returns the new id or -1; the others 1, or 0 (or -1) when refused.
    /// The template gives id (-1 for a new one), flags and the three numbers.
    long AddLayer(long parentId, const LayerFeature& layer);
    long AddLayer(long parentId, const char* name, LayerFeatureState state);
    long AddLayerGroup(long parentId, const char* name);
    /// 0 for an empty name or one a sibling of the same kind (or the entry) has; -1 for a path
    /// longer than 256 bytes.
    int SetLayerName(long id, const CString& name);
    /// A group takes the name only; a layer the name, state flags and the three numbers.
    int SetLayerFeature(long id, const LayerFeature& layer);
    /// Removes the entry and everything below it; the last layer always stays.
    int DeleteLayer(long id);
    /// Moves an entry into a group, after afterId (a child of the group) or, for -1, after
    /// the group's direct layers.
    int MoveInLayer(long id, long groupId, long afterId);
    int MoveAfterLayer(long id, long referenceId);
    int MoveBeforeLayer(long id, long referenceId);

    // Paths: the names from the top-level group down to the entry.
    CString GetLayerPath(long id, char separator) const;
    BOOL GetLayerPath(long id, CStringArray& names) const;
    /// The layer a path names, or -1. The path splits at separators that are not the trail
    /// byte of a double-byte character; empty parts are skipped.
    long GetLayerIDFromPath(const CString& path, char separator) const;
    long GetLayerIDFromPath(const CStringArray& names) const;
    /// The names of a path split as GetLayerIDFromPath splits it, appended to the array.
    static void SplitLayerPath(const CString& path, char separator, CStringArray& names);
    BOOL IsExistLayerPath(const CString& path, char separator) const;

    /// Reading checks the tree and raises CArchiveException (generic) for a broken one.
    void Serialize(CArchive& ar) override;

private:
    typedef CArray<LayerFeature, const LayerFeature&> LayerFeatureArray;

    static int CompareSearchLayerID(long id, const LayerFeature& layer);
    static int CompareSortLayerID(const LayerFeature& a, const LayerFeature& b);
    static void SortLayerFeatureList(std::vector<LayerFeature>& layers);
    void DeleteAllLayers();

    INT_PTR FindLayerIndex(long id) const;
    LayerFeature* FindLayer(long id);
    const LayerFeature* FindLayer(long id) const;
    const LayerFeature* GetChildLayerFeature(long id, int index) const;

    /// Calls visit(index, depth) for the entry and everything below it, depth first in child
    /// order (the entry itself at depth 0). visit returns false to stop the walk.
    template <class Visit>
    void WalkLayerTree(long id, Visit&& visit) const;
    /// The layers below a group, all of them, for the group summaries.
    void CollectLayers(long groupId, std::vector<const LayerFeature*>& layers) const;
    /// The value that every layer below the group shares, or none where they differ.
    template <class Value, class Get>
    Value GroupCommonValue(long groupId, Get get, Value none) const;
    /// Applies a setting to the layer, or to every layer below the group.
    template <class Apply>
    int ApplyToLayers(long id, Apply&& apply);

    long AddLayerGroup(long parentId, const LayerFeature& group);
    long AddEntry(long parentId, const LayerFeature& entry, BOOL group);
    CString MakeChildLayerName(long parentId) const;
    CString MakeChildLayerGroupName(long parentId) const;
    long GetNextNewLayerID() const;
    int PathLengthUnder(long parentId, const CString& name) const;

    int AddChildLayer(LayerFeature& parent, LayerFeature& child);
    int InsertAfterChildLayer(LayerFeature& entry, const LayerFeature& reference);
    int InsertBeforeChildLayer(LayerFeature& entry, const LayerFeature& reference);
    int InsertChildLayer(LayerFeature& entry, const LayerFeature& reference, int offset);
    int DeleteChildLayerFromParentLayer(long id, long parentId);
    int DeleteChildLayer(long id);
    BOOL CheckMovingLayerName(long id, const CString& prefix) const;
    long FindChildByName(long parentId, const CString& name, BOOL group, long excludeId) const;
    BOOL IsNameTakenInGroup(long groupId, const LayerFeature& entry) const;
    int MoveNextToLayer(long id, long referenceId, int offset);

    /// Rebuilds the display order. Edits only mark it stale; every reader brings it up to
    /// date first, so a run of additions rebuilds it once.
    void UpdateDisplayOrderList() const;
    void EnsureDisplayOrder() const;
    void InvalidateDisplayOrder() { m_displayOrderStale = true; }
    /// Raises CArchiveException (generic) unless the entries form one tree under the root.
    static void CheckLayerTree(const std::vector<LayerFeature>& layers);

    // The display orders of the entries are refreshed by const readers, hence mutable.
    mutable LayerFeatureArray m_layers;
    mutable CDWordArray m_displayOrderList;
    mutable bool m_displayOrderStale = false;
    int m_groupCount = 0;
    int m_layerCount = 0;
    long m_maxLayerID = -1;
};
