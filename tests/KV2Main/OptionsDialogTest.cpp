// The options dialog and its six pages: worked through their controls, over the built-in
// colour table, and the options command started through the frame's router.
#include "COptionsDialog.h"

#include "CDragTreeCtrl.h"
#include "CSelectColorComboBox.h"
#include "CannedDialogService.h"
#include "ColorFeatureTable.h"
#include "CommandManager.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"
#include "ShellTestUtil.h"
#include "TreeTestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The Japanese captions and messages stand in the source as UTF-8 literals, and the comparisons
// need them as QString.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A COLORREF keeps red in its low byte and a QRgb in bits 16 to 23, so the two cannot be compared
// as plain numbers.
QRgb Rgb(COLORREF color)
{
    return OptionColor(color).rgb();
}

// Forces the alpha byte to 0xFF, since the expected values from Rgb and qRgb are opaque.
QRgb Pixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// The dialog over the built-in colours, shown, with canned message boxes.
class OptionsDialogTest : public ::testing::Test {
protected:
    // The remembered page is static and outlives a dialog. Without the reset, the page a test
    // starts on would depend on the tests run before it.
    void SetUp() override
    {
        colors.InitializeColors();
        COptionsDialog::SetRememberedPage(COptionsDialog::PageNone);
    }
    // The dialog goes first, while the colour table it points to still exists. Events left over
    // from it are then handled before the remembered page is cleared for the next test.
    void TearDown() override
    {
        dialog.reset();
        treetest::Pump();
        COptionsDialog::SetRememberedPage(COptionsDialog::PageNone);
    }
    // The options are loaded before the dialog is shown, so the first page is built from the given
    // values.
    void Open(const OptionSettings& options, int startPage = COptionsDialog::PageNone)
    {
        dialog = std::make_unique<COptionsDialog>(&colors, startPage);
        dialog->LoadOptions(options);
        dialog->show();
        treetest::Pump();
    }
    // An ASSERT that fails here leaves this helper and not the test that called it.
    void Show(CKV2PropertyPage& page)
    {
        ASSERT_TRUE(dialog->SelectPage(&page));
        ASSERT_EQ(dialog->GetShownPage(), &page);
        ASSERT_NE(page.GetSafeWindow(), nullptr);
    }
    // A missing control is reported with its id, and null is still handed back, because ASSERT
    // needs a function that returns nothing.
    template <class Control = QWidget>
    Control* Item(CKV2PropertyPage& page, int id)
    {
        auto* control = page.GetDlgItem<Control>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Click(CKV2PropertyPage& page, int id)
    {
        auto* button = Item<QAbstractButton>(page, id);
        // Clicks near the left edge, where a check box or radio button has its mark. These
        // controls ignore clicks beyond their text, so the middle of a wide one could miss.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
    }
    // OK as the button gives it: true when the dialog closed accepted.
    bool PressOk()
    {
        // When a page refuses its data the dialog stays open and result() keeps its starting
        // value, Rejected.
        dialog->GetOkButton()->click();
        return dialog->result() == QDialog::Accepted;
    }
    // Works after OK too, because closing hides the dialog and the fixture still owns it. The
    // values are written over a fresh set of defaults, not over the options given to Open.
    OptionSettings Stored() const
    {
        OptionSettings options;
        dialog->StoreOptions(options);
        return options;
    }

    // Has to be declared before the scope, which takes its address and is destroyed first.
    CannedDialogService dialogs;
    ScopedDialogService scope{&dialogs};
    // Declared before the dialog, which holds a pointer to it, so that it is destroyed later.
    ColorFeatureTable colors;
    std::unique_ptr<COptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, TheTreeHoldsTheSixPagesWithTheSnapAppearanceUnderTheExpandedSnap)
{
    Open(OptionSettings());
    EXPECT_EQ(dialog->windowTitle(), U("オプション"));
    EXPECT_FALSE(dialog->HasPreview());
    // The dash in the listing marks an entry one level down, here the child of the snap entry.
    EXPECT_EQ(treetest::Listing(*dialog->GetPageTree()),
        (std::vector<std::string>{"全般", "カーソル", "スナップ", "-スナップの表示", "図形の選択", "保存"}));
    EXPECT_TRUE(dialog->GetPageTree()->topLevelItem(2)->isExpanded());
    // With neither a start page nor a remembered one, the dialog opens at the general page.
    EXPECT_EQ(dialog->GetShownPage(), &dialog->GetGeneralPage());
    // The page area holds the widest page.
    EXPECT_GE(dialog->GetPageAreaRect().width(), dialog->GetSnapPage().GetTemplatePixelSize().width());
}

TEST_F(OptionsDialogTest, APaperColourOutsideTheTableShowsAsTheFreeColourAndComesBackUnchanged)
{
    OptionSettings options;
    // Guards the test's premise: if the table ever gained this colour, the picker would show its
    // number and not a free colour.
    ASSERT_EQ(colors.FindColorNumberByRef(0x123456), -1);
    options.SetPaperColor(0x123456);
    // The counterpart, a colour taken from the table, which must come back as its number 3.
    options.SetSelectionColor(static_cast<int>(colors.GetColorRef(3)));
    Open(options);
    auto* paper = Item<CSelectColorComboBox>(dialog->GetGeneralPage(), CGeneralOptionsPage::IdPaperColor);
    // -1 means no table entry; the colour itself is then held as the free colour.
    EXPECT_EQ(paper->GetColorNo(), -1);
    EXPECT_EQ(paper->GetFreeColor(), 0x123456u);
    EXPECT_FALSE(paper->IsEntryZeroAllowed());
    EXPECT_TRUE(paper->IsOtherColorMode());
    EXPECT_EQ(Item<CSelectColorComboBox>(dialog->GetGeneralPage(), CGeneralOptionsPage::IdSelectionColor)->GetColorNo(), 3);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(Stored().GetPaperColor(), 0x123456u);
    EXPECT_EQ(Stored().GetSelectionColor(), colors.GetColorRef(3));
}

TEST_F(OptionsDialogTest, ThePaperColourChosenOnTheGeneralPageReachesTheCursorAndSnapPreviewsBeforeOk)
{
    Open(OptionSettings());
    const COLORREF green = colors.GetColorRef(3);
    auto* paper = Item<CSelectColorComboBox>(dialog->GetGeneralPage(), CGeneralOptionsPage::IdPaperColor);
    // The change stays in the picker at first. Leaving the general page through Show is what has
    // to carry it to the other pages.
    paper->SetColorNo(3);
    Show(dialog->GetCursorPage());
    EXPECT_EQ(dialog->GetCursorPage().m_paperColor, green);
    auto* cursorPreview = Item<COptionPreviewButton>(dialog->GetCursorPage(), CCursorOptionsPage::IdPreview);
    EXPECT_EQ(Pixel(cursorPreview->GetImage(), 0, 0), Rgb(green));

    // The cursor page hands on its cursor colour and snap box when it is left.
    Item<QSlider>(dialog->GetCursorPage(), CCursorOptionsPage::IdSnapBoxSize)->setValue(3);
    // The box is visible by default, so one click hides it, hence the 0 expected on the appearance
    // page.
    Click(dialog->GetCursorPage(), CCursorOptionsPage::IdSnapBoxVisible);
    Show(dialog->GetSnapAppearancePage());
    const CSnapAppearanceOptionsPage& appearance = dialog->GetSnapAppearancePage();
    EXPECT_EQ(appearance.m_paperColor, green);
    EXPECT_EQ(appearance.m_snapBoxSize, 3);
    EXPECT_EQ(appearance.m_snapBoxVisible, 0);
    auto* preview = Item<COptionPreviewButton>(dialog->GetSnapAppearancePage(), CSnapAppearanceOptionsPage::IdPreview);
    // Drawing again from the page's own values gives the reference, so this compares what is shown
    // with what the page holds.
    EXPECT_EQ(preview->GetImage(), CSnapAppearanceOptionsPage::DrawPreview(preview->size(), appearance.GetPreviewValues()));
    // A point at the right edge halfway down shows bare paper, clear of the drawing.
    EXPECT_EQ(Pixel(preview->GetImage(), preview->width() - 1, preview->height() / 2), Rgb(green));
}

// The cursor preview for a snap box size S: arms S + 10 pixels long, the box only while shown.
struct CursorCase {
    int size;
    int boxVisible;
};

class CursorPreviewTest : public ::testing::TestWithParam<CursorCase> { };

TEST_P(CursorPreviewTest, ArmsReachTenPixelsBeyondTheBoxAndTheBoxFollowsItsSwitch)
{
    const CursorCase c = GetParam();
    const COLORREF paper = RGB(250, 250, 240);
    const COLORREF cursor = RGB(0, 0, 200);
    // Odd sides give the picture an exact middle pixel: 101 × 81 has its centre at (50, 40).
    const QImage image = CCursorOptionsPage::DrawPreview(QSize(101, 81), paper, cursor, c.size, c.boxVisible);
    ASSERT_EQ(image.size(), QSize(101, 81));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    const int cx = 50;
    const int cy = 40;
    // For size 7 the arm is 17 pixels, so the horizontal line covers x from 33 to 67 and the
    // pixels at 32 and 68 are paper again.
    const int arm = c.size + 10;
    EXPECT_EQ(Pixel(image, 0, 0), Rgb(paper));
    for (int sign : {-1, 1}) {
        EXPECT_EQ(Pixel(image, cx + sign * arm, cy), Rgb(cursor)) << sign;
        EXPECT_EQ(Pixel(image, cx + sign * (arm + 1), cy), Rgb(paper)) << sign;
        EXPECT_EQ(Pixel(image, cx, cy + sign * arm), Rgb(cursor)) << sign;
        EXPECT_EQ(Pixel(image, cx, cy + sign * (arm + 1)), Rgb(paper)) << sign;
        // One pixel wide.
        EXPECT_EQ(Pixel(image, cx + sign * arm, cy + 1), Rgb(paper)) << sign;
    }
    if (c.size > 0) {
        // With the box hidden, the same corner pixels must show paper, since they lie away from
        // both arms.
        const QRgb corner = c.boxVisible ? Rgb(cursor) : Rgb(paper);
        EXPECT_EQ(Pixel(image, cx - c.size, cy - c.size), corner);
        EXPECT_EQ(Pixel(image, cx + c.size, cy + c.size), corner);
        // One pixel above the horizontal arm, so the colour found here belongs to the right side
        // of the box and not to the crosshair.
        EXPECT_EQ(Pixel(image, cx + c.size, cy - 1), corner);
        EXPECT_EQ(Pixel(image, cx + c.size + 1, cy - 1), Rgb(paper));
    } else {
        // A box of zero size adds nothing beside the crosshair.
        EXPECT_EQ(Pixel(image, cx + 1, cy + 1), Rgb(paper));
        EXPECT_EQ(Pixel(image, cx - 1, cy - 1), Rgb(paper));
    }
}

// Size 7 runs with the box shown and hidden, 0 is the box without extent, and 20 is the slider's
// upper end. With 20 the arms are 30 long and still fit into the 81 rows.
INSTANTIATE_TEST_SUITE_P(Sizes, CursorPreviewTest,
    ::testing::Values(CursorCase{7, 1}, CursorCase{7, 0}, CursorCase{0, 1}, CursorCase{20, 1}));

TEST_F(OptionsDialogTest, TheCursorPreviewFollowsAClickAPickerChoiceAndTheSliderAtOnce)
{
    OptionSettings options;
    options.SetSnapBoxSize(25);
    Open(options);
    Show(dialog->GetCursorPage());
    CCursorOptionsPage& page = dialog->GetCursorPage();
    auto* slider = Item<QSlider>(page, CCursorOptionsPage::IdSnapBoxSize);
    // The slider ends at 20, so the loaded 25 is cut down as soon as the page shows it.
    EXPECT_EQ(slider->value(), 20);
    auto* preview = Item<COptionPreviewButton>(page, CCursorOptionsPage::IdPreview);
    // Reads the members at the moment of the call, so it must be called anew after each change. A
    // match then shows that the member was updated and the picture redrawn.
    auto expected = [&] {
        return CCursorOptionsPage::DrawPreview(preview->size(), page.m_paperColor, page.m_cursorColor, page.m_snapBoxSize,
            page.m_snapBoxVisible);
    };
    EXPECT_EQ(preview->GetImage(), expected());

    slider->setValue(4);
    EXPECT_EQ(page.m_snapBoxSize, 4);
    EXPECT_EQ(preview->GetImage(), expected());
    Click(page, CCursorOptionsPage::IdSnapBoxVisible);
    EXPECT_EQ(page.m_snapBoxVisible, 0);
    EXPECT_EQ(preview->GetImage(), expected());
    auto* picker = Item<CSelectColorComboBox>(page, CCursorOptionsPage::IdCursorColor);
    picker->SetColorNo(5);
    // Stands in for the user finishing a choice in the picker; after this signal the member and
    // the preview are expected to have followed.
    emit picker->selEndOk();
    EXPECT_EQ(page.m_cursorColor, colors.GetColorRef(5));
    EXPECT_EQ(preview->GetImage(), expected());
    const int cx = preview->width() / 2;
    // The size is 4 by now, so the arm ends 4 + 10 = 14 pixels from the middle, and this is its
    // last pixel.
    EXPECT_EQ(Pixel(preview->GetImage(), cx + 14, preview->height() / 2), Rgb(colors.GetColorRef(5)));

    ASSERT_TRUE(PressOk());
    const OptionSettings stored = Stored();
    EXPECT_EQ(stored.GetSnapBoxSize(), 4);
    EXPECT_EQ(stored.GetSnapBoxVisible(), 0);
    EXPECT_EQ(stored.GetCursorColor(), colors.GetColorRef(5));
}

// Neither the cursor page nor the snap appearance page is opened here, so the limit of 20 must
// hold for pages the user did not visit as well.
TEST_F(OptionsDialogTest, ALargerStoredSnapBoxSizeIsStoredAsTwentyAfterOk)
{
    OptionSettings options;
    options.SetSnapBoxSize(25);
    options.SetSnapMarkerSize(30);
    Open(options);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(Stored().GetSnapBoxSize(), 20);
    EXPECT_EQ(Stored().GetSnapMarkerSize(), 20);
}

TEST_F(OptionsDialogTest, CrossingLineShapesDisableThePartAndSideChoicesWhichComeBackAsTheyWere)
{
    OptionSettings options;
    options.SetSelectionPartMode(2);
    options.SetSelectionSideMode(2);
    Open(options);
    CSelectionOptionsPage& page = dialog->GetSelectionPage();
    Show(page);
    // A selection line has no inside, so these three controls go with the closed shapes, rectangle
    // and polygon.
    const int dependent[] = {CSelectionOptionsPage::IdPartInside, CSelectionOptionsPage::IdPartAlso, CSelectionOptionsPage::IdSide};
    for (int id : dependent)
        EXPECT_TRUE(Item(page, id)->isEnabled()) << id;
    for (int shape : {CSelectionOptionsPage::IdShapeLine, CSelectionOptionsPage::IdShapePolyline}) {
        Click(page, shape);
        for (int id : dependent)
            EXPECT_FALSE(Item(page, id)->isEnabled()) << shape << " " << id;
    }
    Click(page, CSelectionOptionsPage::IdShapeRectangle);
    for (int id : dependent)
        EXPECT_TRUE(Item(page, id)->isEnabled()) << id;
    // The controls were disabled but not cleared: part mode 2 is still chosen.
    EXPECT_TRUE(Item<QRadioButton>(page, CSelectionOptionsPage::IdPartAlso)->isChecked());
    // The list counts from 0 and the stored mode from 1, so mode 2 is row 1.
    EXPECT_EQ(Item<QComboBox>(page, CSelectionOptionsPage::IdSide)->currentIndex(), 1);
    Click(page, CSelectionOptionsPage::IdShapePolygon);
    EXPECT_TRUE(Item(page, CSelectionOptionsPage::IdSide)->isEnabled());
    ASSERT_TRUE(PressOk());
    const OptionSettings stored = Stored();
    // The polygon clicked last is stored as 2. The part and side modes are stored unchanged
    // although they were disabled for a while.
    EXPECT_EQ(stored.GetSelectionShapeMode(), 2);
    EXPECT_EQ(stored.GetSelectionPartMode(), 2);
    EXPECT_EQ(stored.GetSelectionSideMode(), 2);
}

TEST_F(OptionsDialogTest, NoShapeButtonChosenStoresTheDefaultShape)
{
    OptionSettings options;
    options.SetSelectionShapeMode(8);
    Open(options);
    CSelectionOptionsPage& page = dialog->GetSelectionPage();
    // What loading a shape mode other than 1, 2, 8 and 16 leaves: no button.
    page.m_shapeMode = -1;
    // The page fills its controls from its members when it is shown, so the -1 has to be in place
    // before this call.
    Show(page);
    // Relies on the four shape ids being consecutive, from the rectangle to the polyline.
    for (int id = CSelectionOptionsPage::IdShapeRectangle; id <= CSelectionOptionsPage::IdShapePolyline; ++id)
        EXPECT_FALSE(Item<QRadioButton>(page, id)->isChecked()) << id;
    ASSERT_TRUE(PressOk());
    // The loaded 8 is not restored: without a chosen button the result is the default 1.
    EXPECT_EQ(Stored().GetSelectionShapeMode(), 1);
}

struct MinutesCase {
    const char* text;
    bool accepted;
    // Looked at only for refused texts.
    const char* message;
};

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second Test base class.
class RecoveryMinutesTest : public OptionsDialogTest, public ::testing::WithParamInterface<MinutesCase> { };

TEST_P(RecoveryMinutesTest, OnlyWholeMinutesFromOneToOneHundredTwentyPassOk)
{
    const MinutesCase c = GetParam();
    Open(OptionSettings());
    CFileSaveOptionsPage& page = dialog->GetFileSavePage();
    Show(page);
    auto* edit = Item<QLineEdit>(page, CFileSaveOptionsPage::IdAutoRecoverTime);
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    EXPECT_TRUE(edit->isEnabled());
    edit->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(PressOk(), c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(dialogs.asked.isEmpty());
        EXPECT_EQ(Stored().GetAutoRecoverTime(), QString::fromUtf8(c.text).toInt());
    } else {
        // Exactly one message is expected, so a refused text must not be reported twice in one
        // attempt.
        EXPECT_EQ(dialogs.asked, QStringList{U(c.message)});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetShownPage(), &page);
        // Nor may the page be left.
        dialog->SelectPage(&dialog->GetGeneralPage());
        EXPECT_EQ(dialog->GetShownPage(), &page);
        // The attempt to leave runs the same check as OK and asks a second time.
        EXPECT_EQ(dialogs.asked.size(), 2);
    }
}

