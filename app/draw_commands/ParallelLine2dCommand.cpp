/*
 * Turns a picked base curve, a carrier rule and two end conditions into one new feature, by the
 * same path for the preview and the final add. The rows run base, carrier, direction point (with a
 * spacing only), start, end, so the ends are found by counting from the back and values are read
 * by item id. ReadCarrier and ReadBound turn the rows into plain values, and Construct chooses the
 * matching creator function from them. The two layout flags mirror the alternatives offered by the
 * end rows and are refreshed whenever those rows are built or restored.
 */
#include "ParallelLine2dCommand.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "FeatureTypes.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Tolerance.h"

#include <gce_MakeDir2d.hxx>

#include <cmath>

IMPLEMENT_DYNCREATE(ParallelLine2dCommand, CommandBase)

namespace {

// These ids name alternatives, not row positions. Spacing and pass point share row 1, and with the
// pass point chosen the start is row 2 although its ids are 4 to 6.
enum : int {
    BaseId = 0,
    SpacingId = 1,
    PassId = 2,
    DirectionId = 3,
    StartPointId = 4,
    StartAngleId = 5,
    StartFeatureId = 6,
    EndPointId = 7,
    EndAngleId = 8,
    EndLengthId = 9,
    EndFeatureId = 10
};
constexpr int kCarrierIndex = 1;
// Holds the direction point only while the spacing is the current carrier alternative; with a pass
// point the same index is the start row.
constexpr int kDirectionIndex = 2;

// Lines, polylines, circles, arcs, infinite lines and rays.
constexpr DWORD kBaseFilter = 0xC1E;
// Every curve: the ends may meet any of them.
constexpr DWORD kCurveFilter = 0xDFE;

bool IsBaseType(int type)
{
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
        return true;
    default:
        return false;
    }
}

// Decides the layout of the end rows: circular bases are bounded by angles, straight ones may have
// a length instead.
bool IsCircularType(int type)
{
    return type == FeatureTypeCircle || type == FeatureTypeArc;
}

// The one group made by a single pick, with its first feature: false when the selection is
// anything else.
bool SinglePick(Draw2dDocument* document, int& id, gp_Pnt2d& pick)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    // Several groups, or one made by another selection shape, are refused because they give no
    // single base with a definite pick.
    if (selection == nullptr || selection->GetSelectionGroupCount() != 1 || selection->GetSelectionGroupSelectShapeMode(0) != FeatureSelectShapePoint)
        return false;
    CDWordArray group;
    if (selection->GetSelectionGroup(0, group) == 0)
        return false;
    // Further members of the group are ignored.
    id = static_cast<int>(group[0]);
    const TColgp_SequenceOfPnt2d& points = selection->GetSelectionGroupPointList(0);
    // A group without recorded points still gives a defined pick, the origin.
    pick = points.IsEmpty() ? gp_Pnt2d(0, 0) : points.First();
    return true;
}

// How the carrier is placed: at the spacing towards the side point, or through the point.
struct CarrierRule {
    bool through = false;
    double spacing = 0.0;
    // The pass point when through is set, otherwise the point that tells the side of the offset;
    // spacing is read only in the second case.
    gp_Pnt2d point;
};

// A start or an end as the user gave it.
struct Bound {
    enum Kind {
        Point,
        Angle,
        Length,
        Feature
    };
    Kind kind = Point;
    gp_Pnt2d point; // a point, or a feature's pick
    // An angle or a length according to kind; unused for points and features.
    double value = 0.0;
    // Owned here while Construct hands out the bare pointer, so the bound has to outlive that
    // call.
    std::unique_ptr<Feature2dBase> feature;
};

