// The dimension page: loading and giving back its fourteen values, the enable rules, the
// three-state boxes of change mode, typing, stepping and the range checks of the exchange.
#include "DimensionSettingTestUtil.h"

#include "CArrowTypeComboBox.h"
#include "CNumericEdit.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "CannedDialogService.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "TreeTestUtil.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cfloat>

namespace {

using Page = CDimensionSettingPage;
using dimtest::DimensionPages;
using dimtest::RecordingDialog;

// Drives the dimension page inside a recording dialog and follows its values from a setting into
// the controls and back. The eight sizes and lengths of the sample are the different numbers 2 to
// 9, so two values swapped on the way would show. Open hands the setting to the dialog before it
// is initialised; after that a test works on the page's controls and reads the outcome from
// GetSetting, from the change and preview records of the dialog, or from the messages asked. Which
// edit counts as being typed in depends on the page's focus, so tests set it before they change a
// text.
DimensionSetting Sample()
{
    DimensionSetting setting;
    setting.SetArrowType1(static_cast<ArrowType>(1));
    setting.SetArrowSize1(2);
    setting.SetArrowType2(static_cast<ArrowType>(6));
    setting.SetArrowSize2(3);
    setting.SetArrowPosition(static_cast<DimArrowPosition>(1));
    setting.SetOutsideLength1(4);
    setting.SetOutsideLength2(5);
    setting.SetProjectionShow1(1);
    setting.SetProjectionShow2(0);
    setting.SetProjectionExtension1(6);
    setting.SetProjectionExtension2(7);
    setting.SetProjectionLineMode(static_cast<DimProjectionLineMode>(1));
    setting.SetProjectionOffsetOrLineLength1(8);
    setting.SetProjectionOffsetOrLineLength2(9);
    return setting;
}

class DimensionSettingPageTest : public ::testing::Test {
protected:
    // The dialog points at the document, so it goes first, and the pump runs while the document
    // and the page records still exist.
    ~DimensionSettingPageTest() override
    {
        dialog.reset();
        treetest::Pump();
    }
    dimtest::FocusedDimensionPage* Open(const DimensionSetting& setting, int changeMode = 0)
    {
        // When a test opens a second dialog, this one is built before the previous one is
        // destroyed. Pointers to controls fetched earlier must not be used afterwards.
        dialog = std::make_unique<RecordingDialog>(&doc, -1, Page::PageDimension, changeMode);
        EXPECT_TRUE(dialog->SetDimensionSetting(setting));
        EXPECT_TRUE(dialog->OnInitDialog());
        return pages.dimension;
    }
    CNumericEdit* Edit(int id) { return pages.dimension->GetDlgItem<CNumericEdit>(id); }
    // Types the text into the focused edit.
    void Type(int id, const char* text)
    {
        // The focus is set first because setText raises the edit's change signal at once, and
        // whatever handles it finds the focus as it stands then.
        pages.dimension->focus = id;
        Edit(id)->setText(QString::fromUtf8(text));
    }

    FixedTextMeasurer measurer;
    CannedDialogService dialogs;
    // Declared after the service it points to, so it is destroyed before that service.
    ScopedDialogService scope {&dialogs};
    Draw2dDocument doc;
    DimensionPages pages;
    std::unique_ptr<RecordingDialog> dialog;
};

TEST_F(DimensionSettingPageTest, TheFactoryMakesItForKindFiveOnTemplate505)
{
    // The page comes back as a raw pointer that the test owns. No dialog is opened: kind and
    // template are known from the page alone.
    std::unique_ptr<CFeatureSettingPropertyPage> page(FeatureSettingPageFactory::CreatePage(5));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsKindOf(RUNTIME_CLASS(CDimensionSettingPage)));
    EXPECT_EQ(page->GetPageKind(), 5);
    EXPECT_EQ(page->GetTemplateId(), 505u);
}

