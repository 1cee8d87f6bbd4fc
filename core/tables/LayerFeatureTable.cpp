/*
 * Keeps the tree of layers and groups as one flat array sorted by id, in which entries refer to
 * each other by id: a child names its parent, and a group lists its children in their order.
 * Lookups search the array by halves and tree operations walk the child lists from there. Edits
 * test their conditions before they change anything, then keep both sides of each link, the counts
 * and the sort order in step. The display order is derived from the tree and rebuilt on demand
 * after an edit has marked it stale. Pointers to entries hold only until an entry is added or
 * removed.
 */
#include "LayerFeatureTable.h"

#include "Cp932.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(LayerFeatureTable, CObject)

namespace {

// The same value is returned for "not found" and asks AddEntry for a new id, so a result of -1
// does not tell the root from a failure.
constexpr long kRootLayerID = -1;
// The largest signed 32-bit number, since ids are stored as LONG.
constexpr long kMaxLayerID = 0x7FFFFFFF;
constexpr char kPathSeparator = '\\';

// Child lists hold ids as DWORDs; the root -1 is 0xFFFFFFFF there.
long ToLayerID(DWORD value)
{
    // The step through LONG restores the sign where long has 64 bits: 0xFFFFFFFF gives -1 and not
    // 4294967295.
    return static_cast<long>(static_cast<LONG>(value));
}

DWORD FromLayerID(long id)
{
    return static_cast<DWORD>(static_cast<LONG>(id));
}

// Searches from the front, because a child list is in the user-visible order and not sorted by id.
INT_PTR FindChildIndex(const CDWordArray& children, long id)
{
    for (INT_PTR i = 0; i < children.GetSize(); ++i) {
        if (ToLayerID(children[i]) == id)
            return i;
    }
    return -1;
}

[[noreturn]] void ThrowBrokenTable()
{
    AfxThrowArchiveException(CArchiveException::genericException);
}

} // namespace

LayerFeatureTable::LayerFeatureTable()
{
    // A table starts with its root entry, which parent lookups and tree walks begin from.
    InitLayerTable();
}

LayerFeatureTable::LayerFeatureTable(const LayerFeatureTable& other)
    : CObject()
{
    *this = other;
}

LayerFeatureTable& LayerFeatureTable::operator=(const LayerFeatureTable& other)
{
    if (this == &other)
        return *this;
    // The source is brought up to date first, because its entries carry their display numbers with
    // them. The copied list is then valid, and the copy can be marked as not stale.
    other.EnsureDisplayOrder();
    m_layers.Copy(other.m_layers);
    m_displayOrderList.Copy(other.m_displayOrderList);
    m_displayOrderStale = false;
    m_groupCount = other.m_groupCount;
    m_layerCount = other.m_layerCount;
    m_maxLayerID = other.m_maxLayerID;
    return *this;
}

LayerFeatureTable::~LayerFeatureTable()
{
    DeleteAllLayers();
}

void LayerFeatureTable::InitLayerTable()
{
    DeleteAllLayers();
    // A default entry already has id -1, so only the group flag is missing to make it the root.
    // The root is in neither count.
    LayerFeature root;
    root.SetGroup(TRUE);
    m_layers.Add(root);
    m_groupCount = 0;
    m_layerCount = 0;
    // With this value the first id given out is max(-1, 0) + 1 = 1.
    m_maxLayerID = -1;
}

void LayerFeatureTable::DeleteAllLayers()
{
    // Takes the root away too and leaves the counts and the highest id alone. Code that goes on
    // using the table has to fill these in again, as InitLayerTable and Serialize do.
    m_layers.RemoveAll();
    m_displayOrderList.RemoveAll();
    m_displayOrderStale = false;
}

long LayerFeatureTable::GetLayerID(int index) const
{
    // The index is a position in id order, not in display order. A bad index throws, unlike an
    // unknown id in the lookups below.
    if (index < 0 || index >= m_layers.GetSize())
        AfxThrowInvalidArgException();
    return m_layers[index].m_layerID;
}

// ---- lookups

int LayerFeatureTable::CompareSearchLayerID(long id, const LayerFeature& layer)
{
    // Compares instead of subtracting, since 0x7FFFFFFF minus -1 does not fit in 32 bits.
    return id < layer.m_layerID ? -1 : (id > layer.m_layerID ? 1 : 0);
}

int LayerFeatureTable::CompareSortLayerID(const LayerFeature& a, const LayerFeature& b)
{
    return CompareSearchLayerID(a.m_layerID, b);
}

void LayerFeatureTable::SortLayerFeatureList(std::vector<LayerFeature>& layers)
{
    // Entries with equal ids end up next to each other, which CheckLayerTree uses to find
    // duplicates.
    std::sort(layers.begin(), layers.end(),
        [](const LayerFeature& a, const LayerFeature& b) { return CompareSortLayerID(a, b) < 0; });
}

