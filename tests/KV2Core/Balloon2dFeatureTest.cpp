/*
 * Exercises the balloon feature from its setters and stored form through to the simpler features
 * it resolves into: arrow head, leader, outline and text. MakeBalloon builds the usual subject,
 * whose lead points run from the arrow tip to the balloon centre. Record and Read turn balloons
 * into bytes and back, so whole states can be compared and old or damaged records fed in.
 * ResolveRecorder collects the resolved pieces in order. Text height depends on measured
 * characters, so the fixture keeps a measurer with fixed proportions installed while a test runs.
 */
#include "Arrow2dFeature.h"
#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "Circle2dFeature.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Polyline2dFeature.h"
#include "ResolveRecorder.h"
#include "Text2dFeature.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace featuretest;
using namespace resolvetest;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every character 0.4 em wide and 0.2 em high: one character at height 10 measures 4 x 2.
class SmallTextMeasurer : public TextMeasurer {
public:
    // Installs itself as the current measurer and keeps the one it replaced, so that the
    // destructor can put it back. Nested measurers must therefore be destroyed in reverse order of
    // creation.
    SmallTextMeasurer()
        : m_previous(TextMeasurer::SetCurrent(this)) { }
    // If the remembered measurer is this very object, null is set instead, since restoring it
    // would leave a pointer to a destroyed object.
    ~SmallTextMeasurer() override { TextMeasurer::SetCurrent(m_previous == this ? nullptr : m_previous); }

    std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, double emHeight, int) override
    {
        // A null font stands for a face that cannot be measured. FittedTextHeight uses this to
        // reach the case without a fit.
        if (face == CString(FixedTextMeasurer::kUnmeasurableFace))
            return nullptr;
        return std::make_unique<Font>(emHeight);
    }

private:
    class Font : public TextMeasureFont {
    public:
        explicit Font(double em)
            : m_em(em) { }
        int MeasureCharacter(char16_t, double& width, double& height) const override
        {
            width = 0.4 * m_em;
            height = 0.2 * m_em;
            return 1;
        }
        // The line height is larger than the character height, while ascent and descent add up to
        // exactly 0.2 em. At height 10 that is a line of 3 against a cell of 1.6 + 0.4 = 2.
        double GetLineHeight() const override { return 0.3 * m_em; }
        double GetCellAscent() const override { return 0.16 * m_em; }
        double GetCellDescent() const override { return 0.04 * m_em; }
        int GetDesignEmHeight() const override { return 1000; }

    private:
        double m_em;
    };
    TextMeasurer* m_previous;
};

Bytes Record(Balloon2dFeature& balloon)
{
    return StoreBytes([&](CArchive& ar) { balloon.Serialize(ar, 0x20000); });
}

std::unique_ptr<Balloon2dFeature> Read(const Bytes& bytes, DWORD version)
{
    auto balloon = std::make_unique<Balloon2dFeature>();
    LoadBytes(bytes, [&](CArchive& ar) { balloon->Serialize(ar, version); });
    return balloon;
}

// The size is the full width of the outline: 10 gives a circle of radius 5 or a square reaching 5
// to each side of the centre. Type 0 is the circle, 1 the square, and 2 resolves without an
// outline. Setter results are not checked here, so a refused argument would silently leave the
// default in place.
Balloon2dFeature MakeBalloon(int type, double size, std::initializer_list<gp_Pnt2d> points, const char* text = "1")
{
    Balloon2dFeature balloon;
    balloon.SetBalloonType(static_cast<BalloonType>(type));
    balloon.SetBalloonSize(size);
    balloon.SetLeadPointArray(Points(points));
    balloon.SetText(CString(text));
    return balloon;
}

// CutPolyLineByBalloon changes the sequence in place; this wrapper returns the changed copy. The
// balloon centre is fixed at the origin, so expected points can be read straight off the outline.
TColgp_SequenceOfPnt2d Cut(std::initializer_list<gp_Pnt2d> points, int type, double size)
{
    TColgp_SequenceOfPnt2d s = Points(points);
    Balloon2dFeature::CutPolyLineByBalloon(s, static_cast<BalloonType>(type), gp_Pnt2d(0, 0), size);
    return s;
}

