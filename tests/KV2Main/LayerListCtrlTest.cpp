// The layer list: its rows, hit tests, tips, thumbnails and counts.
#include "LayerListTestUtil.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OwnerDrawItems.h"
#include "PaneImages.h"

#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using layerlisttest::LayerListFixture;

// The tests lean on one layer tree. The top rows are L1 (row 0), G1 (row 1), L4 (row 2) and G3
// (row 3). G1 holds L2 and the group G2, L3 lies in G2, and G3 holds only the empty group G4. Row
// numbers written as literals depend on this order.
class LayerListTest : public LayerListFixture { };

// The values of a row that FillGroup derives from the document, in a form that can be written as a
// table. In the numeric fields -1 stands for a group whose layers differ or which has none, and
// state 3 does the same for the state.
struct RowValues {
    const char* name;
    int state;
    int colorNo, lineTypeNo, lineWidthNo;
    int hide, print;
    bool group, groupHasLayers, current;
};

// The returned name points into a static string, so a result stays valid only until the next call.
// Two results must not be held and compared side by side.
RowValues Values(const LayerListItem& item)
{
    // Static so that the characters outlive the return; a local string would leave the caller with
    // a dangling pointer.
    static std::string name;
    name = CStringToUtf8(item.m_name);
    return {name.c_str(), item.m_state, item.m_colorNo, item.m_lineTypeNo, item.m_lineWidthNo, item.m_hide, item.m_print,
        item.m_group != FALSE, item.m_groupHasLayers != FALSE, item.m_current != FALSE};
}

// Compares field by field rather than as a whole, so a failure tells which value is off, and the
// wanted name in the message tells which row.
void ExpectRow(const LayerListItem& item, const RowValues& want)
{
    const RowValues got = Values(item);
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.state, want.state) << want.name;
    EXPECT_EQ(got.colorNo, want.colorNo) << want.name;
    EXPECT_EQ(got.lineTypeNo, want.lineTypeNo) << want.name;
    EXPECT_EQ(got.lineWidthNo, want.lineWidthNo) << want.name;
    EXPECT_EQ(got.hide, want.hide) << want.name;
    EXPECT_EQ(got.print, want.print) << want.name;
    EXPECT_EQ(got.group, want.group) << want.name;
    EXPECT_EQ(got.groupHasLayers, want.groupHasLayers) << want.name;
    EXPECT_EQ(got.current, want.current) << want.name;
}

TEST_F(LayerListTest, FillShowsTheGroupsChildrenWithTheirOwnOrMergedValues)
{
    const LayerFeatureTable& table = doc.Table();
    // What the document gives L1 by default is read from the table, not written as literals. L4
    // and the layers in G1 share these values except where the expected rows below say otherwise.
    const int lt = table.GetLayerLineTypeNo(doc.l1);
    const int lw = table.GetLayerLineWidthNo(doc.l1);
    const int c1 = table.GetLayerColorNo(doc.l1);
    const int print = table.IsLayerPrintable(doc.l1) ? 1 : 0;
    list->FillGroup(-1); // the rows afresh, not painted yet
    ASSERT_EQ(list->GetRowCount(), 4);
    const RowValues want[] = {
        {"L1", 0, c1, lt, lw, 0, print, false, false, true},
        // L2 display only, L3 editable and hidden: the state and hide differ, the colour is common,
        // the line types differ.
        {"G1", 3, 3, -1, lw, -1, print, true, true, false},
        {"L4", 2, 5, lt, lw, 0, print, false, false, false},
        // Only an empty group inside: nothing to show.
        {"G3", 3, -1, -1, -1, -1, -1, true, false, false},
    };
    for (int row = 0; row < 4; ++row)
        ExpectRow(*list->GetRow(row), want[row]);
    // Only a layer takes a display order from the table; a group row holds -1.
    EXPECT_EQ(list->GetRow(0)->m_displayOrder, table.GetLayerDisplayOrder(doc.l1));
    EXPECT_EQ(list->GetRow(1)->m_displayOrder, -1);
    // The count and the thumbnail are made on demand, so a row that was just filled has the count
    // -1 and a stale thumbnail.
    EXPECT_EQ(list->GetRow(2)->m_featureCount, -1);
    EXPECT_TRUE(list->GetRow(2)->m_thumbnailStale);

    // Inside G1; then ids that are no group change nothing.
    ASSERT_EQ(list->FillGroup(doc.g1), 1);
    EXPECT_EQ(list->GetShownGroup(), doc.g1);
    ASSERT_EQ(list->GetRowCount(), 2);
    // G1 merges what these two rows show: line type 2 against the default gives -1, hide 0 against
    // 1 gives -1, and the common colour 3 stays 3. G2's row carries the values of L3, its one
    // layer.
    ExpectRow(*list->GetRow(0), {"L2", 1, 3, 2, lw, 0, print, false, false, false});
    ExpectRow(*list->GetRow(1), {"G2", 0, 3, lt, lw, 1, print, true, true, false});
    // A refused id returns 0 and leaves both the rows and the shown group as they were, so a
    // caller can go on using the list after a failed fill.
    EXPECT_EQ(list->FillGroup(doc.l1), 0);
    EXPECT_EQ(list->FillGroup(12345), 0);
    EXPECT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetShownGroup(), doc.g1);
    // A control that was never connected to a document has nothing to fill from and returns 0 even
    // for the top level.
    CLayerListCtrl orphan;
    EXPECT_EQ(orphan.FillGroup(-1), 0);
}

