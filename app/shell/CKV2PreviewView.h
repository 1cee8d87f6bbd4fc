// The print preview window of a drawing view.
#pragma once

#include "Mfc.h"

#include <QPoint>
#include <QPointer>
#include <QPrintPreviewWidget>

#include <memory>
#include <optional>

class CChildFrame;
class CKV2ToolBar;
class CKV2View;
class CMainFrame;
class CPreviewZoomToolbarComboBoxButton;
class PlotDevice;
class PlotSetting;
class QAction;
class QGraphicsView;
class QPrinter;
class QScrollBar;
class QStatusBar;

/// Shows, in the main frame's central place, the sheet that printing the view would give. The
/// page is painted by the print path (the print view prepared in preview form, then the plot
/// manager onto the preview's printer), recorded once per preparation and replayed on every
/// scroll and zoom. Zoom factor 1 shows the paper at its real size on the screen. The window
/// brings its own toolbar (resource 300) and pans by dragging in pan mode or with the middle
/// button.
class CKV2PreviewView : public QPrintPreviewWidget {
    Q_OBJECT
public:
    // The preview's commands and windows.
    enum : UINT {
        IdPreviewPane = 59648,
        IdToolBarResource = 300,
        IdPrint = 58116,
        IdPageSetup = 34536,
        IdZoomIn = 34531,
        IdZoomOut = 34532,
        IdAllFeatures = 34533,
        IdZoomRealtime = 34534,
        IdPanRealtime = 34530,
        IdZoomBox = 34535,
        IdClose = 58112,
        IdHelp = 57666,
        IdFilePrint = 57607,
    };
    // Zoom modes.
    enum : int {
        ZoomFitWidth = 0,
        ZoomWholePage = 1,
        ZoomFactor = 2,
    };
    static constexpr int LineStep = 20;
    static constexpr int PanThreshold = 5;

    /// The preview of the print view (which must outlive nothing: the preview closes when it
    /// goes); zoom 1.0, whole-page mode.
    explicit CKV2PreviewView(CKV2View* printView, QWidget* parent = nullptr);
    ~CKV2PreviewView() override;

    /// Opens the preview of the view in the frame: preview mode, the toolbar, the print view
    /// prepared and the whole page shown. FALSE, and the frame as it was, when the print view
    /// could not be prepared.
    static BOOL OpenPreview(CKV2View* printView, CMainFrame* frame);

    /// The window's creation inside the frame: the preview toolbar docked at the top (the
    /// preview goes on without it when it cannot be made) and the status bar hidden when it
    /// showed.
    int OnCreate(CMainFrame* frame);
    /// Prepares the print view in preview form and records the page: FALSE without a printer
    /// context.
    BOOL AttachPrintView();
    /// After page setup: the print view is prepared again and the page recorded again, at
    /// once. A preparation that fails closes the preview with the failure message: FALSE.
    BOOL RefreshPreview();
    /// Closes the preview: toolbar gone, status bar back when it was hidden, the print view
    /// out of preview, the frame's document windows, bars and active view back. The window
    /// goes after the current event.
    void OnPreviewClose();

    /// 0 fit the paper width, 1 whole page, 2 the factor; 0 when no factor can be computed
    /// (no printer context, a factor not above 0). The mode is stored first.
    int SetZoomMode(int mode, double factor);
    /// 0 for a factor not above 0; else the page takes it (when it differs) and the zoom box
    /// shows mode and factor: 1.
    int SetZoomFactor(double factor);
    int GetZoomMode() const { return m_zoomMode; }
    double GetZoomFactor() const { return m_zoomFactor; }
    /// The page's size in screen pixels at the current zoom.
    float GetPageWidth() const { return m_pageWidth; }
    float GetPageHeight() const { return m_pageHeight; }
    int IsPanMode() const { return m_panMode; }

    // The commands of the toolbar.
    void OnCommand(UINT id);
    /// 58116: closes the preview, then the print command runs.
    void OnPreviewPrint();
    /// 34536: page setup of the print view without print and preview buttons; its apply and OK
    /// refresh the preview, picking the print range closes it.
    void OnPreviewPageSetup();
    void OnZoomIn();
    void OnZoomOut();
    /// 34530: pan mode on or off.
    void OnPanRealtime();

    CKV2View* GetPrintView() const;
    CKV2ToolBar* GetPreviewToolBar() const;
    CPreviewZoomToolbarComboBoxButton* GetZoomButton() const;
    /// The action of a toolbar command, or null.
    QAction* GetCommandAction(UINT id) const;
    /// The scroll area that shows the page.
    QGraphicsView* GetGraphicsView() const { return m_graphicsView; }
    /// How many times the page was plotted (one per preparation).
    int GetPlotCount() const { return m_plotCount; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CKV2PreviewView(CKV2View* printView, std::unique_ptr<QPrinter> printer, QWidget* parent);
    void OnPaintRequested(QPrinter* printer);
    /// The paper in screen pixels at zoom 1: FALSE without a printer context.
    BOOL GetPaperScreenSize(double& width, double& height) const;
    void UpdatePageSize();
    void BuildToolBar(CMainFrame* frame);
    /// The toolbar's commands go to the preview while it is the frame's active view.
    void RegisterCommands();
    void UnregisterCommands();
    void SetPanMode(int on);
    void UpdatePanCursor();
    void OnScrollAction(QScrollBar* bar, int action);
    bool OnViewportMouse(QEvent* event);
    void PaintBackground();
    static void ApplyPreviewPlotSetting(PlotDevice* device, const PlotSetting& setting, void* preview);
    template <class Call>
    void Guarded(const char* what, Call&& call);

    std::unique_ptr<QPrinter> m_printer;
    QPointer<CKV2View> m_printView;
    QPointer<CMainFrame> m_frame;
    QPointer<CChildFrame> m_activeChild;
    QPointer<CKV2ToolBar> m_toolBar;
    QPointer<QStatusBar> m_hiddenStatusBar;
    QGraphicsView* m_graphicsView = nullptr;
    float m_pageWidth = 0.0f;
    float m_pageHeight = 0.0f;
    double m_zoomFactor = 1.0;
    int m_zoomMode = ZoomWholePage;
    int m_panMode = 0;
    std::optional<QPoint> m_panAnchor;
    HICON m_panCursor = nullptr;
    int m_plotCount = 0;
    bool m_closed = false;
    bool m_registered = false;
};
