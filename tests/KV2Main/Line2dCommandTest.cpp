/*
 * Drives the line command through the command manager, by points, typed text and direct length and
 * angle values, and checks the lines that reach the document. Four rows take part: start, end, and
 * the optional length and angle. The end point completes the line, so a length or angle has to be
 * given before it to have an effect. An accepted line is one undo step and the command goes on
 * with empty rows; a refused end adds nothing and leaves the other rows filled. The plain tests
 * find the command already running, while the table-driven ones start it themselves.
 */
#include "DrawCommandTestUtil.h"

#include "DoubleParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

#include <optional>

using namespace drawcommandtest;

namespace {

constexpr UINT kLineId = 33412;

// The command is started before each test body, so a test that clears the undo history does so
// while the command is running.
class Line2dCommandTest : public DrawCommandTest {
protected:
    void SetUp() override { ASSERT_EQ(manager->ExecuteCommand(kLineId), 1); }
};

TEST_F(Line2dCommandTest, RowsInOrder)
{
    ASSERT_EQ(Top()->GetKind(), 10);
    ASSERT_EQ(Top()->GetParameterCount(), 4);
    const char* names[] = {"始点", "終点", "長さ", "角度"};
    const int types[] = {ParameterItemTypePoint, ParameterItemTypePoint, ParameterItemTypeLength, ParameterItemTypeAngle};
    // The two points name each other as base point, which lets a relative entry in one be measured
    // from the other. 0xFFFF marks the rows that have no base point.
    const int basePoints[] = {1, 0, 0xFFFF, 0xFFFF};
    for (int i = 0; i < 4; ++i) {
        const ParameterItemBase* item = Top()->GetParameterItem(i);
        EXPECT_EQ(item->GetId(), i);
        EXPECT_EQ(item->GetType(), types[i]);
        EXPECT_EQ(item->GetName(), CStringFromUtf8(names[i]));
        EXPECT_EQ(item->GetBasePointItemId(), basePoints[i]);
        EXPECT_EQ(item->GetRetention(), 0);
        // Rows 2 and 3 may stay empty, so the two points alone are enough for a line.
        EXPECT_EQ(item->IsOptional(), i >= 2 ? 1 : 0);
        EXPECT_EQ(Top()->GetParameter(i)->GetItemCount(), 1);
    }
    EXPECT_EQ(Top()->GetParameterItem(1)->GetDescription(),
        CStringFromUtf8("線の終点座標を入力します。\n始点からの相対点を指定するには、@100, 50 のように入力します。"));
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

TEST_F(Line2dCommandTest, OneLineInTheCurrentStyleInOneUndoStep)
{
    ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    ASSERT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(3), 1);
    // Cleared after the style is set, so that the step counted below can only come from the line.
    doc.ClearUndoRedoHistory();

    // The start is accepted but adds no feature; the document changes only when the end arrives.
    EXPECT_EQ(Point(0, 0, 0), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(Point(1, 10, 0), 1);

    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 1u);
    const Feature2dBase* line = doc.GetFeature(ids[0]);
    ExpectLine(line, gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(line->GetColorNo(), 5);
    EXPECT_EQ(line->GetLineTypeNo(), 2);
    EXPECT_EQ(line->GetLineWidthNo(), 3);
    EXPECT_EQ(line->GetLayerID(), layer);
    EXPECT_EQ(doc.IsSelectedFeature(ids[0]), 0);
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(LastUndoName(), CString());

    // The command goes on with its rows empty, at the start point.
    ASSERT_EQ(manager->GetRunningCommandKind(), 10);
    // Emptied rows matter for the next line: a length or angle left behind would bend it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(doc.Redo(1), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));

    // Separate segments, not a chain: each in a step of its own.
    EXPECT_EQ(Point(0, 20, 20), 1);
    EXPECT_EQ(Point(1, 30, 25), 1);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(20, 20), gp_Pnt2d(30, 25));
    EXPECT_EQ(UndoSteps(), 2);
    // One undo takes back the second line alone, leaving the first.
    EXPECT_EQ(doc.Undo(1), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
}

TEST_F(Line2dCommandTest, RelativeEndTyped)
{
    EXPECT_EQ(Text(0, "0, 0"), 1);
    EXPECT_EQ(Text(1, "@100, 50"), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(100, 50));
}

TEST_F(Line2dCommandTest, LengthBeforeTheEndWaitsAtTheAngleWhileClicksGoToTheEnd)
{
    EXPECT_EQ(Text(0, "0, 0"), 1);
    EXPECT_EQ(Text(2, "5"), 1);
    EXPECT_TRUE(FeatureIds().empty());
    // After a typed length the input row moves on to the angle, but the pointer still feeds row 1.
    // The click at (0, 30) therefore gives the direction, and the length 5 cuts the line at (0,
    // 5).
    EXPECT_EQ(Top()->GetCurrentParameter(), 3);
    EXPECT_EQ(Top()->GetPointerInputParameter(), 1);
    EXPECT_EQ(Point(1, 0, 30), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(0, 5));
}

// An empty length or angle means that the row is not filled. An empty result means that the end is
// refused.
struct LineCase {
    const char* name;
    gp_Pnt2d end;
    std::optional<double> length;
    std::optional<double> angle;
    std::optional<gp_Pnt2d> result; // none: no line
};

class Line2dCommandTableTest : public DrawCommandTest, public ::testing::WithParamInterface<LineCase> { };

TEST_P(Line2dCommandTableTest, FromTheOrigin)
{
    const LineCase& c = GetParam();
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ASSERT_EQ(Point(0, 0, 0), 1);
    // The optional values go in before the end, as the end point closes the line at once.
    if (c.length) {
        ASSERT_EQ(manager->SetLengthParameter(2, *c.length), 1);
    }
    if (c.angle) {
        ASSERT_EQ(manager->SetAngleParameter(3, *c.angle), 1);
    }
    // Clearing here makes the undo count cover the end point alone: 1 when accepted, 0 when
    // refused.
    doc.ClearUndoRedoHistory();
    const int accepted = Point(1, c.end.X(), c.end.Y());
    if (c.result) {
        EXPECT_EQ(accepted, 1);
        ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), *c.result);
        EXPECT_EQ(UndoSteps(), 1);
        return;
    }
    // Refused: the end given is taken back, the others stay.
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(1), 1);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(2), c.length ? 0 : 1);
    EXPECT_EQ(IsParameterEmpty(3), c.angle ? 0 : 1);
    EXPECT_EQ(manager->GetRunningCommandKind(), 10);
}

