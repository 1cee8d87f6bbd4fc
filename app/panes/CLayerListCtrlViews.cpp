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
#include "PaneListInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// The order of the headings fixes the column numbers that GetPartRect, HitTest and PaintReportRow
// write out as plain digits: 0 name, 2 hide, 3 to 5 colour, line type and line width, 6 print, 7
// count. Moving a heading means changing all of them.
const char* const kHeaders[CLayerListCtrl::ColumnCount] = {
    "レイヤ名", "状態", "隠す", "色", "線種", "線幅", "印刷", "図形数"};

// Pictures of the state image list (401) the list draws.
using pane::kImageCurrent;
constexpr int kImageGroup = 0;

using pane::Centred;
using pane::kIconSideMargin;
using pane::kIconTopMargin;
using pane::kLabelGap;
using pane::PaneImage;
using pane::StateImage;

} // namespace

// ---- model

QVariant CLayerListCtrl::Model::data(const QModelIndex& index, int role) const
{
    const LayerListItem* item = m_list->Row(index.row());
    if (item == nullptr)
        return QVariant();
    // The edit role gives the same text as the display role. Apart from the count below, the other
    // columns return nothing, because PaintReportRow draws them straight from the row.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.column() == 0)
        return ToQString(item->m_name);
    // Counts are made by painting only; a cached one is shown here too.
    if (role == Qt::DisplayRole && index.column() == ColumnCount - 1 && !item->m_group && item->m_featureCount >= 0)
        return QString::number(item->m_featureCount);
    return QVariant();
}

QVariant CLayerListCtrl::Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range test keeps the section inside kHeaders. Vertical headers get no data at all.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return QVariant();
}

// ---- geometry

QRect CLayerListCtrl::RowRect(int row) const
{
    return pane::ListGeometry<CLayerListCtrl>::RowRect(*this, row);
}

QRect CLayerListCtrl::GetCellRect(int row, int column) const
{
    return pane::ListGeometry<CLayerListCtrl>::CellRect(*this, row, column);
}

QRect CLayerListCtrl::GetItemRect(int row) const
{
    return pane::ListGeometry<CLayerListCtrl>::ItemRect(*this, row);
}

QRect CLayerListCtrl::IconLabelRect(int row, const QRect& itemRect) const
{
    return pane::ListGeometry<CLayerListCtrl>::IconLabelRect(*this, row, itemRect);
}

QRect CLayerListCtrl::GetLabelRect(int row) const
{
    return pane::ListGeometry<CLayerListCtrl>::LabelRect(*this, row);
}

