/*
 * Measures an angle in one of four ways: from two points, from three points, on one feature or
 * between two features. The first parameter offers the four as alternatives, and the choice
 * decides which later parameters exist, so OnSelectParameterItem and TakeSelection rebuild them
 * whenever it changes. Execute and DrawPreview both branch on the current alternative of that
 * parameter. Every successful measurement ends in the same normalising and display step, and the
 * command then repeats.
 */
#include "MeasureAngle2dCommand.h"

#include "CommandParameter.h"
#include "DimensionCommandTool.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "FeatureTypes.h"
#include "GeometryTool.h"
#include "MeasureCommandTool.h"
#include "MeasureTool.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"

IMPLEMENT_DYNCREATE(MeasureAngle2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    EndId = 1,
    CentreId = 2,
    FeatureId = 4,
    Feature1Id = 5,
    Feature2Id = 6
};

// The alternatives of the first parameter.
enum : int {
    // These values are positions in the list of items that SetUpParameters gives the first
    // parameter (start, centre, feature, first feature), so both must be changed together.
    ByTwoPoints = 0,
    ByThreePoints = 1,
    ByFeature = 2,
    ByTwoFeatures = 3
};

// Points no farther apart than this count as coincident, since they give no direction to measure
// from.
constexpr double kPointTolerance = 1e-7;
// Lines, polylines, arcs, texts, infinite lines and rays.
constexpr DWORD kFeatureFilter = 0xE16;
// Lines, polylines, infinite lines and rays.
constexpr DWORD kLinearFilter = 0xC06;
constexpr DWORD kAnyFeature = 0xFFFFFFFFu;

// The segment of a polyline nearest the pick (both in the active drawing), -1 when it has
// none; 0 for any other feature.
int SegmentNearPick(const Feature2dBase& feature, const gp_Pnt2d& pick)
{
    if (feature.GetFeatureType() != FeatureTypePolyline)
        return 0;
    return GeometryTool::GetNearestSegment(static_cast<const Polyline2dFeature&>(feature).GetPointArray(), pick);
}

int RecordIdOf(const CommandBase& command, int itemId)
{
    // The answer -1 covers a missing item, an item of another class and an item without a feature.
    // Two such answers compare equal, so MeasureTwoFeatures compares ids only after both features
    // have been read.
    const auto* item = dynamic_cast<const FeatureParameterItem*>(command.GetParameterItemById(itemId));
    int id = -1;
    return item != nullptr && item->GetFeatureID(id) ? id : -1;
}

} // namespace

int MeasureAngle2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    // Two groups lead to the angle between features and one to the angle of a single feature;
    // none, or three and more, do not qualify.
    const int groups = MeasureCommandTool::CountPointPickedGroups(document, kFeatureFilter);
    return groups == 1 || groups == 2 ? 1 : 0;
}

void MeasureAngle2dCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点",
        "2 点角度を測定するため、始点の座標を入力します。");
    const auto centre = DrawCommandTool::MakeItem<PointParameterItem>(CentreId, "中心点",
        "3 点角度を測定するため、中心点の座標を入力します。");
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "角度を測定する図形を選択します。", kFeatureFilter);
    const auto first = DrawCommandTool::MakeFeatureItem(Feature1Id, "図形 1",
        "2 図形間の角度を測定するため、1 つ目の図形を選択します。", kLinearFilter);
    // Items passed in one call become alternatives of a single parameter, whereas separate calls
    // make separate parameters. The two-point way is the initial one, so its end point is added
    // right after.
    DrawCommandTool::AddParameter(*this, {&start, &centre, &feature, &first});
    AddLaterParameters(ByTwoPoints);
}

