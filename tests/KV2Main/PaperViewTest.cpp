// The paper page: its drawing strip, tab choice and renaming, and the drawing-tab menu.
#include "ShellTestUtil.h"

#include "CKV2View.h"
#include "Draw2dView.h"
#include "CKV2Doc.h"
#include "CPaperView.h"
#include "CommandRouter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"
#include "ResourceTable.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gp_Pnt2d.hxx>

#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers the flags of each message box as well.
class FlagDialogService : public CannedDialogService {
public:
    std::vector<UINT> types;
    // Records the flags and leaves the answer to the base class, so types[i] belongs to the i-th
    // box shown.
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) override
    {
        types.push_back(type);
        return CannedDialogService::MessageBox(owner, text, caption, type);
    }
};

// What the drawing model reported: "kind" or "kind/code name".
struct NoticeLog {
    QStringList entries;
    // `user` must be the NoticeLog registered together with this function. A drawing notice is
    // written with its code and drawing name, as in "3/4 B"; other notices leave only their kind,
    // as in "2".
    static int Record(NotifyInfoBase* notice, void* user)
    {
        auto* log = static_cast<NoticeLog*>(user);
        if (auto* drawing = dynamic_cast<UpdatedDrawingInfo*>(notice)) {
            // A notice may come without a drawing, which gives an empty name.
            const QString name = drawing->m_drawing ? ToQString(drawing->m_drawing->GetDrawingName()) : QString();
            // The name is filled in last, so a percent sign in it is not taken for a further
            // placeholder.
            log->entries << QStringLiteral("%1/%2 %3").arg(notice->m_kind).arg(drawing->m_code).arg(name);
        } else {
            log->entries << QString::number(notice->m_kind);
        }
        return 1;
    }
};

CString Name(const char* utf8)
{
    return CStringFromUtf8(utf8);
}

class PaperViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.OnNewDocument());
        model = document.GetDrawDocument();
        paper = model->GetPaperFeature();
        // A new document has the paper at display position 0 and one part drawing at 1.
        part = model->GetDrawingFeatureByDisplayOrder(1);
        ASSERT_NE(part, nullptr);
        view = std::make_unique<CPaperView>(&document);
        // The geometry checks count on this size of 400 × 300.
        view->resize(400, 300);
        ASSERT_EQ(view->CreateDrawView(&document, paper), 1);
        // Clears what setting up left behind, so that CanUndo speaks only for the test's own
        // steps.
        model->ClearUndoRedoHistory();
    }

    /// Fills the strip as the tab view does: every drawing in display order, from two on.
    void FillStrip()
    {
        // With the paper alone the page shows no strip, so no tab is added.
        if (model->GetDrawingFeatureCount() < 2)
            return;
        for (int i = 0; i < model->GetDrawingFeatureCount(); ++i)
            view->AppendDrawingTab(model->GetDrawingFeatureByDisplayOrder(i));
    }
    /// A part drawing, last in display order.
    const DrawingFeatureBase* AddPart(const char* name)
    {
        // Adding returns an id, which is then looked up for the pointer. The display order is not
        // refreshed in the strip; a test appends the tab itself or fills the strip afterwards.
        const int id = model->AddPartDrawingFeature(name);
        return model->GetDrawingFeatureByID(id);
    }
    QStringList Labels() const
    {
        QStringList labels;
        for (int i = 0; i < view->GetStrip()->count(); ++i)
            labels << view->GetStrip()->tabText(i);
        return labels;
    }
    QPoint TabPoint(int index) const
    {
        // The context menu handler takes screen coordinates, so the tab's centre is mapped out of
        // the strip.
        QTabBar* strip = view->GetStrip();
        return strip->mapToGlobal(strip->tabRect(index).center());
    }
    /// Opens the menu over the tab and chooses the command (0: none).
    void Choose(int tab, UINT id)
    {
        // Queued before the menu opens, because the handler returns only after the choice has been
        // carried out.
        dialogs.popupAnswers.push_back(id);
        view->OnContextMenu(TabPoint(tab));
    }
    // Asks about the tab the last context menu was opened on, so OnContextMenu or Choose has to
    // come first.
    CCmdUI Update(UINT id) const
    {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        view->OnUpdateContextCommand(cmdUI);
        return cmdUI;
    }
    void AddLine(const DrawingFeatureBase* drawing)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 10));
        ASSERT_GT(model->AddFeature(&line, drawing, 0), 0);
    }
    CKV2View* DrawView() const { return view->GetDrawView(); }
    // isHidden tells whether the strip itself was hidden. isVisible would also be false whenever
    // the page has not been shown, as in most of these tests.
    bool StripShown() const { return !view->GetStrip()->isHidden(); }

    FlagDialogService dialogs;
    // Holds a pointer to `dialogs`, so it must be declared after it and thus be destroyed before
    // it.
    ScopedDialogService scoped{&dialogs};
    CKV2Doc document;
    Draw2dDocument* model = nullptr;
    const DrawingFeatureBase* paper = nullptr;
    const DrawingFeatureBase* part = nullptr;
    // Declared last so that it is destroyed first, while the document it was built on still
    // exists.
    std::unique_ptr<CPaperView> view;
};

