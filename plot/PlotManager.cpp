/*
 * Plots one drawing by framing the page, walking the printable features and sending each to a
 * routine for its type. PlotOut stores the document and drawing, BeginPlotOut derives the
 * transform and visible box from the device and plot setting, and EndPlotOut undoes the frame. The
 * walk passes primitives straight on, while compound features go through FeatureResolver, whose
 * callbacks bring the pieces back into the same dispatch. On the paper, features also get their
 * part drawing's placement, either before or after they are resolved. The members are shared by
 * all these steps and valid only within one PlotOut.
 */
#include "PlotManager.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "DeviceCaps.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Feature2dBase.h"
#include "FeatureRecordLayerList.h"
#include "FeatureResolver.h"
#include "FeatureTypes.h"
#include "Graphics.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PlotSetting.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "TransformFeature.h"

#include <QTransform>

#include <cmath>
#include <functional>
#include <memory>

IMPLEMENT_DYNAMIC(PlotManager, CObject)

namespace {

constexpr double kMillimetresPerInch = 25.4;
// The least margin around the features' extent (range mode 1).
constexpr double kFeatureBoxMargin = 2.0;

// Puts the object back to idle however the walk ends.
class PlotOutScope {
public:
    // The callback must not be empty, as the destructor calls it unconditionally. Copying is
    // barred because each copy would run the reset again.
    explicit PlotOutScope(std::function<void()> reset)
        : m_reset(std::move(reset))
    {
    }
    ~PlotOutScope() { m_reset(); }
    PlotOutScope(const PlotOutScope&) = delete;
    PlotOutScope& operator=(const PlotOutScope&) = delete;

private:
    std::function<void()> m_reset;
};

// Chooses the compound types that the paper walk resolves in their part drawing's coordinates,
// placing the pieces afterwards. Any other type is placed whole first; a balloon, for one, is then
// resolved by PlotOutFeature from its placed copy.
bool IsResolvedOnPaper(FeatureType type)
{
    switch (type) {
    case FeatureTypeLead:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
        return true;
    default:
        return false;
    }
}

} // namespace

PlotManager::PlotManager() = default;

PlotManager::~PlotManager() = default;

int PlotManager::PlotOut(const Draw2dDocument* document, const DrawingFeatureBase* drawing,
    Gdiplus::Graphics* graphics, HDC deviceContext)
{
    // Set before BeginPlotOut, which reads both through GetOutputBox.
    m_document = document;
    m_drawing = drawing;
    // Created before the frame is opened, so the reset also runs when BeginPlotOut refuses or
    // something throws. EndPlotOut comes first because it still needs the graphics to close the
    // container.
    const PlotOutScope idle([this] {
        EndPlotOut();
        m_document = nullptr;
        m_drawing = nullptr;
    });
    if (BeginPlotOut(graphics, deviceContext))
        PlotOutDrawDocument();
    return 1;
}

double PlotManager::DeviceMillimetres(int index, int resolutionIndex) const
{
    const int resolution = GetDeviceCaps(m_deviceContext, resolutionIndex);
    if (resolution <= 0)
        return 0.0;
    // The cast keeps the fraction of an inch: 4960 pixels at 600 per inch give 8.267 inches, or
    // about 209.97 mm, where integer division would give 8 inches and 203.2 mm.
    return GetDeviceCaps(m_deviceContext, index) / static_cast<double>(resolution) * kMillimetresPerInch;
}

void PlotManager::GetDeviceSize(double& width, double& height) const
{
    width = DeviceMillimetres(PHYSICALWIDTH, LOGPIXELSX);
    height = DeviceMillimetres(PHYSICALHEIGHT, LOGPIXELSY);
}

void PlotManager::GetDeviceDrawSize(double& width, double& height) const
{
    width = DeviceMillimetres(HORZRES, LOGPIXELSX);
    height = DeviceMillimetres(VERTRES, LOGPIXELSY);
}

void PlotManager::GetDeviceOffset(double& x, double& y) const
{
    x = DeviceMillimetres(PHYSICALOFFSETX, LOGPIXELSX);
    y = DeviceMillimetres(PHYSICALOFFSETY, LOGPIXELSY);
}

