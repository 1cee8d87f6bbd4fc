// The main frame's special toolbar buttons and its own commands, in the running program.
#include "FrameTestUtil.h"

#include "CChildFrame.h"
#include "CDocTemplate.h"
#include "CEditableComboBox.h"
#include "CKV2TabView.h"
#include "CKV2ToolBar.h"
#include "CKV2ToolbarComboBoxButton.h"
#include "CKV2ToolbarMenuButton.h"
#include "CKV2View.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CommandBase.h"
#include "CommandImages.h"
#include "CommandRouter.h"
#include "CommandSites.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "KeyTestUtil.h"
#include "Line2dFeature.h"
#include "OptionSettings.h"
#include "ResourceTable.h"
#include "ToolbarImageTestUtil.h"

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cstring>
#include <map>
#include <set>

namespace {

// Decodes the expected Japanese texts explicitly as UTF-8, so comparisons do not depend on the
// locale.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The options the command manager reads, from the application's.
class AppSelectionOptions : public CommandOptions {
public:
    // Keeps a plain pointer to the options. A test that installs such an object in the command
    // manager has to remove it again before the object goes out of scope.
    explicit AppSelectionOptions(const OptionSettings* options)
        : m_options(options) { }
    int GetOptionValue(const char* name, int fallback) const override
    {
        // Only this one name is answered from the application's options; any other name gets the
        // caller's fallback. The comparison is by content, so the caller's string may live
        // anywhere.
        return std::strcmp(name, "SelectionShapeMode") == 0 ? m_options->GetSelectionShapeMode() : fallback;
    }

private:
    const OptionSettings* m_options;
};

class MainFrameToolbarTest : public ShellTest {
protected:
    // The order matters: the base prepares the fixture, StartApp provides the frame, and only then
    // can the frame be made the active window, which the focus checks need.
    void SetUp() override
    {
        ShellTest::SetUp();
        StartApp();
        QApplication::setActiveWindow(Frame());
    }
    CKV2ToolBar* Bar(UINT barId) const { return qobject_cast<CKV2ToolBar*>(Frame()->GetToolBar(barId)); }
    template <class T>
    T* Button(UINT barId, UINT id) const
    {
        // Gives null when the toolbar is missing or when the button is not a T, so a non-null
        // result proves both that the button is there and that it has the expected class.
        CKV2ToolBar* bar = Bar(barId);
        return bar ? qobject_cast<T*>(bar->GetSpecialButton(bar->CommandToIndex(id))) : nullptr;
    }
    Draw2dDocument* ActiveModel() const
    {
        // Null when no child window is active or when its document is not a CKV2Doc, as after the
        // last document has been closed.
        CChildFrame* child = Frame()->MDIGetActive();
        auto* document = child ? dynamic_cast<CKV2Doc*>(child->GetActiveDocument()) : nullptr;
        return document ? document->GetDrawDocument() : nullptr;
    }
    CKV2View* View() const { return Frame()->GetActiveKV2View(); }
    // Collects the active drawing's features in position order. A feature that is not a line
    // leaves a null entry, so the size counts all features and callers check an entry before using
    // it. There must be an active document.
    std::vector<const Line2dFeature*> Lines() const
    {
        std::vector<const Line2dFeature*> lines;
        const DrawingFeatureBase* drawing = ActiveModel()->GetActiveDrawingFeature();
        // Position -1 both starts the walk and marks its end.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
            lines.push_back(dynamic_cast<const Line2dFeature*>(ActiveModel()->GetFeature(drawing->GetFeatureRecordID(pos))));
        return lines;
    }
    void ClickView(const QPoint& point)
    {
        // The pointer is moved first, so the view has seen a mouse move at the point before the
        // press arrives there.
        QTest::mouseMove(View(), point);
        QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, point);
        ProcessEvents();
    }
    // Asks the router anew on each call, so the result is the command's state at that moment and
    // not what an action last displayed.
    CCmdUI State(UINT id)
    {
        CCmdUI cmdUI;
        cmdUI.m_nID = id;
        m_app->GetCommandRouter().Update(cmdUI);
        return cmdUI;
    }
    // A command the router does not execute is reported, but the test goes on. Events are
    // processed so that posted updates have arrived before the caller looks.
    void Run(UINT id)
    {
        EXPECT_TRUE(m_app->GetCommandRouter().Execute(id)) << id;
        ProcessEvents();
    }
    OptionSettings* Options() const { return m_app->GetOptions(); }
};

