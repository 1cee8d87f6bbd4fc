// The command bar's modifier block.
#include "CCommandBar.h"

#include "CommandManager.h"

int CCommandBar::OnSelectModifierRow(int)
{
    return 0;
}

int CCommandBar::OnModifierValue(int, ParameterItemBase*, int)
{
    return 0;
}

int CCommandBar::OnModifierText(int sub, const CString& text, int)
{
    return m_manager != nullptr ? m_manager->SetModifierParameterText(sub, text) : 0;
}

int CCommandBar::OnClearModifierRow(int)
{
    return 0;
}

int CCommandBar::OnEndModifier()
{
    return 0;
}

int CCommandBar::OnApplyModifier(int, int)
{
    return 0;
}
