// The setting commands through the command manager over a real document, the dialog answered
// by stand-in pages; and the property list's setting rows, which open the dialog in change mode.
#include "DrawCommandTestUtil.h"
#include "FeatureSettingDialogTestUtil.h"

#include "CannedDialogService.h"
#include "FeatureSettingCommand.h"
#include "GeneralFeatureSettingStyles.h"
#include "MainWindowCommands.h"
#include "TextSettingStyles.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace drawcommandtest;
using namespace settingtest;

namespace {

// Keeps the ids in the order they arrive. It is registered by plain pointer, so a test must take
// it out again before the object goes out of scope.
class RecordingTarget : public MainWindowCommandTarget {
public:
    void OnMainWindowCommand(UINT id) override { commands.push_back(id); }
    std::vector<UINT> commands;
};

// Run executes a command and answers its dialog from a lambda. The tests then compare the document
// and the number of undo steps with what the constructor left.
class FeatureSettingCommandTest : public DrawCommandTest {
protected:
    FeatureSettingCommandTest()
    {
        // The document's text styles: "small" (height 2, current, as the text setting) and "large".
        TextSetting small = *doc.GetTextSetting();
        small.SetTextHeight(2.0);
        TextSetting large = small;
        large.SetTextHeight(8.0);
        // The styles are set inside one undo operation, and stepsBefore is read after its end, so
        // the tests count only the steps that their command adds.
        doc.BeginUndoOperation(nullptr);
        doc.SetTextSettingStyle("small", &small);
        doc.SetTextSettingStyle("large", &large);
        doc.SetCurrentTextSettingStyleName("small");
        doc.EndUndoOperation();
        stepsBefore = UndoSteps();
    }
    // The body of a destructor runs before the members are destroyed, so the dialog service and
    // the pages still exist during this call.
    ~FeatureSettingCommandTest() override { treetest::Pump(); }

    // Runs the command of the id; the dialog's answer is `answer(dialog)`.
    void Run(UINT id, std::function<int(CFeatureSettingTreeDialog&)> answer)
    {
        // The handler refers to Run's own argument, so it is valid only until Run returns. The
        // next Run puts a new one in its place.
        dialogs.onModal = [&](QDialog* modal) {
            auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(modal);
            // Any other dialog is cancelled and not counted in opened.
            if (dialog == nullptr)
                return int(IDCANCEL);
            ++opened;
            // Called by hand before the answer, so that the lambda meets a dialog that is already
            // set up.
            dialog->OnInitDialog();
            return answer(*dialog);
        };
        manager->ExecuteCommand(id);
        EXPECT_EQ(Top(), nullptr) << "the command ends after its dialog";
    }
    void Choose(CFeatureSettingTreeDialog& dialog, const char* name)
    {
        // Selects the entry and then calls the handler directly, so the choice does not depend on
        // a signal from the combo box. If the name is missing, the assertion leaves only this
        // helper; the calling lambda goes on to its return.
        QComboBox* combo = dialog.GetStyleCombo();
        const int index = combo->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        dialog.OnStyleChosen(index);
    }
    CString CurrentTextStyle() const { return doc.GetTextSettingStyles()->GetCurrentSettingStyleName(); }

