// The model, the delegate and the two views inside CDrawingListCtrl (used by its sources only).
#pragma once

#include "CDrawingListCtrl.h"
#include "DrawingListOwner.h"

#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <QListView>
#include <QTreeView>

/// The rows of the list as an seven-column table; the list owns the rows.
class CDrawingListCtrl::Model : public QAbstractTableModel {
public:
    explicit Model(CDrawingListCtrl* list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

private:
    CDrawingListCtrl* m_list;
};

/// Paints the icon views' items through the list, sizes the rows and edits names.
class CDrawingListCtrl::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CDrawingListCtrl* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDrawingListCtrl* m_list;
};

/// The report view: rows painted whole by the list, mouse and keys passed to it first.
class CDrawingListCtrl::ReportView : public QTreeView {
public:
    explicit ReportView(CDrawingListCtrl* list);

    /// The region the paint under way covers.
    QRegion m_exposed;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    CDrawingListCtrl* m_list;
};

/// The thumbnail views (wrapped, or one strip).
class CDrawingListCtrl::IconView : public QListView {
public:
    explicit IconView(CDrawingListCtrl* list);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    CDrawingListCtrl* m_list;
};

template <class Call>
void CDrawingListCtrl::Post(int drawingId, Call call)
{
    QMetaObject::invokeMethod(
        this,
        [this, drawingId, call] {
            DrawingListOwner* owner = GetOwner();
            const int row = FindRow(drawingId);
            if (owner != nullptr && row >= 0)
                call(*owner, row);
        },
        Qt::QueuedConnection);
}

template <class Call>
void CDrawingListCtrl::PostWithoutRow(Call call)
{
    QMetaObject::invokeMethod(
        this,
        [this, call] {
            if (DrawingListOwner* owner = GetOwner())
                call(*owner);
        },
        Qt::QueuedConnection);
}
