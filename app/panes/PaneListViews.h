// The delegate and the two views the layer and drawing lists share (used by their sources only).
// Each works for a list class that gives the calls below; the lists befriend them.
#pragma once

#include "Cp932.h"
#include "PaneImages.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <vector>

namespace pane {

// Icon items: the thumbnail with these margins, then the label below it.
constexpr int kIconSideMargin = 12;
constexpr int kIconTopMargin = 4;
constexpr int kLabelGap = 2;

// Pictures of the state image list (401) the lists draw.
enum : int {
    kImageEditable = 3,
    kImageNotDisplayed = 4,
    kImageCurrent = 5,
    kImageDisplayOnly = 7,
};

/// The state image of a state: 0 editable, 1 display only, 2 not displayed; -1 for others.
inline int StateImage(int state)
{
    switch (state) {
    case 0:
        return kImageEditable;
    case 1:
        return kImageDisplayOnly;
    case 2:
        return kImageNotDisplayed;
    default:
        return -1;
    }
}

/// A picture of the state image list, or null outside it.
inline const QPixmap* PaneImage(int index)
{
    const std::vector<QPixmap>& images = LoadPaneImageList(IDB_LAYER_TREE);
    return index >= 0 && index < static_cast<int>(images.size()) ? &images[static_cast<size_t>(index)] : nullptr;
}

/// A width × height rectangle centred in the area.
inline QRect Centred(const QRect& area, int width, int height)
{
    return QRect(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

/// The settings both kinds of view start from.
inline void SetUpListView(QAbstractItemView* view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setAutoScroll(false);
    view->setDragEnabled(false);
    view->setMouseTracking(false);
    view->setFrameShape(QFrame::StyledPanel);
}

/// The rows of a list as a table of List::ColumnCount columns; the list owns the rows. The
/// list's model adds what its cells show.
template <class List>
class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(List* list)
        : QAbstractTableModel(list)
        , m_list(list)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_list->GetRowCount();
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : List::ColumnCount;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    using QAbstractTableModel::beginInsertRows;
    using QAbstractTableModel::beginRemoveRows;
    using QAbstractTableModel::beginResetModel;
    using QAbstractTableModel::endInsertRows;
    using QAbstractTableModel::endRemoveRows;
    using QAbstractTableModel::endResetModel;

protected:
    List* m_list;
};

/// Where a list's rows, cells and labels lie in the view shown, in viewport coordinates.
template <class List>
struct ListGeometry {
    /// The row across every column of the report view; empty outside the rows.
    static QRect RowRect(const List& list, int row)
    {
        if (list.Row(row) == nullptr)
            return QRect();
        const QRect first = list.m_reportView->visualRect(list.m_model->index(row, 0));
        const QHeaderView* header = list.m_reportView->header();
        return QRect(header->sectionViewportPosition(0), first.top(), header->length(), first.height());
    }

    static QRect CellRect(const List& list, int row, int column)
    {
        if (list.Row(row) == nullptr || column < 0 || column >= List::ColumnCount)
            return QRect();
        const QRect rowRect = RowRect(list, row);
        const QHeaderView* header = list.m_reportView->header();
        return QRect(header->sectionViewportPosition(column), rowRect.top(), header->sectionSize(column), rowRect.height());
    }

    static QRect ItemRect(const List& list, int row)
    {
        if (list.Row(row) == nullptr)
            return QRect();
        if (list.m_viewKind == List::ViewReport)
            return RowRect(list, row);
        return list.m_iconView->visualRect(list.m_model->index(row, 0));
    }

    /// The label under the thumbnail of an icon item: as wide as the name, centred.
    static QRect IconLabelRect(const List& list, int row, const QRect& itemRect)
    {
        const auto* item = list.Row(row);
        const QFont& face = item != nullptr && item->m_current ? list.m_boldFont : list.font();
        const QFontMetrics metrics(face);
        const int room = itemRect.width() - 2 * (List::IconStateOffset + 2);
        const int textWidth = item != nullptr ? metrics.horizontalAdvance(ToQString(item->m_name)) : 0;
        const int width = std::max(8, std::min(textWidth + 8, room));
        const int height = QFontMetrics(list.m_boldFont).height() + 2;
        return QRect(itemRect.left() + (itemRect.width() - width) / 2,
            itemRect.top() + kIconTopMargin + List::ThumbnailHeight + kLabelGap, width, height);
    }

    static QRect LabelRect(const List& list, int row)
    {
        if (list.Row(row) == nullptr)
            return QRect();
        if (list.m_viewKind == List::ViewReport) {
            const QRect cell = CellRect(list, row, 0);
            return QRect(cell.left() + List::MarkerAreaWidth, cell.top(),
                std::max(0, cell.width() - List::MarkerAreaWidth), cell.height());
        }
        return IconLabelRect(list, row, ItemRect(list, row));
    }

    /// The parts both lists have, in rect: in the icon views the name and the state picture
    /// (any other part empty), in the report view the marker, the name's text and the state
    /// picture; empty outside the rows. False for another part of the report view.
    static bool SharedPartRect(const List& list, int row, int part, QRect& rect)
    {
        rect = QRect();
        const auto* item = list.Row(row);
        if (item == nullptr)
            return true;
        const QRect label = LabelRect(list, row);
        if (list.m_viewKind != List::ViewReport) {
            if (part == List::HitName)
                rect = label;
            else if (part == List::HitState)
                rect = QRect(label.left() - List::IconStateOffset, label.center().y() - List::StateIconSize / 2 + 1,
                    List::StateIconSize, List::StateIconSize);
            return true;
        }
        switch (part) {
        case List::HitMarker: {
            const QRect cell = CellRect(list, row, 0);
            const QRect space(cell.left(), cell.top(), label.left() - cell.left(), cell.height());
            rect = Centred(space, List::StateIconSize, List::StateIconSize);
            return true;
        }
        case List::HitName: {
            const QFontMetrics metrics(item->m_current ? list.m_boldFont : list.font());
            const int text = metrics.horizontalAdvance(ToQString(item->m_name)) + 2;
            rect = QRect(label.left(), label.top(), std::min(label.width(), text), label.height());
            return true;
        }
        case List::HitState: {
            const QRect cell = CellRect(list, row, 1);
            rect = QRect(cell.left() + 1, cell.top() + (cell.height() - List::StateIconSize) / 2, List::StateIconSize,
                List::StateIconSize);
            return true;
        }
        default:
            return false;
        }
    }

    /// The row and part under the point, or -1 (and HitNone). In the report view the first of
    /// the parts in order that holds the point, else columnPart(row, column) for the cell's
    /// own part; in the icon views the name or the state picture of the nearest item.
    template <class ColumnPart>
    static int HitTest(const List& list, const QPoint& point, int* part, std::initializer_list<int> order, ColumnPart columnPart)
    {
        int found = List::HitNone;
        int row = -1;
        if (list.m_viewKind == List::ViewReport) {
            const QModelIndex hit = list.m_reportView->indexAt(point);
            if (hit.isValid()) {
                row = hit.row();
                for (int candidate : order) {
                    if (list.GetPartRect(row, candidate).contains(point)) {
                        found = candidate;
                        break;
                    }
                }
                if (found == List::HitNone)
                    found = columnPart(row, hit.column());
            }
        } else {
            row = FindRowBy(list, point, true);
            if (row >= 0) {
                if (list.GetPartRect(row, List::HitName).contains(point))
                    found = List::HitName;
                else if (list.GetPartRect(row, List::HitState).contains(point))
                    found = List::HitState;
            }
        }
        if (found == List::HitNone)
            row = -1;
        if (part != nullptr)
            *part = found;
        return row;
    }

    /// The row under the point; with nearestUpward, else the row at that height (report) or
    /// the nearest item not below the point (icons). -1 for none.
    static int FindRowBy(const List& list, const QPoint& point, bool nearestUpward)
    {
        if (list.m_viewKind == List::ViewReport) {
            const QModelIndex hit = list.m_reportView->indexAt(point);
            if (hit.isValid())
                return hit.row();
            if (!nearestUpward || list.GetRowCount() == 0)
                return -1;
            // The row at that height, or the last one above the point.
            const int left = RowRect(list, 0).left();
            const QModelIndex level = list.m_reportView->indexAt(QPoint(left + 1, point.y()));
            if (level.isValid())
                return level.row();
            const int last = list.GetRowCount() - 1;
            return RowRect(list, last).bottom() < point.y() ? last : -1;
        }
        const QModelIndex hit = list.m_iconView->indexAt(point);
        if (hit.isValid())
            return hit.row();
        if (!nearestUpward)
            return -1;
        int best = -1;
        long long bestDistance = LLONG_MAX;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            const QRect rect = ItemRect(list, row);
            if (rect.top() > point.y())
                continue;
            const long long dx = point.x() < rect.left() ? rect.left() - point.x()
                : point.x() > rect.right()                ? point.x() - rect.right()
                                                          : 0;
            const long long dy = point.y() > rect.bottom() ? point.y() - rect.bottom() : 0;
            const long long distance = dx * dx + dy * dy;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = row;
            }
        }
        return best;
    }
};

