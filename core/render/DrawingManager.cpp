// Rendering of documents, drawings, layers, feature lists, component definitions and hatch
// patterns without a view.
#include "DrawingManager.h"

#include "CalculateFeatureBox.h"
#include "Draw2dDocument.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureRecordLayerList.h"
#include "FeatureResolver.h"
#include "GdiplusImage.h"
#include "GeometryTool.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dDataList.h"
#include "GraphicManager.h"
#include "Hatch2dFeature.h"
#include "HatchPatternBase.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "LineHatchPattern.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "ShapeHatchPattern.h"
#include "UserDefinedHatchFormat.h"

#include <Bnd_Box2d.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(DrawingManager, CObject)

namespace {

constexpr COLORREF kBlack = 0x000000;
// The box used when there is nothing to show.
constexpr double kEmptyBoxSize = 100.0;

// A caller can replace the document's hatch patterns by its own table. CreateHatchPatternImage
// needs this, as its pattern has an ID in a temporary table only.
Graphic2dDataCreator MakeCreator(const Draw2dDocument* document, const HatchPatternTable* patterns = nullptr)
{
    return Graphic2dDataCreator(document->GetColorFeatureTable(), document->GetLineTypeFeatureTable(),
        document->GetLineWidthFeatureTable(), document->GetLayerTable(),
        patterns ? patterns : document->GetHatchPatternTable());
}

// The creator may return null for a feature, which then draws nothing. The primitive is owned here
// and freed right after drawing.
void DrawPrimitive(GraphicManager& manager, const Graphic2dDataCreator& creator, const Feature2dBase* feature)
{
    std::unique_ptr<Graphic2dBase> data(creator.CreateGraphicDataFromFeature(feature));
    if (data)
        data->Draw(&manager);
}

// One record of a layer group: its cached resolved primitives on the layer, or its feature.
// With convert the features go to world coordinates (a paper's own feature stays as it is).
void DrawRecord(GraphicManager& manager, const Graphic2dDataCreator& creator, const Draw2dDocument* document,
    const DrawingFeatureBase* drawing, int recordID, int layerID, bool convert)
{
    // The converted feature is a new object that lives until this call has drawn it; the
    // document's own feature is not changed. A conversion that gives null skips the feature.
    auto draw = [&](const Feature2dBase* feature, bool local) {
        std::unique_ptr<Feature2dBase> converted;
        if (local) {
            converted.reset(drawing->ConvertFeatureLocalToWorld(feature));
            feature = converted.get();
        }
        if (feature)
            DrawPrimitive(manager, creator, feature);
    };
    // The cached primitives of one record can lie on several layers. Only those of the layer being
    // drawn are taken, which keeps the display order of the layers right. A record without a cache
    // is drawn whole, with no layer test here.
    if (const Feature2dList* resolved = document->GetResolveData(recordID)) {
        for (int i = 0; i < resolved->GetFeatureSize(); ++i) {
            const Feature2dBase* element = resolved->GetFeature(i);
            if (element->GetLayerID() == layerID)
                draw(element, convert);
        }
    } else if (const Feature2dBase* feature = document->GetFeature(recordID)) {
        draw(feature, convert && !drawing->IsPaperFeature());
    }
}

// Enlarges each side by a fraction of the box's own extent: 0 to 100 with 0.05 becomes -5 to 105,
// and a zero extent stays zero. The box must not be void, because Get raises an exception on a
// void one. SetVoid comes before Update since Update merges with what the box already holds.
void Grow(Bnd_Box2d& box, double fraction)
{
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    const double dx = (x1 - x0) * fraction;
    const double dy = (y1 - y0) * fraction;
    box.SetVoid();
    box.Update(x0 - dx, y0 - dy, x1 + dx, y1 + dy);
}

// The box of range 0 or 1; false for another range.
bool DocumentBox(const Draw2dDocument* document, int range, Bnd_Box2d& box)
{
    if (range == 0) {
        document->GetAllFeatureBox(box);
        return true;
    }
    if (range == 1) {
        double w = 0.0, h = 0.0;
        document->GetPaperSize(w, h);
        box.Update(0.0, 0.0, w, h);
        return true;
    }
    // Tells the callers to collect the box themselves; they do so for range 2. Any other range
    // leaves the box void, and FitBox then supplies the default.
    return false;
}

// A void box becomes the empty default, any other grows by 5 % on each side; the image size
// follows the box's aspect unless keepSize.
void FitBox(Bnd_Box2d& box, int& width, int& height, int keepSize)
{
    if (box.IsVoid())
        box.Update(0.0, 0.0, kEmptyBoxSize, kEmptyBoxSize);
    else
        Grow(box, 0.05);
    if (keepSize)
        return;
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    const double bw = x1 - x0, bh = y1 - y0;
    // Both aspect ratios below divide by these values, so a zero keeps the requested size.
    if (width == 0 || height == 0 || bw == 0.0 || bh == 0.0)
        return;
    // For positive sizes one side shrinks and neither grows. A 200 x 100 image of a square box
    // becomes 100 x 100; a 100 x 200 image of a box twice as wide as high becomes 100 x 50.
    if (static_cast<double>(width) / height > bw / bh)
        width = GeometryTool::DoubleToInt(height * bw / bh);
    else
        height = GeometryTool::DoubleToInt(width * bh / bw);
}

// The common set-up: widths in world units, the box shown at the device size, an offscreen
// picture cleared to the background.
bool BeginImage(GraphicManager& manager, HDC hdc, int width, int height, const Bnd_Box2d& box, COLORREF background,
    int convertColor)
{
    // On false no pass is open and the caller can simply return. After true the caller has to end
    // the pass, through EndImage or EndDraw.
    if (box.IsVoid())
        return false;
    manager.SetConvertColorMode(convertColor);
    manager.SetLineWidthDisplayMode(2);
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    // The order matters: the offscreen pass begins only once the device size and the world space
    // have been accepted.
    if (!manager.SetDeviceSize(width, height) || !manager.SetWorldSpace(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1)) ||
        !manager.BeginDrawOffscreen(hdc))
        return false;
    manager.DrawClear(background);
    return true;
}

