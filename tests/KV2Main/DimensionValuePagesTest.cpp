// The dimension text, added-text, tolerance and colour-and-line pages: their couplings and
// enable rules, the range checks of their edits, the undefined values of change mode, and the
// whole dimension setting collected over the six pages.
#include "DimensionSettingTestUtil.h"

#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "LayerFeature.h"
#include "LinearDimension2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

namespace {

using Page = CFeatureSettingPropertyPage;
using TextPage = CDimensionTextSettingPage;
using AddTextPage = CDimensionAddTextSettingPage;
using TolerancePage = CDimensionToleranceSettingPage;
using ColorPage = CDimensionColorLineSettingPage;
using dimtest::RealDimensionPages;
using dimtest::RecordingDialog;

// A setting whose values all differ from the defaults.
DimensionSetting Sample()
{
    // The tests' literal expectations come from these values: slant 12, value angle 30, distance
    // -1.5, and colour numbers 3 for the dimension, 5 for its text and 6 for the projection lines.
    // The three colours differ so that a number read from the wrong place shows. Changing a value
    // here means changing the tests that name it.
    DimensionSetting setting;
    setting.SetArrowType1(static_cast<ArrowType>(2));
    setting.SetArrowSize1(3);
    TextSetting font;
    // The font is filled into a local object, so the changes below count only once SetDimTextFont
    // hands it back to the setting.
    setting.GetDimTextFont(font);
    font.SetFontName("IPAMincho");
    font.SetTextHeight(4.5);
    font.SetTextWidthRatio(0.8);
    font.SetBold(1);
    font.SetSlant(12);
    font.SetSpace(0.25);
    font.SetColorNo(5);
    setting.SetDimTextFont(font);
    setting.SetHorizonPos(static_cast<DimValuePosHorizonPos>(2));
    setting.SetPosAngle(static_cast<DimValuePosAngleType>(0));
    setting.SetDimValuePosAngle(30);
    setting.SetVerticalPos(static_cast<DimValueVerticalPos>(0));
    setting.SetDistance(-1.5);
    setting.SetPrecision(3);
    setting.SetRound(0.5);
    setting.SetAngleUnit(static_cast<DimValueAngleUnit>(1));
    setting.SetAnglePrecision(2);
    setting.SetAngleDMSPrecision(static_cast<AngleDMS_Precision>(4));
    setting.SetZeroVisible(1);
    setting.SetSeparateTextType(static_cast<DimSeparateTextType>(2));
    setting.SetAddRPhi(0);
    setting.SetToFullWidth(1);
    setting.SetPreAddText("SR");
    setting.SetMiddleAddTextType(static_cast<DimAddTextStepType>(1));
    setting.SetMiddleAddText1("a");
    setting.SetMiddleAddText2("b");
    // Size ratios are stored as fractions while the pages edit them in percent: 0.7 is 70 in the
    // edit, within the 25 to 100 that the added-text page accepts.
    setting.SetMiddleAddTextSizeRatio(0.7);
    setting.SetMiddleAddTextVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(2));
    setting.SetMiddleAddTextHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(1));
    setting.SetAfterAddTextType(static_cast<DimAddTextStepType>(0));
    setting.SetAfterAddText1("m");
    setting.SetAfterAddText2("+");
    setting.SetAfterAddTextSizeRatio(0.35);
    setting.SetAfterAddTextVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(0));
    setting.SetAfterAddTextHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(2));
    setting.SetToleranceType(static_cast<DimToleranceType>(2));
    setting.SetVisibleDimValue(1);
    setting.SetTolerance1(0.25);
    setting.SetTolerance2(-0.5);
    setting.SetTolerancePrecision(2);
    setting.SetToleranceAngleUnit(static_cast<DimValueAngleUnit>(0));
    setting.SetToleranceAnglePrecision(3);
    setting.SetToleranceAngleDMSPrecision(static_cast<AngleDMS_Precision>(5));
    setting.SetToleranceTextSizeRatio(0.6);
    setting.SetToleranceVerticalTrueUpType(static_cast<TextVerticalTrueUpType>(1));
    setting.SetToleranceHorizonTrueUpType(static_cast<TextHorizonTrueUpType>(0));
    setting.SetToleranceZeroVisible(1);
    setting.SetToleranceAddParenthesis(1);
    setting.SetColorNo(3);
    setting.SetWidthNo(2);
    // With these flags at 1 the text and the projection lines use their own numbers 5 and 6
    // instead of the dimension's 3. Tests that need a picker switched off set its flag to 0 first.
    setting.SetDimTextColorDifferentDim(1);
    setting.SetProjectionColorDifferentDim(1);
    setting.SetProjectionColorNo(6);
    setting.SetProjectionWidthDifferentDim(1);
    setting.SetProjectionWidthNo(1);
    return setting;
}

