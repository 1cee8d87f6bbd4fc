/*
 * Pins down the binary format in which drawings store features. An entry is the type code, a part
 * common to all types, and then the fields of the type itself. The tests store features and
 * compare the bytes with records built by hand, and load such records back through
 * Feature2dBase::CreateObject, which picks the class from the code. Round trips, an older version
 * without the attribute flag, and damaged records are covered as well. Changing the order or width
 * of a field breaks these tests, and with them the reading of existing drawings.
 */
#include "Arc2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace featuretest;

namespace {

// The first version that has the attribute flag; the older-version test reads with the value just
// below it.
constexpr DWORD kVersion = 0x20000;

// The bytes of a feature as a drawing stores it: the type code, then its record.
Bytes StoreEntry(const Feature2dBase& f)
{
    // Storing writes the type code separately, because Serialize handles only what follows it. The
    // cast is needed since the same non-const Serialize also loads.
    return StoreBytes([&](CArchive& ar) {
        ar << static_cast<int32_t>(f.GetFeatureType());
        const_cast<Feature2dBase&>(f).Serialize(ar, kVersion);
    });
}

// CreateObject reads the code itself, makes the object and loads the rest. If it raises, reset is
// not reached and no feature is returned.
std::unique_ptr<Feature2dBase> LoadEntry(const Bytes& bytes, DWORD version = kVersion)
{
    std::unique_ptr<Feature2dBase> f;
    LoadBytes(bytes, [&](CArchive& ar) { f.reset(Feature2dBase::CreateObject(ar, version)); });
    return f;
}

TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
{
    TColgp_SequenceOfPnt2d s;
    for (const gp_Pnt2d& p : list)
        s.Append(p);
    return s;
}

// Gives the common fields recognisable values, different from each other except for the two -1, so
// that a swapped or skipped field shows up in the bytes.
void SetCommon(Feature2dBase& f)
{
    f.SetFeatureNo(42);
    f.SetColorNo(-1);
    f.SetColor(RGB(10, 20, 30));
    f.SetLineTypeNo(3);
    f.SetLineWidthNo(-1);
    f.SetLineWidth(0.18);
    f.SetLayerID(5);
    FeatureAttribute a;
    a.AddAttribute(CString("material"), "steel", FALSE);
    f.SetAttribute(a);
}

// One non-default feature of each type that can be made.
std::vector<std::unique_ptr<Feature2dBase>> SampleFeatures()
{
    std::vector<std::unique_ptr<Feature2dBase>> v;
    auto marker = std::make_unique<PointMarker2dFeature>();
    marker->SetPoint(gp_Pnt2d(1, 2));
    marker->SetPointMarkerType(PointMarkerSquare);
    marker->SetAngle(30);
    marker->SetSize(4);
    v.push_back(std::move(marker));
    auto line = std::make_unique<Line2dFeature>();
    line->SetPoint(gp_Pnt2d(1, 2), gp_Pnt2d(3, 4));
    v.push_back(std::move(line));
    auto polyline = std::make_unique<Polyline2dFeature>();
    polyline->SetPointArray(Points({{0, 0}, {10, 0}, {10, 10}}));
    v.push_back(std::move(polyline));
    auto circle = std::make_unique<Circle2dFeature>();
    circle->SetCenterPoint(gp_Pnt2d(5, 6));
    circle->SetRadius(7);
    v.push_back(std::move(circle));
    auto arc = std::make_unique<Arc2dFeature>();
    arc->SetCenterPoint(gp_Pnt2d(1, 1));
    arc->SetRadius(3);
    arc->SetDirection(ArcDirectionClockwise);
    arc->SetAngle(30, 120);
    v.push_back(std::move(arc));
    auto ellipse = std::make_unique<Ellipse2dFeature>();
    ellipse->SetCenterPoint(gp_Pnt2d(2, 2));
    ellipse->SetRadius(4, 9);
    ellipse->SetAngle(15);
    v.push_back(std::move(ellipse));
    auto ellipseArc = std::make_unique<EllipseArc2dFeature>();
    ellipseArc->SetCenterPoint(gp_Pnt2d(-1, -2));
    ellipseArc->SetRadius(6, 2);
    ellipseArc->SetAngle(45);
    ellipseArc->SetDirection(ArcDirectionClockwise);
    ellipseArc->SetStartEndAngle(10, 200);
    v.push_back(std::move(ellipseArc));
    auto spline = std::make_unique<BSplineCurve2dFeature>();
    spline->SetPointArray(Points({{0, 0}, {1, 2}, {3, 1}, {4, 0}}));
    // One weight per pole. The file holds no separate count for the weights, so the two lengths
    // have to match.
    TColStd_SequenceOfReal weights;
    for (double w : {1.0, 0.5, 2.0, 1.0})
        weights.Append(w);
    spline->SetWeights(weights);
    TColStd_SequenceOfReal flat;
    // The flat list repeats each knot by its multiplicity. Its length must be poles + degree + 1,
    // here 4 + 2 + 1 = 7.
    for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0})
        flat.Append(k);
    spline->SetKnotsArray(flat);
    spline->SetDegree(2);
    v.push_back(std::move(spline));
    auto infinite = std::make_unique<InfiniteLine2dFeature>();
    infinite->SetPoint(gp_Pnt2d(3, 3));
    // Reading normalises the direction again, so the sample is one that normalising keeps.
    infinite->SetDirection(gp_Dir2d(3, 4));
    v.push_back(std::move(infinite));
    auto ray = std::make_unique<SemiInfiniteLine2dFeature>();
    ray->SetPoint(gp_Pnt2d(-3, 3));
    ray->SetDirection(gp_Dir2d(0, -1));
    v.push_back(std::move(ray));
    return v;
}

} // namespace

