/*
 * Checks how an arrow head becomes plain primitives and how much of a line or arc it covers. Each
 * test builds an arrow, resolves it into a recorder that keeps what the callback receives, and
 * compares the result with points worked out by hand. The recorder also sets the callback's
 * answer, so a test can follow that answer back through the resolver. The two cut tests go through
 * the access class instead and look at the end values changed in place.
 */
#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "Circle2dFeature.h"
#include "DocumentArchiveBytes.h"
#include "FeatureResolver.h"
#include "Hatch2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "ResolveRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace resolvetest;

// The private cut helpers, as the lead, balloon and dimension resolvers call them.
class FeatureResolverTestAccess {
public:
    // Moves end towards other by the length the head covers. A result of 0 means the head doesn't
    // fit on the line.
    static int CutLine(const Arrow2dFeature& arrow, gp_Pnt2d& end, const gp_Pnt2d& other)
    {
        return FeatureResolver::CutLineByArrow(&arrow, end, other);
    }
    // Angles are in degrees. A nonzero atStart shortens the arc at its start, zero at its end.
    static int CutArc(const Arrow2dFeature& arrow, double radius, double& start, double& end, int atStart)
    {
        return FeatureResolver::CutArcByArrow(&arrow, radius, start, end, atStart);
    }
};

namespace {

// Takes the kind as an int so that tests can loop over the codes. The setters refuse bad kinds and
// sizes, so such values have to be brought in by another route.
Arrow2dFeature MakeArrow(int type, double size, gp_Pnt2d point = gp_Pnt2d(0, 0), double angle = 0)
{
    Arrow2dFeature arrow;
    arrow.SetArrowType(static_cast<ArrowType>(type));
    arrow.SetSize(size);
    arrow.SetPoint(point);
    arrow.SetAngle(angle);
    return arrow;
}

int ResolveArrow(const Arrow2dFeature& arrow, ResolveRecorder& recorder)
{
    return FeatureResolver::ResolveArrowFeature(nullptr, &arrow, ResolveRecorder::Proc, &recorder, recorder.User2());
}

} // namespace

TEST(FeatureResolverArrowTest, TriangleKinds)
{
    {
        // Size 2 gives a head 3 * 2 = 6 long and 2 wide, with its tip at the arrow's point. This
        // open form doesn't return to its first point; the next kinds do.
        ResolveRecorder r;
        EXPECT_EQ(ResolveArrow(MakeArrow(9, 2), r), 1);
        ASSERT_EQ(r.Count(), 1);
        ExpectPoints(r.As<Polyline2dFeature>(0).GetPointArray(), {gp_Pnt2d(-6, -1), gp_Pnt2d(0, 0), gp_Pnt2d(-6, 1)});
    }
    for (int type : {1, 11}) {
        ResolveRecorder r;
        EXPECT_EQ(ResolveArrow(MakeArrow(type, 2), r), 1);
        ASSERT_EQ(r.Count(), 1);
        ExpectPoints(r.As<Polyline2dFeature>(0).GetPointArray(),
            {gp_Pnt2d(-6, -1), gp_Pnt2d(0, 0), gp_Pnt2d(-6, 1), gp_Pnt2d(-6, -1)});
    }
    {
        // Turned about the tip.
        ResolveRecorder r;
        // At 90 degrees an offset (x, y) from the tip becomes (-y, x): the wing (-6, -1) turns
        // into (1, -6) and lands at (11, -1).
        ResolveArrow(MakeArrow(9, 2, gp_Pnt2d(10, 5), 90), r);
        ExpectPoints(r.As<Polyline2dFeature>(0).GetPointArray(), {gp_Pnt2d(11, -1), gp_Pnt2d(10, 5), gp_Pnt2d(9, -1)});
    }
}

