/*
 * Lays out a range of colour numbers as square cells, paints them through a cached pixmap and
 * turns clicks and arrow keys into a selected number. Initialize must come first, because it
 * supplies the table, the range and the cells that painting, hit testing and key handling share.
 * Changes of the selection or the active state go through Redraw, which drops the pixmap so that
 * paintEvent rebuilds it. A separate path follows the mouse: a move over a new swatch starts a
 * timer, and its timeout shows the tip.
 */
#include "CColorPaletteWnd.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Tips come up quickly and stay until the mouse leaves their swatch.
constexpr int kTipDelay = 100;
constexpr int kTipShowTime = 0x7FFF;

void FrameRect(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is shrunk
    // to keep the frame inside: an 18-pixel cell is framed on pixels 0 to 17.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

CColorPaletteWnd::CColorPaletteWnd(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTipDelay);
    connect(&m_tipTimer, &QTimer::timeout, this, &CColorPaletteWnd::ShowTip);
}

CColorPaletteWnd::~CColorPaletteWnd() = default;

int CColorPaletteWnd::Initialize(const ColorFeatureTable* table, int first, int last, int countPerLine, BOOL rowMajor)
{
    // BuildCells divides by the count, so a bad one is refused before any member changes and the
    // old layout stays in use.
    if (countPerLine < 1)
        return 0;
    m_colorTable = table;
    m_firstColorNo = first;
    m_lastColorNo = last;
    m_countPerLine = countPerLine;
    m_rowMajor = rowMajor;
    m_selectedColorNo = first;
    BuildCells();
    updateGeometry();
    Redraw();
    return 1;
}

void CColorPaletteWnd::BuildCells()
{
    m_cells.clear();
    if (m_lastColorNo < m_firstColorNo)
        return;
    // Only the numbers of the range get cells, also when the last line is not full.
    m_cells.reserve(static_cast<size_t>(m_lastColorNo - m_firstColorNo + 1));
    for (int colorNo = m_firstColorNo; colorNo <= m_lastColorNo; ++colorNo) {
        const int offset = colorNo - m_firstColorNo;
        const int line = offset / m_countPerLine;
        const int place = offset % m_countPerLine;
        const QPoint corner = m_rowMajor ? QPoint(place * kCellSize, line * kCellSize)
                                         : QPoint(line * kCellSize, place * kCellSize);
        m_cells.emplace_back(QRect(corner, QSize(kCellSize, kCellSize)), colorNo);
    }
}

void CColorPaletteWnd::SetSelectedIndex(int colorNo)
{
    // The number is not checked against the range and no signal is sent; a number without a cell
    // simply shows no selection.
    m_selectedColorNo = colorNo;
    Redraw();
}

void CColorPaletteWnd::SetActive(BOOL active)
{
    m_active = active;
    Redraw();
}

void CColorPaletteWnd::Redraw()
{
    // A null picture is the mark for paintEvent to draw the cells anew; a hidden palette does so
    // at its next paint.
    m_picture = QPixmap();
    if (isVisible())
        repaint();
}

QSize CColorPaletteWnd::sizeHint() const
{
    QRect bounds;
    for (const CColorPaletteCell& cell : m_cells)
        bounds |= cell.GetRect();
    // QRect::right() and bottom() name the last pixel inside, hence the added 1. Without cells the
    // hint is a single cell.
    return bounds.isEmpty() ? QSize(kCellSize, kCellSize) : QSize(bounds.right() + 1, bounds.bottom() + 1);
}

const CColorPaletteCell* CColorPaletteWnd::CellAt(const QPoint& point) const
{
    for (const CColorPaletteCell& cell : m_cells)
        if (cell.GetRect().contains(point))
            return &cell;
    return nullptr;
}

bool CColorPaletteWnd::HasColor(int colorNo) const
{
    // The range given to Initialize may reach past the table, so table lookups are preceded by
    // this test.
    return m_colorTable != nullptr && colorNo >= 0 && colorNo < m_colorTable->GetColorSize();
}

QString CColorPaletteWnd::GetTipText(int colorNo) const
{
    if (!HasColor(colorNo))
        return QString();
    BYTE red = 0, green = 0, blue = 0;
    CString name;
    m_colorTable->GetColor(static_cast<short>(colorNo), red, green, blue, name);
    const QString rgb = QStringLiteral("(R: %1, G: %2, B: %3)").arg(red).arg(green).arg(blue);
    if (colorNo > 16)
        return QStringLiteral("%1: %2").arg(colorNo).arg(rgb);
    // Passing both strings in one arg call replaces them in a single pass, so a percent sign in
    // the name is not taken for a place marker.
    return QStringLiteral("%1: %2\n%3").arg(colorNo).arg(ToQString(name), rgb);
}

const CColorPaletteCell* CColorPaletteWnd::TipCellAt(const QPoint& point) const
{
    const CColorPaletteCell* cell = CellAt(point);
    // The 3-pixel margin leaves a 12-pixel swatch, pixels 3 to 14 of a cell; the gaps between
    // swatches have no tip.
    if (cell == nullptr || !HasColor(cell->GetColorNo()) || !cell->GetRect().adjusted(3, 3, -3, -3).contains(point))
        return nullptr;
    return cell;
}