TEST_F(MainFrameToolbarTest, EachSpecialIdGetsItsButton)
{
    // A null class name means that the id must yield no special button and stay a plain command.
    const struct {
        UINT id;
        const char* className;
    } cases[] = {
        {57600, "CKV2ToolbarMenuButton"},
        {34126, "CKV2ToolbarMenuButton"},
        {34131, "CKV2ToolbarMenuButton"},
        {34639, "CKV2ToolbarMenuButton"},
        {34649, "CKV2ToolbarMenuButton"},
        {34646, "CColorToolbarComboBoxButton"},
        {34647, "CLineTypeToolbarComboBoxButton"},
        {34648, "CLineWidthToolbarComboBoxButton"},
        {34663, "CAngularSnapToolbarComboBoxButton"},
        {33936, "CCommandToolbarMenuButton"},
        {33924, "CCommandToolbarMenuButton"},
        {33930, "CCommandToolbarMenuButton"},
        {33935, "CCommandToolbarMenuButton"},
        {57601, nullptr},
        {33937, nullptr},
        {34650, nullptr},
    };
    for (const auto& c : cases) {
        // The returned button belongs to the caller, so the smart pointer deletes it at the end of
        // each round.
        const std::unique_ptr<ToolbarButtonBase> button(Frame()->CreateToolbarButton(c.id));
        if (c.className == nullptr) {
            EXPECT_EQ(button, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(button, nullptr) << c.id;
        EXPECT_STREQ(button->GetClassName(), c.className) << c.id;
        EXPECT_EQ(button->GetCommandId(), c.id);
    }
    // This id has a menu button of its own, but it is not a command group.
    EXPECT_EQ(Frame()->CreateCommandGroupButton(57600), nullptr);

    // The popups hold their menus' commands; the snap and group popups can be torn off.
    auto entryIds = [](CKV2ToolbarMenuButton* button) {
        // Null entries stand for the separators and are listed as 0, so the expected lists check
        // the grouping as well as the order.
        std::vector<UINT> ids;
        for (const QPointer<QAction>& entry : button->GetMenuEntries())
            ids.push_back(entry ? entry->data().toUInt() : 0);
        return ids;
    };
    const std::unique_ptr<ToolbarButtonBase> fileNew(Frame()->CreateToolbarButton(57600));
    auto* fileNewButton = qobject_cast<CKV2ToolbarMenuButton*>(fileNew.get());
    EXPECT_EQ(entryIds(fileNewButton), std::vector<UINT>{33203});
    EXPECT_EQ(fileNewButton->text(), U("新規作成(&F)"));
    const std::unique_ptr<ToolbarButtonBase> snap(Frame()->CreateToolbarButton(34649));
    auto* snapButton = qobject_cast<CKV2ToolbarMenuButton*>(snap.get());
    EXPECT_EQ(entryIds(snapButton),
        (std::vector<UINT>{34651, 34650, 34652, 34653, 34654, 34655, 34656, 34657, 34658, 34659, 0, 34660, 34661}));
    EXPECT_EQ(snapButton->GetTearOffBarId(), 59478u);
    const std::unique_ptr<ToolbarButtonBase> line(Frame()->CreateToolbarButton(33924));
    auto* lineButton = qobject_cast<CCommandToolbarMenuButton*>(line.get());
    EXPECT_EQ(entryIds(lineButton),
        (std::vector<UINT>{33412, 0, 33414, 33413, 33415, 0, 33416, 33420, 0, 33417, 33418, 33419, 0, 33435, 0, 33522, 33523}));
    // A fresh group button starts with the first command of its popup, and its text is that
    // command's.
    EXPECT_EQ(lineButton->GetCommand(), 33412);
    EXPECT_EQ(lineButton->GetTearOffBarId(), 59480u);
    EXPECT_EQ(lineButton->text(), U("線分"));
    // Dimensions and hatches have their menus the other way round.
    const std::unique_ptr<ToolbarButtonBase> dimension(Frame()->CreateToolbarButton(33930));
    EXPECT_EQ(entryIds(qobject_cast<CKV2ToolbarMenuButton*>(dimension.get())).front(), 33552u);
    const std::unique_ptr<ToolbarButtonBase> hatch(Frame()->CreateToolbarButton(33931));
    EXPECT_EQ(entryIds(qobject_cast<CKV2ToolbarMenuButton*>(hatch.get())).front(), 33572u);
}

TEST_F(MainFrameToolbarTest, EveryCommandOfTheButtonsPopupsHasAnImageOfItsOwn)
{
    // The five menu buttons plus the groups 33924 to 33936, both ends included, make 18 popups to
    // look through.
    std::vector<UINT> ids = {57600, 34126, 34131, 34639, 34649};
    for (UINT group = 33924; group <= 33936; ++group)
        ids.push_back(group);
    // A set, because a command that occurs in two popups would otherwise be compared with itself
    // and reported as a duplicate.
    std::set<UINT> commands;
    for (UINT id : ids) {
        const std::unique_ptr<ToolbarButtonBase> button(Frame()->CreateToolbarButton(id));
        auto* menuButton = qobject_cast<CKV2ToolbarMenuButton*>(button.get());
        ASSERT_NE(menuButton, nullptr) << id;
        EXPECT_FALSE(menuButton->icon().isNull()) << id;
        for (const QPointer<QAction>& entry : menuButton->GetMenuEntries()) {
            if (entry)
                commands.insert(entry->data().toUInt());
        }
    }
    // Maps the pixels of each picture to the first command that has them. When emplace finds the
    // bytes already there, added is false and the stored id names the command it collides with.
    std::map<QByteArray, UINT> pictures;
    for (UINT id : commands) {
        const QIcon icon = LoadCommandImage(id);
        ASSERT_FALSE(icon.isNull()) << id;
        const QImage image = icon.pixmap(16, 16).toImage();
        // This constructor copies the pixel data, so the map key does not depend on the image,
        // which is gone after the round.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        const auto [it, added] = pictures.emplace(bytes, id);
        EXPECT_TRUE(added) << id << " looks like " << it->second;
    }
    // A group button shows its command's image; the menus show them too.
    EXPECT_EQ(LoadCommandImage(33924).cacheKey(), LoadCommandImage(33412).cacheKey());
    EXPECT_FALSE(Frame()->GetCommandAction(33414)->icon().isNull());
    // A menu-only command has none.
    EXPECT_TRUE(LoadCommandImage(57604).isNull());
}

TEST_F(MainFrameToolbarTest, TheFramesToolbarsHoldTheirSpecialButtons)
{
    for (UINT id : {57600u, 34126u, 34131u, 34639u, 34649u})
        EXPECT_NE((Button<CKV2ToolbarMenuButton>(59392, id)), nullptr) << id;
    EXPECT_NE((Button<CAngularSnapToolbarComboBoxButton>(59392, 34663)), nullptr);
    for (UINT id = 33924; id <= 33931; ++id)
        EXPECT_NE((Button<CCommandToolbarMenuButton>(59473, id)), nullptr) << id;
    // The group ids are not split in sequence: 33936 sits with 33924 to 33931 on toolbar 59473,
    // while 33932 to 33935 are on 59474.
    EXPECT_NE((Button<CCommandToolbarMenuButton>(59473, 33936)), nullptr);
    for (UINT id = 33932; id <= 33935; ++id)
        EXPECT_NE((Button<CCommandToolbarMenuButton>(59474, id)), nullptr) << id;
    // The plain buttons stay the shared actions.
    EXPECT_EQ(Bar(59392)->GetButton(Bar(59392)->CommandToIndex(57601)), Frame()->GetCommandAction(57601));

    // The style combos show the active document.
    Draw2dDocument* model = ActiveModel();
    ASSERT_NE(model, nullptr);
    // The combo boxes belong to the toolbar buttons and not to the document, so these pointers are
    // used again after the document is closed.
    auto* color = qobject_cast<CSelectCurrentColorComboBox*>(Button<CColorToolbarComboBoxButton>(59475, 34646)->GetComboBox());
    auto* lineType =
        qobject_cast<CSelectCurrentLineTypeComboBox*>(Button<CLineTypeToolbarComboBoxButton>(59475, 34647)->GetComboBox());
    auto* lineWidth =
        qobject_cast<CSelectCurrentLineWidthComboBox*>(Button<CLineWidthToolbarComboBoxButton>(59475, 34648)->GetComboBox());
    ASSERT_TRUE(color && lineType && lineWidth);
    EXPECT_EQ(color->GetDocument(), model);
    EXPECT_EQ(lineType->GetDocument(), model);
    EXPECT_EQ(lineWidth->GetDocument(), model);

    // A change made by the document reaches them through the frame's relay.
    model->BeginUndoOperation(nullptr);
    // The change is made inside an undo operation directly on the model, without the combo box
    // taking part, so the 6 it shows afterwards can only have come from a notification.
    ASSERT_EQ(model->SetCurrentColorNo(6), 1);
    model->EndUndoOperation();
    ProcessEvents();
    EXPECT_EQ(color->GetColorNo(), 6);

    // Closing the last document empties them; a new document binds them again.
    m_app->CloseAllDocuments();
    ProcessEvents();
    EXPECT_EQ(color->GetDocument(), nullptr);
    EXPECT_EQ(lineType->GetDocument(), nullptr);
    EXPECT_EQ(lineWidth->GetDocument(), nullptr);
    EXPECT_EQ(lineType->count(), 0);
    m_app->OnFileNew();
    ProcessEvents();
    // The document is fetched again because model still points to the one that was closed.
    ASSERT_NE(ActiveModel(), nullptr);
    EXPECT_EQ(color->GetDocument(), ActiveModel());
    EXPECT_EQ(lineType->GetDocument(), ActiveModel());
    EXPECT_EQ(lineWidth->GetDocument(), ActiveModel());
}

TEST_F(MainFrameToolbarTest, ReplacingPutsSpecialButtonsInPlaceOnce)
{
    auto* bar = new CKV2ToolBar(QStringLiteral("user"), Frame());
    Frame()->addToolBar(bar);
    // Inserted as the plain shared actions, in this order, so they take indexes 0 to 3 and the
    // replacement below has something to replace.
    for (UINT id : {34646u, 33924u, 57600u, 57601u})
        ASSERT_GE(bar->InsertButton(Frame()->GetCommandAction(id)), 0) << id;
    Frame()->ReplaceToolbarButtons();
    // Replacing keeps the count and the positions: the first three become special buttons and
    // 57601, which has no special button, stays the shared action.
    ASSERT_EQ(bar->GetCount(), 4);
    EXPECT_NE(qobject_cast<CColorToolbarComboBoxButton*>(bar->GetSpecialButton(0)), nullptr);
    auto* group = qobject_cast<CCommandToolbarMenuButton*>(bar->GetSpecialButton(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCommand(), 33412);
    EXPECT_NE(qobject_cast<CKV2ToolbarMenuButton*>(bar->GetSpecialButton(2)), nullptr);
    EXPECT_EQ(bar->GetButton(3), Frame()->GetCommandAction(57601));
    auto* color = qobject_cast<CSelectCurrentColorComboBox*>(qobject_cast<CColorToolbarComboBoxButton*>(bar->GetSpecialButton(0))->GetComboBox());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetDocument(), ActiveModel());

    // Run again, it replaces nothing; a group button takes the group's command again.
    group->SetCommand(33413);
    const std::unique_ptr<ToolbarButtonBase> prototype(Frame()->CreateToolbarButton(33924));
    EXPECT_EQ(Frame()->ReplaceButton(bar, 33924, *prototype, FALSE), 0);
    EXPECT_EQ(bar->GetSpecialButton(1), group);
    EXPECT_EQ(group->GetCommand(), 33412);
    Frame()->ReplaceToolbarButtons();
    EXPECT_EQ(bar->GetSpecialButton(1), group);
    // Forced, every button of the id is replaced; another id is left alone.
    EXPECT_EQ(Frame()->ReplaceButton(bar, 33924, *prototype, TRUE), 1);
    EXPECT_NE(bar->GetSpecialButton(1), nullptr);
    EXPECT_EQ(Frame()->ReplaceButton(bar, 34647, *prototype, FALSE), 0);
    // Two buttons of an id: both replaced, in order.
    ASSERT_GE(bar->InsertButton(Frame()->GetCommandAction(34649)), 0);
    const std::unique_ptr<ToolbarButtonBase> snap(Frame()->CreateToolbarButton(34649));
    auto* other = new CKV2ToolBar(QStringLiteral("other"), Frame());
    Frame()->addToolBar(other);
    ASSERT_GE(other->InsertButton(Frame()->GetCommandAction(34649)), 0);
    ASSERT_GE(other->InsertButton(Frame()->GetCommandAction(57601)), 0);
    ASSERT_GE(other->InsertButton(new CAngularSnapToolbarComboBoxButton), 0);
    // A Qt widget holds a given action only once; inserting the shared one again would just move
    // it. A separate action with the same id in its data gives the toolbar a second button of that
    // id.
    QAction* plainSnap = new QAction(other);
    plainSnap->setData(34649);
    ASSERT_GE(other->InsertButton(plainSnap), 0);
    // The ids stand at indexes 0 and 3, with a plain button and a combo button between them. The
    // count of 2 and the checks on both indexes show that the places are kept.
    EXPECT_EQ(Frame()->ReplaceButton(other, 34649, *snap, FALSE), 2);
    EXPECT_NE(qobject_cast<CKV2ToolbarMenuButton*>(other->GetSpecialButton(0)), nullptr);
    EXPECT_NE(qobject_cast<CKV2ToolbarMenuButton*>(other->GetSpecialButton(3)), nullptr);
}

TEST_F(MainFrameToolbarTest, ToolTipsFollowTheButtonsCommands)
{
    QString text;
    // The selection button names the range kind in use.
    const struct {
        int mode;
        const char* tip;
    } modes[] = {
        {1, "図形の選択 (矩形範囲)"},
        {2, "図形の選択 (多角形範囲)"},
        {8, "図形の選択 (線に交差)"},
        {16, "図形の選択 (連続線に交差)"},
    };
    auto* selection = Button<CKV2ToolbarMenuButton>(59392, 34126);
    ASSERT_NE(selection, nullptr);
    for (const auto& m : modes) {
        ASSERT_EQ(m_app->SetSelectionShapeMode(m.mode), 1);
        // Cleared in each round so that the tip of the previous mode cannot pass for the new one.
        text.clear();
        EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(selection, text), 1) << m.mode;
        EXPECT_EQ(text, U(m.tip)) << m.mode;
    }
    // The loop ended with mode 16, so the toolbar must give that mode's tip, obtained through its
    // tooltip provider.
    EXPECT_EQ(Bar(59392)->GetToolTipText(selection), U("図形の選択 (連続線に交差)"));
    // Without a tip of the frame's the button keeps its own.
    Bar(59392)->SetToolTipProvider({});
    EXPECT_EQ(Bar(59392)->GetToolTipText(selection), U("図形の選択"));

    // A plain button: the second line of its string.
    EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(Frame()->GetCommandAction(57601), text), 1);
    EXPECT_EQ(text, U("開く"));
    // A user's button with a text of its own keeps it.
    CKV2ToolbarMenuButton user(34639, nullptr, QIcon(), U("マイグリッド"), TRUE);
    EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(&user, text), 0);
    QAction noCommand(U("自分の文字"));
    noCommand.setData(0);
    EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(&noCommand, text), 0);

    // A group button: its current command's tip.
    auto* line = Button<CCommandToolbarMenuButton>(59473, 33924);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(line, text), 1);
    EXPECT_EQ(text, U("線分"));
    // The group's command is changed through the frame, and the button looked up earlier must
    // follow it without being fetched again.
    Frame()->SetGroupButtonCommand(33924, 33415);
    EXPECT_EQ(Frame()->GetToolbarButtonToolTipText(line, text), 1);
    EXPECT_EQ(text, U("水平垂直線"));
    // It shows the command's image too.
    EXPECT_EQ(line->icon().cacheKey(), LoadCommandImage(33415).cacheKey());

    // The tip the user sees when the pointer rests on the button.
    QWidget* widget = Bar(59473)->widgetForAction(line);
    ASSERT_NE(widget, nullptr);
    // Sent directly to the tool button's widget, so there is no waiting for the hover delay. The
    // global position is the same point mapped to the screen.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), widget->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(widget, &help);
    EXPECT_EQ(QToolTip::text(), U("水平垂直線"));
    // The tooltip is global to the application and would otherwise stay up for the next test.
    QToolTip::hideText();
}