// The pass is ended before the bitmap is handed out, so the callers get a finished picture.
Gdiplus::Bitmap* EndImage(GraphicManager& manager)
{
    manager.EndDraw();
    return manager.GetOffscreenBitmap();
}

bool IsListed(const CDWordArray& ids, int id)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (static_cast<int>(ids[i]) == id)
            return true;
    return false;
}

// Every displayed drawing onto the pass the manager has begun.
void DrawDisplayedDrawings(GraphicManager& manager, const Draw2dDocument* document)
{
    FeatureRecordLayerList records;
    document->GetFeatureRecordListInDisplayOrder(records, nullptr);
    const Graphic2dDataCreator creator = MakeCreator(document);
    // The groups come in display order, so a later layer paints over an earlier one. Keep this
    // loop outermost: going through the drawings first would break the stacking between them.
    for (int g = 0; g < records.GetLayerCount(); ++g) {
        const int layerID = records.GetLayerID(g);
        if (!document->IsDisplayLayerID(layerID))
            continue;
        const CDWordArray* ids = records.GetFeatureRecordIDList(g);
        for (INT_PTR r = 0; r < ids->GetSize(); ++r) {
            const int recordID = static_cast<int>((*ids)[r]);
            const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(recordID);
            // Records without a parent drawing are skipped, since DrawRecord needs the drawing for
            // the conversion to world.
            if (drawing && document->IsDisplayDrawingFeature(drawing))
                DrawRecord(manager, creator, document, drawing, recordID, layerID, true);
        }
    }
}

bool SetPresentationSpace(GraphicManager& manager, const gp_Pnt2d& p1, const gp_Pnt2d& p2, int width, int height)
{
    manager.SetConvertColorMode(0);
    manager.SetLineWidthDisplayMode(2);
    // The corners may come in any order: (10, 0) and (0, 5) give lo (0, 0) and hi (10, 5).
    const gp_Pnt2d lo(std::min(p1.X(), p2.X()), std::min(p1.Y(), p2.Y()));
    const gp_Pnt2d hi(std::max(p1.X(), p2.X()), std::max(p1.Y(), p2.Y()));
    return manager.SetDeviceSize(width, height) && manager.SetWorldSpace(lo, hi);
}

} // namespace

int DrawingManager::DrawOleServerDocument(HDC hdc, const Draw2dDocument* document, long, const gp_Pnt2d& p1,
    const gp_Pnt2d& p2, int width, int height, int)
{
    if (document == nullptr || hdc == nullptr)
        return 0;
    GraphicManager manager;
    // BeginDraw is tried last, so a failure here leaves no pass to end. Once it has succeeded the
    // result is 1, even when no drawing is displayed.
    if (!SetPresentationSpace(manager, p1, p2, width, height) || !manager.BeginDraw(hdc))
        return 0;
    DrawDisplayedDrawings(manager, document);
    manager.EndDraw();
    return 1;
}

