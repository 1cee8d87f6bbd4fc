// The list of the document windows, to bring one forward or close some.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

/// The windows dialog (command 34783): every open document window of the area, the active one
/// selected. 開く activates the chosen window and ends the dialog; 閉じる closes the chosen
/// windows (each asks as its close button does) and keeps the dialog open.
class CWindowsDialog : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IdWindowList = 1001,
        IdOpenButton = 1002,
        IdCloseButton = 1003,
    };

    CWindowsDialog(QMdiArea* area, QWidget* parent = nullptr);
    ~CWindowsDialog() override;

    /// The document windows of the area that are open, in the area's order.
    static QList<QMdiSubWindow*> OpenWindows(const QMdiArea* area);

    /// Lists the open windows again; the selection keeps the windows still open.
    void FillList();
    QListWidget* GetList() const { return m_list; }
    /// The windows of the selected rows, in list order.
    QList<QMdiSubWindow*> SelectedWindows() const;

    /// Activates the first selected window (restored when minimised) and accepts.
    void OnOpen();
    /// Closes the selected windows; the list follows.
    void OnCloseWindows();

private:
    void UpdateButtons();

    QPointer<QMdiArea> m_area;
    QListWidget* m_list;
    QPushButton* m_open;
    QPushButton* m_close;
    QList<QPointer<QMdiSubWindow>> m_windows;
};
