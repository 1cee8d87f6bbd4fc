/*
 * Shows a line-width table as a flat, single-selection list that paints its own rows. Row r stands
 * for width number r + 1, as index 0 is skipped. SetLineWidthTable keeps a pointer to the table,
 * and painting reads the widths through it each time, so the table must outlive its use here. The
 * item texts are a second copy of the widths, which RefreshRow renews after a change.
 */
#include "CLineWidthListCtrl.h"

#include "Cp932.h"
#include "DecimalNumberText.h"
#include "LineWidthFeature.h"
#include "LineWidthFeatureTable.h"
#include "OwnerDrawItems.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

/// Gives every row the one height of the owner-drawn rows.
class CLineWidthListCtrl::RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A font height of 14 gives rows of 18, one of 10 gives the minimum of 16.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), std::max(16, option.fontMetrics.height() + 4));
    }
};

CLineWidthListCtrl::CLineWidthListCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // The view does not take ownership of a delegate; the parent deletes it.
    setItemDelegate(new RowDelegate(this));
    header()->setStretchLastSection(true);
}

CLineWidthListCtrl::~CLineWidthListCtrl() = default;

QString CLineWidthListCtrl::RowText(int number, double width)
{
    return QStringLiteral("%1:%2").arg(number).arg(ToQString(FormatSignificant(width, 15)));
}

// Rebuilds all rows, so the selection is lost. A null table leaves the list empty.
int CLineWidthListCtrl::SetLineWidthTable(const LineWidthFeatureTable* table)
{
    clear();
    m_table = table;
    if (table == nullptr)
        return 1;
    QList<QTreeWidgetItem*> rows;
    for (int number = 1; number < table->GetLineWidthSize(); ++number)
        rows.append(new QTreeWidgetItem(QStringList(RowText(number, table->GetLineWidth(static_cast<short>(number))))));
    addTopLevelItems(rows);
    return 1;
}

void CLineWidthListCtrl::RefreshRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr || m_table == nullptr || row + 1 >= m_table->GetLineWidthSize())
        return;
    item->setText(0, RowText(row + 1, m_table->GetLineWidth(static_cast<short>(row + 1))));
    // Rows are painted from the table and not from the item text, so the repaint is requested
    // separately.
    viewport()->update();
}

int CLineWidthListCtrl::GetFirstSelectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    int first = -1;
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void CLineWidthListCtrl::DrawItem(QPainter& painter, const QRect& rowRect, int row, bool selected, bool focused) const
{
    if (m_table == nullptr || row < 0 || row + 1 >= m_table->GetLineWidthSize())
        return;
    const QPalette& colors = palette();
    OwnerDrawFlags flags;
    flags.selected = selected;
    // The row is filled in the highlight colour whenever it is selected, as the pickers fill it.
    flags.focused = selected;
    flags.disabled = !isEnabled();
    flags.drawFocusRect = false;
    flags.palette = &colors;
    const short number = static_cast<short>(row + 1);
    DrawLineWidthItem(painter, &font(), rowRect, number, m_table->GetLineWidthFeature(number), flags);
    if (focused && hasFocus()) {
        painter.save();
        painter.setPen(QPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height; shrinking
        // it keeps the line inside the row.
        painter.drawRect(rowRect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

// Does not call the base class, so no item text or branch is painted under the row.
void CLineWidthListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    DrawItem(*painter, option.rect, index.row(), selected, currentIndex().row() == index.row());
}
