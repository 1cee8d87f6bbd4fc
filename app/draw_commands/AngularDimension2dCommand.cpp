/*
 * Builds an angular dimension from a vertex and a point on each of two legs, however the user
 * supplies them. The first parameter's current alternative decides the route, and the rows after
 * it must match: one more row for two lines, two more for three points, none for an arc.
 * SetUpParameters, OnSelectParameterItem and TakeSelection keep that match. Execute and
 * DrawPreview then read the legs, the value and the placement in that order and end in
 * BuildDimension. Two lines are the exception, as their legs can be worked out only once the
 * placement is known.
 */
#include "AngularDimension2dCommand.h"

#include "AngularDimension2dFeature.h"
#include "CommandParameter.h"
#include "DimensionCommandTool.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "MeasureTool.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"
#include "Tolerance.h"

#include <gp_Vec2d.hxx>

#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(AngularDimension2dCommand, CommandBase)

namespace {

enum : int {
    CenterId = 0,
    StartId = 1,
    Line1Id = 2,
    Line2Id = 3,
    ArcId = 4,
    EndId = 5,
    InputId = 6,
    TextId = 7,
    PositionId = 8,
    TextPointId = 9,
    PlacementId = 10
};

constexpr DimensionValueIds kValueIds = {InputId, TextId, PositionId, TextPointId};
constexpr DWORD kLineFilter = DimensionCommandTool::kLineFilter;
constexpr DWORD kArcFilter = 16;
// Two picked lines closer to parallel than this many radians make no angle.
constexpr double kParallelTolerance = 1e-4;

// Shared by SetUpParameters, TakeSelection and OnSelectParameterItem, so the row is the same
// whichever way it comes in.
FeatureParameterItem SecondLineItem()
{
    return DrawCommandTool::MakeFeatureItem(Line2Id, "図形 2", "", kLineFilter);
}

// Inserts "始点" at index 1 and "終点" at index 2, the rows of the three-point input.
void InsertLegRows(CommandBase& command)
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "");
    DrawCommandTool::InsertParameter(command, 1, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "");
    DrawCommandTool::InsertParameter(command, 2, {&end});
}

// Removes the rows that belong to the first parameter's alternative of the id.
void RemoveRowsOf(CommandBase& command, int alternativeId)
{
    // An arc has no rows of its own, so ArcId falls through with nothing removed.
    if (alternativeId == Line1Id) {
        DrawCommandTool::RemoveParameter(command, 1);
    } else if (alternativeId == CenterId) {
        // The higher index goes first; removing row 1 first would move 終点 down to 1 and make index
        // 2 hit the row after it.
        DrawCommandTool::RemoveParameter(command, 2);
        DrawCommandTool::RemoveParameter(command, 1);
    }
}

// The vertex and the points on the two legs.
struct Legs {
    gp_Pnt2d c;
    gp_Pnt2d p1;
    gp_Pnt2d p2;
};

// One picked line of the two-line input: its copy in the active drawing, the pick point there
// and, for a polyline, its segment nearest the pick.
struct PickedLine {
    std::unique_ptr<Feature2dBase> feature;
    gp_Pnt2d pick;
    int segment = -1;
};

int ReadLine(const DrawCommandInputs& inputs, int id, PickedLine& line)
{
    const int state = inputs.Feature(id, line.feature, line.pick);
    // A failed read leaves before the type is looked at, so the feature is not dereferenced then;
    // a plain line leaves here too, with state 1 and segment still -1.
    if (state != 1 || line.feature->GetFeatureType() != FeatureTypePolyline)
        return state;
    line.segment = GeometryTool::GetNearestSegment(
        static_cast<const Polyline2dFeature&>(*line.feature).GetPointArray(), line.pick);
    return line.segment >= 0 ? 1 : CommandStepUnchanged;
}

// The two picked lines and two points on each: they must be two lines that are not parallel.
struct TwoLines {
    PickedLine first;
    PickedLine second;
    gp_Pnt2d a1, a2, b1, b2;
};

