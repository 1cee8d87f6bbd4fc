// The special toolbar buttons on their own: the style and angle combo boxes, the menu and
// group buttons, over a toolbar and a site of the test's.
#include "CKV2ToolBar.h"
#include "CKV2ToolbarComboBoxButton.h"
#include "CKV2ToolbarMenuButton.h"

#include "CEditableComboBox.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "Cp932.h"
#include "DocumentNoticeSink.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "NotifyInfo.h"
#include "TreeTestUtil.h"

#include "KeyTestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The program as the buttons see it, with what they asked of it.
class FakeButtonSite : public ToolbarButtonSite {
public:
    Draw2dDocument* GetActiveDrawDocument() const override { return document; }
    void SendCommand(UINT id) override { sent.push_back(id); }
    // An id without an entry gives an empty string, which is how a group button with command -1
    // comes to show no text.
    CString GetCommandName(int id) const override
    {
        const auto it = names.find(id);
        return it == names.end() ? CString() : CStringFromUtf8(it->second);
    }
    QIcon GetCommandImage(int) const override { return QIcon(); }
    // Answers -1 for a group that has no remembered command.
    int GetGroupButtonCommand(UINT groupId) const override
    {
        const auto it = groups.find(groupId);
        return it == groups.end() ? -1 : it->second;
    }
    double GetSnapAngle() const override { return angle; }
    // Records every store and then passes the value back to the registered buttons. SetAngle must
    // not store in its turn: a single choice is expected to leave exactly one entry in stored.
    int SetSnapAngle(double value) override
    {
        angle = value;
        stored.push_back(value);
        // As the application does: every angle button shows the new angle.
        for (CAngularSnapToolbarComboBoxButton* button : angleButtons)
            button->SetAngle(value);
        return 1;
    }
    // The request is counted even when no view is set, so the count does not depend on where the
    // focus ends up.
    void FocusActiveView() override
    {
        ++focusRequests;
        if (view)
            view->setFocus();
    }

    Draw2dDocument* document = nullptr;
    std::vector<UINT> sent;
    std::map<int, const char*> names = {{33412, "線分"}, {33414, "水平線"}};
    // Group 33924 starts out with command 33412, whose name is in the table above.
    std::map<UINT, int> groups = {{33924, 33412}};
    double angle = 15.0;
    std::vector<double> stored;
    int focusRequests = 0;
    QWidget* view = nullptr;
    std::vector<CAngularSnapToolbarComboBoxButton*> angleButtons;
};

// Owns a site, a document and a shown window with one toolbar and one line edit as the view. Tests
// insert buttons into the toolbar and read from the site what the buttons asked for.
class ToolbarButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before any button exists, because buttons turn to the site as soon as they
        // are placed in the toolbar.
        SetToolbarButtonSite(&site);
        // The window is the parent and deletes the toolbar, and the same goes for the view below.
        bar = new CKV2ToolBar(QStringLiteral("bar"), &window);
        window.addToolBar(bar);
        view = new QLineEdit(&window);
        window.setCentralWidget(view);
        site.view = view;
        window.resize(800, 300);
        // Shown and made active because the angle tests depend on real keyboard focus, which a
        // hidden window cannot give.
        window.show();
        QApplication::setActiveWindow(&window);
        // The mode is shared by all combo box buttons and one test switches it off, so each test
        // sets it anew.
        CKV2ToolbarComboBoxButton::SetFlatMode(TRUE);
        site.document = &document;
    }
    void TearDown() override
    {
        // Customising is shared state too, and is reset here in case a test stopped half way.
        CKV2ToolBar::SetCustomizing(FALSE);
        // Pending events are handled while the site is still registered, since they may reach
        // buttons that ask it.
        treetest::Pump();
        SetToolbarButtonSite(nullptr);
    }
    template <class T>
    T* Insert(T* button)
    {
        // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_GE(bar->InsertButton(button), 0);
        return button;
    }
    static void Notify(ToolbarButtonBase* button, NotifyInfoBase& notice, QWidget* widget)
    {
        // The frame hands notices to the toolbar widgets of the buttons.
        auto* sink = dynamic_cast<DocumentNoticeSink*>(widget);
        // The cast gives null for a widget that takes no notices. The button's class name in the
        // message tells which of several was being notified.
        ASSERT_NE(sink, nullptr) << button->GetClassName();
        sink->OnDocumentNotice(nullptr, &notice);
    }

    // Members are destroyed in reverse order, so the window goes first, with its toolbar and
    // buttons, while the document and the site still exist.
    FakeButtonSite site;
    Draw2dDocument document;
    QMainWindow window;
    CKV2ToolBar* bar = nullptr;
    QLineEdit* view = nullptr;
};

