/*
 * Runs a print preview from opening to closing. Opening puts the widget into the frame, builds its
 * toolbar, prepares the print view and only then fits the page, since paper and zoom sizes are
 * read from the prepared print context. The Qt base class asks for the page by a signal, which is
 * answered by plotting the drawing onto the preview's own printer; scrolling and zooming replay
 * that recording. Toolbar clicks and routed commands meet in one switch. A single close routine,
 * which acts once, gives the frame and the view back.
 */
#include "CKV2PreviewView.h"

#include "CChildFrame.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2PageSetupDialog.h"
#include "CKV2TabView.h"
#include "CKV2ToolBar.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "CPreviewZoomToolbarComboBoxButton.h"
#include "CommandImages.h"
#include "CommandRouter.h"
#include "Cursor.h"
#include "DeviceCaps.h"
#include "DeviceContext.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Graphics.h"
#include "PlotDevice.h"
#include "PlotManager.h"
#include "PlotSetting.h"
#include "ProgramCursors.h"
#include "ResourceTable.h"
#include "StringTable.h"

#include <QAction>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

// The button texts of page setup and close on the preview's toolbar.
const char* const kPageSetupText = "設定(&U)...";
const char* const kCloseText = "閉じる(&C)";

QString Utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

// One line of a command's string ("prompt\ntip"), or empty.
QString StringLine(const CommandResource* command, int line)
{
    // Splits at line breaks and takes the part by index: "Print\nPrint the page" gives the prompt
    // for 0 and the tip for 1. A string with no break has no part 1 and yields an empty tip, not
    // the prompt again.
    if (command == nullptr || command->string == nullptr)
        return QString();
    const QStringList lines = Utf8(command->string).split(QLatin1Char('\n'));
    return line < lines.size() ? lines[line] : QString();
}

} // namespace

// Runs a call and turns an exception into a logged warning. The calls come from Qt signals and
// event handlers, and an exception must not travel through Qt's event loop. Work done before the
// throw is not undone.
template <class Call>
void CKV2PreviewView::Guarded(const char* what, Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("print preview: %s: %s", what, e.what());
    } catch (...) {
        qWarning("print preview: %s failed", what);
    }
}

CKV2PreviewView::CKV2PreviewView(CKV2View* printView, QWidget* parent)
    : CKV2PreviewView(printView, std::make_unique<QPrinter>(QPrinter::HighResolution), parent)
{
}

// The base class needs the printer before the members exist, so the public constructor passes it
// in as an owning argument: the base takes the raw pointer first, then the member takes ownership.
CKV2PreviewView::CKV2PreviewView(CKV2View* printView, std::unique_ptr<QPrinter> printer, QWidget* parent)
    : QPrintPreviewWidget(printer.get(), parent),
      m_printer(std::move(printer)),
      m_printView(printView)
{
    setObjectName(QString::number(IdPreviewPane));
    setFocusPolicy(Qt::StrongFocus);
    // The scroll area is a child that Qt's preview widget creates itself. It is looked up by type
    // and can be null, so its users here check for that.
    m_graphicsView = findChild<QGraphicsView*>();
    if (m_graphicsView) {
        // Pan is the preview's own, and the whole client repaints so that the background
        // gradient stays put while the page scrolls.
        m_graphicsView->setDragMode(QGraphicsView::NoDrag);
        m_graphicsView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        m_graphicsView->setBackgroundBrush(Qt::NoBrush);
        if (QGraphicsScene* scene = m_graphicsView->scene())
            scene->setBackgroundBrush(Qt::NoBrush);
        // Mouse and paint events of a scroll area arrive at its viewport, so the filter has to sit
        // there to see them.
        m_graphicsView->viewport()->installEventFilter(this);
        m_graphicsView->installEventFilter(this);
        setFocusProxy(m_graphicsView);
        for (QScrollBar* bar : {m_graphicsView->horizontalScrollBar(), m_graphicsView->verticalScrollBar()})
            connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) { OnScrollAction(bar, action); });
    }
    connect(this, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        Guarded("paint", [this, target] { OnPaintRequested(target); });
    });
    // By the time this signal comes, Qt has already cleared the guarded pointer to the view, so
    // closing restores the frame and skips the calls on the view.
    if (printView)
        connect(printView, &QObject::destroyed, this, [this] { OnPreviewClose(); });
    // The widget always runs at a factor of its own: a resize never refits.
    QPrintPreviewWidget::setZoomMode(QPrintPreviewWidget::CustomZoom);
    QPrintPreviewWidget::setZoomFactor(m_zoomFactor);
}