TEST_F(MainFrameToolbarTest, ALineChosenFromTheGroupPopupIsDrawnAndRemembered)
{
    // A second line button in a toolbar of the user's.
    auto* userBar = new CKV2ToolBar(QStringLiteral("user"), Frame());
    Frame()->addToolBar(userBar);
    ASSERT_GE(userBar->InsertButton(Frame()->GetCommandAction(33924)), 0);
    // Turns the plain action just inserted into a real group button; without it the cast of the
    // second button below would give null.
    Frame()->ReplaceToolbarButtons();
    auto* line = Button<CCommandToolbarMenuButton>(59473, 33924);
    auto* second = qobject_cast<CCommandToolbarMenuButton*>(userBar->GetSpecialButton(0));
    ASSERT_TRUE(line && second);
    auto* widget = qobject_cast<QToolButton*>(Bar(59473)->widgetForAction(line));
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(View(), nullptr);
    Frame()->UpdateCommandUI();

    // The arrow opens the popup; 水平線 is chosen in it.
    QTimer::singleShot(0, [line] {
        QMenu* popup = line->GetPopupMenu();
        for (QAction* entry : popup->actions()) {
            if (entry->data().toUInt() == 33414)
                popup->setActiveAction(entry);
        }
        QTest::keyClick(popup, Qt::Key_Return);
    });
    // Three pixels from the right edge hits the arrow part of the button, which opens the popup.
    // The later click at x = 4 hits the main part, which starts the command.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(widget->width() - 3, widget->height() / 2));
    ProcessEvents();
    EXPECT_EQ(m_app->GetCommandManager()->GetRunningCommandKind(), 11);
    // The clicks are 60 pixels apart in height on purpose. A free line would slope, so equal Y
    // values at both ends show that the horizontal command drew it, and the X check rules out a
    // line without length.
    ClickView(QPoint(100, 120));
    ClickView(QPoint(220, 180));
    std::vector<const Line2dFeature*> lines = Lines();
    // Fatal, since the checks below index the list. The null check after it covers a feature that
    // is not a line.
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines[0], nullptr);
    EXPECT_NEAR(lines[0]->GetStartPoint().Y(), lines[0]->GetEndPoint().Y(), 1e-9);
    EXPECT_GT(std::abs(lines[0]->GetStartPoint().X() - lines[0]->GetEndPoint().X()), 1.0);

    // Every line button shows the command, with its tip.
    for (CCommandToolbarMenuButton* button : {line, second}) {
        EXPECT_EQ(button->GetCommand(), 33414);
        EXPECT_EQ(button->text(), U("水平線"));
        // What the button shows.
        auto* shown = qobject_cast<QToolButton*>(button->GetButtonWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), U("水平線"));
        EXPECT_EQ(qobject_cast<CKV2ToolBar*>(button->GetToolBar())->GetToolTipText(button), U("水平線"));
    }
    EXPECT_EQ(Frame()->GetGroupButtonCommand(33924), 33414);

    // A click on the button itself and two clicks draw another.
    m_app->GetCommandManager()->CancelAllCommands();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, widget->height() / 2));
    ProcessEvents();
    EXPECT_EQ(m_app->GetCommandManager()->GetRunningCommandKind(), 11);
    ClickView(QPoint(120, 260));
    ClickView(QPoint(260, 300));
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->GetStartPoint().Y(), lines[1]->GetEndPoint().Y(), 1e-9);

    // An open popup of the group closes when the group's command changes.
    QMenu* popup = line->GetPopupMenu();
    popup->popup(widget->mapToGlobal(QPoint(0, widget->height())));
    ProcessEvents();
    // Without this the check that the popup has closed would also pass if it had never opened.
    ASSERT_TRUE(popup->isVisible());
    Frame()->SetGroupButtonCommand(33924, 33413);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(second->text(), U("垂直線"));

    // A new frame starts from the defaults.
    EndApp();
    StartApp();
    auto* restarted = Button<CCommandToolbarMenuButton>(59473, 33924);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->GetCommand(), 33412);
    EXPECT_EQ(restarted->text(), U("線分"));
}

