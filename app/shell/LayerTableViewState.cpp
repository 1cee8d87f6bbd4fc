#include "LayerTableViewState.h"

void LayerTableViewState::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_value1 << m_value2;
    } else {
        ar >> m_value1 >> m_value2;
    }
    m_values.Serialize(ar);
}
