// Dimensions, leaders and balloons read from SXF files, in both flavours.
#include "AngularDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "LayerFeatureTable.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "SxfReadTestUtil.h"

#include <cmath>
#include <functional>

using namespace sxftest;

namespace {

// Builds dimension, leader and balloon records, writes them to a file, reads that file into a
// document and checks the features that come out. Write runs callbacks that put the records on
// file, Read fills the fixture's document and ReadInto one passed in, and Only fetches the single
// feature on the paper. Tests that loop over cases read into a fresh document each round, so
// features of an earlier case cannot be counted again. The whole suite runs for the feature
// comment and the AP202 operations, so the expected values must hold for both.
class SxfAnnotationReadTest : public SxfReadFixture {
public:
    // Gives null when the paper does not hold exactly one feature or when that feature has another
    // type, so callers check the pointer before they use it.
    template <class Type>
    static const Type* Only(const Draw2dDocument& of)
    {
        const auto features = PaperFeatures(of);
        EXPECT_EQ(features.size(), 1u);
        return features.size() == 1 ? dynamic_cast<const Type*>(features[0]) : nullptr;
    }
};

// The base is the measured point; start and end are the ends of the drawn line. Base (0, 0), start
// (0, 2) and end (0, 23) make a line that leaves a gap of 2 above its point. Flag 1 shows the
// line, 0 hides it.
SxfProjectionLine ProjectionLine(int flag, double bx, double by, double fx, double fy, double ex, double ey)
{
    SxfProjectionLine line;
    line.flag = flag;
    line.baseX = bx;
    line.baseY = by;
    line.startX = fx;
    line.startY = fy;
    line.endX = ex;
    line.endY = ey;
    return line;
}

// Placement 1 is expected back as DimArrowInside and 2 as DimArrowOutside. The ratio comes back as
// a size of 2.5 a unit: the default 1.2 gives 3.0, and 2.0 gives 5.0.
SxfDimensionArrow Arrow(int placement, double x, double y, double ratio = 1.2)
{
    SxfDimensionArrow arrow;
    arrow.code = 1;
    arrow.placement = placement;
    arrow.x = x;
    arrow.y = y;
    arrow.ratio = ratio;
    return arrow;
}

void ExpectPoint(const gp_Pnt2d& point, double x, double y)
{
    EXPECT_NEAR(point.X(), x, 1e-6);
    EXPECT_NEAR(point.Y(), y, 1e-6);
}

// A horizontal dimension of 0 to 100 measured at y 0, its line at y 20 running 5 past both
// arrows, projection lines from 2 above the points to 3 past the line. A line not shown
// keeps its start and end but names a wrong base, which the reader must not take.
TEST_P(SxfAnnotationReadTest, LinearDimensionRebuiltForEachShownProjectionLine)
{
    // The expected measured points depend on which lines are shown. With one shown, the hidden
    // side takes its height from the other: for flags 1 and 0 the second point is (100, 0), below
    // its arrow and level with the first base. With none shown, no base can be used, so the points
    // fall onto the arrows at y 20.
    const struct {
        int show1, show2;
        double b1x, b1y, b2x, b2y, projectionLength, extension1, extension2;
    } cases[] = {
        {1, 1, 0, 0, 100, 0, 20, 3, 3},
        {1, 0, 0, 0, 100, 0, 20, 3, 0},
        {0, 1, 0, 0, 100, 0, 20, 0, 3},
        {0, 0, 0, 20, 100, 20, 0, 0, 0},
    };
    // Turned off before reading, so that colour 8 of the record can be expected back as 8.
    setting.SetWhiteIsChagedKvBlack(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show1 << c.show2);
        const std::string path = Write("linear", nullptr, [&] {
            SxfLinearDimensionRecord record;
            record.attributes = Attributes(1, 8);
            record.lineStartX = -5;
            record.lineStartY = 20;
            record.lineEndX = 105;
            record.lineEndY = 20;
            // The base (77, -9) of a hidden line fits neither arrow, so using it by mistake would
            // move a measured point or change the projection length.
            record.projection1 = ProjectionLine(c.show1, c.show1 ? 0 : 77, c.show1 ? 0 : -9, 0, 2, 0, 23);
            record.projection2 = ProjectionLine(c.show2, c.show2 ? 100 : 77, c.show2 ? 0 : -9, 100, 2, 100, 23);
            record.arrow1 = Arrow(2, 0, 20);
            record.arrow2 = Arrow(2, 100, 20);
            record.textFlag = 1;
            SxfCopyText(record.text.string, "L1");
            record.text.x = 50;
            record.text.y = 21;
            record.text.height = 3.5;
            record.text.width = 10.5;
            record.text.placement = 2; // bottom centre
            Feature("LINEAR_DIMENSION", &record);
        });
        Draw2dDocument fresh;
        ASSERT_EQ(ReadInto(path, fresh), 1);
        const auto* dimension = Only<LinearDimension2dFeature>(fresh);
        ASSERT_NE(dimension, nullptr);
        ExpectPoint(dimension->GetStartPoint(), c.b1x, c.b1y);
        ExpectPoint(dimension->GetEndPoint(), c.b2x, c.b2y);
        // The distance from the measured points to the dimension line: 20 - 0 = 20, or 0 when the
        // points fall onto the arrows.
        EXPECT_NEAR(dimension->GetProjectionLength(), c.projectionLength, 1e-6);
        EXPECT_NEAR(dimension->GetDimensionAngle(), 0.0, 1e-9);
        EXPECT_NEAR(dimension->GetProjectionAngle(), 90.0, 1e-9);
        EXPECT_EQ(dimension->GetProjectionLineMode(), DimProjectionOffset);
        // One shown line sets the offset for both sides: it starts at y 2 over a base at y 0, so
        // the hidden side gets 2 as well. With both hidden there is nothing to measure and the
        // offset is 0.
        const double offset = c.show1 || c.show2 ? 2.0 : 0.0;
        EXPECT_NEAR(dimension->GetProjectionOffsetOrLineLength1(), offset, 1e-6);
        EXPECT_NEAR(dimension->GetProjectionOffsetOrLineLength2(), offset, 1e-6);
        // Unlike the offset, an extension belongs to its own side: 23 - 20 = 3 where the line is
        // shown and 0 where it is hidden.
        EXPECT_NEAR(dimension->GetProjectionExtension1(), c.extension1, 1e-6);
        EXPECT_NEAR(dimension->GetProjectionExtension2(), c.extension2, 1e-6);
        EXPECT_EQ(dimension->GetProjectionShow1(), c.show1);
        EXPECT_EQ(dimension->GetProjectionShow2(), c.show2);
        // These follow from the dimension line and the arrows alone, 0 - (-5) and 105 - 100, so
        // the flags of the projection lines make no difference.
        EXPECT_NEAR(dimension->GetOutsideLength1(), 5.0, 1e-6);
        EXPECT_NEAR(dimension->GetOutsideLength2(), 5.0, 1e-6);
        EXPECT_EQ(dimension->GetArrowPosition(), DimArrowOutside);
        EXPECT_NEAR(dimension->GetArrowSize1(), 3.0, 1e-9);
        EXPECT_EQ(dimension->GetValueText().str(), "L1");
        EXPECT_EQ(dimension->GetValueTextManualMode(), 1);
        // The centre of the 10.5 x 3.5 box standing on (50, 21).
        ExpectPoint(dimension->GetValueTextPoint(), 50, 22.75);
        // The record has a single colour, which the dimension line, the value text and the
        // projection lines all take.
        EXPECT_EQ(dimension->GetColorNo(), 8);
        EXPECT_EQ(dimension->GetDimTextColorNo(), 8);
        EXPECT_EQ(dimension->GetProjectionColorNo(), 8);
    }
}

