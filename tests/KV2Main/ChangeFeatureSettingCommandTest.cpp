// The commands that change and copy the settings of chosen features, replayed through the
// command manager over a real document; the dialogs are answered by the test's service and
// stand-in setting pages.
#include "AnnotationPropertyTestUtil.h"
#include "DrawCommandTestUtil.h"
#include "FeatureSettingDialogTestUtil.h"

#include "CannedDialogService.h"
#include "CommandContextMenus.h"
#include "FeatureParameterItem.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"
#include "MainWindowCommands.h"
#include "OleObject2dFeature.h"
#include "OleObjectSetting.h"
#include "PointMarker2dFeature.h"
#include "SelectionManager.h"
#include "Text2dFeature.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace drawcommandtest;
using namespace settingtest;

namespace {

// These ids are passed to ExecuteCommand, and kChange, kChangeImage and kChangeObject are also
// looked up in the data of the context menu's actions, so a changed value has to agree with the
// command manager and the menu together.
constexpr UINT kChange = 33823, kChangeGeneral = 33824, kChangeDimension = 33829, kChangeImage = 33831,
               kChangeObject = 33832, kCopy = 33844;
// The largest short marks a number the chosen features do not share: lines of colour 1 and 2 show
// 32767, while their common line width 0 is shown as 0.
constexpr short kUndefinedShort = 0x7FFF;

// Keeps the received ids in order of arrival, so a test can look before and after the event loop
// runs and tell a posted command from a sent one.
class RecordingTarget : public MainWindowCommandTarget {
public:
    void OnMainWindowCommand(UINT id) override { commands.push_back(id); }
    std::vector<UINT> commands;
};

// The canned service, noting the settings the image and OLE-object dialogs were given.
class RecordingDialogs : public CannedDialogService {
public:
    // The setting is noted before the canned answer is produced, so imageShown holds what the
    // command passed in, whether the answer is OK or a cancel.
    int EditImageSetting(const ImageSetting& setting, const Gdiplus::Image* preview, ImageSetting& edited) override
    {
        imageShown = setting;
        return CannedDialogService::EditImageSetting(setting, preview, edited);
    }
    // Only the setting is kept here. The tables and the layer id go on to the base service, where
    // the tests read them as objectColorsAsked, objectLayersAsked and objectLayerAsked.
    int EditOleObjectSetting(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId,
        const OleObjectSetting& setting, OleObjectSetting& edited) override
    {
        objectShown = setting;
        return CannedDialogService::EditOleObjectSetting(colors, layers, layerId, setting, edited);
    }
    ImageSetting imageShown;
    OleObjectSetting objectShown;
};

class ChangeFeatureSettingTest : public DrawCommandTest {
protected:
    // This body runs before the members are destroyed, so running commands are cancelled while the
    // dialog service and the pages still exist. The bitmaps made by AddImage belong to the fixture
    // and are deleted after that.
    ~ChangeFeatureSettingTest() override
    {
        manager->CancelAllCommands();
        for (Gdiplus::Image* picture : pictures)
            delete picture;
    }

