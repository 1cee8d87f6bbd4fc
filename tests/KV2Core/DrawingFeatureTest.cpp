/*
 * Exercises the drawing classes: a base container of 2D features, a paper with a sheet size, and a
 * part drawing with its own scale, angle and origin. Most setters are checked through their 1 or 0
 * result and then through the getters, so a refused value must also leave the old state in place.
 * Features sit at positions counted from 1, which are not reused after a deletion, and ownership
 * of a feature passes to the drawing on adding and back to the caller on deletion. Part drawings
 * map local points to world by scaling, then rotating, then moving to the origin, and the inverse
 * runs these steps backwards.
 */
#include "Cp932.h"
#include "DrawingTestUtil.h"
#include "GridSetting.h"
#include "Line2dFeature.h"
#include "MfcTestUtil.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"
#include "Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using drawingtest::TestPaper;
using drawingtest::TestPart;

namespace {

// 1:50, 90 degrees, origin (100, 50).
void MakeFiftieth(TestPart& part)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller would go
    // on with a half-configured part and fail later as well.
    ASSERT_EQ(part.SetScale(1, 50, 0, 1, 50), 1);
    ASSERT_EQ(part.SetAngle(90), 1);
    ASSERT_EQ(part.SetOrigin(gp_Pnt2d(100, 50)), 1);
}

// Builds a heap line whose end point carries the record id as its Y value. The caller owns it
// until a drawing accepts it; where adding or setting fails, the caller has to delete it.
Line2dFeature* NewLine(int layerID, int recordID)
{
    auto* line = new Line2dFeature;
    line->SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, recordID));
    line->SetLayerID(layerID);
    line->SetRecordID(recordID);
    return line;
}

// Copies the points in order into an OCCT sequence, which counts from 1, so the first point in the
// braces is read back as GetPoint(1). The caller owns the result.
Polyline2dFeature* NewPolyline(const std::vector<gp_Pnt2d>& points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& p : points)
        sequence.Append(p);
    auto* polyline = new Polyline2dFeature;
    polyline->SetPointArray(sequence);
    return polyline;
}

// Compares each coordinate separately. A tolerance of 0 asks for exact equality, which the callers
// use where a value should be kept untouched rather than recomputed.
void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

// Gives the feature one attribute so that a conversion has something to drop; without it the later
// null checks on the converted feature's attribute would prove nothing.
void GiveAttribute(Feature2dBase& feature)
{
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("k"), "v", TRUE);
    ASSERT_EQ(feature.SetAttribute(attribute), 1);
}

} // namespace

TEST(Paper2dFeature, SizesFollowTypeAndOrientation)
{
    TestPaper paper;
    double w = 0, h = 0;
    EXPECT_EQ(paper.GetDrawingType(), DrawingTypePaper);
    EXPECT_EQ(paper.GetPaperSizeType(), PaperSizeA3);
    EXPECT_EQ(paper.GetOrientType(), PaperOrientLandscape);
    paper.GetPaperSize(w, h);
    EXPECT_EQ(w, 420.0);
    EXPECT_EQ(h, 297.0);

    // Turning the sheet swaps the two sides of the same size, 420 x 297 becoming 297 x 420. The A4
    // set next keeps the portrait orientation, giving 210 x 297.
    EXPECT_EQ(paper.SetOrientType(PaperOrientPortrait), 1);
    paper.GetPaperSize(w, h);
    EXPECT_EQ(w, 297.0);
    EXPECT_EQ(h, 420.0);
    EXPECT_EQ(paper.SetPaperSizeType(PaperSizeA4), 1);
    paper.GetPaperSize(w, h);
    EXPECT_EQ(w, 210.0);
    EXPECT_EQ(h, 297.0);
    // Values outside the enumerations are forced in by casts. They must be refused with 0, and the
    // A4 chosen before must survive.
    EXPECT_EQ(paper.SetOrientType(static_cast<PaperOrientType>(2)), 0);
    EXPECT_EQ(paper.SetPaperSizeType(static_cast<PaperSizeType>(6)), 0);
    EXPECT_EQ(paper.GetPaperSizeType(), PaperSizeA4);
}