// Searches the half-open range from lo to hi. With ids -1, 1, 2, 5 a search for 5 looks at 2,
// moves lo to 3 and finds it; a search for 3 looks at 2 and then 5, the range becomes empty, and
// the result is -1.
INT_PTR LayerFeatureTable::FindLayerIndex(long id) const
{
    INT_PTR lo = 0;
    INT_PTR hi = m_layers.GetSize();
    while (lo < hi) {
        const INT_PTR mid = lo + (hi - lo) / 2;
        const int c = CompareSearchLayerID(id, m_layers[mid]);
        if (c == 0)
            return mid;
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return -1;
}

// The pointer goes into the array and is invalid after an entry has been inserted or removed.
LayerFeature* LayerFeatureTable::FindLayer(long id)
{
    const INT_PTR i = FindLayerIndex(id);
    return i < 0 ? nullptr : &m_layers[i];
}

const LayerFeature* LayerFeatureTable::FindLayer(long id) const
{
    const INT_PTR i = FindLayerIndex(id);
    return i < 0 ? nullptr : &m_layers[i];
}

// Visits the entry and all below it, parents before children and children in list order, passing
// the array index and the depth, 0 for the start. A visitor ends the walk by returning false. It
// must not add or remove entries, because the walk keeps array indexes. Child ids without an entry
// are passed over.
template <class Visit>
void LayerFeatureTable::WalkLayerTree(long id, Visit&& visit) const
{
    const INT_PTR start = FindLayerIndex(id);
    if (start < 0 || !visit(start, 0))
        return;
    // An explicit stack: trees read from files may be deeper than the call stack allows.
    struct Frame {
        // Position of the entry in the layer array.
        INT_PTR index;
        // Position in the entry's child list of the child to visit next.
        INT_PTR next;
    };
    std::vector<Frame> stack{{start, 0}};
    while (!stack.empty()) {
        const INT_PTR index = stack.back().index;
        const INT_PTR next = stack.back().next;
        const LayerFeature& entry = m_layers[index];
        // A layer is dropped at once, a group when its list is used up; the walk then goes on with
        // the parent's next child.
        if (!entry.m_group || next >= entry.m_children.GetSize()) {
            stack.pop_back();
            continue;
        }
        // Advanced before the child is pushed, so the walk resumes with the next sibling when the
        // child is finished.
        stack.back().next = next + 1;
        const INT_PTR child = FindLayerIndex(ToLayerID(entry.m_children[next]));
        if (child < 0)
            continue;
        // The stack holds the ancestors of the child at this point, so its size is the depth: 1
        // for a child of the start entry.
        if (!visit(child, static_cast<int>(stack.size())))
            return;
        stack.push_back({child, 0});
    }
}

BOOL LayerFeatureTable::IsExistLayerID(long id) const
{
    return FindLayerIndex(id) >= 0;
}

const LayerFeature* LayerFeatureTable::GetLayerFeature(long id) const
{
    // The entry given out carries its display number, so a stale order is rebuilt first.
    EnsureDisplayOrder();
    return FindLayer(id);
}

BOOL LayerFeatureTable::GetLayerFeature(long id, LayerFeature& layer) const
{
    const LayerFeature* entry = GetLayerFeature(id);
    if (!entry)
        return FALSE;
    layer = *entry;
    return TRUE;
}

BOOL LayerFeatureTable::IsGroup(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->m_group : FALSE;
}

CString LayerFeatureTable::GetLayerName(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->m_name : CString();
}

// Gives -1 for a top-level entry, whose parent is the root, and also for the root itself and for
// an unknown id.
long LayerFeatureTable::GetParentLayerID(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->m_parentID : -1;
}

long LayerFeatureTable::GetLayerDisplayOrder(long id) const
{
    EnsureDisplayOrder();
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->m_displayOrder : -1;
}

LayerFeatureState LayerFeatureTable::GetLayerState(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    // An unknown id gives -1, which is none of the four state values.
    return entry ? entry->GetLayerState() : static_cast<LayerFeatureState>(-1);
}

BOOL LayerFeatureTable::IsDisplayLayer(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->IsDisplay() : FALSE;
}

BOOL LayerFeatureTable::IsEditableLayer(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->IsEditable() : FALSE;
}

BOOL LayerFeatureTable::IsLayerPrintable(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->IsPrintable() : FALSE;
}

BOOL LayerFeatureTable::IsLayerHide(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->IsHide() : FALSE;
}

short LayerFeatureTable::GetLayerColorNo(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    // A group gives -1 here even though its entry has a colour number; GetLayerGroupColorNo
    // answers for the layers inside it. Line type and line width work alike.
    return entry && !entry->m_group ? entry->m_colorNo : -1;
}

short LayerFeatureTable::GetLayerLineTypeNo(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry && !entry->m_group ? entry->m_lineTypeNo : -1;
}

short LayerFeatureTable::GetLayerLineWidthNo(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    return entry && !entry->m_group ? entry->m_lineWidthNo : -1;
}

// ---- children and the tree

int LayerFeatureTable::GetChildLayerFeatureCount(long id) const
{
    // Counts layers and groups together, but only the direct children.
    const LayerFeature* entry = FindLayer(id);
    return entry ? entry->GetChildLayerCount() : 0;
}

long LayerFeatureTable::GetChildLayerID(long id, int index) const
{
    const LayerFeature* entry = FindLayer(id);
    // An index out of range gives -1 here, while GetChildLayerFeature throws for it.
    if (!entry || index < 0 || index >= entry->m_children.GetSize())
        return -1;
    return ToLayerID(entry->m_children[index]);
}

const LayerFeature* LayerFeatureTable::GetChildLayerFeature(long id, int index) const
{
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return nullptr;
    if (index < 0 || index >= entry->m_children.GetSize())
        AfxThrowInvalidArgException();
    // Null can also come from a child id that has no entry.
    return FindLayer(ToLayerID(entry->m_children[index]));
}

BOOL LayerFeatureTable::GetChildLayerFeature(long id, int index, LayerFeature& layer) const
{
    EnsureDisplayOrder();
    const LayerFeature* child = GetChildLayerFeature(id, index);
    if (!child)
        return FALSE;
    layer = *child;
    return TRUE;
}

// Counts layers and leaves groups out. For a group with 2 layers and a subgroup of 3 layers the
// result is 2, or 5 when recursive, while GetChildLayerFeatureCount gives 3.
int LayerFeatureTable::GetChildLayerCount(long id, BOOL recursive) const
{
    int count = 0;
    if (!recursive) {
        const LayerFeature* entry = FindLayer(id);
        if (!entry)
            return 0;
        for (INT_PTR i = 0; i < entry->m_children.GetSize(); ++i) {
            const LayerFeature* child = FindLayer(ToLayerID(entry->m_children[i]));
            if (child && !child->m_group)
                ++count;
        }
        return count;
    }
    WalkLayerTree(id, [&](INT_PTR index, int depth) {
        // Depth 0 is the start entry, which is not its own child; without the test a plain layer
        // would count itself.
        if (depth > 0 && !m_layers[index].m_group)
            ++count;
        return true;
    });
    return count;
}

// Appends to ids without emptying it, in the order of the child lists. An unknown id adds nothing.
void LayerFeatureTable::GetChildLayerList(long id, CDWordArray& ids, BOOL recursive) const
{
    if (!recursive) {
        const LayerFeature* entry = FindLayer(id);
        if (!entry)
            return;
        for (INT_PTR i = 0; i < entry->m_children.GetSize(); ++i) {
            const LayerFeature* child = FindLayer(ToLayerID(entry->m_children[i]));
            if (child && !child->m_group)
                ids.Add(entry->m_children[i]);
        }
        return;
    }
    WalkLayerTree(id, [&](INT_PTR index, int depth) {
        if (depth > 0 && !m_layers[index].m_group)
            ids.Add(FromLayerID(m_layers[index].m_layerID));
        return true;
    });
}

void LayerFeatureTable::CollectLayers(long groupId, std::vector<const LayerFeature*>& layers) const
{
    WalkLayerTree(groupId, [&](INT_PTR index, int depth) {
        if (depth > 0 && !m_layers[index].m_group)
            layers.push_back(&m_layers[index]);
        return true;
    });
}

// Climbs from the entry to the root along the parent ids. An entry is not its own ancestor, and
// the root has none.
BOOL LayerFeatureTable::IsParentLayerFeature(long ancestorId, long id) const
{
    if (id == kRootLayerID)
        return FALSE;
    const LayerFeature* entry = FindLayer(id);
    // The step limit only guards the walk; a checked tree never needs it.
    for (INT_PTR steps = 0; entry && steps <= m_layers.GetSize(); ++steps) {
        const long parentId = entry->m_parentID;
        // Tested before the root check below, so that the root is recognised as the ancestor of
        // its descendants.
        if (parentId == ancestorId)
            return TRUE;
        if (parentId == kRootLayerID)
            return FALSE;
        entry = FindLayer(parentId);
    }
    return FALSE;
}

BOOL LayerFeatureTable::IsChildLayerFeature(long groupId, long id, BOOL recursive) const
{
    const LayerFeature* group = FindLayer(groupId);
    if (!group || !group->m_group)
        return FALSE;
    if (recursive)
        return IsParentLayerFeature(groupId, id);
    return FindChildIndex(group->m_children, id) >= 0;
}

// Layers and groups have separate names: a layer and a group under one parent may share one. Upper
// and lower case count as equal. The first match in list order wins.
long LayerFeatureTable::FindChildByName(long parentId, const CString& name, BOOL group, long excludeId) const
{
    const LayerFeature* parent = FindLayer(parentId);
    if (!parent)
        return -1;
    for (INT_PTR i = 0; i < parent->m_children.GetSize(); ++i) {
        const long childId = ToLayerID(parent->m_children[i]);
        // An excludeId of -1 means that no child is left out.
        if (childId == excludeId && excludeId != -1)
            continue;
        const LayerFeature* child = FindLayer(childId);
        if (child && (child->m_group != FALSE) == (group != FALSE) && child->m_name.CompareNoCase(name) == 0)
            return childId;
    }
    return -1;
}

long LayerFeatureTable::GetLayerIDFromName(long parentId, const CString& name) const
{
    return FindChildByName(parentId, name, FALSE, -1);
}

long LayerFeatureTable::GetLayerGroupIDFromName(long parentId, const CString& name) const
{
    return FindChildByName(parentId, name, TRUE, -1);
}

BOOL LayerFeatureTable::IsExistLayerName(long parentId, const CString& name, long excludeId) const
{
    return FindChildByName(parentId, name, FALSE, excludeId) != -1;
}

BOOL LayerFeatureTable::IsExistGroupName(long parentId, const CString& name, long excludeId) const
{
    return FindChildByName(parentId, name, TRUE, excludeId) != -1;
}

// The root has level 0 and its direct children 1. For a layer in a top-level group the loop takes
// one step up and gives 2. An unknown id gives -1, and the bound on level ends the climb if the
// parent ids form a loop.
int LayerFeatureTable::GetLayerLevel(long id) const
{
    if (id == kRootLayerID)
        return 0;
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return -1;
    int level = 1;
    for (long parentId = entry->m_parentID; parentId != kRootLayerID && level <= m_layers.GetSize(); ++level) {
        entry = FindLayer(parentId);
        if (!entry)
            break;
        parentId = entry->m_parentID;
    }
    return level;
}

// The height that an entry brings along when it is moved: 0 for a layer, 1 for an empty group, 2
// for a group that holds a layer. Added to the level of the target it is compared with
// MaxLayerLevel: such a group moved below level 2 gives 2 + 2 = 4, the new level of its layer.
int LayerFeatureTable::GetChildLayerLevel(long id) const
{
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return -1;
    if (!entry->m_group)
        return 0;
    // A child layer counts 1 and a group 1 plus its own: 1 plus the deepest entry below.
    int deepest = 0;
    WalkLayerTree(id, [&](INT_PTR, int depth) {
        deepest = std::max(deepest, depth);
        return true;
    });
    return 1 + deepest;
}

// ---- group summaries

namespace {

// True only when there is at least one layer and all of them give the same value. On false, value
// may be untouched or hold that of the first layer, so it must not be used.
template <class Value, class Get>
bool CommonValue(const std::vector<const LayerFeature*>& layers, Get get, Value& value)
{
    if (layers.empty())
        return false;
    value = get(*layers.front());
    for (const LayerFeature* layer : layers) {
        if (get(*layer) != value)
            return false;
    }
    return true;
}

} // namespace

// Looks at the layers at all depths below the group. An empty group, an unknown id and differing
// values all give none.
template <class Value, class Get>
Value LayerFeatureTable::GroupCommonValue(long groupId, Get get, Value none) const
{
    std::vector<const LayerFeature*> layers;
    CollectLayers(groupId, layers);
    Value value;
    return CommonValue(layers, get, value) ? value : none;
}

LayerFeatureState LayerFeatureTable::GetLayerGroupState(long groupId) const
{
    // Here the fallback is itself a state: one editable and one display-only layer together give
    // "not used".
    return GroupCommonValue(
        groupId, [](const LayerFeature& l) { return l.GetLayerState(); }, LayerFeatureStateNotUsed);
}

short LayerFeatureTable::GetLayerGroupColorNo(long groupId) const
{
    // The type is named because -1 is an int and would clash with the short that the lambda gives.
    return GroupCommonValue<short>(
        groupId, [](const LayerFeature& l) { return l.GetColorNo(); }, -1);
}

short LayerFeatureTable::GetLayerGroupLineTypeNo(long groupId) const
{
    return GroupCommonValue<short>(
        groupId, [](const LayerFeature& l) { return l.GetLineTypeNo(); }, -1);
}

short LayerFeatureTable::GetLayerGroupLineWidthNo(long groupId) const
{
    return GroupCommonValue<short>(
        groupId, [](const LayerFeature& l) { return l.GetLineWidthNo(); }, -1);
}

int LayerFeatureTable::GetLayerGroupHide(long groupId) const
{
    // Three answers: 1 when all layers are hidden, 0 when none is, -1 when they differ or there
    // are none.
    return GroupCommonValue<BOOL>(
        groupId, [](const LayerFeature& l) { return l.IsHide(); }, -1);
}

int LayerFeatureTable::GetLayerGroupPrintable(long groupId) const
{
    return GroupCommonValue<BOOL>(
        groupId, [](const LayerFeature& l) { return l.IsPrintable(); }, -1);
}

// ---- display order

void LayerFeatureTable::UpdateDisplayOrderList() const
{
    // Numbers the layers from 1 in the order of the tree walk and lists their ids, so the layer
    // with number n stands at index n - 1. With layer 4 and then a group holding 7 and 3 under the
    // root, the list is 4, 7, 3.
    m_displayOrderList.RemoveAll();
    long order = 1;
    WalkLayerTree(kRootLayerID, [&](INT_PTR index, int) {
        LayerFeature& entry = m_layers[index];
        if (!entry.m_group) {
            entry.m_displayOrder = order++;
            m_displayOrderList.Add(FromLayerID(entry.m_layerID));
        }
        return true;
    });
    m_displayOrderStale = false;
}

void LayerFeatureTable::EnsureDisplayOrder() const
{
    // Edits only set the flag, so several in a row cost a single rebuild at the next question
    // about the order.
    if (m_displayOrderStale)
        UpdateDisplayOrderList();
}

int LayerFeatureTable::GetDisplayOrderList(CDWordArray& ids) const
{
    EnsureDisplayOrder();
    ids.Copy(m_displayOrderList);
    return static_cast<int>(ids.GetSize());
}

long LayerFeatureTable::GetNextLayerID(long id) const
{
    EnsureDisplayOrder();
    const INT_PTR size = m_displayOrderList.GetSize();
    // The root stands for "before the first": it gives the first layer, and throws when there are
    // no layers.
    if (id == kRootLayerID) {
        if (size == 0)
            AfxThrowInvalidArgException();
        return ToLayerID(m_displayOrderList[0]);
    }
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return -1;
    const long order = entry->m_displayOrder;
    if (order <= 0 || order >= size)
        return -1;
    // The number of a layer equals the list index of its successor. In the list 4, 7, 3 layer 4
    // has number 1 and gives 7; layer 3 has number 3, the size, and was answered with -1 above.
    return ToLayerID(m_displayOrderList[order]);
}

long LayerFeatureTable::GetPrevLayerID(long id) const
{
    EnsureDisplayOrder();
    const INT_PTR size = m_displayOrderList.GetSize();
    // The root stands for "behind the last" here and gives the last layer.
    if (id == kRootLayerID) {
        if (size == 0)
            AfxThrowInvalidArgException();
        return ToLayerID(m_displayOrderList[size - 1]);
    }
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return -1;
    const long order = entry->m_displayOrder;
    if (order - 1 < 1 || order - 1 >= size)
        return -1;
    // Number n is at index n - 1, so its predecessor is at n - 2: in the list 4, 7, 3 layer 3 has
    // number 3 and gives index 1, which is 7. The first layer has been answered with -1.
    return ToLayerID(m_displayOrderList[order - 2]);
}

// ---- settings

template <class Apply>
int LayerFeatureTable::ApplyToLayers(long id, Apply&& apply)
{
    // Only an unknown id gives 0. A group without layers gives 1 although nothing is changed.
    if (FindLayerIndex(id) < 0)
        return 0;
    // The walk includes its start, so a layer changes itself and a group changes the layers at all
    // depths below it. The groups' own values stay.
    WalkLayerTree(id, [&](INT_PTR index, int) {
        if (!m_layers[index].m_group)
            apply(m_layers[index]);
        return true;
    });
    return 1;
}

int LayerFeatureTable::SetLayerState(long id, LayerFeatureState state)
{
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return 0;
    // Through the table a layer takes 0, 1 or 2 only; a group answers for all its layers.
    const bool valid = state == LayerFeatureStateEditable || state == LayerFeatureStateDisplayOnly ||
        state == LayerFeatureStateNotDisplay;
    int result = 1;
    // With a state that is not allowed no layer is changed and the result drops to 0. A group
    // without layers keeps the 1.
    ApplyToLayers(id, [&](LayerFeature& layer) { result &= valid ? layer.SetLayerState(state) : 0; });
    return result;
}

int LayerFeatureTable::SetLayerColorNo(long id, short colorNo)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) { layer.m_colorNo = colorNo; });
}

