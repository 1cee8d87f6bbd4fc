/*
 * Lays out, places, draws and runs the colour picker's two palette windows. The layout functions
 * give rectangles in content coordinates, which start inside the window's frame; painting and
 * hit-testing both use them, so what is drawn and what is clicked agree. The main palette gets the
 * mouse and the keys and passes positions that lie in the extra palette on to it by global
 * position. The setters have to come before Create, which reads the layer-button flag and the
 * current number. Both windows keep a pixmap of the resting state and paint the hot item over it.
 * Choices and cancels alike finish in End, which emits ended() once, so a palette object serves
 * for one opening.
 */
#include "CSelectColorWnd.h"

#include "ColorFeatureTable.h"
#include "Cp932.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <qdrawutil.h>

namespace {

constexpr int kCell = 18;
constexpr int kColumns = 8;
constexpr int kStandardColors = 16;
constexpr int kFirstExtraColor = 17;
constexpr int kLastExtraColor = 256;
// Tips come up quickly and stay while the mouse rests on their cell.
constexpr int kTipDelay = 100;
// In milliseconds, so about 33 seconds; the cell rectangle given to QToolTip takes the tip away
// sooner when the mouse leaves it.
constexpr int kTipShowTime = 0x7FFF;

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Right and bottom are exclusive: Ltrb(2, 2, 150, 26) is 148 wide and 24 high. QRect::right()
// would give 149 here, which is why the code in this file adds x and width instead.
QRect Ltrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// Gives an invalid QColor for a number outside the table or without a table; DrawItem then draws
// no swatch. The range is checked before the number is narrowed to short.
QColor ColorOf(const ColorFeatureTable* table, int colorNo)
{
    if (table == nullptr || colorNo < 0 || colorNo >= table->GetColorSize())
        return QColor();
    const COLORREF color = table->GetColorRef(static_cast<short>(colorNo));
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// An 8 × 8 brush of alternating face and highlight pixels: the look of the current colour.
QBrush CheckerBrush(const QPalette& colors)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, ((x + y) % 2 == 0 ? colors.color(QPalette::Button) : colors.color(QPalette::Light)).rgb());
    return QBrush(pattern);
}

enum FrameLook { FrameFlat, FrameSunken, FrameRaised };

