/*
 * Cuts the curves that cross a rectangular range at its border and moves or copies the parts
 * inside, while a drag preview follows the cursor. The range points become a closed world polygon,
 * which is used to find the curves and, converted into each curve's own drawing, to trim them. The
 * preview builds its drag data once and reuses it, so a change to a range point, base point, scale
 * or angle has to clear that data. Execution gathers and checks all inputs before it opens a
 * transform step, then hands the found ids to either the move or the copy routine. Both routines
 * treat a curve wholly inside as one feature and a crossed curve as a set of pieces.
 */
#include "MoveCut2dCommand.h"

#include "CommandManager.h"
#include "ConvertFeatureToGeom2d.h"
#include "ConvertGeom2dToFeature.h"
#include "DoubleParameterItem.h"
#include "Drag.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureSelector.h"
#include "FeatureTransformStep.h"
#include "GeometryTool.h"
#include "Move2dCommand.h"
#include "PointParameterItem.h"
#include "ScaleParameterItem.h"
#include "TransformFeature.h"

#include <Standard_Failure.hxx>
#include <TColGeom2d_SequenceOfCurve.hxx>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(MoveCut2dCommand, CommandBase)

namespace {

enum : int {
    // These ids are not parameter positions: 2 is skipped, so the base point has id 3 but is the
    // third row, index 2. Look items up by id, not by index.
    RangeStartId = 0,
    RangeEndId = 1,
    BaseId = 3,
    ScaleId = 4,
    AngleId = 5,
    PlaceId = 6,
};

// The one kind tested for; every other kind takes the move path in Execute.
constexpr int kCutCopy = 324;
// Retention 1: the value stays after a done step.
constexpr int kKept = 1;

// The angle of an angle item; an empty (or other) item counts as 0.
double AngleOf(const ParameterItemBase* item)
{
    // The type is checked before the cast because callers pass whatever item an id lookup
    // returned, including null.
    double angle = 0.0;
    if (item != nullptr && item->GetType() == ParameterItemTypeAngle && !item->IsEmpty())
        static_cast<const AngleParameterItem*>(item)->GetValue(angle);
    return angle;
}

// The curve of a feature, or null for a feature that gives none.
Handle(Geom2d_Curve) CurveOf(const Feature2dBase& feature)
{
    // DownCast gives a null handle when the converted geometry is not a curve, so callers test
    // IsNull and skip the feature.
    return Handle(Geom2d_Curve)::DownCast(ConvertFeatureToGeom2d::Convert(&feature));
}

// A piece as a new feature with the common properties of its source (not its attributes).
std::unique_ptr<Feature2dBase> PieceOf(const Handle(Geom2d_Curve) & piece, const Feature2dBase& source)
{
    // The unique_ptr takes over the raw pointer from the conversion. It may be null, in which case
    // the null is passed on for the caller to handle.
    std::unique_ptr<Feature2dBase> feature(ConvertGeom2dToFeature::Convert(piece));
    if (feature)
        feature->CopyBase(&source);
    return feature;
}

// How the curve lies against the polygon (GeometryTool::TrimCurve), with its inside and (when
// asked for) outside pieces; a curve the curve library cannot cut counts as missing it.
int Split(const Handle(Geom2d_Curve) & curve, const TColgp_SequenceOfPnt2d& polygon,
    TColGeom2d_SequenceOfCurve& inside, TColGeom2d_SequenceOfCurve* outside)
{
    // The callers read the result as 1 for a curve wholly inside, where the feature itself is
    // used, and 2 for a crossed curve, where the pieces are used. Anything else leaves the curve
    // alone.
    try {
        // Callers that need only the inside, the preview and the copy, pass null and use the
        // shorter overload. The move needs the outside too, because it rebuilds what remains of
        // the source.
        if (outside == nullptr)
            return GeometryTool::TrimCurve(curve, polygon, inside);
        return GeometryTool::TrimCurve(curve, polygon, &inside, outside);
    } catch (const Standard_Failure&) {
        // An exception may come after some pieces were appended. Clearing both lists keeps the
        // result 0 consistent with having no pieces.
        inside.Clear();
        if (outside != nullptr)
            outside->Clear();
        return 0;
    }
}

} // namespace

