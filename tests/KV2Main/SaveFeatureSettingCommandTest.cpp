// "図形から設定を取得" over a real document: the selection test, the merged settings that the
// dialog shows (stand-in pages), what OK, a registered style, result 100 and cancel leave.
#include "DrawCommandTestUtil.h"
#include "FeatureSettingDialogTestUtil.h"

#include "CRegisterStyleDialog.h"
#include "CannedDialogService.h"
#include "DrawGroup2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "GeneralFeatureSettingStyles.h"
#include "MainWindowCommands.h"
#include "OleObject2dFeature.h"
#include "SaveFeatureSetting2dCommand.h"
#include "Text2dFeature.h"
#include "TreeTestUtil.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace drawcommandtest;
using namespace settingtest;

namespace {

// Used to start the command. The selection test knows the same command by another number, 430.
constexpr UINT kCommandId = 33843;

class RecordingTarget : public MainWindowCommandTarget {
public:
    void OnMainWindowCommand(UINT id) override { commands.push_back(id); }
    std::vector<UINT> commands;
};

// Plays the user of the setting dialog. A test stores its reaction in `answer`, and the handler
// set in the constructor records what was opened. `opened` and `kinds` add up over all openings in
// a test, while `shownText` holds the text values of the latest opening that had a text page.
class SaveFeatureSettingCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    SaveFeatureSettingCommandTest()
    {
        // Runs in place of a modal loop, and its return value is the result the command sees. Any
        // dialog other than the setting dialog is cancelled and not counted.
        dialogs.onModal = [this](QDialog* modal) {
            auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(modal);
            if (dialog == nullptr)
                return int(IDCANCEL);
            ++opened;
            dialog->OnInitDialog();
            // Kinds are noted in rising order, so the expected lists name the text page before the
            // general one, whichever page the dialog shows first.
            for (int kind = 1; kind <= 12; ++kind) {
                if (dialog->GetPage(kind) != nullptr)
                    kinds.push_back(kind);
            }
            // The dialog and its pages live for the step only.
            if (StandInSettingPage* text = pages[Page::PageText]; text != nullptr && text->value != nullptr)
                shownText = text->Value<TextSetting>();
            // The shown text is copied before the answer runs, so changes an answer makes to a
            // page do not appear in Shown(). A test that sets no answer cancels.
            const int result = answer ? answer(*dialog) : int(IDCANCEL);
            pages.made.clear();
            return result;
        };
    }
    ~SaveFeatureSettingCommandTest() override { treetest::Pump(); }

    int AddText(double height, const char* font, const DrawingFeatureBase* drawing = nullptr)
    {
        Text2dFeature text;
        text.SetText(CStringFromUtf8("AB"));
        text.SetPoint(gp_Pnt2d(100, 100));
        text.SetTextHeight(height);
        text.SetFontName(font);
        text.SetLayerID(layer);
        return doc.AddFeature(&text, drawing ? drawing : paper, 0);
    }
    int AddGroup()
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        line.SetLayerID(layer);
        DrawGroup2dFeature group;
        group.SetGroupName(CString("g"));
        group.SetLayerID(layer);
        group.AddFeature(&line, 1);
        return doc.AddFeature(&group, paper, 0);
    }
    int AddOle()
    {
        OleObject2dFeature ole;
        ole.SetPoint(gp_Pnt2d(100, 100));
        ole.SetWidth(20);
        ole.SetHeight(10);
        ole.SetLayerID(layer);
        return doc.AddFeature(&ole, paper, 0);
    }
    const TextSetting& Shown() const { return shownText; }
    // Gives null when no command is running or another one is on top, so it also tells whether the
    // command is still alive.
    SaveFeatureSetting2dCommand* Command() const { return dynamic_cast<SaveFeatureSetting2dCommand*>(Top()); }

    StandInPages pages;
    std::function<int(CFeatureSettingTreeDialog&)> answer;
    std::vector<int> kinds;
    TextSetting shownText;
    int opened = 0;
};