/// The names of the states, by state.
inline const char* const kStateTexts[] = {"編集", "表示", "非表示"};

/// The cells a report row of either list paints alike.
template <class List>
struct ListReportPainter {
    /// The name cell: the picture (when there is one) on the marker, then the name unless its
    /// editor is open.
    static void NameCell(const List& list, QPainter& painter, int row, const QRect& label, const QFontMetrics& metrics,
        int markerImage)
    {
        if (const QPixmap* picture = PaneImage(markerImage))
            painter.drawPixmap(list.GetPartRect(row, List::HitMarker).topLeft(), *picture);
        if (row != list.m_editingRow) {
            const QRect room = label.adjusted(1, 0, 0, 0);
            painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                metrics.elidedText(ToQString(list.Row(row)->m_name), Qt::ElideRight, room.width()));
        }
    }

    /// The state cell: the picture and the state's name, or nothing without a picture.
    static void StateCell(const List& list, QPainter& painter, int row, const QRect& cell, const QFontMetrics& metrics,
        int image)
    {
        const QPixmap* picture = PaneImage(image);
        if (picture == nullptr)
            return;
        painter.drawPixmap(list.GetPartRect(row, List::HitState).topLeft(), *picture);
        const QRect room = cell.adjusted(20, 0, 0, 0);
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(QString::fromUtf8(kStateTexts[list.Row(row)->m_state]), Qt::ElideRight, room.width()));
    }

    /// A check box centred in the area.
    static void CheckBox(const List& list, QPainter& painter, const QRect& area, bool on, bool enabled)
    {
        QStyleOptionButton box;
        box.rect = Centred(area, List::CheckBoxWidth, std::min<int>(List::CheckBoxWidth, area.height()));
        box.state = on ? QStyle::State_On : QStyle::State_Off;
        if (enabled)
            box.state |= QStyle::State_Enabled;
        box.palette = list.m_reportView->palette();
        list.m_reportView->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, list.m_reportView);
    }

    /// The focus frame round the row right of the marker, when the row has the focus.
    static void FocusFrame(const List& list, QPainter& painter, int row, const QRect& frame, const QColor& back)
    {
        if (!list.HasListFocus() || row != list.GetFocusedRow())
            return;
        QStyleOptionFocusRect focus;
        focus.rect = frame;
        focus.state = QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = back;
        focus.palette = list.m_reportView->palette();
        list.m_reportView->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, list.m_reportView);
    }
};

