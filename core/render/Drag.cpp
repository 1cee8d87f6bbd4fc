/*
 * Builds a drag preview in two stages, so that the costly conversion runs once and a pointer move
 * only places finished primitives. The caller adds features, sets base point, scales and angle,
 * runs CalculateDragData, and then calls DrawDrag for each pointer position. CalculateDragData
 * fills the primitive lists, the united box, the widest pen and the marker flag; DrawDrag uses the
 * last three to register the area to be restored. These values belong together and are reset
 * together by ClearDragData, which the setters call when a change makes them outdated. After such
 * a reset CalculateDragData has to run again before anything is drawn.
 */
#include "Drag.h"

#include "CalculateFeatureBox.h"
#include "Dimension2dFeatureBase.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureResolver.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dDataList.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"
#include "TransformFeature.h"
#include "TransformGraphicData.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Trsf2d.hxx>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(Drag, CObject)

namespace {

// Relies on the order of the enumeration: the dimension types must stay in one run between these
// two values.
bool IsDimension(FeatureType type)
{
    return type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
}

// Types taken apart in their drawing before the conversion to world coordinates.
bool IsResolvedInDrawing(FeatureType type)
{
    return type == FeatureTypeLead || IsDimension(type) || type == FeatureTypeDrawGroup ||
        type == FeatureTypeDrawComponent;
}

// The frame of an image or OLE object as a green polyline of the thinnest line; null when its
// bounds cannot be had.
Feature2dBase* MakeFrame(const Feature2dBase* feature)
{
    // Expects only an image or an OLE object, since each other type would be cast to the latter.
    // The caller takes ownership of the returned frame.
    TColgp_SequenceOfPnt2d bounds;
    int ok = 0;
    if (feature->GetFeatureType() == FeatureTypeImage)
        ok = static_cast<const Image2dFeature*>(feature)->GetBounds(bounds);
    else
        ok = static_cast<const OleObject2dFeature*>(feature)->GetBounds(bounds);
    auto frame = std::make_unique<Polyline2dFeature>();
    if (!ok || !frame->SetPointArray(bounds))
        return nullptr;
    // CalculateDragData reads the record ID from the stored copy, so the frame has to carry that
    // of its source.
    frame->SetRecordID(feature->GetRecordID());
    frame->SetLayerID(feature->GetLayerID());
    frame->SetColorNo(-1);
    frame->SetColor(Drag::FrameColor);
    frame->SetLineTypeNo(1);
    frame->SetLineWidthNo(-1);
    frame->SetLineWidth(0.0);
    return frame.release();
}

// The placement of a preview: from the origin to the point, then turned about the point.
gp_Trsf2d Placement(const gp_Pnt2d& origin, const gp_Pnt2d& point, double angle)
{
    gp_Trsf2d move;
    move.SetTranslation(origin, point);
    if (angle == 0.0)
        return move;
    gp_Trsf2d turn;
    turn.SetRotation(point, angle * PI180);
    // The right-hand factor acts first. With origin (0,0), point (10,0) and 90 degrees, (1,0)
    // moves to (11,0) and then turns about (10,0) to (10,1).
    return turn * move;
}

} // namespace

Drag::Drag()
    : m_origin(0.0, 0.0),
      m_scaleX(1.0),
      m_scaleY(1.0),
      m_angle(0.0),
      m_empty(1)
{
    m_box.SetVoid();
    m_box.SetGap(0.0);
}

Drag::~Drag()
{
    ClearDragData();
    ClearFeature();
}

void Drag::AddFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature)
{
    if (feature == nullptr)
        return;
    const FeatureType type = feature->GetFeatureType();
    std::unique_ptr<Feature2dBase> copy;
    if (type == FeatureTypeImage || type == FeatureTypeOleObject)
        copy.reset(MakeFrame(feature));
    else
        copy.reset(feature->CopyObject(Feature2dBase::CopyAllParts));
    // Runs even when no frame could be made, so the preview is dropped although the feature list
    // stays as it was.
    ClearDragData();
    if (copy)
        m_features.push_back(DraggedFeature{drawing, std::move(copy)});
}

void Drag::ClearFeature()
{
    // The primitives do not depend on the copies any more and can still be drawn, but the next
    // CalculateDragData finds no features and leaves the preview empty.
    m_features.clear();
}

int Drag::SetOrigin(const gp_Pnt2d& origin)
{
    // Measured from the stored point, which a skipped call leaves alone, so tiny steps take effect
    // once they add up to more than the tolerance.
    if (origin.Distance(m_origin) <= POINT_TOLERANCE)
        return 1;
    ClearDragData();
    m_origin = origin;
    return 1;
}

