// The cut-move, cut-copy, mirror-move and mirror-copy commands replayed through the command
// manager over a real document and view: clicks and typed values, then the drawing and the
// undo history.
#include "DrawCommandTestUtil.h"

#include "Arc2dFeature.h"
#include "CannedDialogService.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "LinearDimension2dFeature.h"
#include "SelectionFilter.h"
#include "Text2dFeature.h"

#include <initializer_list>

using namespace drawcommandtest;

namespace {

enum : UINT {
    kCutMoveId = 33730,
    kMirrorMoveId = 33731,
    kCutCopyId = 33735,
    kMirrorCopyId = 33736,
};

// The items of the cut commands, by index.
enum : int {
    // Indices for Text and IsParameterEmpty. Clicks fill the range, the base and the place in this
    // order; scale and angle are passed over and take typed text, so the click after the base
    // point goes to item 5.
    kRangeStart = 0,
    kRangeEnd = 1,
    kBase = 2,
    kScale = 3,
    kAngle = 4,
    kPlace = 5,
};

class CutMirrorCommandTest : public EditCommandFixture<PointerReplayTest> {
protected:
    // Range, base point and placement point of a cut command, as clicks.
    void Cut(const gp_Pnt2d& a, const gp_Pnt2d& b, const gp_Pnt2d& base, const gp_Pnt2d& place)
    {
        // The order gives the clicks their meaning, and the last one carries out the step. The
        // shift is place minus base, so base 0,0 and place 0,5 move the inside parts up by 5.
        Click(a);
        Click(b);
        Click(base);
        Click(place);
    }
    // Layer, colour, line type and width are all set, so that ExpectStyled can tell whether a
    // piece or a copy took them over from its source.
    int AddStyledLine(const gp_Pnt2d& a, const gp_Pnt2d& b)
    {
        Line2dFeature line;
        line.SetPoint(a, b);
        line.SetLayerID(styleLayer);
        line.SetColorNo(5);
        line.SetLineTypeNo(2);
        line.SetLineWidthNo(1);
        return doc.AddFeature(&line, paper, 0);
    }
    void ExpectStyled(const Feature2dBase* feature) const
    {
        ASSERT_NE(feature, nullptr);
        EXPECT_EQ(feature->GetLayerID(), styleLayer);
        EXPECT_EQ(feature->GetColorNo(), 5);
        EXPECT_EQ(feature->GetLineTypeNo(), 2);
        EXPECT_EQ(feature->GetLineWidthNo(), 1);
    }
    std::vector<const Feature2dBase*> Features() const
    {
        std::vector<const Feature2dBase*> features;
        for (int id : FeatureIds())
            features.push_back(doc.GetFeature(id));
        return features;
    }
    // The document's selection filter on, letting only circles through.
    void FilterToCircles()
    {
        SelectionFeatureFilter types;
        types.SetFeatureFilter(SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeCircle));
        SelectionFilter filter;
        filter.SetFeatureFilter(types);
        // The mode is switched on in the filter and in the document as well. The assertion at the
        // end makes sure that the command manager sees an active filter, as otherwise the test
        // would run unfiltered.
        filter.SetSelectionFilterMode(1);
        doc.SetSelectionFilter(&filter);
        doc.SetSelectionFilterMode(1);
        ASSERT_NE(manager->GetActiveSelectionFilter(), nullptr);
    }

    // Initialised after the base fixture is constructed, so the document already exists when the
    // layer is added.
    long styleLayer = doc.AddLayer(-1, "B", LayerFeatureStateEditable);
};

const Line2dFeature* AsLine(const Feature2dBase* feature)
{
    return feature != nullptr && feature->GetFeatureType() == FeatureTypeLine ? static_cast<const Line2dFeature*>(feature) : nullptr;
}

} // namespace

// --- Cut-move ------------------------------------------------------------------------------

