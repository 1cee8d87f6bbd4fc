/*
 * Shows the line types of a table as rows of a flat tree widget, each with a drawn sample in
 * column 0 and the pitches of its segments in the columns after it. Row r stands for table entry r
 * + 1, as entry 0 is left out. SetLineTypeTable matches the items to the table, but painting goes
 * from drawRow to DrawItem, which reads the table itself. The table is kept as a pointer, so it
 * must outlive its use here or be replaced through SetLineTypeTable.
 */
#include "CLineTypeListCtrl.h"

#include "Cp932.h"
#include "DecimalNumberText.h"
#include "LineTypeFeature.h"
#include "LineTypeFeatureTable.h"
#include "OwnerDrawItems.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

/// Gives every row the one height of the owner-drawn rows.
class CLineTypeListCtrl::RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Four pixels more than the font height, but at least 16: a font height of 15 gives 19,
        // one of 10 gives 16.
        return QSize(option.rect.width(), std::max(16, option.fontMetrics.height() + 4));
    }
};

CLineTypeListCtrl::CLineTypeListCtrl(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view measure one row for all, which holds because RowDelegate's height does not
    // depend on the row.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setItemDelegate(new RowDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

CLineTypeListCtrl::~CLineTypeListCtrl() = default;

// Reuses the rows already there: a table of size 6 needs 5 rows, so with 3 present those are
// renamed where needed and 2 are added. A null table or one with only entry 0 empties the list.
int CLineTypeListCtrl::SetLineTypeTable(const LineTypeFeatureTable* table)
{
    const QSignalBlocker blocker(this);
    m_table = table;
    const int count = table ? std::max(0, table->GetLineTypeSize() - 1) : 0;
    const int kept = std::min(count, topLevelItemCount());
    for (int row = 0; row < kept; ++row) {
        const QString name = ToQString(table->GetAt(row + 1)->GetLineTypeName());
        QTreeWidgetItem* item = topLevelItem(row);
        if (item->text(0) != name)
            item->setText(0, name);
    }
    if (count > kept) {
        QList<QTreeWidgetItem*> added;
        added.reserve(count - kept);
        for (int row = kept; row < count; ++row)
            added.append(new QTreeWidgetItem(QStringList(ToQString(table->GetAt(row + 1)->GetLineTypeName()))));
        addTopLevelItems(added);
    }
    // Goes from the end so the rows still to be removed keep their index. takeTopLevelItem hands
    // the item over, so it is deleted here.
    for (int row = topLevelItemCount() - 1; row >= count; --row)
        delete takeTopLevelItem(row);
    // Needed even when no name changed, since samples and pitches are painted from the table and
    // not from the items.
    viewport()->update();
    return 1;
}

// Null without a table or for a row outside it: with table size 6, row 4 gives entry 5 and row 5
// gives null.
const LineTypeFeature* CLineTypeListCtrl::GetEntry(int row) const
{
    if (m_table == nullptr || row < 0 || row + 1 >= m_table->GetLineTypeSize())
        return nullptr;
    return m_table->GetAt(row + 1);
}

int CLineTypeListCtrl::GetFirstSelectedRow() const
{
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    int first = -1;
    // Takes the smallest row, as the selection model promises no order; -1 stays when nothing is
    // selected.
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// Selects without the widget's own signals, so listeners are not told of a choice made in code. A
// row that does not exist clears the selection.
void CLineTypeListCtrl::SelectRow(int row)
{
    const QSignalBlocker blocker(this);
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) {
        clearSelection();
        return;
    }
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item);
    viewport()->update();
}

QString CLineTypeListCtrl::PitchText(const LineTypeFeature* entry, int column)
{
    if (entry == nullptr || column < 1)
        return QString();
    CArray<double, double> pitches;
    // Column 1 shows pitches[0], so a type with 4 segments fills columns 1 to 4 and leaves column
    // 5 blank.
    if (entry->GetLineTypeSegment(pitches) < column)
        return QString();
    return ToQString(FormatSignificant(pitches[column - 1], 15)) + QLatin1Char('d');
}

void CLineTypeListCtrl::DrawItem(QPainter& painter, const QRect& rowRect, int row, bool selected, bool focused) const
{
    const QPalette& colors = palette();
    const bool disabled = !isEnabled();
    painter.save();
    painter.fillRect(rowRect, colors.color(selected ? QPalette::Highlight : QPalette::Base));
    const QColor text = colors.color(selected ? QPalette::HighlightedText : (disabled ? QPalette::PlaceholderText : QPalette::Text));
    const QColor shadow = colors.color(QPalette::Dark);
    const LineTypeFeature* entry = GetEntry(row);
    const QHeaderView* head = header();
    for (int column = 0; column < columnCount(); ++column) {
        const int left = head->sectionViewportPosition(column);
        const QRect cell(left, rowRect.top(), head->sectionSize(column), rowRect.height());
        if (column == 0) {
            OwnerDrawFlags flags;
            flags.selected = selected;
            flags.focused = selected;
            flags.disabled = disabled;
            // The whole row was filled above, selection colour included, so the sample must not
            // paint its own background.
            flags.fillBackground = false;
            flags.palette = &colors;
            if (entry != nullptr)
                DrawLineTypeItem(painter, &font(), cell.adjusted(2, 0, -2, 0), entry->GetLineTypeNo(), entry, flags);
        } else {
            const QString pitch = PitchText(entry, column);
            if (!pitch.isEmpty()) {
                painter.setPen(text);
                // The text ends 6 pixels before the cell's right edge, clear of the separator
                // drawn 2 pixels before it.
                painter.drawText(cell.adjusted(2, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                    pitch);
            }
        }
        painter.setPen(shadow);
        painter.drawLine(cell.right() - 2, cell.top(), cell.right() - 2, cell.bottom());
    }
    if (focused && hasFocus()) {
        painter.setPen(QPen(text, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // One pixel smaller each way, because drawRect with a 1 pixel pen reaches one pixel beyond
        // the given width and height.
        painter.drawRect(rowRect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

// Does not call the base class, so the delegate paints nothing and serves only for the row height.
void CLineTypeListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    DrawItem(*painter, option.rect, index.row(), selected, currentIndex().row() == index.row());
}