    // The tree dialog's answer is `answer(dialog)`; the pages it was given are noted.
    void Answer(std::function<int(CFeatureSettingTreeDialog&)> answer)
    {
        // The reply is captured by value because it is called long after Answer has returned. A
        // second call of Answer replaces the first reply, which lets one test answer two dialogs
        // differently.
        dialogs.onModal = [this, answer](QDialog* modal) {
            auto* dialog = dynamic_cast<CFeatureSettingTreeDialog*>(modal);
            // Any dialog other than the tree dialog is cancelled and not counted, so opened stays
            // a count of tree dialogs.
            if (dialog == nullptr)
                return int(IDCANCEL);
            // The count runs on through the whole test and is not reset by Run: a blocked command
            // leaves it at 0 and the next dialog makes it 1.
            ++opened;
            shownLayer = dialog->GetLayerId();
            shownKinds.clear();
            // A kind without a page gives null here. The set is emptied first, so it describes the
            // latest dialog and not a union of several.
            for (int kind = 1; kind <= 12; ++kind)
                if (dialog->GetPage(kind) != nullptr)
                    shownKinds.insert(kind);
            // The reply comes last, so the layer and the kinds are noted even when it cancels.
            return answer(*dialog);
        };
    }
    // ASSERT_EQ needs a function returning void, and a failure leaves Start but not the calling
    // test.
    void Start(UINT id) { ASSERT_EQ(manager->ExecuteCommand(id), 1) << id; }
    // Gives item 0 of the running command the features without stepping.
    void Fill(int index, std::initializer_list<int> ids)
    {
        // The index chooses the item to fill: Run uses 0, while Copy gives the source to item 0
        // and the targets to item 1.
        CDWordArray list;
        for (int id : ids)
            list.Add(static_cast<DWORD>(id));
        const ParameterItemBase* item = Top()->GetParameterItem(index);
        // The item's own type decides the path. An item for a single feature takes the first id of
        // the list and ignores the others, so the list must not be empty here.
        if (const auto* one = dynamic_cast<const FeatureParameterItem*>(item)) {
            FeatureParameterItem value;
            // Copying the running command's item first keeps whatever else it carries, so that
            // just the id differs when it is handed back.
            value.CopyFrom(one);
            value.SetFeatureID(static_cast<int>(list[0]));
            // The 0 after the value stores it without running the step. Tests that pass 1 in that
            // place see the step run at once.
            ASSERT_EQ(manager->SetParameterValue(index, &value, 0, 0), 1);
            return;
        }
        // Any other item is filled as a group, whose ids are replaced as a whole and not added to.
        FeatureGroupParameterItem group;
        group.CopyFrom(item);
        group.ReplaceIds(list);
        ASSERT_EQ(manager->SetParameterValue(index, &group, 0, 0), 1);
    }
    // Starts the command, fills item 0 and runs its step: the step's result.
    int Run(UINT id, std::initializer_list<int> ids)
    {
        // A step that ends in CommandStepRepeat leaves its command waiting, so it is cancelled
        // first. This is what allows several Run calls in one test.
        manager->CancelAllCommands();
        EXPECT_EQ(manager->ExecuteCommand(id), 1) << id;
        // If nothing was started there is no command to fill, and -1 is returned instead of using
        // a null pointer.
        if (Top() == nullptr)
            return -1;
        Fill(0, ids);
        // The step is called directly, not through the manager, because the test wants its result
        // code.
        return Top()->Execute(0);
    }