int LayerFeatureTable::SetLayerLineTypeNo(long id, short lineTypeNo)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) { layer.m_lineTypeNo = lineTypeNo; });
}

int LayerFeatureTable::SetLayerLineWidthNo(long id, short lineWidthNo)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) { layer.m_lineWidthNo = lineWidthNo; });
}

int LayerFeatureTable::SetLayerPenAttribute(long id, short colorNo, short lineTypeNo, short lineWidthNo)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) {
        layer.m_colorNo = colorNo;
        layer.m_lineTypeNo = lineTypeNo;
        layer.m_lineWidthNo = lineWidthNo;
    });
}

int LayerFeatureTable::SetLayerHide(long id, BOOL hide)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) { layer.SetHide(hide); });
}

int LayerFeatureTable::SetLayerPrintable(long id, BOOL printable)
{
    return ApplyToLayers(id, [&](LayerFeature& layer) { layer.SetPrintable(printable); });
}

// ---- adding

long LayerFeatureTable::AddLayer(long parentId, const LayerFeature& layer)
{
    // The limit is on layers alone; AddLayerGroup goes to AddEntry without it.
    if (m_layerCount >= MaxLayerCount)
        return -1;
    return AddEntry(parentId, layer, FALSE);
}

long LayerFeatureTable::AddLayer(long parentId, const char* name, LayerFeatureState state)
{
    // The id stays -1, so AddEntry picks a new one; an empty name is replaced there as well.
    LayerFeature layer;
    layer.SetLayerName(name);
    layer.SetLayerState(state);
    layer.SetGroup(FALSE);
    return AddLayer(parentId, layer);
}