int Drag::SetAngle(double angle)
{
    // The negated comparison also drops the preview for a NaN angle, for which a plain "greater or
    // equal" test would be false.
    if (!(std::fabs(angle - m_angle) < MIN_NORMAL_DOUBLE))
        ClearDragData();
    m_angle = angle;
    return 1;
}

int Drag::SetScale(double scaleX, double scaleY)
{
    if (std::fabs(scaleX - m_scaleX) < MIN_NORMAL_DOUBLE && std::fabs(scaleY - m_scaleY) < MIN_NORMAL_DOUBLE)
        return 1;
    ClearDragData();
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    return 1;
}

void Drag::ClearDragData()
{
    // m_empty decides whether there is anything to reset, so it has to be 0 whenever the fields
    // below hold preview data.
    if (m_empty)
        return;
    m_dragData.clear();
    m_box.SetVoid();
    m_box.SetGap(0.0);
    m_maxPenWidth = 0.0;
    m_hasPointMarker = false;
    m_empty = 1;
}

int Drag::CalculateDragData(const Draw2dDocument* document, const Draw2dView* view)
{
    ClearDragData();
    if (view == nullptr)
        return 0;
    if (m_features.empty())
        return 1;
    // Without a document the creator works without the document's tables.
    Graphic2dDataCreator creator;
    if (document) {
        creator = Graphic2dDataCreator(document->GetColorFeatureTable(), document->GetLineTypeFeatureTable(),
            document->GetLineWidthFeatureTable(), document->GetLayerTable(), document->GetHatchPatternTable());
    }
    for (const DraggedFeature& dragged : m_features) {
        gp_Pnt2d origin;
        // The copies are in their drawing's coordinates, so the world base point is converted for
        // each one before scaling and turning.
        view->ConvertPointWorldToLocal(dragged.drawing, m_origin, origin);
        const TransformFeature transform(origin, m_scaleX, m_scaleY, m_scaleX, m_angle, origin);
        std::unique_ptr<Feature2dBase> transformed(transform.Transformed(dragged.copy.get()));
        if (!transformed)
            continue;
        const FeatureType type = transformed->GetFeatureType();
        // A dimension is updated after the transformation and before it is taken apart, so that
        // its parts come from the updated state.
        if (IsDimension(type)) {
            if (auto* dimension = dynamic_cast<Dimension2dFeatureBase*>(transformed.get()))
                FeatureCreator::UpdateDimensionFeature(dimension, nullptr, 0, 1.0, 1.0);
        }
        // All parts of a resolved feature get the ID of the dragged feature instead of their own.
        const long recordID = dragged.copy->GetRecordID();
        if (IsResolvedInDrawing(type)) {
            std::unique_ptr<Feature2dList> parts(FeatureResolver::ResolveFeatureAll(dragged.drawing, transformed.get()));
            if (!parts)
                continue;
            for (int i = 0; i < parts->GetFeatureSize(); ++i)
                AddDragData(view, creator, dragged.drawing, parts->GetFeature(i), recordID);
        } else {
            AddDragData(view, creator, dragged.drawing, transformed.get(), recordID);
        }
    }
    // Set even if every feature was skipped on the way, so a nonempty state does not promise
    // primitives; DrawDrag therefore tests m_dragData itself.
    m_empty = 0;
    return 1;
}

// Takes a feature in drawing coordinates, which stays with the caller. If the conversion or the
// creation of primitives fails, it adds nothing, neither list nor box.
void Drag::AddDragData(const Draw2dView* view, const Graphic2dDataCreator& creator,
    const DrawingFeatureBase* drawing, const Feature2dBase* local, long recordID)
{
    std::unique_ptr<Feature2dBase> world(view->ConvertFeatureLocalToWorld(drawing, local));
    if (!world)
        return;
    std::unique_ptr<Graphic2dDataList> list(creator.CreateGraphicDataListFromFeature(world.get()));
    if (!list)
        return;
    list->SetRecordID(recordID);
    for (int i = 0; i < list->GetSize(); ++i) {
        Graphic2dBase* data = list->GetAt(i);
        data->SetAlpha(PreviewAlpha);
        // The box below comes from the feature and not from its primitives, so pen width and
        // markers are recorded here for RegisterPlacedBox.
        m_maxPenWidth = std::max(m_maxPenWidth, data->m_width);
        if (data->GetType() == GraphicDataPointMarker)
            m_hasPointMarker = true;
    }
    m_dragData.push_back(std::move(list));
    CalculateFeatureBox::CalculateBox(world.get(), m_box, nullptr, 0);
}