TEST(Paper2dFeature, FreeSizesMakeAUserPaper)
{
    TestPaper paper;
    // The orientation is derived from the sides: 100 wide and 200 high gives portrait, although a
    // new paper starts as landscape.
    EXPECT_EQ(paper.SetPaperSize(100, 200), 1);
    EXPECT_EQ(paper.GetOrientType(), PaperOrientPortrait);
    EXPECT_EQ(paper.GetPaperSizeType(), PaperSizeUser);
    // Choosing the user type when the paper already has it succeeds and must not disturb the free
    // size of 100 x 200.
    EXPECT_EQ(paper.SetPaperSizeType(PaperSizeUser), 1);
    double w = 0, h = 0;
    paper.GetPaperSize(w, h);
    EXPECT_EQ(w, 100.0);
    EXPECT_EQ(h, 200.0);
    EXPECT_EQ(paper.SetPaperSize(150, 150), 1); // equal sides keep the orientation
    EXPECT_EQ(paper.GetOrientType(), PaperOrientPortrait);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, too large, negative and NaN sides are each refused. The width is read back every time
    // and must still be the 150 from the last accepted call.
    for (auto [width, height] : {std::pair{0.0, 100.0}, {1e15, 100.0}, {100.0, -1.0}, {nan, 100.0}}) {
        EXPECT_EQ(paper.SetPaperSize(width, height), 0);
        paper.GetPaperSize(w, h);
        EXPECT_EQ(w, 150.0);
    }
}

TEST(Paper2dFeature, StandardSizeTable)
{
    // The outputs start at -1 so that a written 0 can be told from an untouched variable.
    double w = -1, h = -1;
    EXPECT_EQ(Paper2dFeature::GetPaperSize(PaperSizeA0, PaperOrientPortrait, w, h), 1);
    EXPECT_EQ(w, 841.0);
    EXPECT_EQ(h, 1189.0);
    EXPECT_EQ(Paper2dFeature::GetPaperSize(PaperSizeA2, PaperOrientLandscape, w, h), 1);
    EXPECT_EQ(w, 594.0);
    EXPECT_EQ(h, 420.0);
    // A user paper has no entry in the table, so the call fails and sets both outputs to 0 instead
    // of leaving the A2 values from the call before.
    EXPECT_EQ(Paper2dFeature::GetPaperSize(PaperSizeUser, PaperOrientPortrait, w, h), 0);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(Paper2dFeature::GetPaperSize(PaperSizeA1, static_cast<PaperOrientType>(3), w, h), 0);
}

TEST(PartDrawing2dFeature, ConvertsThroughScaleAngleAndOrigin)
{
    TestPart part;
    MakeFiftieth(part);
    // Traced by hand: (50, 0) scaled by 1/50 is (1, 0), turned by 90 degrees is (0, 1), and moved
    // by the origin is (100, 51).
    gp_Pnt2d p(50, 0);
    part.ConvertPointLocalToWorld(p);
    ExpectPoint(p, 100, 51);
    gp_Pnt2d back;
    part.ConvertPointWorldToLocal(p, back);
    ExpectPoint(back, 50, 0);

    EXPECT_NEAR(part.ConvertLengthLocalToWorld(50), 1.0, 1e-12);
    EXPECT_NEAR(part.ConvertLengthWorldToLocal(1), 50.0, 1e-12);
    // Angles only have the drawing's 90 degrees added or taken away, so 30 becomes 120; the scale
    // plays no part.
    EXPECT_EQ(part.ConvertAngleLocalToWorld(30), 120.0);
    EXPECT_EQ(part.ConvertAngleWorldToLocal(120), 30.0);
    EXPECT_EQ(part.ConvertAngleLocalToWorld(300), 390.0); // not normalised
    // Sizes, unlike lengths, pass through unscaled: 3.5 stays 3.5 even at 1:50.
    EXPECT_EQ(part.ConvertSizeLocalToWorld(3.5), 3.5);

    Bnd_Box2d box;
    // The box shrinks to 1 x 2, and the quarter turn sends (x, y) to (-y, x), so X covers -2 to 0
    // and Y covers 0 to 1. Adding the origin (100, 50) gives 98 to 100 and 50 to 51. The corners
    // swap roles in the turn, so the minimum and maximum have to be found again after it.
    box.Update(0, 0, 50, 100);
    part.ConvertBoxLocalToWorld(box);
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, 98, 1e-9);
    EXPECT_NEAR(ymin, 50, 1e-9);
    EXPECT_NEAR(xmax, 100, 1e-9);
    EXPECT_NEAR(ymax, 51, 1e-9);
}