// Each test opens a dialog through Open, works on the controls of the opened page through the
// pointers in pages, and reads the outcome back with Collected, CollectedFont or LeaveMessage. The
// fixture supplies a document with one known current layer and a dialog service whose questions
// are recorded, so range messages can be compared as text.
class DimensionValuePagesTest : public ::testing::Test {
protected:
    DimensionValuePagesTest()
    {
        // Colour 3 and width 4 are what the by-layer entries of the colour and line page must
        // show. The id that AddLayer returns makes this layer the current one.
        LayerFeature entry;
        entry.SetLayerName("A");
        entry.SetColorNo(3);
        entry.SetLineWidthNo(4);
        doc.SetCurrentLayerID(doc.AddLayer(-1, entry), 0);
    }
    ~DimensionValuePagesTest() override
    {
        // The dialog goes before any member does, so its pages close and the Pump call runs while
        // the document, the dialog service and the page makers still exist.
        dialog.reset();
        treetest::Pump();
    }
    // The dialog opened on the page of the kind with the setting loaded.
    void Open(int kind, const DimensionSetting& setting, int changeMode = 0)
    {
        // The new dialog is built before the assignment destroys the one from an earlier Open, so
        // a test may call this in a loop. Its pages come from the makers in pages, whose pointers
        // then mean the newest ones.
        dialog = std::make_unique<RecordingDialog>(&doc, -1, kind, changeMode);
        // The setting goes in before OnInitDialog, so the page's window comes up with the values
        // in its controls. A failing ASSERT in this helper leaves the helper alone; the calling
        // test goes on.
        ASSERT_TRUE(dialog->SetDimensionSetting(setting));
        ASSERT_TRUE(dialog->OnInitDialog());
        // Just the page of the opened kind is checked to have a window. Other pages may still hold
        // their values in fields without controls, so tests look up controls on the opened page.
        ASSERT_NE(dialog->GetPage(kind)->GetSafeWindow(), nullptr);
    }
    // Looks a control up as the type the caller needs. EXPECT is used because gtest's ASSERT
    // macros can't stand in a function that returns a value; the id in the message tells which
    // control was missing.
    template <class Control = QWidget>
    Control* Item(const CKV2PropertyPage* page, int id) const
    {
        auto* control = page->GetDlgItem<Control>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // In Qt isEnabled is also false when a parent widget is disabled, so this gives the state the
    // user would meet, not just the control's own flag.
    bool Enabled(const CKV2PropertyPage* page, int id) const { return Item(page, id)->isEnabled(); }
    // Chooses the item of a drop-down list as the user does.
    void Choose(const CKV2PropertyPage* page, int id, int item)
    {
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand. The index must be set first, because handlers of the signal read the
        // combo's current item.
        auto* combo = Item<QComboBox>(page, id);
        combo->setCurrentIndex(item);
        emit combo->activated(item);
    }
    // One click of the down arrow of the up-down control.
    void StepDown(const CKV2PropertyPage* page, int spin)
    {
        // A delta of 1 lowers the number by one step: the slant goes from -84.5 to -85.5 and a
        // tolerance from 0.5 to -0.5. The signal is sent directly, so the test needs no mouse
        // event.
        NMUPDOWN record;
        record.iDelta = 1;
        int result = 0;
        emit Item<CSpinButtonCtrl>(page, spin)->deltaPos(&record, &result);
    }
    DimensionSetting Collected()
    {
        // Collecting starts from Sample, so a field that the pages leave alone comes back with
        // Sample's value. A test that must tell a written value from an untouched one loads
        // something else or reads into a default setting, as ARefusedNumberLeavesItsFieldAsLoaded
        // does.
        DimensionSetting read = Sample();
        EXPECT_TRUE(dialog->GetDimensionSetting(read));
        return read;
    }
    TextSetting CollectedFont()
    {
        TextSetting font;
        Collected().GetDimTextFont(font);
        return font;
    }
    // Asks the page to be left: the message it showed, empty when it may be left.
    QString LeaveMessage(CKV2PropertyPage* page)
    {
        // Questions from earlier steps are dropped first, so the message returned belongs to this
        // attempt.
        dialogs.asked.clear();
        const BOOL left = page->OnKillActive();
        // Refusal and message must go together: a page that stays without saying why fails here,
        // and so does one that shows a message and lets itself be left.
        EXPECT_EQ(left != FALSE, dialogs.asked.isEmpty());
        return dialogs.asked.isEmpty() ? QString() : dialogs.asked.back();
    }

    FixedTextMeasurer measurer;
    CannedDialogService dialogs;
    // Holds a pointer to dialogs and so is declared after it: members are destroyed in reverse
    // order, and the service must outlive its registration.
    ScopedDialogService scope{&dialogs};
    Draw2dDocument doc;
    // Registers the makers for the lifetime of the fixture. The pages are the real classes with
    // one change, the focus answer, which a test can set to a control id.
    RealDimensionPages pages;
    std::unique_ptr<RecordingDialog> dialog;
};

// Each page class carries its own kind and template number; for these four kinds the template is
// 500 plus the kind, so the text page of kind 6 has 506.
TEST_F(DimensionValuePagesTest, TheFactoryMakesEachPageForItsKindOnItsTemplate)
{
    struct Case {
        int kind;
        const CRuntimeClass* pageClass;
        UINT templateId;
    };
    const Case cases[] = {
        {Page::PageDimensionText, RUNTIME_CLASS(CDimensionTextSettingPage), 506},
        {Page::PageDimensionAddText, RUNTIME_CLASS(CDimensionAddTextSettingPage), 507},
        {Page::PageDimensionTolerance, RUNTIME_CLASS(CDimensionToleranceSettingPage), 508},
        {Page::PageDimensionColorLine, RUNTIME_CLASS(CDimensionColorLineSettingPage), 509},
    };
    for (const Case& c : cases) {
        // The scoped makers go back to the listed classes once they are empty.
        ScopedFeatureSettingPageMaker listed(c.kind, {});
        // CreatePage hands the page over to its caller, hence the unique_ptr. IsKindOf also
        // accepts derived classes and couldn't tell the fixture's FocusedPage from its base, so it
        // is the empty maker above that brings in the listed class.
        std::unique_ptr<CFeatureSettingPropertyPage> page(FeatureSettingPageFactory::CreatePage(c.kind));
        ASSERT_NE(page, nullptr) << c.kind;
        EXPECT_TRUE(page->IsKindOf(c.pageClass)) << c.kind;
        EXPECT_EQ(page->GetPageKind(), c.kind);
        EXPECT_EQ(page->GetTemplateId(), c.templateId);
        EXPECT_FALSE(page->GetTemplateSize().isEmpty());
    }
}

// ---- the text page ----

TEST_F(DimensionValuePagesTest, AngleKindAndVerticalPositionStayConsistent)
{
    // The rule works in both directions, and the control the user has just touched wins while the
    // other one gives way. Loaded with 0 and 0, choosing angle kind 1 moves the vertical position
    // to 1. Loaded with 2 and 1, choosing vertical position 2 moves the angle kind to 0.
    struct Case {
        int angleKind, verticalPos; // loaded
        int chosenId, item;         // the choice
        int angleKindAfter, verticalPosAfter;
        int disabledId;
    };
    const Case cases[] = {
        // "常に水平" while "上": centred, no distance.
        {0, 0, TextPage::IdAngleKind, 1, 1, 1, TextPage::IdDistance},
        // "下" while "任意指定値": parallel, no given angle.
        {2, 1, TextPage::IdVerticalPos, 2, 0, 2, TextPage::IdAngle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenId);
        DimensionSetting setting = Sample();
        setting.SetPosAngle(static_cast<DimValuePosAngleType>(c.angleKind));
        setting.SetVerticalPos(static_cast<DimValueVerticalPos>(c.verticalPos));
        // The loaded pair is consistent in both cases, so a change seen afterwards is the work of
        // the choice.
        Open(Page::PageDimensionText, setting);
        Choose(pages.text, c.chosenId, c.item);
        EXPECT_EQ(Item<QComboBox>(pages.text, TextPage::IdAngleKind)->currentIndex(), c.angleKindAfter);
        EXPECT_EQ(Item<QComboBox>(pages.text, TextPage::IdVerticalPos)->currentIndex(), c.verticalPosAfter);
        EXPECT_FALSE(Enabled(pages.text, c.disabledId));
        // The collected setting is checked as well as the combos: a rule that moved the shown item
        // but not the page's value would pass the checks above and fail here.
        const DimensionSetting read = Collected();
        EXPECT_EQ(read.GetPosAngle(), c.angleKindAfter);
        EXPECT_EQ(read.GetVerticalPos(), c.verticalPosAfter);
        ASSERT_FALSE(dialog->changes.empty());
        // A wParam of 0 is what a finished choice sends; a size ratio that is merely typed sends
        // 1.
        EXPECT_EQ(dialog->changes.back(), 0);
    }
}

TEST_F(DimensionValuePagesTest, TextPageRangesAndTheSlantStepBelowItsBound)
{
    // The width ratio is edited in percent. Typing 0.5 means half a percent and falls below the
    // lower bound of 1, while 100 is accepted and stored as 1.0.
    Open(Page::PageDimensionText, Sample());
    auto* ratio = Item<CNumericEdit>(pages.text, TextPage::IdWidthRatio);
    ratio->setText("0.5");
    EXPECT_EQ(LeaveMessage(pages.text), QString::fromUtf8("1 から 10000 までの数字を入力してください。"));
    ratio->setText("100");
    EXPECT_TRUE(LeaveMessage(pages.text).isEmpty());
    EXPECT_EQ(CollectedFont().GetTextWidthRatio(), 1.0);

    // The slant steps below 0, and past its bound, which the next exchange refuses.
    auto* slant = Item<CNumericEdit>(pages.text, TextPage::IdSlant);
    // setText doesn't move the keyboard focus, so the test names the control that the page must
    // take as focused.
    pages.text->focus = TextPage::IdSlant;
    slant->setText("-84.5");
    // Collecting reads the edit as it stands, so from here on -84.5 is the page's last accepted
    // slant.
    EXPECT_EQ(CollectedFont().GetSlant(), -84.5);
    StepDown(pages.text, TextPage::IdSlantSpin);
    // The step isn't held at the bound: -84.5 less 1 gives -85.5 in the edit, and the refusal
    // comes later, when the page is left.
    EXPECT_EQ(slant->text().toStdString(), "-85.5");
    EXPECT_EQ(LeaveMessage(pages.text), QString::fromUtf8("-85 から 85 までの数字を入力してください。"));
    // The refused slant leaves the field as it was.
    EXPECT_EQ(CollectedFont().GetSlant(), -84.5);
}

TEST_F(DimensionValuePagesTest, TheFontComboShowsTheFamilyOfAVerticalNameAndAnEmptyChoiceIsUndefinedInChangeMode)
{
    DimensionSetting setting = Sample();
    TextSetting font;
    setting.GetDimTextFont(font);
    // The leading @ is how Windows names the vertical variant of a font. The list holds plain
    // families, so the page must find IPAMincho for it without losing the @ from the stored name.
    font.SetFontName("@IPAMincho");
    setting.SetDimTextFont(font);
    Open(Page::PageDimensionText, setting, 1);
    auto* fonts = Item<CFontComboBox>(pages.text, TextPage::IdFont);
    // A fixed family list makes the result independent of the fonts installed on the machine that
    // runs the test.
    fonts->SetFamilySource([] { return std::vector<FontFamilyEntry>{{"IPAGothic"}, {"IPAMincho"}}; });
    ASSERT_TRUE(fonts->FillFontList());
    // The setting is loaded once more because Open had loaded it before the list was filled, and a
    // family can be selected only from a filled list.
    pages.text->SetSetting(&setting);
    ASSERT_GE(fonts->currentIndex(), 0);
    EXPECT_EQ(fonts->currentText().toStdString(), "IPAMincho");

    EXPECT_EQ(CStringToUtf8(CollectedFont().GetFontName()), "@IPAMincho"); // kept until another is chosen

    // Mixed faces: no family selected, the undefined name given back.
    font.SetFontName(FeatureSettingBase::UNDEF_TEXT);
    setting.SetDimTextFont(font);
    pages.text->SetSetting(&setting);
    // Index -1 is what sets mixed faces apart from a chosen family; the two reads that follow see
    // the same empty combo and differ in the mode alone.
    EXPECT_EQ(fonts->currentIndex(), -1);
    ASSERT_TRUE(pages.text->UpdateData(TRUE));
    EXPECT_EQ(CStringToUtf8(pages.text->GetFontName()), FeatureSettingBase::UNDEF_TEXT);
    EXPECT_EQ(CStringToUtf8(CollectedFont().GetFontName()), FeatureSettingBase::UNDEF_TEXT);
    // Outside change mode the same combo gives the empty name.
    pages.text->SetChangeMode(0);
    // With one setting being edited there is nothing mixed to preserve, so an empty selection is
    // taken literally. Code that sets up this page outside change mode must therefore fill the
    // list before it reads the controls back, or the font name is lost.
    ASSERT_TRUE(pages.text->UpdateData(TRUE));
    EXPECT_EQ(CStringToUtf8(pages.text->GetFontName()), "");
}

TEST_F(DimensionValuePagesTest, MixedAngleUnitsLeaveBothRadiosClearAndBothPrecisionsOff)
{
    // Unit -1 stands for features whose units differ, 0 for decimal degrees and 1 for degrees,
    // minutes and seconds. Each defined unit enables its own precision combo; the mixed one
    // enables neither, since no precision could apply to every feature.
    struct Case {
        int unit;
        bool decimalOn, dmsOn;
    };
    const Case cases[] = {{-1, false, false}, {0, true, false}, {1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        DimensionSetting setting = Sample();
        setting.SetAngleUnit(static_cast<DimValueAngleUnit>(c.unit));
        Open(Page::PageDimensionText, setting, 1);
        EXPECT_EQ(Item<QRadioButton>(pages.text, TextPage::IdAngleUnitDecimal)->isChecked(), c.unit == 0);
        EXPECT_EQ(Item<QRadioButton>(pages.text, TextPage::IdAngleUnitDMS)->isChecked(), c.unit == 1);
        EXPECT_EQ(Enabled(pages.text, TextPage::IdAnglePrecision), c.decimalOn);
        EXPECT_EQ(Enabled(pages.text, TextPage::IdDMSPrecision), c.dmsOn);
    }
    // A click on a radio button switches the precision combos at once.
    Item<QRadioButton>(pages.text, TextPage::IdAngleUnitDecimal)->click();
    EXPECT_TRUE(Enabled(pages.text, TextPage::IdAnglePrecision));
    EXPECT_FALSE(Enabled(pages.text, TextPage::IdDMSPrecision));
    EXPECT_EQ(Collected().GetAngleUnit(), 0);
    const QString decimal = Item<QComboBox>(pages.text, TextPage::IdAnglePrecision)->itemText(2);
    // Both sides are std::string because EXPECT_EQ on two char pointers would compare addresses.
    // The comparison is in bytes, where the mark after the digits must be the single byte 0xDF.
    EXPECT_EQ(std::string(FromQString(decimal).GetString()), std::string("0.00\xDF"));
}

TEST_F(DimensionValuePagesTest, TheTextPageWritesItsFontValuesAndPassesTheFontsOthersThrough)
{
    // The second case uses DBL_MAX, the value that marks an undefined number. It must travel
    // through the page as it is, so that features with mixed values keep their own.
    struct Case {
        double height, ratio, slant, space;
    };
    const Case cases[] = {
        {6, 1.5, -85, 0},
        {DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        DimensionSetting loaded;
        TextSetting font;
        loaded.GetDimTextFont(font);
        font.SetFontName("IPAGothic");
        // The setters report whether they accepted the number. Asserting it makes sure that the
        // case really loads what it lists, the bound -85 and DBL_MAX included.
        ASSERT_TRUE(font.SetTextHeight(c.height));
        ASSERT_TRUE(font.SetTextWidthRatio(c.ratio));
        ASSERT_TRUE(font.SetSlant(c.slant));
        ASSERT_TRUE(font.SetSpace(c.space));
        // Colour 9 is the number that must not get through: the page owns the face, height, ratio,
        // slant and space, while the target below keeps its colour 5.
        font.SetColorNo(9);
        loaded.SetDimTextFont(font);
        // The page is used without a dialog or a window, so SetSetting and GetSetting work on its
        // fields alone and no control can reject or round a value.
        CDimensionTextSettingPage page;
        page.SetSetting(&loaded);

        DimensionSetting target = Sample();
        TextSetting targetFont;
        target.GetDimTextFont(targetFont);
        // These two values come from the target alone. They would be lost if the page replaced the
        // whole font instead of reading the target's font, changing its own parts and writing it
        // back.
        targetFont.SetLocateOrigin(static_cast<LocateAlignment>(7));
        targetFont.SetOutLine(1);
        target.SetDimTextFont(targetFont);
        ASSERT_EQ(page.GetSetting(&target), 1);
        TextSetting after;
        target.GetDimTextFont(after);
        EXPECT_EQ(CStringToUtf8(after.GetFontName()), "IPAGothic");
        EXPECT_EQ(after.GetTextHeight(), c.height);
        // Here the percent conversion matters: DBL_MAX times 100 is infinity, so the second case
        // holds only if an undefined ratio bypasses the scaling.
        EXPECT_EQ(after.GetTextWidthRatio(), c.ratio);
        EXPECT_EQ(after.GetSlant(), c.slant);
        EXPECT_EQ(after.GetSpace(), c.space);
        // The colour, alignment and decorations stay the target's.
        EXPECT_EQ(after.GetColorNo(), 5);
        EXPECT_EQ(after.GetLocateOrigin(), 7);
        EXPECT_EQ(after.GetOutLine(), 1);
    }
    // A slant the exchange refuses never reaches the font: it keeps the last good value.
    Open(Page::PageDimensionText, Sample());
    Item<CNumericEdit>(pages.text, TextPage::IdSlant)->setText("86");
    // UpdateData(TRUE) reads the controls into the page and answers false as soon as a number is
    // refused; 86 is just past the bound of 85.
    EXPECT_FALSE(pages.text->UpdateData(TRUE));
    EXPECT_EQ(CollectedFont().GetSlant(), 12);
}

// ---- the added-text page ----

TEST_F(DimensionValuePagesTest, AnUntouchedEmptyTextKeepsEachFeaturesTextAnEditedOneMeansNone)
{
    // In change mode an empty combo can mean two things: the features' texts differ and should
    // stay, or the user wants no text. The page tells them apart by whether the combo was edited,
    // and it keeps that mark for each combo separately.
    DimensionSetting setting = Sample();
    setting.SetAllUndefValue();
    Open(Page::PageDimensionAddText, setting, 1);
    auto* pre = Item<QComboBox>(pages.addText, AddTextPage::IdPreText);
    EXPECT_TRUE(pre->currentText().isEmpty());
    // Leaving the page reads the combos once. That read alone must not count as an edit, or an
    // untouched page would erase the texts of the changed features.
    EXPECT_TRUE(pages.addText->OnKillActive());
    DimensionSetting read;
    read.SetAllUndefValue();
    ASSERT_TRUE(pages.addText->GetSetting(&read));
    EXPECT_EQ(CStringToUtf8(read.GetPreAddText()), FeatureSettingBase::UNDEF_TEXT);
    EXPECT_EQ(CStringToUtf8(read.GetAfterAddText2()), FeatureSettingBase::UNDEF_TEXT);

    // Typing a character and deleting it: the empty text for all.
    pre->lineEdit()->setText("x");
    emit pre->lineEdit()->textEdited("x");
    pre->lineEdit()->setText("");
    emit pre->lineEdit()->textEdited("");
    ASSERT_TRUE(pages.addText->GetSetting(&read));
    // The combo looks exactly as it did at the start, yet the result is now the empty text instead
    // of the undefined one, because the edit mark outlives the deleted character.
    EXPECT_EQ(CStringToUtf8(read.GetPreAddText()), "");
    EXPECT_EQ(CStringToUtf8(read.GetMiddleAddText1()), FeatureSettingBase::UNDEF_TEXT);
    EXPECT_EQ(dialog->changes.back(), 0);
}

TEST_F(DimensionValuePagesTest, AfterANamedStyleAnEmptyTextMeansNoText)
{
    // Starts from the same undefined setting as the test before, but a named style is chosen
    // before the combos are emptied.
    DimensionSetting setting = Sample();
    setting.SetAllUndefValue();
    DimensionSettingStyles styles;
    const DimensionSetting named = Sample();
    styles.SetSettingStyle("named", &named, 0);
    dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageDimensionAddText, 1);
    // The styles must be known before OnInitDialog, which fills the style combo that is searched
    // below.
    dialog->SetDimensionSettingStyles(&styles);
    ASSERT_TRUE(dialog->SetDimensionSetting(setting));
    ASSERT_TRUE(dialog->OnInitDialog());
    const int index = dialog->GetStyleCombo()->findText("named");
    ASSERT_GE(index, 0);
    dialog->GetStyleCombo()->setCurrentIndex(index);
    // The dialog's handler is called directly, with the index already set, because a choice made
    // by code doesn't send the signal of a user's choice.
    dialog->OnStyleChosen(index);
    EXPECT_EQ(Item<QComboBox>(pages.addText, AddTextPage::IdPreText)->currentText().toStdString(), "SR");
    // Emptied without typing, each combo now means no text.
    for (const int id : {AddTextPage::IdPreText, AddTextPage::IdMiddleText1, AddTextPage::IdMiddleText2,
             AddTextPage::IdAfterText1, AddTextPage::IdAfterText2})
        Item<QComboBox>(pages.addText, id)->setEditText(QString());
    // Without the style these empty combos would give the undefined text. The style has put one
    // known text in place of the mixed ones, so nothing is left for an empty combo to preserve.
    ASSERT_TRUE(pages.addText->OnKillActive());
    DimensionSetting read;
    ASSERT_TRUE(pages.addText->GetSetting(&read));
    for (const CString& text : {read.GetPreAddText(), read.GetMiddleAddText1(), read.GetMiddleAddText2(),
             read.GetAfterAddText1(), read.GetAfterAddText2()})
        EXPECT_EQ(CStringToUtf8(text), "");
}

TEST_F(DimensionValuePagesTest, AStoredTextShowsAsItIsNotAsTheFirstItemBeginningWithIt)
{
    // The danger is a search by beginning: in the after-text list "mm" is item 4 and "m" is item
    // 5, so looking for the first item that starts with "m" would turn metres into millimetres.
    // "S" isn't an item at all, though "SΦ" starts with it.
    struct Case {
        int id;
        const char* stored;
        int item; // -1: shown in the edit field only
    };
    const Case cases[] = {
        {AddTextPage::IdPreText, "S", -1},
        {AddTextPage::IdAfterText1, "m", 5},
        {AddTextPage::IdPreText, "SΦ", 3},
        {AddTextPage::IdAfterText1, "mm", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DimensionSetting setting = Sample();
        if (c.id == AddTextPage::IdPreText)
            setting.SetPreAddText(CStringFromUtf8(c.stored));
        else
            setting.SetAfterAddText1(CStringFromUtf8(c.stored));
        Open(Page::PageDimensionAddText, setting);
        auto* combo = Item<QComboBox>(pages.addText, c.id);
        EXPECT_EQ(combo->currentText().toStdString(), c.stored);
        // An index is compared just where the text is a list item; for "S" it is the edit field's
        // text that counts.
        if (c.item >= 0) {
            EXPECT_EQ(combo->currentIndex(), c.item);
        }
        // Leaving the page reads the combo back, so a wrong match made while loading would show up
        // in the collected text too.
        ASSERT_TRUE(pages.addText->OnKillActive());
        const DimensionSetting read = Collected();
        EXPECT_EQ(CStringToUtf8(c.id == AddTextPage::IdPreText ? read.GetPreAddText() : read.GetAfterAddText1()), c.stored);
    }
}

TEST_F(DimensionValuePagesTest, AListChoicePutsTheItemIntoTheComboAndCountsAsAnEdit)
{
    DimensionSetting setting = Sample();
    setting.SetAllUndefValue();
    Open(Page::PageDimensionAddText, setting, 1);
    // Opening the dialog may already have sent messages and drawn previews, so the messages are
    // cleared and the preview count is noted before the choice.
    dialog->changes.clear();
    const int previews = dialog->previews;
    auto* after = Item<QComboBox>(pages.addText, AddTextPage::IdAfterText1);
    ASSERT_EQ(after->count(), 6);
    EXPECT_EQ(after->itemText(3).toStdString(), "±");
    Choose(pages.addText, AddTextPage::IdAfterText1, 3);
    EXPECT_EQ(after->currentText().toStdString(), "±");
    EXPECT_EQ(CStringToUtf8(Collected().GetAfterAddText1()), "±");
    // Exactly one message is expected: a choice that was reported both by the list and by the
    // changed edit text would give two entries.
    EXPECT_EQ(dialog->changes, std::vector<int>{0});
    EXPECT_GT(dialog->previews, previews);
    // Its first item, the empty one, now means no text.
    Choose(pages.addText, AddTextPage::IdAfterText1, 0);
    // Before any choice an empty combo meant the undefined text. Item 0 shows the same emptiness,
    // but as it was chosen, it clears the text.
    EXPECT_EQ(CStringToUtf8(Collected().GetAfterAddText1()), "");
    // The other combos stay unedited.
    EXPECT_EQ(CStringToUtf8(Collected().GetAfterAddText2()), FeatureSettingBase::UNDEF_TEXT);
}

TEST_F(DimensionValuePagesTest, TwoRowsEnableTheSecondRowAndItsAlignment)
{
    // The after text starts with one row and the middle text with mixed row counts. Both leave the
    // second row disabled, and the mixed one also leaves its two radio buttons clear.
    DimensionSetting setting = Sample();
    setting.SetAfterAddTextType(static_cast<DimAddTextStepType>(0));
    setting.SetMiddleAddTextType(static_cast<DimAddTextStepType>(-1));
    Open(Page::PageDimensionAddText, setting, 1);
    EXPECT_FALSE(Enabled(pages.addText, AddTextPage::IdAfterText2));
    EXPECT_FALSE(Enabled(pages.addText, AddTextPage::IdAfterHorizon));
    EXPECT_FALSE(Enabled(pages.addText, AddTextPage::IdMiddleText2));
    EXPECT_FALSE(Item<QRadioButton>(pages.addText, AddTextPage::IdMiddleOneRow)->isChecked());

    Item<QRadioButton>(pages.addText, AddTextPage::IdAfterTwoRows)->click();
    EXPECT_TRUE(Enabled(pages.addText, AddTextPage::IdAfterText2));
    EXPECT_TRUE(Enabled(pages.addText, AddTextPage::IdAfterHorizon));
    // The middle pair is a group of its own.
    EXPECT_FALSE(Item<QRadioButton>(pages.addText, AddTextPage::IdMiddleOneRow)->isChecked());
    EXPECT_FALSE(Item<QRadioButton>(pages.addText, AddTextPage::IdMiddleTwoRows)->isChecked());
    // Type 1 is two rows and 0 is one row, so the click has reached the value as well as the
    // controls.
    EXPECT_EQ(Collected().GetAfterAddTextType(), 1);

    dialog->changes.clear();
    Item<QRadioButton>(pages.addText, AddTextPage::IdAfterOneRow)->click();
    EXPECT_FALSE(Enabled(pages.addText, AddTextPage::IdAfterText2));
    EXPECT_FALSE(Enabled(pages.addText, AddTextPage::IdAfterHorizon));
    // The click on one button also unchecks the other, yet one message goes out: the change is
    // reported for the click and not for each button that toggles.
    EXPECT_EQ(dialog->changes, std::vector<int>{0});
}

TEST_F(DimensionValuePagesTest, ASizeRatioTypedOnlyMarksTheChangeAndIsCheckedAtTheNextExchange)
{
    // Typing passes through numbers that aren't valid yet, such as the 8 on the way to 80, so the
    // page notes the change at once but leaves the range check and the preview until later.
    Open(Page::PageDimensionAddText, Sample());
    const int previews = dialog->previews;
    dialog->changes.clear();
    auto* ratio = Item<CNumericEdit>(pages.addText, AddTextPage::IdMiddleRatio);
    pages.addText->focus = AddTextPage::IdMiddleRatio;
    ratio->setText("20");
    // A wParam of 1 marks a change without a new preview, and the next expectation confirms that
    // the preview count has stayed the same.
    EXPECT_EQ(dialog->changes, std::vector<int>{1});
    EXPECT_EQ(dialog->previews, previews);
    EXPECT_EQ(LeaveMessage(pages.addText), QString::fromUtf8("25 から 100 までの数字を入力してください。"));
    ratio->setText("80");
    EXPECT_TRUE(LeaveMessage(pages.addText).isEmpty());
    // 80 percent is stored as 0.8, and the refused 20 has left no trace.
    EXPECT_EQ(Collected().GetMiddleAddTextSizeRatio(), 0.8);
}

// ---- the tolerance page ----

TEST_F(DimensionValuePagesTest, TheToleranceKindEnablesItsControls)
{
    // The controls of the page that depend on the kind. The kind combo itself is left out, since
    // it must stay usable or the user couldn't get back from a kind that needs no tolerance.
    const int others[] = {TolerancePage::IdShowValue, TolerancePage::IdTolerance1, TolerancePage::IdTolerance1Spin,
        TolerancePage::IdTolerance2, TolerancePage::IdTolerance2Spin, TolerancePage::IdPrecision,
        TolerancePage::IdAngleUnitDecimal, TolerancePage::IdAngleUnitDMS, TolerancePage::IdAnglePrecision,
        TolerancePage::IdDMSPrecision, TolerancePage::IdRatio, TolerancePage::IdRatioSpin, TolerancePage::IdVertical,
        TolerancePage::IdHorizon, TolerancePage::IdZeroVisible, TolerancePage::IdParenthesis};
    struct Case {
        int kind;
        bool showValue, first, second, horizon;
    };
    // Kind 1 takes one tolerance, so the second edit and the horizontal alignment of the pair are
    // off. Kinds 2 and 3 take two, and 3 alone offers the box for showing the value. The mixed
    // kind -1 enables both tolerances but not that box.
    const Case cases[] = {
        {1, false, true, false, false},
        {2, false, true, true, true},
        {3, true, true, true, true},
        {-1, false, true, true, true},
    };
    for (const int kind : {0, 4, 5, 6}) {
        SCOPED_TRACE(kind);
        DimensionSetting setting = Sample();
        setting.SetToleranceType(static_cast<DimToleranceType>(kind));
        Open(Page::PageDimensionTolerance, setting);
        EXPECT_TRUE(Enabled(pages.tolerance, TolerancePage::IdKind));
        for (const int id : others)
            EXPECT_FALSE(Enabled(pages.tolerance, id)) << id;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DimensionSetting setting = Sample();
        setting.SetToleranceType(static_cast<DimToleranceType>(c.kind));
        // Kind -1 occurs only where several features are changed together, so that case is opened
        // in change mode.
        Open(Page::PageDimensionTolerance, setting, c.kind == -1 ? 1 : 0);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdShowValue), c.showValue);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdTolerance1), c.first);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdTolerance1Spin), c.first);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdTolerance2), c.second);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdTolerance2Spin), c.second);
        EXPECT_EQ(Enabled(pages.tolerance, TolerancePage::IdHorizon), c.horizon);
        // The two angle precisions are missing from this list because they depend on the angle
        // unit too; the next test covers them.
        for (const int id : {TolerancePage::IdPrecision, TolerancePage::IdRatio, TolerancePage::IdVertical,
                 TolerancePage::IdZeroVisible, TolerancePage::IdParenthesis})
            EXPECT_TRUE(Enabled(pages.tolerance, id)) << id;
    }
    // Choosing a kind applies its rules at once.
    Choose(pages.tolerance, TolerancePage::IdKind, 4);
    EXPECT_FALSE(Enabled(pages.tolerance, TolerancePage::IdRatio));
    EXPECT_EQ(Collected().GetToleranceType(), 4);
    EXPECT_EQ(dialog->changes.back(), 0);
}