// A new fixture object is made for each test, so the measurer is installed before the test body
// and removed after it.
class BalloonTest : public ::testing::Test {
protected:
    SmallTextMeasurer m_measurer;
};

} // namespace

TEST_F(BalloonTest, Defaults)
{
    Balloon2dFeature balloon;
    EXPECT_EQ(balloon.GetFeatureType(), FeatureTypeBalloon);
    EXPECT_EQ(balloon.GetBalloonType(), BalloonCircle);
    EXPECT_EQ(balloon.GetBalloonSize(), 200.0);
    EXPECT_EQ(balloon.GetArrowType(), ArrowOpen);
    EXPECT_EQ(balloon.GetArrowSize(), 2.5);
    EXPECT_EQ(balloon.GetTextFeature().GetAlignment(), LocateMiddleCenter);
    EXPECT_EQ(balloon.GetLeadPointSize(), 0);
    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(FeatureTypeBalloon));
    EXPECT_NE(dynamic_cast<Balloon2dFeature*>(made.get()), nullptr);
}

TEST_F(BalloonTest, SetterRules)
{
    // The result and the effect are listed apart because a call can succeed without changing the
    // record: an empty font name returns 1 and leaves the bytes as they were. Limits differ from
    // those of the plain arrow: balloon size 0 is accepted, and so are balloon type 5 and arrow
    // type 40. Lead points 5e-8 apart count as coincident and are refused.
    struct Case {
        const char* what;
        int (*apply)(Balloon2dFeature&);
        int result;
        bool changes;
    } cases[] = {
        {"size 1e15", [](Balloon2dFeature& b) { return b.SetBalloonSize(1e15); }, 1, true},
        {"size 0", [](Balloon2dFeature& b) { return b.SetBalloonSize(0); }, 1, true},
        {"size -1", [](Balloon2dFeature& b) { return b.SetBalloonSize(-1); }, 0, false},
        {"size 1.1e15", [](Balloon2dFeature& b) { return b.SetBalloonSize(1.1e15); }, 0, false},
        {"size NaN", [](Balloon2dFeature& b) { return b.SetBalloonSize(kNaN); }, 0, false},
        {"type 5", [](Balloon2dFeature& b) { return b.SetBalloonType(static_cast<BalloonType>(5)); }, 1, true},
        {"no points", [](Balloon2dFeature& b) { return b.SetLeadPointArray(TColgp_SequenceOfPnt2d()); }, 1, true},
        {"one point", [](Balloon2dFeature& b) { return b.SetLeadPointArray(Points({gp_Pnt2d(3, 3)})); }, 1, true},
        {"close points",
            [](Balloon2dFeature& b) { return b.SetLeadPointArray(Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 5e-8)})); }, 0,
            false},
        {"point onto neighbour", [](Balloon2dFeature& b) { return b.SetLeadPoint(0, gp_Pnt2d(0, 0)); }, 0, false},
        {"point", [](Balloon2dFeature& b) { return b.SetLeadPoint(0, gp_Pnt2d(30, 0)); }, 1, true},
        {"arrow size 2.5e15", [](Balloon2dFeature& b) { return b.SetArrowSize(2.5e15); }, 0, false},
        {"arrow type 40", [](Balloon2dFeature& b) { return b.SetArrowType(static_cast<ArrowType>(40)); }, 1, true},
        {"lead colour 257", [](Balloon2dFeature& b) { return b.SetLeadColorNo(257); }, 0, false},
        {"lead colour -1", [](Balloon2dFeature& b) { return b.SetLeadColorNo(-1); }, 1, true},
        {"lead type 0x7fff", [](Balloon2dFeature& b) { return b.SetLeadLineTypeNo(0x7fff); }, 0, false},
        {"lead type 3", [](Balloon2dFeature& b) { return b.SetLeadLineTypeNo(3); }, 1, true},
        {"lead width 16", [](Balloon2dFeature& b) { return b.SetLeadLineWidthNo(16); }, 0, false},
        {"lead width -0.1", [](Balloon2dFeature& b) { return b.SetLeadLineWidth(-0.1); }, 0, false},
        {"lead width NaN", [](Balloon2dFeature& b) { return b.SetLeadLineWidth(kNaN); }, 0, false},
        {"lead width 0.5", [](Balloon2dFeature& b) { return b.SetLeadLineWidth(0.5); }, 1, true},
        {"slant 90", [](Balloon2dFeature& b) { return b.SetTextSlant(90); }, 0, false},
        {"font 257", [](Balloon2dFeature& b) { return b.SetTextFontName(CString(std::string(257, 'x').c_str())); }, 0,
            false},
        {"font empty", [](Balloon2dFeature& b) { return b.SetTextFontName(CString()); }, 1, false},
        {"text colour 300", [](Balloon2dFeature& b) { return b.SetTextColorNo(300); }, 0, false},
        {"angle 720", [](Balloon2dFeature& b) { return b.SetTextAngle(725); }, 1, true},
        {"angle NaN", [](Balloon2dFeature& b) { return b.SetTextAngle(kNaN); }, 0, false},
    };
    for (const Case& c : cases) {
        // The subject has two lead points, which the rows that move point 0 rely on: moving it to
        // (0, 0) would place it on its neighbour.
        Balloon2dFeature balloon = MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
        const Bytes before = Record(balloon);
        EXPECT_EQ(c.apply(balloon), c.result) << c.what;
        EXPECT_EQ(Record(balloon) != before, c.changes) << c.what;
    }
    Balloon2dFeature balloon;
    // Unlike the plain arrow's angle, the text angle is reduced to one turn: 725 - 2 * 360 = 5.
    balloon.SetTextAngle(725);
    EXPECT_DOUBLE_EQ(balloon.GetTextAngle(), 5);
    // A flag value of 2 is not taken as true; the flag reads back as 0.
    balloon.SetLeadColorDifferentBalloon(2);
    EXPECT_EQ(balloon.GetLeadColorDifferentBalloon(), 0);
    // This balloon has no lead points, so even index 0 is out of range. GetLeadPoint counts from
    // 0, whereas the sequence from GetLeadPointArray counts from 1.
    EXPECT_MFC_THROW(balloon.GetLeadPoint(0), CInvalidArgException);
}

