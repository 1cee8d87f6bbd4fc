// The line-type pickers.
#pragma once

#include "COwnerDrawComboBox.h"

#include <unordered_map>

class Draw2dDocument;
class LineTypeFeature;
class LineTypeFeatureTable;

/// Picks a line-type number of a line-type table from an owner-drawn list of its entries in
/// table order ("レイヤ線種" for entry 0, which is left out without hasEntryZero): item i stands
/// for table index i, or i + 1 without entry 0. Rows show "n: " and the name for the built-in
/// types 1 to 15, the name alone for user types. A choice signals selChange() and then the
/// combo box's own activated().
class CSelectLineTypeComboBox : public COwnerDrawComboBox {
    Q_OBJECT
public:
    static constexpr int kNoLineType = 0x7FFF;
    /// The narrowest dropped list.
    static constexpr int kMinDroppedWidth = 130;

    explicit CSelectLineTypeComboBox(QWidget* parent = nullptr);
    ~CSelectLineTypeComboBox() override;

    /// Lists the table (not owned; null for none), with or without entry 0, reselects the
    /// number and sizes the dropped list to the widest "88: " and name (at least 130). Returns 1.
    int SetLineTypeTable(const LineTypeFeatureTable* table, bool hasEntryZero = true);
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_lineTypeTable; }
    bool HasEntryZero() const { return m_hasEntryZero; }
    /// The chosen number; kNoLineType without a table.
    int GetLineTypeNo() const;
    /// Selects the item of the number's table entry (entry 0 for 0); kNoLineType clears the
    /// selection. 0, changing nothing, without a table, for 0 without entry 0, and for a number
    /// the table does not hold.
    int SetLineTypeNo(int lineTypeNo);
    /// The table line type that entry 0 stands for; kNoLineType when the table does not hold
    /// it. 0 without a table.
    int SetEntryZeroLineTypeNo(int lineTypeNo);
    int GetEntryZeroLineTypeNo() const { return m_entryZeroLineTypeNo; }
    /// The table index the item stands for.
    int GetItemTableIndex(int item) const { return m_hasEntryZero ? item : item + 1; }

    void DrawItem(QPainter& painter, const QRect& rect, int item, bool selected, bool disabled) const override;

protected:
    void OnItemChosen(int item) override;
    /// The number of the list's selection (unchanged when the item is beyond the table).
    int TakeSelection() const;

private:
    int TablePositionOf(short lineTypeNo) const;

    const LineTypeFeatureTable* m_lineTypeTable = nullptr;
    int m_lineTypeNo = 0;
    int m_entryZeroLineTypeNo = 1;
    bool m_hasEntryZero = true;
    // The table position of each number, as of the last rebuild.
    std::unordered_map<short, int> m_positionOfNo;
};

/// The line-type picker of the current-line-type toolbar button, bound to a document: a choice
/// becomes the document's current line type in one undo step with no name; the owner then
/// hears selChange() twice.
class CSelectCurrentLineTypeComboBox : public CSelectLineTypeComboBox {
    Q_OBJECT
public:
    explicit CSelectCurrentLineTypeComboBox(QWidget* parent = nullptr);
    ~CSelectCurrentLineTypeComboBox() override;

    /// Binds the document (not owned; null for none), lists its table with entry 0 and shows
    /// its current line type; nothing when it is bound already.
    void SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    /// Shows the document's current line type, entry 0 standing for the current layer's.
    void RefreshFromDocument();

protected:
    void OnItemChosen(int item) override;

private:
    Draw2dDocument* m_document = nullptr;
};
