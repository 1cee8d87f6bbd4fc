#include "FeatureSpatialIndex.h"

#include <Bnd_Box2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

// Children per node of a packed tree.
constexpr size_t kNodeSize = 16;
// New boxes wait in a short list, scanned as it is, until this many are there.
constexpr size_t kRecentSize = 256;
// The share of stale boxes (one in this many) past which a drawing's stale boxes are dropped.
constexpr size_t kCompactShare = 16;

struct Rect {
    double xmin, ymin, xmax, ymax;
};

// Closed boxes: touching counts as meeting.
inline bool Meets(const Rect& a, const Rect& b)
{
    return a.xmin <= b.xmax && a.xmax >= b.xmin && a.ymin <= b.ymax && a.ymax >= b.ymin;
}

inline void Expand(Rect& a, const Rect& b)
{
    a.xmin = std::min(a.xmin, b.xmin);
    a.ymin = std::min(a.ymin, b.ymin);
    a.xmax = std::max(a.xmax, b.xmax);
    a.ymax = std::max(a.ymax, b.ymax);
}

// A box in the trees; it is current while its record's entry has the same version.
struct Item {
    Rect box;
    int id;
    uint32_t version;
};

enum class Place : unsigned char {
    None,
    Tree,
    Apart
};

struct Entry {
    int drawingID = -1;
    uint32_t version = 0;
    Place place = Place::None;
    bool framed = false;
};

bool IsFramed(FeatureType type)
{
    return type == FeatureTypeText || type == FeatureTypeImage || type == FeatureTypeOleObject;
}

bool IsOpen(const Bnd_Box2d& box)
{
    return box.IsWhole() || box.IsOpenXmin() || box.IsOpenXmax() || box.IsOpenYmin() || box.IsOpenYmax();
}

Rect ToRect(const Bnd_Box2d& box)
{
    Rect r;
    box.Get(r.xmin, r.ymin, r.xmax, r.ymax);
    return r;
}

uint32_t GridCell(double v)
{
    return v >= 0.0 ? static_cast<uint32_t>(std::min(v, 65535.0)) : 0u;
}

// The Hilbert curve over a 2^16 by 2^16 grid, four levels at a time. Each level takes one bit
// of x and of y; what the curve has turned so far maps the bits of the next level (swapped,
// complemented, or both), so the table holds, per turn and per four bits of each coordinate,
// the eight bits of the position and the turn after them.
struct HilbertTable {
    uint16_t entry[4][256];

    HilbertTable()
    {
        for (uint32_t turn = 0; turn < 4; ++turn) {
            for (uint32_t in = 0; in < 256; ++in) {
                uint32_t swapped = turn & 1u, complemented = turn >> 1, digits = 0;
                for (int b = 3; b >= 0; --b) {
                    uint32_t rx = (in >> (4 + b)) & 1u, ry = (in >> b) & 1u;
                    if (swapped)
                        std::swap(rx, ry);
                    rx ^= complemented;
                    ry ^= complemented;
                    digits = digits << 2 | ((3u * rx) ^ ry);
                    if (ry == 0) {
                        complemented ^= rx;
                        swapped ^= 1u;
                    }
                }
                entry[turn][in] = static_cast<uint16_t>(digits | (swapped | complemented << 1) << 8);
            }
        }
    }
};

// The position of a cell along the curve.
uint32_t HilbertKey(uint32_t x, uint32_t y)
{
    static const HilbertTable table;
    uint32_t turn = 0, key = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const uint32_t in = ((x >> shift) & 15u) << 4 | ((y >> shift) & 15u);
        const uint32_t e = table.entry[turn][in];
        key = key << 8 | (e & 255u);
        turn = e >> 8;
    }
    return key;
}

// Sorts entries of a key in the high half and a place in the low half, the places ascending,
// by the key: four stable passes over its bytes, in place of a comparison sort's n log n.
void SortByKey(std::vector<uint64_t>& entries)
{
    std::vector<uint64_t> other(entries.size());
    for (int shift = 32; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (uint64_t e : entries)
            ++counts[((e >> shift) & 255u) + 1];
        for (size_t b = 1; b < 257; ++b)
            counts[b] += counts[b - 1];
        for (uint64_t e : entries)
            other[counts[(e >> shift) & 255u]++] = e;
        entries.swap(other);
    }
}