TEST_F(DimensionValuePagesTest, TheToleranceAngleUnitPicksItsPrecisionAndTheTolerancesStepBelowZero)
{
    DimensionSetting setting = Sample();
    // Sample has unit 0, so 1 is loaded here to make the later click on decimal degrees an actual
    // change.
    setting.SetToleranceAngleUnit(static_cast<DimValueAngleUnit>(1));
    Open(Page::PageDimensionTolerance, setting);
    EXPECT_FALSE(Enabled(pages.tolerance, TolerancePage::IdAnglePrecision));
    EXPECT_TRUE(Enabled(pages.tolerance, TolerancePage::IdDMSPrecision));
    Item<QRadioButton>(pages.tolerance, TolerancePage::IdAngleUnitDecimal)->click();
    EXPECT_TRUE(Enabled(pages.tolerance, TolerancePage::IdAnglePrecision));
    EXPECT_FALSE(Enabled(pages.tolerance, TolerancePage::IdDMSPrecision));
    EXPECT_EQ(Collected().GetToleranceAngleUnit(), 0);

    auto* first = Item<CNumericEdit>(pages.tolerance, TolerancePage::IdTolerance1);
    pages.tolerance->focus = TolerancePage::IdTolerance1;
    first->setText("0.5");
    StepDown(pages.tolerance, TolerancePage::IdTolerance1Spin);
    // A lower tolerance is often negative, so the step must cross zero: 0.5 less 1 is -0.5, not 0.
    EXPECT_EQ(first->text().toStdString(), "-0.5");
    EXPECT_EQ(Collected().GetTolerance1(), -0.5);
    // The size ratio stops at 0.
    auto* ratio = Item<CNumericEdit>(pages.tolerance, TolerancePage::IdRatio);
    ratio->setText("0.5");
    StepDown(pages.tolerance, TolerancePage::IdRatioSpin);
    // The same step from 0.5 would give -0.5 here too, but a size can't be negative and the edit
    // is held at 0. Whether a number may be stepped below zero is thus decided for each edit.
    EXPECT_EQ(ratio->text().toStdString(), "0");
}