// The angle here comes on top of m_angle, which is already worked into the primitives.
int Drag::DrawDrag(const Draw2dDocument*, Draw2dView* view, const gp_Pnt2d& point, double angle)
{
    if (m_dragData.empty() || view == nullptr)
        return 0;
    // Noting starts before the first primitive, so that input arriving during the drawing can be
    // seen by BreakDrawDrag.
    if (Draw2dViewWindow* window = view->GetView())
        window->BeginNoteDragBreakInput();
    // Registered ahead of the drawing, so the area is known even when the loop stops early. The
    // box takes the same base point, point and angle as the primitives and has to follow the same
    // motion.
    RegisterPlacedBox(view, point, angle);

    GraphicManager& gm = view->GetGraphicManager();
    // The box stands for everything drawn: the primitives register nothing themselves.
    const int clipAddMode = gm.IsClipAddMode();
    gm.SetClipAddMode(0);
    const TransformGraphicData placement(m_origin, angle, point);
    int result = TRUE;
    int counter = 1;
    bool broken = false;
    for (const auto& list : m_dragData) {
        for (int i = 0; i < list->GetSize(); ++i) {
            std::unique_ptr<Graphic2dBase> placed(placement.Transformed(list->GetAt(i)));
            const int drawn = placed ? gm.DrawGraphicData(placed.get()) : FALSE;
            // One failed or missing primitive makes the result FALSE for good, yet the remaining
            // ones are still drawn.
            result = result && drawn ? TRUE : FALSE;
            // The counter starts at 1, so the first test follows the 199th primitive and later
            // ones come every 200.
            if (++counter % BreakInterval == 0 && !BreakDrawDrag(view)) {
                broken = true;
                break;
            }
        }
        if (broken)
            break;
    }
    // The break leaves both loops without returning, so the previous mode is put back in that case
    // too.
    gm.SetClipAddMode(clipAddMode);
    return result;
}

void Drag::RegisterPlacedBox(Draw2dView* view, const gp_Pnt2d& point, double angle) const
{
    if (m_box.IsVoid())
        return;
    GraphicManager& gm = view->GetGraphicManager();
    // A whole box stays whole (Open CASCADE turns it into a void one).
    Bnd_Box2d placed;
    if (m_box.IsWhole())
        placed.SetWhole();
    else
        placed = m_box.Transformed(Placement(m_origin, point, angle));
    // Get raises an exception on a void box, so a box that became void is widened to the whole
    // plane and then limited by the world window.
    if (placed.IsVoid())
        placed.SetWhole();
    double x0, y0, x1, y1;
    placed.Get(x0, y0, x1, y1);
    gp_Pnt2d worldMin, worldMax;
    gm.GetWorldSpace(worldMin, worldMax);
    if (placed.IsOpenXmin())
        x0 = worldMin.X();
    if (placed.IsOpenXmax())
        x1 = worldMax.X();
    if (placed.IsOpenYmin())
        y0 = worldMin.Y();
    if (placed.IsOpenYmax())
        y1 = worldMax.Y();

    Gdiplus::PointF a, b;
    // World y grows upwards and device y downwards, so the upper left corner is (x0, y1).
    gm.ConvertPointWorldToDevice(gp_Pnt2d(x0, y1), a);
    gm.ConvertPointWorldToDevice(gp_Pnt2d(x1, y0), b);
    // Whole pixels: a pixel the preview touched is restored whole.
    float left = std::floor(std::min(a.X, b.X)), right = std::ceil(std::max(a.X, b.X));
    float top = std::floor(std::min(a.Y, b.Y)), bottom = std::ceil(std::max(a.Y, b.Y));

    // Wide pens and pixel-sized markers reach past the geometry.
    float margin = 0.0f;
    // A pen of 5 pixels gives a margin of 4: half of it rounded up to 3, plus 1. One pixel or less
    // adds nothing.
    const double penPixels = std::trunc(gm.ConvertLineWidth(m_maxPenWidth) * gm.GetRatioWorldToDevice());
    if (penPixels > 1.0)
        margin = static_cast<float>(std::ceil(penPixels / 2.0) + 1.0);
    if (m_hasPointMarker)
        margin = std::max(margin, 2.0f);
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;

    // Only the part over the client area (both grown by a pixel when registered): pixel
    // coordinates far off the view would overflow the clip region.
    int width = 0, height = 0;
    gm.GetDeviceSize(width, height);
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    right = std::min(right, static_cast<float>(width));
    bottom = std::min(bottom, static_cast<float>(height));
    // A box beside the client area ends up reversed: 900 to 1100 in a width of 800 becomes 900 to
    // 800 and is not registered.
    if (!(left <= right && top <= bottom))
        return;
    gm.AddRedrawClip(Gdiplus::RectF(left, top, right - left, bottom - top));
}

int Drag::BreakDrawDrag(const Draw2dView* view) const
{
    // Without a window no input can be noted, so drawing goes on.
    const Draw2dViewWindow* window = view->GetView();
    return window && window->IsDragBreakInputNoted() ? 0 : 1;
}