// Covers a preview deleted without being closed; after a close the registration flag is already
// down and this does nothing.
CKV2PreviewView::~CKV2PreviewView()
{
    UnregisterCommands();
}

// Refuses a second preview in the same frame. The order matters: the window is placed and laid out
// before the page is prepared, and the page is prepared before it is fitted.
BOOL CKV2PreviewView::OpenPreview(CKV2View* printView, CMainFrame* frame)
{
    if (printView == nullptr || frame == nullptr || frame->GetPreviewView() != nullptr)
        return FALSE;
    auto* preview = new CKV2PreviewView(printView);
    // Must be read before preview mode hides the document windows from view; closing activates
    // this child again.
    preview->m_activeChild = frame->MDIGetActive();
    // If the frame refuses, nothing has been changed yet that closing would have to restore, so
    // the widget is simply deleted.
    if (!frame->SetPreviewMode(TRUE, preview)) {
        delete preview;
        return FALSE;
    }
    preview->m_frame = frame;
    preview->OnCreate(frame);
    preview->setFocus(Qt::OtherFocusReason);
    if (CKV2TabView* tabView = printView->GetTabView())
        tabView->OnActivateView(FALSE);
    printView->OnActivateView(FALSE);
    // Settles the sizes now instead of at the next event, because the whole-page zoom below
    // divides by the viewport's size.
    if (QLayout* layout = frame->layout())
        layout->activate();
    // From here on the frame is altered, so a failure goes through the close routine, which undoes
    // the toolbar, status bar and preview mode and deletes the widget later.
    if (!preview->AttachPrintView()) {
        preview->OnPreviewClose();
        return FALSE;
    }
    preview->SetZoomMode(ZoomWholePage, 0.0);
    preview->update();
    if (CPreviewZoomToolbarComboBoxButton* button = preview->GetZoomButton())
        button->Repaint();
    return TRUE;
}

int CKV2PreviewView::OnCreate(CMainFrame* frame)
{
    BuildToolBar(frame);
    QStatusBar* status = frame->findChild<QStatusBar*>(QString::number(CMainFrame::IdStatusBar));
    // Remembered only if it was showing, so closing does not bring up a status bar that was
    // already hidden.
    if (status && status->isVisible()) {
        status->hide();
        m_hiddenStatusBar = status;
    }
    return 0;
}