TEST(PartDrawing2dFeature, ScaleSettersRefuseBadValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each pair is a numerator and a denominator. The bad value stands on either side of the
    // fraction, because each side can spoil the scale.
    const std::pair<double, double> refused[] = {
        {1, 1e-8},
        {1, 2e15},
        {1e-8, 1},
        {2e15, 1},
        {0, 1},
        {nan, 1},
        {1, inf},
        {inf, 1},
        {1, nan},
    };
    TestPart part;
    // Distinct X and Y scales of 0.5 and 0.25 are stored first, so that any leak from a refused
    // call shows up below.
    ASSERT_EQ(part.SetScale(1, 2, 1, 1, 4), 1);
    for (auto [numerator, denominator] : refused) {
        SCOPED_TRACE(testing::Message() << numerator << "/" << denominator);
        EXPECT_EQ(part.SetScale(numerator, denominator, 1, 1, 1), 0);
        // Here the X pair is a valid 1/1 and only the Y pair is bad. If X were stored before Y was
        // checked, GetScaleX would read 1 after the loop instead of 0.5.
        EXPECT_EQ(part.SetScale(1, 1, 1, numerator, denominator), 0);
        EXPECT_EQ(part.SetScaleX(numerator, denominator), 0);
        EXPECT_EQ(part.SetScaleY(numerator, denominator), 0);
    }
    EXPECT_EQ(part.GetScaleX(), 0.5);
    EXPECT_EQ(part.GetScaleY(), 0.25);
    EXPECT_EQ(part.SetScaleX(1e-7, 1), 1); // the smallest scale is accepted
    EXPECT_EQ(part.GetScaleX(), 1e-7);

    EXPECT_EQ(part.SetOrigin(gp_Pnt2d(nan, 0)), 0);
    EXPECT_EQ(part.SetOrigin(gp_Pnt2d(0, inf)), 0);
    EXPECT_EQ(part.SetAngle(nan), 0);
    EXPECT_EQ(part.SetAngle(-inf), 0);
    EXPECT_EQ(part.GetAngle(), 0.0);
    ExpectPoint(part.GetOrigin(), 0, 0);
}

TEST(PartDrawing2dFeature, SeparateYScaleOnlyWithItsFlag)
{
    TestPart part;
    // With the flag at 0 the Y pair of 1/2 is still stored and GetScaleY returns it, but GetScale
    // reports the X scale of 0.25 for both axes.
    ASSERT_EQ(part.SetScale(1, 4, 0, 1, 2), 1);
    double x = 0, y = 0;
    part.GetScale(x, y);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(y, 0.25);
    EXPECT_EQ(part.GetScaleY(), 0.5);
    EXPECT_EQ(part.IsScaleYEnabled(), 0);

    // Any non-zero flag switches the separate Y scale on; the 3 is read back as 1.
    ASSERT_EQ(part.SetScale(1, 4, 3, 1, 2), 1);
    EXPECT_EQ(part.IsScaleYEnabled(), 1);
    part.GetScale(x, y);
    EXPECT_EQ(y, 0.5);
    // With 0.25 across and 0.5 up, (4, 2) becomes (1, 1).
    gp_Pnt2d p(4, 2);
    part.ConvertPointLocalToWorld(p);
    ExpectPoint(p, 1, 1);
    // Lengths use the X scale alone.
    EXPECT_EQ(part.ConvertLengthLocalToWorld(8), 2.0);
}

