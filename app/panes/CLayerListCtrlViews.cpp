// The layer list's model, delegate and views; row geometry, hit tests and painting.
#include "CLayerListCtrlViews.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "LayerListItem.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"
#include "OwnerDrawItems.h"
#include "PaneImages.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace {

const char* const kHeaders[CLayerListCtrl::ColumnCount] = {
    "レイヤ名", "状態", "隠す", "色", "線種", "線幅", "印刷", "図形数"};
const char* const kStateTexts[] = {"編集", "表示", "非表示"};

// Pictures of the state image list (401) the list draws.
enum : int {
    kImageGroup = 0,
    kImageEditable = 3,
    kImageNotDisplayed = 4,
    kImageCurrent = 5,
    kImageDisplayOnly = 7,
};

// Icon items: the thumbnail with these margins, then the label below it.
constexpr int kIconSideMargin = 12;
constexpr int kIconTopMargin = 4;
constexpr int kLabelGap = 2;

int StateImage(int state)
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

const QPixmap* PaneImage(int index)
{
    const std::vector<QPixmap>& images = LoadPaneImageList(IDB_LAYER_TREE);
    return index >= 0 && index < static_cast<int>(images.size()) ? &images[static_cast<size_t>(index)] : nullptr;
}

QRect Centred(const QRect& area, int width, int height)
{
    return QRect(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

} // namespace

// ---- model

CLayerListCtrl::Model::Model(CLayerListCtrl* list)
    : QAbstractTableModel(list)
    , m_list(list)
{
}

int CLayerListCtrl::Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list->GetRowCount();
}

int CLayerListCtrl::Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CLayerListCtrl::Model::data(const QModelIndex& index, int role) const
{
    const LayerListItem* item = m_list->Row(index.row());
    if (item == nullptr)
        return QVariant();
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == 0)
        return ToQString(item->m_name);
    // Counts are made by painting only; a cached one is shown here too.
    if (role == Qt::DisplayRole && index.column() == ColumnCount - 1 && !item->m_group && item->m_featureCount >= 0)
        return QString::number(item->m_featureCount);
    return QVariant();
}

QVariant CLayerListCtrl::Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

Qt::ItemFlags CLayerListCtrl::Model::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// ---- delegate

CLayerListCtrl::Delegate::Delegate(CLayerListCtrl* list)
    : QStyledItemDelegate(list)
    , m_list(list)
{
}

void CLayerListCtrl::Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The report view paints whole rows itself (ReportView::drawRow).
    m_list->PaintIconItem(*painter, index.row(), option.rect);
}

QSize CLayerListCtrl::Delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    if (option.widget == m_list->m_reportView)
        return QSize(50, m_list->GetRowHeight());
    const int lineHeight = QFontMetrics(m_list->m_boldFont).height();
    return QSize(ThumbnailWidth + 2 * kIconSideMargin,
        kIconTopMargin + ThumbnailHeight + kLabelGap + lineHeight + 2 + kIconTopMargin);
}

QWidget* CLayerListCtrl::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(true);
    editor->setFont(m_list->font());
    m_list->m_editingRow = index.row();
    return editor;
}

void CLayerListCtrl::Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    }
}

void CLayerListCtrl::Delegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // The row keeps its name: the owner renames the layer, and the notice refreshes the row.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        m_list->OnEndLabelEdit(index.row(), line->text());
}

void CLayerListCtrl::Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    QRect rect = m_list->GetLabelRect(index.row());
    if (m_list->m_viewKind != ViewReport) {
        // Under a thumbnail the editor takes the item's whole width.
        const QRect item = option.rect;
        rect = QRect(item.left(), rect.top(), item.width(), rect.height());
    }
    editor->setGeometry(rect);
}

void CLayerListCtrl::Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    m_list->m_editingRow = -1;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool CLayerListCtrl::Delegate::eventFilter(QObject* watched, QEvent* event)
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

// ---- the views

namespace {

template <class View>
void SetUpView(View* view)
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

} // namespace

CLayerListCtrl::ReportView::ReportView(CLayerListCtrl* list)
    : QTreeView(list)
    , m_list(list)
{
    SetUpView(this);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setIndentation(0);
    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(false);
    head->setSectionResizeMode(QHeaderView::Interactive);
    head->setMinimumSectionSize(0);
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CLayerListCtrl::ReportView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_list->PaintReportRow(*painter, index.row(), m_exposed.isEmpty() ? QRegion(option.rect) : m_exposed);
}

