// The list of the layer table view: the children of one layer group as rows.
#pragma once

#include "Mfc.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class Draw2dDocument;
class LayerListItem;
class LayerListOwner;
class QAbstractItemView;
class QComboBox;
class QKeyEvent;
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

/// Shows the direct children of one layer group of a document, one LayerListItem row each, as
/// an eight-column report (name, state, hide, colour, line type, line width, print, feature
/// count), as 128 × 128 thumbnails, or as one strip of thumbnails; the views share one model
/// and one selection, and are switched in place. Presses, clicks, picks in the in-place
/// pickers and drags become queued calls on the LayerListOwner; the list never changes the
/// document, and its rows change only through the operations below (the owner calls them
/// when the document's notices come back).
///
/// Thumbnails and feature counts are made only for the rows a view paints, and kept per row
/// until marked stale or reset.
class CLayerListCtrl : public QWidget {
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
        HitMarker = 0,    // the current-layer marker or group icon left of the name
        HitName = 1,      // the name (the label in the icon views)
        HitState = 2,     // the state icon
        HitHide = 3,      // the hide box
        HitColor = 4,
        HitLineType = 5,
        HitLineWidth = 6,
        HitPrint = 7,     // the print box
    };
    enum DropPosition : int {
        DropNone = -1,
        DropBefore = 0,
        DropAfter = 1,
        DropInto = 2,
    };
    enum DragState : int {
        DragNone = 0,
        DragMarkerHidden = 1,
        DragMarkerShown = 2,
    };
    enum : int {
        ColumnCount = 8,
        ThumbnailWidth = 128,
        ThumbnailHeight = 128,
        ControlId = 1070,
        PickerId = 1072,
        DragTimerId = 1,
        DragTimerInterval = 500, // ms
        ColumnResizedCode = 0xFECD,
        /// The edge band in which the drag timer scrolls.
        DragScrollMargin = 20,
        /// The space left of the name in the report view, where the marker sits.
        MarkerAreaWidth = 20,
        /// The state icon of the icon views lies this far left of the label.
        IconStateOffset = 18,
        StateIconSize = 16,
        CheckBoxWidth = 14,
    };

    explicit CLayerListCtrl(QWidget* parent = nullptr);
    ~CLayerListCtrl() override;

    /// Where the list's calls go; null takes the parent widget when it is a LayerListOwner.
    void SetOwner(LayerListOwner* owner) { m_owner = owner; }
    LayerListOwner* GetOwner() const;

    /// Stores the document (not owned); the rows stay until the next FillGroup.
    void SetDocument(Draw2dDocument* document) { m_document = document; }
    Draw2dDocument* GetDocument() const { return m_document; }

    // Rows.
    /// Shows the group's direct children in its order, the current layer's row marked: 1;
    /// 0, changing nothing, without a document or when the id is no group. Closes the picker.
    int FillGroup(long groupId);
    long GetShownGroup() const { return m_shownGroup; }
    /// The row values the document gives the id: a layer's own values, for a group the merged
    /// values of the layers inside it (state 3 and -1 where they differ), and for a group
    /// holding no layer at any depth state 3 with -1 everywhere. FALSE for an unknown id.
    BOOL MakeRowValues(long id, LayerListItem& values) const;
    /// Appends a row of the values (thumbnail stale, not current, not counted): its index.
    int AppendRow(const LayerListItem& values);
    /// Appends the document's row for the id (MakeRowValues): its index, or -1.
    int AppendRowOf(long id);
    /// Copies the values into the id's row (display order -1; thumbnail and count kept) and
    /// repaints it: 1, or 0 when the id has no row.
    int UpdateRow(long id, const LayerListItem& values);
    /// UpdateRow with the document's current values for the id.
    int RefreshRowOf(long id);
    /// Deletes the id's row: 1, or 0 when absent.
    int RemoveRow(long id);
    /// The id's row becomes the current one, every other row not: nonzero when a row was
    /// marked.
    int MarkCurrent(long layerId);
    /// Every thumbnail is made again at its next paint.
    void MarkThumbnailsStale();
    /// Every feature count is counted again at its next paint.
    void ResetFeatureCounts();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    /// The row, or null outside the rows.
    const LayerListItem* GetRow(int row) const;
    /// -1 outside the rows.
    long GetLayerId(int row) const;
    /// -1 when the id has no row.
    int FindRow(long id) const;

    // Thumbnails.
    /// 0 the paper, 1 all features, 2 the row's own features; marks the thumbnails stale.
    void SetThumbnailRange(int range);
    int GetThumbnailRange() const { return m_thumbnailRange; }
    /// Marks the thumbnails stale when the colour differs.
    void SetThumbnailBackColor(COLORREF color);
    COLORREF GetThumbnailBackColor() const { return m_thumbnailBackColor; }
    /// The row's thumbnail, made when stale (with its folder backdrop for a group and the grey
    /// frame); a null pixmap outside the rows.
    QPixmap GetThumbnail(int row);
    /// The row's feature count, counted when not counted yet; -1 for a group or outside.
    int GetFeatureCount(int row);

    // Columns.
    void GetColumnWidths(CDWordArray& widths) const;
    /// 1; 0, changing nothing, unless exactly eight widths are given.
    int SetColumnWidths(const CDWordArray& widths);
    /// What a double click on the column's divider makes its width.
    int GetAutoSizeWidth(int column) const;
    /// Sets the column to GetAutoSizeWidth, stores the widths and tells the owner.
    void AutoSizeColumn(int column);

    // View kinds.
    void SetReportView();
    void SetIconView();
    void SetStripView();
    int GetViewKind() const { return m_viewKind; }
    /// The view shown now, and the two views themselves.
    QAbstractItemView* GetView() const;
    QTreeView* GetReportView() const;
    QListView* GetIconView() const;
    /// The height of a report row; 0 (the default) takes max(18, font height × 5 / 4).
    void SetRowHeight(int height);
    int GetRowHeight() const;

    // Selection and focus.
    /// Selects and focuses the id's row alone: 1, or 0 when absent.
    int SelectOnly(long id);
    /// Selects exactly the rows whose ids are listed.
    void SelectLayers(const CDWordArray& ids);
    /// Gives the id's row the focus (the selection is unchanged).
    void FocusLayer(long id);
    /// The focused row, or -1.
    int GetFocusedRow() const;
    /// The indexes of the selected rows, ascending.
    std::vector<int> GetSelectedRows() const;
    bool HasSelectedGroup() const;
    void EnsureVisible(int row);
    /// Whether the keyboard focus is on the view shown.
    bool HasListFocus() const;

    // Hit tests, in the coordinates of the view's viewport.
    /// The row and part under the point, or -1 (and HitNone).
    int HitTest(const QPoint& point, int* part = nullptr) const;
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
    /// Whether a name editor is open.
    bool IsLabelEditing() const;

    // In-place pickers.
    /// Opens the picker of the column (3 colour, 4 line type, 5 line width) on the row: 1, or
    /// 0 without a document, outside the report view or the rows, or on an empty group.
    int OpenPicker(int row, int column);
    /// Hides the picker; the edited row becomes none.
    void ClosePicker();
    /// The picker window (kept hidden between uses), or null.
    QComboBox* GetPicker() const;
    /// The column of the picker made last (3, 4 or 5), 0 for none.
    int GetPickerColumn() const { return m_pickerColumn; }
    bool IsPickerVisible() const;
    /// The row the visible picker edits, or -1.
    int GetEditedRow() const;
    /// Whether a picker is visible or a name editor open.
    bool IsEditorActive() const;

    /// The tip of the row (CP932 text); empty outside the rows.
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
    int GetDropHighlightRow() const { return m_dropHighlightRow; }
    /// Where the marker is drawn while shown, in viewport coordinates.
    QRect GetDragMarkerRect() const;
    const QPixmap& GetDragMarker() const { return m_dragMarker; }
    const QTimer* GetDragTimer() const { return m_dragTimer; }
    /// One tick of the drag timer: scrolls by a row when the cursor is near an edge.
    void OnDragTimer();

    /// The list's own keys before the view's: Esc closes the picker or ends a drag (consumed),
    /// F2 edits the focused row's name. TRUE when consumed.
    BOOL PreTranslateMessage(QKeyEvent* event);

    const QFont& GetBoldFont() const { return m_boldFont; }