int DrawingManager::DrawOleServerDocument(Gdiplus::Graphics* graphics, const Draw2dDocument* document, long,
    const gp_Pnt2d& p1, const gp_Pnt2d& p2, int width, int height, int)
{
    if (document == nullptr || graphics == nullptr)
        return 0;
    GraphicManager manager;
    // The rest of the set-up is shared with the HDC overload; only the smoothing of lines and text
    // differs.
    manager.SetLineSmoothingMode(LineSmoothingAntiAlias);
    manager.SetTextRenderingHintMode(TextRenderingHintAntiAliased);
    if (!SetPresentationSpace(manager, p1, p2, width, height) || !manager.BeginDraw(graphics))
        return 0;
    DrawDisplayedDrawings(manager, document);
    manager.EndDraw();
    return 1;
}

int DrawingManager::DrawDrawingFeature(Gdiplus::Graphics* graphics, const Draw2dDocument* document, long drawingId,
    const gp_Pnt2d& p1, const gp_Pnt2d& p2, int width, int height)
{
    return DrawOleServerDocument(graphics, document, drawingId, p1, p2, width, height, 0);
}

Gdiplus::Bitmap* DrawingManager::CreateDrawingFeatureImage(const Draw2dDocument* document,
    const CDWordArray& drawingIds, int range, HDC hdc, int width, int height, COLORREF background, int keepSize)
{
    if (document == nullptr)
        return nullptr;
    const INT_PTR count = drawingIds.GetSize();
    FeatureRecordLayerList records;
    // One ID asks for the records of that drawing alone. Several take the records of the whole
    // document, so that the layers of all drawings interleave correctly, and IsListed filters them
    // below. No ID leaves the list empty and gives a picture of the background only.
    if (count == 1)
        document->GetFeatureRecordListInDisplayOrder(static_cast<int>(drawingIds[0]), records, nullptr);
    else if (count > 1)
        document->GetFeatureRecordListInDisplayOrder(records, nullptr);

    Bnd_Box2d box;
    if (!DocumentBox(document, range, box) && range == 2) {
        for (INT_PTR i = 0; i < count; ++i) {
            const DrawingFeatureBase* drawing = document->GetDrawingFeatureByID(static_cast<int>(drawingIds[i]));
            if (drawing == nullptr)
                continue;
            // -1 both starts the walk through the drawing's records and marks its end.
            for (int id = document->GetNextFeatureRecordID(drawing, -1); id != -1;
                 id = document->GetNextFeatureRecordID(drawing, id)) {
                const Feature2dBase* feature = document->GetFeature(id);
                // A feature with layer ID 0 counts without a display test; one with another layer
                // ID counts only while that layer is displayed.
                if (feature == nullptr || !(feature->GetLayerID() == 0 || document->IsDisplayLayerID(feature->GetLayerID())))
                    continue;
                Bnd_Box2d recordBox = document->GetFeatureBox(id);
                if (recordBox.IsVoid())
                    continue;
                // Boxes of several drawings can be merged only in world coordinates. The box of a
                // single drawing stays in local coordinates, and convert below has to agree with
                // that.
                if (count > 1)
                    drawing->ConvertBoxLocalToWorld(recordBox);
                box.Add(recordBox);
            }
        }
    }
    // Must run before BeginImage, because it may change the width and height the picture is made
    // with.
    FitBox(box, width, height, keepSize);

    GraphicManager manager;
    if (!BeginImage(manager, hdc, width, height, box, background, 0))
        return nullptr;
    // Features are drawn in the coordinates of the box. Range 2 with one drawing has a local box,
    // so its features stay local; the other ranges and several drawings use world coordinates.
    // Changing this condition without the one on the record boxes would shift the content out of
    // the picture.
    const bool convert = !(range == 2 && count <= 1);
    const Graphic2dDataCreator creator = MakeCreator(document);
    for (int g = 0; g < records.GetLayerCount(); ++g) {
        const int layerID = records.GetLayerID(g);
        if (!document->IsDisplayLayerID(layerID))
            continue;
        const CDWordArray* ids = records.GetFeatureRecordIDList(g);
        for (INT_PTR r = 0; r < ids->GetSize(); ++r) {
            const int recordID = static_cast<int>((*ids)[r]);
            const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(recordID);
            if (drawing && IsListed(drawingIds, drawing->GetDrawingID()))
                DrawRecord(manager, creator, document, drawing, recordID, layerID, convert);
        }
    }
    return EndImage(manager);
}