TEST_F(BalloonTest, RecordFieldOrderAndRoundTrip)
{
    Balloon2dFeature balloon = MakeBalloon(1, 10, {gp_Pnt2d(1, 2), gp_Pnt2d(3, 4)}, "7");
    // Setting only the colour and width flags gives the pattern 1, 0, 1, 0 in the record, so
    // swapping two neighbouring flags would be noticed.
    balloon.SetLeadColorDifferentBalloon(1);
    balloon.SetLeadLineWidthDifferentBalloon(1);
    balloon.SetArrowSize(3);
    balloon.SetArrowType(ArrowSlash);
    balloon.SetLeadColorNo(5);
    balloon.SetLeadColor(RGB(9, 8, 7));
    balloon.SetLeadLineTypeNo(2);
    balloon.SetLeadLineWidthNo(-1);
    balloon.SetLeadLineWidth(0.7);
    balloon.SetTextColorNo(-1);
    balloon.SetTextColor(RGB(1, 2, 3));
    balloon.SetTextFontName(CString("F"));
    balloon.SetTextBold(1);
    balloon.SetTextSlant(-10);
    balloon.SetTextAngle(30);

    // The expected order is type, size, point count and points, then the four flags, arrow size
    // and type, the leader's style, and last the text with its style. Nearly all values differ
    // from their defaults, so a field that is skipped or swapped changes the bytes.
    RecordBytes expected;
    expected.DefaultCommon().I32(1).F64(10).I32(2).F64(1).F64(2).F64(3).F64(4);
    expected.U8(1).U8(0).U8(1).U8(0).F64(3).I32(10);
    expected.I16(5).U32(RGB(9, 8, 7)).I16(2).I16(-1).F64(0.7);
    expected.I16(-1).U32(RGB(1, 2, 3)).Str("7").Str("F").U8(1).F64(-10).F64(30);
    const Bytes bytes = Record(balloon);
    EXPECT_EQ(bytes, expected.Get());
    // Storing the loaded balloon again compares all stored fields at once, without a getter call
    // for each.
    EXPECT_EQ(Record(*Read(bytes, 0x20000)), bytes);
}