TEST_F(PaperViewTest, StripShowsFromTheSecondDrawingOnAndGoesWithTheLastButOne)
{
    EXPECT_EQ(view->GetViewType(), ViewTypePaper);
    EXPECT_EQ(DrawView()->GetViewType(), ViewTypePaper);
    EXPECT_EQ(view->GetStrip()->objectName(), QStringLiteral("1060"));

    // Only the paper: no strip, the drawing view fills the page.
    ASSERT_EQ(model->DeleteDrawingFeature(part->GetDrawingName(), 0), 1);
    FillStrip();
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(view->GetDrawingTabCount(), 0);
    EXPECT_EQ(DrawView()->geometry(), view->rect());
    EXPECT_EQ(view->GetSelectedDrawing(), paper);

    // The first part drawing brings the paper and itself, in display order.
    const DrawingFeatureBase* a = AddPart("A");
    // The page does not add tabs by itself when the model gains a drawing, so the paper and the
    // new part are both appended here.
    view->AppendDrawingTab(paper);
    view->AppendDrawingTab(a);
    EXPECT_TRUE(StripShown());
    EXPECT_EQ(Labels(), (QStringList{ToQString(paper->GetDrawingName()), QStringLiteral("A")}));
    EXPECT_EQ(view->GetDrawingTab(0), paper);
    EXPECT_EQ(view->GetDrawingTab(1), a);
    // Adding a tab chose no drawing.
    EXPECT_EQ(model->CanUndo(), 0);

    const int stripHeight = view->GetStrip()->height();
    ASSERT_GT(stripHeight, 0);
    EXPECT_EQ(view->GetStrip()->geometry(), QRect(0, 300 - stripHeight, 400, stripHeight));
    // The drawing view reaches one pixel into the strip, which is where the + 1 comes from.
    EXPECT_EQ(DrawView()->geometry(), QRect(0, 0, 400, 300 - stripHeight + 1));
    // A hidden widget gets its resize event only when it is shown, so the page is shown before the
    // new layout is checked.
    view->show();
    view->resize(500, 360);
    EXPECT_EQ(DrawView()->geometry(), QRect(0, 0, 500, 360 - stripHeight + 1));

    // Down to one tab: its drawing becomes the view's active drawing and the strip goes.
    view->SelectDrawingTab(a);
    EXPECT_EQ(DrawView()->GetDraw2dView()->GetActiveDrawingFeature(), a);
    EXPECT_EQ(view->RemoveDrawingTab(a), 1);
    // Removing one of two tabs empties the strip altogether: the paper's tab goes as well, and the
    // count is 0, not 1.
    EXPECT_EQ(view->GetDrawingTabCount(), 0);
    EXPECT_FALSE(StripShown());
    EXPECT_EQ(DrawView()->GetDraw2dView()->GetActiveDrawingFeature(), paper);
    EXPECT_EQ(DrawView()->GetDraw2dView()->GetDrawingFeature(), paper);
    EXPECT_EQ(DrawView()->geometry(), view->rect());
    // The drawing has no tab any more, so a second removal answers 0.
    EXPECT_EQ(view->RemoveDrawingTab(a), 0);
}