TEST_F(DimensionSettingPageTest, ValuesStoredBeforeTheWindowShowAndComeBackInFull)
{
    // This page never gets a window, so the values read back come from what SetSetting stored and
    // not from controls.
    CDimensionSettingPage page;
    const DimensionSetting sample = Sample();
    page.SetSetting(&sample);
    DimensionSetting read;
    // Everything starts as undefined, so a value that GetSetting failed to write could not pass
    // for a default.
    read.SetAllUndefValue();
    EXPECT_EQ(page.GetSetting(&read), 1);
    EXPECT_EQ(read.GetArrowType1(), 1);
    EXPECT_EQ(read.GetArrowSize1(), 2);
    EXPECT_EQ(read.GetArrowType2(), 6);
    EXPECT_EQ(read.GetArrowSize2(), 3);
    EXPECT_EQ(read.GetArrowPosition(), 1);
    EXPECT_EQ(read.GetOutsideLength1(), 4);
    EXPECT_EQ(read.GetOutsideLength2(), 5);
    EXPECT_EQ(read.GetProjectionShow1(), 1);
    EXPECT_EQ(read.GetProjectionShow2(), 0);
    EXPECT_EQ(read.GetProjectionExtension1(), 6);
    EXPECT_EQ(read.GetProjectionExtension2(), 7);
    EXPECT_EQ(read.GetProjectionLineMode(), 1);
    EXPECT_EQ(read.GetProjectionOffsetOrLineLength1(), 8);
    EXPECT_EQ(read.GetProjectionOffsetOrLineLength2(), 9);

    Open(sample);
    EXPECT_EQ(Edit(Page::IdArrowSize2)->text(), "3");
    EXPECT_EQ(Edit(Page::IdOffsetOrLength2)->text(), "9");
    EXPECT_EQ(pages.dimension->GetDlgItem<QComboBox>(Page::IdArrowType2)->currentIndex(), 6);
    EXPECT_EQ(pages.dimension->GetDlgItem<QComboBox>(Page::IdProjectionLineMode)->currentIndex(), 1);
    // The end extension line is hidden: its edits are off, the start side's on.
    EXPECT_FALSE(Edit(Page::IdExtension2)->isEnabled());
    // The offset spin is off as well, although its edit still shows the stored 9: hiding the line
    // disables the controls without emptying them.
    EXPECT_FALSE(pages.dimension->GetDlgItem(Page::IdOffsetOrLengthSpin2)->isEnabled());
    EXPECT_TRUE(Edit(Page::IdExtension1)->isEnabled());
}

TEST_F(DimensionSettingPageTest, ArrowTypeZeroDisablesItsSizeAndMixedLeavesNoSelection)
{
    DimensionSetting setting = Sample();
    setting.SetArrowType1(ArrowNone);
    // -1 stands for a mixed arrow type. It leaves the combo without a selection but, unlike type
    // 0, keeps the size edit enabled.
    setting.SetArrowType2(static_cast<ArrowType>(-1));
    Open(setting, 1);
    EXPECT_FALSE(Edit(Page::IdArrowSize1)->isEnabled());
    EXPECT_TRUE(Edit(Page::IdArrowSize2)->isEnabled());
    auto* combo = pages.dimension->GetDlgItem<CArrowTypeComboBox>(Page::IdArrowType2);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->itemText(11), "11");

    // Choosing 0 disables the size edit at once.
    combo->setCurrentIndex(0);
    // The page reacts to the signal of a finished choice, which setting the index in code does not
    // stand for, so the test emits it.
    emit combo->selEndOk();
    EXPECT_FALSE(Edit(Page::IdArrowSize2)->isEnabled());
    ASSERT_FALSE(dialog->changes.empty());
    EXPECT_EQ(dialog->changes.back(), 0);
}

TEST_F(DimensionSettingPageTest, AMixedShowFlagIsIndeterminateUntilOneClick)
{
    DimensionSetting setting = Sample();
    // The value 2 is the mixed flag. The box shows it as partly checked, and the edits of that
    // side stay off as they do for a hidden line.
    setting.SetProjectionShow1(2);
    Open(setting, 1);
    auto* box = pages.dimension->GetDlgItem<CSettingCheckBox>(Page::IdShowProjection1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(Edit(Page::IdExtension1)->isEnabled());
    EXPECT_FALSE(Edit(Page::IdOffsetOrLength1)->isEnabled());
    // The first click leads from partly checked to unchecked and ends the third state, so the next
    // click can only check the box.
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_FALSE(box->isTristate());
    DimensionSetting read;
    pages.dimension->GetSetting(&read);
    EXPECT_EQ(read.GetProjectionShow1(), 0);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(Edit(Page::IdExtension1)->isEnabled());
    EXPECT_EQ(dialog->changes.back(), 0);
}

TEST_F(DimensionSettingPageTest, TypingValidatesANonZeroNumberAndZeroOnlyMarksTheChange)
{
    Open(Sample());
    // Opening the dialog may already have drawn previews, so later counts are taken relative to
    // this one.
    const int previews = dialog->previews;
    Type(Page::IdArrowSize1, "3");
    DimensionSetting read;
    pages.dimension->GetSetting(&read);
    EXPECT_EQ(read.GetArrowSize1(), 3);
    EXPECT_EQ(dialog->previews, previews + 1);
    ASSERT_FALSE(dialog->changes.empty());
    EXPECT_EQ(dialog->changes.back(), 1);

    const size_t changes = dialog->changes.size();
    // Zero is no valid arrow size: the page keeps the 3 and draws no preview, yet still records a
    // change. No message appears while typing.
    Type(Page::IdArrowSize1, "0");
    pages.dimension->GetSetting(&read);
    EXPECT_EQ(read.GetArrowSize1(), 3);
    EXPECT_EQ(dialog->changes.size(), changes + 1);
    EXPECT_EQ(dialog->previews, previews + 1);
    EXPECT_TRUE(dialogs.asked.empty());

    // Leaving the page runs the full exchange, which reads the "0" still in the edit, refuses to
    // leave and asks exactly once.
    EXPECT_FALSE(pages.dimension->OnKillActive());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("0 より大きく 2.5e+15 未満の数字を入力してください。"));
}