// Below 0x10004 the centre is stored apart and becomes the last lead point.
TEST_F(BalloonTest, OldCentre)
{
    // The centre is appended after two or more points, unless it lies on the last one: at 5e-8
    // away it is dropped, since a coincident pair would not be a valid leader. With no stored
    // point it becomes the only point. A single stored point stays alone and the centre (4, 5) is
    // ignored.
    struct Case {
        const char* what;
        std::vector<gp_Pnt2d> points;
        gp_Pnt2d center;
        std::vector<gp_Pnt2d> expected;
    } cases[] = {
        {"two points", {{20, 0}, {10, 0}}, {0, 0}, {{20, 0}, {10, 0}, {0, 0}}},
        {"centre on the last point", {{20, 0}, {0, 0}}, {0, 5e-8}, {{20, 0}, {0, 0}}},
        {"no point", {}, {4, 5}, {{4, 5}}},
        {"one point", {{20, 0}}, {4, 5}, {{20, 0}}},
    };
    for (const Case& c : cases) {
        RecordBytes old;
        old.I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0.0).I32(-1); // no attribute flag before 0x20000
        // In this layout the centre stands between type and size, ahead of the point count. The
        // current layout has no such field.
        old.I32(0).F64(c.center.X()).F64(c.center.Y()).F64(10);
        old.I32(static_cast<int32_t>(c.points.size()));
        for (const gp_Pnt2d& p : c.points)
            old.F64(p.X()).F64(p.Y());
        old.U8(0).U8(0).U8(0).U8(0).F64(2.5).I32(9).I16(0).U32(0).I16(0).I16(0).F64(0);
        old.I16(0).U32(0).Str("1").Str("F").U8(0).F64(0).F64(0);
        auto balloon = Read(old.Get(), 0x10003);
        const TColgp_SequenceOfPnt2d& points = balloon->GetLeadPointArray();
        ASSERT_EQ(points.Length(), static_cast<int>(c.expected.size())) << c.what;
        for (int i = 0; i < points.Length(); ++i)
            ExpectPoint(points.Value(i + 1), c.expected[i].X(), c.expected[i].Y());
    }
}

TEST_F(BalloonTest, OldRecordWithArrowRecord)
{
    RecordBytes old;
    old.I32(-1).I16(2).U32(0).I16(3).I16(0).F64(0.0).I32(-1); // no attribute flag before 0x20000
    // Type 1, centre (0, 0), size 10, then two lead points at (20, 0) and (10, 0).
    old.I32(1).F64(0).F64(0).F64(10).I32(2).F64(20).F64(0).F64(10).F64(0);
    old.U8(1).U8(1).U8(1).U8(0);
    // At this version the leader's style and the head are stored as a complete arrow record:
    // common part, point, angle, size and type. The balloon takes colour 7, width 0.3, size 4 and
    // type 2 from it. The leader still ends at the balloon centre, not at the arrow record's point
    // (9, 9).
    old.I32(-1).I16(7).U32(RGB(4, 5, 6)).I16(4).I16(-1).F64(0.3).I32(-1).F64(9).F64(9).F64(45).F64(4).I32(2);
    // Text colour 300 is above what the setter accepts; loading turns it into 0 instead of
    // failing.
    old.I16(300).U32(0).Str("1").Str("").U8(0).F64(0).F64(0);
    auto balloon = Read(old.Get(), 0x10001);
    // The record holds line types 3 and 4, yet both are expected to come back as 1.
    EXPECT_EQ(balloon->GetLineTypeNo(), 1);
    EXPECT_EQ(balloon->GetLeadLineTypeNo(), 1);
    EXPECT_EQ(balloon->GetLeadColorNo(), 7);
    EXPECT_EQ(balloon->GetLeadColor(), RGB(4, 5, 6));
    EXPECT_EQ(balloon->GetLeadLineWidthNo(), -1);
    EXPECT_EQ(balloon->GetLeadLineWidth(), 0.3);
    EXPECT_EQ(balloon->GetArrowSize(), 4.0);
    EXPECT_EQ(balloon->GetArrowType(), ArrowSquare);
    EXPECT_EQ(balloon->GetBalloonType(), BalloonSquare);
    EXPECT_EQ(balloon->GetTextColorNo(), 0);
    // Two stored points and the appended centre make three, so index 2 is the centre.
    ASSERT_EQ(balloon->GetLeadPointSize(), 3);
    ExpectPoint(balloon->GetLeadPoint(2), 0, 0);
}