TEST(FeatureResolverArrowTest, FilledKindsHandOverOneSolidHatch)
{
    struct Case {
        int type;
        FeatureType edge;
    } cases[] = {{6, FeatureTypePolyline}, {5, FeatureTypePolyline}, {7, FeatureTypeCircle}};
    for (const Case& c : cases) {
        ResolveRecorder r;
        Arrow2dFeature arrow = MakeArrow(c.type, 2);
        arrow.SetColorNo(4);
        EXPECT_EQ(ResolveArrow(arrow, r), 1) << c.type;
        ASSERT_EQ(r.Count(), 1) << c.type;
        const auto& hatch = r.As<Hatch2dFeature>(0);
        EXPECT_EQ(hatch.GetHatchType(), 0) << c.type;
        EXPECT_EQ(hatch.GetColorNo(), 4) << c.type;
        const Region2dFeature& region = hatch.GetOuterRegion();
        // The boundary lies inside the hatch's region and isn't handed over as a second primitive.
        ASSERT_EQ(region.GetFeatureCount(), 1) << c.type;
        EXPECT_EQ(region.GetFeature(0)->GetFeatureType(), c.edge) << c.type;
        if (c.type == 6) {
            const auto* edge = dynamic_cast<const Polyline2dFeature*>(region.GetFeature(0));
            ASSERT_NE(edge, nullptr);
            ExpectPoints(edge->GetPointArray(), {gp_Pnt2d(-6, -1), gp_Pnt2d(0, 0), gp_Pnt2d(-6, 1), gp_Pnt2d(-6, -1)});
        }
    }
}

TEST(FeatureResolverArrowTest, BoxDotSlashAndIntegral)
{
    {
        ResolveRecorder r;
        // The point is the centre of the box, so a side of 2 reaches 1 each way from (1, 1).
        ResolveArrow(MakeArrow(2, 2, gp_Pnt2d(1, 1)), r);
        ExpectPoints(r.As<Polyline2dFeature>(0).GetPointArray(),
            {gp_Pnt2d(2, 2), gp_Pnt2d(2, 0), gp_Pnt2d(0, 0), gp_Pnt2d(0, 2), gp_Pnt2d(2, 2)});
    }
    for (int type : {3, 4}) {
        ResolveRecorder r;
        ResolveArrow(MakeArrow(type, 3, gp_Pnt2d(1, 2)), r);
        ASSERT_EQ(r.Count(), 1);
        const auto& circle = r.As<Circle2dFeature>(0);
        ExpectPoint(circle.GetCenterPoint(), 1, 2);
        EXPECT_DOUBLE_EQ(circle.GetRadius(), 1.5);
    }
    {
        ResolveRecorder r;
        // The slash already slopes at 45 degrees in the arrow's own frame, so another 45 makes it
        // upright. It reaches one full size each way from the point.
        ResolveArrow(MakeArrow(10, 2, gp_Pnt2d(0, 0), 45), r);
        const auto& line = r.As<Line2dFeature>(0);
        ExpectPoint(line.GetStartPoint(), 0, -2);
        ExpectPoint(line.GetEndPoint(), 0, 2);
    }
    {
        ResolveRecorder r;
        // Both centres lie one radius from the tip, on opposite sides along the arrow's direction,
        // so both circles pass through the tip.
        const double s = 2, a = 30, rad = s / std::sqrt(2.0);
        EXPECT_EQ(ResolveArrow(MakeArrow(8, s, gp_Pnt2d(0, 0), a), r), 1);
        ASSERT_EQ(r.Count(), 2);
        const auto& first = r.As<Arc2dFeature>(0);
        const auto& second = r.As<Arc2dFeature>(1);
        const double c = std::cos(a * M_PI / 180) * rad, d = std::sin(a * M_PI / 180) * rad;
        ExpectPoint(first.GetCenterPoint(), c, d);
        ExpectPoint(second.GetCenterPoint(), -c, -d);
        EXPECT_DOUBLE_EQ(first.GetRadius(), rad);
        // The first quarter runs from angle + 90 to angle + 180; the second is half a turn further
        // on, 300 to 390, with its end given as 30.
        EXPECT_NEAR(first.GetStartAngle(), 120, 1e-9);
        EXPECT_NEAR(first.GetEndAngle(), 210, 1e-9);
        EXPECT_NEAR(second.GetStartAngle(), 300, 1e-9);
        EXPECT_NEAR(second.GetEndAngle(), 30, 1e-9);
        EXPECT_EQ(first.GetDirection(), ArcDirectionCounterClockwise);
        // The two quarters meet at the tip.
        ExpectPoint(first.GetEndPoint(), 0, 0);
        ExpectPoint(second.GetEndPoint(), 0, 0);
    }
}