// Code 1 marks the notice about the active document. A null document says that there is none.
UpdatedDocumentInfo ActiveDocumentNotice(Draw2dDocument* document, int code = 1)
{
    UpdatedDocumentInfo notice;
    notice.m_document = document;
    notice.m_code = code;
    return notice;
}

TEST_F(ToolbarButtonTest, StyleCombosBindTheActiveDocumentAndFollowItsNotices)
{
    auto* color = Insert(new CColorToolbarComboBoxButton);
    auto* lineType = Insert(new CLineTypeToolbarComboBoxButton);
    auto* lineWidth = Insert(new CLineWidthToolbarComboBoxButton);
    // The cast yields null if the button made a different kind of box, so the check below covers
    // the classes of all three boxes.
    auto* colorBox = qobject_cast<CSelectCurrentColorComboBox*>(color->GetComboBox());
    auto* lineTypeBox = qobject_cast<CSelectCurrentLineTypeComboBox*>(lineType->GetComboBox());
    auto* lineWidthBox = qobject_cast<CSelectCurrentLineWidthComboBox*>(lineWidth->GetComboBox());
    ASSERT_TRUE(colorBox && lineTypeBox && lineWidthBox);
    EXPECT_EQ(color->GetEditText(), QStringLiteral("Color"));
    EXPECT_EQ(lineType->GetEditText(), QStringLiteral("LineType"));
    EXPECT_EQ(lineWidth->GetEditText(), QStringLiteral("LineWidth"));
    EXPECT_EQ(lineType->GetDropDownHeight(), 300);
    EXPECT_EQ(color->GetWidth(), 150);
    // Placed in the toolbar, they took the command framework's document.
    EXPECT_EQ(colorBox->GetDocument(), &document);
    EXPECT_EQ(lineTypeBox->GetDocument(), &document);
    EXPECT_EQ(lineWidthBox->GetDocument(), &document);

    // The active document's notice: none empties the three, a document binds them.
    UpdatedDocumentInfo none = ActiveDocumentNotice(nullptr);
    for (ToolbarButtonBase* button : std::vector<ToolbarButtonBase*>{color, lineType, lineWidth})
        Notify(button, none, bar->widgetForAction(button));
    EXPECT_EQ(colorBox->GetDocument(), nullptr);
    EXPECT_EQ(colorBox->GetColorTable(), nullptr);
    EXPECT_EQ(lineTypeBox->count(), 0);
    EXPECT_EQ(lineWidthBox->count(), 0);
    UpdatedDocumentInfo bind = ActiveDocumentNotice(&document);
    // The unbinding went through the widgets as the frame does it. Here the buttons are called
    // directly, because their return value tells whether they took the notice: 1 if so, 0 if they
    // ignored it.
    EXPECT_EQ(color->OnDocumentNotify(&bind), 1);
    EXPECT_EQ(lineType->OnDocumentNotify(&bind), 1);
    EXPECT_EQ(lineWidth->OnDocumentNotify(&bind), 1);
    EXPECT_EQ(lineTypeBox->GetDocument(), &document);
    // Another sub-code of kind 1 is not the active document's.
    UpdatedDocumentInfo other = ActiveDocumentNotice(nullptr, 2);
    EXPECT_EQ(color->OnDocumentNotify(&other), 0);
    // Had the button taken that notice, its null document would have unbound the box.
    EXPECT_EQ(colorBox->GetDocument(), &document);

    // Current values are shown after their notices, not before.
    ASSERT_EQ(document.SetCurrentColorNo(5), 1);
    ASSERT_EQ(document.SetCurrentLineTypeNo(3), 1);
    ASSERT_EQ(document.SetCurrentLineWidthNo(4), 1);
    // The document already holds 5, but the box changes only when it is told.
    EXPECT_NE(colorBox->GetColorNo(), 5);
    UpdatedColorInfo colorNotice;
    UpdatedLineTypeInfo currentLineType;
    // Line types have two kinds of notice, one for the current number and one for the table, so
    // the code has to be set before sending.
    currentLineType.m_code = UpdatedLineTypeInfo::CodeCurrent;
    UpdatedLineWidthInfo lineWidthNotice;
    EXPECT_EQ(color->OnDocumentNotify(&colorNotice), 1);
    EXPECT_EQ(lineType->OnDocumentNotify(&currentLineType), 1);
    EXPECT_EQ(lineWidth->OnDocumentNotify(&lineWidthNotice), 1);
    EXPECT_EQ(colorBox->GetColorNo(), 5);
    EXPECT_EQ(lineTypeBox->GetLineTypeNo(), 3);
    EXPECT_EQ(lineWidthBox->GetLineWidthNo(), 4);
    // Each button ignores the others' kinds.
    EXPECT_EQ(color->OnDocumentNotify(&lineWidthNotice), 0);
    EXPECT_EQ(lineWidth->OnDocumentNotify(&colorNotice), 0);
    EXPECT_EQ(lineType->OnDocumentNotify(&colorNotice), 0);

    // A new line-type table is listed after its notice (sub-code 1).
    LineTypeFeatureTable table;
    // The table is fetched, extended and set back as a whole; changing the local one alone does
    // not reach the document.
    document.GetLineTypeFeatureTable(table);
    CArray<double, double> segments;
    segments.Add(2);
    segments.Add(1);
    ASSERT_GT(table.AddLineType(CStringFromUtf8("利用者線種"), segments), 0);
    ASSERT_EQ(document.SetLineTypeFeatureTable(&table, 0), 1);
    // Counted after the table is set but before the notice, so the one additional entry can only
    // come from the notice.
    const int before = lineTypeBox->count();
    UpdatedLineTypeInfo tableNotice;
    tableNotice.m_code = UpdatedLineTypeInfo::CodeTable;
    EXPECT_EQ(lineType->OnDocumentNotify(&tableNotice), 1);
    EXPECT_EQ(lineTypeBox->count(), before + 1);

    // A layer notice refreshes all three; the by-layer entry follows the current layer.
    ASSERT_EQ(document.SetCurrentColorNo(0), 1);
    // Number 0 stands for the by-layer entry, for the line type as for the colour above.
    ASSERT_EQ(document.SetCurrentLineTypeNo(0), 1);
    const long layer = document.AddLayer(-1, "A", LayerFeatureStateEditable);
    // The new layer is made current first, so that the two calls below, which go by the current
    // layer's id, change this layer.
    ASSERT_EQ(document.SetCurrentLayerID(layer, 0), 1);
    ASSERT_EQ(document.SetLayerLineTypeNo(document.GetCurrentLayerID(), 2, 0), 1);
    ASSERT_EQ(document.SetLayerColorNo(document.GetCurrentLayerID(), 7, 0), 1);
    UpdatedLayerInfo layerNotice;
    EXPECT_EQ(lineType->OnDocumentNotify(&layerNotice), 1);
    EXPECT_EQ(color->OnDocumentNotify(&layerNotice), 1);
    EXPECT_EQ(lineWidth->OnDocumentNotify(&layerNotice), 1);
    // The numbers 2 and 7 were given to the layer, not to the document's current values, so they
    // can only have come from the layer.
    EXPECT_EQ(lineTypeBox->GetEntryZeroLineTypeNo(), 2);
    EXPECT_EQ(colorBox->GetEntryZeroColorNo(), 7);
}

