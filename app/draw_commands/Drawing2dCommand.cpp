/*
 * Adds a part drawing, or deletes the one the active view shows, depending on the command kind.
 * Both paths fetch the document through the command manager and leave early, with nothing changed,
 * when it is absent. The change itself runs inside InUndoStep, so one undo takes back the whole
 * action, and the step result is read from a variable that the work sets.
 */
#include "Drawing2dCommand.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"

IMPLEMENT_DYNCREATE(Drawing2dCommand, CommandBase)

namespace {

const char kDeleteQuestion[] = "%1 と部分図上にあるすべての図形を削除します。\nよろしいですか?";

// Runs the work inside one unnamed undo step that is closed however the work ends.
template <class Work>
void InUndoStep(Draw2dDocument& document, Work work)
{
    document.BeginUndoOperation(nullptr);
    try {
        work();
    } catch (...) {
        document.EndUndoOperation();
        throw;
    }
    document.EndUndoOperation();
}

} // namespace

Drawing2dCommand::~Drawing2dCommand() = default;

int Drawing2dCommand::Execute(int)
{
    switch (GetKind()) {
    case KindAdd:
        return AddPartDrawing();
    case KindDelete:
        return DeletePartDrawing();
    default:
        return CommandStepUnchanged;
    }
}

int Drawing2dCommand::AddPartDrawing()
{
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    if (document == nullptr)
        return CommandStepUnchanged;
    int added = -1;
    // The early return inside the work leaves the lambda alone, so the undo step is still closed
    // when no drawing was added. The new drawing is made active before the frame selects it and
    // shows its properties.
    InUndoStep(*document, [&] {
        added = document->AddPartDrawingFeature(nullptr);
        if (added == -1)
            return;
        document->ActivateDrawingFeature(document->GetDrawingFeatureByID(added), 1);
        if (CommandFrameSite* frame = manager->GetFrameSite()) {
            frame->SelectDrawingBarItem(added);
            frame->ShowDrawingProperties(document, added, 0);
            frame->ActivatePropertyBar(1);
        }
    });
    return added != -1 ? CommandStepFinished : CommandStepUnchanged;
}

int Drawing2dCommand::DeletePartDrawing()
{
    CommandManager* manager = GetManager();
    Draw2dDocument* document = manager ? manager->GetDraw2dDocument() : nullptr;
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    const DrawingFeatureBase* drawing = view ? view->GetDrawingFeature() : nullptr;
    if (document == nullptr || drawing == nullptr)
        return CommandStepReset;
    if (drawing->IsPaperFeature())
        return CommandStepUnchanged;
    const CString name = drawing->GetDrawingName();
    // An empty drawing is deleted without a question. Otherwise No is the default button, and any
    // answer but Yes keeps the drawing.
    if (drawing->GetFeatureCount() > 0) {
        const QString question = QString::fromUtf8(kDeleteQuestion).arg(ToQString(name));
        if (DialogService::Current().MessageBox(manager->GetMainWindow(), question, QStringLiteral("KV!!"),
                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return CommandStepUnchanged;
    }
    int deleted = 0;
    // The deletion goes by the name copied above, not by the drawing pointer.
    InUndoStep(*document, [&] { deleted = document->DeleteDrawingFeature(name, 1); });
    return deleted ? CommandStepFinished : CommandStepUnchanged;
}
