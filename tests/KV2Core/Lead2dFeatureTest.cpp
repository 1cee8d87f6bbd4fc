/*
 * Checks the lead feature, a polyline with an arrow at its first point and a text placed beyond
 * its last one. Most tests build a lead with MakeLead, change a few settings and look at one
 * result: the stored bytes, the computed text placement, or the simpler features it is resolved
 * into. Byte records also serve as a whole-object comparison for setters and copies. The expected
 * positions rest on the fixture's fixed text measurer and on the default distances of 50 along the
 * line and 5 across it, so changing either shifts numbers in many tests.
 */
#include "Arrow2dFeature.h"
#include "Feature2dList.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace featuretest;
using namespace resolvetest;

namespace {

// NaN makes ordered comparisons false, so a range check written as "below minimum or above
// maximum" would let it through. The setter table tries it separately for that reason.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Twelve half-width characters at the default height 5: 30 x 5 with the fixed measurer.
const char* const kText30x5 = "ABCDEFGHIJKL";

// Storing at version 0x20000 gives the full field set, so two leads with equal bytes agree in
// every stored field. The parameter is not const because the same Serialize also loads.
Bytes Record(Lead2dFeature& lead)
{
    return StoreBytes([&](CArchive& ar) { lead.Serialize(ar, 0x20000); });
}

// The version chooses which fields Serialize expects; it is passed in by the caller and is not
// taken from the bytes.
std::unique_ptr<Lead2dFeature> Read(const Bytes& bytes, DWORD version)
{
    auto lead = std::make_unique<Lead2dFeature>();
    LoadBytes(bytes, [&](CArchive& ar) { lead->Serialize(ar, version); });
    return lead;
}

// The setters' results are not looked at here. A point list that SetPointArray refuses, such as a
// single point, would leave the lead without those points.
Lead2dFeature MakeLead(std::initializer_list<gp_Pnt2d> points, const char* text = kText30x5)
{
    Lead2dFeature lead;
    lead.SetPointArray(Points(points));
    lead.SetText(CString(text));
    return lead;
}

// The numbers start at -1 so that an expected 0 proves that GetLeadTextInfo wrote the output and
// did not just leave it untouched.
struct TextInfo {
    gp_Pnt2d point;
    double angle = -1, width = -1, height = -1, lineAngle = -1, underLine = -1;
};

TextInfo Info(const Lead2dFeature& lead)
{
    TextInfo info;
    Lead2dFeature::GetLeadTextInfo(&lead, info.point, info.angle, info.width, info.height, info.lineAngle,
        info.underLine);
    return info;
}

// GoogleTest builds a new fixture object for each test, so the measurer exists before the body
// runs and is destroyed after it.
class LeadTest : public ::testing::Test {
protected:
    FixedTextMeasurer m_measurer;
};

} // namespace

TEST_F(LeadTest, Defaults)
{
    Lead2dFeature lead;
    EXPECT_EQ(lead.GetFeatureType(), FeatureTypeLead);
    EXPECT_EQ(lead.GetArrowType(), ArrowOpen);
    EXPECT_EQ(lead.GetArrowSize(), 2.5);
    EXPECT_EQ(lead.GetVerticalDistance(), 5.0);
    EXPECT_EQ(lead.GetDistanceFromLastPoint(), 50.0);
    EXPECT_EQ(lead.GetWithUnderLine(), 1);
    EXPECT_EQ(lead.GetUnderLineExtension(), 0.0);
    EXPECT_EQ(lead.GetTextLocateOrigin(), LocateBottomLeft);
    EXPECT_EQ(lead.GetTextPosFreeMode(), 0);
    EXPECT_EQ(lead.GetTextAngleType(), TextAngleHorizontal);
    EXPECT_EQ(lead.GetTextVerticalOrient(), TextVerticalOrientAbove);
    // A new lead has no points, so it cannot be resolved or pass validation until SetPointArray
    // succeeds.
    EXPECT_EQ(lead.GetPointSize(), 0);
    EXPECT_EQ(lead.GetLineTypeNo(), 0);
    // The factory returns a base pointer. The cast gives null both for a missing object and for
    // one of the wrong type, so one check covers both.
    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(FeatureTypeLead));
    EXPECT_NE(dynamic_cast<Lead2dFeature*>(made.get()), nullptr);
}

