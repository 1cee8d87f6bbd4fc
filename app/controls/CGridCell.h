// One value of a grid row.
#pragma once

#include "Mfc.h"

#include <QVariant>

/// One value of a CGridRow in one column, owned by its row. A fresh cell belongs to no column,
/// holds the empty value and is editable; a cell that is not editable is drawn greyed and
/// refuses every change through the row's operations.
class CGridCell : public CObject {
public:
    CGridCell() = default;
    CGridCell(const CGridCell&) = default;
    CGridCell& operator=(const CGridCell&) = default;
    ~CGridCell() override = default;

    /// The position of the column in the grid; -1 in a fresh cell.
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    const QVariant& GetValue() const { return m_value; }
    void SetValue(const QVariant& value) { m_value = value; }
    BOOL IsEditable() const { return m_editable; }
    void SetEditable(BOOL editable) { m_editable = editable; }

private:
    int m_column = -1;
    QVariant m_value;
    BOOL m_editable = TRUE;
};
