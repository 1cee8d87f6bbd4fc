// The selection filter commands replayed over a document, and the conditional selection sheet
// worked through its pages' controls.
#include "CannedDialogService.h"
#include "DrawCommandTestUtil.h"

#include "CDrawingTreeCtrl.h"
#include "CFeatureSelectionPropertySheet.h"
#include "CLayerTreeCtrl.h"
#include "Circle2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "SelectionFilter.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <set>
#include <vector>

using namespace drawcommandtest;

namespace {

// The ids that go to Start and ExecuteCommand; the first opens the sheet, the second turns the
// document's filter on or off without it.
enum : UINT {
    kEditFilterId = 34132,
    kSwitchFilterId = 34131,
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Copies the texts out in row order, because the list belongs to a sheet and the comparisons come
// after the sheet has closed.
QStringList RowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Adds to the drawing command fixture a way to work the sheet while it is modal. The tests look at
// the filter stored in the document afterwards.
class SelectionFilterCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    int AddStyledLine(short color, short lineType, short lineWidth)
    {
        const int id = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        // The attributes are set on a copy that is then written back under the same id, so the
        // change goes through the document's own update.
        std::unique_ptr<Feature2dBase> copy(doc.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts));
        copy->SetColorNo(color);
        copy->SetLineTypeNo(lineType);
        copy->SetLineWidthNo(lineWidth);
        EXPECT_GT(doc.UpdateFeature(id, copy.get(), 0, Feature2dBase::CopyAllParts), 0);
        return id;
    }
    /// Runs 613; the sheet opens and `work` drives it; `ok` presses OK at the end.
    void Edit(const std::function<void(CFeatureSelectionPropertySheet&)>& work, bool ok = true)
    {
        opened = 0;
        // The handler stays installed after this function returns, so it holds `work` and `ok` by
        // value. It runs inside the Start call below, which is why a test can read its results
        // right after Edit.
        dialogs.onModal = [this, work, ok](QDialog* shown) {
            auto* sheet = dynamic_cast<CFeatureSelectionPropertySheet*>(shown);
            if (sheet == nullptr)
                return 0;
            // Lets a test tell a sheet that opened once from one that never came up, in which case
            // the checks inside `work` would not have run at all.
            ++opened;
            caption = sheet->windowTitle();
            // Shown before `work` runs, since isVisible() is false for the controls of a window
            // that is not shown.
            sheet->show();
            work(*sheet);
            if (ok)
                sheet->accept();
            else
                sheet->reject();
            return sheet->result();
        };
        Start(kEditFilterId);
    }
    /// Opens a page's tab, so that it fills its rows.
    static void Visit(CFeatureSelectionPropertySheet& sheet, int page) { sheet.GetTabs()->setCurrentIndex(page); }
    // Fetched from the document on each call, so a check after Edit sees the filter as OK left it.
    const SelectionFilter& Filter() const { return *doc.GetSelectionFilter(); }

    int opened = 0;
    QString caption;
};

