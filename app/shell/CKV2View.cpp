/*
 * Hosts a Draw2dView in a Qt widget: the widget supplies its window, front buffer, cursor and
 * mouse capture, and passes user input on to the CommandManager. Rendering and painting are
 * separate. Invalidate marks a frame as pending, the Draw2dView renders outside paintEvent with
 * DrawBreakProc deciding whether it may go on, and paintEvent takes the finished picture into
 * m_front and copies it to the screen. Input handlers turn Qt events into flags and client points
 * and call the manager through Guarded. OnInitialUpdate has to run once a document is attached,
 * since it connects the drawing document, applies the options and asks for the first zoom.
 */
#include "CKV2View.h"

#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "Cursor.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "InputMonitor.h"
#include "NotifyInfo.h"
#include "OptionSettings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// The point last written to the coordinates pane, shared by every view.
gp_Pnt2d g_lastPanePoint(DBL_MAX, DBL_MAX);
// The decimals it was written with.
int g_lastPaneDecimals = 0;

// Points closer than this to the last one written leave the pane as it is.
constexpr double kPanePointTolerance = 1e-7;
// The wheel's zoom step.
constexpr double kWheelZoomFactor = 0.2;
// The hit-test code of a window's client area.
constexpr UINT kHitClient = 1;

CPoint ToCPoint(const QPoint& p)
{
    return CPoint(p.x(), p.y());
}

} // namespace

// m_frontDC is built on the address of m_front, so the image object must stay the same for the
// life of the view. It starts at one pixel, and EnsureFrontBuffer gives it the real size when it
// is first needed.
CKV2View::CKV2View(QWidget* parent)
    : CKV2BaseView(parent),
      m_front(1, 1, QImage::Format_RGB32),
      m_frontDC(&m_front),
      m_view(std::make_unique<Draw2dView>(this))
{
    m_front.fill(Qt::white);
    m_view->SetBreakProc(&CKV2View::DrawBreakProc);
    // The Draw2dView paints every pixel: no background is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Without tracking Qt reports moves only while a button is held, and then neither the cursor
    // nor the coordinates pane would follow a hovering mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
}

CKV2View::~CKV2View()
{
    OnEndPrinting();
    // The driver stops before the Draw2dView goes, so that no slice runs on it afterwards.
    if (InputMonitor* monitor = InputMonitor::Instance())
        monitor->EndRender(m_view.get());
    // Destroyed here, while the widget it was given in the constructor still exists, and not later
    // with the other members.
    m_view.reset();
}

// A manager set on this view wins over the application's. The result can be null, for instance
// without an application object, so callers test it each time.
CommandManager* CKV2View::GetCommandManager() const
{
    if (m_manager)
        return m_manager;
    CKV2App* app = AfxGetApp();
    return app ? app->GetCommandManager() : nullptr;
}

const OptionSettings* CKV2View::GetOptions() const
{
    CKV2App* app = AfxGetApp();
    return app ? app->GetOptions() : nullptr;
}

CKV2Doc* CKV2View::GetKV2Doc() const
{
    return dynamic_cast<CKV2Doc*>(GetDocument());
}

const DrawingFeatureBase* CKV2View::GetDrawingFeature() const
{
    return m_view->GetDrawingFeature();
}

const DrawingFeatureBase* CKV2View::GetActiveDrawingFeature() const
{
    return m_view->GetActiveDrawingFeature();
}

void CKV2View::SetDrawingFeature(const DrawingFeatureBase* drawing)
{
    m_view->SetDrawingFeature(drawing);
}

// Setting the same drawing again returns early and so costs no repaint.
void CKV2View::SetActiveDrawingFeature(const DrawingFeatureBase* drawing)
{
    if (drawing == m_view->GetActiveDrawingFeature())
        return;
    m_view->SetActiveDrawingFeature(drawing);
    // The origin marker and the grid are the active drawing's: painted again from the display
    // list.
    m_view->UpdateView(0, 0);
}

void CKV2View::SetPartBackColor(COLORREF color)
{
    m_view->SetPartBackColor(color);
}

