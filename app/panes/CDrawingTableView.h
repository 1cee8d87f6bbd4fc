// The part-drawing list page of a document window.
#pragma once

#include "DocumentNoticeSink.h"
#include "DrawingListOwner.h"
#include "Mfc.h"

#include <QWidget>

#include <vector>

class CDrawingListCtrl;
class CDrawingPreviewWnd;
class Draw2dDocument;
class QMenu;
struct CCmdUI;

/// The "部分図一覧" tab of a document window (no drawing page, so no view type): the paper
/// and the part drawings of its document in display order, shown as a table, as thumbnails or
/// as a strip under a large preview. It is the list's owner: every user action is one undo
/// step with no name, and the rows change only when the document's notice comes back. It
/// keeps nothing of the document but the list's rows, the preview's picture and the selection
/// snapshot, and reaches the document through its CKV2Doc at every use.
class CDrawingTableView : public QWidget, public CView, public DocumentNoticeSink, public DrawingListOwner {
    Q_OBJECT
public:
    enum : int {
        ListId = 1080,
        PreviewId = 10000,
    };
    enum TableViewType : int {
        TypeDetails = 0,
        TypeThumbnails = 1,
        TypeEnlarged = 2,
    };

    explicit CDrawingTableView(QWidget* parent = nullptr);
    ~CDrawingTableView() override;

    /// Gives the document to the list and the preview and applies the display mode.
    void OnInitialUpdate() override;
    void OnDocumentNotice(QObject* sender, NotifyInfoBase* notice) override;

    /// The document's drawing model, through the view's CKV2Doc; null without one.
    virtual Draw2dDocument* GetDrawDocument() const;

    int GetTableViewType() const { return m_type; }
    int GetThumbnailRange() const { return m_range; }
    /// 0 details, 1 thumbnails, 2 enlarged (anything else details).
    void SetTableViewType(int type);
    /// 0 to 2.
    void SetThumbnailRange(int range);

    /// A command of menus 225 and 226.
    void OnCommand(UINT id);
    /// The update handlers of the view's commands; false for other ids.
    bool OnUpdateCommand(CCmdUI& cmdUI) const;
    /// Menu 225 (no row) or 226 (on a row), marked; each action carries its id.
    QMenu* BuildContextMenu(bool onRow, QWidget* parent) const;
    /// Opens the context menu for a point in the list's viewport (or from the keyboard) and
    /// runs the chosen command.
    void ShowContextMenu(const QPoint& viewportPoint, bool fromKeyboard);

    /// The drawing ids of the selected rows, in row order.
    std::vector<int> GetSelectedIds() const;
    const std::vector<int>& GetSelectionSnapshot() const { return m_selectionSnapshot; }
    /// Places the children (also done on every resize and type change).
    void Layout();

    CDrawingListCtrl* GetList() const { return m_list; }
    CDrawingPreviewWnd* GetPreview() const { return m_preview; }

    // The list's calls.
    void OnDrawingListCurrent(int row) override;
    void OnDrawingListState(int row, int state) override;
    void OnDrawingListOrigin(int row, double x, double y) override;
    void OnDrawingListAngle(int row, double angle) override;
    void OnDrawingListScale(int row, double numerator, double denominator) override;
    void OnDrawingListPrint(int row, int print) override;
    void OnDrawingListSelectionChanged() override;
    void OnDrawingListDrop(int row, int position) override;
    void OnDrawingListEndLabelEdit(int row, const CString& text) override;
    void OnDrawingListFocusedRow(int row) override;
    void OnDrawingListFocus() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The drawings a list call acts on: every selected row's when the row is selected, else
    /// the row's.
    std::vector<int> RowsConcerned(int row) const;
    /// The selected drawings' names; empty when a row's drawing is gone.
    std::vector<CString> SelectedNames() const;
    void DeleteSelected();
    void TogglePrint();
    void MoveSelected(int targetRow, int position);
    void ShowProperties(int activate);
    void ShowPreviewOfSelection();
    /// Runs change(document, drawing) on the row's drawing in one undo step; nothing when the
    /// row has no drawing. Nothing thrown gets out.
    template <class Change>
    void ChangeDrawingOf(int row, Change change);
    /// Runs change(document, name) on every drawing the row concerns in one undo step.
    template <class Change>
    void ChangeDrawingsOf(int row, Change change);
    /// Whether every selected drawing passes the test (false with none).
    template <class Test>
    bool EverySelected(Test test) const;

    int m_type = TypeDetails;
    int m_range = 0;
    std::vector<int> m_selectionSnapshot;

    CDrawingListCtrl* m_list = nullptr;
    CDrawingPreviewWnd* m_preview = nullptr;
};