// A start at y -5 lies beyond the base at y 0 as seen from the dimension line at y 20, so a gap
// between point and line cannot describe it. The reader then has to keep the length of the
// projection line instead of an offset.
TEST_P(SxfAnnotationReadTest, ProjectionLinesLongerThanTheirGapsGiveLengthMode)
{
    const std::string path = Write("lengths", nullptr, [&] {
        SxfLinearDimensionRecord record;
        record.attributes = Attributes(1);
        record.lineEndX = 100;
        record.lineStartY = record.lineEndY = 20;
        // The lines start 5 below the measured points.
        record.projection1 = ProjectionLine(1, 0, 0, 0, -5, 0, 22);
        record.projection2 = ProjectionLine(1, 100, 0, 100, -5, 100, 22);
        record.arrow1 = Arrow(1, 0, 20);
        record.arrow2 = Arrow(1, 100, 20);
        Feature("LINEAR_DIMENSION", &record);
    });
    ASSERT_EQ(Read(path), 1);
    const auto* dimension = Only<LinearDimension2dFeature>(document);
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(dimension->GetProjectionLineMode(), DimProjectionLength);
    // Measured from the start of the line to the dimension line: 20 - (-5) = 25. The 2 past the
    // dimension line are not part of it, or the value would be 27.
    EXPECT_NEAR(dimension->GetProjectionOffsetOrLineLength1(), 25.0, 1e-6);
    EXPECT_NEAR(dimension->GetProjectionOffsetOrLineLength2(), 25.0, 1e-6);
    EXPECT_EQ(dimension->GetArrowPosition(), DimArrowInside);
}