void MoveCut2dCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(RangeStartId, "範囲開始点",
        "切り取る範囲の開始座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(RangeEndId, "範囲終了点",
        "切り取る範囲の終了座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&end});
    const auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "基準点の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&base});

    // Scale and angle start filled, so that the placement point follows the base point.
    auto scale = DrawCommandTool::MakeItem<ScaleParameterItem>(ScaleId, "倍率",
        "倍率を入力します。縦横異スケールを指定する場合は、2, 3 のように入力します。");
    // The current value and the default are both set to 1, and retention keeps an entered scale
    // for the next run of the step. The angle below is treated the same way with 0.
    scale.SetScale(1.0, 1.0);
    scale.SetDefaultScale(1.0, 1.0);
    scale.SetRetention(kKept);
    DrawCommandTool::AddParameter(*this, {&scale});
    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "回転角度を入力します。");
    angle.SetValue(0.0);
    angle.SetDefaultAngle(0.0);
    angle.SetRetention(kKept);
    DrawCommandTool::AddParameter(*this, {&angle});

    // The placement row is added last and is given the base point's id, so BaseId must already be
    // among the parameters.
    Move2dCommand::AddPlacementParameter(*this, PlaceId, BaseId);
}

// Compares the incoming value with the one still held at the index and clears the drag data only
// on a real difference. DrawPreview then rebuilds the data at its next call, so any new input that
// PrepareDragData reads needs a case here.
int MoveCut2dCommand::CheckParameter(int index, ParameterItemBase* value)
{
    Drag* drag = GetDrag();
    if (value == nullptr || drag == nullptr)
        return 1;
    // An index out of range leaves no old value to compare with. For the point items this counts
    // as a change.
    const ParameterItemBase* current = index >= 0 && index < GetParameterCount() ? GetParameterItem(index) : nullptr;
    // Only the low 16 bits of the id are compared with the ids above.
    switch (value->GetId() & 0xFFFF) {
    case RangeStartId:
    case RangeEndId:
    case BaseId:
        if (current == nullptr || !value->IsEqual(current))
            drag->ClearDragData();
        break;
    case ScaleId: {
        double oldX, oldY, newX, newY;
        Move2dCommand::GetScaleFactors(current, oldX, oldY);
        Move2dCommand::GetScaleFactors(value, newX, newY);
        // Factors are compared rather than items, so entering the same scale again keeps the drag
        // data.
        if (oldX != newX || oldY != newY)
            drag->ClearDragData();
        break;
    }
    case AngleId:
        if (AngleOf(current) != AngleOf(value))
            drag->ClearDragData();
        break;
    // The placement point ends up here: the drag data is built without it, so changing it needs no
    // rebuild.
    default:
        break;
    }
    return 1;
}

// The two points may be any opposite corners, since minimum and maximum put them in order. For
// (5,2) and (1,8) the corners are (1,2), (5,2), (5,8), (1,8) and again (1,2), which closes the
// polygon.
bool MoveCut2dCommand::GetRange(TColgp_SequenceOfPnt2d& polygon) const
{
    polygon.Clear();
    const auto* start = dynamic_cast<const PointParameterItem*>(GetParameterItemById(RangeStartId));
    const auto* end = dynamic_cast<const PointParameterItem*>(GetParameterItemById(RangeEndId));
    gp_Pnt2d a, b;
    if (start == nullptr || end == nullptr || !start->GetPoint(a) || !end->GetPoint(b))
        return false;
    const double x0 = std::min(a.X(), b.X()), x1 = std::max(a.X(), b.X());
    const double y0 = std::min(a.Y(), b.Y()), y1 = std::max(a.Y(), b.Y());
    const gp_Pnt2d corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    // The rectangle is squared up in active coordinates first and converted corner by corner
    // afterwards. Taking minimum and maximum after the conversion would give another rectangle if
    // the active drawing were turned.
    for (const gp_Pnt2d& corner : corners)
        polygon.Append(FeatureTransformStep::ActiveToWorld(*this, corner));
    return true;
}