TEST(PartDrawing2dFeature, TransformsFollowEveryChange)
{
    // A conversion is run before the part is changed, so a transform kept from that first call
    // would be caught if a later setter failed to renew it.
    TestPart part;
    gp_Pnt2d p(1, 0);
    part.ConvertPointLocalToWorld(p);
    ExpectPoint(p, 1, 0);

    // The setters are called in the reverse of the order in which the values apply. The result
    // must not depend on that: (1, 0) is doubled to (2, 0), turned by 180 degrees to (-2, 0) and
    // moved to (8, 0).
    part.SetOrigin(gp_Pnt2d(10, 0));
    part.SetAngle(180);
    part.SetScale(2, 1, 0, 2, 1);
    p = gp_Pnt2d(1, 0);
    part.ConvertPointLocalToWorld(p);
    ExpectPoint(p, 8, 0);
    // An origin within 1e-7 of the stored one changes nothing.
    EXPECT_EQ(part.SetOrigin(gp_Pnt2d(10, 5e-8)), 1);
    // The tolerance is 0 here because a stored Y of 5e-8 would pass under a looser comparison.
    ExpectPoint(part.GetOrigin(), 10, 0, 0);

    // The two matrices are handed out separately, so they are chained on one point to show that
    // the second undoes the first.
    gp_GTrsf2d toWorld = part.GetLocalToWorldTransform();
    gp_XY xy(3, 4);
    toWorld.Transforms(xy);
    part.GetWorldToLocalTransform().Transforms(xy);
    EXPECT_NEAR(xy.X(), 3, 1e-12);
    EXPECT_NEAR(xy.Y(), 4, 1e-12);
}

TEST(PartDrawing2dFeature, IdentityConversionsArePlainCopiesWithoutAttributes)
{
    const Paper2dFeature paper;
    const TestPart part;
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(1, 2), gp_Pnt2d(3, 4));
    line.SetRecordID(42);
    line.SetFeatureNo(9);
    GiveAttribute(line);
    // The casts give both list entries one pointer type, so the same checks run on a paper and on
    // a part with default settings.
    for (const DrawingFeatureBase* drawing : {static_cast<const DrawingFeatureBase*>(&paper),
             static_cast<const DrawingFeatureBase*>(&part)}) {
        for (bool toWorld : {true, false}) {
            // The conversion returns a new feature that the caller owns, while the source line is
            // left as it was and serves all four rounds.
            std::unique_ptr<Feature2dBase> copy(toWorld ? drawing->ConvertFeatureLocalToWorld(&line)
                                                        : drawing->ConvertFeatureWorldToLocal(&line));
            auto* converted = dynamic_cast<Line2dFeature*>(copy.get());
            ASSERT_NE(converted, nullptr);
            EXPECT_EQ(converted->GetRecordID(), 42);
            EXPECT_EQ(converted->GetFeatureNo(), 9);
            EXPECT_EQ(converted->GetAttribute(), nullptr);
            // No tolerance is allowed, since an identity conversion should not introduce rounding.
            ExpectPoint(converted->GetEndPoint(), 3, 4, 0);
        }
    }
}

