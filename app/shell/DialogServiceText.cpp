#include "DialogService.h"

#include "Cp932.h"

#include <QApplication>
#include <QInputDialog>

int QtDialogService::EditMultiLineText(CString& text, int emptyTextAllowed)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("文章"));
    dialog.setLabelText(QString());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    dialog.setTextValue(shown);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    QString edited = dialog.textValue();
    if (edited.isEmpty() && !emptyTextAllowed)
        return IDCANCEL;
    // The model keeps the line breaks of the drawing files.
    edited.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edited.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text = FromQString(edited);
    return IDOK;
}
