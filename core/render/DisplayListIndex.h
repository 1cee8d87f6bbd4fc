// The boxes of a view's display list and a spatial index over them, so that a redraw of a
// zoomed-in view visits only the primitives near the window.
#pragma once

#include <cstddef>
#include <vector>

/// The world box of one display primitive (its record's box), in single precision rounded
/// outwards (see Enclose): it only decides what a redraw visits, and a list of a million
/// primitives holds a million of them. A box without extent in some direction (void, open or
/// the whole plane) counts as everywhere.
struct DisplayListBox {
    float xMin = 0.0f;
    float yMin = 0.0f;
    float xMax = 0.0f;
    float yMax = 0.0f;
    bool everywhere = true;

    /// The box that holds the given one.
    static DisplayListBox Enclose(double x0, double y0, double x1, double y1);

    /// Whether the box meets the window grown by margin on every side.
    bool Meets(double wx0, double wy0, double wx1, double wy1) const
    {
        return everywhere || (xMin <= wx1 && xMax >= wx0 && yMin <= wy1 && yMax >= wy0);
    }
};

/// A packed R-tree (sort-tile-recursive) over the first boxes of a list; boxes appended after
/// the build are not indexed until the next build. Queries answer list indices in list order.
class DisplayListIndex {
public:
    /// Indexes boxes[0, count).
    void Build(const std::vector<DisplayListBox>& boxes, size_t count);
    void Clear();
    /// How many leading boxes of the list the index covers.
    size_t GetIndexedCount() const { return m_indexed; }
    /// Appends, in ascending order, the indices below the indexed count whose box meets the
    /// window (boxes counting as everywhere included); boxes is the list the index was built on.
    void Query(const std::vector<DisplayListBox>& boxes, double wx0, double wy0, double wx1, double wy1,
        std::vector<int>& hits) const;
    /// Whether the window holds every indexed box with extent.
    bool Covers(double wx0, double wy0, double wx1, double wy1) const;

private:
    struct Node {
        DisplayListBox box;
        int first = 0; // into the level below, or into m_items on the leaf level
        int count = 0;
    };

    std::vector<int> m_items;                // indices of boxes with extent, in leaf order
    std::vector<int> m_everywhere;           // indices of boxes without extent, ascending
    std::vector<std::vector<Node>> m_levels; // leaves first; the last level holds the root
    size_t m_indexed = 0;
};