    CannedDialogService dialogs;
    // Holds a pointer to dialogs, so it must be declared after it: members are destroyed in
    // reverse order, and the scope ends first.
    ScopedDialogService scope {&dialogs};
    StandInPages pages;
    int opened = 0;
    int stepsBefore = 0;
};

// Whichever command opens the dialog, all 12 pages are loaded and only the page shown first
// differs. OK with nothing changed must add no undo step.
TEST_F(FeatureSettingCommandTest, EachKindOpensAtItsPageOnEverySettingAndOkWithoutAChangeLeavesNoStep)
{
    const struct {
        UINT id;
        int shown;
    } cases[] = {
        {34632, Page::PagePointMarker}, {34633, Page::PageText}, {34634, Page::PageLead},
        {34635, Page::PageBalloon}, {34636, Page::PageDimension}, {34637, Page::PageHatch},
        {34631, Page::PageGeneral},
    };
    for (const auto& c : cases) {
        int shown = 0;
        int loaded = 0;
        CString title;
        // The results are copied into outer variables, so they can be checked with the command id
        // once the dialog has ended.
        Run(c.id, [&](CFeatureSettingTreeDialog& dialog) {
            shown = dialog.GetShownKind();
            title = FromQString(dialog.windowTitle());
            for (int kind = 1; kind <= 12; ++kind)
                loaded += dialog.GetPage(kind) != nullptr;
            EXPECT_EQ(dialog.GetLayerId(), layer);
            EXPECT_EQ(dialog.IsChangeMode(), 0);
            return int(IDOK);
        });
        EXPECT_EQ(shown, c.shown) << c.id;
        EXPECT_EQ(loaded, 12) << c.id;
        EXPECT_EQ(CStringToUtf8(title), "図形設定");
    }
    EXPECT_EQ(opened, 7);
    EXPECT_EQ(UndoSteps(), stepsBefore);
    EXPECT_EQ(CStringToUtf8(CurrentTextStyle()), "small");
}

TEST_F(FeatureSettingCommandTest, AChangedGeneralColourBecomesTheCurrentColourInOneUndoStep)
{
    const short before = doc.GetCurrentColorNo();
    Run(34631, [&](CFeatureSettingTreeDialog& dialog) {
        GeneralFeatureSetting shown;
        EXPECT_TRUE(dialog.GetGeneralFeatureSetting(shown));
        EXPECT_EQ(shown.GetColorNo(), before);
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(5);
        return int(IDOK);
    });
    EXPECT_EQ(doc.GetCurrentColorNo(), 5);
    EXPECT_EQ(UndoSteps(), stepsBefore + 1);
    ASSERT_TRUE(doc.Undo(1));
    EXPECT_EQ(doc.GetCurrentColorNo(), before);
}

// Choosing "large" changes both the current style name and the text height, from 2 to 8. Both
// belong to one undo step, so a single Undo brings back "small" and 2.
TEST_F(FeatureSettingCommandTest, AChosenStyleBecomesCurrentAndGivesTheSettingItsValues)
{
    Run(34633, [&](CFeatureSettingTreeDialog& dialog) {
        Choose(dialog, "large");
        // A plain edit of another field would be lost: the chosen style brings its own values.
        return int(IDOK);
    });
    EXPECT_EQ(CStringToUtf8(CurrentTextStyle()), "large");
    EXPECT_DOUBLE_EQ(doc.GetTextSetting()->GetTextHeight(), 8.0);
    EXPECT_EQ(UndoSteps(), stepsBefore + 1);
    ASSERT_TRUE(doc.Undo(1));
    EXPECT_EQ(CStringToUtf8(CurrentTextStyle()), "small");
    EXPECT_DOUBLE_EQ(doc.GetTextSetting()->GetTextHeight(), 2.0);
}

TEST_F(FeatureSettingCommandTest, ADeletedCurrentStyleLeavesThePagesValuesAsThePlainSetting)
{
    // Answers the question that deleting a style asks.
    dialogs.messageAnswers = {IDYES};
    Run(34633, [&](CFeatureSettingTreeDialog& dialog) {
        dialog.OnDeleteStyle();
        // With "small" deleted no style is current, so the height of 3 typed on the page is
        // written as it is instead of being overridden by a style.
        pages[Page::PageText]->Value<TextSetting>().SetTextHeight(3.0);
        return int(IDOK);
    });
    EXPECT_EQ(doc.GetTextSettingStyles()->GetSettingStyle("small"), nullptr);
    EXPECT_NE(doc.GetTextSettingStyles()->GetSettingStyle("large"), nullptr);
    EXPECT_TRUE(CurrentTextStyle().IsEmpty());
    EXPECT_DOUBLE_EQ(doc.GetTextSetting()->GetTextHeight(), 3.0);
    EXPECT_EQ(UndoSteps(), stepsBefore + 1);
}

TEST_F(FeatureSettingCommandTest, TheHatchPagesResultWritesAsOkThenPostsTheUserHatchSetting)
{
    RecordingTarget target;
    SetMainWindowCommandTarget(&target);
    // This result is treated like OK first: colour 6 is already in the document when Run returns.
    Run(34637, [&](CFeatureSettingTreeDialog&) {
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(6);
        return CFeatureSettingTreeDialog::kResultHatchPatternSetting;
    });
    EXPECT_EQ(doc.GetCurrentColorNo(), 6);
    // The follow-up command is posted, not sent, so it arrives only when the event loop runs. It
    // therefore starts after the dialog's command has ended.
    EXPECT_TRUE(target.commands.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(target.commands, std::vector<UINT> {34665});
    SetMainWindowCommandTarget(nullptr);
}

// Deleting a style in the dialog does not touch the document until OK. After Cancel, "small" still
// exists and is current, and the colour edit is gone too.
TEST_F(FeatureSettingCommandTest, CancelChangesNothing)
{
    const short before = doc.GetCurrentColorNo();
    dialogs.messageAnswers = {IDYES};
    Run(34633, [&](CFeatureSettingTreeDialog& dialog) {
        dialog.OnDeleteStyle();
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(7);
        return int(IDCANCEL);
    });
    EXPECT_EQ(doc.GetCurrentColorNo(), before);
    EXPECT_EQ(CStringToUtf8(CurrentTextStyle()), "small");
    EXPECT_NE(doc.GetTextSettingStyles()->GetSettingStyle("small"), nullptr);
    EXPECT_EQ(UndoSteps(), stepsBefore);
}

TEST_F(FeatureSettingCommandTest, AKindWithoutAPageIsLeftOutAndTheOthersAreWritten)
{
    // No class serves the dimension page: the dimension setting cannot be read back and stays,
    // the other kinds are written.
    ScopedFeatureSettingPageMaker noDimension(Page::PageDimension, [] { return nullptr; });
    // A copy and not a pointer, so the final comparison is with the values from before the
    // command.
    const DimensionSetting dimension = *doc.GetDimensionSetting();
    int pagesMade = 0;
    Run(34636, [&](CFeatureSettingTreeDialog& dialog) {
        for (int kind = 1; kind <= 12; ++kind)
            pagesMade += dialog.GetPage(kind) != nullptr;
        DimensionSetting changed = dimension;
        changed.SetArrowSize1(9.0);
        // The page takes over the object that CopyObject made. This change is dropped as well:
        // without the dimension page the setting cannot be read as a whole, so the arrow size of 9
        // never reaches the document, while colour 4 does.
        pages[Page::PageDimensionText]->value.reset(changed.CopyObject());
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(4);
        DimensionSetting read;
        EXPECT_FALSE(dialog.GetDimensionSetting(read));
        return int(IDOK);
    });
    // Twelve kinds less the one without a page.
    EXPECT_EQ(pagesMade, 11);
    EXPECT_EQ(doc.GetCurrentColorNo(), 4);
    EXPECT_TRUE(doc.GetDimensionSetting()->IsEqual(&dimension));
}

} // namespace