int ReadTwoLines(const DrawCommandInputs& inputs, TwoLines& lines)
{
    // Both lines are read even when the first one fails, so Collect can weigh the two states
    // together.
    const int state = DrawCommandInputs::Collect({ReadLine(inputs, Line1Id, lines.first),
        ReadLine(inputs, Line2Id, lines.second)});
    if (state != 1)
        return state;
    if (!MeasureTool::GetLinePointsOfFeatureAndFeature(lines.first.feature.get(), lines.second.feature.get(),
            lines.a1, lines.a2, lines.b1, lines.b2, lines.first.segment, lines.second.segment))
        return CommandStepUnchanged;
    const gp_Vec2d u(lines.a1, lines.a2), w(lines.b1, lines.b2);
    // The lengths are tested first because a zero vector has no angle for IsParallel to compare.
    // Opposite directions count as parallel too: lines at 0 and 180 degrees are refused, lines at
    // 0 and 1 degree (about 0.017 radians) pass.
    if (u.Magnitude() <= gp::Resolution() || w.Magnitude() <= gp::Resolution() || u.IsParallel(w, kParallelTolerance))
        return CommandStepUnchanged;
    return 1;
}

// The vertex and legs of two lines for the placement: each leg on the side of the vertex where
// its line was picked.
bool LegsOfTwoLines(const TwoLines& lines, const gp_Pnt2d& q, Legs& legs)
{
    // q takes part in the choice, so the legs hold for one placement only and are worked out anew
    // in each Execute and DrawPreview.
    return MeasureTool::GetStartAndEndPointFromTwoLine(lines.a1, lines.a2, lines.first.feature->GetFeatureType(),
               lines.b1, lines.b2, lines.second.feature->GetFeatureType(), lines.first.pick, lines.second.pick, q,
               legs.c, legs.p1, legs.p2)
        == 1;
}

// The vertex and legs by the first parameter's alternative; for two lines only the lines are
// read, their legs wait for the placement.
int ReadLegs(const DrawCommandInputs& inputs, int alternative, Legs& legs, TwoLines& lines)
{
    switch (alternative) {
    case CenterId:
        return DrawCommandInputs::Collect(
            {inputs.Point(CenterId, legs.c), inputs.Point(StartId, legs.p1), inputs.Point(EndId, legs.p2)});
    case ArcId: {
        std::unique_ptr<Feature2dBase> arc;
        gp_Pnt2d pick;
        double radius = 0;
        const int state = inputs.Feature(ArcId, arc, pick);
        if (state != 1)
            return state;
        // Needs both the circle and its ends; the radius is only a by-product here, since the
        // dimension's own radius comes from the placement.
        return DimensionCommandTool::GetCircle(*arc, legs.c, radius)
                && DimensionCommandTool::GetCounterClockwiseEnds(*arc, legs.p1, legs.p2)
            ? 1
            : CommandStepUnchanged;
    }
    case Line1Id:
        // The legs stay untouched on this route; the caller must run LegsOfTwoLines before it uses
        // them.
        return ReadTwoLines(inputs, lines);
    default:
        return CommandStepUnchanged;
    }
}

// The direction of a leg from the vertex; a leg point on the vertex counts as 0 degrees.
double LegAngle(const gp_Pnt2d& c, const gp_Pnt2d& p)
{
    return p.Distance(c) <= POINT_TOLERANCE ? 0.0 : GeometryTool::GetAngleFromXAxis(c, p);
}