// 0 and 121 lie just outside the range and get the message naming it, while 1 and 120 are its
// ends. A minus sign or letters get the other message, which asks for a positive whole number.
INSTANTIATE_TEST_SUITE_P(Minutes, RecoveryMinutesTest,
    ::testing::Values(MinutesCase{"0", false, "1 から 120 までの整数を入力してください。"},
        MinutesCase{"121", false, "1 から 120 までの整数を入力してください。"},
        MinutesCase{"-3", false, "正の整数を入力してください。"},
        MinutesCase{"abc", false, "正の整数を入力してください。"}, MinutesCase{"1", true, ""},
        MinutesCase{"120", true, ""}));

TEST_F(OptionsDialogTest, UntickingRecoveryKeepsTheMinutes)
{
    OptionSettings options;
    options.SetAutoRecoverTime(25);
    options.SetBackupSaveEnabled(1);
    Open(options);
    CFileSaveOptionsPage& page = dialog->GetFileSavePage();
    Show(page);
    EXPECT_TRUE(Item<QCheckBox>(page, CFileSaveOptionsPage::IdBackupSave)->isChecked());
    Click(page, CFileSaveOptionsPage::IdAutoRecover);
    // Unlike the snap page's switches, this one leaves its field enabled, so the minutes can still
    // be edited while recovery is off.
    EXPECT_TRUE(Item(page, CFileSaveOptionsPage::IdAutoRecoverTime)->isEnabled());
    ASSERT_TRUE(PressOk());
    const OptionSettings stored = Stored();
    EXPECT_EQ(stored.GetAutoRecoverEnabled(), 0);
    // 25 is not the default 10, so this shows that the loaded minutes were kept and not reset.
    EXPECT_EQ(stored.GetAutoRecoverTime(), 25);
    EXPECT_EQ(stored.GetBackupSaveEnabled(), 1);
}