TEST_F(ToolbarButtonTest, InAVerticalToolbarTheCombosAreGoneAndClicksAndNoticesAreIgnored)
{
    auto* color = Insert(new CColorToolbarComboBoxButton);
    auto* lineType = Insert(new CLineTypeToolbarComboBoxButton);
    ASSERT_NE(color->GetComboBox(), nullptr);
    // With a combo box present the click counts as handled; compare the FALSE below once the box
    // is gone.
    EXPECT_EQ(color->OnClick(), TRUE);

    // The boxes are gone as soon as the orientation changes. A pointer fetched earlier must not be
    // used after this, so the test asks the button again each time.
    bar->setOrientation(Qt::Vertical);
    EXPECT_EQ(color->GetComboBox(), nullptr);
    EXPECT_EQ(lineType->GetComboBox(), nullptr);
    UpdatedColorInfo colorNotice;
    EXPECT_EQ(color->OnDocumentNotify(&colorNotice), 0);
    // With no box there is nothing to bind, and the call reports 0.
    EXPECT_EQ(color->SetDocument(&document), 0);
    EXPECT_EQ(color->OnClick(), FALSE);
    EXPECT_EQ(lineType->OnClick(), FALSE);
    // A click on the plain button that stands in for the combo box opens nothing.
    QWidget* host = bar->widgetForAction(color);
    auto* standIn = host ? host->findChild<QToolButton*>() : nullptr;
    ASSERT_NE(standIn, nullptr);
    QTest::mouseClick(standIn, Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Back in a horizontal toolbar the combo box comes back, bound again.
    bar->setOrientation(Qt::Horizontal);
    auto* box = qobject_cast<CSelectCurrentColorComboBox*>(color->GetComboBox());
    ASSERT_NE(box, nullptr);
    // No notice was sent in between, so the box took the document by itself when it was made
    // again.
    EXPECT_EQ(box->GetDocument(), &document);
}

TEST_F(ToolbarButtonTest, TheColourButtonOpensThePaletteOnlyInFlatMode)
{
    auto* color = Insert(new CColorToolbarComboBoxButton);
    auto* box = qobject_cast<CSelectCurrentColorComboBox*>(color->GetComboBox());
    ASSERT_NE(box, nullptr);
    CKV2ToolbarComboBoxButton::SetFlatMode(FALSE);
    // The click is reported as handled in both modes, so only the drop-down tells them apart.
    EXPECT_EQ(color->OnClick(), TRUE);
    EXPECT_EQ(box->GetDropDown(), nullptr);
    CKV2ToolbarComboBoxButton::SetFlatMode(TRUE);
    EXPECT_EQ(color->OnClick(), TRUE);
    EXPECT_NE(box->GetDropDown(), nullptr);
    // Closed here so that no open popup reaches into the teardown.
    box->hidePopup();
}

// Adds one angle button to the toolbar and puts the focus into its box, so that the tests can
// type, choose and leave. Angles travel from the box to the site, and from there back to the
// button through SetAngle.
class AngleButtonTest : public ToolbarButtonTest {
protected:
    void SetUp() override
    {
        // The base has to run first: Insert needs the toolbar and the registered site.
        ToolbarButtonTest::SetUp();
        angle = Insert(new CAngularSnapToolbarComboBoxButton);
        // Without this the site would store a typed angle but never hand it back for display.
        site.angleButtons.push_back(angle);
        combo = angle->GetComboBox();
        // A fatal failure during SetUp keeps the test body from running, so the tests may use
        // combo unchecked.
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        QApplication::processEvents();
    }
    void TypeAndEnter(const QString& text)
    {
        // Focus is taken again for each entry, because the one before has passed it on to the
        // view.
        combo->setFocus();
        combo->lineEdit()->clear();
        keytest::TypeText(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
        // Lets queued focus changes take place before the caller looks at them.
        QApplication::processEvents();
    }

    CAngularSnapToolbarComboBoxButton* angle = nullptr;
    QComboBox* combo = nullptr;
};

TEST_F(AngleButtonTest, TheListHoldsTheSnapAnglesAndShowsTheStoredOne)
{
    EXPECT_EQ(angle->GetWidth(), 75);
    ASSERT_EQ(combo->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->itemData(i).toInt(), CAngularSnapComboBox::SnapAngles[i]);
    // Placed in the toolbar, it shows the options' 15.
    EXPECT_EQ(combo->currentIndex(), 0);
    // An angle that is not in the list leaves no item current and appears as text with the degree
    // sign.
    angle->SetAngle(45.7);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("45.7°"));
    // The text is rounded to 30°, yet the item for 30 is not chosen: an item has to match the
    // value itself, not its display.
    angle->SetAngle(30.0000001);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("30°"));
    angle->SetAngle(60.0);
    EXPECT_EQ(combo->currentIndex(), 3);
}

