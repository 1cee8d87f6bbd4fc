// The text, lead and balloon commands: the look of the settings on the current layer, the
// multi-line text asked for at the start, the lead's text position and its extra row, the
// balloon's two placements, previews, and sizes on a part drawing shown on the paper.
#include "DrawCommandTestUtil.h"

#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "CannedDialogService.h"
#include "../KV2Core/FixedTextMeasurer.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "Text2dFeature.h"
#include "TextParameterItem.h"
#include "TextSetting.h"

using namespace drawcommandtest;

namespace {

constexpr UINT kTextId = 33512;
// The paragraph command also makes a Text2dFeature, but it asks for its text in a dialog at the
// start and ends after one placement.
constexpr UINT kParagraphId = 33513;
constexpr UINT kLeadId = 33532;
constexpr UINT kBalloonId = 33542;

// The base is a parameter so that the same helpers serve the tests that set values directly and
// those that replay clicks and keys. Because the base depends on the template argument, its
// members have to be reached through this->.
template <class Base>
class AnnotationTestBase : public Base {
protected:
    AnnotationTestBase()
    {
        // Works on a copy of the document's text setting and stores it back as a whole. Height 7
        // and the font are the values the tests expect to find again in new texts. The checks are
        // EXPECT, because a fatal assertion cannot be used in a constructor.
        TextSetting text(*this->doc.GetTextSetting());
        EXPECT_EQ(text.SetTextHeight(7), 1);
        EXPECT_EQ(text.SetFontName(CStringFromUtf8("ＭＳ 明朝")), 1);
        EXPECT_EQ(this->doc.SetTextSetting(text), 1);
        // A colour of the style that the annotations must not take.
        EXPECT_EQ(this->doc.SetCurrentColorNo(5), 1);
        // Storing the setting and the colour must not count as steps, since the tests compare
        // UndoSteps with exact numbers.
        this->doc.ClearUndoRedoHistory();
    }

    CommandBase* Top() const { return this->manager->GetRunningCommand(); }
    // Collects the item ids in the order in which the rows are shown. Ids and indexes differ: the
    // text command shows 1, 0, 2, so its text row has index 0 but id 1. The helpers below take
    // indexes.
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Top()->GetParameterCount(); ++i)
            ids.push_back(Top()->GetParameterItemId(i));
        return ids;
    }
    const ParameterItemBase* Row(int index) const { return Top()->GetParameterItem(index); }
    int SetText(int index, const char* utf8)
    {
        TextParameterItem item;
        item.SetText(CStringFromUtf8(utf8));
        return this->manager->SetParameterValue(index, &item, 1);
    }
    // Sends the choice through the manager as a new list item. On the lead this can change the set
    // of rows, so indexes behind the choice may no longer hold afterwards.
    int Choice(int index, int selection)
    {
        ListParameterItem item;
        item.SetSelection(selection);
        return this->manager->SetParameterValue(index, &item, 1);
    }
    int AddPoints(int index, const std::vector<gp_Pnt2d>& points)
    {
        // Stops at the first point that is refused; the points before it stay in the list. Adding
        // points does not close the list, which takes FinishInput or Enter.
        for (const gp_Pnt2d& point : points) {
            if (!this->manager->AddPointToPointList(index, point, 0, 0, 0))
                return 0;
        }
        return 1;
    }
    template <class Feature>
    const Feature* Last(FeatureType type) const
    {
        // The type is compared before the cast, so the answer is null both for an empty document
        // and when the newest feature is of another type. Tests therefore assert on the pointer
        // before they read from it.
        const std::vector<int> ids = this->FeatureIds();
        const Feature2dBase* feature = ids.empty() ? nullptr : this->doc.GetFeature(ids.back());
        return feature != nullptr && feature->GetFeatureType() == type ? static_cast<const Feature*>(feature) : nullptr;
    }

    // The expected layout widths rest on this measurer and not on installed fonts: a half-width
    // character counts as half the text height and a full-width one as the whole height.
    FixedTextMeasurer measurer;
};

using AnnotationCommandTest = AnnotationTestBase<DrawCommandTest>;
using AnnotationReplayTest = AnnotationTestBase<PointerReplayTest>;

void ExpectPoint(const gp_Pnt2d& actual, const gp_Pnt2d& expected)
{
    EXPECT_NEAR(actual.X(), expected.X(), 1e-9);
    EXPECT_NEAR(actual.Y(), expected.Y(), 1e-9);
}