// Builds the bar from the resource's list of ids, in which 0 stands for a separator. Actions carry
// their id as data and report it to OnCommand; the finished bar is then trimmed, given its zoom
// box and registered before it is docked.
void CKV2PreviewView::BuildToolBar(CMainFrame* frame)
{
    const ToolbarResource& resource = GetPreviewToolbarResource();
    auto* bar = new CKV2ToolBar(Utf8(resource.caption), frame);
    // Not the standard toolbar's name: the frame's layout tells its bars apart by name.
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->SetToolTipProvider([frame](QAction* button, QString& text) { return frame->GetToolbarButtonToolTipText(button, text); });
    for (UINT id : resource.buttons) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        if (id == IdHelp) {
            // The frame's own help action is shared when there is one; otherwise the code below
            // makes an action that sends the help id to the application's router.
            if (QAction* help = frame->GetCommandAction(id)) {
                bar->addAction(help);
                continue;
            }
        }
        const CommandResource* command = FindCommandResource(id);
        auto* action = new QAction(Utf8(command ? command->menuText : nullptr), bar);
        action->setData(id);
        action->setStatusTip(StringLine(command, 0));
        action->setIcon(LoadCommandImage(id));
        const QString tip = StringLine(command, 1);
        if (!tip.isEmpty()) {
            action->setToolTip(tip);
            action->setIconText(tip);
        }
        if (id == IdPanRealtime)
            action->setCheckable(true);
        if (id == IdHelp)
            connect(action, &QAction::triggered, this, [] {
                if (CKV2App* app = AfxGetApp())
                    app->GetCommandRouter().Execute(IdHelp);
            });
        else
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        bar->addAction(action);
    }
    // The index is looked up anew on each pass, since removing one button shifts those after it.
    for (UINT id : {static_cast<UINT>(IdAllFeatures), static_cast<UINT>(IdZoomRealtime)}) {
        const int index = bar->CommandToIndex(id);
        if (index >= 0)
            bar->RemoveButton(index);
    }
    frame->ReplaceButton(bar, IdZoomBox, CPreviewZoomToolbarComboBoxButton(this), TRUE);
    m_toolBar = bar;
    RegisterCommands();
    if (QAction* setup = GetCommandAction(IdPageSetup))
        setup->setIconText(Utf8(kPageSetupText));
    if (QAction* close = GetCommandAction(IdClose))
        close->setIconText(Utf8(kCloseText));
    // These two show their texts beside their images.
    for (UINT id : {static_cast<UINT>(IdPageSetup), static_cast<UINT>(IdClose)})
        bar->SetButtonStyle(bar->CommandToIndex(id), ToolbarButtonRecord::StyleImageAndText);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    bar->show();
}

CKV2View* CKV2PreviewView::GetPrintView() const
{
    return m_printView;
}

CKV2ToolBar* CKV2PreviewView::GetPreviewToolBar() const
{
    return m_toolBar;
}

// Routes command ids to OnCommand, so a command sent through the application's router acts like a
// click on the bar. Without an application object nothing is registered and the flag stays down.
void CKV2PreviewView::RegisterCommands()
{
    CKV2App* app = AfxGetApp();
    if (app == nullptr)
        return;
    CommandRouter& router = app->GetCommandRouter();
    // The cast to QWidget fixes which address serves as the key. Unregistering uses the same cast;
    // a different base pointer could have another address and would not match.
    const void* target = static_cast<const QWidget*>(this);
    for (UINT id : {static_cast<UINT>(IdPrint), static_cast<UINT>(IdPageSetup), static_cast<UINT>(IdZoomIn),
             static_cast<UINT>(IdZoomOut), static_cast<UINT>(IdZoomBox), static_cast<UINT>(IdClose)})
        router.Register(target, id, [this](UINT command) { OnCommand(command); });
    // Pan is the one command here with a state to show, so it also gets an updater that sets its
    // check mark from the pan flag.
    router.Register(target, IdPanRealtime, [this](UINT command) { OnCommand(command); },
        [this](CCmdUI& cmdUI) {
            cmdUI.Enable();
            cmdUI.SetCheck(m_panMode);
        });
    m_registered = true;
}

void CKV2PreviewView::UnregisterCommands()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (CKV2App* app = AfxGetApp())
        app->GetCommandRouter().Unregister(static_cast<const QWidget*>(this));
}

QAction* CKV2PreviewView::GetCommandAction(UINT id) const
{
    if (m_toolBar == nullptr)
        return nullptr;
    const int index = m_toolBar->CommandToIndex(id);
    return index >= 0 ? m_toolBar->GetButton(index) : nullptr;
}

CPreviewZoomToolbarComboBoxButton* CKV2PreviewView::GetZoomButton() const
{
    if (m_toolBar == nullptr)
        return nullptr;
    for (ToolbarButtonBase* button : m_toolBar->GetSpecialButtons(IdZoomBox)) {
        if (auto* zoom = qobject_cast<CPreviewZoomToolbarComboBoxButton*>(button))
            return zoom;
    }
    return nullptr;
}

