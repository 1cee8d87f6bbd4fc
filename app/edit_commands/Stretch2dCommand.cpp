#include "Stretch2dCommand.h"

#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureSelector.h"
#include "FeatureStretching.h"
#include "FeatureTransformStep.h"
#include "PointParameterItem.h"
#include "TransformFeature.h"

#include <Bnd_Box2d.hxx>

#include <vector>

IMPLEMENT_DYNCREATE(Stretch2dCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    BaseId = 1,
    PlaceId = 2,
};

// Every range shape but the point pick.
constexpr DWORD kRangeShapes = 0xFFFB;
// Features partly inside a range are caught too.
constexpr DWORD kCrossingPart = 2;
constexpr double kTolerance = 1e-7;

// The types that never stretch and whose stored box is their exact extent: past the range's
// box they cannot lie within it, which spares the exact match for each one that crosses.
bool IsBoxedStill(int type)
{
    return type == FeatureTypePointMarker || type == FeatureTypeCircle || type == FeatureTypeEllipse ||
        type == FeatureTypeText;
}

// Whether the box reaches more than the tolerance past the range's box on any side.
bool Exceeds(const Bnd_Box2d& box, const Bnd_Box2d& range)
{
    if (box.IsVoid() || range.IsVoid())
        return true;
    double xmin, ymin, xmax, ymax, rxmin, rymin, rxmax, rymax;
    box.Get(xmin, ymin, xmax, ymax);
    range.Get(rxmin, rymin, rxmax, rymax);
    return xmin < rxmin - kTolerance || ymin < rymin - kTolerance || xmax > rxmax + kTolerance ||
        ymax > rymax + kTolerance;
}

// The closed outline of a range in paper coordinates: a rectangle's four corners, else the
// range's points.
TColgp_SequenceOfPnt2d RangePolygon(int kind, const TColgp_SequenceOfPnt2d& points)
{
    if (kind != 1 || points.Length() < 2)
        return points;
    const gp_Pnt2d& a = points.First();
    const gp_Pnt2d& c = points.Last();
    TColgp_SequenceOfPnt2d outline;
    outline.Append(a);
    outline.Append(gp_Pnt2d(c.X(), a.Y()));
    outline.Append(c);
    outline.Append(gp_Pnt2d(a.X(), c.Y()));
    outline.Append(a);
    return outline;
}

/// Stretches the features of one range at a time: the range polygon and the two points are
/// taken into each drawing once, on its first feature.
class RangeStretcher {
public:
    RangeStretcher(const Draw2dDocument& document, const Draw2dView& view, const gp_Pnt2d& worldBase,
        const gp_Pnt2d& worldPlace)
        : m_document(document), m_view(view), m_base(worldBase), m_place(worldPlace)
    {
    }

    void SetRange(int kind, const TColgp_SequenceOfPnt2d& points)
    {
        m_polygon = RangePolygon(kind, points);
        m_frames.clear();
    }

    /// The stretched copy of the record's feature in its own drawing, or null when it is gone
    /// or stays as it is.
    std::unique_ptr<Feature2dBase> Stretch(int recordID, const DrawingFeatureBase*& drawing)
    {
        const Feature2dBase* feature = m_document.GetFeature(recordID);
        drawing = m_document.GetParentDrawingFeature(recordID);
        if (feature == nullptr || drawing == nullptr)
            return nullptr;
        const Frame& frame = FrameOf(drawing);
        const int type = feature->GetFeatureType();
        if (IsBoxedStill(type) && Exceeds(m_document.GetFeatureBox(recordID), frame.box))
            return nullptr;
        // The whole feature within the range's box moves whole, whatever its type.
        if (m_selector.PickByPolygon(feature, frame.polygon) == FeatureMatchInside)
            return FeatureTransformStep::Transformed(TransformFeature(frame.base, frame.place), *feature);
        if (!Stretch2dCommand::IsStretchedType(type))
            return nullptr;
        return std::unique_ptr<Feature2dBase>(
            FeatureStretching::StretchFeature(feature, frame.polygon, frame.base, frame.place));
    }

private:
    struct Frame {
        const DrawingFeatureBase* drawing = nullptr;
        TColgp_SequenceOfPnt2d polygon;
        Bnd_Box2d box;
        gp_Pnt2d base;
        gp_Pnt2d place;
    };

    const Frame& FrameOf(const DrawingFeatureBase* drawing)
    {
        for (const Frame& frame : m_frames) {
            if (frame.drawing == drawing)
                return frame;
        }
        Frame frame;
        frame.drawing = drawing;
        m_view.ConvertPointWorldToLocal(drawing, m_base, frame.base);
        m_view.ConvertPointWorldToLocal(drawing, m_place, frame.place);
        for (int i = 1; i <= m_polygon.Length(); ++i) {
            gp_Pnt2d local;
            m_view.ConvertPointWorldToLocal(drawing, m_polygon.Value(i), local);
            frame.polygon.Append(local);
            frame.box.Add(local);
        }
        m_frames.push_back(frame);
        return m_frames.back();
    }