// Draws a one-pixel bevel lit from the top left. The bottom and right lines come last and so own
// the two corners they share with the other lines.
void Frame(QPainter& painter, const QRect& rect, FrameLook look, const QPalette& colors)
{
    if (look == FrameFlat)
        return;
    const QColor shadow = colors.color(QPalette::Dark);
    const QColor light = colors.color(QPalette::Light);
    const QColor topLeft = look == FrameSunken ? shadow : light;
    const QColor bottomRight = look == FrameSunken ? light : shadow;
    // QRect's corners are inclusive already, so this takes one pixel more: a cell at x 2 and 18
    // wide gets its right line at x 18, and column 19 stays as a gap to the next cell.
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// One cell or button: its background and frame by state, then a centred text or a swatch.
struct ItemLook {
    bool current = false;
    bool hot = false;
    // Has an effect only together with hot, and only on an item that is not current.
    bool pressed = false;
    bool sunken = false; // the bottom button while the extra palette is open
};

// Paints the whole item, background included, so the hot look can go straight over the resting
// one. Text wins over the swatch: buttons pass a text and an invalid colour, cells an empty text
// and their colour.
void DrawItem(QPainter& painter, const QRect& rect, const ItemLook& look, const QString& text, const QColor& swatch,
    const QPalette& colors)
{
    painter.save();
    FrameLook frame = FrameFlat;
    // The current item is sunken in any state; being hot only swaps its checker for the plain
    // face.
    if (look.current) {
        if (look.hot)
            painter.fillRect(rect, colors.color(QPalette::Button));
        else
            painter.fillRect(rect, CheckerBrush(colors));
        frame = FrameSunken;
    } else {
        painter.fillRect(rect, colors.color(QPalette::Button));
        if (look.sunken || (look.hot && look.pressed))
            frame = FrameSunken;
        else if (look.hot)
            frame = FrameRaised;
    }
    Frame(painter, rect, frame, colors);
    if (!text.isEmpty()) {
        painter.setPen(colors.color(QPalette::ButtonText));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    } else if (swatch.isValid()) {
        // In an 18-pixel cell the swatch area is 12 × 12. The outline is passed one pixel smaller
        // because drawRect with a one-pixel pen covers width + 1, and the colour fills the 10 × 10
        // inside it.
        const QRect framed = rect.adjusted(3, 3, -3, -3);
        painter.setPen(colors.color(QPalette::Dark));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(framed.adjusted(0, 0, -1, -1));
        painter.fillRect(framed.adjusted(1, 1, -1, -1), swatch);
    }
    painter.restore();
}

// A 2-pixel etched line under an area: shadow above, highlight below.
void EtchedLine(QPainter& painter, const QRect& area, const QPalette& colors)
{
    // Below the layer button, which ends at 26, the two lines fall on y 28 and 29, clear of the
    // grid that starts at 31.
    const int y = area.y() + area.height() + 2;
    const int width = area.width() - 2;
    painter.fillRect(QRect(area.x(), y, width, 1), colors.color(QPalette::Dark));
    painter.fillRect(QRect(area.x(), y + 1, width, 1), colors.color(QPalette::Light));
}

void DrawDialogFrame(QPainter& painter, const QRect& rect, const QPalette& colors)
{
    painter.fillRect(rect, colors.color(QPalette::Button));
    qDrawWinPanel(&painter, rect, colors, false);
}

// Falls back from the widget's screen to the primary one, then to a large square at the origin, so
// that placement has an area to compare with even when there is no screen.
QRect WorkAreaOf(const QWidget* widget)
{
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

} // namespace

SelectColorWndLayout LayoutSelectColorWnd(bool showLayerButton)
{
    SelectColorWndLayout layout;
    const int rows = kStandardColors / kColumns;
    layout.hasLayerButton = showLayerButton;
    // 62 is the grid's top 31, a gap of 5, the bottom button's 24 and a margin of 2; without the
    // layer button the top is 2, which gives 33. A change to the offsets below has to be carried
    // into these sums.
    layout.clientHeight = rows * kCell + (showLayerButton ? 62 : 33);
    if (showLayerButton)
        layout.layerButton = Ltrb(2, 2, 150, 26);
    const int gridTop = showLayerButton ? 31 : 2;
    // The grid is wider than its cells: eight columns end at x 146, the grid at 156. A point in
    // between is in the grid but in no cell, which matters when the mouse button is released
    // there.
    layout.grid = Ltrb(2, gridTop, 156, gridTop + rows * kCell);
    for (int colorNo = 1; colorNo <= kStandardColors; ++colorNo) {
        const int index = colorNo - 1;
        // The product is (index % 8) * 18: colour 11 has index 10, column 2 and row 1, so its cell
        // starts at x 38 and 18 below the grid's top.
        layout.cells.push_back({QRect(2 + index % kColumns * kCell, gridTop + index / kColumns * kCell, kCell, kCell), colorNo});
    }
    const int gridBottom = layout.grid.y() + layout.grid.height();
    layout.bottomButton = Ltrb(2, gridBottom + 5, 150, gridBottom + 29);
    return layout;
}

std::vector<SelectColorCell> LayoutSelectExtraColorCells()
{
    std::vector<SelectColorCell> cells;
    cells.reserve(kLastExtraColor - kFirstExtraColor + 1);
    for (int colorNo = kFirstExtraColor; colorNo <= kLastExtraColor; ++colorNo) {
        // Columns fill first: colour 45 has index 28, column 2 and row 8, so it starts at (38,
        // 146). The last colour, 256, ends at (434, 182), inside the 442 × 190 content.
        const int index = colorNo - kFirstExtraColor;
        const int column = index / CSelectExtraColorWnd::kRows;
        const int row = index % CSelectExtraColorWnd::kRows;
        cells.push_back({QRect(2 + column * kCell, 2 + row * kCell, kCell, kCell), colorNo});
    }
    return cells;
}

QRect PlaceSelectColorWnd(const QRect& comboRect, int clientHeight, const QRect& workArea)
{
    const int comboRight = comboRect.x() + comboRect.width();
    const int comboBottom = comboRect.y() + comboRect.height();
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    int left = comboRect.x();
    // With a combo box at x 1800, 100 wide, and a work area ending at 1920, 1800 + 158 passes the
    // edge, so the palette starts at 1900 - 158 = 1742. A combo box at least as wide as the
    // palette is never realigned.
    if (comboRect.width() < CSelectColorWnd::kWidth && workRight < left + CSelectColorWnd::kWidth)
        left = comboRight - CSelectColorWnd::kWidth;
    int top = comboBottom;
    // The frame is counted in the new top so that the window ends where the combo box begins: for
    // a combo box at y 1000 and a content of 98, the top is 896 and the window is 104 high.
    if (comboRect.height() < clientHeight && workBottom < comboBottom + clientHeight)
        top = comboRect.y() - clientHeight - 2 * CSelectColorWnd::kFrame;
    return QRect(left, top, CSelectColorWnd::kWidth, clientHeight + 2 * CSelectColorWnd::kFrame);
}

// Both tests compare the content size with the work area, while the moved position subtracts the
// full window size, 448 × 196, so that the window's edge meets the palette's.
QRect PlaceSelectExtraColorWnd(const QRect& paletteRect, const QRect& workArea)
{
    constexpr int width = CSelectExtraColorWnd::kClientWidth + 2 * CSelectColorWnd::kFrame;
    constexpr int height = CSelectExtraColorWnd::kClientHeight + 2 * CSelectColorWnd::kFrame;
    const int paletteRight = paletteRect.x() + paletteRect.width();
    const int paletteBottom = paletteRect.y() + paletteRect.height();
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    int left = paletteRect.x();
    if (paletteRect.width() < CSelectExtraColorWnd::kClientWidth && workRight < left + CSelectExtraColorWnd::kClientWidth)
        left = paletteRight - width;
    int top = paletteBottom;
    if (paletteRect.height() < CSelectExtraColorWnd::kClientHeight
        && workBottom < paletteBottom + CSelectExtraColorWnd::kClientHeight)
        top = paletteRect.y() - height;
    return QRect(left, top, width, height);
}

QString SelectColorTipText(const ColorFeatureTable* table, int colorNo, bool showNumber, bool showName)
{
    if (table == nullptr || colorNo < 0 || colorNo >= table->GetColorSize())
        return QString();
    BYTE red = 0, green = 0, blue = 0;
    CString name;
    table->GetColor(static_cast<short>(colorNo), red, green, blue, name);
    const QString rgb = QStringLiteral("(R: %1, G: %2, B: %3)").arg(red).arg(green).arg(blue);
    // The name goes in last and the RGB part is appended afterwards, so a percent sign in a name
    // is not taken for a place marker.
    if (showNumber && showName)
        return QStringLiteral("%1: %2\n").arg(colorNo).arg(ToQString(name)) + rgb;
    if (showNumber)
        return QStringLiteral("%1: ").arg(colorNo) + rgb;
    if (showName)
        return ToQString(name) + rgb;
    return rgb;
}

// The extra palette.

CSelectExtraColorWnd::CSelectExtraColorWnd(CSelectColorWnd* palette)
    : QWidget(palette, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_palette(palette)
{
    // Showing this window must not take the activation from the window that has the focus; the
    // main palette goes on receiving the input.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (palette != nullptr)
        setFont(palette->font());
    m_columns = (kLastExtraColor - kFirstExtraColor + 1) / kRows;
    if ((kLastExtraColor - kFirstExtraColor + 1) % kRows != 0)
        ++m_columns;
    m_cells = LayoutSelectExtraColorCells();
    setFixedSize(kClientWidth + 2 * CSelectColorWnd::kFrame, kClientHeight + 2 * CSelectColorWnd::kFrame);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTipDelay);
    connect(&m_tipTimer, &QTimer::timeout, this, &CSelectExtraColorWnd::ShowTip);
}

CSelectExtraColorWnd::~CSelectExtraColorWnd() = default;

// Hot equal to current means that nothing is highlighted. The picture has the current cell drawn
// into it, so it is dropped and the next paint builds it again.
void CSelectExtraColorWnd::SetCurrentColorNo(int colorNo)
{
    m_currentColorNo = colorNo;
    m_hotColorNo = colorNo;
    m_picture = QPixmap();
    update();
}

// Takes window coordinates and removes the frame itself. The pointer goes into m_cells, which is
// filled once in the constructor, so it holds as long as the window does. Margins give null.
const SelectColorCell* CSelectExtraColorWnd::CellAt(const QPoint& point) const
{
    const QPoint content = point - CSelectColorWnd::ContentOrigin();
    for (const SelectColorCell& cell : m_cells)
        if (cell.rect.contains(content))
            return &cell;
    return nullptr;
}

void CSelectExtraColorWnd::Track(const QPoint& point)
{
    // The main palette passes (-1, -1) when the mouse is elsewhere; that fails the test and puts
    // the hot number back to the current one.
    const SelectColorCell* cell = rect().contains(point) ? CellAt(point) : nullptr;
    const int hot = cell != nullptr ? cell->colorNo : m_currentColorNo;
    if (hot != m_hotColorNo) {
        m_hotColorNo = hot;
        update();
    }
    if (cell != nullptr) {
        m_tipPoint = point;
        // Starting a running timer again restarts it, so the tip comes only after the mouse has
        // rested for the whole delay.
        m_tipTimer.start();
    } else {
        m_tipTimer.stop();
    }
}

QString CSelectExtraColorWnd::GetTipText(int colorNo) const
{
    return SelectColorTipText(m_colorTable, colorNo, m_showNumber, false);
}

void CSelectExtraColorWnd::ShowTip()
{
    // The cell is looked up again and the visibility checked, because the window can be hidden
    // between the last move and the timeout.
    const SelectColorCell* cell = CellAt(m_tipPoint);
    if (cell == nullptr || !isVisible())
        return;
    QToolTip::showText(mapToGlobal(m_tipPoint), GetTipText(cell->colorNo), this,
        cell->rect.translated(CSelectColorWnd::ContentOrigin()), kTipShowTime);
}

void CSelectExtraColorWnd::paintEvent(QPaintEvent*)
{
    const QPalette& colors = palette();
    // A null pixmap has size 0 × 0, so resetting m_picture is enough to force a rebuild here.
    if (m_picture.size() != size()) {
        m_picture = QPixmap(size());
        QPainter picture(&m_picture);
        DrawDialogFrame(picture, rect(), colors);
        picture.translate(CSelectColorWnd::ContentOrigin());
        for (const SelectColorCell& cell : m_cells) {
            ItemLook look;
            look.current = cell.colorNo == m_currentColorNo;
            DrawItem(picture, cell.rect, look, QString(), ColorOf(m_colorTable, cell.colorNo), colors);
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    // The current cell is in the picture already; this palette gives it no separate hot look,
    // unlike the main one.
    if (m_hotColorNo == m_currentColorNo)
        return;
    painter.translate(CSelectColorWnd::ContentOrigin());
    for (const SelectColorCell& cell : m_cells) {
        if (cell.colorNo != m_hotColorNo)
            continue;
        ItemLook look;
        look.hot = true;
        DrawItem(painter, cell.rect, look, QString(), ColorOf(m_colorTable, cell.colorNo), colors);
    }
}

// The main palette.

CSelectColorWnd::CSelectColorWnd(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
{
    // The focus stays in the combo box; the popup grab brings the mouse and the keys here.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // A click outside that closes the palette does not reach the window under it.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking, moves would arrive only while a button is held, and neither the highlight
    // nor the tips would follow the mouse.
    setMouseTracking(true);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(kTipDelay);
    connect(&m_tipTimer, &QTimer::timeout, this, &CSelectColorWnd::ShowTip);
    // Leaving the application cancels the table-colour form only; in the other-colour form the
    // state change by itself ends nothing. With this as context object, the connection goes away
    // with the palette.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && !m_otherColorMode && isVisible())
            Cancel();
    });
}

CSelectColorWnd::~CSelectColorWnd() = default;

// The layout has to come first, since its height decides the placement. The work area is kept for
// the extra palette, which is placed later.
BOOL CSelectColorWnd::Create(const QRect& comboRect, const QRect& workArea)
{
    if (m_ended)
        return FALSE;
    m_layout = LayoutSelectColorWnd(m_showLayerButton);
    m_workArea = workArea;
    m_hotColorNo = m_currentColorNo;
    const QRect placed = PlaceSelectColorWnd(comboRect, m_layout.clientHeight, workArea);
    setFixedSize(placed.size());
    move(placed.topLeft());
    m_picture = QPixmap();
    show();
    return TRUE;
}

void CSelectColorWnd::Choose(int colorNo)
{
    End(colorNo, true);
}

void CSelectColorWnd::Cancel()
{
    // The current number goes along unchanged; receivers tell a cancel from a choice by the flag,
    // not by the number.
    End(m_currentColorNo, false);
}

void CSelectColorWnd::End(int colorNo, bool chosen)
{
    if (m_ended)
        return;
    // Set before hide(), whose hideEvent would otherwise call Cancel and emit a second ended().
    m_ended = true;
    m_tipTimer.stop();
    QToolTip::hideText();
    if (m_extraWnd != nullptr)
        m_extraWnd->hide();
    hide();
    // Emitted after both windows are hidden. A slot must not delete the palette directly, because
    // m_autoDelete is read next; deleteLater waits as End usually runs inside one of the palette's
    // own event handlers.
    emit ended(colorNo, chosen);
    if (m_autoDelete)
        deleteLater();
}

void CSelectColorWnd::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed from outside (another window took the mouse, the program was left): a cancel.
    if (!m_ended)
        Cancel();
}

QString CSelectColorWnd::GetTipText(int colorNo) const
{
    return SelectColorTipText(m_colorTable, colorNo, m_showNumber, m_showName);
}

void CSelectColorWnd::OpenExtraWnd()
{
    // Made and placed on the first click only, as a child that goes with this palette; later
    // clicks just show it with the current number.
    if (m_extraWnd == nullptr) {
        m_extraWnd = new CSelectExtraColorWnd(this);
        m_extraWnd->SetColorTable(m_colorTable);
        m_extraWnd->SetShowNumber(m_showNumber);
        m_extraWnd->setGeometry(PlaceSelectExtraColorWnd(frameGeometry(), m_workArea.isEmpty() ? WorkAreaOf(this) : m_workArea));
    }
    m_extraWnd->SetCurrentColorNo(m_currentColorNo);
    m_extraWnd->show();
    // The bottom button is drawn sunken once m_extraWnd exists, so the cached picture is out of
    // date here.
    Redraw();
}

bool CSelectColorWnd::TrackExtra(const QPoint& globalPoint)
{
    if (m_extraWnd == nullptr || !m_extraWnd->isVisible())
        return false;
    const QPoint local = m_extraWnd->mapFromGlobal(globalPoint);
    const bool inside = m_extraWnd->rect().contains(local);
    // Tracks the extra palette even for a point outside, so that its highlight is cleared when the
    // mouse leaves it.
    m_extraWnd->Track(inside ? local : QPoint(-1, -1));
    return inside;
}

void CSelectColorWnd::Track(const QPoint& contentPoint, bool pressed)
{
    HotPart part = HotNone;
    // Over the bottom button, a gap or nothing at all, the hot number stays the current one;
    // m_hotPart tells these cases apart.
    int hot = m_currentColorNo;
    if (m_layout.hasLayerButton && m_layout.layerButton.contains(contentPoint)) {
        part = HotLayer;
        hot = 0;
    } else if (m_layout.bottomButton.contains(contentPoint)) {
        part = HotBottom;
    } else {
        for (const SelectColorCell& cell : m_layout.cells) {
            if (cell.rect.contains(contentPoint)) {
                part = HotCell;
                hot = cell.colorNo;
                break;
            }
        }
    }
    if (part == HotCell) {
        // A tip for another cell is taken down at once instead of staying until the timer fires.
        if (m_tipColorNo != hot) {
            QToolTip::hideText();
            m_tipColorNo = hot;
        }
        m_tipPoint = contentPoint;
        m_tipTimer.start();
    } else {
        m_tipTimer.stop();
        m_tipColorNo = -1;
    }
    // Comes after the tip handling on purpose: a move within one cell repaints nothing but still
    // has to restart the timer.
    if (part == m_hotPart && hot == m_hotColorNo && pressed == m_pressed)
        return;
    m_hotPart = part;
    m_hotColorNo = hot;
    m_pressed = pressed;
    update();
}

void CSelectColorWnd::ShowTip()
{
    if (m_ended || !isVisible())
        return;
    for (const SelectColorCell& cell : m_layout.cells) {
        if (cell.rect.contains(m_tipPoint)) {
            // m_tipPoint is in content coordinates here, whereas the extra palette keeps window
            // coordinates, so the origin is added before mapping.
            QToolTip::showText(mapToGlobal(m_tipPoint + ContentOrigin()), GetTipText(cell.colorNo), this,
                cell.rect.translated(ContentOrigin()), kTipShowTime);
            return;
        }
    }
}

void CSelectColorWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    const bool pressed = (event->buttons() & Qt::LeftButton) != 0;
    // While the mouse is over the extra palette, this one gets a point that lies in none of its
    // parts and loses its highlight.
    if (TrackExtra(global))
        Track(QPoint(-1, -1), pressed);
    else
        Track(event->position().toPoint() - ContentOrigin(), pressed);
    event->accept();
}

