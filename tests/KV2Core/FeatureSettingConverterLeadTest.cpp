/*
 * Checks how lead and balloon settings are written to features, refused, read back, merged over a
 * list and used while features are created or updated. Plain field structs start out undefined, a
 * case changes the fields it needs, and Make turns them into a setting by way of an archive. The
 * feature's serialized record serves as the measure of change: equal bytes before and after mean
 * that a refused setting left no trace. Creation and update must also place the lead's text by the
 * new values, which is checked against a lead set up by hand.
 */
#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "FixedTextMeasurer.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "SettingConverterTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace converter_test;

namespace {

// Source values for a LeadSetting, undefined unless a case changes them. They enter the setting by
// loading and not through its setters, so a case can hand the converter numbers that lie out of
// range.
struct LeadFields {
    int arrowType = kUndefEnum;
    double arrowSize = kUndefDouble;
    short colorNo = kUndefShort;
    COLORREF color = kUndefColor;
    short lineTypeNo = kUndefShort, lineWidthNo = kUndefShort;
    double lineWidth = kUndefDouble;
    TextFields font;
    BYTE textColorDifferent = kUndefFlag;
    int verticalOrient = kUndefEnum;
    double verticalDistance = kUndefDouble, distance = kUndefDouble;
    int angleType = kUndefEnum;
    double posAngle = kUndefDouble;
    BYTE underline = kUndefFlag;
    double extension = kUndefDouble;

    LeadSetting Make() const
    {
        LeadSetting s;
        LoadSetting(s, [&](CArchive& ar) {
            // Order and field types together form the record the setting reads. A short takes two
            // bytes and an int four, so changing a type or swapping two fields would shift or mix
            // up the values after it.
            ar << arrowType << arrowSize << colorNo << color << lineTypeNo << lineWidthNo << lineWidth;
            // The font's fields sit in the middle of the record, between the line width and the
            // text colour flag, and cannot be moved to its end.
            font.Write(ar);
            ar << textColorDifferent << verticalOrient << verticalDistance << distance << angleType << posAngle
               << underline << extension;
        });
        return s;
    }
};

// The balloon counterpart of LeadFields, loaded in the same way. The line and colour fields occur
// twice, once for the balloon and once for its leader, where flags say whether the leader differs.
struct BalloonFields {
    int type = kUndefEnum;
    double size = kUndefDouble;
    short colorNo = kUndefShort;
    COLORREF color = kUndefColor;
    short lineTypeNo = kUndefShort, lineWidthNo = kUndefShort;
    double lineWidth = kUndefDouble;
    TextFields font;
    BYTE textColorDifferent = kUndefFlag;
    int leadArrowType = kUndefEnum;
    double leadArrowSize = kUndefDouble;
    BYTE leadColorDifferent = kUndefFlag;
    short leadColorNo = kUndefShort;
    COLORREF leadColor = kUndefColor;
    BYTE leadLineTypeDifferent = kUndefFlag;
    short leadLineTypeNo = kUndefShort;
    BYTE leadLineWidthDifferent = kUndefFlag;
    short leadLineWidthNo = kUndefShort;
    double leadLineWidth = kUndefDouble;

    BalloonSetting Make() const
    {
        BalloonSetting s;
        LoadSetting(s, [&](CArchive& ar) {
            // The stream order is again the record layout, with the font after the balloon's own
            // line fields and the leader's fields last.
            ar << type << size << colorNo << color << lineTypeNo << lineWidthNo << lineWidth;
            font.Write(ar);
            ar << textColorDifferent << leadArrowType << leadArrowSize << leadColorDifferent << leadColorNo << leadColor
               << leadLineTypeDifferent << leadLineTypeNo << leadLineWidthDifferent << leadLineWidthNo << leadLineWidth;
        });
        return s;
    }
};

TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& p : points)
        sequence.Append(p);
    return sequence;
}

