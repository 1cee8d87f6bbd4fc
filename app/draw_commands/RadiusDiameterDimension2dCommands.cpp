/*
 * Creates radius and diameter dimensions from a circle, a value choice and a placement point. Both
 * classes forward to the same free functions and differ by one flag, which selects the points that
 * are measured. Step brings the value rows up to date, then reads circle, value and placement in
 * that order and stops at the first that is not ready. BuildDimension serves adding, previewing
 * and measuring the text alone, the mode deciding how the feature ends. The rows are the sole
 * state carried from one step to the next.
 */
#include "RadiusDiameterDimension2dCommands.h"

#include "DiameterDimension2dFeature.h"
#include "DimensionCommandTool.h"
#include "DimensionSetting.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "PointParameterItem.h"
#include "RadiusDimension2dFeature.h"
#include "Tolerance.h"

#include <GCE2d_MakeCircle.hxx>
#include <GCE2d_MakeLine.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Standard_Failure.hxx>
#include <gp_Vec2d.hxx>

#include <memory>

IMPLEMENT_DYNCREATE(RadiusDimension2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(DiameterDimension2dCommand, CommandBase)

namespace {

enum : int {
    FeatureId = 0,
    InputId = 1,
    TextId = 2,
    PositionId = 5,
    TextPointId = 6,
    PlacementId = 7
};

// The same ids go to the adding, updating, reading and prefilling of the value rows. The order
// here must follow the fields of DimensionValueIds, or a row would be read as another one.
constexpr DimensionValueIds kValueIds = {InputId, TextId, PositionId, TextPointId};

// Where the line from the centre through the placement meets the circle: the point nearer the
// placement and the one opposite. A placement on the centre takes the direction (1, 0).
bool Crossings(const gp_Pnt2d& c, double r, const gp_Pnt2d& q, gp_Pnt2d& nearPoint, gp_Pnt2d& farPoint)
{
    // For centre (0, 0), radius 5 and placement (10, 0) the near point is (5, 0) and the far one
    // (-5, 0). A placement inside the circle, such as (1, 0), gives the same pair, as the line has
    // no ends. Open CASCADE errors thrown on the way count as no crossing.
    try {
        const GCE2d_MakeCircle circle(c, r);
        if (!circle.IsDone())
            return false;
        // Two coinciding points define no line, so this case has to be caught before the line is
        // made from them.
        const bool onCentre = q.Distance(c) <= POINT_TOLERANCE;
        const GCE2d_MakeLine line = onCentre ? GCE2d_MakeLine(c, gp_Dir2d(1, 0)) : GCE2d_MakeLine(c, q);
        if (!line.IsDone())
            return false;
        Geom2dAPI_InterCurveCurve crossing(circle.Value(), line.Value(), INTERSECTION_TOLERANCE);
        if (crossing.NbPoints() < 1)
            return false;
        gp_Pnt2d i1 = crossing.Point(1);
        // With a single crossing both results are that one point.
        gp_Pnt2d i2 = crossing.NbPoints() > 1 ? crossing.Point(2) : i1;
        // The one farther along the line's direction first, whatever the intersector's order:
        // so the tie of a placement on the centre goes to (Cx + R, Cy).
        const gp_Vec2d along(line.Value()->Direction());
        if (gp_Vec2d(c, i2).Dot(along) > gp_Vec2d(c, i1).Dot(along))
            std::swap(i1, i2);
        // Strictly nearer, so equal distances keep i1, the point ahead in the line's direction.
        // With the placement on the centre (0, 0) and radius 5, both are 5 away and (5, 0) becomes
        // the near point.
        const bool second = q.Distance(i2) < q.Distance(i1);
        nearPoint = second ? i2 : i1;
        farPoint = second ? i1 : i2;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Builds the radius or diameter dimension of the circle for the placement and ends it as the
// mode says: 1 when that succeeded.
int BuildDimension(CommandBase& command, bool diameter, const gp_Pnt2d& c, double r, const gp_Pnt2d& q,
    const DimensionValueChoice& value, DimensionBuildMode mode, CString& valueText)
{
    const DimensionSetting* setting = DimensionCommandTool::GetSetting(command);
    gp_Pnt2d nearPoint, farPoint;
    // Written as !(r > 0) so that a radius that is not a number is refused along with zero and
    // negative ones. Nothing has been created yet when this returns.
    if (setting == nullptr || !(r > 0) || !Crossings(c, r, q, nearPoint, farPoint))
        return 0;
    const auto manual = static_cast<BYTE>(value.manual);
    const auto position = static_cast<BYTE>(value.position);
    // The diameter runs between the two crossings; the radius runs from the near crossing to the
    // centre and leaves the far one unused.
    Dimension2dFeatureBase* created = diameter
        ? static_cast<Dimension2dFeatureBase*>(FeatureCreator::CreateDiameterDimensionFeature(
              nearPoint, farPoint, manual, value.text, position, value.textPoint, setting))
        : FeatureCreator::CreateRadiusDimensionFeature(nearPoint, c, manual, value.text, position, value.textPoint,
              setting);
    // Starts as the chosen text; what it holds after FinishBuild goes back to the caller, which
    // Step relies on to learn the measured text.
    valueText = value.text;
    return DimensionCommandTool::FinishBuild(command, created, *setting, mode, valueText);
}

// The picked circle or arc, read as a copy in the active drawing: its centre and radius.
int ReadCircle(const DrawCommandInputs& inputs, gp_Pnt2d& c, double& r)
{
    // The copy lives until the return, so callers keep the centre and radius as plain values and
    // no pointer to the feature.
    std::unique_ptr<Feature2dBase> feature;
    return DimensionCommandTool::ReadCircle(inputs, FeatureId, feature, c, r);
}

int CanDimension(Draw2dDocument* document)
{
    return DimensionCommandTool::HasSinglePickedFeature(document, DimensionCommandTool::kCircleFilter);
}

int TakeCircle(CommandBase& command, Draw2dDocument* document)
{
    if (!DimensionCommandTool::TakeSinglePickedFeature(command, document, DimensionCommandTool::kCircleFilter))
        return 0;
    // Set after the pick has been accepted; a refused selection leaves the command as it was.
    command.SetStartedWithSelection(1);
    return 1;
}

int CentreAsBasePoint(const CommandBase& command, int index, gp_Pnt2d& point)
{
    // Answers for the placement row alone. The index is checked before the row is asked for its
    // id, the item type before the cast, and the removed state before the feature is fetched.
    const Draw2dDocument* document = DimensionCommandTool::GetDocument(command);
    if (document == nullptr || index < 0 || index >= command.GetParameterCount()
        || command.GetParameterItemId(index) != PlacementId)
        return 0;
    const ParameterItemBase* item = command.GetParameterItemById(FeatureId);
    int id = -1;
    if (item == nullptr || item->GetType() != ParameterItemTypeFeature
        || !static_cast<const FeatureParameterItem*>(item)->GetFeatureID(id)
        || CommandBase::IsRemovedFeature(document, id))
        return 0;
    const Feature2dBase* feature = document->GetFeature(id);
    gp_Pnt2d centre;
    double radius = 0;
    if (feature == nullptr || !DimensionCommandTool::GetCircle(*feature, centre, radius))
        return 0;
    // The centre is in the coordinates of the drawing that holds the feature, which need not be
    // the active one, so it is converted before it serves as a base.
    command.ConvertPointToActiveDrawing(document->GetParentDrawingFeature(id), centre, point);
    return 1;
}

void AddParameters(CommandBase& command)
{
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "", DimensionCommandTool::kCircleFilter);
    DrawCommandTool::AddParameter(command, {&feature});
    DimensionCommandTool::AddValueParameters(command, kValueIds);
    auto placement = DrawCommandTool::MakeItem<PointParameterItem>(PlacementId, "配置点", "");
    // The base is the feature row, which holds no point of its own; the centre is supplied by
    // CentreAsBasePoint through GetParameterPoint.
    placement.SetBasePointItemId(FeatureId);
    DrawCommandTool::AddParameter(command, {&placement});
}

int Step(CommandBase& command, bool diameter, int index)
{
    if (DimensionCommandTool::GetDocument(command) == nullptr || command.GetParameterCount() < 1)
        return CommandStepUnchanged;
    // Comes before the reads, so that they meet rows that already match the latest choice. A
    // result other than 1 ends the step here.
    int state = DimensionCommandTool::UpdateValueParameters(command, index, kValueIds);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(command, false);
    gp_Pnt2d c;
    double r = 0;
    if ((state = ReadCircle(inputs, c, r)) != 1)
        return state;
    DimensionValueChoice value;
    if ((state = DimensionCommandTool::ReadValueInput(inputs, kValueIds, value)) != 1)
        return state;

    gp_Pnt2d placement;
    // The state is kept rather than returned at once, because a placement still missing has work
    // to do below.
    const int placementState = inputs.Point(PlacementId, placement);
    if (placementState == 1) {
        // Needs the placement as an argument, so it cannot be read together with the value above.
        if ((state = DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value)) != 1)
            return state;
        CString valueText;
        return BuildDimension(command, diameter, c, r, placement, value, DimensionBuildAdd, valueText)
            ? CommandStepRepeat
            : CommandStepReset;
    }
    // From here on the placement is merely missing; other failures have gone back to the caller.
    if (placementState != CommandStepContinue)
        return placementState;

    // "手動" just chosen: the typed text starts as the measured R (or 2R).
    if (DimensionCommandTool::IsParameterItem(command, index, InputId) && value.manual) {
        // Any placement would measure the same value, so a point on the circle stands in for the
        // one not yet given. With centre (0, 0) and radius 5 it is (5, 0), and the measured length
        // is 5 for the radius or 10 for the diameter.
        const gp_Pnt2d onCircle(c.X() + r, c.Y());
        DimensionValueChoice automatic;
        automatic.textPoint = onCircle;
        CString text;
        // When the text cannot be built the prefill is skipped and the command goes on waiting for
        // the placement. A failed prefill, in contrast, ends the step as unchanged.
        if (BuildDimension(command, diameter, c, r, onCircle, automatic, DimensionBuildTextOnly, text)
            && DimensionCommandTool::PrefillValueText(command, kValueIds, text) != 1)
            return CommandStepUnchanged;
    }
    return CommandStepContinue;
}

void Preview(CommandBase& command, bool diameter)
{
    if (DimensionCommandTool::GetDocument(command) == nullptr || command.GetParameterCount() < 1)
        return;
    const DrawCommandInputs inputs(command, true);
    gp_Pnt2d c, placement;
    double r = 0;
    DimensionValueChoice value;
    // The order matters: the placement is filled in before ReadValuePosition uses it. Radii up to
    // the point tolerance are not previewed, a tighter limit than the one in BuildDimension.
    if (ReadCircle(inputs, c, r) != 1 || r <= POINT_TOLERANCE
        || DimensionCommandTool::ReadValueInput(inputs, kValueIds, value) != 1
        || inputs.Point(PlacementId, placement) != 1
        || DimensionCommandTool::ReadValuePosition(inputs, kValueIds, placement, value) != 1)
        return;
    // Required by the call; the preview has no use for the text.
    CString text;
    BuildDimension(command, diameter, c, r, placement, value, DimensionBuildPreview, text);
}

} // namespace

// --- Radius --------------------------------------------------------------------------------

int RadiusDimension2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return CanDimension(document);
}

int RadiusDimension2dCommand::TakeSelection(Draw2dDocument* document)
{
    return TakeCircle(*this, document);
}

int RadiusDimension2dCommand::GetParameterPoint(int index, gp_Pnt2d& point)
{
    return CentreAsBasePoint(*this, index, point);
}

void RadiusDimension2dCommand::SetUpParameters()
{
    AddParameters(*this);
}

int RadiusDimension2dCommand::Execute(int index)
{
    return Step(*this, false, index);
}

void RadiusDimension2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Preview(*this, false);
}

// --- Diameter ------------------------------------------------------------------------------

int DiameterDimension2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return CanDimension(document);
}

int DiameterDimension2dCommand::TakeSelection(Draw2dDocument* document)
{
    return TakeCircle(*this, document);
}

int DiameterDimension2dCommand::GetParameterPoint(int index, gp_Pnt2d& point)
{
    return CentreAsBasePoint(*this, index, point);
}

void DiameterDimension2dCommand::SetUpParameters()
{
    AddParameters(*this);
}

int DiameterDimension2dCommand::Execute(int index)
{
    // True selects the two opposite crossings as measured points; the radius command passes false
    // and measures to the centre.
    return Step(*this, true, index);
}

void DiameterDimension2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Preview(*this, true);
}
