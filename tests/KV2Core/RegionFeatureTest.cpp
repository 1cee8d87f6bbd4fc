/*
 * Checks which edges Region2dFeature accepts, when they form a closed outline, how FeatureResolver
 * hands them out, and how a region is copied, stored and loaded. AddFeature judges only the kind
 * of edge, while IsValidConnection judges whether the edges join up. Collect is the callback that
 * records what the resolver delivers. Store turns a feature into bytes, so equal bytes stand for
 * equal stored content. Old and damaged records are written field by field with RecordBytes.
 */
#include "ConvertGeom2dToFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureResolver.h"
#include "GeometryTestUtil.h"
#include "Hatch2dFeature.h"
#include "PointMarker2dFeature.h"
#include "RegionTestUtil.h"
#include "Text2dFeature.h"

#include <Geom2d_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

using namespace featuretest;
using namespace regiontest;

namespace {

// At this version a region record carries one more field after its edges, which records below
// 0x10002 lack.
constexpr DWORD kVersion = 0x20000;

// A periodic cubic B-spline through no pole, closed around the square of its four poles.
std::unique_ptr<Feature2dBase> ClosedBSpline()
{
    TColgp_Array1OfPnt2d poles(1, 4);
    poles(1) = gp_Pnt2d(0, 0);
    poles(2) = gp_Pnt2d(4, 0);
    poles(3) = gp_Pnt2d(4, 4);
    poles(4) = gp_Pnt2d(0, 4);
    TColStd_Array1OfReal knots(1, 5);
    TColStd_Array1OfInteger mults(1, 5);
    // Five single knots at 0 to 4 suit a periodic curve of four poles: the last knot repeats the
    // first, so its multiplicity does not count towards the poles.
    for (int i = 1; i <= 5; ++i) {
        knots(i) = i - 1;
        mults(i) = 1;
    }
    Handle(Geom2d_BSplineCurve) curve = new Geom2d_BSplineCurve(poles, knots, mults, 3, Standard_True);
    return std::unique_ptr<Feature2dBase>(ConvertGeom2dToFeature::ConvertBSplineCurve(curve));
}

// An open cubic B-spline from (0, 0) to (4, 0) bulging downwards.
std::unique_ptr<Feature2dBase> OpenBSpline()
{
    TColgp_Array1OfPnt2d poles(1, 4);
    poles(1) = gp_Pnt2d(0, 0);
    poles(2) = gp_Pnt2d(1, -2);
    poles(3) = gp_Pnt2d(3, -2);
    poles(4) = gp_Pnt2d(4, 0);
    TColStd_Array1OfReal knots(1, 2);
    TColStd_Array1OfInteger mults(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    // Multiplicity 4 at both ends of a cubic clamps it to its first and last pole, so it really
    // starts at (0, 0) and ends at (4, 0), where other edges can join it.
    mults(1) = mults(2) = 4;
    Handle(Geom2d_BSplineCurve) curve = new Geom2d_BSplineCurve(poles, knots, mults, 3);
    return std::unique_ptr<Feature2dBase>(ConvertGeom2dToFeature::ConvertBSplineCurve(curve));
}

Bytes Store(Feature2dBase& feature, DWORD version = kVersion)
{
    return StoreBytes([&](CArchive& ar) { feature.Serialize(ar, version); });
}

// What Collect has seen. The copies are owned and can be examined after the call, while the handed
// pointers are only compared as addresses. With stopAfter at -1 the callback never stops, because
// no size equals it.
struct Collected {
    std::vector<std::unique_ptr<Feature2dBase>> copies;
    std::vector<const Feature2dBase*> handed;
    int stopAfter = -1;
};

// Expects a Collected in user1. Returning 1 asks for the next feature and 0 stops the resolver.
int Collect(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1, void*)
{
    auto* c = static_cast<Collected*>(user1);
    c->handed.push_back(feature);
    // Copied during the callback so that the tests do not depend on how long the handed feature
    // lives.
    c->copies.emplace_back(feature->CopyObject(Feature2dBase::CopyAllParts));
    // The feature is recorded before the count is compared, so with stopAfter 2 the second one is
    // still kept.
    return static_cast<int>(c->handed.size()) == c->stopAfter ? 0 : 1;
}

} // namespace

// AddFeature returns the index of the new edge, or -1 if it refuses it. A circle or an ellipse
// closes by itself and so must be the only edge. Open curves may follow each other, and markers,
// texts, hatches, regions and null are refused.
TEST(RegionFeatureTest, EdgeRule)
{
    Circle2dFeature circle = Circle(0, 0, 1);
    Ellipse2dFeature ellipse;
    ellipse.SetRadius(2, 1);
    Line2dFeature line = Line(0, 0, 1, 0);
    PointMarker2dFeature marker;
    Text2dFeature text;
    text.SetText(CString("A"));
    Hatch2dFeature hatch;
    Region2dFeature inner = Square(0, 0, 1);

    Region2dFeature withCircle;
    EXPECT_EQ(withCircle.AddFeature(&circle), 0);
    EXPECT_EQ(withCircle.AddFeature(&circle), -1);
    EXPECT_EQ(withCircle.AddFeature(&line), -1);
    EXPECT_EQ(withCircle.AddFeature(&ellipse), -1);
    // The three refused edges have left the region as it was.
    EXPECT_EQ(withCircle.GetFeatureCount(), 1);

    Region2dFeature chain;
    for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&marker), static_cast<const Feature2dBase*>(&text),
             static_cast<const Feature2dBase*>(&hatch), static_cast<const Feature2dBase*>(&inner),
             static_cast<const Feature2dBase*>(nullptr)})
        EXPECT_EQ(chain.AddFeature(f), -1);
    // Index 0 shows that the five refusals before it took no place.
    EXPECT_EQ(chain.AddFeature(&line), 0);
    EXPECT_EQ(chain.AddFeature(&circle), -1);
    Arc2dFeature arc = Arc(0, 0, 1, 0, 90);
    EllipseArc2dFeature ellipseArc;
    ellipseArc.SetRadius(2, 1);
    ellipseArc.SetStartEndAngle(0, 90);
    Polyline2dFeature polyline = Polyline({gp_Pnt2d(0, 0), gp_Pnt2d(1, 1), gp_Pnt2d(2, 0)});
    // The edges from here on do not all join end to end: the arc ends at (0, 1) and the elliptic
    // arc starts at (2, 0). They are still accepted, because joining is left to IsValidConnection.
    EXPECT_EQ(chain.AddFeature(&arc), 1);
    EXPECT_EQ(chain.AddFeature(&ellipseArc), 2);
    EXPECT_EQ(chain.AddFeature(&polyline), 3);
    // The temporary curve is destroyed at the end of this statement, which is fine because the
    // region keeps a copy.
    EXPECT_EQ(chain.AddFeature(OpenBSpline().get()), 4);
    // Five edges have the indices 0 to 4, so 5 is the first one out of range.
    EXPECT_MFC_THROW(chain.GetFeature(5), CInvalidArgException);

    Region2dFeature withEllipse;
    EXPECT_EQ(withEllipse.AddFeature(&ellipse), 0);
    // The region holds copies without attributes.
    line.CreateAttribute();
    Region2dFeature copies;
    copies.AddFeature(&line);
    EXPECT_NE(copies.GetFeature(0), &line);
    EXPECT_EQ(copies.GetFeature(0)->GetAttribute(), nullptr);
}