// A lead from (0, 0) to (100, 0) with a one-line text, its text placed.
std::unique_ptr<Lead2dFeature> MakeLead()
{
    std::unique_ptr<Lead2dFeature> lead(FeatureCreator::CreateLeadFeature(
        nullptr, CString("AB"), Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)}), 0, gp_Pnt2d(0, 0)));
    // This name must differ from the default font name of a TextSetting: the merge test depends on
    // the mismatch, and the reading test uses it to tell a name that was read from a default.
    lead->SetTextFontName(CString("Face"));
    // An origin other than the LocateTopRight in FullLead, so a converter that wrote the origin
    // would be noticed.
    lead->SetTextLocateOrigin(LocateMiddleCenter);
    MarkIdentity(*lead);
    return lead;
}

// Every lead field differs from the lead's defaults; the font's unused fields are set too.
LeadFields FullLead()
{
    LeadFields f;
    f.arrowType = ArrowFilledCircle;
    f.arrowSize = 4;
    f.colorNo = 6;
    f.color = RGB(6, 6, 6);
    f.lineTypeNo = 3;
    // Negative values belong to the accepted range of some fields: -1 here as a line-width number
    // and -2 below as the vertical distance.
    f.lineWidthNo = -1;
    f.lineWidth = 0.5;
    f.font.font = "Other";
    f.font.height = 3;
    f.font.ratio = 0.75;
    f.font.space = 0.5;
    f.font.bold = 1;
    f.font.slant = 10;
    f.font.colorNo = 7;
    f.font.color = RGB(7, 7, 7);
    // From here to the mirrored flag, apart from nothing else in the font, come the six values the
    // lead's text must not take over. They are set so that skipping them can be told from having
    // nothing to write.
    f.font.lineSpace = 2;
    f.font.orient = TextOrientVertical;
    f.font.origin = LocateTopRight;
    f.font.outline = 1;
    f.font.upsideDown = 1;
    f.font.mirrored = 1;
    f.textColorDifferent = 1;
    f.verticalOrient = TextVerticalOrientBelow;
    f.verticalDistance = -2;
    f.distance = 8;
    f.angleType = TextAngleParallelToLastLine;
    f.posAngle = 30;
    f.underline = 0;
    f.extension = 1.5;
    return f;
}

} // namespace

