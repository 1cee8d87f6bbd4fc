// The layer tree: its modes, images, single-item updates, moves and merged values.
#include "CLayerTreeCtrl.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using treetest::Listing;

// The document and the tree are members, so a test can change the document first and then tell the
// tree, which hears nothing by itself here. The tree is declared after the document and so is
// destroyed before it.
class LayerTreeTest : public ::testing::Test {
protected:
    // May be called again within one test, and each call replaces the tree. The mode is set before
    // the document, in the same order as in Fresh(), so that the two listings can be compared.
    // Showing the tree and pumping events lets the items get the rectangles that Centre() reads.
    void Build(WORD mode)
    {
        tree = std::make_unique<CLayerTreeCtrl>();
        tree->resize(300, 400);
        tree->SetMode(mode);
        tree->SetDocument(&doc);
        tree->show();
        treetest::Pump();
    }
    // Gives null when the tree has no item for the id, which the tests use to see that an item is
    // gone. Id -1 is the root item and 0 the "(なし)" item.
    QTreeWidgetItem* Item(long id) const { return tree->FindItemByLayerId(id); }
    // The point is in viewport coordinates, so presses must be sent to the viewport. The id must
    // have an item in the current mode.
    QPoint Centre(long id) const { return tree->visualItemRect(Item(id)).center(); }
    /// What a tree built afresh in the same mode shows.
    std::vector<std::string> Fresh()
    {
        // This tree is filled from the table in one go, so an equal listing shows that the
        // step-by-step changes to the long-lived tree ended in the same rows, order and depth.
        CLayerTreeCtrl fresh;
        fresh.SetMode(tree->GetMode());
        fresh.SetDocument(&doc);
        return Listing(fresh);
    }

    treetest::LayerDocument doc;
    std::unique_ptr<CLayerTreeCtrl> tree;
};

TEST_F(LayerTreeTest, ModesChooseTheItemsAndWhichMayBeChosen)
{
    using Lines = std::vector<std::string>;
    // A dash in a line stands for one level of depth. Mode 37 lists groups without layers, and
    // mode 22 has no root item, so its top-level rows carry no dash. Adding 0x08 puts "(なし)" ahead
    // of the root and changes nothing else.
    const struct {
        WORD mode;
        Lines lines;
        bool groupsChosen;
        bool layersChosen;
    } cases[] = {
        {55, {"レイヤ", "-L1", "-G1", "--L2", "--G2", "---L3", "-L4"}, true, true},
        {37, {"レイヤ", "-G1", "--G2"}, true, false},
        {22, {"L1", "G1", "-L2", "-G2", "--L3", "L4"}, false, true},
        {55 | 0x08, {"(なし)", "レイヤ", "-L1", "-G1", "--L2", "--G2", "---L3", "-L4"}, true, true},
    };
    for (const auto& c : cases) {
        Build(c.mode);
        EXPECT_EQ(Listing(*tree), c.lines) << c.mode;
        // The count takes in nested items and the two special ones: 7 for mode 55, 3 for mode 37,
        // 6 for mode 22 and 8 with 0x08 added.
        EXPECT_EQ(tree->GetItemCount(), static_cast<int>(c.lines.size())) << c.mode;
        // A press chooses a choosable item and is swallowed on any other.
        tree->setCurrentItem(nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(doc.g1));
        EXPECT_EQ(tree->currentItem() == Item(doc.g1), c.groupsChosen) << c.mode;
        // Mode 37 has no item for L2, so there is no place to press and the layer half is skipped.
        if (Item(doc.l2) != nullptr) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(doc.l2));
            EXPECT_EQ(tree->currentItem() == Item(doc.l2), c.layersChosen) << c.mode;
        }
    }
    // The press on the root item in mode 37 chooses it.
    Build(37);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Centre(-1));
    EXPECT_EQ(tree->currentItem(), Item(-1));
}