TEST(PartDrawing2dFeature, FeatureConversionsInvertEachOther)
{
    // With unequal scales and an angle the inverse must undo the rotation before the scales.
    for (int separateY : {0, 1}) {
        SCOPED_TRACE(separateY);
        TestPart part;
        // The Y pair of 3/1 is passed in both rounds but counts only when the flag is 1. Then (10,
        // 0) scales to (5, 0), turns to about (4.33, 2.5) and ends at about (9.33, -4.5).
        part.SetScale(1, 2, separateY, 3, 1);
        part.SetAngle(30);
        part.SetOrigin(gp_Pnt2d(5, -7));
        std::unique_ptr<Polyline2dFeature> local(NewPolyline({{0, 0}, {10, 0}, {10, 5}}));
        GiveAttribute(*local);

        std::unique_ptr<Feature2dBase> world(part.ConvertFeatureLocalToWorld(local.get()));
        auto* worldPolyline = dynamic_cast<Polyline2dFeature*>(world.get());
        ASSERT_NE(worldPolyline, nullptr);
        EXPECT_EQ(worldPolyline->GetAttribute(), nullptr);
        // Converting a whole feature must agree with converting its points one by one. This loop
        // checks that before the way back is tried, because two matching mistakes could cancel out
        // in a round trip.
        for (int i = 1; i <= 3; ++i) {
            gp_Pnt2d expected = local->GetPoint(i);
            part.ConvertPointLocalToWorld(expected);
            ExpectPoint(worldPolyline->GetPoint(i), expected.X(), expected.Y());
        }
        std::unique_ptr<Feature2dBase> back(part.ConvertFeatureWorldToLocal(world.get()));
        auto* backPolyline = dynamic_cast<Polyline2dFeature*>(back.get());
        ASSERT_NE(backPolyline, nullptr);
        for (int i = 1; i <= 3; ++i)
            ExpectPoint(backPolyline->GetPoint(i), local->GetPoint(i).X(), local->GetPoint(i).Y());
    }
}

TEST(DrawingFeatureBase, DeletedNodesStayEmptyAndWalksSkipThem)
{
    DrawingFeatureBase drawing;
    std::vector<Feature2dBase*> features;
    for (int i = 1; i <= 5; ++i) {
        // Odd records go on layer 1 and even ones on layer 2, with record ids 101 to 105. The
        // position returned equals i, so features[position - 1] is the matching pointer.
        features.push_back(NewLine(i % 2 ? 1 : 2, 100 + i));
        EXPECT_EQ(drawing.AddFeature(features.back()), i);
    }
    EXPECT_EQ(drawing.GetFeatureCount(), 5);
    EXPECT_EQ(drawing.GetFeatureCount(1), 3);

    EXPECT_EQ(drawing.DeleteFeature(3), 1);
    std::unique_ptr<Feature2dBase> removed(features[2]); // the drawing no longer owns it
    // Position 3 was issued but is now empty, so a second deletion returns 0; it does not throw as
    // it would for a position that was never issued.
    EXPECT_EQ(drawing.DeleteFeature(3), 0);
    EXPECT_EQ(drawing.GetFeatureCount(), 4);
    EXPECT_EQ(drawing.GetFeatureCount(1), 2);
    for (int position : {1, 2, 4, 5})
        EXPECT_EQ(drawing.GetFeature(position), features[position - 1]);
    EXPECT_EQ(static_cast<const DrawingFeatureBase&>(drawing).GetFeature(3), nullptr);
    // An empty node has no record, which is reported as -1, while position 4 keeps its own record
    // and does not move down.
    EXPECT_EQ(drawing.GetFeatureRecordID(3), -1);
    EXPECT_EQ(drawing.GetFeatureRecordID(4), 104);

    std::vector<int> walk;
    for (int p = drawing.GetFirstFeaturePosition(); p != -1; p = drawing.GetNextFeaturePosition(p))
        walk.push_back(p);
    EXPECT_EQ(walk, (std::vector<int>{1, 2, 4, 5}));
    // -1 means both "before the first" as an argument and "no more" as a result.
    EXPECT_EQ(drawing.GetNextFeaturePosition(-1), 1);
    // On layer 1 the next node after 1 would have been 3, but that one is empty, so the walk goes
    // on to 5.
    EXPECT_EQ(drawing.GetNextFeaturePosition(1, 1), 5);
    EXPECT_EQ(drawing.GetNextFeaturePosition(2, 2), 4);

    // By layer, with the record ids.
    std::vector<int> ids;
    // The position is passed by reference and moved on by each call, so it has to start at -1 and
    // be carried through the loop unchanged.
    int position = -1;
    for (int id = drawing.GetNextFeatureRecordID(1, position); id != -1; id = drawing.GetNextFeatureRecordID(1, position))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{101, 105}));
    EXPECT_EQ(position, 5); // left where the last one was found

    // Restoring appends a node.
    EXPECT_EQ(drawing.AddFeature(removed.release()), 6);
    EXPECT_EQ(drawing.GetFeatureCount(), 5);
    EXPECT_EQ(drawing.AddFeature(nullptr), -1);
    EXPECT_EQ(drawing.SetFeature(2, nullptr), -1);
}