    // A null drawing stands for the paper and layer -1 for the fixture's own layer. The returned
    // id is what the tests use to find the feature again.
    int Add(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr, long onLayer = -1)
    {
        feature.SetLayerID(onLayer == -1 ? layer : onLayer);
        return doc.AddFeature(&feature, drawing ? drawing : paper, 0);
    }
    // The colour number is also the line's y position, so lines of different colours do not lie on
    // each other: colour 2 runs from (0, 2) to (10, 2).
    int AddLine(short color, const DrawingFeatureBase* drawing = nullptr, long onLayer = -1)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, color), gp_Pnt2d(10, color));
        line.SetColorNo(color);
        return Add(line, drawing, onLayer);
    }
    // The height is in the units of the drawing that receives the text. A height of 5 in a part
    // drawing of scale 1:2 therefore appears as 2.5 on the paper.
    int AddText(double height, const DrawingFeatureBase* drawing = nullptr)
    {
        auto text = shapepropertytest::MakeText("AB");
        text->SetTextHeight(height);
        text->SetAutoLayoutRect();
        return Add(*text, drawing);
    }
    // Each call makes a bitmap of its own, so the images can be told apart by their picture
    // pointer. The bitmap is remembered in pictures, which keeps it alive until the fixture ends.
    int AddImage(float contrast, float brightness)
    {
        Image2dFeature image;
        image.SetPoint(gp_Pnt2d(1, 2));
        image.SetWidth(20);
        image.SetHeight(10);
        QImage pixels(4, 2, QImage::Format_ARGB32);
        pixels.fill(Qt::darkCyan);
        pictures.push_back(new Gdiplus::Bitmap(pixels));
        image.SetImage(pictures.back());
        image.SetContrast(contrast);
        image.SetBrightness(brightness);
        return Add(image);
    }
    // A part drawing of the scales, placed on the paper; the view keeps showing the paper.
    const DrawingFeatureBase* AddPart(double denominatorX, double denominatorY)
    {
        auto* part = new commandtest::TestPart;
        part->SetDrawingName("P");
        // The two denominators set the scale of the two directions: 2 and 2 give an even 1:2,
        // while 2 and 4 give the unequal scales that block a dimension on the paper.
        EXPECT_EQ(part->SetScale(1, denominatorX, 1, 1, denominatorY), 1);
        const int id = doc.AddDrawingFeature(part);
        EXPECT_NE(id, -1);
        // The drawing is looked up again by its id, so the tests work with the object the document
        // itself reports.
        return doc.GetDrawingFeatureByID(id);
    }
    // Both the shown and the active drawing are changed. From then on the commands take the part
    // drawing's sizes as they are, without converting them to paper size, until the end of the
    // test.
    void ShowAlone(const DrawingFeatureBase* drawing)
    {
        view->SetDrawingFeature(drawing);
        view->SetActiveDrawingFeature(drawing);
    }
    // The feature is looked up in the document on every call, so a value read after a command or
    // an undo is the current one.
    template <class F>
    const F& Get(int id) const
    {
        const auto* feature = dynamic_cast<const F*>(doc.GetFeature(id));
        EXPECT_NE(feature, nullptr);
        return *feature;
    }
    const Text2dFeature& TextOf(int id) const { return Get<Text2dFeature>(id); }

    // The service is declared before the scope that holds its address. Members are destroyed in
    // reverse order, so the scope ends while the service still exists.
    RecordingDialogs dialogs;
    ScopedDialogService scope{&dialogs};
    StandInPages pages;
    std::vector<Gdiplus::Image*> pictures;
    int opened = 0;
    // Starts at -2 because -1 is a real answer, meaning that the chosen features have no common
    // layer.
    long shownLayer = -2;
    std::set<int> shownKinds;
};

// --- Change feature settings ----------------------------------------------------------------

TEST_F(ChangeFeatureSettingTest, TwoLinesShowTheirDifferingColourUndefinedAndTakeOnlyTheChangedWidth)
{
    const int red = AddLine(1);
    const int blue = AddLine(2);
    const int steps = UndoSteps();
    Answer([&](CFeatureSettingTreeDialog& dialog) {
        EXPECT_EQ(dialog.IsChangeMode(), 1);
        auto& general = pages[Page::PageGeneral]->Value<GeneralFeatureSetting>();
        // Colours 1 and 2 differ and give the undefined number, while both lines still have width
        // 0, which is shown as it is.
        EXPECT_EQ(general.GetColorNo(), kUndefinedShort);
        EXPECT_EQ(general.GetLineWidthNo(), 0);
        // The colour is left undefined on purpose. On OK an undefined value means that every
        // feature keeps its own, so the lines stay 1 and 2 and both take width 5.
        general.SetLineWidthNo(5);
        return int(IDOK);
    });
    Start(kChangeGeneral);
    Fill(0, {red, blue});
    EXPECT_EQ(Top()->Execute(0), CommandStepRepeat);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(doc.GetFeature(red)->GetColorNo(), 1);
    EXPECT_EQ(doc.GetFeature(blue)->GetColorNo(), 2);
    EXPECT_EQ(doc.GetFeature(red)->GetLineWidthNo(), 5);
    EXPECT_EQ(doc.GetFeature(blue)->GetLineWidthNo(), 5);
    // Both lines are changed in one undo step, so a single Undo brings both widths back to 0.
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeature(red)->GetLineWidthNo(), 0);
    EXPECT_EQ(doc.GetFeature(blue)->GetLineWidthNo(), 0);
}

