/*
 * Moves, turns, scales or copies chosen features, with the command kind deciding which inputs are
 * asked for and whether results replace the features or are added. SetUpParameters builds the rows
 * from the kind, and Execute demands the same set before it transforms anything. Points are
 * entered in the active drawing's local coordinates and converted to world coordinates for both
 * preview and result. The preview data in the shared Drag object is built on demand by
 * DrawPreview, dropped by CheckParameter when an input it was built from changes, and dropped
 * again after each transformation.
 */
#include "Move2dCommand.h"

#include "CommandManager.h"
#include "DoubleParameterItem.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTransformStep.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "SelectionFilter.h"

#include <cfloat>
#include <cmath>

IMPLEMENT_DYNCREATE(Move2dCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    BaseId = 3,
    ScaleId = 4,
    AngleId = 5,
    PlaceId = 6,
};

// HasPlacementPoint and IsCopyKind test ranges of these numbers, so a new kind must fit the ranges
// or those tests must change with it.
enum : int {
    KindRotate = 300,
    KindScale = 301,
    KindMove = 302,
    KindRotateMove = 303,
    KindScaleMove = 304,
    KindScaleRotateMove = 305,
    KindCopy = 320,
    KindRotateCopy = 321,
    KindScaleCopy = 322,
    KindScaleRotateCopy = 323,
};

// Retention 1: the value stays after a done step.
constexpr int kKept = 1;

} // namespace

void Move2dCommand::GetScaleFactors(const ParameterItemBase* item, double& x, double& y)
{
    // Set first, so that callers get neutral factors whenever the item is null, empty or of
    // another type.
    x = 1.0;
    y = 1.0;
    if (item != nullptr && item->GetType() == ParameterItemTypeScale && !item->IsEmpty())
        static_cast<const ScaleParameterItem*>(item)->GetScale(x, y);
}

void Move2dCommand::AddPlacementParameter(CommandBase& command, int id, int baseId)
{
    auto place = DrawCommandTool::MakeItem<PointParameterItem>(id, "配置点",
        "配置点の座標を入力します。\n基準点からの相対点を指定するには、@100, 50 のように入力します。");
    place.SetBasePointItemId(baseId);
    DrawCommandTool::AddParameter(command, {&place});
}

bool Move2dCommand::IsRotatingKind(int kind)
{
    return kind == KindRotate || kind == KindRotateMove || kind == KindScaleRotateMove || kind == KindRotateCopy ||
        kind == KindScaleRotateCopy;
}

bool Move2dCommand::IsScalingKind(int kind)
{
    return kind == KindScale || kind == KindScaleMove || kind == KindScaleRotateMove || kind == KindScaleCopy ||
        kind == KindScaleRotateCopy;
}

bool Move2dCommand::HasPlacementPoint(int kind)
{
    // 302 to 305 and the copy kinds 320 to 323 need a target; 300 and 301 work about the base
    // point alone.
    return (kind >= KindMove && kind <= KindScaleRotateMove) || IsCopyKind(kind);
}

bool Move2dCommand::IsCopyKind(int kind)
{
    return kind >= KindCopy && kind <= KindScaleRotateCopy;
}

void Move2dCommand::SetUpParameters()
{
    const int kind = GetKind();
    const bool copies = IsCopyKind(kind);

    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "図形を選択します。");
    features.SetTakesSelection(1);
    // Kinds that replace features in place accept only editable ones; copying leaves the originals
    // as they are and so has no such limit.
    if (!copies)
        features.SetEditableOnly(1);
    // Embedded objects are never turned.
    if (IsRotatingKind(kind))
        features.SetFeatureFilter(0xFFFFFFFFu & ~SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeOleObject));
    if (copies)
        features.SetRetention(kKept);
    DrawCommandTool::AddParameter(*this, {&features});

    auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "基準点の座標を入力します。");
    if (copies)
        base.SetRetention(kKept);
    DrawCommandTool::AddParameter(*this, {&base});

    if (IsScalingKind(kind)) {
        auto scale = DrawCommandTool::MakeItem<ScaleParameterItem>(ScaleId, "倍率",
            "倍率を入力します。縦横異スケールを指定する場合は、2, 3 のように入力します。");
        // Scale and angle are kept for every kind that has them, while the features and the base
        // point are kept for copies only.
        scale.SetRetention(kKept);
        DrawCommandTool::AddParameter(*this, {&scale});
    }
    if (IsRotatingKind(kind)) {
        auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "回転角度を入力します。");
        angle.SetRetention(kKept);
        DrawCommandTool::AddParameter(*this, {&angle});
    }
    if (HasPlacementPoint(kind)) {
        AddPlacementParameter(*this, PlaceId, BaseId);
    }
}

