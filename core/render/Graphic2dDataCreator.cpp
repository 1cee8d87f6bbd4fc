/*
 * Turns document features into display primitives whose colour, dash pattern and width are already
 * looked up. A feature goes in through the list methods, which split composites into pieces and
 * send any other feature to the dispatch by type; the method for that type makes the primitive,
 * fills the base fields and then copies the geometry. Pen numbers are resolved through the tables
 * given at construction, where 0 means taken from the layer and, for colour and width, -1 means
 * the feature's own value. The tables are only pointed to, so they must outlive the creator.
 * Primitives come back as raw pointers owned by the caller, or are handed to the list.
 */
#include "Graphic2dDataCreator.h"

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "CKV2OleClientItem.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "ConvertFeatureToGeom2d.h"
#include "Draw2dDocument.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureResolver.h"
#include "Hatch2dFeature.h"
#include "Graphic2dCurve.h"
#include "Graphic2dDataList.h"
#include "Graphic2dImage.h"
#include "Graphic2dText.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"

#include <memory>

// Without tables the creator still works: numbers that need a table give black, a solid line and
// width 0, and each layer counts as missing.
Graphic2dDataCreator::Graphic2dDataCreator()
    : Graphic2dDataCreator(nullptr, nullptr, nullptr, nullptr, nullptr)
{
}

Graphic2dDataCreator::Graphic2dDataCreator(const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes,
    const LineWidthFeatureTable* lineWidths, const LayerFeatureTable* layers, const HatchPatternTable* patterns)
    : m_colorTable(colors), m_lineTypeTable(lineTypes), m_lineWidthTable(lineWidths), m_layerTable(layers), m_hatchPatternTable(patterns)
{
}

Graphic2dDataCreator::~Graphic2dDataCreator() = default;

// ---- Dispatch ----

Graphic2dBase* Graphic2dDataCreator::CreateGraphicDataFromFeature(const Feature2dBase* feature) const
{
    if (!feature)
        return nullptr;
    // The casts below are unchecked, so GetFeatureType must match the real class of the feature. A
    // new feature type needs a case here, or it gives no primitive.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
        return CreatePointMarkerGraphicDataFromFeature(static_cast<const PointMarker2dFeature*>(feature));
    case FeatureTypeLine:
        return CreateLineGraphicDataFromFeature(static_cast<const Line2dFeature*>(feature));
    case FeatureTypePolyline:
        return CreatePolylineGraphicDataFromFeature(static_cast<const Polyline2dFeature*>(feature));
    case FeatureTypeCircle:
        return CreateCircleGraphicDataFromFeature(static_cast<const Circle2dFeature*>(feature));
    case FeatureTypeArc:
        return CreateArcGraphicDataFromFeature(static_cast<const Arc2dFeature*>(feature));
    case FeatureTypeEllipse:
        return CreateEllipseGraphicDataFromFeature(static_cast<const Ellipse2dFeature*>(feature));
    case FeatureTypeEllipseArc:
        return CreateEllipseArcGraphicDataFromFeature(static_cast<const EllipseArc2dFeature*>(feature));
    case FeatureTypeBSplineCurve:
        return CreateBSplineCurveGraphicDataFromFeature(static_cast<const BSplineCurve2dFeature*>(feature));
    case FeatureTypeText:
        return CreateTextGraphicDataFromFeature(static_cast<const Text2dFeature*>(feature));
    case FeatureTypeInfiniteLine:
        return CreateInfiniteLineGraphicDataFromFeature(static_cast<const InfiniteLine2dFeature*>(feature));
    case FeatureTypeSemiInfiniteLine:
        return CreateSemiInfiniteLineGraphicDataFromFeature(static_cast<const SemiInfiniteLine2dFeature*>(feature));
    case FeatureTypeArrow:
        return CreateArrowGraphicDataFromFeature(static_cast<const Arrow2dFeature*>(feature));
    case FeatureTypeHatch:
        return CreateHatchGraphicDataFromFeature(static_cast<const Hatch2dFeature*>(feature));
    case FeatureTypeImage:
        return CreateImageGraphicDataFromFeature(static_cast<const Image2dFeature*>(feature));
    case FeatureTypeOleObject:
        return CreateOleObjectGraphicDataFromFeature(static_cast<const OleObject2dFeature*>(feature));
    default:
        return nullptr;
    }
}