class SnapPageTest : public OptionsDialogTest {
protected:
    void OpenSnap(const OptionSettings& options)
    {
        // Starting on the snap page keeps the other pages out of these tests.
        Open(options, COptionsDialog::PageSnap);
        ASSERT_EQ(dialog->GetShownPage(), &dialog->GetSnapPage());
    }
    CSnapOptionsPage& Page() { return dialog->GetSnapPage(); }
    // The controls that object snap switches, less the division count.
    std::vector<int> ObjectSnapControls()
    {
        std::vector<int> ids;
        // Takes the ids from the page's own table, so a kind added there is covered without a
        // change here.
        for (const CSnapOptionsPage::KindBox& box : CSnapOptionsPage::kKindBoxes)
            ids.push_back(static_cast<int>(box.id));
        ids.push_back(CSnapOptionsPage::IdDivisionLabel);
        ids.push_back(CSnapOptionsPage::IdDisplayState);
        return ids;
    }
    // The count consists of an edit field and its spin buttons, and both must be enabled for a
    // true result.
    bool CountEnabled()
    {
        return Item(Page(), CSnapOptionsPage::IdDivisionCount)->isEnabled() && Item(Page(), CSnapOptionsPage::IdDivisionSpin)->isEnabled();
    }
};

TEST_F(SnapPageTest, ObjectSnapSwitchesTheKindsAndTheCountFollowsTheDivisionBox)
{
    OptionSettings options;
    // 0x3FF holds the ten kinds and 0x80 is the division bit, so 0x37F loads with the other nine
    // kinds ticked and division clear.
    options.SetSnapType(0x3FF & ~0x80);
    OpenSnap(options);
    EXPECT_FALSE(Item<QCheckBox>(Page(), CSnapOptionsPage::IdDivision)->isChecked());
    EXPECT_FALSE(CountEnabled());
    Click(Page(), CSnapOptionsPage::IdDivision);
    EXPECT_TRUE(CountEnabled());

    // Object snap is on by default; this click switches it off while the division box stays
    // ticked.
    Click(Page(), CSnapOptionsPage::IdSnapEnabled);
    for (int id : ObjectSnapControls())
        EXPECT_FALSE(Item(Page(), id)->isEnabled()) << id;
    // The count needs both conditions, object snap on and the division box ticked, so either one
    // alone is enough to disable it.
    EXPECT_FALSE(CountEnabled());
    // Angle and grid snap do not depend on it.
    EXPECT_TRUE(Item(Page(), CSnapOptionsPage::IdAngle)->isEnabled());
    EXPECT_TRUE(Item(Page(), CSnapOptionsPage::IdGridWithinBox)->isEnabled());

    Click(Page(), CSnapOptionsPage::IdSnapEnabled);
    for (int id : ObjectSnapControls())
        EXPECT_TRUE(Item(Page(), id)->isEnabled()) << id;
    EXPECT_TRUE(CountEnabled());
    Click(Page(), CSnapOptionsPage::IdDivision);
    EXPECT_FALSE(CountEnabled());
    // Off and on again with the division box clear: switching object snap back on must not enable
    // the count along with the kinds.
    Click(Page(), CSnapOptionsPage::IdSnapEnabled);
    Click(Page(), CSnapOptionsPage::IdSnapEnabled);
    EXPECT_FALSE(CountEnabled());

    // Angle snap switches its combo box and radios.
    Click(Page(), CSnapOptionsPage::IdAngularEnabled);
    // These depend on the angle switch alone; object snap is on at this point.
    for (int id : {CSnapOptionsPage::IdAngle, CSnapOptionsPage::IdAngularWithinBox, CSnapOptionsPage::IdAngularNearest})
        EXPECT_FALSE(Item(Page(), id)->isEnabled()) << id;
    EXPECT_TRUE(Item(Page(), CSnapOptionsPage::IdGridNearest)->isEnabled());
}

