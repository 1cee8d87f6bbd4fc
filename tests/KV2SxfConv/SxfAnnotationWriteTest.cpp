// Texts, leaders and balloons written as SXF records.
#include "Balloon2dFeature.h"
#include "Cp932.h"
#include "DimensionSetting.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "SxfWriteTestUtil.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>

using namespace sxftest;

namespace {

// Builds text, leader, balloon and dimension features, adds them to the source drawing, writes it
// and checks the records on file. Drain reads the written file into a Content, from which Sheet
// picks the sheet and Members its records of one kind; the records are used through pointers, so
// that Content is kept while they are looked at. Tests that write a file in each round of a loop
// delete their feature by the id from Add, or the next file would hold its records too.
class SxfAnnotationWriteTest : public SxfWriteFixture {
public:
    static TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> list)
    {
        TColgp_SequenceOfPnt2d points;
        for (const gp_Pnt2d& p : list)
            points.Append(p);
        return points;
    }
};

INSTANTIATE_TEST_SUITE_P(Flavours, SxfAnnotationWriteTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()), FlavourName);

} // namespace

TEST_P(SxfAnnotationWriteTest, EachNonEmptyLineIsATextAndParenthesesGoFullWidth)
{
    const long layer = Layer("L");
    // An empty line gives no record. A parenthesis turns full-width when it is the whole text;
    // within a longer text, as in "(a)", it stays as it is.
    struct Case {
        const char* text;
        std::vector<std::string> written;
    } cases[] = {
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"one\n\nthree", {"one", "three"}},
        {"(", {Cp932("（")}},
        {")", {Cp932("）")}},
        {"(a)", {"(a)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CString(c.text), gp_Pnt2d(5, 5), 0));
        ASSERT_TRUE(text);
        text->SetLayerID(static_cast<int>(layer));
        text->SetTextHeight(3.0);
        text->SetAutoLayoutRect();
        const int id = Add(*text);
        const std::string path = Path("texts");
        ASSERT_EQ(Write(path), 1) << lastError;
        std::vector<std::string> written;
        std::vector<double> ys;
        const Content content = Drain(path);
        for (const SxfTextRecord* record : Members<SxfTextRecord>(Sheet(content), "TEXT")) {
            // Collected in file order, so the comparison also fixes the order of the lines, top
            // line first.
            written.push_back(record->text.string);
            ys.push_back(record->text.y);
            EXPECT_EQ(record->text.direction, 1);
        }
        EXPECT_EQ(written, c.written);
        // The lines keep their own places, one below the other.
        for (size_t i = 1; i < ys.size(); ++i)
            EXPECT_LT(ys[i], ys[i - 1]);
        source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfAnnotationWriteTest, ALeaderRunsOnAlongTheUnderlineItEndsAt)
{
    const long layer = Layer("L");
    std::unique_ptr<Lead2dFeature> lead(FeatureCreator::CreateLeadFeature(nullptr, CString("note\nsecond"),
        Points({gp_Pnt2d(0, 0), gp_Pnt2d(10, 10)}), 0, gp_Pnt2d(10, 10), source.GetLeadSetting()));
    ASSERT_TRUE(lead);
    lead->SetWithUnderLine(1);
    lead->SetLayerID(static_cast<int>(layer));
    // The underlines are worked out from the feature itself, so the expectations below follow its
    // real text layout and not fixed numbers.
    Feature2dList underlines;
    Lead2dFeature::GetLeadTextUnderLineFeatureList(lead.get(), underlines);
    ASSERT_GE(underlines.GetFeatureSize(), 1);
    Add(*lead);
    const std::string path = Path("leader");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    const Assembly& sheet = Sheet(content);

    const auto labels = Members<SxfLabelRecord>(sheet, "LABEL");
    ASSERT_EQ(labels.size(), 1u);
    const SxfLabelRecord& label = *labels[0];
    // Multi-line: the label carries no text, the lines follow as texts.
    EXPECT_EQ(label.textFlag, 0);
    EXPECT_STREQ(label.text.string, "");
    EXPECT_EQ(Members<SxfTextRecord>(sheet, "TEXT").size(), 2u);
    // Index of the first underline with an end at the leader's last point (10, 10), or -1 when
    // none touches it. Both ends are tried, so the direction of the line does not matter.
    const int touching = [&] {
        for (int i = 0; i < underlines.GetFeatureSize(); ++i) {
            const auto* line = static_cast<const Line2dFeature*>(underlines.GetFeature(i));
            if (line->GetStartPoint().Distance(gp_Pnt2d(10, 10)) <= 1e-7 || line->GetEndPoint().Distance(gp_Pnt2d(10, 10)) <= 1e-7)
                return i;
        }
        return -1;
    }();
    if (touching >= 0) {
        const auto* line = static_cast<const Line2dFeature*>(underlines.GetFeature(touching));
        // The end away from (10, 10). It becomes the label's third point, so that leader and
        // underline form one polyline.
        const gp_Pnt2d far = line->GetStartPoint().Distance(gp_Pnt2d(10, 10)) <= 1e-7 ? line->GetEndPoint() : line->GetStartPoint();
        ASSERT_EQ(label.pointCount, 3);
        EXPECT_NEAR(label.xValues[2], far.X(), 1e-9);
        EXPECT_NEAR(label.yValues[2], far.Y(), 1e-9);
        // The underline taken into the label must not go out a second time: of two underlines, one
        // is left as a LINE.
        EXPECT_EQ(Members<SxfLineRecord>(sheet, "LINE").size(), static_cast<size_t>(underlines.GetFeatureSize() - 1));
    } else {
        // Nothing touches the leader, so the label keeps its own two points and each underline is
        // a LINE.
        EXPECT_EQ(label.pointCount, 2);
        EXPECT_EQ(Members<SxfLineRecord>(sheet, "LINE").size(), static_cast<size_t>(underlines.GetFeatureSize()));
    }
    // No arrow: code 7 and ratio 0.01.
    if (lead->GetArrowType() == ArrowNone) {
        EXPECT_EQ(label.arrowCode, 7);
        EXPECT_DOUBLE_EQ(label.arrowRatio, 0.01);
    }
}

TEST_P(SxfAnnotationWriteTest, ACircleBalloonIsACircleAndATextWithoutALeadAndABalloonWithOne)
{
    const long layer = Layer("L");
    for (bool withLead : {false, true}) {
        SCOPED_TRACE(withLead);
        // The last point is the centre of the balloon. A lone point therefore gives a balloon
        // without a lead, while (0, 0) before it is where the lead starts.
        const TColgp_SequenceOfPnt2d points = withLead ? Points({gp_Pnt2d(0, 0), gp_Pnt2d(20, 20)}) : Points({gp_Pnt2d(20, 20)});
        std::unique_ptr<Balloon2dFeature> balloon(FeatureCreator::CreateBalloonFeature(nullptr, CString("7"), points));
        ASSERT_TRUE(balloon);
        balloon->SetBalloonType(BalloonCircle);
        // The size is a diameter: 8.0 goes out as a radius of 4.0 in both forms.
        ASSERT_TRUE(balloon->SetBalloonSize(8.0));
        balloon->SetLayerID(static_cast<int>(layer));
        const int id = Add(*balloon);
        const std::string path = Path("balloon");
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        const Assembly& sheet = Sheet(content);
        if (withLead) {
            // The whole list of names is compared, so a circle, line or text written beside the
            // BALLOON would fail as well.
            EXPECT_EQ(MemberNames(sheet), std::vector<std::string>{"BALLOON"});
            const SxfBalloonRecord& record = *Members<SxfBalloonRecord>(sheet, "BALLOON").at(0);
            EXPECT_DOUBLE_EQ(record.radius, 4.0);
            EXPECT_DOUBLE_EQ(record.centerX, 20.0);
            EXPECT_EQ(record.textFlag, 1);
            EXPECT_STREQ(record.text.string, "7");
            // The lead ends on the circle.
            ASSERT_EQ(record.pointCount, 2);
            // The feature's lead runs to the centre (20, 20), but the record's has to stop 4 short
            // of it; on the straight line from (0, 0) that is near (17.17, 17.17).
            EXPECT_NEAR(std::hypot(record.xValues[1] - 20.0, record.yValues[1] - 20.0), 4.0, 1e-6);
        } else {
            // Without a lead there is no BALLOON record at all: the rim and the number go out
            // apart, the circle first.
            EXPECT_EQ(MemberNames(sheet), (std::vector<std::string>{"CIRCLE", "TEXT"}));
            EXPECT_DOUBLE_EQ(Members<SxfCircleRecord>(sheet, "CIRCLE").at(0)->radius, 4.0);
            const SxfTextRecord& text = *Members<SxfTextRecord>(sheet, "TEXT").at(0);
            EXPECT_STREQ(text.text.string, "7");
            EXPECT_EQ(text.text.placement, 5);
            EXPECT_DOUBLE_EQ(text.text.x, 20.0);
        }
        source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfAnnotationWriteTest, ALinearDimensionIsItsRecordAndHiddenProjectionLinesFlagZero)
{
    const long layer = Layer("L");
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        // The 8 is the distance from the measured points to the dimension line, found again in the
        // heights of the arrows and of the line.
        std::unique_ptr<Feature2dBase> feature(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
            gp_Pnt2d(30, 0), 8, 90, 0, 0, CString(), 0, gp_Pnt2d(), 0, source.GetDimensionSetting(), 1));
        ASSERT_TRUE(feature);
        auto& dimension = static_cast<LinearDimension2dFeature&>(*feature);
        dimension.SetProjectionShow1(shown);
        dimension.SetProjectionShow2(shown);
        dimension.SetLayerID(static_cast<int>(layer));
        const int id = Add(dimension);
        const std::string path = Path("dimension");
        ASSERT_EQ(Write(path), 1) << lastError;
        const Content content = Drain(path);
        const auto records = Members<SxfLinearDimensionRecord>(Sheet(content), "LINEAR_DIMENSION");
        ASSERT_EQ(records.size(), 1u);
        const SxfLinearDimensionRecord& record = *records[0];
        EXPECT_EQ(record.projection1.flag, shown);
        EXPECT_EQ(record.projection2.flag, shown);
        // The bases stay at the measured points even with flag 0, so the record still tells what
        // was measured when its projection lines are hidden.
        EXPECT_DOUBLE_EQ(record.projection1.baseX, 0.0);
        EXPECT_DOUBLE_EQ(record.projection2.baseX, 30.0);
        // The arrows stand on the dimension line, 8 above the measured points.
        EXPECT_NEAR(record.arrow1.x, 0.0, 1e-9);
        EXPECT_NEAR(record.arrow1.y, 8.0, 1e-9);
        EXPECT_NEAR(record.arrow2.x, 30.0, 1e-9);
        EXPECT_NEAR(record.arrow2.y, 8.0, 1e-9);
        EXPECT_NEAR(record.lineStartY, 8.0, 1e-9);
        EXPECT_EQ(record.textFlag, 1);
        // The value is the measured distance, 30 - 0 = 30. The digits are searched for within the
        // text, so signs around them do not matter.
        EXPECT_NE(std::string(record.text.string).find("30"), std::string::npos) << record.text.string;
        source.DeleteFeature(id, 0);
    }
}

TEST_P(SxfAnnotationWriteTest, DimensionsBrokenUpWhenAskedGoOutAsPrimitives)
{
    const long layer = Layer("L");
    // The dimension is built as in the test before; this switch, set before the write, is what
    // turns it into primitives.
    setting.SetResolveDimensionWrite(1);
    std::unique_ptr<Feature2dBase> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(30, 0),
        8, 90, 0, 0, CString(), 0, gp_Pnt2d(), 0, source.GetDimensionSetting(), 1));
    ASSERT_TRUE(dimension);
    dimension->SetLayerID(static_cast<int>(layer));
    Add(*dimension);
    const std::string path = Path("dimension");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    const Assembly& sheet = Sheet(content);
    EXPECT_TRUE(Members<SxfLinearDimensionRecord>(sheet, "LINEAR_DIMENSION").empty());
    EXPECT_FALSE(Members<SxfLineRecord>(sheet, "LINE").empty());
    // With the dimension record gone, the value has to live on as plain text, so one of the texts
    // must contain 30.
    bool value = false;
    for (const SxfTextRecord* text : Members<SxfTextRecord>(sheet, "TEXT"))
        value = value || std::string(text->text.string).find("30") != std::string::npos;
    EXPECT_TRUE(value);
    for (const Member& member : sheet.members)
        if (member.name == "FILL_AREA_STYLE_COLOUR") {
            // A filled arrowhead's boundary was written in the pre-pass.
            EXPECT_FALSE(Assemblies(content, SxfAssemblyCurve).empty());
        }
}

