/*
 * Exercises the trimming of curves where other features or a fence cross them. A test stores its
 * target and cutters in the document, calls Trim or Fence, and reads the answer from one
 * FeatureTrimming object: IDs of features that vanish completely, and IDs of features replaced by
 * a list of pieces. Trimming only reports; the target stays in the document, which is why a test
 * can trim it several times. Results belong to the latest call, so they are read before the next
 * one.
 */
#include "Arc2dFeature.h"
#include "BezierCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "ConvertFeatureToGeom2d.h"
#include "CurveTestUtil.h"
#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "FeatureTrimming.h"
#include "GroupComponentTestUtil.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "MfcTestUtil.h"
#include "Polyline2dFeature.h"
#include "SelectionFilter.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using docfeaturetest::DocumentFeatureFixture;

namespace {

constexpr double kTol = 1e-6;

void ExpectPoint(const gp_Pnt2d& p, double x, double y)
{
    EXPECT_NEAR(p.X(), x, kTol);
    EXPECT_NEAR(p.Y(), y, kTol);
}

// A line between two points, either way round.
void ExpectLine(const Feature2dBase* feature, gp_Pnt2d a, gp_Pnt2d b)
{
    // A null feature and one of another class both end as nullptr here, so the check below covers
    // a missing piece as well as a wrong type.
    const auto* line = dynamic_cast<const Line2dFeature*>(feature);
    ASSERT_NE(line, nullptr);
    const gp_Pnt2d s = line->GetStartPoint();
    const gp_Pnt2d e = line->GetEndPoint();
    const bool forward = s.Distance(a) < kTol && e.Distance(b) < kTol;
    const bool backward = s.Distance(b) < kTol && e.Distance(a) < kTol;
    EXPECT_TRUE(forward || backward) << "(" << s.X() << ", " << s.Y() << ") - (" << e.X() << ", " << e.Y() << ")";
}

// Overrides CopyObject so that a copy has this class again; the new object passes to the caller as
// a raw pointer.
class Bezier : public BezierCurve2dFeature {
public:
    Feature2dBase* CopyObject(WORD flags) const override
    {
        auto* copy = new Bezier;
        copy->Copy(this, flags);
        return copy;
    }
};

class FeatureTrimmingTest : public DocumentFeatureFixture {
protected:
    // Trim and Fence both hand over the view, so it needs the document and a drawing before the
    // first call. The paper is set as the active drawing too; the fence test on a part drawing
    // replaces that setting.
    FeatureTrimmingTest()
        : view(nullptr)
    {
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(paper);
        view.SetActiveDrawingFeature(paper);
    }

