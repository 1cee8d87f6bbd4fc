// The preview samples of the feature setting pages, built into feature lists without a window.
#include "CFeatureSettingPropertyPage.h"

#include "../KV2Core/FixedTextMeasurer.h"
#include "AngularDimension2dFeature.h"
#include "Cp932.h"
#include "DrawingManager.h"
#include "Feature2dList.h"
#include "GeometryTool.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <gp_Pnt2d.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Absolute tolerance for lengths and angles that pass through rotations, midpoints or distances.
// Values read straight back from a feature or setting are compared with EXPECT_DOUBLE_EQ instead,
// which allows only a few units of rounding.
constexpr double kEps = 1e-9;

using Page = CFeatureSettingPropertyPage;

// The feature types in list order, so that one comparison checks which features a sample made, how
// many, and the order it added them in. Tests assert on this before they dereference the result of
// Nth, which is null for a feature that is not there.
std::vector<FeatureType> Types(const Feature2dList& list)
{
    std::vector<FeatureType> types;
    for (int i = 0; i < list.GetFeatureSize(); ++i)
        types.push_back(list.GetFeature(i)->GetFeatureType());
    return types;
}

// Finds the n-th feature of one type, counted from zero, or null when there are fewer. Feature has
// to be the class that belongs to the given type, because static_cast does not check the pairing.
template <class Feature>
const Feature* Nth(const Feature2dList& list, FeatureType type, int n = 0)
{
    for (int i = 0; i < list.GetFeatureSize(); ++i) {
        // The order of the two conditions matters: n is tested and lowered only when the type
        // matches, so features of other types are not counted. With a line, a text and a line and
        // n = 1, the first line lowers n to 0, the text leaves it alone, and the second line is
        // returned.
        if (list.GetFeature(i)->GetFeatureType() == type && n-- == 0)
            return static_cast<const Feature*>(list.GetFeature(i));
    }
    return nullptr;
}

void ExpectPoint(const gp_Pnt2d& actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.X(), x, tolerance);
    EXPECT_NEAR(actual.Y(), y, tolerance);
}

// The middle of a linear dimension's dimension line.
gp_Pnt2d LineMiddle(const LinearDimension2dFeature& dimension)
{
    gp_Pnt2d p1, p2;
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and so cannot be used
    // in a function that returns one.
    EXPECT_TRUE(dimension.GetDimensionLinePoint(p1, p2));
    return gp_Pnt2d((p1.X() + p2.X()) / 2.0, (p1.Y() + p2.Y()) / 2.0);
}

double LineLength(const LinearDimension2dFeature& dimension)
{
    gp_Pnt2d p1, p2;
    EXPECT_TRUE(dimension.GetDimensionLinePoint(p1, p2));
    return p1.Distance(p2);
}

// The length 10 is centred on (0, 0), which gives x from -5 to 5. The arguments 3 and 7 are the
// lengths of the two extension lines; the longer one sets how far the measured points lie from the
// dimension line, hence y = -7 for both.
TEST(LinearDimensionSampleTest, MeasuresBetweenPointsBeforeTheDimensionLine)
{
    Feature2dList list;
    Page::CreateLinearDimensionSample(list, gp_Pnt2d(0, 0), 10, 0, 0, 3, 7, CString(), 0);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeLinearDimension}));
    const auto& d = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    ExpectPoint(d.GetStartPoint(), -5, -7);
    ExpectPoint(d.GetEndPoint(), 5, -7);
    ExpectPoint(LineMiddle(d), 0, 0);
    EXPECT_EQ(d.GetColorNo(), 4);
    // The arrow size follows the length of the dimension: 0.12 * 10 = 1.2. The extension past the
    // dimension line has the same size.
    EXPECT_DOUBLE_EQ(d.GetArrowSize1(), 1.2);
    EXPECT_DOUBLE_EQ(d.GetArrowSize2(), 1.2);
    EXPECT_EQ(d.GetArrowType1(), ArrowFilledTriangle);
    EXPECT_EQ(d.GetArrowType2(), ArrowFilledTriangle);
    EXPECT_EQ(d.GetArrowPosition(), DimArrowInside);
    EXPECT_EQ(d.GetProjectionLineMode(), DimProjectionOffset);
    // Both measured points lie 7 away, so the shorter extension line has to leave a gap at its
    // point: 7 - 3 = 4 for the first, 7 - 7 = 0 for the second.
    EXPECT_DOUBLE_EQ(d.GetProjectionOffsetOrLineLength1(), 4);
    EXPECT_DOUBLE_EQ(d.GetProjectionOffsetOrLineLength2(), 0);
    EXPECT_DOUBLE_EQ(d.GetProjectionExtension1(), 1.2);
    EXPECT_EQ(d.GetProjectionShow1(), 1);
    EXPECT_EQ(d.GetProjectionShow2(), 1);
    EXPECT_DOUBLE_EQ(d.GetOutsideLength1(), 0);
    EXPECT_EQ(d.GetPreAddText(), CString());
}

