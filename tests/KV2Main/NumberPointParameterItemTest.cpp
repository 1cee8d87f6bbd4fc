// Numbers, scales, points and point sequences: bounds, tolerances and defaults.
#include "DoubleParameterItem.h"
#include "IntegerParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DoubleParameterItem, ComparesValuesExactly)
{
    DoubleParameterItem sum;
    DoubleParameterItem third;
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, so it differs from 0.3. Number items
    // have no tolerance, unlike the points below.
    sum.SetValue(0.1 + 0.2);
    third.SetValue(0.3);
    EXPECT_EQ(sum.IsEqual(&third), 0);
    third.SetValue(0.1 + 0.2);
    EXPECT_EQ(sum.IsEqual(&third), 1);
    // A NaN value equals nothing, itself included.
    sum.SetValue(std::numeric_limits<double>::quiet_NaN());
    // This also rules out a shortcut that calls an item equal to itself without comparing the
    // values.
    EXPECT_EQ(sum.IsEqual(&sum), 0);
}

TEST(DoubleParameterItem, GetValueLeavesTheOutputOfAnEmptyItem)
{
    LengthParameterItem length;
    // The 9.0 is a marker: a return of 0 must leave the caller's variable as it was.
    double value = 9.0;
    EXPECT_EQ(length.GetValue(value), 0);
    EXPECT_EQ(value, 9.0);
    length.SetValue(2.5);
    EXPECT_EQ(length.GetValue(value), 1);
    EXPECT_EQ(value, 2.5);
}

TEST(DoubleParameterItem, ClearOfANonClearableItemKeepsTheValue)
{
    DoubleParameterItem number;
    number.SetValue(4.0);
    number.SetClearable(0);
    // For a number item, a refused Clear changes nothing. A point sequence behaves differently;
    // see its own test below.
    EXPECT_EQ(number.Clear(), 0);
    double value = 0.0;
    EXPECT_EQ(number.GetValue(value), 1);
    EXPECT_EQ(value, 4.0);
}

TEST(DoubleParameterItem, DefaultsApplyOnlyWhenSet)
{
    AngleParameterItem angle;
    // With no default set, ApplyDefault does nothing and the item stays empty.
    angle.ApplyDefault();
    EXPECT_EQ(angle.IsEmpty(), 1);
    EXPECT_EQ(angle.SetDefaultAngle(30.0), 1);
    EXPECT_EQ(angle.HasNoDefault(), 0);
    angle.ApplyDefault();
    double value = 0.0;
    EXPECT_EQ(angle.GetValue(value), 1);
    EXPECT_EQ(value, 30.0);
    // Both the value and the default have to go. With the value left in, the last check could not
    // tell whether ApplyDefault had brought anything back.
    angle.Clear();
    angle.ClearDefault();
    EXPECT_EQ(angle.HasNoDefault(), 1);
    angle.ApplyDefault();
    EXPECT_EQ(angle.IsEmpty(), 1);

    IntegerParameterItem integer;
    integer.SetDefaultValue(-3);
    integer.ApplyDefault();
    int count = 0;
    EXPECT_EQ(integer.GetValue(count), 1);
    EXPECT_EQ(count, -3);
}

TEST(ScaleParameterItem, SetScaleKeepsBothFactorsWithinBounds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double factor;
        int accepted;
    };
    // The size of a factor, whatever its sign, must be at least 1e-7 and below 1e15: 1e-7 passes
    // and 9.99e-8 does not, 9.99e14 passes and 1e15 does not. NaN and infinity are refused.
    const Case cases[] = {
        {0.0, 0},
        {1e-8, 0},
        {9.99e-8, 0},
        {1e15, 0},
        {-1e15, 0},
        {nan, 0},
        {inf, 0},
        {1e-7, 1},
        {-1e-7, 1},
        {9.99e14, 1},
        {-2.0, 1},
    };
    for (const Case& c : cases) {
        // Each factor is tried as x and as y beside a valid 1.0, so one bad factor is enough to
        // refuse the pair in either position.
        for (int position = 0; position < 2; ++position) {
            const double x = position == 0 ? c.factor : 1.0;
            const double y = position == 0 ? 1.0 : c.factor;
            ScaleParameterItem scale;
            // The pair 3 and 4 shows that a refusal keeps both old factors; the valid 1.0 must not
            // be stored alone.
            scale.SetScale(3.0, 4.0);
            EXPECT_EQ(scale.SetScale(x, y), c.accepted) << x << ", " << y;
            double gotX = 0.0;
            double gotY = 0.0;
            ASSERT_EQ(scale.GetScale(gotX, gotY), 1);
            EXPECT_EQ(gotX, c.accepted ? x : 3.0);
            EXPECT_EQ(gotY, c.accepted ? y : 4.0);
            // Defaults pass the same bounds when they are set, and a refused one leaves the item
            // without a default.
            ScaleParameterItem fresh;
            EXPECT_EQ(fresh.SetDefaultScale(x, y), c.accepted);
            EXPECT_EQ(fresh.HasNoDefault(), c.accepted ? 0 : 1);
        }
    }
}

