/*
 * Computes one point from a base point and an offset and turns it into a marker. The offset comes
 * from the second and third rows, whose current items tell BuildMarker whether to add X and Y
 * distances or to go a length towards a point or along an angle. OnSelectParameterItem keeps the
 * third row in step with the second and moves the base row's link to the direction point. The
 * marker travels in a Feature2dList that PointMarkerCommandTool finishes and then draws or adds.
 */
#include "RelativePointMarker2dCommand.h"

#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerCommandTool.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(RelativePointMarker2dCommand, CommandBase)

namespace {

enum : int {
    BaseId = 0,
    DistanceXId = 1,
    DistanceYId = 2,
    LengthId = 3,
    DirectionId = 4,
    AngleId = 5
};

// Row positions, unlike the item ids above: one row can hold several items, so position 1 may
// carry DistanceXId or LengthId.
enum : int {
    BaseIndex = 0,
    OffsetIndex = 1,
    TowardIndex = 2
};

// Matches none of the item ids, so setting it undoes the link to the direction point.
constexpr int kNoBasePoint = -1;

// The third row of the X and Y layout.
void AddDistanceY(CommandBase& command)
{
    const auto y = DrawCommandTool::MakeItem<LengthParameterItem>(DistanceYId, "Y 方向の距離",
        "基準点からの Y 方向の距離を入力します。");
    DrawCommandTool::AddParameter(command, {&y});
}

// The third row of the length layout: the direction point first.
void AddDirectionOrAngle(CommandBase& command)
{
    auto direction = DrawCommandTool::MakeItem<PointParameterItem>(DirectionId, "方向点",
        "基準点からの方向点を入力します。");
    // The direction is taken relative to the base point. While the direction point is current the
    // base row is linked back to it, so the two points serve as base for each other.
    direction.SetBasePointItemId(BaseId);
    const auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "基準点からの角度を入力します。");
    DrawCommandTool::AddParameter(command, {&direction, &angle});
}

// A step result where a value is missing; any other failure resets.
int Failed(int state)
{
    return state == CommandStepContinue ? state : CommandStepReset;
}

} // namespace

void RelativePointMarker2dCommand::SetUpParameters()
{
    const auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "基準点の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&base});

    const auto x = DrawCommandTool::MakeItem<LengthParameterItem>(DistanceXId, "X 方向の距離",
        "基準点からの X 方向の距離を入力します。");
    const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ", "基準点からの長さを入力します。");
    // The X distance goes first to match the Y row added next; starting with the length would need
    // AddDirectionOrAngle instead.
    DrawCommandTool::AddParameter(*this, {&x, &length});

    AddDistanceY(*this);
}

int RelativePointMarker2dCommand::BuildMarker(bool preview, Feature2dList& markers)
{
    // All three rows must exist, because the code below asks for the items at positions 1 and 2.
    if (GetDocument() == nullptr || GetParameterCount() < 3)
        return CommandStepReset;
    const DrawCommandInputs inputs(*this, preview);
    gp_Pnt2d base;
    int state = inputs.Point(BaseId, base);
    if (state != 1)
        return Failed(state);
    PointMarker2dFeature* marker = nullptr;
    // The layout is read from the row itself, with no separate flag that could drift from what is
    // shown.
    if (GetParameterItemId(OffsetIndex) == DistanceXId) {
        double x = 0, y = 0;
        if ((state = inputs.Number(DistanceXId, x)) != 1 || (state = inputs.Number(DistanceYId, y)) != 1)
            return Failed(state);
        marker = new PointMarker2dFeature;
        // Signed distances along the axes: base (10, 20) with 5 and -3 gives (15, 17).
        marker->SetPoint(gp_Pnt2d(base.X() + x, base.Y() + y));
    } else {
        double length = 0;
        if ((state = inputs.Number(LengthId, length)) != 1)
            return Failed(state);
        if (GetParameterItemId(TowardIndex) == DirectionId) {
            gp_Pnt2d direction;
            if ((state = inputs.Point(DirectionId, direction)) != 1)
                return Failed(state);
            // The type of the third argument picks the overload: a point here, an angle as a
            // number below.
            marker = FeatureCreator::CreateRelativePointMarkerFeature(base, length, direction);
        } else {
            double angle = 0;
            if ((state = inputs.Number(AngleId, angle)) != 1)
                return Failed(state);
            marker = FeatureCreator::CreateRelativePointMarkerFeature(base, length, angle);
        }
    }
    // The creator may refuse; this keeps a null marker out of the list.
    if (marker == nullptr)
        return CommandStepReset;
    markers.AddFeature(marker, 0);
    return PointMarkerCommandTool::FinishMarkers(*this, markers, true) ? 1 : CommandStepReset;
}

void RelativePointMarker2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Feature2dList markers;
    if (BuildMarker(true, markers) == 1)
        PointMarkerCommandTool::DrawMarkers(*this, markers);
}

int RelativePointMarker2dCommand::Execute(int)
{
    Feature2dList markers;
    const int state = BuildMarker(false, markers);
    return state == 1 ? PointMarkerCommandTool::AddMarkers(*this, markers) : state;
}

int RelativePointMarker2dCommand::OnSelectParameterItem(int index, int alternative)
{
    if (index < 0 || index >= GetParameterCount() || GetParameter(index)->GetCurrentItemIndex() == alternative)
        return 0;
    ParameterItemBase* base = GetParameterItem(BaseIndex);
    if (index == OffsetIndex && GetParameterCount() > TowardIndex) {
        const CommandParameter* offset = GetParameter(OffsetIndex);
        // Looked up and checked before a row is removed, so that a refused alternative leaves the
        // layout whole.
        const ParameterItemBase* chosen = alternative >= 0 && alternative < offset->GetItemCount() ? offset->GetItem(alternative) : nullptr;
        if (chosen == nullptr)
            return 0;
        // The third row is the last one, so removing it and adding its replacement leaves the rows
        // before it at their positions.
        DrawCommandTool::RemoveParameter(*this, TowardIndex);
        if (chosen->GetId() == LengthId) {
            AddDirectionOrAngle(*this);
            // The new third row starts with the direction point, so the link is set at once; the
            // other branch clears it because the direction item is gone.
            if (base)
                base->SetBasePointItemId(DirectionId);
        } else {
            AddDistanceY(*this);
            if (base)
                base->SetBasePointItemId(kNoBasePoint);
        }
    } else if (index == TowardIndex && GetParameterItemId(OffsetIndex) == LengthId) {
        const CommandParameter* toward = GetParameter(TowardIndex);
        if (alternative < 0 || alternative >= toward->GetItemCount())
            return 0;
        if (base)
            base->SetBasePointItemId(toward->GetItem(alternative)->GetId() == DirectionId ? DirectionId : kNoBasePoint);
    }
    return 1;
}