TEST_F(DimensionValuePagesTest, AnUnchosenToleranceAnglePrecisionStaysUndefined)
{
    DimensionSetting mixed;
    mixed.SetAllUndefValue();
    Open(Page::PageDimensionTolerance, mixed, 1);
    EXPECT_EQ(Item<QComboBox>(pages.tolerance, TolerancePage::IdAnglePrecision)->currentIndex(), -1);
    // The undefined numbers must pass the range checks; otherwise the user couldn't leave a page
    // on which nothing was touched.
    ASSERT_TRUE(pages.tolerance->OnKillActive());
    DimensionSetting read;
    read.SetAllUndefValue();
    ASSERT_TRUE(pages.tolerance->GetSetting(&read));
    // An unselected combo has index -1, and the page has to turn it into the undefined constant of
    // that field instead of storing the index as a number of decimals.
    EXPECT_EQ(read.GetToleranceAnglePrecision(), DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION);
    EXPECT_EQ(read.GetTolerancePrecision(), DimensionSetting::UNDEF_PRECISION);
    EXPECT_EQ(read.GetTolerance1(), DBL_MAX);
    EXPECT_EQ(read.GetToleranceTextSizeRatio(), DBL_MAX);
    // A chosen one is written.
    Choose(pages.tolerance, TolerancePage::IdAnglePrecision, 4);
    // The same setting is read into again, so the precision is seen to go from undefined to the
    // chosen 4.
    ASSERT_TRUE(pages.tolerance->GetSetting(&read));
    EXPECT_EQ(read.GetToleranceAnglePrecision(), 4);
}