    // The layer is set before adding, so it is part of what the document receives. Without a
    // drawing the feature goes on the paper. The check is an EXPECT because gtest's fatal ASSERT
    // macros cannot be used in a function that returns a value.
    int Add(Feature2dBase& feature, long layer, const DrawingFeatureBase* drawing = nullptr)
    {
        feature.SetLayerID(layer);
        const int id = doc.AddFeature(&feature, drawing ? drawing : paper, 0);
        EXPECT_GT(id, 0);
        return id;
    }
    // A layer of -1 stands for layerA, so a test names a layer only when it matters.
    int Line(double x1, double y1, double x2, double y2, long layer = -1, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        return Add(line, layer == -1 ? layerA : layer, drawing);
    }
    int Circle(double x, double y, double r)
    {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(r);
        return Add(circle, layerA);
    }
    // Looks the feature up by ID on each call. The answer is 1 when something was trimmed or
    // deleted and 0 when nothing was; displayed decides whether features on layers that are shown
    // but not editable may cut.
    int Trim(int id, double x, double y, int displayed)
    {
        return trimming.TrimFeature(&doc, &view, doc.GetFeature(id), gp_Pnt2d(x, y), displayed);
    }
    // Takes two opposite corners and repeats the first point to close the outline: 0, 0, 10, 10
    // gives (0, 0), (10, 0), (10, 10), (0, 10), (0, 0).
    int Fence(double x1, double y1, double x2, double y2)
    {
        TColgp_SequenceOfPnt2d fence;
        fence.Append(gp_Pnt2d(x1, y1));
        fence.Append(gp_Pnt2d(x2, y1));
        fence.Append(gp_Pnt2d(x2, y2));
        fence.Append(gp_Pnt2d(x1, y2));
        fence.Append(gp_Pnt2d(x1, y1));
        return trimming.TrimFeature(&doc, &view, fence);
    }
    // Copies the IDs out, so the vector stays as it is when a later trim replaces the results. The
    // loop stops at the count because an index beyond it raises.
    std::vector<long> Deleted() const
    {
        std::vector<long> ids;
        for (int i = 0; i < trimming.GetDeletedFeatureCount(); ++i)
            ids.push_back(trimming.GetDeletedFeature(i));
        return ids;
    }
    std::vector<long> Replaced() const
    {
        std::vector<long> ids;
        for (int i = 0; i < trimming.GetTrimmedFeatureCount(); ++i)
            ids.push_back(trimming.GetTrimmedFeature(i));
        return ids;
    }
    // The pieces of the only replaced feature.
    const Feature2dList& Pieces() const
    {
        // Two replaced features would make the meaning of index 0 unclear, hence the count check.
        // The reference points at the result held by trimming, so use it before the next trim.
        EXPECT_EQ(trimming.GetTrimmedFeatureCount(), 1);
        return *trimming.GetTrimmedResult(0);
    }
    bool Empty() const { return trimming.GetTrimmedFeatureCount() == 0 && trimming.GetDeletedFeatureCount() == 0; }

    Draw2dView view;
    // Shared by the calls within a test, so results left over from an earlier trim would be
    // noticed.
    FeatureTrimming trimming;
};

TEST_F(FeatureTrimmingTest, ALineLosesTheSpanAroundThePick)
{
    struct Case {
        const char* name;
        std::vector<double> cutters; // x of vertical cutting lines
        double pick;
        std::vector<std::pair<double, double>> kept; // x ranges of the remaining lines
    };
    // The span between the nearest cuts on either side of the pick goes, with the line's own ends
    // standing in where there is no cut. With cutters at 30 and 70, a pick at 50 leaves 0 to 30
    // and 70 to 100; a pick at 90 removes 70 to 100, and the cut at 30 does not split the rest.
    const std::vector<Case> cases = {
        {"uncrossed", {}, 50, {}},
        {"crossed once, pick before", {30}, 10, {{30, 100}}},
        {"crossed once, pick after", {30}, 60, {{0, 30}}},
        {"crossed twice, pick between", {30, 70}, 50, {{0, 30}, {70, 100}}},
        {"crossed twice, pick beyond", {30, 70}, 90, {{0, 70}}},
    };
    // Lines lie 100 apart while cutters reach only 10 to each side, so cutters of earlier cases
    // cannot touch a later target.
    double y = 0; // each case on a line of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 100;
        const int target = Line(0, y, 100, y);
        for (double x : c.cutters)
            Line(x, y - 10, x, y + 10);
        ASSERT_EQ(Trim(target, c.pick, y, 0), 1);
        // With nothing left over, the line is reported as deleted and not as replaced by an empty
        // list.
        if (c.kept.empty()) {
            EXPECT_EQ(Deleted(), std::vector<long>{target});
            EXPECT_EQ(trimming.GetTrimmedFeatureCount(), 0);
            continue;
        }
        EXPECT_TRUE(Deleted().empty());
        EXPECT_EQ(Replaced(), std::vector<long>{target});
        const Feature2dList& pieces = Pieces();
        // Fatal, so the loop does not index past the pieces. They are expected in order along the
        // line.
        ASSERT_EQ(pieces.GetFeatureSize(), static_cast<int>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i)
            ExpectLine(pieces.GetFeature(static_cast<int>(i)), gp_Pnt2d(c.kept[i].first, y), gp_Pnt2d(c.kept[i].second, y));
    }
}