long LayerFeatureTable::AddLayerGroup(long parentId, const LayerFeature& group)
{
    return AddEntry(parentId, group, TRUE);
}

long LayerFeatureTable::AddLayerGroup(long parentId, const char* name)
{
    LayerFeature group;
    group.SetLayerName(name);
    group.SetGroup(TRUE);
    return AddLayerGroup(parentId, group);
}

// The length the full path would have. Under a parent with the path "A\B" the name "Wall" gives 3
// + 1 + 4 = 8; directly under the root there is no separator, and it gives 4.
int LayerFeatureTable::PathLengthUnder(long parentId, const CString& name) const
{
    const CString parentPath = GetLayerPath(parentId, kPathSeparator);
    return parentPath.GetLength() + (parentPath.IsEmpty() ? 0 : 1) + name.GetLength();
}

// The shared path for layers and groups. All checks come before the first change, so a result of
// -1 leaves the table as it was; otherwise the new id is returned.
long LayerFeatureTable::AddEntry(long parentId, const LayerFeature& entry, BOOL group)
{
    LayerFeature* parent = FindLayer(parentId);
    if (!parent)
        return -1;
    if (GetLayerLevel(parentId) >= MaxLayerLevel)
        return -1;
    CString name = entry.m_name;
    // Done before the next two checks, because a generated name has to keep the path limit too.
    if (name.IsEmpty())
        name = group ? MakeChildLayerGroupName(parentId) : MakeChildLayerName(parentId);
    if (PathLengthUnder(parentId, name) > MaxLayerPathLength)
        return -1;
    if (group ? IsExistGroupName(parentId, name, -1) : IsExistLayerName(parentId, name, -1))
        return -1;
    if (!parent->m_group)
        return -1;
    long id = entry.m_layerID;
    if (id == -1) {
        id = GetNextNewLayerID();
        if (id == -1)
            return -1;
    } else if (id <= 0 || id > kMaxLayerID || FindLayerIndex(id) >= 0) {
        // Id 0 means "on no layer"; ids are stored as 32-bit values.
        return -1;
    }

    // State flags and pen numbers are taken over from the given entry; its place in the tree is
    // not. Its child ids are dropped, since a new entry starts without children.
    LayerFeature added(entry);
    added.m_name = name;
    added.m_group = group;
    added.m_layerID = id;
    added.m_displayOrder = -1;
    added.m_children.RemoveAll();
    m_maxLayerID = std::max(m_maxLayerID, id);
    // Has to come before the insertion: parent points into the array, which InsertAt may move, and
    // the parent id must be in added before it is copied.
    AddChildLayer(*parent, added);

    // New ids are usually the highest, so this is mostly an append.
    INT_PTR pos = m_layers.GetSize();
    // Finds the first entry with a higher id. Adding 5 to -1, 1, 2, 9 looks at 2, then at 9, and
    // leaves pos at 3.
    if (pos > 0 && CompareSortLayerID(m_layers[pos - 1], added) > 0) {
        INT_PTR lo = 0;
        while (lo < pos) {
            const INT_PTR mid = lo + (pos - lo) / 2;
            if (CompareSortLayerID(m_layers[mid], added) < 0)
                lo = mid + 1;
            else
                pos = mid;
        }
    }
    m_layers.InsertAt(pos, added);

    if (group) {
        ++m_groupCount;
    } else {
        ++m_layerCount;
        // An added group has no number in the display order, so only a new layer makes the order
        // stale.
        InvalidateDisplayOrder();
    }
    return id;
}