TEST_F(LayerListTest, TheCurrentRowIsBoldWithTheMarker)
{
    // With nothing selected, no row is painted with a selection background, which the pixel
    // comparison below would count as ink.
    list->SelectLayers(CDWordArray());
    treetest::Pump();
    const QImage shot = Viewport()->grab().toImage();
    // The ground colour is taken one pixel to the left of row 0's marker area and used for all the
    // rows. A row painted on another ground would count as inked everywhere.
    const QColor ground = shot.pixelColor(list->GetPartRect(0, CLayerListCtrl::HitMarker).topLeft() + QPoint(-1, 0));
    // Counts the pixels of the row's marker area that differ from the ground. The widget's
    // coordinates are used directly on the grabbed image, which holds at a device pixel ratio of
    // 1.
    auto inked = [&](int row) {
        const QRect marker = list->GetPartRect(row, CLayerListCtrl::HitMarker);
        int count = 0;
        for (int y = marker.top(); y <= marker.bottom(); ++y)
            for (int x = marker.left(); x <= marker.right(); ++x)
                count += shot.pixelColor(x, y) != ground ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(RowOf(doc.l1)), 10);
    EXPECT_EQ(inked(RowOf(doc.l4)), 0); // a layer that is not current has no marker
    EXPECT_GT(inked(RowOf(doc.g1)), 10); // a group shows its icon there
    const int nameWidth = list->GetPartRect(RowOf(doc.l1), CLayerListCtrl::HitName).width();
    // The hit area of the current row's name must be measured with the bold font it is painted in,
    // plus 2 pixels. With the normal font the end of the name would fall outside the area.
    EXPECT_EQ(nameWidth, QFontMetrics(list->GetBoldFont()).horizontalAdvance("L1") + 2);
    EXPECT_TRUE(list->GetBoldFont().bold());
}