TEST_F(AngleButtonTest, TypedAnglesAreStoredAndTheFocusGoesToTheView)
{
    const struct {
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {"22.5", 22.5, "22.5°"},
        {"22.5°", 22.5, "22.5°"},
        {"-30", 330.0, "330°"},
        {"400", 40.0, "40°"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the entry read below belongs to this one.
        site.stored.clear();
        site.focusRequests = 0;
        TypeAndEnter(QString::fromUtf8(c.typed));
        // Has to be fatal, since back() on an empty vector is undefined.
        ASSERT_FALSE(site.stored.empty()) << c.typed;
        // Angles are brought into one turn before they are stored: -30 + 360 = 330 and 400 - 360 =
        // 40.
        EXPECT_EQ(site.stored.back(), c.stored) << c.typed;
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_GE(site.focusRequests, 1) << c.typed;
        EXPECT_TRUE(view->hasFocus()) << c.typed;
    }
    // Text that does not read stores nothing; the focus still moves, and leaving the box shows
    // the stored angle again.
    site.stored.clear();
    TypeAndEnter(QStringLiteral("abc"));
    EXPECT_TRUE(site.stored.empty());
    EXPECT_TRUE(view->hasFocus());
    // The 40 comes from the last case of the loop, so this check depends on the order of the
    // cases.
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("40°"));
}