void CSelectColorWnd::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    const QPoint content = event->position().toPoint() - ContentOrigin();
    // Tested before the client area: the extra palette lies outside this window, and a press on it
    // would otherwise count as a click outside and cancel.
    if (TrackExtra(global)) {
        Track(QPoint(-1, -1), false);
        return;
    }
    // The content without the frame, 152 wide, so a press on the frame itself cancels too.
    const QRect client(QPoint(0, 0), QSize(kWidth - 2 * kFrame, m_layout.clientHeight));
    if (!client.contains(content)) {
        Cancel();
        return;
    }
    Track(content, event->button() == Qt::LeftButton);
}

// Choices are made on release, wherever the press was. A release outside all parts does nothing,
// so the palette stays open when a drag ends elsewhere.
void CSelectColorWnd::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_ended)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (m_extraWnd != nullptr && m_extraWnd->isVisible()) {
        const QPoint local = m_extraWnd->mapFromGlobal(global);
        if (m_extraWnd->rect().contains(local)) {
            if (const SelectColorCell* cell = m_extraWnd->CellAt(local))
                Choose(cell->colorNo);
            // A release on the extra palette's margin chooses nothing, and returning here keeps it
            // from being tested against the parts of this palette.
            return;
        }
    }
    const QPoint content = event->position().toPoint() - ContentOrigin();
    // Must run before the tests below, because the grid case takes its number from m_hotColorNo,
    // which may be left from an earlier position.
    Track(content, false);
    if (m_layout.hasLayerButton && m_layout.layerButton.contains(content)) {
        Choose(0);
    } else if (m_layout.grid.contains(content)) {
        // In the grid's strip right of the eighth column no cell is hit, so the hot number is the
        // current one and is chosen again.
        Choose(m_hotColorNo);
    } else if (m_layout.bottomButton.contains(content)) {
        // -1 ends the palette like any other choice; no colour dialog is opened here, that is left
        // to the receiver of ended().
        if (m_otherColorMode)
            Choose(-1);
        else
            OpenExtraWnd();
    }
}