// --- Text ------------------------------------------------------------------------------------

TEST_F(AnnotationCommandTest, OneLineTextInTheLookOfTheTextSetting)
{
    ASSERT_EQ(manager->ExecuteCommand(kTextId), 1);
    // The ids 1, 0 and 2 stand at the indexes 0, 1 and 2, which are the text, the angle and the
    // position.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Row(0)->GetName(), CStringFromUtf8("文字列"));
    // The angle has a value from the start, so a text and a position are enough to place
    // something. Without a text there is nothing to preview.
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_TRUE(Preview(gp_Pnt2d(100, 100)).empty());

    ASSERT_EQ(SetText(0, "ABC"), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_FALSE(Preview(gp_Pnt2d(100, 100)).empty());
    ASSERT_EQ(Point(2, 10, 10), 1);

    const auto* text = Last<Text2dFeature>(FeatureTypeText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(text->GetText(), CString("ABC"));
    ExpectPoint(text->GetPoint(), gp_Pnt2d(10, 10));
    EXPECT_EQ(text->GetAngle(), 0);
    EXPECT_EQ(text->GetFontName(), CStringFromUtf8("ＭＳ 明朝"));
    EXPECT_EQ(text->GetTextHeight(), 7);
    EXPECT_EQ(text->GetWrapMode(), 1);
    // Three half-width characters of the deterministic measurer.
    EXPECT_NEAR(text->GetLayoutWidth(), 3 * 0.5 * 7, 1e-9);
    EXPECT_GT(text->GetLayoutHeight(), 0);
    // The colour comes from the text setting, although the fixture has set the document's current
    // colour to 5.
    EXPECT_EQ(text->GetColorNo(), doc.GetTextSetting()->GetColorNo());
    EXPECT_EQ(text->GetLayerID(), layer);
    EXPECT_EQ(UndoSteps(), 1);
    // After placing, the text and the position are cleared for the next text while the command
    // goes on running. The angle is kept, which the next test checks.
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(IsParameterEmpty(2), 1);
    ASSERT_EQ(manager->GetRunningCommandKind(), 110);
}

TEST_F(AnnotationCommandTest, TheAngleStaysForTheNextText)
{
    ASSERT_EQ(manager->ExecuteCommand(kTextId), 1);
    ASSERT_EQ(manager->SetAngleParameter(1, 30), 1);
    ASSERT_EQ(SetText(0, "A"), 1);
    ASSERT_EQ(Point(2, 20, 20), 1);
    const auto* first = Last<Text2dFeature>(FeatureTypeText);
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->GetAngle(), 30, 1e-9);

    // The angle row is not set again for the second text, so the 30 degrees checked below can only
    // be the value left over from the first.
    EXPECT_EQ(IsParameterEmpty(1), 0);
    ASSERT_EQ(SetText(0, "B"), 1);
    ASSERT_EQ(Point(2, 40, 20), 1);
    const auto* second = Last<Text2dFeature>(FeatureTypeText);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetText(), CString("B"));
    EXPECT_NEAR(second->GetAngle(), 30, 1e-9);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(AnnotationCommandTest, ParagraphWithoutATextEndsBeforeItsRowsAreShown)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    for (const char* typed : {"cancel", ""}) {
        // The two rounds are a cancelled dialog and one confirmed with an empty text. Both must
        // make the start fail, leave no running command and never show the rows.
        dialogs.result = std::string(typed) == "cancel" ? IDCANCEL : IDOK;
        dialogs.text = CString();
        bar.calls.clear();
        EXPECT_EQ(manager->ExecuteCommand(kParagraphId), 0) << typed;
        EXPECT_EQ(manager->GetRunningCommand(), nullptr) << typed;
        EXPECT_FALSE(bar.Has("show 111")) << typed;
    }
    // One dialog for each of the two starts: an empty answer is not followed by another question.
    EXPECT_EQ(dialogs.dialogsAsked.size(), 2u);
    EXPECT_TRUE(FeatureIds().empty());
}