TEST_F(AngleButtonTest, ChoosingAnItemStoresItsAngleExactly)
{
    site.focusRequests = 0;
    // Setting the index from code does not emit activated, which Qt keeps for choices by the user,
    // so the test emits it itself.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    ASSERT_EQ(site.stored.size(), 1u);
    EXPECT_EQ(site.stored[0], 45.0);
    EXPECT_EQ(site.focusRequests, 1);
    EXPECT_EQ(combo->currentIndex(), 2);
}

TEST_F(AngleButtonTest, LosingTheFocusRestoresTheStoredAngle)
{
    // Written straight into the site, so that stored stays empty and can show whether leaving the
    // box stores anything.
    site.angle = 22.5;
    angle->SetAngle(22.5);
    combo->setFocus();
    combo->lineEdit()->clear();
    keytest::TypeText(combo, QStringLiteral("77"));
    // Makes sure that the typed text really stood in the box before the focus leaves it.
    EXPECT_EQ(combo->currentText(), QStringLiteral("77"));
    view->setFocus();
    QApplication::processEvents();
    // Without Enter the 77 is dropped, and the box goes back to the site's 22.5.
    EXPECT_TRUE(site.stored.empty());
    EXPECT_EQ(combo->currentText(), QString::fromUtf8("22.5°"));
}