// Adds to what the list already holds, and can be called repeatedly for one list. It also calls
// itself indirectly: the resolver's callback comes back here for each piece, so a piece that is
// itself a composite is split again.
void Graphic2dDataCreator::CreateGraphicDataListFromFeature(const Feature2dBase* feature,
    Graphic2dDataList* list) const
{
    if (!feature || !list)
        return;
    // Composites give the primitives of their pieces, so a region is drawn as its edges; any
    // other type its one primitive, or nothing.
    if (Draw2dDocument::IsCompoundFeature(feature->GetFeatureType())) {
        // The list and this creator travel as untyped pointers and come out in
        // CreateGraphicDataFromResolveFeature, which must cast them back to the same types. The
        // const_cast only satisfies the parameter's type, as the callback restores the const.
        FeatureResolver::ResolveFeatureAll(nullptr, feature, CreateGraphicDataFromResolveFeature, list,
            const_cast<Graphic2dDataCreator*>(this));
        return;
    }
    // A null result is normal here, for instance for a B-spline that cannot be converted, and
    // leaves the list unchanged.
    std::unique_ptr<Graphic2dBase> data(CreateGraphicDataFromFeature(feature));
    if (data) {
        // Ownership passes to the list after Add has returned. If Add throws, data still holds the
        // primitive and frees it.
        list->Add(data.get());
        data.release();
    }
}

// The caller owns the list. It is not null even when the feature is null or gives no primitive; it
// is then empty.
Graphic2dDataList* Graphic2dDataCreator::CreateGraphicDataListFromFeature(const Feature2dBase* feature) const
{
    auto list = std::make_unique<Graphic2dDataList>();
    CreateGraphicDataListFromFeature(feature, list.get());
    return list.release();
}

// The creator exists just for this call, while the returned list goes to the caller.
Graphic2dDataList* Graphic2dDataCreator::CreateGraphicDataFromFeature(const Feature2dBase* feature,
    const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes, const LineWidthFeatureTable* lineWidths,
    const LayerFeatureTable* layers, const HatchPatternTable* patterns)
{
    const Graphic2dDataCreator creator(colors, lineTypes, lineWidths, layers, patterns);
    return creator.CreateGraphicDataListFromFeature(feature);
}

// Receives each resolved piece. The first parameter is not used, and the answer is 1 whether or
// not the piece gave a primitive.
int Graphic2dDataCreator::CreateGraphicDataFromResolveFeature(const DrawingFeatureBase*,
    const Feature2dBase* feature, void* list, void* creator)
{
    static_cast<const Graphic2dDataCreator*>(creator)->CreateGraphicDataListFromFeature(feature,
        static_cast<Graphic2dDataList*>(list));
    return 1;
}

// ---- Pens ----

const LayerFeature* Graphic2dDataCreator::FindLayer(long layerID) const
{
    // No layer table and an unknown layer lead callers down the same path, that of a missing
    // layer.
    return m_layerTable ? m_layerTable->GetLayerFeature(layerID) : nullptr;
}

COLORREF Graphic2dDataCreator::TableColor(short colorNo) const
{
    // The table raises for a number outside it; that number draws black.
    if (m_colorTable && colorNo >= 0 && colorNo < m_colorTable->GetColorSize())
        return m_colorTable->GetColorRef(colorNo);
    return 0;
}

// Numbers count from 0, so with 10 widths the valid ones are 0 to 9; 10, a negative number or a
// null table gives 0.0.
double Graphic2dDataCreator::TableWidth(short widthNo) const
{
    if (m_lineWidthTable && widthNo >= 0 && widthNo < m_lineWidthTable->GetLineWidthSize())
        return m_lineWidthTable->GetLineWidth(widthNo);
    return 0.0;
}

void Graphic2dDataCreator::TableLineType(short lineTypeNo, CArray<double, double>& pitches) const
{
    // Clearing first keeps pitches of an earlier call out of the result when the caller reuses its
    // array, and leaves it empty where the lookup is skipped.
    pitches.RemoveAll();
    // The solid line type has no segments; skip the lookup.
    if (m_lineTypeTable && lineTypeNo != 1)
        m_lineTypeTable->GetLineTypeSegmentByNo(lineTypeNo, pitches);
}

