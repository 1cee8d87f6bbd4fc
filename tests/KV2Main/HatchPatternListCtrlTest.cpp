/*
 * Drives a list widget that shows a document's user hatch patterns as captioned pictures, and
 * reads names, pattern copies, images and selection back from it. Patterns mostly enter through
 * the document and reach the list on Rebuild, while AddPattern and UpdatePattern work on the
 * list's items directly. An item finds its picture through a slot index into the image list, and a
 * slot of -1 means that it has none. Pattern ids come from the document and are separate from row
 * numbers.
 */
#include "CHatchPatternListCtrl.h"

#include "Cp932.h"
#include "Draw2dDocument.h"
#include "HatchPatternTable.h"
#include "LayerFeature.h"
#include "LineHatchPattern.h"
#include "LineHatchPatternLineItem.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// One line with a fixed spacing of 2.0. Name and angle are the only inputs, so two results can
// differ in nothing else.
LineHatchPattern Pattern(const char* name, double angle)
{
    LineHatchPattern pattern;
    pattern.SetPatternName(CStringFromUtf8(name));
    LineHatchPatternLineItem item;
    item.SetAngle(angle);
    item.SetSpace(2.0);
    item.SetColorNo(-1);
    item.SetColor(0);
    pattern.AddLineItem(item);
    return pattern;
}

class HatchPatternListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
        list.SetDocument(&document, layer);
    }
    LONG Add(const char* name, double angle)
    {
        const LineHatchPattern pattern = Pattern(name, angle);
        return document.AddHatchPattern(&pattern);
    }
    QImage Image(int item) const
    {
        const int slot = list.GetItemImageIndex(item);
        // A slot of -1 cast to size_t would index far outside the image list, so an item without a
        // picture gives a null QImage.
        return slot < 0 ? QImage() : list.GetImageList()[static_cast<size_t>(slot)].toImage();
    }

    // Declared before the list, so it is destroyed after it and the pointer passed to SetDocument
    // stays valid.
    Draw2dDocument document;
    long layer = -1;
    CHatchPatternListCtrl list;
};

TEST_F(HatchPatternListCtrlTest, NoUserPatternsGiveAnEmptyList)
{
    EXPECT_EQ(list.Rebuild(), 1);
    EXPECT_EQ(list.count(), 0);
    // Here even -1 gives 0, whereas in a list with items it clears the selection and gives 1.
    for (LONG id : {-1L, 0L, 1L})
        EXPECT_EQ(list.SelectPattern(id), 0) << id;
    EXPECT_EQ(list.GetSelectedPatternId(), -1);
    EXPECT_EQ(list.GetItemPattern(0), nullptr);
    EXPECT_EQ(list.GetItemPatternId(0), -1);
}

TEST_F(HatchPatternListCtrlTest, ItemsInTableOrderWithNamesIconsAndCopies)
{
    // Neither the names nor the angles go in ascending order, so a list that sorted its items
    // would fail the checks below.
    const LONG b = Add("斜線B", 45.0);
    const LONG a = Add("A", 0.0);
    const LONG c = Add("C", 90.0);
    ASSERT_NE(c, -1);
    // Set before Rebuild so that the pictures are rendered at this size. The unequal sides also
    // expose a swap of width and height.
    ASSERT_EQ(list.SetIconSize(48, 32), 1);
    ASSERT_EQ(list.Rebuild(), 1);
    ASSERT_EQ(list.count(), 3);
    const LONG ids[] = {b, a, c};
    const char* names[] = {"斜線B", "A", "C"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.GetItemPatternId(i), ids[i]);
        EXPECT_EQ(list.item(i)->text(), QString::fromUtf8(names[i]));
        // A copy of its own, not the table's pattern.
        EXPECT_NE(list.GetItemPattern(i), document.GetHatchPatternTable()->GetHatchPattern(ids[i]));
        EXPECT_EQ(list.GetItemPattern(i)->GetPatternName(), CStringFromUtf8(names[i]));
        EXPECT_EQ(list.GetItemImageIndex(i), i);
        EXPECT_EQ(Image(i).size(), QSize(48, 32));
        EXPECT_FALSE(list.item(i)->icon().isNull());
    }
    // Samples on white with the black frame.
    EXPECT_EQ(Image(0).pixel(0, 0) | 0xFF000000u, 0xFF000000u);
    EXPECT_NE(Image(0), Image(1));
    // The cell width is exact, 48 + 20 = 68, while the height only has to exceed 42.
    EXPECT_EQ(list.gridSize().width(), 48 + 20);
    EXPECT_GT(list.gridSize().height(), 32 + 10);

    // A second rebuild starts again from an empty list.
    ASSERT_EQ(list.Rebuild(), 1);
    EXPECT_EQ(list.count(), 3);
    // Appending to the old content would leave 6 images here.
    EXPECT_EQ(list.GetImageList().size(), 3u);
}