// Each setter is tried on a lead with three points, and both its return value and its effect on
// the record are checked. The limits come in pairs: a position angle of 359 is taken and 360 is
// refused, a slant of -85 is taken and 86 refused, a font name of 256 characters is taken and 257
// refused. Points only 5e-8 apart count as coincident.
TEST_F(LeadTest, SetterRules)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; kNaN and kInf
        // have namespace scope.
        int (*apply)(Lead2dFeature&);
        int result;
        // Kept apart from the result because the two can differ: a height of -1 or an empty font
        // name returns 1 yet leaves the record as it was.
        bool changes;
    } cases[] = {
        {"pos angle 360", [](Lead2dFeature& l) { return l.SetTextPosAngle(360); }, 0, false},
        {"pos angle -1", [](Lead2dFeature& l) { return l.SetTextPosAngle(-1); }, 0, false},
        {"pos angle NaN", [](Lead2dFeature& l) { return l.SetTextPosAngle(kNaN); }, 0, false},
        {"pos angle 359", [](Lead2dFeature& l) { return l.SetTextPosAngle(359); }, 1, true},
        {"height -1", [](Lead2dFeature& l) { return l.SetTextHeight(-1); }, 1, false},
        {"height 1e15", [](Lead2dFeature& l) { return l.SetTextHeight(1e15); }, 1, false},
        {"height NaN", [](Lead2dFeature& l) { return l.SetTextHeight(kNaN); }, 1, false},
        {"height 0", [](Lead2dFeature& l) { return l.SetTextHeight(0); }, 1, true},
        {"vertical -1e15", [](Lead2dFeature& l) { return l.SetVerticalDistance(-1e15); }, 0, false},
        {"vertical -3", [](Lead2dFeature& l) { return l.SetVerticalDistance(-3); }, 1, true},
        {"vertical inf", [](Lead2dFeature& l) { return l.SetVerticalDistance(kInf); }, 0, false},
        {"distance NaN", [](Lead2dFeature& l) { return l.SetDistanceFromLastPoint(kNaN); }, 0, false},
        {"distance -20", [](Lead2dFeature& l) { return l.SetDistanceFromLastPoint(-20); }, 1, true},
        {"extension -1", [](Lead2dFeature& l) { return l.SetUnderLineExtension(-1); }, 0, false},
        {"extension 1e15", [](Lead2dFeature& l) { return l.SetUnderLineExtension(1e15); }, 0, false},
        {"extension 0.5", [](Lead2dFeature& l) { return l.SetUnderLineExtension(0.5); }, 1, true},
        {"arrow size 0", [](Lead2dFeature& l) { return l.SetArrowSize(0); }, 0, false},
        {"arrow size NaN", [](Lead2dFeature& l) { return l.SetArrowSize(kNaN); }, 0, false},
        {"arrow type 20", [](Lead2dFeature& l) { return l.SetArrowType(static_cast<ArrowType>(20)); }, 1, true},
        {"slant 86", [](Lead2dFeature& l) { return l.SetTextSlant(86); }, 0, false},
        {"slant -85", [](Lead2dFeature& l) { return l.SetTextSlant(-85); }, 1, true},
        {"ratio 0", [](Lead2dFeature& l) { return l.SetTextWidthRatio(0); }, 0, false},
        {"font empty", [](Lead2dFeature& l) { return l.SetTextFontName(CString()); }, 1, false},
        {"font 257", [](Lead2dFeature& l) { return l.SetTextFontName(CString(std::string(257, 'a').c_str())); }, 0,
            false},
        {"font 256", [](Lead2dFeature& l) { return l.SetTextFontName(CString(std::string(256, 'a').c_str())); }, 1,
            true},
        {"colour 257", [](Lead2dFeature& l) { return l.SetTextColorNo(257); }, 0, false},
        {"colour 65535", [](Lead2dFeature& l) { return l.SetTextColorNo(65535); }, 1, true},
        {"angle -30", [](Lead2dFeature& l) { return l.SetTextAngle(-30); }, 1, true},
        {"angle NaN", [](Lead2dFeature& l) { return l.SetTextAngle(kNaN); }, 0, false},
        {"space inf", [](Lead2dFeature& l) { return l.SetTextSpace(kInf); }, 0, false},
        {"space -1", [](Lead2dFeature& l) { return l.SetTextSpace(-1); }, 1, true},
        {"text point NaN", [](Lead2dFeature& l) { return l.SetTextPoint(gp_Pnt2d(kNaN, 0)); }, 0, false},
        {"one point", [](Lead2dFeature& l) { return l.SetPointArray(Points({gp_Pnt2d(0, 0)})); }, 0, false},
        {"close points",
            [](Lead2dFeature& l) { return l.SetPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(5e-8, 0)})); }, 0, false},
        {"point onto neighbour", [](Lead2dFeature& l) { return l.SetPoint(1, gp_Pnt2d(0, 0)); }, 0, false},
        {"point out of range", [](Lead2dFeature& l) { return l.SetPoint(3, gp_Pnt2d(7, 7)); }, 0, false},
        {"point 2", [](Lead2dFeature& l) { return l.SetPoint(2, gp_Pnt2d(7, 7)); }, 1, true},
    };
    for (const Case& c : cases) {
        // The lead is rebuilt for each case so that an accepted value does not carry over into the
        // next. Its valid point indices are 0 to 2, which makes index 3 the first one out of
        // range.
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(20, 5)});
        const Bytes before = Record(lead);
        EXPECT_EQ(c.apply(lead), c.result) << c.what;
        EXPECT_EQ(Record(lead) != before, c.changes) << c.what;
    }
    // The record comparison shows only that something changed. These checks pin the value itself:
    // -30 is normalised to 330, and values outside a setting's range leave its default in place.
    Lead2dFeature lead;
    lead.SetTextAngle(-30);
    EXPECT_DOUBLE_EQ(lead.GetTextAngle(), 330);
    lead.SetTextBold(2);
    EXPECT_EQ(lead.GetTextBold(), 0);
    lead.SetTextPosFreeMode(2);
    EXPECT_EQ(lead.GetTextPosFreeMode(), 0);
    lead.SetTextLocateOrigin(static_cast<LocateAlignment>(9));
    EXPECT_EQ(lead.GetTextLocateOrigin(), LocateBottomLeft);
    // Reading a point that does not exist throws, whereas SetPoint answers a bad index by
    // returning 0.
    EXPECT_MFC_THROW(lead.GetPoint(0), CInvalidArgException);
}