// Each call appends to the same list, so the index given to Nth is the order of the calls. The
// three samples vary one thing each: the outside length, the added text, and the angle with a
// missing extension line.
TEST(LinearDimensionSampleTest, OutsideArrowsPreTextAndTurnedLines)
{
    Feature2dList list;
    Page::CreateLinearDimensionSample(list, gp_Pnt2d(0, 0), 10, 0, 5, 3, 7, CString(), 0);
    Page::CreateLinearDimensionSample(list, gp_Pnt2d(0, 0), 10, 0, 0, 3, 7, "%", 2);
    Page::CreateLinearDimensionSample(list, gp_Pnt2d(1, 2), 4, 90, 0, 0, 1, CString(), 0);
    ASSERT_EQ(list.GetFeatureSize(), 3);

    const auto& outside = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension, 0);
    // A fifth argument other than zero puts the arrows outside and becomes the outside length on
    // both sides. The arrows also shrink, from 1.2 to 1.1 at the same length of 10.
    EXPECT_EQ(outside.GetArrowPosition(), DimArrowOutside);
    EXPECT_DOUBLE_EQ(outside.GetArrowSize1(), 1.1);
    EXPECT_DOUBLE_EQ(outside.GetArrowSize2(), 1.1);
    EXPECT_DOUBLE_EQ(outside.GetOutsideLength1(), 5);
    EXPECT_DOUBLE_EQ(outside.GetOutsideLength2(), 5);

    const auto& withText = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension, 1);
    EXPECT_EQ(withText.GetPreAddText(), CString("%"));
    EXPECT_EQ(withText.GetVerticalPos(), DimValueBelow);
    // The height of the value is three arrow sizes; the length 10 gives arrows of 1.2 as above, so
    // 3.6 here.
    EXPECT_DOUBLE_EQ(withText.GetValueTextHeight(), 3 * 1.2);

    // Turned by 90 about (1, 2): the measured points lie 1 to the right of the line, only the
    // second extension line is there.
    const auto& turned = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension, 2);
    // The upright line runs from (1, 0) to (1, 4), and the longer extension of 1 moves the
    // measured points to x = 2. The projection angle 180 leads from them back to the line. The
    // first extension has length 0 and is therefore switched off instead of being drawn with no
    // length.
    ExpectPoint(turned.GetStartPoint(), 2, 0);
    ExpectPoint(turned.GetEndPoint(), 2, 4);
    ExpectPoint(LineMiddle(turned), 1, 2);
    EXPECT_DOUBLE_EQ(turned.GetDimensionAngle(), 90);
    EXPECT_DOUBLE_EQ(turned.GetProjectionAngle(), 180);
    EXPECT_EQ(turned.GetProjectionShow1(), 0);
    EXPECT_EQ(turned.GetProjectionShow2(), 1);
}