TEST_F(LayerListTest, UpdateRemoveAndMarkCurrentActOnTheNamedRow)
{
    // A copy, so the changes below do not reach the list until UpdateRow hands them over.
    LayerListItem values = *list->GetRow(RowOf(doc.l4));
    values.m_name = CStringFromUtf8("L4x");
    values.m_state = 0;
    values.m_colorNo = 7;
    values.m_hide = 1;
    values.m_current = TRUE; // not taken: only MarkCurrent sets it
    EXPECT_EQ(list->UpdateRow(doc.l4, values), 1);
    const LayerListItem& updated = *list->GetRow(2);
    EXPECT_EQ(CStringToUtf8(updated.m_name), "L4x");
    EXPECT_EQ(updated.m_colorNo, 7);
    EXPECT_EQ(updated.m_hide, 1);
    EXPECT_EQ(updated.m_displayOrder, -1);
    EXPECT_FALSE(updated.m_current);
    // The return value tells whether the id has a row in the group shown. An id without one
    // returns 0, and the values must not land on another row.
    EXPECT_EQ(list->UpdateRow(doc.l2, values), 0); // L2 is inside G1: no row here
    EXPECT_EQ(CStringToUtf8(list->GetRow(2)->m_name), "L4x");

    // Back to the document's values.
    EXPECT_EQ(list->RefreshRowOf(doc.l4), 1);
    EXPECT_EQ(CStringToUtf8(list->GetRow(2)->m_name), "L4");
    EXPECT_EQ(list->GetRow(2)->m_colorNo, 5);

    // Marking L4 also takes the mark from L1, so at most one row is current.
    EXPECT_NE(list->MarkCurrent(doc.l4), 0);
    EXPECT_FALSE(list->GetRow(0)->m_current);
    EXPECT_TRUE(list->GetRow(2)->m_current);
    // L2 has no row here, so the result is 0, yet the old mark is still removed. That is the right
    // picture when the current layer lies inside a group: none of the rows shown is current.
    EXPECT_EQ(list->MarkCurrent(doc.l2), 0);
    for (int row = 0; row < list->GetRowCount(); ++row)
        EXPECT_FALSE(list->GetRow(row)->m_current) << row;

    // The second removal finds no row and returns 0. L4 moves up from row 2 to row 1, so row
    // numbers kept from before a removal are out of date.
    EXPECT_EQ(list->RemoveRow(doc.g1), 1);
    EXPECT_EQ(list->RemoveRow(doc.g1), 0);
    EXPECT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->GetLayerId(1), doc.l4);
    // With three rows left, 3 is just past the end; the lookup answers -1 instead of failing.
    EXPECT_EQ(list->GetLayerId(3), -1);
    EXPECT_EQ(list->FindRow(doc.g1), -1);

    // Appending makes the row afresh from the document.
    EXPECT_EQ(list->AppendRowOf(doc.g1), 3);
    EXPECT_EQ(list->GetRow(3)->m_state, 3);
    EXPECT_TRUE(list->GetRow(3)->m_groupHasLayers);
    EXPECT_EQ(list->AppendRowOf(999), -1);
}

TEST_F(LayerListTest, StaleMarksAndCountResetsReachEveryRow)
{
    list->SetIconView();
    for (int row = 0; row < list->GetRowCount(); ++row) {
        // Asking for the thumbnail renders it and clears the stale mark, so the marks checked
        // further down come from MarkThumbnailsStale and not from the fill.
        list->GetThumbnail(row);
        // The fixture counts 10 plus the id for a layer, hence at least 10 in rows 0 and 2. Rows 1
        // and 3 are groups, for which -1 is accepted.
        EXPECT_GE(list->GetFeatureCount(row), row == 1 || row == 3 ? -1 : 10) << row;
    }
    list->MarkThumbnailsStale();
    list->ResetFeatureCounts();
    for (int row = 0; row < list->GetRowCount(); ++row) {
        EXPECT_TRUE(list->GetRow(row)->m_thumbnailStale) << row;
        EXPECT_EQ(list->GetRow(row)->m_featureCount, -1) << row;
    }
}

TEST_F(LayerListTest, ColumnWidthsAreTakenOnlyAsEight)
{
    CDWordArray widths;
    list->GetColumnWidths(widths);
    ASSERT_EQ(widths.GetSize(), 8);
    const DWORD defaults[] = {150, 50, 50, 70, 50, 70, 50, 70};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(widths[i], defaults[i]) << i;
    // None, one too few and one too many are all refused with 0. A stored set of widths is taken
    // whole or not at all.
    for (int count : {0, 7, 9}) {
        CDWordArray wrong;
        for (int i = 0; i < count; ++i)
            wrong.Add(40);
        EXPECT_EQ(list->SetColumnWidths(wrong), 0) << count;
    }
    CDWordArray eight;
    // The widths become 60 to 67, each different, so a value that reached the wrong column would
    // show: column 7 must be 67.
    for (int i = 0; i < 8; ++i)
        eight.Add(static_cast<DWORD>(60 + i));
    EXPECT_EQ(list->SetColumnWidths(eight), 1);
    EXPECT_EQ(list->GetReportView()->header()->sectionSize(7), 67);
    list->GetColumnWidths(widths);
    EXPECT_EQ(widths[0], 60u);
}