// Run calls the step itself, so this test covers the other route, in which the manager receives
// the value and starts the step.
TEST_F(ChangeFeatureSettingTest, TheChosenFeaturesReachTheDialogThroughTheManager)
{
    const int red = AddLine(1);
    const int blue = AddLine(2);
    Answer([&](CFeatureSettingTreeDialog&) {
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetLineWidthNo(3);
        return int(IDOK);
    });
    Start(kChangeGeneral);
    CDWordArray ids;
    ids.Add(red);
    ids.Add(blue);
    FeatureGroupParameterItem group;
    group.CopyFrom(Top()->GetParameterItem(0));
    group.ReplaceIds(ids);
    // The final 1 makes the manager run the step as soon as the value is stored, which is why the
    // group is built here and not by Fill.
    manager->SetParameterValue(0, &group, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(doc.GetFeature(red)->GetLineWidthNo(), 3);
    ASSERT_NE(Top(), nullptr) << "the command waits for the next choice";
    // After the step the command stays on top with its item emptied, ready for another set of
    // features.
    EXPECT_TRUE(Top()->IsParameterEmpty(0));
}

// The pages follow the kinds of features chosen: the line brings the general page and the text
// adds the text page. An OK without edits still returns CommandStepRepeat, but since no feature
// changes, the undo count stays the same.
TEST_F(ChangeFeatureSettingTest, ATextAndALineGiveTheGeneralAndTextPagesAndAnUntouchedOkLeavesNoStep)
{
    const int text = AddText(5);
    const int line = AddLine(1);
    const int steps = UndoSteps();
    Answer([](CFeatureSettingTreeDialog&) { return int(IDOK); });
    EXPECT_EQ(Run(kChange, {text, line}), CommandStepRepeat);
    EXPECT_EQ(shownKinds, (std::set<int>{Page::PageGeneral, Page::PageText}));
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_DOUBLE_EQ(TextOf(text).GetTextHeight(), 5.0);
}

// Two lines on the same layer pass that layer and a single line passes its own, while a mix of two
// layers gives -1. The dialogs are cancelled, so the three runs see the same document.
TEST_F(ChangeFeatureSettingTest, TheDialogGetsTheCommonLayerOrMinusOne)
{
    const long other = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    const int a = AddLine(1);
    const int b = AddLine(2);
    const int c = AddLine(3, nullptr, other);
    Answer([](CFeatureSettingTreeDialog&) { return int(IDCANCEL); });
    Run(kChangeGeneral, {a, b});
    EXPECT_EQ(shownLayer, layer);
    Run(kChangeGeneral, {a, c});
    EXPECT_EQ(shownLayer, -1);
    Run(kChangeGeneral, {c});
    EXPECT_EQ(shownLayer, other);
}

TEST_F(ChangeFeatureSettingTest, OnThePaperATextOfAPartDrawingIsShownAndStoredAtPaperSize)
{
    const DrawingFeatureBase* part = AddPart(2, 2); // scale 1:2
    const int text = AddText(5, part);
    Answer([&](CFeatureSettingTreeDialog&) {
        auto& setting = pages[Page::PageText]->Value<TextSetting>();
        // The part drawing's 5 is divided by the scale's 2 and shown as 2.5. The 3 entered below
        // goes the other way and is stored as 3 x 2 = 6.
        EXPECT_DOUBLE_EQ(setting.GetTextHeight(), 2.5);
        setting.SetTextHeight(3);
        return int(IDOK);
    });
    EXPECT_EQ(Run(kChange, {text}), CommandStepRepeat);
    EXPECT_EQ(opened, 1);
    EXPECT_NEAR(TextOf(text).GetTextHeight(), 6.0, 1e-9);

    // Shown alone, the part drawing's sizes are its own.
    ShowAlone(part);
    Answer([&](CFeatureSettingTreeDialog&) {
        EXPECT_NEAR(pages[Page::PageText]->Value<TextSetting>().GetTextHeight(), 6.0, 1e-9);
        return int(IDCANCEL);
    });
    // Cancelling the tree dialog ends the step with CommandStepReset, unlike an accepted dialog,
    // which gives CommandStepRepeat.
    EXPECT_EQ(Run(kChange, {text}), CommandStepReset);
}

// With scales 1:2 and 1:4 there is no single factor between the dimension's sizes and the paper,
// so the step returns CommandStepUnchanged before a dialog opens. Shown alone, the drawing needs
// no such factor, the dialog opens, and its cancel gives CommandStepReset.
TEST_F(ChangeFeatureSettingTest, ADimensionOfUnequalScalesBlocksTheChangeOnThePaperButNotAlone)
{
    const DrawingFeatureBase* part = AddPart(2, 4);
    auto made = shapepropertytest::MakeDimension(FeatureTypeLinearDimension);
    ASSERT_NE(made, nullptr);
    const int dimension = Add(*made, part);
    ASSERT_NE(dimension, -1);
    Answer([](CFeatureSettingTreeDialog&) { return int(IDCANCEL); });
    EXPECT_EQ(Run(kChangeDimension, {dimension}), CommandStepUnchanged);
    EXPECT_EQ(opened, 0);
    ShowAlone(part);
    EXPECT_EQ(Run(kChangeDimension, {dimension}), CommandStepReset);
    EXPECT_EQ(opened, 1);
}

TEST_F(ChangeFeatureSettingTest, TheHatchResultWritesFirstThenPostsTheUserHatchSetting)
{
    RecordingTarget target;
    // The target is a local object, so it has to be taken out again with a null pointer before the
    // test ends.
    SetMainWindowCommandTarget(&target);
    const int line = AddLine(1);
    Answer([&](CFeatureSettingTreeDialog&) {
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(6);
        // This result closes the dialog like an OK: the colour 6 is written to the line first, and
        // the follow-up command is then queued.
        return CFeatureSettingTreeDialog::kResultHatchPatternSetting;
    });
    EXPECT_EQ(Run(kChangeGeneral, {line}), CommandStepRepeat);
    EXPECT_EQ(doc.GetFeature(line)->GetColorNo(), 6);
    EXPECT_TRUE(target.commands.empty()) << "posted, not sent";
    // Delivers the queued command. Before this call the target's list must be empty, afterwards it
    // holds exactly one id.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.commands, std::vector<UINT>{34665});
    SetMainWindowCommandTarget(nullptr);
}

// Both replies edit the setting before cancelling, so a command that ignored the result would show
// up as colour 6 or contrast 0.9. The results differ by dialog: the tree dialog's cancel gives
// CommandStepReset, the image dialog's gives CommandStepRepeat.
TEST_F(ChangeFeatureSettingTest, ACancelledDialogLeavesTheDocument)
{
    const int line = AddLine(1);
    const int image = AddImage(0.5f, 0.1f);
    const int steps = UndoSteps();
    Answer([&](CFeatureSettingTreeDialog&) {
        pages[Page::PageGeneral]->Value<GeneralFeatureSetting>().SetColorNo(6);
        return int(IDCANCEL);
    });
    dialogs.result = IDCANCEL;
    // The cast holds because the image dialog is the one setting dialog the service answers in
    // this test.
    dialogs.editSetting = [](FeatureSettingBase& edited) { static_cast<ImageSetting&>(edited).SetContrast(0.9f); };
    EXPECT_EQ(Run(kChangeGeneral, {line}), CommandStepReset);
    EXPECT_EQ(Run(kChangeImage, {image}), CommandStepRepeat);
    EXPECT_EQ(doc.GetFeature(line)->GetColorNo(), 1);
    EXPECT_FLOAT_EQ(Get<Image2dFeature>(image).GetContrast(), 0.5f);
    EXPECT_EQ(UndoSteps(), steps);
}

// --- Images and OLE objects ---------------------------------------------------------------

TEST_F(ChangeFeatureSettingTest, ImagesShowADifferingContrastBlankAndKeepItWhenLeftBlank)
{
    // Contrasts 0.5, 0.5 and 0.7 differ and are shown as FLT_MAX, the blank value for a float,
    // while the common brightness 0.25 is shown as it is.
    const int a = AddImage(0.5f, 0.25f);
    const int b = AddImage(0.5f, 0.25f);
    const int c = AddImage(0.7f, 0.25f);
    const Gdiplus::Image* firstPicture = Get<Image2dFeature>(a).GetImage();
    const int steps = UndoSteps();
    dialogs.result = IDOK;
    // The contrast is left at its blank value, so images a and c keep 0.5 and 0.7 while all three
    // take the new brightness.
    dialogs.editSetting = [](FeatureSettingBase& edited) { static_cast<ImageSetting&>(edited).SetBrightness(0.5f); };
    EXPECT_EQ(Run(kChangeImage, {a, b, c}), CommandStepRepeat);
    EXPECT_EQ(dialogs.imageShown.GetContrast(), FLT_MAX);
    EXPECT_FLOAT_EQ(dialogs.imageShown.GetBrightness(), 0.25f);
    // One preview is asked for although three images are chosen, and it is the picture of the
    // first one.
    ASSERT_EQ(dialogs.previewsAsked.size(), 1u);
    EXPECT_EQ(dialogs.previewsAsked[0], firstPicture);
    EXPECT_FLOAT_EQ(Get<Image2dFeature>(a).GetContrast(), 0.5f);
    EXPECT_FLOAT_EQ(Get<Image2dFeature>(c).GetContrast(), 0.7f);
    for (int id : {a, b, c})
        EXPECT_FLOAT_EQ(Get<Image2dFeature>(id).GetBrightness(), 0.5f) << id;
    // The three images are changed in one undo step.
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// Widths 20 and 30 merge to DBL_MAX, the blank value for a double, and the equal heights to 10.
// The first run is cancelled just to inspect this. The second enters height 12 and leaves the
// width blank, so each object keeps its own width.
TEST_F(ChangeFeatureSettingTest, ObjectsShowTheirMergedSettingAndTakeTheAnswer)
{
    std::vector<int> ids;
    for (double width : {20.0, 30.0}) {
        OleObject2dFeature object;
        object.SetPoint(gp_Pnt2d(3, 4));
        object.SetWidth(width);
        object.SetHeight(10);
        ids.push_back(Add(object));
    }
    dialogs.result = IDCANCEL;
    EXPECT_EQ(Run(kChangeObject, {ids[0], ids[1]}), CommandStepRepeat);
    EXPECT_EQ(dialogs.objectShown.GetWidth(), DBL_MAX);
    EXPECT_DOUBLE_EQ(dialogs.objectShown.GetHeight(), 10.0);

    dialogs.result = IDOK;
    dialogs.editSetting = [](FeatureSettingBase& edited) { static_cast<OleObjectSetting&>(edited).SetHeight(12); };
    EXPECT_EQ(Run(kChangeObject, {ids[0], ids[1]}), CommandStepRepeat);
    EXPECT_DOUBLE_EQ(Get<OleObject2dFeature>(ids[0]).GetWidth(), 20.0);
    EXPECT_DOUBLE_EQ(Get<OleObject2dFeature>(ids[1]).GetWidth(), 30.0);
    EXPECT_DOUBLE_EQ(Get<OleObject2dFeature>(ids[1]).GetHeight(), 12.0);
}

TEST_F(ChangeFeatureSettingTest, TheObjectDialogGetsTheDocumentsTablesAndTheCurrentLayerForOneObject)
{
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        OleObject2dFeature object;
        object.SetPoint(gp_Pnt2d(3 + i, 4));
        object.SetWidth(20);
        object.SetHeight(10);
        ids.push_back(Add(object));
    }
    // The current layer is not the objects' own, so the dialog is seen to get the current one.
    const long current = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
    ASSERT_EQ(doc.SetCurrentLayerID(current, 0), 1);
    ASSERT_NE(doc.GetFeature(ids[0])->GetLayerID(), current);
    dialogs.result = IDCANCEL;
    // One chosen object makes the command pass the document's current layer, whereas two make it
    // pass -1 even though both lie on the same layer.
    const struct {
        const char* name;
        std::initializer_list<int> chosen;
        long layer;
    } cases[] = {
        {"one object", {ids[0]}, current},
        {"two objects", {ids[0], ids[1]}, -1},
    };
    for (const auto& c : cases) {
        // These two are put back before each case, so that a value left by the case before cannot
        // satisfy the checks.
        dialogs.objectLayerAsked = 0;
        dialogs.objectLayersAsked = nullptr;
        EXPECT_EQ(Run(kChangeObject, c.chosen), CommandStepRepeat) << c.name;
        EXPECT_EQ(dialogs.objectColorsAsked, doc.GetColorFeatureTable()) << c.name;
        EXPECT_EQ(dialogs.objectLayersAsked, doc.GetLayerTable()) << c.name;
        EXPECT_EQ(dialogs.objectLayerAsked, c.layer) << c.name;
    }
}

// --- Selection tests ----------------------------------------------------------------------

TEST_F(ChangeFeatureSettingTest, SelectionTestsKeepTheFeatureMenusChangeEntries)
{
    const int line = AddLine(1);
    const int image = AddImage(0.5f, 0.5f);
    OleObject2dFeature object;
    object.SetPoint(gp_Pnt2d(3, 4));
    object.SetWidth(20);
    object.SetHeight(10);
    const int ole = Add(object);
    // Each row's numbers are used twice, as the answer of the selection test and as the number of
    // matching menu entries. The last row shows that a mixed selection enables all three commands.
    const struct {
        const char* name;
        std::vector<int> selected;
        int change, image, object;
    } cases[] = {
        {"empty", {}, 0, 0, 0},
        {"line", {line}, 1, 0, 0},
        {"image", {image}, 0, 1, 0},
        {"object", {ole}, 0, 0, 1},
        {"all", {line, image, ole}, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SelectionGroups groups;
        for (int id : c.selected)
            groups.emplace_back(id, FeatureSelectShapePoint);
        // The cases share one document, so the new selection must replace the former one: after
        // the line, the image alone expects 0 for the general change.
        SelectGroups(doc, groups);
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(420, &doc), c.change) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(428, &doc), c.image) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(429, &doc), c.object) << c.name;
        // The menu is built from the same selection test, so an entry appears exactly where that
        // test answered 1.
        const std::unique_ptr<QMenu> menu =
            BuildFeatureContextMenu([this](int kind) { return CommandBase::CanExecuteWithSelection(kind, &doc); }, 1, 0);
        std::set<UINT> entries;
        // An action without data converts to 0, which matches none of the ids looked up below.
        for (const QAction* action : menu->actions())
            entries.insert(action->data().toUInt());
        // A set counts an id as 0 or 1, so the count can be compared with the expected answer
        // directly.
        EXPECT_EQ(entries.count(kChange), size_t(c.change)) << c.name;
        EXPECT_EQ(entries.count(kChangeImage), size_t(c.image)) << c.name;
        EXPECT_EQ(entries.count(kChangeObject), size_t(c.object)) << c.name;
    }
}