TEST_F(BalloonTest, DamagedPointCount)
{
    Balloon2dFeature balloon = MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
    const Bytes bytes = Record(balloon);
    // The point count follows the 27-byte common part, the 4-byte type and the 8-byte size, at
    // offset 39. A change to the fields before it must be matched here, or the patch hits another
    // field.
    const size_t countAt = 27 + 4 + 8;
    // Both counts promise more points than the record has bytes for: 100 points would need 1600
    // bytes. Loading must end with the end-of-file error even for the largest count, not with a
    // failed allocation.
    for (int32_t count : {0x7FFFFFFF, 100}) {
        Bytes patched = bytes;
        std::memcpy(&patched[countAt], &count, 4);
        Balloon2dFeature target;
        EXPECT_ARCHIVE_THROW(LoadBytes(patched, [&](CArchive& ar) { target.Serialize(ar, 0x20000); }),
            CArchiveException::endOfFile);
    }
    // A negative count is reported with a different cause from missing data, so the two kinds of
    // damage can be told apart.
    Bytes patched = bytes;
    const int32_t negative = -5;
    std::memcpy(&patched[countAt], &negative, 4);
    Balloon2dFeature target;
    EXPECT_ARCHIVE_THROW(LoadBytes(patched, [&](CArchive& ar) { target.Serialize(ar, 0x20000); }),
        CArchiveException::genericException);
}

TEST_F(BalloonTest, CutPolyLineByBalloon)
{
    // The circle of size 10 has radius 5, so a leader coming in along the x axis stops at (5, 0)
    // and its centre point is removed.
    ExpectPoints(Cut({gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)}, 0, 10), {gp_Pnt2d(20, 0), gp_Pnt2d(5, 0)});
    // The square's right side is at x = 5. The line from (20, 2) to the origin rises by 0.1 per
    // unit of x, so it meets that side at y = 0.5.
    ExpectPoints(Cut({gp_Pnt2d(20, 2), gp_Pnt2d(0, 0)}, 1, 10), {gp_Pnt2d(20, 2), gp_Pnt2d(5, 0.5)});
    // The last segment that meets the outline decides; the points after it go.
    ExpectPoints(Cut({gp_Pnt2d(20, 0), gp_Pnt2d(2, 0), gp_Pnt2d(0, 0)}, 0, 10), {gp_Pnt2d(20, 0), gp_Pnt2d(5, 0)});
    // The first segment passes right through the circle, but the second one also meets it, at (0,
    // -5). Both earlier points therefore stay.
    ExpectPoints(Cut({gp_Pnt2d(0, 20), gp_Pnt2d(0, -20), gp_Pnt2d(0, 0)}, 0, 10),
        {gp_Pnt2d(0, 20), gp_Pnt2d(0, -20), gp_Pnt2d(0, -5)});
    // Of the sides a segment crosses, the nearest to its start.
    ExpectPoints(Cut({gp_Pnt2d(-20, 1), gp_Pnt2d(20, 1)}, 1, 10), {gp_Pnt2d(-20, 1), gp_Pnt2d(-5, 1)});
    // Inside the outline, of another type, or too short: unchanged.
    ExpectPoints(Cut({gp_Pnt2d(1, 0), gp_Pnt2d(0, 0)}, 0, 10), {gp_Pnt2d(1, 0), gp_Pnt2d(0, 0)});
    // Type 2 has no outline to cut against, so the leader keeps running to the centre.
    ExpectPoints(Cut({gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)}, 2, 10), {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
    // A single point forms no segment.
    ExpectPoints(Cut({gp_Pnt2d(20, 0)}, 0, 10), {gp_Pnt2d(20, 0)});
    // A meeting point on the previous point is not repeated.
    ExpectPoints(Cut({gp_Pnt2d(5, 0), gp_Pnt2d(0, 0)}, 0, 10), {gp_Pnt2d(5, 0)});
}