void CLayerListCtrl::ReportView::paintEvent(QPaintEvent* event)
{
    m_exposed = event->region();
    QTreeView::paintEvent(event);
    m_exposed = QRegion();
    QPainter painter(viewport());
    m_list->PaintDragMarker(painter);
}

void CLayerListCtrl::ReportView::mousePressEvent(QMouseEvent* event)
{
    if (!m_list->OnMousePress(this, event))
        QTreeView::mousePressEvent(event);
}

void CLayerListCtrl::ReportView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_list->OnMouseMove(this, event))
        QTreeView::mouseMoveEvent(event);
}

void CLayerListCtrl::ReportView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_list->OnMouseRelease(this, event))
        return;
    QTreeView::mouseReleaseEvent(event);
    m_list->OnAfterRelease(event->position().toPoint());
}

void CLayerListCtrl::ReportView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_list->OnMouseDoubleClick(this, event);
}

void CLayerListCtrl::ReportView::keyPressEvent(QKeyEvent* event)
{
    if (!m_list->PreTranslateMessage(event))
        QTreeView::keyPressEvent(event);
}

void CLayerListCtrl::ReportView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    m_list->OnViewFocusIn(event->reason());
}

bool CLayerListCtrl::ReportView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = indexAt(help->pos()).row();
        const CString tip = m_list->GetInfoTip(row);
        if (tip.IsEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ToQString(tip), viewport());
        return true;
    }
    return QTreeView::viewportEvent(event);
}

bool CLayerListCtrl::ReportView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == AllEditTriggers && (!m_list->m_labelEditAllowed || index.column() != 0))
        return false;
    return QTreeView::edit(index, trigger, event);
}

CLayerListCtrl::IconView::IconView(CLayerListCtrl* list)
    : QListView(list)
    , m_list(list)
{
    SetUpView(this);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSpacing(4);
    setIconSize(QSize(ThumbnailWidth, ThumbnailHeight));
    setSelectionRectVisible(true);
}

void CLayerListCtrl::IconView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    QPainter painter(viewport());
    m_list->PaintDragMarker(painter);
}

void CLayerListCtrl::IconView::mousePressEvent(QMouseEvent* event)
{
    if (!m_list->OnMousePress(this, event))
        QListView::mousePressEvent(event);
}

void CLayerListCtrl::IconView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_list->OnMouseMove(this, event))
        QListView::mouseMoveEvent(event);
}

void CLayerListCtrl::IconView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_list->OnMouseRelease(this, event))
        return;
    QListView::mouseReleaseEvent(event);
    m_list->OnAfterRelease(event->position().toPoint());
}

void CLayerListCtrl::IconView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_list->OnMouseDoubleClick(this, event);
}

void CLayerListCtrl::IconView::keyPressEvent(QKeyEvent* event)
{
    if (!m_list->PreTranslateMessage(event))
        QListView::keyPressEvent(event);
}

void CLayerListCtrl::IconView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    m_list->OnViewFocusIn(event->reason());
}

bool CLayerListCtrl::IconView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = indexAt(help->pos()).row();
        const CString tip = m_list->GetInfoTip(row);
        if (tip.IsEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), ToQString(tip), viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

bool CLayerListCtrl::IconView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == AllEditTriggers && (!m_list->m_labelEditAllowed || index.column() != 0))
        return false;
    return QListView::edit(index, trigger, event);
}

// ---- geometry

QRect CLayerListCtrl::RowRect(int row) const
{
    if (Row(row) == nullptr)
        return QRect();
    const QRect first = m_reportView->visualRect(m_model->index(row, 0));
    const QHeaderView* header = m_reportView->header();
    return QRect(header->sectionViewportPosition(0), first.top(), header->length(), first.height());
}

QRect CLayerListCtrl::GetCellRect(int row, int column) const
{
    if (Row(row) == nullptr || column < 0 || column >= ColumnCount)
        return QRect();
    const QRect rowRect = RowRect(row);
    const QHeaderView* header = m_reportView->header();
    return QRect(header->sectionViewportPosition(column), rowRect.top(), header->sectionSize(column), rowRect.height());
}

QRect CLayerListCtrl::GetItemRect(int row) const
{
    if (Row(row) == nullptr)
        return QRect();
    if (m_viewKind == ViewReport)
        return RowRect(row);
    return m_iconView->visualRect(m_model->index(row, 0));
}

