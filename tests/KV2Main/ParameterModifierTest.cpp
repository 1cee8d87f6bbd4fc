/*
 * Checks what parameter modifiers compute from their sub-inputs, and also their sub-parameter
 * tables, base points, click targets, feature measurements and previews. Attach starts a command
 * with one item whose type suits the modifier code and puts the modifier on it. A test then fills
 * the sub-parameters, directly or through the manager, and reads the outcome from Execute,
 * GetCurrentValue or the drawn picture. Results usually go into a clone of the target item, so the
 * command's own parameter stays out of the comparison. Command, document and view are shared
 * within a test, so a test that attaches again ends the running command first.
 */
#include "ModifierTestUtil.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <memory>
#include <vector>

using namespace modifiertest;

namespace {

// Holds no state of its own. Target reads whatever Modifier() returns at the time of the call, so
// it has to come after Attach.
class ParameterModifierTest : public ModifierTest {
protected:
    // A command whose one parameter is of the item type, with a modifier of the code on it.
    ParameterModifierBase* Attach(int code)
    {
        // The item type follows from the code range: below 10 a length, 10 to 19 an angle, from 20
        // a point. Code 12 thus gets an angle item and code 21 a point item. A new code outside
        // this scheme would be attached to the wrong kind of item.
        const int type = code < 10 ? ParameterItemTypeLength : code < 20 ? ParameterItemTypeAngle : ParameterItemTypePoint;
        Start([type](CommandBase& c) {
            if (type == ParameterItemTypeLength)
                c.AddParameter(OneItem(Editable<LengthParameterItem>(1)));
            else if (type == ParameterItemTypeAngle)
                c.AddParameter(OneItem(Editable<AngleParameterItem>(1)));
            else
                c.AddParameter(OneItem(Editable<PointParameterItem>(1)));
        });
        // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value. A
        // refused modifier is recorded as a failure and the test goes on, which is why table tests
        // check the returned pointer for null.
        EXPECT_EQ(Top()->AttachModifier(0, code), 1);
        return Modifier();
    }
    // The caller owns the clone, and the unique_ptr frees it at the end of the caller's scope.
    std::unique_ptr<ParameterItemBase> Target() const { return std::unique_ptr<ParameterItemBase>(Modifier()->GetTargetItem()->Clone()); }
    // Executes the feature modifier of the code with the feature picked at the paper point.
    int MeasureFeature(int code, int id, const gp_Pnt2d& pick, double& value)
    {
        // The command started here is still running on return, so a caller must end it before
        // measuring again.
        ParameterModifierBase* modifier = Attach(code);
        // A negative id leaves the feature sub-input empty, which is how a test gets the case of a
        // missing pick.
        if (id >= 0)
            static_cast<FeatureParameterItem*>(modifier->GetSubParameter(0))->SetFeature(id, pick);
        auto out = Target();
        const int result = modifier->Execute(0, out.get());
        // Reset first, so that a measurement without a value does not show the number of an
        // earlier call.
        value = -1;
        static_cast<DoubleParameterItem*>(out.get())->GetValue(value);
        return result;
    }
};

// One sub-input: a point (two numbers) or a length (one).
using SubValue = std::vector<double>;

// The vector sizes steer the test loop. A sub-input of two numbers is cast to a point item and one
// of a single number to a length item, so each row must match the sub-parameter types of its code
// or the static_cast is wrong. The size of the expected value picks the cast of the result in the
// same way.
struct ValueCase {
    const char* name;
    int code;
    std::vector<SubValue> subs;
    int executed;           // Execute's answer
    std::vector<double> value; // a number or a point; empty when there is none
    int current;            // GetCurrentValue's answer
};

TEST_F(ParameterModifierTest, ValuesOfTheClasses)
{
    // From (0, 0) to (3, 4) the length is the root of 9 + 16, so 5. Straight down gives 270 and
    // not -90. Equal points still have a length of 0 and a midpoint, but no direction, so the
    // angles answer 4 without a value. In the last row the two answers differ: Execute accepts
    // offsets of zero and returns the base point, while GetCurrentValue answers 0.
    const ValueCase cases[] = {
        {"two-point length", 1, {{0, 0}, {3, 4}}, 1, {5}, 1},
        {"two-point length of equal points", 1, {{2, 2}, {2, 2}}, 1, {0}, 1},
        {"midpoint of equal points", 21, {{2, 2}, {2, 2}}, 1, {2, 2}, 1},
        {"midpoint", 21, {{0, 0}, {4, -2}}, 1, {2, -1}, 1},
        {"two-point angle downwards", 10, {{0, 0}, {0, -1}}, 1, {270}, 1},
        {"two-point angle of equal points", 10, {{1, 1}, {1, 1}}, 4, {}, 0},
        {"three-point angle", 11, {{0, 0}, {1, 0}, {0, 1}}, 1, {90}, 1},
        {"three-point angle, end on start", 11, {{0, 0}, {1, 0}, {1, 0}}, 4, {}, 0},
        {"three-point angle, start on centre", 11, {{0, 0}, {0, 0}, {0, 1}}, 4, {}, 0},
        {"relative point", 20, {{1, 1}, {2}, {-3}}, 1, {3, -2}, 1},
        {"relative point without offset", 20, {{1, 1}, {0}, {0}}, 1, {1, 1}, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParameterModifierBase* modifier = Attach(c.code);
        ASSERT_NE(modifier, nullptr);
        // Must hold before the loop, which uses the row's size as the range of sub-parameter
        // indexes.
        ASSERT_EQ(modifier->GetSubParameterCount(), static_cast<int>(c.subs.size()));
        for (size_t i = 0; i < c.subs.size(); ++i) {
            ParameterItemBase* sub = modifier->GetSubParameter(static_cast<int>(i));
            if (c.subs[i].size() == 2)
                static_cast<PointParameterItem*>(sub)->SetPoint(gp_Pnt2d(c.subs[i][0], c.subs[i][1]));
            else
                static_cast<LengthParameterItem*>(sub)->SetValue(c.subs[i][0]);
        }
        auto out = Target();
        // The index passed is that of the last sub-input, for example 2 for the three-point angle,
        // as if it had just been entered.
        EXPECT_EQ(modifier->Execute(static_cast<int>(c.subs.size()) - 1, out.get()), c.executed);
        // With an empty expected value neither branch runs, and only the answer of Execute is
        // checked.
        if (c.value.size() == 1) {
            double value = -1;
            ASSERT_EQ(static_cast<DoubleParameterItem*>(out.get())->GetValue(value), 1);
            EXPECT_NEAR(value, c.value[0], 1e-9);
        } else if (c.value.size() == 2) {
            gp_Pnt2d p;
            ASSERT_EQ(static_cast<PointParameterItem*>(out.get())->GetPoint(p), 1);
            EXPECT_NEAR(p.X(), c.value[0], 1e-9);
            EXPECT_NEAR(p.Y(), c.value[1], 1e-9);
        }
        // A second clone, so that the value Execute wrote cannot pass for one from
        // GetCurrentValue.
        auto current = Target();
        EXPECT_EQ(modifier->GetCurrentValue(current.get()), c.current);
        if (c.current)
            EXPECT_TRUE(current->IsEqual(out.get()));
        manager->EndCommand();
    }
}

// Execute has to refuse a half-filled modifier even where GetCurrentValue can already show a
// number.
TEST_F(ParameterModifierTest, AMissingSubInputAsksForMoreAndThePointerStandsInForThePreview)
{
    ParameterModifierBase* modifier = Attach(1);
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(1, 1));
    auto out = Target();
    EXPECT_EQ(modifier->Execute(0, out.get()), 2);
    EXPECT_EQ(out->IsEmpty(), 1);
    // The pointer takes the place of the empty end point: from (1, 1) to (4, 5) is 3 across and 4
    // up, so the length is 5.
    manager->SetCursorPoints(gp_Pnt2d(4, 5), gp_Pnt2d(4, 5), -1);
    ASSERT_EQ(modifier->GetCurrentValue(out.get()), 1);
    double value = 0;
    static_cast<LengthParameterItem*>(out.get())->GetValue(value);
    EXPECT_NEAR(value, 5, 1e-9);
    // The relative point has no pointer stand-in for its distances.
    manager->EndCommand();
    modifier = Attach(20);
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(1, 1));
    auto point = Target();
    EXPECT_EQ(modifier->GetCurrentValue(point.get()), 0);
    EXPECT_EQ(modifier->Execute(0, point.get()), 2);
}