// A valid region is closed and touches itself only where its edges join. All cases are collected
// with the expected result, 1 or 0, and checked in one loop at the end.
TEST(RegionFeatureTest, Connection)
{
    const gp_Pnt2d a(0, 0), b(10, 0), c(10, 10), d(0, 10);
    struct Case {
        const char* what;
        Region2dFeature region;
        int valid;
    };
    std::vector<Case> cases;
    cases.push_back({"square", Square(0, 0, 10), 1});
    // This gap and the next one bracket the joining tolerance: the last line ends 2e-7 from the
    // start and fails, while 0.5e-7 passes.
    cases.push_back({"corner open by 2e-7", LineRegion({a, b, c, d, gp_Pnt2d(0, 2e-7)}), 0});
    cases.push_back({"corner open by 0.5e-7", LineRegion({a, b, c, d, gp_Pnt2d(0, 0.5e-7)}), 1});
    cases.push_back({"two lines that do not close", LineRegion({a, b, c}), 0});
    // The lines (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5), so the outline is refused
    // although it closes.
    cases.push_back({"figure eight", LineRegion({a, c, b, d, a}), 0});
    cases.push_back({"empty", Region2dFeature(), 0});
    {
        Region2dFeature r;
        Circle2dFeature circle = Circle(0, 0, 3);
        r.AddFeature(&circle);
        cases.push_back({"circle", r, 1});
    }
    {
        Region2dFeature r;
        Line2dFeature line = Line(0, 0, 1, 0);
        r.AddFeature(&line);
        cases.push_back({"one line", r, 0});
    }
    for (auto [what, polyline, valid] :
        {std::tuple{"closed polyline of three points", Polyline({a, b, a}), 0},
            std::tuple{"closed polyline square", Polyline({a, b, c, d, a}), 1},
            std::tuple{"closed bow tie", Polyline({a, c, b, d, a}), 0},
            std::tuple{"open polyline", Polyline({a, b, c, d}), 0}}) {
        Region2dFeature r;
        r.AddFeature(&polyline);
        cases.push_back({what, r, valid});
    }
    {
        // A half disc: two neighbours that meet at both ends.
        Region2dFeature r;
        Line2dFeature diameter = Line(-1, 0, 1, 0);
        // The arc starts at (1, 0), where the diameter ends, and comes back to (-1, 0), where it
        // began.
        Arc2dFeature arc = Arc(0, 0, 1, 0, 180);
        r.AddFeature(&diameter);
        r.AddFeature(&arc);
        cases.push_back({"half disc", r, 1});
    }
    {
        // A polyline and a line closing it.
        Region2dFeature r;
        // The polyline ends at (10, 10) and brings the corner at (10, 0) with it, so two edges are
        // enough for this triangle.
        Polyline2dFeature open = Polyline({a, b, c});
        Line2dFeature back = Line(10, 10, 0, 0);
        r.AddFeature(&open);
        r.AddFeature(&back);
        cases.push_back({"polyline and line", r, 1});
    }
    {
        // A closed polyline cannot be one edge among others.
        Region2dFeature r;
        Polyline2dFeature closed = Polyline({a, b, c, a});
        // The line starts on the point where the polyline closes, so the ends do touch there and
        // the case is still refused.
        Line2dFeature line = Line(0, 0, 5, 5);
        r.AddFeature(&closed);
        r.AddFeature(&line);
        cases.push_back({"closed polyline among edges", r, 0});
    }
    {
        // Neighbours of a chain of three may meet only where they join.
        Region2dFeature r;
        Line2dFeature l1 = Line(0, 0, 10, 0), l2 = Line(10, 0, 5, 5), l3 = Line(5, 5, 0, 0);
        Arc2dFeature bulge = Arc(5, 0, 5, 0, 180); // from (10, 0) through (5, 5) to (0, 0)
        r.AddFeature(&l1);
        r.AddFeature(&bulge);
        // Taken before r is emptied for the triangle. With only two edges, the line and the arc
        // may meet at both (10, 0) and (0, 0).
        Region2dFeature r2 = r;
        cases.push_back({"line and arc", r2, 1});
        r.DeleteAllFeatures();
        r.AddFeature(&l1);
        r.AddFeature(&l2);
        r.AddFeature(&l3);
        cases.push_back({"triangle", r, 1});
    }
    {
        Region2dFeature r;
        r.AddFeature(ClosedBSpline().get());
        cases.push_back({"closed B-spline", r, 1});
        Region2dFeature lens;
        lens.AddFeature(OpenBSpline().get());
        // Drawn from (4, 0) back to (0, 0) so that it continues from the end of the spline. The
        // spline bulges below it, so they meet only at the ends.
        Line2dFeature top = Line(4, 0, 0, 0);
        lens.AddFeature(&top);
        cases.push_back({"B-spline and line", lens, 1});
    }
    // The loop variable hides the corner point c declared above.
    for (const Case& c : cases)
        EXPECT_EQ(c.region.IsValidConnection(), c.valid) << c.what;
}