TEST_F(LayerListTest, ReportHitTestsFindThePartsWhereTheColumnsPutThem)
{
    // Column edges with the default widths, unscrolled.
    const int edge[] = {0, 150, 200, 250, 320, 370, 440, 490, 560};
    const QRect row = list->GetItemRect(0);
    const int y = row.center().y();
    // One row of expectations for each part, with points that miss a part inside its own column as
    // well: only the icon, the box or the name is hit, not the whole cell.
    const struct {
        int x;
        int part;
    } cases[] = {
        {edge[0] + 10, CLayerListCtrl::HitMarker},
        {edge[0] + CLayerListCtrl::MarkerAreaWidth + 3, CLayerListCtrl::HitName},
        {edge[0] + 120, CLayerListCtrl::HitNone}, // past the short name
        {edge[1] + 5, CLayerListCtrl::HitState},
        {edge[1] + 30, CLayerListCtrl::HitNone}, // the state text
        {(edge[2] + edge[3]) / 2, CLayerListCtrl::HitHide},
        {edge[2] + 3, CLayerListCtrl::HitNone}, // beside the box
        {(edge[3] + edge[4]) / 2, CLayerListCtrl::HitColor},
        {(edge[4] + edge[5]) / 2, CLayerListCtrl::HitLineType},
        {(edge[5] + edge[6]) / 2, CLayerListCtrl::HitLineWidth},
        {(edge[6] + edge[7]) / 2, CLayerListCtrl::HitPrint},
        {(edge[7] + edge[8]) / 2, CLayerListCtrl::HitNone},
        {edge[8] + 40, CLayerListCtrl::HitNone},
    };
    for (const auto& c : cases) {
        // Reset for every case, so a HitTest that left the part unwritten could not pass with the
        // value of the case before.
        int part = -2;
        const int hit = list->HitTest(QPoint(c.x, y), &part);
        EXPECT_EQ(part, c.part) << c.x;
        // The row is reported only together with a part. A point at the height of row 0 that hits
        // no part still gives -1.
        EXPECT_EQ(hit, c.part == CLayerListCtrl::HitNone ? -1 : 0) << c.x;
    }
    // The second row, and below the last one.
    int part = -2;
    EXPECT_EQ(list->HitTest(QPoint(edge[1] + 5, list->GetItemRect(1).center().y()), &part), 1);
    EXPECT_EQ(part, CLayerListCtrl::HitState);
    EXPECT_EQ(list->HitTest(QPoint(edge[1] + 5, list->GetItemRect(3).bottom() + 20), &part), -1);
    // FindRowAt answers another question than HitTest: below the last row it gives the nearest row
    // above, 3, where HitTest gives -1.
    EXPECT_EQ(list->FindRowAt(QPoint(edge[1] + 5, list->GetItemRect(3).bottom() + 20)), 3);
}

TEST_F(LayerListTest, IconHitTestsFindTheLabelTheStateIconAndTheNearestItemAbove)
{
    for (int kind : {CLayerListCtrl::ViewIcon, CLayerListCtrl::ViewStrip}) {
        if (kind == CLayerListCtrl::ViewIcon)
            list->SetIconView();
        else
            list->SetStripView();
        treetest::Pump();
        const int row = RowOf(doc.l4);
        const QRect label = list->GetLabelRect(row);
        const QRect item = list->GetItemRect(row);
        ASSERT_TRUE(item.contains(label)) << kind;
        int part = -2;
        EXPECT_EQ(list->HitTest(label.center(), &part), row) << kind;
        EXPECT_EQ(part, CLayerListCtrl::HitName);
        // The state icon stands to the left of the label, starting IconStateOffset before it; 8
        // pixels further in lies within the icon.
        const QPoint state(label.left() - CLayerListCtrl::IconStateOffset + 8, label.center().y());
        EXPECT_EQ(list->HitTest(state, &part), row) << kind;
        EXPECT_EQ(part, CLayerListCtrl::HitState);
        EXPECT_EQ(list->HitTest(item.center(), &part), -1) << kind; // the thumbnail itself
        EXPECT_EQ(part, CLayerListCtrl::HitNone);
        // Under the last item: the nearest one above.
        const QRect last = list->GetItemRect(list->GetRowCount() - 1);
        EXPECT_EQ(list->FindRowAt(QPoint(last.center().x(), last.bottom() + 30)), list->GetRowCount() - 1) << kind;
        // Only items above the point count. Just over the top edge of L4's item there is none, so
        // the answer is -1 and not the item right below.
        EXPECT_EQ(list->FindRowAt(QPoint(item.center().x(), item.top() - 3)), -1) << kind;
    }
    // The strip holds every item in one row.
    EXPECT_EQ(list->GetItemRect(0).top(), list->GetItemRect(3).top());
}