TEST_F(MainFrameToolbarTest, TheAngleIsTypedAsAUserTypesIt)
{
    auto* angle = Button<CAngularSnapToolbarComboBoxButton>(59392, 34663);
    ASSERT_NE(angle, nullptr);
    QComboBox* combo = angle->GetComboBox();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(View(), nullptr);
    // Goes through the keyboard path: focus, empty the edit, type, confirm with Return. Setting
    // the text directly would skip the handling of the keys.
    auto type = [&](const char* text) {
        combo->setFocus();
        combo->lineEdit()->clear();
        keytest::TypeText(combo, U(text));
        QTest::keyClick(combo, Qt::Key_Return);
        ProcessEvents();
    };
    for (const char* text : {"22.5", "22.5°"}) {
        // Set back to 15 before each text; otherwise the second round would find 22.5 already
        // stored and prove nothing.
        ASSERT_EQ(m_app->SetSnapAngle(15.0), 1);
        type(text);
        // The exact comparison works because 22.5 has an exact binary representation, as has the
        // 30 used below.
        EXPECT_EQ(Options()->GetSnapAngle(), 22.5) << text;
        EXPECT_EQ(combo->currentText(), U("22.5°")) << text;
        EXPECT_EQ(QApplication::focusWidget(), View()) << text;
    }
    // A stored angle shows as text; the list keeps no item.
    ASSERT_EQ(m_app->SetSnapAngle(45.7), 1);
    EXPECT_EQ(combo->currentText(), U("45.7°"));
    EXPECT_EQ(combo->currentIndex(), -1);
    // Without a drawing view the focus goes to the frame.
    m_app->CloseAllDocuments();
    ProcessEvents();
    type("30");
    EXPECT_EQ(Options()->GetSnapAngle(), 30.0);
    // 30 is one of the listed angles and selects its item, whereas the 45.7 above matched none and
    // gave index -1.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), Frame());
}

