/*
 * Converts the COLORREF to a QColor by channel, runs Qt's dialog through DoModal and converts
 * back; the caller's colour changes only after a valid choice.
 */
#include "DialogService.h"

#include <QColorDialog>

int DialogService::ChooseColor(QWidget* owner, COLORREF& color)
{
    QColorDialog dialog(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), owner);
    if (DoModal(&dialog) != QDialog::Accepted)
        return IDCANCEL;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid())
        return IDCANCEL;
    color = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()), static_cast<BYTE>(chosen.blue()));
    return IDOK;
}
