// The drawing list's model, delegate and views; row geometry, hit tests and painting.
#include "CDrawingListCtrlViews.h"

#include "Cp932.h"
#include "DrawingListItem.h"
#include "PaneImages.h"
#include "PaneListInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <climits>

namespace {

// Supplies the model's texts, the rectangles of a row's parts, the hit tests and the painting of
// the list. What it shares with other lists is done by the pane templates; the code here adds the
// placement, print and feature count columns. Hit tests and painting both rely on the rectangles
// of GetPartRect and GetLabelRect, so a change to one of these moves what is drawn as well as what
// a press finds. Rows are reached through Row, whose null result is checked before use.
const char* const kHeaders[CDrawingListCtrl::ColumnCount] = {
    "名前", "状態", "配置原点", "配置角度", "配置スケール", "印刷", "図形数"};

using pane::Centred;
using pane::kIconSideMargin;
using pane::kIconTopMargin;
using pane::kImageCurrent;
using pane::kLabelGap;
using pane::PaneImage;
using pane::StateImage;

bool IsPlacementColumn(int column)
{
    return column >= CDrawingListCtrl::ColumnOrigin && column <= CDrawingListCtrl::ColumnScale;
}

} // namespace

// ---- model

QVariant CDrawingListCtrl::Model::data(const QModelIndex& index, int role) const
{
    const DrawingListItem* item = m_list->Row(index.row());
    if (item == nullptr)
        return QVariant();
    // The edit role gives the name too, so a name editor starts from the present text. Placement
    // values answer the display role only, since they have an editor of their own.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == 0)
        return ToQString(item->m_name);
    if (role == Qt::DisplayRole && IsPlacementColumn(index.column()))
        return ToQString(m_list->GetCellText(index.row(), index.column()));
    // Counts are made by painting only; a cached one is shown here too.
    if (role == Qt::DisplayRole && index.column() == ColumnCount - 1 && item->m_featureCount >= 0)
        return QString::number(item->m_featureCount);
    return QVariant();
}

QVariant CDrawingListCtrl::Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check also guards the index into kHeaders.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    // Placement headings are right-aligned like the values painted below them.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((IsPlacementColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return QVariant();
}

// ---- geometry

QRect CDrawingListCtrl::RowRect(int row) const
{
    return pane::ListGeometry<CDrawingListCtrl>::RowRect(*this, row);
}

QRect CDrawingListCtrl::GetCellRect(int row, int column) const
{
    return pane::ListGeometry<CDrawingListCtrl>::CellRect(*this, row, column);
}

QRect CDrawingListCtrl::GetItemRect(int row) const
{
    return pane::ListGeometry<CDrawingListCtrl>::ItemRect(*this, row);
}

int CDrawingListCtrl::GetIconItemHeight() const
{
    // Measured with the bold font, so the height does not depend on which row is current.
    return kIconTopMargin + ThumbnailHeight + kLabelGap + QFontMetrics(m_boldFont).height() + 2 + kIconTopMargin;
}

QRect CDrawingListCtrl::IconLabelRect(int row, const QRect& itemRect) const
{
    return pane::ListGeometry<CDrawingListCtrl>::IconLabelRect(*this, row, itemRect);
}

QRect CDrawingListCtrl::GetLabelRect(int row) const
{
    return pane::ListGeometry<CDrawingListCtrl>::LabelRect(*this, row);
}

QRect CDrawingListCtrl::GetPartRect(int row, int part) const
{
    QRect rect;
    // Parts common to the pane lists are answered first; the switch handles only those this list
    // adds.
    if (pane::ListGeometry<CDrawingListCtrl>::SharedPartRect(*this, row, part, rect))
        return rect;
    switch (part) {
    case HitPrint: {
        // The box is the left 14 pixels of the cell inside a one-pixel border. A cell at x 300, 50
        // wide and 18 high, gives a box from 301 to 314, 16 high.
        const QRect cell = GetCellRect(row, 5).adjusted(1, 1, -1, -1);
        return QRect(cell.left(), cell.top(), CheckBoxWidth, cell.height());
    }
    case HitOrigin: {
        // The text itself, right-aligned, or the whole cell when that is wider.
        const QRect cell = GetCellRect(row, ColumnOrigin).adjusted(1, 1, -1, -1);
        const int width = QFontMetrics(font()).horizontalAdvance(ToQString(GetCellText(row, ColumnOrigin))) + 6;
        if (width >= cell.width())
            return cell;
        // QRect::right() is the last pixel inside, hence the + 1. With the right edge at 198 and a
        // text of 40 pixels, the width is 46 and the part runs from 153 to 198.
        return QRect(cell.right() + 1 - width, cell.top(), width, cell.height());
    }
    case HitAngle:
        return GetCellRect(row, ColumnAngle);
    case HitScale:
        return GetCellRect(row, ColumnScale);
    default:
        return QRect();
    }
}