TEST_F(AnnotationCommandTest, ParagraphPlacesItsLinesOnceAndEnds)
{
    CannedDialogService dialogs;
    ScopedDialogService scope(&dialogs);
    dialogs.result = IDOK;
    const CString lines = CStringFromUtf8("一行目\r\n二行目");
    dialogs.text = lines;
    ASSERT_EQ(manager->ExecuteCommand(kParagraphId), 1);
    EXPECT_TRUE(bar.Has("show 111"));
    // There is no angle row here, so the position has index 1 and not 2 as in the one-line
    // command.
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 2}));
    EXPECT_FALSE(Preview(gp_Pnt2d(100, 100)).empty());

    ASSERT_EQ(Point(1, 10, 10), 1);
    const auto* text = Last<Text2dFeature>(FeatureTypeText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), lines);
    ExpectPoint(text->GetPoint(), gp_Pnt2d(10, 10));
    EXPECT_EQ(text->GetWrapMode(), 1);
    // Two lines of three full-width characters.
    EXPECT_NEAR(text->GetLayoutWidth(), 3 * 7, 1e-9);
    // The width checked above is that of one line, 3 × 7 = 21: the line break does not add to it,
    // and the two lines are not summed.
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(manager->GetRunningCommand(), nullptr);
}

// --- Lead ------------------------------------------------------------------------------------

TEST_F(AnnotationReplayTest, LeadWithoutTextEndsAtItsLastPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(Row(0)->IsOptional(), 1);
    // The point list, whose own item id is 1, names itself as the source of the base point, so
    // each further point is taken relative to the points already in the list.
    EXPECT_EQ(Row(2)->GetBasePointItemId(), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    // Enter leaves the text out, and Enter again passes the text position on to the points.
    PressEnter();
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    PressEnter();
    EXPECT_EQ(Top()->GetCurrentParameter(), 2);

    Click(10, 10);
    Click(50, 30);
    EXPECT_TRUE(FeatureIds().empty());
    // Enter is what completes the lead. The two clicks alone add nothing, because the list could
    // still take more points.
    PressEnter();
    const auto* lead = Last<Lead2dFeature>(FeatureTypeLead);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_TRUE(lead->GetText().IsEmpty());
    ASSERT_EQ(lead->GetPointSize(), 2);
    ExpectPoint(lead->GetPoint(0), gp_Pnt2d(10, 10));
    ExpectPoint(lead->GetPoint(1), gp_Pnt2d(50, 30));
    // Without a free position the text point falls on the last point of the leader.
    ExpectPoint(lead->GetTextPoint(), gp_Pnt2d(50, 30));
    EXPECT_EQ(lead->GetTextPosFreeMode(), 0);
    EXPECT_EQ(lead->GetLayerID(), layer);
    EXPECT_NE(lead->GetColorNo(), 5);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(AnnotationCommandTest, FreeTextPositionAddsItsRowAndTheTextGoesThere)
{
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    // The second choice adds a fourth row with id 3 for the text's own position. It is this row,
    // and no longer the point list, that completes the lead.
    ASSERT_EQ(Choice(1, 1), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(Row(3)->GetName(), CStringFromUtf8("文字の配置点"));
    EXPECT_TRUE(Row(3)->GetDescription().IsEmpty());

    ASSERT_EQ(SetText(0, "A"), 1);
    ASSERT_EQ(AddPoints(2, {{10, 10}, {50, 30}}), 1);
    // The points were set by index and not clicked, so the list is made the current row before its
    // input is finished. Finishing it adds nothing yet, because the position of the text is still
    // open.
    ASSERT_EQ(manager->SelectParameter(2), 1);
    ASSERT_EQ(manager->FinishInput(), 1);
    EXPECT_TRUE(FeatureIds().empty());
    ASSERT_EQ(Point(3, 80, 80), 1);
    const auto* lead = Last<Lead2dFeature>(FeatureTypeLead);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->GetText(), CString("A"));
    EXPECT_EQ(lead->GetTextPosFreeMode(), 1);
    ExpectPoint(lead->GetTextPoint(), gp_Pnt2d(80, 80));

    // The choice and its row come back at the next start; the first choice drops the row.
    manager->EndCommand();
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 2, 1, 3}));
    ASSERT_EQ(Choice(1, 0), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(bar.Has("remove 3"));
}

