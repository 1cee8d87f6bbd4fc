/*
 * Checks how FeatureSettingConverter carries settings into 2D features and reads them back, from
 * one feature or from a list. A write returns 1 when the setting was applied and 0 when it was
 * refused, and a refused setting must leave the feature's record byte for byte as it was. Tests
 * therefore take a record first, write, and compare afterwards. An undefined field means "leave
 * this alone" on the way into a feature and "the sources disagree" on the way out of a list. The
 * last test follows the same rules through FeatureCreator, which yields no feature when the
 * setting is refused.
 */
#include "FeatureCreator.h"
#include "FeatureSettingConverter.h"
#include "Feature2dList.h"
#include "FixedTextMeasurer.h"
#include "GeneralFeatureSetting.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "SettingConverterTestUtil.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace converter_test;

namespace {

// Raw fields of a general setting, undefined until a case names them, so a row affects just the
// fields it fills in. Loading them through an archive bypasses the setters, which would refuse a
// value such as colour number 300 and leave the default 0 in its place.
struct GeneralFields {
    short colorNo = kUndefShort;
    COLORREF color = kUndefColor;
    short lineTypeNo = kUndefShort, lineWidthNo = kUndefShort;
    double lineWidth = kUndefDouble;

    GeneralFeatureSetting Make() const
    {
        GeneralFeatureSetting s;
        // Order and types are the record format: 2 + 4 + 2 + 2 + 8 = 18 bytes. Swapping two fields
        // or widening a short would shift everything read after it.
        LoadSetting(s, [&](CArchive& ar) { ar << colorNo << color << lineTypeNo << lineWidthNo << lineWidth; });
        return s;
    }
};

// The same device for point markers: undefined by default and loaded past the setters, which
// refuse an angle of 360, for example.
struct PointMarkerFields {
    int type = kUndefEnum;
    short colorNo = kUndefShort;
    COLORREF color = kUndefColor;
    double angle = kUndefDouble, size = kUndefDouble;

    PointMarkerSetting Make() const
    {
        PointMarkerSetting s;
        // The type goes out as a 4-byte int, so the record is 4 + 2 + 4 + 8 + 8 = 26 bytes, in the
        // order the setting reads them.
        LoadSetting(s, [&](CArchive& ar) { ar << type << colorNo << color << angle << size; });
        return s;
    }
};

// TextFields writes its own record, so the field order of a text setting is not repeated here.
TextSetting MakeText(const TextFields& fields)
{
    TextSetting s;
    LoadSetting(s, [&](CArchive& ar) { fields.Write(ar); });
    return s;
}

// Features of several classes with a common part of their own and their identity marked.
std::vector<std::unique_ptr<Feature2dBase>> SampleFeatures()
{
    std::vector<std::unique_ptr<Feature2dBase>> features;
    for (FeatureType type : {FeatureTypeLine, FeatureTypeCircle, FeatureTypeText, FeatureTypePointMarker,
             FeatureTypeHatch, FeatureTypeImage}) {
        std::unique_ptr<Feature2dBase> f(Feature2dBase::CreateObject(type));
        // These values differ from the defaults of a general setting (colour number 0, line type
        // 0, line width 0.13), so a default written by mistake shows up in the record.
        f->SetColorNo(-1);
        f->SetColor(RGB(9, 8, 7));
        f->SetLineTypeNo(4);
        f->SetLineWidthNo(-1);
        f->SetLineWidth(0.7);
        MarkIdentity(*f);
        features.push_back(std::move(f));
    }
    return features;
}

// Sets nothing but the size, so markers made here can disagree in no other field when a list of
// them is merged.
PointMarker2dFeature Marker(double size)
{
    PointMarker2dFeature marker;
    marker.SetSize(size);
    return marker;
}

} // namespace

TEST(FeatureSettingConverterTest, AnUndefinedGeneralSettingLeavesEveryFeatureAsItWas)
{
    const GeneralFeatureSetting undefined = GeneralFields{}.Make();
    for (auto& f : SampleFeatures()) {
        const Bytes before = RecordOf(*f);
        // Having nothing to write still counts as success: the result is 1, not 0.
        EXPECT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(f.get(), &undefined), 1) << f->GetFeatureType();
        EXPECT_EQ(RecordOf(*f), before) << f->GetFeatureType();
    }
}

