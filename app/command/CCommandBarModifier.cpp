// The command bar's modifier block: the header and sub-parameter rows of the active modifier
// under the row of the parameter it serves, and the calls that go from those rows to the manager.
#include "CCommandBar.h"

#include "CCommandToolBar.h"
#include "CPropertyListWnd.h"
#include "CommandManager.h"
#include "ParameterItemBase.h"
#include "ParameterModifierBase.h"
#include "PropertyListItem.h"

#include <QPointer>

#include <algorithm>

#include <memory>

// Replaces any shown block with the modifier's own. The old rows go first, since removing rows
// above the served parameter would shift the position looked up next. With the served row at 3,
// the header lands at 4 and the sub-parameters at 5, 6 and so on. A null modifier or an unlisted
// parameter leaves the bar without modifier rows.
void CCommandBar::ShowModifier(int index, ParameterModifierBase* modifier)
{
    RemoveAllModifierRows();
    const int served = GetRowOfParameter(index);
    if (modifier == nullptr || served < 0)
        return;
    int position = served + 1;
    CommandPropertyListItem header(1);
    header.SetHeader(1);
    header.SetModifierLevel(0);
    header.SetCaption(modifier->GetName());
    m_list->InsertRow(position++, &header, 0);
    for (int sub = 0; sub < modifier->GetSubParameterCount(); ++sub) {
        CommandPropertyListItem row(1);
        row.SetModifierLevel(0);
        row.SetLevel(1);
        row.SetItem(modifier->GetSubParameter(sub));
        m_list->InsertRow(position++, &row, 0);
    }
    m_list->update();
    // Selecting needs the rows in place, so it comes after the inserts; an index outside the
    // sub-parameters selects nothing.
    const int current = modifier->GetCurrentSubParameter();
    if (current >= 0 && current < modifier->GetSubParameterCount())
        SelectModifierRow(current);
    UpdateCommandUI();
}

void CCommandBar::UpdateModifierRow(int index, const ParameterItemBase* item, int redraw)
{
    const int position = GetRowOfModifierParameter(index);
    CommandPropertyListItem* old = RowAt(position);
    if (old == nullptr)
        return;
    // The new row starts as a clone of the old one, so that only the item changes.
    std::unique_ptr<PropertyListItem> copy(old->Clone());
    copy->SetItem(item);
    m_list->SetRow(position, copy.get(), redraw);
    if (redraw) {
        m_toolBar->SetItemType(0, 0);
        LayoutControls();
    }
    UpdateCommandUI();
}

void CCommandBar::SelectModifierRow(int index)
{
    const int position = GetRowOfModifierParameter(index);
    if (position < 0)
        return;
    ++m_inManagerCall;
    // Selecting a row can run handlers that destroy this bar. After that no member may be touched,
    // not even the counter, so the guard is tested before anything else.
    QPointer<CCommandBar> alive(this);
    m_list->EnsureVisible(position);
    m_list->SelectRow(position);
    if (!alive)
        return;
    m_list->setFocus(Qt::OtherFocusReason);
    --m_inManagerCall;
    m_toolBar->SetItemType(0, 0);
    LayoutControls();
    UpdateCommandUI();
}

// Removes the first header of exactly this level and the modifier rows after it of the same or a
// deeper level; 1 when a block went, 0 when there was none.
int CCommandBar::RemoveModifierRows(int level)
{
    int header = -1;
    for (int position = 0; position < m_list->GetRowCount(); ++position) {
        const CommandPropertyListItem* row = RowAt(position);
        if (row != nullptr && row->IsHeader() && row->IsModifier() && row->GetModifierLevel() == level) {
            header = position;
            break;
        }
    }
    if (header < 0)
        return 0;
    m_list->RemoveRow(header);
    // Each removal moves the next row up into the header's position, so the index stays put. With
    // a header at 4, two sub-rows and a parameter at 7, three removals bring that parameter to 4,
    // where the loop ends.
    while (const CommandPropertyListItem* row = RowAt(header)) {
        if (!row->IsModifier() || row->GetModifierLevel() < level)
            break;
        m_list->RemoveRow(header);
    }
    UpdateCommandUI();
    return 1;
}

int CCommandBar::RemoveAllModifierRows()
{
    return RemoveModifierRows(0);
}

int CCommandBar::RemoveLastModifierRows()
{
    int highest = -1;
    for (int position = 0; position < m_list->GetRowCount(); ++position) {
        const CommandPropertyListItem* row = RowAt(position);
        if (row != nullptr && row->IsModifier())
            highest = std::max(highest, row->GetModifierLevel());
    }
    return highest >= 0 ? RemoveModifierRows(highest) : 0;
}

int CCommandBar::OnSelectModifierRow(int sub)
{
    return m_manager != nullptr ? m_manager->SelectModifierParameter(sub) : 0;
}

int CCommandBar::OnModifierValue(int sub, ParameterItemBase* value, int advance)
{
    // Any nonzero answer of the manager becomes 1; without a manager it is 0.
    return m_manager != nullptr && m_manager->SetModifierParameterValue(sub, value, advance) != 0 ? 1 : 0;
}

int CCommandBar::OnModifierText(int sub, const CString& text, int)
{
    return m_manager != nullptr && m_manager->SetModifierParameterText(sub, text) != 0 ? 1 : 0;
}

int CCommandBar::OnClearModifierRow(int sub)
{
    return m_manager != nullptr ? m_manager->ClearModifierParameter(sub, 0) : 0;
}

int CCommandBar::OnEndModifier()
{
    return m_manager != nullptr ? m_manager->EndModifier() : 0;
}

int CCommandBar::OnApplyModifier(int index, int code)
{
    if (m_manager != nullptr)
        m_manager->ApplyParameterModifierAt(index, code);
    return 1;
}