TEST_F(PaperViewTest, MovingAndReplacingTabsKeepTheSelectedDrawing)
{
    const DrawingFeatureBase* a = AddPart("A");
    FillStrip(); // paper, 部分図 1, A
    ASSERT_EQ(view->GetDrawingTabCount(), 3);
    ASSERT_EQ(view->SelectDrawingTab(part), 1);

    // The order becomes A, paper, part, so the selected part slides from index 1 to 2 without
    // being deselected.
    view->MoveDrawingTab(a, 0);
    EXPECT_EQ(view->FindDrawingTab(a), 0);
    EXPECT_EQ(view->FindDrawingTab(paper), 1);
    EXPECT_EQ(view->GetSelectedDrawing(), part);
    EXPECT_EQ(view->GetStrip()->currentIndex(), 2);
    EXPECT_EQ(Labels().front(), QStringLiteral("A"));

    // The whole list is replaced, yet the selection follows the drawing and not the old index.
    view->SetDrawingTabs({part, a, paper});
    EXPECT_EQ(view->GetSelectedDrawing(), part);
    EXPECT_EQ(view->GetStrip()->currentIndex(), 0);
    EXPECT_EQ(DrawView()->GetDraw2dView()->GetActiveDrawingFeature(), part);

    // A drawing no longer listed is not selected again.
    view->SetDrawingTabs({a, paper});
    EXPECT_EQ(view->FindDrawingTab(part), -1);
    EXPECT_NE(view->GetSelectedDrawing(), part);
    EXPECT_EQ(view->FindDrawingTab(nullptr), -1);
    // None of it chose a drawing in the document.
    EXPECT_EQ(model->CanUndo(), 0);
}

TEST_F(PaperViewTest, ChoosingAStripTabActivatesItsDrawingInOneUndoStep)
{
    FillStrip();
    ASSERT_EQ(model->GetActiveDrawingFeature(), part);
    // Puts the strip on the part first. QTabBar reports only a real change, so the later switch to
    // index 0 must start somewhere else.
    view->SelectDrawingTab(part);

    view->GetStrip()->setCurrentIndex(0);
    EXPECT_EQ(model->GetActiveDrawingFeature(), paper);
    // Together with the single Undo below, after which nothing is left to undo, this shows that
    // the choice is one step.
    EXPECT_EQ(model->CanUndo(), 1);
    // The view goes on showing the paper.
    EXPECT_EQ(DrawView()->GetDraw2dView()->GetDrawingFeature(), paper);
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->GetActiveDrawingFeature(), part);
    EXPECT_EQ(model->CanUndo(), 0);

    // The active drawing's tab, or any tab while suppressed, changes nothing.
    EXPECT_EQ(view->OnChangeActiveTab(1), 0);
    EXPECT_EQ(model->CanUndo(), 0);
    view->SetSuppressTabChange(1);
    // Going to 1 and then to 0 makes sure the strip does change its current tab, wherever the undo
    // left it.
    view->GetStrip()->setCurrentIndex(1);
    view->GetStrip()->setCurrentIndex(0);
    EXPECT_EQ(model->GetActiveDrawingFeature(), part);
    EXPECT_EQ(model->CanUndo(), 0);
}