/// Painting an icon item: the thumbnail, washed and framed when highlighted, the name under
/// it (bold for the current row, grey when asked), the state picture and the focus frame.
template <class List>
struct ListIconPainter {
    /// dropTarget: highlighted as where a drag would land; showState: the state picture drawn.
    static void Paint(List& list, QPainter& painter, int row, const QRect& itemRect, bool dropTarget, bool grey, bool showState)
    {
        const auto* item = list.Row(row);
        if (item == nullptr)
            return;
        const QPalette& palette = list.m_iconView->palette();
        const bool focused = list.HasListFocus();
        const bool highlighted = list.m_iconView->selectionModel()->isSelected(list.m_model->index(row, 0)) || dropTarget;
        painter.save();
        const QRect icon(itemRect.left() + (itemRect.width() - List::ThumbnailWidth) / 2, itemRect.top() + kIconTopMargin,
            List::ThumbnailWidth, List::ThumbnailHeight);
        painter.drawPixmap(icon.topLeft(), list.GetThumbnail(row));
        const QColor highlight = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid);
        if (highlighted) {
            QColor wash = highlight;
            wash.setAlpha(60);
            painter.fillRect(icon, wash);
            painter.setPen(QPen(highlight, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(icon.adjusted(-1, -1, 0, 0));
        }
        const QRect label = list.IconLabelRect(row, itemRect);
        QColor text = grey ? palette.color(QPalette::Disabled, QPalette::WindowText) : palette.color(QPalette::Text);
        if (highlighted) {
            painter.fillRect(label, highlight);
            if (focused && !grey)
                text = palette.color(QPalette::HighlightedText);
        }
        const QFont& face = item->m_current ? list.m_boldFont : list.font();
        painter.setFont(face);
        painter.setPen(text);
        if (row != list.m_editingRow) {
            const QRect room = label.adjusted(2, 0, -2, 0);
            painter.drawText(room, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetrics(face).elidedText(ToQString(item->m_name), Qt::ElideRight, room.width()));
        }
        if (showState) {
            if (const QPixmap* picture = PaneImage(StateImage(item->m_state)))
                painter.drawPixmap(list.GetPartRect(row, List::HitState).topLeft(), *picture);
        }
        if (focused && row == list.GetFocusedRow()) {
            QStyleOptionFocusRect focus;
            focus.rect = label;
            focus.state = QStyle::State_KeyboardFocusChange;
            focus.palette = palette;
            list.m_iconView->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, list.m_iconView);
        }
        painter.restore();
    }
};