TEST_F(BalloonTest, ResolutionOrderAndStyle)
{
    // The balloon's own style uses 2, 3 and 4, the leader's 12, 13 and 14, and the text colour is
    // 15, so each number in a resolved piece tells where it came from.
    Balloon2dFeature balloon = MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
    balloon.SetRecordID(21);
    balloon.SetLayerID(4);
    balloon.SetColorNo(2);
    balloon.SetLineTypeNo(3);
    balloon.SetLineWidthNo(4);
    balloon.SetLeadColorNo(12);
    balloon.SetLeadLineTypeNo(13);
    balloon.SetLeadLineWidthNo(14);
    balloon.SetTextColorNo(15);
    ResolveRecorder r;
    EXPECT_EQ(r.Resolve(&balloon), 1);
    ASSERT_EQ(r.Types(), (std::vector<FeatureType>{FeatureTypeArrow, FeatureTypePolyline, FeatureTypeCircle, FeatureTypeText}));
    // With the four "different" flags still off, all pieces take the balloon's own colour, even
    // though leader and text colours have been set.
    for (int i = 0; i < r.Count(); ++i) {
        EXPECT_EQ(r.At(i).GetRecordID(), 21) << i;
        EXPECT_EQ(r.At(i).GetLayerID(), 4) << i;
        EXPECT_EQ(r.At(i).GetColorNo(), 2) << i;
    }
    // The head is given line type 1 whatever the balloon or the leader uses; the check at the end
    // of the test repeats this with the flags on.
    EXPECT_EQ(r.At(0).GetLineTypeNo(), 1);
    EXPECT_EQ(r.At(0).GetLineWidthNo(), 4);
    // The angle points from the leader towards its tip: the tip at (20, 0) lies in the +x
    // direction from the centre, which is 0 degrees.
    EXPECT_NEAR(r.As<Arrow2dFeature>(0).GetAngle(), 0, 1e-9);
    // The leader is cut at the circle, but its start stays at the tip: the default open head does
    // not shorten it.
    ExpectPoints(r.As<Polyline2dFeature>(1).GetPointArray(), {gp_Pnt2d(20, 0), gp_Pnt2d(5, 0)});
    EXPECT_EQ(r.At(1).GetLineTypeNo(), 3);
    EXPECT_EQ(r.As<Circle2dFeature>(2).GetRadius(), 5.0);
    ExpectPoint(r.As<Text2dFeature>(3).GetPoint(), 0, 0);

    // Once the flags are on, head and leader switch to the leader's style and the text to its own
    // colour. The outline keeps the balloon's colour 2.
    balloon.SetLeadColorDifferentBalloon(1);
    balloon.SetLeadLineTypeDifferentBalloon(1);
    balloon.SetLeadLineWidthDifferentBalloon(1);
    balloon.SetTextColorDifferentBalloon(1);
    ResolveRecorder own;
    own.Resolve(&balloon);
    ASSERT_EQ(own.Count(), 4);
    EXPECT_EQ(own.At(0).GetColorNo(), 12);
    EXPECT_EQ(own.At(0).GetLineTypeNo(), 1);
    EXPECT_EQ(own.At(0).GetLineWidthNo(), 14);
    EXPECT_EQ(own.At(1).GetColorNo(), 12);
    EXPECT_EQ(own.At(1).GetLineTypeNo(), 13);
    EXPECT_EQ(own.At(1).GetLineWidthNo(), 14);
    EXPECT_EQ(own.At(2).GetColorNo(), 2);
    EXPECT_EQ(own.At(3).GetColorNo(), 15);
}

