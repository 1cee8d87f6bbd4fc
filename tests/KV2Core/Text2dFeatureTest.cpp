/*
 * Tests the text feature from its setters to its stored form: which values are accepted, how the
 * record is laid out at two versions, how the layout box is measured and placed, and what copying
 * and validation do. Most checks compare whole records, since one byte comparison covers the
 * stored fields together. Tests that depend on text size create a FixedTextMeasurer first, which
 * makes the expected sizes simple arithmetic. Stored values that the setters would refuse are
 * written straight into an archive by TextRecord and then read back.
 */
#include "DrawingManager.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "Text2dFeature.h"
#include "Tolerance.h"
#include "ValidateFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace featuretest;

namespace {

// NaN makes every ordered comparison false, so a range check that only looks for values too small
// or too large would let it through. The cases below therefore try it separately from the
// infinities.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Gives the bytes of the feature alone, without the type number that Read expects in front. The
// parameter is not const because Serialize also serves loading.
Bytes Record(Feature2dBase& f, DWORD version = 0x20000)
{
    return StoreBytes([&](CArchive& ar) { f.Serialize(ar, version); });
}

// CreateObject takes the type number from the archive first and then loads that feature, so the
// bytes must start with the type. The result is owned by the caller and stays null if nothing was
// created.
std::unique_ptr<Feature2dBase> Read(const Bytes& bytes, DWORD version)
{
    std::unique_ptr<Feature2dBase> f;
    LoadBytes(bytes, [&](CArchive& ar) { f.reset(Feature2dBase::CreateObject(ar, version)); });
    return f;
}

void ExpectCorners(const TColgp_SequenceOfPnt2d& corners, const std::vector<gp_Pnt2d>& expected)
{
    // The lengths must agree before the loop indexes the vector. The sequence counts from 1 and
    // the vector from 0, hence the i - 1 below.
    ASSERT_EQ(corners.Length(), static_cast<int>(expected.size()));
    for (int i = 1; i <= corners.Length(); ++i) {
        EXPECT_NEAR(corners(i).X(), expected[i - 1].X(), 1e-9) << "corner " << i;
        EXPECT_NEAR(corners(i).Y(), expected[i - 1].Y(), 1e-9) << "corner " << i;
    }
}

// A text with every field away from its default.
Text2dFeature SampleText()
{
    Text2dFeature t;
    t.SetColorNo(3);
    t.SetLayerID(7);
    t.SetText(CStringFromUtf8("日本\r\nAB"));
    t.SetPoint(gp_Pnt2d(1.5, -2.5));
    t.SetAlignment(LocateMiddleRight);
    t.SetLayoutWidth(40);
    t.SetLayoutHeight(12);
    t.SetWrapMode(1);
    t.SetFontName(CString("Face"));
    t.SetTextHeight(3.5);
    t.SetWidthRatio(0.8);
    t.SetBold(1);
    t.SetSlant(-15);
    t.SetAngle(30);
    t.SetSpace(0.25);
    t.SetLineSpace(1.5);
    t.SetOrientType(TextOrientVertical);
    t.SetOutLine(1);
    t.SetReverseTopBottom(1);
    t.SetReverseLeftRight(1);
    return t;
}

} // namespace

