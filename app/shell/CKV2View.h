// The window of one drawing of a document: the paper, or one part drawing.
#pragma once

#include "CKV2BaseView.h"
#include "DeviceContext.h"
#include "DocumentNoticeSink.h"
#include "Draw2dViewWindow.h"
#include "Mfc.h"
#include "PlotSettingApply.h"

#include <QImage>

#include <cstdint>
#include <memory>

struct CCmdUI;
class CKV2Doc;
class CommandManager;
class CommandRouter;
class Draw2dView;
class DrawingFeatureBase;
class OptionSettings;
class PlotDevice;
class PlotSetting;

/// A page (view type 1) or the drawing view inside the paper page (view type 0). It owns the
/// Draw2dView that renders it and is that view's window: the render runs in slices from the
/// view's driver, and a paint only copies the front buffer, which takes the complete picture
/// and the command feedback on top. Every mouse, wheel, key, cursor and context-menu input goes
/// to the command manager, which acts on the active tab view's drawing view.
class CKV2View : public CKV2BaseView, public Draw2dViewWindow, public DocumentNoticeSink {
    Q_OBJECT
public:
    // The platform's key-state flags of a mouse message.
    enum : UINT {
        FlagLButton = 0x0001,
        FlagRButton = 0x0002,
        FlagShift = 0x0004,
        FlagControl = 0x0008,
        FlagMButton = 0x0010,
    };
    // The view commands.
    enum : UINT {
        IdZoomAll = 34025,
        IdZoomWindow = 34027,
        IdZoomRealtime = 34028,
        IdPanRealtime = 34029,
        IdZoomIn = 34030,
        IdZoomOut = 34031,
        IdZoomPaper = 34032,
        IdFirstViewCommand = 34025,
        IdLastViewCommand = 34125,
        IdCoordinatePane = 160,
        IdFilePageSetup = 57605,
        IdFilePrint = 57607,
        IdFilePrintPreview = 57609,
        IdPrintRangeSetting = 37316,
    };

    explicit CKV2View(QWidget* parent = nullptr);
    ~CKV2View() override;

    Draw2dView* GetDraw2dView() const { return m_view.get(); }
    const DrawingFeatureBase* GetDrawingFeature() const;
    const DrawingFeatureBase* GetActiveDrawingFeature() const;
    void SetDrawingFeature(const DrawingFeatureBase* drawing);
    void SetActiveDrawingFeature(const DrawingFeatureBase* drawing);
    void SetPartBackColor(COLORREF color);
    void SetSelectedFeatureColor(COLORREF color);
    void SetLineSmoothMode(int mode);
    CKV2Doc* GetKV2Doc() const;

    /// Takes the document's model (the window's creation); the document must be set.
    void OnCreate();
    /// The document goes before the window: the view lets go of its model and drawings.
    void DetachDocument();
    /// Colours and smoothing from the options, then the first zoom.
    void OnInitialUpdate() override;
    /// The first zoom: the paper and a drawing without features to the layout, others to all
    /// features (the layout when that fails). Until the first paint it follows the window's
    /// settling size.
    void ZoomInitial(bool layoutOnly = false);

    // The manager and options in use: the application's unless set (tests).
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const;
    const OptionSettings* GetOptions() const;

    // Draw2dViewWindow.
    CDocument* GetDocument() const override { return CView::GetDocument(); }
    void GetClientRect(RECT& rect) const override;
    /// The whole window paints again: the front buffer takes the picture when it is complete.
    void Invalidate() override;
    /// The front buffer; a render that begins is reported to the input monitor.
    HDC GetDC() override;
    int IsShown() const override;
    void UpdateWindow() override;
    void FrontBufferChanged(const RECT& rect) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    int HasCapture() const override;
    void SetCursor(HICON cursor) override;
    int GetCursorClientPos(POINT& point) const override;
    void BeginNoteDragBreakInput() override;
    int IsDragBreakInputNoted() const override;

    /// The break procedure of the Draw2dView: 0 when the input monitor noted input that breaks
    /// the render, else 1.
    static int DrawBreakProc(const Draw2dView* view);

    /// Every notice goes to the Draw2dView, which decides what a render does with it.
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override;

    // Commands of the view (the tab view routes 34025 to 34125 and 160 here).
    void OnViewCommand(UINT id);
    void OnUpdateViewCommand(CCmdUI& cmdUI) const;
    /// The coordinates pane: the cursor point of the active drawing view in the coordinates
    /// of its active drawing (as typed points take them), or empty.
    void OnUpdateCoordinatePane(CCmdUI& cmdUI) const;
    /// The text of a point in the coordinates pane: "x, y", each rounded to the decimals and
    /// written without trailing zeros.
    static CString FormatCoordinateText(double x, double y, int decimals = MinCoordinateDecimals);
    /// The decimals the pane shows when one pixel spans the length (drawing units): enough to
    /// tell neighbouring pixels apart, at least MinCoordinateDecimals, at most
    /// MaxCoordinateDecimals.
    static int CoordinateDecimals(double pixelLength);
    static constexpr int MinCoordinateDecimals = 3;
    static constexpr int MaxCoordinateDecimals = 6;
    /// The point last written to the pane by any view (tests start afresh with Reset).
    static void ResetCoordinatePane();

    // ---- Printing (CKV2ViewPrint.cpp) ----
    // A drawing prints on one sheet: the drawing the view shows, with the document's plot
    // setting, onto the document's printer device. The three commands first end every running
    // command and check that a printer is installed ("プリンタがインストールされていません。"
    // and nothing more when none is).