// A customise menu as the toolkit gives it: one entry per command id.
std::unique_ptr<QMenu> CustomizeMenu()
{
    auto menu = std::make_unique<QMenu>();
    // The id is kept as the action's data, which the checks below read back to tell the entries
    // apart.
    for (UINT id : {16910u, 16911u, 16912u, 16913u, 16914u, 16915u, 16916u, 16917u})
        menu->addAction(QString::number(id))->setData(id);
    return menu;
}

TEST_F(ToolbarButtonTest, CustomiseMenusDisableTheImageAndTextEntries)
{
    CKV2ToolbarMenuButton menuButton(34639, nullptr, QIcon(), QStringLiteral("グリッド(&G)"));
    CAngularSnapToolbarComboBoxButton comboButton;
    for (ToolbarButtonBase* button : std::vector<ToolbarButtonBase*>{&menuButton, &comboButton}) {
        // A fresh menu for each button, since OnCustomizeMenu changes the entries it is given.
        const std::unique_ptr<QMenu> menu = CustomizeMenu();
        EXPECT_EQ(button->OnCustomizeMenu(menu.get()), TRUE);
        for (QAction* entry : menu->actions()) {
            const UINT id = entry->data().toUInt();
            // Of the eight entries only these two stay enabled; the other six have to be disabled
            // by both kinds of button.
            const bool kept = id == 16912 || id == 16917;
            EXPECT_EQ(entry->isEnabled(), kept) << button->GetClassName() << " " << id;
            // A menu button always shows its image only.
            const bool checked = button == &menuButton && id == 16914;
            EXPECT_EQ(entry->isChecked(), checked) << button->GetClassName() << " " << id;
        }
    }
}

TEST_F(ToolbarButtonTest, MenuButtonsRunTheirCommandUnlessTheToolbarsAreCustomised)
{
    QMenu popup;
    QAction* grid = popup.addAction(QStringLiteral("グリッド設定"));
    grid->setData(34638);
    auto* button = Insert(new CKV2ToolbarMenuButton(34639, &popup, QIcon(), QStringLiteral("グリッド(&G)")));
    auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(button));
    ASSERT_NE(widget, nullptr);
    // In this mode the widget has two parts: the button proper triggers the command and the arrow
    // beside it opens the popup.
    EXPECT_EQ(widget->popupMode(), QToolButton::MenuButtonPopup);
    // The button's popup lists the very same action, not a copy of it.
    EXPECT_EQ(button->GetPopupMenu()->actions(), QList<QAction*>{grid});

    CKV2ToolBar::SetCustomizing(TRUE);
    // Four pixels from the left edge at half height, which hits the button part and stays clear of
    // the arrow.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, widget->height() / 2));
    EXPECT_EQ(button->OnClick(), FALSE);
    EXPECT_TRUE(site.sent.empty());
    CKV2ToolBar::SetCustomizing(FALSE);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, widget->height() / 2));
    // The same click now sends the command, exactly once, so the earlier one was not merely
    // delayed.
    EXPECT_EQ(site.sent, std::vector<UINT>{34639});
}