// Each creating method calls this before it copies its geometry. Opacity and selection are not
// touched, so a new primitive stays opaque and unselected until someone changes it.
void Graphic2dDataCreator::CreateBaseGraphicDataFromFeature(const Feature2dBase* feature, Graphic2dBase* data) const
{
    data->m_recordID = feature->GetRecordID();
    data->m_layerID = feature->GetLayerID();
    SetFeatureBasePenInfo(feature, data);
}

void Graphic2dDataCreator::SetFeatureBasePenInfo(const Feature2dBase* feature, Graphic2dBase* data) const
{
    SetPenInfo(feature, feature->GetLayerID(), data);
}

// Resolves colour, line type and width independently of each other, so one feature can take its
// colour from the layer and keep its own width. The layer is a parameter so that it can differ
// from the one stored in the feature.
void Graphic2dDataCreator::SetPenInfo(const Feature2dBase* feature, long layerID, Graphic2dBase* data) const
{
    const short colorNo = feature->GetColorNo();
    const short lineTypeNo = feature->GetLineTypeNo();
    const short widthNo = feature->GetLineWidthNo();
    const LayerFeature* layer = nullptr;
    bool layerMissing = false;
    // The lookup is made once, and only if some number is 0. Otherwise layer stays null with
    // layerMissing false, which is harmless because layer is read only for a number of 0. For
    // example, numbers 0, 1, 2 on a layer with colour 5 give table colour 5, a solid line and
    // table width 2.
    if (colorNo == 0 || lineTypeNo == 0 || widthNo == 0) {
        layer = FindLayer(layerID);
        layerMissing = layer == nullptr;
    }
    // A group's own numbers serve as well as a layer's here; a missing layer gives the own
    // colour and width and a solid line.
    if (colorNo == -1 || (colorNo == 0 && layerMissing))
        data->m_color = feature->GetColor();
    else
        data->m_color = TableColor(colorNo == 0 ? layer->GetColorNo() : colorNo);

    if (lineTypeNo == 0 && layerMissing)
        data->m_pitches.RemoveAll();
    else {
        // The table fills a CArray, so the pattern goes through a temporary. Assign then drops an
        // empty one: line type 1 yields no pitches and the primitive stores no array.
        CArray<double, double> pitches;
        TableLineType(lineTypeNo == 0 ? layer->GetLineTypeNo() : lineTypeNo, pitches);
        data->m_pitches.Assign(pitches);
    }

    if (widthNo == -1 || (widthNo == 0 && layerMissing))
        data->m_width = feature->GetLineWidth();
    else
        data->m_width = TableWidth(widthNo == 0 ? layer->GetLineWidthNo() : widthNo);
}

// Resolves a colour number outside the feature's own pen, such as a background. It differs from
// SetPenInfo for a group: number 0 on a group returns the given colour here, whereas SetPenInfo
// takes the group's number.
COLORREF Graphic2dDataCreator::GetFeatureColor(short colorNo, COLORREF color, long layerID) const
{
    if (colorNo == 0) {
        const LayerFeature* layer = FindLayer(layerID);
        if (!layer || layer->IsGroup())
            return color;
        return TableColor(layer->GetColorNo());
    }
    // For colour 0x0000FF, number -1 returns 0x0000FF itself, number 3 returns table entry 3, and
    // -2 returns black.
    if (colorNo == -1)
        return color;
    return colorNo >= 1 ? TableColor(colorNo) : 0;
}

COLORREF Graphic2dDataCreator::GetFeatureColor(const Feature2dBase* feature) const
{
    return GetFeatureColor(feature->GetColorNo(), feature->GetColor(), feature->GetLayerID());
}

// The array is emptied first, so each early return means a solid line. Number 0 is replaced by the
// layer's number and then looked up like any other.
void Graphic2dDataCreator::GetFeatureLineTypeArray(short lineTypeNo, long layerID,
    CArray<double, double>& pitches) const
{
    pitches.RemoveAll();
    if (lineTypeNo == 0) {
        const LayerFeature* layer = FindLayer(layerID);
        if (!layer || layer->IsGroup())
            return;
        lineTypeNo = layer->GetLineTypeNo();
    }
    TableLineType(lineTypeNo, pitches);
}

void Graphic2dDataCreator::GetFeatureLineTypeArray(const Feature2dBase* feature, CArray<double, double>& pitches) const
{
    GetFeatureLineTypeArray(feature->GetLineTypeNo(), feature->GetLayerID(), pitches);
}