// Starts from a void box and leaves it void when there is no setting, no drawing or an unknown
// range mode; BeginPlotOut takes void as "nothing to plot".
void PlotManager::GetOutputBox(Bnd_Box2d& box) const
{
    box.SetVoid();
    box.SetGap(0.0);
    const PlotSetting* setting = m_document ? m_document->GetPlotSetting() : nullptr;
    if (setting == nullptr || m_drawing == nullptr)
        return;
    auto paper = [&] {
        double width = 0.0, height = 0.0;
        m_document->GetPaperSize(width, height);
        box.Update(0.0, 0.0);
        box.Update(width, height);
    };
    switch (setting->GetRangeMode()) {
    case PlotRangePaper:
        paper();
        break;
    case PlotRangeAllFeatures:
        m_document->GetAllFeatureBox(m_drawing, box);
        // Raises a smaller gap to 2 and keeps a larger one. Get includes the gap on every side, so
        // features 100 wide are plotted as a box 104 wide.
        if (!box.IsVoid() && !(box.GetGap() >= kFeatureBoxMargin))
            box.SetGap(kFeatureBoxMargin);
        break;
    case PlotRangePrintRange:
        if (m_drawing->GetPrintRange().IsVoid())
            paper();
        else
            box = m_drawing->GetPrintRange();
        break;
    default:
        break;
    }
}

int PlotManager::BeginPlotOut(Gdiplus::Graphics* graphics, HDC deviceContext)
{
    if (graphics == nullptr || deviceContext == nullptr)
        return 0;
    // Stored before the measuring calls below, which read the device context from the member.
    m_graphics = graphics;
    m_deviceContext = deviceContext;

    double pageWidth = 0.0, pageHeight = 0.0, drawWidth = 0.0, drawHeight = 0.0, left = 0.0, top = 0.0;
    GetDeviceSize(pageWidth, pageHeight);
    GetDeviceDrawSize(drawWidth, drawHeight);
    GetDeviceOffset(left, top);

    Bnd_Box2d box;
    GetOutputBox(box);
    // Must come before Get, which throws on a void box.
    if (box.IsVoid())
        return 0;
    double x0, y0, x1, y1;
    box.Get(x0, y0, x1, y1);

    // Needs no null test: GetOutputBox gives a non-void box only when the document and its setting
    // exist.
    const PlotSetting* setting = m_document->GetPlotSetting();
    const bool fit = setting->GetScaleMode() == PlotScaleFit;
    double scale = setting->GetScale();
    if (fit) {
        const double across = drawWidth / (x1 - x0);
        const double down = drawHeight / (y1 - y0);
        // The smaller ratio keeps the whole box on the page: a 400 x 280 box on a 200 x 280 area
        // gives 0.5 and 1, so 0.5 is used. A box flat in one direction gives infinity there, and
        // the other direction decides.
        scale = across < down ? across : down;
    }
    // A box without width and height, or a page without size, has nothing to fit to.
    if (!std::isfinite(scale) || !(scale > 0.0))
        return 0;
    double offsetX = 0.0, offsetY = 0.0;
    setting->GetOffset(offsetX, offsetY);

    // Opened after the last refusal, so a return of 0 leaves no container to close, and before the
    // first state change, so that EndContainer restores the page unit, clip and transform
    // together.
    m_container = graphics->BeginContainer();
    graphics->SetPageUnit(Gdiplus::UnitMillimeter);
    graphics->SetPageScale(1.0f);
    // Before the world transform, so that the clip is the printable area itself.
    graphics->SetClip(Gdiplus::RectF(0.0f, 0.0f, static_cast<float>(drawWidth), static_cast<float>(drawHeight)),
        Gdiplus::CombineModeReplace);

    // Page millimetres from the printable area's top-left corner, Y down. Each step applies
    // after the ones before it.
    QTransform world = QTransform::fromScale(1.0, -1.0);
    // Brings the box's lower-left corner to the origin. With the corner at (10, 20), the flip
    // gives (10, -20) and this step (0, 0); the rest of the box lies at negative Y, which is up on
    // the page.
    world *= QTransform::fromTranslate(-x0, y0);
    world *= QTransform::fromScale(scale, scale);
    if (fit) {
        // The box's lower-left corner on the printable area's lower-left corner: with the
        // sheet's top at P - T below, the bottom of the printable area lies B + T - P below it,
        // which is -T only when the top and bottom margins are equal.
        world *= QTransform::fromTranslate(left, drawHeight + top - pageHeight);
    }
    // Added after scaling, so the offset is in page millimetres whatever the scale. Y is negated
    // because the page's Y runs down: a positive offset moves the plot up.
    world *= QTransform::fromTranslate(offsetX, -offsetY);
    // Moves the origin to the sheet's lower-left corner, as seen from the printable area. With a
    // 297 page, top margin 4 and printable height 285, a fitted box goes to 285 + 4 - 297 = -8
    // above and then by 293 to 285, the bottom of the printable area.
    world *= QTransform::fromTranslate(-left, pageHeight - top);
    const Gdiplus::Matrix matrix(world);
    graphics->SetTransform(&matrix);

    // Maps the printable area back into drawing coordinates. Two opposite corners are enough
    // because the transform only flips, scales and moves; a rotation would need all four. Update
    // sorts the coordinates, so the flipped Y order does not matter.
    const QTransform pageToWorld = world.inverted();
    const QPointF corner0 = pageToWorld.map(QPointF(0.0, 0.0));
    const QPointF corner1 = pageToWorld.map(QPointF(drawWidth, drawHeight));
    m_visibleBox.SetVoid();
    m_visibleBox.SetGap(0.0);
    m_visibleBox.Update(corner0.x(), corner0.y());
    m_visibleBox.Update(corner1.x(), corner1.y());

    graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
    return 1;
}