// An R-tree packed bottom-up from boxes in Hilbert order of their centres: every node but the
// last of a level is full, and nothing is ever inserted into it.
class PackedTree {
public:
    bool Empty() const { return m_items.empty(); }
    size_t Size() const { return m_items.size(); }
    const std::vector<Item>& Items() const { return m_items; }

    void Clear()
    {
        m_items = std::vector<Item>();
        m_nodes = std::vector<Rect>();
        m_levels = std::vector<size_t>();
    }

    // Takes the items over.
    void Build(std::vector<Item>&& items)
    {
        Clear();
        m_items = std::move(items);
        if (m_items.empty())
            return;
        SortAlongCurve();
        BuildNodes();
    }

    // Drops the items that keep answers no more: the rest stay in their order along the curve,
    // so only the nodes are made again. The count of dropped items.
    template <class Stale>
    size_t Compact(Stale&& stale)
    {
        const size_t before = m_items.size();
        m_items.erase(std::remove_if(m_items.begin(), m_items.end(), stale), m_items.end());
        const size_t dropped = before - m_items.size();
        if (dropped == 0)
            return 0;
        if (m_items.empty()) {
            Clear();
            return dropped;
        }
        m_items.shrink_to_fit();
        m_nodes.clear();
        m_levels.clear();
        BuildNodes();
        m_nodes.shrink_to_fit();
        return dropped;
    }

private:
    void BuildNodes()
    {
        m_levels.push_back(0);
        size_t below = m_items.size();
        for (size_t i = 0; i < below; i += kNodeSize) {
            Rect r = m_items[i].box;
            for (size_t k = i + 1; k < std::min(below, i + kNodeSize); ++k)
                Expand(r, m_items[k].box);
            m_nodes.push_back(r);
        }
        size_t begin = 0;
        below = m_nodes.size();
        while (below > 1) {
            m_levels.push_back(m_nodes.size());
            for (size_t i = 0; i < below; i += kNodeSize) {
                Rect r = m_nodes[begin + i];
                for (size_t k = i + 1; k < std::min(below, i + kNodeSize); ++k)
                    Expand(r, m_nodes[begin + k]);
                m_nodes.push_back(r);
            }
            begin = m_levels.back();
            below = m_nodes.size() - begin;
        }
    }

public:
    // Calls f for every item whose box meets the box.
    template <class F>
    void Query(const Rect& box, F&& f) const
    {
        if (m_items.empty())
            return;
        struct Pos {
            size_t level;
            size_t index;
        };
        // Depth times children: enough for any tree that fits in memory.
        Pos stack[kNodeSize * 16];
        size_t top = 0;
        stack[top++] = {m_levels.size() - 1, 0};
        while (top > 0) {
            const Pos pos = stack[--top];
            if (!Meets(m_nodes[m_levels[pos.level] + pos.index], box))
                continue;
            const size_t first = pos.index * kNodeSize;
            if (pos.level == 0) {
                const size_t last = std::min(m_items.size(), first + kNodeSize);
                for (size_t i = first; i < last; ++i) {
                    if (Meets(m_items[i].box, box))
                        f(m_items[i]);
                }
            } else {
                const size_t count = LevelCount(pos.level - 1);
                for (size_t i = std::min(count, first + kNodeSize); i-- > first;)
                    stack[top++] = {pos.level - 1, i};
            }
        }
    }

    size_t MemoryUsage() const
    {
        return m_items.capacity() * sizeof(Item) + m_nodes.capacity() * sizeof(Rect) +
            m_levels.capacity() * sizeof(size_t);
    }

private:
    size_t LevelCount(size_t level) const
    {
        const size_t end = level + 1 < m_levels.size() ? m_levels[level + 1] : m_nodes.size();
        return end - m_levels[level];
    }