// Prepares the view, copies the device's settings to the preview's printer, then has the page
// recorded. updatePreview emits the paint request before it returns, so the print context and the
// printer setup must be ready by then.
BOOL CKV2PreviewView::AttachPrintView()
{
    CKV2View* view = m_printView;
    CKV2Doc* document = view ? view->GetKV2Doc() : nullptr;
    PlotDevice* device = document ? document->GetPlotDevice() : nullptr;
    if (device == nullptr || !view->OnPreparePrinting(TRUE) || view->GetPrintDC() == nullptr)
        return FALSE;
    // The preview's printer takes the prepared device: the same sheet as the print.
    if (!device->ApplyToPrinter(*m_printer))
        return FALSE;
    updatePreview();
    UpdatePageSize();
    return TRUE;
}

BOOL CKV2PreviewView::RefreshPreview()
{
    // A closed preview must not prepare the view again: no window would be left to end that
    // preparation.
    if (m_closed)
        return FALSE;
    // Ends the previous preparation first, so that each one is matched by its own end before the
    // next begins.
    if (CKV2View* view = m_printView)
        view->OnEndPrinting();
    if (!AttachPrintView()) {
        OnPreviewClose();
        // The frame is the parent of the message because the preview has just been hidden and is
        // due for deletion.
        DialogService::Current().MessageBox(m_frame, Utf8(FindStringResource(IDP_COMMAND_FAILURE)), QStringLiteral("KV!!"),
            MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    if (m_graphicsView)
        m_graphicsView->viewport()->repaint();
    return TRUE;
}

// Plots the drawing onto the printer Qt hands over. Qt also asks when the widget is first shown,
// which can be before a print context exists; the page then stays blank and the count does not
// rise.
void CKV2PreviewView::OnPaintRequested(QPrinter* printer)
{
    CKV2View* view = m_printView;
    CKV2Doc* document = view ? view->GetKV2Doc() : nullptr;
    HDC printDC = view ? view->GetPrintDC() : nullptr;
    const Draw2dDocument* model = document ? document->GetDrawDocument() : nullptr;
    if (printDC == nullptr || model == nullptr || printer == nullptr)
        return;
    DeviceContext target(printer);
    Gdiplus::Graphics graphics(&target);
    if (graphics.GetLastStatus() != Gdiplus::Ok)
        return;
    document->GetPlotManager()->PlotOut(model, view->GetDrawingFeature(), &graphics, printDC);
    ++m_plotCount;
}

// Turns the paper size from device pixels into inches and then into screen pixels. A sheet 4960
// pixels wide at 600 dpi is about 8.27 inches, or 793.6 pixels on a 96 dpi screen. The outputs are
// not to be used when this returns FALSE.
BOOL CKV2PreviewView::GetPaperScreenSize(double& width, double& height) const
{
    CKV2View* view = m_printView;
    HDC printDC = view ? view->GetPrintDC() : nullptr;
    if (printDC == nullptr)
        return FALSE;
    const int dpiX = GetDeviceCaps(printDC, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(printDC, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0)
        return FALSE;
    width = GetDeviceCaps(printDC, PHYSICALWIDTH) / double(dpiX) * logicalDpiX();
    height = GetDeviceCaps(printDC, PHYSICALHEIGHT) / double(dpiY) * logicalDpiY();
    return width > 0.0 && height > 0.0;
}

// Keeps the previous size when there is no print context.
void CKV2PreviewView::UpdatePageSize()
{
    double width = 0.0;
    double height = 0.0;
    if (!GetPaperScreenSize(width, height))
        return;
    m_pageWidth = static_cast<float>(width * m_zoomFactor);
    m_pageHeight = static_cast<float>(height * m_zoomFactor);
}

// The factor argument counts only in factor mode; the two fitting modes replace it with one
// computed from the viewport. The mode is kept even if that computation fails.
int CKV2PreviewView::SetZoomMode(int mode, double factor)
{
    m_zoomMode = mode;
    if (mode == ZoomFitWidth || mode == ZoomWholePage) {
        double paperWidth = 0.0;
        double paperHeight = 0.0;
        if (m_graphicsView == nullptr || !GetPaperScreenSize(paperWidth, paperHeight))
            return 0;
        // The page with the widget's margin around it, at zoom 1.
        double width = paperWidth;
        double height = paperHeight;
        if (const QGraphicsScene* scene = m_graphicsView->scene(); scene && !scene->sceneRect().isEmpty() &&
            GetDeviceCaps(m_printView->GetPrintDC(), PHYSICALWIDTH) > 0) {
            // The scene is measured in printer pixels, margin included, so it is brought to screen
            // pixels by the paper's own ratio: 793.6 / 4960 gives 0.16. An empty scene falls back
            // to a fixed 16 pixels.
            const double scale = paperWidth / GetDeviceCaps(m_printView->GetPrintDC(), PHYSICALWIDTH);
            width = scene->sceneRect().width() * scale;
            height = scene->sceneRect().height() * scale;
        } else {
            width += 16.0;
            height += 16.0;
        }
        // The viewport's size as if no scroll bars were shown, so bars left from the previous zoom
        // do not affect the fit.
        const QSize client = m_graphicsView->maximumViewportSize();
        factor = client.width() / width;
        if (mode == ZoomWholePage)
            factor = std::min(factor, client.height() / height);
        // Half a pixel of slack: a page that fits to rounding needs no bar.
        if (client.height() + 0.5 < factor * height) {
            // A page taller than the client brings up a vertical bar, which narrows the width.
            // With a 1000 x 800 client, an 800 x 1100 page and a 17 pixel bar, fitting the width
            // drops from 1.25 to 983 / 800, about 1.229. Whole page gives 800 / 1100, about 0.727,
            // and needs no bar.
            const int bar = m_graphicsView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                m_graphicsView->verticalScrollBar());
            factor = std::min(factor, (client.width() - bar) / width);
        }
    }
    return SetZoomFactor(factor);
}

int CKV2PreviewView::SetZoomFactor(double factor)
{
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0))
        return 0;
    if (factor != m_zoomFactor) {
        m_zoomFactor = factor;
        QPrintPreviewWidget::setZoomFactor(factor);
        UpdatePageSize();
        update();
    }
    // Done even for an unchanged factor, since the mode shown beside it may have changed.
    if (CPreviewZoomToolbarComboBoxButton* button = GetZoomButton())
        button->SetZoomDisplay(m_zoomMode, m_zoomFactor);
    return 1;
}