// The same order as for colours, but the layer's number replaces widthNo and is then tested as
// well.
double Graphic2dDataCreator::GetFeatureLineWidth(short widthNo, double width, long layerID) const
{
    if (widthNo == 0) {
        const LayerFeature* layer = FindLayer(layerID);
        if (!layer || layer->IsGroup())
            return width;
        widthNo = layer->GetLineWidthNo();
    }
    // The test for -1 therefore covers both sources: with width 0.5, a feature number of -1 gives
    // 0.5, and so does 0 on a layer whose number is -1. A layer number of 2 gives table width 2.
    return widthNo == -1 ? width : TableWidth(widthNo);
}

double Graphic2dDataCreator::GetFeatureLineWidth(const Feature2dBase* feature) const
{
    return GetFeatureLineWidth(feature->GetLineWidthNo(), feature->GetLineWidth(), feature->GetLayerID());
}

// ---- Primitive features ----

Graphic2dBase* Graphic2dDataCreator::CreatePointMarkerGraphicDataFromFeature(const PointMarker2dFeature* feature) const
{
    // The unique_ptr holds the primitive until the end, so an exception from a table lookup or a
    // getter does not leak it. The other creating methods keep to the same pattern.
    auto data = std::make_unique<Graphic2dPointMarker>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_point = feature->GetPoint();
    data->m_markerType = feature->GetPointMarkerType();
    data->m_angle = feature->GetAngle();
    data->m_size = feature->GetSize();
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateLineGraphicDataFromFeature(const Line2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dLine>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_startPoint = feature->GetStartPoint();
    data->m_endPoint = feature->GetEndPoint();
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreatePolylineGraphicDataFromFeature(const Polyline2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dPolyline>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    const TColgp_SequenceOfPnt2d& points = feature->GetPointArray();
    // The size is set before the loop because CArray's index operator does not grow the array.
    data->m_points.SetSize(points.Length());
    // The sequence counts from 1 and the array from 0: three points at 1, 2, 3 go to slots 0, 1,
    // 2. No points leave the array empty.
    for (int i = 1; i <= points.Length(); ++i)
        data->m_points[i - 1] = points.Value(i);
    return data.release();
}

// There is no kind for circles among the primitives, so a circle of radius 5 becomes an ellipse
// with both radii 5 and rotation 0. GetType then answers GraphicDataEllipse.
Graphic2dBase* Graphic2dDataCreator::CreateCircleGraphicDataFromFeature(const Circle2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dEllipse>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_center = feature->GetCenterPoint();
    data->m_majorRadius = feature->GetRadius();
    data->m_minorRadius = feature->GetRadius();
    data->m_rotationAngle = 0.0;
    return data.release();
}

// Shares Graphic2dArc with the elliptic arc, using the one radius twice and rotation 0. The start
// and end angles are passed on without conversion or reordering; the direction flag goes with
// them.
Graphic2dBase* Graphic2dDataCreator::CreateArcGraphicDataFromFeature(const Arc2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dArc>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_center = feature->GetCenterPoint();
    data->m_majorRadius = feature->GetRadius();
    data->m_minorRadius = feature->GetRadius();
    data->m_rotationAngle = 0.0;
    data->m_startAngle = feature->GetStartAngle();
    data->m_endAngle = feature->GetEndAngle();
    data->m_direction = feature->GetDirection() != 0;
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateEllipseGraphicDataFromFeature(const Ellipse2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dEllipse>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_center = feature->GetCenterPoint();
    data->m_majorRadius = feature->GetMajorRadius();
    data->m_minorRadius = feature->GetMinorRadius();
    data->m_rotationAngle = feature->GetAngle();
    return data.release();
}

// Here the rotation is the feature's own angle, kept apart from the start and end angles: it is
// not added to them, so the renderer has to apply it.
Graphic2dBase* Graphic2dDataCreator::CreateEllipseArcGraphicDataFromFeature(const EllipseArc2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dArc>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_center = feature->GetCenterPoint();
    data->m_majorRadius = feature->GetMajorRadius();
    data->m_minorRadius = feature->GetMinorRadius();
    data->m_rotationAngle = feature->GetAngle();
    data->m_startAngle = feature->GetStartAngle();
    data->m_endAngle = feature->GetEndAngle();
    data->m_direction = feature->GetDirection() != 0;
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateBSplineCurveGraphicDataFromFeature(
    const BSplineCurve2dFeature* feature) const
{
    // The conversion comes before any primitive is made, so a curve that cannot be built returns
    // null and callers must allow for that.
    Handle(Geom2d_BSplineCurve) curve = ConvertFeatureToGeom2d::ConvertBSplineCurve(feature);
    if (curve.IsNull())
        return nullptr;
    auto data = std::make_unique<Graphic2dBSplineCurve>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    // Only the handle is assigned, so the primitive refers to the very curve the converter
    // returned.
    data->m_curve = curve;
    return data.release();
}

// Copies the text with its layout and font settings; no measuring or line breaking is done here.
Graphic2dBase* Graphic2dDataCreator::CreateTextGraphicDataFromFeature(const Text2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dText>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_text = feature->GetText();
    data->m_point = feature->GetPoint();
    data->m_alignment = feature->GetAlignment();
    data->m_layoutWidth = feature->GetLayoutWidth();
    data->m_layoutHeight = feature->GetLayoutHeight();
    // This flag and those for bold, outline and reversal are set by the value 1 alone, so 2 or -1
    // counts as off. The arc direction and the OLE background mode take any nonzero value instead.
    data->m_wrap = feature->GetWrapMode() == 1;
    data->m_fontName = feature->GetFontName();
    data->m_textHeight = feature->GetTextHeight();
    data->m_widthRatio = feature->GetWidthRatio();
    data->m_bold = feature->GetBold() == 1;
    data->m_slant = feature->GetSlant();
    data->m_angle = feature->GetAngle();
    data->m_characterSpace = feature->GetSpace();
    data->m_lineSpace = feature->GetLineSpace();
    data->m_orientation = feature->GetOrientType();
    data->m_outline = feature->GetOutLine() == 1;
    data->m_reverseTopBottom = feature->GetReverseTopBottom() == 1;
    data->m_reverseLeftRight = feature->GetReverseLeftRight() == 1;
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateInfiniteLineGraphicDataFromFeature(
    const InfiniteLine2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dInfiniteLine>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_point = feature->GetPoint();
    data->m_direction = feature->GetDirection();
    // This flag is all that tells the two kinds apart, since the semi-infinite line below uses the
    // same class and the same kind number.
    data->m_semiInfinite = false;
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateSemiInfiniteLineGraphicDataFromFeature(
    const SemiInfiniteLine2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dInfiniteLine>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    // For a ray the point is its origin, and the direction's sign matters: reversing it draws the
    // opposite half of the line.
    data->m_point = feature->GetPoint();
    data->m_direction = feature->GetDirection();
    data->m_semiInfinite = true;
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateArrowGraphicDataFromFeature(const Arrow2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dArrow>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_point = feature->GetPoint();
    data->m_angle = feature->GetAngle();
    data->m_size = feature->GetSize();
    // The feature's arrow type replaces the default of ArrowOpen.
    data->m_arrowType = feature->GetArrowType();
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateImageGraphicDataFromFeature(const Image2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dImage>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    // The corners are filled in by the feature, so placement and size are settled here and need no
    // working out when painting.
    feature->GetBounds(data->m_corners);
    // An edited image takes precedence, and the plain image serves when there is none. The pointer
    // is passed on as it is; no pixels are copied here.
    Gdiplus::Image* edited = feature->GetEditedImage();
    data->m_image = edited ? edited : feature->GetImage();
    return data.release();
}

Graphic2dBase* Graphic2dDataCreator::CreateOleObjectGraphicDataFromFeature(const OleObject2dFeature* feature) const
{
    auto data = std::make_unique<Graphic2dOleObject>();
    CreateBaseGraphicDataFromFeature(feature, data.get());
    data->m_point = feature->GetPoint();
    data->m_alignment = feature->GetAlignment();
    data->m_objectWidth = feature->GetWidth();
    data->m_objectHeight = feature->GetHeight();
    data->m_angle = feature->GetAngle();
    data->m_backgroundMode = feature->GetBackgroundMode() != 0;
    // The background has its own number and colour, separate from the pen colour set above, but it
    // uses the same layer. With number 0 on layer colour 4 it becomes table colour 4; with 0 on a
    // group or a missing layer it stays the feature's background colour.
    data->m_backgroundColor = GetFeatureColor(feature->GetBackColorNo(), feature->GetBackColor(), feature->GetLayerID());
    feature->GetBounds(data->m_corners);
    // The primitive gets the feature's container item itself, not a new one.
    data->m_clientItem = feature->GetContainerItem();
    return data.release();
}
