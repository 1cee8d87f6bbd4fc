// The list of the drawing table view: the paper and the part drawings as rows.
#pragma once

#include "Mfc.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class Draw2dDocument;
class DrawingListItem;
class DrawingListOwner;
class QAbstractItemView;
class QKeyEvent;
class QLineEdit;
class QListView;
class QMouseEvent;
class QPainter;
class QRegion;
class QStackedLayout;
class QTimer;
class QTreeView;

namespace pane {
template <class List>
class ListDelegate;
template <class List, class Base>
class ListView;
template <class List>
class ListReportView;
template <class List>
class ListIconView;
template <class List>
struct ListGeometry;
template <class List>
struct ListInput;
template <class List>
struct ListViewSwitch;
template <class List>
struct ListIconPainter;
template <class List>
struct ListReportPainter;
} // namespace pane

/// Shows every drawing of a document, one DrawingListItem row each in display order, as a
/// seven-column report (name, state, origin, angle, scale, print, feature count), as 128 × 128
/// thumbnails, or as one strip of thumbnails; the views share one model and one selection.
/// Presses, typed placement values and drags become calls on the DrawingListOwner; the list
/// never changes the document, and its rows change only through the operations below (the
/// owner calls them when the document's notices come back).
///
/// Thumbnails and feature counts are made only for the rows a view paints, and kept per row
/// until marked stale or reset.
class CDrawingListCtrl : public QWidget {
    Q_OBJECT
public:
    enum ViewKind : int {
        ViewReport = 0,
        ViewIcon = 1,
        ViewStrip = 2,
    };
    /// The parts of a row a point can fall on.
    enum HitPart : int {
        HitNone = -1,
        HitMarker = 0, // the current-drawing marker left of the name
        HitName = 1,   // the name (the label in the icon views)
        HitState = 2,  // the state icon
        HitOrigin = 3,
        HitAngle = 4,
        HitScale = 5,
        HitPrint = 6, // the print box
    };
    enum DropPosition : int {
        DropNone = -1,
        DropBefore = 0,
        DropAfter = 1,
    };
    enum DragState : int {
        DragNone = 0,
        DragMarkerHidden = 1,
        DragMarkerShown = 2,
    };
    enum : int {
        ColumnCount = 7,
        ColumnOrigin = 2,
        ColumnAngle = 3,
        ColumnScale = 4,
        ThumbnailWidth = 128,
        ThumbnailHeight = 128,
        ControlId = 1080,
        EditorId = 1081,
        DragTimerId = 1,
        DragTimerInterval = 500, // ms
        DragScrollMargin = 20,
        /// The space left of the name in the report view, where the marker sits.
        MarkerAreaWidth = 20,
        /// The state icon of the icon views lies this far left of the label.
        IconStateOffset = 18,
        StateIconSize = 16,
        CheckBoxWidth = 14,
    };

    explicit CDrawingListCtrl(QWidget* parent = nullptr);
    ~CDrawingListCtrl() override;

    /// Where the list's calls go; null takes the parent widget when it is a DrawingListOwner.
    void SetOwner(DrawingListOwner* owner) { m_owner = owner; }
    DrawingListOwner* GetOwner() const;

    /// Stores the document (not owned) and rebuilds the rows.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }

    // Rows.
    /// One row per drawing in display order, the active drawing's marked current.
    void Rebuild();
    /// The row values the document gives the drawing: FALSE for an unknown id.
    BOOL MakeRowValues(int drawingId, DrawingListItem& values) const;
    /// Appends a row of the values (thumbnail stale, not current, not counted): its index.
    int AppendRow(const DrawingListItem& values);
    /// Appends the document's row for the drawing: its index, or -1.
    int AppendRowOf(int drawingId);
    /// Copies the values into the drawing's row (a part drawing's also its placement) and
    /// repaints it: 1, or 0 when the id has no row.
    int UpdateRow(int drawingId, const DrawingListItem& values);
    /// UpdateRow with the document's current values for the drawing.
    int RefreshRowOf(int drawingId);
    /// Deletes the drawing's row: 1, or 0 when absent.
    int RemoveRow(int drawingId);
    /// The drawing's row becomes the current one, every other row not: nonzero when a row
    /// was marked.
    int MarkCurrent(int drawingId);
    /// Every thumbnail is made again at its next paint.
    void MarkThumbnailsStale();
    /// Every feature count is counted again at its next paint.
    void ResetFeatureCounts();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    /// The row, or null outside the rows.
    const DrawingListItem* GetRow(int row) const;
    /// -1 outside the rows.
    int GetDrawingId(int row) const;
    /// -1 when the id has no row.
    int FindRow(int drawingId) const;
    /// The text a placement cell shows and its editor starts from (columns 2 to 4); empty for
    /// the paper's row and other columns.
    CString GetCellText(int row, int column) const;