TEST_F(PaperViewTest, RenamingAStripTabGoesThroughTheDocument)
{
    const DrawingFeatureBase* a = AddPart("A");
    FillStrip();
    const CString oldName = part->GetDrawingName();
    struct Case {
        const char* what;
        QString label;
    };
    // The limit counts CP932 bytes, not characters: U+3042 takes two, so 129 of them make 258 and
    // are refused, while 128 make 256 and pass. Names are compared without regard to case, and a
    // character CP932 cannot hold refuses the label.
    const Case refused[] = {
        {"empty", QString()},
        {"257 bytes", QString(257, QLatin1Char('x'))},
        {"258 bytes in 129 characters", QString(129, QChar(0x3042))},
        {"another drawing's name", QStringLiteral("A")},
        {"another drawing's name in other case", QStringLiteral("a")},
        {"a character CP932 lacks", QStringLiteral("部分図\U0001F600")},
        {"a Hangul syllable", QString(QChar(0xD55C))},
    };
    for (const Case& c : refused) {
        // The result 1 means the label was turned down; an accepted one answers 0.
        EXPECT_EQ(view->OnRenameTab(1, c.label), 1) << c.what;
        EXPECT_EQ(part->GetDrawingName(), oldName) << c.what;
        EXPECT_EQ(view->GetStrip()->tabText(1), ToQString(oldName)) << c.what;
    }
    EXPECT_EQ(model->CanUndo(), 0);
    // There are three tabs, so index 7 names no drawing and is refused like a bad label.
    EXPECT_EQ(view->OnRenameTab(7, QStringLiteral("X")), 1);

    // 256 bytes is still a name; so is a real question mark.
    const QString longest(128, QChar(0x3042));
    EXPECT_EQ(view->OnRenameTab(1, longest), 0);
    EXPECT_EQ(part->GetDrawingName().GetLength(), 256);
    EXPECT_EQ(view->OnRenameTab(2, QStringLiteral("A?")), 0);
    EXPECT_EQ(a->GetDrawingName(), CString("A?"));

    EXPECT_EQ(view->OnRenameTab(1, QStringLiteral("詳細図")), 0);
    EXPECT_EQ(part->GetDrawingName(), Name("詳細図"));
    EXPECT_EQ(view->GetStrip()->tabText(1), QStringLiteral("詳細図"));
    // One undo goes back just one rename, to the 256-byte name and not to the first one.
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(ToQString(part->GetDrawingName()), longest);
}

