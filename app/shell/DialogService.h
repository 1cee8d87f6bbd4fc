// Every modal question of the program: message boxes, file dialogs, popup menus and dialogs.
#pragma once

#include "Mfc.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QMenu;
class QWidget;

// Buttons and icons of a message box, and its answers, as the design's message boxes have them.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

/// The one place where the program asks the user. The real service opens the Qt dialog or
/// menu; tests inject one that gives canned answers.
class DialogService {
public:
    virtual ~DialogService() = default;

    /// A message box with the design's button and icon flags; the button pressed (IDOK …).
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) = 0;
    /// The files chosen to open (empty when cancelled). The filter is Qt's "text (*.a *.b);;…".
    virtual QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory,
        const QString& filter, QString* selectedFilter, bool multiple) = 0;
    /// The file chosen to save to, or empty when cancelled.
    virtual QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path,
        const QString& filter, QString* selectedFilter) = 0;
    /// Shows the popup at the screen point; the command id chosen, or 0.
    virtual UINT TrackPopupMenu(QMenu* menu, const QPoint& screenPoint) = 0;
    /// Runs the dialog modally; its result (QDialog::Accepted or Rejected, or the value given
    /// to done()).
    virtual int DoModal(QDialog* dialog) = 0;
};

/// The service of the running program: Qt's message box, file dialogs, menus and dialogs.
class QtDialogService : public DialogService {
public:
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, UINT type) override;
    QStringList GetOpenFileNames(QWidget* owner, const QString& title, const QString& directory,
        const QString& filter, QString* selectedFilter, bool multiple) override;
    QString GetSaveFileName(QWidget* owner, const QString& title, const QString& path, const QString& filter,
        QString* selectedFilter) override;
    UINT TrackPopupMenu(QMenu* menu, const QPoint& screenPoint) override;
    int DoModal(QDialog* dialog) override;
};