int CDrawingListCtrl::FindRowBy(const QPoint& point, bool nearestUpward) const
{
    return pane::ListGeometry<CDrawingListCtrl>::FindRowBy(*this, point, nearestUpward);
}

int CDrawingListCtrl::FindRowAt(const QPoint& point) const
{
    // Below the last row this gives the last row, so rows dropped in the empty space of the report
    // land after it.
    return FindRowBy(point, true);
}

int CDrawingListCtrl::HitTestPart(const QPoint& point, int* part) const
{
    return pane::ListGeometry<CDrawingListCtrl>::HitTest(*this, point, part, {HitName, HitState, HitMarker, HitPrint},
        [&](int row, int column) {
            // The origin is hit only on its text, while angle and scale are hit over the whole
            // cell. A press beside the origin's text finds no part and so opens no editor.
            if (column == ColumnOrigin && GetPartRect(row, HitOrigin).contains(point))
                return static_cast<int>(HitOrigin);
            if (column == ColumnAngle)
                return static_cast<int>(HitAngle);
            if (column == ColumnScale)
                return static_cast<int>(HitScale);
            return static_cast<int>(HitNone);
        });
}

// ---- painting

void CDrawingListCtrl::PaintReportRow(QPainter& painter, int row, const QRegion& exposed)
{
    using Cells = pane::ListReportPainter<CDrawingListCtrl>;
    const DrawingListItem* item = Row(row);
    if (item == nullptr)
        return;
    const QPalette& palette = m_reportView->palette();
    const bool focused = HasListFocus();
    const bool enabled = isEnabled();
    // Column 0 stands for the row, as the list selects whole rows.
    const bool selected = m_reportView->selectionModel()->isSelected(m_model->index(row, 0));
    QColor back = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    // A disabled list shows no selection. In an enabled one, selected rows turn to the button
    // colour while the focus is elsewhere.
    if (!enabled) {
        back = palette.color(QPalette::Button);
    } else if (selected) {
        back = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Button);
        text = focused ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::WindowText);
    }
    const QRect rowRect = RowRect(row);
    const QRect label = GetLabelRect(row);
    // Compared by id, so the right row is still found if rows shift while the editor is open.
    const bool editingRow = IsEditorVisible() && item->m_drawingId == m_editedDrawingId;
    painter.save();
    // The fill starts at the label, which keeps the selection colour out of the marker's space to
    // its left.
    painter.fillRect(QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height()), back);
    const QFont& face = item->m_current ? m_boldFont : font();
    painter.setFont(face);
    const QFontMetrics metrics(face);

    for (int column = 0; column < ColumnCount; ++column) {
        const QRect cell = GetCellRect(row, column);
        // Skipping unexposed cells is more than a saving in drawing: GetFeatureCount below counts
        // a drawing's features on first use, so a hidden count column costs nothing.
        if (cell.width() <= 0 || !exposed.intersects(cell))
            continue;
        // Each cell is clipped to itself, so nothing spills into the next column.
        painter.setClipRect(cell);
        painter.setPen(text);
        switch (column) {
        case 0:
            Cells::NameCell(*this, painter, row, label, metrics, item->m_current ? kImageCurrent : -1);
            break;
        case 1:
            Cells::StateCell(*this, painter, row, cell, metrics, StateImage(item->m_state));
            break;
        case 5:
            Cells::CheckBox(*this, painter, GetPartRect(row, HitPrint), item->m_print == 1, enabled);
            break;
        case 6: {
            const QRect room = cell.adjusted(0, 0, -3, 0);
            painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                metrics.elidedText(QString::number(GetFeatureCount(row)), Qt::ElideRight, room.width()));
            break;
        }
        default:
            // Columns 2 to 4 come here. The paper has no placement to show, and the cell being
            // edited is left blank behind the editor.
            if (!item->m_paper && !(editingRow && column == m_editedColumn)) {
                const QRect room = cell.adjusted(1, 0, -3, 0);
                painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(ToQString(GetCellText(row, column)), Qt::ElideLeft, room.width()));
            }
            break;
        }
    }
    // The last cell's clip has to go first, or the focus frame would be cut to that cell instead
    // of spanning the row.
    painter.setClipping(false);
    Cells::FocusFrame(*this, painter, row, QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height()), back);
    painter.restore();
}

void CDrawingListCtrl::PaintIconItem(QPainter& painter, int row, const QRect& itemRect)
{
    const DrawingListItem* item = Row(row);
    if (item == nullptr)
        return;
    // A hidden drawing's label is grey unless it is the current one.
    const bool grey = item->m_state == 2 && !item->m_current;
    pane::ListIconPainter<CDrawingListCtrl>::Paint(*this, painter, row, itemRect, false, grey, true);
}

void CDrawingListCtrl::PaintDragMarker(QPainter& painter) const
{
    // Painting leaves the drag state alone; UpdateDrag has already settled whether the marker
    // shows and where.
    pane::ListInput<CDrawingListCtrl>::PaintDragMarker(*this, painter);
}
