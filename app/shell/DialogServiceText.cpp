/*
 * Lets the user edit a text in a modal dialog; the caller's string is replaced only when the
 * dialog is accepted.
 */
#include "DialogService.h"

#include "CTextInputDialog.h"

#include <QApplication>

int DialogService::EditMultiLineText(CString& text, int emptyTextAllowed)
{
    CTextInputDialog dialog(QApplication::activeWindow());
    dialog.SetText(text);
    dialog.SetEmptyTextAllowed(emptyTextAllowed);
    if (DoModal(&dialog) != QDialog::Accepted)
        return IDCANCEL;
    text = dialog.GetText();
    return IDOK;
}
