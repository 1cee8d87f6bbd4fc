/*
 * Changes the grid of the active drawing, through the grid dialog for kind 611 and by switching
 * its display on or off for any other kind. Both ways start from the drawing's present grid and
 * end in the same undo step, which hands a whole grid setting to the document under the drawing's
 * name.
 */
#include "GridSettingCommand.h"

#include "CGridSettingDialog.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "GridSetting.h"

#include <QApplication>

IMPLEMENT_DYNCREATE(GridSettingCommand, CommandBase)

namespace {

constexpr int kKindDialog = 611;

// The grid as the user leaves it in the dialog; the values the dialog does not show keep the
// defaults of a new grid.
GridSetting ReadDialog(const CGridSettingDialog& dialog)
{
    GridSetting grid;
    grid.ShowGrid(dialog.m_showGrid);
    grid.SetNGridCount(static_cast<short>(dialog.m_count));
    grid.SetColorRef1(dialog.GetGridColor());
    grid.SetColorRef2(dialog.GetNthGridColor());
    grid.SetType(static_cast<GridDrawType>(dialog.m_drawType));
    grid.SetOrigin(dialog.m_originX, dialog.m_originY);
    grid.SetStep(dialog.m_stepX, dialog.m_stepY);
    grid.SetAngle(dialog.m_angleX, dialog.m_angleY);
    // The dialog's flag is the opposite of the grid's: 1 in the dialog stores 0 here, and any
    // other value stores 1. FillDialog turns it round in the same way, so the two have to change
    // together.
    grid.SetGridAllWindow(dialog.m_rangeGiven != 1 ? 1 : 0);
    grid.SetMinGridPnt(dialog.m_minX, dialog.m_minY);
    grid.SetMaxGridPnt(dialog.m_maxX, dialog.m_maxY);
    return grid;
}

void FillDialog(CGridSettingDialog& dialog, const GridSetting& grid, const ColorFeatureTable* colors)
{
    dialog.m_showGrid = grid.IsShowGrid();
    dialog.m_drawType = static_cast<int>(grid.GetType());
    grid.GetOrigin(dialog.m_originX, dialog.m_originY);
    grid.GetStep(dialog.m_stepX, dialog.m_stepY);
    grid.GetAngle(dialog.m_angleX, dialog.m_angleY);
    dialog.m_count = grid.GetNGridCount();
    dialog.SetGridColor(colors, grid.GetColorRef1());
    dialog.SetNthGridColor(colors, grid.GetColorRef2());
    dialog.m_rangeGiven = grid.GetGridAllWindow() != 1 ? 1 : 0;
    grid.GetMinGridPnt(dialog.m_minX, dialog.m_minY);
    grid.GetMaxGridPnt(dialog.m_maxX, dialog.m_maxY);
}

} // namespace

int GridSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    const DrawingFeatureBase* drawing = document ? document->GetActiveDrawingFeature() : nullptr;
    const GridSetting* current = drawing ? drawing->GetGridSetting() : nullptr;
    // A missing document, active drawing or grid each ends up as null here and ends the command
    // without a change.
    if (current == nullptr)
        return CommandStepFinished;
    // The name is taken before the dialog opens, and the write below finds the drawing by it
    // instead of relying on the pointers fetched earlier.
    const CString name = drawing->GetDrawingName();

    GridSetting grid;
    if (GetKind() == kKindDialog) {
        CGridSettingDialog dialog(QApplication::activeWindow());
        dialog.SetDrawingName(name);
        FillDialog(dialog, *current, document->GetColorFeatureTable());
        if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
            return CommandStepFinished;
        grid = ReadDialog(dialog);
    } else {
        // Switching works on a copy of the whole grid, so origin, step, angles and colours stay as
        // they are.
        grid = *current;
        grid.ShowGrid(grid.IsShowGrid() ? 0 : 1);
    }
    // Refused only when the drawing went meanwhile.
    document->BeginUndoOperation(nullptr);
    document->SetDrawingGridSetting(name, grid, 1);
    document->EndUndoOperation();
    return CommandStepFinished;
}