    /// 57607: prepares printing with the print dialog and prints the one page, the print range
    /// frame shown meanwhile.
    void OnFilePrint();
    /// 57605: the page setup dialog for the document's device (print and preview buttons only
    /// outside a print preview), the print range frame shown while it is open.
    void OnFilePageSetup();
    /// 57609: opens the print preview (DoPrintPreview) with the in-print-preview flag set;
    /// when it cannot open, "コマンドの実行に失敗しました。" and the flag is cleared again.
    void OnFilePrintPreview();
    /// The print commands are enabled wherever the view is the active drawing view.
    void OnUpdatePrintCommand(CCmdUI& cmdUI) const;

    /// Set by the print preview from its start on this view until it ends.
    int IsInPrintPreview() const { return m_inPrintPreview; }
    void SetInPrintPreview(int inPreview) { m_inPrintPreview = inPreview ? 1 : 0; }

    /// Runs the page setup dialog over the device (the document's printer when it holds none
    /// yet, with the plot setting's paper and orientation) and a copy of the document's plot
    /// setting, with the buttons shown by the flags and the apply callback. For 1, 100, 101 and
    /// 104 the document takes the dialog's setting; 100 then posts the print preview command to
    /// the view, 101 the print command and 104 the print range command (37316). The dialog's
    /// result: 1 OK, 2 cancelled, 100 preview, 101 print, 104 pick the print range.
    int ShowPageSetup(PlotDevice* device, int showPrint, int showPreview, int showPrinter, PlotSettingApplyProc apply,
        void* data);
    /// Runs the print dialog over the device and a copy of the document's plot setting: 1 to
    /// print (with the chosen printer and paper; the plot setting stays as it was), else 2.
    /// Its preview button stores the chosen paper and orientation in the plot setting and posts
    /// the preview command; its page setup button stores them and opens page setup without
    /// print, preview and printer buttons, then the print dialog again unless page setup asked
    /// to pick the print range. A printer the catalogue no longer lists gives way to the
    /// default printer, once, before the dialog opens.
    int RunPrintDialog(PlotDevice* device);
    /// The apply callback of the page setup dialog opened from a view (the data): the document
    /// takes the setting and the view repaints, its print range frame with it.
    static void ApplyPlotSetting(PlotDevice* device, const PlotSetting& setting, void* view);
    /// Opens the print preview window of the view in the main frame: FALSE when it could not
    /// be created or the view could not be prepared, the frame then as it was.
    virtual BOOL DoPrintPreview();

    /// Prepares a print job: the document's device gets its default printer when it holds none
    /// and the plot setting's paper and orientation; for printing the print dialog must answer
    /// 1; then the device makes the printer's context (GetPrintDC). FALSE when there is no
    /// printer, the dialog was not confirmed or no context could be made. A print preview
    /// prepares with preview set: no dialog, the context only measures the page.
    BOOL OnPreparePrinting(BOOL preview);
    /// Nothing to prepare per job.
    void OnBeginPrinting();
    /// Prints the one page of a prepared job that is no preview: the view's shown drawing,
    /// plotted by the document's plot manager onto graphics on the printer's context; the job
    /// ends with the page. A PDF file is written whole when the page is done (a target that is
    /// no regular file is refused). FALSE, with a message, when the page could not be printed.
    BOOL OnPrint();
    /// Frees the printer's context of the job.
    void OnEndPrinting();
    /// The printer's context of a prepared job, or null.
    HDC GetPrintDC() const { return m_printDC; }

    /// Whether the view is the command manager's active drawing view of its active document.
    bool IsActiveDrawView() const;
    /// The view becomes its frame's active view: the command manager takes its tab view.
    void OnActivateView(BOOL activate);

    /// Number of paints, and of those that drew the command feedback.
    int GetPaintCount() const { return m_paintCount; }
    int GetOverlayPaintCount() const { return m_overlayPaintCount; }
    int IsMouseTrackingArmed() const { return m_trackingArmed; }
    const QImage& GetFrontBuffer() const { return m_front; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    /// Ends every running command, then the printer check: 1 when a printer is installed.
    int BeginPrintCommand();
    /// The device gets the default printer when it holds none, then the plot setting's paper.
    void PrepareDevice(PlotDevice* device) const;
    /// Runs the command of the view after the current event.
    void PostViewCommand(UINT id);
    void EnsureFrontBuffer();
    static UINT KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    /// The cursor from the command manager, else the window's own.
    void UpdateCursor();
    void TakeFocus();
    /// Runs an input handler: no exception leaves an event handler.
    template <class Call>
    void Guarded(const char* what, Call&& call);

    // The front buffer outlives the Draw2dView, which may still reach it while it goes away.
    QImage m_front;
    DeviceContext m_frontDC;
    std::unique_ptr<Draw2dView> m_view;
    CommandManager* m_manager = nullptr;
    uint64_t m_dragMark = 0;
    int m_trackingArmed = 0;
    // The front buffer takes the picture again at the next paint.
    bool m_framePending = true;
    bool m_zoomPending = false;
    bool m_zoomLayoutOnly = false;
    int m_paintCount = 0;
    int m_overlayPaintCount = 0;
    int m_inPrintPreview = 0;
    HDC m_printDC = nullptr;
    bool m_printPreview = false;
};