TEST_F(ToolbarButtonTest, AGroupButtonShowsTheCommandChosenInItsPopup)
{
    QMenu menu;
    QAction* line = menu.addAction(QStringLiteral("線分(&L)"));
    line->setData(33412);
    menu.addSeparator();
    QAction* horizontal = menu.addAction(QStringLiteral("水平線(&H)"));
    horizontal->setData(33414);
    auto* group = Insert(new CCommandToolbarMenuButton(33924, &menu, QIcon()));
    // Placed in a toolbar it shows the group's remembered command.
    EXPECT_EQ(group->GetCommand(), 33412);
    // The name comes from the site and not from the menu entry, whose text is 線分(&L) with the
    // shortcut mark.
    EXPECT_EQ(group->text(), QString::fromUtf8("線分"));
    auto* popup = qobject_cast<CKV2CommandPopupMenu*>(group->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetButton(), group);
    ASSERT_EQ(popup->actions().size(), 3);
    EXPECT_TRUE(popup->actions()[1]->isSeparator());

    // Choosing an entry changes the group's command and its text but sends nothing: after the
    // click below, the list of sent ids still holds only one.
    popup->OnSendCommand(horizontal);
    EXPECT_EQ(group->GetCommand(), 33414);
    EXPECT_EQ(group->text(), QString::fromUtf8("水平線"));
    // A click sends the group's id, which the document routes to the group's command.
    group->trigger();
    EXPECT_EQ(site.sent, std::vector<UINT>{33924});

    // A copy keeps the group, the command, the popup's entries and the tear-off bar.
    group->SetTearOffBarId(59480);
    // The caller owns the clone, which belongs to no toolbar, so the unique_ptr deletes it at the
    // end of the test.
    const std::unique_ptr<ToolbarButtonBase> copy(group->Clone());
    auto* copied = qobject_cast<CCommandToolbarMenuButton*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetCommandId(), 33924u);
    EXPECT_EQ(copied->GetCommand(), 33414);
    EXPECT_EQ(copied->GetTearOffBarId(), 59480u);
    EXPECT_EQ(copied->GetPopupMenu()->actions().size(), 3);
    // The copied popup lists the same QAction objects as the original, and the separator counts
    // among the three entries.
    EXPECT_EQ(copied->GetPopupMenu()->actions()[2], horizontal);
    // An id without a command shows no name.
    group->SetCommand(-1);
    EXPECT_TRUE(group->text().isEmpty());
}

TEST_F(ToolbarButtonTest, ButtonRecordsAndPlacesByIndex)
{
    QAction plain(QStringLiteral("開く"));
    // A plain action carries its command id as data, and the toolbar reads it from there for the
    // records.
    plain.setData(57601);
    EXPECT_EQ(bar->InsertButton(&plain), 0);
    EXPECT_EQ(bar->InsertSeparator(), 1);
    auto* angle = new CAngularSnapToolbarComboBoxButton;
    // Inserted before the separator, which moves from place 1 to place 2.
    EXPECT_EQ(bar->InsertButton(angle, 1), 1);
    EXPECT_EQ(bar->GetCount(), 3);
    EXPECT_EQ(bar->CommandToIndex(34663), 1);
    EXPECT_EQ(bar->GetSpecialButton(1), angle);
    // A plain action has a place in the toolbar but is no special button, so the answer is null.
    EXPECT_EQ(bar->GetSpecialButton(0), nullptr);
    const std::vector<ToolbarButtonRecord> records = bar->GetButtonRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].id, 57601u);
    // An empty class name marks a plain button. The separator below is recorded with the id 0.
    EXPECT_TRUE(records[0].className.isEmpty());
    EXPECT_EQ(records[1].id, 34663u);
    EXPECT_EQ(records[1].className, QStringLiteral("CAngularSnapToolbarComboBoxButton"));
    EXPECT_EQ(records[1].width, 75);
    EXPECT_EQ(records[2].id, 0u);

    // A button of one toolbar goes into no other.
    CKV2ToolBar second(QStringLiteral("second"));
    EXPECT_EQ(second.InsertButton(angle), -1);
    EXPECT_EQ(bar->RemoveButton(1), TRUE);
    EXPECT_EQ(bar->CommandToIndex(34663), -1);
    // Two places are left by now, so 5 is out of range and has to be refused.
    EXPECT_EQ(bar->RemoveButton(5), FALSE);
    // The action is a local of this test, so the toolbar gives it up before it is destroyed.
    bar->removeAction(&plain);
}

} // namespace
