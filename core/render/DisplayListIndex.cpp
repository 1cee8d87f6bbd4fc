/*
 * Packs bounding boxes into a tree of nodes with up to 16 children, so that a window query can
 * skip whole groups of primitives. Build sorts the indices of the boxes with extent, groups them
 * into leaves and stacks parent levels up to one root; Query descends from that root and goes back
 * to the box list for the final test. DisplayListSpans cuts the list into fixed spans, scans an
 * incomplete last span directly and builds a tree for a whole span on first use. A built tree
 * keeps indices and united boxes, so the boxes under it must stay unchanged until Truncate or
 * Clear drops it.
 */
#include "DisplayListIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kNodeSize = 16;

// Neither input's everywhere flag is looked at, so Build keeps such boxes out of the tree. The
// result's flag has to be cleared because a new box starts with it set.
DisplayListBox Unite(const DisplayListBox& a, const DisplayListBox& b)
{
    DisplayListBox box;
    box.everywhere = false;
    box.xMin = std::min(a.xMin, b.xMin);
    box.yMin = std::min(a.yMin, b.yMin);
    box.xMax = std::max(a.xMax, b.xMax);
    box.yMax = std::max(a.yMax, b.yMax);
    return box;
}

// The nearest float at or below v, and at or above.
float Below(double v)
{
    // NaN becomes minus infinity here and plus infinity in Above, so an unknown side never
    // excludes the box from a window. The range checks come before the cast because converting a
    // double beyond the float range is undefined.
    if (!(v < std::numeric_limits<float>::max()))
        return v != v ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
    if (v < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    // The cast may round up. For 0.1 it gives about 0.1000000015, so Below steps down to about
    // 0.0999999940, while Above can keep the first value.
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float Above(double v)
{
    if (!(v > -std::numeric_limits<float>::max()))
        return v != v ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::max();
    if (v > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    const float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

} // namespace

DisplayListBox DisplayListBox::Enclose(double x0, double y0, double x1, double y1)
{
    DisplayListBox box;
    box.xMin = Below(x0);
    box.yMin = Below(y0);
    box.xMax = Above(x1);
    box.yMax = Above(y1);
    // With the default flag left set, Meets would answer true for every window.
    box.everywhere = false;
    return box;
}

void DisplayListIndex::Clear()
{
    m_items.clear();
    m_everywhere.clear();
    m_levels.clear();
    m_indexed = 0;
}

void DisplayListIndex::Build(const std::vector<DisplayListBox>& boxes, size_t first, size_t last)
{
    Clear();
    last = std::min(last, boxes.size());
    // An end position in the list, not a number of boxes: building [16384, 32768) of a long enough
    // list stores 32768.
    m_indexed = last;
    for (size_t i = first; i < last; ++i) {
        if (boxes[i].everywhere)
            m_everywhere.push_back(static_cast<int>(i));
        else
            m_items.push_back(static_cast<int>(i));
    }
    if (m_items.empty())
        return;

    // Sort-tile-recursive packing: vertical slices by x centre, each sorted by y centre.
    auto cx = [&boxes](int i) { return boxes[i].xMin + boxes[i].xMax; };
    auto cy = [&boxes](int i) { return boxes[i].yMin + boxes[i].yMax; };
    const size_t n = m_items.size();
    // For 1000 items this gives 63 leaves, 8 slices and 128 items per slice. A slice is a whole
    // number of full leaves, so no leaf straddles two slices.
    const size_t leaves = (n + kNodeSize - 1) / kNodeSize;
    const size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    const size_t perSlice = slices * kNodeSize;
    std::sort(m_items.begin(), m_items.end(), [&](int a, int b) { return cx(a) < cx(b); });
    for (size_t s = 0; s < n; s += perSlice) {
        const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(s);
        const auto last = m_items.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + perSlice));
        std::sort(first, last, [&](int a, int b) { return cy(a) < cy(b); });
    }

    std::vector<Node> level;
    for (size_t s = 0; s < n; s += kNodeSize) {
        Node node;
        node.first = static_cast<int>(s);
        node.count = static_cast<int>(std::min<size_t>(kNodeSize, n - s));
        // Starts from the first member, since the zeros of a default box would pull the origin
        // into the union.
        node.box = boxes[m_items[s]];
        for (int k = 1; k < node.count; ++k)
            node.box = Unite(node.box, boxes[m_items[s + k]]);
        level.push_back(node);
    }
    m_levels.push_back(std::move(level));
    // Up to 16 items fit one leaf, which is then the root. A full span of boxes with extent gives
    // levels of 1024, 64, 4 and 1 nodes.
    while (m_levels.back().size() > 1) {
        // Refers into m_levels, so the new level is collected apart and pushed only after the last
        // read; the push may move the storage.
        const std::vector<Node>& below = m_levels.back();
        std::vector<Node> upper;
        for (size_t s = 0; s < below.size(); s += kNodeSize) {
            Node node;
            node.first = static_cast<int>(s);
            node.count = static_cast<int>(std::min<size_t>(kNodeSize, below.size() - s));
            node.box = below[s].box;
            for (int k = 1; k < node.count; ++k)
                node.box = Unite(node.box, below[s + k].box);
            upper.push_back(node);
        }
        m_levels.push_back(std::move(upper));
    }
}

bool DisplayListIndex::Covers(double wx0, double wy0, double wx1, double wy1) const
{
    // Without a tree there is no box with extent, and boxes counting as everywhere do not affect
    // the answer.
    if (m_levels.empty())
        return true;
    const DisplayListBox& root = m_levels.back().front().box;
    return root.xMin >= wx0 && root.xMax <= wx1 && root.yMin >= wy0 && root.yMax <= wy1;
}

void DisplayListIndex::Query(const std::vector<DisplayListBox>& boxes, double wx0, double wy0, double wx1,
    double wy1, std::vector<int>& hits) const
{
    const size_t start = hits.size();
    hits.insert(hits.end(), m_everywhere.begin(), m_everywhere.end());
    if (!m_levels.empty()) {
        // Depth-first from the root: (level, node) pairs.
        std::vector<std::pair<int, int>> stack;
        stack.emplace_back(static_cast<int>(m_levels.size()) - 1, 0);
        while (!stack.empty()) {
            const auto [levelIndex, nodeIndex] = stack.back();
            stack.pop_back();
            const Node& node = m_levels[static_cast<size_t>(levelIndex)][static_cast<size_t>(nodeIndex)];
            if (!node.box.Meets(wx0, wy0, wx1, wy1))
                continue;
            if (levelIndex == 0) {
                for (int k = 0; k < node.count; ++k) {
                    const int item = m_items[static_cast<size_t>(node.first + k)];
                    if (boxes[static_cast<size_t>(item)].Meets(wx0, wy0, wx1, wy1))
                        hits.push_back(item);
                }
                continue;
            }
            for (int k = node.count - 1; k >= 0; --k)
                stack.emplace_back(levelIndex - 1, node.first + k);
        }
    }
    // Leaf order follows position, not the list, so the new hits are sorted. What the caller
    // already had before start keeps its place.
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(start), hits.end());
}

