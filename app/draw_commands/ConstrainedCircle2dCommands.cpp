/*
 * Eight commands that make circles or arcs held by points, radii and tangent curves. Each family
 * has a namespace with its row ids and a Solve function that reads the given rows and hands the
 * matching FindConstrained call to inputs.Solve. SetUpParameters creates the rows, ending with a
 * selection point; DrawPreview and Execute pass the id of that point and the same Solve to
 * ConstrainedCircleTool, so both work from the same rules. Only CircleOfTangent2dCommand changes
 * its rows after the set-up, in OnSelectParameterItem.
 */
#include "ConstrainedCircle2dCommands.h"

#include "CommandParameter.h"
#include "ConstrainedCircleTool.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "FeatureConstrainedCircle.h"
#include "FeatureParameterItem.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(CircleOf2Point2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(CircleOfTangent2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(CircleOf2Tangent2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(CircleOf3Tangent2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ArcOf2Point2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ArcOfTangent2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ArcOf2Tangent2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ArcOf3Tangent2dCommand, CommandBase)

namespace {

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

constexpr const char* kCircleSelection = "作成したい円のラバーバンドが表示される位置を指定します。";
constexpr const char* kArcSelection = "作成したい円弧のラバーバンドが表示される位置を指定します。";

// Adds one row with a point as its only item; rows that offer a choice are put together from
// several items instead.
void AddPoint(CommandBase& command, int id, const char* name, const char* description)
{
    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(id, name, description);
    DrawCommandTool::AddParameter(command, {&point});
}

void AddFeature(CommandBase& command, int id, const char* name, const char* description)
{
    const auto feature = DrawCommandTool::MakeFeatureItem(id, name, description, kCurveFilter);
    DrawCommandTool::AddParameter(command, {&feature});
}

// --- Through two points with a radius ------------------------------------------------------

namespace two_points {

enum : int {
    Point1Id = 0,
    Point2Id = 1,
    RadiusId = 2,
    SelectionId = 3
};

void SetUp(CommandBase& command, const char* radiusDescription, const char* selectionDescription)
{
    AddPoint(command, Point1Id, "通過点 1", "1 つ目の通過点座標を入力します。");
    AddPoint(command, Point2Id, "通過点 2", "2 つ目の通過点座標を入力します。");
    const auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", radiusDescription);
    DrawCommandTool::AddParameter(command, {&radius});
    // The selection point is the last row. Solve does not read it; the commands hand its id to
    // ConstrainedCircleTool instead.
    AddPoint(command, SelectionId, "選択点", selectionDescription);
}

// Arc picks the solver call at compile time, so circle and arc commands share the reading of
// inputs while each instance asks for one kind only.
template <bool Arc>
int Solve(CommandBase&, ConstrainedCircleInputs& inputs, FeatureConstrainedCircle& solver)
{
    gp_Pnt2d point1, point2;
    double radius = 0;
    int state;
    // The first input that does not give 1 decides the result, and later ones are not read: with
    // point 1 given and point 2 missing, the state of point 2 is returned and the radius is not
    // asked for.
    if ((state = inputs.Point(Point1Id, point1)) != 1 || (state = inputs.Point(Point2Id, point2)) != 1 ||
        (state = inputs.Number(RadiusId, radius)) != 1)
        return state;
    // The lambda refers to the local points and radius, so it may only run while this call lasts
    // and must not be kept.
    return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return Arc ? s.FindConstrainedArc(point1, point2, radius) : s.FindConstrainedCircle(point1, point2, radius); });
}

} // namespace two_points

// --- Tangent to one curve ------------------------------------------------------------------