TEST_F(CutMirrorCommandTest, CutMoveSplitsALineAtTheRangeAndMovesTheInsidePartInOneStep)
{
    // The range spans x from 4 to 12 and the line ends at 10: the part from 0 to 4 stays, the part
    // from 4 to 10 moves up by 5.
    const int line = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Start(kCutMoveId);
    Cut({4, -1}, {12, 1}, {0, 0}, {0, 5});

    EXPECT_EQ(doc.GetFeature(line), nullptr) << "the source is gone";
    const std::vector<const Feature2dBase*> features = Features();
    ASSERT_EQ(features.size(), 2u);
    ExpectLine(features[0], gp_Pnt2d(0, 0), gp_Pnt2d(4, 0));
    ExpectLine(features[1], gp_Pnt2d(4, 5), gp_Pnt2d(10, 5));
    for (const Feature2dBase* feature : features)
        ExpectStyled(feature);
    // Removing the source and adding two pieces has to be a single step; one undo then restores
    // the line under its former id.
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds(), std::vector<int>{line});
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(CutMirrorCommandTest, ALineWhollyInsideMovesUnderItsOwnRecord)
{
    const int line = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Start(kCutMoveId);
    Cut({-1, -1}, {12, 1}, {0, 0}, {0, 5});
    EXPECT_EQ(FeatureIds(), std::vector<int>{line});
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(0, 5), gp_Pnt2d(10, 5));
    ExpectStyled(doc.GetFeature(line));
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(CutMirrorCommandTest, ACircleCrossingTheBorderLeavesItsOutsideArcAndMovesItsInsideArc)
{
    // The range border x = 0 passes through the centre and cuts the circle at 0,5 and 0,-5, which
    // gives two arcs of 180 degrees.
    const int circle = AddCircle(gp_Pnt2d(0, 0), 5);
    Start(kCutMoveId);
    // The right half lies inside; it moves up by 20.
    Cut({0, -10}, {10, 10}, {0, 0}, {0, 20});
    EXPECT_EQ(doc.GetFeature(circle), nullptr);
    const std::vector<const Feature2dBase*> features = Features();
    ASSERT_EQ(features.size(), 2u);
    for (const Feature2dBase* feature : features) {
        ASSERT_EQ(feature->GetFeatureType(), FeatureTypeArc);
        const auto* arc = static_cast<const Arc2dFeature*>(feature);
        EXPECT_NEAR(arc->GetRadius(), 5, 1e-9);
        // Both halves; the moved one is the right half.
        const double span = std::fmod(arc->GetEndAngle() - arc->GetStartAngle() + 720.0, 360.0);
        EXPECT_NEAR(span, 180, 1e-6);
        const bool moved = arc->GetCenterPoint().IsEqual(gp_Pnt2d(0, 20), 1e-9);
        EXPECT_TRUE(moved || arc->GetCenterPoint().IsEqual(gp_Pnt2d(0, 0), 1e-9));
        // The direction from the centre to the middle of the arc tells the halves apart: 270 + 90
        // = 360 has cosine 1 for the right half, 90 + 90 = 180 has cosine -1 for the left one.
        const double mid = (arc->GetStartAngle() + span / 2) * M_PI / 180.0;
        EXPECT_EQ(std::cos(mid) > 0, moved) << "the inside half moves";
    }
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(CutMirrorCommandTest, TextsAndDimensionsInTheRangeStay)
{
    Text2dFeature text;
    text.SetText("AB");
    text.SetPoint(gp_Pnt2d(2, 2));
    text.SetLayerID(layer);
    const int textId = doc.AddFeature(&text, paper, 0);
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(1, 1),
        gp_Pnt2d(4, 1), 1, 90, 0, 0, "", 0, gp_Pnt2d(2.5, 2), 0, nullptr, 0));
    ASSERT_NE(dimension, nullptr);
    dimension->SetLayerID(layer);
    const int dimensionId = doc.AddFeature(dimension.get(), paper, 0);
    const int line = AddLine(gp_Pnt2d(1, 5), gp_Pnt2d(3, 5));
    const Feature2dBase* textBefore = doc.GetFeature(textId);
    const Feature2dBase* dimensionBefore = doc.GetFeature(dimensionId);

    Start(kCutMoveId);
    Cut({0, 0}, {10, 10}, {0, 0}, {100, 0});
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(101, 5), gp_Pnt2d(103, 5));
    EXPECT_EQ(doc.GetFeature(textId), textBefore);
    EXPECT_EQ(doc.GetFeature(dimensionId), dimensionBefore);
}