// A resolved edge carries the record id of its region but keeps its own colour, line type and line
// width. The stored edges must not change in the process.
TEST(RegionFeatureTest, ResolvedEdgesAreCopies)
{
    Region2dFeature region = Square(0, 0, 1);
    region.SetRecordID(42);
    region.SetColorNo(3);
    Region2dFeature colored;
    for (int i = 0; i < 4; ++i) {
        // The stored edge is reached through a const pointer, so it is copied, altered and added
        // to the second region.
        Line2dFeature edge = *static_cast<const Line2dFeature*>(region.GetFeature(i));
        edge.SetColorNo(static_cast<short>(10 + i));
        edge.SetLineTypeNo(static_cast<short>(20 + i));
        edge.SetLineWidthNo(static_cast<short>(1 + i));
        // Differs from the region's 42, so the check below can tell that the id was replaced.
        edge.SetRecordID(7);
        colored.AddFeature(&edge);
    }
    colored.SetRecordID(42);

    Collected c;
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &colored, Collect, &c, nullptr), 1);
    ASSERT_EQ(c.copies.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(c.handed[i], colored.GetFeature(i));
        EXPECT_EQ(c.copies[i]->GetRecordID(), 42);
        EXPECT_EQ(c.copies[i]->GetColorNo(), 10 + i);
        EXPECT_EQ(c.copies[i]->GetLineTypeNo(), 20 + i);
        EXPECT_EQ(c.copies[i]->GetLineWidthNo(), 1 + i);
    }
    // The region itself is unchanged.
    EXPECT_EQ(colored.GetFeature(0)->GetRecordID(), 7);

    Collected stopped;
    stopped.stopAfter = 2;
    // The 0 from the callback ends the walk after two of four edges and becomes the result.
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &colored, Collect, &stopped, nullptr), 0);
    EXPECT_EQ(stopped.copies.size(), 2u);

    Collected none;
    Region2dFeature empty;
    // With no edges the callback is never called, and the result is 1 as for a complete walk.
    EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &empty, Collect, &none, nullptr), 1);
    EXPECT_TRUE(none.copies.empty());
}

