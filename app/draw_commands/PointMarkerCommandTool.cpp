/*
 * Finishes, adds and draws lists of point markers for the commands that place them. A command
 * fills a list, passes it through FinishMarkers and then hands it to DrawMarkers for the preview
 * or to AddMarkers for the document. The document is looked up through the command's manager each
 * time, and a missing one ends the call with nothing drawn or added.
 */
#include "PointMarkerCommandTool.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dList.h"
#include "FeatureSettingConverter.h"
#include "FeatureTypes.h"
#include "PointMarker2dFeature.h"
#include "Rubberband.h"
#include "TransformFeature.h"

namespace {

Draw2dDocument* DocumentOf(const CommandBase& command)
{
    const CommandManager* manager = command.GetManager();
    return manager ? manager->GetDraw2dDocument() : nullptr;
}

PointMarker2dFeature* MarkerAt(Feature2dList& markers, int index)
{
    Feature2dBase* feature = markers.GetFeature(index);
    // static_cast checks nothing at run time, so the type is tested first; a missing element and
    // one of another type both give null.
    if (feature == nullptr || feature->GetFeatureType() != FeatureTypePointMarker)
        return nullptr;
    return static_cast<PointMarker2dFeature*>(feature);
}

} // namespace

int PointMarkerCommandTool::FinishMarkers(const CommandBase& command, Feature2dList& markers, bool takeSetting)
{
    const Draw2dDocument* document = DocumentOf(command);
    double x = 1.0, y = 1.0;
    if (document == nullptr || !command.GetDrawingScaleFactor(x, y))
        return 0;
    const PointMarkerSetting* setting = document->GetPointMarkerSetting();
    if (takeSetting && setting == nullptr)
        return 0;
    // Only the size follows the factor: scales 1 and angle 0 about the origin keep the point.
    const bool resize = x != 1.0 || y != 1.0;
    const gp_Pnt2d origin(0.0, 0.0);
    // With x = 0.5 a marker shrinks to half its size and stays at its point.
    const TransformFeature sizing(origin, 1.0, 1.0, x, 0.0, origin);
    const long layer = document->GetCurrentLayerID();
    for (int i = 0; i < markers.GetFeatureSize(); ++i) {
        // A failure part way leaves the earlier markers changed, so after a 0 the list must be
        // dropped. An empty list passes with 1.
        PointMarker2dFeature* marker = MarkerAt(markers, i);
        if (marker == nullptr)
            return 0;
        // The setting goes on before the scaling, so that the size it brings is scaled too.
        if (takeSetting && !FeatureSettingConverter::SetPointMarkerSettingToFeature(marker, setting))
            return 0;
        if (resize && !sizing.TransformPointMarkerFeature(marker))
            return 0;
        marker->SetLayerID(layer);
    }
    return 1;
}

int PointMarkerCommandTool::AddMarkers(CommandBase& command, const Feature2dList& markers)
{
    Draw2dDocument* document = DocumentOf(command);
    if (document == nullptr || markers.GetFeatureSize() == 0)
        return CommandStepReset;
    const DrawingFeatureBase* drawing = document->GetActiveDrawingFeature();
    int added = 0;
    document->BeginUndoOperation(nullptr);
    // The loop has no early exit, so the undo step opened above is closed again. Two markers added
    // out of three still answer CommandStepRepeat.
    for (int i = 0; i < markers.GetFeatureSize(); ++i) {
        if (document->AddFeature(markers.GetFeature(i), drawing, 1) >= 0)
            ++added;
    }
    document->EndUndoOperation();
    return added > 0 ? CommandStepRepeat : CommandStepReset;
}

void PointMarkerCommandTool::DrawMarkers(CommandBase& command, const Feature2dList& markers)
{
    const Draw2dDocument* document = DocumentOf(command);
    Rubberband* rubberband = command.GetRubberband();
    Draw2dView* view = command.GetManager() ? command.GetManager()->GetDraw2dView() : nullptr;
    if (document == nullptr || rubberband == nullptr || view == nullptr || markers.GetFeatureSize() == 0)
        return;
    // One opening of the band for all of them, unless the caller holds it open.
    const bool open = !rubberband->IsDrawing() && rubberband->BeginDraw(view, document) != 0;
    const DrawingFeatureBase* drawing = document->GetActiveDrawingFeature();
    for (int i = 0; i < markers.GetFeatureSize(); ++i)
        rubberband->DrawFeature(drawing, markers.GetFeature(i), 0.0);
    // A band that the caller opened stays open for its further drawing.
    if (open)
        rubberband->EndDraw();
}