void CKV2View::SetSelectedFeatureColor(COLORREF color)
{
    m_view->SetSelectedFeatureColor(color);
}

void CKV2View::SetLineSmoothMode(int mode)
{
    m_view->SetLineSmoothMode(mode ? LineSmoothingAntiAlias : LineSmoothingNone);
}

void CKV2View::OnCreate()
{
    CKV2Doc* document = GetKV2Doc();
    m_view->SetDrawDocument(document ? document->GetDrawDocument() : nullptr);
}

// The document and both drawing pointers are cleared before the update, so that it cannot draw
// from a document the view is letting go.
void CKV2View::DetachDocument()
{
    m_view->SetDrawDocument(nullptr);
    m_view->SetDrawingFeature(nullptr);
    m_view->SetActiveDrawingFeature(nullptr);
    m_view->UpdateView(1, 0);
}

// The document is connected only if OnCreate has not already done it. The zoom comes last, when
// the document and the options are in place.
void CKV2View::OnInitialUpdate()
{
    if (m_view->GetDrawDocument() == nullptr)
        OnCreate();
    if (const OptionSettings* options = GetOptions()) {
        m_view->SetPaperColor(options->GetPaperColor());
        m_view->SetPaperBackColor(options->GetPaperBackColor1(), options->GetPaperBackColor2());
        m_view->SetPartBackColor(options->GetPartBackColor());
        m_view->SetSelectedFeatureColor(options->GetSelectionColor());
        SetLineSmoothMode(options->GetLineSmoothMode());
    }
    ZoomInitial();
}

// Makes the first zoom, or leaves it waiting while the widget has no usable size. The pending flag
// stays set even after a zoom, so resizeEvent repeats it for every size the layout passes through.
// The first paint clears the flag, and from then on a resize leaves the user's zoom alone.
void CKV2View::ZoomInitial(bool layoutOnly)
{
    m_zoomPending = true;
    m_zoomLayoutOnly = layoutOnly;
    if (width() <= 1 || height() <= 1)
        return;
    m_view->ResizeView();
    const DrawingFeatureBase* drawing = m_view->GetDrawingFeature();
    // Documents are never embedded here, so the paper always opens at its layout.
    const bool layout = drawing == nullptr || drawing->IsPaperFeature() || drawing->GetFeatureCount() == 0;
    // A missing drawing, the paper and a drawing without features use the layout zoom. Others are
    // fitted to their content, with the layout as second try when ZoomAll returns 0. Despite its
    // name, layoutOnly just drops that second try.
    if (layout)
        m_view->ZoomLayout();
    else if (!m_view->ZoomAll() && !layoutOnly)
        m_view->ZoomLayout();
}

// ---- The window of the Draw2dView ----

void CKV2View::GetClientRect(RECT& rect) const
{
    rect.left = 0;
    rect.top = 0;
    rect.right = width();
    rect.bottom = height();
}

// Marks that a new picture has to be taken into the front buffer. A plain update(), as in
// UpdateWindow, only copies the buffer to the screen again unless a frame is already pending.
void CKV2View::Invalidate()
{
    m_framePending = true;
    update();
}

// The buffer is brought to the current size before its DC is handed out, as a resize alone does
// not remake it. The monitor is told of a new render only when the view is dirty and none is
// running, so asking for the DC in the middle of a render does not restart the input count.
HDC CKV2View::GetDC()
{
    EnsureFrontBuffer();
    // A render that begins now counts the input from here on.
    if (m_view && m_view->IsDirty() && !m_view->IsRenderInProgress()) {
        if (InputMonitor* monitor = InputMonitor::Instance())
            monitor->BeginRender(m_view.get());
    }
    return &m_frontDC;
}

void CKV2View::UpdateWindow()
{
    // Asked from inside a render too: the repaint is queued.
    update();
}