/// Switching a list between its views; the focus follows when the list had it.
template <class List>
struct ListViewSwitch {
    /// The report view, its columns set by applyColumns once the kind is changed.
    template <class ApplyColumns>
    static void ShowReport(List& list, ApplyColumns applyColumns)
    {
        const bool hadFocus = list.HasListFocus();
        list.m_viewKind = List::ViewReport;
        applyColumns();
        list.m_stack->setCurrentWidget(list.m_reportView);
        list.setFocusProxy(list.m_reportView);
        if (hadFocus)
            list.m_reportView->setFocus();
    }

    /// The thumbnails, wrapped (List::ViewIcon) or in one strip (List::ViewStrip).
    static void ShowIcons(List& list, int kind)
    {
        const bool hadFocus = list.HasListFocus();
        list.m_viewKind = kind;
        list.m_iconView->setWrapping(kind != List::ViewStrip);
        list.m_stack->setCurrentWidget(list.m_iconView);
        list.setFocusProxy(list.m_iconView);
        list.m_iconView->doItemsLayout();
        if (hadFocus)
            list.m_iconView->setFocus();
    }
};

/// Calls call(owner, row) on the list's owner once the event loop comes back, with the row
/// of the id found again then; nothing when the owner or the row is gone by then.
template <class List, class Id, class Call>
void PostToOwner(List* list, Id id, Call call)
{
    QMetaObject::invokeMethod(
        list,
        [list, id, call] {
            auto* owner = list->GetOwner();
            const int row = list->FindRow(id);
            if (owner != nullptr && row >= 0)
                call(*owner, row);
        },
        Qt::QueuedConnection);
}

/// Calls call(owner) on the list's owner once the event loop comes back, when it has one.
template <class List, class Call>
void PostToOwnerWithoutRow(List* list, Call call)
{
    QMetaObject::invokeMethod(
        list,
        [list, call] {
            if (auto* owner = list->GetOwner())
                call(*owner);
        },
        Qt::QueuedConnection);
}

