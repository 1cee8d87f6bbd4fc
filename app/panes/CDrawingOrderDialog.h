// The dialog that puts the drawings of a document in a new display order.
#pragma once

#include "Mfc.h"

#include <QDialog>

class Draw2dDocument;
class QListWidget;
class QPushButton;

/// "部分図の並び替え" (dialog 561): one line per drawing in display order, moved up and down
/// by the two buttons. The caller sets the document and the initial row, runs it through
/// DialogService::DoModal and on IDOK reads the drawing ids top to bottom. Each control
/// carries its id as its object name.
class CDrawingOrderDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 561,
        IdList = 2440,
        IdUp = 2441,
        IdDown = 2442,
        IdOk = 1,
        IdCancel = 2,
        IdHelp = 57670,
    };

    explicit CDrawingOrderDialog(QWidget* parent = nullptr);
    ~CDrawingOrderDialog() override;

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    /// The row selected at the start, when it is a valid index (0 by default).
    void SetInitialSelection(int row) { m_initialSelection = row; }
    /// The ids in the new order; filled on OK.
    const CDWordArray& GetOrder() const { return m_order; }

    QListWidget* GetList() const { return m_list; }
    QPushButton* GetUpButton() const { return m_up; }
    QPushButton* GetDownButton() const { return m_down; }
    /// Fills the list (done by the first show).
    void OnInitDialog();

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Move(int step);
    void UpdateButtons();

    Draw2dDocument* m_document = nullptr;
    int m_initialSelection = 0;
    CDWordArray m_order;
    bool m_initialised = false;

    QListWidget* m_list = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};