// The front buffer already holds the change, so no frame is marked pending and only this part is
// copied to the screen. Right and bottom are exclusive: left 10, top 20, right 30, bottom 50 gives
// a rectangle 20 wide and 30 high.
void CKV2View::FrontBufferChanged(const RECT& rect)
{
    update(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void CKV2View::SetCapture()
{
    grabMouse();
}

// Releases the mouse only if this widget holds it, so a grab held by another widget is left alone.
void CKV2View::ReleaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

int CKV2View::HasCapture() const
{
    return QWidget::mouseGrabber() == this ? 1 : 0;
}

void CKV2View::SetCursor(HICON cursor)
{
    setCursor(MakeQCursor(cursor));
}

// The point is relative to this widget and may be negative or beyond its size when the cursor is
// outside. The result is 1 in every case.
int CKV2View::GetCursorClientPos(POINT& point) const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    point.x = p.x();
    point.y = p.y();
    return 1;
}

// Stores a mark from the monitor, against which IsDragBreakInputNoted later asks whether drag
// input has come since. Call this first; without a monitor the mark is unchanged and the answer
// there is 0.
void CKV2View::BeginNoteDragBreakInput()
{
    if (InputMonitor* monitor = InputMonitor::Instance())
        m_dragMark = monitor->BeginNoteDragInput();
}

int CKV2View::IsDragBreakInputNoted() const
{
    InputMonitor* monitor = InputMonitor::Instance();
    return monitor ? monitor->IsDragInputSince(m_dragMark) : 0;
}

// Static because it is installed as a plain callback, so it finds its window through the
// Draw2dView. A nonzero result lets the render continue, which is also the answer when there is no
// monitor to ask.
int CKV2View::DrawBreakProc(const Draw2dView* view)
{
    InputMonitor* monitor = InputMonitor::Instance();
    if (view == nullptr || monitor == nullptr)
        return 1;
    const auto* window = dynamic_cast<const CKV2View*>(view->GetView());
    return monitor->CanContinueRender(view, window);
}

void CKV2View::EnsureFrontBuffer()
{
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (m_front.size() != size) {
        // Opaque, as the offscreen picture is: that one is copied in as it stands.
        QImage front(size, QImage::Format_RGB32);
        front.fill(Qt::white);
        // Assigned into the existing object, which keeps the address m_frontDC works on. The new
        // image is blank, so a frame is marked pending to have it filled.
        m_front = front;
        m_framePending = true;
    }
}

void CKV2View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A view is sized over and over while its window is laid out: its buffer is made when it
    // is next drawn on or painted, at the size it has then.
    m_view->ResizeView();
    if (m_zoomPending)
        ZoomInitial(m_zoomLayoutOnly);
}

int CKV2View::IsShown() const
{
    return isVisible() ? 1 : 0;
}

void CKV2View::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A render that waited while the view was hidden goes on at once.
    if (m_view && (m_view->IsDirty() || m_view->IsRenderInProgress()))
        m_view->UpdateView(0, 0);
}

void CKV2View::paintEvent(QPaintEvent* event)
{
    ++m_paintCount;
    m_zoomPending = false;
    EnsureFrontBuffer();
    // The render runs in the driver's slices, never here: while it is unfinished the front
    // buffer keeps the last complete picture.
    if (m_framePending && !m_view->IsDirty() && !m_view->IsRenderInProgress()) {
        m_framePending = false;
        if (m_view->DrawView(&m_frontDC)) {
            ++m_overlayPaintCount;
            if (CommandManager* manager = GetCommandManager()) {
                Guarded("overlay", [&] { manager->DrawOverlay(this, &m_frontDC); });
            }
        }
    }
    QPainter painter(this);
    // Only the exposed rectangles are copied, each from the same place in the buffer.
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), m_front, r);
}

// ---- Input ----

template <class Call>
void CKV2View::Guarded(const char* what, Call&& call)
{
    // Exceptions must not pass through Qt's event loop, so a failing call is logged and the
    // handler carries on. MFC exceptions are thrown as pointers, hence the separate catch and the
    // Delete that frees them.
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("drawing view %s failed: %s", what, e.what());
    } catch (CException* e) {
        qWarning("drawing view %s failed", what);
        e->Delete();
    } catch (...) {
        qWarning("drawing view %s failed", what);
    }
}

