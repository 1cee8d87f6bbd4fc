/*
 * Measures a length in one of three ways, chosen by the alternative of the first parameter: two
 * points, a point list or a feature. Only the two-point way needs a second parameter, so the end
 * point row is added and removed as the alternative changes. Execute and DrawPreview both branch
 * on the current alternative, and Execute brings every branch to one length that the shared dialog
 * shows. A feature selected beforehand enters through TakeSelection, which goes directly to the
 * feature alternative.
 */
#include "MeasureLength2dCommand.h"

#include "CommandParameter.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "MeasureCommandTool.h"
#include "MeasureTool.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(MeasureLength2dCommand, CommandBase)

namespace {

// Item ids, not to be mixed up with the alternatives below: the point list is item 2 but
// alternative 1, the feature item 3 but alternative 2.
enum : int {
    StartId = 0,
    EndId = 1,
    PointsId = 2,
    FeatureId = 3
};

// The alternatives of the first parameter.
enum : int {
    ByPoints = 0,
    ByPointList = 1,
    ByFeature = 2
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bézier and B-spline curves.
constexpr DWORD kFeatureFilter = 0x1FE;
// The context menu's types: lines, polylines, circles, arcs, ellipses, elliptic arcs and
// B-spline curves.
constexpr DWORD kSelectionFilter = 0x17E;

} // namespace

int MeasureLength2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    // This mask lacks the Bézier bit 0x80 of kFeatureFilter, so a Bézier curve can be picked while
    // the command runs but does not enable it from a selection.
    return MeasureCommandTool::CountPointPickedGroups(document, kSelectionFilter) == 1 ? 1 : 0;
}

void MeasureLength2dCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "始点の座標を入力します。");
    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列", "点列の座標を入力します。");
    points.SetBasePointItemId(PointsId);
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "長さを測定する図形を選択します。", kFeatureFilter);
    // The order of this list fixes the alternative numbers ByPoints, ByPointList and ByFeature;
    // changing one means changing the other.
    DrawCommandTool::AddParameter(*this, {&start, &points, &feature});
    AddEndParameter();
}

void MeasureLength2dCommand::AddEndParameter()
{
    auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "終点の座標を入力します。");
    // The start point is the reference for the end point, so its item must keep this id.
    end.SetBasePointItemId(StartId);
    DrawCommandTool::AddParameter(*this, {&end});
}

int MeasureLength2dCommand::OnSelectParameterItem(int index, int alternative)
{
    // Choosing the current alternative again must change nothing, or an end point already entered
    // would be lost.
    if (index != 0 || alternative == GetParameter(0)->GetCurrentItemIndex())
        return 0;
    // Removing before adding keeps the end point row single, whichever alternative was current
    // before.
    MeasureCommandTool::RemoveLaterParameters(*this);
    if (alternative == ByPoints)
        AddEndParameter();
    return 1;
}

int MeasureLength2dCommand::TakeSelection(Draw2dDocument* document)
{
    // The end point row goes too, because the shared step drops every parameter after the first;
    // OnSelectParameterItem is not needed for it.
    return MeasureCommandTool::TakePickedFeature(*this, document, ByFeature);
}

void MeasureLength2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return;
    switch (GetParameter(0)->GetCurrentItemIndex()) {
    case ByPoints: {
        // The live inputs let the cursor stand in for the point still being entered, so the line
        // follows it before the end point is fixed.
        const DrawCommandInputs inputs(*this, true);
        gp_Pnt2d start, end;
        if (inputs.Point(StartId, start) == 1 && inputs.Point(EndId, end) == 1)
            MeasureCommandTool::DrawPreviewLine(*this, start, end, -1);
        break;
    }
    case ByPointList:
        MeasureCommandTool::DrawPreviewPointList(*this, PointsId, false);
        break;
    default:
        break;
    }
}

int MeasureLength2dCommand::Execute(int)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    double length = 0.0;
    switch (GetParameter(0)->GetCurrentItemIndex()) {
    case ByPoints: {
        gp_Pnt2d start, end;
        const int state = DrawCommandInputs::Collect({inputs.Point(StartId, start), inputs.Point(EndId, end)});
        if (state != 1)
            return state;
        length = start.Distance(end);
        break;
    }
    case ByPointList: {
        TColgp_SequenceOfPnt2d points;
        // Two points are the least that give a length. The list stays open, so its closing edge is
        // not counted, unlike in the area command.
        const int state = MeasureCommandTool::CollectPointList(*this, PointsId, 2, points);
        if (state != 1)
            return state;
        length = GeometryTool::GetPointArrayLength(points);
        break;
    }
    case ByFeature: {
        std::unique_ptr<Feature2dBase> copy;
        gp_Pnt2d pick;
        const int state = inputs.Feature(FeatureId, copy, pick);
        if (state != 1)
            return state;
        // The length is taken from the copy that the input step handed over, which is released at
        // the end of this block.
        length = MeasureTool::GetFeatureLength(copy.get());
        break;
    }
    default:
        return CommandStepUnchanged;
    }
    MeasureCommandTool::ShowValue(MeasureCommandTool::ModeLength, length);
    return CommandStepRepeat;
}
