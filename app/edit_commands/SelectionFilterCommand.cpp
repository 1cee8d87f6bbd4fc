/*
 * Runs two one-shot commands on the document's selection filter: kind 612 flips its mode between 0
 * and 1, and any other kind passes the filter through a dialog.
 */
#include "SelectionFilterCommand.h"

#include "CommandManager.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "SelectionFilter.h"

IMPLEMENT_DYNCREATE(SelectionFilterCommand, CommandBase)

int SelectionFilterCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    if (GetKind() == 612) {
        document->SetSelectionFilterMode(document->GetSelectionFilterMode() ? 0 : 1);
        return CommandStepFinished;
    }
    // The dialog edits this copy, so a cancel leaves the document's filter untouched.
    SelectionFilter filter(*document->GetSelectionFilter());
    QWidget* owner = GetManager() != nullptr ? GetManager()->GetMainWindow() : nullptr;
    if (DialogService::Current().EditSelectionConditions(owner, CStringFromUtf8("図形の条件選択"), document, filter, 1) == IDOK)
        document->SetSelectionFilter(&filter);
    return CommandStepFinished;
}