// Also runs after a refused BeginPlotOut: the container is then 0 and nothing is closed. The
// document and drawing are left for PlotOut to reset.
int PlotManager::EndPlotOut()
{
    if (m_container != 0 && m_graphics != nullptr)
        m_graphics->EndContainer(m_container);
    m_container = 0;
    m_graphics = nullptr;
    m_deviceContext = nullptr;
    m_visibleBox.SetVoid();
    return 1;
}

int PlotManager::PlotOutDrawDocument()
{
    if (m_drawing == nullptr)
        return 1;
    if (m_drawing->GetDrawingType() == DrawingTypePaper)
        PlotOutPaperFeature();
    else
        PlotOutPartDrawingFeature();
    return 1;
}

// Without a document or a layer table no layer counts as printable, so the walks draw nothing.
int PlotManager::IsPrintableLayer(int layerID) const
{
    const LayerFeatureTable* layers = m_document ? m_document->GetLayerTable() : nullptr;
    return layers && layers->IsLayerPrintable(layerID) ? 1 : 0;
}

// Walks the records of the whole document and finds each one's drawing, since the records of one
// layer can belong to different part drawings. The order of the list is kept because later
// features paint over earlier ones.
int PlotManager::PlotOutPaperFeature()
{
    FeatureRecordLayerList list;
    m_document->GetFeatureRecordListInDisplayOrder(list, nullptr);
    for (int i = 0; i < list.GetLayerCount(); ++i) {
        if (!IsPrintableLayer(list.GetLayerID(i)))
            continue;
        const CDWordArray* ids = list.GetFeatureRecordIDList(i);
        for (INT_PTR k = 0; ids && k < ids->GetSize(); ++k) {
            const int recordID = static_cast<int>(ids->GetAt(k));
            const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
            const Feature2dBase* feature = m_document->GetFeature(recordID);
            // A printable layer is not enough: the feature's own drawing must be printable too.
            if (drawing == nullptr || !drawing->IsPrintable() || feature == nullptr)
                continue;
            // The part drawing's placement on the paper: scale about its (0, 0), turn, move
            // to its origin; the paper's own is the identity.
            double scaleX = 1.0, scaleY = 1.0;
            drawing->GetScale(scaleX, scaleY);
            const TransformFeature placement(gp_Pnt2d(0.0, 0.0), scaleX, scaleY, scaleX, drawing->GetAngle(),
                drawing->GetOrigin());
            if (IsResolvedOnPaper(feature->GetFeatureType())) {
                // The placement travels as user2 and is applied to each piece in the callback. The
                // cast only fits the resolver's non-const pointer; the callback reads it as const
                // again. It points to a local, so it must not be kept beyond this call.
                FeatureResolver::ResolveFeatureAll(drawing, feature, &PlotManager::PlotOutResolvePaperFeature, this,
                    const_cast<TransformFeature*>(&placement));
                continue;
            }
            // Transformed hands over a new feature, leaving the document's own unchanged; the copy
            // is freed after it is drawn.
            const std::unique_ptr<Feature2dBase> copy(placement.Transformed(feature));
            if (copy)
                PlotOutFeature(drawing, copy.get());
        }
    }
    return 1;
}

// Plots the features of one drawing where they stand: no placement is applied, so scale, angle and
// origin on the paper have no effect here.
int PlotManager::PlotOutPartDrawingFeature()
{
    FeatureRecordLayerList list;
    m_document->GetFeatureRecordListInDisplayOrder(m_drawing->GetDrawingID(), list, nullptr);
    for (int i = 0; i < list.GetLayerCount(); ++i) {
        if (!IsPrintableLayer(list.GetLayerID(i)))
            continue;
        const CDWordArray* ids = list.GetFeatureRecordIDList(i);
        // A record whose feature is not found comes back null, which PlotOutFeature refuses.
        for (INT_PTR k = 0; ids && k < ids->GetSize(); ++k)
            PlotOutFeature(m_drawing, m_document->GetFeature(static_cast<int>(ids->GetAt(k))));
    }
    return 1;
}