TEST_F(LayerListTest, TipsOfLayersAndGroups)
{
    const LayerFeatureTable& table = doc.Table();
    CString colorName = doc.GetColorFeatureTable()->GetColorName(5);
    CString lineTypeName;
    doc.GetLineTypeFeatureTable()->GetLineTypeName(table.GetLayerLineTypeNo(doc.l4), lineTypeName);
    CString width;
    width.Format("%.2f", doc.GetLineWidthFeatureTable()->GetLineWidth(table.GetLayerLineWidthNo(doc.l4)));
    // Names, width and the print flag come from the document's tables, while the captions, their
    // order and the colour number 5 are fixed here. The count is the fixture's 10 plus the id.
    const std::string l4 = "状態: 非表示\n色: 5 " + CStringToUtf8(colorName) + "\n線種: " + CStringToUtf8(lineTypeName)
        + "\n線幅: " + CStringToUtf8(width) + "\n印刷: " + (table.IsLayerPrintable(doc.l4) ? "する" : "しない")
        + "\n図形数: " + std::to_string(10 + doc.l4);
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(RowOf(doc.l4))), l4);
    EXPECT_EQ(list->GetRow(RowOf(doc.l4))->m_featureCount, 10 + doc.l4); // counted for the tip and kept

    // A group's tip names its direct children only, groups before layers: L3 is inside G2 and is
    // not listed. A kind without children gets no line, as G3 shows next.
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(RowOf(doc.g1))), "レイヤグループ: G2\nレイヤ: L2");
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(RowOf(g3))), "レイヤグループ: G4");
    // Inside G3 the only row is G4, which has no children at all and so gets the text for an empty
    // group. Row 5 does not exist and gives an empty tip.
    list->FillGroup(g3);
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(0)), "レイヤグループは空です");
    EXPECT_EQ(CStringToUtf8(list->GetInfoTip(5)), "");
}

TEST_F(LayerListTest, LongTipLinesAreCutAfterTheirLastWholeCharacter)
{
    // "レイヤ: " is 8 bytes and "a" one more, so the 28th double-byte character would hold bytes 63
    // and 64: the line stops before it.
    const long group = doc.AddLayerGroup("Long", -1);
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "あ";
    // The name takes 1 + 30 * 2 = 61 bytes, 69 with the prefix, so the line passes the limit of 64
    // bytes. The conversion is needed because the document keeps names in the double-byte code
    // page, where the cut is counted.
    doc.AddLayer(CStringFromUtf8("a" + wide).GetString(), group);
    for (int i = 0; i < 8; ++i)
        doc.AddLayerGroup(("Group" + std::to_string(i)).c_str(), group);
    list->FillGroup(-1);
    const std::string tip = CStringToUtf8(list->GetInfoTip(RowOf(group)));
    std::string kept;
    for (int i = 0; i < 27; ++i)
        kept += "あ";
    // The group line is plain ASCII after its 16-byte prefix: cut at exactly 64 bytes.
    std::string groups = "Group0, Group1, Group2, Group3, Group4, Group5, Group6, Group7";
    // The names alone take 8 * 6 + 7 * 2 = 62 bytes. After the 16-byte prefix 48 are left, which
    // is six times "GroupN, ", so the shown line ends with "Group5, ..." and the separator stays.
    const std::string groupLine = CStringToUtf8(CStringFromUtf8(("レイヤグループ: " + groups).c_str()).Left(64)) + "...";
    EXPECT_EQ(tip, groupLine + "\nレイヤ: a" + kept + "...");
    // Confirms the arithmetic: 8 + 1 + 27 * 2 = 63. One more character would make 65.
    EXPECT_EQ(CStringFromUtf8(("レイヤ: a" + kept).c_str()).GetLength(), 63);
}