void CKV2PreviewView::resizeEvent(QResizeEvent* event)
{
    QPrintPreviewWidget::resizeEvent(event);
    UpdatePageSize();
}

void CKV2PreviewView::OnCommand(UINT id)
{
    Guarded("command", [this, id] {
        switch (id) {
        case IdPrint:
            OnPreviewPrint();
            break;
        case IdPageSetup:
            OnPreviewPageSetup();
            break;
        case IdZoomIn:
            OnZoomIn();
            break;
        case IdZoomOut:
            OnZoomOut();
            break;
        case IdPanRealtime:
            OnPanRealtime();
            break;
        case IdClose:
            OnPreviewClose();
            break;
        default:
            break;
        }
    });
}

// Switches to factor mode, so the zoom box no longer shows a fit. The steps multiply and are not
// inverses: from 1.0, in gives 1.2 and then out gives 0.96.
void CKV2PreviewView::OnZoomIn()
{
    m_zoomMode = ZoomFactor;
    SetZoomFactor(m_zoomFactor * 1.2);
}

void CKV2PreviewView::OnZoomOut()
{
    m_zoomMode = ZoomFactor;
    SetZoomFactor(m_zoomFactor * 0.8);
}

// Printing is queued so that it starts after the closing click has been handled and the preview's
// commands are unregistered. The frame is the call's context: if it goes first, Qt drops the call.
void CKV2PreviewView::OnPreviewPrint()
{
    QPointer<CMainFrame> frame = m_frame;
    OnPreviewClose();
    if (frame)
        QMetaObject::invokeMethod(
            frame, [] {
                if (CKV2App* app = AfxGetApp())
                    app->GetCommandRouter().Execute(IdFilePrint);
            },
            Qt::QueuedConnection);
}