Gdiplus::Bitmap* DrawingManager::CreateLayerFeatureImage(const Draw2dDocument* document,
    const CDWordArray& layerIds, int range, HDC hdc, int width, int height, COLORREF background, int keepSize)
{
    if (document == nullptr)
        return nullptr;
    FeatureRecordLayerList records;
    document->GetFeatureRecordListInDisplayOrder(records, nullptr);
    // Returns the record's drawing when it is displayed and null otherwise. The box and the
    // drawing loop share this test, so the box is measured over the same records that are drawn.
    auto passes = [&](int recordID) -> const DrawingFeatureBase* {
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(recordID);
        return drawing && document->IsDisplayDrawingFeature(drawing) ? drawing : nullptr;
    };

    Bnd_Box2d box;
    if (!DocumentBox(document, range, box) && range == 2) {
        for (int g = 0; g < records.GetLayerCount(); ++g) {
            if (!IsListed(layerIds, records.GetLayerID(g)))
                continue;
            const CDWordArray* ids = records.GetFeatureRecordIDList(g);
            for (INT_PTR r = 0; r < ids->GetSize(); ++r) {
                const int recordID = static_cast<int>((*ids)[r]);
                if (const DrawingFeatureBase* drawing = passes(recordID)) {
                    Bnd_Box2d recordBox;
                    // Always in world coordinates, unlike CreateDrawingFeatureImage with a single
                    // drawing, because one layer can hold records of many drawings. The drawing
                    // loop passes convert as true to match.
                    drawing->ConvertBoxLocalToWorld(document->GetFeatureBox(recordID), recordBox);
                    if (!recordBox.IsVoid())
                        box.Add(recordBox);
                }
            }
        }
    }
    FitBox(box, width, height, keepSize);

    GraphicManager manager;
    // Only an exact black background switches the colour conversion on; 0x010101 leaves the
    // colours as they are.
    if (!BeginImage(manager, hdc, width, height, box, background, background == kBlack ? 1 : 0))
        return nullptr;
    const Graphic2dDataCreator creator = MakeCreator(document);
    for (int g = 0; g < records.GetLayerCount(); ++g) {
        const int layerID = records.GetLayerID(g);
        if (!IsListed(layerIds, layerID))
            continue;
        const CDWordArray* ids = records.GetFeatureRecordIDList(g);
        for (INT_PTR r = 0; r < ids->GetSize(); ++r) {
            const int recordID = static_cast<int>((*ids)[r]);
            if (const DrawingFeatureBase* drawing = passes(recordID))
                DrawRecord(manager, creator, document, drawing, recordID, layerID, true);
        }
    }
    return EndImage(manager);
}

Gdiplus::Bitmap* DrawingManager::CreateFeatureListImage(const Draw2dDocument* document, const Feature2dList* list,
    HDC hdc, int width, int height, COLORREF background)
{
    // The sizes must be positive because the aspect calculation divides by both.
    if (document == nullptr || list == nullptr || width <= 0 || height <= 0)
        return nullptr;
    Bnd_Box2d box;
    // The origin keeps the box from being void, so Get works for an empty list as well.
    box.Add(gp_Pnt2d(0.0, 0.0));
    for (int i = 0; i < list->GetFeatureSize(); ++i)
        CalculateFeatureBox::CalculateBox(list->GetFeature(i), box, nullptr, 0);
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);
    const double w = x1 - x0, h = y1 - y0;
    // f and g have opposite signs or are both zero, and the branch below picks the one that is not
    // negative, so the box only grows. A 200 x 100 box in a 100 x 100 image has f = 100 and gains
    // 50 below and above. In a 400 x 100 image f is -50 and g is 200, so it gains 100 left and
    // right.
    const double f = height * w / width - h; // extra height the aspect needs
    const double g = width * h / height - w; // extra width
    if ((w > h && f >= 0.0) || (w <= h && g < 0.0)) {
        y0 -= f / 2;
        y1 += f / 2;
    } else {
        x0 -= g / 2;
        x1 += g / 2;
    }
    box.SetVoid();
    box.Update(x0, y0, x1, y1);
    // Both extents grow by the same share, so the aspect just fitted is kept.
    Grow(box, 0.1);

    GraphicManager manager;
    // This set-up is separate from BeginImage because the line width mode differs: the lines keep
    // a fixed display width however large the features are.
    manager.SetConvertColorMode(0);
    manager.SetLineWidthDisplayMode(0);
    manager.SetLinePitchDisplayMode(2);
    manager.SetLinePitchProportionalMode(1);
    manager.SetBaseLineWidth(1.0);
    manager.SetLineSmoothingMode(LineSmoothingAntiAlias);
    // Read again because Grow changed the box after the corners were set; the old values would
    // lose the margin.
    box.Get(x0, y0, x1, y1);
    if (!manager.SetDeviceSize(width, height) || !manager.SetWorldSpace(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1)) ||
        !manager.BeginDrawOffscreen(hdc))
        return nullptr;
    manager.DrawClear(background);
    const Graphic2dDataCreator creator = MakeCreator(document);
    // The features are drawn in list order. Layers are not sorted or tested for display here, so a
    // later entry covers an earlier one.
    for (int i = 0; i < list->GetFeatureSize(); ++i) {
        std::unique_ptr<Graphic2dDataList> data(creator.CreateGraphicDataListFromFeature(list->GetFeature(i)));
        if (data)
            manager.DrawGraphicDataList(data.get());
    }
    return EndImage(manager);
}

