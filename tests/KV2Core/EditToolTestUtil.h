/*
 * Makes arcs for the edit tool tests and checks the features those tools return. The Expect
 * functions take a base pointer, assert that it is not null and has the right type code, and only
 * then cast and compare the geometry, using Near for points and AngleDifference for angles.
 * Attributed and SameCommonPart belong together: one marks a source feature, the other tests
 * whether a result took over the marks.
 */
#pragma once

// Fixtures and checks of the fillet, chamfer, offset and length adjustment tests.

#include "RegionTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Feature2dBase.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace edittest {

using regiontest::Circle;
using regiontest::Line;
using regiontest::Polyline;

using FeaturePtr = std::unique_ptr<Feature2dBase>;

inline Arc2dFeature Arc(double x, double y, double r, double start, double end,
    ArcDirection direction = ArcDirectionCounterClockwise)
{
    Arc2dFeature arc = regiontest::Arc(x, y, r, start, end);
    arc.SetDirection(direction);
    return arc;
}

inline EllipseArc2dFeature EllipseArc(double major, double minor, double start, double end)
{
    EllipseArc2dFeature arc;
    arc.SetRadius(major, minor);
    arc.SetStartEndAngle(start, end);
    return arc;
}

// Gives the feature a common part that differs from a new feature's in every field.
template <class T>
T Attributed(T feature)
{
    // The values differ from each other as well, so two fields that were mixed up in a copy would
    // show. The feature comes in by value, and the caller's object is not changed.
    feature.SetFeatureNo(17);
    feature.SetColorNo(5);
    feature.SetLineTypeNo(3);
    feature.SetLineWidthNo(2);
    feature.SetLayerID(7);
    return feature;
}

inline ::testing::AssertionResult SameCommonPart(const Feature2dBase* result,
    const Feature2dBase* source)
{
    // A missing result becomes a failure message instead of a null access. The source gets no such
    // check and must not be null.
    if (!result)
        return ::testing::AssertionFailure() << "no feature";
    if (result->GetFeatureNo() == source->GetFeatureNo() &&
        result->GetColorNo() == source->GetColorNo() &&
        result->GetLineTypeNo() == source->GetLineTypeNo() &&
        result->GetLineWidthNo() == source->GetLineWidthNo() &&
        result->GetLayerID() == source->GetLayerID())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the common part differs";
}

inline ::testing::AssertionResult Near(const gp_Pnt2d& actual, const gp_Pnt2d& expected,
    double tolerance)
{
    // A NaN coordinate makes the comparison false, so it counts as a failure.
    if (actual.Distance(expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.X() << ", " << actual.Y()
                                         << ") is not within " << tolerance << " of ("
                                         << expected.X() << ", " << expected.Y() << ")";
}

inline void ExpectLine(const Feature2dBase* feature, const gp_Pnt2d& start, const gp_Pnt2d& end,
    double tolerance = 1e-7)
{
    ASSERT_NE(feature, nullptr);
    // The static_cast below relies on this check. A failed ASSERT leaves just this function; the
    // calling test goes on.
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeLine);
    const auto* line = static_cast<const Line2dFeature*>(feature);
    EXPECT_TRUE(Near(line->GetStartPoint(), start, tolerance)) << "start";
    EXPECT_TRUE(Near(line->GetEndPoint(), end, tolerance)) << "end";
}

// The difference of two angles in degrees, brought into (-180, 180].
inline double AngleDifference(double a, double b)
{
    // fmod keeps the sign, so d lies between -360 and 360 and one correction is enough. For a = 10
    // and b = 350 it gives -340, which becomes 20; a difference of -180 becomes 180.
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

inline void ExpectArc(const Feature2dBase* feature, const gp_Pnt2d& centre, double radius,
    double start, double end, ArcDirection direction, double tolerance = 1e-7)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypeArc);
    const auto* arc = static_cast<const Arc2dFeature*>(feature);
    EXPECT_TRUE(Near(arc->GetCenterPoint(), centre, tolerance)) << "centre";
    EXPECT_NEAR(arc->GetRadius(), radius, tolerance);
    // Comparing the difference with 0 lets 0 and 360 degrees pass as equal. The angle limit is
    // fixed and does not follow the tolerance argument.
    EXPECT_NEAR(AngleDifference(arc->GetStartAngle(), start), 0.0, 1e-6) << "start angle";
    EXPECT_NEAR(AngleDifference(arc->GetEndAngle(), end), 0.0, 1e-6) << "end angle";
    EXPECT_EQ(arc->GetDirection(), direction);
}

inline void ExpectPolyline(const Feature2dBase* feature, std::initializer_list<gp_Pnt2d> points,
    double tolerance = 1e-7)
{
    ASSERT_NE(feature, nullptr);
    ASSERT_EQ(feature->GetFeatureType(), FeatureTypePolyline);
    const TColgp_SequenceOfPnt2d& vertices =
        static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
    // Must hold before the loop: it keeps i within the sequence, whose index starts at 1. The
    // vertices are compared in order, so a reversed polyline fails.
    ASSERT_EQ(vertices.Length(), static_cast<int>(points.size()));
    int i = 1;
    for (const gp_Pnt2d& p : points) {
        EXPECT_TRUE(Near(vertices.Value(i), p, tolerance)) << "vertex " << i;
        ++i;
    }
}

// A fillet or chamfer tool that holds no result; `made` reads its arc or chamfer line.
template <class Tool>
void ExpectNoResults(const Tool& tool, Feature2dBase* (Tool::*made)() const)
{
    // The getter is passed as a member pointer because its name depends on the tool, while the two
    // trimmed features are read under the same names.
    EXPECT_EQ((tool.*made)(), nullptr);
    EXPECT_EQ(tool.GetTrimmedFeature1(), nullptr);
    EXPECT_EQ(tool.GetTrimmedFeature2(), nullptr);
}

} // namespace edittest
