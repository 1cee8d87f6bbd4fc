/*
 * Runs the drawing settings dialog on the document's paper and line display modes. Execute loads
 * the dialog from the document, changes nothing if the user cancels, and otherwise writes the
 * values back inside one undo operation. Snapshots of the display modes from before and after the
 * writes decide whether the owning server document is marked as modified. An update of all
 * features ends the run.
 */
#include "DrawSettingCommand.h"

#include "CDrawSettingDialog.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "OleServerDoc.h"
#include "Paper2dFeature.h"

#include <QApplication>

IMPLEMENT_DYNCREATE(DrawSettingCommand, CommandBase)

namespace {

// The four display modes of a document, to tell whether any changed.
struct DisplayModes {
    explicit DisplayModes(const Draw2dDocument& document)
        : pitch(document.GetLinePitchDisplayMode()), width(document.GetLineWidthDisplayMode()),
          cap(document.GetLineCapMode()), join(document.GetLineJoinMode())
    {
    }
    // Compares member by member, so a mode added to this struct takes part by itself.
    bool operator==(const DisplayModes&) const = default;

    int pitch, width, cap, join;
};

} // namespace

int DrawSettingCommand::Execute(int /*index*/)
{
    Draw2dDocument* document = GetDocument();
    const Paper2dFeature* paper = document ? document->GetPaperFeature() : nullptr;
    if (paper == nullptr)
        return CommandStepFinished;

    CDrawSettingDialog dialog(QApplication::activeWindow());
    dialog.SetPaperSizeType(paper->GetPaperSizeType());
    dialog.SetOrientType(paper->GetOrientType());
    double width = 0.0, height = 0.0;
    paper->GetPaperSize(width, height);
    dialog.SetPaperSize(width, height);
    dialog.SetLinePitchDisplayMode(document->GetLinePitchDisplayMode());
    dialog.SetLineWidthDisplayMode(document->GetLineWidthDisplayMode());
    dialog.SetLineCapMode(document->GetLineCapMode());
    dialog.SetLineJoinMode(document->GetLineJoinMode());
    // Nothing has been written and no undo operation is open yet, so leaving here needs no
    // clean-up.
    if (DialogService::Current().DoModal(&dialog) != QDialog::Accepted)
        return CommandStepFinished;

    // Must be taken before the first setter below, or the later comparison would find no
    // difference.
    const DisplayModes before(*document);
    // A refused value leaves its setting as it was.
    document->BeginUndoOperation(nullptr);
    const int type = dialog.GetPaperSizeType();
    document->SetPaperSizeType(static_cast<PaperSizeType>(type), 0);
    document->SetPaperOrientType(static_cast<PaperOrientType>(dialog.GetOrientType()), 0);
    // Only the user size has a width and height of its own; for other types the dialog's numbers
    // are not read back.
    if (type == CDrawSettingDialog::kUserSize) {
        dialog.GetPaperSize(width, height);
        document->SetPaperSize(width, height, 1);
    }
    document->SetLinePitchDisplayMode(static_cast<LinePitchDisplayMode>(dialog.GetLinePitchDisplayMode()), 0);
    document->SetLineWidthDisplayMode(static_cast<LineWidthDisplayMode>(dialog.GetLineWidthDisplayMode()), 0);
    document->SetLineCapMode(static_cast<LineCapMode>(dialog.GetLineCapMode()), 0);
    document->SetLineJoinMode(static_cast<LineJoinMode>(dialog.GetLineJoinMode()), 0);
    document->EndUndoOperation();
    // The modes change without a record and without marking the document, so a change of
    // only a mode would be lost on closing.
    if (!(DisplayModes(*document) == before)) {
        // Without an owning server document there is no flag to set.
        if (COleServerDoc* owner = document->GetServerDocument())
            owner->SetModifiedFlag(TRUE);
    }
    document->UpdateAllFeatures(1);
    return CommandStepFinished;
}