TEST(Text2dFeatureTest, DefaultText)
{
    const Text2dFeature t;
    EXPECT_EQ(t.GetFeatureType(), FeatureTypeText);
    EXPECT_EQ(t.GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(t.GetTextHeight(), 5.0);
    EXPECT_EQ(t.GetWidthRatio(), 1.0);
    EXPECT_EQ(t.GetAlignment(), LocateTopLeft);
    EXPECT_EQ(t.IsTextEmpty(), 1);
    EXPECT_EQ(t.GetOrientType(), TextOrientHorizontal);
    EXPECT_EQ(t.GetWrapMode(), 0);
    EXPECT_EQ(t.GetLayoutWidth(), 0.0);
    EXPECT_EQ(t.GetLayoutHeight(), 0.0);
    EXPECT_EQ(t.GetAngle(), 0.0);
    EXPECT_EQ(t.GetSlant(), 0.0);
}

// Runs each setter on a fresh text and checks both its return value and the value read back.
// Limits are tried on both sides: a slant of 85 is taken and 85.5 is refused. Angles are not
// refused but brought into one turn, so -30 reads back as 330 and 720 as 0.
TEST(Text2dFeatureTest, SetterRules)
{
    using Set = std::function<int(Text2dFeature&)>;
    using Get = std::function<double(const Text2dFeature&)>;
    const Get slant = [](const Text2dFeature& t) { return t.GetSlant(); };
    const Get height = [](const Text2dFeature& t) { return t.GetTextHeight(); };
    const Get ratio = [](const Text2dFeature& t) { return t.GetWidthRatio(); };
    const Get lineSpace = [](const Text2dFeature& t) { return t.GetLineSpace(); };
    const Get layoutWidth = [](const Text2dFeature& t) { return t.GetLayoutWidth(); };
    const Get layoutHeight = [](const Text2dFeature& t) { return t.GetLayoutHeight(); };
    const Get angle = [](const Text2dFeature& t) { return t.GetAngle(); };
    // Enum values are widened to double so that one getter type serves all the cases.
    const Get alignment = [](const Text2dFeature& t) { return static_cast<double>(t.GetAlignment()); };
    const Get orientation = [](const Text2dFeature& t) { return static_cast<double>(t.GetOrientType()); };
    struct Case {
        const char* what;
        Set set;
        Get get;
        int result;
        double stored; // the value read back (the default when refused)
    };
    // Refused cases expect the default of a new text, such as 5 for the height, 1 for the width
    // ratio and 6, top left, for the alignment. A height of 0 is accepted here, although
    // validation rejects a stored text with that height.
    const Case cases[] = {
        {"slant 85", [](Text2dFeature& t) { return t.SetSlant(85); }, slant, 1, 85},
        {"slant -85", [](Text2dFeature& t) { return t.SetSlant(-85); }, slant, 1, -85},
        {"slant 85.5", [](Text2dFeature& t) { return t.SetSlant(85.5); }, slant, 0, 0},
        {"slant NaN", [](Text2dFeature& t) { return t.SetSlant(kNaN); }, slant, 0, 0},
        {"height 0", [](Text2dFeature& t) { return t.SetTextHeight(0); }, height, 1, 0},
        {"height -1", [](Text2dFeature& t) { return t.SetTextHeight(-1); }, height, 0, 5},
        {"height 1e15", [](Text2dFeature& t) { return t.SetTextHeight(1e15); }, height, 0, 5},
        {"height NaN", [](Text2dFeature& t) { return t.SetTextHeight(kNaN); }, height, 0, 5},
        {"ratio 0", [](Text2dFeature& t) { return t.SetWidthRatio(0); }, ratio, 0, 1},
        {"ratio 0.5", [](Text2dFeature& t) { return t.SetWidthRatio(0.5); }, ratio, 1, 0.5},
        {"ratio 1e15", [](Text2dFeature& t) { return t.SetWidthRatio(1e15); }, ratio, 0, 1},
        {"ratio inf", [](Text2dFeature& t) { return t.SetWidthRatio(kInf); }, ratio, 0, 1},
        {"line space 0", [](Text2dFeature& t) { return t.SetLineSpace(0); }, lineSpace, 1, 0},
        {"line space -0.1", [](Text2dFeature& t) { return t.SetLineSpace(-0.1); }, lineSpace, 0, 0},
        {"line space 1e15", [](Text2dFeature& t) { return t.SetLineSpace(1e15); }, lineSpace, 0, 0},
        {"line space NaN", [](Text2dFeature& t) { return t.SetLineSpace(kNaN); }, lineSpace, 0, 0},
        {"layout width 2", [](Text2dFeature& t) { return t.SetLayoutWidth(2); }, layoutWidth, 1, 2},
        {"layout width -1", [](Text2dFeature& t) { return t.SetLayoutWidth(-1); }, layoutWidth, 0, 0},
        {"layout width inf", [](Text2dFeature& t) { return t.SetLayoutWidth(kInf); }, layoutWidth, 0, 0},
        {"layout height NaN", [](Text2dFeature& t) { return t.SetLayoutHeight(kNaN); }, layoutHeight, 0, 0},
        {"angle -30", [](Text2dFeature& t) { return t.SetAngle(-30); }, angle, 1, 330},
        {"angle 720", [](Text2dFeature& t) { return t.SetAngle(720); }, angle, 1, 0},
        {"alignment 8", [](Text2dFeature& t) { return t.SetAlignment(LocateTopRight); }, alignment, 1, 8},
        {"alignment 9", [](Text2dFeature& t) { return t.SetAlignment(static_cast<LocateAlignment>(9)); }, alignment,
            0, 6},
        {"alignment -1", [](Text2dFeature& t) { return t.SetAlignment(static_cast<LocateAlignment>(-1)); },
            alignment, 0, 6},
        {"orientation 1", [](Text2dFeature& t) { return t.SetOrientType(TextOrientVertical); }, orientation, 1, 1},
        {"orientation 2", [](Text2dFeature& t) { return t.SetOrientType(static_cast<TextOrientType>(2)); },
            orientation, 0, 0},
    };
    for (const Case& c : cases) {
        Text2dFeature t;
        const Bytes before = Record(t);
        EXPECT_EQ(c.set(t), c.result) << c.what;
        EXPECT_EQ(c.get(t), c.stored) << c.what;
        // A refused value must leave the whole record as it was, not just the field that the
        // getter shows.
        if (c.result == 0) {
            EXPECT_EQ(Record(t), before) << c.what;
        }
    }
}

TEST(Text2dFeatureTest, FlagAndFontNameSetters)
{
    Text2dFeature t;
    // The flag setters differ on values other than 0 and 1: 2 leaves bold at 0, while the wrap
    // mode takes 2 as 1.
    t.SetBold(2);
    EXPECT_EQ(t.GetBold(), 0);
    t.SetBold(1);
    EXPECT_EQ(t.GetBold(), 1);
    t.SetWrapMode(2);
    EXPECT_EQ(t.GetWrapMode(), 1);
    t.SetWrapMode(0);
    EXPECT_EQ(t.GetWrapMode(), 0);
    t.SetOutLine(-1);
    EXPECT_EQ(t.GetOutLine(), 0);
    t.SetReverseTopBottom(1);
    t.SetReverseLeftRight(3);
    EXPECT_EQ(t.GetReverseTopBottom(), 1);
    EXPECT_EQ(t.GetReverseLeftRight(), 0);

    // An empty name and one of 257 characters are refused, and the default font stays in place.
    // 256 is the longest length accepted.
    EXPECT_EQ(t.SetFontName(CString()), 0);
    EXPECT_EQ(t.SetFontName(CString(std::string(257, 'F'))), 0);
    EXPECT_EQ(t.GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(t.SetFontName(CString(std::string(256, 'F'))), 1);
    EXPECT_EQ(t.GetFontName().GetLength(), 256);
}

// Pins the byte layout of the current record, so a change in field order or width shows up even if
// loading and storing still agree with each other.
TEST(Text2dFeatureTest, RecordAtVersion2HasTheLayoutLast)
{
    Text2dFeature t = SampleText();
    // The expected text uses the converted bytes held by the CString, not the UTF-8 bytes of the
    // literal.
    const std::string text = CStringFromUtf8("日本\r\nAB").str();
    RecordBytes expected;
    // This is the common part written by the base class; colour 3 and layer 7 are the sample's
    // values in it. The text's own fields follow, from the string to the wrap flag, with the
    // layout width, layout height and wrap mode at the very end.
    expected.I32(-1).I16(3).U32(0).I16(0).I16(0).F64(0.0).I32(7).U8(0);
    expected.Str(text).F64(1.5).F64(-2.5).I32(5).Str("Face").F64(3.5).F64(0.8).U8(1).F64(-15).F64(30).F64(0.25);
    expected.F64(1.5).I32(1).U8(1).U8(1).U8(1).F64(40).F64(12).U8(1);
    EXPECT_EQ(Record(t), expected.Get());

    Bytes stored;
    // Record leaves out the type number, so it is written here ahead of the same fields to make
    // bytes that Read can turn into an object.
    stored = StoreBytes([&](CArchive& ar) {
        ar << static_cast<int32_t>(FeatureTypeText);
        t.Serialize(ar, 0x20000);
    });
    const auto read = Read(stored, 0x20000);
    ASSERT_TRUE(read);
    const auto* back = dynamic_cast<const Text2dFeature*>(read.get());
    ASSERT_TRUE(back);
    // Storing the loaded text again must give the same bytes, which covers the fields that are not
    // checked one by one below.
    EXPECT_EQ(Record(*read), expected.Get());
    EXPECT_EQ(back->GetText(), t.GetText());
    EXPECT_EQ(back->GetAlignment(), LocateMiddleRight);
    EXPECT_EQ(back->GetLayoutWidth(), 40.0);
    EXPECT_EQ(back->GetWrapMode(), 1);
    EXPECT_EQ(back->GetOrientType(), TextOrientVertical);
    EXPECT_EQ(back->GetReverseLeftRight(), 1);
}

TEST(Text2dFeatureTest, AnOldRecordWrapsAndTakesTheMeasuredBox)
{
    // The measurer has to exist before the record is read, because the box expected below is
    // measured, not stored.
    FixedTextMeasurer measurer;
    // "AB" / "C" at height 10 in version 0x10050: no layout fields follow the flags.
    RecordBytes old;
    old.I32(static_cast<int32_t>(FeatureTypeText)).I32(-1).I16(0).U32(0).I16(0).I16(0).F64(0.0).I32(-1);
    old.Str("AB\r\nC").F64(0).F64(0).I32(6).Str("Face").F64(10).F64(1).U8(0).F64(0).F64(0).F64(0);
    old.F64(0).I32(0).U8(0).U8(0).U8(0);
    const auto read = Read(old.Get(), 0x10050);
    ASSERT_TRUE(read);
    const auto* text = dynamic_cast<const Text2dFeature*>(read.get());
    ASSERT_TRUE(text);
    // The record holds no wrap flag, yet the loaded text wraps. At height 10 a character is 5
    // wide, so the longer line "AB" gives a width of 10. Two lines of 10 with a gap of 5 between
    // them give a height of 25.
    EXPECT_EQ(text->GetWrapMode(), 1);
    EXPECT_NEAR(text->GetLayoutWidth(), 10.0, 1e-9);
    EXPECT_NEAR(text->GetLayoutHeight(), 25.0, 1e-9);
}

TEST(Text2dFeatureTest, GetBoundsFollowsTheAlignmentAndTheAngle)
{
    Text2dFeature t;
    t.SetPoint(gp_Pnt2d(10, 20));
    t.SetAlignment(LocateMiddleCenter);
    t.SetLayoutWidth(40);
    t.SetLayoutHeight(10);
    TColgp_SequenceOfPnt2d outline;
    // A leftover point shows that GetBounds replaces the contents of the sequence instead of
    // appending to it.
    outline.Append(gp_Pnt2d(99, 99));
    EXPECT_EQ(t.GetBounds(outline), 1);
    // With its centre on (10, 20), the 40 by 10 box spans -10 to 30 and 15 to 25. The outline
    // starts at the lower left, runs counterclockwise and repeats its first point, so it has five
    // entries.
    ExpectCorners(outline, {{-10, 15}, {30, 15}, {30, 25}, {-10, 25}, {-10, 15}});

    // The box turns about the anchor, not about its own corner. The first corner lies (-20, -5)
    // from the anchor, which a quarter turn makes (5, -20), so it lands on (15, 0).
    t.SetAngle(90);
    t.GetBounds(outline);
    ExpectCorners(outline, {{15, 0}, {15, 40}, {5, 40}, {5, 0}, {15, 0}});

    // Each alignment puts its own point of the box on the anchor.
    t.SetAngle(0);
    // The alignment number splits into a column, a % 3, and a row, a / 3. Column 2 puts the right
    // edge on x = 10, so the left edge is 10 - 40 = -30. Row 2 puts the top edge on y = 20, so the
    // bottom is 20 - 10 = 10.
    const double lefts[] = {10, -10, -30};
    const double bottoms[] = {20, 15, 10};
    for (int a = 0; a <= 8; ++a) {
        t.SetAlignment(static_cast<LocateAlignment>(a));
        t.GetBounds(outline);
        EXPECT_NEAR(outline(1).X(), lefts[a % 3], 1e-12) << a;
        EXPECT_NEAR(outline(1).Y(), bottoms[a / 3], 1e-12) << a;
    }
}

TEST(Text2dFeatureTest, SetAutoLayoutRectFitsOneLineAndKeepsTheWidthOfSeveral)
{
    FixedTextMeasurer measurer;
    Text2dFeature t;
    t.SetFontName(CString("Face"));
    t.SetTextHeight(10);
    t.SetText("ABC");
    t.SetLayoutWidth(100);
    t.SetLayoutHeight(50);
    // A single line ignores the old 100 by 50 box: three characters of 5 give a width of 15, and
    // the height is that of one line, 10.
    EXPECT_EQ(t.SetAutoLayoutRect(), 1);
    EXPECT_NEAR(t.GetLayoutWidth(), 15.0, 1e-9);
    EXPECT_NEAR(t.GetLayoutHeight(), 10.0, 1e-9);

    // Two lines of a horizontal text: the width stays, the height is measured.
    t.SetText("ABC\r\nD");
    t.SetLayoutWidth(100);
    t.SetLayoutHeight(50);
    EXPECT_EQ(t.SetAutoLayoutRect(), 1);
    EXPECT_EQ(t.GetLayoutWidth(), 100.0);
    EXPECT_NEAR(t.GetLayoutHeight(), 25.0, 1e-9);

    // A wrapping text keeps its width and is measured in it: "ABC" breaks after "AB".
    t.SetWrapMode(1);
    // A width of 10 holds two characters, so the text becomes "AB", "C" and "D". Three lines of 10
    // and two gaps of 5 make the height 40.
    t.SetLayoutWidth(10);
    t.SetLayoutHeight(50);
    EXPECT_EQ(t.SetAutoLayoutRect(), 1);
    EXPECT_EQ(t.GetLayoutWidth(), 10.0);
    EXPECT_NEAR(t.GetLayoutHeight(), 40.0, 1e-9);

    // Vertical writing keeps the height and takes the measured width of the columns.
    t.SetWrapMode(0);
    t.SetOrientType(TextOrientVertical);
    // The two columns are 10 wide each with a gap of 5, so the measured width is 25 in place of
    // 100, while the height of 50 is left alone.
    t.SetLayoutWidth(100);
    t.SetLayoutHeight(50);
    EXPECT_EQ(t.SetAutoLayoutRect(), 1);
    EXPECT_NEAR(t.GetLayoutWidth(), 25.0, 1e-9);
    EXPECT_EQ(t.GetLayoutHeight(), 50.0);

    // Without a box a multi-line text is fitted.
    t.SetOrientType(TextOrientHorizontal);
    // A width of 0 counts as having no box, even though the height is still 50. Both sides are
    // then measured: 15 for "ABC" and 25 for the two lines.
    t.SetLayoutWidth(0);
    EXPECT_EQ(t.SetAutoLayoutRect(), 1);
    EXPECT_NEAR(t.GetLayoutWidth(), 15.0, 1e-9);
    EXPECT_NEAR(t.GetLayoutHeight(), 25.0, 1e-9);
}

// Covers the ways in which measuring yields nothing: no text, a face that the measurer rejects,
// and a height of 0, which the setter accepts. Both layout methods must then return 0 and keep the
// 100 by 50 box.
TEST(Text2dFeatureTest, FailedMeasuringLeavesTheBox)
{
    FixedTextMeasurer measurer;
    struct Case {
        const char* what;
        const char* text;
        const char* face;
        double height;
    };
    const Case cases[] = {
        {"empty text", "", "Face", 10},
        {"failing measurer", "AB", FixedTextMeasurer::kUnmeasurableFace, 10},
        {"failing measurer, two lines", "A\r\nB", FixedTextMeasurer::kUnmeasurableFace, 10},
        {"zero height", "AB", "Face", 0},
    };
    for (const Case& c : cases) {
        Text2dFeature t;
        t.SetText(c.text);
        t.SetFontName(CString(c.face));
        t.SetTextHeight(c.height);
        t.SetLayoutWidth(100);
        t.SetLayoutHeight(50);
        EXPECT_EQ(t.FitLayoutRect(), 0) << c.what;
        EXPECT_EQ(t.GetLayoutWidth(), 100.0) << c.what;
        EXPECT_EQ(t.GetLayoutHeight(), 50.0) << c.what;
        EXPECT_EQ(t.SetAutoLayoutRect(), 0) << c.what;
        EXPECT_EQ(t.GetLayoutWidth(), 100.0) << c.what;
        EXPECT_EQ(t.GetLayoutHeight(), 50.0) << c.what;

        // The starting values 7 and 8 show that a failed call does not write to the sizes. The
        // point list is treated differently: it is emptied even on failure, so the point added
        // here must be gone.
        double width = 7, height = 8;
        TColgp_SequenceOfPnt2d points;
        points.Append(gp_Pnt2d(1, 1));
        EXPECT_EQ(DrawingManager::GetTextSize(&t, width, height, &points), 0) << c.what;
        EXPECT_EQ(width, 7.0);
        EXPECT_EQ(height, 8.0);
        EXPECT_EQ(points.Length(), 0);
    }
}

TEST(Text2dFeatureTest, DrawingManagerMeasuresWithTheTextsValues)
{
    FixedTextMeasurer measurer;
    Text2dFeature t;
    t.SetFontName(CString("Face"));
    t.SetText("AB");
    t.SetTextHeight(10);
    // The ratio widens the characters only. Two characters of 5 times 2 give a width of 20, while
    // the height stays 10.
    t.SetWidthRatio(2);
    t.SetPoint(gp_Pnt2d(5, 5));
    t.SetAlignment(LocateBottomLeft);
    t.SetAngle(90);
    double width = 0, height = 0;
    TColgp_SequenceOfPnt2d points;
    ASSERT_EQ(DrawingManager::GetTextSize(&t, width, height, &points), 1);
    EXPECT_NEAR(width, 20.0, 1e-9);
    EXPECT_NEAR(height, 10.0, 1e-9);
    // The anchor is the lower left corner, so a quarter turn sends the 20 wide side up to (5, 25)
    // and the 10 high side left to x = -5.
    ExpectCorners(points, {{5, 5}, {5, 25}, {-5, 25}, {-5, 5}, {5, 5}});
    // Ascent and descent together make up the text height of 10. When measuring fails the ascent
    // is -1, a value that no real ascent takes.
    EXPECT_NEAR(DrawingManager::GetTextCellAscent(&t), 8.0, 1e-6);
    EXPECT_NEAR(DrawingManager::GetTextCellDescent(&t), 2.0, 1e-6);
    t.SetFontName(CString(FixedTextMeasurer::kUnmeasurableFace));
    EXPECT_EQ(DrawingManager::GetTextCellAscent(&t), -1.0);
}

TEST(Text2dFeatureTest, ScaleSizeScalesTheSizesAndRedoesTheBox)
{
    FixedTextMeasurer measurer;
    Text2dFeature t;
    t.SetFontName(CString("Face"));
    t.SetText("AB");
    t.SetTextHeight(5);
    t.SetSpace(1);
    t.SetLineSpace(2);
    t.SetWidthRatio(0.5);
    t.SetSlant(10);
    // Lengths are doubled: height, character space and line space. The width ratio and the slant
    // stay, because one is a proportion and the other an angle, and scaling them too would distort
    // the glyphs.
    EXPECT_EQ(t.ScaleSize(2, 1), 1);
    EXPECT_EQ(t.GetTextHeight(), 10.0);
    EXPECT_EQ(t.GetSpace(), 2.0);
    EXPECT_EQ(t.GetLineSpace(), 4.0);
    EXPECT_EQ(t.GetWidthRatio(), 0.5);
    EXPECT_EQ(t.GetSlant(), 10.0);
    // Two characters of 2.5 and a space of 2, widened by the slant.
    EXPECT_NEAR(t.GetLayoutWidth(), 7.0 + 10.0 * std::tan(10.0 * PI180), 1e-9);
    // There is only one line, so the line space of 4 adds nothing to the height.
    EXPECT_NEAR(t.GetLayoutHeight(), 10.0, 1e-9);
}

TEST(Text2dFeatureTest, CopyingCarriesEveryField)
{
    const Text2dFeature sample = SampleText();
    // Record needs an object that is not const, so the sample is copied first. This already uses
    // the copy constructor.
    Text2dFeature source = sample;
    const Bytes record = Record(source);

    // The caller owns what CopyObject returns, hence the unique_ptr. Leaving out the attributes
    // must not change the stored record.
    std::unique_ptr<Feature2dBase> copy(source.CopyObject(Feature2dBase::CopyWithoutAttributes));
    EXPECT_EQ(Record(*copy), record);
    Text2dFeature assigned;
    assigned = source;
    EXPECT_EQ(Record(assigned), record);

    // Without the shape bit only the common part comes over.
    std::unique_ptr<Feature2dBase> common(source.CopyObject(Feature2dBase::CopyCommonPart));
    const auto* text = dynamic_cast<const Text2dFeature*>(common.get());
    ASSERT_TRUE(text);
    // Colour belongs to the common part and comes over as 3. The text and its height stay at the
    // defaults of a new text, empty and 5, and not at the sample's 3.5.
    EXPECT_EQ(text->GetColorNo(), 3);
    EXPECT_EQ(text->IsTextEmpty(), 1);
    EXPECT_EQ(text->GetTextHeight(), 5.0);

    std::unique_ptr<Feature2dBase> made(Feature2dBase::CreateObject(FeatureTypeText));
    ASSERT_TRUE(dynamic_cast<Text2dFeature*>(made.get()));
}

TEST(Text2dFeatureTest, CreateTextFeature)
{
    std::unique_ptr<Text2dFeature> t(FeatureCreator::CreateTextFeature(CString("abc"), gp_Pnt2d(3, 4), -30));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetText(), CString("abc"));
    EXPECT_EQ(t->GetPoint().X(), 3.0);
    EXPECT_EQ(t->GetPoint().Y(), 4.0);
    // The angle ends up within one turn, as with SetAngle: -30 becomes 330.
    EXPECT_EQ(t->GetAngle(), 330.0);
    EXPECT_EQ(t->GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
}

namespace {

// The values of a text record at version 0x20000, taken as stored.
struct TextRecord {
    // The defaults form a valid text, so a case that changes one field is judged on that field
    // alone.
    std::string text = "A";
    std::string font = "Face";
    double height = 5, ratio = 1, slant = 0, angle = 0, space = 0, lineSpace = 0;
    double layoutWidth = 10, layoutHeight = 5, x = 0;

    Bytes Get() const
    {
        return StoreBytes([&](CArchive& ar) {
            Text2dFeature common;
            ar << static_cast<int32_t>(FeatureTypeText);
            // The qualified call writes only the base class part. A plain call would go to the
            // text's own Serialize and add its fields a second time.
            common.Feature2dBase::Serialize(ar, 0x20000);
            // Order and width must match the record layout tested above. The bare 6 and 0 go out
            // as four-byte integers for the alignment and the orientation, and the flags need the
            // BYTE casts to take one byte each.
            ar << CString(text) << x << 0.0 << 6 << CString(font) << height << ratio << BYTE(0) << slant << angle
               << space << lineSpace << 0 << BYTE(0) << BYTE(0) << BYTE(0) << layoutWidth << layoutHeight << BYTE(0);
        });
    }
};

} // namespace

// Loading and validating are separate steps: a record with bad values must still load, and only
// IsValidFeature turns it down. The limits mostly mirror the setters, such as a slant of up to 85
// either way and a font name of 1 to 256 bytes, but a text height of 0 and an empty text are
// invalid here.
TEST(Text2dFeatureTest, ValidationOfStoredTexts)
{
    struct Case {
        const char* what;
        std::function<void(TextRecord&)> change;
        int valid;
    };
    const Case cases[] = {
        {"as made", [](TextRecord&) {}, 1},
        {"empty text", [](TextRecord& r) { r.text.clear(); }, 0},
        {"text height 0", [](TextRecord& r) { r.height = 0; }, 0},
        {"text height 1e15", [](TextRecord& r) { r.height = 1e15; }, 0},
        {"width ratio 0", [](TextRecord& r) { r.ratio = 0; }, 0},
        {"line space 1e15", [](TextRecord& r) { r.lineSpace = 1e15; }, 0},
        {"line space 0.5", [](TextRecord& r) { r.lineSpace = 0.5; }, 1},
        {"space -1", [](TextRecord& r) { r.space = -1; }, 0},
        {"layout width -1", [](TextRecord& r) { r.layoutWidth = -1; }, 0},
        {"layout height 1e15", [](TextRecord& r) { r.layoutHeight = 1e15; }, 0},
        {"font name of 257 bytes", [](TextRecord& r) { r.font = std::string(257, 'F'); }, 0},
        {"font name of 256 bytes", [](TextRecord& r) { r.font = std::string(256, 'F'); }, 1},
        {"empty font name", [](TextRecord& r) { r.font.clear(); }, 0},
        {"slant 85", [](TextRecord& r) { r.slant = 85; }, 1},
        {"slant -85", [](TextRecord& r) { r.slant = -85; }, 1},
        {"slant 85.5", [](TextRecord& r) { r.slant = 85.5; }, 0},
        {"NaN height", [](TextRecord& r) { r.height = kNaN; }, 0},
        {"infinite point", [](TextRecord& r) { r.x = kInf; }, 0},
        {"NaN angle", [](TextRecord& r) { r.angle = kNaN; }, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the valid defaults, so changes do not add up from one case to the
        // next.
        TextRecord record;
        c.change(record);
        const auto text = Read(record.Get(), 0x20000);
        ASSERT_TRUE(text) << c.what;
        EXPECT_EQ(ValidateFeature::IsValidFeature(text.get()), c.valid) << c.what;
    }
}