// A filled scale holding a pair that SetScale refuses: only a subclass can make one.
struct RawScale : ScaleParameterItem {
    RawScale(double x, double y)
    {
        // The fields are written directly, past the bounds check of SetScale. m_empty has to be
        // reset by hand, or the item would still count as empty.
        m_x = x;
        m_y = y;
        m_empty = 0;
    }
};

TEST(ScaleParameterItem, SetValueFromRefusesAPairOutOfBounds)
{
    ScaleParameterItem target;
    target.SetScale(2.0, 3.0);
    // The sources break the bounds in x only, in y only and in both. SetValueFrom has to check the
    // pair itself, as a filled source does not vouch for its factors.
    for (const RawScale& source : {RawScale(0.0, 1.0), RawScale(1.0, 1e15), RawScale(1e-8, 1e-8)}) {
        EXPECT_EQ(target.SetValueFrom(&source), 0);
        double x = 0.0;
        double y = 0.0;
        ASSERT_EQ(target.GetScale(x, y), 1);
        EXPECT_EQ(x, 2.0);
        EXPECT_EQ(y, 3.0);
    }
    // The counterpart: the same subclass with a valid pair is accepted, so the refusals above come
    // from the factors and not from the class.
    const RawScale good(-4.0, 0.5);
    EXPECT_EQ(target.SetValueFrom(&good), 1);
    EXPECT_EQ(target.IsEqual(&good), 1);
}

TEST(ScaleParameterItem, DefaultPairAppliesThroughSetScale)
{
    ScaleParameterItem scale;
    // The factors differ, so a swap of x and y on the way through the default would show.
    ASSERT_EQ(scale.SetDefaultScale(1.0, 50.0), 1);
    scale.ApplyDefault();
    double x = 0.0;
    double y = 0.0;
    ASSERT_EQ(scale.GetScale(x, y), 1);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 50.0);
}

TEST(PointParameterItem, PointsWithinTheToleranceAreEqual)
{
    PointParameterItem a;
    PointParameterItem b;
    a.SetPoint(gp_Pnt2d(10, 10));
    // The offset (3e-8, 4e-8) is a distance of 5e-8, within the tolerance; the 2e-7 below is
    // outside it.
    b.SetPoint(gp_Pnt2d(10 + 3e-8, 10 + 4e-8));
    EXPECT_EQ(a.IsEqual(&b), 1);
    b.SetPoint(gp_Pnt2d(10, 10 + 2e-7));
    EXPECT_EQ(a.IsEqual(&b), 0);
}

TEST(PointParameterItem, SetValueFromLeavesThePointerInputFlag)
{
    PointParameterItem source;
    source.SetPoint(gp_Pnt2d(1, 2));
    source.SetPointerInput(0);
    PointParameterItem target;
    // SetValueFrom takes the coordinates only: the target keeps its pointer input flag at 1
    // although the source has 0. CopyFrom, further down, takes the flag too.
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    EXPECT_EQ(target.IsPointerInput(), 1);
    gp_Pnt2d point;
    ASSERT_EQ(target.GetPoint(point), 1);
    EXPECT_EQ(point.X(), 1.0);
    EXPECT_EQ(point.Y(), 2.0);
    PointParameterItem copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.IsPointerInput(), 0);
}

// Lets the tests write points in braces. The sequence counts from 1, as Open CASCADE sequences do,
// while GetPoint of the item counts from 0.
TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d sequence;
    for (const gp_Pnt2d& p : points)
        sequence.Append(p);
    return sequence;
}

TEST(PointArrayParameterItem, AddPointRefusesAPointAtTheLastOne)
{
    PointArrayParameterItem points;
    EXPECT_EQ(points.AddPoint(gp_Pnt2d(0, 0)), 1);
    EXPECT_EQ(points.AddPoint(gp_Pnt2d(0, 0)), 0);
    // A distance of exactly 1e-7 still counts as the same point, 2e-7 does not. Only the last
    // point is compared, so (0, 0) is accepted again once (2e-7, 0) follows it: three of the five
    // calls add a point.
    EXPECT_EQ(points.AddPoint(gp_Pnt2d(1e-7, 0)), 0);
    EXPECT_EQ(points.AddPoint(gp_Pnt2d(2e-7, 0)), 1);
    EXPECT_EQ(points.AddPoint(gp_Pnt2d(0, 0)), 1);
    EXPECT_EQ(points.GetPointCount(), 3);
}

TEST(PointArrayParameterItem, SetPointsRefusesEqualNeighboursOnly)
{
    PointArrayParameterItem points;
    points.AddPoint(gp_Pnt2d(9, 9));
    // One equal pair of neighbours refuses the whole list, and the earlier point (9, 9) stays. In
    // the next list the first and last points are equal but not neighbours, so a closed outline is
    // accepted.
    EXPECT_EQ(points.SetPoints(Points({{0, 0}, {1, 0}, {1, 0}})), 0);
    EXPECT_EQ(points.GetPointCount(), 1);
    EXPECT_EQ(points.SetPoints(Points({{0, 0}, {1, 0}, {0, 0}})), 1);
    EXPECT_EQ(points.GetPointCount(), 3);
    gp_Pnt2d last;
    ASSERT_EQ(points.GetLastPoint(last), 1);
    EXPECT_EQ(last.X(), 0.0);
}