    const Draw2dDocument& m_document;
    const Draw2dView& m_view;
    gp_Pnt2d m_base;
    gp_Pnt2d m_place;
    TColgp_SequenceOfPnt2d m_polygon;
    // A selector without document: only its single-feature match is used.
    FeatureSelector m_selector;
    std::vector<Frame> m_frames;
};

} // namespace

int Stretch2dCommand::IsStretchedType(int type)
{
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeArc:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeLead:
    case FeatureTypeBalloon:
    case FeatureTypeHatch:
    case FeatureTypeLinearDimension:
    case FeatureTypeRadiusDimension:
    case FeatureTypeDiameterDimension:
    case FeatureTypeParallelDimension:
    case FeatureTypeImage:
        return 1;
    default:
        return 0;
    }
}

void Stretch2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "");
    features.SetEditableOnly(1);
    features.SetAllowedShapeModes(kRangeShapes);
    features.SetAllowedPartModes(kCrossingPart);
    DrawCommandTool::AddParameter(*this, {&features});
    const auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "");
    DrawCommandTool::AddParameter(*this, {&base});
    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "");
    DrawCommandTool::AddParameter(*this, {&place});
}

void Stretch2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    // The base point and the placement point are the items' values, else the cursor.
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d base, place;
    if (inputs.Point(BaseId, base) != 1 || inputs.Point(PlaceId, place) != 1 || base.Distance(place) <= kTolerance)
        return;
    DrawRubberbandLine(base, place);

    const Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItemById(FeaturesId));
    if (document == nullptr || view == nullptr || group == nullptr || group->IsEmpty())
        return;
    gp_Pnt2d worldBase, worldPlace;
    if (!manager->ConvertPointLocalToWorld(base, worldBase) || !manager->ConvertPointLocalToWorld(place, worldPlace))
        return;
    const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
    RangeStretcher stretcher(*document, *view, worldBase, worldPlace);
    int examined = 0;
    int drawn = 0;
    for (int range = 0; range < group->GetRangeCount(); ++range) {
        CDWordArray ids;
        int kind = 0;
        TColgp_SequenceOfPnt2d points;
        if (!group->GetRange(range, ids, kind, points))
            continue;
        stretcher.SetRange(kind, points);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            // A long preview gives way to new input.
            if (examined++ % kPreviewPollInterval == 0 && IsRedrawInterruptRequested() == 0)
                return;
            const DrawingFeatureBase* drawing = nullptr;
            std::unique_ptr<Feature2dBase> stretched = stretcher.Stretch(static_cast<int>(ids[i]), drawing);
            if (!stretched)
                continue;
            if (drawing != active)
                stretched.reset(ConvertFeatureToActiveDrawing(drawing, stretched.get()));
            DrawRubberbandFeature(stretched.get());
            if (++drawn >= kPreviewLimit)
                return;
        }
    }
}

int Stretch2dCommand::Execute(int)
{
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItemById(FeaturesId));
    if (group == nullptr || group->IsEmpty() || group->GetRangeCount() == 0)
        return CommandStepContinue;
    const DrawCommandInputs inputs(*this, false);
    gp_Pnt2d base, place;
    if (inputs.Point(BaseId, base) != 1 || inputs.Point(PlaceId, place) != 1)
        return CommandStepContinue;
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    gp_Pnt2d worldBase, worldPlace;
    if (view == nullptr || !manager->ConvertPointLocalToWorld(base, worldBase) ||
        !manager->ConvertPointLocalToWorld(place, worldPlace))
        return CommandStepContinue;

    FeatureTransformStep step(*this);
    const Draw2dDocument* document = step.GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    RangeStretcher stretcher(*document, *view, worldBase, worldPlace);
    int stored = 1;
    for (int range = 0; range < group->GetRangeCount(); ++range) {
        CDWordArray ids;
        int kind = 0;
        TColgp_SequenceOfPnt2d points;
        if (!group->GetRange(range, ids, kind, points))
            continue;
        stretcher.SetRange(kind, points);
        // A feature of two ranges is stretched once by each, the second time as the first left it.
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            const int recordID = static_cast<int>(ids[i]);
            const DrawingFeatureBase* drawing = nullptr;
            if (std::unique_ptr<Feature2dBase> stretched = stretcher.Stretch(recordID, drawing)) {
                if (!step.Replace(recordID, *stretched))
                    stored = 0;
            }
        }
    }
    step.Close();
    return stored ? CommandStepRepeat : CommandStepFinished;
}
