// The geometry rows of markers, lines, polylines, circles, arcs, ellipses, B-splines, infinite
// lines and rays, edited through the property bar.
#include "ShapePropertyTestUtil.h"

#include "CircleEllipseFeatureProperties.h"
#include "InfiniteLine2dFeatureProperty.h"
#include "IntegerParameterItem.h"
#include "Line2dFeatureProperty.h"
#include "ListParameterItem.h"
#include "PointListFeatureProperties.h"
#include "PointMarker2dFeatureProperty.h"
#include "PointParameterItem.h"

#include <functional>
#include <string>

using namespace shapepropertytest;

namespace {

using Rows = std::vector<int>;

// The tolerance of 1e-9 is needed because some stored values are computed: a direction typed as
// 3,4 is divided by its length 5 and need not come back as exactly 0.6 and 0.8.
bool Near(const gp_Pnt2d& a, double x, double y)
{
    return std::fabs(a.X() - x) < 1e-9 && std::fabs(a.Y() - y) < 1e-9;
}

// The row ids are compared as a whole list, so a missing row, an extra row and a changed order all
// fail.
TEST_F(ShapePropertyTest, EachTypeShowsItsOwnRowsAfterTheSharedOnes)
{
    struct Case {
        FeatureType type;
        Rows rows;
    };
    // The ids stand in the order in which the bar has to show them, which is not always ascending:
    // the elliptic arc has 16, 21, 22, 23 and then 18, 19, 20. The marker goes from 5 straight to
    // 9, without the rows 6 and 7 that the other types share.
    const Case cases[] = {
        {FeatureTypePointMarker, {1, 2, 3, 4, 5, 9, 10}},
        {FeatureTypeLine, {1, 2, 3, 4, 5, 6, 7, 11, 12}},
        {FeatureTypePolyline, {1, 2, 3, 4, 5, 6, 7, 13, 14, 15}},
        {FeatureTypeCircle, {1, 2, 3, 4, 5, 6, 7, 16, 17}},
        {FeatureTypeArc, {1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20}},
        {FeatureTypeEllipse, {1, 2, 3, 4, 5, 6, 7, 16, 21, 22, 23}},
        {FeatureTypeEllipseArc, {1, 2, 3, 4, 5, 6, 7, 16, 21, 22, 23, 18, 19, 20}},
        {FeatureTypeBSplineCurve, {1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27}},
        {FeatureTypeInfiniteLine, {1, 2, 3, 4, 5, 6, 7, 28, 29}},
        {FeatureTypeSemiInfiniteLine, {1, 2, 3, 4, 5, 6, 7, 28, 29}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Show({AddFeature(c.type)}), 1) << c.type;
        EXPECT_EQ(RowIds(), c.rows) << c.type;
        // Every row has its caption and a value (the marker setting needs the view, which is
        // there).
        for (int id : c.rows) {
            EXPECT_FALSE(RowItem(id)->GetName().IsEmpty()) << c.type << " row " << id;
            EXPECT_FALSE(RowItem(id)->IsEmpty()) << c.type << " row " << id;
        }
    }
    ASSERT_EQ(Show({AddFeature(FeatureTypeArc)}), 1);
    const auto* direction = Row<ListParameterItem>(CurveRowDirection);
    ASSERT_EQ(direction->GetOptionCount(), 2);
    // The order of the options matters, since an edit selects by index: option 0 is
    // counterclockwise and option 1 clockwise, which TheArcDirectionIsAChoice relies on.
    EXPECT_EQ(Utf8(direction->GetOptionText(0)), "反時計廻り");
    EXPECT_EQ(Utf8(direction->GetOptionText(1)), "時計廻り");
    EXPECT_EQ(Utf8(RowItem(CurveRowStartAngle)->GetName()), "開始角度");
}

// What one typed value does to a feature of the type.
struct TypedCase {
    const char* what;
    FeatureType type;
    int row;
    const char* text;
    // What Type has to return: 1 when the value is accepted, even if it equals the stored one, and
    // 0 when it is refused. Read with the undo steps, 1 and 0 mean accepted without a change, 1
    // and 1 mean changed.
    int result;
    int steps; // undo steps left
    // Runs on the document's feature after the edit. For a refused value it describes the old
    // geometry, and so proves that nothing was stored.
    std::function<bool(const Feature2dBase&)> check;
};

// Turns a check on the concrete type F into one on the base class, so that features of different
// types fit in one table. F has to be named at the call, because it cannot be deduced from a
// lambda.
template <class F>
std::function<bool(const Feature2dBase&)> Holds(std::function<bool(const F&)> check)
{
    return [check](const Feature2dBase& feature) {
        // The pointer cast gives null for a feature of another type, so a wrong type fails the
        // check instead of being read as something it is not.
        const auto* typed = dynamic_cast<const F*>(&feature);
        return typed != nullptr && check(*typed);
    };
}

// Each case gets a feature of its own, so no case sees the edit of another. The refused cases show
// the start geometry: a line from 0,0 to 10,0, a circle of radius 5, an elliptic arc ending at 90.
TEST_F(ShapePropertyTest, TypedGeometryValuesAreCheckedAndStored)
{
    using L = Line2dFeature;
    using C = Circle2dFeature;
    using A = Arc2dFeature;
    using E = Ellipse2dFeature;
    using EA = EllipseArc2dFeature;
    using IL = InfiniteLine2dFeature;
    using R = SemiInfiniteLine2dFeature;
    using M = PointMarker2dFeature;
    // Accepted values may be stored in another form. Angles are brought into one turn: 370 becomes
    // 10 and -90 becomes 270. Ellipse radii change places when the minor would exceed the major:
    // with 10 and 5, a minor of 20 gives 20 and 10, and a major of 3 gives 5 and 3. Directions are
    // stored with length 1, so 2,0 equals the stored 1,0 and leaves no undo step. Refused are a
    // radius of 0, a direction of 0,0, and a line end or elliptic arc end that falls onto the
    // other end.
    const TypedCase cases[] = {
        {"line start onto its end", FeatureTypeLine, 11, "10,0", 0, 0, Holds<L>([](const L& l) { return Near(l.GetStartPoint(), 0, 0); })},
        {"line end onto its start", FeatureTypeLine, 12, "0,0", 0, 0, Holds<L>([](const L& l) { return Near(l.GetEndPoint(), 10, 0); })},
        {"line start as stored", FeatureTypeLine, 11, "0,0", 1, 0, Holds<L>([](const L& l) { return Near(l.GetStartPoint(), 0, 0); })},
        {"line end moved", FeatureTypeLine, 12, "5,5", 1, 1, Holds<L>([](const L& l) { return Near(l.GetEndPoint(), 5, 5); })},
        {"marker moved", FeatureTypePointMarker, 9, "3,4", 1, 1, Holds<M>([](const M& m) { return Near(m.GetPoint(), 3, 4); })},
        {"circle centre", FeatureTypeCircle, 16, "1,1", 1, 1, Holds<C>([](const C& c) { return Near(c.GetCenterPoint(), 1, 1); })},
        {"circle radius", FeatureTypeCircle, 17, "7", 1, 1, Holds<C>([](const C& c) { return c.GetRadius() == 7; })},
        {"circle radius 0", FeatureTypeCircle, 17, "0", 0, 0, Holds<C>([](const C& c) { return c.GetRadius() == 5; })},
        {"arc radius 0", FeatureTypeArc, 17, "0", 0, 0, Holds<A>([](const A& a) { return a.GetRadius() == 5; })},
        {"arc end 370", FeatureTypeArc, 19, "370", 1, 1, Holds<A>([](const A& a) { return std::fabs(a.GetEndAngle() - 10) < 1e-9; })},
        {"arc start -90", FeatureTypeArc, 18, "-90", 1, 1, Holds<A>([](const A& a) { return std::fabs(a.GetStartAngle() - 270) < 1e-9; })},
        {"arc centre", FeatureTypeArc, 16, "2,3", 1, 1, Holds<A>([](const A& a) { return Near(a.GetCenterPoint(), 2, 3) && a.GetRadius() == 5; })},
        {"ellipse minor above major", FeatureTypeEllipse, 22, "20", 1, 1, Holds<E>([](const E& e) { return e.GetMajorRadius() == 20 && e.GetMinorRadius() == 10; })},
        {"ellipse major below minor", FeatureTypeEllipse, 21, "3", 1, 1, Holds<E>([](const E& e) { return e.GetMajorRadius() == 5 && e.GetMinorRadius() == 3; })},
        {"ellipse major 0", FeatureTypeEllipse, 21, "0", 0, 0, Holds<E>([](const E& e) { return e.GetMajorRadius() == 10; })},
        {"ellipse rotation 370", FeatureTypeEllipse, 23, "370", 1, 1, Holds<E>([](const E& e) { return std::fabs(e.GetAngle() - 10) < 1e-9; })},
        {"elliptic arc end onto its start", FeatureTypeEllipseArc, 19, "0", 0, 0, Holds<EA>([](const EA& a) { return a.GetEndAngle() == 90; })},
        {"elliptic arc start 45", FeatureTypeEllipseArc, 18, "45", 1, 1, Holds<EA>([](const EA& a) { return a.GetStartAngle() == 45 && a.GetEndAngle() == 90; })},
        {"elliptic arc minor", FeatureTypeEllipseArc, 22, "2", 1, 1, Holds<EA>([](const EA& a) { return a.GetMajorRadius() == 10 && a.GetMinorRadius() == 2; })},
        {"infinite line direction 0", FeatureTypeInfiniteLine, 29, "0,0", 0, 0, Holds<IL>([](const IL& l) { return l.GetDirection().X() == 1; })},
        {"infinite line direction 3,4", FeatureTypeInfiniteLine, 29, "3,4", 1, 1, Holds<IL>([](const IL& l) { return Near(gp_Pnt2d(l.GetDirection().XY()), 0.6, 0.8); })},
        {"infinite line direction as stored", FeatureTypeInfiniteLine, 29, "2,0", 1, 0, Holds<IL>([](const IL& l) { return l.GetDirection().X() == 1; })},
        {"infinite line through point", FeatureTypeInfiniteLine, 28, "1,2", 1, 1, Holds<IL>([](const IL& l) { return Near(l.GetPoint(), 1, 2); })},
        {"ray direction 3,4", FeatureTypeSemiInfiniteLine, 29, "-3,4", 1, 1, Holds<R>([](const R& r) { return Near(gp_Pnt2d(r.GetDirection().XY()), -0.6, 0.8); })},
    };
    for (const TypedCase& c : cases) {
        const int id = AddFeature(c.type);
        ASSERT_EQ(Show({id}), 1) << c.what;
        // Drops whatever adding the feature recorded, so that the count below belongs to the typed
        // value alone.
        doc.ClearUndoRedoHistory();
        EXPECT_EQ(Type(c.row, c.text), c.result) << c.what;
        EXPECT_EQ(UndoSteps(), c.steps) << c.what;
        EXPECT_TRUE(c.check(*doc.GetFeature(id))) << c.what;
    }
}

// The added arc runs counterclockwise, so option 0 is the stored value and option 1 a real change.
// Of the four edits below, only the second may leave an undo step.
TEST_F(ShapePropertyTest, TheArcDirectionIsAChoice)
{
    const int arc = AddFeature(FeatureTypeArc);
    ASSERT_EQ(Show({arc}), 1);
    doc.ClearUndoRedoHistory();
    EXPECT_EQ(Edit<ListParameterItem>(CurveRowDirection, [](ListParameterItem& item) { item.SetSelection(0); }), 1);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(Edit<ListParameterItem>(CurveRowDirection, [](ListParameterItem& item) { item.SetSelection(1); }), 1);
    EXPECT_EQ(FeatureOf<Arc2dFeature>(arc).GetDirection(), ArcDirectionClockwise);
    // Index 2 lies past the two options, and a cleared list has no selection. Both are refused,
    // and the row afterwards shows the stored direction again.
    EXPECT_EQ(Edit<ListParameterItem>(CurveRowDirection, [](ListParameterItem& item) { item.SetSelection(2); }), 0);
    EXPECT_EQ(Edit<ListParameterItem>(CurveRowDirection, [](ListParameterItem& item) { item.Clear(); }), 0);
    EXPECT_EQ(UndoSteps(), 1);
    int selection = -1;
    ASSERT_EQ(Row<ListParameterItem>(CurveRowDirection)->GetSelection(selection), 1);
    EXPECT_EQ(selection, 1);
}

// ---- point lists ----

class PointListPropertyTest : public ShapePropertyTest {
protected:
    int AddPolyline(std::initializer_list<gp_Pnt2d> points)
    {
        Polyline2dFeature polyline = MakePolyline(points);
        return Add(polyline);
    }
    // The index counts from 0, so index 2 picks the point numbered 3. Returns 1 when the choice
    // was accepted.
    int Choose(int row, int index)
    {
        return Edit<ListParameterItem>(row, [index](ListParameterItem& item) { item.SetSelection(index); });
    }
    /// The shown point of the row; 0 when it has no value.
    int ShownPoint(int row, gp_Pnt2d& point) { return Row<PointParameterItem>(row)->GetPoint(point); }
    /// The shown selection of the list row; -1 for none.
    int ShownChoice(int row)
    {
        int selection = -1;
        return Row<ListParameterItem>(row)->GetSelection(selection) ? selection : -1;
    }
};

TEST_F(PointListPropertyTest, AChosenPolylinePointIsShownAndMoved)
{
    // The corners of a square: index 2 is the corner 10,10, whose neighbours 10,0 and 0,10 serve
    // as the refused targets further down.
    const int id = AddPolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10)});
    ASSERT_EQ(Show({id}), 1);
    const auto* numbers = Row<ListParameterItem>(Polyline2dFeatureProperty::RowPointNumber);
    ASSERT_EQ(numbers->GetOptionCount(), 4);
    EXPECT_EQ(Utf8(numbers->GetOptionText(3)), "4");
    EXPECT_EQ(ShownChoice(Polyline2dFeatureProperty::RowPointNumber), 0);
    int count = 0;
    ASSERT_EQ(Row<IntegerParameterItem>(Polyline2dFeatureProperty::RowPointCount)->GetValue(count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(RowItem(Polyline2dFeatureProperty::RowPointCount)->IsEditable(), 0);

    doc.ClearUndoRedoHistory();
    featureNotices.clear();
    EXPECT_EQ(Choose(Polyline2dFeatureProperty::RowPointNumber, 2), 1);
    EXPECT_EQ(UndoSteps(), 0) << "the choice alone changes nothing";
    EXPECT_TRUE(featureNotices.empty());
    gp_Pnt2d point;
    ASSERT_EQ(ShownPoint(Polyline2dFeatureProperty::RowPoint, point), 1);
    EXPECT_TRUE(Near(point, 10, 10));

    EXPECT_EQ(Type(Polyline2dFeatureProperty::RowPoint, "20,20"), 1);
    // Polyline2dFeature counts its points from 1, unlike the list row: index 2 in the row is
    // GetPoint(3) here.
    EXPECT_TRUE(Near(FeatureOf<Polyline2dFeature>(id).GetPoint(3), 20, 20));
    EXPECT_EQ(UndoSteps(), 1);
    // Onto the second or the fourth point: refused.
    EXPECT_EQ(Type(Polyline2dFeatureProperty::RowPoint, "10,0"), 0);
    EXPECT_EQ(Type(Polyline2dFeatureProperty::RowPoint, "0,10"), 0);
    EXPECT_TRUE(Near(FeatureOf<Polyline2dFeature>(id).GetPoint(3), 20, 20));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(Edit<ListParameterItem>(Polyline2dFeatureProperty::RowPointNumber, [](ListParameterItem& item) { item.Clear(); }), 0);
}

TEST_F(PointListPropertyTest, TheLastBSplineNumberEditsTheLastPole)
{
    const int id = AddFeature(FeatureTypeBSplineCurve);
    ASSERT_EQ(Show({id}), 1);
    int degree = 0;
    ASSERT_EQ(Row<IntegerParameterItem>(BSplineCurve2dFeatureProperty::RowDegree)->GetValue(degree), 1);
    EXPECT_EQ(degree, 2);
    EXPECT_EQ(RowItem(BSplineCurve2dFeatureProperty::RowDegree)->IsEditable(), 0);
    EXPECT_EQ(Row<ListParameterItem>(BSplineCurve2dFeatureProperty::RowPointNumber)->GetOptionCount(), 4);

    EXPECT_EQ(Choose(BSplineCurve2dFeatureProperty::RowPointNumber, 3), 1);
    gp_Pnt2d point;
    ASSERT_EQ(ShownPoint(BSplineCurve2dFeatureProperty::RowPoint, point), 1);
    EXPECT_TRUE(Near(point, 15, 5));
    EXPECT_EQ(Type(BSplineCurve2dFeatureProperty::RowPoint, "20,0"), 1);
    const auto& spline = FeatureOf<BSplineCurve2dFeature>(id);
    // The B-spline counts its poles from 0, other than the polyline, so the fourth pole is
    // GetPoint(3). The pole before it is read too, to show that the edit did not land one place
    // too early.
    EXPECT_TRUE(Near(spline.GetPoint(3), 20, 0));
    EXPECT_TRUE(Near(spline.GetPoint(2), 10, 0));
    // Onto the pole before it: refused.
    EXPECT_EQ(Type(BSplineCurve2dFeatureProperty::RowPoint, "10,0"), 0);
}

TEST_F(PointListPropertyTest, PolylinesOfDifferentCountsShareTheChoice)
{
    // The second points are equal, 10,0 in both polylines, while the third points and the counts
    // differ. This gives the point row a common value for one choice and leaves the count row
    // without any.
    const int three = AddPolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)});
    const int four = AddPolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(20, 10), gp_Pnt2d(0, 10)});
    ASSERT_EQ(Show({three, four}), 1);
    EXPECT_TRUE(RowItem(Polyline2dFeatureProperty::RowPointCount)->IsEmpty());

    EXPECT_EQ(Choose(Polyline2dFeatureProperty::RowPointNumber, 1), 1);
    // The choice has to reach the property of each shown feature, since each one keeps its own
    // point index. The cast holds because only polylines are shown.
    for (int i = 0; i < bar.GetPropertyCount(); ++i)
        EXPECT_EQ(static_cast<const Polyline2dFeatureProperty*>(bar.GetPropertyAt(i))->GetSelectedPointIndex(), 1);
    gp_Pnt2d point;
    ASSERT_EQ(ShownPoint(Polyline2dFeatureProperty::RowPoint, point), 1) << "both second points agree";
    EXPECT_TRUE(Near(point, 10, 0));

    // The fourth point only the longer one has: no common value, and an edit is refused by the
    // shorter one while the longer one takes it.
    EXPECT_EQ(Choose(Polyline2dFeatureProperty::RowPointNumber, 3), 1);
    EXPECT_TRUE(RowItem(Polyline2dFeatureProperty::RowPoint)->IsEmpty());
    doc.ClearUndoRedoHistory();
    // The result 0 reports the refusal by the shorter polyline although the longer one was
    // changed, so a 0 from a shared edit does not mean that the drawing is untouched. The single
    // undo step belongs to the longer one.
    EXPECT_EQ(Type(Polyline2dFeatureProperty::RowPoint, "5,20"), 0);
    EXPECT_TRUE(Near(FeatureOf<Polyline2dFeature>(four).GetPoint(4), 5, 20));
    EXPECT_EQ(FeatureOf<Polyline2dFeature>(three).GetPointSize(), 3);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PointListPropertyTest, AChoicePastTheEndAfterTheListShrankShowsAndTakesNothing)
{
    const int polyline = AddPolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10), gp_Pnt2d(0, 10)});
    const int spline = AddFeature(FeatureTypeBSplineCurve);
    struct Case {
        const char* what;
        int id;
        int numberRow;
        int pointRow;
        std::function<std::unique_ptr<Feature2dBase>()> shorter;
    };
    const Case cases[] = {
        {"polyline", polyline, Polyline2dFeatureProperty::RowPointNumber, Polyline2dFeatureProperty::RowPoint,
            [] { return std::make_unique<Polyline2dFeature>(MakePolyline({gp_Pnt2d(0, 0), gp_Pnt2d(10, 0), gp_Pnt2d(10, 10)})); }},
        {"B-spline", spline, BSplineCurve2dFeatureProperty::RowPointNumber, BSplineCurve2dFeatureProperty::RowPoint,
            [] { return std::make_unique<BSplineCurve2dFeature>(MakeBSpline({gp_Pnt2d(0, 0), gp_Pnt2d(5, 5), gp_Pnt2d(10, 0)})); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Show({c.id}), 1) << c.what;
        EXPECT_EQ(Choose(c.numberRow, 3), 1) << c.what;
        // Another edit (a grip, an undo) takes the last point away.
        std::unique_ptr<Feature2dBase> shorter = c.shorter();
        shorter->SetLayerID(layer);
        ASSERT_EQ(doc.UpdateFeature(c.id, shorter.get(), 1, 3), 1) << c.what;
        // The stale index is not moved to the new last point: the list shows no selection and the
        // point row is empty.
        EXPECT_EQ(ShownChoice(c.numberRow), -1) << c.what;
        EXPECT_TRUE(RowItem(c.pointRow)->IsEmpty()) << c.what;
        doc.ClearUndoRedoHistory();
        // Without a valid choice the value is refused; taking it for the last point would move a
        // point that was never chosen.
        EXPECT_EQ(Type(c.pointRow, "50,50"), 0) << c.what;
        EXPECT_EQ(UndoSteps(), 0) << c.what;
        // Choosing again shows the point.
        EXPECT_EQ(Choose(c.numberRow, 2), 1) << c.what;
        gp_Pnt2d point;
        // Index 2 is the last point of the shortened list, so a valid choice brings the row back.
        EXPECT_EQ(ShownPoint(c.pointRow, point), 1) << c.what;
    }
}

} // namespace
