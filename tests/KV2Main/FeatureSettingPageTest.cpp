// The feature setting page base: the by-layer numbers, the page-changed calls after typed and
// chosen values, the three-state check boxes of change mode, the up-down stepping, the item
// height of owner-drawn combo boxes, the loading guard and the focus watch.
#include "CFeatureSettingPropertyPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "ColorFeatureTable.h"
#include "DialogUnits.h"
#include "Feature2dList.h"
#include "FeatureSettingPageOwner.h"
#include "LayerFeatureTable.h"
#include "SettingPageSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The decimal text of an id is also the object name given to its control in Add and in
// FocusPage::BuildPage, which is what ties a widget to its number. A control made without that
// name can't be reached by these ids.
enum : int {
    IdValue = 1001,  // a number edit checked for 0.1 to 100
    IdKind = 1002,   // a choice combo box
    IdFlag = 1003,   // a check box
    IdSpin = 1004,   // the up-down of the number edit
    IdFont = 1005,   // an editable combo box
    IdArrows = 1006, // an owner-drawn combo box
};

/// The dialog's side: records the page's calls in order.
class RecordingOwner : public QWidget, public FeatureSettingPageOwner {
public:
    // Returning answer rather than a constant lets a test prove that NotifyPageChanged hands the
    // owner's result back to its caller.
    int OnPageChanged(int wParam) override
    {
        log.push_back("changed " + std::to_string(wParam));
        return answer;
    }
    void ShowPreview(Feature2dList* list) override
    {
        // A null list is logged as -1, so it can't be mistaken for an empty one, which gives "show
        // 0".
        log.push_back("show " + std::to_string(list ? list->GetFeatureSize() : -1));
    }

    // SamplePage::UpdatePreview writes into this same vector, so one comparison checks the order
    // of steps across both page and owner.
    std::vector<std::string> log;
    int answer = 1;
};

// Makes the base's handlers callable from the tests and replaces the two things they depend on:
// the preview, which becomes log entries, and the focus, which becomes a plain member.
class SamplePage : public CFeatureSettingPropertyPage {
public:
    SamplePage()
        : CFeatureSettingPropertyPage(9200, 0)
    {
        m_pageKind = PageText;
    }
    QSize GetTemplateSize() const override { return QSize(200, 100); }
    // The range check on the number decides whether a handler goes on: a refused value stops both
    // the preview and the change report. The refused number still lands in the member, so typing
    // 500 leaves value at 500.0.
    void DoDataExchange(CDataExchange* pDX) override
    {
        CFeatureSettingPropertyPage::DoDataExchange(pDX);
        DDX_DoubleRange(pDX, IdValue, value, 0.1, 100, TRUE, TRUE, IsChangeMode());
        DDX_CBIndex(pDX, IdKind, kind);
        DDX_Check(pDX, IdFlag, flag);
    }
    // Looks controls up by id, so BuildPage must have run by now. The three-state boxes, the
    // up-down's edit and the item heights are set up before control passes to the base.
    BOOL OnInitDialog() override
    {
        SetThreeStateCheckBoxes({IdFlag});
        AttachSpinButton(IdSpin, IdValue);
        // Just this combo box is measured; IdKind is left out on purpose so a test can show that
        // its items get no size hint.
        MeasureOwnerDrawItems(GetDlgItem<QComboBox>(IdArrows));
        return CFeatureSettingPropertyPage::OnInitDialog();
    }

    // The handlers a page connects to its controls.
    void Typed() { OnTypedValueChanged(); }
    void Chosen() { OnChoiceChanged(); }
    void ChosenWith(const std::function<void()>& reaction) { OnChoiceChanged(reaction); }
    void Edited() { OnEditChanged(); }
    BOOL Load() { return LoadControls(); }
    void AttachRows(std::span<const NumberEditRow> rows) { AttachNumberEdits(rows); }
    void SetLineTypeNo(short number) { m_layerLineTypeNo = number; }
    // The qualified call goes past this class's override, which would return focusId instead of
    // asking the application for its focus.
    int FocusId() const { return CFeatureSettingPropertyPage::GetFocusControlId(); }
    int ItemHeight() const { return GetOwnerDrawItemHeight(); }