TEST_F(MainFrameToolbarTest, SnapCommandsToggleTheOptions)
{
    // Each snap kind toggles its bit only and is marked while it is set.
    const int bits[] = {0x40, 0x8, 0x2, 0x10, 0x4, 0x20, 0x1, 0x200, 0x100, 0x80};
    for (UINT i = 0; i < 10; ++i) {
        const UINT id = 34650 + i;
        // 0x1000 lies outside the ten bits, which together make 0x3FF. For 34652 the value must go
        // from 0x1000 to 0x1002 and back, so a command that overwrote the whole value would be
        // caught.
        ASSERT_EQ(m_app->SetSnapType(0x1000), 1);
        EXPECT_EQ(State(id).m_nCheck, 0) << id;
        Run(id);
        EXPECT_EQ(Options()->GetSnapType(), 0x1000 | bits[i]) << id;
        EXPECT_EQ(State(id).m_nCheck, 1) << id;
        Run(id);
        EXPECT_EQ(Options()->GetSnapType(), 0x1000) << id;
    }
    Run(34660);
    // The first command sets all sixteen bits, including those without a command in the table, and
    // the second clears them all.
    EXPECT_EQ(Options()->GetSnapType(), 0xFFFF);
    Run(34661);
    EXPECT_EQ(Options()->GetSnapType(), 0);

    for (UINT id : {34649u, 34662u}) {
        // Reduces either option to 0 or 1 so that it can be compared with the check mark and
        // inverted as 1 - before.
        auto value = [&] { return (id == 34649 ? Options()->GetSnapEnabled() : Options()->GetSnapAngularEnabled()) ? 1 : 0; };
        // The starting value is read and not assumed. Running the command twice must bring it
        // back, so the option is left as it was found.
        const int before = value();
        EXPECT_EQ(State(id).m_nCheck, before) << id;
        Run(id);
        EXPECT_EQ(value(), 1 - before) << id;
        EXPECT_EQ(State(id).m_nCheck, 1 - before) << id;
        Run(id);
        EXPECT_EQ(value(), before) << id;
    }
    // The snap menu button is pressed while snap is on.
    Frame()->UpdateCommandUI();
    auto* snap = Button<CKV2ToolbarMenuButton>(59392, 34649);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->isChecked(), Options()->GetSnapEnabled() != 0);

    // The angle's command is enabled while angular snap is on.
    ASSERT_EQ(m_app->SetSnapAngularEnabled(0), 1);
    EXPECT_FALSE(State(34663).m_bEnabled);
    ASSERT_EQ(m_app->SetSnapAngularEnabled(1), 1);
    EXPECT_TRUE(State(34663).m_bEnabled);
}