TEST_F(HatchPatternListCtrlTest, AZeroIconSizeIsRefused)
{
    // In the last pair the height of 10 is positive, yet it must not be taken over when the width
    // is refused.
    for (auto [width, height] : {std::pair{0, 64}, std::pair{64, 0}, std::pair{-5, 10}}) {
        EXPECT_EQ(list.SetIconSize(width, height), 0);
        EXPECT_EQ(list.GetIconWidth(), 64);
        EXPECT_EQ(list.GetIconHeight(), 64);
    }
}

TEST_F(HatchPatternListCtrlTest, UpdateKeepsThePlaceAndSlot)
{
    Add("A", 0.0);
    Add("B", 45.0);
    ASSERT_EQ(list.Rebuild(), 1);
    const QImage before = Image(1);
    // Kept to compare addresses and not dereferenced after the update.
    const HatchPatternBase* oldCopy = list.GetItemPattern(1);

    const LineHatchPattern replacement = Pattern("縦", 90.0);
    ASSERT_EQ(list.UpdatePattern(1, &replacement), 1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.GetItemImageIndex(1), 1);
    // The new picture replaces the one in slot 1 instead of being appended as a third.
    EXPECT_EQ(list.GetImageList().size(), 2u);
    EXPECT_NE(Image(1), before);
    EXPECT_EQ(list.item(1)->text(), QString::fromUtf8("縦"));
    EXPECT_NE(list.GetItemPattern(1), oldCopy);
    EXPECT_NE(list.GetItemPattern(1), &replacement);
    EXPECT_EQ(list.GetItemPattern(1)->GetPatternName(), CStringFromUtf8("縦"));
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("A"));

    // The item's own pattern may be passed back in.
    const QImage updated = Image(1);
    // The argument is the very object being replaced, so its content has to be copied before it is
    // released.
    ASSERT_EQ(list.UpdatePattern(1, list.GetItemPattern(1)), 1);
    EXPECT_EQ(list.GetItemPattern(1)->GetPatternName(), CStringFromUtf8("縦"));
    EXPECT_EQ(Image(1), updated);

    // With two items the valid rows are 0 and 1, so 2 is just past the end.
    EXPECT_EQ(list.UpdatePattern(2, &replacement), 0);
    EXPECT_EQ(list.UpdatePattern(-1, &replacement), 0);
}

TEST_F(HatchPatternListCtrlTest, AFailedRenderingLeavesTheItemWithoutImage)
{
    // The renderer refuses a pattern without a name.
    LineHatchPattern unnamed;
    // The temporary pattern lives until the end of this statement, which covers the use of the
    // line item taken from it.
    unnamed.AddLineItem(*Pattern("x", 0.0).GetLineItem(0));
    const int index = list.AddPattern(&unnamed);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(list.GetItemImageIndex(index), -1);
    EXPECT_TRUE(list.item(index)->icon().isNull());
    EXPECT_TRUE(list.GetImageList().empty());

    // Updated with a pattern that renders, it gets a slot of its own.
    const LineHatchPattern named = Pattern("N", 0.0);
    ASSERT_EQ(list.UpdatePattern(index, &named), 1);
    // The failed rendering used up no slot, so the first picture lands in slot 0.
    EXPECT_EQ(list.GetItemImageIndex(index), 0);
    EXPECT_FALSE(list.item(index)->icon().isNull());
}

TEST_F(HatchPatternListCtrlTest, SelectsByPatternId)
{
    const LONG a = Add("A", 0.0);
    const LONG b = Add("B", 45.0);
    ASSERT_EQ(list.Rebuild(), 1);
    EXPECT_EQ(list.GetSelectedPatternId(), -1);
    EXPECT_EQ(list.SelectPattern(b), 1);
    EXPECT_EQ(list.GetSelectedPatternId(), b);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.SelectPattern(a), 1);
    EXPECT_EQ(list.GetSelectedPatternId(), a);
    EXPECT_EQ(list.selectedItems().size(), 1);

    // An id that no item carries leaves the earlier selection as it was.
    EXPECT_EQ(list.SelectPattern(b + 100), 0);
    EXPECT_EQ(list.GetSelectedPatternId(), a);

    // With items present, -1 counts as a successful request for no selection and also resets the
    // current item.
    EXPECT_EQ(list.SelectPattern(-1), 1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(list.currentItem(), nullptr);
    EXPECT_EQ(list.GetSelectedPatternId(), -1);
}

TEST_F(HatchPatternListCtrlTest, WithoutDocumentNothingIsBuilt)
{
    CHatchPatternListCtrl empty;
    EXPECT_EQ(empty.Rebuild(), 0);
    EXPECT_EQ(empty.count(), 0);
}

} // namespace