QRect CLayerListCtrl::IconLabelRect(int row, const QRect& itemRect) const
{
    const LayerListItem* item = Row(row);
    const QFont& face = item != nullptr && item->m_current ? m_boldFont : font();
    const QFontMetrics metrics(face);
    const int room = itemRect.width() - 2 * (IconStateOffset + 2);
    const int textWidth = item != nullptr ? metrics.horizontalAdvance(ToQString(item->m_name)) : 0;
    const int width = std::max(8, std::min(textWidth + 8, room));
    const int height = QFontMetrics(m_boldFont).height() + 2;
    return QRect(itemRect.left() + (itemRect.width() - width) / 2,
        itemRect.top() + kIconTopMargin + ThumbnailHeight + kLabelGap, width, height);
}

QRect CLayerListCtrl::GetLabelRect(int row) const
{
    if (Row(row) == nullptr)
        return QRect();
    if (m_viewKind == ViewReport) {
        const QRect cell = GetCellRect(row, 0);
        return QRect(cell.left() + MarkerAreaWidth, cell.top(), std::max(0, cell.width() - MarkerAreaWidth), cell.height());
    }
    return IconLabelRect(row, GetItemRect(row));
}

QRect CLayerListCtrl::GetPartRect(int row, int part) const
{
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return QRect();
    const QRect label = GetLabelRect(row);
    if (m_viewKind != ViewReport) {
        if (part == HitName)
            return label;
        if (part == HitState)
            return QRect(label.left() - IconStateOffset, label.center().y() - StateIconSize / 2 + 1, StateIconSize,
                StateIconSize);
        return QRect();
    }
    auto box = [&](int column) {
        const QRect cell = GetCellRect(row, column).adjusted(1, 1, -1, -1);
        return QRect(cell.center().x() - CheckBoxWidth / 2 + 1, cell.top(), CheckBoxWidth, cell.height());
    };
    switch (part) {
    case HitMarker: {
        const QRect cell = GetCellRect(row, 0);
        const QRect space(cell.left(), cell.top(), label.left() - cell.left(), cell.height());
        return Centred(space, StateIconSize, StateIconSize);
    }
    case HitName: {
        const QFontMetrics metrics(item->m_current ? m_boldFont : font());
        const int text = metrics.horizontalAdvance(ToQString(item->m_name)) + 2;
        return QRect(label.left(), label.top(), std::min(label.width(), text), label.height());
    }
    case HitState: {
        const QRect cell = GetCellRect(row, 1);
        return QRect(cell.left() + 1, cell.top() + (cell.height() - StateIconSize) / 2, StateIconSize, StateIconSize);
    }
    case HitHide:
        return box(2);
    case HitPrint:
        return box(6);
    case HitColor:
        return GetCellRect(row, 3);
    case HitLineType:
        return GetCellRect(row, 4);
    case HitLineWidth:
        return GetCellRect(row, 5);
    default:
        return QRect();
    }
}

int CLayerListCtrl::FindRowBy(const QPoint& point, bool nearestUpward) const
{
    if (m_viewKind == ViewReport) {
        const QModelIndex hit = m_reportView->indexAt(point);
        if (hit.isValid())
            return hit.row();
        if (!nearestUpward || m_rows.empty())
            return -1;
        // The row at that height, or the last one above the point.
        const int left = RowRect(0).left();
        const QModelIndex level = m_reportView->indexAt(QPoint(left + 1, point.y()));
        if (level.isValid())
            return level.row();
        const int last = GetRowCount() - 1;
        return RowRect(last).bottom() < point.y() ? last : -1;
    }
    const QModelIndex hit = m_iconView->indexAt(point);
    if (hit.isValid())
        return hit.row();
    if (!nearestUpward)
        return -1;
    int best = -1;
    long long bestDistance = LLONG_MAX;
    for (int row = 0; row < GetRowCount(); ++row) {
        const QRect rect = GetItemRect(row);
        if (rect.top() > point.y())
            continue;
        const long long dx = point.x() < rect.left() ? rect.left() - point.x() : point.x() > rect.right() ? point.x() - rect.right() : 0;
        const long long dy = point.y() > rect.bottom() ? point.y() - rect.bottom() : 0;
        const long long distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = row;
        }
    }
    return best;
}

int CLayerListCtrl::FindRowAt(const QPoint& point) const
{
    return FindRowBy(point, true);
}