void MeasureAngle2dCommand::AddLaterParameters(int alternative)
{
    switch (alternative) {
    case ByTwoPoints: {
        auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "2 点角度を測定するため、終点の座標を入力します。");
        // The end point is entered relative to the start here, but relative to the centre in the
        // three-point case, where both legs begin at the centre.
        end.SetBasePointItemId(StartId);
        DrawCommandTool::AddParameter(*this, {&end});
        break;
    }
    case ByThreePoints: {
        auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "3 点角度を測定するため、始点の座標を入力します。");
        start.SetBasePointItemId(CentreId);
        DrawCommandTool::AddParameter(*this, {&start});
        auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "3 点角度を測定するため、終点の座標を入力します。");
        end.SetBasePointItemId(CentreId);
        DrawCommandTool::AddParameter(*this, {&end});
        break;
    }
    case ByTwoFeatures: {
        const auto second = DrawCommandTool::MakeFeatureItem(Feature2Id, "図形 2",
            "2 図形間の角度を測定するため、2 つ目の図形を選択します。", kLinearFilter);
        DrawCommandTool::AddParameter(*this, {&second});
        break;
    }
    // A single feature needs no further input, so nothing is added for it.
    default:
        break;
    }
}

int MeasureAngle2dCommand::OnSelectParameterItem(int index, int alternative)
{
    // Choosing the current alternative again changes nothing, so the later parameters are not
    // rebuilt.
    if (index != 0 || alternative == GetParameter(0)->GetCurrentItemIndex())
        return 0;
    // Removal comes first, or the parameters of the former alternative would stay in front of the
    // new ones. Going from two points to three drops the end point, then adds a start and an end
    // based on the centre.
    MeasureCommandTool::RemoveLaterParameters(*this);
    AddLaterParameters(alternative);
    return 1;
}

int MeasureAngle2dCommand::TakeSelection(Draw2dDocument* document)
{
    if (GetParameterCount() < 1)
        return 0;
    const int groups = MeasureCommandTool::CountPointPickedGroups(document, kAnyFeature);
    if (groups == 1)
        return MeasureCommandTool::TakePickedFeature(*this, document, ByFeature);
    // The first count takes features of any type, the second only measurable ones, and both must
    // be 2. A picked line with a picked circle counts 2 and then 1, so it is refused before any
    // parameter is switched.
    if (groups != 2 || MeasureCommandTool::CountPointPickedGroups(document, kFeatureFilter) != 2)
        return 0;
    if (!MeasureCommandTool::SwitchFirstParameter(*this, ByTwoFeatures))
        return 0;
    // Needed before the loop, because the second group is written to parameter item 1, which this
    // call creates.
    AddLaterParameters(ByTwoFeatures);
    for (int group = 0; group < 2; ++group) {
        int id = -1;
        gp_Pnt2d pick;
        auto* feature = dynamic_cast<FeatureParameterItem*>(GetParameterItem(group));
        if (feature == nullptr || !DimensionCommandTool::GetPointPickedFeature(document, group, kFeatureFilter, id, pick)
            || !feature->SetFeature(id, pick))
            return 0;
    }
    SetStartedWithSelection(1);
    return 1;
}

void MeasureAngle2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return;
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d centre, start, end;
    switch (GetParameter(0)->GetCurrentItemIndex()) {
    case ByTwoPoints:
        if (inputs.Point(StartId, start) == 1 && inputs.Point(EndId, end) == 1)
            MeasureCommandTool::DrawPreviewLine(*this, start, end, 1);
        break;
    case ByThreePoints: {
        if (inputs.Point(CentreId, centre) != 1 || inputs.Point(StartId, start) != 1 || inputs.Point(EndId, end) != 1)
            break;
        // The same test as in Execute, so no preview appears for points that Execute would refuse.
        if (start.Distance(centre) <= kPointTolerance || end.Distance(centre) <= kPointTolerance)
            break;
        TColgp_SequenceOfPnt2d points;
        points.Append(start);
        // The centre goes in the middle, so that the polyline shows the two legs meeting at the
        // vertex of the angle.
        points.Append(centre);
        points.Append(end);
        auto polyline = std::make_unique<Polyline2dFeature>();
        if (polyline->SetPointArray(points))
            MeasureCommandTool::DrawPreviewFeature(*this, std::move(polyline), 1);
        break;
    }
    default:
        break;
    }
}