// Writes a fully defined setting, checks the lead field by field, then its text, and finally reads
// the lead back into a new setting. Six font fields belong to the text's layout and must survive
// the write unchanged.
TEST(FeatureSettingConverterLeadTest, LeadSettingWritesItsFieldsButNotTheTextLayoutFields)
{
    // Nothing below refers to it, so its effect can come only from being alive; declared first, it
    // also outlives the lead.
    FixedTextMeasurer measurer;
    auto lead = MakeLead();
    // A copy of the text taken ahead of the write, since the layout fields are compared with what
    // the lead had and not with fixed numbers.
    Text2dFeature before;
    lead->GetTextFeature(before);
    const LeadSetting setting = FullLead().Make();
    ASSERT_EQ(FeatureSettingConverter::SetLeadSettingToFeature(lead.get(), &setting), 1);
    EXPECT_EQ(lead->GetArrowType(), ArrowFilledCircle);
    EXPECT_EQ(lead->GetArrowSize(), 4.0);
    EXPECT_EQ(lead->GetColorNo(), 6);
    EXPECT_EQ(lead->GetColor(), RGB(6, 6, 6));
    EXPECT_EQ(lead->GetLineTypeNo(), 3);
    EXPECT_EQ(lead->GetLineWidthNo(), -1);
    EXPECT_EQ(lead->GetLineWidth(), 0.5);
    EXPECT_EQ(lead->GetTextFontName(), CString("Other"));
    EXPECT_EQ(lead->GetTextHeight(), 3.0);
    EXPECT_EQ(lead->GetTextWidthRatio(), 0.75);
    EXPECT_EQ(lead->GetTextSpace(), 0.5);
    EXPECT_EQ(lead->GetTextBold(), 1);
    EXPECT_EQ(lead->GetTextSlant(), 10.0);
    EXPECT_EQ(lead->GetTextColorNo(), 7);
    EXPECT_EQ(lead->GetTextColor(), RGB(7, 7, 7));
    EXPECT_EQ(lead->GetTextColorDifferentLead(), 1);
    EXPECT_EQ(lead->GetTextVerticalOrient(), TextVerticalOrientBelow);
    EXPECT_EQ(lead->GetVerticalDistance(), -2.0);
    EXPECT_EQ(lead->GetDistanceFromLastPoint(), 8.0);
    EXPECT_EQ(lead->GetTextAngleType(), TextAngleParallelToLastLine);
    EXPECT_EQ(lead->GetTextPosAngle(), 30.0);
    EXPECT_EQ(lead->GetWithUnderLine(), 0);
    EXPECT_EQ(lead->GetUnderLineExtension(), 1.5);
    ExpectIdentityKept(*lead);

    Text2dFeature after;
    lead->GetTextFeature(after);
    EXPECT_EQ(after.GetLineSpace(), before.GetLineSpace());
    EXPECT_EQ(after.GetOrientType(), before.GetOrientType());
    EXPECT_EQ(after.GetAlignment(), LocateMiddleCenter);
    EXPECT_EQ(after.GetOutLine(), before.GetOutLine());
    EXPECT_EQ(after.GetReverseTopBottom(), before.GetReverseTopBottom());
    EXPECT_EQ(after.GetReverseLeftRight(), before.GetReverseLeftRight());
    EXPECT_EQ(after.GetText(), CString("AB"));
    // The layout box follows the new font: "AB" at height 3 and ratio 0.75, with spacing.
    Text2dFeature fitted(after);
    // Fitting a copy of the text again must give the width it already has. Had the converter
    // changed the font without refitting, the copy's box would come out different. One line of
    // text makes the box as high as the text, 3.
    ASSERT_EQ(fitted.FitLayoutRect(), 1);
    EXPECT_EQ(after.GetLayoutWidth(), fitted.GetLayoutWidth());
    EXPECT_EQ(after.GetLayoutHeight(), 3.0);

    // Reading back gives the setting's fields, with the font built from the defaults.
    LeadSetting back;
    FeatureSettingConverter::GetLeadSettingFromFeature(lead.get(), &back);
    // The expectation starts from what was written and then swaps the six layout fields for a
    // TextSetting's defaults, because reading does not take them from the lead. The comparison at
    // the end covers the whole setting at once.
    LeadFields expected = FullLead();
    TextSetting defaults;
    expected.font.lineSpace = defaults.GetLineSpace();
    expected.font.orient = defaults.GetOrientType();
    expected.font.origin = defaults.GetLocateOrigin();
    expected.font.outline = expected.font.upsideDown = expected.font.mirrored = 0;
    EXPECT_TRUE(back == expected.Make());
}