TEST_P(SxfAnnotationWriteTest, AVerticalTextWithoutAVerticalFaceUsesThePlainFont)
{
    const long layer = Layer("L");
    const CString font = CStringFromUtf8("ＭＳ 明朝");
    // Both texts stay in the source and go out in one file, the vertical one first, which fixes
    // the indices used below.
    for (TextOrientType orient : {TextOrientVertical, TextOrientHorizontal}) {
        std::unique_ptr<Text2dFeature> text(FeatureCreator::CreateTextFeature(CString("AB"), gp_Pnt2d(5, 5), 0));
        ASSERT_TRUE(text);
        text->SetFontName(font);
        text->SetOrientType(orient);
        text->SetTextHeight(3.0);
        text->SetAutoLayoutRect();
        text->SetLayerID(static_cast<int>(layer));
        Add(*text);
    }
    const std::string path = Path("vertical");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    // Two texts but one table entry: a font of its own for the vertical text would make it two.
    ASSERT_EQ(content.tables[SxfTableTextFont].size(), 1u);
    EXPECT_EQ(std::string(static_cast<const SxfTextFontRecord*>(content.tables[SxfTableTextFont][0].record.Get())->name),
        font.str());
    const auto texts = Members<SxfTextRecord>(Sheet(content), "TEXT");
    ASSERT_EQ(texts.size(), 2u);
    // The orientation is carried by the direction alone, 2 for the vertical text and 1 for the
    // horizontal one.
    EXPECT_EQ(texts[0]->text.direction, 2);
    EXPECT_EQ(texts[1]->text.direction, 1);
    // Texts name their font by the code of the table entry, not by its position in the table.
    EXPECT_EQ(texts[0]->text.font, content.tables[SxfTableTextFont][0].code);
    EXPECT_EQ(texts[1]->text.font, content.tables[SxfTableTextFont][0].code);
}