    double value = 2.0;
    int kind = 0;
    int flag = 0;
    // Stands for the focused control, so the handlers can be tested without an active window. The
    // typed-value handler reads the text of the control named here.
    int focusId = IdValue;
    // Null for pages created outside the fixture; UpdatePreview then skips its log entry but still
    // passes its list to ShowPreview.
    RecordingOwner* owner = nullptr;

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits& units) override
    {
        auto* edit = Add<CNumericEdit>(window, IdValue);
        edit->setGeometry(units.Rect(7, 7, 60, 14));
        // With this step one click up takes 1 to 1.5.
        edit->SetStep(0.5);
        auto* combo = Add<QComboBox>(window, IdKind);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        auto* box = Add<CSettingCheckBox>(window, IdFlag);
        box->setGeometry(units.Rect(7, 40, 60, 10));
        Add<CSpinButtonCtrl>(window, IdSpin)->setGeometry(units.Rect(70, 7, 10, 14));
        Add<QComboBox>(window, IdFont)->setEditable(true);
        auto* arrows = Add<QComboBox>(window, IdArrows);
        arrows->addItems({QStringLiteral("0"), QStringLiteral("1")});
        return TRUE;
    }
    // The value is logged before the list is shown, so a successful rebuild reads "preview
    // 2.000000", "show 0": std::to_string prints six decimals, and the list is empty.
    void UpdatePreview() override
    {
        if (owner)
            owner->log.push_back("preview " + std::to_string(value));
        Feature2dList list;
        ShowPreview(&list);
    }
    int GetFocusControlId() const override { return focusId; }

private:
    template <class Control>
    static Control* Add(QWidget* window, int id)
    {
        auto* control = new Control(window);
        control->setObjectName(QString::number(id));
        return control;
    }
};

// Members are destroyed in reverse order, so the page goes before the owner it was created in, and
// the dialog service scope goes before the service it points to. Keep this order when adding
// members.
class FeatureSettingPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before CreatePage so that a preview during creation would find its log; whatever
        // creation records is cleared afterwards, and each test starts with an empty log.
        page.owner = &owner;
        ASSERT_TRUE(page.CreatePage(&owner));
        owner.log.clear();
    }
    template <class Control>
    Control* Item(int id) const
    {
        return page.GetDlgItem<Control>(id);
    }

    CannedDialogService dialogs;
    ScopedDialogService scope{&dialogs};
    RecordingOwner owner;
    SamplePage page;
};

// 0x7FFF is what the getters return while no layer supplies a number. The test sets the tables
// twice, once with a real layer and once with layer -1, to show which numbers follow the layer and
// which stay.
TEST_F(FeatureSettingPageTest, ByLayerNumbersComeFromTheLayerUnlessThereIsNone)
{
    LayerFeatureTable layers;
    layers.InitLayerTable();
    LayerFeature layer;
    layer.SetColorNo(3);
    layer.SetLineTypeNo(6);
    layer.SetLineWidthNo(2);
    const long id = layers.AddLayer(-1, layer);
    ASSERT_NE(id, -1);
    ColorFeatureTable table;
    const ColorFeatureTable* colors = &table;

    SamplePage fresh;
    EXPECT_EQ(fresh.GetLayerColorNo(), 0x7FFF);
    EXPECT_EQ(fresh.GetLayerLineTypeNo(), 0x7FFF);
    EXPECT_EQ(fresh.GetColorTable(), nullptr);

    fresh.SetFeatureTables(&layers, id, colors, nullptr, nullptr);
    EXPECT_EQ(fresh.GetLayerColorNo(), 3);
    EXPECT_EQ(fresh.GetLayerLineWidthNo(), 2);
    EXPECT_EQ(fresh.GetLayerLineTypeNo(), 0x7FFF); // not the layer's 6: kept
    EXPECT_EQ(fresh.GetColorTable(), colors);

    // A line type set by the page itself outlives a change of tables: it is still 4 after the call
    // with layer -1, while colour and line width fall back to 0x7FFF.
    fresh.SetLineTypeNo(4);
    fresh.SetFeatureTables(&layers, -1, nullptr, nullptr, nullptr);
    EXPECT_EQ(fresh.GetLayerColorNo(), 0x7FFF);
    EXPECT_EQ(fresh.GetLayerLineWidthNo(), 0x7FFF);
    EXPECT_EQ(fresh.GetLayerLineTypeNo(), 4);
    EXPECT_EQ(fresh.GetColorTable(), nullptr);
}