TEST_F(FeatureTrimmingTest, PiecesCarryTheCommonAttributesOfTheirFeature)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(100, 0));
    line.SetColorNo(5);
    line.SetLineWidthNo(2);
    const int target = Add(line, layerB);
    Line(30, -10, 30, 10);
    ASSERT_EQ(Trim(target, 10, 0, 1), 1);
    const Feature2dBase* stored = doc.GetFeature(target);
    const Feature2dBase* piece = Pieces().GetFeature(0);
    // A piece keeps the record ID of the feature it came from. The feature number is compared with
    // the stored feature because the test does not choose it.
    EXPECT_EQ(piece->GetRecordID(), target);
    EXPECT_EQ(piece->GetFeatureNo(), stored->GetFeatureNo());
    EXPECT_EQ(piece->GetLayerID(), layerB);
    EXPECT_EQ(piece->GetColorNo(), 5);
    EXPECT_EQ(piece->GetLineWidthNo(), 2);
}

TEST_F(FeatureTrimmingTest, AFullCircleNeedsTwoCuts)
{
    const int circle = Circle(0, 0, 10);
    // Starts at the centre, so it meets the circle once. One cut cannot bound a span on a closed
    // curve, and the whole circle is reported as deleted.
    const int once = Line(0, 0, 20, 0); // crosses at (10, 0)
    ASSERT_EQ(Trim(circle, 0, 10, 1), 1);
    EXPECT_EQ(Deleted(), std::vector<long>{circle});

    // Removed so that the next line is the sole cutter and supplies both crossings.
    ASSERT_EQ(doc.DeleteFeature(once, 0), 1);
    Line(-20, 0, 20, 0); // crosses at (-10, 0) and (10, 0)
    ASSERT_EQ(Trim(circle, 0, 10, 1), 1);
    const auto* arc = dynamic_cast<const Arc2dFeature*>(Pieces().GetFeature(0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetRadius(), 10, kTol);
    // The lower half remains.
    const gp_Pnt2d a = arc->GetStartPoint();
    const gp_Pnt2d b = arc->GetEndPoint();
    // The arc may run either way round, so its ends are checked only as mirror images at x = 10
    // and x = -10.
    EXPECT_NEAR(std::fabs(a.X()), 10, kTol);
    EXPECT_NEAR(a.X(), -b.X(), kTol);
    // Both halves share the same end points, so these cannot tell which one was kept. The point at
    // the middle parameter can: it is (0, -10) on the lower half and would be (0, 10) on the
    // picked one.
    const Handle(Geom2d_Curve) curve = Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(arc));
    ExpectPoint(curve->Value((curve->FirstParameter() + curve->LastParameter()) / 2), 0, -10);
}