// ---- the colour and line page ----

TEST_F(DimensionValuePagesTest, ByLayerEntriesShowTheLayersNumbersAndNothingWithoutALayer)
{
    // The pickers are listed by type because colour and width combos report their by-layer entry
    // through different methods; both must follow the same layer.
    const int colors[] = {ColorPage::IdColor, ColorPage::IdTextColor, ColorPage::IdProjectionColor};
    const int widths[] = {ColorPage::IdWidth, ColorPage::IdProjectionWidth};
    struct Case {
        int changeMode;
        short colorNo, widthNo;
    };
    // Change mode has no dialog layer (-1); otherwise the current layer stands for it.
    const Case cases[] = {{0, 3, 4}, {1, Page::kNoNumber, Page::kNoNumber}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeMode);
        Open(Page::PageDimensionColorLine, Sample(), c.changeMode);
        for (const int id : colors) {
            // Entry zero is the by-layer entry. With the fixture's layer it must show colour 3
            // and, in the width combos, width 4; with no layer it has no number to show.
            EXPECT_EQ(Item<CSelectColorComboBox>(pages.colorLine, id)->GetEntryZeroColorNo(), c.colorNo) << id;
            EXPECT_EQ(Item<CSelectColorComboBox>(pages.colorLine, id)->GetColorTable(), doc.GetColorFeatureTable());
        }
        for (const int id : widths) {
            EXPECT_EQ(Item<CSelectLineWidthComboBox>(pages.colorLine, id)->GetEntryZeroLineWidthNo(), c.widthNo) << id;
            EXPECT_TRUE(Item<CSelectLineWidthComboBox>(pages.colorLine, id)->HasEntryZero());
        }
    }
    // The dialog from the change-mode case is still open: the missing layer affects the by-layer
    // entry alone, and the numbers 6 and 2 loaded from Sample stay selected.
    EXPECT_EQ(Item<CSelectColorComboBox>(pages.colorLine, ColorPage::IdProjectionColor)->GetColorNo(), 6);
    EXPECT_EQ(Item<CSelectLineWidthComboBox>(pages.colorLine, ColorPage::IdWidth)->GetLineWidthNo(), 2);
}

