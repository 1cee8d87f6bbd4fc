/*
 * Lets the user pick two points and stores the box they span as the print range of the shown
 * drawing. SetUpParameters declares the points, DrawPreview draws from whatever is known so far,
 * and Execute does the work once both are given. Begin and OnEnd bracket the run by showing and
 * hiding the range frame.
 */
#include "PrintRangeSettingCommand.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

#include <Bnd_Box2d.hxx>

#include <algorithm>

IMPLEMENT_DYNCREATE(PrintRangeSettingCommand, CommandBase)

namespace {

// The ids tie each declared parameter to the input read back in DrawPreview and Execute.
enum : int {
    StartId = 0,
    EndId = 1,
};

} // namespace

void PrintRangeSettingCommand::SetUpParameters()
{
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "範囲開始点", "印刷範囲の開始座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "範囲終了点", "印刷範囲の終了座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&end});
}

void PrintRangeSettingCommand::ShowPrintRange(int visible) const
{
    // Does nothing without a manager or a view.
    if (Draw2dView* view = GetManager() ? GetManager()->GetDraw2dView() : nullptr)
        view->SetPrintRangeVisible(visible);
}

int PrintRangeSettingCommand::Begin()
{
    ShowPrintRange(1);
    return 1;
}

void PrintRangeSettingCommand::OnEnd()
{
    ShowPrintRange(0);
}

void PrintRangeSettingCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    const DrawCommandInputs inputs(*this, true);
    gp_Pnt2d start, end;
    if (inputs.Point(StartId, start) == 1 && inputs.Point(EndId, end) == 1)
        DrawRubberbandPolyline(start, end);
}

int PrintRangeSettingCommand::Execute(int)
{
    const DrawCommandInputs inputs(*this, false);
    gp_Pnt2d start, end;
    // Merges the states of both points; anything but 1 goes straight back to the caller.
    if (const int state = DrawCommandInputs::Collect({inputs.Point(StartId, start), inputs.Point(EndId, end)}); state != 1)
        return state;
    if (start.Distance(end) <= POINT_TOLERANCE)
        return CommandStepUnchanged;
    CommandManager* manager = GetManager();
    Draw2dDocument* document = GetDocument();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    const DrawingFeatureBase* drawing = view ? view->GetDrawingFeature() : nullptr;
    // A missing manager leaves the view and the drawing null too, so past this check the manager
    // can be used directly.
    if (document == nullptr || drawing == nullptr)
        return CommandStepUnchanged;
    // Only the paper's range lies in other coordinates than those the points were picked in.
    if (drawing->IsPaperFeature()) {
        gp_Pnt2d a, b;
        manager->ConvertPointLocalToWorld(start, a);
        manager->ConvertPointLocalToWorld(end, b);
        start = a;
        end = b;
    }
    // The points may be picked in any order: (50, 10) and (20, 40) give the box from (20, 10) to
    // (50, 40).
    Bnd_Box2d box;
    box.Update(std::min(start.X(), end.X()), std::min(start.Y(), end.Y()), std::max(start.X(), end.X()),
        std::max(start.Y(), end.Y()));
    document->BeginUndoOperation(nullptr);
    const int set = document->SetDrawingPrintRange(drawing->GetDrawingName(), box);
    // Closed before the result is tested, so a range that was not set leaves no open undo
    // operation.
    document->EndUndoOperation();
    if (!set)
        return CommandStepUnchanged;
    if (CommandFrameSite* frame = manager->GetFrameSite())
        frame->PostCommand(kPageSetupCommand);
    return CommandStepFinished;
}