TEST_F(FeatureTrimmingTest, AnInfiniteLineBecomesRays)
{
    InfiniteLine2dFeature infinite;
    infinite.SetPoint(gp_Pnt2d(0, 0));
    infinite.SetDirection(gp_Dir2d(1, 0));
    const int target = Add(infinite, layerA);
    Line(10, -5, 10, 5);
    Line(20, -5, 20, 5);

    // Picking between the cuts at 10 and 20 leaves two open ends, each a ray that starts at its
    // cut and points away from the pick. The left one comes first and so has its direction
    // reversed to -1.
    ASSERT_EQ(Trim(target, 15, 0, 1), 1);
    const Feature2dList& between = Pieces();
    ASSERT_EQ(between.GetFeatureSize(), 2);
    const auto* left = dynamic_cast<const SemiInfiniteLine2dFeature*>(between.GetFeature(0));
    const auto* right = dynamic_cast<const SemiInfiniteLine2dFeature*>(between.GetFeature(1));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ExpectPoint(left->GetPoint(), 10, 0);
    EXPECT_NEAR(left->GetDirection().X(), -1, kTol);
    ExpectPoint(right->GetPoint(), 20, 0);
    EXPECT_NEAR(right->GetDirection().X(), 1, kTol);

    // Beyond a crossing: one ray from the nearer crossing, over the other.
    ASSERT_EQ(Trim(target, 25, 0, 1), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    const auto* ray = dynamic_cast<const SemiInfiniteLine2dFeature*>(Pieces().GetFeature(0));
    ASSERT_NE(ray, nullptr);
    ExpectPoint(ray->GetPoint(), 20, 0);
    EXPECT_NEAR(ray->GetDirection().X(), -1, kTol);
}

TEST_F(FeatureTrimmingTest, AClosedPolylineIsCutAtItsEndsToo)
{
    Polyline2dFeature square;
    square.SetPointArray(curvetest::Points(
        {gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10), gp_Pnt2d(0, 0)}));
    const int target = Add(square, layerA);
    Line(-5, 5, 15, 5); // crosses the right and the left side
    // The pick is on the top side, so the stretch from (10, 5) over both upper corners to (0, 5)
    // goes. What remains passes through the start vertex (0, 0) and is split there into two
    // pieces, not joined into one.
    ASSERT_EQ(Trim(target, 5, 10, 1), 1);
    const Feature2dList& pieces = Pieces();
    ASSERT_EQ(pieces.GetFeatureSize(), 2);
    // The second piece is a single straight segment from (0, 5) to (0, 0), yet it stays a
    // polyline.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(dynamic_cast<const Polyline2dFeature*>(pieces.GetFeature(i)), nullptr);
    const auto* first = dynamic_cast<const Polyline2dFeature*>(pieces.GetFeature(0));
    const auto* second = dynamic_cast<const Polyline2dFeature*>(pieces.GetFeature(1));
    // From the start vertex to the right crossing, and from the left crossing back to it.
    ExpectPoint(first->GetPointArray().First(), 0, 0);
    ExpectPoint(first->GetPointArray().Last(), 10, 5);
    ExpectPoint(second->GetPointArray().First(), 0, 5);
    ExpectPoint(second->GetPointArray().Last(), 0, 0);
}

TEST_F(FeatureTrimmingTest, APickOnACuttingPointTrimsNothing)
{
    const int target = Line(0, 0, 100, 0);
    Line(30, -10, 30, 10);
    Line(70, -10, 70, 10);
    // A successful trim comes first so that there are results to lose: the empty check after the
    // failed pick would otherwise hold even if old results were kept.
    ASSERT_EQ(Trim(target, 50, 0, 1), 1);
    EXPECT_EQ(trimming.GetTrimmedResult(0)->GetFeatureSize(), 2);

    EXPECT_EQ(Trim(target, 30, 0, 1), 0);
    EXPECT_TRUE(Empty());

    // A later call keeps only its own results.
    ASSERT_EQ(Trim(target, 90, 0, 1), 1);
    ASSERT_EQ(Pieces().GetFeatureSize(), 1);
    ExpectLine(Pieces().GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(70, 0));
}

TEST_F(FeatureTrimmingTest, WhatIsNoCurveIsNotTrimmedAndAFeatureWithoutRecordRaises)
{
    Circle(0, 0, 10);
    Text2dFeature text;
    text.SetText(CString("abc"));
    text.SetPoint(gp_Pnt2d(0, 0));
    const int textID = Add(text, layerA);
    EXPECT_EQ(Trim(textID, 0, 0, 1), 0);
    EXPECT_TRUE(Empty());

    // Never added to the document, so it has no record. That raises, whereas the text above, which
    // is stored but is no curve, just answers 0.
    Line2dFeature loose;
    loose.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    EXPECT_MFC_THROW(trimming.TrimFeature(&doc, &view, &loose, gp_Pnt2d(0, 0), 1), CInvalidArgException);
}