void CSelectColorWnd::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the palette through the popup grab; Esc cancels and goes no further.
    if (event->key() == Qt::Key_Escape)
        Cancel();
    // Other keys are accepted as well, so they do not travel on to the parent widget.
    event->accept();
}

void CSelectColorWnd::Redraw()
{
    m_picture = QPixmap();
    update();
}

// Draws the resting state only, with nothing hot. It depends on the current number, the table, the
// mode and whether the extra palette exists; a change to these while the palette is shown needs
// Redraw.
void CSelectColorWnd::DrawPicture()
{
    const QPalette& colors = palette();
    m_picture = QPixmap(size());
    QPainter picture(&m_picture);
    DrawDialogFrame(picture, rect(), colors);
    // The line under the grid runs from x 2 to 153 but the content ends at 151; the clip keeps it
    // off the frame.
    picture.setClipRect(QRect(ContentOrigin(), QSize(kWidth - 2 * kFrame, m_layout.clientHeight)));
    picture.translate(ContentOrigin());
    if (m_layout.hasLayerButton) {
        ItemLook look;
        look.current = m_currentColorNo == 0;
        DrawItem(picture, m_layout.layerButton, look, U("レイヤ色"), QColor(), colors);
        EtchedLine(picture, m_layout.layerButton, colors);
    }
    for (const SelectColorCell& cell : m_layout.cells) {
        ItemLook look;
        look.current = cell.colorNo == m_currentColorNo;
        DrawItem(picture, cell.rect, look, QString(), ColorOf(m_colorTable, cell.colorNo), colors);
    }
    EtchedLine(picture, m_layout.grid, colors);
    ItemLook bottom;
    bottom.current = m_otherColorMode && m_currentColorNo == -1;
    bottom.sunken = m_extraWnd != nullptr;
    DrawItem(picture, m_layout.bottomButton, bottom, m_otherColorMode ? U("その他の色...") : U("ユーザ定義色..."), QColor(),
        colors);
}