int Move2dCommand::CheckParameter(int index, ParameterItemBase* value)
{
    Drag* drag = GetDrag();
    if (value == nullptr || drag == nullptr)
        return 1;
    // The value now held, to compare with the new one; an index out of range gives null, which
    // counts as a change for the features and the base point.
    const ParameterItemBase* current = index >= 0 && index < GetParameterCount() ? GetParameterItem(index) : nullptr;
    // Only the low 16 bits of the id are compared with the ids above.
    switch (value->GetId() & 0xFFFF) {
    case FeaturesId:
    case BaseId:
        // The drag data contains the features relative to the base point. Emptying it makes the
        // next DrawPreview build it again; an equal value keeps it and saves that work.
        if (current == nullptr || !value->IsEqual(current))
            drag->ClearDragData();
        break;
    case ScaleId: {
        double oldX, oldY, newX, newY;
        // Compared as factors, not as items, so going from an empty scale to 1, 1 is no change and
        // keeps the preview, while 1, 1 to 2, 3 drops it.
        GetScaleFactors(current, oldX, oldY);
        GetScaleFactors(value, newX, newY);
        if (std::abs(oldX - newX) >= DBL_MIN || oldY != newY)
            drag->ClearDragData();
        break;
    }
    // The angle and the placement point are handed to DrawDrag at each drawing and are not part of
    // the prepared data, so they need no rebuild.
    default:
        break;
    }
    return 1;
}

gp_Pnt2d Move2dCommand::ToWorld(const gp_Pnt2d& local) const
{
    // Starts as the local point, which is what comes back when there is neither a manager that
    // converts it nor an active drawing.
    gp_Pnt2d world = local;
    const CommandManager* manager = GetManager();
    if (manager != nullptr && manager->ConvertPointLocalToWorld(local, world))
        return world;
    // No drawing view: the active drawing's own conversion.
    if (const Draw2dDocument* document = GetDocument()) {
        if (const DrawingFeatureBase* active = document->GetActiveDrawingFeature())
            active->ConvertPointLocalToWorld(local, world);
    }
    return world;
}

int Move2dCommand::PrepareDragData()
{
    Drag* drag = GetDrag();
    Draw2dDocument* document = GetDocument();
    const Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (drag == nullptr)
        return 0;
    // Cleared before any input is checked, so a failed build leaves no preview of an earlier
    // selection behind.
    drag->ClearDragData();
    drag->ClearFeature();
    if (document == nullptr || view == nullptr)
        return 0;
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    gp_Pnt2d base;
    if (inputs.FeatureGroup(FeaturesId, ids) != 1 || inputs.Point(BaseId, base) != 1)
        return 0;
    double scaleX = 1.0, scaleY = 1.0;
    // A missing or empty scale previews at 1, 1, so kinds without a scale row pass here; a scale
    // that is present but unreadable stops the build.
    if (const ParameterItemBase* scale = GetParameterItemById(ScaleId); scale != nullptr && !scale->IsEmpty()) {
        if (inputs.Scale(ScaleId, scaleX, scaleY) != 1)
            return 0;
    }
    drag->SetOrigin(ToWorld(base));
    drag->SetScale(scaleX, scaleY);
    // Ids that no longer lead to a feature are skipped. Each feature goes in with its parent
    // drawing, and the calculation comes last, after origin, scale and features are set.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        if (const Feature2dBase* feature = document->GetFeature(id))
            drag->AddFeature(document->GetParentDrawingFeature(id), feature);
    }
    return drag->CalculateDragData(document, view);
}