TEST(DrawingFeatureBase, PositionsNeverIssuedRaise)
{
    DrawingFeatureBase drawing;
    drawing.AddFeature(NewLine(1, 1));
    int position = 0;
    // Only position 1 exists. -1 is left out because it is the valid start marker for a walk.
    for (int bad : {0, 2, -2}) {
        SCOPED_TRACE(bad);
        // Reset in every round, since the record walk takes this variable by reference.
        position = bad;
        EXPECT_MFC_THROW(drawing.GetFeature(bad), CInvalidArgException);
        EXPECT_MFC_THROW(drawing.DeleteFeature(bad), CInvalidArgException);
        EXPECT_MFC_THROW(drawing.GetNextFeaturePosition(bad), CInvalidArgException);
        EXPECT_MFC_THROW(drawing.GetNextFeatureRecordID(1, position), CInvalidArgException);
        EXPECT_MFC_THROW(drawing.GetFeatureRecordID(bad), CInvalidArgException);
    }
    auto* line = NewLine(1, 2);
    EXPECT_MFC_THROW(drawing.SetFeature(0, line), CInvalidArgException);
    // The throw came before the drawing took the line, so the test still owns it.
    delete line;
    EXPECT_EQ(drawing.GetFeatureCount(), 1);
}

TEST(DrawingFeatureBase, SetFeatureIntoAnEmptyNodeCountsIt)
{
    DrawingFeatureBase drawing;
    Feature2dBase* first = NewLine(1, 1);
    drawing.AddFeature(first);
    // This only empties the node; the line itself stays alive, which is why the same pointer can
    // be put back on the next line.
    drawing.DeleteFeature(1);
    EXPECT_EQ(drawing.SetFeature(1, first), 1);
    EXPECT_EQ(drawing.GetFeatureCount(), 1);
    auto* second = NewLine(1, 2);
    EXPECT_EQ(drawing.SetFeature(1, second), 1); // replacing: the old one is the caller's
    delete first;
    EXPECT_EQ(drawing.GetFeatureCount(), 1);
}

TEST(DrawingFeatureBase, EnumerateStopsWhenTheProcedureSaysSo)
{
    DrawingFeatureBase drawing;
    for (int i = 1; i <= 4; ++i)
        drawing.AddFeature(NewLine(i <= 2 ? 7 : 8, i));
    // Deleting a position does not free its feature, so the test frees it itself. The node left
    // empty must be passed over by the enumerations below.
    delete drawing.GetFeature(2);
    drawing.DeleteFeature(2);

    struct Seen {
        std::vector<int> ids;
        size_t stopAfter;
    };
    // The lambda captures nothing; its state travels through the first user pointer. Returning 1
    // asks for the next feature and 0 ends the walk. With stopAfter at 2, record 1 gives 1 < 2 and
    // goes on, then record 3 gives 2 < 2 and stops.
    auto proc = [](const DrawingFeatureBase* d, const Feature2dBase* f, void* user1, void* user2) -> int {
        auto* seen = static_cast<Seen*>(user1);
        EXPECT_NE(d, nullptr);
        EXPECT_EQ(user2, nullptr);
        seen->ids.push_back(f->GetRecordID());
        return seen->ids.size() < seen->stopAfter ? 1 : 0;
    };
    // A limit of 10 is never reached with three features left, so this walk runs to its natural
    // end.
    Seen all{{}, 10};
    drawing.EnumerateFeature(proc, &all, nullptr);
    EXPECT_EQ(all.ids, (std::vector<int>{1, 3, 4}));
    Seen two{{}, 2};
    drawing.EnumerateFeature(proc, &two, nullptr);
    EXPECT_EQ(two.ids, (std::vector<int>{1, 3}));
    Seen layer{{}, 10};
    drawing.EnumerateFeature(8, proc, &layer, nullptr);
    EXPECT_EQ(layer.ids, (std::vector<int>{3, 4}));
}