TEST(FeatureSettingConverterTest, GeneralSettingChecksEachField)
{
    struct Case {
        const char* what;
        GeneralFields fields;
        int result;
    };
    // The converter is more lenient than the setters of GeneralFeatureSetting: colour number -5,
    // line-width number -3 and line width 0 pass here, while the setters refuse -2, -1 and 0 for
    // the same fields. Refusal starts at colour number 257, at line-width number 16 and below a
    // width of 0. The rows with 300 and 16 also carry valid fields, to show that one bad field
    // blocks the good ones, whether they stand before or after it.
    const Case cases[] = {
        {"colour number 300 with valid others", {300, RGB(1, 1, 1), 2, 3, 0.5}, 0},
        {"colour number 257", {257, kUndefColor, kUndefShort, kUndefShort, kUndefDouble}, 0},
        {"colour number 256", {256, kUndefColor, kUndefShort, kUndefShort, kUndefDouble}, 1},
        {"negative colour number", {-5, kUndefColor, kUndefShort, kUndefShort, kUndefDouble}, 1},
        {"line-width number 16 after valid fields", {5, RGB(1, 1, 1), 2, 16, 0.5}, 0},
        {"negative line-width number", {kUndefShort, kUndefColor, kUndefShort, -3, kUndefDouble}, 1},
        {"negative line width", {5, kUndefColor, kUndefShort, kUndefShort, -0.01}, 0},
        {"line width 0", {kUndefShort, kUndefColor, kUndefShort, kUndefShort, 0.0}, 1},
        {"any line-type number", {kUndefShort, kUndefColor, -20, kUndefShort, kUndefDouble}, 1},
    };
    for (const Case& c : cases) {
        for (auto& f : SampleFeatures()) {
            const Bytes before = RecordOf(*f);
            // Holds the feature's values from before the write, so it must be read first.
            // Overlaying the case's setting on it predicts the outcome: for colour number 256 that
            // is the old values with just the number replaced.
            GeneralFeatureSetting expected;
            FeatureSettingConverter::GetFeatureBaseSettingFromFeature(f.get(), &expected);
            const GeneralFeatureSetting setting = c.fields.Make();
            // An assertion rather than an expectation, because the branch below picks its
            // comparison by this result.
            ASSERT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(f.get(), &setting), c.result) << c.what;
            if (c.result == 0) {
                EXPECT_EQ(RecordOf(*f), before) << c.what;
            } else {
                // Exactly the defined fields were written.
                expected |= setting;
                GeneralFeatureSetting after;
                FeatureSettingConverter::GetFeatureBaseSettingFromFeature(f.get(), &after);
                EXPECT_TRUE(after == expected) << c.what;
            }
            // Required after a refusal as well as after a write.
            ExpectIdentityKept(*f);
        }
    }
}

TEST(FeatureSettingConverterTest, GeneralSettingWritesTheCommonPartAndKeepsTheRest)
{
    // All five fields are defined and differ from their defaults, so each getter below proves a
    // write of its own.
    const GeneralFeatureSetting setting = GeneralFields{12, RGB(4, 5, 6), 7, 3, 0.35}.Make();
    Text2dFeature text;
    text.SetText("abc");
    text.SetFontName(CString("Face"));
    text.SetTextHeight(7);
    MarkIdentity(text);
    ASSERT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(&text, &setting), 1);
    EXPECT_EQ(text.GetColorNo(), 12);
    EXPECT_EQ(text.GetColor(), RGB(4, 5, 6));
    EXPECT_EQ(text.GetLineTypeNo(), 7);
    EXPECT_EQ(text.GetLineWidthNo(), 3);
    EXPECT_EQ(text.GetLineWidth(), 0.35);
    EXPECT_EQ(text.GetText(), CString("abc"));
    EXPECT_EQ(text.GetFontName(), CString("Face"));
    EXPECT_EQ(text.GetTextHeight(), 7.0);
    ExpectIdentityKept(text);

    // Starts with defaults such as colour number 0 and must end equal to the setting with 12.
    // Reading a single feature thus replaces what the target held, unlike reading a list, which
    // merges into it.
    GeneralFeatureSetting back;
    FeatureSettingConverter::GetFeatureBaseSettingFromFeature(&text, &back);
    EXPECT_TRUE(back == setting);
}