// Nearly every field gets its own value, so two fields swapped in the record would change the
// bytes. The enums are stored as 32-bit integers: below is 2, the given angle is 1 and the slash
// arrow is 10.
TEST_F(LeadTest, RecordFieldOrderAndRoundTrip)
{
    Lead2dFeature lead = MakeLead({gp_Pnt2d(1, 2), gp_Pnt2d(3, 4)}, "AB");
    lead.SetTextColorDifferentLead(1);
    lead.SetTextVerticalOrient(TextVerticalOrientBelow);
    lead.SetVerticalDistance(6);
    lead.SetDistanceFromLastPoint(7);
    lead.SetTextAngleType(TextAngleGiven);
    lead.SetTextPosAngle(8);
    lead.SetWithUnderLine(0);
    lead.SetUnderLineExtension(9);
    lead.SetArrowSize(3);
    lead.SetArrowType(ArrowSlash);
    lead.SetTextPosFreeMode(1);
    lead.SetTextPoint(gp_Pnt2d(11, 12));
    lead.SetTextColorNo(-1);
    lead.SetTextColor(RGB(1, 2, 3));
    lead.SetTextFontName(CString("F"));
    lead.SetTextHeight(2);
    lead.SetTextWidthRatio(0.5);
    lead.SetTextSpace(0.25);
    lead.SetTextBold(1);
    lead.SetTextSlant(15);
    lead.SetTextAngle(20);

    RecordBytes expected;
    expected.DefaultCommon().I32(2).F64(1).F64(2).F64(3).F64(4);
    expected.U8(1).I32(2).F64(6).F64(7).I32(1).F64(8).U8(0).F64(9);
    expected.F64(3).I32(10).U8(1).F64(11).F64(12);
    expected.I16(-1).U32(RGB(1, 2, 3)).Str("AB").Str("F").F64(2).F64(0.5).F64(0.25).U8(1).F64(15).F64(20);
    const Bytes bytes = Record(lead);
    EXPECT_EQ(bytes, expected.Get());
    // Storing the loaded lead again must give the same bytes, which covers reading without a
    // getter check for each field.
    EXPECT_EQ(Record(*Read(bytes, 0x20000)), bytes);

    // Without the text space before 0x20000, and without the attribute flag of the common part.
    Bytes older = bytes;
    // Counted from the end: the angle takes 8 bytes, the slant 8 and the bold flag 1, which makes
    // 17. The 8 bytes before those are the text space.
    older.erase(older.end() - 25, older.end() - 17);
    // The common part takes 27 bytes, 0 to 26, and the attribute flag is the last of them.
    older.erase(older.begin() + 26);
    auto back = Read(older, 0x10002);
    EXPECT_EQ(back->GetTextSpace(), 0.0);
    // The slant lies after the dropped text space, so reading 15 here shows that the later fields
    // are still aligned.
    EXPECT_EQ(back->GetTextSlant(), 15.0);
    EXPECT_EQ(back->GetTextPosFreeMode(), 1);
    ExpectPoint(back->GetTextPoint(), 11, 12);
}

