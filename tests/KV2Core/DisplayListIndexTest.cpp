/*
 * Checks the spatial lookup over a display list's boxes. The index and the spans are compared with
 * a plain scan that asks every box whether it meets the window, so they have to give the same
 * boxes in the same order. Between them, the rounding of a box to single precision is checked,
 * since a box that shrank would drop hits. The lookups don't hold the boxes, so each query is
 * given the list again.
 */
#include "DisplayListIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

DisplayListBox Box(double x0, double y0, double x1, double y1)
{
    DisplayListBox box;
    box.xMin = x0;
    box.yMin = y0;
    box.xMax = x1;
    box.yMax = y1;
    // A default box counts as everywhere, so the flag has to be cleared for the limits to matter.
    box.everywhere = false;
    return box;
}

} // namespace

TEST(DisplayListIndex, AQueryAnswersTheBoxesThatMeetTheWindowInListOrder)
{
    // The seed is fixed, but no expected figure rests on the draw: the answers are worked out from
    // whatever boxes result.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.0, 1000.0), size(0.0, 30.0);
    std::vector<DisplayListBox> boxes;
    for (int i = 0; i < 5000; ++i) {
        if (i % 97 == 0) {
            boxes.push_back(DisplayListBox()); // everywhere
            continue;
        }
        const double x = place(random), y = place(random);
        boxes.push_back(Box(x, y, x + size(random), y + size(random)));
    }
    DisplayListIndex index;
    index.Build(boxes, 4000); // the last thousand stay unindexed
    EXPECT_EQ(index.GetIndexedCount(), 4000u);

    struct Window {
        double x0, y0, x1, y1;
    };
    // The second window lies outside every placed box, so only the everywhere boxes can answer: 42
    // of the first 4000, at 0, 97 and so on up to 3977.
    for (const Window& w : {Window{100, 100, 180, 160}, Window{-50, -50, -10, -10}, Window{0, 0, 1000, 1000},
             Window{500, 0, 501, 1000}, Window{999, 999, 2000, 2000}}) {
        std::vector<int> expected;
        for (int i = 0; i < 4000; ++i)
            if (boxes[i].Meets(w.x0, w.y0, w.x1, w.y1))
                expected.push_back(i);
        std::vector<int> hits;
        index.Query(boxes, w.x0, w.y0, w.x1, w.y1, hits);
        EXPECT_EQ(hits, expected);
    }
    // Placed boxes reach 1030 at most, so this window holds them all. The everywhere boxes do not
    // stand in the way of a yes.
    EXPECT_TRUE(index.Covers(-1, -1, 1100, 1100));
    EXPECT_FALSE(index.Covers(0, 0, 500, 1100));

    index.Clear();
    std::vector<int> hits;
    index.Query(boxes, 0, 0, 10, 10, hits);
    // Box 0 is everywhere, yet a cleared index doesn't return it.
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(index.GetIndexedCount(), 0u);
}

TEST(DisplayListIndex, EnclosedBoxesHoldTheExactBoxInSinglePrecision)
{
    // Coordinates that single precision cannot hold, and ones beyond its range.
    const double values[] = {0.1, -0.1, 1.0 / 3.0, 123456.789, -987654.321, 1e9 + 0.5, 16777217.0, 1e300,
        -1e300, 0.0};
    for (double a : values)
        for (double b : values) {
            const double lo = std::min(a, b), hi = std::max(a, b);
            const DisplayListBox box = DisplayListBox::Enclose(lo, lo, hi, hi);
            EXPECT_FALSE(box.everywhere);
            // The limits round outwards. 16777217 has no single precision value, so as a lower
            // limit it may become 16777216 and as an upper one 16777218.
            EXPECT_LE(static_cast<double>(box.xMin), lo) << lo;
            EXPECT_LE(static_cast<double>(box.yMin), lo) << lo;
            EXPECT_GE(static_cast<double>(box.xMax), hi) << hi;
            EXPECT_GE(static_cast<double>(box.yMax), hi) << hi;
            // A window that only touches the exact box still meets the rounded one.
            EXPECT_TRUE(box.Meets(hi, hi, hi + 1.0, hi + 1.0)) << lo << " " << hi;
            EXPECT_TRUE(box.Meets(lo - 1.0, lo - 1.0, lo, lo)) << lo << " " << hi;
        }
    // Rounding stays within one step of single precision.
    const DisplayListBox box = DisplayListBox::Enclose(0.1, 0.1, 0.1, 0.1);
    // 0.1 falls between two neighbouring single precision values, so its box is exactly one step
    // wide.
    EXPECT_EQ(std::nextafter(box.xMin, 1.0f), box.xMax);
}