// --- Copy feature settings ------------------------------------------------------------------

class CopyFeatureSettingTest : public ChangeFeatureSettingTest {
protected:
    // Starts the copy, fills the source and the targets and runs the step.
    int Copy(int source, std::initializer_list<int> targets)
    {
        // The source is item 0 and the targets are item 1. Both must be filled before step 1 runs,
        // as that is the step that copies.
        manager->CancelAllCommands();
        EXPECT_EQ(manager->ExecuteCommand(kCopy), 1);
        if (Top() == nullptr)
            return -1;
        Fill(0, {source});
        Fill(1, targets);
        return Top()->Execute(1);
    }
};

// The circle takes colour 1, line type 3 and width 4. The text and the point marker accept nothing
// from a line and keep their colours, without stopping the copy for the circle, and the source
// listed among its own targets is passed over.
TEST_F(CopyFeatureSettingTest, ALineGivesACircleItsLookAndLeavesATextAndAPointMarker)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    line.SetColorNo(1);
    line.SetLineTypeNo(3);
    line.SetLineWidthNo(4);
    const int source = Add(line);
    const int circle = AddCircle(gp_Pnt2d(50, 50), 5);
    const int text = AddText(5);
    PointMarker2dFeature marker;
    marker.SetPoint(gp_Pnt2d(1, 1));
    marker.SetColorNo(7);
    const int point = Add(marker);
    const short textColor = doc.GetFeature(text)->GetColorNo();
    // If the text already had colour 1, the later check that it kept its colour would prove
    // nothing.
    ASSERT_NE(textColor, 1);
    const int steps = UndoSteps();
    EXPECT_EQ(Copy(source, {circle, text, point, source}), CommandStepRepeat);
    const Feature2dBase* copied = doc.GetFeature(circle);
    EXPECT_EQ(copied->GetColorNo(), 1);
    EXPECT_EQ(copied->GetLineTypeNo(), 3);
    EXPECT_EQ(copied->GetLineWidthNo(), 4);
    EXPECT_EQ(doc.GetFeature(text)->GetColorNo(), textColor);
    EXPECT_EQ(doc.GetFeature(point)->GetColorNo(), 7) << "no point-marker setting came from the line";
    EXPECT_EQ(UndoSteps(), steps + 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeature(circle)->GetColorNo(), 0);
}