// Version 0x10001 holds a whole arrow record where later versions hold the arrow size, arrow type,
// free mode and text point. Loading has to take the size and type out of that record and fill in
// the other two.
TEST_F(LeadTest, OldRecordWithArrowRecord)
{
    RecordBytes old;
    old.I32(-1).I16(2).U32(0).I16(3).I16(0).F64(0.0).I32(-1); // no attribute flag before 0x20000
    old.I32(2).F64(0).F64(0).F64(100).F64(0);
    old.U8(0).I32(0).F64(5).F64(50).I32(0).F64(0).U8(1).F64(0);
    // The embedded arrow record: common part, point, angle, size, type.
    old.I32(-1).I16(7).U32(0).I16(1).I16(0).F64(0.0).I32(-1).F64(9).F64(9).F64(45).F64(4).I32(1);
    // The height, width ratio, bold flag and slant here are values a lead does not keep. The angle
    // of -30 is different: it is accepted and normalised to 330.
    old.I16(5).U32(0).Str(kText30x5).Str("").F64(-1).F64(0).U8(2).F64(90).F64(-30);
    auto lead = Read(old.Get(), 0x10001);
    EXPECT_EQ(lead->GetTextPosFreeMode(), 0);
    // No text point is stored in this version. The lead's last point is used, not the 9, 9 of the
    // arrow record.
    ExpectPoint(lead->GetTextPoint(), 100, 0);
    // The lead's own common part has 3 in this place and the arrow's has 1; the arrow's value
    // wins. The colour goes the other way and stays 2, not the arrow's 7.
    EXPECT_EQ(lead->GetLineTypeNo(), 1);
    EXPECT_EQ(lead->GetColorNo(), 2);
    EXPECT_EQ(lead->GetArrowSize(), 4.0);
    EXPECT_EQ(lead->GetArrowType(), ArrowClosedTriangle);
    // Stored text fields out of range keep their defaults.
    EXPECT_EQ(lead->GetTextColorNo(), 5);
    EXPECT_EQ(lead->GetTextFontName(), Lead2dFeature().GetTextFontName());
    EXPECT_EQ(lead->GetTextHeight(), 5.0);
    EXPECT_EQ(lead->GetTextWidthRatio(), 1.0);
    EXPECT_EQ(lead->GetTextBold(), 0);
    EXPECT_EQ(lead->GetTextSlant(), 0.0);
    EXPECT_DOUBLE_EQ(lead->GetTextAngle(), 330);
    EXPECT_EQ(lead->GetText(), CString(kText30x5));
}

// A positive count that is too large must fail by running out of data, and a negative one must be
// refused as such. With 0x7FFFFFFF points of 16 bytes each, reserving memory from the count up
// front would ask for about 32 GB before any point was read.
TEST_F(LeadTest, DamagedPointCount)
{
    Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)});
    Bytes bytes = Record(lead);
    for (int32_t count : {0x7FFFFFFF, 1000}) {
        Bytes patched = bytes;
        // The point count follows the 27 bytes of the common part. It is copied with memcpy
        // because that offset is not aligned for an int32_t.
        std::memcpy(&patched[27], &count, 4);
        Lead2dFeature target;
        EXPECT_ARCHIVE_THROW(LoadBytes(patched, [&](CArchive& ar) { target.Serialize(ar, 0x20000); }),
            CArchiveException::endOfFile);
    }
    const int32_t negative = -1;
    std::memcpy(&bytes[27], &negative, 4);
    Lead2dFeature target;
    EXPECT_ARCHIVE_THROW(LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar, 0x20000); }),
        CArchiveException::genericException);
}