TEST_F(ParameterModifierTest, APointGoesIntoAnUnfinishedPointListOnly)
{
    // Attach would make a plain point item for code 21, so the command is started here with a
    // point list instead.
    Start([](CommandBase& c) { c.AddParameter(OneItem(Editable<PointArrayParameterItem>(1))); });
    ASSERT_EQ(Top()->AttachModifier(0, 21), 1);
    ParameterModifierBase* modifier = Modifier();
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(0, 0));
    static_cast<PointParameterItem*>(modifier->GetSubParameter(1))->SetPoint(gp_Pnt2d(2, 2));

    PointArrayParameterItem open;
    open.AddPoint(gp_Pnt2d(5, 5));
    // The midpoint of (0, 0) and (2, 2) is (1, 1), and it is appended behind the existing (5, 5),
    // making two points.
    EXPECT_EQ(modifier->Execute(1, &open), 1);
    ASSERT_EQ(open.GetPointCount(), 2);
    gp_Pnt2d last;
    open.GetLastPoint(last);
    EXPECT_NEAR(last.X(), 1, 1e-9);
    EXPECT_NEAR(last.Y(), 1, 1e-9);

    PointArrayParameterItem finished;
    finished.AddPoint(gp_Pnt2d(5, 5));
    finished.SetFinished(1);
    // Execute answers 1 for a finished list too, so the answer alone does not tell whether a point
    // was added. The count does.
    EXPECT_EQ(modifier->Execute(1, &finished), 1);
    EXPECT_EQ(finished.GetPointCount(), 1);
}

