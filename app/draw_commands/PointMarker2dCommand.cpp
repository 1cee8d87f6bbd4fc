/*
 * Places a single point marker at the input point. BuildMarker makes the marker and has
 * PointMarkerCommandTool finish it in a temporary list, which the preview draws and Execute adds
 * to the document. Both go through the same build, so the preview matches what is placed.
 */
#include "PointMarker2dCommand.h"

#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerCommandTool.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(PointMarker2dCommand, CommandBase)

namespace {

constexpr int PlaceId = 0;

} // namespace

void PointMarker2dCommand::SetUpParameters()
{
    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "配置点の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&place});
}

int PointMarker2dCommand::BuildMarker(bool preview, Feature2dList& markers)
{
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepReset;
    gp_Pnt2d point;
    const int state = DrawCommandInputs(*this, preview).Point(PlaceId, point);
    // Continue passes through, so the command goes on waiting for its point; every other failure
    // becomes a reset.
    if (state != 1)
        return state == CommandStepContinue ? state : CommandStepReset;
    PointMarker2dFeature* marker = FeatureCreator::CreatePointMarkerFeature(nullptr, point, document->GetPointMarkerSetting());
    if (marker == nullptr)
        return CommandStepReset;
    markers.AddFeature(marker, 0);
    // The setting was already given to the marker when it was created, hence false.
    return PointMarkerCommandTool::FinishMarkers(*this, markers, false) ? 1 : CommandStepReset;
}

void PointMarker2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Feature2dList markers;
    if (BuildMarker(true, markers) == 1)
        PointMarkerCommandTool::DrawMarkers(*this, markers);
}

int PointMarker2dCommand::Execute(int)
{
    Feature2dList markers;
    const int state = BuildMarker(false, markers);
    return state == 1 ? PointMarkerCommandTool::AddMarkers(*this, markers) : state;
}