// Tries the numbers from 1 upwards and takes the first free one, so a gap is filled: with 1 and 3
// taken the result ends in 2. Names of child groups are avoided too. The search ends after at most
// one try more than there are children.
CString LayerFeatureTable::MakeChildLayerName(long parentId) const
{
    const CString base = CStringFromUtf8("新しいレイヤ");
    const int count = GetChildLayerFeatureCount(parentId);
    CString candidate;
    for (int n = 1;; ++n) {
        candidate.Format("%s %d", base.GetString(), n);
        bool taken = false;
        for (int i = 0; i < count && !taken; ++i)
            taken = GetLayerName(GetChildLayerID(parentId, i)).CompareNoCase(candidate) == 0;
        if (!taken)
            return candidate;
    }
}

// Works like MakeChildLayerName with another base text, and passes over names held by layers as
// well as by groups.
CString LayerFeatureTable::MakeChildLayerGroupName(long parentId) const
{
    const CString base = CStringFromUtf8("新しいグループ");
    const int count = GetChildLayerFeatureCount(parentId);
    CString candidate;
    for (int n = 1;; ++n) {
        candidate.Format("%s %d", base.GetString(), n);
        bool taken = false;
        for (int i = 0; i < count && !taken; ++i)
            taken = GetLayerName(GetChildLayerID(parentId, i)).Compare(candidate) == 0;
        if (!taken)
            return candidate;
    }
}

long LayerFeatureTable::GetNextNewLayerID() const
{
    // The highest id does not drop when entries are deleted, so the id of a deleted layer is not
    // soon given to another one.
    if (m_maxLayerID < kMaxLayerID)
        return std::max(m_maxLayerID, 0L) + 1;
    // Every id has been given out once: take the first free one between two entries.
    long candidate = 1;
    // Follows the sorted ids until one skips a number: for -1, 1, 2, 4 the candidate goes 1, 2, 3,
    // and 4 is higher, so 3 is free.
    for (INT_PTR i = 0; i < m_layers.GetSize(); ++i) {
        const long id = m_layers[i].m_layerID;
        if (id < candidate)
            continue;
        if (id > candidate)
            return candidate;
        // Stops before id + 1 would overflow; no number is free then.
        if (id == kMaxLayerID)
            break;
        candidate = id + 1;
    }
    return -1;
}

