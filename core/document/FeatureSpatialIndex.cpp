#include "FeatureSpatialIndex.h"

#include <Bnd_Box2d.hxx>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <unordered_map>
#include <unordered_set>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, int>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

enum class Place : unsigned char {
    None,
    Tree,
    Apart
};

struct Entry {
    int drawingID = -1;
    Place place = Place::None;
    bool framed = false;
    Box box;
};

struct DrawingIndex {
    Tree tree;
    std::unordered_set<int> apart;  // boxes cannot judge them
    std::unordered_set<int> framed; // texts, images and OLE objects
};

bool IsFramed(FeatureType type)
{
    return type == FeatureTypeText || type == FeatureTypeImage || type == FeatureTypeOleObject;
}

bool IsOpen(const Bnd_Box2d& box)
{
    return box.IsWhole() || box.IsOpenXmin() || box.IsOpenXmax() || box.IsOpenYmin() || box.IsOpenYmax();
}

Box ToBox(const Bnd_Box2d& box)
{
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    return Box(Point(xmin, ymin), Point(xmax, ymax));
}

} // namespace

struct FeatureSpatialIndex::Data {
    std::vector<Entry> entries; // by record id
    std::unordered_map<int, DrawingIndex> drawings;
    int count = 0;

    void Remove(int recordID)
    {
        if (recordID <= 0 || static_cast<size_t>(recordID) >= entries.size())
            return;
        Entry& entry = entries[static_cast<size_t>(recordID)];
        if (entry.place == Place::None)
            return;
        DrawingIndex& drawing = drawings[entry.drawingID];
        if (entry.place == Place::Tree)
            drawing.tree.remove(Value(entry.box, recordID));
        else
            drawing.apart.erase(recordID);
        if (entry.framed)
            drawing.framed.erase(recordID);
        entry = Entry();
        --count;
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
    m_data->Remove(recordID);
    if (box.IsVoid())
        return;
    if (static_cast<size_t>(recordID) >= m_data->entries.size())
        m_data->entries.resize(static_cast<size_t>(recordID) + 1 + m_data->entries.size() / 2);
    Entry& entry = m_data->entries[static_cast<size_t>(recordID)];
    DrawingIndex& drawing = m_data->drawings[drawingID];
    entry.drawingID = drawingID;
    entry.framed = IsFramed(type);
    if (type == FeatureTypeSemiInfiniteLine || IsOpen(box)) {
        entry.place = Place::Apart;
        drawing.apart.insert(recordID);
    } else {
        entry.place = Place::Tree;
        entry.box = ToBox(box);
        drawing.tree.insert(Value(entry.box, recordID));
    }
    if (entry.framed)
        drawing.framed.insert(recordID);
    ++m_data->count;
}

void FeatureSpatialIndex::RemoveRecord(int recordID)
{
    m_data->Remove(recordID);
}

void FeatureSpatialIndex::Clear()
{
    m_data = std::make_unique<Data>();
}

void FeatureSpatialIndex::Query(int drawingID, const Bnd_Box2d& box, bool framed, std::vector<int>& ids) const
{
    const auto found = m_data->drawings.find(drawingID);
    if (found == m_data->drawings.end() || box.IsVoid())
        return;
    const DrawingIndex& drawing = found->second;
    if (IsOpen(box)) {
        for (const Value& value : drawing.tree)
            ids.push_back(value.second);
    } else {
        for (auto it = drawing.tree.qbegin(bgi::intersects(ToBox(box))); it != drawing.tree.qend(); ++it)
            ids.push_back(it->second);
    }
    ids.insert(ids.end(), drawing.apart.begin(), drawing.apart.end());
    if (framed)
        ids.insert(ids.end(), drawing.framed.begin(), drawing.framed.end());
}

void FeatureSpatialIndex::GetRecords(int drawingID, std::vector<int>& ids) const
{
    const auto found = m_data->drawings.find(drawingID);
    if (found == m_data->drawings.end())
        return;
    for (const Value& value : found->second.tree)
        ids.push_back(value.second);
    ids.insert(ids.end(), found->second.apart.begin(), found->second.apart.end());
}

int FeatureSpatialIndex::GetRecordCount() const
{
    return m_data->count;
}

size_t FeatureSpatialIndex::GetMemoryUsage() const
{
    // The entries, the tree's values with the node overhead of a fill of about two thirds, and
    // the hash sets' nodes.
    size_t bytes = m_data->entries.capacity() * sizeof(Entry);
    for (const auto& [id, drawing] : m_data->drawings) {
        bytes += drawing.tree.size() * sizeof(Value) * 3 / 2 + drawing.tree.size() / 8 * sizeof(void*) * 2;
        bytes += (drawing.apart.size() + drawing.framed.size()) * (sizeof(int) + 2 * sizeof(void*));
    }
    return bytes;
}
