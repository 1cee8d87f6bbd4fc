// Painting of the grid control.
#include "CGridColumn.h"
#include "CGridCtrl.h"
#include "CGridRow.h"
#include "GridBitmaps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Gives just the horizontal flag; the caller adds the vertical centring. Values other than 1 and 2
// fall back to left.
Qt::Alignment HeaderAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

// The fill of a selected row's header.
const QColor kSelectedRowHeader(62, 45, 17);

} // namespace

// Paints back to front: background, headers, cells, then the current cell's frame. The frame has
// to come last because it inverts the pixels already there, so anything painted afterwards would
// cover it. The save and restore pair keeps the clip, font and pens set on the way from reaching
// the caller.
void CGridCtrl::Paint(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, SystemColor(isEnabled() ? QPalette::Base : QPalette::Button));
    DrawHeaders(painter);
    DrawCells(painter);
    DrawCurrentCellFrame(painter);
    painter.restore();
}

// Paints both header bands, walking from the first scrolled-in column or row to the last visible
// one and adding up widths or heights as it goes. The record lookups are unchecked, so the visible
// range must stay inside m_columns and m_rows. The font set here stays on the painter for the
// captions and row numbers.
void CGridCtrl::DrawHeaders(QPainter& painter)
{
    const GridGeometry geometry = Geometry();
    const int clientWidth = geometry.clientWidth;
    const int clientHeight = geometry.clientHeight;
    const int headerHeight = m_columnHeaderHeight;
    const int rowHeaderWidth = m_rowHeaderWidth;
    const int x0 = geometry.X0();
    const int y0 = geometry.Y0();
    const bool enabled = isEnabled();
    const QColor face = SystemColor(QPalette::Button);
    const QColor shadow = SystemColor(QPalette::Dark);
    const QColor text = SystemColor(QPalette::Text);
    const QFont font = this->font();
    painter.setFont(font);

    // The extra pixel takes in the separator line: with a header height of 20 the fill covers y 0
    // to 20, and the line lies on y 20.
    if (m_columnHeaderShown)
        painter.fillRect(QRect(0, 0, clientWidth + 1, headerHeight + 1), face);
    if (m_rowHeaderShown)
        painter.fillRect(QRect(0, 0, rowHeaderWidth + 1, clientHeight + 1), face);

    if (m_columnHeaderShown) {
        if (m_rowHeaderShown) {
            painter.setPen(shadow);
            painter.drawLine(x0, 0, x0, headerHeight);
        }
        const QFontMetricsF metrics(font, painter.device());
        const int last = geometry.LastVisibleColumn();
        int x = x0;
        // When the last visible column lies before m_leftColumn, the loop draws nothing.
        for (int column = m_leftColumn; column <= last; ++column) {
            const CGridColumn& record = *m_columns[static_cast<size_t>(column)];
            const int width = record.GetWidth();
            const bool current = enabled && column == m_currentColumn;
            // A header looks pressed while a press is under way, the pressed state is on and this
            // is the column it began on.
            const bool pressed = m_headerPress && m_headerPressed && m_headerPressColumn == column;
            // The fill stops short of the lines on both sides. With x = 40 and a width of 60 it
            // covers 41 to 99; the column's own line is at 100, which is also the x of the next
            // column.
            painter.fillRect(QRect(x + 1, 0, width - 1, headerHeight),
                pressed ? shadow : current ? CurrentHeaderColor()
                                           : face);
            painter.setPen(current ? CurrentHeaderBorderColor() : shadow);
            painter.drawLine(x + width, 0, x + width, headerHeight);
            painter.drawLine(x + 1, headerHeight, x + width, headerHeight);

            // A negative mark means that no sort image is drawn; CaptionRect is told whether one
            // is, so that it can allow for it.
            const int mark = GridGeometry::SortMarkImage(record.GetSortMarkDirection(), record.GetSortMarkEmphasis());
            const QRect caption = GridGeometry::CaptionRect(x, width, headerHeight, mark >= 0);
            // Starting place of the mark when the column is too narrow for a caption.
            int markX = x + 3;
            if (caption.width() > 0) {
                const Qt::Alignment alignment = HeaderAlignment(record.GetAlignment());
                const QString shown = metrics.elidedText(record.GetCaption(), Qt::ElideRight, caption.width());
                painter.setPen(text);
                painter.drawText(caption, alignment | Qt::AlignVCenter | Qt::TextSingleLine, shown);
                // The advance is fractional, so it is rounded up, then held to the caption's width
                // so that the mark cannot move beyond the caption's right edge.
                const int measured = std::min(static_cast<int>(std::ceil(metrics.horizontalAdvance(shown))), caption.width());
                int left = caption.left();
                // drawText aligns the text itself and does not report where it began, so the start
                // is worked out again here to put the mark right behind the text. In a caption 50
                // wide with text measuring 33, centring shifts the start by (50 - 33) / 2 = 8, and
                // the mark begins 41 from the caption's left.
                if (alignment & Qt::AlignHCenter)
                    left += (caption.width() - measured) / 2;
                else if (alignment & Qt::AlignRight)
                    left += caption.width() - measured;
                markX = left + measured;
            }
            if (mark >= 0)
                painter.drawImage(QPoint(markX, (headerHeight - kGridBitmapSize) / 2), GridBitmapImage(IDB_GRID_SORTMARK, mark));
            x += width;
        }
    }

    if (m_rowHeaderShown) {
        if (m_columnHeaderShown) {
            painter.setPen(shadow);
            painter.drawLine(0, y0, rowHeaderWidth, y0);
        }
        const QColor highlightedText = SystemColor(QPalette::HighlightedText);
        // Rows follow the same scheme as columns: with y = 20 and a row height of 18 the fill
        // covers 21 to 37 and the line is drawn at 38.
        const int last = geometry.LastVisibleRow();
        int y = y0;
        for (int row = m_topRow; row <= last; ++row) {
            const CGridRow& record = *m_rows[static_cast<size_t>(row)];
            const bool selected = record.IsSelected() != FALSE;
            const bool current = enabled && row == m_currentRow;
            // Selection takes precedence over the current row in the fill, but the border colour
            // below still marks the current row.
            painter.fillRect(QRect(0, y + 1, rowHeaderWidth, m_rowHeight - 1),
                selected ? kSelectedRowHeader : current ? CurrentHeaderColor()
                                                        : face);
            if (record.GetShowNumber()) {
                painter.setPen(selected ? highlightedText : text);
                painter.drawText(QRect(2, y + 2, rowHeaderWidth - 4, m_rowHeight - 3),
                    Qt::AlignCenter | Qt::TextSingleLine, QString::number(row + 1));
            }
            painter.setPen(current ? CurrentHeaderBorderColor() : shadow);
            painter.drawLine(0, y + m_rowHeight, rowHeaderWidth, y + m_rowHeight);
            painter.drawLine(rowHeaderWidth, y + 1, rowHeaderWidth, y + m_rowHeight);
            y += m_rowHeight;
        }
    }
}

