/*
 * Builds a line segment from a start point and one of three ways to end it, chosen by the current
 * alternative of parameter 1. OnSelectParameterItem keeps the rows in step with that choice,
 * adding or removing the pass point. BuildLine then reads the rows, and the command kind picks the
 * matching FeatureCreator call through ToPoint, OfLength or UpToFeature. DrawPreview and Execute
 * share BuildLine and differ in how inputs are read and what becomes of the line.
 */
#include "HorizontalVerticalLine2dCommand.h"

#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(HorizontalVerticalLine2dCommand, CommandBase)

namespace {

// EndId, LengthId and FeatureId are alternatives within parameter 1, while PassId belongs to a row
// that exists for the length alternative. The ids are used for lookup and are not row indexes.
enum : int {
    StartId = 0,
    EndId = 1,
    LengthId = 2,
    FeatureId = 3,
    PassId = 4
};
// The values of GetKind that the three helpers below tell apart.
enum : int {
    KindHorizontal = 11,
    KindVertical = 12,
    KindHorizontalVertical = 13
};
// Given to the start point as its base item id when neither an end point nor a pass point is there
// to refer to. It matches none of the ids above.
constexpr int kNoBasePoint = 0xFFFF;

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

// The returned raw pointer belongs to the caller, which puts it into a unique_ptr at once. An
// unknown kind gives null, as in the two helpers below.
Line2dFeature* ToPoint(int kind, const gp_Pnt2d& start, const gp_Pnt2d& end)
{
    switch (kind) {
    case KindHorizontal:
        return FeatureCreator::CreateHorizontalLineFeature(start, end);
    case KindVertical:
        return FeatureCreator::CreateVerticalLineFeature(start, end);
    case KindHorizontalVertical:
        return FeatureCreator::CreateHorizontalVerticalLineFeature(start, end);
    default:
        return nullptr;
    }
}

// The length alone does not say to which side of the start the line runs, so the pass point goes
// along with it.
Line2dFeature* OfLength(int kind, const gp_Pnt2d& start, double length, const gp_Pnt2d& pass)
{
    switch (kind) {
    case KindHorizontal:
        return FeatureCreator::CreateHorizontalLineFeature(start, length, pass);
    case KindVertical:
        return FeatureCreator::CreateVerticalLineFeature(start, length, pass);
    case KindHorizontalVertical:
        return FeatureCreator::CreateHorizontalVerticalLineFeature(start, length, pass);
    default:
        return nullptr;
    }
}

// The pick point is passed on with the curve, since a line can meet a curve in several places.
Line2dFeature* UpToFeature(int kind, const gp_Pnt2d& start, const Feature2dBase* feature, const gp_Pnt2d& pick)
{
    switch (kind) {
    case KindHorizontal:
        return FeatureCreator::CreateHorizontalLineFeature(start, feature, pick);
    case KindVertical:
        return FeatureCreator::CreateVerticalLineFeature(start, feature, pick);
    case KindHorizontalVertical:
        return FeatureCreator::CreateHorizontalVerticalLineFeature(start, feature, pick);
    default:
        return nullptr;
    }
}

// The pass point is measured from the start point; OnSelectParameterItem sets the opposite link,
// so the two refer to each other.
PointParameterItem PassPointItem()
{
    auto pass = DrawCommandTool::MakeItem<PointParameterItem>(PassId, "通過点", "線の通過点座標を入力します。");
    pass.SetBasePointItemId(StartId);
    return pass;
}

} // namespace

// Start and end name each other as base point. The second AddParameter call passes three items at
// once, which makes them alternatives of a single row, with the end point first.
void HorizontalVerticalLine2dCommand::SetUpParameters()
{
    auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "線の始点座標を入力します。");
    start.SetBasePointItemId(EndId);
    DrawCommandTool::AddParameter(*this, {&start});

    auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "線の終点座標を入力します。");
    end.SetBasePointItemId(StartId);
    const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ", "線の長さを入力します。");
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形",
        "線の終点を決める図形を選択します。選択した図形との交点が終点になります。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&end, &length, &feature});
}

// Returns 1 when the switch is accepted and 0 when it is refused: for another row, an alternative
// out of range, or the one already current.
int HorizontalVerticalLine2dCommand::OnSelectParameterItem(int index, int alternative)
{
    if (index != 1 || GetParameterCount() < 2)
        return 0;
    CommandParameter* parameter = GetParameter(1);
    if (alternative < 0 || alternative >= parameter->GetItemCount() || alternative == parameter->GetCurrentItemIndex())
        return 0;
    // The id of the alternative being left, needed to know whether a pass-point row has to go.
    const int from = GetParameterItemId(1);
    // Keeps the low 16 bits of the id, so that 0x10002 would compare as 2, which is LengthId.
    const int to = parameter->GetItem(alternative)->GetId() & 0xFFFF;
    ParameterItemBase* start = GetParameterItem(0);
    // Choosing the current alternative again has already returned above, so this branch is entered
    // from the end point or the curve and cannot add a second pass-point row.
    if (to == LengthId) {
        const PointParameterItem pass = PassPointItem();
        DrawCommandTool::AddParameter(*this, {&pass});
        if (start != nullptr)
            start->SetBasePointItemId(PassId);
    } else if (from == LengthId) {
        // The pass point was appended behind the start and end rows, so it sits at index 2.
        // Another row inserted before it would break this fixed index.
        DrawCommandTool::RemoveParameter(*this, 2);
        // The start point must stop referring to the removed pass point. It goes back to the end
        // point if that is the new alternative, and otherwise has no base.
        if (start != nullptr)
            start->SetBasePointItemId(to == EndId ? EndId : kNoBasePoint);
    }
    return 1;
}

// A result of 1 means that the inputs were complete, not that a line exists: the helpers may give
// null, and line then stays empty.
int HorizontalVerticalLine2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    if (GetDocument() == nullptr || GetParameterCount() < 2)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    const int kind = GetKind();
    gp_Pnt2d start;
    int state = inputs.Point(StartId, start);
    if (state != 1)
        return state;
    // The id of parameter 1's current alternative decides which inputs are read, so values of the
    // other two are not asked for.
    switch (GetParameterItemId(1)) {
    case EndId: {
        gp_Pnt2d end;
        if ((state = inputs.Point(EndId, end)) != 1)
            return state;
        line.reset(ToPoint(kind, start, end));
        return 1;
    }
    case LengthId: {
        double length = 0;
        gp_Pnt2d pass;
        // The || stops at the first input that is not ready, so state holds that input's result
        // when it is returned.
        if ((state = inputs.Number(LengthId, length)) != 1 || (state = inputs.Point(PassId, pass)) != 1)
            return state;
        line.reset(OfLength(kind, start, length, pass));
        return 1;
    }
    case FeatureId: {
        std::unique_ptr<Feature2dBase> picked;
        gp_Pnt2d pick;
        if ((state = inputs.Feature(FeatureId, picked, pick)) != 1)
            return state;
        // The picked feature is owned by this block and freed on leaving it, after the line has
        // been made from it.
        line.reset(UpToFeature(kind, start, picked.get(), pick));
        return 1;
    }
    default:
        return CommandStepUnchanged;
    }
}

// Works from the inputs read in preview mode and ignores the cursor arguments. Incomplete inputs
// draw nothing.
void HorizontalVerticalLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

// Hands an incomplete step's result straight back; otherwise AddFeature takes over the line and
// determines the result.
int HorizontalVerticalLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}