TEST(FeatureSettingConverterTest, NullArgumentsAreRefusedOrIgnored)
{
    GeneralFeatureSetting general;
    Line2dFeature line;
    EXPECT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(nullptr, &general), 0);
    EXPECT_EQ(FeatureSettingConverter::SetFeatureBaseSettingToFeature(&line, nullptr), 0);
    // The casts choose the overload; a bare nullptr would fit both the feature and the list
    // version and not compile.
    FeatureSettingConverter::GetFeatureBaseSettingFromFeature(static_cast<const Feature2dBase*>(nullptr), &general);
    FeatureSettingConverter::GetFeatureBaseSettingFromFeature(static_cast<const Feature2dList*>(nullptr), &general);
    // Neither read with a null source may have touched the target.
    EXPECT_TRUE(general == GeneralFeatureSetting());
    TextSetting text;
    EXPECT_EQ(FeatureSettingConverter::SetTextSettingToFeature(nullptr, &text), 0);
    PointMarkerSetting marker;
    EXPECT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(nullptr, &marker), 0);
}

TEST(FeatureSettingConverterTest, PointMarkerSettingChecksAngleAndSize)
{
    struct Case {
        const char* what;
        PointMarkerFields fields;
        int result;
    };
    // Angles run from 0 up to but not including 360: 359.5 passes, 360 and -1 are refused. A size
    // of 0 is refused although -2 passes. The marker type is not checked against a range, so 42
    // goes through here, while PointMarkerSetting::IsValidSetting rejects 10.
    const Case cases[] = {
        {"angle 360", {3, 2, RGB(1, 2, 3), 360.0, 2.0}, 0},
        {"negative angle", {kUndefEnum, kUndefShort, kUndefColor, -1.0, kUndefDouble}, 0},
        {"angle 359.5", {kUndefEnum, kUndefShort, kUndefColor, 359.5, kUndefDouble}, 1},
        {"size 0", {3, 2, RGB(1, 2, 3), 10.0, 0.0}, 0},
        {"negative size", {kUndefEnum, kUndefShort, kUndefColor, kUndefDouble, -2.0}, 1},
        {"colour number 257", {kUndefEnum, 257, kUndefColor, kUndefDouble, kUndefDouble}, 0},
        {"any marker type", {42, kUndefShort, kUndefColor, kUndefDouble, kUndefDouble}, 1},
    };
    {
        PointMarker2dFeature marker;
        MarkIdentity(marker);
        const Bytes before = RecordOf(marker);
        const PointMarkerSetting undefined = PointMarkerFields{}.Make();
        ASSERT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(&marker, &undefined), 1);
        EXPECT_EQ(RecordOf(marker), before);
    }
    for (const Case& c : cases) {
        PointMarker2dFeature marker;
        marker.SetPoint(gp_Pnt2d(1, 2));
        MarkIdentity(marker);
        // Taken after the point and the identity are set, so both belong to the state that a
        // refusal must preserve.
        const Bytes before = RecordOf(marker);
        const PointMarkerSetting setting = c.fields.Make();
        ASSERT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(&marker, &setting), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(RecordOf(marker), before) << c.what;
        }
        ExpectIdentityKept(marker);
    }

    PointMarker2dFeature marker;
    // The negative size has to arrive with its sign, both in the feature and in the setting read
    // back.
    const PointMarkerSetting setting = PointMarkerFields{PointMarkerSquare, 9, RGB(7, 7, 7), 45.0, -3.0}.Make();
    ASSERT_EQ(FeatureSettingConverter::SetPointMarkerSettingToFeature(&marker, &setting), 1);
    EXPECT_EQ(marker.GetPointMarkerType(), PointMarkerSquare);
    EXPECT_EQ(marker.GetColorNo(), 9);
    EXPECT_EQ(marker.GetColor(), RGB(7, 7, 7));
    EXPECT_EQ(marker.GetAngle(), 45.0);
    EXPECT_EQ(marker.GetSize(), -3.0);
    PointMarkerSetting back;
    FeatureSettingConverter::GetPointMarkerSettingFromFeature(&marker, &back);
    EXPECT_TRUE(back == setting);
}