// ---- child lists

int LayerFeatureTable::AddChildLayer(LayerFeature& parent, LayerFeature& child)
{
    // A link has two sides, the parent id in the child and the child id in the parent's list. The
    // counts and the display order are left to the caller.
    child.m_parentID = parent.m_layerID;
    parent.m_children.Add(FromLayerID(child.m_layerID));
    return 1;
}

int LayerFeatureTable::InsertChildLayer(LayerFeature& entry, const LayerFeature& reference, int offset)
{
    // The entry joins the parent of the reference; offset 0 puts it before the reference and 1
    // behind it. The result is 0, without a change, if the parent is unknown or does not list the
    // reference.
    LayerFeature* parent = FindLayer(reference.m_parentID);
    if (!parent)
        return 0;
    const INT_PTR at = FindChildIndex(parent->m_children, reference.m_layerID);
    if (at < 0)
        return 0;
    parent->m_children.InsertAt(at + offset, FromLayerID(entry.m_layerID));
    entry.m_parentID = parent->m_layerID;
    return 1;
}

int LayerFeatureTable::InsertAfterChildLayer(LayerFeature& entry, const LayerFeature& reference)
{
    return InsertChildLayer(entry, reference, 1);
}

int LayerFeatureTable::InsertBeforeChildLayer(LayerFeature& entry, const LayerFeature& reference)
{
    return InsertChildLayer(entry, reference, 0);
}

int LayerFeatureTable::DeleteChildLayerFromParentLayer(long id, long parentId)
{
    LayerFeature* parent = FindLayer(parentId);
    if (!parent)
        return 0;
    const INT_PTR at = FindChildIndex(parent->m_children, id);
    if (at < 0)
        return 0;
    parent->m_children.RemoveAt(at);
    // The entry itself stays in the table. Its parent id now equals that of a top-level entry
    // although the root does not list it, so the caller has to link it again or remove it.
    if (LayerFeature* entry = FindLayer(id))
        entry->m_parentID = -1;
    return 1;
}

// ---- renaming and replacing

int LayerFeatureTable::SetLayerName(long id, const CString& name)
{
    if (id == kRootLayerID)
        return 0;
    LayerFeature* entry = FindLayer(id);
    if (!entry || name.IsEmpty())
        return 0;
    const long parentId = entry->m_parentID;
    // No entry is excluded here, so the name an entry already has counts as taken and gives 0.
    if (entry->m_group ? IsExistGroupName(parentId, name, -1) : IsExistLayerName(parentId, name, -1))
        return 0;
    // The result -1 is kept for a path that is too long; the other refusals give 0.
    if (PathLengthUnder(parentId, name) > MaxLayerPathLength)
        return -1;
    entry->m_name = name;
    return 1;
}

int LayerFeatureTable::SetLayerFeature(long id, const LayerFeature& layer)
{
    LayerFeature* entry = FindLayer(id);
    if (!entry)
        return 0;
    // A group takes over only the name, by the rules of SetLayerName.
    if (entry->m_group)
        return SetLayerName(id, layer.m_name);
    // The layer itself is excluded, so its attributes can be replaced while its name stays the
    // same.
    if (layer.m_name.IsEmpty() || IsExistLayerName(entry->m_parentID, layer.m_name, id))
        return 0;
    // A new name keeps the path limit, as renaming does.
    if (PathLengthUnder(entry->m_parentID, layer.m_name) > MaxLayerPathLength)
        return -1;
    // Id, parent, display order and the two reserved numbers keep their values.
    entry->m_name = layer.m_name;
    entry->m_stateFlags = layer.m_stateFlags;
    entry->m_colorNo = layer.m_colorNo;
    entry->m_lineTypeNo = layer.m_lineTypeNo;
    entry->m_lineWidthNo = layer.m_lineWidthNo;
    return 1;
}

// ---- deleting

int LayerFeatureTable::DeleteLayer(long id)
{
    if (id == kRootLayerID)
        return 0;
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return 0;
    if (entry->m_group) {
        // At least one layer has to remain. A group that holds all layers of the table cannot go,
        // and neither can the last single layer, which the next test covers.
        if (GetChildLayerCount(id, TRUE) == m_layerCount)
            return 0;
    } else if (m_layerCount < 2) {
        return 0;
    }
    const int result = DeleteChildLayer(id);
    InvalidateDisplayOrder();
    return result;
}

int LayerFeatureTable::DeleteChildLayer(long id)
{
    const LayerFeature* entry = FindLayer(id);
    if (!entry)
        return 0;
    // Entries are only marked during the walk, because removing them at once would shift the
    // indexes and break the lookups it relies on.
    std::vector<bool> removed(static_cast<size_t>(m_layers.GetSize()), false);
    WalkLayerTree(id, [&](INT_PTR index, int) {
        removed[static_cast<size_t>(index)] = true;
        if (m_layers[index].m_group)
            --m_groupCount;
        else
            --m_layerCount;
        return true;
    });
    // Done while the array is still intact, since the parent has to be found by id. After the loop
    // below, entry may refer to another layer.
    DeleteChildLayerFromParentLayer(id, entry->m_parentID);

    // One pass keeps the survivors in id order.
    INT_PTR kept = 0;
    // Survivors move down over the gaps: with indexes 2 and 3 of five marked, the entry at 4 moves
    // to 2 and the size becomes 3.
    for (INT_PTR i = 0; i < m_layers.GetSize(); ++i) {
        if (removed[static_cast<size_t>(i)])
            continue;
        if (kept != i)
            m_layers[kept] = m_layers[i];
        ++kept;
    }
    m_layers.SetSize(kept);
    return 1;
}

// ---- moving