TEST_F(DimensionSettingPageTest, TheFirstFailingEditInExchangeOrderStopsTheExchange)
{
    struct Case {
        std::vector<std::pair<int, const char*>> texts;
        const char* message;
    };
    // The upper limit is excluded, so 1e15 itself is refused. In the second case both edits are
    // wrong and the offset is filled in first, yet the message is the one for the arrow size: the
    // order of the exchange decides, not the order of typing.
    const Case cases[] = {
        {{{Page::IdOutsideLength1, "1e15"}}, "0 以上 1e+15 未満の数字を入力してください。"},
        {{{Page::IdOffsetOrLength2, "-1"}, {Page::IdArrowSize2, "0"}}, "0 より大きく 2.5e+15 未満の数字を入力してください。"},
        {{{Page::IdExtension2, "-1"}, {Page::IdOutsideLength2, "2e15"}}, "0 以上 1e+15 未満の数字を入力してください。"},
    };
    for (const Case& c : cases) {
        Open(Sample());
        dialogs.asked.clear();
        // No edit has the focus, so filling in the texts does not count as typing.
        pages.dimension->focus = 0;
        for (const auto& [id, text] : c.texts)
            Edit(id)->setText(QString::fromUtf8(text));
        // Drops whatever the filling may have asked, so that the single message counted below
        // belongs to the exchange.
        dialogs.asked.clear();
        EXPECT_FALSE(pages.dimension->OnKillActive());
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0], QString::fromUtf8(c.message));
    }
}

TEST_F(DimensionSettingPageTest, TheUpDownStepsByOneAndStopsAtZero)
{
    Open(Sample());
    struct Case {
        int edit, spin;
        const char* before;
        int delta;
        const char* after;
    };
    // A positive delta steps down and a negative one up. From 0.5 a step down would give -0.5 and
    // stops at 0; an empty edit counts as 0 and steps up to 1; 2 steps up to 3.
    const Case cases[] = {
        {Page::IdOutsideLength1, Page::IdOutsideLengthSpin1, "0.5", 1, "0"},
        {Page::IdOutsideLength2, Page::IdOutsideLengthSpin2, "", -1, "1"},
        {Page::IdArrowSize1, Page::IdArrowSizeSpin1, "2", -1, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        pages.dimension->focus = c.edit;
        Edit(c.edit)->setText(QString::fromUtf8(c.before));
        auto* spin = pages.dimension->GetDlgItem<CSpinButtonCtrl>(c.spin);
        ASSERT_NE(spin, nullptr);
        NMUPDOWN record;
        record.iDelta = c.delta;
        int result = 0;
        emit spin->deltaPos(&record, &result);
        EXPECT_EQ(Edit(c.edit)->text().toStdString(), c.after);
    }
}

TEST_F(DimensionSettingPageTest, AnEmptyEditInChangeModeIsUndefined)
{
    DimensionSetting setting = Sample();
    // DBL_MAX marks an undefined number. It shows as an empty edit and comes back as DBL_MAX.
    setting.SetOutsideLength1(DBL_MAX);
    Open(setting, 1);
    EXPECT_TRUE(Edit(Page::IdOutsideLength1)->text().isEmpty());
    Edit(Page::IdArrowSize1)->setText("");
    // An empty arrow size passes the exchange in change mode, although a 0 in the same edit is
    // refused when the page is left.
    EXPECT_TRUE(pages.dimension->OnKillActive());
    DimensionSetting read;
    pages.dimension->GetSetting(&read);
    EXPECT_EQ(read.GetOutsideLength1(), DBL_MAX);
    EXPECT_EQ(read.GetArrowSize1(), DBL_MAX);
}

} // namespace