int CLayerListCtrl::HitTest(const QPoint& point, int* part) const
{
    int found = HitNone;
    int row = -1;
    if (m_viewKind == ViewReport) {
        const QModelIndex hit = m_reportView->indexAt(point);
        if (hit.isValid()) {
            row = hit.row();
            static const int kOrder[] = {HitName, HitState, HitMarker, HitHide, HitPrint};
            for (int candidate : kOrder) {
                if (GetPartRect(row, candidate).contains(point)) {
                    found = candidate;
                    break;
                }
            }
            if (found == HitNone) {
                if (hit.column() == 3)
                    found = HitColor;
                else if (hit.column() == 4)
                    found = HitLineType;
                else if (hit.column() == 5)
                    found = HitLineWidth;
            }
        }
    } else {
        row = FindRowBy(point, true);
        if (row >= 0) {
            if (GetPartRect(row, HitName).contains(point))
                found = HitName;
            else if (GetPartRect(row, HitState).contains(point))
                found = HitState;
        }
    }
    if (found == HitNone)
        row = -1;
    if (part != nullptr)
        *part = found;
    return row;
}

// ---- painting

void CLayerListCtrl::PaintReportRow(QPainter& painter, int row, const QRegion& exposed)
{
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return;
    const QPalette& palette = m_reportView->palette();
    const bool focused = HasListFocus();
    const bool enabled = isEnabled();
    const bool selected = m_reportView->selectionModel()->isSelected(m_model->index(row, 0));
    const bool highlighted = selected || row == m_dropHighlightRow;
    const bool grey = item->m_hide == 1 && !item->m_current;
    QColor back = palette.color(QPalette::Base);
    QColor text = grey ? palette.color(QPalette::Disabled, QPalette::WindowText) : palette.color(QPalette::Text);
    if (!enabled) {
        back = palette.color(QPalette::Button);
    } else if (highlighted) {
        back = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
        if (focused && !grey)
            text = palette.color(QPalette::HighlightedText);
    }
    const QRect rowRect = RowRect(row);
    const QRect label = GetLabelRect(row);
    painter.save();
    painter.fillRect(QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height()), back);
    const QFont& face = item->m_current ? m_boldFont : font();
    painter.setFont(face);
    const QFontMetrics metrics(face);

    OwnerDrawFlags flags;
    flags.selected = highlighted;
    flags.disabled = grey;
    flags.focused = focused;
    flags.showNumber = true;
    flags.fillBackground = false;
    flags.drawFocusRect = false;
    flags.palette = &palette;

    for (int column = 0; column < ColumnCount; ++column) {
        const QRect cell = GetCellRect(row, column);
        if (cell.width() <= 0 || !exposed.intersects(cell))
            continue;
        painter.setClipRect(cell);
        painter.setPen(text);
        switch (column) {
        case 0: {
            const int image = item->m_current ? kImageCurrent : item->m_group ? kImageGroup : -1;
            if (const QPixmap* picture = PaneImage(image))
                painter.drawPixmap(GetPartRect(row, HitMarker).topLeft(), *picture);
            if (row != m_editingRow) {
                const QRect room = label.adjusted(1, 0, 0, 0);
                painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(ToQString(item->m_name), Qt::ElideRight, room.width()));
            }
            break;
        }
        case 1: {
            const int image = item->HasValues() ? StateImage(item->m_state) : -1;
            if (const QPixmap* picture = PaneImage(image)) {
                painter.drawPixmap(GetPartRect(row, HitState).topLeft(), *picture);
                const QRect room = cell.adjusted(20, 0, 0, 0);
                painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(QString::fromUtf8(kStateTexts[item->m_state]), Qt::ElideRight, room.width()));
            }
            break;
        }
        case 2:
        case 6: {
            if (!item->HasValues())
                break;
            const int value = column == 2 ? item->m_hide : item->m_print;
            QStyleOptionButton box;
            const QRect area = GetPartRect(row, column == 2 ? HitHide : HitPrint);
            box.rect = Centred(area, CheckBoxWidth, std::min<int>(CheckBoxWidth, area.height()));
            box.state = value == 0 ? QStyle::State_Off : QStyle::State_On;
            if (value != -1 && enabled)
                box.state |= QStyle::State_Enabled;
            box.palette = palette;
            m_reportView->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, m_reportView);
            break;
        }
        case 3:
            if (item->m_colorNo != -1 && m_document != nullptr) {
                const ColorFeatureTable* colors = m_document->GetColorFeatureTable();
                const ColorFeature* entry = colors != nullptr && item->m_colorNo >= 0 && item->m_colorNo < colors->GetColorSize()
                    ? colors->GetColor(item->m_colorNo)
                    : nullptr;
                flags.showName = true;
                DrawColorItem(painter, &face, cell.adjusted(1, 1, -1, -1), item->m_colorNo, entry, flags);
            }
            break;
        case 4:
            if (item->m_lineTypeNo != -1 && m_document != nullptr) {
                const LineTypeFeatureTable* lineTypes = m_document->GetLineTypeFeatureTable();
                const LineTypeFeature* entry = lineTypes != nullptr ? lineTypes->GetLineTypeByNo(item->m_lineTypeNo) : nullptr;
                flags.showName = true;
                DrawLineTypeItem(painter, &face, cell.adjusted(1, 1, -1, -1), item->m_lineTypeNo, entry, flags);
            }
            break;
        case 5:
            if (item->m_lineWidthNo != -1 && m_document != nullptr) {
                const LineWidthFeatureTable* widths = m_document->GetLineWidthFeatureTable();
                const LineWidthFeature* entry = widths != nullptr && item->m_lineWidthNo >= 0
                        && item->m_lineWidthNo < widths->GetLineWidthSize()
                    ? widths->GetLineWidthFeature(item->m_lineWidthNo)
                    : nullptr;
                flags.showName = false;
                DrawLineWidthItem(painter, &face, cell.adjusted(1, 1, -1, -1), item->m_lineWidthNo, entry, flags);
            }
            break;
        case 7:
            if (!item->m_group) {
                const QRect room = cell.adjusted(0, 0, -3, 0);
                const QString count = QString::number(GetFeatureCount(row));
                painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(count, Qt::ElideRight, room.width()));
            }
            break;
        default:
            break;
        }
    }
    painter.setClipping(false);
    if (focused && row == GetFocusedRow()) {
        QStyleOptionFocusRect focus;
        focus.rect = QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height());
        focus.state = QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = back;
        focus.palette = palette;
        m_reportView->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, m_reportView);
    }
    painter.restore();
}