TEST_F(SaveFeatureSettingCommandTest, TheSelectionTestAsksForAFeatureWithASetting)
{
    const int line = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    const int group = AddGroup();
    const int ole = AddOle();
    ASSERT_NE(group, -1);
    ASSERT_NE(ole, -1);
    // A group and an OLE object have no setting of their own, even though the group contains a
    // line. One feature with a setting is enough to pass. Only zero against non-zero is compared.
    const struct {
        SelectionGroups selection;
        int expected;
    } cases[] = {
        {{}, 0},
        {{{group, FeatureSelectShapePoint}, {ole, FeatureSelectShapePoint}}, 0},
        {{{group, FeatureSelectShapePoint}, {line, FeatureSelectShapePoint}}, 1},
    };
    for (const auto& c : cases) {
        SelectGroups(doc, c.selection);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(430, &doc) != 0, c.expected != 0) << c.selection.size();
    }
}

TEST_F(SaveFeatureSettingCommandTest, TwoTextsAndALineOpenTheGeneralAndTextPagesWithTheMergedValues)
{
    const int a = AddText(5.0, "IPAMincho");
    const int b = AddText(7.0, "IPAMincho");
    const int line = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    // The document's own height is set to 4, unlike either text, so that the merged result shows
    // where it came from: heights 5 and 7 disagree and give way to the document's 4, while the
    // font both texts share is taken over.
    TextSetting current = *doc.GetTextSetting();
    ASSERT_TRUE(current.SetTextHeight(4.0));
    ASSERT_TRUE(doc.SetTextSetting(current));
    const double currentHeight = 4.0;
    int shownKind = 0;
    answer = [&](CFeatureSettingTreeDialog& dialog) {
        shownKind = dialog.GetShownKind();
        EXPECT_EQ(dialog.IsChangeMode(), 0);
        return int(IDCANCEL);
    };
    Start(kCommandId);
    ASSERT_NE(Command(), nullptr);
    Choose({a, b, line});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(kinds, (std::vector<int>{Page::PageText, Page::PageGeneral}));
    EXPECT_EQ(shownKind, Page::PageGeneral);
    EXPECT_DOUBLE_EQ(Shown().GetTextHeight(), currentHeight);
    EXPECT_EQ(CStringToUtf8(Shown().GetFontName()), "IPAMincho");
    // Cancel ends the command.
    EXPECT_EQ(Top(), nullptr);
}