// Builds the angular dimension with its arc through the placement and ends it as the mode
// says: 1 when that succeeded.
int BuildDimension(CommandBase& command, const Legs& legs, const gp_Pnt2d& q, const DimensionValueChoice& value,
    DimensionBuildMode mode, CString& valueText)
{
    const DimensionSetting* setting = DimensionCommandTool::GetSetting(command);
    if (setting == nullptr || legs.p1.Distance(legs.p2) <= POINT_TOLERANCE)
        return 0;
    // Only the distance of q counts here: with the vertex at (0, 0), a placement at (3, 4) draws
    // the arc at radius 5.
    const double radius = legs.c.Distance(q);
    if (radius < POINT_TOLERANCE)
        return 0;
    const double turn = GeometryTool::DegreeToRadian(LegAngle(legs.c, legs.p1) - LegAngle(legs.c, legs.p2));
    // Legs at 30 and 120 degrees give a turn of -90 degrees, about -1.57 radians, and pass. Two
    // points on the same ray from the vertex give 0 and stop here, although the points themselves
    // differ.
    if (std::fabs(turn) < ANGLE_TOLERANCE)
        return 0;
    AngularDimension2dFeature* created = FeatureCreator::CreateAngularDimensionFeature(legs.c, legs.p1, legs.p2,
        radius, static_cast<BYTE>(value.manual), value.text, static_cast<BYTE>(value.position), value.textPoint, setting);
    // Goes in as the chosen text; after a text-only build Execute takes the text for the prefill
    // from it.
    valueText = value.text;
    return DimensionCommandTool::FinishBuild(command, created, *setting, mode, valueText);
}

} // namespace

// The id and pick are thrown away: the calls serve as tests, and TakeSelection fetches the values
// again.
int AngularDimension2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr)
        return 0;
    int id = -1;
    gp_Pnt2d pick;
    switch (selection->GetSelectionGroupCount()) {
    case 1:
        return DimensionCommandTool::GetPointPickedFeature(document, 0, kArcFilter, id, pick);
    case 2:
        return DimensionCommandTool::GetPointPickedFeature(document, 0, kLineFilter, id, pick)
                && DimensionCommandTool::GetPointPickedFeature(document, 1, kLineFilter, id, pick)
            ? 1
            : 0;
    default:
        return 0;
    }
}

int AngularDimension2dCommand::TakeSelection(Draw2dDocument* document)
{
    // Also covers a null document or selection manager, which the code below uses without a test
    // of its own.
    if (!CanExecuteWithSelection(GetKind(), document) || GetParameterCount() < 1)
        return 0;
    CommandParameter* first = GetParameter(0);
    if (first->GetCurrentItem() == nullptr)
        return 0;
    const int from = GetParameterItemId(0);
    // Switched on the parameter itself: the manager's switch would run the hook and insert a
    // second row.
    if (document->GetSelectionManager()->GetSelectionGroupCount() == 1) {
        int arc = -1;
        gp_Pnt2d pick;
        if (!DimensionCommandTool::GetPointPickedFeature(document, 0, kArcFilter, arc, pick))
            return 0;
        if (from != ArcId) {
            RemoveRowsOf(*this, from);
            if (!first->SetCurrentItemById(ArcId))
                return 0;
        }
        if (!DimensionCommandTool::SetFeatureItem(*this, 0, arc, pick))
            return 0;
    } else {
        int line1 = -1, line2 = -1;
        gp_Pnt2d pick1, pick2;
        if (!DimensionCommandTool::GetPointPickedFeature(document, 0, kLineFilter, line1, pick1)
            || !DimensionCommandTool::GetPointPickedFeature(document, 1, kLineFilter, line2, pick2))
            return 0;
        if (from != Line1Id) {
            // Coming from three points, rows 2 and 1 go and 図形 2 comes in at index 1, where the
            // second SetFeatureItem below expects it.
            RemoveRowsOf(*this, from);
            const FeatureParameterItem second = SecondLineItem();
            DrawCommandTool::InsertParameter(*this, 1, {&second});
            if (!first->SetCurrentItemById(Line1Id))
                return 0;
        }
        if (!DimensionCommandTool::SetFeatureItem(*this, 0, line1, pick1)
            || !DimensionCommandTool::SetFeatureItem(*this, 1, line2, pick2))
            return 0;
    }
    // Set last, once the picked features are in their parameters; the failing returns above leave
    // it unset.
    SetStartedWithSelection(1);
    return 1;
}

void AngularDimension2dCommand::SetUpParameters()
{
    const auto line = DrawCommandTool::MakeFeatureItem(Line1Id, "図形 1", "", kLineFilter);
    const auto arc = DrawCommandTool::MakeFeatureItem(ArcId, "円弧", "", kArcFilter);
    const auto center = DrawCommandTool::MakeItem<PointParameterItem>(CenterId, "中心点", "");
    DrawCommandTool::AddParameter(*this, {&line, &arc, &center});
    // 図形 1 leads the alternatives above, so its second row belongs to the starting layout.
    const FeatureParameterItem second = SecondLineItem();
    DrawCommandTool::AddParameter(*this, {&second});
    DimensionCommandTool::AddValueParameters(*this, kValueIds);
    const auto placement = DrawCommandTool::MakeItem<PointParameterItem>(PlacementId, "配置点", "");
    DrawCommandTool::AddParameter(*this, {&placement});
}

