/*
 * Hands the shape-pattern dialog its pattern, the existing names, the document and the overwrite
 * flag before running it; the caller's pattern is replaced only on acceptance.
 */
#include "DialogService.h"

#include "CUserDefinedHatchDialog.h"

#include <QApplication>

int DialogService::EditUserDefinedHatchPattern(Draw2dDocument* document, int confirmOverwrite,
    const CStringArray& names, ShapeHatchPattern& pattern)
{
    CUserDefinedHatchDialog dialog(QApplication::activeWindow());
    dialog.SetPattern(pattern);
    dialog.SetExistingNames(names);
    dialog.SetDocument(document);
    dialog.SetOverwriteAllowed(confirmOverwrite);
    if (DoModal(&dialog) != QDialog::Accepted)
        return IDCANCEL;
    pattern = dialog.GetPattern();
    return IDOK;
}