TEST_F(DimensionValuePagesTest, EachOwnColourOrWidthPickerFollowsItsBox)
{
    DimensionSetting setting = Sample();
    setting.SetProjectionWidthDifferentDim(0);
    // A flag of 2 means that the features differ, and the box shows it as partly checked. Its
    // picker stays enabled, because some of the features do use a colour of their own.
    setting.SetDimTextColorDifferentDim(2);
    Open(Page::PageDimensionColorLine, setting, 1);
    auto* textBox = Item<CSettingCheckBox>(pages.colorLine, ColorPage::IdTextColorDiffers);
    EXPECT_EQ(textBox->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Enabled(pages.colorLine, ColorPage::IdTextColor));
    EXPECT_FALSE(Enabled(pages.colorLine, ColorPage::IdProjectionWidth));

    Item<CSettingCheckBox>(pages.colorLine, ColorPage::IdProjectionWidthDiffers)->click();
    EXPECT_TRUE(Enabled(pages.colorLine, ColorPage::IdProjectionWidth));
    EXPECT_EQ(Collected().GetProjectionWidthDifferentDim(), 1);
    EXPECT_EQ(dialog->changes.back(), 0);

    textBox->click();
    // A click takes the box from partly checked to unchecked, the order of a three-state box on
    // Windows. A plain QCheckBox would go to checked instead, and the picker would stay on.
    EXPECT_EQ(textBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Enabled(pages.colorLine, ColorPage::IdTextColor));
    EXPECT_EQ(Collected().GetDimTextColorDifferentDim(), 0);
}

