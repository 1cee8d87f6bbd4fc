// User toolbars, their saved contents, the customise dialog and its drags, the toolbar list
// and torn-off popups, in the running program.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CKV2ButtonAppearanceDialog.h"
#include "CKV2MenuBar.h"
#include "CKV2ToolBar.h"
#include "CKV2ToolbarComboBoxButton.h"
#include "CKV2ToolbarCustomizeDialog.h"
#include "CKV2ToolbarMenuButton.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CommandImages.h"
#include "CommandRouter.h"
#include "Registry.h"
#include "ResourceTable.h"
#include "ToolbarContents.h"
#include "UserToolbarImages.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// Captions in this code are UTF-8 literals, many of them Japanese. Decoding them explicitly lets
// them compare equal to the QStrings that titles, tabs and menu entries return.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Fixture that gives each test a started program. Bar, Button and Frame() look things up at the
// time of the call, which matters because several tests end the program and start it again: a
// toolbar, action or dialog pointer from before a restart has to be fetched anew, while copies
// such as an id vector stay usable.
class ToolbarCustomizeTest : public FrameTest {
protected:
    // The order is fixed: the base set-up first, then the program, and only then is there a frame
    // that can be made the active window.
    void SetUp() override
    {
        FrameTest::SetUp();
        StartApp();
        QApplication::setActiveWindow(Frame());
    }
    // The hooks are emptied before the base class shuts the program down. Some of them capture
    // locals of the test body by reference, and those locals are gone by now, so a dialog or menu
    // opened during the shutdown would otherwise call into dead variables.
    void TearDown() override
    {
        dialogs.onModal = {};
        dialogs.onPopup = {};
        FrameTest::TearDown();
    }
    // Null means that the frame has no CKV2ToolBar under this id, and tests use it in that sense
    // to check that a toolbar was deleted or not yet made.
    CKV2ToolBar* Bar(UINT barId) const { return qobject_cast<CKV2ToolBar*>(Frame()->GetToolBar(barId)); }
    // Finds a special button by toolbar and command and checks its class at the same time: a
    // button of another class than T gives null. The toolbar has to be named because one command
    // can sit on several, as 34646 does when a test puts it on 59473 beside its place on 59475.
    template <class T>
    T* Button(UINT barId, UINT id) const
    {
        CKV2ToolBar* bar = Bar(barId);
        return bar ? qobject_cast<T*>(bar->GetSpecialButton(bar->CommandToIndex(id))) : nullptr;
    }
    // Null while no document is active. Tests that compare a combo's document with this assert it
    // non-null first, since two nulls would also compare equal and prove nothing.
    Draw2dDocument* ActiveModel() const
    {
        CKV2Doc* document = ActiveDocument();
        return document ? document->GetDrawDocument() : nullptr;
    }
    // A snapshot in toolbar order. It is a copy, so it can be kept from before a change or a
    // restart and compared afterwards.
    static std::vector<UINT> Ids(const CKV2ToolBar* bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar->GetCount(); ++i)
            ids.push_back(bar->GetItemID(i));
        return ids;
    }
    // Takes a resource id, not a toolbar id: 305 goes with toolbar 59473 and 307 with 59475. An
    // unknown id gives an empty list.
    static std::vector<UINT> ResourceIds(UINT resourceId)
    {
        for (const ToolbarResource& resource : GetToolbarResources()) {
            if (resource.resourceId == resourceId)
                return resource.buttons;
        }
        return {};
    }
    // Opens the dialog through its command, as a user would. The dialog is not modal, so Run comes
    // back while it is open. EXPECT_NE does not stop the test, so callers assert the result before
    // they use it.
    CKV2ToolbarCustomizeDialog* OpenDialog()
    {
        Run(CMainFrame::IdCustomize);
        CKV2ToolbarCustomizeDialog* dialog = Frame()->GetCustomizeDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Does nothing when no dialog is open. Events are processed after the close so that its
    // follow-up work is done before the test goes on; a dialog pointer held by the caller must not
    // be used after this.
    void CloseDialog()
    {
        if (CKV2ToolbarCustomizeDialog* dialog = Frame()->GetCustomizeDialog())
            dialog->close();
        ProcessEvents();
    }
    // Goes by the current index: after a removal the same index means the button that moved up
    // into the gap, so tests call this again for each step.
    static QWidget* ButtonWidget(CKV2ToolBar* bar, int index) { return bar->widgetForAction(bar->GetButton(index)); }
    // A left-button drag from a point of one widget to a point of another.
    static void Drag(QWidget* from, QPoint fromPoint, QWidget* to, QPoint toPoint, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, fromPoint);
        // A first move of 8 pixels on the source itself lets the drag begin there before the
        // pointer turns up over the target. Points are in the coordinates of the widget they are
        // sent to.
        QTest::mouseMove(from, fromPoint + QPoint(8, 0));
        QTest::mouseMove(to, toPoint);
        // The modifiers go with the release alone, so Ctrl decides between copy and move at the
        // moment of the drop, not at the press.
        QTest::mouseRelease(to, Qt::LeftButton, modifiers, toPoint);
        ProcessEvents();
    }
    static QPoint Middle(QWidget* widget) { return widget->rect().center(); }
    // The point just right of the button's middle: a drop there goes behind it.
    static QPoint Behind(CKV2ToolBar* bar, int index)
    {
        // The geometry is relative to the toolbar, so the result can be used as a position on the
        // toolbar. A button at x 30 with width 24 has its middle at 41 and its right edge at 53,
        // which gives x 52.
        const QRect place = ButtonWidget(bar, index)->geometry();
        return QPoint(place.right() - 1, place.center().y());
    }
    // The entries of a customise menu that are enabled, by the right click on the widget.
    std::set<UINT> EnabledEntries(QWidget* widget, UINT choose = 0)
    {
        std::set<UINT> enabled;
        // Stands in for the user at the menu: it notes the enabled entries, then answers with the
        // id to choose. With the default 0 nothing is chosen and the call is a pure query; with an
        // id the same helper carries out that entry.
        dialogs.onPopup = [&enabled, choose](QMenu* menu) {
            for (const QAction* entry : menu->actions()) {
                if (!entry->isSeparator() && entry->isEnabled())
                    enabled.insert(entry->data().toUInt());
            }
            return choose;
        };
        QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, Middle(widget));
        ProcessEvents();
        // The hook refers to the local set, so it must be gone before the function returns.
        dialogs.onPopup = {};
        return enabled;
    }
};