    void SortAlongCurve()
    {
        const size_t n = m_items.size();
        if (n <= kNodeSize)
            return;
        Rect extent = {m_items[0].box.xmin + m_items[0].box.xmax, m_items[0].box.ymin + m_items[0].box.ymax,
            m_items[0].box.xmin + m_items[0].box.xmax, m_items[0].box.ymin + m_items[0].box.ymax};
        for (const Item& item : m_items) {
            const double cx = item.box.xmin + item.box.xmax;
            const double cy = item.box.ymin + item.box.ymax;
            Expand(extent, Rect{cx, cy, cx, cy});
        }
        const double width = extent.xmax - extent.xmin;
        const double height = extent.ymax - extent.ymin;
        const double sx = width > 0 && std::isfinite(width) ? 65535.0 / width : 0.0;
        const double sy = height > 0 && std::isfinite(height) ? 65535.0 / height : 0.0;
        // The key in the high half, the item's place in the low half.
        std::vector<uint64_t> order(n);
        for (size_t i = 0; i < n; ++i) {
            const Rect& b = m_items[i].box;
            const uint32_t gx = GridCell((b.xmin + b.xmax - extent.xmin) * sx);
            const uint32_t gy = GridCell((b.ymin + b.ymax - extent.ymin) * sy);
            order[i] = static_cast<uint64_t>(HilbertKey(gx, gy)) << 32 | static_cast<uint64_t>(i);
        }
        SortByKey(order);
        // Gathered in order: the reads do not wait on one another, as a walk along the
        // permutation's cycles would.
        std::vector<Item> sorted;
        sorted.reserve(n);
        for (size_t i = 0; i < n; ++i)
            sorted.push_back(m_items[static_cast<size_t>(order[i] & 0xFFFFFFFFu)]);
        m_items.swap(sorted);
    }

    std::vector<Item> m_items;
    std::vector<Rect> m_nodes;    // the levels' node boxes, the lowest level first
    std::vector<size_t> m_levels; // where each level starts in m_nodes
};

struct DrawingIndex {
    // trees[k] holds about kRecentSize * 2^k boxes, or is empty.
    std::vector<PackedTree> trees;
    std::vector<Item> recent;
    size_t stale = 0;                // boxes in the trees and the list that are no longer current
    std::unordered_set<int> apart;  // boxes cannot judge them
    std::unordered_set<int> framed; // texts, images and OLE objects

    size_t Boxes() const
    {
        size_t n = recent.size();
        for (const PackedTree& tree : trees)
            n += tree.Size();
        return n;
    }
};

} // namespace

struct FeatureSpatialIndex::Data {
    std::vector<Entry> entries; // by record id
    std::unordered_map<int, DrawingIndex> drawings;
    int count = 0;
    bool bulk = false;

    bool IsCurrent(const Item& item, int drawingID) const
    {
        const Entry& entry = entries[static_cast<size_t>(item.id)];
        return entry.place == Place::Tree && entry.version == item.version && entry.drawingID == drawingID;
    }

    // Appends the current items of the list and of trees[0, end) to `out`.
    void TakeCurrent(DrawingIndex& drawing, int drawingID, size_t end, std::vector<Item>& out)
    {
        for (const Item& item : drawing.recent) {
            if (IsCurrent(item, drawingID))
                out.push_back(item);
        }
        drawing.recent.clear();
        for (size_t k = 0; k < end && k < drawing.trees.size(); ++k) {
            for (const Item& item : drawing.trees[k].Items()) {
                if (IsCurrent(item, drawingID))
                    out.push_back(item);
            }
            drawing.trees[k].Clear();
        }
    }

    // Packs the full list, with the trees below the first empty one, into one tree.
    void Carry(DrawingIndex& drawing, int drawingID)
    {
        size_t level = 0;
        size_t boxes = drawing.recent.size();
        while (level < drawing.trees.size() && !drawing.trees[level].Empty())
            boxes += drawing.trees[level++].Size();
        std::vector<Item> items;
        items.reserve(boxes);
        TakeCurrent(drawing, drawingID, level, items);
        drawing.stale -= std::min(drawing.stale, boxes - items.size());
        PutTree(drawing, std::move(items));
    }

    // Puts the items into one tree at the level of their count.
    static void PutTree(DrawingIndex& drawing, std::vector<Item>&& items)
    {
        size_t level = 0;
        for (size_t capacity = kRecentSize; capacity < items.size(); capacity *= 2)
            ++level;
        if (drawing.trees.size() <= level)
            drawing.trees.resize(level + 1);
        if (!drawing.trees[level].Empty()) {
            std::vector<Item> merged(drawing.trees[level].Items());
            merged.insert(merged.end(), items.begin(), items.end());
            drawing.trees[level].Clear();
            PutTree(drawing, std::move(merged));
            return;
        }
        drawing.trees[level].Build(std::move(items));
    }

