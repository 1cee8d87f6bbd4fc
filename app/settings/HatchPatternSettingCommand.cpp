/*
 * Runs the user hatch pattern dialog modally inside one undo operation and, if the dialog asks for
 * it, starts the hatch setting command afterwards.
 */
#include "HatchPatternSettingCommand.h"

#include "CHatchPatternSettingDialog.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "MainWindowCommands.h"

#include <QApplication>

IMPLEMENT_DYNCREATE(HatchPatternSettingCommand, CommandBase)

namespace {

constexpr UINT kHatchSettingCommand = 34637;

} // namespace

int HatchPatternSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    CHatchPatternSettingDialog dialog(document, -1, QApplication::activeWindow());
    document->BeginUndoOperation(nullptr);
    int result = QDialog::Rejected;
    try {
        result = DialogService::Current().DoModal(&dialog);
    } catch (...) {
        // An exception from the dialog must not leave the undo operation open, so it is closed
        // before the exception goes on.
        document->EndUndoOperation();
        throw;
    }
    document->EndUndoOperation();
    // Posted after the undo operation has ended, so the next command stays out of this undo step.
    if (result == CHatchPatternSettingDialog::kResultHatchSetting)
        PostMainWindowCommand(kHatchSettingCommand);
    return CommandStepFinished;
}