TEST_F(SnapPageTest, ClickingTheDivisionLabelTogglesItsBox)
{
    OpenSnap(OptionSettings());
    auto* box = Item<QCheckBox>(Page(), CSnapOptionsPage::IdDivision);
    auto* label = Item<QLabel>(Page(), CSnapOptionsPage::IdDivisionLabel);
    ASSERT_TRUE(box->isChecked());
    // The label is a control apart from the box, so the click has to be passed on, and the count
    // must follow just as it does for a click on the box itself.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, label->height() / 2));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(CountEnabled());
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(3, label->height() / 2));
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(CountEnabled());
    ASSERT_TRUE(PressOk());
    // The label has been clicked twice, so the division bit is set as it was at the start.
    EXPECT_EQ(Stored().GetSnapType() & 0x80, 0x80);
}

struct CountCase {
    const char* text;
    bool accepted;
};

class DivisionCountTest : public SnapPageTest, public ::testing::WithParamInterface<CountCase> { };

TEST_P(DivisionCountTest, CountsFromTwoToOneHundredPass)
{
    const CountCase c = GetParam();
    OpenSnap(OptionSettings());
    Item<QLineEdit>(Page(), CSnapOptionsPage::IdDivisionCount)->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(PressOk(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(Stored().GetSnapDivisionCount(), QString::fromUtf8(c.text).toInt());
    } else {
        EXPECT_EQ(dialogs.asked, QStringList{U("2 から 100 までの整数を入力してください。")});
        // A refused count keeps the dialog on the page, where it can be corrected.
        EXPECT_EQ(dialog->GetShownPage(), &Page());
    }
}

// The two ends of the range and their neighbours outside it.
INSTANTIATE_TEST_SUITE_P(Counts, DivisionCountTest,
    ::testing::Values(CountCase{"1", false}, CountCase{"101", false}, CountCase{"2", true}, CountCase{"100", true}));

struct AngleCase {
    const char* typed;
    double stored;
};

class SnapAngleTest : public SnapPageTest, public ::testing::WithParamInterface<AngleCase> { };

TEST_P(SnapAngleTest, TypedAnglesAreReadNormalisedAndAnUnreadableOneKeepsThePrevious)
{
    const AngleCase c = GetParam();
    OptionSettings options;
    options.SetSnapAngle(45.0);
    OpenSnap(options);
    auto* angle = Item<QComboBox>(Page(), CSnapOptionsPage::IdAngle);
    angle->setFocus();
    // Selecting the text first makes the first typed key replace the loaded angle; otherwise the
    // keys would be added to it.
    angle->lineEdit()->selectAll();
    QTest::keyClicks(angle->lineEdit(), QString::fromUtf8(c.typed));
    ASSERT_TRUE(PressOk());
    EXPECT_DOUBLE_EQ(Stored().GetSnapAngle(), c.stored);
}

// The degree sign is accepted and dropped, 370 loses a full turn and becomes 10, and letters give
// no number, so the loaded 45 stays.
INSTANTIATE_TEST_SUITE_P(Angles, SnapAngleTest,
    ::testing::Values(AngleCase{"30°", 30.0}, AngleCase{"370", 10.0}, AngleCase{"12.5", 12.5}, AngleCase{"abc", 45.0},
        AngleCase{"", 45.0}));

TEST_F(SnapPageTest, ConfirmingTheDefaultsStoresOnlyTheTenKindBits)
{
    OptionSettings options;
    // The default has sixteen bits set but the page has boxes for ten, so confirming cuts the mask
    // down to 0x3FF.
    ASSERT_EQ(options.GetSnapType(), 0xFFFF);
    // A mode other than 0 and 1 shows as the second radio button and is stored as that button's 1.
    options.SetSnapAngularMode(5);
    options.SetGridSnapMode(0);
    OpenSnap(options);
    EXPECT_TRUE(Item<QRadioButton>(Page(), CSnapOptionsPage::IdAngularNearest)->isChecked());
    EXPECT_TRUE(Item<QRadioButton>(Page(), CSnapOptionsPage::IdGridWithinBox)->isChecked());
    // Clears one box, so the result also shows which bit it owns: 0x3FF without 0x2 is 0x3FD.
    Click(Page(), CSnapOptionsPage::IdEndPoint);
    ASSERT_TRUE(PressOk());
    const OptionSettings stored = Stored();
    EXPECT_EQ(stored.GetSnapType(), 0x3FF & ~0x2);
    EXPECT_EQ(stored.GetSnapAngularMode(), 1);
    EXPECT_EQ(stored.GetGridSnapMode(), 0);
}

// The snap appearance preview of a 160 × 120 picture: the cursor stands at (35, 95).
class SnapAppearancePreviewTest : public ::testing::Test {
protected:
    // The colours of paper, cursor and mark all differ, so one pixel tells which part of the
    // drawing covers it.
    CSnapAppearanceOptionsPage::PreviewValues Values() const
    {
        CSnapAppearanceOptionsPage::PreviewValues values;
        values.paperColor = RGB(255, 255, 255);
        values.cursorColor = RGB(0, 0, 255);
        values.boxSize = 7;
        values.boxVisible = 1;
        values.markerVisible = 1;
        values.markerColor = RGB(255, 0, 0);
        values.markerSize = 5;
        values.toolTipVisible = 1;
        return values;
    }
    const QSize size{160, 120};
};

TEST_F(SnapAppearancePreviewTest, TheCursorStandsOnTheLineWithArmsOutsideTheBox)
{
    EXPECT_EQ(CSnapAppearanceOptionsPage::GetCursorPoint(size), QPointF(35.0, 95.0));
    const CSnapAppearanceOptionsPage::PreviewValues values = Values();
    const QImage image = CSnapAppearanceOptionsPage::DrawPreview(size, values);
    ASSERT_EQ(image.size(), size);
    const QRgb cursor = Rgb(values.cursorColor);
    const QRgb paper = Rgb(values.paperColor);
    // The arms run from S to S + 10 on each side.
    EXPECT_EQ(Pixel(image, 35 - 17, 95), cursor);
    EXPECT_EQ(Pixel(image, 35 - 18, 95), paper);
    EXPECT_EQ(Pixel(image, 35 + 17, 95), cursor);
    EXPECT_EQ(Pixel(image, 35, 95 + 17), cursor);
    EXPECT_EQ(Pixel(image, 35, 95 + 18), paper);
    EXPECT_EQ(Pixel(image, 35, 95 - 17), cursor);
    // The box's corners.
    EXPECT_EQ(Pixel(image, 35 + 7, 95 + 7), cursor);
    EXPECT_EQ(Pixel(image, 35 - 7, 95 + 7), cursor);
    // The black line, 2 pixels wide, half-way along.
    EXPECT_LT(qGray(Pixel(image, 70, 70)), 100);
    EXPECT_EQ(Pixel(image, 70, 64), paper);

    CSnapAppearanceOptionsPage::PreviewValues hidden = values;
    hidden.boxVisible = 0;
    // The same corner as above, (42, 102), turns to paper once the box is hidden, so it is not
    // part of an arm.
    EXPECT_EQ(Pixel(CSnapAppearanceOptionsPage::DrawPreview(size, hidden), 35 + 7, 95 + 7), paper);
}

TEST_F(SnapAppearancePreviewTest, TheMarkIsASquareOfSideTwoMAroundTheLinesEnd)
{
    CSnapAppearanceOptionsPage::PreviewValues values = Values();
    values.toolTipVisible = 0;
    const QImage image = CSnapAppearanceOptionsPage::DrawPreview(size, values);
    const QRgb mark = Rgb(values.markerColor);
    // Corner (135, 15), side 10; its top and right edges lie clear of the line.
    EXPECT_EQ(Pixel(image, 140, 15), mark);
    EXPECT_EQ(Pixel(image, 145, 20), mark);
    EXPECT_EQ(Pixel(image, 140, 12), Rgb(values.paperColor));
    EXPECT_EQ(Pixel(image, 148, 20), Rgb(values.paperColor));

    values.markerVisible = 0;
    const QImage none = CSnapAppearanceOptionsPage::DrawPreview(size, values);
    // With the mark hidden both points are paper, which shows that the line does not reach them
    // and the colour above came from the mark.
    EXPECT_EQ(Pixel(none, 140, 15), Rgb(values.paperColor));
    EXPECT_EQ(Pixel(none, 145, 20), Rgb(values.paperColor));
}

TEST_F(SnapAppearancePreviewTest, TheTipSitsAboveRightOfTheBoxInTheTooltipColours)
{
    const CSnapAppearanceOptionsPage::PreviewValues values = Values();
    const QRectF tip = CSnapAppearanceOptionsPage::GetTipRect(QPointF(35, 95), values.boxSize);
    // The measures are taken from the status bar's font, so the expected size follows the platform
    // and is not a fixed number.
    const QFontMetricsF metrics(QApplication::font("QStatusBar"));
    EXPECT_DOUBLE_EQ(tip.height(), metrics.height());
    EXPECT_DOUBLE_EQ(tip.width(), metrics.horizontalAdvance(U("端点")));
    // 2 pixels right of the box's edge at 42, so the tip starts at 44; its lower edge lies 2
    // pixels above the box's top at 88, so at 86.
    EXPECT_DOUBLE_EQ(tip.left(), 35 + 7 + 2);
    EXPECT_DOUBLE_EQ(tip.top(), 95 - 7 - metrics.height() - 2);

    // The frame is black; the box behind the text is the tooltip colour.
    auto baseShare = [&](const QImage& image) {
        const QRgb base = QToolTip::palette().color(QPalette::ToolTipBase).rgb() | 0xFF000000u;
        int count = 0;
        int all = 0;
        for (int y = static_cast<int>(tip.top()) + 2; y < static_cast<int>(tip.bottom()) - 1; ++y) {
            for (int x = static_cast<int>(tip.left()) + 2; x < static_cast<int>(tip.right()) - 1; ++x) {
                count += Pixel(image, x, y) == base;
                ++all;
            }
        }
        // A tip too small to have an inside gives 0 and not a division by zero.
        return all > 0 ? static_cast<double>(count) / all : 0.0;
    };
    const QImage image = CSnapAppearanceOptionsPage::DrawPreview(size, values);
    const int left = static_cast<int>(std::ceil(tip.left()));
    const int middle = static_cast<int>(tip.center().y());
    EXPECT_EQ(Pixel(image, left, middle), qRgb(0, 0, 0));
    // Leaves room for the text and its softened edges, which take up a part of the area.
    EXPECT_GT(baseShare(image), 0.3);
    CSnapAppearanceOptionsPage::PreviewValues hidden = values;
    hidden.toolTipVisible = 0;
    const QImage none = CSnapAppearanceOptionsPage::DrawPreview(size, hidden);
    // Exactly 0 needs a tooltip colour that differs from the white paper showing through here.
    EXPECT_EQ(baseShare(none), 0.0);
    EXPECT_EQ(Pixel(none, left, middle), Rgb(values.paperColor));
}

TEST_F(OptionsDialogTest, AHiddenMarkDisablesItsColourAndSizeAndThePreviewFollowsEachChange)
{
    Open(OptionSettings());
    CSnapAppearanceOptionsPage& page = dialog->GetSnapAppearancePage();
    Show(page);
    auto* preview = Item<COptionPreviewButton>(page, CSnapAppearanceOptionsPage::IdPreview);
    // Calculated anew at each call from the page's present values, so the comparison after each
    // step covers both the member and the redraw.
    auto current = [&] { return CSnapAppearanceOptionsPage::DrawPreview(preview->size(), page.GetPreviewValues()); };
    EXPECT_EQ(preview->GetImage(), current());
    EXPECT_TRUE(Item(page, CSnapAppearanceOptionsPage::IdMarkerColor)->isEnabled());

    // The mark is shown by default; this click hides it, and the second one further down brings it
    // back with its controls.
    Click(page, CSnapAppearanceOptionsPage::IdMarkerVisible);
    EXPECT_EQ(page.m_markerVisible, 0);
    EXPECT_FALSE(Item(page, CSnapAppearanceOptionsPage::IdMarkerColor)->isEnabled());
    EXPECT_FALSE(Item(page, CSnapAppearanceOptionsPage::IdMarkerSize)->isEnabled());
    EXPECT_EQ(preview->GetImage(), current());
    Click(page, CSnapAppearanceOptionsPage::IdMarkerVisible);
    EXPECT_TRUE(Item(page, CSnapAppearanceOptionsPage::IdMarkerSize)->isEnabled());
    // Follows the second click because the size can be changed by the user only while the mark is
    // shown.
    Item<QSlider>(page, CSnapAppearanceOptionsPage::IdMarkerSize)->setValue(9);
    EXPECT_EQ(page.m_markerSize, 9);
    EXPECT_EQ(preview->GetImage(), current());
    Click(page, CSnapAppearanceOptionsPage::IdToolTipVisible);
    EXPECT_EQ(page.m_toolTipVisible, 0);
    EXPECT_EQ(preview->GetImage(), current());
    ASSERT_TRUE(PressOk());
    const OptionSettings stored = Stored();
    EXPECT_EQ(stored.GetSnapMarkerSize(), 9);
    EXPECT_EQ(stored.GetSnapToolTipVisible(), 0);
    EXPECT_EQ(stored.GetSnapMarkerVisible(), 1);
}

// The command in the running program, through the frame's router and the dialog service.
class OptionsCommandTest : public ShellTest {
protected:
    // The base class comes first, and the document class is chosen before StartApp so that the
    // program starts with it.
    void SetUp() override
    {
        ShellTest::SetUp();
        COptionsDialog::SetRememberedPage(COptionsDialog::PageNone);
        documentClass = RUNTIME_CLASS(RecordingDoc);
        StartApp();
    }
    // The program is shut down first; clearing the remembered page afterwards removes whatever its
    // dialogs left behind.
    void TearDown() override
    {
        ShellTest::TearDown();
        COptionsDialog::SetRememberedPage(COptionsDialog::PageNone);
    }
    // Runs the command of the id; the dialog is shown, worked and closed with the answer.
    void Open(UINT id, std::function<void(COptionsDialog&)> work, bool ok)
    {
        // Counts the dialogs seen, so a command that opens none, or opens two, fails the test.
        int opened = 0;
        // Takes the place of the modal loop. It captures this function's locals by reference and
        // is therefore removed again after the command has run.
        dialogs.onModal = [&](QDialog* modal) {
            auto* options = dynamic_cast<COptionsDialog*>(modal);
            // A modal window of another type is turned away and not counted, so it cannot pass for
            // the options dialog.
            if (options == nullptr)
                return static_cast<int>(QDialog::Rejected);
            ++opened;
            options->show();
            ProcessEvents();
            // Read before the work step runs, since that step may go to another page.
            shownFirst = options->GetPageTree()->currentItem() ? options->GetPageTree()->currentItem()->text(0) : QString();
            if (work)
                work(*options);
            if (ok)
                options->accept();
            else
                options->reject();
            return options->result();
        };
        Run(id);
        dialogs.onModal = nullptr;
        EXPECT_EQ(opened, 1);
    }

    QString shownFirst;
};

TEST_F(OptionsCommandTest, TheDialogOpensAtThePageLastShownAndTheSnapCommandAtTheSnapPage)
{
    Open(
        34644, [](COptionsDialog& dialog) { dialog.SelectPage(&dialog.GetFileSavePage()); }, false);
    // The first run starts at the general page and is cancelled while the save page is shown; the
    // next run opens at the save page, so a cancelled dialog is remembered too.
    EXPECT_EQ(shownFirst, U("全般"));
    Open(34644, nullptr, true);
    EXPECT_EQ(shownFirst, U("保存"));
    // The snap command names its page, so the remembered save page does not count here.
    Open(34663, nullptr, false);
    EXPECT_EQ(shownFirst, U("スナップ"));
    Open(
        34644, [](COptionsDialog& dialog) { dialog.SelectPage(&dialog.GetSnapAppearancePage()); }, false);
    EXPECT_EQ(shownFirst, U("スナップ"));
    // The child page was shown last, yet this command goes to the snap page itself.
    Open(34663, nullptr, false);
    EXPECT_EQ(shownFirst, U("スナップ"));

    // Without a document too; no command stays running.
    m_app->CloseAllDocuments();
    ProcessEvents();
    ASSERT_EQ(DocumentCount(), 0);
    Open(34644, nullptr, false);
    // The previous run ended on the snap page, and closing the documents does not clear that.
    EXPECT_EQ(shownFirst, U("スナップ"));
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());
}