// Callback for the page setup dialog's apply; the data pointer is the preview that
// OnPreviewPageSetup passed. The setting goes to the view first, because the refresh prepares the
// page from it.
void CKV2PreviewView::ApplyPreviewPlotSetting(PlotDevice* device, const PlotSetting& setting, void* data)
{
    auto* preview = static_cast<CKV2PreviewView*>(data);
    if (preview == nullptr || preview->m_printView == nullptr)
        return;
    CKV2View::ApplyPlotSetting(device, setting, preview->m_printView.data());
    preview->RefreshPreview();
}

void CKV2PreviewView::OnPreviewPageSetup()
{
    CKV2View* view = m_printView;
    CKV2Doc* document = view ? view->GetKV2Doc() : nullptr;
    if (document == nullptr)
        return;
    const int result =
        view->ShowPageSetup(document->GetPlotDevice(), 0, 0, 1, &CKV2PreviewView::ApplyPreviewPlotSetting, this);
    // OK prepares the page again, while picking a range needs the drawing view back and so closes
    // the preview. Other results leave it as it is.
    if (result == CKV2PageSetupDialog::ResultOk)
        RefreshPreview();
    else if (result == CKV2PageSetupDialog::ResultPickRange)
        OnPreviewClose();
}

void CKV2PreviewView::OnPreviewClose()
{
    if (m_closed)
        return;
    // Set before anything else, so that a close triggered by the steps below returns at once.
    m_closed = true;
    UnregisterCommands();
    CMainFrame* frame = m_frame;
    if (CKV2ToolBar* bar = m_toolBar) {
        if (frame)
            frame->removeToolBar(bar);
        bar->hide();
        // The toolbar may be delivering the click that closes.
        bar->deleteLater();
        m_toolBar = nullptr;
    }
    if (QStatusBar* status = m_hiddenStatusBar) {
        status->show();
        m_hiddenStatusBar = nullptr;
    }
    CKV2View* view = m_printView;
    // Null when the view's destruction caused the close; only the frame is restored then.
    if (view) {
        view->SetInPrintPreview(0);
        view->OnEndPrinting();
    }
    if (frame) {
        // Preview mode ends before the remembered child is activated, as the document windows have
        // to be back in place first.
        frame->SetPreviewMode(FALSE, this);
        if (CChildFrame* child = m_activeChild)
            frame->ActivateDocumentWindow(child);
    }
    if (view) {
        view->OnActivateView(TRUE);
        view->setFocus(Qt::OtherFocusReason);
    }
    hide();
    // Deferred because the close may be running inside one of this widget's own event handlers.
    deleteLater();
    if (frame) {
        if (QLayout* layout = frame->layout())
            layout->activate();
        frame->UpdateMessagePane();
        frame->update();
    }
}

// ---- Pan and scrolling ----

void CKV2PreviewView::OnPanRealtime()
{
    SetPanMode(m_panMode ? 0 : 1);
}

// Brings flag, anchor, cursor and button into step. Checking the action here does not emit its
// triggered signal, so it cannot loop back into OnCommand.
void CKV2PreviewView::SetPanMode(int on)
{
    m_panMode = on ? 1 : 0;
    if (!m_panMode)
        m_panAnchor.reset();
    m_panCursor = m_panMode ? LoadProgramCursor(IDC_PROGRAM_PAN) : nullptr;
    if (QAction* pan = GetCommandAction(IdPanRealtime))
        pan->setChecked(m_panMode != 0);
    UpdatePanCursor();
}