TEST(DrawingFeatureBase, StateBits)
{
    struct Case {
        int start; // state set before, as a DrawingFeatureState
        int set;
        int result;
        int bits;
        int reported;
    };
    // A new drawing has bits 15. State 1 clears bit 4, giving 11, and state 2 clears bits 2 and 4,
    // giving 9. The last two rows pass values outside the enumeration, which must return 0 and
    // keep the state set before.
    const Case cases[] = {
        {0, 1, 1, 11, 1},
        {0, 2, 1, 9, 2},
        {2, 0, 1, 15, 0},
        {0, 3, 0, 15, 0},
        {1, -1, 0, 11, 1},
    };
    for (const Case& c : cases) {
        DrawingFeatureBase drawing;
        drawing.SetDrawingState(static_cast<DrawingFeatureState>(c.start));
        EXPECT_EQ(drawing.SetDrawingState(static_cast<DrawingFeatureState>(c.set)), c.result);
        EXPECT_EQ(drawing.GetStateBits(), c.bits);
        EXPECT_EQ(drawing.GetDrawingState(), c.reported);
    }
    DrawingFeatureBase drawing;
    // Printing has its own bit, 8, apart from the state: 15 becomes 7.
    EXPECT_EQ(drawing.SetPrintable(0), 1);
    EXPECT_EQ(drawing.IsPrintable(), 0);
    EXPECT_EQ(drawing.GetStateBits(), 7);
    drawing.SetDrawingState(DrawingStateHidden);
    EXPECT_EQ(drawing.IsDisplayDrawing(), 0);
    EXPECT_EQ(drawing.IsEditableDrawing(), 0);
}

TEST(DrawingFeatureBase, NamesOfOneTo256Bytes)
{
    DrawingFeatureBase drawing;
    EXPECT_EQ(drawing.SetDrawingName(CString(std::string(256, 'a').c_str())), 1);
    EXPECT_EQ(drawing.SetDrawingName(CString(std::string(257, 'b').c_str())), 0);
    EXPECT_EQ(drawing.SetDrawingName(CString("")), 0);
    // Still the 256-byte name, so neither the overlong nor the empty one replaced it.
    EXPECT_EQ(drawing.GetDrawingName().GetLength(), 256);
    // Lengths count bytes: 128 double-byte characters fit, 129 do not.
    std::string wide;
    for (int i = 0; i < 129; ++i)
        wide += "図";
    EXPECT_EQ(drawing.SetDrawingName(CStringFromUtf8(wide.c_str())), 0);
    // Removes one whole character by the byte length of the literal; cutting a single byte would
    // leave a broken UTF-8 sequence. The limit applies to the converted string, where 128
    // characters take 256 bytes.
    wide.resize(wide.size() - std::string("図").size());
    EXPECT_EQ(drawing.SetDrawingName(CStringFromUtf8(wide.c_str())), 1);
}

TEST(DrawingFeatureBase, PrintRangeMustBeAClosedBox)
{
    DrawingFeatureBase drawing;
    EXPECT_TRUE(drawing.GetPrintRange().IsVoid());
    EXPECT_EQ(drawing.SetPrintRange(Bnd_Box2d()), 0);
    Bnd_Box2d open;
    open.Update(0, 0, 10, 10);
    // A box that is open on even one side has no finite extent to print, so it is refused just
    // like the void box.
    open.OpenYmax();
    EXPECT_EQ(drawing.SetPrintRange(open), 0);
    Bnd_Box2d box;
    box.Update(0, 0, 10, 5);
    EXPECT_EQ(drawing.SetPrintRange(box), 1);
    EXPECT_FALSE(drawing.GetPrintRange().IsVoid());
}

