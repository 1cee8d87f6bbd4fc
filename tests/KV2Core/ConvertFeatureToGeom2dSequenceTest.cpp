/*
 * Checks the form of Convert that appends a feature's geometry to the caller's sequence and
 * returns the sequence's length afterwards, not the number of items added. The sequences are
 * filled beforehand where that difference matters. Features without curves of their own leave the
 * sequence as it was.
 */
#include "ConvertFeatureToGeom2d.h"

#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <Geom2d_CartesianPoint.hxx>
#include <gtest/gtest.h>

#include <memory>

using namespace grouptest;

namespace {

// Builds a sequence with a known number of placeholder points; a count of 0 gives an empty but
// non-null sequence.
Handle(TColGeom2d_HSequenceOfGeometry) SequenceOf(int count)
{
    Handle(TColGeom2d_HSequenceOfGeometry) sequence = new TColGeom2d_HSequenceOfGeometry;
    for (int i = 0; i < count; ++i)
        sequence->Append(new Geom2d_CartesianPoint(i, 0));
    return sequence;
}

TEST(ConvertFeatureToGeom2dSequenceTest, ReturnsTheTotalLength)
{
    Handle(TColGeom2d_HSequenceOfGeometry) sequence = SequenceOf(4);
    Line2dFeature line = Line(0, 0, 1, 0);
    // Four items were there already, so one added segment returns 5, at 1-based position 5.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&line, sequence), 5);
    EXPECT_FALSE(Handle(Geom2d_TrimmedCurve)::DownCast(sequence->Value(5)).IsNull());
    Circle2dFeature circle = Circle(0, 0, 1);
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&circle, sequence), 6);
    // A null feature adds nothing and still returns the length, while a null sequence gives 0.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(nullptr, sequence), 6);
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&line, Handle(TColGeom2d_HSequenceOfGeometry)()), 0);
}

TEST(ConvertFeatureToGeom2dSequenceTest, PolylineGivesItsSegments)
{
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(2, 0));
    points.Append(gp_Pnt2d(2, 3));
    Polyline2dFeature polyline;
    ASSERT_EQ(polyline.SetPointArray(points), 1);
    Handle(TColGeom2d_HSequenceOfGeometry) sequence = SequenceOf(0);
    // Three vertices give two separate segments here, whereas the single-geometry Convert joins a
    // polyline into one B-spline.
    EXPECT_EQ(ConvertFeatureToGeom2d::Convert(&polyline, sequence), 2);
    for (int i = 1; i <= 2; ++i) {
        Handle(Geom2d_TrimmedCurve) segment = Handle(Geom2d_TrimmedCurve)::DownCast(sequence->Value(i));
        ASSERT_FALSE(segment.IsNull());
        EXPECT_TRUE(segment->StartPoint().IsEqual(points.Value(i), 1e-12));
        EXPECT_TRUE(segment->EndPoint().IsEqual(points.Value(i + 1), 1e-12));
    }
}

TEST(ConvertFeatureToGeom2dSequenceTest, FeaturesWithoutCurvesAddNothing)
{
    Text2dFeature text;
    text.SetText("abc");
    Hatch2dFeature hatch;
    Circle2dFeature circle = Circle(0, 0, 1);
    hatch.GetOuterRegion().AddFeature(&circle);
    Line2dFeature line = Line(0, 0, 1, 0);
    DrawGroup2dFeature group = Group("g", {&line});
    DrawComponent2dFeature component = Component(0);
    Image2dFeature image;
    // The hatch, whose outer region holds a circle, and the group, which holds a line, are not
    // expanded into their members. Starting from 3 tells "nothing added" apart from the 0 of a
    // null sequence.
    for (const Feature2dBase* feature : std::initializer_list<const Feature2dBase*>{&text, &hatch, &group, &component, &image}) {
        Handle(TColGeom2d_HSequenceOfGeometry) sequence = SequenceOf(3);
        EXPECT_EQ(ConvertFeatureToGeom2d::Convert(feature, sequence), 3) << feature->GetFeatureType();
    }
}

} // namespace