TEST_P(SxfAnnotationWriteTest, AValueCentredOnTheDimensionLineCutsItsExtension)
{
    const long layer = Layer("L");
    // A copy, so the changes below do not reach the setting of the source. It hides the fixture's
    // member of the same name in this test.
    DimensionSetting setting(*source.GetDimensionSetting());
    setting.SetVerticalPos(DimValueCenter);
    setting.SetArrowPosition(DimArrowOutside);
    // The value moved onto the line beyond the start arrow.
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0),
        gp_Pnt2d(30, 0), 8, 90, 0, 0, CString(), 1, gp_Pnt2d(-20, 8), 0, &setting, 1));
    ASSERT_TRUE(dimension);
    // The line would run 40 outwards from the arrow at (0, 8), to x -40, and so pass through the
    // value at x -20.
    ASSERT_TRUE(dimension->SetOutsideLength1(40.0));
    dimension->SetLayerID(static_cast<int>(layer));
    Add(*dimension);
    const std::string path = Path("centred");
    ASSERT_EQ(Write(path), 1) << lastError;
    const Content content = Drain(path);
    const auto records = Members<SxfLinearDimensionRecord>(Sheet(content), "LINEAR_DIMENSION");
    ASSERT_EQ(records.size(), 1u);
    // The line runs from the arrow at (0, 8) outwards, but stops short of where the value stands.
    const SxfLinearDimensionRecord& record = *records[0];
    EXPECT_NEAR(record.lineStartY, 8.0, 1e-9);
    EXPECT_LE(record.lineStartX, 0.0);
    // Uncut, the line would start at x -40. Cut, it has to start between the value and the arrow,
    // to the right of -20 and no further than 0.
    EXPECT_GT(record.lineStartX, -20.0) << record.text.x << " " << record.text.width;
    // With the text's x as its left edge, x plus width is the edge facing the arrow. The line has
    // to begin within 2 of it, which allows for a small gap.
    EXPECT_NEAR(record.lineStartX, record.text.x + record.text.width, 2.0);
}