int AngularDimension2dCommand::OnSelectParameterItem(int index, int alternative)
{
    int from = -1, to = -1;
    if (!DimensionCommandTool::GetFirstParameterSwitch(*this, index, alternative, from, to))
        return 0;
    // Switching from two lines to three points removes row 1, then puts 始点 at 1 and 終点 at 2; the
    // value and placement rows behind them keep their order. A switch to the arc only removes
    // rows.
    RemoveRowsOf(*this, from);
    if (to == CenterId) {
        InsertLegRows(*this);
    } else if (to == Line1Id) {
        const FeatureParameterItem second = SecondLineItem();
        DrawCommandTool::InsertParameter(*this, 1, {&second});
    }
    return 1;
}

int AngularDimension2dCommand::Execute(int index)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    // Comes before the reads below, so that they see the value rows as this call leaves them.
    int state = DimensionCommandTool::UpdateValueParameters(*this, index, kValueIds);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(*this, false);
    const int alternative = GetParameterItemId(0);
    Legs legs;
    TwoLines lines;
    if ((state = ReadLegs(inputs, alternative, legs, lines)) != 1)
        return state;
    DimensionValueChoice value;
    if ((state = DimensionCommandTool::ReadValueInput(inputs, kValueIds, value)) != 1)
        return state;

    gp_Pnt2d placement;
    // Kept apart from the other states because a step without a placement is still a chance to
    // prefill the text.
    const int placementState = inputs.Point(PlacementId, placement);
    if (placementState == CommandStepContinue) {
        // "手動" just chosen: the typed text starts as the measured angle. Two lines have no
        // legs before the placement.
        if (alternative != Line1Id && value.manual && DimensionCommandTool::IsParameterItem(*this, index, InputId)) {
            // The index test limits this to the step that handled the InputId parameter, so later
            // steps do not overwrite what the user typed.
            DimensionValueChoice automatic;
            automatic.textPoint = legs.p2;
            CString text;
            // The second leg point stands in for the missing placement, and its distance from the
            // vertex serves as the radius. A failed build skips the prefill and the command goes
            // on.
            if (BuildDimension(*this, legs, legs.p2, automatic, DimensionBuildTextOnly, text)
                && DimensionCommandTool::PrefillValueText(*this, kValueIds, text) != 1)
                return CommandStepUnchanged;
        }
        return CommandStepContinue;
    }
    if (placementState != 1)
        return placementState;
    // Has to follow the placement, which it takes as an input.
    if ((state = DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value)) != 1)
        return state;
    if (alternative == Line1Id && !LegsOfTwoLines(lines, placement, legs))
        return CommandStepUnchanged;
    CString valueText;
    return BuildDimension(*this, legs, placement, value, DimensionBuildAdd, valueText) ? CommandStepRepeat
                                                                                       : CommandStepReset;
}

void AngularDimension2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return;
    const DrawCommandInputs inputs(*this, true);
    const int alternative = GetParameterItemId(0);
    Legs legs;
    TwoLines lines;
    DimensionValueChoice value;
    gp_Pnt2d placement;
    // The chain stops at the first state other than 1, so ReadValuePosition runs only with a
    // placement that was read. Updating the value rows and prefilling the text are left to
    // Execute.
    if (ReadLegs(inputs, alternative, legs, lines) != 1
        || DimensionCommandTool::ReadValueInput(inputs, kValueIds, value) != 1
        || inputs.Point(PlacementId, placement) != 1
        || DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value) != 1)
        return;
    if (alternative == Line1Id && !LegsOfTwoLines(lines, placement, legs))
        return;
    CString text;
    BuildDimension(*this, legs, placement, value, DimensionBuildPreview, text);
}