protected:
    /// The layers' features drawn into width × height (range type 0 all, 1 paper, 2 the
    /// layers' features); a null image when nothing can be drawn.
    virtual QImage RenderLayerImage(const CDWordArray& layerIds, int rangeType, int width, int height);
    /// The number of features on the layer.
    virtual int CountFeatures(long layerId) const;

    void changeEvent(QEvent* event) override;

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

    LayerListItem* Row(int row) const;
    void ResetModel();
    void RepaintRow(int row);
    void RepaintColumn(int column);
    void UpdateBoldFont();
    void ApplyColumnWidths();
    void StoreColumnWidths();
    QRect RowRect(int row) const;
    QString DisplayName(int row) const;
    QPixmap RenderThumbnail(const LayerListItem& item);

    // Posting to the owner: the row is found again by its id when the call runs.
    template <class Call>
    void Post(long layerId, Call call);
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
    bool DefaultPress(QAbstractItemView* view, QMouseEvent* event, int row, bool wasSelected);
    int FindRowBy(const QPoint& point, bool nearestUpward) const;
    QRect IconLabelRect(int row, const QRect& itemRect) const;
    void OnSelectionChanged();
    void OnHeaderPressed(const QPoint& point);
    void OnHeaderReleased();
    void OnSectionResized(int column, int oldSize, int newSize);
    void OnEndLabelEdit(int row, const QString& text);

    // Painting.
    void PaintReportRow(QPainter& painter, int row, const QRegion& exposed);
    void PaintIconItem(QPainter& painter, int row, const QRect& itemRect);
    void PaintDragMarker(QPainter& painter) const;

    // Pickers.
    void CommitPick();
    void SchedulePickerCheck();
    void CheckPicker();
    bool IsInsidePicker(const QWidget* widget) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Dragging.
    QPixmap MakeDragMarker() const;
    void UpdateDrag(const QPoint& point);
    void EndDrag();
    void SetDragCursor(int id);

    LayerListOwner* m_owner = nullptr;
    Draw2dDocument* m_document = nullptr;
    long m_shownGroup = -1;
    std::vector<std::unique_ptr<LayerListItem>> m_rows;
    int m_viewKind = ViewReport;
    int m_thumbnailRange = 0;
    COLORREF m_thumbnailBackColor = 0xFFFFFF;
    std::vector<int> m_columnWidths;
    std::vector<int> m_selectionSnapshot;
    int m_rowHeight = 0;
    QFont m_boldFont;

    Model* m_model = nullptr;
    ReportView* m_reportView = nullptr;
    IconView* m_iconView = nullptr;
    QStackedLayout* m_stack = nullptr;

    bool m_labelEditAllowed = false;
    bool m_focusByPress = false;
    bool m_pickerAllowed = false;
    int m_editingRow = -1;
    QTimer* m_editTimer = nullptr;
    int m_editTimerRow = -1;

    QPointer<QComboBox> m_picker;
    int m_pickerColumn = 0;
    long m_editedLayerId = -1;
    bool m_pickerCheckQueued = false;

    // The press that may start a drag or end in a click.
    bool m_pressArmed = false;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    bool m_deferredSelect = false;
    bool m_clickArmed = false;
    bool m_pressWasSelected = false;
    bool m_headerPressed = false;
    bool m_headerResized = false;

    int m_dragState = DragNone;
    int m_dragCursor = -1;
    int m_dropHighlightRow = -1;
    QPixmap m_dragMarker;
    QPoint m_dragMarkerAt;
    QPoint m_lastDragPoint;
    QTimer* m_dragTimer = nullptr;
};