void CSelectColorWnd::paintEvent(QPaintEvent*)
{
    if (m_picture.size() != size())
        DrawPicture();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    // With no hot part the picture is complete as it stands.
    if (m_hotPart == HotNone)
        return;
    const QPalette& colors = palette();
    painter.translate(ContentOrigin());
    ItemLook look;
    look.hot = true;
    look.pressed = m_pressed;
    switch (m_hotPart) {
    case HotLayer:
        look.current = m_currentColorNo == 0;
        DrawItem(painter, m_layout.layerButton, look, U("レイヤ色"), QColor(), colors);
        break;
    case HotCell:
        for (const SelectColorCell& cell : m_layout.cells) {
            if (cell.colorNo == m_hotColorNo) {
                // The current cell is painted again when hot, which replaces its checker with the
                // plain face.
                look.current = cell.colorNo == m_currentColorNo;
                DrawItem(painter, cell.rect, look, QString(), ColorOf(m_colorTable, cell.colorNo), colors);
            }
        }
        break;
    case HotBottom:
        look.current = m_otherColorMode && m_currentColorNo == -1;
        look.sunken = m_extraWnd != nullptr;
        DrawItem(painter, m_layout.bottomButton, look, m_otherColorMode ? U("その他の色...") : U("ユーザ定義色..."), QColor(),
            colors);
        break;
    case HotNone:
        break;
    }
}