// The constructor for the end kind, in the variant for the carrier and the start kind; a
// start angle with a length has none.
Feature2dBase* Construct(const Feature2dBase* base, const gp_Pnt2d& pick, const CarrierRule& rule,
    const Bound& start, const Bound& end)
{
    // The parameter pack lets each call below serve both carrier variants. A spacing of 5 towards
    // P expands to base, pick, 5, P and then the ends; a pass point P expands to base, pick, P and
    // then the ends.
    const auto build = [&](const auto&... carrier) -> Feature2dBase* {
        switch (end.kind) {
        case Bound::Point:
            if (start.kind == Bound::Point)
                return FeatureCreator::CreateParallelFeatureByEndPoint(base, pick, carrier..., start.point, end.point);
            if (start.kind == Bound::Angle)
                return FeatureCreator::CreateParallelFeatureByEndPoint(base, pick, carrier..., start.value, end.point);
            // A feature bound passes its pick along with the curve; only the length variant below
            // takes the start curve alone.
            return FeatureCreator::CreateParallelFeatureByEndPoint(base, pick, carrier..., start.feature.get(),
                start.point, end.point);
        case Bound::Angle:
            if (start.kind == Bound::Point)
                return FeatureCreator::CreateParallelFeatureByEndAngle(base, pick, carrier..., start.point, end.value);
            if (start.kind == Bound::Angle)
                return FeatureCreator::CreateParallelFeatureByEndAngle(base, pick, carrier..., start.value, end.value);
            return FeatureCreator::CreateParallelFeatureByEndAngle(base, pick, carrier..., start.feature.get(),
                start.point, end.value);
        case Bound::Length:
            if (start.kind == Bound::Point)
                return FeatureCreator::CreateParallelFeatureByLength(base, pick, carrier..., start.point, end.value);
            if (start.kind == Bound::Feature)
                return FeatureCreator::CreateParallelFeatureByLength(base, pick, carrier..., start.feature.get(),
                    end.value);
            // Only a start angle gets here. Rows of the same layout never offer this pair, because
            // the angle layout replaces the length alternative of the end row.
            return nullptr;
        case Bound::Feature:
            if (start.kind == Bound::Point)
                return FeatureCreator::CreateParallelFeatureByEndFeature(base, pick, carrier..., start.point,
                    end.feature.get(), end.point);
            if (start.kind == Bound::Angle)
                return FeatureCreator::CreateParallelFeatureByEndFeature(base, pick, carrier..., start.value,
                    end.feature.get(), end.point);
            return FeatureCreator::CreateParallelFeatureByEndFeature(base, pick, carrier..., start.feature.get(),
                start.point, end.feature.get(), end.point);
        }
        return nullptr;
    };
    return rule.through ? build(rule.point) : build(rule.spacing, rule.point);
}

// The carrier as the constructors place it, before it is bounded: a polyline by its segment
// nearest the pick, an arc as its whole circle; null when it cannot be placed.
std::unique_ptr<Feature2dBase> PlaceCarrier(const Feature2dBase* base, const gp_Pnt2d& pick, const CarrierRule& rule)
{
    std::unique_ptr<Feature2dBase> segment;
    // Points either at the caller's base or at the extracted segment, which is why segment is
    // declared outside the branch and lives until the offset is made.
    const Feature2dBase* used = base;
    if (base->GetFeatureType() == FeatureTypePolyline) {
        segment.reset(FeatureCreator::CreateLineFeatureFromPolylineSegment(static_cast<const Polyline2dFeature*>(base), pick));
        if (!segment)
            return nullptr;
        used = segment.get();
    }
    std::unique_ptr<Feature2dBase> offset;
    // The pass point is tested first, since spacing has no meaning then. A spacing within the
    // tolerance of zero, such as 0, yields a plain copy lying on the base; any other value,
    // negative ones included, goes to the offset function with its sign.
    if (rule.through)
        offset.reset(FeatureCreator::CreateOffsetFeature(used, rule.point));
    else if (std::fabs(rule.spacing) < POINT_TOLERANCE)
        offset.reset(used->CopyObject(Feature2dBase::CopyWithoutAttributes));
    else
        offset.reset(FeatureCreator::CreateOffsetFeature(used, rule.spacing, rule.point));
    return offset;
}

// The carrier preview pairs two of these from one point to show an unbounded line. Null when the
// point or the direction is refused.
std::unique_ptr<Feature2dBase> MakeRay(const gp_Pnt2d& point, const gp_Dir2d& direction)
{
    auto ray = std::make_unique<SemiInfiniteLine2dFeature>();
    if (!ray->SetPoint(point) || !ray->SetDirection(direction))
        return nullptr;
    return ray;
}

} // namespace

ParallelLine2dCommand::ParallelLine2dCommand()
    : m_startAngleLayout(0), m_endAngleLayout(0)
{
}

int ParallelLine2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    int id = -1;
    gp_Pnt2d pick;
    // SinglePick fails on a null document, so the type lookup after it runs only with a valid one.
    return SinglePick(document, id, pick) && IsBaseType(document->GetFeatureType(id)) ? 1 : 0;
}