// A length of 0 gives no direction to measure along. The list then stays as it was, so callers
// have to expect fewer features than calls.
TEST(LinearDimensionSampleTest, ADimensionThatCannotBeMadeIsLeftOut)
{
    Feature2dList list;
    Page::CreateLinearDimensionSample(list, gp_Pnt2d(0, 0), 0, 0, 0, 1, 1, CString(), 0);
    EXPECT_EQ(list.GetFeatureSize(), 0);
}

// The radius is the distance between the two points, 10, and the extension of 10 is just as long,
// so the extension lines would run all the way to the vertex. Two plain lines take their place,
// added before the dimension.
TEST(AngularDimensionSampleTest, AnExtensionReachingTheVertexDrawsBothLegs)
{
    Feature2dList list;
    Page::CreateAngularDimensionSample(list, gp_Pnt2d(1, 1), gp_Pnt2d(11, 1), 90, ArrowFilledTriangle, ArrowOpen, 10,
        1);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeLine, FeatureTypeLine, FeatureTypeAngularDimension, FeatureTypePointMarker}));
    const auto* leg1 = Nth<Line2dFeature>(list, FeatureTypeLine, 0);
    const auto* leg2 = Nth<Line2dFeature>(list, FeatureTypeLine, 1);
    ExpectPoint(leg1->GetStartPoint(), 1, 1);
    ExpectPoint(leg1->GetEndPoint(), 11.8, 1); // R + 0.08 R
    // The second leg is the first one turned by the angle of 90 about (1, 1), so the overshoot of
    // 0.8 shows up in y.
    ExpectPoint(leg2->GetEndPoint(), 1, 11.8);
    EXPECT_EQ(leg1->GetColorNo(), 4);
    EXPECT_EQ(leg2->GetColorNo(), 4);

    const auto& d = *Nth<AngularDimension2dFeature>(list, FeatureTypeAngularDimension);
    ExpectPoint(d.GetCenterPoint(), 1, 1);
    ExpectPoint(d.GetStartPoint(), 11, 1);
    ExpectPoint(d.GetEndPoint(), 1, 11);
    EXPECT_DOUBLE_EQ(d.GetRadius(), 10);
    EXPECT_DOUBLE_EQ(d.GetArrowSize1(), 0.8);
    EXPECT_EQ(d.GetArrowType1(), ArrowFilledTriangle);
    EXPECT_EQ(d.GetArrowType2(), ArrowOpen);
    // The dimension's own extension lines are off because the two legs already lie there.
    EXPECT_EQ(d.GetProjectionShow1(), 0);
    EXPECT_EQ(d.GetProjectionShow2(), 0);
    EXPECT_EQ(d.GetColorNo(), 4);

    const auto& dot = *Nth<PointMarker2dFeature>(list, FeatureTypePointMarker);
    EXPECT_EQ(dot.GetPointMarkerType(), PointMarkerDot);
    // The last argument is the size of the dot at the vertex; with 0, as in the next test, no
    // marker is added.
    EXPECT_DOUBLE_EQ(dot.GetSize(), 1.0);
    ExpectPoint(dot.GetPoint(), 1, 1);
    EXPECT_EQ(dot.GetColorNo(), 4);
}

// The extension of 4 is taken off the radius of 10, so the first measured point moves from (0, 10)
// to (0, 6). The second is that point turned by 90 about the vertex, (-6, 0).
TEST(AngularDimensionSampleTest, AShorterExtensionMeasuresFromThePointMovedTowardsTheVertex)
{
    Feature2dList list;
    Page::CreateAngularDimensionSample(list, gp_Pnt2d(0, 0), gp_Pnt2d(0, 10), 90, ArrowFilledTriangle, ArrowNone, 4, 0);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeAngularDimension}));
    const auto& d = *Nth<AngularDimension2dFeature>(list, FeatureTypeAngularDimension);
    ExpectPoint(d.GetStartPoint(), 0, 6);
    ExpectPoint(d.GetEndPoint(), -6, 0);
    // The arc keeps the radius of the given point although the measured points lie at 6; the
    // extension lines bridge the 4 between them and go 0.08 * 10 = 0.8 past the arc.
    EXPECT_DOUBLE_EQ(d.GetRadius(), 10);
    EXPECT_EQ(d.GetProjectionShow1(), 1);
    EXPECT_EQ(d.GetProjectionShow2(), 1);
    EXPECT_DOUBLE_EQ(d.GetProjectionExtension1(), 0.8);
}