TEST(FeatureRecordTest, EveryTypeRoundTripsByteForByte)
{
    for (auto& f : SampleFeatures()) {
        // The plain pass has to come first, as SetCommon changes the sample and nothing undoes it.
        for (bool withCommon : {false, true}) {
            if (withCommon)
                SetCommon(*f);
            const Bytes bytes = StoreEntry(*f);
            std::unique_ptr<Feature2dBase> loaded = LoadEntry(bytes);
            ASSERT_NE(loaded, nullptr) << f->GetFeatureType();
            EXPECT_EQ(loaded->GetFeatureType(), f->GetFeatureType());
            // typeid on the dereferenced pointers compares the actual classes, which a matching
            // type code alone would not prove.
            EXPECT_EQ(typeid(*loaded), typeid(*f));
            // Storing the loaded copy again compares every stored field at once, including those
            // that have no check of their own below.
            EXPECT_EQ(StoreEntry(*loaded), bytes) << f->GetFeatureType();
            EXPECT_EQ(loaded->GetFeatureNo(), f->GetFeatureNo());
            EXPECT_EQ(loaded->GetLayerID(), f->GetLayerID());
            EXPECT_EQ(loaded->GetColor(), f->GetColor());
            EXPECT_EQ(loaded->GetLineWidth(), f->GetLineWidth());
            EXPECT_EQ(loaded->HasAttributes(), f->HasAttributes());
            // The record id is never stored.
            EXPECT_EQ(loaded->GetRecordID(), -1);
        }
    }
}

TEST(FeatureRecordTest, CommonRecordLayout)
{
    Line2dFeature line;
    SetCommon(line);
    // Set only to show that it leaves no trace: 99 appears nowhere in the expected bytes.
    line.SetRecordID(99);
    // After the type code come feature number, colour number, colour, line type, line width
    // number, line width and layer id. The flag byte 1 announces attributes, followed by their
    // count and the single entry. The four zeros at the end are the two points of the line.
    const Bytes expected = RecordBytes()
                               .I32(FeatureTypeLine)
                               .I32(42)
                               .I16(-1)
                               .U32(RGB(10, 20, 30))
                               .I16(3)
                               .I16(-1)
                               .F64(0.18)
                               .I32(5)
                               .U8(1)
                               .I32(1)
                               .I32(-1)
                               .Str("material")
                               .Str("steel")
                               .F64(0)
                               .F64(0)
                               .F64(0)
                               .F64(0)
                               .Get();
    EXPECT_EQ(StoreEntry(line), expected);
}