// What a user toolbar holds comes back in a new frame: a working group button and the colour
// combo in place of a plain 34646.
TEST_F(ToolbarCustomizeTest, AUserToolbarComesBackInANewFrame)
{
    CKV2ToolBar* user = Frame()->CreateUserToolBar(U("マイツール"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetBarId(), 59600u);
    // The two insertions differ on purpose: CreateToolbarButton makes the finished group button,
    // while GetCommandAction gives the bare action of 34646, which has to come back as a colour
    // combo.
    ASSERT_GE(user->InsertButton(Frame()->CreateToolbarButton(33924)), 0);
    ASSERT_GE(user->InsertButton(Frame()->GetCommandAction(34646)), 0);
    // This width belongs to the combo on the resource toolbar 59475, not to the user toolbar. It
    // is read back in the last check, so the restart covers both kinds of toolbar.
    Button<CColorToolbarComboBoxButton>(59475, 34646)->SetWidth(222);

    // From here on the pointer user belongs to the ended program; what follows looks only at what
    // was stored and read again.
    EndApp();
    StartApp();
    CKV2ToolBar* restored = Bar(59600);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsUserDefined());
    EXPECT_EQ(restored->windowTitle(), U("マイツール"));
    EXPECT_NE(restored->GetCustomizeButton(), nullptr);
    auto* group = qobject_cast<CCommandToolbarMenuButton*>(restored->GetSpecialButton(0));
    ASSERT_NE(group, nullptr);
    // The button went in as 33924, but the command it stands for is 33412, the first entry of its
    // menu.
    EXPECT_EQ(group->GetCommand(), 33412);
    EXPECT_EQ(group->text(), U("線分"));
    ASSERT_FALSE(group->GetMenuEntries().isEmpty());
    EXPECT_EQ(group->GetMenuEntries()[0]->data().toUInt(), 33412u);
    EXPECT_EQ(group->GetTearOffBarId(), 59480u);
    // Its click runs the group's command.
    group->trigger();
    ProcessEvents();
    EXPECT_EQ(m_app->GetCommandManager()->GetRunningCommandKind(), 10);
    // The click left a command running; it is cancelled so that the checks below start from an
    // idle program.
    m_app->GetCommandManager()->CancelAllCommands();

    auto* color = qobject_cast<CColorToolbarComboBoxButton*>(restored->GetSpecialButton(1));
    ASSERT_NE(color, nullptr);
    auto* combo = qobject_cast<CSelectCurrentColorComboBox*>(color->GetComboBox());
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(ActiveModel(), nullptr);
    EXPECT_EQ(combo->GetDocument(), ActiveModel());
    EXPECT_EQ(Button<CColorToolbarComboBoxButton>(59475, 34646)->GetWidth(), 222);
}

// The same saved width of 190 is tried under two record versions. Version 1 is taken and gives
// 190; version 2 leaves the combo at its own 150. The version affects the width alone: the button
// itself is restored both times.
TEST_F(ToolbarCustomizeTest, AComboWidthOfAnotherRecordVersionIsNotTaken)
{
    for (const auto& [version, width] : {std::pair{1, 190}, std::pair{2, 150}}) {
        ToolbarButtonRecord record;
        record.className = QStringLiteral("CColorToolbarComboBoxButton");
        record.id = 34646;
        record.width = 190;
        record.version = version;
        ToolbarContents style;
        style.barId = 59475;
        style.buttons = {record};
        const QByteArray bytes = WriteToolbarContents({style});
        // The program ends before the record is written and starts after it. Written earlier, the
        // record could be replaced by what the ending program saves; written later, the new frame
        // would not read it.
        EndApp();
        {
            RegistryKey key;
            ASSERT_TRUE(key.Create(CString("Software\\VARNEL\\KV!! Kelvaro\\2.0\\Settings")));
            ASSERT_TRUE(key.SetBinary("ToolbarContents", bytes.constData(), static_cast<size_t>(bytes.size())));
        }
        StartApp();
        auto* color = Button<CColorToolbarComboBoxButton>(59475, 34646);
        ASSERT_NE(color, nullptr) << version;
        EXPECT_EQ(color->GetWidth(), width) << version;
        // Saved contents replace the resource's buttons instead of adding to them, so one record
        // means a toolbar with one button.
        EXPECT_EQ(Bar(59475)->GetCount(), 1) << version;
    }
}