// Centre (0, 0), radius 50 from 0 to 90 degrees; measured points at (20, 0) and (0, 20),
// projection lines from 22 to 53 out.
TEST_P(SxfAnnotationReadTest, AngularDimensionRebuiltForEachShownProjectionLine)
{
    // Hidden lines keep their right base here, so the measured points are the same in all four
    // cases. The flags change the extensions and the offset.
    const struct {
        int show1, show2;
    } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show1 << c.show2);
        const std::string path = Write("angular", nullptr, [&] {
            SxfAngularDimensionRecord record;
            record.attributes = Attributes(1);
            record.radius = 50;
            record.startAngle = 0;
            record.endAngle = 90;
            record.projection1 = ProjectionLine(c.show1, 20, 0, 22, 0, 53, 0);
            record.projection2 = ProjectionLine(c.show2, 0, 20, 0, 22, 0, 53);
            record.arrow1 = Arrow(1, 50, 0);
            record.arrow2 = Arrow(1, 0, 50);
            Feature("ANGULAR_DIMENSION", &record);
        });
        Draw2dDocument fresh;
        ASSERT_EQ(ReadInto(path, fresh), 1);
        const auto* dimension = Only<AngularDimension2dFeature>(fresh);
        ASSERT_NE(dimension, nullptr);
        ExpectPoint(dimension->GetCenterPoint(), 0, 0);
        EXPECT_NEAR(dimension->GetRadius(), 50.0, 1e-9);
        ExpectPoint(dimension->GetStartPoint(), 20, 0);
        ExpectPoint(dimension->GetEndPoint(), 0, 20);
        // The line ends 53 from the centre and the arc lies at 50, which leaves 3 on a shown side.
        EXPECT_NEAR(dimension->GetProjectionExtension1(), c.show1 ? 3.0 : 0.0, 1e-6);
        EXPECT_NEAR(dimension->GetProjectionExtension2(), c.show2 ? 3.0 : 0.0, 1e-6);
        // 22 - 20 = 2. The first side gets this offset even when the second line is the one shown,
        // as in the linear case.
        EXPECT_NEAR(dimension->GetProjectionOffsetOrLineLength1(), c.show1 || c.show2 ? 2.0 : 0.0, 1e-6);
        EXPECT_EQ(dimension->GetProjectionShow1(), c.show1);
        EXPECT_EQ(dimension->GetProjectionShow2(), c.show2);
        // The arrows stand at the very ends of the arc, at 0 and 90 degrees, so no arc is left
        // outside them.
        EXPECT_NEAR(dimension->GetOutsideLength1(), 0.0, 1e-9);
        EXPECT_NEAR(dimension->GetOutsideLength2(), 0.0, 1e-9);
    }
}