TEST_F(MainFrameToolbarTest, SelectionRangeCommandsSetTheShapeMode)
{
    AppSelectionOptions options(Options());
    // The manager's range state is read through these options, so they have to be installed before
    // the check marks are looked at.
    m_app->GetCommandManager()->SetOptions(&options);
    // The mode for each id from 34127 on. The values are not consecutive: after 2 comes 8, so they
    // cannot be computed from the index.
    const int modes[] = {1, 2, 8, 16};
    for (UINT i = 0; i < 4; ++i) {
        const UINT id = 34127 + i;
        EXPECT_TRUE(State(id).m_bEnabled) << id;
        Run(id);
        EXPECT_EQ(Options()->GetSelectionShapeMode(), modes[i]) << id;
        // All four commands are checked in each round, so setting one mode must also take the mark
        // off the one before it.
        for (UINT j = 0; j < 4; ++j)
            EXPECT_EQ(State(34127 + j).m_nCheck, i == j ? 1 : 0) << id << " " << 34127 + j;
    }
    // The options object is a local of this test and the manager outlives it, so the pointer is
    // withdrawn here.
    m_app->GetCommandManager()->SetOptions(nullptr);
}

TEST_F(MainFrameToolbarTest, PaneAndToolbarCommandsShowWhatIsHidden)
{
    // Command id first, toolbar id second. They are equal only for 59392; the others are switched
    // by a command with a number of its own.
    const UINT toolbars[][2] = {{59392, 59392}, {33309, 59473}, {33310, 59474}, {33308, 59476}, {33311, 59475}};
    for (const auto& t : toolbars) {
        QToolBar* bar = Frame()->GetToolBar(t[1]);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(State(t[0]).m_nCheck, 1) << t[0];
        Run(t[0]);
        // isHidden tells whether the bar itself was hidden explicitly, whereas isVisible would
        // also depend on its parent windows being shown.
        EXPECT_TRUE(bar->isHidden()) << t[0];
        EXPECT_EQ(State(t[0]).m_nCheck, 0) << t[0];
        Run(t[0]);
        EXPECT_FALSE(bar->isHidden()) << t[0];
    }
    // Member function pointers let one loop serve five panes that are reached through different
    // getters.
    const std::pair<UINT, QDockWidget* (CMainFrame::*)() const> panes[] = {
        {33301, &CMainFrame::GetDrawingBar},
        {33302, &CMainFrame::GetLayerBar},
        {33303, &CMainFrame::GetCommandBar},
        {33304, &CMainFrame::GetPropertyBar},
        {33305, &CMainFrame::GetDrawComponentBar},
    };
    for (const auto& [id, get] : panes) {
        QDockWidget* pane = (Frame()->*get)();
        ASSERT_NE(pane, nullptr) << id;
        // Hidden first, so the command has to do something. Only the showing is checked here, not
        // what a second run does.
        pane->hide();
        Run(id);
        EXPECT_FALSE(pane->isHidden()) << id;
    }
}