// The integral form hands over both quarters and answers the lowest bit of the first
// answer AND the second.
TEST(FeatureResolverArrowTest, IntegralResult)
{
    struct Case {
        // stopAt is the index of the call answered with 0, or -1 for none. An answer of 2 gives (2
        // & 1) & 2 = 0 although neither call was refused, while 3 gives 1. A 0 for the first
        // quarter doesn't hold back the second.
        int stopAt, answer, calls, result;
    } cases[] = {{-1, 1, 2, 1}, {0, 1, 2, 0}, {1, 1, 2, 0}, {-1, 2, 2, 0}, {-1, 3, 2, 1}};
    for (const Case& c : cases) {
        ResolveRecorder r(c.stopAt, c.answer);
        EXPECT_EQ(ResolveArrow(MakeArrow(8, 2), r), c.result) << c.stopAt << " " << c.answer;
        EXPECT_EQ(r.Count(), c.calls);
    }
}

TEST(FeatureResolverArrowTest, EveryPrimitiveCarriesTheCommonPart)
{
    for (int type = 1; type <= 11; ++type) {
        Arrow2dFeature arrow = MakeArrow(type, 2, gp_Pnt2d(3, 4), 20);
        arrow.SetFeatureNo(17);
        arrow.SetRecordID(23);
        arrow.SetColorNo(-1);
        arrow.SetColor(RGB(1, 2, 3));
        arrow.SetLineTypeNo(5);
        arrow.SetLineWidthNo(-1);
        arrow.SetLineWidth(0.35);
        arrow.SetLayerID(9);
        ResolveRecorder r(-1, 5);
        // A kind with one primitive returns the callback's 5 unchanged; kind 8 combines two
        // answers, (5 & 1) & 5 = 1.
        EXPECT_EQ(ResolveArrow(arrow, r), type == 8 ? 1 : 5) << type;
        ASSERT_GE(r.Count(), 1) << type;
        for (int i = 0; i < r.Count(); ++i) {
            const Feature2dBase& f = r.At(i);
            EXPECT_EQ(f.GetFeatureNo(), 17) << type;
            EXPECT_EQ(f.GetRecordID(), 23) << type;
            EXPECT_EQ(f.GetColorNo(), -1) << type;
            EXPECT_EQ(f.GetColor(), RGB(1, 2, 3)) << type;
            EXPECT_EQ(f.GetLineTypeNo(), 5) << type;
            EXPECT_EQ(f.GetLineWidthNo(), -1) << type;
            EXPECT_EQ(f.GetLineWidth(), 0.35) << type;
            EXPECT_EQ(f.GetLayerID(), 9) << type;
        }
    }
}

TEST(FeatureResolverArrowTest, NothingToDraw)
{
    {
        ResolveRecorder r;
        EXPECT_EQ(ResolveArrow(MakeArrow(0, 2), r), 0);
        EXPECT_EQ(r.Count(), 0);
    }
    // Kinds and sizes the setters refuse, as a damaged record holds them.
    const int32_t badType = 12;
    const double badSizes[] = {0.0, -1.0, 2.5e15, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity()};
    Arrow2dFeature arrow = MakeArrow(1, 2);
    std::vector<BYTE> bytes = kv2test::StoreBytes([&](CArchive& ar) { arrow.Serialize(ar, 0x20000); });
    {
        std::vector<BYTE> patched = bytes;
        // The kind is the last four bytes of the stored arrow and the size the eight before it. A
        // field stored after them would shift both offsets, and the test would patch the wrong
        // bytes.
        std::memcpy(&patched[patched.size() - 4], &badType, 4);
        Arrow2dFeature read;
        kv2test::LoadBytes(patched, [&](CArchive& ar) { read.Serialize(ar, 0x20000); });
        ResolveRecorder r;
        EXPECT_EQ(ResolveArrow(read, r), 0);
        EXPECT_EQ(r.Count(), 0);
    }
    for (double size : badSizes) {
        std::vector<BYTE> patched = bytes;
        std::memcpy(&patched[patched.size() - 12], &size, 8);
        Arrow2dFeature read;
        kv2test::LoadBytes(patched, [&](CArchive& ar) { read.Serialize(ar, 0x20000); });
        ResolveRecorder r;
        EXPECT_EQ(ResolveArrow(read, r), 0) << size;
        EXPECT_EQ(r.Count(), 0) << size;
    }
}