BOOL LayerFeatureTable::CheckMovingLayerName(long id, const CString& prefix) const
{
    // The text of each layer is the prefix followed by the names from the entry down, unseparated.
    std::vector<int> lengths;
    // Each depth keeps the text length down to it. With a prefix of length 3, a group "CC" and a
    // layer "D" in it, the lengths are 5 and 6.
    bool passed = true;
    WalkLayerTree(id, [&](INT_PTR index, int depth) {
        const LayerFeature& entry = m_layers[index];
        // Parents are visited before their children, so the slot one level up holds the length for
        // this entry's own parent.
        const int above = depth == 0 ? prefix.GetLength() : lengths[static_cast<size_t>(depth - 1)];
        // Coming back from a deeper branch, this also drops the lengths left over from there.
        lengths.resize(static_cast<size_t>(depth + 1));
        lengths[static_cast<size_t>(depth)] = above + entry.m_name.GetLength();
        // Only layers are measured against the limit; groups just add to the length of what is
        // below them.
        if (!entry.m_group && lengths[static_cast<size_t>(depth)] > MaxLayerPathLength)
            passed = false;
        return passed;
    });
    return passed ? TRUE : FALSE;
}

BOOL LayerFeatureTable::IsNameTakenInGroup(long groupId, const LayerFeature& entry) const
{
    // The entry is excluded by its id, so moving it within its own parent does not clash with its
    // own name.
    return FindChildByName(groupId, entry.m_name, entry.m_group, entry.m_layerID) != -1;
}

int LayerFeatureTable::MoveInLayer(long id, long groupId, long afterId)
{
    if (id == kRootLayerID)
        return 0;
    LayerFeature* entry = FindLayer(id);
    LayerFeature* group = FindLayer(groupId);
    if (!entry || !group || !group->m_group)
        return 0;
    // Moving a group into itself or below itself would cut that part of the tree off from the
    // root.
    if (groupId == id || IsParentLayerFeature(id, groupId))
        return 0;
    if (GetLayerLevel(groupId) + GetChildLayerLevel(id) > MaxLayerLevel)
        return 0;
    if (!CheckMovingLayerName(id, GetLayerPath(groupId, kPathSeparator)))
        return 0;
    // An entry already directly in the group is refused; MoveNextToLayer can change its place
    // there.
    if (FindChildIndex(group->m_children, id) >= 0 || IsNameTakenInGroup(groupId, *entry))
        return 0;
    const LayerFeature* after = nullptr;
    if (afterId != -1) {
        // The checks above were made against groupId: afterId must stand in its list.
        after = FindLayer(afterId);
        if (!after || after->m_parentID != groupId || FindChildIndex(group->m_children, afterId) < 0)
            return 0;
    }

    // Nothing is refused from here on. The entry pointers stay valid because only child lists
    // change, not the layer array.
    DeleteChildLayerFromParentLayer(id, entry->m_parentID);
    if (after) {
        InsertAfterChildLayer(*entry, *after);
    } else {
        const int layers = GetChildLayerCount(groupId, FALSE);
        if (layers == 0) {
            AddChildLayer(*group, *entry);
        } else {
            // The index is the number of direct layers. In a list of two layers and then a group,
            // the entry goes to index 2, behind the layers and before the group.
            group->m_children.InsertAt(layers, FromLayerID(id));
            entry->m_parentID = groupId;
        }
    }
    InvalidateDisplayOrder();
    return 1;
}

int LayerFeatureTable::MoveNextToLayer(long id, long referenceId, int offset)
{
    if (referenceId == kRootLayerID || id == kRootLayerID)
        return 0;
    LayerFeature* entry = FindLayer(id);
    const LayerFeature* reference = FindLayer(referenceId);
    if (!entry || !reference)
        return 0;
    if (referenceId == id || IsParentLayerFeature(id, referenceId))
        return 0;
    const long parentId = reference->m_parentID;
    if (!FindLayer(parentId))
        return 0;
    if (GetLayerLevel(parentId) + GetChildLayerLevel(id) > MaxLayerLevel)
        return 0;
    if (!CheckMovingLayerName(id, GetLayerPath(parentId, kPathSeparator)))
        return 0;
    if (IsNameTakenInGroup(parentId, *entry))
        return 0;

    // Detached first, so that the place of the reference is looked up in the shortened list. To
    // put 4 behind 3 in 4, 7, 3, the list becomes 7, 3, the reference is at 1, and 4 goes to 2.
    DeleteChildLayerFromParentLayer(id, entry->m_parentID);
    InsertChildLayer(*entry, *reference, offset);
    InvalidateDisplayOrder();
    return 1;
}

int LayerFeatureTable::MoveAfterLayer(long id, long referenceId)
{
    return MoveNextToLayer(id, referenceId, 1);
}

int LayerFeatureTable::MoveBeforeLayer(long id, long referenceId)
{
    return MoveNextToLayer(id, referenceId, 0);
}

// ---- paths