TEST_F(PaperViewTest, LabelsAreEditedInPlace)
{
    // The editor is opened by a real double click, so the page has to be on screen.
    view->show();
    FillStrip();
    QTabBar* strip = view->GetStrip();
    QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(1).center());
    QLineEdit* edit = view->GetLabelEdit();
    // The editor exists only while a label is being edited; the pointer is null otherwise.
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), strip->tabText(1));

    // Esc keeps the name; an empty label is not sent; Enter renames.
    edit->setText(QStringLiteral("捨てる"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(view->GetLabelEdit(), nullptr);
    view->EditTabLabel(1);
    // Enter on an empty label must leave no undo step, which the next check shows for the Esc case
    // as well.
    view->GetLabelEdit()->clear();
    QTest::keyClick(view->GetLabelEdit(), Qt::Key_Return);
    EXPECT_EQ(model->CanUndo(), 0);
    view->EditTabLabel(1);
    view->GetLabelEdit()->setText(QStringLiteral("平面図"));
    QTest::keyClick(view->GetLabelEdit(), Qt::Key_Return);
    EXPECT_EQ(view->GetLabelEdit(), nullptr);
    EXPECT_EQ(part->GetDrawingName(), Name("平面図"));
    EXPECT_EQ(strip->tabText(1), QStringLiteral("平面図"));
    EXPECT_EQ(model->CanUndo(), 1);
    // Deferred deletions wait for an event loop to run, and the test has none, so they are carried
    // out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PaperViewTest, TabTipsDescribeTheDrawing)
{
    // One placement and the tip expected for it; `separateY` tells whether Y has a scale of its
    // own.
    struct Case {
        gp_Pnt2d origin;
        double angle;
        int separateY;
        const char* tip;
    };
    const Case cases[] = {
        {gp_Pnt2d(10, -2.5), 30, 0, "状態: 表示\n配置原点: (10, -2.5)\n配置角度: 30°\n配置スケール: 1 / 3\n印刷: しない"},
        // Placements are written with the digits of the command rows, Y's scale after X's.
        {gp_Pnt2d(100.123456789, 0.1), 12.3456789, 1,
            "状態: 表示\n配置原点: (100.123456789, 0.1)\n配置角度: 12.3456789°\n配置スケール: 1 / 3, 2 / 5\n印刷: しない"},
    };
    const CString name = part->GetDrawingName();
    ASSERT_EQ(model->SetDrawingPrintable(name, 0), 1);
    // Display-only reads as "表示" in the tips below, unlike the paper's editable state, "編集".
    ASSERT_EQ(model->SetDrawingState(name, DrawingStateDisplayOnly, 0), 1);
    FillStrip();
    // The paper has no placement, so its tip holds just the state and printing lines.
    EXPECT_EQ(view->GetStrip()->tabToolTip(0), QStringLiteral("状態: 編集\n印刷: する"));
    for (const Case& c : cases) {
        ASSERT_EQ(model->SetPartDrawingOrigin(name, c.origin, 0), 1);
        ASSERT_EQ(model->SetPartDrawingAngle(name, c.angle, 0), 1);
        // The Y scale 2 / 5 is passed in both cases, but the tip shows it only when `separateY` is
        // 1.
        ASSERT_EQ(model->SetPartDrawingScale(name, 1, 3, c.separateY, 2, 5, 0), 1);
        // The model calls do not reach the strip in this test; RenameDrawingTab writes the tip
        // anew as well as the label.
        view->RenameDrawingTab(part);
        EXPECT_EQ(view->GetStrip()->tabToolTip(1), QString::fromUtf8(c.tip));
    }
    ASSERT_EQ(model->SetDrawingState(name, DrawingStateHidden, 0), 1);
    view->RenameDrawingTab(part);
    EXPECT_TRUE(view->GetStrip()->tabToolTip(1).startsWith(QStringLiteral("状態: 非表示\n")));
}

TEST_F(PaperViewTest, DeletingAsksOnlyForADrawingWithFeatures)
{
    const DrawingFeatureBase* a = AddPart("A");
    // One line is enough to make the part drawing count as having features; "A" stays empty.
    AddLine(part);
    FillStrip();

    // The paper: disabled, and never deleted.
    view->OnContextMenu(TabPoint(0));
    EXPECT_FALSE(Update(34329).m_bEnabled);
    EXPECT_TRUE(Update(34328).m_bEnabled);
    // The command is sent although it is disabled, so the handler itself must refuse to delete the
    // paper.
    Choose(0, 34329);
    EXPECT_EQ(model->GetDrawingFeatureCount(), 3);

    // With features: asked, with No as the default; No keeps it.
    dialogs.messageAnswers = {IDNO};
    Choose(1, 34329);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("'部分図 1' には図形が含まれています。この部分図を削除しますか?"));
    // MB_DEFBUTTON2 puts the default on No, so a hasty Enter keeps the drawing.
    EXPECT_EQ(dialogs.types.at(0), static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_TRUE(model->IsDrawingFeatureExists(Name("部分図 1")));
    EXPECT_EQ(model->CanUndo(), 0);

    dialogs.messageAnswers = {IDYES};
    Choose(1, 34329);
    EXPECT_FALSE(model->IsDrawingFeatureExists(Name("部分図 1")));
    EXPECT_EQ(model->CanUndo(), 1);

    // Empty: deleted without a question. The strip is the tab view's to follow; here the
    // tab of "A" is now at display position 1.
    dialogs.asked.clear();
    // The deleted drawing's tab must go before the next menu, since the tab index is used as
    // display position.
    view->SetDrawingTabs({paper, a});
    Choose(1, 34329);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(model->GetDrawingFeatureCount(), 1);
}

TEST_F(PaperViewTest, OtherDrawingsChangeTogetherWithOneRedraw)
{
    // One drawing: nothing, even with a tab to open the menu on.
    ASSERT_EQ(model->DeleteDrawingFeature(part->GetDrawingName(), 0), 1);
    model->ClearUndoRedoHistory();
    view->AppendDrawingTab(paper);
    Choose(0, 34341);
    // With no other drawing to change, the paper must not be hidden by its own menu and no undo
    // step may appear.
    EXPECT_EQ(paper->GetDrawingState(), DrawingStateEditable);
    EXPECT_EQ(model->CanUndo(), 0);
    // Takes the paper's tab away again; FillStrip appends and would otherwise leave it there
    // twice.
    view->SetDrawingTabs({});

    const DrawingFeatureBase* a = AddPart("A");
    const DrawingFeatureBase* b = AddPart("B");
    // Adding the two parts must not count as steps in the checks below.
    model->ClearUndoRedoHistory();
    FillStrip(); // paper, A, B
    NoticeLog notices;
    // Registered only now, so the log holds nothing but what the command reports.
    model->SetNotifyFunction(&NoticeLog::Record, &notices);
    // Opened on A, the command hides the paper and B and leaves A as it was.
    Choose(1, 34341);
    EXPECT_EQ(paper->GetDrawingState(), DrawingStateHidden);
    EXPECT_EQ(a->GetDrawingState(), DrawingStateEditable);
    EXPECT_EQ(b->GetDrawingState(), DrawingStateHidden);
    // The redraw (kind 2) comes with the last change only.
    EXPECT_EQ(notices.entries, (QStringList{QStringLiteral("3/4 ") + ToQString(paper->GetDrawingName()), QStringLiteral("2"), QStringLiteral("3/4 B")}));
    EXPECT_EQ(model->CanUndo(), 1);
    // A single undo brings both drawings back, so the two changes form one step.
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(paper->GetDrawingState(), DrawingStateEditable);
    EXPECT_EQ(b->GetDrawingState(), DrawingStateEditable);
    // `notices` ends with this test body while the model lives on in the fixture, so the model
    // must let go of it first.
    model->SetNotifyFunction(nullptr, nullptr);
}

TEST_F(PaperViewTest, StateCurrentAndPrintingFollowTheDrawing)
{
    FillStrip();
    // Opening the menu without a choice still sets the context tab, which Update then works on.
    view->OnContextMenu(TabPoint(1)); // nothing chosen
    ASSERT_EQ(view->GetContextTab(), 1);
    struct Check {
        UINT id;
        int check;
    };
    // Compares the check marks for the current context tab; the text in `when` tells the stages
    // apart in a failure.
    auto expectChecks = [&](std::initializer_list<Check> checks, const char* when) {
        for (const Check& c : checks)
            EXPECT_EQ(Update(c.id).m_nCheck, c.check) << c.id << " " << when;
    };
    // A new part drawing is editable, current and printed.
    expectChecks({{34332, 1}, {34333, 0}, {34334, 0}, {34330, 1}, {34335, 1}}, "new");
    EXPECT_TRUE(Update(34338).m_bEnabled);

    Choose(1, 34333);
    Choose(1, 34335);
    // The three states exclude each other: choosing 34333 takes the mark off 34332.
    expectChecks({{34332, 0}, {34333, 1}, {34334, 0}, {34335, 0}}, "display only, not printed");
    EXPECT_FALSE(part->IsPrintable());
    EXPECT_EQ(model->CanUndo(), 1);
    // The printing entry is a switch, so choosing it a second time turns printing on again.
    Choose(1, 34335);
    EXPECT_TRUE(part->IsPrintable());

    // Current on the paper; the paper offers no feature editing.
    Choose(0, 34330);
    EXPECT_EQ(model->GetActiveDrawingFeature(), paper);
    expectChecks({{34330, 1}}, "paper current");
    EXPECT_FALSE(Update(34338).m_bEnabled);
    EXPECT_TRUE(Update(34336).m_bEnabled);
    EXPECT_TRUE(Update(34337).m_bEnabled);
}

TEST_F(PaperViewTest, OutOfRangeContextTabLeavesOnlyAdding)
{
    FillStrip();
    // Not over a tab: no menu, and no context tab.
    dialogs.popupAnswers = {34329};
    // The point lies over the drawing view, away from the strip at the bottom.
    view->OnContextMenu(view->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(view->GetContextTab(), -1);
    // The queued answer is still there, so no menu asked for it.
    EXPECT_EQ(dialogs.popupAnswers.size(), 1u);
    dialogs.popupAnswers.clear();

    // Goes through the menu resource itself, so an entry added there later is covered too.
    for (const MenuEntry& entry : GetDrawingTabMenuResource()) {
        // Entries of other kinds carry no command to ask about.
        if (entry.kind != MenuEntry::Command)
            continue;
        EXPECT_EQ(Update(entry.id).m_bEnabled, entry.id == 34328 ? TRUE : FALSE) << entry.id;
        // Runs the command in spite of its being disabled: the handler has to check the context
        // tab on its own.
        if (entry.id != 34328)
            view->OnContextCommand(entry.id);
    }
    EXPECT_EQ(model->GetDrawingFeatureCount(), 2);
    EXPECT_EQ(model->CanUndo(), 0);
    EXPECT_EQ(part->GetDrawingState(), DrawingStateEditable);

    view->OnContextCommand(34328);
    EXPECT_EQ(model->GetDrawingFeatureCount(), 3);
    // The added drawing comes last in display order and becomes the active one.
    EXPECT_EQ(model->GetActiveDrawingFeature(), model->GetDrawingFeatureByDisplayOrder(2));
    EXPECT_EQ(model->CanUndo(), 1);
}

TEST_F(PaperViewTest, AMenuOnAGoneDrawingDoesNothing)
{
    const DrawingFeatureBase* a = AddPart("A");
    FillStrip();
    view->OnContextMenu(TabPoint(2)); // "A", nothing chosen yet
    // The strip is not told, so tab 2 still exists there while the model has no drawing for it.
    // `a` must not be used after this.
    ASSERT_EQ(model->DeleteDrawingFeature(a->GetDrawingName(), 0), 1);
    model->ClearUndoRedoHistory();
    for (UINT id : {34329u, 34330u, 34332u, 34334u, 34335u, 34341u}) {
        CCmdUI cmdUI = Update(id);
        // Neither the 0 nor the 1 that an existing drawing's entries show.
        EXPECT_EQ(cmdUI.m_nCheck, -1) << id;
        view->OnContextCommand(id);
    }
    EXPECT_EQ(model->CanUndo(), 0);
    EXPECT_EQ(model->GetDrawingFeatureCount(), 2);
    EXPECT_EQ(part->GetDrawingState(), DrawingStateEditable);
}

} // namespace

TEST_F(PaperViewTest, OrderDialogStartsAtTheContextTabAndAppliesInOneStep)
{
    const DrawingFeatureBase* second = AddPart("X");
    model->ClearUndoRedoHistory();
    FillStrip();
    // The ids are read before the command, while the order is still paper, part, X.
    const int ids[] = {paper->GetDrawingID(), part->GetDrawingID(), second->GetDrawingID()};
    dialogs.result = IDOK;
    // The answer moves X to the front and leaves the other two in their order.
    dialogs.drawingOrder = {ids[2], ids[0], ids[1]};
    Choose(2, 34337);
    // The dialog was given the row of the tab the menu was opened on.
    EXPECT_EQ(dialogs.drawingOrderRow, 2);
    EXPECT_EQ(model->GetDrawingFeatureByDisplayOrder(0), second);
    EXPECT_EQ(model->GetDrawingFeatureByDisplayOrder(1), paper);
    // One undo restores the whole order, and nothing is left after it.
    ASSERT_EQ(model->Undo(1), 1);
    EXPECT_EQ(model->CanUndo(), 0);
    EXPECT_EQ(model->GetDrawingFeatureByDisplayOrder(0), paper);
    // Cancelled: nothing changes.
    dialogs.result = IDCANCEL;
    Choose(1, 34337);
    // The dialog did open, this time on tab 1, so the unchanged document is due to Cancel.
    EXPECT_EQ(dialogs.drawingOrderRow, 1);
    EXPECT_EQ(model->CanUndo(), 0);
}