void MoveCut2dCommand::FindCurves(const TColgp_SequenceOfPnt2d& polygon, bool filtered, CDWordArray& ids) const
{
    ids.RemoveAll();
    const CommandManager* manager = GetManager();
    Draw2dDocument* document = GetDocument();
    // The view is null whenever the manager is, so the check below also covers the later uses of
    // manager.
    const Draw2dView* view = manager != nullptr ? manager->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr)
        return;
    FeatureSelector selector(document);
    // Crossing selection is needed because curves that only partly lie in the range must be found
    // as well, to be cut.
    selector.SetSelectPart(FeatureSelectPartCrossing);
    selector.SetFeatureFilter(kCurveTypes);
    // The copy may take what is only displayed, when the user lets the selection do so.
    selector.SetDisplayStateSelectable(
        GetKind() == kCutCopy && manager->GetOption("SelectionDisplayStateMode", 0) ? 1 : 0);
    // Execute asks for the active selection filter and the preview does not, so the preview can
    // show curves that the step leaves out.
    if (filtered)
        selector.SetSelectionFilter(manager->GetActiveSelectionFilter());
    selector.PickByPolygon(view, polygon, nullptr);
    selector.GetAllSelectedObjects(ids);
}

int MoveCut2dCommand::PrepareDragData()
{
    Drag* drag = GetDrag();
    Draw2dDocument* document = GetDocument();
    const Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    if (drag == nullptr)
        return 0;
    // Old data is dropped before any input is checked, so an early return leaves an empty drag and
    // not one from earlier inputs.
    drag->ClearDragData();
    drag->ClearFeature();
    TColgp_SequenceOfPnt2d polygon;
    if (document == nullptr || view == nullptr || !GetRange(polygon))
        return 0;
    CDWordArray ids;
    FindCurves(polygon, false, ids);
    const auto* baseItem = dynamic_cast<const PointParameterItem*>(GetParameterItemById(BaseId));
    gp_Pnt2d base;
    if (ids.GetSize() == 0 || baseItem == nullptr || !baseItem->GetPoint(base))
        return 0;
    double scaleX, scaleY;
    Move2dCommand::GetScaleFactors(GetParameterItemById(ScaleId), scaleX, scaleY);
    const double angle = AngleOf(GetParameterItemById(AngleId));

    // The range is taken into each drawing through the step's conversions; no undo step opens.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        if (feature == nullptr)
            continue;
        const Handle(Geom2d_Curve) curve = CurveOf(*feature);
        if (curve.IsNull())
            continue;
        TColgp_SequenceOfPnt2d local;
        for (const gp_Pnt2d& p : polygon) {
            // A curve without a parent drawing is cut with the world points as they are, since q
            // starts as p and is converted only for a drawing.
            gp_Pnt2d q = p;
            if (drawing != nullptr)
                view->ConvertPointWorldToLocal(drawing, p, q);
            local.Append(q);
        }
        TColGeom2d_SequenceOfCurve inside;
        const int cut = Split(curve, local, inside, nullptr);
        // A curve wholly inside enters the drag as the feature itself; only a crossed one needs
        // temporary features made from its pieces.
        if (cut == 1) {
            drag->AddFeature(drawing, feature);
        } else if (cut == 2) {
            for (const Handle(Geom2d_Curve)& piece : inside) {
                // Each temporary feature is owned by this loop and is destroyed right after the
                // call. A piece that converts to no feature is left out of the preview.
                if (const std::unique_ptr<Feature2dBase> part = PieceOf(piece, *feature))
                    drag->AddFeature(drawing, part.get());
            }
        }
    }
    // The base point is read in active coordinates, while the drag is drawn against a world cursor
    // point, so the origin is converted to world too.
    drag->SetOrigin(FeatureTransformStep::ActiveToWorld(*this, base));
    drag->SetScale(scaleX, scaleY);
    drag->SetAngle(angle);
    return drag->CalculateDragData(document, view);
}