UINT CKV2View::KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= FlagLButton;
    if (buttons & Qt::RightButton)
        flags |= FlagRButton;
    if (buttons & Qt::MiddleButton)
        flags |= FlagMButton;
    if (modifiers & Qt::ShiftModifier)
        flags |= FlagShift;
    if (modifiers & Qt::ControlModifier)
        flags |= FlagControl;
    return flags;
}

void CKV2View::TakeFocus()
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void CKV2View::mousePressEvent(QMouseEvent* event)
{
    CommandManager* manager = GetCommandManager();
    // Qt already counts the pressed button in buttons(), so the flags of a left press include
    // FlagLButton. On a release the button that went up is no longer among them.
    const UINT flags = KeyFlags(event->buttons(), event->modifiers());
    const CPoint point = ToCPoint(event->position().toPoint());
    switch (event->button()) {
    case Qt::LeftButton:
        TakeFocus();
        if (manager)
            Guarded("click", [&] { manager->OnLButtonDown(flags, point); });
        break;
    case Qt::RightButton:
        TakeFocus();
        if (manager)
            Guarded("click", [&] { manager->OnRButtonDown(flags, point); });
        break;
    case Qt::MiddleButton:
        if (manager)
            Guarded("click", [&] { manager->OnMButtonDown(flags, point); });
        break;
    default:
        break;
    }
    QWidget::mousePressEvent(event);
}

void CKV2View::mouseReleaseEvent(QMouseEvent* event)
{
    CommandManager* manager = GetCommandManager();
    const UINT flags = KeyFlags(event->buttons(), event->modifiers());
    const CPoint point = ToCPoint(event->position().toPoint());
    if (manager) {
        if (event->button() == Qt::LeftButton)
            Guarded("click", [&] { manager->OnLButtonUp(flags, point); });
        else if (event->button() == Qt::MiddleButton)
            Guarded("click", [&] { manager->OnMButtonUp(flags, point); });
    }
    QWidget::mouseReleaseEvent(event);
}

void CKV2View::mouseDoubleClickEvent(QMouseEvent* event)
{
    CommandManager* manager = GetCommandManager();
    // A left double click returns without the base class, whose handler calls mousePressEvent and
    // would send the manager an extra OnLButtonDown.
    if (manager && event->button() == Qt::LeftButton) {
        const UINT flags = KeyFlags(event->buttons(), event->modifiers());
        Guarded("double click", [&] { manager->OnLButtonDblClk(flags, ToCPoint(event->position().toPoint())); });
        return;
    }
    // The other buttons' double clicks are presses to the manager.
    mousePressEvent(event);
}

// Two windows on one document share the drawing document, so the document test alone cannot tell
// them apart. The comparison with the manager's Draw2dView settles which view is the active one.
bool CKV2View::IsActiveDrawView() const
{
    CommandManager* manager = GetCommandManager();
    if (manager == nullptr)
        return false;
    CKV2Doc* active = manager->GetActiveDocument();
    CKV2Doc* own = GetKV2Doc();
    if (active == nullptr || own == nullptr || active->GetDrawDocument() != own->GetDrawDocument())
        return false;
    return manager->GetDraw2dView() == m_view.get();
}

void CKV2View::mouseMoveEvent(QMouseEvent* event)
{
    // The leave notice is armed with the first move; Qt reports the leave by itself.
    m_trackingArmed = 1;
    CommandManager* manager = GetCommandManager();
    // Moves over a view that is not the active one do not reach the manager, though its cursor is
    // still updated below. The pane is refreshed after the move, so that it reads the manager's
    // point once the move is handled.
    if (manager && IsActiveDrawView()) {
        const UINT flags = KeyFlags(event->buttons(), event->modifiers());
        Guarded("move", [&] { manager->OnMouseMove(flags, ToCPoint(event->position().toPoint())); });
        if (CKV2App* app = AfxGetApp(); app && app->GetMainFrame())
            app->GetMainFrame()->UpdateCoordinatePane();
    }
    UpdateCursor();
    QWidget::mouseMoveEvent(event);
}