TEST_F(DimensionValuePagesTest, OnlyAColourNumberReachesTheValueFont)
{
    struct Case {
        int colorNo;
        bool reaches;
    };
    // 0 and 256 are the ends of the accepted range, 257 is the first number past it, and 0xFFFF
    // and 0x7FFF are accepted as single values outside it. 0x7FFE shows that closeness to such a
    // value isn't enough.
    const Case cases[] = {{0, true}, {256, true}, {0xFFFF, true}, {0x7FFF, true}, {257, false}, {0x7FFE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorNo);
        Open(Page::PageDimensionColorLine, Sample());
        // The picker holds whatever number it is given.
        auto* picker = Item<CSelectColorComboBox>(pages.colorLine, ColorPage::IdTextColor);
        picker->SetColorNo(static_cast<short>(c.colorNo));
        // The exchange succeeds for refused numbers too, so no message appears. An unsuitable
        // number is dropped when the font is written, and the font keeps its colour.
        ASSERT_TRUE(pages.colorLine->UpdateData(TRUE));
        // The table holds int because 0xFFFF doesn't fit in a short; the cast makes it -1, the
        // form in which the font returns it.
        EXPECT_EQ(CollectedFont().GetColorNo(), c.reaches ? static_cast<short>(c.colorNo) : 5);
    }
}