// The dimension arc runs from 0 to 90 degrees, the measured points at 10 and 80: 10 degrees
// of arc lie outside at each end.
TEST_P(SxfAnnotationReadTest, AngularDimensionArcPastItsPointsGivesOutsideLengths)
{
    const double a = 10.0 * M_PI / 180.0;
    const std::string path = Write("outside", nullptr, [&] {
        SxfAngularDimensionRecord record;
        record.attributes = Attributes(1);
        record.radius = 50;
        record.startAngle = 0;
        record.endAngle = 90;
        record.projection1 = ProjectionLine(1, 20 * std::cos(a), 20 * std::sin(a), 22 * std::cos(a), 22 * std::sin(a),
            53 * std::cos(a), 53 * std::sin(a));
        // Sine and cosine change places for the second side because sin 10 = cos 80, which puts
        // these points on the ray at 80 degrees.
        record.projection2 = ProjectionLine(1, 20 * std::sin(a), 20 * std::cos(a), 22 * std::sin(a), 22 * std::cos(a),
            53 * std::sin(a), 53 * std::cos(a));
        record.arrow1 = Arrow(2, 50 * std::cos(a), 50 * std::sin(a));
        record.arrow2 = Arrow(2, 50 * std::sin(a), 50 * std::cos(a));
        Feature("ANGULAR_DIMENSION", &record);
    });
    ASSERT_EQ(Read(path), 1);
    const auto* dimension = Only<AngularDimension2dFeature>(document);
    ASSERT_NE(dimension, nullptr);
    // Outside lengths are lengths along the arc, not angles: 10 degrees at radius 50 are 2 * pi *
    // 50 * 10 / 360, about 8.727.
    const double outside = 10.0 * 2.0 * M_PI * 50.0 / 360.0;
    EXPECT_NEAR(dimension->GetOutsideLength1(), outside, 1e-5);
    EXPECT_NEAR(dimension->GetOutsideLength2(), outside, 1e-5);
    EXPECT_EQ(dimension->GetArrowPosition(), DimArrowOutside);
}

TEST_P(SxfAnnotationReadTest, RadiusAndDiameterTakeTheirOutsideLengthsAndArrowPositions)
{
    const std::string path = Write("round", nullptr, [&] {
        SxfRadiusDimensionRecord radius;
        radius.attributes = Attributes(1);
        radius.lineEndX = 30; // the line runs 10 past the arrow at 20
        radius.arrow = Arrow(2, 20, 0, 2.0);
        Feature("RADIUS_DIMENSION", &radius);
        SxfDiameterDimensionRecord diameter;
        diameter.attributes = Attributes(1);
        diameter.lineStartX = -24;
        diameter.lineEndX = 27;
        diameter.arrow1 = Arrow(2, -20, 0);
        diameter.arrow2 = Arrow(2, 20, 0);
        Feature("DIAMETER_DIMENSION", &diameter);
    });
    ASSERT_EQ(Read(path), 1);
    // The features are expected in the order their records were written, the radius first and the
    // diameter second.
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 2u);
    const auto* radius = dynamic_cast<const RadiusDimension2dFeature*>(features[0]);
    ASSERT_NE(radius, nullptr);
    // The feature starts at the arrow, not at the end of the line at x 30; the part between the
    // two becomes the outside length.
    ExpectPoint(radius->GetStartPoint(), 20, 0);
    ExpectPoint(radius->GetEndPoint(), 0, 0);
    EXPECT_NEAR(radius->GetOutsideLength1(), 10.0, 1e-9);
    EXPECT_EQ(radius->GetArrowPosition(), DimArrowOutside);
    EXPECT_NEAR(radius->GetArrowSize1(), 5.0, 1e-9);
    const auto* diameter = dynamic_cast<const DiameterDimension2dFeature*>(features[1]);
    ASSERT_NE(diameter, nullptr);
    ExpectPoint(diameter->GetStartPoint(), -20, 0);
    ExpectPoint(diameter->GetEndPoint(), 20, 0);
    // -20 - (-24) = 4 at the first arrow and 27 - 20 = 7 at the second. The unequal values would
    // reveal swapped ends.
    EXPECT_NEAR(diameter->GetOutsideLength1(), 4.0, 1e-9);
    EXPECT_NEAR(diameter->GetOutsideLength2(), 7.0, 1e-9);
    EXPECT_EQ(diameter->GetArrowPosition(), DimArrowOutside);
}