TEST(FeatureSettingConverterTest, ListsMergeIntoTheIncomingSetting)
{
    struct Case {
        const char* what;
        std::vector<double> sizes;
        double incoming; // 0: the default setting
        double expected;
    };
    // The incoming setting takes part in the merge like one more marker. With 3 coming in, a
    // marker of 3 agrees and the size stays 3, and a further marker of 4 makes it undefined. A
    // lone marker of 3 against the default 5 is undefined too, so a caller has to seed the setting
    // with values from the selection.
    const Case cases[] = {
        {"two markers 3 and 4 into 3", {3, 4}, 3, kUndefDouble},
        {"one marker 3 into 3", {3}, 3, 3},
        {"one marker 3 into the default 5", {3}, 0, kUndefDouble},
        {"an empty list", {}, 3, 3},
    };
    for (const Case& c : cases) {
        Feature2dList list;
        for (double size : c.sizes) {
            const PointMarker2dFeature marker = Marker(size);
            // The marker goes out of scope at the end of each pass, yet the list is read after the
            // loop, so the list must not depend on this object.
            list.AddFeature(&marker, 1);
        }
        PointMarkerSetting setting;
        if (c.incoming != 0)
            setting.SetSize(c.incoming);
        PointMarkerSetting before = setting;
        FeatureSettingConverter::GetPointMarkerSettingFromFeature(&list, &setting);
        EXPECT_EQ(setting.GetSize(), c.expected) << c.what;
        if (c.sizes.empty()) {
            EXPECT_TRUE(setting == before) << c.what;
        }
    }
}

TEST(FeatureSettingConverterTest, ListReadsSkipFeaturesOfAnotherKind)
{
    Feature2dList list;
    const PointMarker2dFeature marker = Marker(3);
    list.AddFeature(&marker, 1);
    Line2dFeature line;
    line.SetColorNo(99);
    list.AddFeature(&line, 1);
    // A heap object that the test never deletes, passed with 0, whereas the stack objects are
    // passed with 1.
    list.AddFeature(new Text2dFeature, 0);

    PointMarkerSetting markers;
    // Seeded with the marker's own size, since the default 5 would disagree with 3 and undefine
    // the field.
    markers.SetSize(3);
    FeatureSettingConverter::GetPointMarkerSettingFromFeature(&list, &markers);
    EXPECT_EQ(markers.GetSize(), 3.0);
    // Had the line been merged as well, its 99 would have made this undefined.
    EXPECT_EQ(markers.GetColorNo(), 0);

    TextSetting texts;
    FeatureSettingConverter::GetTextSettingFromFeature(&list, &texts);
    // A default text feature agrees with a default text setting, so the merge changes nothing as
    // long as marker and line are skipped.
    EXPECT_TRUE(texts == TextSetting());

    // The general list takes every feature: the line's colour number differs.
    GeneralFeatureSetting general;
    FeatureSettingConverter::GetFeatureBaseSettingFromFeature(&list, &general);
    EXPECT_EQ(general.GetColorNo(), kUndefShort);
    // Merging works field by field: the line type, 0 in all three features, survives next to the
    // undefined colour number.
    EXPECT_EQ(general.GetLineTypeNo(), 0);
}