TEST_F(DimensionValuePagesTest, ARefusedNumberLeavesItsFieldAsLoaded)
{
    struct Case {
        int kind, edit;
        const char* text;
        const char* message;
        std::function<double(const DimensionSetting&)> read;
        double loaded;
    };
    // Each text lies on or just past a bound. 360 is refused because the angle must stay below it,
    // and both ends of the 1e15 range are excluded as well, whereas the ratio range includes 100,
    // so 101 is needed there.
    const Case cases[] = {
        {Page::PageDimensionText, TextPage::IdAngle, "360", "0 以上 360 未満の数字を入力してください。",
            [](const DimensionSetting& s) { return s.GetDimValuePosAngle(); }, 30},
        {Page::PageDimensionText, TextPage::IdDistance, "-1e15", "-1e+15 より大きく 1e+15 未満の数字を入力してください。",
            [](const DimensionSetting& s) { return s.GetDistance(); }, -1.5},
        {Page::PageDimensionAddText, AddTextPage::IdAfterRatio, "101", "25 から 100 までの数字を入力してください。",
            [](const DimensionSetting& s) { return s.GetAfterAddTextSizeRatio(); }, 0.35},
        {Page::PageDimensionTolerance, TolerancePage::IdTolerance2, "1e15", "-1e+15 より大きく 1e+15 未満の数字を入力してください。",
            [](const DimensionSetting& s) { return s.GetTolerance2(); }, -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        Open(c.kind, Sample());
        CFeatureSettingPropertyPage* page = dialog->GetPage(c.kind);
        Item<CNumericEdit>(page, c.edit)->setText(c.text);
        EXPECT_EQ(LeaveMessage(page), QString::fromUtf8(c.message));
        // Read into the defaults, which the setters would keep for a refused number.
        DimensionSetting read;
        // Checks the test's own ground: if the default equalled the loaded number, the comparison
        // below would pass even when the page wrote nothing.
        ASSERT_NE(c.read(read), c.loaded);
        ASSERT_TRUE(dialog->GetDimensionSetting(read));
        // The ratio 0.35 has been through percent and back, which may change its last digits; the
        // others would pass an exact comparison.
        EXPECT_NEAR(c.read(read), c.loaded, 1e-12);
    }
}

// ---- the previews over the real pages ----

TEST_F(DimensionValuePagesTest, ATypedToleranceIsFramedInTheTolerancePagesPreview)
{
    DimensionSetting setting = Sample();
    // Sample turns full-width text on, while the search below looks for the plain digits 0.75.
    setting.SetToFullWidth(0);
    Open(Page::PageDimensionTolerance, setting);
    // The focus has to be set before the text, because setText leads to a new preview at once and
    // the frame is drawn around the part that belongs to the focused edit.
    pages.tolerance->focus = TolerancePage::IdTolerance1;
    const int previews = dialog->previews;
    Item<CNumericEdit>(pages.tolerance, TolerancePage::IdTolerance1)->setText("0.75");
    EXPECT_GT(dialog->previews, previews);
    const Text2dFeature* framed = nullptr;
    for (int i = 0; i < dialog->shown.GetFeatureSize() && framed == nullptr; ++i) {
        const auto* text = dynamic_cast<const Text2dFeature*>(dialog->shown.GetFeature(i));
        // Colour 4 marks the highlighted part. None of Sample's dimension, text or projection
        // colours is 4, so an ordinary text of the sample can't be taken for it.
        if (text != nullptr && text->GetColorNo() == 4)
            framed = text;
    }
    ASSERT_NE(framed, nullptr);
    EXPECT_NE(std::string(framed->GetText()).find("0.75"), std::string::npos) << framed->GetText();
    // The frame is looked for in last place, where it is drawn over the rest. Taking the last
    // index is possible because the framed text found above shows that the list isn't empty.
    const auto* frame = dynamic_cast<const Polyline2dFeature*>(dialog->shown.GetFeature(dialog->shown.GetFeatureSize() - 1));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetColorNo(), 4);
}

TEST_F(DimensionValuePagesTest, TheColourPagesChoicesReachTheSampleDimension)
{
    DimensionSetting setting = Sample();
    setting.SetProjectionWidthDifferentDim(0);
    Open(Page::PageDimensionColorLine, setting);
    // 0 is a focus answer of its own, meaning that no control has it; -1 would ask for the real
    // focus, which depends on the window system.
    pages.colorLine->focus = 0;
    Item<CSettingCheckBox>(pages.colorLine, ColorPage::IdProjectionWidthDiffers)->click();
    const LinearDimension2dFeature* sample = nullptr;
    for (int i = 0; i < dialog->shown.GetFeatureSize() && sample == nullptr; ++i)
        sample = dynamic_cast<const LinearDimension2dFeature*>(dialog->shown.GetFeature(i));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->GetColorNo(), 3);
    // This flag was loaded as 0, so the 1 in the drawn dimension can come only from the click; the
    // other numbers come from Sample and show that the click left them alone.
    EXPECT_EQ(sample->GetProjectionWidthDifferentDim(), 1);
    EXPECT_EQ(sample->GetProjectionColorNo(), 6);
    EXPECT_EQ(sample->GetDimTextColorNo(), 5);
}

// ---- the whole setting ----

TEST_F(DimensionValuePagesTest, ASettingGoesRoundThroughTheSixPagesAndTheirControls)
{
    const DimensionSetting sample = Sample();
    // OnInitDialog isn't called yet, so the first check covers the path through the pages' fields,
    // with no control involved.
    dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageDimension, 0);
    ASSERT_TRUE(dialog->SetDimensionSetting(sample));
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Read into a default setting, not into Sample: a value that no page hands over then
        // differs from the sample and fails the final comparison.
        DimensionSetting read;
        ASSERT_TRUE(dialog->GetDimensionSetting(read));
        // Percent ratios come back within rounding.
        const double ratios[][2] = {
            {read.GetMiddleAddTextSizeRatio(), sample.GetMiddleAddTextSizeRatio()},
            {read.GetAfterAddTextSizeRatio(), sample.GetAfterAddTextSizeRatio()},
            {read.GetToleranceTextSizeRatio(), sample.GetToleranceTextSizeRatio()},
        };
        for (const auto& ratio : ratios)
            EXPECT_NEAR(ratio[0], ratio[1], 1e-12);
        TextSetting font, expectedFont;
        read.GetDimTextFont(font);
        sample.GetDimTextFont(expectedFont);
        EXPECT_NEAR(font.GetTextWidthRatio(), expectedFont.GetTextWidthRatio(), 1e-12);
        EXPECT_EQ(CStringToUtf8(font.GetFontName()), "IPAMincho");
        EXPECT_EQ(font.GetTextHeight(), 4.5);
        EXPECT_EQ(font.GetColorNo(), 5);
        // The ratios have been compared within rounding already. They are now set to the sample's
        // exact values so that IsEqual can judge everything else without failing on a last digit.
        font.SetTextWidthRatio(expectedFont.GetTextWidthRatio());
        read.SetDimTextFont(font);
        read.SetMiddleAddTextSizeRatio(sample.GetMiddleAddTextSizeRatio());
        read.SetAfterAddTextSizeRatio(sample.GetAfterAddTextSizeRatio());
        read.SetToleranceTextSizeRatio(sample.GetToleranceTextSizeRatio());
        EXPECT_TRUE(read.IsEqual(&sample));
    };
    check("fields only");

    // Each page's window made and read back through its controls.
    ASSERT_TRUE(dialog->OnInitDialog());
    for (int kind = Page::PageDimension; kind <= Page::PageDimensionColorLine; ++kind) {
        SCOPED_TRACE(kind);
        CFeatureSettingPropertyPage* page = dialog->GetPage(kind);
        ASSERT_NE(page, nullptr);
        // The dialog makes windows for the pages as they are needed, so the remaining ones are
        // created here. Without a window UpdateData would have no controls to read.
        if (page->GetSafeWindow() == nullptr) {
            ASSERT_TRUE(page->CreatePage(dialog.get()));
        }
        if (kind == Page::PageDimensionText) {
            // The font combo needs its list and a second load before the read. Otherwise it would
            // have no selection, and outside change mode the font name would come back empty.
            auto* fonts = Item<CFontComboBox>(page, TextPage::IdFont);
            fonts->SetFamilySource([] { return std::vector<FontFamilyEntry>{{"IPAGothic"}, {"IPAMincho"}}; });
            fonts->FillFontList();
            pages.text->SetSetting(&sample);
        }
        // Overwrites each page's fields with what its controls show, so a value that a control
        // rounds, cuts off or can't display is caught by the check after the loop.
        EXPECT_TRUE(page->UpdateData(TRUE));
    }
    check("through the controls");
}

} // namespace