void DisplayListSpans::Truncate(size_t count)
{
    // Spans that reach beyond the cut hold primitives that are gone.
    const size_t whole = count / kSpanSize;
    // A cut to 20000 keeps only the tree of span 0; span 1 is no longer whole and gets a new tree
    // once it fills up again.
    if (m_trees.size() > whole)
        m_trees.resize(whole);
}

size_t DisplayListSpans::GetIndexedSpanCount() const
{
    size_t built = 0;
    for (const auto& tree : m_trees)
        built += tree ? 1 : 0;
    return built;
}

bool DisplayListSpans::Query(const std::vector<DisplayListBox>& boxes, size_t first, double wx0, double wy0,
    double wx1, double wy1, std::vector<int>& hits)
{
    const size_t last = SpanEnd(boxes, first);
    // A tree here would be outdated as soon as the list grew, so the unfinished span is tested box
    // by box.
    if (last - first < kSpanSize) {
        const size_t start = hits.size();
        bool all = true;
        for (size_t i = first; i < last; ++i) {
            if (boxes[i].Meets(wx0, wy0, wx1, wy1))
                hits.push_back(static_cast<int>(i));
            else
                all = false;
        }
        // The answer true stands for the whole span, so the indices collected on the way are taken
        // back.
        if (all)
            hits.resize(start);
        return all;
    }
    const size_t span = first / kSpanSize;
    // Spans skipped so far get null entries, which GetIndexedSpanCount does not count.
    if (m_trees.size() <= span)
        m_trees.resize(span + 1);
    std::unique_ptr<DisplayListIndex>& tree = m_trees[span];
    if (!tree) {
        tree = std::make_unique<DisplayListIndex>();
        tree->Build(boxes, first, last);
    }
    // A window that holds every box with extent also meets them, so the span is answered without
    // walking the tree or touching hits.
    if (tree->Covers(wx0, wy0, wx1, wy1))
        return true;
    tree->Query(boxes, wx0, wy0, wx1, wy1, hits);
    return false;
}