TEST_F(LayerListTest, ThumbnailsAreRenderedOnceForTheRowsPainted)
{
    list->SetThumbnailRange(2);
    list->SetIconView();
    // The rows are painted more than once here. A second paint must find the thumbnails made and
    // ask for no further image, or the lists below would hold more than three entries.
    host->repaint();
    treetest::Pump();
    Viewport()->repaint();
    // Each row once; the layers of G1 at any depth; G3 holds no layer and asks for no image.
    const std::vector<std::vector<long>> expected = {{doc.l1}, {doc.l2, doc.l3}, {doc.l4}};
    EXPECT_EQ(list->images, expected);
    EXPECT_EQ(list->imageRanges, (std::vector<int>{2, 2, 2}));
    // G3 is no longer stale either, although no image was asked for it; otherwise it would be made
    // again at every paint.
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list->GetRow(row)->m_thumbnailStale) << row;

    // The group's picture: the folder over the ground, framed grey.
    const QImage group = list->GetThumbnail(RowOf(doc.g1)).toImage();
    const QImage layer = list->GetThumbnail(RowOf(doc.l1)).toImage();
    ASSERT_EQ(group.size(), QSize(128, 128));
    for (const QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127), QPoint(64, 127)}) {
        EXPECT_EQ(group.pixel(corner), 0xFF808080u) << corner.x() << "," << corner.y();
        EXPECT_EQ(layer.pixel(corner), 0xFF808080u) << corner.x() << "," << corner.y();
    }
    // The same point in both pictures: white in the layer's, covered by the folder in the group's.
    EXPECT_EQ(layer.pixel(64, 80), 0xFFFFFFFFu);
    EXPECT_NE(group.pixel(64, 80), 0xFFFFFFFFu);
    ASSERT_FALSE(LoadPaneBitmap(IDB_LAYER_FOLDER).isNull());

    // Stale thumbnails are made again at the next paint, in the range's type.
    list->images.clear();
    list->imageRanges.clear();
    // Setting another range marks the thumbnails stale. The value passed on when rendering is not
    // the one set here: range 0 arrives as 1, while range 2 arrived as 2.
    list->SetThumbnailRange(0);
    Viewport()->repaint();
    EXPECT_EQ(list->images, expected);
    EXPECT_EQ(list->imageRanges, (std::vector<int>{1, 1, 1}));
    // A different background marks them stale, the same one does not.
    list->images.clear();
    list->SetThumbnailBackColor(0xFFFFFF);
    Viewport()->repaint();
    EXPECT_TRUE(list->images.empty());
    list->SetThumbnailBackColor(0x000000);
    Viewport()->repaint();
    EXPECT_EQ(list->images.size(), 3u);
    // A group without layers still gets a picture, so the new ground must show in it too. The
    // point (3, 3) lies inside the grey frame.
    EXPECT_EQ(list->GetThumbnail(RowOf(g3)).toImage().pixel(3, 3), 0xFF000000u);
}

