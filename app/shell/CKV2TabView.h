// The one view of a document window: the tabs of its pages.
#pragma once

#include "CTabOrderDialog.h"
#include "DocumentNoticeSink.h"
#include "DrawViewInfo.h"
#include "Mfc.h"

#include <QWidget>

struct CCmdUI;
class CDrawingTableView;
class CKV2Doc;
class CKV2View;
class CLayerTableView;
class CPaperView;
class CommandManager;
class DrawingFeatureBase;
class QTabWidget;
class UndoNotifyInfo;
class UpdatedDrawingInfo;

/// The view of a document window. Its tabs are the paper page (CPaperView), one CKV2View per
/// opened part drawing, the layer list and the part-drawing list. It keeps the tabs in step
/// with the document's notices, makes the active tab's drawing the document's active drawing,
/// saves and restores the open tabs (DrawViewInfo), routes the view commands to the active
/// tab's drawing view and relays every change notice to its pages.
class CKV2TabView : public QWidget, public CView, public DocumentNoticeSink, public TabOrderSource {
    Q_OBJECT
public:
    enum : UINT {
        IdTabWindow = 1,
        IdCloseTab = 37286,
        IdReorderTabs = 37288,
        IdCancelInPlace = 32768,
    };

    /// The view on the document (attached as one of its views).
    explicit CKV2TabView(CKV2Doc* document, QWidget* parent = nullptr);
    ~CKV2TabView() override;

    CKV2Doc* GetKV2Doc() const;
    QTabWidget* GetTabWindow() const { return m_tabs; }
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    CommandManager* GetCommandManager() const;

    // TabOrderSource.
    int GetTabCount() const override;
    QString GetTabLabel(int index) const override;
    int GetTabViewType(int index) const override;

    int GetActiveTab() const;
    QWidget* GetTabPage(int index) const;
    /// The drawing view of a drawing tab (the paper page's, or the part drawing's), else null.
    CKV2View* GetDrawView(int index) const;
    /// The drawing view of the active tab; null for a table tab or without tabs.
    CKV2View* GetActiveDrawView() const;
    int IsDrawViewActive() const { return GetActiveDrawView() != nullptr ? 1 : 0; }
    /// The view type of the active tab; -1 without one or for the part-drawing list.
    int GetActiveTabId() const;
    /// The tab showing the drawing (the paper page for the paper), or -1.
    int FindDrawingTab(const DrawingFeatureBase* drawing) const;
    CLayerTableView* FindLayerTableView() const;
    CDrawingTableView* FindDrawingTableView() const;
    int GetLayerTableTabIndex() const;
    int GetDrawingTableTabIndex() const;
    /// The page of the paper tab, or null.
    CPaperView* GetPaperView() const;

    // Showing tabs: 1, or 0 when the tab neither exists nor could be added.
    int ShowDrawingTab(const DrawingFeatureBase* drawing);
    int ShowPaperTab();
    int ShowLayerTableTab();
    int ShowDrawingTableTab();
    int ShowTab(int index);

    // Adding tabs; the active tab stays. 1, or 0 when the page cannot be made.
    int AddPaperTab(const DrawingFeatureBase* paper);
    /// The part drawing's tab at the position (-1: at the end).
    int AddDrawingTab(const DrawingFeatureBase* drawing, int position = -1);
    int AddLayerTableTab();
    int AddDrawingTableTab();
    /// The page joins the document's views and becomes the tab at the position.
    int InsertViewTab(QWidget* page, const QString& label, int position);

    /// Removes the drawing's tab and destroys its page; 1 (also without a tab).
    int RemoveDrawingTab(const DrawingFeatureBase* drawing);
    /// Removes the tab, then shows the tab now at its place, or the last one.
    int CloseDrawingTab(const DrawingFeatureBase* drawing);