TEST(DrawingFeatureBase, CreatedByTypeAndByRunTimeClass)
{
    std::unique_ptr<DrawingFeatureBase> paper(DrawingFeatureBase::CreateObject(DrawingTypePaper));
    std::unique_ptr<DrawingFeatureBase> part(DrawingFeatureBase::CreateObject(DrawingTypePart));
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(paper->IsPaperFeature(), 1);
    EXPECT_EQ(part->IsPartFeature(), 1);
    // The base type and an unknown number have no drawing class to create, so the result is null
    // and not an exception.
    EXPECT_EQ(DrawingFeatureBase::CreateObject(DrawingTypeBase), nullptr);
    EXPECT_EQ(DrawingFeatureBase::CreateObject(static_cast<DrawingType>(3)), nullptr);

    // MFC builds the object from its class record alone and returns it as a CObject, which the
    // caller owns. Its kind is checked before the cast below.
    std::unique_ptr<CObject> byClass(RUNTIME_CLASS(PartDrawing2dFeature)->CreateObject());
    ASSERT_NE(byClass, nullptr);
    EXPECT_TRUE(byClass->IsKindOf(RUNTIME_CLASS(DrawingFeatureBase)));
    EXPECT_EQ(static_cast<DrawingFeatureBase*>(byClass.get())->GetDrawingType(), DrawingTypePart);
    EXPECT_EQ(part->GetDrawingID(), -1);
    EXPECT_EQ(part->GetFeatureCount(), 0);
}

TEST(DrawingFeatureBase, CopyDrawingFeatureSettingCopiesAllButTypeAndFeatures)
{
    TestPart source;
    MakeFiftieth(source);
    // Replaces the plain 1:50 with a separate Y scale of 1/25, so the flag and the Y value have to
    // be copied too; the angle and origin set by the helper remain.
    source.SetScale(1, 50, 1, 1, 25);
    source.SetDrawingID(12);
    source.SetDrawingName(CString("detail"));
    source.SetDrawingState(DrawingStateDisplayOnly);
    GridSetting grid;
    grid.SetStep(2, 3);
    source.SetGridSetting(grid);
    Bnd_Box2d range;
    range.Update(1, 1, 2, 2);
    source.SetPrintRange(range);
    // Present in the source only so that the count of 0 in the copy means something.
    source.AddFeature(NewLine(1, 1));

    TestPart copy;
    copy.CopyDrawingFeatureSetting(&source);
    EXPECT_EQ(copy.GetDrawingID(), 12);
    EXPECT_EQ(copy.GetDrawingName(), CString("detail"));
    EXPECT_EQ(copy.GetDrawingState(), DrawingStateDisplayOnly);
    double sx = 0, sy = 0;
    copy.GetGridSetting()->GetStep(sx, sy);
    EXPECT_EQ(sy, 3.0);
    EXPECT_FALSE(copy.GetPrintRange().IsVoid());
    EXPECT_EQ(copy.GetFeatureCount(), 0);
    EXPECT_EQ(copy.IsScaleYEnabled(), 1);
    EXPECT_EQ(copy.GetScaleY(), 0.04);
    // Repeats the point from the conversion test. Its Y is 0, so the separate Y scale has no
    // effect, and the result shows that the angle and origin came across.
    gp_Pnt2d p(50, 0);
    copy.ConvertPointLocalToWorld(p);
    ExpectPoint(p, 100, 51);

    // A paper takes the common part from a part drawing.
    TestPaper paper;
    paper.CopyDrawingFeatureSetting(&source);
    EXPECT_EQ(paper.GetDrawingType(), DrawingTypePaper);
    EXPECT_EQ(paper.GetDrawingID(), 12);
    // Copying a drawing onto itself must leave its settings intact.
    copy.CopyDrawingFeatureSetting(&copy);
    EXPECT_EQ(copy.GetDrawingID(), 12);
}