TEST_F(SelectionFilterCommandTest, SwitchingTwiceRestoresTheStateWithoutUndo)
{
    const int steps = UndoSteps();
    // A new document starts with the filter off, so the first switch gives 1 and the second 0.
    for (const int expected : {1, 0}) {
        ASSERT_EQ(manager->ExecuteCommand(kSwitchFilterId), 1);
        EXPECT_EQ(doc.GetSelectionFilterMode(), expected);
        EXPECT_EQ(Top(), nullptr);
    }
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(SelectionFilterCommandTest, OkReplacesTheFilterAndCancelChangesNothing)
{
    AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // Starts with the opposite of the expected value, so the check below fails if the sheet never
    // opens.
    bool boxShown = false;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        boxShown = sheet.GetEnableBox()->isVisible();
        EXPECT_FALSE(sheet.GetEnableBox()->isChecked());
        sheet.GetEnableBox()->click();
        // Row 1 stands for a single bit, 1 << 1, hence the mask 0x2 below.
        sheet.FeaturePage().SetRowCheck(1, true);
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(caption, U("図形の条件選択"));
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(Filter().GetSelectionFilterMode(), 1);
    EXPECT_EQ(Filter().GetFeatureFilter()->GetFeatureFilter(), 0x2ul);
    EXPECT_EQ(Top(), nullptr);

    // Unchecks the box and adds a row, then cancels. If any of it were stored, the mode would be 0
    // and the mask would no longer be 0x2.
    Edit([](CFeatureSelectionPropertySheet& sheet) {
        sheet.GetEnableBox()->click();
        sheet.FeaturePage().SetRowCheck(0, true);
    },
        false);
    EXPECT_EQ(Filter().GetSelectionFilterMode(), 1);
    EXPECT_EQ(Filter().GetFeatureFilter()->GetFeatureFilter(), 0x2ul);
}

TEST_F(SelectionFilterCommandTest, TheKindRowsGiveTheirMasks)
{
    struct Case {
        std::vector<int> rows;
        unsigned long mask;
    };
    // 円/円弧 is row 5, 寸法 row 10.
    for (const Case& c : {Case{{5}, 0x18}, Case{{}, 0}, Case{{5, 10}, 0x7E0018}}) {
        Edit([&](CFeatureSelectionPropertySheet& sheet) {
            EXPECT_EQ(sheet.FeaturePage().GetList()->count(), 16);
            // The sheet opens with the checks of the round before, so they are cleared first;
            // without this row 5 would still be set in the empty case.
            sheet.FeaturePage().OnClear();
            for (int row : c.rows)
                sheet.FeaturePage().SetRowCheck(row, true);
        });
        EXPECT_EQ(Filter().GetFeatureFilter()->GetFeatureFilter(), c.mask) << c.rows.size();
    }
    // Loaded back, a row is checked when the mask has any of its bits.
    std::vector<bool> checks;
    Edit([&](CFeatureSelectionPropertySheet& sheet) { checks = sheet.FeaturePage().GetChecks(); });
    ASSERT_EQ(checks.size(), 16u);
    // The last round stored rows 5 and 10, so exactly these two must come back checked.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(checks[static_cast<size_t>(i)], i == 5 || i == 10) << i;
}

TEST_F(SelectionFilterCommandTest, ADocumentWithoutFeaturesShowsTheNumberListsEmptyAndDisabled)
{
    Edit([](CFeatureSelectionPropertySheet& sheet) {
        for (int page : {CFeatureSelectionPropertySheet::PageColor, CFeatureSelectionPropertySheet::PageLineType,
                 CFeatureSelectionPropertySheet::PageLineWidth}) {
            // The rows are filled when the tab opens, so an unvisited page would have an empty
            // list whatever the document holds.
            Visit(sheet, page);
            auto& list = static_cast<CFeatureSelectionListPage&>(*sheet.GetPage(page));
            EXPECT_EQ(list.GetList()->count(), 0) << page;
            EXPECT_FALSE(list.GetList()->isEnabled()) << page;
            EXPECT_FALSE(list.GetSelectAllButton()->isEnabled()) << page;
            EXPECT_FALSE(list.GetClearButton()->isEnabled()) << page;
        }
    });
    // The sheet closed with OK after all three pages had been visited, and empty lists must leave
    // empty conditions.
    EXPECT_NE(Filter().GetColorFilter()->IsFilterEmpty(), 0);
    EXPECT_NE(Filter().GetLineTypeFilter()->IsFilterEmpty(), 0);
    EXPECT_NE(Filter().GetLineWidthFilter()->IsFilterEmpty(), 0);
}

TEST_F(SelectionFilterCommandTest, SelectingAllLayersListsEveryLayerAndNoGroup)
{
    const long group = doc.AddLayerGroup("G", -1);
    // One layer inside the group, next to the fixture's own layer outside it, so that both levels
    // of the tree are covered.
    const long inner = doc.AddLayer(group, "B", LayerFeatureStateEditable);
    Edit([](CFeatureSelectionPropertySheet& sheet) {
        Visit(sheet, CFeatureSelectionPropertySheet::PageLayer);
        // The tree, built while the tabs switched, paints.
        EXPECT_TRUE(sheet.LayerPage().GetTree()->updatesEnabled());
        sheet.LayerPage().GetSelectAllButton()->click();
    });
    std::set<long> ids;
    const SelectionLayerFilter& layers = *Filter().GetLayerFilter();
    for (int i = 0; i < layers.GetLayerFilterCount(); ++i)
        ids.insert(layers.GetLayerFilter(i));
    EXPECT_EQ(ids.count(group), 0u);
    // The root of the tree has the id -1. Like the group it can be checked, but it must not be
    // stored as a layer.
    EXPECT_EQ(ids.count(-1), 0u);
    EXPECT_EQ(ids.count(inner), 1u);
    EXPECT_EQ(ids.count(layer), 1u);
    // The set drops duplicates, so equal sizes mean that no layer was stored twice.
    EXPECT_EQ(static_cast<int>(ids.size()), layers.GetLayerFilterCount());

    // Loaded back, the group and the root are checked because all below them are.
    bool groupChecked = false;
    bool rootChecked = false;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        Visit(sheet, CFeatureSelectionPropertySheet::PageLayer);
        CLayerTreeCtrl& tree = *sheet.LayerPage().GetTree();
        // Read into a local while the sheet is open, because the tree goes with it. This run only
        // looks, so it ends with Cancel.
        groupChecked = CDragTreeCtrl::GetCheck(tree.FindItemByLayerId(group));
        rootChecked = CDragTreeCtrl::GetCheck(tree.FindItemByLayerId(-1));
    },
        false);
    EXPECT_TRUE(groupChecked);
    EXPECT_TRUE(rootChecked);
}