TEST(FeatureSettingConverterTest, TextSettingWritesEveryFieldAndRecomputesTheBox)
{
    // Not used by name again, but kept alive for the whole test, in which text is measured.
    FixedTextMeasurer measurer;
    TextFields fields;
    fields.font = "Face";
    fields.height = 4;
    fields.ratio = 0.5;
    fields.space = 0.25;
    fields.lineSpace = 1.5;
    fields.bold = 7; // not 1: written as 0
    fields.slant = -20;
    fields.orient = TextOrientHorizontal;
    fields.origin = LocateMiddleRight;
    fields.colorNo = -1;
    fields.color = RGB(3, 2, 1);
    fields.outline = 1;
    fields.upsideDown = 1;
    fields.mirrored = 1;
    const TextSetting setting = MakeText(fields);

    Text2dFeature text;
    text.SetText("ABCD");
    // Starts at 1 so that the 0 expected below can come only from the write.
    text.SetBold(1);
    MarkIdentity(text);
    ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(&text, &setting), 1);
    EXPECT_EQ(text.GetFontName(), CString("Face"));
    EXPECT_EQ(text.GetTextHeight(), 4.0);
    EXPECT_EQ(text.GetWidthRatio(), 0.5);
    EXPECT_EQ(text.GetSpace(), 0.25);
    EXPECT_EQ(text.GetLineSpace(), 1.5);
    EXPECT_EQ(text.GetBold(), 0);
    EXPECT_EQ(text.GetSlant(), -20.0);
    EXPECT_EQ(text.GetOrientType(), TextOrientHorizontal);
    EXPECT_EQ(text.GetAlignment(), LocateMiddleRight);
    EXPECT_EQ(text.GetColorNo(), -1);
    EXPECT_EQ(text.GetColor(), RGB(3, 2, 1));
    EXPECT_EQ(text.GetOutLine(), 1);
    EXPECT_EQ(text.GetReverseTopBottom(), 1);
    EXPECT_EQ(text.GetReverseLeftRight(), 1);
    ExpectIdentityKept(text);
    // The box was fitted to the new font: as the text measures by itself.
    Text2dFeature fitted(text);
    ASSERT_EQ(fitted.FitLayoutRect(), 1);
    // Rules out that the two comparisons below merely match one empty box with another.
    EXPECT_GT(text.GetLayoutWidth(), 0.0);
    EXPECT_EQ(text.GetLayoutWidth(), fitted.GetLayoutWidth());
    EXPECT_EQ(text.GetLayoutHeight(), fitted.GetLayoutHeight());

    TextSetting back;
    FeatureSettingConverter::GetTextSettingFromFeature(&text, &back);
    // The feature stored 0 for the 7, so the expected setting has to be adjusted before the
    // comparison.
    fields.bold = 0;
    EXPECT_TRUE(back == MakeText(fields));
}

TEST(FeatureSettingConverterTest, TurningATextVerticalExchangesItsBoxFirst)
{
    FixedTextMeasurer measurer;
    Text2dFeature text;
    text.SetFontName(CString("Face"));
    text.SetTextHeight(10);
    text.SetText("ABC\r\nD");
    text.SetLayoutWidth(100);
    text.SetLayoutHeight(25);
    TextFields fields;
    fields.orient = TextOrientVertical;
    const TextSetting vertical = MakeText(fields);
    // The box of 100 by 25 is exchanged before it is measured again. Without that step the
    // vertical text would have kept 25 as its height instead of 100.
    ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(&text, &vertical), 1);
    EXPECT_EQ(text.GetOrientType(), TextOrientVertical);
    // The old width became the height, which a vertical multi-line text keeps; its width is
    // measured again (two columns of 10).
    EXPECT_EQ(text.GetLayoutHeight(), 100.0);
    EXPECT_NEAR(text.GetLayoutWidth(), 25.0, 1e-9);

    // Writing the same orientation again exchanges nothing.
    text.SetLayoutHeight(60);
    // A second exchange would bring the width of 25 into the height, so a height still at 60 shows
    // that the exchange depends on a change of orientation.
    ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(&text, &vertical), 1);
    EXPECT_EQ(text.GetLayoutHeight(), 60.0);
}