    // Thumbnails.
    /// 0 the paper, 1 all features, 2 the row's own features; marks the thumbnails stale.
    void SetThumbnailRange(int range);
    int GetThumbnailRange() const { return m_thumbnailRange; }
    /// The row's thumbnail, made when stale; a null pixmap outside the rows.
    QPixmap GetThumbnail(int row);
    /// The row's feature count, counted when not counted yet; -1 outside the rows.
    int GetFeatureCount(int row);

    // View kinds.
    void SetReportView();
    void SetIconView();
    void SetStripView();
    int GetViewKind() const { return m_viewKind; }
    /// Whether an icon view is shown.
    bool IsIconView() const { return m_viewKind != ViewReport; }
    QAbstractItemView* GetView() const;
    QTreeView* GetReportView() const;
    QListView* GetIconView() const;
    /// The height of a report row: max(18, font height × 5 / 4).
    int GetRowHeight() const;
    /// The height of one icon item.
    int GetIconItemHeight() const;

    // Selection and focus.
    /// Selects and focuses the drawing's row alone: 1, or 0 when absent.
    int SelectOnly(int drawingId);
    /// Selects exactly the rows whose ids are listed.
    void SelectDrawings(const CDWordArray& ids);
    /// Gives the drawing's row the focus (the selection is unchanged).
    void FocusDrawing(int drawingId);
    /// The focused row, or -1.
    int GetFocusedRow() const;
    /// The indexes of the selected rows, ascending.
    std::vector<int> GetSelectedRows() const;
    void EnsureVisible(int row);
    /// Whether the keyboard focus is on the view shown.
    bool HasListFocus() const;

    // Hit tests, in the coordinates of the view's viewport.
    /// The row and part under the point, or -1 (and HitNone).
    int HitTestPart(const QPoint& point, int* part = nullptr) const;
    /// The row whose rectangle holds the point, else the nearest row above it; -1 for none.
    int FindRowAt(const QPoint& point) const;
    /// The rectangle of a row's part in the view shown; empty when it has none there.
    QRect GetPartRect(int row, int part) const;
    /// The row's whole rectangle in the view shown.
    QRect GetItemRect(int row) const;
    /// The name's space: column 0 right of the marker, or the label under a thumbnail.
    QRect GetLabelRect(int row) const;
    /// A column's cell of the row (report view).
    QRect GetCellRect(int row, int column) const;

    // Label editing.
    /// Whether the next edit may start; cleared by every press.
    void SetLabelEditPermission(bool allowed) { m_labelEditAllowed = allowed; }
    bool GetLabelEditPermission() const { return m_labelEditAllowed; }
    /// Opens the name editor on the row: 1, or 0 when not permitted or outside the rows.
    int EditLabel(int row);
    bool IsLabelEditing() const;

    // The in-place value editor.
    /// Opens the editor over the column (2 origin, 3 angle, 4 scale) of the row: 1, or 0
    /// outside the report view or the rows, or on the paper's row.
    int OpenEditor(int row, int column);
    /// Reads the editor's text and hands the value of the edited row to the owner (nothing for
    /// an empty or unreadable text), then hides the editor.
    void CommitEditor();
    /// Hides the editor without applying its text.
    void CancelEditor();
    /// The editor (kept hidden between uses), or null before its first use.
    QLineEdit* GetEditor() const;
    bool IsEditorVisible() const;
    /// The column the visible editor edits, or -1.
    int GetEditedColumn() const { return IsEditorVisible() ? m_editedColumn : -1; }
    /// The row the visible editor edits, or -1.
    int GetEditedRow() const;
    /// Whether the value editor is visible or a name editor open.
    bool IsEditorActive() const;

    /// The tip of a part drawing's row; empty for the paper and outside the rows.
    CString GetInfoTip(int row);

    // Dragging.
    /// Starts a drag of the selected rows: 1, or 0 with no selected row.
    int BeginDrag();
    /// Ends a running drag without a drop: 1, or 0 when none runs.
    int CancelDrag();
    /// Where the selected rows would land at the viewport point: the target row (-1 for none)
    /// and the position.
    int GetDropPosition(const QPoint& point, int* position) const;
    int GetDragState() const { return m_dragState; }
    /// The program cursor the drag shows (430 or 431), -1 when not dragging.
    int GetDragCursorId() const { return m_dragCursor; }
    QRect GetDragMarkerRect() const;
    /// One tick of the drag timer: scrolls by a row when the cursor is near an edge.
    void OnDragTimer();