TEST_F(SaveFeatureSettingCommandTest, WithThePaperShownSizesAreTakenAsOnThePaper)
{
    const DrawingFeatureBase* half = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(doc.SetPartDrawingScale(half->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    const int text = AddText(5.0, "IPAGothic", half);
    Start(kCommandId);
    Choose({text});
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(kinds, std::vector<int>{Page::PageText});
    // The part is shown at 1:2, so its height of 5 measures 5 * 1/2 = 2.5 on the paper, and that
    // is what the dialog offers.
    EXPECT_DOUBLE_EQ(Shown().GetTextHeight(), 2.5);
}

TEST_F(SaveFeatureSettingCommandTest, OkMakesTheShownValuesTheDocumentsInOneStepAndWaitsForTheNextPick)
{
    const int text = AddText(5.0, "IPAGothic");
    const int line = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    Line2dFeature coloured = *static_cast<const Line2dFeature*>(doc.GetFeature(line));
    const TextSetting before = *doc.GetTextSetting();
    const int steps = UndoSteps();
    answer = [&](CFeatureSettingTreeDialog&) {
        // Only the colour on the general page is changed. The text page is left as shown, so the
        // text values checked below come from the picked text itself.
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(6);
        return int(IDOK);
    };
    Start(kCommandId);
    Choose({text, line});
    EXPECT_DOUBLE_EQ(doc.GetTextSetting()->GetTextHeight(), 5.0);
    EXPECT_EQ(CStringToUtf8(doc.GetTextSetting()->GetFontName()), "IPAGothic");
    EXPECT_EQ(doc.GetCurrentColorNo(), 6);
    // The text setting and the colour are written together as one step, and the single undo below
    // has to take back both.
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_NE(Command(), nullptr) << "the command waits for the next pick";
    EXPECT_TRUE(Top()->IsParameterEmpty(0));
    ASSERT_TRUE(doc.Undo(1));
    EXPECT_DOUBLE_EQ(doc.GetTextSetting()->GetTextHeight(), before.GetTextHeight());
    EXPECT_NE(doc.GetCurrentColorNo(), 6);
}

TEST_F(SaveFeatureSettingCommandTest, ARegisteredStyleBecomesTheDocumentsCurrentStyle)
{
    const int line = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    answer = [&](CFeatureSettingTreeDialog& dialog) {
        EXPECT_EQ(dialog.GetShownKind(), Page::PageGeneral);
        EXPECT_TRUE(dialog.GetGeneralFeatureSettingStyles()->GetCurrentSettingStyleName().IsEmpty());
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(4);
        auto service = dialogs.onModal;
        // Registering a style opens a second dialog from inside the first. This handler types the
        // name and accepts, and the usual one is put back before the first dialog returns.
        dialogs.onModal = [](QDialog* modal) {
            auto* named = dynamic_cast<CRegisterStyleDialog*>(modal);
            if (named == nullptr)
                return int(IDCANCEL);
            named->OnInitDialog();
            named->GetNameCombo()->setEditText("picked");
            named->accept();
            return named->result();
        };
        dialog.OnRegisterStyle();
        dialogs.onModal = service;
        return int(IDOK);
    };
    Start(kCommandId);
    Choose({line});
    ASSERT_EQ(opened, 1);
    const GeneralFeatureSettingStyles* styles = doc.GetGeneralFeatureSettingStyles();
    EXPECT_EQ(CStringToUtf8(styles->GetCurrentSettingStyleName()), "picked");
    // The style is looked up by the typed name and must carry colour 4, which was set on the page
    // before registering.
    const auto* stored = static_cast<const GeneralFeatureSetting*>(styles->GetSettingStyle("picked"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetColorNo(), 4);
}

TEST_F(SaveFeatureSettingCommandTest, ResultHundredWritesAsOkThenPostsTheUserHatchSetting)
{
    RecordingTarget target;
    SetMainWindowCommandTarget(&target);
    const int line = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    answer = [&](CFeatureSettingTreeDialog&) {
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(7);
        return CFeatureSettingTreeDialog::kResultHatchPatternSetting;
    };
    Start(kCommandId);
    Choose({line});
    EXPECT_EQ(doc.GetCurrentColorNo(), 7);
    // The follow-up command is posted, not called directly, so it reaches the target only when
    // events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.commands, std::vector<UINT>{34665});
    // The target is a local object, so it is unregistered before it goes out of scope.
    SetMainWindowCommandTarget(nullptr);
}

TEST_F(SaveFeatureSettingCommandTest, StepResultsForEachAnswerWithoutAViewAndForAMissingFeature)
{
    const int text = AddText(5.0, "IPAGothic");
    const int gone = AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(50, 10));
    doc.DeleteFeature(gone, 0);
    ASSERT_EQ(doc.GetFeature(gone), nullptr);
    const int steps = UndoSteps();
    Start(kCommandId);
    SaveFeatureSetting2dCommand* command = Command();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Execute(0), CommandStepContinue); // nothing picked yet
    auto* features = dynamic_cast<FeatureGroupParameterItem*>(command->GetParameterItem(0));
    ASSERT_NE(features, nullptr);
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(text));
    ids.Add(static_cast<DWORD>(gone)); // deleted since: skipped
    // Puts the ids straight into the parameter instead of going through Choose, which allows a
    // deleted feature to be among them when Execute runs.
    features->ReplaceIds(ids);
    const struct {
        int dialogAnswer;
        int result;
    } cases[] = {
        {IDCANCEL, CommandStepFinished},
        {IDOK, CommandStepRepeat},
        {CFeatureSettingTreeDialog::kResultHatchPatternSetting, CommandStepRepeat},
    };
    for (const auto& c : cases) {
        // The answer refers to the loop variable, so it may only be called within this round. The
        // last Execute of the test opens no dialog and does not call it.
        answer = [&](CFeatureSettingTreeDialog&) { return c.dialogAnswer; };
        EXPECT_EQ(command->Execute(0), c.result) << c.dialogAnswer;
    }
    // Three openings, each with the text page alone. Had the deleted line been counted, the
    // general page would have appeared too.
    EXPECT_EQ(kinds, (std::vector<int>{Page::PageText, Page::PageText, Page::PageText}));
    // OK and the hatch result each write one step; cancel writes none.
    EXPECT_EQ(UndoSteps(), steps + 2);

    // Without a view the step returns before any dialog is opened, so the count stays at 3.
    tab.drawView = nullptr;
    EXPECT_EQ(command->Execute(0), CommandStepUnchanged);
    EXPECT_EQ(opened, 3);
    // The hatch answer above leaves a posted command behind, which is delivered here while the
    // fixture still exists.
    QCoreApplication::processEvents();
}

} // namespace