void ParallelLine2dCommand::SetUpParameters()
{
    // No base is known yet, so the rows start in the straight layout.
    m_startAngleLayout = 0;
    m_endAngleLayout = 0;
    auto base = DrawCommandTool::MakeFeatureItem(BaseId, "図形", "", kBaseFilter);
    base.SetTakesSelection(1);
    DrawCommandTool::AddParameter(*this, {&base});

    auto spacing = DrawCommandTool::MakeItem<LengthParameterItem>(SpacingId, "間隔", "");
    spacing.SetRetention(1);
    const auto pass = DrawCommandTool::MakeItem<PointParameterItem>(PassId, "通過点", "");
    DrawCommandTool::AddParameter(*this, {&spacing, &pass});

    // This row belongs to the spacing, the first alternative of the row above;
    // OnSelectParameterItem takes it away when the pass point is chosen.
    const auto direction = DrawCommandTool::MakeItem<PointParameterItem>(DirectionId, "方向点", "");
    DrawCommandTool::AddParameter(*this, {&direction});

    // Passing the current count as the index appends the row.
    AddStartParameter(GetParameterCount(), 0);
    AddEndParameter(GetParameterCount(), 0);
}

void ParallelLine2dCommand::AddStartParameter(int index, int angleLayout)
{
    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(StartPointId, "始点", "");
    const auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(StartAngleId, "開始角", "");
    const auto feature = DrawCommandTool::MakeFeatureItem(StartFeatureId, "図形", "", kCurveFilter);
    if (angleLayout)
        DrawCommandTool::InsertParameter(*this, index, {&point, &angle, &feature});
    else
        DrawCommandTool::InsertParameter(*this, index, {&point, &feature});
    // Recorded together with the row, so that AdaptLayout can compare the flag with the next base
    // instead of inspecting the items.
    m_startAngleLayout = angleLayout;
}

// Offers three alternatives in either layout; only the middle one changes between angle and
// length, while the start row simply gains or loses its angle.
void ParallelLine2dCommand::AddEndParameter(int index, int angleLayout)
{
    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(EndPointId, "終点", "");
    const auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(EndAngleId, "終了角", "");
    const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(EndLengthId, "長さ", "");
    const auto feature = DrawCommandTool::MakeFeatureItem(EndFeatureId, "図形", "", kCurveFilter);
    if (angleLayout)
        DrawCommandTool::InsertParameter(*this, index, {&point, &angle, &feature});
    else
        DrawCommandTool::InsertParameter(*this, index, {&point, &length, &feature});
    m_endAngleLayout = angleLayout;
}

void ParallelLine2dCommand::AdaptLayout(int featureId)
{
    const Draw2dDocument* document = GetDocument();
    // Four rows are the smallest complete set: base, carrier with a pass point, start and end. The
    // spacing adds a fifth.
    if (document == nullptr || GetParameterCount() < 4)
        return;
    // The flags always describe the rows, so comparing them with the new base covers both a
    // filled base of the other kind and an empty one after a restored set.
    const int circular = IsCircularType(document->GetFeatureType(featureId)) ? 1 : 0;
    // Two bases of the same kind, such as a line followed by a ray, keep the rows and whatever was
    // entered in them.
    if (circular == m_startAngleLayout && circular == m_endAngleLayout)
        return;
    // The start row is put back before EndIndex is asked, because both indexes derive from the row
    // count. With five rows the start is 3; removing and reinserting it restores the count, and
    // the end is found at 4. The new rows begin with fresh items, so earlier end values are not
    // carried over.
    const int start = StartIndex();
    DrawCommandTool::RemoveParameter(*this, start);
    AddStartParameter(start, circular);
    const int end = EndIndex();
    DrawCommandTool::RemoveParameter(*this, end);
    AddEndParameter(end, circular);
}

int ParallelLine2dCommand::TakeSelection(Draw2dDocument* document)
{
    int id = -1;
    gp_Pnt2d pick;
    // Needs the rows to be set up already, as the pick is stored in the item of row 0.
    if (GetParameterCount() == 0 || !SinglePick(document, id, pick))
        return 0;
    ParameterItemBase* item = GetParameterItem(0);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
        return 0;
    auto* base = static_cast<FeatureParameterItem*>(item);
    // The item's own filter decides here, before any row is changed, so a refused pick leaves the
    // command untouched.
    if (!base->IsAcceptableFeatureType(document->GetFeatureType(id)))
        return 0;
    AdaptLayout(id);
    base->SetFeature(id, pick);
    SetStartedWithSelection(1);
    return 1;
}