TEST_F(AnnotationCommandTest, LeadOfOnePointIsRefused)
{
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    ASSERT_EQ(AddPoints(2, {{10, 10}}), 1);
    // The answer of Execute differs before and after the list is finished, 2 and then 3, but in
    // neither case may a feature or an undo step appear.
    EXPECT_EQ(Top()->Execute(2), 2);
    ASSERT_EQ(manager->SelectParameter(2), 1);
    EXPECT_EQ(manager->FinishInput(), 0);
    EXPECT_EQ(Top()->Execute(2), 3);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(AnnotationCommandTest, LeadPreviewRunsFromThePointsToTheCursor)
{
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 100)).empty());
    ASSERT_EQ(AddPoints(2, {{50, 150}}), 1);
    std::vector<QPoint> drawn = Preview(gp_Pnt2d(250, 150));
    ASSERT_FALSE(drawn.empty());
    // The leader reaches the cursor.
    const QPoint cursor = Client(gp_Pnt2d(250, 150));
    // Starts above any distance that can occur on the screen, so the first drawn point replaces
    // it. The test asks only that some drawn point comes within 2 pixels of the cursor, which
    // leaves the shape of the arrow open.
    double nearest = 1e9;
    for (const QPoint& p : drawn)
        nearest = std::min(nearest, std::hypot(p.x() - cursor.x(), p.y() - cursor.y()));
    EXPECT_LE(nearest, 2.0);
}

// --- Balloon ---------------------------------------------------------------------------------

TEST_F(AnnotationCommandTest, BalloonAtOnePointOrAtTheEndOfALeader)
{
    ASSERT_EQ(manager->ExecuteCommand(kBalloonId), 1);
    EXPECT_EQ(RowIds(), (std::vector<int>{0, 1}));
    // Row 1 offers two ways of placing: item 0 takes the points of a leader, item 1 a single
    // point. The single point completes the balloon at once, the leader waits until its input is
    // finished.
    ASSERT_EQ(Top()->GetParameter(1)->GetItemCount(), 2);
    EXPECT_EQ(Top()->GetParameter(1)->GetItem(1)->GetName(), CStringFromUtf8("配置点"));

    ASSERT_EQ(SetText(0, "1"), 1);
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Point(1, 30, 30), 1);
    const auto* single = Last<Balloon2dFeature>(FeatureTypeBalloon);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetText(), CString("1"));
    ASSERT_EQ(single->GetLeadPointSize(), 1);
    ExpectPoint(single->GetLeadPoint(0), gp_Pnt2d(30, 30));
    EXPECT_EQ(single->GetLayerID(), layer);
    EXPECT_NE(single->GetColorNo(), 5);

    ASSERT_EQ(manager->SelectParameterItem(1, 0), 1);
    ASSERT_EQ(SetText(0, "2"), 1);
    ASSERT_EQ(AddPoints(1, {{100, 100}, {140, 120}}), 1);
    // Still the one balloon from before: the points and the text are there, but the leader's list
    // is open.
    EXPECT_EQ(FeatureIds().size(), 1u);
    ASSERT_EQ(manager->FinishInput(), 1);
    const auto* led = Last<Balloon2dFeature>(FeatureTypeBalloon);
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->GetText(), CString("2"));
    EXPECT_EQ(led->GetLeadPointSize(), 2);
    EXPECT_EQ(FeatureIds().size(), 2u);
    EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(AnnotationCommandTest, BalloonWaitsForItsTextAndPreviewsWithoutIt)
{
    ASSERT_EQ(manager->ExecuteCommand(kBalloonId), 1);
    // The outline of the balloon about the cursor, nothing inside it.
    const double radius = doc.GetBalloonSetting()->GetSize() / 2;
    const QPoint cursor = Client(gp_Pnt2d(100, 100));
    const std::vector<QPoint> outline = Preview(gp_Pnt2d(100, 100));
    ASSERT_FALSE(outline.empty());
    for (const QPoint& p : outline)
        EXPECT_NEAR(std::hypot(p.x() - cursor.x(), p.y() - cursor.y()), radius, 1.5) << p.x() << ", " << p.y();
    ASSERT_EQ(manager->SelectParameterItem(1, 1), 1);
    ASSERT_EQ(Point(1, 30, 30), 1);
    EXPECT_TRUE(FeatureIds().empty());
    // The position is kept while the text is missing. It is then the text, given last, that
    // completes the balloon, so the order of the two inputs is free.
    EXPECT_EQ(IsParameterEmpty(1), 0);
    EXPECT_FALSE(Preview(gp_Pnt2d(100, 100)).empty());

    ASSERT_EQ(SetText(0, "7"), 1);
    const auto* balloon = Last<Balloon2dFeature>(FeatureTypeBalloon);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetText(), CString("7"));
    ExpectPoint(balloon->GetLeadPoint(0), gp_Pnt2d(30, 30));
}