TEST_F(ParameterModifierTest, SubInputsOfTheClasses)
{
    struct Row {
        int code;
        const char* name;
        std::vector<const char*> subs;
        // Index of the sub-parameter that serves as base point. With {1, 0} the two ends refer to
        // each other; with {0xFFFF, 0, 0} start and end both refer to the centre, which has none.
        std::vector<int> basePoints; // 0xFFFF: none
    };
    const Row rows[] = {
        {1, "2 点距離", {"始点", "終点"}, {1, 0}},
        {2, "図形長さ", {"図形"}, {0xFFFF}},
        {10, "2 点角度", {"始点", "終点"}, {1, 0}},
        {11, "3 点角度", {"中心点", "始点", "終点"}, {0xFFFF, 0, 0}},
        {12, "図形角度", {"図形"}, {0xFFFF}},
        {20, "相対点", {"基準点", "X 方向の距離", "Y 方向の距離"}, {0xFFFF, 0xFFFF, 0xFFFF}},
        {21, "2 点中点", {"始点", "終点"}, {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParameterModifierBase* modifier = Attach(row.code);
        ASSERT_NE(modifier, nullptr);
        EXPECT_EQ(modifier->GetCode(), row.code);
        // The names in the table are converted from UTF-8 before they are compared with the
        // CString.
        EXPECT_EQ(modifier->GetName(), CStringFromUtf8(row.name));
        EXPECT_EQ(modifier->GetCurrentSubParameter(), 0);
        ASSERT_EQ(modifier->GetSubParameterCount(), static_cast<int>(row.subs.size()));
        for (size_t i = 0; i < row.subs.size(); ++i) {
            const ParameterItemBase* sub = modifier->GetSubParameter(static_cast<int>(i));
            EXPECT_EQ(sub->GetId(), static_cast<int>(i));
            EXPECT_EQ(sub->GetName(), CStringFromUtf8(row.subs[i]));
            EXPECT_EQ(sub->GetBasePointItemId(), row.basePoints[i]);
            // Checked before anything is entered, so the sub-input has to be empty as well as
            // editable.
            EXPECT_TRUE(sub->IsEditable() && sub->IsDirectEntry() && sub->IsClearable() && sub->IsEmpty());
        }
        manager->EndCommand();
    }
    // This command stays open for the next check, which reaches the same modifier through
    // Modifier().
    EXPECT_EQ(Attach(2)->GetSubParameter(0)->GetType(), ParameterItemTypeFeature);
    EXPECT_EQ(static_cast<FeatureParameterItem*>(Modifier()->GetSubParameter(0))->GetFeatureFilter(), 126u);
    manager->EndCommand();
    EXPECT_EQ(static_cast<FeatureParameterItem*>(Attach(12)->GetSubParameter(0))->GetFeatureFilter(), 3606u);
}

TEST_F(ParameterModifierTest, BasePointsAndTheClickTarget)
{
    ParameterModifierBase* modifier = Attach(11);
    gp_Pnt2d base;
    EXPECT_EQ(modifier->GetParameterPoint(1, base), 0); // the centre is still empty
    // The current sub-parameter is the empty centre, so a click would go there.
    EXPECT_EQ(modifier->GetPointInputIndex(), 0);
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(3, 4));
    // Sub-parameter 2 is the end point, whose base is the centre, so the point just set comes
    // back.
    ASSERT_EQ(modifier->GetParameterPoint(2, base), 1);
    EXPECT_NEAR(base.X(), 3, 1e-12);
    EXPECT_EQ(modifier->GetParameterPoint(0, base), 0); // no base point of its own
    manager->EndCommand();

    // A length sub-input takes no click: the first empty point does.
    modifier = Attach(20);
    modifier->SetCurrentSubParameter(2);
    EXPECT_EQ(modifier->GetPointInputIndex(), 0);
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(3, 4));
    // The relative point has a single point sub-input. Once it is filled no click target is left,
    // and the answer is -1.
    EXPECT_EQ(modifier->GetPointInputIndex(), -1);
    // Only indexes 0 to 2 exist here, so the current index stays at 2.
    modifier->SetCurrentSubParameter(7); // ignored
    EXPECT_EQ(modifier->GetCurrentSubParameter(), 2);
}

