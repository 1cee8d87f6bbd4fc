/*
 * Holds the steps shared by the measuring commands: showing a result, drawing a rubber band,
 * reading a point list and handling a selection made beforehand. The commands call these static
 * functions from their own overrides and pass themselves in, so no state is kept here. Step
 * results are passed straight through: 1 means that the input is ready, and other values are meant
 * to be returned from the command's Execute. The line and point list previews both end in
 * DrawPreviewFeature, which sets the look and layer in one place.
 */
#include "MeasureCommandTool.h"

#include "CMeasureResultDialog.h"
#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandParameter.h"
#include "DialogService.h"
#include "DimensionCommandTool.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "Line2dFeature.h"
#include "ParameterItemBase.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"

#include <QApplication>

namespace {

constexpr double kPointTolerance = 1e-7;
constexpr short kPreviewColorNo = 3;
constexpr short kPreviewLineTypeNo = 1;

// Runs the dialog after the command filled it; the application's active window owns it.
template <class Fill>
void RunResultDialog(int mode, Fill fill)
{
    // The dialog lives on the stack, so fill must set its values before DoModal and nothing may
    // keep a pointer to it afterwards.
    CMeasureResultDialog dialog(QApplication::activeWindow());
    dialog.SetMode(mode);
    fill(dialog);
    DialogService::Current().DoModal(&dialog);
}

} // namespace

void MeasureCommandTool::ShowPoint(const gp_Pnt2d& point)
{
    RunResultDialog(ModeCoordinates, [&point](CMeasureResultDialog& dialog) { dialog.SetPoint(point.X(), point.Y()); });
}

void MeasureCommandTool::ShowValue(int mode, double value)
{
    RunResultDialog(mode, [mode, value](CMeasureResultDialog& dialog) {
        switch (mode) {
        case ModeLength:
            dialog.SetLength(value);
            break;
        case ModeAngle:
            dialog.SetAngle(value);
            break;
        case ModeArea:
            dialog.SetArea(value);
            break;
        // An unknown mode still opens the dialog, with no value set.
        default:
            break;
        }
    });
}

int MeasureCommandTool::DrawPreviewFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature, short lineWidthNo)
{
    const CommandManager* manager = command.GetManager();
    const Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    if (document == nullptr || !feature)
        return 0;
    feature->SetColorNo(kPreviewColorNo);
    feature->SetLineTypeNo(kPreviewLineTypeNo);
    feature->SetLineWidthNo(lineWidthNo);
    // A negative number selects no numbered width, so the width itself is set to 0 as well.
    if (lineWidthNo < 0)
        feature->SetLineWidth(0.0);
    feature->SetLayerID(document->GetCurrentLayerID());
    return command.DrawRubberbandFeature(feature.get());
}

int MeasureCommandTool::DrawPreviewLine(CommandBase& command, const gp_Pnt2d& start, const gp_Pnt2d& end, short lineWidthNo)
{
    // Start and cursor coincide right after the first click; such a line has no direction and is
    // not drawn.
    if (start.Distance(end) <= kPointTolerance)
        return 0;
    auto line = std::make_unique<Line2dFeature>();
    if (!line->SetPoint(start, end))
        return 0;
    return DrawPreviewFeature(command, std::move(line), lineWidthNo);
}

int MeasureCommandTool::DrawPreviewPointList(CommandBase& command, int id, bool closed)
{
    TColgp_SequenceOfPnt2d points;
    // On the last point the cursor adds nothing: the stored points alone are drawn then.
    if (DrawCommandInputs(command, true).PointList(id, points) != 1)
        DrawCommandInputs(command, false).PointList(id, points);
    // With one stored point and the cursor elsewhere the list has two points and is drawn; with
    // the cursor on that point only one remains and nothing is.
    if (points.Length() < 2)
        return 0;
    if (closed)
        points.Append(points.First());
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (!polyline->SetPointArray(points))
        return 0;
    return DrawPreviewFeature(command, std::move(polyline), 1);
}

int MeasureCommandTool::CollectPointList(CommandBase& command, int id, int minimum, TColgp_SequenceOfPnt2d& points)
{
    // Each call rebuilds the track points from the list. Without clearing them first, every step
    // would add the earlier points again, and a finished list would leave its points behind for
    // the snap.
    command.ClearTrackPoints();
    const int state = DrawCommandInputs(command, false).PointList(id, points);
    if (state == CommandStepContinue) {
        // While the list is open its points are offered to the snap.
        for (const gp_Pnt2d& point : points)
            command.AddTrackPoint(CommandStepContinue, point);
        return CommandStepContinue;
    }
    if (state != 1)
        return state;
    // A finished list that is too short counts as still waiting for input: with a minimum of 3,
    // two points give CommandStepContinue and three give 1.
    return points.Length() < minimum ? CommandStepContinue : 1;
}

void MeasureCommandTool::RemoveLaterParameters(CommandBase& command)
{
    // Going from the last index down keeps the remaining indices valid, since a removal shifts
    // only the parameters behind it. Index 0 always stays.
    for (int index = command.GetParameterCount() - 1; index >= 1; --index)
        DrawCommandTool::RemoveParameter(command, index);
}

int MeasureCommandTool::SwitchFirstParameter(CommandBase& command, int alternative)
{
    if (command.GetParameterCount() < 1)
        return 0;
    CommandParameter* first = command.GetParameter(0);
    // A value already held is kept when the alternative is current; after a real switch the new
    // item is cleared, so that it starts empty.
    if (first->GetCurrentItemIndex() != alternative) {
        if (!first->SetCurrentItem(alternative))
            return 0;
        if (ParameterItemBase* item = first->GetCurrentItem())
            item->Clear();
    }
    RemoveLaterParameters(command);
    return 1;
}

// All or nothing: one group that was not picked at a point, or whose feature fails the mask, makes
// the result 0 even if the others pass. Callers can therefore compare the count with the number of
// groups they need.
int MeasureCommandTool::CountPointPickedGroups(const Draw2dDocument* document, DWORD mask)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr)
        return 0;
    const int count = selection->GetSelectionGroupCount();
    for (int group = 0; group < count; ++group) {
        int id = -1;
        gp_Pnt2d pick;
        if (!DimensionCommandTool::GetPointPickedFeature(document, group, mask, id, pick))
            return 0;
    }
    return count;
}

int MeasureCommandTool::TakePickedFeature(CommandBase& command, const Draw2dDocument* document, int alternative)
{
    constexpr DWORD kAnyFeature = 0xFFFFFFFFu;
    int id = -1;
    gp_Pnt2d pick;
    // Exactly one group is accepted, of any type here; the type is left to the parameter item
    // below.
    if (CountPointPickedGroups(document, kAnyFeature) != 1
        || !DimensionCommandTool::GetPointPickedFeature(document, 0, kAnyFeature, id, pick))
        return 0;
    if (!SwitchFirstParameter(command, alternative))
        return 0;
    // The cast is unchecked, so the caller must pass the alternative whose item is a
    // FeatureParameterItem.
    auto* feature = static_cast<FeatureParameterItem*>(command.GetParameterItem(0));
    if (!feature->IsAcceptableFeatureType(document->GetFeatureType(id)) || !feature->SetFeature(id, pick))
        return 0;
    // Set only after the item has taken the feature, so a refused selection does not mark the
    // command.
    command.SetStartedWithSelection(1);
    return 1;
}