// Covers four ways to copy. The copy constructor and assignment keep the attribute, CopyObject(3)
// drops only the attribute, and CopyObject(2) also resets the colour but keeps the lead's own
// settings.
TEST_F(LeadTest, CopiesKeepEverything)
{
    Lead2dFeature source = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(5, 5)});
    source.SetColorNo(4);
    source.SetTextColorDifferentLead(1);
    source.SetUnderLineExtension(3);
    source.SetTextPoint(gp_Pnt2d(1, 1));
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("a"), "1", TRUE);
    source.SetAttribute(attribute);

    std::unique_ptr<Feature2dBase> copy(source.CopyObject(3));
    EXPECT_EQ(copy->GetAttribute(), nullptr);
    // The record contains the attribute flag, so the source's attribute has to be removed from a
    // second copy before the bytes can match.
    Lead2dFeature withoutAttribute(source);
    withoutAttribute.DeleteAttribute();
    EXPECT_EQ(Record(static_cast<Lead2dFeature&>(*copy)), Record(withoutAttribute));
    Lead2dFeature constructed(source);
    EXPECT_EQ(Record(constructed), Record(source));
    Lead2dFeature assigned;
    assigned = source;
    EXPECT_EQ(Record(assigned), Record(source));
    // Equal bytes but different addresses: the attribute is duplicated, so changing or deleting
    // one lead's attribute does not reach the other's.
    EXPECT_NE(assigned.GetAttribute(), source.GetAttribute());
    std::unique_ptr<Feature2dBase> shapeOnly(source.CopyObject(2));
    EXPECT_EQ(shapeOnly->GetColorNo(), 0);
    EXPECT_EQ(static_cast<Lead2dFeature&>(*shapeOnly).GetUnderLineExtension(), 3.0);
}

// The text starts 50 beyond the last point, and the underline covers that distance, the text's
// width and the extension: 50 + 30 + 10 = 90. For a line running left the text lies on the other
// side, from -80 to -50, so its left end is at 0 - 50 - 30. A vertical segment counts as running
// right.
TEST_F(LeadTest, TextPlacement)
{
    struct Case {
        const char* what;
        gp_Pnt2d from, to;
        TextAngleType angleType;
        TextVerticalOrientType orient;
        double posAngle, extension;
        // The point is the text's bottom left corner in its own direction. Above gives y = 5,
        // centred -5 / 2 = -2.5, and below -5 - 5 = -10. Turned by 90 degrees the box becomes 5
        // wide and 30 high, and that corner moves to the lower right of the box: 150 + 5 = 155
        // when running right, -50 when running left.
        double x, y, angle, width, height, lineAngle, underLine;
    } cases[] = {
        {"rightwards", {0, 0}, {100, 0}, TextAngleHorizontal, TextVerticalOrientAbove, 0, 0, 150, 5, 0, 30, 5, 0, 80},
        {"leftwards", {100, 0}, {0, 0}, TextAngleHorizontal, TextVerticalOrientAbove, 0, 0, -80, 5, 0, 30, 5, 180, 80},
        {"centred", {0, 0}, {100, 0}, TextAngleHorizontal, TextVerticalOrientCenter, 0, 0, 150, -2.5, 0, 30, 5, 0, 80},
        {"below", {0, 0}, {100, 0}, TextAngleHorizontal, TextVerticalOrientBelow, 0, 0, 150, -10, 0, 30, 5, 0, 80},
        {"extension", {0, 0}, {100, 0}, TextAngleHorizontal, TextVerticalOrientAbove, 0, 10, 150, 5, 0, 30, 5, 0, 90},
        {"upwards", {0, 0}, {0, 100}, TextAngleHorizontal, TextVerticalOrientAbove, 0, 0, 50, 105, 0, 30, 5, 0, 80},
        {"given 90", {0, 0}, {100, 0}, TextAngleGiven, TextVerticalOrientAbove, 90, 0, 155, 5, 90, 5, 30, 0, 55},
        {"given 90 leftwards", {100, 0}, {0, 0}, TextAngleGiven, TextVerticalOrientAbove, 90, 0, -50, 5, 90, 5, 30,
            180, 55},
    };
    for (const Case& c : cases) {
        Lead2dFeature lead = MakeLead({c.from, c.to});
        lead.SetTextAngleType(c.angleType);
        lead.SetTextVerticalOrient(c.orient);
        lead.SetTextPosAngle(c.posAngle);
        lead.SetUnderLineExtension(c.extension);
        const TextInfo info = Info(lead);
        EXPECT_NEAR(info.point.X(), c.x, 1e-9) << c.what;
        EXPECT_NEAR(info.point.Y(), c.y, 1e-9) << c.what;
        EXPECT_NEAR(info.angle, c.angle, 1e-9) << c.what;
        EXPECT_NEAR(info.width, c.width, 1e-9) << c.what;
        EXPECT_NEAR(info.height, c.height, 1e-9) << c.what;
        EXPECT_NEAR(info.lineAngle, c.lineAngle, 1e-9) << c.what;
        EXPECT_NEAR(info.underLine, c.underLine, 1e-9) << c.what;
    }
}