TEST_F(BalloonTest, ResolutionVariants)
{
    // Arrow and leader need at least two points, the outline needs type 0 or 1 here, and the text
    // must not be empty. The result is 0 when nothing is left to resolve. Without any point there
    // is no centre, so even a balloon with text gives nothing.
    struct Case {
        const char* what;
        Balloon2dFeature balloon;
        int result;
        std::vector<FeatureType> types;
    } cases[] = {
        {"square", MakeBalloon(1, 10, {gp_Pnt2d(20, 2), gp_Pnt2d(0, 0)}), 1,
            {FeatureTypeArrow, FeatureTypePolyline, FeatureTypePolyline, FeatureTypeText}},
        {"leader inside", MakeBalloon(0, 10, {gp_Pnt2d(1, 0), gp_Pnt2d(0, 0)}, ""), 1,
            {FeatureTypeArrow, FeatureTypePolyline, FeatureTypeCircle}},
        {"one point", MakeBalloon(0, 10, {gp_Pnt2d(3, 4)}), 1, {FeatureTypeCircle, FeatureTypeText}},
        {"type 2, one point", MakeBalloon(2, 10, {gp_Pnt2d(3, 4)}), 1, {FeatureTypeText}},
        {"type 2, one point, no text", MakeBalloon(2, 10, {gp_Pnt2d(3, 4)}, ""), 0, {}},
        {"no point", MakeBalloon(0, 10, {}), 0, {}},
    };
    for (const Case& c : cases) {
        ResolveRecorder r;
        EXPECT_EQ(r.Resolve(&c.balloon), c.result) << c.what;
        EXPECT_EQ(r.Types(), c.types) << c.what;
    }
    {
        // The square outline is a polyline whose fifth point repeats the first to close it. The
        // leader, piece 1, ends on its right side.
        ResolveRecorder r;
        r.Resolve(&cases[0].balloon);
        ExpectPoints(r.As<Polyline2dFeature>(1).GetPointArray(), {gp_Pnt2d(20, 2), gp_Pnt2d(5, 0.5)});
        ExpectPoints(r.As<Polyline2dFeature>(2).GetPointArray(),
            {gp_Pnt2d(-5, -5), gp_Pnt2d(-5, 5), gp_Pnt2d(5, 5), gp_Pnt2d(5, -5), gp_Pnt2d(-5, -5)});
        // Both points lie within the circle, so there is no crossing and the leader is kept whole.
        ResolveRecorder inside;
        inside.Resolve(&cases[1].balloon);
        ExpectPoints(inside.As<Polyline2dFeature>(1).GetPointArray(), {gp_Pnt2d(1, 0), gp_Pnt2d(0, 0)});
    }
    {
        // The head takes the whole leader: nothing after it.
        Balloon2dFeature balloon = MakeBalloon(0, 10, {gp_Pnt2d(2, 0), gp_Pnt2d(0, 0)});
        // The closed head, unlike the open one, uses up leader length, and this leader is only 2
        // long. Outline and text are left out too, not just the leader. The 6 handed to the
        // recorder comes back as the result, so Resolve does not always return 1.
        balloon.SetArrowType(ArrowClosedTriangle);
        balloon.SetArrowSize(1);
        ResolveRecorder r(-1, 6);
        EXPECT_EQ(r.Resolve(&balloon), 6);
        EXPECT_EQ(r.Types(), (std::vector<FeatureType>{FeatureTypeArrow}));
    }
    // This balloon resolves into four pieces. Stopping at piece stopAt must give result 0 and no
    // further pieces: with stopAt = 1, only arrow and leader have been recorded.
    for (int stopAt = 0; stopAt < 4; ++stopAt) {
        Balloon2dFeature balloon = MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
        ResolveRecorder r(stopAt);
        EXPECT_EQ(r.Resolve(&balloon), 0);
        EXPECT_EQ(r.Count(), stopAt + 1);
    }
}

TEST_F(BalloonTest, FittedTextHeight)
{
    // At height 10 the one character is 4 wide and 2 high, so the width limits the fit. The
    // circle's inscribed square has side 10 / sqrt(2) = 7.07, which allows a height of 10 * 7.07 /
    // 4 = 17.68. The square allows 10 * 10 / 4 = 25, where the character is exactly 10 wide.
    // Without an outline or a measurable font the height stays 10.
    struct Case {
        const char* what;
        int type;
        const char* font;
        double height;
    } cases[] = {
        {"circle", 0, "F", 10 * 10 / (std::sqrt(2.0) * 4)},
        {"square", 1, "F", 10 * 10 / 4.0},
        {"no outline", 2, "F", 10},
        {"unmeasurable", 0, FixedTextMeasurer::kUnmeasurableFace, 10},
    };
    for (const Case& c : cases) {
        Balloon2dFeature balloon = MakeBalloon(c.type, 10, {gp_Pnt2d(0, 0)});
        balloon.SetTextFontName(CString(c.font));
        ResolveRecorder r;
        r.Resolve(&balloon);
        // Text is resolved last, so this index finds it whether or not an outline comes before it.
        const auto& text = r.As<Text2dFeature>(r.Count() - 1);
        EXPECT_NEAR(text.GetTextHeight(), c.height, 1e-9) << c.what;
    }
    // Ties the formula used for the circle to a plain number.
    EXPECT_NEAR(10 * 10 / (std::sqrt(2.0) * 4), 17.68, 0.005);
}