TEST_F(LayerTreeTest, TheNoneItemAndTheRootKeepTheirTextsAndTheRootStaysOpen)
{
    Build(55 | 0x08);
    // The "(なし)" item is a top-level sibling ahead of the root, not a child of it.
    ASSERT_EQ(tree->topLevelItem(0), Item(0));
    doc.SetCurrentLayerID(doc.l4, 0);
    tree->RefreshAllItems();
    // The root's record is passed in directly, the case in which an update could replace the fixed
    // caption with the record's own name.
    tree->UpdateItem(Item(-1), doc.Table().GetLayerFeature(-1));
    EXPECT_EQ(Item(0)->text(0), QStringLiteral("(なし)"));
    EXPECT_EQ(Item(-1)->text(0), QStringLiteral("レイヤ"));
    EXPECT_EQ(Listing(*tree), Fresh());

    // The root opens again at once, while G1 stays closed, so the rule holds for the root and not
    // for groups in general.
    tree->collapseItem(Item(-1));
    EXPECT_TRUE(Item(-1)->isExpanded());
    tree->collapseItem(Item(doc.g1));
    EXPECT_FALSE(Item(doc.g1)->isExpanded());
}

TEST_F(LayerTreeTest, ImagesBoldAndGreyFollowTheRecords)
{
    Build(55);
    // A group has one image at rest and another when selected, 0 and 1, while a layer uses the
    // same image for both. L3 and L4 share image 4; the grey text is what tells the hidden layer
    // from the one not displayed. The root is bold without being the current layer.
    const struct {
        const char* what;
        long id;
        int image, selectedImage, overlay;
        bool bold, grey;
    } cases[] = {
        {"the current layer", doc.l1, 2, 2, CLayerTreeCtrl::OverlayCurrent, true, false},
        {"a group", doc.g1, 0, 1, CLayerTreeCtrl::OverlayNone, false, false},
        {"the root", -1, 0, 1, CLayerTreeCtrl::OverlayNone, true, false},
        {"a display-only layer", doc.l2, 3, 3, CLayerTreeCtrl::OverlayDisplayOnly, false, false},
        {"a hidden layer", doc.l3, 4, 4, CLayerTreeCtrl::OverlayNone, false, true},
        {"a layer not displayed", doc.l4, 4, 4, CLayerTreeCtrl::OverlayNone, false, false},
    };
    for (const auto& c : cases) {
        int image = -1, selectedImage = -1, overlay = -1;
        CLayerTreeCtrl::GetItemImages(Item(c.id), &image, &selectedImage, &overlay);
        EXPECT_EQ(image, c.image) << c.what;
        EXPECT_EQ(selectedImage, c.selectedImage) << c.what;
        EXPECT_EQ(overlay, c.overlay) << c.what;
        EXPECT_EQ(Item(c.id)->font(0).bold(), c.bold) << c.what;
        EXPECT_EQ(CLayerTreeCtrl::IsItemGrey(Item(c.id)), c.grey) << c.what;
    }

    // The hidden layer made current is neither grey nor shown as hidden.
    doc.SetCurrentLayerID(doc.l3, 0);
    // The change of current layer reaches the items through this call. Two rows must change: L3
    // gains the bold font and L1 loses it.
    tree->RefreshAllItems();
    int image = -1;
    // Outputs that are not wanted may be passed as null.
    CLayerTreeCtrl::GetItemImages(Item(doc.l3), &image, nullptr, nullptr);
    EXPECT_EQ(image, 2);
    EXPECT_FALSE(CLayerTreeCtrl::IsItemGrey(Item(doc.l3)));
    EXPECT_TRUE(Item(doc.l3)->font(0).bold());
    EXPECT_FALSE(Item(doc.l1)->font(0).bold());
    CLayerTreeCtrl::GetItemImages(Item(doc.l1), &image, nullptr, nullptr);
    // Having lost its current mark, L1 falls back to image 3, which the display-only L2 has too;
    // the overlay tells those two kinds apart.
    EXPECT_EQ(image, 3);
}