// A text cannot give its setting to a line, nor a linear dimension to a radius dimension, so both
// return CommandStepReset. A text copied to itself is a valid choice with nothing to do and
// returns CommandStepRepeat. None of the three adds an undo step.
TEST_F(CopyFeatureSettingTest, NoCompatibleTargetResetsWithoutAStep)
{
    const int text = AddText(5);
    const int line = AddLine(1);
    auto linear = shapepropertytest::MakeDimension(FeatureTypeLinearDimension);
    auto radius = shapepropertytest::MakeDimension(FeatureTypeRadiusDimension);
    const int linearId = Add(*linear);
    const int radiusId = Add(*radius);
    const int steps = UndoSteps();
    EXPECT_EQ(Copy(text, {line}), CommandStepReset);
    EXPECT_EQ(Copy(linearId, {radiusId}), CommandStepReset);
    EXPECT_EQ(Copy(text, {text}), CommandStepRepeat) << "the source alone is skipped";
    EXPECT_EQ(UndoSteps(), steps);
}

// Sizes are carried over as they look on the paper: the source's 5 at scale 1:2 looks 2.5 high,
// and that is what the text on the paper receives.
TEST_F(CopyFeatureSettingTest, OnThePaperATextOfAPartDrawingGivesItsPaperSize)
{
    const DrawingFeatureBase* part = AddPart(2, 2);
    const int source = AddText(5, part);
    const int target = AddText(1);
    EXPECT_EQ(Copy(source, {target}), CommandStepRepeat);
    EXPECT_NEAR(TextOf(target).GetTextHeight(), 2.5, 1e-9);
    // Back into the part drawing, the paper's 2.5 stands for 5.
    const int partTarget = AddText(1, part);
    EXPECT_EQ(Copy(target, {partTarget}), CommandStepRepeat);
    EXPECT_NEAR(TextOf(partTarget).GetTextHeight(), 5.0, 1e-9);
}