// A damaged record costs its toolbar's saved contents only: the toolbar keeps its resource
// buttons and the program starts.
TEST_F(ToolbarCustomizeTest, ADamagedRecordKeepsTheResourceButtons)
{
    ToolbarContents feature;
    feature.barId = 59473;
    ToolbarButtonRecord unknown;
    unknown.id = 57601;
    // No button class has this name, which is what makes the record unreadable for its toolbar.
    unknown.className = QStringLiteral("CNoSuchButton");
    feature.buttons = {unknown};
    ToolbarContents view;
    view.barId = 59476;
    ToolbarButtonRecord open;
    open.id = 57601;
    view.buttons = {open};
    // The damaged toolbar stands first in the data, so the second one is restored only if reading
    // goes on past it.
    const QByteArray bytes = WriteToolbarContents({feature, view});
    EndApp();
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(CString("Software\\VARNEL\\KV!! Kelvaro\\2.0\\Settings")));
        ASSERT_TRUE(key.SetBinary("ToolbarContents", bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    StartApp();
    EXPECT_EQ(Ids(Bar(59473)), ResourceIds(305));
    // A single 57601 shows that the saved contents of 59476 were taken, since they replace the
    // resource buttons.
    EXPECT_EQ(Ids(Bar(59476)), std::vector<UINT>{57601});
}

// Three toolbars are changed in different ways, then two are reset by their resource ids. The
// third, 59476, is not reset and must keep its change, which shows that a reset touches one
// toolbar. An id without a resource is refused with false.
TEST_F(ToolbarCustomizeTest, ResetPutsTheResourceAndItsSpecialButtonsBack)
{
    CKV2ToolBar* feature = Bar(59473);
    CKV2ToolBar* style = Bar(59475);
    CKV2ToolBar* view = Bar(59476);
    feature->RemoveButton(1);
    feature->InsertButton(Frame()->GetCommandAction(57601), 0);
    style->RemoveAllButtons();
    view->RemoveButton(0);
    const std::vector<UINT> viewBefore = Ids(view);

    ASSERT_TRUE(Frame()->OnResetToolbar(305));
    EXPECT_EQ(Ids(feature), ResourceIds(305));
    // Equal ids do not prove the reset complete, because a plain action can carry the same id as a
    // group button. The class is therefore checked as well.
    for (UINT id : {33936u, 33924u, 33925u, 33926u, 33927u, 33928u, 33929u, 33930u, 33931u})
        EXPECT_NE((Button<CCommandToolbarMenuButton>(59473, id)), nullptr) << id;

    ASSERT_NE(ActiveModel(), nullptr);
    ASSERT_TRUE(Frame()->OnResetToolbar(307));
    EXPECT_EQ(Ids(style), ResourceIds(307));
    // Gives the document that the combo for this command is bound to. The three combo classes are
    // tried in turn, since each is asked for its document through its own type.
    auto bound = [this](UINT id) -> Draw2dDocument* {
        auto* button = Bar(59475)->GetSpecialButton(Bar(59475)->CommandToIndex(id));
        auto* combo = button ? qobject_cast<CKV2ToolbarComboBoxButton*>(button)->GetComboBox() : nullptr;
        if (auto* color = qobject_cast<CSelectCurrentColorComboBox*>(combo))
            return color->GetDocument();
        if (auto* lineType = qobject_cast<CSelectCurrentLineTypeComboBox*>(combo))
            return lineType->GetDocument();
        if (auto* lineWidth = qobject_cast<CSelectCurrentLineWidthComboBox*>(combo))
            return lineWidth->GetDocument();
        // A marker that is compared but not dereferenced. It differs from both a real document and
        // null, so a missing combo fails the check with an open document as well as the one after
        // all documents are closed, where null is the expected answer.
        return reinterpret_cast<Draw2dDocument*>(1);
    };
    for (UINT id : {34646u, 34647u, 34648u})
        EXPECT_EQ(bound(id), ActiveModel()) << id;
    m_app->CloseAllDocuments();
    ProcessEvents();
    // Reset once more with no document open: the fresh combos must be bound to nothing, not to the
    // closed document.
    ASSERT_TRUE(Frame()->OnResetToolbar(307));
    for (UINT id : {34646u, 34647u, 34648u})
        EXPECT_EQ(bound(id), nullptr) << id;
    // The others stay as they were.
    EXPECT_EQ(Ids(view), viewBefore);
    EXPECT_FALSE(Frame()->OnResetToolbar(999));
}

TEST_F(ToolbarCustomizeTest, TheDialogAsANewUserFindsIt)
{
    // Started with a running command: it ends first.
    EndApp();
    // This start gives a manager whose running state the test can set and whose calls are recorded
    // in calls, so the cancelling can be seen as the first entry there.
    StartPlayingApp();
    Manager()->running = 1;
    QTemporaryDir help;
    // Empty files are enough, because the opener below receives a URL and does not read the page.
    for (const char* page : {"000001e0.html", "000001e1.html", "000001e2.html"}) {
        QFile file(QDir(help.path()).filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList opened;
    Frame()->SetHelpFolder(help.path());
    // Takes the place of the real opener: it notes the file name and reports success, so no
    // browser starts.
    Frame()->SetHelpOpener([&opened](const QUrl& url) {
        opened << url.fileName();
        return true;
    });
    CKV2ToolbarCustomizeDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(calls.value(0), QStringLiteral("CancelAllCommands"));
    EXPECT_TRUE(CKV2ToolBar::IsCustomizing());
    EXPECT_EQ(dialog->windowTitle(), U("ユーザー設定"));
    EXPECT_FALSE(dialog->isModal());

    QTabWidget* pages = dialog->GetPages();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), U("ツールバー"));
    EXPECT_EQ(pages->tabText(1), U("コマンド"));
    EXPECT_EQ(pages->tabText(2), U("キーボード"));
    for (const ToolbarCommandCategory& category : dialog->GetCategories()) {
        EXPECT_NE(category.name, U("すべてのコマンド"));
        EXPECT_NE(category.name, U("新規メニュー"));
    }
    for (int row = 0; row < dialog->GetCategoryList()->count(); ++row)
        EXPECT_FALSE(dialog->GetCategoryList()->item(row)->text().contains(U("すべて")));
    // The keyboard page's one combo box is its category list.
    EXPECT_EQ(pages->widget(2)->findChildren<QComboBox*>().size(), 1);
    // The tools category ends with the grid and snap buttons and the snap kinds.
    const auto tools = std::find_if(dialog->GetCategories().begin(), dialog->GetCategories().end(),
        [](const ToolbarCommandCategory& c) { return c.name == U("ツール(&T)"); });
    ASSERT_NE(tools, dialog->GetCategories().end());
    const std::vector<UINT> ending = {34639, 34649, 34650, 34651, 34652, 34653, 34654, 34655, 34656, 34657, 34658, 34659, 34662};
    // The size comes first, because stepping 13 places back from the end of a shorter list would
    // leave the vector. Only the tail is compared, so commands may be added before it.
    ASSERT_GE(tools->commands.size(), ending.size());
    EXPECT_EQ(std::vector<UINT>(tools->commands.end() - static_cast<long>(ending.size()), tools->commands.end()), ending);

    // Help depends on the page in front: page 0 opens 000001e0.html, page 1 000001e1.html and page
    // 2 000001e2.html.
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        EXPECT_TRUE(dialog->OnCommand(CKV2ToolbarCustomizeDialog::IdHelp));
    }
    EXPECT_EQ(opened, (QStringList{"000001e0.html", "000001e1.html", "000001e2.html"}));

    // A second 34664 shows the same dialog.
    Run(CMainFrame::IdCustomize);
    EXPECT_EQ(Frame()->GetCustomizeDialog(), dialog);

    // Closing puts the special buttons back and binds the style combos again.
    ASSERT_GE(Bar(59473)->InsertButton(Frame()->GetCommandAction(34646), 0), 0);
    CloseDialog();
    EXPECT_EQ(Frame()->GetCustomizeDialog(), nullptr);
    EXPECT_FALSE(CKV2ToolBar::IsCustomizing());
    // Looked up on 59473, where the bare action was just inserted, and not on the combo's usual
    // 59475, so this sees the replaced button.
    auto* color = Button<CColorToolbarComboBoxButton>(59473, 34646);
    ASSERT_NE(color, nullptr);
    auto* combo = qobject_cast<CSelectCurrentColorComboBox*>(color->GetComboBox());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetDocument(), ActiveModel());
}