TEST_F(OptionsCommandTest, ItRunsNestedSoThatTheRunningCommandGoesOn)
{
    CommandManager* manager = m_app->GetCommandManager();
    // Starts a command that is still running when the options dialog opens.
    ASSERT_EQ(manager->ExecuteCommand(33412), 1);
    CommandBase* line = manager->GetRunningCommand();
    Open(34644, nullptr, true);
    // Compares the object itself, so a command that was ended and started again would fail.
    EXPECT_EQ(manager->GetRunningCommand(), line);
    // Changing options must not leave an undo step in the drawing.
    EXPECT_EQ(ActiveDocument()->GetDrawDocument()->CanUndo(), 0);
}

TEST_F(OptionsCommandTest, CancelChangesNothingEvenAfterPagesWereChangedAndLeft)
{
    // A copy by value; a pointer would follow the program's options and compare them with
    // themselves.
    const OptionSettings before = *m_app->GetOptions();
    Open(
        34644,
        [](COptionsDialog& dialog) {
            // Each SelectPage leaves a changed page, which hands its values to the dialog. Cancel
            // must drop those values as well.
            dialog.SelectPage(&dialog.GetCursorPage());
            dialog.GetCursorPage().GetDlgItem<QSlider>(CCursorOptionsPage::IdSnapBoxSize)->setValue(2);
            dialog.SelectPage(&dialog.GetSelectionPage());
            dialog.GetSelectionPage().GetDlgItem<QRadioButton>(CSelectionOptionsPage::IdShapeLine)->click();
            dialog.SelectPage(&dialog.GetFileSavePage());
        },
        false);
    EXPECT_TRUE(*m_app->GetOptions() == before);
}