// The caller gives the arrow type and the colour of the lead; the arrow size, the length of the
// lead and the place of the measure all follow from the type. The table holds one row for each
// type tested.
TEST(ArrowSampleTest, TheLeadAndTheMeasureOfItsArrowSize)
{
    // For the slanted marks the measure is turned by -45 degrees about the arrow's tip. The point
    // (1.5, 1.25) becomes about (1.945, -0.177), and the angle 270 becomes 225.
    const gp_Pnt2d slanted = gp_Pnt2d(1.5, 1.25).Rotated(gp_Pnt2d(0, 0), GeometryTool::DegreeToRadian(315));
    const struct {
        ArrowType type;
        double size;
        double lead;
        gp_Pnt2d mid;
        double angle;
    } cases[] = {
        {ArrowClosedTriangle, 1.0, 4.2, gp_Pnt2d(0.5, 0), 270},
        {ArrowFilledTriangle, 1.0, 4.2, gp_Pnt2d(0.5, 0), 270},
        {ArrowOpen, 1.0, 4.2, gp_Pnt2d(0.5, 0), 270},
        {ArrowClosedTriangleUncut, 1.0, 4.2, gp_Pnt2d(0.5, 0), 270},
        {ArrowIntegral, 2.5, 5.0, slanted, 225},
        {ArrowSlash, 2.5, 5.0, slanted, 225},
        {ArrowSquare, 2.5, 5.0, gp_Pnt2d(3, 0), 270},
        {ArrowNone, 2.5, 5.0, gp_Pnt2d(3, 0), 270},
        {ArrowFilledCircle, 2.5, 5.0, gp_Pnt2d(3, 0), 270},
    };
    for (const auto& c : cases) {
        // The type is added to the failure messages, since the checks below are the same lines for
        // each row.
        SCOPED_TRACE(static_cast<int>(c.type));
        Feature2dList list;
        Page::CreateArrowSample(list, c.type, 7);
        ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeLead, FeatureTypeLinearDimension}));
        const auto& lead = *Nth<Lead2dFeature>(list, FeatureTypeLead);
        ASSERT_EQ(lead.GetPointSize(), 2);
        ExpectPoint(lead.GetPoint(0), 0, 0);
        // The tip lies at the origin and the lead runs to the left, which leaves the right side
        // free for the measure.
        ExpectPoint(lead.GetPoint(1), -c.lead, 0);
        EXPECT_EQ(lead.GetArrowType(), c.type);
        EXPECT_DOUBLE_EQ(lead.GetArrowSize(), c.size);
        EXPECT_EQ(lead.GetColorNo(), 7);

        const auto& measure = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
        ExpectPoint(LineMiddle(measure), c.mid.X(), c.mid.Y());
        // The measure's line is as long as the arrow size, so the number shown in the preview is
        // the size itself. Its own arrows follow the usual 0.12 of the length: 0.3 for a size of
        // 2.5. Its colour stays 4 whatever colour the lead gets.
        EXPECT_NEAR(LineLength(measure), c.size, kEps);
        EXPECT_DOUBLE_EQ(measure.GetDimensionAngle(), c.angle);
        EXPECT_DOUBLE_EQ(measure.GetProjectionLength(), 1.0);
        EXPECT_DOUBLE_EQ(measure.GetArrowSize1(), 0.12 * c.size);
        EXPECT_EQ(measure.GetColorNo(), 4);
    }
}