// The drags build on each other: each step works on the toolbars as the previous one left them, so
// indexes and counts are read again between steps. Changing the order of the steps changes which
// button each index means.
TEST_F(ToolbarCustomizeTest, ButtonsAreDraggedWhileCustomising)
{
    CKV2ToolbarCustomizeDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog's top left corner goes to the middle of the frame, which keeps it away from the
    // upper part.
    dialog->move(Frame()->geometry().center());
    CKV2ToolBar* view = Bar(59476);
    CKV2ToolBar* edit = Bar(59474);
    const std::vector<UINT> viewIds = Ids(view);
    ProcessEvents();

    // A command of the commands page goes where it is dropped: behind the first button.
    dialog->GetPages()->setCurrentIndex(CKV2ToolbarCustomizeDialog::CommandsPage);
    dialog->GetCategoryList()->setCurrentRow(0);
    QListWidget* commands = dialog->GetCommandList();
    ASSERT_GT(commands->count(), 0);
    const UINT dropped = commands->item(0)->data(Qt::UserRole).toUInt();
    ProcessEvents();
    Drag(commands->viewport(), commands->visualItemRect(commands->item(0)).center(), view, Behind(view, 0));
    std::vector<UINT> expected = viewIds;
    // A drop behind button 0 lands at index 1: a, b, c becomes a, dropped, b, c.
    expected.insert(expected.begin() + 1, dropped);
    EXPECT_EQ(Ids(view), expected);

    // A button dragged to another toolbar moves; with Ctrl it is copied; off any toolbar it
    // is gone.
    const UINT moved = view->GetItemID(2);
    // The count is taken before the drop. With 6 buttons the last has index 5, and a button
    // dropped behind it ends up at index 6, which is this count.
    const int editCount = edit->GetCount();
    Drag(ButtonWidget(view, 2), QPoint(4, 4), edit, Behind(edit, editCount - 1));
    EXPECT_EQ(view->CommandToIndex(moved), -1);
    EXPECT_EQ(edit->GetItemID(editCount), moved);
    const UINT copied = view->GetItemID(0);
    Drag(ButtonWidget(view, 0), QPoint(4, 4), edit, Behind(edit, 0), Qt::ControlModifier);
    EXPECT_EQ(view->GetItemID(0), copied);
    EXPECT_EQ(edit->GetItemID(1), copied);
    const int viewCount = view->GetCount();
    Drag(ButtonWidget(view, 0), QPoint(4, 4), Frame()->GetMdiArea(), Middle(Frame()->GetMdiArea()));
    EXPECT_EQ(view->GetCount(), viewCount - 1);
    EXPECT_EQ(view->CommandToIndex(copied), -1);

    // The menu bar takes nothing and shows no insertion mark.
    CKV2MenuBar* menuBar = Frame()->GetKV2MenuBar();
    ASSERT_NE(menuBar, nullptr);
    const std::vector<UINT> before = Ids(view);
    QWidget* source = ButtonWidget(view, 0);
    // Done step by step instead of with Drag, because the insertion mark has to be read while the
    // button is still down over the menu bar.
    QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseMove(source, QPoint(14, 4));
    QTest::mouseMove(menuBar, QPoint(40, menuBar->height() / 2));
    EXPECT_TRUE(menuBar->GetInsertionMark().isNull());
    EXPECT_EQ(menuBar->FindDropIndex(QPoint(40, 5)), -1);
    QTest::mouseRelease(menuBar, Qt::LeftButton, Qt::NoModifier, QPoint(40, menuBar->height() / 2));
    ProcessEvents();
    // A drop on the menu bar leaves the button where it was; unlike the drop on the document area
    // above, it does not remove it.
    EXPECT_EQ(Ids(view), before);
    EXPECT_EQ(menuBar->GetInsertionMark(), QRect());

    // A group button and the menu bar ignore clicks.
    QWidget* group = Button<CCommandToolbarMenuButton>(59473, 33924)->GetButtonWidget();
    QTest::mouseClick(group, Qt::LeftButton, Qt::NoModifier, QPoint(4, group->height() / 2));
    ProcessEvents();
    EXPECT_EQ(m_app->GetCommandManager()->HasRunningCommand(), 0);
    QTest::mouseClick(menuBar, Qt::LeftButton, Qt::NoModifier, menuBar->actionGeometry(menuBar->actions()[0]).center());
    ProcessEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(menuBar->activeAction(), nullptr);
    CloseDialog();
}