// The handler first reads the focused control's text as a number. Zero, or text that reads as zero
// such as "-" or "0.0e5", skips the exchange and reports just the change, so value stays 2.0. With
// "0.5" the exchange runs, value becomes 0.5, the preview is rebuilt, and the change is reported
// last.
TEST_F(FeatureSettingPageTest, TypedValuesValidateAndRebuildOnlyWhenTheyReadAsANumberOtherThanZero)
{
    const struct {
        const char* text;
        std::vector<std::string> log;
        double value; // the member afterwards
        int messages;
    } cases[] = {
        {"0", {"changed 1"}, 2.0, 0},
        {"", {"changed 1"}, 2.0, 0},
        {"0.0e5", {"changed 1"}, 2.0, 0},
        {"0.5", {"preview 0.500000", "show 0", "changed 1"}, 0.5, 0},
        {"-", {"changed 1"}, 2.0, 0},
        // Out of range: the check's message, and neither preview nor change reported (the
        // exchange keeps what it read before its check refused).
        {"500", {}, 500.0, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from a valid 2.0 in both member and edit. Without this, the 500 left
        // behind by a refused case would carry over to a case added after it.
        page.value = 2.0;
        page.UpdateData(FALSE);
        owner.log.clear();
        dialogs.asked.clear();
        Item<QLineEdit>(IdValue)->setText(QString::fromLatin1(c.text));
        // Nothing in this test connects the edit's textChanged signal, so the handler is called by
        // hand after the text is set.
        page.Typed();
        EXPECT_EQ(owner.log, c.log) << c.text;
        EXPECT_DOUBLE_EQ(page.value, c.value) << c.text;
        EXPECT_EQ(dialogs.asked.size(), static_cast<size_t>(c.messages)) << c.text;
    }
}

// The focused text only decides whether to exchange; the exchange itself still reads the number
// edit. "Gothic" reads as 0, so the 7 in the edit is not taken over. "12pt" reads as 12 from its
// leading digits, and then value becomes 7, not 12.
TEST_F(FeatureSettingPageTest, TheFocusedControlsTextDecides)
{
    // The edit holds a number, but the focus is in the font combo, whose text reads as 0.
    Item<QLineEdit>(IdValue)->setText(QStringLiteral("7"));
    Item<QComboBox>(IdFont)->setEditText(QStringLiteral("Gothic"));
    page.focusId = IdFont;
    page.Typed();
    EXPECT_EQ(owner.log, std::vector<std::string>({"changed 1"}));
    EXPECT_DOUBLE_EQ(page.value, 2.0);

    owner.log.clear();
    Item<QComboBox>(IdFont)->setEditText(QStringLiteral("12pt"));
    page.Typed();
    EXPECT_EQ(owner.log, std::vector<std::string>({"preview 7.000000", "show 0", "changed 1"}));
}

// Unlike a typed value, a choice is exchanged whatever the focused text says, and it reports 0
// instead of 1.
TEST_F(FeatureSettingPageTest, AChoiceThatValidatesRebuildsThenReportsZero)
{
    Item<QComboBox>(IdKind)->setCurrentIndex(1);
    page.Chosen();
    EXPECT_EQ(page.kind, 1);
    EXPECT_EQ(owner.log, std::vector<std::string>({"preview 2.000000", "show 0", "changed 0"}));

    // A choice while another field is out of range: the check's message and nothing else.
    owner.log.clear();
    // 0.01 lies under the lower limit of 0.1, so the check on this field refuses a choice made in
    // another one.
    Item<QLineEdit>(IdValue)->setText(QStringLiteral("0.01"));
    Item<QComboBox>(IdKind)->setCurrentIndex(0);
    page.Chosen();
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// The given reaction takes the place of the preview rebuild, so no "preview" or "show" entry
// appears. It sees kind already at 1, which shows that the exchange ran before it.
TEST_F(FeatureSettingPageTest, AChoiceWithItsOwnReactionRunsItAfterTheCheckAndKeepsWhatItThrows)
{
    Item<QComboBox>(IdKind)->setCurrentIndex(1);
    page.ChosenWith([this] { owner.log.push_back("react " + std::to_string(page.kind)); });
    EXPECT_EQ(owner.log, std::vector<std::string>({"react 1", "changed 0"}));

    // A reaction that fails still reports the change, and nothing leaves the handler.
    owner.log.clear();
    EXPECT_NO_THROW(page.ChosenWith([] { throw std::runtime_error("no preview"); }));
    EXPECT_EQ(owner.log, std::vector<std::string>({"changed 0"}));

    // A refused field: the check's message, no reaction, no report.
    owner.log.clear();
    Item<QLineEdit>(IdValue)->setText(QStringLiteral("0.01"));
    page.ChosenWith([this] { owner.log.push_back("react"); });
    EXPECT_TRUE(owner.log.empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

// Loading writes the edit's text, and Qt emits textChanged for that just as it does for typing.
// The loading guard has to tell the two apart, or filling the page would report a change that the
// user did not make.
TEST_F(FeatureSettingPageTest, TextChangesWhileTheControlsLoadAreNoTyping)
{
    auto* edit = Item<QLineEdit>(IdValue);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { page.Edited(); });
    page.value = 5.0;
    EXPECT_TRUE(page.Load());
    // Proves that the load really replaced the text; otherwise the empty log below would also pass
    // if nothing had been written.
    EXPECT_NE(edit->text(), QStringLiteral("2"));
    EXPECT_TRUE(owner.log.empty());

    edit->setText(QStringLiteral("6"));
    EXPECT_EQ(owner.log, std::vector<std::string>({"preview 6.000000", "show 0", "changed 1"}));
    EXPECT_DOUBLE_EQ(page.value, 6.0);
}

// The answer 7 shows that the owner's own result is returned, while 0 stands for a page that has
// no owner to ask.
TEST_F(FeatureSettingPageTest, TheOwnerIsTheNearestAncestorThatIsOne)
{
    owner.answer = 7;
    EXPECT_EQ(page.NotifyPageChanged(1), 7);
    EXPECT_EQ(page.GetPageOwner(), &owner);

    // A page inside a plain frame inside the owner still finds it; one outside any owner gets 0
    // and shows nothing.
    SamplePage nested;
    QWidget frame(&owner);
    ASSERT_TRUE(nested.CreatePage(&frame));
    EXPECT_EQ(nested.GetPageOwner(), &owner);

    SamplePage alone;
    QWidget plain;
    ASSERT_TRUE(alone.CreatePage(&plain));
    EXPECT_EQ(alone.GetPageOwner(), nullptr);
    EXPECT_EQ(alone.NotifyPageChanged(0), 0);
    Feature2dList list;
    alone.ShowPreview(&list);

    // A page without a window has no ancestors to search, so it must answer like one outside any
    // owner.
    SamplePage windowless;
    EXPECT_EQ(windowless.GetPageOwner(), nullptr);
    EXPECT_EQ(windowless.NotifyPageChanged(0), 0);
}

/// The same page in change mode, created after the flag is set as the dialog does.
class ChangeModePageTest : public ::testing::Test {
protected:
    // Change mode and flag must be set before CreatePage, because creation sets up the three-state
    // boxes and loads the flag into them. A flag of 2 then shows as partially checked.
    void Create(int changeMode, int flag)
    {
        page.SetChangeMode(changeMode);
        page.flag = flag;
        ASSERT_TRUE(page.CreatePage(&owner));
        box = page.GetDlgItem<CSettingCheckBox>(IdFlag);
        ASSERT_NE(box, nullptr);
        // What a page's click handler would read.
        QObject::connect(box, &QAbstractButton::clicked, box, [this] { seen.push_back(box->checkState()); });
        owner.show();
    }
    void Click() { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2)); }

    CannedDialogService dialogs;
    ScopedDialogService scope{&dialogs};
    RecordingOwner owner;
    SamplePage page;
    CSettingCheckBox* box = nullptr;
    std::vector<Qt::CheckState> seen;
};

// A plain Qt three-state box would go from partially checked to checked. Here the first click
// unticks it and ends the third state, so four clicks give unticked, ticked, unticked, ticked, and
// the exchange reads back 1.
TEST_F(ChangeModePageTest, AnIndeterminateBoxTurnsUntickedAndTwoStateOnItsFirstClick)
{
    Create(1, 2);
    EXPECT_TRUE(box->isTristate());
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    Click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_FALSE(box->isTristate());
    for (int i = 0; i < 3; ++i)
        Click();
    EXPECT_EQ(seen, std::vector<Qt::CheckState>({Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked}));
    page.UpdateData(TRUE);
    EXPECT_EQ(page.flag, 1);
}

// A plain three-state box would turn from unticked to partially checked. Here 0 goes straight to
// ticked and 1 to unticked, so a click can't bring back the indeterminate state.
TEST_F(ChangeModePageTest, TheFirstClickTicksOnlyAnUntickedBox)
{
    for (const auto& [flag, expected] : {std::pair{0, Qt::Checked}, std::pair{1, Qt::Unchecked}}) {
        SCOPED_TRACE(flag);
        // On the first round there is no window yet; on the second this removes the earlier one,
        // so that Create builds a new box with the new flag.
        page.DestroyWindow();
        seen.clear();
        Create(1, flag);
        EXPECT_TRUE(box->isTristate());
        Click();
        EXPECT_EQ(box->checkState(), expected);
        EXPECT_FALSE(box->isTristate());
        // The keyboard's click follows the same two-state order from here on.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_NE(box->checkState(), expected);
        EXPECT_NE(box->checkState(), Qt::PartiallyChecked);
    }
}

TEST_F(ChangeModePageTest, OutsideChangeModeTheBoxesStayTwoState)
{
    Create(0, 1);
    EXPECT_FALSE(box->isTristate());
    Click();
    Click();
    EXPECT_EQ(seen, std::vector<Qt::CheckState>({Qt::Unchecked, Qt::Checked}));
}

// The edit's step of 0.5 is added or taken off. Going down from 0.2 would give -0.3, which the
// edit doesn't allow, so the result stops at 0.
TEST_F(FeatureSettingPageTest, UpDownClicksStepTheirNumericEdit)
{
    auto* spin = Item<CSpinButtonCtrl>(IdSpin);
    auto* edit = Item<CNumericEdit>(IdValue);
    EXPECT_EQ(spin->GetBuddy(), edit);
    edit->setText(QStringLiteral("1"));
    spin->Click(true);
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    edit->setText(QStringLiteral("0.2"));
    spin->Click(false);
    EXPECT_EQ(edit->text(), QStringLiteral("0")); // no negatives on this edit
}

// A row names an edit, its up-down and whether negative numbers are allowed; leaving out the third
// value means they are not. Attaching again replaces the earlier rule, and a row whose controls
// don't exist is passed over.
TEST_F(FeatureSettingPageTest, NumberEditRowsGiveTheirEditsTheSignRule)
{
    auto* edit = Item<CNumericEdit>(IdValue);
    const NumberEditRow negative[] = {{IdValue, IdSpin, true}, {9998, 9999, true}}; // the second is missing
    page.AttachRows(negative);
    EXPECT_TRUE(edit->IsNegativeAllowed());
    EXPECT_EQ(Item<CSpinButtonCtrl>(IdSpin)->GetBuddy(), edit);
    const NumberEditRow plain[] = {{IdValue, IdSpin}};
    page.AttachRows(plain);
    EXPECT_FALSE(edit->IsNegativeAllowed());

    EXPECT_TRUE(settingpage::IsNumberEdit(negative, IdValue));
    EXPECT_FALSE(settingpage::IsNumberEdit(negative, IdSpin));
    // The two lookups work on the table alone, so 9999 counts as an up-down although the page has
    // no such control.
    EXPECT_TRUE(settingpage::IsNumberSpin(negative, 9999));
    EXPECT_FALSE(settingpage::IsNumberSpin(plain, IdValue));
}

// The division is done in whole numbers: 13 pixels give 65 / 4, which is 16 and not 16.25.
TEST_F(FeatureSettingPageTest, OwnerDrawnItemsAreFiveQuartersOfThePageFontsHeight)
{
    for (const auto& [pixels, height] : {std::pair{16, 20}, std::pair{12, 15}, std::pair{13, 16}}) {
        QFont font = page.GetSafeWindow()->font();
        font.setPixelSize(pixels);
        page.GetSafeWindow()->setFont(font);
        EXPECT_EQ(page.ItemHeight(), height) << pixels;
    }

    // The dialog font's items, the listed ones and one added later.
    auto* arrows = Item<QComboBox>(IdArrows);
    // The expected height comes from the dialog font, not from the 13 pixels that the loop above
    // left on the page's window.
    const int expected = QFontInfo(DialogUnits::DialogFont()).pixelSize() * 5 / 4;
    EXPECT_GT(expected, 0);
    arrows->addItem(QStringLiteral("2"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arrows->itemData(i, Qt::SizeHintRole).toSize().height(), expected) << i;
    // The plain combo box is left alone.
    EXPECT_FALSE(Item<QComboBox>(IdKind)->itemData(0, Qt::SizeHintRole).isValid());
}

/// The focus accessor itself, over the application's focus.
class FocusPage : public CFeatureSettingPropertyPage {
public:
    int Focused() const { return GetFocusControlId(); }
    void Watch(std::function<void()> action) { WatchFocus(GetSafeWindow(), std::move(action)); }
    // Sets the loading guard directly, so a test can move the focus while it is on without a real
    // load.
    void SetLoading(bool loading) { m_loading = loading; }

protected:
    BOOL BuildPage(QWidget* window, const DialogUnits&) override
    {
        auto* edit = new QLineEdit(window);
        edit->setObjectName(QString::number(IdValue));
        auto* combo = new QComboBox(window);
        combo->setObjectName(QString::number(IdFont));
        combo->setEditable(true);
        combo->move(0, 40);
        return TRUE;
    }
};

// The edit inside an editable combo box is a widget of its own that holds the real focus, so the
// accessor must trace it back to the combo to find an id. Focus outside the page gives 0.
TEST(FeatureSettingPageFocusTest, TheEditOfAnEditableComboCountsAsTheCombo)
{
    QWidget host;
    FocusPage page;
    ASSERT_TRUE(page.CreatePage(&host));
    QLineEdit outside(&host);
    outside.move(0, 80);
    host.show();
    QApplication::setActiveWindow(&host);
    // Qt gives a widget the keyboard focus only once its window is active, so the focus checks
    // can't start earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    page.GetDlgItem<QComboBox>(IdFont)->lineEdit()->setFocus();
    EXPECT_EQ(page.Focused(), IdFont);
    page.GetDlgItem(IdValue)->setFocus();
    EXPECT_EQ(page.Focused(), IdValue);
    outside.setFocus();
    EXPECT_EQ(page.Focused(), 0);
}

TEST(FeatureSettingPageFocusTest, TheFocusWatchRunsForThePagesControlsButNotWhileTheyLoad)
{
    QWidget host;
    FocusPage page;
    ASSERT_TRUE(page.CreatePage(&host));
    QLineEdit outside(&host);
    outside.move(0, 80);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // Moves the focus off the page first, so that focusing the number edit below is a real change
    // for the watch to notice.
    outside.setFocus();

    std::vector<int> seen;
    page.Watch([&] { seen.push_back(page.Focused()); });
    page.GetDlgItem(IdValue)->setFocus();
    outside.setFocus(); // outside the page
    page.SetLoading(true);
    page.GetDlgItem<QComboBox>(IdFont)->lineEdit()->setFocus();
    page.SetLoading(false);
    // The focus is in the combo's edit at this point, and setting it there again would be no
    // change. Moving it away lets the last step trigger the watches anew.
    outside.setFocus();
    EXPECT_EQ(seen, std::vector<int>({IdValue}));

    // What an action throws stays in the watch; the others still run.
    page.Watch([] { throw std::runtime_error("no preview"); });
    EXPECT_NO_THROW(page.GetDlgItem<QComboBox>(IdFont)->lineEdit()->setFocus());
    EXPECT_EQ(seen, std::vector<int>({IdValue, IdFont}));
}

} // namespace
