/*
 * Builds arc-length dimensions from a picked circle or arc, two points that give directions from
 * its centre, a value choice and a placement point. Execute reads these in that order and stops at
 * the first one that is not complete; once the placement is there, BuildDimension adds the
 * dimension. DrawPreview reads the same inputs with the preview flag and never writes to the
 * command's rows. A picked arc can supply both ends itself: TakeSelection and Execute write them
 * into the rows, while the preview only uses them in its own variables.
 */
#include "ArcDimension2dCommand.h"

#include "ArcDimension2dFeature.h"
#include "CommandManager.h"
#include "DimensionCommandTool.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Standard_Failure.hxx>

#include <cmath>
#include <memory>

IMPLEMENT_DYNCREATE(ArcDimension2dCommand, CommandBase)

namespace {

// The ids name the rows, not their places: SetUpParameters puts FeatureId first although StartId
// is 0, so rows are found by id, not by number.
enum : int {
    StartId = 0,
    FeatureId = 1,
    EndId = 2,
    InputId = 3,
    TextId = 4,
    PositionId = 5,
    TextPointId = 6,
    PlacementId = 7
};

constexpr DimensionValueIds kValueIds = {InputId, TextId, PositionId, TextPointId};

// The picked circle or arc as a copy in the active drawing: its centre and radius, and for an
// arc its ends in counter-clockwise order.
struct PickedCircle {
    gp_Pnt2d c;
    double r = 0;
    bool arc = false;
    gp_Pnt2d first;
    gp_Pnt2d second;
};

// Returns the step state of the feature input. The feature lives just until this function returns,
// so whatever later steps need is copied into the circle here.
int ReadCircle(const DrawCommandInputs& inputs, PickedCircle& circle)
{
    std::unique_ptr<Feature2dBase> feature;
    const int state = DimensionCommandTool::ReadCircle(inputs, FeatureId, feature, circle.c, circle.r);
    if (state != 1)
        return state;
    circle.arc = DimensionCommandTool::GetCounterClockwiseEnds(*feature, circle.first, circle.second);
    return 1;
}

// One given end is enough to make this false, so FillEndsFromArc does not overwrite half of the
// user's choice; the other end is then asked for.
bool EndsEmpty(const CommandBase& command)
{
    const int start = command.FindParameterIndex(StartId);
    const int end = command.FindParameterIndex(EndId);
    return start >= 0 && end >= 0 && command.IsParameterEmpty(start) && command.IsParameterEmpty(end);
}

// Writes the point into the point row of the id and refreshes the row.
bool FillPoint(CommandBase& command, int id, const gp_Pnt2d& point)
{
    const int index = command.FindParameterIndex(id);
    ParameterItemBase* item = index >= 0 ? command.GetParameterItem(index) : nullptr;
    if (item == nullptr || item->GetType() != ParameterItemTypePoint
        || !static_cast<PointParameterItem*>(item)->SetPoint(point))
        return false;
    // The row is redrawn only while the manager runs this command; otherwise the value is set
    // alone, which still counts as success.
    if (CommandManager* manager = command.GetManager(); manager != nullptr && manager->GetRunningCommand() == &command)
        manager->UpdateParameterRow(index);
    return true;
}

// An arc measures its own stretch unless an end was given: both ends become the arc's.
bool FillEndsFromArc(CommandBase& command, const PickedCircle& circle)
{
    // True here means that nothing had to be filled. Once filled, the rows are no longer empty, so
    // later calls leave them alone.
    if (!circle.arc || !EndsEmpty(command))
        return true;
    return FillPoint(command, StartId, circle.first) && FillPoint(command, EndId, circle.second);
}

// Of the crossings of the line through s along the direction with the circle, the one nearest
// s (the first on a tie).
bool NearestCrossing(const gp_Pnt2d& s, double direction, const gp_Pnt2d& c, double radius, gp_Pnt2d& crossing)
{
    try {
        const GCE2d_MakeLine line(s, GeometryTool::GetDir2d(direction));
        const GCE2d_MakeCircle round(c, radius);
        if (!line.IsDone() || !round.IsDone())
            return false;
        Geom2dAPI_InterCurveCurve meeting(line.Value(), round.Value(), INTERSECTION_TOLERANCE);
        if (meeting.NbPoints() < 1)
            return false;
        crossing = meeting.Point(1);
        for (int i = 2; i <= meeting.NbPoints(); ++i) {
            if (s.Distance(meeting.Point(i)) < s.Distance(crossing))
                crossing = meeting.Point(i);
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Builds the dimension of the stretch from the direction of p1 to that of p2 with its arc
// through the placement and ends it as the mode says: 1 when that succeeded.
int BuildDimension(CommandBase& command, const PickedCircle& circle, const gp_Pnt2d& p1, const gp_Pnt2d& p2,
    const gp_Pnt2d& q, const DimensionValueChoice& value, DimensionBuildMode mode, CString& valueText)
{
    const DimensionSetting* setting = DimensionCommandTool::GetSetting(command);
    if (setting == nullptr)
        return 0;
    // Only the directions of p1 and p2 count, so the points need not lie on the circle. Equal
    // directions leave no stretch and give 0 below.
    const double s = GeometryTool::GetAngleFromXAxis(circle.c, p1);
    const double e = GeometryTool::GetAngleFromXAxis(circle.c, p2);
    if (std::fabs(GeometryTool::DegreeToRadian(s - e)) < ANGLE_TOLERANCE)
        return 0;
    // A stretch that passes 0 degrees has its middle on the other side.
    const double bisector = GeometryTool::CorrectAngle(GeometryTool::CorrectAngle((s + e) / 2) + (s > e ? 180 : 0));
    // For the bisector, s = 350 and e = 20 have the mean 185; as s > e, 180 is added, which gives
    // 365, the direction of 5 degrees in the middle of the 30 degree stretch. The start is the
    // point of the feature's circle in direction s, even when p1 lies elsewhere.
    const gp_Pnt2d start = gp_Pnt2d(circle.c.X() + circle.r, circle.c.Y()).Rotated(circle.c, GeometryTool::DegreeToRadian(s));
    const double radius = circle.c.Distance(q);
    gp_Pnt2d crossing;
    // The length runs from start along the bisector to the circle through the placement. With
    // centre (0, 0), r = 10, s = 0 and e = 90, a placement 20 from the centre has crossings at
    // about 11.64 and -25.78, and the nearer gives 11.64. At 8 from the centre the result is about
    // -3.33. Closer than about 7.07 the line misses the circle and nothing is built.
    if (radius < POINT_TOLERANCE || !NearestCrossing(start, bisector, circle.c, radius, crossing))
        return 0;
    // Inside the feature's circle the dimension arc lies at a negative length.
    const double length = radius < circle.r ? -start.Distance(crossing) : start.Distance(crossing);
    ArcDimension2dFeature* created = FeatureCreator::CreateArcDimensionFeature(circle.c, circle.r, s, e, length,
        static_cast<BYTE>(value.manual), value.text, static_cast<BYTE>(value.position), value.textPoint, setting);
    valueText = value.text;
    return DimensionCommandTool::FinishBuild(command, created, *setting, mode, valueText);
}

bool OnCentre(const PickedCircle& circle, const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    return p1.Distance(circle.c) <= POINT_TOLERANCE || p2.Distance(circle.c) <= POINT_TOLERANCE;
}

} // namespace

int ArcDimension2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return DimensionCommandTool::HasSinglePickedFeature(document, DimensionCommandTool::kCircleFilter);
}

int ArcDimension2dCommand::TakeSelection(Draw2dDocument* document)
{
    if (!DimensionCommandTool::TakeSinglePickedFeature(*this, document, DimensionCommandTool::kCircleFilter))
        return 0;
    // Started at an arc, the command asks for the placement next, as after a pick.
    PickedCircle circle;
    // The result of the filling is not looked at here: ends that are still empty are filled by
    // Execute.
    if (ReadCircle(DrawCommandInputs(*this, false), circle) == 1)
        FillEndsFromArc(*this, circle);
    SetStartedWithSelection(1);
    return 1;
}

void ArcDimension2dCommand::SetUpParameters()
{
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "", DimensionCommandTool::kCircleFilter);
    DrawCommandTool::AddParameter(*this, {&feature});
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "");
    DrawCommandTool::AddParameter(*this, {&end});
    DimensionCommandTool::AddValueParameters(*this, kValueIds);
    const auto placement = DrawCommandTool::MakeItem<PointParameterItem>(PlacementId, "配置点", "");
    DrawCommandTool::AddParameter(*this, {&placement});
}

