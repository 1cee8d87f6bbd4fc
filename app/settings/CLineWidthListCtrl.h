// The owner-drawn list of the widths of a line-width table.
#pragma once

#include "Mfc.h"

#include <QTreeWidget>

class LineWidthFeatureTable;
class QPainter;

/// A one-column report list of a line-width table (not owned): row i is width number i + 1
/// (number 0, by layer, is not shown), its text "%d:%.*g" of the number and the width, drawn as
/// the pickers draw widths (DrawLineWidthItem). Single selection, rows of one height.
class CLineWidthListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CLineWidthListCtrl(QWidget* parent = nullptr);
    ~CLineWidthListCtrl() override;

    /// Deletes all rows, remembers the table and adds one row per number from 1. 1.
    int SetLineWidthTable(const LineWidthFeatureTable* table);
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_table; }
    /// The row's text again from the table, after its width changed.
    void RefreshRow(int row);

    /// "%d:%.*g" of the number and its width at 15 digits ("10:0.4").
    static QString RowText(int number, double width);

    /// The first selected row, or -1.
    int GetFirstSelectedRow() const;

    /// Draws one row into its rectangle in the list's palette and font; nothing before a table
    /// is set.
    void DrawItem(QPainter& painter, const QRect& rowRect, int row, bool selected, bool focused) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    class RowDelegate;

    const LineWidthFeatureTable* m_table = nullptr;
};