// A crossing curve whose piece the document cannot take keeps the source whole: no part of it
// is lost, and its pieces already stored are taken out again, in the same step.
TEST_F(CutMirrorCommandTest, ACrossingCurveWithARefusedPieceStaysWhole)
{
    // Scaled by 1e-7 across, the inside half-unit piece of the first line collapses; the
    // second line's inside piece is long enough.
    const int shortPiece = AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int other = AddLine(gp_Pnt2d(0, 2), gp_Pnt2d(20, 2));
    Start(kCutMoveId);
    // The range starts at x 9.5, so the inside pieces are 0.5 and 10.5 long. The factor 1e-7 turns
    // them into 5e-8, which is refused, and 1.05e-6, which is kept.
    Click(9.5, -1);
    Click(30, 3);
    Click(0, 0);
    // The two numbers are the factors across and up. They have to be typed before the last click,
    // because that click carries out the step.
    ASSERT_EQ(Text(kScale, "0.0000001, 1"), 1);
    Click(0, 0);

    ASSERT_NE(Top(), nullptr) << "the step reports success";
    ExpectLine(doc.GetFeature(shortPiece), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(doc.GetFeature(other), nullptr);
    int onPaper = 0;
    for (const Feature2dBase* feature : Features()) {
        const Line2dFeature* l = AsLine(feature);
        ASSERT_NE(l, nullptr);
        if (l == doc.GetFeature(shortPiece))
            continue;
        ++onPaper;
        // With factor 1 upwards and no shift, the second line's pieces remain at y 2, while a
        // leftover piece of the first line would lie at y 0.
        EXPECT_NEAR(l->GetStartPoint().Y(), 2, 1e-9) << "only the other line's pieces are new";
    }
    EXPECT_EQ(onPaper, 2);
    EXPECT_EQ(UndoSteps(), 1);
}

// --- Cut-copy ------------------------------------------------------------------------------

TEST_F(CutMirrorCommandTest, CutCopyAddsCopiesAndWaitsForTheNextRangeKeepingScaleAndAngle)
{
    const int line = AddStyledLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    const int circle = AddCircle(gp_Pnt2d(5, 5), 1);
    Start(kCutCopyId);
    Click(-1, -1);
    Click(12, 8);
    Click(0, 0);
    ASSERT_EQ(Text(kScale, "2"), 1);
    ASSERT_EQ(Text(kAngle, "90"), 1);
    Click(100, 100);

    ASSERT_NE(Top(), nullptr);
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 4u);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    // Scale and rotation act about the base point before the shift: the end 10,0 becomes 20,0,
    // then 0,20 after the quarter turn, and 100,120 at the place. The circle's centre goes from
    // 5,5 over 10,10 and -10,10 to 90,110.
    ExpectLine(doc.GetFeature(ids[2]), gp_Pnt2d(100, 100), gp_Pnt2d(100, 120));
    ExpectStyled(doc.GetFeature(ids[2]));
    ASSERT_NE(doc.GetFeature(circle), nullptr);
    ASSERT_EQ(doc.GetFeatureType(ids[3]), FeatureTypeCircle);
    EXPECT_TRUE(static_cast<const Circle2dFeature*>(doc.GetFeature(ids[3]))->GetCenterPoint().IsEqual(gp_Pnt2d(90, 110), 1e-9));
    // Range, base and place are emptied for the next cut, while scale 2 and angle 90 stay.
    const int empty[] = {1, 1, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IsParameterEmpty(i), empty[i]) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), kRangeStart);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(CutMirrorCommandTest, ARangeThatCatchesNothingKeepsEveryInputAndRecordsNothing)
{
    AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Start(kCutCopyId);
    Cut({50, 50}, {60, 60}, {0, 0}, {0, 5});
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->Execute(-1), CommandStepContinue);
    // All six items are still filled, the scale and the angle too, although nothing was typed for
    // them here.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 0) << i;
    EXPECT_EQ(FeatureIds().size(), 1u);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(CutMirrorCommandTest, TheSelectionFilterActsOnTheStepNotOnThePreview)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    FilterToCircles();
    Start(kCutCopyId);
    Click(90, 90);
    Click(150, 110);
    Click(100, 100);
    // The line is drawn at the cursor although the filter lets only circles through. The shift is
    // 200,150 minus 100,100, which takes the end 140,100 to 240,150.
    ExpectSegment(Preview(gp_Pnt2d(200, 150)), gp_Pnt2d(200, 150), gp_Pnt2d(240, 150));
    Click(200, 150);
    EXPECT_EQ(FeatureIds(), std::vector<int>{line});
    EXPECT_EQ(IsParameterEmpty(kPlace), 0) << "the range caught nothing";
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(CutMirrorCommandTest, OneRangePointDrawsTheRectangleToTheCursor)
{
    AddLine(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    Start(kCutMoveId);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    Click(100, 100);
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(200, 150));
    ASSERT_FALSE(drawn.empty());
    const QPoint a = Client(gp_Pnt2d(100, 100)), b = Client(gp_Pnt2d(200, 150));
    // The client axes need not run the same way as those of the drawing, so the sides are sorted
    // out of the two converted corners.
    const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    bool corners[4] = {};
    for (const QPoint& p : drawn) {
        // One pixel of slack allows for rounding. Points off the sides fail here, and the corner
        // flags then require that each of the four corners was reached, which a single diagonal or
        // edge would not do.
        const bool onSide = std::abs(p.x() - left) <= 1 || std::abs(p.x() - right) <= 1 || std::abs(p.y() - top) <= 1 ||
            std::abs(p.y() - bottom) <= 1;
        EXPECT_TRUE(onSide) << p.x() << ", " << p.y();
        const QPoint c[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int k = 0; k < 4; ++k)
            corners[k] |= std::abs(p.x() - c[k].x()) <= 1 && std::abs(p.y() - c[k].y()) <= 1;
    }
    for (bool corner : corners)
        EXPECT_TRUE(corner);
}

