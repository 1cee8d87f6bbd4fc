/*
 * Copies the column widths in and out by value and stores the view settings in an archive, where
 * the load must read the fields in the order the store writes them.
 */
#include "LayerTableViewState.h"

void LayerTableViewState::GetColumnWidths(CDWordArray& widths) const
{
    widths.RemoveAll();
    for (INT_PTR i = 0; i < m_values.GetSize(); ++i)
        widths.Add(m_values[i]);
}

void LayerTableViewState::SetColumnWidths(const CDWordArray& widths)
{
    m_values.RemoveAll();
    for (INT_PTR i = 0; i < widths.GetSize(); ++i)
        m_values.Add(widths[i]);
}

void LayerTableViewState::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The size is cast to int so the count has the same width in 32-bit and 64-bit builds.
        ar << m_value1 << m_value2 << static_cast<int>(m_values.GetSize());
        for (INT_PTR i = 0; i < m_values.GetSize(); ++i)
            ar << static_cast<UINT>(m_values[i]);
        return;
    }
    m_values.RemoveAll();
    int count = 0;
    ar >> m_value1 >> m_value2 >> count;
    // Tested before the cast to ULONGLONG below, which would turn -1 into an enormous count.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A damaged count must not reserve more than the record holds.
    ar.CheckAvailable(static_cast<ULONGLONG>(count) * sizeof(DWORD));
    for (int i = 0; i < count; ++i) {
        UINT width = 0;
        ar >> width;
        m_values.Add(width);
    }
}