// Each case spoils or changes one field of an otherwise undefined setting, so the result can be
// traced to that field alone.
TEST(FeatureSettingConverterLeadTest, LeadSettingRefusesAtTheFirstBadField)
{
    FixedTextMeasurer measurer;
    struct Case {
        const char* what;
        std::function<void(LeadFields&)> change;
        int result;
    };
    // The values lie on or just past the limits: a vertical distance of 1e15 and a position angle
    // of 360 are already outside, so those bounds are exclusive, and an arrow size of 0 is refused
    // while a text height of 0 passes.
    const Case cases[] = {
        {"arrow size 0", [](LeadFields& f) { f.arrowSize = 0; }, 0},
        {"arrow size 2.5e15", [](LeadFields& f) { f.arrowSize = 2.5e15; }, 0},
        {"colour number 300", [](LeadFields& f) { f.colorNo = 300; }, 0},
        {"line-width number 16", [](LeadFields& f) { f.lineWidthNo = 16; }, 0},
        {"negative line width", [](LeadFields& f) { f.lineWidth = -1; }, 0},
        {"font name of 257 bytes", [](LeadFields& f) { f.font.font = CString(std::string(257, 'F').c_str()); }, 0},
        {"width ratio 0", [](LeadFields& f) { f.font.ratio = 0; }, 0},
        {"slant 86", [](LeadFields& f) { f.font.slant = 86; }, 0},
        {"text colour number 257", [](LeadFields& f) { f.font.colorNo = 257; }, 0},
        {"vertical distance 1e15", [](LeadFields& f) { f.verticalDistance = 1e15; }, 0},
        {"distance -1e15", [](LeadFields& f) { f.distance = -1e15; }, 0},
        {"position angle 360", [](LeadFields& f) { f.posAngle = 360; }, 0},
        {"negative underline extension", [](LeadFields& f) { f.extension = -1; }, 0},
        {"text height 0 passes", [](LeadFields& f) { f.font.height = 0; }, 1},
    };
    {
        auto lead = MakeLead();
        const Bytes before = RecordOf(*lead);
        const LeadSetting undefined = LeadFields{}.Make();
        // An entirely undefined setting is accepted and writes nothing: the result is 1 and the
        // record stays the same byte for byte.
        ASSERT_EQ(FeatureSettingConverter::SetLeadSettingToFeature(lead.get(), &undefined), 1);
        EXPECT_EQ(RecordOf(*lead), before);
    }
    for (const Case& c : cases) {
        auto lead = MakeLead();
        // Taken anew for each case, since every case gets its own lead and no change can carry
        // over to the next.
        const Bytes before = RecordOf(*lead);
        LeadFields fields;
        fields.arrowType = ArrowSlash; // a valid field ahead of the failing one
        c.change(fields);
        const LeadSetting setting = fields.Make();
        ASSERT_EQ(FeatureSettingConverter::SetLeadSettingToFeature(lead.get(), &setting), c.result) << c.what;
        if (c.result == 0) {
            // The arrow type ahead of the bad field was valid, yet it must not show in the record:
            // a setting is applied as a whole or not at all.
            EXPECT_EQ(RecordOf(*lead), before) << c.what;
        } else {
            // For the accepted case an unchanged record would be wrong, so the arrow type is
            // checked to prove that the setting was applied.
            EXPECT_EQ(lead->GetArrowType(), ArrowSlash) << c.what;
        }
    }
}

TEST(FeatureSettingConverterLeadTest, ReadingALeadTakesOnlyFontValuesASettingCanHold)
{
    auto lead = MakeLead();
    // The lead takes a spacing of -1 and a colour number of -5, but the font of a setting does
    // not. Reading passes over both and the font shows 0 for each, while the font name and text
    // height still come through.
    lead->SetTextSpace(-1);
    lead->SetTextColorNo(-5);
    LeadSetting setting;
    FeatureSettingConverter::GetLeadSettingFromFeature(lead.get(), &setting);
    TextSetting font;
    setting.GetTextFont(font);
    EXPECT_EQ(font.GetFontName(), CString("Face"));
    EXPECT_EQ(font.GetSpace(), 0.0);
    EXPECT_EQ(font.GetColorNo(), 0);
    EXPECT_EQ(font.GetTextHeight(), lead->GetTextHeight());

    // A stored slant of 86 cannot reach the lead's text, and the font keeps its slant of 0. The
    // record ends with the text's slant and angle.
    Bytes record = RecordOf(*lead);
    // The last 16 bytes are indexed below, so a shorter record has to stop the test here.
    ASSERT_GT(record.size(), 16u);
    const double slant = lead->GetTextSlant(), angle = lead->GetTextAngle(), stored = 86;
    // Confirms that the two doubles at the end really are the slant and the angle before one is
    // replaced. If the record's layout changes, the test stops here and does not patch some other
    // field.
    ASSERT_EQ(std::memcmp(&record[record.size() - 16], &slant, 8), 0);
    ASSERT_EQ(std::memcmp(&record[record.size() - 8], &angle, 8), 0);
    std::memcpy(&record[record.size() - 16], &stored, 8);
    Lead2dFeature read;
    // Loading is the way in for the 86 written above; the value goes into a fresh lead, leaving
    // the first one as it was.
    kv2test::LoadBytes(record, [&](CArchive& ar) { read.Serialize(ar, kVersion); });
    // The setting still holds the font from the first reading. Starting again from a default font
    // means that the name \"Face\" found below must come from the second reading.
    setting.SetTextFont(TextSetting());
    FeatureSettingConverter::GetLeadSettingFromFeature(&read, &setting);
    setting.GetTextFont(font);
    EXPECT_EQ(font.GetSlant(), 0.0);
    EXPECT_EQ(font.GetFontName(), CString("Face"));
}