int ArcDimension2dCommand::Execute(int index)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    int state = DimensionCommandTool::UpdateValueParameters(*this, index, kValueIds);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(*this, false);
    PickedCircle circle;
    if ((state = ReadCircle(inputs, circle)) != 1)
        return state;
    // Must come before the ends are read: for a picked arc it puts them into the rows that Collect
    // reads next.
    if (!FillEndsFromArc(*this, circle))
        return CommandStepUnchanged;

    gp_Pnt2d p1, p2;
    if ((state = DrawCommandInputs::Collect({inputs.Point(StartId, p1), inputs.Point(EndId, p2)})) != 1)
        return state;
    DimensionValueChoice value;
    if ((state = DimensionCommandTool::ReadValueInput(inputs, kValueIds, value)) != 1)
        return state;

    gp_Pnt2d placement;
    // The state is kept rather than returned at once, because a placement still to be given must
    // not skip the prefill below.
    const int placementState = inputs.Point(PlacementId, placement);
    if (placementState == 1) {
        if ((state = DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value)) != 1)
            return state;
        // An end on the centre has no direction: it waits to be given again.
        if (OnCentre(circle, p1, p2))
            return CommandStepContinue;
        CString valueText;
        return BuildDimension(*this, circle, p1, p2, placement, value, DimensionBuildAdd, valueText)
            ? CommandStepRepeat
            : CommandStepReset;
    }
    if (placementState != CommandStepContinue)
        return placementState;

    // "手動" just chosen: the typed text starts as the measured length.
    if (value.manual && DimensionCommandTool::IsParameterItem(*this, index, InputId) && !OnCentre(circle, p1, p2)) {
        // No placement exists yet, so the end point stands in for both the placement and the text
        // point, and a default choice replaces the manual one. A build that fails only leaves out
        // the prefill, and the step still continues.
        DimensionValueChoice automatic;
        automatic.textPoint = p2;
        CString text;
        if (BuildDimension(*this, circle, p1, p2, p2, automatic, DimensionBuildTextOnly, text)
            && DimensionCommandTool::PrefillValueText(*this, kValueIds, text) != 1)
            return CommandStepUnchanged;
    }
    return CommandStepContinue;
}

void ArcDimension2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return;
    const DrawCommandInputs inputs(*this, true);
    PickedCircle circle;
    if (ReadCircle(inputs, circle) != 1)
        return;
    gp_Pnt2d p1, p2;
    // Same rule as FillEndsFromArc, but the arc's ends go into local variables only, so drawing
    // leaves the inputs unchanged.
    if (circle.arc && EndsEmpty(*this)) {
        p1 = circle.first;
        p2 = circle.second;
    } else if (DrawCommandInputs::Collect({inputs.Point(StartId, p1), inputs.Point(EndId, p2)}) != 1) {
        return;
    }
    DimensionValueChoice value;
    gp_Pnt2d placement;
    // The order matters: ReadValuePosition is given the placement, so that has to be read first.
    // Coincident ends show no rubber band.
    if (p1.Distance(p2) <= POINT_TOLERANCE || OnCentre(circle, p1, p2)
        || DimensionCommandTool::ReadValueInput(inputs, kValueIds, value) != 1
        || inputs.Point(PlacementId, placement) != 1
        || DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value) != 1)
        return;
    CString text;
    BuildDimension(*this, circle, p1, p2, placement, value, DimensionBuildPreview, text);
}