// The right click's menu: the combo and menu buttons keep their look; a plain button's look
// and image can be chosen and its image copied.
TEST_F(ToolbarCustomizeTest, TheButtonMenuWhileCustomising)
{
    ASSERT_NE(OpenDialog(), nullptr);
    const std::set<UINT> deleteOnly = {IdCustomizeDelete};
    // A query with no choice, so the three special buttons are still unchanged after these checks.
    EXPECT_EQ(EnabledEntries(Button<CColorToolbarComboBoxButton>(59475, 34646)->GetButtonWidget()), deleteOnly);
    EXPECT_EQ(EnabledEntries(Button<CKV2ToolbarMenuButton>(59392, 34126)->GetButtonWidget()), deleteOnly);
    EXPECT_EQ(EnabledEntries(Button<CCommandToolbarMenuButton>(59473, 33924)->GetButtonWidget()), deleteOnly);

    CKV2ToolBar* view = Bar(59476);
    const std::set<UINT> plain = {IdCustomizeReset, IdCustomizeCopyImage, IdCustomizeDelete, IdCustomizeEditImage,
        IdCustomizeImageOnly, IdCustomizeTextOnly, IdCustomizeImageAndText};
    // One call does two things: it returns the enabled entries for the comparison and chooses
    // image and text, whose effect the next two lines check in the stored style and in the widget.
    EXPECT_EQ(EnabledEntries(ButtonWidget(view, 0), IdCustomizeImageAndText), plain);
    EXPECT_EQ(view->GetButtonStyle(0), ToolbarButtonRecord::StyleImageAndText);
    EXPECT_EQ(qobject_cast<QToolButton*>(ButtonWidget(view, 0))->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // Called for its choice; the returned set is of no interest here.
    EnabledEntries(ButtonWidget(view, 0), IdCustomizeReset);
    EXPECT_EQ(view->GetButtonStyle(0), ToolbarButtonRecord::StyleDefault);
    const int count = view->GetCount();
    EnabledEntries(ButtonWidget(view, 0), IdCustomizeDelete);
    EXPECT_EQ(view->GetCount(), count - 1);
    CloseDialog();
}

// Takes user toolbars through their life: made, shown and hidden from the list, limited in number,
// renamed, deleted and made again under the freed id. The dialog is closed for the list part,
// since the list does not show while customising, and a new dialog pointer is fetched afterwards.
TEST_F(ToolbarCustomizeTest, UserToolbarsFromTheToolbarsPage)
{
    CKV2ToolbarCustomizeDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    QString name = U("作図用");
    // Answers the name dialog by typing the current value of name. The variable is captured by
    // reference, so assigning it later changes what the rename types.
    dialogs.onModal = [&name](QDialog* asked) {
        asked->findChild<QLineEdit*>(QStringLiteral("ToolbarName"))->setText(name);
        return static_cast<int>(QDialog::Accepted);
    };
    dialog->OnNewToolBar();
    CKV2ToolBar* first = Bar(59600);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), name);
    EXPECT_EQ(dialog->GetCurrentToolBar(), first);

    // 59600 + n, from the toolbar list, shows and hides toolbar n, marked while it shows.
    CloseDialog();
    QMenu list;
    list.addAction(Frame()->GetCommandAction(CMainFrame::IdToolBarListPlaceholder));
    // The call swaps the placeholder for the toolbar entries; 1 means that the menu may be shown.
    ASSERT_EQ(Frame()->OnShowPopupMenu(&list), 1);
    QAction* toggle = Frame()->GetCommandAction(59600);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(list.actions().contains(toggle));
    EXPECT_EQ(toggle->text(), name);
    EXPECT_TRUE(toggle->isChecked());
    Run(59600);
    EXPECT_TRUE(first->isHidden());
    // The check mark follows the command state, so that state is updated before the mark is read.
    Frame()->UpdateCommandUI();
    EXPECT_FALSE(toggle->isChecked());
    Run(59600);
    EXPECT_FALSE(first->isHidden());
    dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);

    // Twenty at most; the first free id is taken.
    for (int i = 1; i < 20; ++i)
        dialog->OnNewToolBar();
    // The first toolbar and the 19 new ones fill 59600 to 59619. The next request makes nothing
    // and shows the message instead.
    EXPECT_NE(Bar(59619), nullptr);
    dialog->OnNewToolBar();
    EXPECT_EQ(dialogs.asked.value(0), U("これ以上ツールバーを作成できません。"));

    // Rename and delete.
    auto choose = [dialog](UINT barId) {
        for (int row = 0; row < dialog->GetToolBarList()->count(); ++row) {
            if (dialog->GetToolBarList()->item(row)->data(Qt::UserRole).toUInt() == barId)
                dialog->GetToolBarList()->setCurrentRow(row);
        }
    };
    choose(59600);
    name = U("新しい名前");
    dialog->OnRenameToolBar();
    EXPECT_EQ(first->windowTitle(), name);
    CCmdUI state;
    state.m_nID = 59605;
    // Deleting asks first; the answer has to be in place before the call.
    dialogs.messageAnswers = {IDOK};
    choose(59605);
    dialog->OnDeleteToolBar();
    EXPECT_EQ(Bar(59605), nullptr);
    // With its toolbar gone, the show and hide command 59605 must be disabled too.
    m_app->GetCommandRouter().Update(state);
    EXPECT_FALSE(state.m_bEnabled);
    // The other 19 toolbars still exist, so 59605 is the first free id and is used again.
    EXPECT_EQ(Frame()->CreateUserToolBar(U("again"))->GetBarId(), 59605u);

    // A resource toolbar is reset, not deleted nor renamed.
    dialog->GetToolBarList()->setCurrentRow(0);
    // OK is offered here as well, so the toolbar's survival does not come from a refused question.
    dialogs.messageAnswers = {IDOK};
    dialog->OnDeleteToolBar();
    EXPECT_NE(Bar(59392), nullptr);

    // Every toolbar ends with the customise button.
    for (CKV2ToolBar* bar : Frame()->GetToolBars()) {
        ASSERT_NE(bar->GetCustomizeButton(), nullptr) << bar->GetBarId();
        EXPECT_EQ(bar->widgetForAction(bar->actions().last()), bar->GetCustomizeButton()) << bar->GetBarId();
    }
    CloseDialog();
}