// --- Feature values ------------------------------------------------------------------------

TEST_F(ParameterModifierTest, APolylineGivesTheSegmentNearThePick)
{
    Polyline2dFeature polyline;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(10, 0));
    points.Append(gp_Pnt2d(10, 5));
    polyline.SetPointArray(points);
    const int id = AddFeature(polyline);
    ASSERT_GT(id, 0);
    double value = 0;
    // The pick is 0.5 away from the second segment, (10, 0) to (10, 5), and more than 2.5 from the
    // first. The result is therefore that segment's length of 5, not the 10 of the first or the
    // total of 15.
    ASSERT_EQ(MeasureFeature(2, id, gp_Pnt2d(10.5, 2.5), value), 1);
    EXPECT_NEAR(value, 5, 1e-9);
    manager->EndCommand();
    ASSERT_EQ(MeasureFeature(12, id, gp_Pnt2d(10.5, 2.5), value), 1);
    EXPECT_NEAR(value, 90, 1e-9);
}

TEST_F(ParameterModifierTest, FeatureAnglesOfArcsAndTexts)
{
    struct Row {
        const char* name;
        int direction;
        double expected;
    };
    // Both arcs run from 0 to 90 degrees and differ only in direction. The measured angle is the
    // sweep: 90 counter-clockwise, and 360 - 90 = 270 the other way round.
    for (const Row& row : {Row{"counter-clockwise", ArcDirectionCounterClockwise, 90}, Row{"clockwise", ArcDirectionClockwise, 270}}) {
        SCOPED_TRACE(row.name);
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(50, 50));
        arc.SetRadius(10);
        arc.SetAngle(0, 90);
        arc.SetDirection(static_cast<ArcDirection>(row.direction));
        const int id = AddFeature(arc);
        double value = 0;
        // The pick is the arc's start point, one radius to the right of the centre.
        ASSERT_EQ(MeasureFeature(12, id, gp_Pnt2d(60, 50), value), 1);
        EXPECT_NEAR(value, row.expected, 1e-9);
        manager->EndCommand();
    }
    // For a text the angle is the one it was set to.
    Text2dFeature text;
    text.SetText(CStringFromUtf8("A"));
    text.SetPoint(gp_Pnt2d(100, 100));
    text.SetTextHeight(5);
    text.SetAngle(30);
    const int textId = AddFeature(text);
    double value = 0;
    ASSERT_EQ(MeasureFeature(12, textId, gp_Pnt2d(100, 100), value), 1);
    EXPECT_NEAR(value, 30, 1e-9);
}

TEST_F(ParameterModifierTest, AGoneRecordAndAMissingPick)
{
    // The id is kept after the deletion, so the sub-input is filled but points to a record that is
    // gone. That answers 3, whereas an empty sub-input answers 2.
    const int id = AddLine(0, 0, 10, 0);
    ASSERT_EQ(doc.DeleteFeature(id, 0), 1);
    double value = 0;
    EXPECT_EQ(MeasureFeature(2, id, gp_Pnt2d(5, 0), value), 3);
    manager->EndCommand();
    EXPECT_EQ(MeasureFeature(2, -1, gp_Pnt2d(5, 0), value), 2);
}