TEST(RegionFeatureTest, ResolveFeatureDispatch)
{
    Line2dFeature line = Line(0, 0, 1, 0);
    Hatch2dFeature hatch;
    Text2dFeature text;
    for (const Feature2dBase* f : {static_cast<const Feature2dBase*>(&line), static_cast<const Feature2dBase*>(&hatch),
             static_cast<const Feature2dBase*>(&text)}) {
        Collected c;
        // Makes the callback return 0 on its first call, so a result of 0 shows that its answer is
        // passed on. These features are handed over themselves, not as copies.
        c.stopAfter = 1;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, f, Collect, &c, nullptr), 0);
        ASSERT_EQ(c.handed.size(), 1u);
        EXPECT_EQ(c.handed[0], f);
    }
    // Groups resolve into their members (their own tests); a stub cannot stand in for one.
    for (int type : {int{FeatureTypeImage}, int{FeatureTypeOleObject}, 14}) {
        // For these codes the resolver hands over nothing and still returns 1, so the caller sees
        // no difference from a finished walk.
        geometrytest::StubFeature stub(type);
        Collected c;
        EXPECT_EQ(FeatureResolver::ResolveFeature(nullptr, &stub, Collect, &c, nullptr), 1) << type;
        EXPECT_TRUE(c.handed.empty());
    }
}

TEST(RegionFeatureTest, CopyAndAssignment)
{
    Region2dFeature region = Square(0, 0, 2);
    // Any nonzero value would do to switch display on: 5 is read back as 1.
    region.SetDisplay(5);
    EXPECT_EQ(region.IsDisplay(), 1);
    region.SetColorNo(4);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("name"), "value", TRUE);
    region.SetAttribute(attribute);

    Region2dFeature copy(region);
    EXPECT_EQ(Store(copy), Store(region));
    // CopyShape brings the four edges along but not the colour, which is 0 in the copy and 4 in
    // the source.
    std::unique_ptr<Feature2dBase> shapeOnly(region.CopyObject(Feature2dBase::CopyShape));
    EXPECT_EQ(static_cast<Region2dFeature*>(shapeOnly.get())->GetFeatureCount(), 4);
    EXPECT_EQ(shapeOnly->GetColorNo(), 0);

    Region2dFeature assigned;
    assigned = region;
    EXPECT_EQ(Store(assigned), Store(region));
    // The attribute set is the target's own.
    region.DeleteAttribute();
    EXPECT_TRUE(assigned.HasAttribute(CString("name")));
    Region2dFeature& alias = assigned;
    // Assigning a region to itself must keep its edges. Clearing the target before copying would
    // lose all four.
    assigned = alias;
    EXPECT_EQ(assigned.GetFeatureCount(), 4);
}