TEST_F(FeatureTrimmingTest, APartDrawingCutsWhereItMeetsThePaperLine)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    const CString name = part->GetDrawingName();
    // Scale, angle and origin are all changed, so the cut comes out right only if the whole
    // conversion from part to paper is applied.
    ASSERT_EQ(doc.SetPartDrawingScale(name, 1, 2, 0, 1, 2, 0), 1);
    ASSERT_EQ(doc.SetPartDrawingAngle(name, 30, 0), 1);
    ASSERT_EQ(doc.SetPartDrawingOrigin(name, gp_Pnt2d(40, 0), 0), 1);
    const int target = Line(0, 0, 200, 0);
    Line(20, -100, 20, 100, layerA, part);

    // Where the part's line lies on the paper.
    gp_Pnt2d a, b;
    view.ConvertPointLocalToWorld(part, gp_Pnt2d(20, -100), a);
    view.ConvertPointLocalToWorld(part, gp_Pnt2d(20, 100), b);
    // Follows the converted line from a to b until y reaches 0, the height of the target: the
    // fraction of the way is (0 - a.Y()) / (b.Y() - a.Y()), and the same fraction of the x
    // difference is added to a.X().
    const double crossing = a.X() + (b.X() - a.X()) * (0 - a.Y()) / (b.Y() - a.Y());
    ASSERT_GT(std::fabs(crossing - 20), 1.0); // the local x would be wrong

    ASSERT_EQ(Trim(target, 190, 0, 1), 1);
    ExpectLine(Pieces().GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(crossing, 0));
}

TEST_F(FeatureTrimmingTest, GroupsComponentsImagesAndBeziersNeverCut)
{
    const int target = Line(0, 0, 100, 0);
    // As a plain line this would cut the target at x = 50; inside a group or a component it must
    // not.
    const Line2dFeature member = grouptest::Line(50, -10, 50, 10);
    DrawGroup2dFeature group = grouptest::Group("G1", {&member});
    Add(group, layerA);
    const DrawComponent2dFeatureDefine define = grouptest::Define("D1", {&member});
    const long defineID = doc.AddDrawComponentDefine(&define);
    ASSERT_GE(defineID, 0);
    DrawComponent2dFeature component = grouptest::Component(defineID, 10, 0);
    Add(component, layerA);
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(40, -5));
    image.SetWidth(20);
    image.SetHeight(10);
    // The test keeps ownership of the bitmap, as SetImage gets only the raw pointer; it lives
    // until the test ends.
    std::unique_ptr<Gdiplus::Image> picture(new Gdiplus::Bitmap(QImage(4, 3, QImage::Format_ARGB32)));
    image.SetImage(picture.get());
    Add(image, layerA);
    Bezier bezier;
    bezier.SetLayerID(layerA);
    doc.AddFeature(&bezier, paper, 0); // whether or not the document keeps it

    // One effective cutter would be enough to leave a piece, for example 50 to 100 with a cut at
    // 50. Finding the whole line deleted therefore shows that none of them cut.
    ASSERT_EQ(Trim(target, 30, 0, 1), 1);
    EXPECT_EQ(Deleted(), std::vector<long>{target});
}

TEST_F(FeatureTrimmingTest, ShownButNotEditableLayersCutOnlyWhenDisplayedIsAsked)
{
    const int target = Line(0, 0, 100, 0, layerB);
    const int cutter = Line(30, -10, 30, 10, layerC);
    doc.Layers().SetLayerState(layerC, LayerFeatureStateDisplayOnly);
    // Confirms the starting point: the cutter is selectable only when displayed features are asked
    // for.
    EXPECT_EQ(doc.IsFeatureSelectable(cutter, 0), 0);
    EXPECT_EQ(doc.IsFeatureSelectable(cutter, 1), 1);

    // Without displayed features the line counts as uncrossed and goes completely; with them the
    // cut at 30 leaves a piece, so the same pick gives a replacement.
    ASSERT_EQ(Trim(target, 10, 0, 0), 1);
    EXPECT_EQ(Deleted(), std::vector<long>{target});
    ASSERT_EQ(Trim(target, 10, 0, 1), 1);
    EXPECT_EQ(Replaced(), std::vector<long>{target});

    // The current layer cuts whatever its state.
    Line(70, -10, 70, 10, layerA);
    doc.Layers().SetLayerState(layerA, LayerFeatureStateNotDisplay);
    // The hidden current layer still cuts at 70, while the display-only cutter at 30 is left out.
    // In either case one piece from 0 to 70 remains, as the pick is beyond both.
    ASSERT_EQ(Trim(target, 90, 0, 0), 1);
    ExpectLine(Pieces().GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(70, 0));
}

