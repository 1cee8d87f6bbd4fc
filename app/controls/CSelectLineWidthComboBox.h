// The line-width pickers.
#pragma once

#include "COwnerDrawComboBox.h"

class Draw2dDocument;
class LineWidthFeatureTable;

/// Picks a line-width number of a line-width table from an owner-drawn list of the numbers in
/// ascending order (entry 0, "レイヤ線幅", left out without hasEntryZero): number n sits at
/// position n, or n - 1 without entry 0. Rows show "n: " and the width without "mm". A choice
/// signals selChange() and then the combo box's own activated().
class CSelectLineWidthComboBox : public COwnerDrawComboBox {
    Q_OBJECT
public:
    static constexpr int kNoLineWidth = 0x7FFF;

    explicit CSelectLineWidthComboBox(QWidget* parent = nullptr);
    ~CSelectLineWidthComboBox() override;

    /// Lists the table (not owned; null for none), with or without entry 0, and reselects the
    /// number. Returns 1.
    int SetLineWidthTable(const LineWidthFeatureTable* table, bool hasEntryZero = true);
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_lineWidthTable; }
    bool HasEntryZero() const { return m_hasEntryZero; }
    /// The chosen number; kNoLineWidth without a table.
    int GetLineWidthNo() const;
    /// Selects the number's position; kNoLineWidth clears the selection. 0, changing nothing,
    /// without a table, for 0 without entry 0, and for a number with no list item (or, while
    /// entry 0 stands for a width, one the table does not hold).
    int SetLineWidthNo(int lineWidthNo);
    /// The table width that entry 0 stands for; kNoLineWidth when the table does not hold it.
    /// 0 without a table.
    int SetEntryZeroLineWidthNo(int lineWidthNo);
    int GetEntryZeroLineWidthNo() const { return m_entryZeroLineWidthNo; }
    /// The number shown at a list position.
    int GetItemNumber(int item) const { return m_hasEntryZero ? item : item + 1; }

    void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const override;

protected:
    void OnItemChosen(int item) override;

private:
    bool IsTableNo(int lineWidthNo) const;

    const LineWidthFeatureTable* m_lineWidthTable = nullptr;
    int m_lineWidthNo = 0;
    int m_entryZeroLineWidthNo = 1;
    bool m_hasEntryZero = true;
};

/// The line-width picker of the current-line-width toolbar button, bound to a document: a
/// choice becomes the document's current line width in one undo step with no name; the owner
/// then hears selChange() twice.
class CSelectCurrentLineWidthComboBox : public CSelectLineWidthComboBox {
    Q_OBJECT
public:
    explicit CSelectCurrentLineWidthComboBox(QWidget* parent = nullptr);
    ~CSelectCurrentLineWidthComboBox() override;

    /// Binds the document (not owned; null for none), lists its table with entry 0 and shows
    /// its current line width; nothing when it is bound already.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// Shows the document's current line width; for 0, entry 0 stands for the current layer's.
    void RefreshFromDocument();

protected:
    void OnItemChosen(int item) override;

private:
    Draw2dDocument* m_document = nullptr;
};