TEST(FeatureSettingConverterTest, TextSettingIgnoresOutOfRangeEnumerationsAndRefusesBadValues)
{
    FixedTextMeasurer measurer;
    struct Case {
        const char* what;
        void (*change)(TextFields&);
        int result;
    };
    // There are three outcomes: an out-of-range origin or orientation is skipped while the rest is
    // applied, a bad number or font name refuses the whole setting, and some odd values pass.
    // Height 0 and spacing -2 pass here although TextSetting::SetSpace refuses -0.1. Each change
    // function captures nothing, so it fits a plain function pointer.
    const Case cases[] = {
        {"alignment origin 9 is ignored", [](TextFields& f) { f.origin = 9; }, 1},
        {"orientation 2 is ignored", [](TextFields& f) { f.orient = 2; }, 1},
        {"text height 0 passes", [](TextFields& f) { f.height = 0; }, 1},
        {"empty font name", [](TextFields& f) { f.font = ""; }, 0},
        {"font name of 257 bytes", [](TextFields& f) { f.font = CString(std::string(257, 'F').c_str()); }, 0},
        {"text height 1e15", [](TextFields& f) { f.height = 1e15; }, 0},
        {"negative text height", [](TextFields& f) { f.height = -1; }, 0},
        {"width ratio 0", [](TextFields& f) { f.ratio = 0; }, 0},
        {"negative line space", [](TextFields& f) { f.lineSpace = -1; }, 0},
        {"slant 86", [](TextFields& f) { f.slant = 86; }, 0},
        {"colour number 257", [](TextFields& f) { f.colorNo = 257; }, 0},
        {"negative spacing passes", [](TextFields& f) { f.space = -2; }, 1},
    };
    for (const Case& c : cases) {
        Text2dFeature text;
        text.SetFontName(CString("Face"));
        text.SetText("AB");
        text.SetAlignment(LocateBottomCenter);
        ASSERT_EQ(text.FitLayoutRect(), 1);
        MarkIdentity(text);
        const Bytes before = RecordOf(text);
        TextFields fields;
        fields.colorNo = 5; // a valid field ahead of the failing one
        c.change(fields);
        const TextSetting setting = MakeText(fields);
        ASSERT_EQ(FeatureSettingConverter::SetTextSettingToFeature(&text, &setting), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(RecordOf(text), before) << c.what;
        } else {
            EXPECT_EQ(text.GetColorNo(), 5) << c.what;
        }
        // Checked for both outcomes, since no row may alter the alignment or the orientation.
        EXPECT_EQ(text.GetAlignment(), LocateBottomCenter) << c.what;
        EXPECT_EQ(text.GetOrientType(), TextOrientHorizontal) << c.what;
    }
}

TEST(FeatureSettingConverterTest, TextListMergesOnlyWhatTheTextsShare)
{
    Feature2dList list;
    Text2dFeature a, b;
    a.SetTextHeight(3);
    b.SetTextHeight(4);
    a.SetFontName(CString("Face"));
    b.SetFontName(CString("Face"));
    list.AddFeature(&a, 1);
    list.AddFeature(&b, 1);
    TextSetting setting;
    // Without this seed the default font name would disagree with "Face" and the merged name would
    // become undefined. The height is left at its default 5, but 3 and 4 differ from each other
    // anyway.
    setting.SetFontName(CString("Face"));
    FeatureSettingConverter::GetTextSettingFromFeature(&list, &setting);
    EXPECT_EQ(setting.GetFontName(), CString("Face"));
    EXPECT_EQ(setting.GetTextHeight(), kUndefDouble);
    EXPECT_EQ(setting.GetTextWidthRatio(), 1.0);
}

TEST(FeatureSettingConverterTest, CreateTextFeatureAppliesItsSetting)
{
    FixedTextMeasurer measurer;
    TextFields fields;
    fields.font = "Face";
    fields.height = 2;
    const TextSetting good = MakeText(fields);
    // The angle of 370 is brought into one turn, 370 - 360 = 10. The two characters at height 2
    // must measure 2 in width, which shows that the setting was applied before the box was fitted.
    // The caller owns the result.
    std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CString("AB"), gp_Pnt2d(1, 2), 370, &good));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetFontName(), CString("Face"));
    EXPECT_EQ(text->GetTextHeight(), 2.0);
    EXPECT_NEAR(text->GetAngle(), 10.0, 1e-12);
    EXPECT_NEAR(text->GetLayoutWidth(), 2.0, 1e-9);

    // Beyond the slant limit (86 is already refused above), so no feature comes back, not even one
    // without the setting.
    fields.slant = 90;
    const TextSetting bad = MakeText(fields);
    EXPECT_EQ(FeatureCreator::CreateTextFeature(CString("AB"), gp_Pnt2d(1, 2), 0, &bad), nullptr);
}