// Merging keeps a value on which the leads agree and turns one on which they differ into
// undefined. The incoming setting takes part too, so its own values count as one more voice.
TEST(FeatureSettingConverterLeadTest, LeadListsMerge)
{
    auto a = MakeLead();
    auto b = MakeLead();
    b->SetArrowSize(7);
    Feature2dList list;
    list.AddFeature(a.get(), 1);
    list.AddFeature(b.get(), 1);
    LeadSetting setting;
    FeatureSettingConverter::GetLeadSettingFromFeature(&list, &setting);
    // The second lead has an arrow size of 7 and the first its initial one, so the size becomes
    // undefined; the arrow type is the same in both and stays.
    EXPECT_EQ(setting.GetSize(), kUndefDouble);
    EXPECT_EQ(setting.GetType(), a->GetArrowType());
    TextSetting font;
    setting.GetTextFont(font);
    // The incoming default font name differs from the leads' "Face".
    EXPECT_EQ(font.GetFontName(), UndefText());
    // Stays defined within the same font whose name became undefined, so the merge works on single
    // font fields and not on the font as a whole.
    EXPECT_EQ(font.GetTextHeight(), 5.0);
}

// Three ways must end in the same record: setting the fields by hand and updating, creating with
// the setting, and updating an existing lead with it. A creator that placed the text first and
// applied the setting afterwards would leave it at the old distance.
TEST(FeatureSettingConverterLeadTest, LeadCreatorsApplyTheSettingBeforePlacingTheText)
{
    FixedTextMeasurer measurer;
    LeadFields fields;
    fields.distance = 20;
    fields.font.font = "Face";
    const LeadSetting setting = fields.Make();
    const TColgp_SequenceOfPnt2d points = Points({gp_Pnt2d(0, 0), gp_Pnt2d(100, 0)});

    // The same lead placed after setting the field by hand.
    std::unique_ptr<Lead2dFeature> reference(
        FeatureCreator::CreateLeadFeature(nullptr, CString("AB"), points, 0, gp_Pnt2d(0, 0)));
    // The order matters: the distance and font come first, then the layout box is fitted to the
    // new font, and the update last, as it places the text from these values.
    reference->SetDistanceFromLastPoint(20);
    reference->SetTextFontName(CString("Face"));
    reference->SetTextAutoLayoutRect();
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(reference.get()), 1);

    std::unique_ptr<Lead2dFeature> created(
        FeatureCreator::CreateLeadFeature(nullptr, CString("AB"), points, 0, gp_Pnt2d(0, 0), &setting));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetDistanceFromLastPoint(), 20.0);
    // Compares whole records, so the text's position and box count as well as the distance and
    // font.
    EXPECT_EQ(RecordOf(*created), RecordOf(*reference));

    std::unique_ptr<Lead2dFeature> updated(
        FeatureCreator::CreateLeadFeature(nullptr, CString("AB"), points, 0, gp_Pnt2d(0, 0)));
    // Kept as a copy, because the update below moves the text point.
    const gp_Pnt2d placedBefore = updated->GetTextPoint();
    ASSERT_EQ(FeatureCreator::UpdateLeadFeature(updated.get(), &setting), 1);
    EXPECT_EQ(RecordOf(*updated), RecordOf(*reference));
    // Guards the comparison against passing for nothing: the distance of 20 must have moved the
    // text by more than 1 from where it was placed without the setting.
    EXPECT_GT(placedBefore.Distance(updated->GetTextPoint()), 1.0);

    // A refused setting: null, and an update that changes nothing.
    fields.posAngle = 400;
    // Still carries the valid distance and font; the position angle of 400 alone makes it refused.
    const LeadSetting refused = fields.Make();
    EXPECT_EQ(FeatureCreator::CreateLeadFeature(nullptr, CString("AB"), points, 0, gp_Pnt2d(0, 0), &refused), nullptr);
    // The record is taken after the successful update, so the refused one is measured against the
    // lead's latest state.
    const Bytes kept = RecordOf(*updated);
    EXPECT_EQ(FeatureCreator::UpdateLeadFeature(updated.get(), &refused), 0);
    EXPECT_EQ(RecordOf(*updated), kept);
}

