// The owner-drawn list of the line types of a line-type table.
#pragma once

#include "Mfc.h"

#include <QTreeWidget>

class LineTypeFeature;
class LineTypeFeatureTable;
class QPainter;

/// A report list of a line-type table (not owned): row i is the table's entry at index i + 1
/// (index 0, by layer, is never shown) and carries the entry's name as its text. Column 0 shows
/// the entry as the pickers do (DrawLineTypeItem); column c shows the entry's pitch value c as
/// "12d" when it has that many. Single selection, rows of one height.
class CLineTypeListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLineTypeListCtrl(QWidget* parent = nullptr);
    ~CLineTypeListCtrl() override;

    /// Shows the table: row i − 1 takes the name of index i (rows are added as needed and the
    /// texts of rows that stay are changed only where they differ); rows beyond the table go.
    /// Signals stay blocked meanwhile. 1.
    int SetLineTypeTable(const LineTypeFeatureTable* table);
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_table; }

    /// The entry that the row shows (by its table index), or null.
    const LineTypeFeature* GetEntry(int row) const;
    /// The first selected row, or -1.
    int GetFirstSelectedRow() const;
    /// Selects and focuses the row alone and scrolls it into view; signals stay blocked.
    void SelectRow(int row);

    /// Draws one row into its rectangle (the whole width of the list's columns) in the list's
    /// palette and font, in the given states.
    void DrawItem(QPainter& painter, const QRect& rowRect, int row, bool selected, bool focused) const;
    /// The row's text of pitch value c (from 1): "%.*gd" at 15 digits, or empty.
    static QString PitchText(const LineTypeFeature* entry, int column);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    class RowDelegate;

    const LineTypeFeatureTable* m_table = nullptr;
};