namespace circle_tangent {

// The numbers are not row positions: CentreId is 0, yet row 0 is the feature and the centre is one
// of the alternatives of row 1.
enum : int {
    CentreId = 0,
    FeatureId = 1,
    PassId = 2,
    Pass1Id = 3,
    Pass2Id = 4,
    RadiusId = 5,
    SelectionId = 6
};

// A circle has three degrees of freedom, and tangency fixes one. The other two come from row 1 and
// the extra row that OnSelectParameterItem inserts: a centre alone, a point with a radius, or two
// points.
int Solve(CommandBase& command, ConstrainedCircleInputs& inputs, FeatureConstrainedCircle& solver)
{
    if (command.GetParameterCount() < 2)
        return CommandStepUnchanged;
    const Feature2dBase* feature = nullptr;
    gp_Pnt2d point1, point2;
    double radius = 0;
    // The curve is common to all three cases and is read first, so a missing curve is reported
    // before anything about the points.
    int state = inputs.Feature(FeatureId, feature);
    if (state != 1)
        return state;
    switch (command.GetParameterItemId(1)) {
    case CentreId:
        if ((state = inputs.Point(CentreId, point1)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return s.FindConstrainedCircle(feature, point1); });
    // The radius is in the extra row that belongs to this alternative. A double as third argument
    // selects the overload for a point and a radius, a second point the one for two points.
    case PassId:
        if ((state = inputs.Point(PassId, point1)) != 1 || (state = inputs.Number(RadiusId, radius)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return s.FindConstrainedCircle(feature, point1, radius); });
    case Pass1Id:
        if ((state = inputs.Point(Pass1Id, point1)) != 1 || (state = inputs.Point(Pass2Id, point2)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return s.FindConstrainedCircle(feature, point1, point2); });
    default:
        return CommandStepUnchanged;
    }
}

} // namespace circle_tangent

namespace arc_tangent {

// Separate from the ids of circle_tangent: the same names have other numbers here, such as Pass1Id
// 1 instead of 3, so the ids must not be mixed between the namespaces.
enum : int {
    FeatureId = 0,
    Pass1Id = 1,
    Pass2Id = 2,
    RadiusId = 3,
    SelectionId = 4
};

// Unlike the circle case, the first point is needed in both cases, and row 2 offers the second
// point or the radius as the remaining condition.
int Solve(CommandBase& command, ConstrainedCircleInputs& inputs, FeatureConstrainedCircle& solver)
{
    if (command.GetParameterCount() < 3)
        return CommandStepUnchanged;
    const Feature2dBase* feature = nullptr;
    gp_Pnt2d point1, point2;
    double radius = 0;
    int state;
    if ((state = inputs.Feature(FeatureId, feature)) != 1 || (state = inputs.Point(Pass1Id, point1)) != 1)
        return state;
    // Both alternatives fit in one row, so this command has no extra row to insert or remove.
    switch (command.GetParameterItemId(2)) {
    case Pass2Id:
        if ((state = inputs.Point(Pass2Id, point2)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return s.FindConstrainedArc(feature, point1, point2); });
    case RadiusId:
        if ((state = inputs.Number(RadiusId, radius)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return s.FindConstrainedArc(feature, point1, radius); });
    default:
        return CommandStepUnchanged;
    }
}

} // namespace arc_tangent

// --- Tangent to two curves, through a point or with a radius -------------------------------

namespace two_tangents {

// RadiusId is 2 and PassId 3, but both sit in row 2 as alternatives; the selection point is row 3
// although its id is 4.
enum : int {
    Feature1Id = 0,
    Feature2Id = 1,
    RadiusId = 2,
    PassId = 3,
    SelectionId = 4
};

// The circle command's rows carry captions only.
void SetUp(CommandBase& command, bool arc)
{
    AddFeature(command, Feature1Id, "図形 1", arc ? "1 つ目の接する図形を選択します。" : "");
    AddFeature(command, Feature2Id, "図形 2", arc ? "2 つ目の接する図形を選択します。" : "");
    const auto pass = DrawCommandTool::MakeItem<PointParameterItem>(PassId, "通過点", arc ? "円弧の通過点座標を入力します。" : "");
    const auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", arc ? "円弧の半径を入力します。" : "");
    // The passing point is the first alternative and the radius the second. Solve goes by the item
    // id, so it does not depend on their order.
    DrawCommandTool::AddParameter(command, {&pass, &radius});
    AddPoint(command, SelectionId, "選択点", arc ? kArcSelection : "");
}

// Reads both curves, then the one condition that row 2 offers. Each case declares its own
// variable, and the type of the third argument, point or double, picks the overload.
template <bool Arc>
int Solve(CommandBase& command, ConstrainedCircleInputs& inputs, FeatureConstrainedCircle& solver)
{
    if (command.GetParameterCount() < 3)
        return CommandStepUnchanged;
    const Feature2dBase* feature1 = nullptr;
    const Feature2dBase* feature2 = nullptr;
    int state;
    if ((state = inputs.Feature(Feature1Id, feature1)) != 1 || (state = inputs.Feature(Feature2Id, feature2)) != 1)
        return state;
    switch (command.GetParameterItemId(2)) {
    case PassId: {
        gp_Pnt2d point;
        if ((state = inputs.Point(PassId, point)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return Arc ? s.FindConstrainedArc(feature1, feature2, point)
                                                                                  : s.FindConstrainedCircle(feature1, feature2, point); });
    }
    case RadiusId: {
        double radius = 0;
        if ((state = inputs.Number(RadiusId, radius)) != 1)
            return state;
        return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return Arc ? s.FindConstrainedArc(feature1, feature2, radius)
                                                                                  : s.FindConstrainedCircle(feature1, feature2, radius); });
    }
    default:
        return CommandStepUnchanged;
    }
}

} // namespace two_tangents