// Sorts features into primitives and compounds. A new primitive type needs a case both here and in
// the one-argument overload; with only one of them it is not drawn.
int PlotManager::PlotOutFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature)
{
    if (feature == nullptr)
        return 0;
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBezierCurve:
    case FeatureTypeBSplineCurve:
    case FeatureTypeText:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeArrow:
    case FeatureTypeHatch:
    case FeatureTypeImage:
    case FeatureTypeOleObject:
        return PlotOutFeature(feature);
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeAngularDimension:
    case FeatureTypeArcDimension:
    case FeatureTypeParallelDimension:
        // The callback calls this method again for each piece, so a piece that is itself compound
        // is resolved in turn. The null user2 means no placement: on the paper, what arrives here
        // has already been placed, and placing it again would scale and move it twice.
        return FeatureResolver::ResolveFeature(drawing, feature, &PlotManager::PlotOutResolveFeature, this, nullptr);
    case FeatureTypeDrawGroup:
    case FeatureTypeDrawComponent:
        return FeatureResolver::ResolveFeatureAll(drawing, feature, &PlotManager::PlotOutResolveFeature, this,
            nullptr);
    default:
        return 0;
    }
}

int PlotManager::PlotOutFeature(const Feature2dBase* feature)
{
    if (feature == nullptr)
        return 0;
    // The casts are unchecked, so each type value must belong to exactly the class named in its
    // case.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return DrawPointMarkerFeature(static_cast<const PointMarker2dFeature*>(feature));
    case FeatureTypeLine:
        return DrawLineFeature(static_cast<const Line2dFeature*>(feature));
    case FeatureTypePolyline:
        return DrawPolylineFeature(static_cast<const Polyline2dFeature*>(feature));
    case FeatureTypeCircle:
        return DrawCircleFeature(static_cast<const Circle2dFeature*>(feature));
    case FeatureTypeArc:
        return DrawArcFeature(static_cast<const Arc2dFeature*>(feature));
    case FeatureTypeEllipse:
        return DrawEllipseFeature(static_cast<const Ellipse2dFeature*>(feature));
    case FeatureTypeEllipseArc:
        return DrawEllipseArcFeature(static_cast<const EllipseArc2dFeature*>(feature));
    case FeatureTypeBSplineCurve:
        return DrawBSplineCurveFeature(static_cast<const BSplineCurve2dFeature*>(feature));
    case FeatureTypeText:
        return DrawTextFeature(static_cast<const Text2dFeature*>(feature));
    case FeatureTypeInfiniteLine:
        return DrawInfiniteLineFeature(static_cast<const InfiniteLine2dFeature*>(feature));
    case FeatureTypeSemiInfiniteLine:
        return DrawSemiInfiniteLineFeature(static_cast<const SemiInfiniteLine2dFeature*>(feature));
    case FeatureTypeArrow:
        return DrawArrowFeature(static_cast<const Arrow2dFeature*>(feature));
    case FeatureTypeHatch:
        return DrawHatchFeature(static_cast<const Hatch2dFeature*>(feature));
    case FeatureTypeImage:
        return DrawImageFeature(static_cast<const Image2dFeature*>(feature));
    case FeatureTypeOleObject:
        return DrawOleObjectFeature(static_cast<const OleObject2dFeature*>(feature));
    default:
        return 0;
    }
}

// Static so that it can be passed as a plain function pointer; user1 carries the object. A refused
// or skipped piece still answers 1, so the result does not tell whether anything was drawn.
int PlotManager::PlotOutResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1,
    void*)
{
    auto* self = static_cast<PlotManager*>(user1);
    if (self == nullptr || feature == nullptr)
        return 1;
    // Layer 0 is let through without a lookup: such a piece prints along with its parent, whose
    // layer was tested before it was resolved.
    if (feature->GetLayerID() != 0 && !self->IsPrintableLayer(feature->GetLayerID()))
        return 1;
    self->PlotOutFeature(drawing, feature);
    return 1;
}

// Does the same as PlotOutResolveFeature but places each piece on the paper first. The layer test
// comes before the copy, so hidden pieces cost no transform.
int PlotManager::PlotOutResolvePaperFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
    void* user1, void* user2)
{
    auto* self = static_cast<PlotManager*>(user1);
    const auto* placement = static_cast<const TransformFeature*>(user2);
    if (self == nullptr || feature == nullptr || placement == nullptr)
        return 1;
    if (feature->GetLayerID() != 0 && !self->IsPrintableLayer(feature->GetLayerID()))
        return 1;
    const std::unique_ptr<Feature2dBase> copy(placement->Transformed(feature));
    // The placed copy may still be compound; PlotOutFeature then resolves it without placing it a
    // second time.
    if (copy)
        self->PlotOutFeature(drawing, copy.get());
    return 1;
}