// The list is checked by three ways in: a popup with the placeholder, the same popup shown again,
// and the frame's own createPopupMenu. It must read the same each time, and other menus must pass
// through untouched.
TEST_F(ToolbarCustomizeTest, TheToolbarListPopup)
{
    Frame()->CreateUserToolBar(U("ユーザー 1"));
    // Reads a menu as the user sees it: hidden actions are left out and a separator becomes "-".
    auto texts = [](QMenu* popup) {
        QStringList shown;
        for (const QAction* action : popup->actions()) {
            if (action->isVisible())
                shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return shown;
    };
    QMenu popup;
    popup.addAction(Frame()->GetCommandAction(CMainFrame::IdToolBarListPlaceholder));
    ASSERT_EQ(Frame()->OnShowPopupMenu(&popup), 1);
    const QStringList expected = {U("標準(&S)"), U("図形(&F)"), U("編集(&E)"), U("表示(&V)"), U("一般図形設定(&G)"),
        "-", U("ユーザー 1"), "-", U("ユーザー設定(&U)...")};
    EXPECT_EQ(texts(&popup), expected);
    // Shown again, it is the same list.
    ASSERT_EQ(Frame()->OnShowPopupMenu(&popup), 1);
    EXPECT_EQ(texts(&popup), expected);
    // Qt hands the menu from createPopupMenu to the caller, so the test has to delete it.
    std::unique_ptr<QMenu> own(Frame()->createPopupMenu());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(texts(own.get()), expected);

    // A pane's menu without the placeholder stays as it is.
    QMenu pane;
    pane.addAction(U("レイヤの追加"));
    EXPECT_EQ(Frame()->OnShowPopupMenu(&pane), 1);
    EXPECT_EQ(texts(&pane), QStringList{U("レイヤの追加")});

    // While customising the list does not show.
    ASSERT_NE(OpenDialog(), nullptr);
    // 0 keeps the popup from showing, and createPopupMenu gives null for the same reason. A menu
    // without the placeholder still gets 1.
    EXPECT_EQ(Frame()->OnShowPopupMenu(&popup), 0);
    EXPECT_EQ(Frame()->createPopupMenu(), nullptr);
    EXPECT_EQ(Frame()->OnShowPopupMenu(&pane), 1);
    CloseDialog();
}

// Tears off a group button's popup by a click and a menu button's popup by a direct call, then
// restarts to see that both toolbars are kept. The id of the new toolbar is the button's tear-off
// id, 59480 for 33924.
TEST_F(ToolbarCustomizeTest, TornOffPopupsBecomeToolbars)
{
    auto* line = Button<CCommandToolbarMenuButton>(59473, 33924);
    ASSERT_NE(line, nullptr);
    QMenu* popup = line->GetPopupMenu();
    ASSERT_TRUE(popup->isTearOffEnabled());
    popup->popup(Frame()->mapToGlobal(QPoint(200, 200)));
    ProcessEvents();
    // The tear-off handle is the strip along the top of the menu, so the click goes 4 pixels below
    // the upper edge.
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(popup->width() / 2, 4));
    ProcessEvents();
    EXPECT_FALSE(popup->isVisible());
    CKV2ToolBar* torn = Bar(59480);
    ASSERT_NE(torn, nullptr);
    EXPECT_EQ(torn->windowTitle(), U("線"));
    EXPECT_TRUE(torn->isFloating());
    EXPECT_NE(torn->GetCustomizeButton(), nullptr);
    std::vector<UINT> commands;
    // The entries are guarded pointers and can become null; 0 holds the place of such an entry so
    // that positions still match the toolbar's.
    for (const QPointer<QAction>& entry : line->GetMenuEntries())
        commands.push_back(entry ? entry->data().toUInt() : 0);
    EXPECT_EQ(Ids(torn), commands);

    // Again: the same toolbar shows.
    const size_t bars = Frame()->GetToolBars().size();
    // Hidden first, so that the second tear-off has something to do: it must show the existing
    // toolbar again without adding one to the frame.
    torn->hide();
    line->TearOffPopupMenu(QPoint(300, 300));
    ProcessEvents();
    EXPECT_EQ(Frame()->GetToolBars().size(), bars);
    EXPECT_FALSE(torn->isHidden());

    auto* snap = Button<CKV2ToolbarMenuButton>(59392, 34649);
    ASSERT_NE(snap, nullptr);
    snap->TearOffPopupMenu(QPoint(400, 300));
    ProcessEvents();
    ASSERT_NE(Bar(59478), nullptr);
    EXPECT_EQ(Bar(59478)->windowTitle(), U("スナップ"));

    // Torn-off toolbars are kept; the menu bar is the resource menu again.
    QMenuBar* menuBar = Frame()->menuBar();
    QStringList menus;
    for (const QAction* action : menuBar->actions())
        menus << action->text();
    // Added after the texts were collected. The extra entry must be missing after the restart,
    // which shows that changes to the menu bar are not kept.
    menuBar->addAction(U("余分"));
    EndApp();
    StartApp();
    ASSERT_NE(Bar(59480), nullptr);
    EXPECT_EQ(Bar(59480)->windowTitle(), U("線"));
    EXPECT_EQ(Ids(Bar(59480)), commands);
    EXPECT_TRUE(Bar(59480)->isFloating());
    ASSERT_NE(Bar(59478), nullptr);
    QStringList restarted;
    for (const QAction* action : Frame()->menuBar()->actions())
        restarted << action->text();
    EXPECT_EQ(restarted, menus);
    EXPECT_EQ(Frame()->menuBar()->objectName(), QStringLiteral("59398"));
    EXPECT_NE(qobject_cast<CKV2MenuBar*>(Frame()->menuBar()), nullptr);
}

