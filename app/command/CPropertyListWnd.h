#pragma once

#include "Mfc.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

class PropertyListItem;
class PropertyListOwner;
class QPainter;
class QScrollBar;
struct PropertyListNotifyInfo;

/// The owner-drawn two-column grid of the command bar and the property bar: a caption and a
/// value per row, one selected row with an in-place editor, and a description pane below. The
/// list never changes data: it reports every commit to its owner with a copy of the row or the
/// typed text, and the owner takes or refuses it.
class CPropertyListWnd : public QWidget {
    Q_OBJECT

public:
    explicit CPropertyListWnd(QWidget* parent = nullptr);
    ~CPropertyListWnd() override;

    /// The owner (not owned); null sends nothing and refuses every value.
    void SetOwner(PropertyListOwner* owner) { m_owner = owner; }
    PropertyListOwner* GetOwner() const { return m_owner; }
    int GetControlId() const { return m_controlId; }
    void SetControlId(int id) { m_controlId = id; }

    /// Appends a copy of the row; its index.
    int AddRow(const PropertyListItem* row, int redraw = 1);
    /// Inserts a copy at the index; the index, -1 for a bad index.
    int InsertRow(int index, const PropertyListItem* row, int redraw = 1);
    /// Copies the row into the one at the index, keeping its selection and editor; the editor is
    /// refilled. 0 for a bad index.
    int SetRow(int index, const PropertyListItem* row, int redraw = 1);
    int RemoveRow(int index);
    void RemoveAll();
    /// The list's own row; raises CInvalidArgException outside the rows.
    PropertyListItem* GetRow(int index) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetSelectedIndex() const;
    PropertyListItem* GetSelectedRow() const;
    int SelectRow(int index);
    void EnsureVisible(int index);
    int SetTopIndex(int index);
    int GetTopIndex() const { return m_topIndex; }
    void BeginEdit();
    int EndEdit(int apply, int returnFocus, int destroy);
    void EditWithDialog();
    void CompleteInput();
    void DeleteLast();
    int StepAlternative(int index, int direction);

    virtual int HitTest(const QPoint& point, int& part) const;
    virtual QRect GetCaptionEditRect(int index) const;
    virtual QRect MeasureCaptionRect(int index);
    virtual QRect MeasureValueRect(int index);
    virtual void DrawRows(QPainter& dc);
    virtual void DrawDescription(QPainter& dc);
    virtual void DrawRowCaption(QPainter& dc, PropertyListItem* row, const QRect& rect);
    virtual void DrawRowValue(QPainter& dc, PropertyListItem* row, const QRect& rect);

    /// Geometry of a row: the whole row, its caption cell and its value cell (the editor's
    /// place), and the x of the split line.
    QRect GetRowRect(int index) const;
    QRect GetCaptionRect(int index) const;
    QRect GetValueRect(int index) const;
    int GetSplitX() const;
    QRect GetRowsArea() const { return m_rowsArea; }
    QRect GetDescriptionArea() const { return m_descriptionArea; }
    QScrollBar* GetScrollBar() const { return m_scrollBar; }
    /// 1 when the row lies wholly inside the rows area.
    int IsRowFullyVisible(int index) const;

    int GetRowHeight() const { return m_rowHeight; }
    const QFont& GetBoldFont() const { return m_boldFont; }
    int IsArrowsShown() const { return m_arrowsShown; }
    void SetArrowsShown(int shown);
    int IsBoldWhenValued() const { return m_boldWhenValued; }
    void SetBoldWhenValued(int bold);
    int IsDescriptionShown() const { return m_descriptionShown; }
    void SetDescriptionShown(int shown);
    int GetDescriptionHeight() const { return m_descriptionHeight; }
    void SetDescriptionHeight(int height);
    /// 1 when the focus is in the list or one of its editors.
    int HasFocusInside() const;
    /// The tool tip at a point: its text and the cell it covers; 0 when no tip is needed.
    int GetToolTipAt(const QPoint& point, QString& text, QRect& cell);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    /// Sends the notice; 0 without owner.
    int Notify(PropertyListNotifyInfo& info, UINT code);
    /// 1 when the row is still the list's edit row after an owner call.
    bool IsStillEditRow(const PropertyListItem* row, unsigned serial) const;
    int IndexOf(const PropertyListItem* row) const;
    void DeleteRowAt(int index);
    void Layout();
    void UpdateScrollBar();
    /// Moves, begins or destroys the edit row's editor after the rows moved.
    void PlaceEditor();
    void RepaintRow(int index);
    void UpdateInputMethod();
    void OnScrollAction(int action);
    void OnEditorFocusLost(QWidget* editor);
    void OnDropDownChosen(QWidget* editor);
    void OnButtonClicked(QWidget* editor);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void OnIdle();
    /// Wires a new editor of the edit row to the list.
    void WatchEditor(QWidget* editor);
    /// Keys that the list handles before the widget that has the focus; true when consumed.
    bool HandleKey(QKeyEvent* event, bool inEditor);
    int FullyVisibleCount() const;
    int AllRowsFit() const;
    void UpdateFonts();

    PropertyListOwner* m_owner = nullptr;
    int m_controlId = 0;
    int m_rowHeight = 20;
    int m_arrowsShown = 0;
    int m_boldWhenValued = 0;
    int m_descriptionShown = 1;
    int m_descriptionHeight = 100;
    PropertyListItem* m_editRow = nullptr;
    std::vector<std::unique_ptr<PropertyListItem>> m_rows;
    QFont m_font;
    QFont m_boldFont;
    QScrollBar* m_scrollBar = nullptr;
    int m_topIndex = 0;
    QRect m_rowsArea;
    QRect m_descriptionArea;
    int m_splitterDrag = 0;
    QRect m_dragLine;
    int m_toolTipRow = -1;
    int m_toolTipPart = -1;
    /// Counts row deletions and selection changes, so that a row kept across an owner call is
    /// known to be gone even when a new row took its address.
    unsigned m_serial = 0;
    bool m_idlePending = false;
};