// Parallel to the last segment the text reads along it, turned when the segment points left.
TEST_F(LeadTest, TextPlacementParallel)
{
    for (double degrees : {30.0, 150.0}) {
        const double a = degrees * M_PI / 180;
        const gp_Pnt2d last(100 * std::cos(a), 100 * std::sin(a));
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), last});
        lead.SetTextAngleType(TextAngleParallelToLastLine);
        const TextInfo info = Info(lead);
        const bool flipped = degrees > 90;
        // A segment at 150 degrees would leave the text upside down, so it reads at 330 instead.
        // The line angle still reports 150.
        const double reading = flipped ? degrees + 180 : degrees;
        const double r = reading * M_PI / 180;
        // This is the offset of the text's start from the last point, measured in reading
        // direction. When turned, that direction runs back towards the segment, so the text beyond
        // the end starts at -(50 + 30) and ends at -50.
        const double t = flipped ? -80 : 50;
        EXPECT_NEAR(info.angle, reading, 1e-9) << degrees;
        EXPECT_NEAR(info.lineAngle, degrees, 1e-9) << degrees;
        EXPECT_NEAR(info.underLine, 80, 1e-9) << degrees;
        // The last term moves the text by the vertical distance of 5, at right angles to the
        // reading direction. At 30 degrees the point is 86.60 + 43.30 - 2.50 = 127.40.
        EXPECT_NEAR(info.point.X(), last.X() + t * std::cos(r) - 5 * std::sin(r), 1e-9) << degrees;
        EXPECT_NEAR(info.point.Y(), last.Y() + t * std::sin(r) + 5 * std::cos(r), 1e-9) << degrees;
    }
}

// Three cases with zero sizes but different positions: an empty text sits on the last point, an
// unmeasurable one still gets both distances, and a lead without points leaves the stored point
// alone.
TEST_F(LeadTest, TextPlacementWithoutExtent)
{
    {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}, "");
        const TextInfo info = Info(lead);
        ExpectPoint(info.point, 100, 0);
        EXPECT_EQ(info.width, 0.0);
        EXPECT_EQ(info.underLine, 0.0);
    }
    {
        // A text that cannot be measured counts as 0 x 0.
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
        lead.SetTextFontName(CString(FixedTextMeasurer::kUnmeasurableFace));
        const TextInfo info = Info(lead);
        ExpectPoint(info.point, 150, 5);
        EXPECT_EQ(info.width, 0.0);
        EXPECT_EQ(info.height, 0.0);
        // The text is not empty, so the underline is still drawn; with a width of 0 only the
        // distance of 50 is left.
        EXPECT_NEAR(info.underLine, 50, 1e-9);
    }
    {
        // Without a segment the text stays where it is.
        Lead2dFeature lead;
        lead.SetText(CString(kText30x5));
        lead.SetTextPoint(gp_Pnt2d(7, 8));
        const TextInfo info = Info(lead);
        ExpectPoint(info.point, 7, 8);
        EXPECT_EQ(info.angle, 0.0);
        EXPECT_EQ(info.underLine, 0.0);
    }
}