// Assigns a key, restarts, finds it again and removes it. Row 0 of the first category is chosen
// both times, so the same command is meant in both dialogs.
TEST_F(ToolbarCustomizeTest, KeysAssignedOnTheKeyboardPageAreKept)
{
    CKV2ToolbarCustomizeDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->GetKeyCategoryCombo()->setCurrentIndex(0);
    ASSERT_GT(dialog->GetKeyCommandList()->count(), 0);
    dialog->GetKeyCommandList()->setCurrentRow(0);
    const UINT id = dialog->GetKeyCommandList()->item(0)->data(Qt::UserRole).toUInt();
    const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key_F7);
    dialog->GetNewKeyEdit()->setKeySequence(key);
    dialog->OnAssignKey();
    // The test asks whether the key is among the shortcuts, because the command may have others.
    EXPECT_TRUE(Frame()->GetCommandAction(id)->shortcuts().contains(key));
    CloseDialog();

    EndApp();
    StartApp();
    const QList<QKeySequence> keys = Frame()->GetCommandAction(id)->shortcuts();
    EXPECT_TRUE(keys.contains(key));
    // Removed again.
    dialog = OpenDialog();
    dialog->GetKeyCategoryCombo()->setCurrentIndex(0);
    dialog->GetKeyCommandList()->setCurrentRow(0);
    // The list of current keys is taken to be in the order of the action's shortcuts, so the key's
    // position there is its row: with one other key before it, row 1 is chosen.
    dialog->GetCurrentKeyList()->setCurrentRow(static_cast<int>(keys.indexOf(key)));
    dialog->OnRemoveKey();
    EXPECT_FALSE(Frame()->GetCommandAction(id)->shortcuts().contains(key));
    CloseDialog();
}

} // namespace