QRect CLayerListCtrl::GetPartRect(int row, int part) const
{
    QRect rect;
    // The shared code is asked first and fills rect for the parts it knows; the switch deals only
    // with this list's own parts. A part that neither knows gives an empty rectangle.
    if (pane::ListGeometry<CLayerListCtrl>::SharedPartRect(*this, row, part, rect))
        return rect;
    // Gives a strip CheckBoxWidth wide in the middle of the cell and as high as the cell less one
    // pixel at each edge. A cell from x 100 with width 40 shrinks to 101 to 138 with its centre at
    // 119; if CheckBoxWidth were 13, the strip would start at 119 - 6 + 1 = 114.
    auto box = [&](int column) {
        const QRect cell = GetCellRect(row, column).adjusted(1, 1, -1, -1);
        return QRect(cell.center().x() - CheckBoxWidth / 2 + 1, cell.top(), CheckBoxWidth, cell.height());
    };
    switch (part) {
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
    return pane::ListGeometry<CLayerListCtrl>::FindRowBy(*this, point, nearestUpward);
}

int CLayerListCtrl::FindRowAt(const QPoint& point) const
{
    return FindRowBy(point, true);
}

int CLayerListCtrl::HitTest(const QPoint& point, int* part) const
{
    // The parts in braces are passed for the shared code to test, and the function maps a column
    // to a part for the cells that react over their whole area. Its columns 3 to 5 must agree with
    // GetPartRect, or clicks and pickers would refer to different cells.
    return pane::ListGeometry<CLayerListCtrl>::HitTest(*this, point, part, {HitName, HitState, HitMarker, HitHide, HitPrint},
        [](int, int column) {
            switch (column) {
            case 3:
                return static_cast<int>(HitColor);
            case 4:
                return static_cast<int>(HitLineType);
            case 5:
                return static_cast<int>(HitLineWidth);
            default:
                return static_cast<int>(HitNone);
            }
        });
}

// ---- painting

void CLayerListCtrl::PaintReportRow(QPainter& painter, int row, const QRegion& exposed)
{
    using Cells = pane::ListReportPainter<CLayerListCtrl>;
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return;
    const QPalette& palette = m_reportView->palette();
    const bool focused = HasListFocus();
    const bool enabled = isEnabled();
    const bool selected = m_reportView->selectionModel()->isSelected(m_model->index(row, 0));
    // The group under a drag is painted just like a selected row, although the selection itself
    // does not change.
    const bool highlighted = selected || row == m_dropHighlightRow;
    // Only a hide value of exactly 1 greys the row; -1 does not. The current layer keeps its
    // normal text even when it is hidden.
    const bool grey = item->m_hide == 1 && !item->m_current;
    QColor back = palette.color(QPalette::Base);
    QColor text = grey ? palette.color(QPalette::Disabled, QPalette::WindowText) : palette.color(QPalette::Text);
    // A disabled list goes before any highlight. Without focus a highlighted row gets the button
    // colour and keeps its normal text; with focus it gets the highlight colours, but a grey row
    // stays grey.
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
    // The fill starts at the label, so whatever lies to its left keeps the view's background.
    // FocusFrame below is given the same rectangle.
    painter.fillRect(QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height()), back);
    // The metrics come from the same face the painter uses. Measuring the bold name of the current
    // layer with the normal font would shorten it at the wrong place.
    const QFont& face = item->m_current ? m_boldFont : font();
    painter.setFont(face);
    const QFontMetrics metrics(face);

    // One set of flags serves the whole row. The background is already filled and the focus frame
    // is drawn once at the end, so the cell drawing must do neither.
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
        // Columns of no width or outside the exposed region are skipped. For the last column this
        // also saves the call to GetFeatureCount, so counts are not asked for until their cell has
        // to be drawn.
        if (cell.width() <= 0 || !exposed.intersects(cell))
            continue;
        painter.setClipRect(cell);
        painter.setPen(text);
        switch (column) {
        case 0:
            // The mark for the current layer goes before the group picture, and an ordinary layer
            // passes -1 for no picture.
            Cells::NameCell(*this, painter, row, label, metrics,
                item->m_current ? kImageCurrent : item->m_group ? kImageGroup : -1);
            break;
        case 1:
            Cells::StateCell(*this, painter, row, cell, metrics, item->HasValues() ? StateImage(item->m_state) : -1);
            break;
        case 2:
        case 6: {
            // A row without values gets no box at all. Otherwise 1 is ticked and 0 is empty, while
            // -1 is drawn ticked but disabled, which sets it apart from a plain 1.
            if (!item->HasValues())
                break;
            const int value = column == 2 ? item->m_hide : item->m_print;
            Cells::CheckBox(*this, painter, GetPartRect(row, column == 2 ? HitHide : HitPrint), value != 0, value != -1 && enabled);
            break;
        }
        case 3:
            // The number -1 leaves the cell empty. Any other number is drawn even if the table has
            // no entry for it: with 16 colours, number 16 passes a null entry along with the
            // number.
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
                // Line types are looked up by their number and not by a place in the table, so
                // there is no range test here as there is for colours and line widths.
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
                // The name has to be switched off again here, because the colour and line type
                // cells before it may have switched it on in the same flags.
                flags.showName = false;
                DrawLineWidthItem(painter, &face, cell.adjusted(1, 1, -1, -1), item->m_lineWidthNo, entry, flags);
            }
            break;
        case 7:
            if (!item->m_group) {
                const QRect room = cell.adjusted(0, 0, -3, 0);
                // This call is where a count gets made; the model only passes on one that is
                // already cached. Groups show none.
                const QString count = QString::number(GetFeatureCount(row));
                painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    metrics.elidedText(count, Qt::ElideRight, room.width()));
            }
            break;
        default:
            break;
        }
    }
    // The clip still covers the last cell drawn. It is lifted so that the focus frame can run
    // across the whole row.
    painter.setClipping(false);
    Cells::FocusFrame(*this, painter, row, QRect(label.left(), rowRect.top(), rowRect.right() - label.left() + 1, rowRect.height()), back);
    painter.restore();
}

void CLayerListCtrl::PaintIconItem(QPainter& painter, int row, const QRect& itemRect)
{
    const LayerListItem* item = Row(row);
    if (item == nullptr)
        return;
    const bool grey = item->m_hide == 1 && !item->m_current;
    // Hidden layers are greyed by the same rule as in the report view. The drop highlight is
    // passed separately, so the shared painter can show a group as the target of a drag.
    pane::ListIconPainter<CLayerListCtrl>::Paint(*this, painter, row, itemRect, row == m_dropHighlightRow, grey, item->HasValues());
}

void CLayerListCtrl::PaintDragMarker(QPainter& painter) const
{
    pane::ListInput<CLayerListCtrl>::PaintDragMarker(*this, painter);
}