TEST_F(MainFrameToolbarTest, ANewWindowShowsTheActiveDocumentAgain)
{
    CChildFrame* first = Frame()->MDIGetActive();
    ASSERT_NE(first, nullptr);
    CDocument* document = first->GetActiveDocument();
    EXPECT_TRUE(State(57648).m_bEnabled);
    Run(57648);
    // Must hold before the second child frame is indexed.
    ASSERT_EQ(Frame()->GetChildFrames().size(), 2u);
    EXPECT_EQ(Frame()->GetChildFrames()[1]->GetActiveDocument(), document);
    CObArray documents;
    // Two windows but still one document: the new window shares the existing one and does not open
    // a copy.
    EXPECT_EQ(m_app->GetDocuments(documents), 1);
    m_app->CloseAllDocuments();
    ProcessEvents();
    EXPECT_FALSE(State(57648).m_bEnabled);
}

TEST_F(MainFrameToolbarTest, TheRunningCommandsInputCommands)
{
    CommandManager* manager = m_app->GetCommandManager();
    // With no command running, all three input commands are disabled.
    for (UINT id : {36887u, 36888u, 36889u})
        EXPECT_FALSE(State(id).m_bEnabled) << id;
    ASSERT_EQ(manager->ExecuteCommand(33412), 1);
    EXPECT_TRUE(State(36887).m_bEnabled);
    EXPECT_TRUE(State(36888).m_bEnabled);
    // The first point given and made current again, the clearing empties it.
    ASSERT_NE(manager->SetPointParameter(0, gp_Pnt2d(5, 5), 0, 0), 0);
    ASSERT_EQ(manager->SelectParameter(0), 1);
    // Confirms that the point is really there, since otherwise the emptiness checked after the
    // clearing would mean nothing.
    ASSERT_EQ(manager->GetRunningCommand()->IsParameterEmpty(0), 0);
    EXPECT_TRUE(State(36889).m_bEnabled);
    Run(36889);
    EXPECT_EQ(manager->GetRunningCommand()->IsParameterEmpty(0), 1);
    // Ends the running command, whose input is empty again by now.
    Run(36887);
    EXPECT_FALSE(manager->HasRunningCommand());
}

class MainFrameNestedCommandTest : public FrameTest { };

TEST_F(MainFrameNestedCommandTest, OptionsOpenThroughTheCommandManager)
{
    StartPlayingApp();
    CommandRouter& router = m_app->GetCommandRouter();
    EXPECT_TRUE(router.Execute(34644));
    // The angle's command is enabled only while angular snap is on, so this comes before it is
    // executed.
    ASSERT_EQ(m_app->SetSnapAngularEnabled(1), 1);
    EXPECT_TRUE(router.Execute(34663));
    // The two ids behave differently: 34644 is passed on unchanged, but 34663 opens the nested
    // command 34645.
    EXPECT_EQ(calls, QStringList({QStringLiteral("ExecuteNestedCommand(34644)"), QStringLiteral("ExecuteNestedCommand(34645)")}));
}

} // namespace