    // Everything of the drawing in one tree.
    void Repack(DrawingIndex& drawing, int drawingID)
    {
        std::vector<Item> items;
        const bool listOnly = std::all_of(
            drawing.trees.begin(), drawing.trees.end(), [](const PackedTree& tree) { return tree.Empty(); });
        if (listOnly) {
            // A bulk load: the list becomes the tree, without a copy beside it.
            items.swap(drawing.recent);
            items.erase(std::remove_if(items.begin(), items.end(),
                            [&](const Item& item) { return !IsCurrent(item, drawingID); }),
                items.end());
            if (items.capacity() > items.size() + items.size() / 8)
                items.shrink_to_fit();
        } else {
            items.reserve(drawing.Boxes() - std::min(drawing.Boxes(), drawing.stale));
            TakeCurrent(drawing, drawingID, drawing.trees.size(), items);
        }
        drawing.trees.clear();
        drawing.stale = 0;
        PutTree(drawing, std::move(items));
    }

    // Drops the stale boxes of the list and of every tree, the trees keeping their order.
    void Compact(DrawingIndex& drawing, int drawingID)
    {
        auto stale = [&](const Item& item) { return !IsCurrent(item, drawingID); };
        size_t dropped = 0;
        const size_t listed = drawing.recent.size();
        drawing.recent.erase(std::remove_if(drawing.recent.begin(), drawing.recent.end(), stale), drawing.recent.end());
        dropped += listed - drawing.recent.size();
        for (PackedTree& tree : drawing.trees)
            dropped += tree.Compact(stale);
        drawing.stale -= std::min(drawing.stale, dropped);
    }

    // Once half the boxes are stale, the drawing is packed again; before, once a sixteenth is,
    // the stale boxes are dropped, so that what the trees keep follows what changed and not
    // how the trees happen to stand.
    void NoteStale(DrawingIndex& drawing, int drawingID)
    {
        ++drawing.stale;
        if (bulk || drawing.stale <= kRecentSize)
            return;
        const size_t boxes = drawing.Boxes();
        if (drawing.stale * 2 > boxes)
            Repack(drawing, drawingID);
        else if (drawing.stale * kCompactShare > boxes)
            Compact(drawing, drawingID);
    }

    void Remove(int recordID)
    {
        if (recordID <= 0 || static_cast<size_t>(recordID) >= entries.size())
            return;
        Entry& entry = entries[static_cast<size_t>(recordID)];
        if (entry.place == Place::None)
            return;
        const int drawingID = entry.drawingID;
        DrawingIndex& drawing = drawings[drawingID];
        const bool tree = entry.place == Place::Tree;
        if (!tree)
            drawing.apart.erase(recordID);
        if (entry.framed)
            drawing.framed.erase(recordID);
        entry.place = Place::None;
        entry.framed = false;
        --count;
        if (tree)
            NoteStale(drawing, drawingID);
    }
};

FeatureSpatialIndex::FeatureSpatialIndex()
    : m_data(std::make_unique<Data>())
{
}

FeatureSpatialIndex::~FeatureSpatialIndex() = default;

void FeatureSpatialIndex::SetRecord(int recordID, int drawingID, const Bnd_Box2d& box, FeatureType type)
{
    if (recordID <= 0)
        return;
    Data& data = *m_data;
    data.Remove(recordID);
    if (box.IsVoid())
        return;
    if (static_cast<size_t>(recordID) >= data.entries.size())
        data.entries.resize(static_cast<size_t>(recordID) + 1 + data.entries.size() / 2);
    Entry& entry = data.entries[static_cast<size_t>(recordID)];
    DrawingIndex& drawing = data.drawings[drawingID];
    entry.drawingID = drawingID;
    entry.framed = IsFramed(type);
    ++entry.version;
    if (type == FeatureTypeSemiInfiniteLine || IsOpen(box)) {
        entry.place = Place::Apart;
        drawing.apart.insert(recordID);
    } else {
        entry.place = Place::Tree;
        drawing.recent.push_back(Item{ToRect(box), recordID, entry.version});
        if (!data.bulk && drawing.recent.size() >= kRecentSize)
            data.Carry(drawing, drawingID);
    }
    if (entry.framed)
        drawing.framed.insert(recordID);
    ++data.count;
}