void CKV2PreviewView::UpdatePanCursor()
{
    if (m_graphicsView == nullptr)
        return;
    if (m_panCursor)
        m_graphicsView->viewport()->setCursor(MakeQCursor(m_panCursor));
    else
        m_graphicsView->viewport()->setCursor(Qt::ArrowCursor);
}

void CKV2PreviewView::OnScrollAction(QScrollBar* bar, int action)
{
    // A line is 20 pixels; page, ends and thumb are the bar's own (the page is the client).
    int step = 0;
    if (action == QAbstractSlider::SliderSingleStepAdd)
        step = LineStep;
    else if (action == QAbstractSlider::SliderSingleStepSub)
        step = -LineStep;
    else
        return;
    // Qt emits actionTriggered before the bar's value changes, so value() is still the old one and
    // the position set here replaces Qt's own step. At 100 with a maximum of 110, a line down
    // stops at 110.
    bar->setSliderPosition(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
}

// Returns true for events the preview consumes. The middle button pans only while held, and its
// release also ends a pan mode switched on from the toolbar.
bool CKV2PreviewView::OnViewportMouse(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint point = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::MiddleButton) {
            SetPanMode(1);
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            return m_panMode != 0;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::MiddleButton) {
            SetPanMode(0);
            return true;
        }
        if (mouse->button() == Qt::LeftButton && m_panMode) {
            m_panAnchor.reset();
            return true;
        }
        return false;
    case QEvent::MouseMove: {
        // Exactly one button, left or middle, must be down; left and right together do not pan.
        // Extra buttons are masked out and ignored.
        const Qt::MouseButtons buttons = mouse->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
        if (!m_panMode || (buttons != Qt::LeftButton && buttons != Qt::MiddleButton))
            return false;
        // The first move sets the anchor, not the press, so a drag starts without a jump.
        if (!m_panAnchor) {
            m_panAnchor = point;
            return true;
        }
        // Small moves leave the anchor alone and so add up. From x = 100, a move to 104 does
        // nothing; at 107 the difference is 7, the bar goes back by 7 so the page follows the
        // mouse, and 107 becomes the anchor.
        const QPoint delta = point - *m_panAnchor;
        if (std::abs(delta.x()) <= PanThreshold && std::abs(delta.y()) <= PanThreshold)
            return true;
        QScrollBar* h = m_graphicsView->horizontalScrollBar();
        QScrollBar* v = m_graphicsView->verticalScrollBar();
        h->setValue(std::clamp(h->value() - delta.x(), h->minimum(), h->maximum()));
        v->setValue(std::clamp(v->value() - delta.y(), v->minimum(), v->maximum()));
        m_panAnchor = point;
        return true;
    }
    default:
        return false;
    }
}

void CKV2PreviewView::PaintBackground()
{
    QWidget* viewport = m_graphicsView->viewport();
    // The painter ends with this function, before the scroll area opens its own on the same
    // viewport.
    QPainter painter(viewport);
    QLinearGradient gradient(0, 0, 0, viewport->height());
    gradient.setColorAt(0.0, QColor(192, 192, 192));
    gradient.setColorAt(1.0, QColor(128, 128, 128));
    painter.fillRect(viewport->rect(), gradient);
}

// Paint is not reported as handled: the gradient goes down first and the scroll area then draws
// the page over it, which works because its own background brushes are empty.
bool CKV2PreviewView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_graphicsView == nullptr || watched != m_graphicsView->viewport())
        return QPrintPreviewWidget::eventFilter(watched, event);
    bool handled = false;
    switch (event->type()) {
    case QEvent::Paint:
        Guarded("background", [this] { PaintBackground(); });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        Guarded("mouse", [this, event, &handled] { handled = OnViewportMouse(event); });
        break;
    default:
        break;
    }
    return handled || QPrintPreviewWidget::eventFilter(watched, event);
}
