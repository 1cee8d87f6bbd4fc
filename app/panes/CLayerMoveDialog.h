// The dialog that chooses where layers and groups move to.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CLayerTreeCtrl;
class Draw2dDocument;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

/// "レイヤの移動" (dialog 560): the document's layer tree (root, groups and layers) and the
/// positions before, after and into. The caller sets the document and the ids to move, runs it
/// through DialogService::DoModal and on IDOK reads the position (0 before, 1 after, 2 into)
/// and the target id. OK stays disabled on the root, on a moving item and inside a moving
/// group; "中へ移動" only on a group. Each control carries its id as its object name.
class CLayerMoveDialog : public QDialog {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 560,
        IdTree = 2432,
        IdBefore = 2433,
        IdAfter = 2434,
        IdInto = 2435,
        IdOk = 1,
        IdCancel = 2,
        IdHelp = 57670,
    };

    explicit CLayerMoveDialog(QWidget* parent = nullptr);
    ~CLayerMoveDialog() override;

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    void SetMovingLayers(const CDWordArray& ids);
    /// 0 before, 1 after, 2 into; valid after IDOK.
    int GetPosition() const { return m_position; }
    long GetTarget() const { return m_target; }

    CLayerTreeCtrl* GetTree() const { return m_tree; }
    QRadioButton* GetPositionButton(int position) const;
    QPushButton* GetOkButton() const { return m_ok; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSelectionChanged(QTreeWidgetItem* item);
    /// Whether the id is moving, or lies inside a moving group.
    bool IsMoving(long id) const;

    Draw2dDocument* m_document = nullptr;
    CDWordArray m_moving;
    int m_position = 0;
    long m_target = 0;
    bool m_initialised = false;

    CLayerTreeCtrl* m_tree = nullptr;
    QRadioButton* m_positions[3] = {};
    QPushButton* m_ok = nullptr;
};