TEST_F(LayerTreeTest, SingleItemOperationsFollowTheTable)
{
    Build(55);
    // The table is changed first, because the tree looks the id up there: 9999 is unknown to the
    // table and gets no item.
    const long added = doc.AddLayer("L5", doc.g2);
    EXPECT_EQ(tree->AddLayerItem(added, doc.g2), 1);
    EXPECT_EQ(tree->AddLayerItem(added, doc.g2), 0); // it has one already
    EXPECT_EQ(tree->AddLayerItem(9999, doc.g2), 0);
    EXPECT_EQ(Listing(*tree), Fresh());

    doc.SetLayerState(doc.g1, LayerFeatureStateNotDisplay, 0);
    doc.SetLayerName(doc.l4, CStringFromUtf8("四"));
    // The second argument 1 carries the update to the items below: L2 one level down and the added
    // layer two levels down must both show the group's new state. With 0, as for L4, one item is
    // enough.
    EXPECT_EQ(tree->UpdateLayerItem(doc.g1, 1), 1);
    EXPECT_EQ(tree->UpdateLayerItem(doc.l4, 0), 1);
    EXPECT_EQ(CLayerTreeCtrl::GetItemLayer(Item(doc.l2))->GetLayerState(), LayerFeatureStateNotDisplay);
    EXPECT_EQ(CLayerTreeCtrl::GetItemLayer(Item(added))->GetLayerState(), LayerFeatureStateNotDisplay);
    EXPECT_EQ(Item(doc.l4)->text(0), QStringLiteral("四"));

    // Deleting G2 takes L3 and the added layer with it, so removing its item must drop theirs too.
    // A second removal finds nothing and returns 0.
    ASSERT_EQ(doc.DeleteLayer(doc.g2, 0), 1);
    EXPECT_EQ(tree->RemoveLayerItem(doc.g2), 1);
    EXPECT_EQ(Item(doc.l3), nullptr);
    EXPECT_EQ(Item(added), nullptr);
    EXPECT_EQ(tree->RemoveLayerItem(doc.g2), 0);
    EXPECT_EQ(Listing(*tree), Fresh());
    // An item the table no longer has is not found for an update.
    EXPECT_EQ(tree->UpdateLayerItem(doc.g2, 0), 0);
}

TEST_F(LayerTreeTest, MovesKeepIdsRecordsAndTheTablesOrder)
{
    Build(55);
    // The pointer is kept to show that a move carries the existing item along instead of building
    // a new one for the same id.
    QTreeWidgetItem* l3 = Item(doc.l3);
    // The cases run in turn on one document and one tree, each starting from the last one's
    // result. From L1, G1 { L2, G2 { L3 } }, L4 the second case leads to L1, G2 { L3 }, G1 with L2
    // and L4, and the third puts G2 ahead of L1.
    const struct {
        const char* what;
        std::function<int()> move;
        std::function<int()> follow;
        long moved;
        long parent;
    } cases[] = {
        {"into a group, at the place the table gives",
            [&] { return doc.MoveInLayer(doc.l4, doc.g1, -1, 0); }, [&] { return tree->MoveItemInto(doc.l4, doc.g1); },
            doc.l4, doc.g1},
        {"a group after a layer", [&] { return doc.MoveAfterLayer(doc.g2, doc.l1, 0); },
            [&] { return tree->MoveItemAfter(doc.g2, doc.l1); }, doc.g2, -1},
        {"a group before a layer", [&] { return doc.MoveBeforeLayer(doc.g2, doc.l1, 0); },
            [&] { return tree->MoveItemBefore(doc.g2, doc.l1); }, doc.g2, -1},
        {"into the root", [&] { return doc.MoveInLayer(doc.l2, -1, -1, 0); },
            [&] { return tree->MoveItemInto(doc.l2, -1); }, doc.l2, -1},
    };
    for (const auto& c : cases) {
        // The document must move first, since the tree takes the place among the siblings from the
        // table.
        ASSERT_EQ(c.move(), 1) << c.what;
        EXPECT_EQ(c.follow(), 1) << c.what;
        EXPECT_EQ(Listing(*tree), Fresh()) << c.what;
        ASSERT_NE(Item(c.moved), nullptr) << c.what;
        EXPECT_EQ(Item(c.moved)->parent(), Item(c.parent)) << c.what;
        // The moved group's item keeps its sub-items and their records.
        EXPECT_EQ(Item(doc.l3), l3) << c.what;
        EXPECT_EQ(Item(doc.l3)->parent(), Item(doc.g2)) << c.what;
        EXPECT_EQ(CLayerTreeCtrl::GetItemLayer(l3)->GetLayerName(), CStringFromUtf8("L3")) << c.what;
        EXPECT_TRUE(CLayerTreeCtrl::GetItemLayer(l3)->IsHide()) << c.what;
        // Qt closes an item that is taken out of the tree, so a move has to open the group again.
        EXPECT_TRUE(Item(doc.g2)->isExpanded()) << c.what;
    }
    // L3 lies inside G2, so this move would make a loop and is refused with 0.
    EXPECT_EQ(tree->MoveItemInto(doc.g2, doc.l3), 0); // into its own descendant
    EXPECT_EQ(tree->MoveItemAfter(9999, doc.l1), 0);
}