// A plain button's image is copied to the clipboard; "ボタンのデザイン" gives its command a user
// image (on every button and in the menu), or a new one drawn in the editor, which goes into the
// user images file; both stay after a restart, and a reset brings the command's own image back.
TEST_F(ToolbarCustomizeTest, AButtonsImageIsCopiedAndAUserImageChosen)
{
    // Brings icons to one size and one pixel format, because QImages with different formats or
    // sizes do not compare equal.
    auto Pixels = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    const UINT id = 34030;
    ASSERT_NE(OpenDialog(), nullptr);
    CKV2ToolBar* view = Bar(59476);
    const int index = view->CommandToIndex(id);
    ASSERT_GE(index, 0);
    QAction* action = Frame()->GetCommandAction(id);

    // Emptied first, so that an image left from earlier cannot pass for the copied one.
    QApplication::clipboard()->clear();
    EnabledEntries(ButtonWidget(view, index), IdCustomizeCopyImage);
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), Pixels(action->icon()));

    UserToolbarImages* images = Frame()->GetUserToolbarImages();
    ASSERT_NE(images, nullptr);
    // Image 3 is chosen below, so at least four must exist.
    ASSERT_GT(images->GetCount(), 3);
    dialogs.onModal = [](QDialog* dialog) {
        auto* look = qobject_cast<CKV2ButtonAppearanceDialog*>(dialog);
        if (look == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // No user image is set yet, so the dialog has to open on the command's own image.
        EXPECT_TRUE(look->GetDefaultImageButton()->isChecked());
        look->GetUserImageButton()->setChecked(true);
        look->GetImageList()->setCurrentRow(3);
        return static_cast<int>(QDialog::Accepted);
    };
    EnabledEntries(ButtonWidget(view, index), IdCustomizeEditImage);
    EXPECT_EQ(Frame()->GetUserButtonImage(id), 3);
    EXPECT_EQ(Pixels(action->icon()), images->GetImage(3));
    EXPECT_EQ(Pixels(qobject_cast<QToolButton*>(ButtonWidget(view, index))->icon()), images->GetImage(3));

    // A new image: a red pixel in the editor.
    const int before = images->GetCount();
    // This hook answers two nested dialogs. OnNewImage in the appearance dialog opens the editor,
    // which comes back to the same hook while the first call is still running; the class tells
    // them apart.
    dialogs.onModal = [](QDialog* dialog) {
        if (auto* editor = qobject_cast<CButtonImageEditDialog*>(dialog)) {
            editor->SetPixel(5, 6, Qt::red);
            return static_cast<int>(QDialog::Accepted);
        }
        auto* look = qobject_cast<CKV2ButtonAppearanceDialog*>(dialog);
        if (look == nullptr)
            return static_cast<int>(QDialog::Rejected);
        look->OnNewImage();
        return static_cast<int>(QDialog::Accepted);
    };
    EnabledEntries(ButtonWidget(view, index), IdCustomizeEditImage);
    dialogs.onModal = {};
    ASSERT_EQ(images->GetCount(), before + 1);
    // A new image goes to the end, so its index is the old count: with 10 images before, it is
    // number 10 and the count becomes 11.
    EXPECT_EQ(Frame()->GetUserButtonImage(id), before);
    EXPECT_EQ(images->GetImage(before).pixel(5, 6), qRgb(255, 0, 0));
    // A pixel that was not drawn on stays fully transparent.
    EXPECT_EQ(qAlpha(images->GetImage(before).pixel(0, 0)), 0);
    // A separate object reads the file, so the checks see what was written to disk and not what
    // the frame holds in memory.
    UserToolbarImages onDisk;
    ASSERT_TRUE(onDisk.Load(GetAppDataFolder() + QStringLiteral("UserToolbarImages.bmp")));
    EXPECT_EQ(onDisk.GetCount(), before + 1);
    EXPECT_EQ(onDisk.GetImage(before), images->GetImage(before));
    CloseDialog();

    EndApp();
    StartApp();
    EXPECT_EQ(Frame()->GetUserButtonImage(id), before);
    EXPECT_EQ(Pixels(Frame()->GetCommandAction(id)->icon()), Frame()->GetUserToolbarImages()->GetImage(before));

    ASSERT_NE(OpenDialog(), nullptr);
    view = Bar(59476);
    EnabledEntries(ButtonWidget(view, view->CommandToIndex(id)), IdCustomizeReset);
    // -1 means that the command has no user image.
    EXPECT_EQ(Frame()->GetUserButtonImage(id), -1);
    // Equal cache keys mean the same shared icon, which is stricter than equal pixels.
    EXPECT_EQ(Frame()->GetCommandAction(id)->icon().cacheKey(), LoadCommandImage(id).cacheKey());
    CloseDialog();
}