TEST_F(CopyFeatureSettingTest, StartedOnASelectionTheSelectionIsTheTargetsAndTheSourceIsAskedFirst)
{
    const int source = AddLine(4);
    const int a = AddLine(1);
    const int b = AddLine(2);
    // The selection has to be made before the command starts, because the start is what moves it
    // into item 1.
    SelectGroups(doc, {{a, FeatureSelectShapePoint}, {b, FeatureSelectShapePoint}});
    Start(kCopy);
    ASSERT_NE(Top(), nullptr);
    EXPECT_FALSE(Top()->IsParameterEmpty(1));
    EXPECT_TRUE(Top()->IsParameterEmpty(0));
    // The source at item 0 is still empty, so the command asks for it although the later item is
    // already filled.
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    FeatureParameterItem value;
    value.CopyFrom(Top()->GetParameterItem(0));
    value.SetFeatureID(source);
    // The targets are already there, so giving the source with a final 1 completes the input and
    // runs the copy at once.
    manager->SetParameterValue(0, &value, 1);
    EXPECT_EQ(doc.GetFeature(a)->GetColorNo(), 4);
    EXPECT_EQ(doc.GetFeature(b)->GetColorNo(), 4);
    EXPECT_EQ(Top(), nullptr) << "a command started on a selection runs once";
}

} // namespace