TEST(PointArrayParameterItem, ReadsPointsByIndex)
{
    PointArrayParameterItem points;
    gp_Pnt2d point(7, 7);
    EXPECT_EQ(points.GetPoint(0, point), 0);
    // The one point in out shows that GetPoints on an empty item returns 0 without clearing the
    // caller's sequence.
    TColgp_SequenceOfPnt2d out = Points({{5, 5}});
    EXPECT_EQ(points.GetPoints(out), 0);
    EXPECT_EQ(out.Length(), 1);
    points.SetPoints(Points({{0, 0}, {1, 2}}));
    EXPECT_EQ(points.GetPoint(1, point), 1);
    EXPECT_EQ(point.Y(), 2.0);
    // Valid indexes run from 0 to the count less one, here 0 and 1; 2 and -1 return 0.
    EXPECT_EQ(points.GetPoint(2, point), 0);
    EXPECT_EQ(points.GetPoint(-1, point), 0);
    ASSERT_EQ(points.GetPoints(out), 1);
    // The output is replaced, not extended: its former point is gone, so the length is 2 and not
    // 3.
    EXPECT_EQ(out.Length(), 2);
}

TEST(PointArrayParameterItem, RemoveLastPointEmptiesAtTheEnd)
{
    PointArrayParameterItem points;
    EXPECT_EQ(points.RemoveLastPoint(), 0);
    points.AddPoint(gp_Pnt2d(1, 1));
    // Taking away the only point makes the item empty, so a further call has nothing to remove and
    // returns 0.
    EXPECT_EQ(points.RemoveLastPoint(), 1);
    EXPECT_EQ(points.IsEmpty(), 1);
    EXPECT_EQ(points.RemoveLastPoint(), 0);
}

TEST(PointArrayParameterItem, ClearOfANonClearableSequenceDropsThePointsOnly)
{
    PointArrayParameterItem points;
    points.SetPoints(Points({{0, 0}, {1, 1}}));
    points.SetFinished(1);
    points.SetClearable(0);
    // Clear returns 1 here and drops the points and the finished flag, but IsEmpty stays 0. A
    // filled sequence can thus have no points, and GetLastPoint then returns 0.
    EXPECT_EQ(points.Clear(), 1);
    EXPECT_EQ(points.GetPointCount(), 0);
    EXPECT_EQ(points.IsFinished(), 0);
    EXPECT_EQ(points.IsEmpty(), 0);
    gp_Pnt2d last;
    EXPECT_EQ(points.GetLastPoint(last), 0);
}

// A finished sequence with two equal neighbours, which SetPoints refuses.
struct RawPoints : PointArrayParameterItem {
    RawPoints()
    {
        m_points.Append(gp_Pnt2d(0, 0));
        m_points.Append(gp_Pnt2d(0, 0));
        // The flag is set so that the test can see whether it reaches the target although the
        // points do not.
        m_finished = 1;
        m_empty = 0;
    }
};

TEST(PointArrayParameterItem, SetValueFromTakesTheFinishedFlagEvenWhenRefused)
{
    PointArrayParameterItem target;
    target.AddPoint(gp_Pnt2d(5, 5));
    const RawPoints refused;
    EXPECT_EQ(target.SetValueFrom(&refused), 0);
    EXPECT_EQ(target.IsFinished(), 1);
    // A return of 0 concerns the points only: the target keeps its own (5, 5) but now carries the
    // source's finished flag.
    EXPECT_EQ(target.GetPointCount(), 1);

    PointArrayParameterItem source;
    source.SetPoints(Points({{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(target.SetValueFrom(&source), 1);
    // The flag is taken over in both directions: an unfinished source sets it back to 0.
    EXPECT_EQ(target.IsFinished(), 0);
    EXPECT_EQ(target.GetPointCount(), 3);
    EXPECT_EQ(target.IsEqual(&source), 1);
}

TEST(PointArrayParameterItem, EqualityNeedsTheSameFinishedFlag)
{
    PointArrayParameterItem a;
    PointArrayParameterItem b;
    a.SetPoints(Points({{0, 0}, {1, 1}}));
    // The second points lie 5e-8 apart, within the tolerance, so the flag alone makes the
    // difference in the next comparison.
    b.SetPoints(Points({{0, 0}, {1, 1 + 5e-8}}));
    EXPECT_EQ(a.IsEqual(&b), 1);
    b.SetFinished(1);
    EXPECT_EQ(a.IsEqual(&b), 0);
    // The flag is reset first, so that the differing number of points alone decides the last
    // check.
    b.SetFinished(0);
    b.AddPoint(gp_Pnt2d(2, 2));
    EXPECT_EQ(a.IsEqual(&b), 0);
}

} // namespace