// Collects what the resolver reports. The list pointer comes through the resolver untyped and must
// be a Feature2dList, as the cast cannot check it; CreateDrawComponentDefineImage passes its local
// list.
int DrawingManager::CreateDrawComponentDefineImageResolveFeature(const DrawingFeatureBase*,
    const Feature2dBase* feature, void* list, void*)
{
    if (list && feature)
        static_cast<Feature2dList*>(list)->AddFeature(feature, 1);
    return 1;
}

Gdiplus::Bitmap* DrawingManager::CreateDrawComponentDefineImage(const Draw2dDocument* document,
    const DrawComponent2dFeatureDefine* definition, HDC hdc, int width, int height, COLORREF background)
{
    if (document == nullptr || definition == nullptr)
        return nullptr;
    Bnd_Box2d box;
    CalculateFeatureBox::CalculateDrawComponentDefineBox(definition, box);
    // Added before Grow, so that a definition without any extent still has a box that is not void,
    // and the origin is in the picture.
    box.Add(gp_Pnt2d(0.0, 0.0));
    Grow(box, 0.05);

    GraphicManager manager;
    if (!BeginImage(manager, hdc, width, height, box, background, 0))
        return nullptr;
    Feature2dList features;
    // Composite content is resolved into one flat list first, because its parts can lie on
    // different layers and have to be drawn in layer order.
    FeatureResolver::ResolveDrawComponentDefine(
        nullptr, definition, &CreateDrawComponentDefineImageResolveFeature, &features, nullptr);
    CDWordArray order;
    if (const LayerFeatureTable* layers = document->GetLayerTable())
        layers->GetDisplayOrderList(order);
    const Graphic2dDataCreator creator = MakeCreator(document);
    // Drawn features leave the list, so each later layer searches fewer and the loop stops once
    // none remain. Features on a layer missing from the order are not drawn, and without a layer
    // table the picture holds only the background.
    for (INT_PTR l = 0; l < order.GetSize() && features.GetFeatureSize() > 0; ++l) {
        const int layerID = static_cast<int>(order[l]);
        for (int i = 0; i < features.GetFeatureSize();) {
            if (features.GetFeature(i)->GetLayerID() != layerID) {
                ++i;
                continue;
            }
            DrawPrimitive(manager, creator, features.GetFeature(i));
            // The index is not advanced, because the next feature moves into this place.
            features.RemoveFeature(i);
        }
    }
    return EndImage(manager);
}