int ParallelLine2dCommand::CheckParameter(int index, ParameterItemBase* value)
{
    int id = -1;
    // Only a value that really holds a feature id can change the layout; anything else passes
    // without touching the rows.
    if (index == 0 && value != nullptr && value->GetType() == ParameterItemTypeFeature && static_cast<const FeatureParameterItem*>(value)->GetFeatureID(id))
        AdaptLayout(id);
    return 1;
}

int ParallelLine2dCommand::OnSelectParameterItem(int index, int alternative)
{
    if (index != kCarrierIndex)
        return 1;
    const CommandParameter* parameter = GetParameter(kCarrierIndex);
    if (alternative == parameter->GetCurrentItemIndex())
        return 0;
    // Reads the alternative that is still current, so the rows are reshaped before the switch
    // itself takes effect.
    const int from = GetParameterItemId(kCarrierIndex);
    const int to = parameter->GetItem(alternative)->GetId() & 0xFFFF;
    // Dropping the direction row moves the start from row 3 to row 2; switching back inserts an
    // empty one at the same place and moves it to 3 again.
    if (from == SpacingId && to == PassId) {
        DrawCommandTool::RemoveParameter(*this, kDirectionIndex);
    } else if (from == PassId && to == SpacingId) {
        const auto direction = DrawCommandTool::MakeItem<PointParameterItem>(DirectionId, "方向点", "");
        DrawCommandTool::InsertParameter(*this, kDirectionIndex, {&direction});
    }
    return 1;
}

void ParallelLine2dCommand::OnParametersRestored()
{
    // The flags are derived from the items present, since restored rows need not match the layout
    // set up before. With no rows StartIndex is -2 and EndIndex -1, hence the range test.
    const auto offersAngle = [this](int index) {
        if (index < 0 || index >= GetParameterCount())
            return 0;
        const CommandParameter* parameter = GetParameter(index);
        for (int i = 0; i < parameter->GetItemCount(); ++i) {
            if (parameter->GetItem(i)->GetType() == ParameterItemTypeAngle)
                return 1;
        }
        return 0;
    };
    m_startAngleLayout = offersAngle(StartIndex());
    m_endAngleLayout = offersAngle(EndIndex());
}

namespace {

// Reads the start or end row's current alternative into the bound.
int ReadBound(const CommandBase& command, const DrawCommandInputs& inputs, int index, Bound& bound)
{
    // The id of the current alternative fixes both the kind and the way the value is read. The
    // result of the read is handed on, 1 meaning that the bound is filled.
    const int id = command.GetParameterItemId(index);
    switch (id) {
    case StartPointId:
    case EndPointId:
        bound.kind = Bound::Point;
        return inputs.Point(id, bound.point);
    case StartAngleId:
    case EndAngleId:
        bound.kind = Bound::Angle;
        return inputs.Number(id, bound.value);
    case EndLengthId:
        bound.kind = Bound::Length;
        return inputs.Number(id, bound.value);
    case StartFeatureId:
    case EndFeatureId:
        bound.kind = Bound::Feature;
        // The pick goes into point, next to the curve it was made on.
        return inputs.Feature(id, bound.feature, bound.point);
    default:
        return CommandStepUnchanged;
    }
}

// The base and the carrier rule: 1, else the step result.
int ReadCarrier(const CommandBase& command, const DrawCommandInputs& inputs, std::unique_ptr<Feature2dBase>& base,
    gp_Pnt2d& pick, CarrierRule& rule)
{
    // Rows are read in their order on the command, and the first one that does not give 1 ends the
    // reading with its result.
    int state = inputs.Feature(BaseId, base, pick);
    if (state != 1)
        return state;
    rule.through = command.GetParameterItemId(kCarrierIndex) == PassId;
    if (rule.through)
        return inputs.Point(PassId, rule.point);
    if ((state = inputs.Number(SpacingId, rule.spacing)) != 1)
        return state;
    return inputs.Point(DirectionId, rule.point);
}

} // namespace