// Paints the visible cells row by row: selection fill first, then grid lines, then the content
// through the row's virtual DrawCell, so a row class can change how its cells look.
void CGridCtrl::DrawCells(QPainter& painter)
{
    const GridGeometry geometry = Geometry();
    const int x0 = geometry.X0();
    // Takes the header bands out of the drawing area so that cell content cannot run over them. A
    // row header 30 wide removes x 0 to 29; the separator at x 30 stays in the area.
    QRegion area(0, 0, geometry.clientWidth, geometry.clientHeight);
    if (m_rowHeaderShown)
        area -= QRegion(0, 0, m_rowHeaderWidth, geometry.clientHeight);
    if (m_columnHeaderShown)
        area -= QRegion(0, 0, geometry.clientWidth, m_columnHeaderHeight);
    painter.save();
    // Intersecting keeps the clip to the update rectangle set in Paint; replacing it would let
    // cells paint outside that rectangle.
    painter.setClipRegion(area, Qt::IntersectClip);

    const QColor shadow = SystemColor(QPalette::Dark);
    const QColor selectedFill = SelectedRowColor();
    const QBrush textBrush(SystemColor(QPalette::Text));
    const QFont font = this->font();
    const int lastRow = geometry.LastVisibleRow();
    const int lastColumn = geometry.LastVisibleColumn();
    for (int row = m_topRow; row <= lastRow; ++row) {
        CGridRow& record = *m_rows[static_cast<size_t>(row)];
        const QRect rowRect = geometry.RowRect(row);
        // Left plus width is the position of the closing grid line. QRect::right() would give one
        // pixel less.
        const int right = rowRect.left() + rowRect.width();
        const int top = rowRect.top();
        // Filled before the cells, so a cell that is not editable covers the selection colour with
        // its own grey.
        if (record.IsSelected())
            painter.fillRect(QRect(x0 + 1, top + 1, right - (x0 + 1), m_rowHeight - 1), selectedFill);
        if (m_gridLines) {
            painter.setPen(shadow);
            painter.drawLine(x0 + 1, top + m_rowHeight, right, top + m_rowHeight);
        }
        for (int column = m_leftColumn; column <= lastColumn; ++column) {
            const QRect cell = geometry.CellRect(row, column);
            if (m_gridLines) {
                const int edge = cell.left() + cell.width();
                // Set again for each cell because DrawCell can leave its text pen on the painter.
                painter.setPen(shadow);
                painter.drawLine(edge, top + 1, edge, top + m_rowHeight);
            }
            record.DrawCell(painter, row, column, *m_columns[static_cast<size_t>(column)], QRectF(cell), font, textBrush);
        }
    }
    painter.restore();
}

// Marks the current cell by inverting the pixels along its outline. Nothing is drawn in a disabled
// grid, for a cell scrolled off above or to the left, or for an index past the last row or column.
// A cell beyond the right or bottom edge passes these tests and is cut off by the clip.
void CGridCtrl::DrawCurrentCellFrame(QPainter& painter)
{
    if (!isEnabled() || m_currentRow < m_topRow || m_currentColumn < m_leftColumn ||
        m_currentRow >= GetRowCount() || m_currentColumn >= GetColumnCount())
        return;
    const GridGeometry geometry = Geometry();
    QRegion area(0, 0, geometry.clientWidth, geometry.clientHeight);
    if (m_rowHeaderShown)
        area -= QRegion(0, 0, m_rowHeaderWidth, geometry.clientHeight);
    if (m_columnHeaderShown)
        area -= QRegion(0, 0, geometry.clientWidth, m_columnHeaderHeight);
    painter.save();
    painter.setClipRegion(area, Qt::IntersectClip);
    // Without antialiasing each pixel is either inverted or left alone, with no blended edge.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Inverts what is already painted, so the pen's colour has no effect and the frame shows on
    // light and dark fills. Drawing it twice would cancel it out.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // Three pixels centred on the outline reach one pixel to either side of it; the miter join
    // keeps the corners square.
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(geometry.CellRect(m_currentRow, m_currentColumn)));
    painter.restore();
}
