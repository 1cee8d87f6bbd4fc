// The boxes of a view's display list and a spatial index over them, so that a redraw of a
// zoomed-in view visits only the primitives near the window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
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
    void Build(const std::vector<DisplayListBox>& boxes, size_t count) { Build(boxes, 0, count); }
    /// Indexes boxes[first, last).
    void Build(const std::vector<DisplayListBox>& boxes, size_t first, size_t last);
    void Clear();
    /// The end of the boxes of the list the index covers.
    size_t GetIndexedCount() const { return m_indexed; }
    /// Appends, in ascending order, the indices of the indexed boxes whose box meets the window
    /// (boxes counting as everywhere included); boxes is the list the index was built on.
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

/// The display list in consecutive spans of kSpanSize primitives, each whole span with a packed
/// tree of its own, built the first time the span is asked for. A redraw asks span by span, so
/// no single step visits or indexes the whole list; the answers in span order are the list's
/// order. The list grows at its end; a cut list forgets the spans it cut into.
class DisplayListSpans {
public:
    static constexpr size_t kSpanSize = 16384;

    void Clear() { m_trees.clear(); }
    /// The list was cut to count primitives.
    void Truncate(size_t count);
    /// The end of the span that begins at first, a multiple of kSpanSize below boxes.size().
    static size_t SpanEnd(const std::vector<DisplayListBox>& boxes, size_t first)
    {
        return std::min(boxes.size(), first + kSpanSize);
    }
    /// The primitives of the span that begins at first whose box meets the window: true when
    /// all of them do, otherwise their indices appended to hits in ascending order. A whole
    /// span is indexed on the way; the last span, while it is not whole, is looked through.
    bool Query(const std::vector<DisplayListBox>& boxes, size_t first, double wx0, double wy0, double wx1,
        double wy1, std::vector<int>& hits);
    /// How many whole spans have their tree.
    size_t GetIndexedSpanCount() const;

private:
    std::vector<std::unique_ptr<DisplayListIndex>> m_trees; // by span, null until built
};