int ParallelLine2dCommand::BuildParallel(bool preview, std::unique_ptr<Feature2dBase>& parallel)
{
    // Cleared first, so that a caller never keeps an older feature when a step result is returned.
    parallel.reset();
    if (GetDocument() == nullptr || GetParameterCount() < 4)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    std::unique_ptr<Feature2dBase> base;
    gp_Pnt2d pick;
    CarrierRule rule;
    int state = ReadCarrier(*this, inputs, base, pick, rule);
    if (state != 1)
        return state;
    Bound start, end;
    // The end is read only after the start has succeeded, so a missing start is what gets reported
    // when both are missing.
    if ((state = ReadBound(*this, inputs, StartIndex(), start)) != 1 || (state = ReadBound(*this, inputs, EndIndex(), end)) != 1)
        return state;
    // The result is 1 even if the construction gives null: the inputs were complete, and callers
    // receive the empty pointer.
    parallel.reset(Construct(base.get(), pick, rule, start, end));
    return 1;
}

void ParallelLine2dCommand::DrawCarrierPreview()
{
    const DrawCommandInputs inputs(*this, true);
    std::unique_ptr<Feature2dBase> base;
    gp_Pnt2d pick;
    CarrierRule rule;
    if (ReadCarrier(*this, inputs, base, pick, rule) != 1)
        return;
    const int type = base->GetFeatureType();
    // Keeps PlaceCarrier to the curve types that the switch below can draw.
    if (!IsBaseType(type))
        return;
    const std::unique_ptr<Feature2dBase> carrier = PlaceCarrier(base.get(), pick, rule);
    if (!carrier)
        return;
    // Arcs come through here as well and are shown as full circles, because no end limits them
    // yet. A radius within the tolerance draws nothing.
    const auto drawCircle = [this](const gp_Pnt2d& centre, double radius) {
        if (radius > POINT_TOLERANCE)
            DrawCommandTool::DrawPreviewFeature(*this, std::unique_ptr<Feature2dBase>(FeatureCreator::CreateCircleFeature(centre, radius)));
    };
    gp_Pnt2d point;
    gp_Dir2d direction;
    switch (carrier->GetFeatureType()) {
    case FeatureTypeCircle: {
        const auto* circle = static_cast<const Circle2dFeature*>(carrier.get());
        drawCircle(circle->GetCenterPoint(), circle->GetRadius());
        return;
    }
    case FeatureTypeArc: {
        const auto* arc = static_cast<const Arc2dFeature*>(carrier.get());
        drawCircle(arc->GetCenterPoint(), arc->GetRadius());
        return;
    }
    case FeatureTypeLine: {
        const auto* line = static_cast<const Line2dFeature*>(carrier.get());
        // No direction exists when both points coincide; Value may be read only after IsDone has
        // confirmed it.
        const gce_MakeDir2d along(line->GetStartPoint(), line->GetEndPoint());
        if (!along.IsDone())
            return;
        point = line->GetStartPoint();
        direction = along.Value();
        break;
    }
    case FeatureTypeInfiniteLine: {
        const auto* line = static_cast<const InfiniteLine2dFeature*>(carrier.get());
        point = line->GetPoint();
        direction = line->GetDirection();
        break;
    }
    // Only the origin and direction are kept, so a ray base is also previewed in both directions.
    case FeatureTypeSemiInfiniteLine: {
        const auto* ray = static_cast<const SemiInfiniteLine2dFeature*>(carrier.get());
        point = ray->GetPoint();
        direction = ray->GetDirection();
        break;
    }
    default:
        return;
    }
    // Two opposite rays from the same point together cover the whole line.
    DrawCommandTool::DrawPreviewFeature(*this, MakeRay(point, direction));
    DrawCommandTool::DrawPreviewFeature(*this, MakeRay(point, direction.Reversed()));
}

void ParallelLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetParameterCount() < 4)
        return;
    // The whole carrier is shown only while both ends are empty; once either has a value, the
    // bounded parallel is tried and nothing is drawn until its inputs suffice.
    if (IsParameterEmpty(StartIndex()) && IsParameterEmpty(EndIndex())) {
        DrawCarrierPreview();
        return;
    }
    std::unique_ptr<Feature2dBase> parallel;
    if (BuildParallel(true, parallel) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(parallel));
}

int ParallelLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> parallel;
    // Uses the same construction as the preview but with the preview flag off. Any state other
    // than 1 goes back to the caller unchanged, and nothing is added.
    const int state = BuildParallel(false, parallel);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(parallel));
}