TEST(DisplayListIndex, SpansAnswerTheBoxesThatMeetTheWindowSpanBySpan)
{
    constexpr size_t kSpan = DisplayListSpans::kSpanSize;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0.0, 1000.0), size(0.0, 30.0);
    auto randomBox = [&]() {
        const double x = place(random), y = place(random);
        return Box(x, y, x + size(random), y + size(random));
    };
    std::vector<DisplayListBox> boxes;
    // Two whole spans and a shorter third, with an everywhere box at each multiple of 331.
    for (size_t i = 0; i < 2 * kSpan + 5000; ++i)
        boxes.push_back(i % 331 == 0 ? DisplayListBox() : randomBox());

    struct Window {
        double x0, y0, x1, y1;
    };
    const Window windows[] = {{100, 100, 200, 180}, {-10, -10, 1100, 1100}, {500, 500, 500, 500}, {2000, 0, 2100, 50}};
    // Every window over every span: the answer in span order is the list's order.
    auto check = [&](DisplayListSpans& spans) {
        for (const Window& w : windows) {
            SCOPED_TRACE(testing::Message() << w.x0 << " " << w.y0 << " " << w.x1 << " " << w.y1);
            std::vector<int> expected, answered;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].Meets(w.x0, w.y0, w.x1, w.y1))
                    expected.push_back(static_cast<int>(i));
            for (size_t first = 0; first < boxes.size(); first += kSpan) {
                const size_t last = DisplayListSpans::SpanEnd(boxes, first);
                std::vector<int> hits{-7}; // what the caller holds stays ahead
                // A true answer means that the whole span meets the window, and nothing is added
                // to hits. Otherwise the indices found are appended behind what was there.
                if (spans.Query(boxes, first, w.x0, w.y0, w.x1, w.y1, hits)) {
                    EXPECT_EQ(hits.size(), 1u);
                    for (size_t i = first; i < last; ++i)
                        answered.push_back(static_cast<int>(i));
                } else {
                    EXPECT_EQ(hits.front(), -7);
                    answered.insert(answered.end(), hits.begin() + 1, hits.end());
                }
            }
            EXPECT_EQ(answered, expected);
        }
    };
    DisplayListSpans spans;
    // Nothing is built beforehand: the queries themselves index the whole spans, while the short
    // one is answered but not counted.
    check(spans);
    EXPECT_EQ(spans.GetIndexedSpanCount(), 2u); // the last span is not whole

    // The list is cut within the second span and grows again with other boxes.
    boxes.resize(kSpan + 100);
    // Has to follow the cut before the list grows again, or the second span would still be
    // answered from its old boxes.
    spans.Truncate(boxes.size());
    EXPECT_EQ(spans.GetIndexedSpanCount(), 1u);
    while (boxes.size() < 3 * kSpan)
        boxes.push_back(randomBox());
    check(spans);
    // The list is now exactly three spans long, so the last one counts too.
    EXPECT_EQ(spans.GetIndexedSpanCount(), 3u);

    spans.Clear();
    EXPECT_EQ(spans.GetIndexedSpanCount(), 0u);
    // After a clear, the same queries still give the right answers from the list.
    check(spans);
}