TEST_F(BalloonTest, CopiesKeepTheFlags)
{
    Balloon2dFeature source = MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)});
    source.SetLeadColorDifferentBalloon(1);
    source.SetLeadLineTypeDifferentBalloon(1);
    source.SetLeadLineWidthDifferentBalloon(1);
    source.SetTextColorDifferentBalloon(1);
    // One check serves four ways of copying; the label tells which of them lost a flag. All four
    // flags are set to 1 because a lost flag would read as the default 0.
    auto check = [](const Balloon2dFeature& b, const char* what) {
        EXPECT_EQ(b.GetLeadColorDifferentBalloon(), 1) << what;
        EXPECT_EQ(b.GetLeadLineTypeDifferentBalloon(), 1) << what;
        EXPECT_EQ(b.GetLeadLineWidthDifferentBalloon(), 1) << what;
        EXPECT_EQ(b.GetTextColorDifferentBalloon(), 1) << what;
    };
    Balloon2dFeature constructed(source);
    check(constructed, "copy constructor");
    std::unique_ptr<Feature2dBase> object(source.CopyObject(3));
    check(static_cast<Balloon2dFeature&>(*object), "CopyObject");
    Balloon2dFeature copied;
    // Copying the shape alone must bring the flags along, so they count as part of the shape
    // rather than of the common style.
    copied.Copy(&source, Feature2dBase::CopyShape);
    check(copied, "Copy");
    Balloon2dFeature assigned;
    assigned = source;
    check(assigned, "assignment");
    EXPECT_EQ(Record(assigned), Record(source));
}

TEST_F(BalloonTest, Validation)
{
    // A balloon without lead points is valid as long as it has text. Size 0 is invalid here
    // although SetBalloonSize accepts it, so passing the setters is not enough to be valid.
    struct Case {
        const char* what;
        Balloon2dFeature balloon;
        int valid;
    } cases[] = {
        {"no points with text", MakeBalloon(0, 10, {}), 1},
        {"no points, empty text", MakeBalloon(0, 10, {}, ""), 0},
        {"default", Balloon2dFeature(), 0},
        {"leader", MakeBalloon(0, 10, {gp_Pnt2d(20, 0), gp_Pnt2d(0, 0)}), 1},
        {"size 0", MakeBalloon(0, 0, {gp_Pnt2d(0, 0)}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateFeature::IsValidFeature(&c.balloon), c.valid) << c.what;
}

TEST_F(BalloonTest, Creator)
{
    // The first two points coincide. The creator gives null for such a list instead of a balloon
    // without its leader.
    EXPECT_EQ(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"),
                  Points({gp_Pnt2d(0, 0), gp_Pnt2d(0, 0), gp_Pnt2d(5, 5)})),
        nullptr);
    // The model supplies size and colour, while text and lead points come from the arguments. Its
    // attribute is not passed on to the new balloon.
    Balloon2dFeature model;
    model.SetBalloonSize(30);
    model.SetColorNo(5);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("a"), "1", TRUE);
    model.SetAttribute(attribute);
    // The caller owns the returned balloon, hence the unique_ptr.
    std::unique_ptr<Balloon2dFeature> balloon(
        FeatureCreator::CreateBalloonFeature(&model, CString("12"), Points({gp_Pnt2d(10, 0), gp_Pnt2d(0, 0)})));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetBalloonSize(), 30.0);
    EXPECT_EQ(balloon->GetColorNo(), 5);
    EXPECT_EQ(balloon->GetAttribute(), nullptr);
    EXPECT_EQ(balloon->GetText(), CString("12"));
    EXPECT_EQ(balloon->GetLeadPointSize(), 2);
    // A setting that the balloon refuses (a size above 1e15) gives null.
    BalloonSetting setting;
    // The setting itself takes 2e15, which the assertion confirms, so the null below comes from
    // applying it to the balloon.
    ASSERT_EQ(setting.SetSize(2e15), 1);
    EXPECT_EQ(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({gp_Pnt2d(0, 0)}), &setting),
        nullptr);
}