void MoveCut2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint, UINT)
{
    const auto* start = dynamic_cast<const PointParameterItem*>(GetParameterItemById(RangeStartId));
    const auto* end = dynamic_cast<const PointParameterItem*>(GetParameterItemById(RangeEndId));
    if (start == nullptr || end == nullptr)
        return;
    // Exactly one of the two points is set. Either may be the one given, so the band starts from
    // whichever is filled.
    if (start->IsEmpty() != end->IsEmpty()) {
        // The range from its one point to the cursor.
        gp_Pnt2d corner;
        if ((start->IsEmpty() ? end : start)->GetPoint(corner))
            DrawRubberbandPolyline(corner, localPoint);
        return;
    }
    const ParameterItemBase* base = GetParameterItemById(BaseId);
    Drag* drag = GetDrag();
    Draw2dDocument* document = GetDocument();
    Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr;
    // Equal emptiness was established above, so testing start alone also tells that end is filled.
    if (start->IsEmpty() || base == nullptr || base->IsEmpty() || drag == nullptr || document == nullptr ||
        view == nullptr)
        return;
    // The search and trimming run only while the drag is empty, not at every cursor move. If
    // nothing is found the drag stays empty and the next call tries again.
    if (drag->IsEmptyDragData() && !PrepareDragData())
        return;
    drag->DrawDrag(document, view, worldPoint, 0.0);
}

int MoveCut2dCommand::Execute(int)
{
    // All six inputs must be filled before anything is searched. Scale and angle normally pass at
    // once because they are set up with values.
    for (const int id : {RangeStartId, RangeEndId, BaseId, ScaleId, AngleId, PlaceId}) {
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    TColgp_SequenceOfPnt2d polygon;
    if (!GetRange(polygon))
        return CommandStepContinue;
    CDWordArray ids;
    // The search comes before the step is created, so a range that catches nothing returns here
    // with no step begun and the command keeps waiting for input.
    FindCurves(polygon, true, ids);
    if (ids.GetSize() == 0)
        return CommandStepContinue;

    const DrawCommandInputs inputs(*this, false);
    gp_Pnt2d base, place;
    double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
    if (inputs.Point(BaseId, base) != 1 || inputs.Scale(ScaleId, scaleX, scaleY) != 1 ||
        inputs.Number(AngleId, angle) != 1 || inputs.Point(PlaceId, place) != 1)
        return CommandStepContinue;

    // The step is created only after each input has been read, so none of the returns that wait
    // for input happens with a step open.
    FeatureTransformStep step(*this);
    if (step.GetDocument() == nullptr)
        return CommandStepUnchanged;
    // Base and placement go to world coordinates once here; MakeTransform is then given them with
    // the drawing of each curve.
    const gp_Pnt2d worldBase = FeatureTransformStep::ActiveToWorld(*this, base);
    const gp_Pnt2d worldPlace = FeatureTransformStep::ActiveToWorld(*this, place);
    const int stored = GetKind() == kCutCopy
        ? CutCopy(step, ids, polygon, worldBase, scaleX, scaleY, angle, worldPlace)
        : CutMove(step, ids, polygon, worldBase, scaleX, scaleY, angle, worldPlace);
    // The step is closed once the whole list is handled, so all the curves are changed within one
    // step.
    step.Close();
    // The drag data was built from curves as they were before the step, so it is cleared and the
    // next preview searches again.
    if (Drag* drag = GetDrag())
        drag->ClearDragData();
    return stored ? CommandStepRepeat : CommandStepFinished;
}

namespace {

// The range polygon in the drawing's coordinates.
TColgp_SequenceOfPnt2d RangeIn(const FeatureTransformStep& step, const DrawingFeatureBase* drawing,
    const TColgp_SequenceOfPnt2d& polygon)
{
    TColgp_SequenceOfPnt2d local;
    // Point order is kept, so the closed five-point polygon stays closed in the drawing's
    // coordinates.
    for (const gp_Pnt2d& p : polygon)
        local.Append(step.ToDrawing(drawing, p));
    return local;
}

} // namespace

int MoveCut2dCommand::CutMove(FeatureTransformStep& step, const CDWordArray& ids,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, double scaleX, double scaleY, double angle,
    const gp_Pnt2d& place)
{
    Draw2dDocument* document = step.GetDocument();
    // The id list was fixed before the loop, so pieces added on the way are not visited and cut
    // again.
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr)
            continue;
        const Handle(Geom2d_Curve) curve = CurveOf(*feature);
        if (curve.IsNull())
            continue;
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        // The transform is made anew for each curve because the curves of one range may belong to
        // different drawings.
        const TransformFeature transform = step.MakeTransform(drawing, base, scaleX, scaleY, angle, place);
        TColGeom2d_SequenceOfCurve inside, outside;
        const int cut = Split(curve, RangeIn(step, drawing, polygon), inside, &outside);
        // A curve wholly inside is replaced through its own id, while a crossed one is deleted and
        // its pieces get ids of their own.
        if (cut == 1) {
            // Refusals of the document are the user's to see; the step goes on.
            if (const std::unique_ptr<Feature2dBase> moved = FeatureTransformStep::Transformed(transform, *feature))
                step.Replace(id, *moved);
            continue;
        }
        if (cut != 2)
            continue;
        // The source goes only once every piece is stored; else its pieces go and it stays,
        // so that no part of it is lost.
        std::vector<int> added;
        bool complete = true;
        const auto store = [&](const Feature2dBase* piece) {
            // A piece that could not be made arrives as null and counts like a refused one. The
            // lambda goes on storing after a failure, and added remembers each id so that all of
            // them can be taken back.
            const int pieceId = piece != nullptr ? document->AddFeature(piece, drawing, 0) : -1;
            if (pieceId == -1)
                complete = false;
            else
                added.push_back(pieceId);
        };
        // The outside pieces are stored untransformed, so the rest of the curve stays where it
        // was.
        for (const Handle(Geom2d_Curve)& piece : outside)
            store(PieceOf(piece, *feature).get());
        for (const Handle(Geom2d_Curve)& piece : inside) {
            std::unique_ptr<Feature2dBase> part(ConvertGeom2dToFeature::Convert(piece));
            std::unique_ptr<Feature2dBase> moved = part ? FeatureTransformStep::Transformed(transform, *part) : nullptr;
            // The source's common properties are copied after the transform, onto the feature that
            // is stored.
            if (moved)
                moved->CopyBase(feature);
            store(moved.get());
        }
        // The source must outlive both loops above, because each piece copies its properties from
        // it. If pieces 50 and 51 were stored and a third refused, 50 and 51 are deleted and the
        // source stays.
        if (complete) {
            document->DeleteFeature(id, 0);
        } else {
            for (const int pieceId : added)
                document->DeleteFeature(pieceId, 0);
        }
    }
    return 1;
}

