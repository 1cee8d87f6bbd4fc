// One row of the grid control: its cells and the operations that draw, measure and change them.
#pragma once

#include "CGridCell.h"

#include <QSize>
#include <QVariant>

#include <memory>
#include <vector>

class CGridColumn;
class CGridCtrl;
class QBrush;
class QFont;
class QPainter;
class QPalette;
class QRectF;
class QWidget;

/// One row of a CGridCtrl. The owner of the grid fills one on its stack (SetValue per column
/// that has a value, perhaps its user data) and hands it to CGridCtrl::InsertRow, which keeps a
/// copy made by Clone and becomes its owner. The grid calls the virtual operations with the
/// row's current index; a row class may override them (CanBeginEdit is a hook for refusing an
/// edit). A row need not have a cell for every column: a column without a cell shows nothing
/// and cannot be edited or changed.
///
/// Editor kinds are column kinds. The editor windows the operations fill and read are: a
/// QLineEdit for kinds 1, 3 and 9, a QPlainTextEdit for kind 2, a QComboBox without editing for
/// kind 4 (entries in the order of the column's choices) and an editable QComboBox for kind 5.
class CGridRow : public CObject {
public:
    CGridRow();
    /// Copies the flags, the user data, the owner and every cell.
    CGridRow(const CGridRow& other);
    CGridRow& operator=(const CGridRow& other);
    ~CGridRow() override;

    /// A new copy of this row, of its own class; the grid keeps this copy.
    virtual CGridRow* Clone() const;

    /// Paints the cell's content: greyed when the cell is not editable; text kinds in
    /// (x + 2, y + 1, width - 4, height - 2), vertically centred, elided, aligned by the column;
    /// kinds 6 and 8 a 13 by 13 image centred.
    virtual void DrawCell(QPainter& painter, int row, int column, const CGridColumn& columnRecord,
        const QRectF& rect, const QFont& font, const QBrush& textBrush);
    /// The size the content needs: a text's measured size rounded up plus 4 and 2, kinds 6 and
    /// 8 17 by 15, nothing (0 by 0) for an empty value, a missing cell or a value without text.
    virtual QSize MeasureCell(QPainter& painter, int row, int column, const QRectF& rect, const QFont& font);
    /// 1; a row class may refuse an edit.
    virtual int CanBeginEdit(int row, int column, int editorKind, QWidget* editor);
    /// Puts the value into a fresh editor; 1.
    virtual int FillEditor(int row, int column, int editorKind, QWidget* editor);
    /// Commits the editor's content; 1 when stored or unchanged, 0 when refused.
    virtual int StoreEditorValue(int row, int column, int editorKind, QWidget* editor);
    /// Asks the grid's parent with GRIDN_VALUECHANGING; 1 when the change is allowed.
    virtual int OnValueChanging(int row, int column, const QVariant& value);
    /// Sets a bool (kind 6); 0 for a missing or locked cell. No notice.
    virtual int SetCheck(int row, int column, BOOL flag);
    /// Sets an int (kind 7); 0 for a missing or locked cell. No notice.
    virtual int SetChoice(int row, int column, int choice);
    /// Sets a bool (kind 8), as SetCheck.
    virtual int SetRadio(int row, int column, BOOL flag);
    /// Clears the value as the kind prescribes (the Delete key); 0 when refused.
    virtual int ClearValue(int row, int column, int kind);
    /// The cell's text; 1 when the kind has a text. Raises CInvalidArgException for a column
    /// outside the owner's columns.
    virtual int GetText(int row, int column, QString& text);
    /// A copy of the value; 0 without a cell for the column.
    virtual int GetValue(int column, QVariant& value) const;
    /// Stores a copy of the value, creating an editable cell when there is none; 1.
    virtual int SetValue(int column, const QVariant& value);

    /// The first cell of the column, or null.
    CGridCell* FindCell(int column);
    const CGridCell* FindCell(int column) const;
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    /// The cell at a position of the row's own array; raises CInvalidArgException outside it.
    CGridCell* GetCell(int index) const;

    /// The row header shows the row's number (its index plus 1).
    BOOL GetShowNumber() const { return m_showNumber; }
    void SetShowNumber(BOOL show) { m_showNumber = show; }
    /// Free for the owner of the grid.
    int GetUserData() const { return m_userData; }
    void SetUserData(int data) { m_userData = data; }
    /// The flag itself; CGridCtrl::SetRowSelected applies the selection mode.
    BOOL IsSelected() const { return m_selected; }
    void SetSelected(BOOL selected) { m_selected = selected; }
    /// 0 the row cannot be selected; 1 requests change the flag; other values: requests are
    /// accepted and reported but leave the flag as it is.
    int GetSelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode) { m_selectionMode = mode; }
    CGridCtrl* GetOwner() const { return m_owner; }
    void SetOwner(CGridCtrl* owner) { m_owner = owner; }

protected:
    /// The owner's column record, or null without an owner; raises CInvalidArgException for a
    /// column outside the owner's columns.
    const CGridColumn* ColumnRecord(int column) const;
    /// The owner's palette, or the application's.
    QPalette Palette() const;
    /// The cell that takes a change: null when missing or not editable.
    CGridCell* ChangeableCell(int column);
    /// Stores the value when it differs from the cell's.
    void StoreIfDifferent(int column, const QVariant& value);

private:
    std::vector<std::unique_ptr<CGridCell>> m_cells;
    BOOL m_showNumber = TRUE;
    int m_userData = 0;
    BOOL m_selected = FALSE;
    int m_selectionMode = 1;
    CGridCtrl* m_owner = nullptr;
};
