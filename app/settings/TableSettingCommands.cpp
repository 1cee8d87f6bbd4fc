/*
 * Runs the modal dialogs that edit a document's colour, line-type and line-width tables. Each
 * command hands the document's current table to its dialog and writes the result back only when
 * the dialog is accepted, inside one undo operation made by InUndoStep. Without a document, or
 * after a cancel, the command finishes with nothing written and no undo step opened.
 */
#include "TableSettingCommands.h"

#include "CColorSettingDialog.h"
#include "CLineTypeSettingDialog.h"
#include "CLineWidthSettingDialog.h"
#include "DialogService.h"
#include "Draw2dDocument.h"

IMPLEMENT_DYNCREATE(ColorSettingCommand, CommandBase)
IMPLEMENT_DYNCREATE(LineTypeSettingCommand, CommandBase)
IMPLEMENT_DYNCREATE(LineWidthSettingCommand, CommandBase)

namespace {

/// One unnamed undo step around the change.
template <class Change>
void InUndoStep(Draw2dDocument* document, Change&& change)
{
    // All setters called by the change fall between the begin and the end, so they undo together
    // as one step.
    document->BeginUndoOperation(nullptr);
    change();
    document->EndUndoOperation();
}

} // namespace

int ColorSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    CColorSettingDialog dialog;
    dialog.SetColorTable(*document->GetColorFeatureTable());
    if (DialogService::Current().DoModal(&dialog) == QDialog::Accepted)
        InUndoStep(document, [&] { document->SetColorFeatureTable(&dialog.GetColorTable(), 1); });
    return CommandStepFinished;
}

int LineTypeSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    CLineTypeSettingDialog dialog;
    dialog.SetLineTypeTable(*document->GetLineTypeFeatureTable());
    dialog.SetDocument(document);
    // The dialog holds the mode as 1 for LinePitchProportionalBaseWidth and 0 for anything else;
    // the write below maps it back the same way.
    dialog.m_pitchMode = document->GetLinkLineWidthOfFeature() == LinePitchProportionalBaseWidth ? 1 : 0;
    dialog.m_standardWidth = document->GetStandardLineWidth();
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return CommandStepFinished;
    InUndoStep(document, [&] {
        // The table's record keeps the mode and the width as they were, for the undo.
        document->SetLineTypeFeatureTable(&dialog.GetLineTypeTable(), 1);
        // Must follow the table: set earlier, the new mode and width would be what the table's
        // record keeps, and an undo could not bring the old ones back.
        document->SetLinkLineWidthOfFeature(
            dialog.m_pitchMode == 1 ? LinePitchProportionalBaseWidth : LinePitchProportionalWidth);
        document->SetStandardLineWidth(dialog.m_standardWidth);
    });
    return CommandStepFinished;
}

int LineWidthSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepFinished;
    CLineWidthSettingDialog dialog;
    dialog.SetLineWidthTable(*document->GetLineWidthFeatureTable());
    if (DialogService::Current().DoModal(&dialog) == QDialog::Accepted)
        InUndoStep(document, [&] { document->SetLineWidthFeatureTable(&dialog.GetLineWidthTable(), 1); });
    return CommandStepFinished;
}
