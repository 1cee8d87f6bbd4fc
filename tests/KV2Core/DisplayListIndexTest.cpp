#include "DisplayListIndex.h"

#include <gtest/gtest.h>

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
    box.everywhere = false;
    return box;
}

} // namespace

TEST(DisplayListIndex, AQueryAnswersTheBoxesThatMeetTheWindowInListOrder)
{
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
    EXPECT_TRUE(index.Covers(-1, -1, 1100, 1100));
    EXPECT_FALSE(index.Covers(0, 0, 500, 1100));

    index.Clear();
    std::vector<int> hits;
    index.Query(boxes, 0, 0, 10, 10, hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(index.GetIndexedCount(), 0u);
}
