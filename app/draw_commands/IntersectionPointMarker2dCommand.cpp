/*
 * Computes point markers where two picked curves meet. BuildMarkers reads two feature ids,
 * converts both curves to world coordinates, searches for intersections there and converts the
 * markers found into the active drawing. PointMarkerCommandTool then finishes the list.
 * DrawPreview draws the result and Execute adds it, both only when BuildMarkers returns 1.
 */
#include "IntersectionPointMarker2dCommand.h"

#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "PointMarkerCommandTool.h"

#include <memory>

IMPLEMENT_DYNCREATE(IntersectionPointMarker2dCommand, CommandBase)

namespace {

// Both items share id 0: they are read by position.
constexpr int CurveId = 0;

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

} // namespace

// The order of the two rows matters, since the shared id cannot tell them apart and BuildMarkers
// reads them as indexes 0 and 1.
void IntersectionPointMarker2dCommand::SetUpParameters()
{
    const auto first = DrawCommandTool::MakeFeatureItem(CurveId, "図形 1", "1 つ目の図形を選択します。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&first});
    const auto second = DrawCommandTool::MakeFeatureItem(CurveId, "図形 2", "2 つ目の図形を選択します。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&second});
}

// Returns 1 with the finished markers, Continue while a curve is missing, and Reset when something
// cannot be resolved. The list may be partly filled after a failure, so callers must check the
// result before using it.
int IntersectionPointMarker2dCommand::BuildMarkers(bool preview, Feature2dList& markers)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr || GetParameterCount() < 2)
        return CommandStepReset;
    // With neither curve picked a click picks the first: nothing to show yet.
    if (preview && IsParameterEmpty(0) && IsParameterEmpty(1))
        return CommandStepContinue;
    int ids[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        const ParameterItemBase* item = GetParameterItem(i);
        // The value is copied into a FeatureParameterItem below, so an item of another type is
        // turned away first.
        if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
            return CommandStepReset;
        FeatureParameterItem value;
        // The preview asks for the parameter's value through GetParameterValue, while Execute
        // insists on a filled item. Both report Continue if there is nothing yet.
        if (preview) {
            if (!GetParameterValue(i, &value))
                return CommandStepContinue;
        } else {
            if (item->IsEmpty())
                return CommandStepContinue;
            value.CopyFrom(item);
        }
        // Ids must be positive, so the initial -1 and 0 are both rejected.
        if (!value.GetFeatureID(ids[i]) || ids[i] <= 0)
            return CommandStepReset;
    }

    const Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (view == nullptr)
        return CommandStepReset;
    // World copies owned by this method, freed on each return path. The document's own features
    // are not altered.
    std::unique_ptr<Feature2dBase> world[2];
    for (int i = 0; i < 2; ++i) {
        const Feature2dBase* feature = document->GetFeature(ids[i]);
        if (feature == nullptr)
            return CommandStepReset;
        // Each curve is converted from its own parent drawing, which makes two curves from
        // different drawings comparable.
        world[i].reset(view->ConvertFeatureLocalToWorld(document->GetParentDrawingFeature(ids[i]), feature));
        if (!world[i])
            return CommandStepReset;
    }
    Feature2dList found;
    // Equal ids mean that one curve was picked twice, which calls for the one-curve search. With
    // ids 7 and 7 curve 7 is tested against itself, with 7 and 9 the two are tested against each
    // other.
    const int searched = ids[0] == ids[1]
        ? FeatureCreator::CreateIntersectionPointMarkerFeature(world[0].get(), found)
        : FeatureCreator::CreateIntersectionPointMarkerFeature(world[0].get(), world[1].get(), found);
    // A curve that never crosses itself answers 1 with no marker.
    if (!searched || found.GetFeatureSize() == 0)
        return CommandStepReset;

    // The markers go into the active drawing, whatever drawings the curves belong to, so the world
    // results are converted to its coordinates.
    const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
    for (int i = 0; i < found.GetFeatureSize(); ++i) {
        Feature2dBase* local = view->ConvertFeatureWorldToLocal(active, found.GetFeature(i));
        if (local == nullptr)
            return CommandStepReset;
        markers.AddFeature(local, 0);
    }
    return PointMarkerCommandTool::FinishMarkers(*this, markers, true) ? 1 : CommandStepReset;
}

void IntersectionPointMarker2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Feature2dList markers;
    if (BuildMarkers(true, markers) == 1)
        PointMarkerCommandTool::DrawMarkers(*this, markers);
}

// Results other than 1 are returned unchanged, and the markers gathered so far are dropped with
// the local list.
int IntersectionPointMarker2dCommand::Execute(int)
{
    Feature2dList markers;
    const int state = BuildMarkers(false, markers);
    return state == 1 ? PointMarkerCommandTool::AddMarkers(*this, markers) : state;
}