// With an angle, the end is dropped square onto the line through the start: (10, 10) at 0 degrees
// gives (10, 0). A length is then measured from the start towards that foot, even if it lies
// opposite to the angle: (3, -4) at 90 degrees has its foot at (0, -4), so length 2 gives (0, -2).
// A negative length goes the other way. Angles wrap by 360, so 450 acts as 90. A result that falls
// on the start is refused.
INSTANTIATE_TEST_SUITE_P(Cases, Line2dCommandTableTest,
    ::testing::Values(LineCase{"EndOnly", {10, 0}, {}, {}, gp_Pnt2d(10, 0)},
        LineCase{"Length", {10, 0}, 5.0, {}, gp_Pnt2d(5, 0)},
        LineCase{"NegativeLength", {10, 0}, -5.0, {}, gp_Pnt2d(-5, 0)},
        LineCase{"AngleFoot", {10, 10}, {}, 0.0, gp_Pnt2d(10, 0)},
        LineCase{"FootOnTheStart", {10, 0}, {}, 90.0, {}},
        LineCase{"LengthAngle270", {3, -4}, 2.0, 270.0, gp_Pnt2d(0, -2)},
        LineCase{"LengthAngle90FootBehind", {3, -4}, 2.0, 90.0, gp_Pnt2d(0, -2)},
        LineCase{"Angle450Is90", {10, 10}, {}, 450.0, gp_Pnt2d(0, 10)},
        LineCase{"Angle450WithLength", {3, -4}, 2.0, 450.0, gp_Pnt2d(0, -2)},
        LineCase{"AngleMinus90Is270", {10, -10}, {}, -90.0, gp_Pnt2d(0, -10)},
        LineCase{"EndOnTheStart", {0, 0}, {}, {}, {}},
        LineCase{"ZeroLength", {10, 0}, 0.0, {}, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(Line2dCommandTest, RefusedValueThenAValidOneAddsTheLine)
{
    ASSERT_EQ(Point(0, 0, 0), 1);
    ASSERT_EQ(manager->SetAngleParameter(3, 90), 1);
    // At 90 degrees the foot of (10, 0) is the start itself, so the end is refused. The angle
    // stays in its row and turns the next point, (10, 7), into (0, 7).
    EXPECT_EQ(Point(1, 10, 0), 0);
    EXPECT_EQ(Point(1, 10, 7), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(0, 7));
}

} // namespace