// The callback receives the text first, then the arrow, the polyline and the underline. The parts
// take over the lead's record id, layer and colour, so they can be traced back to it.
TEST_F(LeadTest, ResolutionOrder)
{
    Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
    lead.SetTextPoint(gp_Pnt2d(150, 5));
    lead.SetRecordID(12);
    lead.SetLayerID(3);
    lead.SetColorNo(6);
    lead.SetLineTypeNo(4);
    lead.SetLineWidthNo(2);
    // This number has no effect until SetTextColorDifferentLead is switched on; up to then the
    // text is drawn in the lead's colour 6.
    lead.SetTextColorNo(9);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&lead), 1);
    ASSERT_EQ(r.Types(),
        (std::vector<FeatureType>{FeatureTypeText, FeatureTypeArrow, FeatureTypePolyline, FeatureTypeLine}));
    for (int i = 0; i < r.Count(); ++i) {
        EXPECT_EQ(r.At(i).GetRecordID(), 12) << i;
        EXPECT_EQ(r.At(i).GetLayerID(), 3) << i;
        EXPECT_EQ(r.At(i).GetColorNo(), 6) << i;
    }
    ExpectPoint(r.As<Text2dFeature>(0).GetPoint(), 150, 5);
    const auto& arrow = r.As<Arrow2dFeature>(1);
    EXPECT_EQ(arrow.GetArrowType(), ArrowOpen);
    // The arrow keeps line type 1 whatever the lead uses, but follows its line width.
    EXPECT_EQ(arrow.GetLineTypeNo(), 1);
    EXPECT_EQ(arrow.GetLineWidthNo(), 2);
    // The arrow points out of the line at its first point, away from the second one, hence 180 for
    // a line running right.
    EXPECT_NEAR(arrow.GetAngle(), 180, 1e-9);
    ExpectPoints(r.As<Polyline2dFeature>(2).GetPointArray(), {gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
    EXPECT_EQ(r.At(2).GetLineTypeNo(), 4);
    const auto& underline = r.As<Line2dFeature>(3);
    ExpectPoint(underline.GetStartPoint(), 100, 0);
    // The underline starts at the last point and ends at 100 + 50 + 30.
    ExpectPoint(underline.GetEndPoint(), 180, 0);

    lead.SetTextColorDifferentLead(1);
    ResolveRecorder own;
    own.Resolve(&lead);
    EXPECT_EQ(own.At(0).GetColorNo(), 9);

    ResolveRecorder all;
    // Resolving down to the simplest features gives the same four types, so none of them is broken
    // up further.
    EXPECT_EQ(FeatureResolver::ResolveFeatureAll(nullptr, &lead, ResolveRecorder::Proc, &all, all.User2()), 1);
    EXPECT_EQ(all.Types(), own.Types());
}

TEST_F(LeadTest, ResolutionVariants)
{
    {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}, "");
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&lead), 1);
        EXPECT_EQ(r.Types(), (std::vector<FeatureType>{FeatureTypeArrow, FeatureTypePolyline}));
    }
    for (const char* text : {"", kText30x5}) {
        // The closed triangle of size 1 takes 3 of a segment 2 long: no line is left.
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(2, 0)}, text);
        lead.SetArrowType(ArrowClosedTriangle);
        lead.SetArrowSize(1);
        // The first argument of -1 lets the recorder run without stopping; the second is the
        // callback's answer, which Resolve passes back.
        ResolveRecorder r(-1, 7);
        EXPECT_EQ(r.Resolve(&lead), 7) << text;
        EXPECT_EQ(r.Types().back(), FeatureTypeArrow) << text;
        // When the arrow uses up the line, the underline is dropped as well, so a lead with text
        // gives only the text and the arrow.
        EXPECT_EQ(r.Count(), *text ? 2 : 1) << text;
    }
    {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)}, "");
        lead.SetArrowType(ArrowClosedTriangle);
        lead.SetArrowSize(1);
        ResolveRecorder r;
        r.Resolve(&lead);
        // The triangle's length of 3 is cut from the first segment only, which moves the start
        // from 0 to 3 and keeps the other points.
        ExpectPoints(r.As<Polyline2dFeature>(1).GetPointArray(), {gp_Pnt2d(3, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)});
    }
    {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
        lead.SetArrowType(ArrowNone);
        lead.SetWithUnderLine(0);
        ResolveRecorder r;
        r.Resolve(&lead);
        EXPECT_EQ(r.Types(), (std::vector<FeatureType>{FeatureTypeText, FeatureTypePolyline}));
    }
    {
        Lead2dFeature lead;
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&lead), 0);
        EXPECT_EQ(r.Count(), 0);
    }
    // The lead resolves into four features, so this stops at each one in turn. A callback that
    // answers 0 ends the work at once and makes the whole result 0.
    for (int stopAt = 0; stopAt < 4; ++stopAt) {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
        ResolveRecorder r(stopAt);
        EXPECT_EQ(r.Resolve(&lead), 0) << stopAt;
        EXPECT_EQ(r.Count(), stopAt + 1) << stopAt;
    }
}

// The underline is appended to what the list already holds, and the return value is the size of
// the list, not the number of lines added. In free mode or without an underline nothing is added.
TEST_F(LeadTest, UnderLineList)
{
    Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
    Feature2dList list;
    list.AddFeature(&lead, 1);
    EXPECT_EQ(Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, list), 2);
    EXPECT_EQ(list.GetFeature(0)->GetFeatureType(), FeatureTypeLead);

    lead.SetTextPosFreeMode(1);
    Feature2dList freeList;
    EXPECT_EQ(Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, freeList), 0);
    lead.SetTextPosFreeMode(0);
    lead.SetWithUnderLine(0);
    EXPECT_EQ(Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, freeList), 0);
}