Gdiplus::Bitmap* DrawingManager::CreateHatchPatternImage(const Draw2dDocument* document,
    const HatchPatternBase* pattern, long layerId, HDC hdc, int width, int height, COLORREF background)
{
    if (document == nullptr || pattern == nullptr)
        return nullptr;
    double ex = 0.0, ey = 0.0;
    // The type value is what makes the static casts below valid. A type other than 0 or 1 leaves
    // both extents zero and the box a single point.
    if (pattern->GetUserDefinedType() == 0) {
        const auto* lines = static_cast<const LineHatchPattern*>(pattern);
        for (int i = 0; i < lines->GetLineItemCount(); ++i) {
            const gp_Dir2d d = GeometryTool::GetDir2d(lines->GetLineAngle(i));
            ex = std::max(ex, std::fabs(lines->GetLineSpace(i) * d.X()));
            ey = std::max(ey, std::fabs(lines->GetLineSpace(i) * d.Y()));
        }
    } else if (pattern->GetUserDefinedType() == 1) {
        const auto* shapes = static_cast<const ShapeHatchPattern*>(pattern);
        const gp_Dir2d d1 = GeometryTool::GetDir2d(shapes->GetAngle1());
        const gp_Dir2d d2 = GeometryTool::GetDir2d(shapes->GetAngle2());
        // The larger of the two steps counts in each direction. Spaces of 10 at 0 and 90 degrees
        // give ex = ey = 10, a box of 45 x 45 and, after Grow, a world width of 49.5.
        ex = std::max(std::fabs(shapes->GetSpace1() * d1.X()), std::fabs(shapes->GetSpace2() * d2.X()));
        ey = std::max(std::fabs(shapes->GetSpace1() * d1.Y()), std::fabs(shapes->GetSpace2() * d2.Y()));
    }
    Bnd_Box2d box;
    box.Update(0.0, 0.0, 4.5 * ex, 4.5 * ey);
    Grow(box, 0.05);

    GraphicManager manager;
    if (!BeginImage(manager, hdc, width, height, box, background, 0))
        return nullptr;
    // The pattern is put into a table of its own, so the document's table is not touched. Its ID
    // is valid in this table only; the creator below must get the same table, which has to live
    // until the hatch is drawn.
    HatchPatternTable patterns;
    const LONG patternID = patterns.AddHatchPattern(pattern);
    if (patternID == -1) {
        // The offscreen pass is already open here and has to be ended before leaving.
        manager.EndDraw();
        return nullptr;
    }
    gp_Pnt2d lo, hi;
    // The outline follows the world space the manager reports instead of the box, so the hatch
    // covers the area the picture really shows.
    manager.GetWorldSpace(lo, hi);
    std::unique_ptr<Polyline2dFeature> outline(FeatureCreator::CreatePolylineFeature(lo, hi));
    // The region remains owned here. It is declared before the hatch and so is destroyed after it;
    // keep this order.
    std::unique_ptr<Region2dFeature> region(outline ? FeatureCreator::CreateRegionFeature(outline.get()) : nullptr);
    Hatch2dFeature hatch;
    // If one of these steps fails, the picture is still returned, with background and frame but no
    // hatch.
    if (region && hatch.SetOuterRegion(region.get()) && hatch.SetHatchType(static_cast<HatchFeatureType>(2))) {
        hatch.SetLayerID(static_cast<int>(layerId));
        if (UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat())
            format->SetPatternID(patternID);
        const Graphic2dDataCreator creator = MakeCreator(document, &patterns);
        DrawPrimitive(manager, creator, &hatch);
    }
    // Held by a smart pointer while the frame is drawn and released to the caller at the end.
    std::unique_ptr<Gdiplus::Bitmap> picture(EndImage(manager));
    if (!picture)
        return nullptr;
    // The black frame along the four edges.
    Gdiplus::BitmapData data;
    // A null rectangle locks the whole bitmap, and the 32-bit format makes each pixel one uint32_t
    // whatever the bitmap's own format is. If the lock fails the picture is returned without its
    // frame.
    if (picture->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
            Gdiplus::PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
        for (UINT y = 0; y < data.Height; ++y) {
            // The stride is in bytes and may be negative for a bottom-up bitmap. The signed cast
            // keeps the product signed; a plain UINT times INT would wrap.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride);
            for (UINT x = 0; x < data.Width; ++x)
                if (y == 0 || y + 1 == data.Height || x == 0 || x + 1 == data.Width)
                    row[x] = 0xFF000000u;
        }
        picture->UnlockBits(&data);
    }
    return picture.release();
}

Graphic2dDataList* DrawingManager::CreateGraphicDataFromFeature(const Draw2dDocument* document,
    const Feature2dBase* feature)
{
    if (document == nullptr || feature == nullptr)
        return nullptr;
    // These are the tables MakeCreator passes as well; a table added there is needed here too, or
    // this list would look different from the pictures made above.
    return Graphic2dDataCreator::CreateGraphicDataFromFeature(feature, document->GetColorFeatureTable(),
        document->GetLineTypeFeatureTable(), document->GetLineWidthFeatureTable(), document->GetLayerTable(),
        document->GetHatchPatternTable());
}