// Holds the setting and the list that the text samples work on. The height of 2.0 is the base of
// the expected values below: offsets are written as a fraction times 2.0, and the bottom left
// alignment makes the text's own point the corner of its box.
class TextSampleTest : public ::testing::Test {
protected:
    TextSampleTest()
    {
        setting.SetTextHeight(2.0);
        setting.SetLocateOrigin(LocateBottomLeft);
    }
    // The sample's text and its box.
    const Text2dFeature& SampleText() const
    {
        const auto* text = Nth<Text2dFeature>(list, FeatureTypeText);
        EXPECT_NE(text, nullptr);
        return *text;
    }
    // Measures the text that the sample really made, so the expectations follow from its box and
    // not from fixed character widths. It returns the size through references because ASSERT needs
    // a void function.
    void TextBox(double& width, double& height) const
    {
        ASSERT_TRUE(DrawingManager::GetTextSize(&SampleText(), width, height, nullptr));
    }

    // Declared first, so it is built before the setting and the list and outlives both.
    FixedTextMeasurer measurer;
    TextSetting setting;
    Feature2dList list;
};

// The setting is changed by the call, not just read: the slant goes from -12 to 30, and the width
// ratio and the outline are reset so that they cannot distort the angle being shown.
TEST_F(TextSampleTest, TheSlantSampleAlwaysShowsThirtyDegreesAtFullWidth)
{
    setting.SetSlant(-12);
    setting.SetTextWidthRatio(2.5);
    setting.SetOutLine(1);
    Page::CreateTextSample(list, setting, gp_Pnt2d(50, 50), 0, Page::SampleSlant, CString(), 0);
    EXPECT_DOUBLE_EQ(setting.GetSlant(), 30);
    EXPECT_DOUBLE_EQ(setting.GetTextWidthRatio(), 1.0);
    EXPECT_EQ(setting.GetOutLine(), 0);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeText, FeatureTypeLine, FeatureTypeLine, FeatureTypeAngularDimension}));
    EXPECT_EQ(SampleText().GetText(), CString("A")); // the first character only
    EXPECT_DOUBLE_EQ(SampleText().GetSlant(), 30);
    EXPECT_DOUBLE_EQ(SampleText().GetWidthRatio(), 1.0);

    // The second leg stands upright at the bottom centre of the character.
    double w = 0, h = 0;
    TextBox(w, h);
    const auto* upright = Nth<Line2dFeature>(list, FeatureTypeLine, 1);
    // The given point (50, 50) plays no part here: a measured sample puts the corner of its box at
    // the origin. The same holds for the alignment sample, which is given (40, 40).
    ExpectPoint(upright->GetStartPoint(), w / 2, 0);
    EXPECT_NEAR(upright->GetEndPoint().X(), w / 2, kEps);
    EXPECT_GT(upright->GetEndPoint().Y(), h);
}

// The measured property is overwritten with the value the picture shows, here 0.5 by 1.3.
TEST_F(TextSampleTest, TheWidthSampleShowsOnePointThreeAndThePercentMeasure)
{
    setting.SetTextWidthRatio(0.5);
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleWidthRatio, CString(), 0);
    EXPECT_DOUBLE_EQ(setting.GetTextWidthRatio(), 1.3);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeText, FeatureTypeLinearDimension}));
    double w = 0, h = 0;
    TextBox(w, h);
    const auto& measure = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    EXPECT_EQ(measure.GetPreAddText(), CString("%"));
    EXPECT_EQ(measure.GetVerticalPos(), DimValueBelow);
    EXPECT_EQ(measure.GetProjectionShow1(), 0);
    EXPECT_EQ(measure.GetProjectionShow2(), 0);
    // The measured span is 0.7 of the box width after a fifth of the text height, 0.4, has been
    // added to it. It is centred on the bottom edge.
    EXPECT_NEAR(LineLength(measure), 0.7 * (w + 0.2 * 2.0), kEps);
    ExpectPoint(LineMiddle(measure), w / 2, 0);
}