TEST(FeatureSettingConverterLeadTest, BalloonSettingWritesItsFieldsAndReadsThemBack)
{
    std::unique_ptr<Balloon2dFeature> balloon(
        FeatureCreator::CreateBalloonFeature(nullptr, CString("12"), Points({gp_Pnt2d(0, 0), gp_Pnt2d(50, 0)})));
    ASSERT_TRUE(balloon);
    // The text's own height is set to 4, apart from the 9 in the setting, so the check further
    // down can tell which of them the balloon has kept.
    balloon->GetTextFeature().SetTextHeight(4);
    MarkIdentity(*balloon);

    BalloonFields f;
    f.type = BalloonSquare;
    f.size = 12;
    f.colorNo = 3;
    f.color = RGB(3, 3, 3);
    f.lineTypeNo = 2;
    f.lineWidthNo = 4;
    f.lineWidth = 0.25;
    f.font.font = "Face";
    f.font.bold = 1;
    // A negative slant is within range as long as it stays short of the refused -86.
    f.font.slant = -15;
    f.font.colorNo = 5;
    f.font.color = RGB(5, 5, 5);
    f.font.height = 9; // not used
    f.font.space = 2;  // not used
    f.textColorDifferent = 1;
    f.leadArrowType = ArrowFilledTriangle;
    f.leadArrowSize = 3.5;
    f.leadColorDifferent = 1;
    f.leadColorNo = -1;
    f.leadColor = RGB(8, 8, 8);
    f.leadLineTypeDifferent = 1;
    f.leadLineTypeNo = 5;
    f.leadLineWidthDifferent = 1;
    f.leadLineWidthNo = 2;
    f.leadLineWidth = 0.4;
    const BalloonSetting setting = f.Make();
    ASSERT_EQ(FeatureSettingConverter::SetBalloonSettingToFeature(balloon.get(), &setting), 1);
    EXPECT_EQ(balloon->GetBalloonType(), BalloonSquare);
    EXPECT_EQ(balloon->GetBalloonSize(), 12.0);
    EXPECT_EQ(balloon->GetColorNo(), 3);
    EXPECT_EQ(balloon->GetLineWidth(), 0.25);
    EXPECT_EQ(balloon->GetTextFontName(), CString("Face"));
    EXPECT_EQ(balloon->GetTextBold(), 1);
    EXPECT_EQ(balloon->GetTextSlant(), -15.0);
    EXPECT_EQ(balloon->GetTextColorNo(), 5);
    EXPECT_EQ(balloon->GetTextColorDifferentBalloon(), 1);
    EXPECT_EQ(balloon->GetArrowType(), ArrowFilledTriangle);
    EXPECT_EQ(balloon->GetArrowSize(), 3.5);
    EXPECT_EQ(balloon->GetLeadColorNo(), -1);
    EXPECT_EQ(balloon->GetLeadColor(), RGB(8, 8, 8));
    EXPECT_EQ(balloon->GetLeadLineTypeNo(), 5);
    EXPECT_EQ(balloon->GetLeadLineWidthNo(), 2);
    EXPECT_EQ(balloon->GetLeadLineWidth(), 0.4);
    EXPECT_EQ(balloon->GetLeadLineWidthDifferentBalloon(), 1);
    // Still 4 and not the setting's 9, and a spacing of 0 and not 2: a balloon takes the font's
    // name, boldness, slant and colour but not its measures.
    EXPECT_EQ(balloon->GetTextFeature().GetTextHeight(), 4.0);
    EXPECT_EQ(balloon->GetTextFeature().GetSpace(), 0.0);
    ExpectIdentityKept(*balloon);

    BalloonSetting back;
    FeatureSettingConverter::GetBalloonSettingFromFeature(balloon.get(), &back);
    // Only the font fields a balloon does not use are replaced by defaults here; name, boldness,
    // slant and colours must come back just as they were written.
    BalloonFields expected = f;
    TextSetting defaults;
    expected.font.height = defaults.GetTextHeight();
    expected.font.ratio = defaults.GetTextWidthRatio();
    expected.font.space = defaults.GetSpace();
    expected.font.lineSpace = defaults.GetLineSpace();
    expected.font.orient = defaults.GetOrientType();
    expected.font.origin = defaults.GetLocateOrigin();
    expected.font.outline = expected.font.upsideDown = expected.font.mirrored = 0;
    EXPECT_TRUE(back == expected.Make());
}

