/*
 * Turns the integer stored in a cell into the text its column shows, and gives nothing when the
 * value is no integer or leads outside the list of texts.
 */
#include "CGridColumn.h"

#include "GridValue.h"

std::optional<QString> CGridColumn::GetDisplayText(const QVariant& value) const
{
    const std::optional<int> number = GridValue::ToInt(value);
    if (!number)
        return std::nullopt;
    // With item data 10, 20 and 30 a stored 20 gives index 1; an unlisted 25 leaves -1, refused
    // below.
    qsizetype index = -1;
    if (!m_itemData.empty()) {
        for (size_t i = 0; i < m_itemData.size(); ++i)
            if (m_itemData[i] == static_cast<DWORD>(*number)) {
                index = static_cast<qsizetype>(i);
                break;
            }
    } else {
        index = *number;
    }
    if (index < 0 || index >= m_displayTexts.size())
        return std::nullopt;
    return m_displayTexts[index];
}

std::optional<QString> CGridColumn::GetChoiceText(const QVariant& value) const
{
    const std::optional<int> index = GridValue::ToInt(value);
    if (!index || *index < 0 || *index >= m_choices.size())
        return std::nullopt;
    return m_choices[*index];
}
