// Field rules of the general, point-marker, text, lead and balloon settings: defaults, setters,
// validity, merges of single fields, records and version gates.
#include "BalloonSetting.h"
#include "GeneralFeatureSetting.h"
#include "LeadSetting.h"
#include "PointMarkerSetting.h"
#include "SettingTestSupport.h"
#include "TextSetting.h"

#include "Cp932.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace setting_test;

namespace {

// The undefined marker for doubles. It lies far above limits such as 1e15, so a setter has to
// recognise it before its range check or it could never be stored.
constexpr double U = DBL_MAX;
// The undefined marker for shorts. Not every field takes it: the general line-width number refuses
// it, while the lead and balloon ones accept it.
constexpr short US = 0x7FFF;
// Every ordered comparison with NaN is false, so a check of the form "refuse if below or above"
// would let it in. The table demands a refusal.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Bundles the five settings so that every table row can use the same function signature, whichever
// setting it addresses.
struct Settings {
    GeneralFeatureSetting general;
    PointMarkerSetting marker;
    TextSetting text;
    LeadSetting lead;
    BalloonSetting balloon;
};

// One row calls one setter on fresh settings and reads back one field. The rows sit on both sides
// of each limit: colour numbers run from -1 to 256, the general line-width number from 0 to 15,
// and the text slant from -85 to 85. Related fields may differ, so limits should not be merged: a
// lead takes line-width number -1 where the general setting refuses it, and its vertical distance
// accepts 1e15 where the distance from the last point does not.
struct SetterCase {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers and the table needs
    // no std::function.
    int (*set)(Settings&);
    // 1 for stored, 0 for refused. The bold row supplies its own 1, because what it tests is the
    // stored value: 0x101 keeps just its low byte, 1.
    int result;
    // Every field is compared as a double, which holds each short value exactly.
    double (*get)(const Settings&);
    double valueAfter; // the stored value, or the default when refused
};

// clang-format off
const SetterCase kSetterCases[] = {
    {"general width no 0x7FFF", [](Settings& s) { return s.general.SetLineWidthNo(US); }, 0, [](const Settings& s) { return double(s.general.GetLineWidthNo()); }, 0},
    {"general width no -1", [](Settings& s) { return s.general.SetLineWidthNo(-1); }, 0, [](const Settings& s) { return double(s.general.GetLineWidthNo()); }, 0},
    {"general width no 15", [](Settings& s) { return s.general.SetLineWidthNo(15); }, 1, [](const Settings& s) { return double(s.general.GetLineWidthNo()); }, 15},
    {"general width no 16", [](Settings& s) { return s.general.SetLineWidthNo(16); }, 0, [](const Settings& s) { return double(s.general.GetLineWidthNo()); }, 0},
    {"general colour no 257", [](Settings& s) { return s.general.SetColorNo(257); }, 0, [](const Settings& s) { return double(s.general.GetColorNo()); }, 0},
    {"general colour no -2", [](Settings& s) { return s.general.SetColorNo(-2); }, 0, [](const Settings& s) { return double(s.general.GetColorNo()); }, 0},
    {"general colour no 256", [](Settings& s) { return s.general.SetColorNo(256); }, 1, [](const Settings& s) { return double(s.general.GetColorNo()); }, 256},
    {"general colour no -1", [](Settings& s) { return s.general.SetColorNo(-1); }, 1, [](const Settings& s) { return double(s.general.GetColorNo()); }, -1},
    {"general colour no U", [](Settings& s) { return s.general.SetColorNo(US); }, 1, [](const Settings& s) { return double(s.general.GetColorNo()); }, US},
    {"general line type 32766", [](Settings& s) { return s.general.SetLineTypeNo(32766); }, 1, [](const Settings& s) { return double(s.general.GetLineTypeNo()); }, 32766},
    {"general line type U", [](Settings& s) { return s.general.SetLineTypeNo(US); }, 1, [](const Settings& s) { return double(s.general.GetLineTypeNo()); }, US},
    {"general line type -1", [](Settings& s) { return s.general.SetLineTypeNo(-1); }, 0, [](const Settings& s) { return double(s.general.GetLineTypeNo()); }, 0},
    {"general width 0", [](Settings& s) { return s.general.SetLineWidth(0); }, 0, [](const Settings& s) { return s.general.GetLineWidth(); }, 0.13},
    {"general width 1e15", [](Settings& s) { return s.general.SetLineWidth(1e15); }, 0, [](const Settings& s) { return s.general.GetLineWidth(); }, 0.13},
    {"general width NaN", [](Settings& s) { return s.general.SetLineWidth(NaN); }, 0, [](const Settings& s) { return s.general.GetLineWidth(); }, 0.13},
    {"general width U", [](Settings& s) { return s.general.SetLineWidth(U); }, 1, [](const Settings& s) { return s.general.GetLineWidth(); }, U},
    {"general width 0.5", [](Settings& s) { return s.general.SetLineWidth(0.5); }, 1, [](const Settings& s) { return s.general.GetLineWidth(); }, 0.5},
    {"marker angle 360", [](Settings& s) { return s.marker.SetRotateAngle(360); }, 0, [](const Settings& s) { return s.marker.GetRotateAngle(); }, 0},
    {"marker angle -1", [](Settings& s) { return s.marker.SetRotateAngle(-1); }, 0, [](const Settings& s) { return s.marker.GetRotateAngle(); }, 0},
    {"marker angle 359.5", [](Settings& s) { return s.marker.SetRotateAngle(359.5); }, 1, [](const Settings& s) { return s.marker.GetRotateAngle(); }, 359.5},
    {"marker size 2.5e15", [](Settings& s) { return s.marker.SetSize(2.5e15); }, 0, [](const Settings& s) { return s.marker.GetSize(); }, 5},
    {"marker size 2e15", [](Settings& s) { return s.marker.SetSize(2e15); }, 1, [](const Settings& s) { return s.marker.GetSize(); }, 2e15},
    {"text slant 85", [](Settings& s) { return s.text.SetSlant(85); }, 1, [](const Settings& s) { return s.text.GetSlant(); }, 85},
    {"text slant -85", [](Settings& s) { return s.text.SetSlant(-85); }, 1, [](const Settings& s) { return s.text.GetSlant(); }, -85},
    {"text slant 85.0001", [](Settings& s) { return s.text.SetSlant(85.0001); }, 0, [](const Settings& s) { return s.text.GetSlant(); }, 0},
    {"text slant NaN", [](Settings& s) { return s.text.SetSlant(NaN); }, 0, [](const Settings& s) { return s.text.GetSlant(); }, 0},
    {"text slant U", [](Settings& s) { return s.text.SetSlant(U); }, 1, [](const Settings& s) { return s.text.GetSlant(); }, U},
    {"text ratio 200", [](Settings& s) { return s.text.SetTextWidthRatio(200); }, 1, [](const Settings& s) { return s.text.GetTextWidthRatio(); }, 200},
    {"text ratio 0", [](Settings& s) { return s.text.SetTextWidthRatio(0); }, 0, [](const Settings& s) { return s.text.GetTextWidthRatio(); }, 1},
    {"text height -1", [](Settings& s) { return s.text.SetTextHeight(-1); }, 0, [](const Settings& s) { return s.text.GetTextHeight(); }, 5},
    {"text space 0", [](Settings& s) { return s.text.SetSpace(0); }, 1, [](const Settings& s) { return s.text.GetSpace(); }, 0},
    {"text space -0.1", [](Settings& s) { return s.text.SetSpace(-0.1); }, 0, [](const Settings& s) { return s.text.GetSpace(); }, 0},
    {"text line space 1e15", [](Settings& s) { return s.text.SetLineSpace(1e15); }, 0, [](const Settings& s) { return s.text.GetLineSpace(); }, 0},
    {"text colour no 300", [](Settings& s) { return s.text.SetColorNo(300); }, 0, [](const Settings& s) { return double(s.text.GetColorNo()); }, 0},
    {"text bold low byte", [](Settings& s) { s.text.SetBold(0x101); return 1; }, 1, [](const Settings& s) { return double(s.text.GetBold()); }, 1},
    {"lead width no -1", [](Settings& s) { return s.lead.SetLineWidthNo(-1); }, 1, [](const Settings& s) { return double(s.lead.GetLineWidthNo()); }, -1},
    {"lead width no U", [](Settings& s) { return s.lead.SetLineWidthNo(US); }, 1, [](const Settings& s) { return double(s.lead.GetLineWidthNo()); }, US},
    {"lead width no 16", [](Settings& s) { return s.lead.SetLineWidthNo(16); }, 0, [](const Settings& s) { return double(s.lead.GetLineWidthNo()); }, 0},
    {"lead size 0", [](Settings& s) { return s.lead.SetSize(0); }, 0, [](const Settings& s) { return s.lead.GetSize(); }, 2.5},
    {"lead vertical distance -5", [](Settings& s) { return s.lead.SetVerticalDistance(-5); }, 1, [](const Settings& s) { return s.lead.GetVerticalDistance(); }, -5},
    {"lead vertical distance 1e15", [](Settings& s) { return s.lead.SetVerticalDistance(1e15); }, 1, [](const Settings& s) { return s.lead.GetVerticalDistance(); }, 1e15},
    {"lead vertical distance 2e15", [](Settings& s) { return s.lead.SetVerticalDistance(2e15); }, 0, [](const Settings& s) { return s.lead.GetVerticalDistance(); }, 0.5},
    {"lead vertical distance NaN", [](Settings& s) { return s.lead.SetVerticalDistance(NaN); }, 0, [](const Settings& s) { return s.lead.GetVerticalDistance(); }, 0.5},
    {"lead last point distance -3", [](Settings& s) { return s.lead.SetDistanceFromLastPoint(-3); }, 1, [](const Settings& s) { return s.lead.GetDistanceFromLastPoint(); }, -3},
    {"lead last point distance 1e15", [](Settings& s) { return s.lead.SetDistanceFromLastPoint(1e15); }, 0, [](const Settings& s) { return s.lead.GetDistanceFromLastPoint(); }, 0.5},
    {"lead text angle 360", [](Settings& s) { return s.lead.SetTextPosAngle(360); }, 0, [](const Settings& s) { return s.lead.GetTextPosAngle(); }, 0},
    {"lead underline extension -1", [](Settings& s) { return s.lead.SetUnderLineExtension(-1); }, 0, [](const Settings& s) { return s.lead.GetUnderLineExtension(); }, 0},
    {"balloon width no U", [](Settings& s) { return s.balloon.SetWidthNo(US); }, 1, [](const Settings& s) { return double(s.balloon.GetWidthNo()); }, US},
    {"balloon width no -1", [](Settings& s) { return s.balloon.SetWidthNo(-1); }, 1, [](const Settings& s) { return double(s.balloon.GetWidthNo()); }, -1},
    {"balloon lead colour no 300", [](Settings& s) { return s.balloon.SetLeadColorNo(300); }, 0, [](const Settings& s) { return double(s.balloon.GetLeadColorNo()); }, 0},
    {"balloon lead colour no -1", [](Settings& s) { return s.balloon.SetLeadColorNo(-1); }, 1, [](const Settings& s) { return double(s.balloon.GetLeadColorNo()); }, -1},
    {"balloon lead colour no U", [](Settings& s) { return s.balloon.SetLeadColorNo(US); }, 1, [](const Settings& s) { return double(s.balloon.GetLeadColorNo()); }, US},
    {"balloon lead width no 16", [](Settings& s) { return s.balloon.SetLeadLineWidthNo(16); }, 0, [](const Settings& s) { return double(s.balloon.GetLeadLineWidthNo()); }, 0},
    {"balloon lead line type -1", [](Settings& s) { return s.balloon.SetLeadLineTypeNo(-1); }, 0, [](const Settings& s) { return double(s.balloon.GetLeadLineTypeNo()); }, 1},
    {"balloon lead arrow size 2.5e15", [](Settings& s) { return s.balloon.SetLeadArrowSize(2.5e15); }, 0, [](const Settings& s) { return s.balloon.GetLeadArrowSize(); }, 2.5},
    {"balloon size U", [](Settings& s) { return s.balloon.SetSize(U); }, 1, [](const Settings& s) { return s.balloon.GetSize(); }, U},
    {"balloon lead width 0", [](Settings& s) { return s.balloon.SetLeadLineWidth(0); }, 0, [](const Settings& s) { return s.balloon.GetLeadLineWidth(); }, 0.13},
};
// clang-format on

TEST(FeatureSettingFields, SettersStoreOrRefuse)
{
    for (const SetterCase& c : kSetterCases) {
        // New for every row, so a refused value can be compared with the default and no row
        // depends on the one before.
        Settings s;
        EXPECT_EQ(c.set(s), c.result) << c.what;
        EXPECT_EQ(c.get(s), c.valueAfter) << c.what;
    }
}

TEST(FeatureSettingFields, RefusedSetterLeavesTheWholeSettingUnchanged)
{
    // The table looks at one field per row. Comparing whole settings also catches a refused setter
    // that changes some other field.
    Settings s;
    ASSERT_EQ(s.general.SetLineWidthNo(-1), 0);
    ASSERT_EQ(s.balloon.SetLeadColorNo(300), 0);
    ASSERT_EQ(s.text.SetSlant(85.0001), 0);
    EXPECT_TRUE(s.general == GeneralFeatureSetting());
    EXPECT_TRUE(s.balloon == BalloonSetting());
    EXPECT_TRUE(s.text == TextSetting());
}

TEST(FeatureSettingFields, FontNameIsAtMost256Bytes)
{
    TextSetting text;
    // One byte too many: the name is refused, not cut to 256, and the default stays.
    EXPECT_EQ(text.SetFontName(CString('a', 257)), 0);
    EXPECT_EQ(text.GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    // 128 double-byte characters are 256 bytes.
    CString wide;
    for (int i = 0; i < 128; ++i)
        wide += CStringFromUtf8("図");
    // GetLength counts bytes here, 128 * 2 = 256, which puts the name exactly at the limit. A
    // limit in characters would give a different answer.
    ASSERT_EQ(wide.GetLength(), 256);
    EXPECT_EQ(text.SetFontName(wide), 1);
    EXPECT_EQ(text.GetFontName(), wide);
    EXPECT_EQ(TextSetting::IsValidSetting(&text), 1);
    EXPECT_EQ(text.SetFontName(""), 1); // the setter takes it, validity does not
    EXPECT_EQ(TextSetting::IsValidSetting(&text), 0);
    // A backslash followed by the letter n, two characters. This is the undefined name that
    // SetAllUndefValue stores, so the setter must take it while validity rejects it.
    EXPECT_EQ(text.SetFontName("\\n"), 1);
    EXPECT_EQ(TextSetting::IsValidSetting(&text), 0);
    EXPECT_EQ(text.SetFontName("\n"), 1); // a real line feed is an odd but ordinary name
    EXPECT_EQ(TextSetting::IsValidSetting(&text), 1);
}

TEST(FeatureSettingFields, EmbeddedFontMustBeHorizontal)
{
    TextSetting vertical;
    vertical.SetFontName("Arial");
    vertical.SetOrientType(TextOrientVertical);
    // Copied so that the two fonts differ in orientation alone, which makes that the one possible
    // ground for the refusal.
    TextSetting horizontal = vertical;
    horizontal.SetOrientType(TextOrientHorizontal);

    LeadSetting lead;
    BalloonSetting balloon;
    TextSetting font;
    EXPECT_EQ(lead.SetTextFont(vertical), 0);
    EXPECT_EQ(balloon.SetTextFont(vertical), 0);
    // Both targets must still hold their default font after the refusal. For the balloon the
    // comparison of the whole setting covers it.
    lead.GetTextFont(font);
    EXPECT_TRUE(font == TextSetting());
    EXPECT_TRUE(balloon == BalloonSetting());

    // The same font turned horizontal is accepted and comes back unchanged.
    EXPECT_EQ(lead.SetTextFont(horizontal), 1);
    lead.GetTextFont(font);
    EXPECT_TRUE(font == horizontal);
    EXPECT_EQ(balloon.SetTextFont(horizontal), 1);
    balloon.GetTextFont(font);
    EXPECT_TRUE(font == horizontal);
}

TEST(FeatureSettingFields, Defaults)
{
    TextSetting text;
    EXPECT_EQ(text.GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(text.GetTextHeight(), 5.0);
    EXPECT_EQ(text.GetTextWidthRatio(), 1.0);
    EXPECT_EQ(text.GetLocateOrigin(), LocateTopLeft);
    EXPECT_EQ(text.GetOrientType(), TextOrientHorizontal);
    EXPECT_EQ(text.IsForEqualXYScaleSetting(), 1);

    BalloonSetting balloon;
    TextSetting font;
    balloon.GetTextFont(font);
    // The balloon's font differs from the plain text default in this one field. Setting it back on
    // the local copy lets a single comparison cover all the others.
    EXPECT_EQ(font.GetLocateOrigin(), LocateMiddleCenter);
    font.SetLocateOrigin(LocateTopLeft);
    EXPECT_TRUE(font == TextSetting()); // otherwise the text defaults
    EXPECT_EQ(balloon.GetSize(), 10.0);
    EXPECT_EQ(balloon.GetLineTypeNo(), 1);
    EXPECT_EQ(balloon.GetLeadLineTypeNo(), 1);
    EXPECT_EQ(balloon.GetLeadArrowType(), ArrowOpen);

    LeadSetting lead;
    EXPECT_EQ(lead.GetLineTypeNo(), 1);
    EXPECT_EQ(lead.GetWithUnderLine(), 1);
    EXPECT_EQ(lead.GetType(), ArrowOpen);
    EXPECT_EQ(lead.GetSize(), 2.5);
    // The lead uses the text default unchanged, top-left origin included, unlike the balloon.
    lead.GetTextFont(font);
    EXPECT_TRUE(font == TextSetting());

    PointMarkerSetting marker;
    EXPECT_EQ(marker.GetType(), PointMarkerDot);
    EXPECT_EQ(marker.GetSize(), 5.0);

    GeneralFeatureSetting general;
    EXPECT_EQ(general.GetLineWidth(), 0.13);
    EXPECT_EQ(general.GetLineWidthNo(), 0);
}

TEST(FeatureSettingFields, GeneralLineWidthValidity)
{
    struct Case {
        short widthNo;
        double width;
        int valid;
    };
    // The line width counts just when the line-width number is -1. So (-1, 0) and (-1, undefined)
    // are invalid, while (15, 0) and (0, undefined) are valid because the number decides. A number
    // of 16 is invalid even with a usable width.
    const Case cases[] = {{-1, 0.5, 1}, {-1, 0, 0}, {16, 0.13, 0}, {15, 0, 1}, {-1, U, 0}, {0, U, 1}};
    for (const Case& c : cases) {
        // The fields are set through the record: the setter itself refuses -1.
        GeneralFeatureSetting general;
        std::vector<BYTE> bytes = RecordOf(general);
        // Offset 8 follows from the record: colour number 2, colour 4, line type 2. The width
        // comes 2 bytes later, at 10. memcpy is used because a double at offset 10 need not be
        // aligned.
        std::memcpy(&bytes[8], &c.widthNo, 2);
        std::memcpy(&bytes[10], &c.width, 8);
        ReadRecord(bytes, general, CURRENT_VERSION);
        EXPECT_EQ(GeneralFeatureSetting::IsValidSetting(&general), c.valid) << c.widthNo << " " << c.width;
    }
}

TEST(FeatureSettingFields, ValiditySpotChecks)
{
    TextSetting ratio;
    // Setter and validity have different limits: the setter stores 200, but validity accepts 100
    // and rejects both 200 and 0.009. A successful setter call therefore does not prove a valid
    // setting.
    ASSERT_EQ(ratio.SetTextWidthRatio(200), 1);
    EXPECT_EQ(TextSetting::IsValidSetting(&ratio), 0);
    ratio.SetTextWidthRatio(100);
    EXPECT_EQ(TextSetting::IsValidSetting(&ratio), 1);
    ratio.SetTextWidthRatio(0.009);
    EXPECT_EQ(TextSetting::IsValidSetting(&ratio), 0);

    TextSetting flag;
    // SetAllUndefValue leaves 2 in the bold field as its undefined value; as an outline flag, 2 is
    // likewise not valid.
    flag.SetOutLine(2);
    EXPECT_EQ(TextSetting::IsValidSetting(&flag), 0);

    PointMarkerSetting marker;
    // The cast builds a value outside the valid types. The setter has to store it, or validity
    // would be judging the default.
    marker.SetType(static_cast<PointMarkerType>(10));
    EXPECT_EQ(PointMarkerSetting::IsValidSetting(&marker), 0);

    BalloonSetting balloon;
    balloon.SetLeadArrowType(static_cast<ArrowType>(12));
    EXPECT_EQ(BalloonSetting::IsValidSetting(&balloon), 0);
    // Back to a valid arrow, and checked as such, so that the failure below can come only from the
    // line width.
    balloon.SetLeadArrowType(ArrowNone);
    EXPECT_EQ(BalloonSetting::IsValidSetting(&balloon), 1);
    // With number -1 the width itself has to be usable, and an undefined one is not. This is the
    // rule of the general setting, applied to the balloon's lead line.
    balloon.SetLeadLineWidthNo(-1);
    balloon.SetLeadLineWidth(U);
    EXPECT_EQ(BalloonSetting::IsValidSetting(&balloon), 0);

    // An embedded font with the undefined name makes lead and balloon invalid.
    TextSetting undefinedFont;
    undefinedFont.SetFontName("\\n");
    LeadSetting lead;
    // Embedding a font checks less than validity does: the undefined name gets in, and the lead as
    // a whole then turns invalid.
    ASSERT_EQ(lead.SetTextFont(undefinedFont), 1);
    EXPECT_EQ(LeadSetting::IsValidSetting(&lead), 0);
    BalloonSetting balloonFont;
    ASSERT_EQ(balloonFont.SetTextFont(undefinedFont), 1);
    EXPECT_EQ(BalloonSetting::IsValidSetting(&balloonFont), 0);
}

TEST(FeatureSettingFields, LeadTextAngleNeedsCentredText)
{
    struct Case {
        TextVerticalOrientType orient;
        TextAngleType angle;
        int valid;
    };
    // A given angle is valid only together with centred text; above and below the line it has to
    // be one of the other angle types. The last two rows put each enumeration one step out of
    // range while the other stays acceptable.
    const Case cases[] = {
        {TextVerticalOrientAbove, TextAngleGiven, 0},
        {TextVerticalOrientBelow, TextAngleGiven, 0},
        {TextVerticalOrientCenter, TextAngleGiven, 1},
        {TextVerticalOrientAbove, TextAngleParallelToLastLine, 1},
        {TextVerticalOrientBelow, TextAngleHorizontal, 1},
        {static_cast<TextVerticalOrientType>(3), TextAngleHorizontal, 0},
        {TextVerticalOrientCenter, static_cast<TextAngleType>(3), 0},
    };
    for (const Case& c : cases) {
        LeadSetting lead;
        // The two values are set one after the other and judged together by IsValidSetting, so a
        // caller may pass through an invalid combination on the way.
        lead.SetTextVerticalOrient(c.orient);
        lead.SetTextAngleType(c.angle);
        EXPECT_EQ(LeadSetting::IsValidSetting(&lead), c.valid) << c.orient << " " << c.angle;
    }
}

TEST(FeatureSettingFields, MergeOfDifferingHeightUndefinesTheHeightOnly)
{
    TextSetting a;
    TextSetting b;
    b.SetTextHeight(7);
    // The default 5 meets 7, so the height becomes undefined. The fields in which both agree keep
    // their values.
    a &= b;
    // Written out as a number, so the stored value is tied to DBL_MAX independently of the
    // constant above.
    EXPECT_EQ(a.GetTextHeight(), 1.7976931348623157e308);
    TextSetting expected;
    expected.SetTextHeight(U);
    EXPECT_TRUE(a == expected);

    // Undefined stays undefined, also against a setting with the same height as before.
    a &= TextSetting();
    EXPECT_EQ(a.GetTextHeight(), U);

    // The embedded font of a lead merges through its own operations.
    LeadSetting lead;
    LeadSetting otherLead;
    otherLead.SetTextFont(b);
    // The fonts of the two leads differ in height alone, 5 against 7. The result must be the font
    // merged above, not a font that is undefined as a whole, and the lead's own size is
    // unaffected.
    lead &= otherLead;
    TextSetting font;
    lead.GetTextFont(font);
    EXPECT_TRUE(font == expected);
    EXPECT_EQ(lead.GetSize(), 2.5);
}

TEST(FeatureSettingFields, OverlayOfMergedBalloonKeepsTheTargetsWidth)
{
    BalloonSetting first;
    BalloonSetting second;
    first.SetLineWidth(0.5);
    second.SetLineWidth(0.7);
    // 0.5 and 0.7 disagree, so the width becomes undefined, while size 10 and lead colour number 0
    // are the same in both and stay defined.
    first &= second;
    ASSERT_EQ(first.GetLineWidth(), U);

    BalloonSetting target;
    target.SetLineWidth(0.9);
    target.SetSize(20);
    target.SetLeadColorNo(8);
    // The overlay skips the undefined width, so 0.9 remains, and writes every defined field: size
    // 20 becomes 10 and lead colour number 8 becomes 0. A default value counts as defined and
    // overwrites too.
    target |= first;
    EXPECT_EQ(target.GetLineWidth(), 0.9);
    EXPECT_EQ(target.GetSize(), 10.0);
    EXPECT_EQ(target.GetLeadColorNo(), 0);
}

TEST(FeatureSettingFields, TextAllUndefinedKeepsTheBaseFlag)
{
    TextSetting text;
    text.SetAllUndefValue();
    // The flag is the one member checked here that has no undefined state, so it keeps the 1 it
    // had by default.
    EXPECT_EQ(text.IsForEqualXYScaleSetting(), 1);
    EXPECT_EQ(text.GetFontName(), CString("\\n"));
    EXPECT_EQ(text.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(text.GetColorNo(), US);
    // Flags have no large marker value like numbers do; 2 stands for undefined, next to 0 and 1.
    EXPECT_EQ(text.GetBold(), 2);
    EXPECT_EQ(int(text.GetLocateOrigin()), -1);
    EXPECT_EQ(text.GetSlant(), U);

    // The same as merging two fonts that differ in every field (with equal flags).
    TextSetting merged;
    TextSetting different;
    MakeDifferentFont(different);
    // Put back to the default 1, so that the flags agree and the merged font can equal the one
    // undefined by SetAllUndefValue.
    different.SetForEqualXYScaleSettingFlg(1);
    merged &= different;
    EXPECT_TRUE(merged == text);
}

TEST(FeatureSettingFields, OverlayTellsTheUndefinedFontFromALineFeed)
{
    TextSetting target;
    TextSetting source;
    source.SetAllUndefValue();
    target |= source;
    // Overlaying a setting without any defined field must change nothing.
    EXPECT_TRUE(target == TextSetting());
    // One real line feed character counts as a defined name and is copied, whereas backslash and n
    // are skipped. Everything else in the source is still undefined.
    source.SetFontName("\n");
    target |= source;
    EXPECT_EQ(target.GetFontName(), CString("\n"));
}

TEST(FeatureSettingFields, RecordLayout)
{
    GeneralFeatureSetting general;
    const std::vector<BYTE> generalBytes = RecordOf(general);
    // 2 + 4 + 2 + 2 + 8 bytes. The width starts at 10, and the ten bytes before it are zero
    // because the four fields there default to 0.
    ASSERT_EQ(generalBytes.size(), 18u);
    double width = 0;
    std::memcpy(&width, &generalBytes[10], 8);
    EXPECT_EQ(width, 0.13);
    EXPECT_EQ(std::vector<BYTE>(generalBytes.begin(), generalBytes.begin() + 10), std::vector<BYTE>(10, 0));

    PointMarkerSetting marker;
    const std::vector<BYTE> markerBytes = RecordOf(marker);
    // 4 + 2 + 4 + 8 + 8 bytes. The low byte of the type comes first, so the 2 of the default dot
    // is in byte 0 and the next three are zero.
    ASSERT_EQ(markerBytes.size(), 26u);
    EXPECT_EQ(markerBytes[0], 2); // type 2 as int32
    EXPECT_EQ(markerBytes[1] | markerBytes[2] | markerBytes[3], 0);

    TextSetting text;
    const std::vector<BYTE> textBytes = RecordOf(text);
    ASSERT_EQ(textBytes.size(), 72u);
    const std::vector<BYTE> font = {0x0D, 0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53,
        0x83, 0x56, 0x83, 0x62, 0x83, 0x4E};
    EXPECT_EQ(std::vector<BYTE>(textBytes.begin(), textBytes.begin() + 14), font);
    // The default font name is six double-byte characters and one space, 13 bytes, behind one
    // length byte. That puts the height at offset 14; a longer name would move it and all that
    // follows.
    double height = 0;
    std::memcpy(&height, &textBytes[14], 8);
    EXPECT_EQ(height, 5.0);
    // 14 bytes of name, five doubles of 8, one byte for bold and 4 for the orientation make 59.
    // The 6 is the default top-left origin.
    EXPECT_EQ(textBytes[59], 6); // alignment origin, after the orientation

    LeadSetting lead;
    // 30 bytes of arrow and line fields, the 72 of the embedded default font, then 42 of text
    // placement and underline fields. The font sits in the middle, so reading it or not decides
    // where the last part begins.
    EXPECT_EQ(RecordOf(lead).size(), 30u + 72u + 42u);
    BalloonSetting balloon;
    EXPECT_EQ(RecordOf(balloon).size(), 30u + 72u + 34u);
}

// A lead record as files before 0x10046 hold it: no text font.
std::vector<BYTE> LeadRecordWithoutFont(short lineTypeNo)
{
    // The casts fix the width of each value in the stream: int 4, short 2, BYTE 1. The first row
    // adds up to 30 bytes, after which newer records hold the font; the other two make up the
    // remaining 42.
    return WriteBytes([&](CArchive& ar) {
        ar << int(ArrowFilledCircle) << 3.0 << short(4) << DWORD(RGB(1, 2, 3)) << lineTypeNo << short(2) << 0.35;
        ar << BYTE(1) << int(TextVerticalOrientBelow) << 1.5 << 2.5 << int(TextAngleParallelToLastLine) << 10.0
           << BYTE(0) << 0.75;
    });
}

TEST(FeatureSettingFields, LeadVersionGates)
{
    LeadSetting lead;
    // 0x10045 is the last version without a font. The reader must skip it and go straight on to
    // the text placement, and the lead keeps its default font. If it tried to read one, the fields
    // checked below would come out wrong.
    ReadRecord(LeadRecordWithoutFont(3), lead, 0x10045);
    TextSetting font;
    lead.GetTextFont(font);
    EXPECT_EQ(font.GetFontName(), CStringFromUtf8("ＭＳ ゴシック"));
    EXPECT_EQ(font.GetTextHeight(), 5.0);
    EXPECT_EQ(lead.GetType(), ArrowFilledCircle);
    EXPECT_EQ(lead.GetLineTypeNo(), 3);
    EXPECT_EQ(lead.GetLineWidth(), 0.35);
    EXPECT_EQ(lead.GetTextVerticalOrient(), TextVerticalOrientBelow);
    EXPECT_EQ(lead.GetTextPosAngle(), 10.0);
    EXPECT_EQ(lead.GetUnderLineExtension(), 0.75);

    LeadSetting old;
    // At this version the line type becomes 1, whatever the record says. The 3 must still be taken
    // from the stream, as otherwise the line-width number would read 3 instead of 2.
    ReadRecord(LeadRecordWithoutFont(3), old, 0x10001);
    EXPECT_EQ(old.GetLineTypeNo(), 1);
    EXPECT_EQ(old.GetLineWidthNo(), 2);

    // From 0x10046 on the font is read.
    LeadSetting source;
    source.SetLineTypeNo(3);
    TextSetting arial;
    arial.SetFontName("Arial");
    source.SetTextFont(arial);
    LeadSetting current;
    // Exactly the first version with a font. Line type 3 and the font name both differ from the
    // defaults, so equality proves that both were read.
    ReadRecord(RecordOf(source), current, 0x10046);
    EXPECT_TRUE(current == source);
}

TEST(FeatureSettingFields, BalloonVersionGates)
{
    BalloonSetting source;
    source.SetLineTypeNo(3);
    source.SetLeadLineTypeNo(4);
    TextSetting font;
    font.SetTextHeight(7);
    source.SetTextFont(font);
    source.SetLeadLineWidth(0.6);
    // One record serves both reads below; just the version number passed along differs.
    const std::vector<BYTE> bytes = RecordOf(source);

    BalloonSetting old;
    // Both line types fall back to 1. The font height of 7 and the lead width of 0.6 behind them
    // still arrive, so the stored line types are consumed, and the balloon's font, unlike the
    // lead's, is read at this early version as well.
    ReadRecord(bytes, old, 0x10001);
    EXPECT_EQ(old.GetLineTypeNo(), 1);
    EXPECT_EQ(old.GetLeadLineTypeNo(), 1);
    old.GetTextFont(font);
    EXPECT_EQ(font.GetTextHeight(), 7.0);
    EXPECT_EQ(old.GetLeadLineWidth(), 0.6);

    BalloonSetting current;
    // One version later the stored 3 and 4 count, and the whole setting matches its source.
    ReadRecord(bytes, current, 0x10002);
    EXPECT_TRUE(current == source);
}

} // namespace