TEST_F(TextSampleTest, TheAlignmentSampleFramesTheBoxAndMarksTheAnchorOnIt)
{
    const struct {
        LocateAlignment alignment;
        double fx, fy; // the anchor's place in the box, as fractions of its width and height
    } cases[] = {
        {LocateBottomLeft, 0, 0},
        {LocateMiddleCenter, 0.5, 0.5},
        {LocateTopRight, 1, 1},
        {LocateTopCenter, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // The fixture's list is shared by all rows; without this the features of the row before
        // would still be in front.
        list.RemoveAllFeatures();
        setting.SetLocateOrigin(c.alignment);
        setting.SetSlant(20);
        const double width = Page::CreateTextSample(list, setting, gp_Pnt2d(40, 40), 0, Page::SampleAlignment,
            CString(), 0);
        EXPECT_DOUBLE_EQ(setting.GetSlant(), 20); // not a measured property here
        ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypePolyline, FeatureTypeText, FeatureTypePointMarker}));
        EXPECT_EQ(SampleText().GetText(), CString("ABC"));
        double w = 0, h = 0;
        TextBox(w, h);
        EXPECT_DOUBLE_EQ(width, w);

        const auto& frame = *Nth<Polyline2dFeature>(list, FeatureTypePolyline);
        EXPECT_EQ(frame.GetColorNo(), 15);
        EXPECT_EQ(frame.GetLineTypeNo(), 1);
        // The fifth point repeats the first to close the frame. Polyline points are numbered from
        // 1, while the points of the lead in the arrow test are numbered from 0.
        ASSERT_EQ(frame.GetPointSize(), 5);
        ExpectPoint(frame.GetPoint(1), 0, 0);
        ExpectPoint(frame.GetPoint(2), 0, h);
        ExpectPoint(frame.GetPoint(3), w, h);
        ExpectPoint(frame.GetPoint(4), w, 0);
        ExpectPoint(frame.GetPoint(5), 0, 0);

        // The box stays at the origin for each alignment and the text's point moves instead. For
        // the top centre it is (w / 2, h), and the marker has to lie on the same spot.
        ExpectPoint(SampleText().GetPoint(), c.fx * w, c.fy * h);
        const auto& marker = *Nth<PointMarker2dFeature>(list, FeatureTypePointMarker);
        EXPECT_EQ(marker.GetPointMarkerType(), PointMarkerFilledCircle);
        EXPECT_DOUBLE_EQ(marker.GetSize(), 0.2 * 2.0);
        EXPECT_EQ(marker.GetColorNo(), 4);
        ExpectPoint(marker.GetPoint(), c.fx * w, c.fy * h);
    }
}

// The last argument asks for the white frame, which comes first in the list, ahead of the text. It
// leaves a margin of 0.12 * 2.0 = 0.24 on each side of the box, so its corners lie at (-0.24,
// -0.24) and (w + 0.24, h + 0.24).
TEST_F(TextSampleTest, TheWhiteFrameWidensThePictureOutsideTheBox)
{
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleTextHeight, CString(), 1);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypePolyline, FeatureTypeText, FeatureTypeLinearDimension}));
    double w = 0, h = 0;
    TextBox(w, h);
    const auto& white = *Nth<Polyline2dFeature>(list, FeatureTypePolyline);
    EXPECT_EQ(white.GetColorNo(), 8);
    const double m = 0.12 * 2.0;
    ExpectPoint(white.GetPoint(1), -m, -m);
    ExpectPoint(white.GetPoint(3), w + m, h + m);

    // The height measure beside the box: the span from near the top down to near the foot.
    const auto& measure = *Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    EXPECT_NEAR(LineLength(measure), h - 0.18 * 2.0, kEps);
    EXPECT_DOUBLE_EQ(measure.GetDimensionAngle(), 270);
    EXPECT_NEAR(LineMiddle(measure).X(), w + 0.24 * 2.0, kEps);
}