void CKV2View::wheelEvent(QWheelEvent* event)
{
    // While a popup menu is open the wheel is the menu's.
    CommandManager* manager = GetCommandManager();
    if (QApplication::activePopupWidget() == nullptr && manager) {
        const CPoint point = ToCPoint(mapFromGlobal(event->globalPosition().toPoint()));
        // Only the sign of the delta matters, not its size: 240 zooms in by the same step as 120.
        // The point passed along is in client coordinates.
        const auto delta = static_cast<short>(event->angleDelta().y());
        Guarded("wheel", [&] {
            if (delta > 0)
                manager->ZoomInAt(kWheelZoomFactor, point);
            else
                manager->ZoomOutAt(kWheelZoomFactor, point);
        });
    }
    QWidget::wheelEvent(event);
}

void CKV2View::keyPressEvent(QKeyEvent* event)
{
    CommandManager* manager = GetCommandManager();
    const UINT key = CMainFrame::VirtualKeyCode(event->key());
    // The listed keys go to the manager and are accepted even when there is none. Every other key
    // takes Qt's normal way through the base class.
    switch (key) {
    case 8:
    case 13:
    case 27:
    case 33:
    case 34:
    case 37:
    case 38:
    case 39:
    case 40:
        if (manager) {
            // The repeat count is at least 1, and 0x4000 marks a press that comes from holding the
            // key down.
            const UINT repeat = static_cast<UINT>(std::max(1, event->count()));
            const UINT flags = event->isAutoRepeat() ? 0x4000u : 0u;
            Guarded("key", [&] { manager->OnKeyDown(key, repeat, flags); });
        }
        // The key is the view's: it neither moves the focus nor reaches the frame again.
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CKV2View::contextMenuEvent(QContextMenuEvent* event)
{
    // Unlike the mouse handlers, this passes the point in screen coordinates.
    if (CommandManager* manager = GetCommandManager())
        Guarded("context menu", [&] { manager->OnContextMenu(this, ToCPoint(event->globalPos())); });
    event->accept();
}

void CKV2View::UpdateCursor()
{
    CommandManager* manager = GetCommandManager();
    // Stays 0 without a manager, when the manager sets no cursor, or when its call throws. In
    // these cases the widget drops its own cursor, so that an earlier command's cursor does not
    // remain.
    int set = 0;
    if (manager)
        Guarded("cursor", [&] { set = manager->OnSetCursor(this, kHitClient, 0); });
    if (!set)
        unsetCursor();
}

void CKV2View::enterEvent(QEnterEvent* event)
{
    UpdateCursor();
    QWidget::enterEvent(event);
}

void CKV2View::leaveEvent(QEvent* event)
{
    m_trackingArmed = 0;
    Guarded("leave", [&] { m_view->RestoreView(); });
    QWidget::leaveEvent(event);
}

void CKV2View::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Embedded objects stay passive: no in-place window takes the focus.
}

// ---- Notices, activation and commands ----

void CKV2View::OnDocumentNotice(QObject*, NotifyInfoBase* notice)
{
    m_view->OnDocumentNotice(notice);
}

// Only activation is reported. A view that loses activation leaves the manager's tab view as it is
// until another view becomes active.
void CKV2View::OnActivateView(BOOL activate)
{
    if (!activate)
        return;
    if (CommandManager* manager = GetCommandManager())
        manager->SetActiveTabView(GetTabView());
}

void CKV2View::OnViewCommand(UINT id)
{
    CommandManager* manager = GetCommandManager();
    if (manager == nullptr)
        return;
    // Choosing the operation that is already running ends it; any other choice starts the new one.
    // The mode numbers used below must match those in OnUpdateViewCommand, or the wrong button
    // would appear checked.
    const auto toggle = [manager](int operation) {
        if (manager->GetViewCommand().GetMode() == operation)
            manager->EndViewOperation();
        else
            manager->BeginViewOperation(operation);
    };
    switch (id) {
    case IdZoomAll:
        manager->ZoomAll();
        break;
    case IdZoomWindow:
        toggle(2);
        break;
    case IdZoomRealtime:
        toggle(1);
        break;
    case IdPanRealtime:
        toggle(9);
        break;
    case IdZoomIn:
        manager->ZoomIn(0.2);
        break;
    case IdZoomOut:
        manager->ZoomOut(0.2);
        break;
    case IdZoomPaper:
        manager->ZoomPaper();
        break;
    default:
        break;
    }
}

void CKV2View::OnUpdateViewCommand(CCmdUI& cmdUI) const
{
    CommandManager* manager = GetCommandManager();
    const int mode = manager ? manager->GetViewCommand().GetMode() : 0;
    switch (cmdUI.m_nID) {
    case IdZoomWindow:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(mode == 2 ? 1 : 0);
        break;
    case IdZoomRealtime:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(mode == 1 ? 1 : 0);
        break;
    case IdPanRealtime:
        cmdUI.Enable(TRUE);
        cmdUI.SetCheck(mode == 9 ? 1 : 0);
        break;
    default:
        cmdUI.Enable(TRUE);
        break;
    }
}

// Writes both values with at most the given decimals and drops trailing zeros. With 3 decimals,
// 12.5 becomes "12.500" and then "12.5", while 3 becomes "3.000", "3." and then "3".
CString CKV2View::FormatCoordinateText(double x, double y, int decimals)
{
    const int places = std::clamp(decimals, 0, MaxCoordinateDecimals);
    const auto number = [places](double value) {
        char text[512];
        std::snprintf(text, sizeof text, "%.*f", places, value);
        std::string s(text);
        // Zeros are stripped only after a decimal point, so 100 written without decimals stays
        // "100".
        if (s.find('.') != std::string::npos) {
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.')
                s.pop_back();
        }
        // A small negative value rounds to zero, not to "-0".
        if (s == "-0")
            s = "0";
        return s;
    };
    return CString((number(x) + ", " + number(y)).c_str());
}

// Gives the decimals needed to tell neighbouring pixels apart, from the length of one pixel in
// drawing units. For 0.05, -log10 is about 1.3 and rounds up to 2; for 0.01 it is 2, and the small
// subtraction keeps it from becoming 3. The result is then clamped to the limits.
int CKV2View::CoordinateDecimals(double pixelLength)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths.
    if (!(pixelLength > 0.0) || !std::isfinite(pixelLength))
        return MinCoordinateDecimals;
    // A pixel of exactly a power of ten needs no further digit, whatever log10 rounds to.
    const double needed = std::ceil(-std::log10(pixelLength) - 1e-9);
    return static_cast<int>(std::clamp(needed, static_cast<double>(MinCoordinateDecimals), static_cast<double>(MaxCoordinateDecimals)));
}