    /// The list's own keys before the view's: Enter commits and Esc cancels the value editor,
    /// Esc ends a drag, F2 edits the focused row's name. TRUE when consumed.
    BOOL PreTranslateMessage(QKeyEvent* event);

    const QFont& GetBoldFont() const { return m_boldFont; }

protected:
    /// The drawings' features drawn into width × height (range type 0 all, 1 paper, 2 the
    /// drawings' features); a null image when nothing can be drawn.
    virtual QImage RenderDrawingImage(const CDWordArray& drawingIds, int rangeType, int width, int height);
    /// The number of features in the drawing.
    virtual int CountFeatures(int drawingId) const;

    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Model;
    class Delegate;
    class ReportView;
    class IconView;
    friend class Model;
    friend class Delegate;
    friend class ReportView;
    friend class IconView;
    template <class>
    friend class pane::ListDelegate;
    template <class, class>
    friend class pane::ListView;
    template <class>
    friend class pane::ListReportView;
    template <class>
    friend class pane::ListIconView;
    template <class>
    friend struct pane::ListGeometry;
    template <class>
    friend struct pane::ListInput;
    template <class>
    friend struct pane::ListViewSwitch;
    template <class>
    friend struct pane::ListIconPainter;
    template <class>
    friend struct pane::ListReportPainter;

    DrawingListItem* Row(int row) const;
    void RepaintRow(int row);
    void RepaintColumn(int column);
    void UpdateBoldFont();
    void ApplyColumns();
    QRect RowRect(int row) const;
    QPixmap RenderThumbnail(const DrawingListItem& item);

    // Posting to the owner: the row is found again by its id when the call runs.
    template <class Call>
    void Post(int drawingId, Call call);
    template <class Call>
    void PostWithoutRow(Call call);

    // The views' events; true when the default processing is skipped.
    bool OnMousePress(QAbstractItemView* view, QMouseEvent* event);
    bool OnMouseMove(QAbstractItemView* view, QMouseEvent* event);
    bool OnMouseRelease(QAbstractItemView* view, QMouseEvent* event);
    /// After the view's own handling of a release that ended no drag: the click.
    void OnAfterRelease(const QPoint& point);
    void OnMouseDoubleClick(QAbstractItemView* view, QMouseEvent* event);
    void OnViewFocusIn(Qt::FocusReason reason);
    bool DefaultPress(QAbstractItemView* view, QMouseEvent* event, int row);
    int FindRowBy(const QPoint& point, bool nearestUpward) const;
    QRect IconLabelRect(int row, const QRect& itemRect) const;
    void OnSelectionChanged();
    void OnCurrentChanged(int row, int previous);
    void OnEndLabelEdit(int row, const QString& text);
    void OnEditorFocusOut();

    // Painting.
    void PaintReportRow(QPainter& painter, int row, const QRegion& exposed);
    void PaintIconItem(QPainter& painter, int row, const QRect& itemRect);
    void PaintDragMarker(QPainter& painter) const;

    // Dragging.
    QPixmap MakeDragMarker() const;
    void UpdateDrag(const QPoint& point);
    void EndDrag();
    void SetDragCursor(int id);

    DrawingListOwner* m_owner = nullptr;
    Draw2dDocument* m_document = nullptr;
    std::vector<std::unique_ptr<DrawingListItem>> m_rows;
    int m_viewKind = ViewReport;
    int m_thumbnailRange = 0;
    std::vector<int> m_selectionSnapshot;
    QFont m_boldFont;

    Model* m_model = nullptr;
    ReportView* m_reportView = nullptr;
    IconView* m_iconView = nullptr;
    QStackedLayout* m_stack = nullptr;

    bool m_labelEditAllowed = false;
    bool m_focusByPress = false;
    int m_editingRow = -1;

    QPointer<QLineEdit> m_editor;
    int m_editedColumn = -1;
    int m_editedDrawingId = -1;
    /// A commit asked by the editor losing the focus, run unless a press on the list comes
    /// first.
    bool m_commitQueued = false;

    // The press that may start a drag or end in a click.
    bool m_pressArmed = false;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    bool m_deferredSelect = false;
    bool m_clickArmed = false;
    bool m_pressedOnSelection = false;

    int m_dragState = DragNone;
    int m_dragCursor = -1;
    QPixmap m_dragMarker;
    QPoint m_dragMarkerAt;
    QPoint m_lastDragPoint;
    QTimer* m_dragTimer = nullptr;
};