void CLayerListCtrl::PaintIconItem(QPainter& painter, int row, const QRect& itemRect)
{
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return;
    const QPalette& palette = m_iconView->palette();
    const bool focused = HasListFocus();
    const bool highlighted = m_iconView->selectionModel()->isSelected(m_model->index(row, 0)) || row == m_dropHighlightRow;
    const bool grey = item->m_hide == 1 && !item->m_current;
    painter.save();
    const QRect icon(itemRect.left() + (itemRect.width() - ThumbnailWidth) / 2, itemRect.top() + kIconTopMargin,
        ThumbnailWidth, ThumbnailHeight);
    painter.drawPixmap(icon.topLeft(), GetThumbnail(row));
    const QColor highlight = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Mid);
    if (highlighted) {
        QColor wash = highlight;
        wash.setAlpha(60);
        painter.fillRect(icon, wash);
        painter.setPen(QPen(highlight, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(icon.adjusted(-1, -1, 0, 0));
    }
    const QRect label = IconLabelRect(row, itemRect);
    QColor text = grey ? palette.color(QPalette::Disabled, QPalette::WindowText) : palette.color(QPalette::Text);
    if (highlighted) {
        painter.fillRect(label, highlight);
        if (focused && !grey)
            text = palette.color(QPalette::HighlightedText);
    }
    const QFont& face = item->m_current ? m_boldFont : font();
    painter.setFont(face);
    painter.setPen(text);
    if (row != m_editingRow) {
        const QRect room = label.adjusted(2, 0, -2, 0);
        painter.drawText(room, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(face).elidedText(ToQString(item->m_name), Qt::ElideRight, room.width()));
    }
    if (item->HasValues()) {
        if (const QPixmap* picture = PaneImage(StateImage(item->m_state)))
            painter.drawPixmap(GetPartRect(row, HitState).topLeft(), *picture);
    }
    if (focused && row == GetFocusedRow()) {
        QStyleOptionFocusRect focus;
        focus.rect = label;
        focus.state = QStyle::State_KeyboardFocusChange;
        focus.palette = palette;
        m_iconView->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, m_iconView);
    }
    painter.restore();
}

void CLayerListCtrl::PaintDragMarker(QPainter& painter) const
{
    if (m_dragState == DragMarkerShown && !m_dragMarker.isNull())
        painter.drawPixmap(m_dragMarkerAt, m_dragMarker);
}