TEST_P(SxfAnnotationReadTest, DegenerateDimensionsAreNotAdded)
{
    const struct {
        const char* what;
        // The fixture comes in as a parameter, because the functions in the table capture nothing.
        std::function<void(SxfAnnotationReadTest&)> write;
    } cases[] = {
        {"linear of coincident arrows",
            [](SxfAnnotationReadTest& t) {
                SxfLinearDimensionRecord linear;
                linear.attributes = Attributes(1);
                // Both arrows at (5, 5) leave the dimension without a length or a direction.
                linear.arrow1 = Arrow(1, 5, 5);
                linear.arrow2 = Arrow(1, 5, 5);
                t.Feature("LINEAR_DIMENSION", &linear);
            }},
        {"angular of every point on its centre",
            [](SxfAnnotationReadTest& t) {
                SxfAngularDimensionRecord angular;
                angular.attributes = Attributes(1);
                angular.centerX = angular.centerY = 3;
                angular.radius = 0;
                angular.endAngle = 90;
                // Bases, starts and ends all fall on the centre (3, 3), so no direction from the
                // centre can be worked out for either side.
                angular.projection1 = ProjectionLine(0, 3, 3, 3, 3, 3, 3);
                angular.projection2 = ProjectionLine(0, 3, 3, 3, 3, 3, 3);
                t.Feature("ANGULAR_DIMENSION", &angular);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("degenerate", nullptr, [&] { c.write(*this); });
        Draw2dDocument fresh;
        // A dropped feature shows in the result, which is 11 here and not the 1 of the other
        // reads, while the paper stays empty.
        EXPECT_EQ(ReadInto(path, fresh), 11);
        EXPECT_TRUE(PaperFeatures(fresh).empty());
    }
}

TEST_P(SxfAnnotationReadTest, LeadersAndBalloonsTakeTheirTextsInTheirOwnColour)
{
    setting.SetWhiteIsChagedKvBlack(0);
    const std::string path = Write("notes", nullptr, [&] {
        SxfLabelRecord label;
        label.attributes = Attributes(1, 8);
        // Set apart from the arrays, so it must match the number of values added to each of them.
        label.pointCount = 2;
        label.xValues.Add(0);
        label.xValues.Add(20);
        label.yValues.Add(0);
        label.yValues.Add(10);
        label.arrowCode = 1;
        label.arrowRatio = 1.0;
        label.textFlag = 1;
        SxfCopyText(label.text.string, "note");
        label.text.x = 20;
        label.text.y = 10;
        label.text.height = 3.5;
        label.text.width = 14;
        label.text.placement = 3; // bottom right: the box ends at the point
        Feature("LABEL", &label);
        SxfBalloonRecord balloon;
        balloon.attributes = Attributes(1, 8);
        balloon.pointCount = 1;
        balloon.xValues.Add(50);
        balloon.yValues.Add(0);
        balloon.centerX = 60;
        balloon.centerY = 10;
        balloon.radius = 4;
        balloon.arrowCode = 1;
        Feature("BALLOON", &balloon);
    });
    ASSERT_EQ(Read(path), 1);
    const auto features = Features(Paper());
    ASSERT_EQ(features.size(), 2u);
    const auto* lead = dynamic_cast<const Lead2dFeature*>(features[0]);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->GetText().str(), "note");
    EXPECT_EQ(lead->GetTextPosFreeMode(), 1);
    // The feature holds its text by the left end of the box, the record by the right one: 20 - 14
    // = 6. The height stays at 10, since both points lie on the bottom edge.
    ExpectPoint(lead->GetTextPoint(), 6, 10);
    EXPECT_EQ(lead->GetTextColorNo(), 8);
    EXPECT_NEAR(lead->GetArrowSize(), 2.5, 1e-9);
    const auto* balloonFeature = dynamic_cast<const Balloon2dFeature*>(features[1]);
    ASSERT_NE(balloonFeature, nullptr);
    // The record was given no text, and the feature is expected to hold one blank instead of an
    // empty string.
    EXPECT_EQ(balloonFeature->GetText().str(), " ");
    // The size is a diameter, twice the record's radius of 4.
    EXPECT_NEAR(balloonFeature->GetBalloonSize(), 8.0, 1e-9);
    // The record has one point and the feature two, so the reader has to add one.
    EXPECT_EQ(balloonFeature->GetLeadPointArray().Length(), 2);
    EXPECT_EQ(balloonFeature->GetTextColorNo(), 8);
}

// A part drawing at 1/100: its paper sizes grow a hundredfold; a component definition's
// members keep theirs.
TEST_P(SxfAnnotationReadTest, SizePassScalesPaperSizesOfPartDrawingsOnly)
{
    // The two dimensions written with this differ in nothing but their layer, so arrows of other
    // sizes must come from the way their figures are treated.
    auto writeDimension = [&](int layer) {
        SxfDiameterDimensionRecord diameter;
        diameter.attributes = Attributes(layer);
        diameter.lineStartX = -20;
        diameter.lineEndX = 20;
        diameter.arrow1 = Arrow(1, -20, 0, 1.0);
        diameter.arrow2 = Arrow(1, 20, 0, 1.0);
        Feature("DIAMETER_DIMENSION", &diameter);
    };
    // The first callback writes the figures and the second what stands on the sheet, here the
    // placing of the part. A dimension belongs to the figure named last before it, so the order of
    // these calls decides its owner.
    const std::string path = Write("scaled",
        [&] {
            SxfFigureRecord part;
            SxfCopyText(part.name, "part");
            // Kind 1 is looked up below as a drawing by its name, kind 4 as a component
            // definition.
            part.kind = 1;
            EXPECT_GT(Ops().writeAssemblyName(SxfAssemblyFigure, &part), 0);
            // On the hidden layer, whose features are resized all the same.
            writeDimension(2);
            SxfFigureRecord define;
            SxfCopyText(define.name, "define");
            define.kind = 4;
            EXPECT_GT(Ops().writeAssemblyName(SxfAssemblyFigure, &define), 0);
            writeDimension(1);
        },
        [&] {
            SxfFigureLocateRecord locate;
            locate.layer = 1;
            SxfCopyText(locate.name, "part");
            // This ratio is the 1/100 scale: the part's paper sizes have to be divided by it.
            locate.xRatio = locate.yRatio = 0.01;
            Feature("SFIG_LOCATE", &locate);
        });
    ASSERT_EQ(Read(path), 1);
    const auto features = Features(document.GetDrawingFeatureByName("part"));
    ASSERT_EQ(features.size(), 1u);
    const auto* scaled = dynamic_cast<const DiameterDimension2dFeature*>(features[0]);
    ASSERT_NE(scaled, nullptr);
    // A ratio of 1.0 is 2.5 on paper, and 2.5 / 0.01 = 250 in the part's own units, which the
    // placing brings back to 2.5.
    EXPECT_NEAR(scaled->GetArrowSize1(), 250.0, 1e-9);
    EXPECT_NEAR(scaled->GetArrowSize2(), 250.0, 1e-9);
    // Shows that this is the dimension written on layer 2, and that its layer stayed hidden
    // although it was resized.
    EXPECT_EQ(document.GetLayerTable()->GetLayerState(scaled->GetLayerID()), LayerFeatureStateNotDisplay);
    const DrawComponent2dFeatureDefine* define = document.GetComponentDefineTable()->GetComponentDefine("define");
    ASSERT_NE(define, nullptr);
    ASSERT_EQ(define->GetFeatureCount(), 1);
    const auto* member = dynamic_cast<const DiameterDimension2dFeature*>(define->GetFeature(0));
    ASSERT_NE(member, nullptr);
    EXPECT_NEAR(member->GetArrowSize1(), 2.5, 1e-9);
}

// The name of the operations becomes part of the test name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flavours, SxfAnnotationReadTest, ::testing::Values(&FeatureCommentOps(), &AP202Ops()),
    [](const ::testing::TestParamInfo<const SxfOps*>& info) { return std::string(info.param->name); });

} // namespace