TEST_F(OptionsCommandTest, OkWithoutAChangeHandsACompleteSetThatDiffersOnlyInTheSnapMask)
{
    OptionSettings expected;
    ASSERT_TRUE(*m_app->GetOptions() == expected);
    // Drops the entries made while the program started, so the log shows what this dialog causes.
    RecordingDoc::log.clear();
    Open(34644, nullptr, true);
    // The single expected difference: the default 0xFFFF comes back as the page's ten bits.
    ASSERT_EQ(expected.SetSnapType(0x3FF), 1);
    EXPECT_TRUE(*m_app->GetOptions() == expected);
    // The narrower snap mask is no reason to update the views, so no view entry may appear.
    EXPECT_TRUE(RecordingDoc::log.filter(QStringLiteral("view")).isEmpty()) << RecordingDoc::log.join('\n').toStdString();
    EXPECT_FALSE(m_app->GetCommandManager()->HasRunningCommand());
}

TEST_F(OptionsCommandTest, TheChosenOptionsReachTheViewsAndTheCommandManager)
{
    RecordingDoc::log.clear();
    Open(
        34644,
        [](COptionsDialog& dialog) {
            // The general page is the one first shown, so its picker can be reached without
            // selecting a page.
            dialog.GetGeneralPage().GetDlgItem<CSelectColorComboBox>(CGeneralOptionsPage::IdPaperColor)->SetColorNo(3);
            dialog.SelectPage(&dialog.GetSelectionPage());
            dialog.GetSelectionPage().GetDlgItem<QRadioButton>(CSelectionOptionsPage::IdShapeLine)->click();
        },
        true);
    // A table of the test's own gives the colour behind number 3 once the dialog is gone.
    ColorFeatureTable colors;
    colors.InitializeColors();
    // Guards the premise: were colour 3 the default paper, choosing it would change nothing and
    // the checks on the views would mean little.
    ASSERT_NE(colors.GetColorRef(3), OptionSettings().GetPaperColor());
    EXPECT_EQ(m_app->GetOptions()->GetPaperColor(), colors.GetColorRef(3));
    EXPECT_EQ(m_app->GetOptions()->GetSelectionShapeMode(), 8);
    EXPECT_FALSE(RecordingDoc::log.filter(QStringLiteral("view")).isEmpty());
    // The line shape is 8 in the options, and the manager must have taken over the same number.
    EXPECT_EQ(m_app->GetCommandManager()->GetSelectionRangeKind(), 8);
    EXPECT_TRUE(log.contains(QStringLiteral("ClearRubberband")));
}

} // namespace