// Both spacings are set to half the text height, 1.0, and the dimension's line has exactly that
// length. Between characters it runs along the line of text, between lines it runs upright to the
// left of the box.
TEST_F(TextSampleTest, SpacingSamplesSetHalfTheHeightAndMeasureIt)
{
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleSpace, CString(), 0);
    EXPECT_DOUBLE_EQ(setting.GetSpace(), 1.0);
    EXPECT_EQ(SampleText().GetText(), CString("ABC"));
    const auto* space = Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    ASSERT_NE(space, nullptr);
    EXPECT_NEAR(LineLength(*space), 1.0, kEps);
    EXPECT_DOUBLE_EQ(space->GetDimensionAngle(), 180);

    list.RemoveAllFeatures();
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleLineSpace, CString(), 0);
    EXPECT_DOUBLE_EQ(setting.GetLineSpace(), 1.0);
    EXPECT_EQ(SampleText().GetText(), CString("ABC\r\nDEF"));
    const auto* lines = Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    ASSERT_NE(lines, nullptr);
    EXPECT_NEAR(LineLength(*lines), 1.0, kEps);
    EXPECT_DOUBLE_EQ(lines->GetDimensionAngle(), 90);
    EXPECT_NEAR(LineMiddle(*lines).X(), -0.2 * 2.0, kEps);
}

// The sample text depends on the orientation as well as on the kind: three characters without a
// kind, one for the height. The measure of the height also turns, from 270 beside horizontal text
// to 180 here.
TEST_F(TextSampleTest, VerticalWritingUsesFullWidthCharacters)
{
    setting.SetOrientType(TextOrientVertical);
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleNone, CString(), 0);
    EXPECT_EQ(SampleText().GetText(), CStringFromUtf8("ＡＢＣ"));

    list.RemoveAllFeatures();
    Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleTextHeight, CString(), 0);
    EXPECT_EQ(SampleText().GetText(), CStringFromUtf8("Ａ"));
    const auto* measure = Nth<LinearDimension2dFeature>(list, FeatureTypeLinearDimension);
    ASSERT_NE(measure, nullptr);
    EXPECT_DOUBLE_EQ(measure->GetDimensionAngle(), 180);
}

// Without a kind the text keeps the given point and nothing is measured. The angle is brought into
// one full turn, 370 - 360 = 10.
TEST_F(TextSampleTest, WithoutAKindTheTextTakesTheAngleAndTheGivenText)
{
    const double width = Page::CreateTextSample(list, setting, gp_Pnt2d(3, 4), 370, Page::SampleNone,
        CStringFromUtf8("図面"), 0);
    ASSERT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeText}));
    EXPECT_EQ(SampleText().GetText(), CStringFromUtf8("図面"));
    ExpectPoint(SampleText().GetPoint(), 3, 4);
    EXPECT_NEAR(SampleText().GetAngle(), 10, kEps);
    EXPECT_DOUBLE_EQ(width, 2 * 2.0); // two full-width characters of height 2
}

TEST_F(TextSampleTest, AFeatureThatCannotBeMadeIsLeftOutAndTheRestStays)
{
    // A face without a font: the text has no box, so there is no frame to draw, but the text and
    // the anchor mark are still there.
    setting.SetFontName(FixedTextMeasurer::kUnmeasurableFace);
    // Both the alignment frame and the white frame are asked for here; each needs the box, so
    // neither is added. The returned width is 0.
    const double width = Page::CreateTextSample(list, setting, gp_Pnt2d(0, 0), 0, Page::SampleAlignment, CString(), 1);
    EXPECT_EQ(width, 0.0);
    EXPECT_EQ(Types(list), std::vector<FeatureType>({FeatureTypeText, FeatureTypePointMarker}));
}

} // namespace