// Returns 1 with the angle set; any other value is a step result that Execute returns as it is,
// without showing anything.
int MeasureAngle2dCommand::MeasureTwoFeatures(double& angle)
{
    const DrawCommandInputs inputs(*this, false);
    std::unique_ptr<Feature2dBase> first, second;
    gp_Pnt2d firstPick, secondPick;
    const int state = DrawCommandInputs::Collect({inputs.Feature(Feature1Id, first, firstPick),
        inputs.Feature(Feature2Id, second, secondPick)});
    if (state != 1)
        return state;
    const bool polylines = first->GetFeatureType() == FeatureTypePolyline && second->GetFeatureType() == FeatureTypePolyline;
    const bool same = RecordIdOf(*this, Feature1Id) == RecordIdOf(*this, Feature2Id);
    // One feature picked twice makes sense only for a polyline, whose segments can form an angle
    // with each other. The same line picked twice is refused here.
    if (same && !polylines)
        return CommandStepUnchanged;
    const int firstSegment = SegmentNearPick(*first, firstPick);
    const int secondSegment = SegmentNearPick(*second, secondPick);
    // Within one polyline, picks on segments 0 and 2 are measured, while two picks on segment 1
    // are refused. Equal indexes on two different polylines are fine, which is why the comparison
    // depends on the shared record id.
    if (firstSegment < 0 || secondSegment < 0 || (same && firstSegment == secondSegment))
        return CommandStepUnchanged;
    if (!MeasureTool::GetFeatureAngle(first.get(), second.get(), firstPick, secondPick, angle, firstSegment, secondSegment))
        return CommandStepUnchanged;
    return 1;
}

int MeasureAngle2dCommand::Execute(int)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    double angle = 0.0;
    switch (GetParameter(0)->GetCurrentItemIndex()) {
    case ByTwoPoints: {
        gp_Pnt2d start, end;
        const int state = DrawCommandInputs::Collect({inputs.Point(StartId, start), inputs.Point(EndId, end)});
        // Any state other than 1 means the points are not both usable yet and is passed on as the
        // step result.
        if (state != 1)
            return state;
        if (start.Distance(end) <= kPointTolerance)
            return CommandStepUnchanged;
        angle = MeasureTool::GetAngle(start, end);
        break;
    }
    case ByThreePoints: {
        gp_Pnt2d centre, start, end;
        const int state = DrawCommandInputs::Collect(
            {inputs.Point(CentreId, centre), inputs.Point(StartId, start), inputs.Point(EndId, end)});
        if (state != 1)
            return state;
        if (start.Distance(centre) <= kPointTolerance || end.Distance(centre) <= kPointTolerance)
            return CommandStepUnchanged;
        angle = MeasureTool::GetAngle(centre, start, end);
        break;
    }
    case ByFeature: {
        std::unique_ptr<Feature2dBase> copy;
        gp_Pnt2d pick;
        const int state = inputs.Feature(FeatureId, copy, pick);
        if (state != 1)
            return state;
        // For anything but a polyline this is 0, so the test below refuses only a polyline without
        // segments.
        const int segment = SegmentNearPick(*copy, pick);
        if (segment < 0)
            return CommandStepUnchanged;
        angle = MeasureTool::GetFeatureAngle(copy.get(), segment);
        break;
    }
    case ByTwoFeatures: {
        const int state = MeasureTwoFeatures(angle);
        if (state != 1)
            return state;
        break;
    }
    default:
        return CommandStepUnchanged;
    }
    // All four ways meet here, so the angle is normalised in one place and the branches above can
    // leave it as computed.
    MeasureCommandTool::ShowValue(MeasureCommandTool::ModeAngle, GeometryTool::CorrectAngle(angle));
    return CommandStepRepeat;
}