TEST_F(CutMirrorCommandTest, TheDragShowsTheInsidePartsScaledAndTurnedAtTheCursor)
{
    // The range begins at x 100, so the inside part runs from 100 to 140 and starts at the base
    // point. It hangs at the cursor with its length of 40, first to the right and, with angle 90,
    // upwards to 200,190.
    AddLine(gp_Pnt2d(60, 100), gp_Pnt2d(140, 100));
    Start(kCutMoveId);
    Click(100, 90);
    Click(150, 110);
    Click(100, 100);
    ExpectSegment(Preview(gp_Pnt2d(200, 150)), gp_Pnt2d(200, 150), gp_Pnt2d(240, 150));
    ASSERT_EQ(Text(kAngle, "90"), 1);
    ExpectSegment(Preview(gp_Pnt2d(200, 150)), gp_Pnt2d(200, 150), gp_Pnt2d(200, 190));
}

// --- Mirror --------------------------------------------------------------------------------

TEST_F(CutMirrorCommandTest, MirrorMoveReplacesATextByANewOneAndUndoRestoresTheOld)
{
    Text2dFeature text;
    text.SetText("AB");
    text.SetPoint(gp_Pnt2d(10, 0));
    text.SetLayerID(layer);
    const int source = doc.AddFeature(&text, paper, 0);
    Start(kMirrorMoveId);
    // The mirror commands have three items: 0 is the chosen features, 1 the start of the axis and
    // 2 its end. The two clicks fill 1 and 2 and make x = 0 the axis.
    ASSERT_EQ(Choose({source}), 1);
    Click(0, 0);
    Click(0, 10);

    EXPECT_EQ(doc.GetFeature(source), nullptr);
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 1u);
    // The image of a text is a new record and the source is removed, in contrast to a line that
    // the cut command moves whole under its own id.
    EXPECT_NE(ids[0], source);
    ASSERT_EQ(doc.GetFeatureType(ids[0]), FeatureTypeText);
    const auto* image = static_cast<const Text2dFeature*>(doc.GetFeature(ids[0]));
    EXPECT_EQ(image->GetText(), CString("AB"));
    EXPECT_LT(image->GetPoint().X(), 0) << "on the other side of the axis";
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds(), std::vector<int>{source});
    EXPECT_TRUE(static_cast<const Text2dFeature*>(doc.GetFeature(source))->GetPoint().IsEqual(gp_Pnt2d(10, 0), 1e-9));
}