int MoveCut2dCommand::CutCopy(FeatureTransformStep& step, const CDWordArray& ids,
    const TColgp_SequenceOfPnt2d& polygon, const gp_Pnt2d& base, double scaleX, double scaleY, double angle,
    const gp_Pnt2d& place)
{
    Draw2dDocument* document = step.GetDocument();
    // Only a whole curve's copy can turn this to 0. The loop still goes on: with one refusal among
    // three whole curves the other two are tried, and the 0 makes Execute end the command.
    int stored = 1;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr)
            continue;
        const Handle(Geom2d_Curve) curve = CurveOf(*feature);
        if (curve.IsNull())
            continue;
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        const TransformFeature transform = step.MakeTransform(drawing, base, scaleX, scaleY, angle, place);
        // The outside is not asked for, because the source stays in the document uncut.
        TColGeom2d_SequenceOfCurve inside;
        const int cut = Split(curve, RangeIn(step, drawing, polygon), inside, nullptr);
        if (cut == 1) {
            // A null copy counts as a refused one, as in the move commands.
            const std::unique_ptr<Feature2dBase> copy = FeatureTransformStep::Transformed(transform, *feature);
            if (!copy || step.Add(*copy, drawing) == FeatureTransformStep::AddRefused)
                stored = 0;
        } else if (cut == 2) {
            for (const Handle(Geom2d_Curve)& piece : inside) {
                std::unique_ptr<Feature2dBase> part(ConvertGeom2dToFeature::Convert(piece));
                std::unique_ptr<Feature2dBase> copy = part ? FeatureTransformStep::Transformed(transform, *part) : nullptr;
                // A piece that cannot be converted or transformed is skipped and leaves the result
                // as it is.
                if (!copy)
                    continue;
                copy->CopyBase(feature);
                document->AddFeature(copy.get(), drawing, 0);
            }
        }
    }
    return stored;
}