// DBL_MAX stands for nothing written yet, so the next update of the active view writes the text
// even if the cursor has not moved.
void CKV2View::ResetCoordinatePane()
{
    g_lastPanePoint.SetCoord(DBL_MAX, DBL_MAX);
}

void CKV2View::OnUpdateCoordinatePane(CCmdUI& cmdUI) const
{
    cmdUI.Enable(TRUE);
    CommandManager* manager = GetCommandManager();
    if (manager == nullptr || manager->GetDraw2dView() != m_view.get()) {
        cmdUI.SetText("");
        return;
    }
    const gp_Pnt2d& point = manager->GetCursorLocalPoint();
    const DrawingFeatureBase* drawing = m_view->GetActiveDrawingFeature();
    // One client pixel is converted to world length and then to the active drawing's own units, so
    // zooming in raises the number of decimals.
    const int decimals = CoordinateDecimals(std::fabs(m_view->ConvertLengthWorldToLocal(drawing, m_view->ConvertLengthClientToWorld(1))));
    const double dx = point.X() - g_lastPanePoint.X();
    const double dy = point.Y() - g_lastPanePoint.Y();
    // The decimals are compared as well as the point, because a zoom can change them under a
    // resting cursor. Squared distances are compared, which needs no square root.
    if (g_lastPanePoint.X() != DBL_MAX && decimals == g_lastPaneDecimals && dx * dx + dy * dy <= kPanePointTolerance * kPanePointTolerance)
        return;
    cmdUI.SetText(FormatCoordinateText(point.X(), point.Y(), decimals));
    g_lastPanePoint = point;
    g_lastPaneDecimals = decimals;
}