BOOL CColorPaletteWnd::GetTipAt(const QPoint& point, QString& text, QRect& rect) const
{
    const CColorPaletteCell* cell = TipCellAt(point);
    if (cell == nullptr)
        return FALSE;
    text = GetTipText(cell->GetColorNo());
    rect = cell->GetRect().adjusted(3, 3, -3, -3);
    return TRUE;
}

bool CColorPaletteWnd::event(QEvent* event)
{
    // The palette's own timer brings its tips up.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

void CColorPaletteWnd::ShowTip()
{
    QString text;
    QRect rect;
    // The mouse may have left during the delay, so its presence and the swatch are checked again.
    // Given the rectangle, Qt hides the tip once the mouse leaves it.
    if (underMouse() && GetTipAt(m_tipPoint, text, rect))
        QToolTip::showText(mapToGlobal(m_tipPoint), text, this, rect, kTipShowTime);
}

void CColorPaletteWnd::HideTip()
{
    m_tipTimer.stop();
    m_tipColorNo = -1;
    QToolTip::hideText();
}

void CColorPaletteWnd::mouseMoveEvent(QMouseEvent* event)
{
    m_tipPoint = event->position().toPoint();
    const CColorPaletteCell* cell = TipCellAt(m_tipPoint);
    const int colorNo = cell != nullptr ? cell->GetColorNo() : -1;
    // Moves within one swatch neither restart the timer nor hide the tip. HideTip resets the
    // remembered number to -1, so the new one is stored after it.
    if (colorNo != m_tipColorNo) {
        HideTip();
        m_tipColorNo = colorNo;
        if (colorNo != -1)
            m_tipTimer.start();
    }
    QWidget::mouseMoveEvent(event);
}

void CColorPaletteWnd::leaveEvent(QEvent* event)
{
    HideTip();
    QWidget::leaveEvent(event);
}

void CColorPaletteWnd::DrawCell(QPainter& painter, const CColorPaletteCell& cell) const
{
    const QRect& rect = cell.GetRect();
    const QColor light = palette().color(QPalette::Midlight);
    if (m_active && cell.GetColorNo() == m_selectedColorNo) {
        painter.fillRect(rect, Qt::white);
        FrameRect(painter, rect, palette().color(QPalette::Highlight));
    } else {
        painter.fillRect(rect, light);
    }
    // A cell whose number the table lacks keeps its background but gets no swatch.
    if (!HasColor(cell.GetColorNo()))
        return;
    const QRect swatch = rect.adjusted(3, 3, -3, -3);
    FrameRect(painter, swatch, palette().color(QPalette::Dark));
    const COLORREF colour = m_colorTable->GetColorRef(static_cast<short>(cell.GetColorNo()));
    painter.fillRect(swatch.adjusted(1, 1, -1, -1), QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

void CColorPaletteWnd::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The pixmap is allocated in device pixels but compared in logical ones: at ratio 2 a 100 by
    // 50 widget has a 200 by 100 pixmap that still counts as 100 by 50.
    if (m_picture.isNull() || m_picture.deviceIndependentSize().toSize() != size()) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(palette().color(QPalette::Midlight));
        if (m_colorTable != nullptr) {
            QPainter cells(&m_picture);
            for (const CColorPaletteCell& cell : m_cells)
                DrawCell(cells, cell);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void CColorPaletteWnd::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    HideTip();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click beside the cells keeps the selection but still takes the focus. If the focus is new,
    // focusInEvent sends PaletteNotify as well.
    if (const CColorPaletteCell* cell = CellAt(event->position().toPoint())) {
        m_selectedColorNo = cell->GetColorNo();
        emit PaletteNotify();
    }
    setFocus(Qt::MouseFocusReason);
    Redraw();
    event->accept();
}

void CColorPaletteWnd::keyPressEvent(QKeyEvent* event)
{
    // Along a line the numbers go one by one; across lines by a whole line.
    const int along = 1;
    // In rows of 16, Down leads from 5 to 21 and Right from the end of a row to the start of the
    // next; in columns the two pairs of keys swap roles.
    const int across = m_countPerLine;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = m_rowMajor ? -along : -across;
        break;
    case Qt::Key_Right:
        step = m_rowMajor ? along : across;
        break;
    case Qt::Key_Up:
        step = m_rowMajor ? -across : -along;
        break;
    case Qt::Key_Down:
        step = m_rowMajor ? across : along;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const int next = m_selectedColorNo + step;
    if (next < m_firstColorNo || next > m_lastColorNo) {
        // A step out of the range leaves the selection alone and lets the key go on to the parent
        // widget.
        event->ignore();
        return;
    }
    SetSelectedIndex(next);
    emit PaletteNotify();
    event->accept();
}

void CColorPaletteWnd::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Redraw();
    emit PaletteNotify();
}

void CColorPaletteWnd::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Redraw();
    emit PaletteNotify();
}

void CColorPaletteWnd::changeEvent(QEvent* event)
{
    // The cached picture holds colours of the widget's palette, so it is dropped before the base
    // class asks for a repaint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        m_picture = QPixmap();
    QWidget::changeEvent(event);
}