TEST_F(FeatureTrimmingTest, AFenceRemovesWhatLiesInside)
{
    const int inside = Line(2, 2, 8, 8);
    const int crossing = Line(-10, 5, 20, 5);
    const int outside = Line(50, 50, 60, 60);
    // Two lines inside the fence that must survive for different reasons: this one is on a layer
    // the filter leaves out, the next on a layer that passes the filter but is display-only.
    const int filtered = Line(3, 1, 3, 9, layerB);
    const int locked = Line(6, 1, 6, 9, layerC);
    doc.Layers().SetLayerState(layerC, LayerFeatureStateDisplayOnly);
    SelectionFilter filter;
    SelectionLayerFilter layers;
    // Both layerA and layerC pass, so the locked line is spared by its layer state and not by the
    // filter.
    layers.AddLayerFilter(layerA);
    layers.AddLayerFilter(layerC);
    filter.SetLayerFilter(layers);
    filter.SetSelectionFilterMode(1);
    ASSERT_EQ(doc.SetSelectionFilter(&filter), 1);

    ASSERT_EQ(Fence(0, 0, 10, 10), 1);
    EXPECT_EQ(Deleted(), std::vector<long>{inside});
    EXPECT_EQ(Replaced(), std::vector<long>{crossing});
    const Feature2dList& pieces = Pieces();
    ASSERT_EQ(pieces.GetFeatureSize(), 2);
    // The pieces end at the fence, at x = 0 and x = 10. The diagonal line meets this one at (5, 5)
    // but adds no cut: in a fence trim the fence does the cutting.
    ExpectLine(pieces.GetFeature(0), gp_Pnt2d(-10, 5), gp_Pnt2d(0, 5));
    ExpectLine(pieces.GetFeature(1), gp_Pnt2d(10, 5), gp_Pnt2d(20, 5));
    (void)outside;
    (void)filtered;
    (void)locked;

    // Nothing reached still answers 1; no points answer 0.
    ASSERT_EQ(Fence(100, 100, 110, 110), 1);
    EXPECT_TRUE(Empty());
    EXPECT_EQ(trimming.TrimFeature(&doc, &view, TColgp_SequenceOfPnt2d()), 0);
    EXPECT_TRUE(Empty());
}

TEST_F(FeatureTrimmingTest, AFenceWorksInTheDrawingsOwnCoordinates)
{
    DrawingFeatureBase* part = AddPart("部分図 1");
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
    // The part is made active in the document and in the view, since the fence call receives both.
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
    view.SetActiveDrawingFeature(part);
    const int target = Line(-100, 0, 100, 0, layerA, part); // -50 to 50 on the paper
    ASSERT_EQ(Fence(-10, -10, 10, 10), 1);
    const Feature2dList& pieces = Pieces();
    ASSERT_EQ(pieces.GetFeatureSize(), 2);
    gp_Pnt2d inner;
    // The fence is given in paper coordinates but the pieces in those of the part. At half scale
    // the fence edge at -10 is -20 in the part, so the first piece runs from -100 to -20.
    view.ConvertPointWorldToLocal(part, gp_Pnt2d(-10, 0), inner);
    ExpectLine(pieces.GetFeature(0), gp_Pnt2d(-100, 0), inner);
    EXPECT_EQ(Replaced(), std::vector<long>{target});
}

TEST_F(FeatureTrimmingTest, AnIndexOutsideTheResultsRaises)
{
    const int target = Line(0, 0, 100, 0);
    Line(30, -10, 30, 10);
    ASSERT_EQ(Trim(target, 10, 0, 1), 1);
    // One feature was replaced and none deleted, so index 0 is the sole valid one for trimmed
    // features, and for deleted ones even 0 raises.
    EXPECT_MFC_THROW(trimming.GetTrimmedFeature(1), CInvalidArgException);
    EXPECT_MFC_THROW(trimming.GetTrimmedResult(-1), CInvalidArgException);
    EXPECT_MFC_THROW(trimming.GetDeletedFeature(0), CInvalidArgException);
}

} // namespace