TEST_F(SelectionFilterCommandTest, TheDrawingPageListsThePaperAndPartDrawings)
{
    const int part = doc.AddPartDrawingFeature("P");
    ASSERT_GT(part, 0);
    SelectionFilter filter;
    SelectionDrawingFilter drawings;
    drawings.AddDrawingFilter(part);
    filter.SetDrawingFilter(drawings);
    // The filter names the part only, so the tree opens with the part checked, the paper unchecked
    // and the root unchecked, as not all below it are checked.
    doc.SetSelectionFilter(&filter);
    bool rootChecked = true;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        Visit(sheet, CFeatureSelectionPropertySheet::PageDrawing);
        CDrawingTreeCtrl& tree = *sheet.DrawingPage().GetTree();
        EXPECT_TRUE(tree.updatesEnabled());
        EXPECT_TRUE(CDragTreeCtrl::GetCheck(tree.FindItem(part)));
        EXPECT_FALSE(CDragTreeCtrl::GetCheck(tree.FindItem(paper->GetDrawingID())));
        rootChecked = CDragTreeCtrl::GetCheck(tree.topLevelItem(0));
        sheet.DrawingPage().OnSelectAll();
    });
    EXPECT_FALSE(rootChecked);
    const SelectionDrawingFilter& stored = *Filter().GetDrawingFilter();
    // Selecting all stores the two drawings; the root row adds no entry of its own.
    ASSERT_EQ(stored.GetDrawingFilterCount(), 2);
    EXPECT_NE(stored.IsExistDrawingFilter(paper->GetDrawingID()), 0);
    EXPECT_NE(stored.IsExistDrawingFilter(part), 0);
}