TEST(RegionFeatureTest, RecordRoundTripAndLayout)
{
    Region2dFeature region = Square(0, 0, 2);
    region.SetDisplay(1);
    region.SetFeatureNo(9);
    const Bytes bytes = Store(region);
    // The bytes of a region do not begin with its type code, so the object has to be made first
    // and then load them. Inside a region each edge does have its code in front, which tells the
    // loader what to create.
    std::unique_ptr<Feature2dBase> loaded(Feature2dBase::CreateObject(FeatureTypeRegion));
    LoadBytes(bytes, [&](CArchive& ar) { loaded->Serialize(ar, kVersion); });
    EXPECT_EQ(Store(*loaded), bytes);

    // Below 0x10002 the record ends after the edges; the next int belongs to what follows.
    RecordBytes old;
    // The common fields of the region come first, then the edge count 1.
    old.I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0).I32(-1).I32(1);
    // After the type code the circle has the same common fields with colour 2, and its last double
    // is the radius 3.
    old.I32(FeatureTypeCircle).I32(-1).I16(2).U32(0).I16(0).I16(0).F64(0).I32(-1).F64(1).F64(2).F64(3);
    old.I32(0x7A7A7A7A);
    Region2dFeature read;
    // Set beforehand so that the 0 expected below shows that loading resets the value when the
    // record has no field for it.
    read.SetDisplay(1);
    int sentinel = 0;
    LoadBytes(old.Get(), [&](CArchive& ar) {
        read.Serialize(ar, 0x10001);
        ar >> sentinel;
    });
    // Reading even one byte too many or too few would shift this value.
    EXPECT_EQ(sentinel, 0x7A7A7A7A);
    EXPECT_EQ(read.IsDisplay(), 0);
    ASSERT_EQ(read.GetFeatureCount(), 1);
    EXPECT_EQ(read.GetFeature(0)->GetColorNo(), 2);
    EXPECT_EQ(static_cast<const Circle2dFeature*>(read.GetFeature(0))->GetRadius(), 3);
}

// Loading must fail with the right archive exception for edges a region cannot hold and for counts
// that cannot be true. The causes tell a record with bad content from one that ends too early.
TEST(RegionFeatureTest, DamagedRecords)
{
    // Writes a region record from the given edge writers. A count passed in replaces the true
    // number of edges, which makes records whose count and content disagree.
    auto region = [](std::initializer_list<std::function<void(RecordBytes&)>> edges,
                      std::optional<int32_t> count = std::nullopt) {
        RecordBytes r;
        r.DefaultCommon().I32(count.value_or(static_cast<int32_t>(edges.size())));
        for (const auto& e : edges)
            e(r);
        // The byte is the field that follows the edges at kVersion.
        return r.U8(0).Get();
    };
    auto line = [](RecordBytes& r) { r.I32(FeatureTypeLine).DefaultCommon().F64(0).F64(0).F64(1).F64(0); };
    auto circle = [](RecordBytes& r) { r.I32(FeatureTypeCircle).DefaultCommon().F64(0).F64(0).F64(1); };
    // A complete record in itself, so it can be refused only for being a region inside a region.
    auto emptyHatchRegion = [](RecordBytes& r) { r.I32(FeatureTypeRegion).DefaultCommon().I32(0).U8(0); };
    auto unknown = [](RecordBytes& r) { r.I32(14).DefaultCommon(); };

    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"line and circle", region({line, circle}), CArchiveException::genericException},
        {"region in a region", region({emptyHatchRegion}), CArchiveException::genericException},
        {"unknown edge code", region({unknown}), CArchiveException::genericException},
        {"negative count", region({}, -2), CArchiveException::genericException},
        {"count past the end", region({line}, 1000000), CArchiveException::endOfFile},
        {"line and line", region({line, line}), -1},
    };
    for (const Case& c : cases) {
        // Stays -1 if nothing is thrown, which is what the last case expects: two equal lines
        // enclose nothing, but loading checks only the kind of edge and not the connection.
        int cause = -1;
        try {
            Region2dFeature r;
            LoadBytes(c.bytes, [&](CArchive& ar) { r.Serialize(ar, kVersion); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // MFC exceptions are caught by pointer and have to be released with Delete by whoever
            // handles them.
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}