TEST_F(LayerTreeTest, MergedValuesOfTheLayersBelowAnItem)
{
    Build(55);
    // G1 holds L2 (display only, shown) and L3 (editable, hidden).
    std::unique_ptr<LayerFeature> merged = tree->GetMergedLayer(Item(doc.g1));
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->IsGroup());
    EXPECT_EQ(merged->GetLayerState(), LayerFeatureStateNotUsed);
    EXPECT_FALSE(merged->IsHide());
    EXPECT_TRUE(merged->IsPrintable());
    EXPECT_EQ(merged->GetColorNo(), 1);

    doc.SetLayerColorNo(doc.l3, 5, 0);
    doc.SetLayerHide(doc.l2, 1, 0);
    doc.SetLayerState(doc.l3, LayerFeatureStateDisplayOnly, 0);
    // The items below G1 are renewed before merging again. The earlier result is a separate object
    // owned by the test and must be asked for anew. Colours 1 and 5 now differ and give -1, while
    // the line type is still 1 in both.
    tree->UpdateLayerItem(doc.g1, 1);
    merged = tree->GetMergedLayer(Item(doc.g1));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetLayerState(), LayerFeatureStateDisplayOnly);
    EXPECT_TRUE(merged->IsHide());
    EXPECT_EQ(merged->GetColorNo(), -1);
    EXPECT_EQ(merged->GetLineTypeNo(), 1);

    const long empty = doc.AddLayerGroup("E", -1);
    tree->AddLayerItem(empty, -1);
    // With no layer below the group there is nothing to merge, and the result is null rather than
    // a default record.
    EXPECT_EQ(tree->GetMergedLayer(Item(empty)), nullptr);
}

TEST_F(LayerTreeTest, CheckBoxModeGivesEveryItemABox)
{
    // 0x77 is mode 55 (0x37) with 0x40 added, the bit that gives the boxes.
    Build(0x77);
    for (long id : {-1L, doc.l1, doc.g1, doc.l3})
        EXPECT_EQ(Item(id)->checkState(0), Qt::Unchecked) << id;
    tree->SetCheck(Item(doc.g1), true);
    // The handler is called by hand after the check is set. It passes the check down, through G2
    // to L3, but not up to the root.
    tree->OnItemCheckChanged(Item(doc.g1));
    EXPECT_TRUE(CDragTreeCtrl::GetCheck(Item(doc.l3)));
    EXPECT_FALSE(CDragTreeCtrl::GetCheck(Item(-1)));
}

} // namespace