TEST(FeatureRecordTest, DefaultRecordsOfEachClass)
{
    struct Case {
        FeatureType type;
        // Only the fields of the type itself; the type code and the common part are put in front
        // in the loop.
        Bytes own;
    } cases[] = {
        {FeatureTypePointMarker, RecordBytes().I32(2).F64(2.5).F64(0).F64(0).F64(0).Get()},
        {FeatureTypeLine, RecordBytes().F64(0).F64(0).F64(0).F64(0).Get()},
        {FeatureTypePolyline, RecordBytes().I32(0).Get()},
        {FeatureTypeCircle, RecordBytes().F64(0).F64(0).F64(0).Get()},
        {FeatureTypeArc, RecordBytes().F64(0).F64(0).F64(0).I32(0).F64(0).F64(0).Get()},
        {FeatureTypeEllipse, RecordBytes().F64(0).F64(0).F64(0).F64(0).F64(0).Get()},
        {FeatureTypeEllipseArc,
            RecordBytes().F64(0).F64(0).F64(0).F64(0).F64(0).I32(0).F64(0).F64(0).Get()},
        {FeatureTypeBSplineCurve, RecordBytes().I32(0).I32(0).I32(0).I32(0).U8(0).Get()},
        {FeatureTypeInfiniteLine, RecordBytes().F64(0).F64(0).F64(1).F64(0).Get()},
        {FeatureTypeSemiInfiniteLine, RecordBytes().F64(0).F64(0).F64(1).F64(0).Get()},
    };
    // The defaults worth noting are the direction (1, 0) of infinite lines and rays, which cannot
    // be zero, and the B-spline curve, whose four zeros are the pole, knot and multiplicity counts
    // and the degree, followed by the periodic flag.
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(c.type));
        Bytes expected = RecordBytes().I32(c.type).DefaultCommon().Get();
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(StoreEntry(*f), expected) << c.type;
    }
}

// The weights follow the poles directly, and a reader takes as many of them as there were poles. A
// curve stored with a different number of weights would shift everything after them.
TEST(FeatureRecordTest, BSplineWritesOneWeightPerPoleWithoutCount)
{
    BSplineCurve2dFeature spline;
    spline.SetPointArray(Points({{0, 0}, {1, 1}, {2, 0}}));
    TColStd_SequenceOfReal weights;
    weights.Append(1);
    weights.Append(2);
    weights.Append(3);
    spline.SetWeights(weights);
    TColStd_SequenceOfReal flat;
    // In the file the flat list is split into distinct knots and multiplicities, each with its own
    // count: 0, 0, 0, 1, 1, 1 becomes the knots 0 and 1 with multiplicities 3 and 3.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        flat.Append(k);
    spline.SetKnotsArray(flat);
    spline.SetDegree(2);
    spline.SetPeriodic(0);
    const Bytes expected = RecordBytes()
                               .I32(FeatureTypeBSplineCurve)
                               .DefaultCommon()
                               .I32(3)
                               .F64(0)
                               .F64(0)
                               .F64(1)
                               .F64(1)
                               .F64(2)
                               .F64(0)
                               .F64(1)
                               .F64(2)
                               .F64(3)
                               .I32(2)
                               .F64(0)
                               .F64(1)
                               .I32(2)
                               .I32(3)
                               .I32(3)
                               .I32(2)
                               .U8(0)
                               .Get();
    EXPECT_EQ(StoreEntry(spline), expected);
}

TEST(FeatureRecordTest, EmptyAttributeIsFlagOneAndAZeroCount)
{
    Circle2dFeature circle;
    circle.CreateAttribute();
    const Bytes expected =
        RecordBytes().I32(FeatureTypeCircle).DefaultCommon(1).I32(0).F64(0).F64(0).F64(0).Get();
    EXPECT_EQ(StoreEntry(circle), expected);
    // An attribute object without entries survives loading. GetAttribute is then not null although
    // HasAttributes is 0, so the two must not be used in place of each other.
    std::unique_ptr<Feature2dBase> loaded = LoadEntry(expected);
    ASSERT_NE(loaded->GetAttribute(), nullptr);
    EXPECT_EQ(loaded->HasAttributes(), 0);
}

TEST(FeatureRecordTest, OlderVersionHasNoAttributeFlag)
{
    // A line record of a 1.x file: no flag byte between the layer id and the points.
    const Bytes old = RecordBytes()
                          .I32(FeatureTypeLine)
                          .I32(8)
                          .I16(2)
                          .U32(0)
                          .I16(1)
                          .I16(1)
                          .F64(0)
                          .I32(3)
                          .F64(1)
                          .F64(2)
                          .F64(3)
                          .F64(4)
                          .Get();
    // One below the version that introduced the flag. If the flag were read here, it would swallow
    // the first byte of the start point and shift all the coordinates.
    std::unique_ptr<Feature2dBase> f = LoadEntry(old, 0x1FFFF);
    ASSERT_NE(f, nullptr);
    const auto* line = dynamic_cast<Line2dFeature*>(f.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetFeatureNo(), 8);
    EXPECT_EQ(line->GetLayerID(), 3);
    EXPECT_TRUE(line->GetStartPoint().IsEqual(gp_Pnt2d(1, 2), 0));
    EXPECT_TRUE(line->GetEndPoint().IsEqual(gp_Pnt2d(3, 4), 0));
    EXPECT_EQ(line->GetAttribute(), nullptr);
}