void FeatureSpatialIndex::RemoveRecord(int recordID)
{
    m_data->Remove(recordID);
}

void FeatureSpatialIndex::Clear()
{
    m_data = std::make_unique<Data>();
}

void FeatureSpatialIndex::BeginBulkLoad()
{
    m_data->bulk = true;
}

void FeatureSpatialIndex::EndBulkLoad()
{
    Data& data = *m_data;
    if (!data.bulk)
        return;
    data.bulk = false;
    for (auto& [drawingID, drawing] : data.drawings)
        data.Repack(drawing, drawingID);
    // The entries grew by halves on the way: the ones past the last record never set go.
    size_t used = data.entries.size();
    while (used > 0 && data.entries[used - 1].version == 0)
        --used;
    data.entries.resize(used);
    if (data.entries.capacity() > used + used / 8)
        data.entries.shrink_to_fit();
}

bool FeatureSpatialIndex::IsBulkLoading() const
{
    return m_data->bulk;
}

void FeatureSpatialIndex::ReserveBulk(int drawingID, size_t boxes, int lastRecordID)
{
    Data& data = *m_data;
    if (!data.bulk)
        return;
    if (lastRecordID > 0 && static_cast<size_t>(lastRecordID) >= data.entries.size())
        data.entries.resize(static_cast<size_t>(lastRecordID) + 1);
    std::vector<Item>& recent = data.drawings[drawingID].recent;
    recent.reserve(recent.size() + boxes);
}

void FeatureSpatialIndex::Query(int drawingID, const Bnd_Box2d& box, bool framed, std::vector<int>& ids) const
{
    const Data& data = *m_data;
    const auto found = data.drawings.find(drawingID);
    if (found == data.drawings.end() || box.IsVoid())
        return;
    const DrawingIndex& drawing = found->second;
    const size_t start = ids.size();
    if (IsOpen(box)) {
        // Every box of the drawing meets an open box.
        for (size_t id = 1; id < data.entries.size(); ++id) {
            const Entry& entry = data.entries[id];
            if (entry.place == Place::Tree && entry.drawingID == drawingID)
                ids.push_back(static_cast<int>(id));
        }
    } else {
        const Rect query = ToRect(box);
        auto take = [&](const Item& item) {
            if (data.IsCurrent(item, drawingID))
                ids.push_back(item.id);
        };
        for (const Item& item : drawing.recent) {
            if (Meets(item.box, query))
                take(item);
        }
        for (const PackedTree& tree : drawing.trees)
            tree.Query(query, take);
        std::sort(ids.begin() + static_cast<std::ptrdiff_t>(start), ids.end());
    }
    const size_t apart = ids.size();
    ids.insert(ids.end(), drawing.apart.begin(), drawing.apart.end());
    std::sort(ids.begin() + static_cast<std::ptrdiff_t>(apart), ids.end());
    if (framed) {
        const size_t frames = ids.size();
        ids.insert(ids.end(), drawing.framed.begin(), drawing.framed.end());
        std::sort(ids.begin() + static_cast<std::ptrdiff_t>(frames), ids.end());
    }
}

void FeatureSpatialIndex::GetRecords(int drawingID, std::vector<int>& ids) const
{
    const Data& data = *m_data;
    for (size_t id = 1; id < data.entries.size(); ++id) {
        const Entry& entry = data.entries[id];
        if (entry.place != Place::None && entry.drawingID == drawingID)
            ids.push_back(static_cast<int>(id));
    }
}

int FeatureSpatialIndex::GetRecordCount() const
{
    return m_data->count;
}

size_t FeatureSpatialIndex::GetMemoryUsage() const
{
    const Data& data = *m_data;
    size_t bytes = data.entries.capacity() * sizeof(Entry);
    for (const auto& [id, drawing] : data.drawings) {
        bytes += drawing.recent.capacity() * sizeof(Item);
        for (const PackedTree& tree : drawing.trees)
            bytes += tree.MemoryUsage();
        bytes += (drawing.apart.size() + drawing.framed.size()) * (sizeof(int) + 2 * sizeof(void*));
    }
    return bytes;
}