TEST_F(ParameterModifierTest, APaperLineMeasuredInAHalfScalePartDrawing)
{
    // Added while no part drawing exists, so its length of 10 is in paper units.
    const int id = AddLine(0, 0, 10, 0);
    auto* part = new TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetScale(1, 2, 0, 1, 2), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    const DrawingFeatureBase* drawing = doc.GetDrawingFeatureByID(partId);
    ASSERT_EQ(doc.ActivateDrawingFeature(drawing, 0), 1);
    view->SetActiveDrawingFeature(drawing);
    double value = 0;
    // At a scale of 1 to 2, the 10 on paper stand for 10 / (1 / 2) = 20 in the active part
    // drawing.
    ASSERT_EQ(MeasureFeature(2, id, gp_Pnt2d(5, 0), value), 1);
    EXPECT_NEAR(value, 20, 1e-9);
}

TEST_F(ParameterModifierTest, TheFeatureFilterOfTheAngleRefusesACircle)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(50, 50));
    circle.SetRadius(10);
    const int circleId = AddFeature(circle);
    Attach(12);
    // Goes through the manager, which reports a refusal as 0. A refused pick must leave no trace:
    // the sub-input stays empty and the circle unselected.
    EXPECT_EQ(manager->SetModifierFeature(0, circleId, gp_Pnt2d(60, 50)), 0);
    EXPECT_EQ(Modifier()->GetSubParameter(0)->IsEmpty(), 1);
    EXPECT_FALSE(IsSelected(circleId));
    manager->EndCommand();
    // The length takes it: its circumference.
    Attach(2);
    EXPECT_EQ(manager->SetModifierFeature(0, circleId, gp_Pnt2d(60, 50)), 1);
    // The radius is 10, so the circumference is 2 * 10 * pi.
    EXPECT_NEAR(LengthOf(0), 20 * M_PI, 1e-6);
}

// --- Preview -------------------------------------------------------------------------------

TEST_F(ParameterModifierTest, TheTwoPointPreviewIsAGreenLineFromTheStartToThePointer)
{
    ParameterModifierBase* modifier = Attach(1);
    static_cast<PointParameterItem*>(modifier->GetSubParameter(0))->SetPoint(gp_Pnt2d(50, 150));
    // The preview is drawn between the begin and end calls, and the pixels are read after the end
    // call.
    ASSERT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
    modifier->DrawPreview(CPoint(350, 150), gp_Pnt2d(350, 150), gp_Pnt2d(350, 150), 0);
    view->EndDrawTemporaryFeature();
    // The line covers x from 50 to 350 at pixel row 150. Columns 60 and 200 lie on it, column 30
    // lies before its start, and row 100 is 50 pixels above it. The row is the same in world and
    // pixels, as 300 - 150 = 150.
    const QRgb green = qRgb(0, 255, 0);
    // World (x, y) is pixel (x, 300 - y).
    EXPECT_EQ(window.picture.pixel(200, 150), green);
    EXPECT_EQ(window.picture.pixel(60, 150), green);
    EXPECT_NE(window.picture.pixel(30, 150), green);
    EXPECT_NE(window.picture.pixel(200, 100), green);
}

TEST_F(ParameterModifierTest, TheCommandsPreviewReadsTheServedValueFromTheModifier)
{
    Attach(1);
    ASSERT_EQ(manager->SetModifierPoint(0, gp_Pnt2d(0, 0), 0, 0), 1);
    // Only the start was entered, so the pointer supplies the end, and (0, 0) to (3, 4) gives 5.
    manager->SetCursorPoints(gp_Pnt2d(3, 4), gp_Pnt2d(3, 4), -1);
    LengthParameterItem value;
    ASSERT_EQ(Top()->GetParameterValue(0, &value), 1);
    double length = 0;
    value.GetValue(length);
    EXPECT_NEAR(length, 5, 1e-9);
    // Reading the preview value must not store it in the parameter: the command's own item is
    // still empty.
    EXPECT_EQ(Top()->GetParameterItem(0)->IsEmpty(), 1);
}

} // namespace
