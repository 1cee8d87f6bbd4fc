/*
 * Mirrors a group of chosen features about an axis given by two points, adding the images and, for
 * the move kind, deleting the sources. The axis is checked once in world coordinates and then
 * converted into the drawing of each feature, where the image is made and stored. Until both axis
 * points are set, the preview draws a line from the given one to the cursor. All additions and
 * deletions of a run lie within one transform step, which is opened only after the inputs have
 * passed.
 */
#include "MoveMirror2dCommand.h"

#include "Drag.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTransformStep.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "TransformFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(MoveMirror2dCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    AxisStartId = 1,
    AxisEndId = 2,
};

// Any other kind copies: Execute and the parameter setup test only for this one.
constexpr int kMirrorMove = 307;
// Shorter axes have no direction (TransformFeature::SetMirror refuses them).
constexpr double kAxisTolerance = 1e-7;

} // namespace

void MoveMirror2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "図形を選択します。");
    features.SetTakesSelection(1);
    // All type bits are set except the one for OLE objects, which therefore cannot be chosen.
    features.SetFeatureFilter(0xFFFFFFFFu & ~SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeOleObject));
    // The move deletes its sources, so it takes editable features only; the copy leaves them alone
    // and has no such limit.
    if (GetKind() == kMirrorMove)
        features.SetEditableOnly(1);
    DrawCommandTool::AddParameter(*this, {&features});

    auto start = DrawCommandTool::MakeItem<PointParameterItem>(AxisStartId, "対称軸の始点",
        "対称軸の始点座標を入力します。");
    // Each axis point names the other as its base point, so the link works whichever is entered
    // first.
    start.SetBasePointItemId(AxisEndId);
    DrawCommandTool::AddParameter(*this, {&start});
    auto end = DrawCommandTool::MakeItem<PointParameterItem>(AxisEndId, "対称軸の終点", "対称軸の終点座標を入力します。");
    end.SetBasePointItemId(AxisStartId);
    DrawCommandTool::AddParameter(*this, {&end});
}

void MoveMirror2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    const auto* start = dynamic_cast<const PointParameterItem*>(GetParameterItemById(AxisStartId));
    const auto* end = dynamic_cast<const PointParameterItem*>(GetParameterItemById(AxisEndId));
    // Equal emptiness means that no point or both points are set; in neither case is there a line
    // to draw to the cursor.
    if (start == nullptr || end == nullptr || start->IsEmpty() == end->IsEmpty())
        return;
    gp_Pnt2d given;
    if ((start->IsEmpty() ? end : start)->GetPoint(given))
        DrawRubberbandLine(given, localPoint);
}

int MoveMirror2dCommand::Execute(int)
{
    for (const int id : {FeaturesId, AxisStartId, AxisEndId}) {
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    const int listed = inputs.FeatureGroup(FeaturesId, ids);
    if (listed == CommandStepContinue)
        return CommandStepContinue;
    // A list that could not be read, or that holds no feature, ends the run without a change,
    // unlike a missing input, which keeps the command waiting.
    if (listed != 1 || ids.GetSize() == 0)
        return CommandStepUnchanged;
    gp_Pnt2d a, b;
    if (inputs.Point(AxisStartId, a) != 1 || inputs.Point(AxisEndId, b) != 1)
        return CommandStepContinue;
    // The axis is kept in world coordinates because the chosen features may lie in different
    // drawings, each needing its own conversion.
    const gp_Pnt2d worldA = FeatureTransformStep::ActiveToWorld(*this, a);
    const gp_Pnt2d worldB = FeatureTransformStep::ActiveToWorld(*this, b);
    // An axis without direction mirrors nothing: no feature is re-added or stacked unchanged.
    if (worldA.Distance(worldB) < kAxisTolerance)
        return CommandStepUnchanged;

    FeatureTransformStep step(*this);
    Draw2dDocument* document = step.GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    const bool move = GetKind() == kMirrorMove;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        // An id whose feature no longer exists is passed over and the others are still mirrored.
        if (feature == nullptr)
            continue;
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        // A fresh transform each time: a refused axis must not reuse the last feature's mirror.
        TransformFeature transform;
        // A refused axis leaves this feature untouched, since neither the add nor the delete below
        // is reached.
        if (!transform.SetMirror(step.ToDrawing(drawing, worldA), step.ToDrawing(drawing, worldB)))
            continue;
        const std::unique_ptr<Feature2dBase> image(transform.Transformed(feature));
        if (!image)
            continue;
        // Refusals are ignored; a source goes only when its image was stored.
        if (step.Add(*image, drawing) == FeatureTransformStep::AddStored && move)
            document->DeleteFeature(id, 0);
    }
    step.Close();
    if (Drag* drag = GetDrag())
        drag->ClearDragData();
    // The result is the same even when some features were skipped or refused.
    return CommandStepRepeat;
}