TEST_F(SelectionFilterCommandTest, AnUnusedColourIsDroppedOnlyWhenItsPageWasShown)
{
    AddStyledLine(5, 1, 1);
    AddStyledLine(2, 1, 1);
    struct Case {
        bool visit;
        int keeps3;
    };
    // Colour 3 is in the filter but no line uses it. A page never opened leaves its condition as
    // it was; an opened one lists just the colours in use, so OK finds no row for 3 and drops it.
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SelectionFilter filter;
        SelectionColorFilter colors;
        colors.SetColorFilter(3, 1);
        colors.SetColorFilter(5, 1);
        filter.SetColorFilter(colors);
        // Set again for each round, because OK in the round before has replaced the filter.
        doc.SetSelectionFilter(&filter);
        QStringList rows;
        Edit([&](CFeatureSelectionPropertySheet& sheet) {
            if (c.visit)
                Visit(sheet, CFeatureSelectionPropertySheet::PageColor);
            rows = RowTexts(*sheet.ColorPage().GetList());
        });
        EXPECT_EQ(Filter().GetColorFilter()->GetColorFilter(3), c.keeps3) << c.visit;
        EXPECT_EQ(Filter().GetColorFilter()->GetColorFilter(5), 1) << c.visit;
        // Colour 2 is used by a line but was never checked; having a row does not make it a
        // condition.
        EXPECT_EQ(Filter().GetColorFilter()->GetColorFilter(2), 0) << c.visit;
        if (c.visit) {
            // By number; one row per number used.
            EXPECT_TRUE(rows.indexOf(QStringLiteral("2")) >= 0 && rows.indexOf(QStringLiteral("2")) < rows.indexOf(QStringLiteral("5")))
                << rows.join(QLatin1Char(',')).toStdString();
            // indexOf gives -1 when there is no such row.
            EXPECT_EQ(rows.indexOf(QStringLiteral("3")), -1);
        }
    }
}

TEST_F(SelectionFilterCommandTest, LineTypeAndWidthRowsShowTheNumberAndTheTable)
{
    AddStyledLine(1, 2, 3);
    QStringList types;
    QStringList widths;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        Visit(sheet, CFeatureSelectionPropertySheet::PageLineType);
        Visit(sheet, CFeatureSelectionPropertySheet::PageLineWidth);
        types = RowTexts(*sheet.LineTypePage().GetList());
        widths = RowTexts(*sheet.LineWidthPage().GetList());
        // The row is looked up by its line width number, since its position depends on which
        // numbers the document uses.
        const std::vector<int> numbers = sheet.LineWidthPage().GetRowData();
        const auto at = std::find(numbers.begin(), numbers.end(), 3);
        // A failure here leaves only this lambda; the sheet is still closed with OK afterwards.
        ASSERT_NE(at, numbers.end());
        sheet.LineWidthPage().SetRowCheck(static_cast<int>(at - numbers.begin()), true);
    });
    CString name;
    ASSERT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeName(2, name), 1);
    double width = 0;
    ASSERT_EQ(doc.GetLineWidthFeatureTable()->GetLineWidth(3, width), 1);
    EXPECT_TRUE(types.contains(QStringLiteral("2: ") + ToQString(name))) << types.join(QLatin1Char('|')).toStdString();
    // The expected texts are built from the document's own tables. The width has two decimals, so
    // number 3 with a width of 0.5 would read "3: 0.50".
    EXPECT_TRUE(widths.contains(QStringLiteral("3: ") + QString::asprintf("%.2f", width))) << widths.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Filter().GetLineWidthFilter()->GetLineWidthFilter(3), 1);
    EXPECT_EQ(Filter().GetLineWidthFilter()->GetLineWidthFilter(1), 0);
}