// Every button of the frame's toolbars, a torn-off one's and a user toolbar's shows a picture
// and no text, with its short text as the tip; the menu buttons' customise menus keep their
// image only.
TEST_F(MainFrameToolbarTest, EveryToolbarButtonShowsItsPictureAndNoText)
{
    auto* snap = Button<CKV2ToolbarMenuButton>(59392, 34649);
    ASSERT_NE(snap, nullptr);
    // Creates the torn-off toolbar now, so that the loop over the frame's toolbars below includes
    // it.
    ASSERT_NE(Frame()->TearOffMenu(snap->GetTearOffBarId(), snap->GetMenuEntries(), QPoint()), nullptr);
    CKV2ToolBar* user = Frame()->CreateUserToolBar(U("マイツール"));
    ASSERT_NE(user, nullptr);
    // The user toolbar gets one of each sort: a shared plain action, a group button and a combo
    // button.
    user->InsertButton(Frame()->GetCommandAction(57601));
    user->InsertButton(Frame()->CreateToolbarButton(33928));
    user->InsertButton(Frame()->CreateToolbarButton(34646));
    ProcessEvents();

    // Gathers the ids met on all toolbars, so that the later loops can tell a button that is
    // missing from one that merely passed its checks.
    std::set<UINT> seen;
    for (CKV2ToolBar* bar : Frame()->GetToolBars()) {
        const std::set<UINT> ids = ExpectImageButtons(bar);
        seen.insert(ids.begin(), ids.end());
    }
    // Compares with the toolbar resources: each id listed there must have turned up on some
    // toolbar. An id of 0 names no command and is skipped.
    for (const ToolbarResource& resource : GetToolbarResources()) {
        for (UINT id : resource.buttons)
            EXPECT_TRUE(id == 0 || seen.count(id)) << id;
    }
    for (const QPointer<QAction>& entry : snap->GetMenuEntries())
        EXPECT_TRUE(entry.isNull() || seen.count(entry->data().toUInt())) << "torn off";

    // The menus show the same pictures.
    for (UINT id : {57601u, 57643u, 33763u, 34030u, 34631u})
        EXPECT_EQ(Frame()->GetCommandAction(id)->icon().cacheKey(), LoadCommandImage(id).cacheKey()) << id;

    // One menu serves all the buttons. Each one has to set the marks for itself, since those of
    // the button before it are still there.
    QMenu menu;
    for (UINT id : {IdCustomizeReset, IdCustomizeCopyImage, IdCustomizeDelete, IdCustomizeEditImage, IdCustomizeImageOnly,
             IdCustomizeTextOnly, IdCustomizeImageAndText})
        menu.addAction(QString::number(id))->setData(id);
    for (UINT id : {57600u, 34126u, 34131u, 34639u, 34649u, 33924u}) {
        // The line group's button is on toolbar 59473, the five menu buttons on 59392.
        CKV2ToolBar* bar = id == 33924 ? Bar(59473) : Bar(59392);
        auto* button = qobject_cast<CKV2ToolbarMenuButton*>(bar->GetSpecialButton(bar->CommandToIndex(id)));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->OnCustomizeMenu(&menu));
        for (QAction* entry : menu.actions())
            EXPECT_EQ(entry->isChecked(), entry->data().toUInt() == IdCustomizeImageOnly) << id;
    }
}

// The selection button shows the selection-range command of the range kind in use, as the
// menu marks it.
TEST_F(MainFrameToolbarTest, TheSelectionButtonShowsTheRangeKindInUse)
{
    AppSelectionOptions options(Options());
    m_app->GetCommandManager()->SetOptions(&options);
    auto* selection = Button<CKV2ToolbarMenuButton>(59392, 34126);
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(ActiveModel(), nullptr);
    const struct {
        int mode;
        // Mode 1 comes last, after 16, so each round after the first is a real change of both the
        // mode and the expected picture.
        UINT image;
    } kinds[] = {{2, 34128}, {8, 34129}, {16, 34130}, {1, 34127}};
    for (const auto& kind : kinds) {
        ASSERT_EQ(m_app->SetSelectionShapeMode(kind.mode), 1);
        // The icon is chosen when the command states are refreshed, so setting the mode alone is
        // not enough for the check below.
        Frame()->UpdateCommandUI();
        EXPECT_EQ(selection->icon().cacheKey(), LoadCommandImage(kind.image).cacheKey()) << kind.mode;
        EXPECT_EQ(State(kind.image).m_nCheck, 1) << kind.mode;
        QToolButton* widget = qobject_cast<QToolButton*>(selection->GetButtonWidget());
        ASSERT_NE(widget, nullptr);
        // The widget on the toolbar keeps an icon of its own, which has to follow the button's.
        EXPECT_EQ(widget->icon().cacheKey(), selection->icon().cacheKey()) << kind.mode;
    }
    // Withdrawn before the local options object is destroyed, as the manager would otherwise keep
    // a pointer to it.
    m_app->GetCommandManager()->SetOptions(nullptr);
}