// Runs each bad value through both entrances, the converter on an existing balloon and the creator
// for a new one, and then checks the size of 0 that is allowed.
TEST(FeatureSettingConverterLeadTest, BalloonSettingRefusals)
{
    struct Case {
        const char* what;
        std::function<void(BalloonFields&)> change;
    };
    const Case cases[] = {
        {"balloon size above 1e15", [](BalloonFields& f) { f.size = 2e15; }},
        {"negative balloon size", [](BalloonFields& f) { f.size = -1; }},
        {"colour number 300", [](BalloonFields& f) { f.colorNo = 300; }},
        {"slant -86", [](BalloonFields& f) { f.font.slant = -86; }},
        {"text colour number 257", [](BalloonFields& f) { f.font.colorNo = 257; }},
        {"leader arrow size 0", [](BalloonFields& f) { f.leadArrowSize = 0; }},
        {"leader colour number 257", [](BalloonFields& f) { f.leadColorNo = 257; }},
        {"leader line-width number 16", [](BalloonFields& f) { f.leadLineWidthNo = 16; }},
        {"negative leader line width", [](BalloonFields& f) { f.leadLineWidth = -0.1; }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Balloon2dFeature> balloon(
            FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({gp_Pnt2d(0, 0), gp_Pnt2d(9, 9)})));
        MarkIdentity(*balloon);
        // Taken after the identity is marked, so the marked values are part of the comparison.
        const Bytes before = RecordOf(*balloon);
        BalloonFields fields;
        fields.type = BalloonSquare; // a valid field ahead of the failing one
        c.change(fields);
        const BalloonSetting setting = fields.Make();
        EXPECT_EQ(FeatureSettingConverter::SetBalloonSettingToFeature(balloon.get(), &setting), 0) << c.what;
        EXPECT_EQ(RecordOf(*balloon), before) << c.what;
        // The creator reports a refused setting by returning null and not a balloon with default
        // values.
        EXPECT_EQ(FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({gp_Pnt2d(0, 0)}), &setting),
            nullptr)
            << c.what;
    }

    BalloonFields fields;
    // Zero is the lower bound of the balloon size and is accepted, whereas -1 is refused above,
    // and so is an arrow size of 0.
    fields.size = 0;
    const BalloonSetting zero = fields.Make();
    std::unique_ptr<Balloon2dFeature> created(
        FeatureCreator::CreateBalloonFeature(nullptr, CString("1"), Points({gp_Pnt2d(0, 0)}), &zero));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetBalloonSize(), 0.0);
}