TEST_F(CutMirrorCommandTest, MirrorCopyKeepsTheSourceAndEmptiesItsInputs)
{
    const int line = AddStyledLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 5));
    Start(kMirrorCopyId);
    ASSERT_EQ(Choose({line}), 1);
    Click(0, 0);
    // Typed relative to the axis start.
    ASSERT_EQ(Text(2, "@0, 10"), 1);

    // The axis start 0,0 and the typed offset 0,10 make x = 0 the axis, so x changes its sign and
    // y stays: 20,5 goes to -20,5.
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 2u);
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(10, 0), gp_Pnt2d(20, 5));
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(-10, 0), gp_Pnt2d(-20, 5));
    ExpectStyled(doc.GetFeature(ids[1]));
    ASSERT_NE(Top(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
}

TEST_F(CutMirrorCommandTest, TheMirrorPreviewIsOnlyTheAxisFromItsGivenPoint)
{
    const int line = AddLine(gp_Pnt2d(100, 100), gp_Pnt2d(140, 100));
    Start(kMirrorCopyId);
    ASSERT_EQ(Choose({line}), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty()) << "no feature preview";
    Click(50, 50);
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(200, 150));
    ExpectSegment(drawn, gp_Pnt2d(50, 50), gp_Pnt2d(200, 150));
}

// An axis without direction on the paper changes nothing; a feature whose drawing shrinks the
// axis below the tolerance is left alone instead of taking another feature's mirror.
TEST_F(CutMirrorCommandTest, AnAxisTooShortToHaveADirectionMirrorsNothing)
{
    const int line = AddLine(gp_Pnt2d(10, 0), gp_Pnt2d(20, 0));
    for (const UINT id : {kMirrorMoveId, kMirrorCopyId}) {
        SCOPED_TRACE(id);
        Start(id);
        ASSERT_EQ(Choose({line}), 1);
        ASSERT_EQ(Point(1, 0, 0), 1);
        // The axis end is 5e-8 away from its start, too short to give a direction, so the point is
        // refused and the command stays active.
        EXPECT_EQ(Point(2, 0, 5e-8), 0) << "refused with 3";
        ASSERT_NE(Top(), nullptr) << "3, not 0";
        EXPECT_EQ(FeatureIds(), std::vector<int>{line});
        EXPECT_EQ(UndoSteps(), 0);
        // The command is still waiting with its selection and axis start, so it is cancelled
        // before the next round begins.
        manager->CancelAllCommands();
    }

    const DrawingFeatureBase* part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Small"));
    ASSERT_NE(part, nullptr);
    // The part is drawn at 1000 to 1: its line from 0.01 to 0.02 appears as 10 to 20, and a paper
    // axis of 1e-5 is just 1e-8 long there, below the 5e-8 refused above.
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1000, 1, 0, 1000, 1, 0), 1);
    const int partLine = AddLine(gp_Pnt2d(0.01, 0), gp_Pnt2d(0.02, 0), part);
    const Feature2dBase* partBefore = doc.GetFeature(partLine);
    Start(kMirrorCopyId);
    ASSERT_EQ(Choose({line, partLine}), 1);
    ASSERT_EQ(Point(1, 0, 0), 1);
    ASSERT_EQ(Point(2, 0, 1e-5), 1);
    EXPECT_EQ(FeatureIds(part), std::vector<int>{partLine});
    EXPECT_EQ(doc.GetFeature(partLine), partBefore);
    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 2u);
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(-10, 0), gp_Pnt2d(-20, 0));
}

// A line on a layer that is only displayed: the move never takes it; the copy takes it when
// the selection option lets displayed features be chosen.
TEST_F(CutMirrorCommandTest, DisplayedLayersServeTheCopyOnlyUnderTheSelectionOption)
{
    const long shown = doc.AddLayer(-1, "C", LayerFeatureStateDisplayOnly);
    Line2dFeature source;
    source.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    source.SetLayerID(shown);
    const int line = doc.AddFeature(&source, paper, 0);
    ASSERT_GT(line, 0);
    const struct {
        UINT id;
        // Value of SelectionDisplayStateMode; 1 lets displayed features be chosen, 0 does not. The
        // move is tried with 1, the setting most favourable to it, and still may not take the
        // line.
        int option;
        size_t features; // afterwards
    } cases[] = {
        {kCutMoveId, 1, 1},
        {kCutCopyId, 0, 1},
        {kCutCopyId, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " option " << c.option);
        options.values["SelectionDisplayStateMode"] = c.option;
        Start(c.id);
        Cut({-1, -1}, {12, 1}, {0, 0}, {0, 5});
        EXPECT_EQ(FeatureIds().size(), c.features);
        // The source has to remain in place in all three cases: a copy leaves it alone, and a move
        // that may not take it must not touch it.
        ExpectLine(doc.GetFeature(line), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        manager->CancelAllCommands();
    }
}