TEST_F(LayerListTest, OnlyThePaintedRowsAreRenderedAndCounted)
{
    // The strip shows the first items only.
    host->resize(200, 300);
    list->setGeometry(0, 0, 200, 300);
    list->SetStripView();
    treetest::Pump();
    Viewport()->repaint();
    ASSERT_FALSE(list->images.empty());
    // Compares the whole id list: L4's own image would be asked for as a list holding just L4.
    for (const auto& ids : list->images)
        EXPECT_NE(ids, std::vector<long>{doc.l4});
    EXPECT_TRUE(list->GetRow(RowOf(doc.l4))->m_thumbnailStale);

    // The report paints two rows: those two are counted, once.
    host->resize(900, 300);
    list->setGeometry(0, 0, 900, 300);
    list->SetReportView();
    QTreeView* report = list->GetReportView();
    // The height ends at the bottom of row 1. Since bottom() is the last pixel inside a rectangle,
    // the viewport is one pixel short of that row's full height, and no part of row 2 is painted.
    list->setGeometry(0, 0, 900, report->header()->height() + list->GetItemRect(1).bottom() + 2 * report->frameWidth());
    treetest::Pump();
    // Resizing and changing the view may already have painted and counted, so the counts and the
    // log both start afresh.
    list->ResetFeatureCounts();
    list->counted.clear();
    Viewport()->repaint();
    Viewport()->repaint();
    // The other painted row is G1, a group, which asks for no count. The second repaint uses the
    // count kept in the row, so L1 appears once.
    EXPECT_EQ(list->counted, (std::vector<long>{doc.l1}));
    list->ResetFeatureCounts();
    Viewport()->repaint();
    EXPECT_EQ(list->counted, (std::vector<long>{doc.l1, doc.l1}));
    EXPECT_EQ(list->GetRow(RowOf(doc.l4))->m_featureCount, -1);
}

TEST_F(LayerListTest, TheLineWidthColumnShowsEveryWidthWholeAtItsDefaultWidth)
{
    // The current layer's row is bold, the widest way a row is written.
    QFont bold = list->font();
    bold.setBold(true);
    const QtOwnerDrawTextMetrics metrics(bold);
    const LineWidthFeatureTable* widths = doc.GetLineWidthFeatureTable();
    ASSERT_NE(widths, nullptr);
    ASSERT_GT(widths->GetLineWidthSize(), 1);
    // Column 5 is 70 pixels wide by default; the text gets the cell less one pixel on each side.
    const QRect cell = list->GetCellRect(0, 5).adjusted(1, 1, -1, -1);
    OwnerDrawFlags flags; // as the list writes the cell: the number, no unit
    flags.showNumber = true;
    flags.showName = false;
    // Starts at 1, as entry 0 is not a width that can be chosen.
    for (int number = 1; number < widths->GetLineWidthSize(); ++number) {
        const OwnerDrawItemLayout layout
            = LayoutLineWidthItem(metrics, cell, number, widths->GetLineWidthFeature(static_cast<short>(number)), flags);
        // The layout may split the item into several texts. Joined, they must give the full
        // string, so a text shortened to fit the cell makes the comparison fail.
        QString shown;
        for (const OwnerDrawText& text : layout.texts)
            shown += text.text;
        EXPECT_EQ(shown.toStdString(),
            QString::asprintf("%d: %.2f", number, widths->GetLineWidth(static_cast<short>(number))).toStdString());
    }
}

TEST_F(LayerListTest, ADividerDoubleClickFitsTheColumnToItsTexts)
{
    const long wide = doc.AddLayer("A layer with a rather long name indeed", -1);
    list->FillGroup(-1);
    QHeaderView* header = list->GetReportView()->header();
    // The header's own signal stands in for the mouse, so the test does not depend on how wide the
    // divider's grip is.
    emit header->sectionHandleDoubleClicked(0);
    treetest::Pump();
    const QFontMetrics metrics(list->font());
    const int name = metrics.horizontalAdvance(ToQString(doc.Table().GetLayerName(wide)));
    // Fitting means wider than the name plus 16 pixels, but by no more than twice the widest
    // character. The upper bound catches a column that merely became very wide.
    EXPECT_GT(header->sectionSize(0), name + 16);
    EXPECT_LT(header->sectionSize(0), name + 16 + 2 * metrics.maxWidth() + 1);
    CDWordArray widths;
    list->GetColumnWidths(widths);
    // The stored widths must follow the header, since they are what GetColumnWidths hands out, and
    // the owner is told once.
    EXPECT_EQ(static_cast<int>(widths[0]), header->sectionSize(0));
    EXPECT_EQ(owner.Take(), (std::vector<std::string>{"columns"}));
    // The state column fits its longest text.
    EXPECT_GE(list->GetAutoSizeWidth(1), metrics.horizontalAdvance(QString::fromUtf8("非表示")) + 16);
}

} // namespace