// Centred on the underline, the text's box takes its part of the line out.
TEST_F(LeadTest, CentredTextCutsTheUnderLine)
{
    // The text box covers 150 to 180. Without an extension the line would end at 180, so only 100
    // to 150 is left; an extension of 10 takes it to 190 and leaves a second piece from 180 to
    // 190.
    struct Case {
        double extension;
        std::vector<std::pair<double, double>> pieces;
    } cases[] = {{0, {{100, 150}}}, {10, {{100, 150}, {180, 190}}}};
    for (const Case& c : cases) {
        Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
        lead.SetTextVerticalOrient(TextVerticalOrientCenter);
        lead.SetUnderLineExtension(c.extension);
        Feature2dList list;
        // The test stops here if the count is wrong, because the loop below uses it to index the
        // list.
        ASSERT_EQ(Lead2dFeature::GetLeadTextUnderLineFeatureList(&lead, list), static_cast<int>(c.pieces.size()))
            << c.extension;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const auto* line = dynamic_cast<const Line2dFeature*>(list.GetFeature(static_cast<int>(i)));
            ASSERT_NE(line, nullptr);
            ExpectPoint(line->GetStartPoint(), c.pieces[i].first, 0);
            ExpectPoint(line->GetEndPoint(), c.pieces[i].second, 0);
        }
    }
}

// Two distinct points are enough for a valid lead, and the text may be empty. A lead with no
// points is not valid.
TEST_F(LeadTest, Validation)
{
    struct Case {
        const char* what;
        Lead2dFeature lead;
        int valid;
    } cases[] = {
        {"default", Lead2dFeature(), 0},
        {"two points, empty text", MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)}, ""), 1},
        {"two points, text", MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateFeature::IsValidFeature(&c.lead), c.valid) << c.what;

    // Values the setters refuse, read from a record: the text height, then the distance.
    Lead2dFeature lead = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)}, "");
    // The setter takes a height of 0, and the one below takes a distance of -1, so it is the
    // validation that turns these leads down.
    lead.SetTextHeight(0);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&lead), 0);
    Lead2dFeature negative = MakeLead({gp_Pnt2d(0, 0), gp_Pnt2d(1, 0)}, "");
    negative.SetDistanceFromLastPoint(-1);
    EXPECT_EQ(ValidateFeature::IsValidFeature(&negative), 0);
}

TEST_F(LeadTest, Creators)
{
    const TColgp_SequenceOfPnt2d two = Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});
    // One point makes no segment, so the creator returns null instead of a lead without a line.
    EXPECT_EQ(FeatureCreator::CreateLeadFeature(nullptr, CString(kText30x5), Points({gp_Pnt2d(0, 0)}), 0,
                  gp_Pnt2d(0, 0)),
        nullptr);
    std::unique_ptr<Lead2dFeature> lead(
        FeatureCreator::CreateLeadFeature(nullptr, CString(kText30x5), two, 0, gp_Pnt2d(0, 0)));
    ASSERT_NE(lead, nullptr);
    // Outside free mode the point passed in is not used; the text goes to the computed place, 100
    // + 50 and 5 above the line.
    ExpectPoint(lead->GetTextPoint(), 150, 5);

    Lead2dFeature model;
    model.SetColorNo(3);
    model.SetTextAngleType(TextAngleGiven);
    model.SetTextPosAngle(90);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("a"), "1", TRUE);
    model.SetAttribute(attribute);
    std::unique_ptr<Lead2dFeature> given(
        FeatureCreator::CreateLeadFeature(&model, CString(kText30x5), two, 0, gp_Pnt2d(0, 0)));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetColorNo(), 3);
    EXPECT_EQ(given->GetAttribute(), nullptr);
    // A given angle puts the text on the middle of the underline, although the model itself has
    // the default, which is above. The attribute is not taken over from the model, while its
    // colour is.
    EXPECT_EQ(given->GetTextVerticalOrient(), TextVerticalOrientCenter);
    EXPECT_DOUBLE_EQ(given->GetTextAngle(), 90);

    // In free mode the text keeps its point and the placement angle is kept as the given angle.
    Lead2dFeature freeModel;
    freeModel.SetTextAngle(45);
    std::unique_ptr<Lead2dFeature> placed(
        FeatureCreator::CreateLeadFeature(&freeModel, CString(kText30x5), two, 1, gp_Pnt2d(7, 8)));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTextPosFreeMode(), 1);
    ExpectPoint(placed->GetTextPoint(), 7, 8);
    EXPECT_DOUBLE_EQ(placed->GetTextPosAngle(), 45);

    // A setting that the lead refuses (a vertical distance of 1e15) gives null and 0.
    LeadSetting setting;
    // The setting accepts a value that the lead's own setter rejects, so the failure appears only
    // when the setting is applied to a lead.
    ASSERT_EQ(setting.SetVerticalDistance(1e15), 1);
    EXPECT_EQ(FeatureCreator::CreateLeadFeature(nullptr, CString(kText30x5), two, 0, gp_Pnt2d(0, 0), &setting),
        nullptr);
    EXPECT_EQ(FeatureCreator::UpdateLeadFeature(lead.get(), &setting), 0);
}