// --- Sizes on a part drawing shown on the paper ----------------------------------------------

struct ScaleCase {
    // The denominators set the drawing's scale in X and in Y. The factor is what the sizes of the
    // settings are multiplied by when they are stored: 2 for a drawing at half scale, but 1 when
    // the two directions differ.
    const char* name;
    double denominatorX;
    double denominatorY;
    double factor;
};

class AnnotationScaleTest : public AnnotationCommandTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override
    {
        const ScaleCase& c = GetParam();
        auto* part = new commandtest::TestPart;
        part->SetDrawingName("P");
        ASSERT_EQ(part->SetScale(1, c.denominatorX, 1, 1, c.denominatorY), 1);
        part->SetOrigin(gp_Pnt2d(100, 50));
        const int partId = doc.AddDrawingFeature(part);
        ASSERT_NE(partId, -1);
        // The drawing is fetched again by its id, so that the document and the view are both given
        // the one the document holds. Both have to be told which drawing is active.
        const DrawingFeatureBase* placed = doc.GetDrawingFeatureByID(partId);
        ASSERT_NE(placed, nullptr);
        ASSERT_EQ(doc.ActivateDrawingFeature(placed, 0), 1);
        view->SetActiveDrawingFeature(placed);
    }
};

TEST_P(AnnotationScaleTest, SizesShowOnThePaperAtTheSettingsSize)
{
    const double factor = GetParam().factor;
    ASSERT_EQ(manager->ExecuteCommand(kTextId), 1);
    ASSERT_EQ(SetText(0, "A"), 1);
    ASSERT_EQ(Point(2, 10, 10), 1);
    const auto* text = Last<Text2dFeature>(FeatureTypeText);
    ASSERT_NE(text, nullptr);
    // Sizes are multiplied and positions are not. At half scale the height 7 is stored as 14,
    // which shows as 7 on the paper, while the point stays at (10, 10) in the drawing's own
    // coordinates.
    EXPECT_NEAR(text->GetTextHeight(), 7 * factor, 1e-9);
    ExpectPoint(text->GetPoint(), gp_Pnt2d(10, 10));

    // The lead and the balloon have fonts of their own in their settings, so the expected heights
    // are read from there and not from the height of 7 set by the fixture.
    TextSetting leadFont;
    doc.GetLeadSetting()->GetTextFont(leadFont);
    ASSERT_EQ(manager->ExecuteCommand(kLeadId), 1);
    ASSERT_EQ(SetText(0, "B"), 1);
    ASSERT_EQ(AddPoints(2, {{10, 10}, {40, 30}}), 1);
    ASSERT_EQ(manager->FinishInput(), 1);
    const auto* lead = Last<Lead2dFeature>(FeatureTypeLead);
    ASSERT_NE(lead, nullptr);
    EXPECT_NEAR(lead->GetTextHeight(), leadFont.GetTextHeight() * factor, 1e-9);
    EXPECT_NEAR(lead->GetArrowSize(), doc.GetLeadSetting()->GetSize() * factor, 1e-9);
    ExpectPoint(lead->GetPoint(1), gp_Pnt2d(40, 30));

    TextSetting balloonFont;
    doc.GetBalloonSetting()->GetTextFont(balloonFont);
    ASSERT_EQ(manager->ExecuteCommand(kBalloonId), 1);
    ASSERT_EQ(SetText(0, "1"), 1);
    ASSERT_EQ(AddPoints(1, {{10, 10}, {40, 30}}), 1);
    ASSERT_EQ(manager->FinishInput(), 1);
    const auto* balloon = Last<Balloon2dFeature>(FeatureTypeBalloon);
    ASSERT_NE(balloon, nullptr);
    EXPECT_NEAR(balloon->GetTextFeature().GetTextHeight(), balloonFont.GetTextHeight() * factor, 1e-9);
    EXPECT_NEAR(balloon->GetArrowSize(), doc.GetBalloonSetting()->GetLeadArrowSize() * factor, 1e-9);
    EXPECT_NEAR(balloon->GetBalloonSize(), doc.GetBalloonSetting()->GetSize() * factor, 1e-9);
}

// With the denominators 2 and 4 no single factor could undo both directions, and the sizes are
// expected unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, AnnotationScaleTest,
    ::testing::Values(ScaleCase{"Half", 2, 2, 2}, ScaleCase{"HalfByQuarter", 2, 4, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

} // namespace