// --- Tangent to three curves ---------------------------------------------------------------

namespace three_tangents {

enum : int {
    Feature1Id = 0,
    Feature2Id = 1,
    Feature3Id = 2,
    SelectionId = 3
};

void SetUp(CommandBase& command, const char* selectionDescription)
{
    AddFeature(command, Feature1Id, "図形", "1 つ目の接する図形を選択します。");
    AddFeature(command, Feature2Id, "図形", "2 つ目の接する図形を選択します。");
    AddFeature(command, Feature3Id, "図形", "3 つ目の接する図形を選択します。");
    AddPoint(command, SelectionId, "選択点", selectionDescription);
}

// The rows are fixed, with one item each, so there is no count or current item to check before
// reading.
template <bool Arc>
int Solve(CommandBase&, ConstrainedCircleInputs& inputs, FeatureConstrainedCircle& solver)
{
    const Feature2dBase* feature1 = nullptr;
    const Feature2dBase* feature2 = nullptr;
    const Feature2dBase* feature3 = nullptr;
    int state;
    if ((state = inputs.Feature(Feature1Id, feature1)) != 1 || (state = inputs.Feature(Feature2Id, feature2)) != 1 ||
        (state = inputs.Feature(Feature3Id, feature3)) != 1)
        return state;
    return inputs.Solve(solver, [&](FeatureConstrainedCircle& s) { return Arc ? s.FindConstrainedArc(feature1, feature2, feature3)
                                                                              : s.FindConstrainedCircle(feature1, feature2, feature3); });
}

} // namespace three_tangents

} // namespace

// --- CircleOf2Point2dCommand ---------------------------------------------------------------

void CircleOf2Point2dCommand::SetUpParameters()
{
    two_points::SetUp(*this, "円の半径を入力します。", kCircleSelection);
}

void CircleOf2Point2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    // Has to use the same Solve instance as Execute, or the rubber band would show a circle other
    // than the one that is added.
    ConstrainedCircleTool::DrawPreview(*this, two_points::SelectionId, two_points::Solve<false>);
}

int CircleOf2Point2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, two_points::SelectionId, two_points::Solve<false>);
}

// --- CircleOfTangent2dCommand --------------------------------------------------------------

void CircleOfTangent2dCommand::SetUpParameters()
{
    using namespace circle_tangent;
    AddFeature(*this, FeatureId, "図形", "接する図形を選択します。");
    const auto centre = DrawCommandTool::MakeItem<PointParameterItem>(CentreId, "中心点", "円の中心座標を入力します。");
    const auto pass1 = DrawCommandTool::MakeItem<PointParameterItem>(Pass1Id, "通過点 1", "1 つ目の通過点座標を入力します。");
    const auto pass = DrawCommandTool::MakeItem<PointParameterItem>(PassId, "通過点", "通過点座標を入力します。");
    // The centre is listed first and needs no extra row, so none is added here; the radius or
    // second point comes in through OnSelectParameterItem.
    DrawCommandTool::AddParameter(*this, {&centre, &pass1, &pass});
    AddPoint(*this, SelectionId, "選択点", kCircleSelection);
}

// Keeps the rows in step with the alternative chosen in row 1, which Solve relies on when it reads
// the radius or the second point. Returns 1 when the rows were brought in line and 0 when the
// choice is refused or changes nothing; it does not itself make the alternative current.
int CircleOfTangent2dCommand::OnSelectParameterItem(int index, int alternative)
{
    using namespace circle_tangent;
    if (index != 1 || GetParameterCount() < 2)
        return 0;
    const CommandParameter* parameter = GetParameter(1);
    // Choosing the current alternative again stops here, so an extra row and the value typed in it
    // are kept.
    if (alternative < 0 || alternative >= parameter->GetItemCount() || alternative == parameter->GetCurrentItemIndex())
        return 0;
    // The extra row of the alternative being left.
    for (const int extra : {RadiusId, Pass2Id}) {
        // At most one of the two rows exists, and a negative index marks a missing one.
        const int at = FindParameterIndex(extra);
        if (at >= 0)
            DrawCommandTool::RemoveParameter(*this, at);
    }
    // The old extra row is gone by now, so index 2 is the place before the selection point.
    // Changing from PassId to Pass1Id, the rows feature, point, radius, selection become feature,
    // point, selection and then feature, point 1, point 2, selection.
    switch (parameter->GetItem(alternative)->GetId() & 0xFFFF) {
    case PassId: {
        const auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", "円の半径を入力します。");
        DrawCommandTool::InsertParameter(*this, 2, {&radius});
        break;
    }
    case Pass1Id: {
        const auto pass2 = DrawCommandTool::MakeItem<PointParameterItem>(Pass2Id, "通過点 2", "2 つ目の通過点座標を入力します。");
        DrawCommandTool::InsertParameter(*this, 2, {&pass2});
        break;
    }
    default:
        break;
    }
    return 1;
}

void CircleOfTangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, circle_tangent::SelectionId, circle_tangent::Solve);
}

int CircleOfTangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, circle_tangent::SelectionId, circle_tangent::Solve);
}

// --- CircleOf2Tangent2dCommand -------------------------------------------------------------

void CircleOf2Tangent2dCommand::SetUpParameters()
{
    // False gives rows without descriptions; the ids and alternatives are those of the arc
    // command.
    two_tangents::SetUp(*this, false);
}

void CircleOf2Tangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, two_tangents::SelectionId, two_tangents::Solve<false>);
}

int CircleOf2Tangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, two_tangents::SelectionId, two_tangents::Solve<false>);
}

// --- CircleOf3Tangent2dCommand -------------------------------------------------------------

void CircleOf3Tangent2dCommand::SetUpParameters()
{
    three_tangents::SetUp(*this, kCircleSelection);
}

void CircleOf3Tangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, three_tangents::SelectionId, three_tangents::Solve<false>);
}

int CircleOf3Tangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, three_tangents::SelectionId, three_tangents::Solve<false>);
}

// --- ArcOf2Point2dCommand ------------------------------------------------------------------

void ArcOf2Point2dCommand::SetUpParameters()
{
    // Same rows and ids as CircleOf2Point2dCommand; only the texts speak of arcs.
    two_points::SetUp(*this, "円弧の半径を入力します。", kArcSelection);
}

void ArcOf2Point2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, two_points::SelectionId, two_points::Solve<true>);
}

int ArcOf2Point2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, two_points::SelectionId, two_points::Solve<true>);
}

// --- ArcOfTangent2dCommand -----------------------------------------------------------------

void ArcOfTangent2dCommand::SetUpParameters()
{
    using namespace arc_tangent;
    AddFeature(*this, FeatureId, "図形", "接する図形を選択します。");
    AddPoint(*this, Pass1Id, "通過点 1", "1 つ目の通過点座標を入力します。");
    const auto pass2 = DrawCommandTool::MakeItem<PointParameterItem>(Pass2Id, "通過点 2", "2 つ目の通過点座標を入力します。");
    const auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", "円弧の半径を入力します。");
    DrawCommandTool::AddParameter(*this, {&pass2, &radius});
    AddPoint(*this, SelectionId, "選択点", kArcSelection);
}

void ArcOfTangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, arc_tangent::SelectionId, arc_tangent::Solve);
}

int ArcOfTangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, arc_tangent::SelectionId, arc_tangent::Solve);
}

// --- ArcOf2Tangent2dCommand ----------------------------------------------------------------

void ArcOf2Tangent2dCommand::SetUpParameters()
{
    two_tangents::SetUp(*this, true);
}

void ArcOf2Tangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    // The true instance asks the solver for arcs, with the rows read exactly as for circles.
    ConstrainedCircleTool::DrawPreview(*this, two_tangents::SelectionId, two_tangents::Solve<true>);
}

int ArcOf2Tangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, two_tangents::SelectionId, two_tangents::Solve<true>);
}

// --- ArcOf3Tangent2dCommand ----------------------------------------------------------------

void ArcOf3Tangent2dCommand::SetUpParameters()
{
    three_tangents::SetUp(*this, kArcSelection);
}

void ArcOf3Tangent2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    ConstrainedCircleTool::DrawPreview(*this, three_tangents::SelectionId, three_tangents::Solve<true>);
}

int ArcOf3Tangent2dCommand::Execute(int)
{
    return ConstrainedCircleTool::Execute(*this, three_tangents::SelectionId, three_tangents::Solve<true>);
}