TEST_F(SelectionFilterCommandTest, ATabWithAConditionIsMarkedUntilItsChecksAreCleared)
{
    SelectionFilter filter;
    SelectionFeatureFilter kinds;
    kinds.SetFeatureFilter(0x18);
    filter.SetFeatureFilter(kinds);
    doc.SetSelectionFilter(&filter);
    QStringList before;
    QStringList cleared;
    QStringList checked;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        for (int i = 0; i < CFeatureSelectionPropertySheet::PageCount; ++i)
            before << sheet.GetTabs()->tabText(i);
        // The mark has to follow the checks at once. The title is read again while the sheet is
        // open, and the run is cancelled in the end.
        sheet.FeaturePage().GetClearButton()->click();
        cleared << sheet.GetTabs()->tabText(0);
        sheet.FeaturePage().SetRowCheck(2, true);
        checked << sheet.GetTabs()->tabText(0);
    },
        false);
    // Only the kind page has a condition, so only the first of the six titles carries the star.
    EXPECT_EQ(before, (QStringList{U("図形 *"), U("レイヤ"), U("部分図"), U("色"), U("線種"), U("線幅")}));
    EXPECT_EQ(cleared, QStringList{U("図形")});
    EXPECT_EQ(checked, QStringList{U("図形 *")});
}

TEST_F(SelectionFilterCommandTest, AnUncheckedEnableBoxStoresTheConditionsSwitchedOff)
{
    doc.SetSelectionFilterMode(1);
    const int circle = AddCircle(gp_Pnt2d(0, 0), 5);
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Edit([](CFeatureSelectionPropertySheet& sheet) {
        EXPECT_TRUE(sheet.GetEnableBox()->isChecked());
        // The box opened checked, so this click switches the filter off, while the row set next is
        // still stored.
        sheet.GetEnableBox()->click();
        sheet.FeaturePage().SetRowCheck(5, true);
    });
    EXPECT_EQ(Filter().GetSelectionFilterMode(), 0);
    EXPECT_EQ(Filter().GetFeatureFilter()->GetFeatureFilter(), 0x18ul);
    // With the filter off the mask 0x18 is kept but not applied, so the line can still be
    // selected.
    EXPECT_NE(Filter().IsFeatureSelectable(&doc, doc.GetFeature(line)), 0);

    // Switching on brings the stored condition into force: the circle passes the mask, the line
    // does not.
    ASSERT_EQ(manager->ExecuteCommand(kSwitchFilterId), 1);
    EXPECT_NE(Filter().IsFeatureSelectable(&doc, doc.GetFeature(circle)), 0);
    EXPECT_EQ(Filter().IsFeatureSelectable(&doc, doc.GetFeature(line)), 0);
}

TEST_F(SelectionFilterCommandTest, HelpShowsTopic483FromTheButtonAndF1)
{
    std::vector<DWORD> topics;
    Edit([&](CFeatureSelectionPropertySheet& sheet) {
        // The sheet is the context object, so the connection ends with it and cannot reach
        // `topics` afterwards.
        QObject::connect(&sheet, &CFeatureSelectionPropertySheet::helpRequested, &sheet,
            [&](DWORD topic) { topics.push_back(topic); });
        sheet.GetHelpButton()->click();
        // F1 reaches the sheet from the control that has the focus.
        QTest::keyClick(sheet.FeaturePage().GetList(), Qt::Key_F1);
    },
        false);
    // One entry from the button and one from F1; a key press handled twice on its way up would
    // give a third.
    EXPECT_EQ(topics, (std::vector<DWORD>{483, 483}));
}

TEST_F(SelectionFilterCommandTest, NarrowingTheSelectionShowsNoEnableBox)
{
    const int line = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    SelectGroups(doc, {{line, FeatureSelectShapePoint}});
    // Starts as true, so the check at the end also fails if no sheet opens.
    bool shown = true;
    // Edit cannot be used here, because the sheet is opened by NarrowSelection and not by the
    // filter command.
    dialogs.onModal = [&](QDialog* dialog) {
        auto* sheet = dynamic_cast<CFeatureSelectionPropertySheet*>(dialog);
        if (sheet == nullptr)
            return 0;
        sheet->show();
        // Means something only after show(): in a hidden sheet the box would be invisible in any
        // case.
        shown = sheet->GetEnableBox()->isVisible();
        EXPECT_EQ(sheet->windowTitle(), U("選択図形の絞り込み"));
        sheet->reject();
        return sheet->result();
    };
    manager->NarrowSelection();
    EXPECT_FALSE(shown);
}

} // namespace