TEST(FeatureRecordTest, LoadingReplacesTheAttribute)
{
    Line2dFeature line;
    FeatureAttribute a;
    a.AddAttribute(CString("old"), "1", FALSE);
    line.SetAttribute(a);
    // No type code in front, since Serialize is called directly on an existing line. The flag 0
    // has to remove the attribute the line already had, not merely skip reading one.
    const Bytes record = RecordBytes().DefaultCommon(0).F64(0).F64(0).F64(1).F64(1).Get();
    LoadBytes(record, [&](CArchive& ar) { line.Serialize(ar, kVersion); });
    EXPECT_EQ(line.GetAttribute(), nullptr);
}

TEST(FeatureRecordTest, InfiniteLineDirectionIsNormalisedOnReading)
{
    for (FeatureType type : {FeatureTypeInfiniteLine, FeatureTypeSemiInfiniteLine}) {
        // The stored direction (3, 4) has length 5, so it must come back as (0.6, 0.8).
        const Bytes bytes = RecordBytes().I32(type).DefaultCommon().F64(1).F64(1).F64(3).F64(4).Get();
        std::unique_ptr<Feature2dBase> f = LoadEntry(bytes);
        ASSERT_NE(f, nullptr);
        gp_Dir2d d;
        // The two classes are tried in turn, because the direction is read from each class and not
        // through the base.
        if (auto* line = dynamic_cast<InfiniteLine2dFeature*>(f.get()))
            d = line->GetDirection();
        else
            d = dynamic_cast<SemiInfiniteLine2dFeature*>(f.get())->GetDirection();
        EXPECT_DOUBLE_EQ(d.X(), 0.6);
        EXPECT_DOUBLE_EQ(d.Y(), 0.8);
    }
}

// Damaged data must end in an archive exception with the matching cause. Values that cannot be
// right, such as a negative count, an unusable type code or a zero direction, are generic errors,
// while data that merely stops too early is an end of file.
TEST(FeatureRecordTest, MalformedRecordsRaiseGenericArchiveExceptions)
{
    const int generic = CArchiveException::genericException;
    const int eof = CArchiveException::endOfFile;
    // Each record is valid up to the field under test, so that reading gets that far: the negative
    // knot count follows a pole count of 0, and the multiplicity count follows two zeros. A huge
    // positive count is not rejected as such. Reading runs into the end of the data, so the reader
    // must not reserve memory for the whole count first: 0x40000000 knots of 8 bytes would be 8
    // GiB.
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"unknown type", RecordBytes().I32(14).DefaultCommon().Get(), generic},
        {"abstract type", RecordBytes().I32(8).DefaultCommon().Get(), generic},
        {"code without a class", RecordBytes().I32(0).DefaultCommon().Get(), generic},
        {"zero direction", RecordBytes().I32(11).DefaultCommon().F64(0).F64(0).F64(0).F64(0).Get(), generic},
        {"zero ray direction", RecordBytes().I32(12).DefaultCommon().F64(0).F64(0).F64(0).F64(0).Get(), generic},
        {"negative vertex count", RecordBytes().I32(3).DefaultCommon().I32(-1).Get(), generic},
        {"damaged vertex count", RecordBytes().I32(3).DefaultCommon().I32(0x7FFFFFFF).F64(1).F64(2).Get(), eof},
        {"negative pole count", RecordBytes().I32(9).DefaultCommon().I32(-5).Get(), generic},
        {"negative knot count", RecordBytes().I32(9).DefaultCommon().I32(0).I32(-1).Get(), generic},
        {"negative multiplicity count",
            RecordBytes().I32(9).DefaultCommon().I32(0).I32(0).I32(-2).Get(), generic},
        {"damaged knot count", RecordBytes().I32(9).DefaultCommon().I32(0).I32(0x40000000).Get(), eof},
        {"negative attribute count", RecordBytes().I32(2).DefaultCommon(1).I32(-1).Get(), generic},
        {"truncated line", RecordBytes().I32(2).DefaultCommon().F64(0).Get(), eof},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Feature2dBase> f;
        SCOPED_TRACE(c.what);
        // The exception leaves before the assignment, so f is still null afterwards.
        EXPECT_ARCHIVE_THROW(f = LoadEntry(c.bytes), c.cause);
        EXPECT_EQ(f, nullptr) << c.what;
    }
}

// CreateObject is meant for loading. On a storing archive it returns null and must not write
// anything, or stray bytes would end up in the drawing.
TEST(FeatureRecordTest, StoringArchiveCreatesNothing)
{
    Bytes bytes = StoreBytes([](CArchive& ar) { EXPECT_EQ(Feature2dBase::CreateObject(ar, kVersion), nullptr); });
    EXPECT_TRUE(bytes.empty());
}