    // The paper page's strip; nothing without a paper tab.
    void SelectDrawingInPaperView(const DrawingFeatureBase* paper, const DrawingFeatureBase* drawing);
    void AddDrawingToPaperView(const DrawingFeatureBase* drawing);
    void RemoveDrawingFromPaperView(const DrawingFeatureBase* drawing);
    void MoveDrawingInPaperView(const DrawingFeatureBase* drawing, int position);
    void SetPaperViewDrawings(const CDWordArray& drawingIDs);

    // Options pushed by the application.
    void SetPaperColor(COLORREF color);
    void SetPaperBackColor(COLORREF c1, COLORREF c2);
    void SetPartBackColor(COLORREF color);
    void SetSelectionColor(COLORREF color);
    void SetLineSmoothMode(int mode);
    void SetTableViewThumbnailBackColor(COLORREF color);
    /// The first zoom of every drawing tab (no second try with the layout).
    void ZoomDrawViewsToFit();

    /// The open tabs into the list; the index of the active tab among all tabs.
    int SaveViewInfo(DrawViewInfo& info) const;
    /// The drawing of the active tab becomes the document's active drawing.
    void ActivateDrawingOfActiveTab();
    /// Fills the tabs: from the document's view list, or from the active tab view of another
    /// window on the same document.
    void OnInitialUpdate() override;

    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override;
    void OnDrawingNotice(const UpdatedDrawingInfo* notice);
    void OnDrawingAdded(const DrawingFeatureBase* drawing);
    void RenameDrawingTab(const DrawingFeatureBase* drawing);
    void OnUndoNotice(const UndoNotifyInfo* notice);

    /// The tabs in the order of the old indexes given; the active tab stays active.
    void ReorderTabs(const CDWordArray& order);
    /// The drawing tabs in the document's display order, in the places they hold.
    void OrderDrawingTabs();
    /// The index after the last drawing tab (paper or part drawing).
    int GetDrawingTabsEnd() const;
    /// The toolkit reports a new active tab.
    void OnChangeActiveTab(int index);
    /// The view becomes (or stops being) its frame's active view.
    void OnActivateView(BOOL activate);

    // Commands.
    void OnCloseTab();
    void OnUpdateCloseTab(CCmdUI& cmdUI) const;
    void OnReorderTabs();
    void OnViewCommand(UINT id);
    void OnUpdateViewCommand(CCmdUI& cmdUI) const;
    void OnUpdateCoordinatePane(CCmdUI& cmdUI) const;
    /// Print, page setup and print preview (57607, 57605, 57609) of the active drawing view.
    void OnPrintCommand(UINT id);
    void OnUpdatePrintCommand(CCmdUI& cmdUI) const;
    /// The tab's context menu at the screen point (only over a tab).
    void OnTabContextMenu(const QPoint& screenPoint);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PageKind {
        None,
        Paper,
        Part,
        LayerList,
        DrawingList,
    };
    PageKind GetPageKind(int index) const;
    void RegisterCommands();
    /// The page is set up as a tab page of the document and appended; the active tab stays.
    int AppendPage(QWidget* page, const QString& label);
    /// The same at the position.
    int InsertPage(QWidget* page, const QString& label, int position);
    void RemoveTabAt(int index);
    /// Around strip updates: the strip's own changes activate no drawing.
    template <class Change>
    void WithStripSuppressed(Change&& change);
    void FillFromViewInfo(const DrawViewInfo& info, int& activate);
    void FillFromTabView(const CKV2TabView& other, int& activate);
    void FillStrip(const DrawingFeatureBase* paper);
    void SetActiveTab(int index);
    /// With undoStep clear, the drawing becomes current outside the undo history.
    void ActivateDrawingOfActiveTab(bool undoStep);
    void RelayNotice(NotifyInfoBase* notice);
    QString DrawingLabel(const DrawingFeatureBase* drawing) const;

    QTabWidget* m_tabs;
    CommandManager* m_manager = nullptr;
    // Set while the tabs are changed by the view itself: the toolkit's change reports wait.
    int m_changing = 0;
};