TEST(FeatureResolverArrowTest, ResolveFeatureHandsAnArrowOverWhole)
{
    Arrow2dFeature arrow = MakeArrow(1, 2);
    ResolveRecorder r(-1, 3);
    EXPECT_EQ(r.Resolve(&arrow), 3);
    ASSERT_EQ(r.Count(), 1);
    EXPECT_EQ(r.At(0).GetFeatureType(), FeatureTypeArrow);
}

TEST(FeatureResolverArrowTest, CutLineByArrow)
{
    // Kind 1 covers three sizes of the line, kind 2 half its side and kind 3 its radius. From (1,
    // 1) to (4, 5) is 5 long, so a radius of 2 adds (1.2, 1.6). A line exactly as long as the head
    // is refused too. Kinds 9, 4, 11 and 0 take nothing off. In the last row the points nearly
    // coincide, which counts as success with end left in place.
    struct Case {
        int type;
        double size;
        gp_Pnt2d end, other;
        int result;
        gp_Pnt2d moved;
    } cases[] = {
        {1, 1, {0, 0}, {10, 0}, 1, {3, 0}},
        {1, 1, {0, 0}, {2, 0}, 0, {0, 0}},
        {1, 1, {0, 0}, {3, 0}, 0, {0, 0}},
        {2, 2, {0, 0}, {0, 10}, 1, {0, 1}},
        {3, 4, {1, 1}, {4, 5}, 1, {2.2, 2.6}},
        {9, 1, {0, 0}, {2, 0}, 1, {0, 0}},
        {9, 1, {0, 0}, {10, 0}, 1, {0, 0}},
        {4, 1, {0, 0}, {10, 0}, 1, {0, 0}},
        {11, 1, {0, 0}, {10, 0}, 1, {0, 0}},
        {0, 1, {0, 0}, {10, 0}, 1, {0, 0}},
        {1, 1, {0, 0}, {5e-8, 0}, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        gp_Pnt2d end = c.end;
        const Arrow2dFeature arrow = MakeArrow(c.type, c.size);
        EXPECT_EQ(FeatureResolverTestAccess::CutLine(arrow, end, c.other), c.result) << c.type;
        if (c.result == 1)
            ExpectPoint(end, c.moved.X(), c.moved.Y());
    }
}

TEST(FeatureResolverArrowTest, CutArcByArrow)
{
    // Code 1 of size 1 at radius 3: the head is 3 long, so 45 degrees of the arc.
    struct Case {
        // The expected cut is atan(length / radius), so 1 at radius 1 also gives 45 degrees. Spans
        // are measured across 0: 350 to 30 is 40 and too short, while 350 to 50 is 60 and its
        // start moves to 395, given as 35. A refused cut leaves both angles as they were.
        int type;
        double size, radius, start, end;
        int atStart, result;
        double startOut, endOut;
    } cases[] = {
        {1, 1, 3, 0, 45, 1, 0, 0, 45},
        {1, 1, 3, 0, 90, 1, 1, 45, 90},
        {1, 1, 3, 0, 90, 0, 1, 0, 45},
        {2, 2, 1, 350, 30, 1, 0, 350, 30},
        {2, 2, 1, 350, 50, 1, 1, 35, 50},
        {3, 2, 1, 350, 50, 0, 1, 350, 5},
        {3, 2, 1, 0, 45, 1, 0, 0, 45},
        {4, 2, 1, 0, 10, 1, 1, 0, 10},
        {9, 2, 1, 0, 10, 1, 1, 0, 10},
        {1, 1e-8, 1, 0, 1e-9, 1, 1, 0, 1e-9},
    };
    for (const Case& c : cases) {
        double start = c.start, end = c.end;
        const Arrow2dFeature arrow = MakeArrow(c.type, c.size);
        EXPECT_EQ(FeatureResolverTestAccess::CutArc(arrow, c.radius, start, end, c.atStart), c.result)
            << c.type << " " << c.start << " " << c.end;
        EXPECT_NEAR(start, c.startOut, 1e-9);
        EXPECT_NEAR(end, c.endOut, 1e-9);
    }
}
