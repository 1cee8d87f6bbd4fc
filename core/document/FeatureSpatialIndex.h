// An index of the record boxes of a document's features, per drawing.
#pragma once

#include "FeatureTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

class Bnd_Box2d;

/// Keeps each live record's box in its drawing's own coordinates, so that a pick need not walk
/// every feature: per drawing packed R-trees of the boxes a box can judge, and the records that
/// a box cannot judge (open boxes, semi-infinite lines). Texts, images and OLE objects are also
/// listed apart, since a drawing of unequal scales shears their frames. Stale entries (a record
/// table cleared behind its back) are the caller's to check against the records.
///
/// A change costs what it changes: a new box goes to a short list, which is packed into a tree
/// when it fills, and small trees are packed together as they grow (the logarithmic method);
/// an old box is only marked stale. Between BeginBulkLoad and EndBulkLoad the boxes are only
/// collected, and EndBulkLoad packs each drawing's boxes into one tree.
class FeatureSpatialIndex {
public:
    FeatureSpatialIndex();
    ~FeatureSpatialIndex();
    FeatureSpatialIndex(const FeatureSpatialIndex&) = delete;
    FeatureSpatialIndex& operator=(const FeatureSpatialIndex&) = delete;

    /// Stores or replaces the record's box; a void box leaves the record out.
    void SetRecord(int recordID, int drawingID, const Bnd_Box2d& box, FeatureType type);
    void RemoveRecord(int recordID);
    void Clear();

    /// Defers the packing of the boxes set from now on to EndBulkLoad; the answers stay exact
    /// meanwhile. Brackets do not nest: a second Begin is ignored.
    void BeginBulkLoad();
    void EndBulkLoad();
    bool IsBulkLoading() const;
    /// During a bulk load, room made at once for the given number of boxes more of the drawing
    /// and for records up to the id: the collections do not grow piece by piece. Nothing
    /// otherwise.
    void ReserveBulk(int drawingID, size_t boxes, int lastRecordID);

    /// Appends the drawing's records whose box meets the box, then those a box cannot judge,
    /// then, with `framed`, its texts, images and OLE objects, each part in ascending record
    /// ids, whatever order the boxes came in. Ids may repeat across the parts.
    void Query(int drawingID, const Bnd_Box2d& box, bool framed, std::vector<int>& ids) const;
    /// Appends every record of the drawing, in ascending record ids.
    void GetRecords(int drawingID, std::vector<int>& ids) const;

    int GetRecordCount() const;
    /// An estimate of the memory the index holds, in bytes.
    size_t GetMemoryUsage() const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};
