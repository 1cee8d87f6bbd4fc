/*
 * Moves the document's history one step, back for kind 450 and forward otherwise, and reports
 * whether a step existed.
 */
#include "UndoCommand.h"

#include "Draw2dDocument.h"

IMPLEMENT_DYNCREATE(UndoCommand, CommandBase)

int UndoCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    const int done = GetKind() == 450 ? document->Undo(1) : document->Redo(1);
    return done ? CommandStepFinished : CommandStepUnchanged;
}
