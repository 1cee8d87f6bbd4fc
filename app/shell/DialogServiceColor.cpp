#include "DialogService.h"

#include <QColorDialog>

int DialogService::ChooseColor(QWidget*, COLORREF&)
{
    return IDCANCEL;
}

int QtDialogService::ChooseColor(QWidget* owner, COLORREF& color)
{
    const QColor chosen = QColorDialog::getColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)), owner);
    if (!chosen.isValid())
        return IDCANCEL;
    color = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()), static_cast<BYTE>(chosen.blue()));
    return IDOK;
}