namespace {

// The names from the top-level entry down to id; empty for the root or an unknown id.
std::vector<CString> PathNames(const LayerFeatureTable& table, long id)
{
    std::vector<CString> names;
    // No path can have more names than the table has entries, so the limit ends the climb if the
    // parent ids form a loop.
    const int limit = table.GetLayerCount() + table.GetLayerGroupCount() + 1;
    for (long cur = id; cur != -1 && table.IsExistLayerID(cur) && static_cast<int>(names.size()) < limit;
         cur = table.GetParentLayerID(cur))
        names.push_back(table.GetLayerName(cur));
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

// Joins the names from the top down, without a separator in front or at the end. A separator
// inside a name is not marked, so SplitLayerPath would cut such a name in two; the form with an
// array of names has no such limit.
CString LayerFeatureTable::GetLayerPath(long id, char separator) const
{
    CString path;
    const std::vector<CString> names = PathNames(*this, id);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += separator;
        path += names[i];
    }
    return path;
}

BOOL LayerFeatureTable::GetLayerPath(long id, CStringArray& names) const
{
    names.RemoveAll();
    for (const CString& name : PathNames(*this, id))
        names.Add(name);
    // FALSE for the root and for an unknown id, which both give no names.
    return names.GetSize() > 0 ? TRUE : FALSE;
}

long LayerFeatureTable::GetLayerIDFromPath(const CString& path, char separator) const
{
    CStringArray names;
    SplitLayerPath(path, separator, names);
    return GetLayerIDFromPath(names);
}

// Adds to names without emptying it, and drops empty parts: "\A\\B" gives A and B.
void LayerFeatureTable::SplitLayerPath(const CString& path, char separator, CStringArray& names)
{
    CString part;
    const int length = path.GetLength();
    for (int i = 0; i < length; ++i) {
        const char c = path[i];
        // For example, 表 is 0x95 0x5C in this code page, and 0x5C alone is the backslash. A lead
        // byte at the very end has no partner and is treated as a single character.
        if (IsCp932LeadByte(static_cast<BYTE>(c)) && i + 1 < length) {
            // A double-byte character: its trail byte may equal the separator.
            part += c;
            part += path[++i];
        } else if (c == separator) {
            if (!part.IsEmpty())
                names.Add(part);
            part.Empty();
        } else {
            part += c;
        }
    }
    // The last part has no separator behind it and is added here.
    if (!part.IsEmpty())
        names.Add(part);
}

long LayerFeatureTable::GetLayerIDFromPath(const CStringArray& names) const
{
    const INT_PTR count = names.GetSize();
    if (count == 0)
        return -1;
    long groupId = kRootLayerID;
    // All names but the last have to be groups. The last is looked up as a layer, so the path of a
    // group gives -1.
    for (INT_PTR i = 0; i + 1 < count; ++i) {
        groupId = GetLayerGroupIDFromName(groupId, names[i]);
        if (groupId == -1)
            return -1;
    }
    return GetLayerIDFromName(groupId, names[count - 1]);
}

BOOL LayerFeatureTable::IsExistLayerPath(const CString& path, char separator) const
{
    return GetLayerIDFromPath(path, separator) != -1 ? TRUE : FALSE;
}

// ---- the table record

void LayerFeatureTable::CheckLayerTree(const std::vector<LayerFeature>& layers)
{
    // layers is sorted by id.
    for (size_t i = 1; i < layers.size(); ++i) {
        // Equal ids are neighbours after sorting, so one comparison per pair is enough.
        if (layers[i - 1].m_layerID == layers[i].m_layerID)
            ThrowBrokenTable();
    }
    auto find = [&](long id) -> ptrdiff_t {
        auto it = std::lower_bound(layers.begin(), layers.end(), id,
            [](const LayerFeature& l, long key) { return CompareSearchLayerID(key, l) > 0; });
        return it != layers.end() && it->m_layerID == id ? it - layers.begin() : -1;
    };
    const ptrdiff_t root = find(kRootLayerID);
    if (root < 0 || !layers[static_cast<size_t>(root)].m_group)
        ThrowBrokenTable();

    // Every other entry is reached from the root exactly once, from the group it names as parent.
    std::vector<bool> reached(layers.size(), false);
    // Marked in advance, so a child list that names the root is refused like any entry reached
    // twice.
    reached[static_cast<size_t>(root)] = true;
    size_t reachedCount = 1;
    std::vector<size_t> pending{static_cast<size_t>(root)};
    while (!pending.empty()) {
        const LayerFeature& group = layers[pending.back()];
        pending.pop_back();
        for (INT_PTR i = 0; i < group.m_children.GetSize(); ++i) {
            const ptrdiff_t child = find(ToLayerID(group.m_children[i]));
            // Either the id has no record, or the entry is in two lists or twice in one. This also
            // rules out loops, so the search ends.
            if (child < 0 || reached[static_cast<size_t>(child)])
                ThrowBrokenTable();
            const LayerFeature& entry = layers[static_cast<size_t>(child)];
            if (entry.m_parentID != group.m_layerID)
                ThrowBrokenTable();
            // Layers are not put on the pending stack, so child ids in one would otherwise go
            // unexamined.
            if (!entry.m_group && entry.m_children.GetSize() > 0)
                ThrowBrokenTable();
            reached[static_cast<size_t>(child)] = true;
            ++reachedCount;
            if (entry.m_group)
                pending.push_back(static_cast<size_t>(child));
        }
    }
    // Records left over here are listed by no group that can be reached from the root, such as two
    // groups that name only each other.
    if (reachedCount != layers.size())
        ThrowBrokenTable();
}

void LayerFeatureTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Each record contains its display number, so a stale order is rebuilt before writing.
        EnsureDisplayOrder();
        ar << static_cast<LONG>(m_groupCount);
        ar << static_cast<LONG>(m_layerCount);
        // This count includes the root, whose record is written along with the others.
        ar << static_cast<LONG>(m_layers.GetSize());
        for (INT_PTR i = 0; i < m_layers.GetSize(); ++i)
            m_layers[i].Serialize(ar);
        return;
    }

    // The stored counts are not used: they are recounted from the records.
    LONG groupCount, layerCount, count;
    ar >> groupCount >> layerCount >> count;
    if (count < 0)
        ThrowBrokenTable();
    // The smallest layer record: an empty name and no children.
    constexpr ULONGLONG kMinRecordBytes = 40;
    // 39 bytes of fixed fields and one for the length of an empty name. A count of 1000 thus asks
    // for at least 40000 bytes before any record is read.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * kMinRecordBytes);
    // Records are collected outside the table, so an exception while reading or checking leaves
    // the present contents untouched.
    std::vector<LayerFeature> layers;
    for (LONG i = 0; i < count; ++i) {
        LayerFeature layer;
        layer.Serialize(ar);
        layers.push_back(layer);
    }
    // Has to come before the check, which looks for duplicates among neighbours and finds ids by
    // halving.
    SortLayerFeatureList(layers);
    CheckLayerTree(layers);

    // The records have passed the check, and only now are the old contents given up.
    DeleteAllLayers();
    m_groupCount = 0;
    m_layerCount = 0;
    m_maxLayerID = 0;
    m_layers.SetSize(static_cast<INT_PTR>(layers.size()));
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerFeature& layer = layers[i];
        m_layers[static_cast<INT_PTR>(i)] = layer;
        // The highest id is worked out from the records, so ids that had been given out and
        // deleted before storing can be used again.
        m_maxLayerID = std::max(m_maxLayerID, layer.m_layerID);
        if (layer.m_layerID != kRootLayerID) {
            if (layer.m_group)
                ++m_groupCount;
            else
                ++m_layerCount;
        }
    }
    // Replaces the display numbers that the layers brought from their records with ones counted
    // from the tree.
    UpdateDisplayOrderList();
}