/// Paints the icon views' items through the list, sizes the rows and edits names.
template <class List>
class ListDelegate : public QStyledItemDelegate {
public:
    explicit ListDelegate(List* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The report view paints whole rows itself (ListReportView::drawRow).
        m_list->PaintIconItem(*painter, index.row(), option.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        if (option.widget == m_list->m_reportView)
            return QSize(50, m_list->GetRowHeight());
        const int lineHeight = QFontMetrics(m_list->m_boldFont).height();
        return QSize(List::ThumbnailWidth + 2 * kIconSideMargin,
            kIconTopMargin + List::ThumbnailHeight + kLabelGap + lineHeight + 2 + kIconTopMargin);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(true);
        editor->setFont(m_list->font());
        m_list->m_editingRow = index.row();
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(index.data(Qt::EditRole).toString());
            line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The row keeps its name: the owner renames, and the notice refreshes the row.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_list->OnEndLabelEdit(index.row(), line->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRect rect = m_list->GetLabelRect(index.row());
        if (m_list->m_viewKind != List::ViewReport) {
            // Under a thumbnail the editor takes the item's whole width.
            const QRect item = option.rect;
            rect = QRect(item.left(), rect.top(), item.width(), rect.height());
        }
        editor->setGeometry(rect);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        m_list->m_editingRow = -1;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Enter, Esc and Delete belong to the editor, not to a shortcut of the window.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape
                || key->key() == Qt::Key_Delete || (key->modifiers() & Qt::ControlModifier) != 0) {
                event->accept();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    List* m_list;
};

/// A view of the list: mouse and keys go to the list first, tips come from it, and a name
/// is edited only when the list permits it.
template <class List, class Base>
class ListView : public Base {
public:
    explicit ListView(List* list)
        : Base(list)
        , m_list(list)
    {
        SetUpListView(this);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!m_list->OnMousePress(this, event))
            Base::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_list->OnMouseMove(this, event))
            Base::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_list->OnMouseRelease(this, event))
            return;
        Base::mouseReleaseEvent(event);
        m_list->OnAfterRelease(event->position().toPoint());
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override { m_list->OnMouseDoubleClick(this, event); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_list->PreTranslateMessage(event))
            Base::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        Base::focusInEvent(event);
        m_list->OnViewFocusIn(event->reason());
    }

    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int row = this->indexAt(help->pos()).row();
            const CString tip = m_list->GetInfoTip(row);
            if (tip.IsEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), ToQString(tip), this->viewport());
            return true;
        }
        return Base::viewportEvent(event);
    }

    bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override
    {
        if (trigger == QAbstractItemView::AllEditTriggers && (!m_list->m_labelEditAllowed || index.column() != 0))
            return false;
        return Base::edit(index, trigger, event);
    }

    List* m_list;
};

/// The report view: rows painted whole by the list.
template <class List>
class ListReportView : public ListView<List, QTreeView> {
public:
    explicit ListReportView(List* list)
        : ListView<List, QTreeView>(list)
    {
        this->setRootIsDecorated(false);
        this->setItemsExpandable(false);
        this->setUniformRowHeights(true);
        this->setAllColumnsShowFocus(true);
        this->setIndentation(0);
        QHeaderView* head = this->header();
        head->setStretchLastSection(false);
        head->setSectionsMovable(false);
        head->setSectionsClickable(false);
        head->setSectionResizeMode(QHeaderView::Interactive);
        head->setMinimumSectionSize(0);
        head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    /// The region the paint under way covers.
    QRegion m_exposed;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        this->m_list->PaintReportRow(*painter, index.row(), m_exposed.isEmpty() ? QRegion(option.rect) : m_exposed);
    }

    void paintEvent(QPaintEvent* event) override
    {
        m_exposed = event->region();
        QTreeView::paintEvent(event);
        m_exposed = QRegion();
        QPainter painter(this->viewport());
        this->m_list->PaintDragMarker(painter);
    }
};

/// The thumbnail views (wrapped, or one strip).
template <class List>
class ListIconView : public ListView<List, QListView> {
public:
    explicit ListIconView(List* list)
        : ListView<List, QListView>(list)
    {
        this->setViewMode(QListView::IconMode);
        this->setMovement(QListView::Static);
        this->setResizeMode(QListView::Adjust);
        this->setFlow(QListView::LeftToRight);
        this->setWrapping(true);
        this->setUniformItemSizes(true);
        this->setSpacing(4);
        this->setIconSize(QSize(List::ThumbnailWidth, List::ThumbnailHeight));
        this->setSelectionRectVisible(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        QPainter painter(this->viewport());
        this->m_list->PaintDragMarker(painter);
    }
};

} // namespace pane