void Move2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d& worldPoint, const gp_Pnt2d&, UINT)
{
    const int kind = GetKind();
    // Scaling in place has neither a placement point nor an angle that could follow the cursor, so
    // it draws no preview.
    if (kind == KindScale)
        return;
    Drag* drag = GetDrag();
    Draw2dDocument* document = GetDocument();
    Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    const ParameterItemBase* features = GetParameterItemById(FeaturesId);
    const ParameterItemBase* base = GetParameterItemById(BaseId);
    if (drag == nullptr || document == nullptr || view == nullptr || features == nullptr || features->IsEmpty() ||
        base == nullptr || base->IsEmpty())
        return;
    // For the kinds with a placement point the cursor is the trial placement; it is already in
    // world coordinates, unlike the entered base point.
    gp_Pnt2d point = worldPoint;
    if (kind == KindRotate) {
        // It turns in place: the preview stays on the base point.
        gp_Pnt2d local;
        if (!static_cast<const PointParameterItem*>(base)->GetPoint(local))
            return;
        point = ToWorld(local);
    }
    // Built only when empty, so moving the cursor redraws prepared data instead of collecting the
    // features each time.
    if (drag->IsEmptyDragData() && !PrepareDragData())
        return;
    double angle = 0.0;
    if (IsRotatingKind(kind)) {
        // The entered angle, else the one an angle modifier derives from the cursor now.
        AngleParameterItem live;
        // Without an angle, entered or derived, a turning kind shows nothing rather than an
        // unturned preview.
        if (!GetParameterValueById(AngleId, &live) || !live.GetValue(angle))
            return;
    }
    drag->DrawDrag(document, view, point, angle);
}

int Move2dCommand::Execute(int)
{
    const int kind = GetKind();
    // -1 marks an input that the kind does not use. Kind 303 gives 0, 3, -1, 5, 6: features, base
    // point, angle and placement point, but no scale.
    const int needed[] = {FeaturesId, BaseId, IsScalingKind(kind) ? ScaleId : -1, IsRotatingKind(kind) ? AngleId : -1,
        HasPlacementPoint(kind) ? PlaceId : -1};
    for (const int id : needed) {
        if (id < 0)
            continue;
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    // A list still being chosen keeps the command waiting, while a list that is finished but
    // empty, or unreadable, changes nothing.
    const int listed = inputs.FeatureGroup(FeaturesId, ids);
    if (listed == CommandStepContinue)
        return CommandStepContinue;
    if (listed != 1 || ids.GetSize() == 0)
        return CommandStepUnchanged;
    gp_Pnt2d base, place;
    double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
    if (inputs.Point(BaseId, base) != 1)
        return CommandStepContinue;
    if (IsScalingKind(kind) && inputs.Scale(ScaleId, scaleX, scaleY) != 1)
        return CommandStepContinue;
    if (IsRotatingKind(kind) && inputs.Number(AngleId, angle) != 1)
        return CommandStepContinue;
    // Placing the base point on itself cancels the shift, leaving only turning or scaling about
    // it. With a base of (10, 10) and a placement of (30, 10), a plain move carries everything 20
    // along x.
    if (!HasPlacementPoint(kind))
        place = base;
    else if (inputs.Point(PlaceId, place) != 1)
        return CommandStepContinue;

    // Made only after all inputs have been read, so none of the waiting returns above leaves a
    // step begun.
    FeatureTransformStep step(*this);
    if (step.GetDocument() == nullptr)
        return CommandStepUnchanged;
    // Both points are converted, since the features may lie in drawings other than the active one
    // and need a common system.
    const int stored = step.TransformFeatures(ids, ToWorld(base), scaleX, scaleY, angle, ToWorld(place),
        IsCopyKind(kind) ? FeatureTransformStep::StoreCopies : FeatureTransformStep::StoreInPlace);
    // Closed whether or not every feature was stored, and before the result is returned.
    step.Close();
    // After an in-place change the prepared preview would still show the old shapes; clearing it
    // makes the next drawing collect them anew.
    if (Drag* drag = GetDrag())
        drag->ClearDragData();
    return stored ? CommandStepRepeat : CommandStepFinished;
}
