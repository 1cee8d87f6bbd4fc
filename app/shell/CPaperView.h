// The paper page of a document window: the paper's drawing view and the strip of its drawings.
#pragma once

#include "CKV2BaseView.h"
#include "Mfc.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <vector>

struct CCmdUI;
class CKV2View;
class CKV2Doc;
class Draw2dDocument;
class DrawingFeatureBase;
class QMenu;
class QTabBar;

/// The page of the paper tab (view type 0). It shows the paper in one drawing view and, below
/// it while the document has more than one drawing, a strip with one tab per drawing in the
/// document's display order. Choosing a strip tab makes its drawing the document's active
/// drawing while the view keeps showing the paper; a strip tab's context menu manages the
/// drawings. The owner (the tab view) keeps the strip in step with the document.
class CPaperView : public CKV2BaseView {
    Q_OBJECT
public:
    // Child ids of the strip and of its hidden placeholder page; each carries its id as its
    // object name.
    enum : UINT {
        IdStrip = 1060,
        IdPlaceholder = 1061,
    };

    /// The page on the document (attached as one of its views).
    explicit CPaperView(CKV2Doc* document, QWidget* parent = nullptr);
    ~CPaperView() override;

    CKV2Doc* GetKV2Doc() const;
    /// Creates the drawing view over the page showing the paper (shown and active drawing)
    /// and gives it its first update; 1, or 0 when it cannot be made.
    int CreateDrawView(CKV2Doc* document, const DrawingFeatureBase* paper);
    CKV2View* GetDrawView() const { return m_drawView; }

    // The strip. Drawings are compared by pointer only: the owner removes a drawing's tab
    // before the drawing goes.
    /// Shows the strip when hidden and inserts a tab labelled with the drawing's name; 1, or 0
    /// for a null drawing.
    int InsertDrawingTab(int position, const DrawingFeatureBase* drawing);
    int AppendDrawingTab(const DrawingFeatureBase* drawing);
    /// Removes the drawing's tab; with one tab left, that tab's drawing becomes the drawing
    /// view's active drawing and the strip goes too. 1, or 0 when the drawing has no tab.
    int RemoveDrawingTab(const DrawingFeatureBase* drawing);
    /// The drawing becomes the drawing view's active drawing and its tab the strip's active
    /// tab; 1, or 0 when it has no tab.
    int SelectDrawingTab(const DrawingFeatureBase* drawing);
    /// The tab's label becomes the drawing's current name; 1, or 0 when it has no tab.
    int RenameDrawingTab(const DrawingFeatureBase* drawing);
    /// Moves the drawing's tab to the position; the selected drawing stays selected.
    void MoveDrawingTab(const DrawingFeatureBase* drawing, int position);
    /// One tab per drawing, in the order given; the selected drawing stays selected when it
    /// is still listed.
    void SetDrawingTabs(const std::vector<const DrawingFeatureBase*>& drawings);
    /// The drawing of the strip's active tab; without strip tabs the drawing view's shown
    /// drawing (the paper).
    const DrawingFeatureBase* GetSelectedDrawing() const;
    /// The drawing's strip index, or -1.
    int FindDrawingTab(const DrawingFeatureBase* drawing) const;
    int GetDrawingTabCount() const { return static_cast<int>(m_drawings.size()); }
    /// The drawing of the strip tab, or null.
    const DrawingFeatureBase* GetDrawingTab(int index) const;
    /// The text of a strip tab's tip: the drawing's state, placement and printing flag.
    static QString GetDrawingTabDescription(const DrawingFeatureBase* drawing);
    QTabBar* GetStrip() const { return m_strip; }

    /// While set, a change of the strip's active tab activates no drawing (the owner sets it
    /// around its strip updates).
    void SetSuppressTabChange(int suppress) { m_suppressTabChange = suppress ? 1 : 0; }
    int GetSuppressTabChange() const { return m_suppressTabChange; }

    /// The strip's active tab became the index: its drawing (by display position) becomes the
    /// document's active drawing in one undo step, unless suppressed or active already; 0.
    int OnChangeActiveTab(int index);
    /// A label typed on the strip tab: 0 when the drawing took it as its name (in one undo
    /// step), 1 when it was refused and the tab keeps its label.
    int OnRenameTab(int index, const QString& label);
    /// Opens the in-place label edit over the strip tab.
    void EditTabLabel(int index);
    /// The open in-place label edit, or null.
    QLineEdit* GetLabelEdit() const { return m_labelEdit; }

    /// The strip tab's context menu at the screen point: over a tab, the menu is shown and the
    /// command chosen runs on that tab's drawing.
    void OnContextMenu(const QPoint& screenPoint);
    /// The strip tab of the last context menu; 1 after construction, -1 while none applies.
    int GetContextTab() const { return m_contextTab; }
    /// A command of the drawing-tab menu on the drawing at the context tab's display position.
    void OnContextCommand(UINT id);
    /// Enables and checks a command of the drawing-tab menu.
    void OnUpdateContextCommand(CCmdUI& cmdUI) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Draw2dDocument* GetModel() const;
    /// The drawing at the context tab's display position, or null (also out of range).
    const DrawingFeatureBase* GetContextDrawing() const;
    bool IsContextTabInRange() const;
    /// The strip at the bottom, the drawing view over the rest.
    void RecalcLayout();
    void SetTabLabel(int index, const DrawingFeatureBase* drawing);
    /// Runs the edit: the change in one undo step.
    template <class Change>
    void InUndoStep(Change&& change);
    void SetStateOfOthers(const DrawingFeatureBase* drawing, int state);
    void DeleteDrawing(const DrawingFeatureBase* drawing);
    /// The property pane shows the drawing, with the focus.
    void ShowDrawingProperty(const DrawingFeatureBase* drawing);
    void BuildContextMenu(QMenu& menu);
    void UpdateMenuActions(QMenu& menu);
    /// Ends the in-place edit; the label goes to the rename handler when committed.
    void EndTabLabelEdit(bool commit);
    void SetStripIndex(int index);

    CKV2View* m_drawView = nullptr;
    QTabBar* m_strip = nullptr;
    QWidget* m_placeholder = nullptr;
    std::vector<const DrawingFeatureBase*> m_drawings;
    int m_contextTab = 1;
    int m_suppressTabChange = 0;
    // Set while the page changes the strip itself: the strip's own change reports are not the
    // user's choice then.
    bool m_updatingStrip = false;
    QPointer<QLineEdit> m_labelEdit;
    int m_labelEditTab = -1;
};
