// What the feature setting pages share: the loading and saving of their setting through the
// dialog's page interface, the lookup of their numeric edits and the making of their plain
// controls.
#pragma once

#include "CFeatureSettingPropertyPage.h"
#include "FeatureSettingBase.h"

#include <functional>
#include <span>

class QString;
class QWidget;

namespace settingpage {

/// Whether the id is the edit, or the up-down control, of one of the rows.
bool IsNumberEdit(std::span<const NumberEditRow> rows, int id);
bool IsNumberSpin(std::span<const NumberEditRow> rows, int id);

/// A check box (CSettingCheckBox) of the text; clicked runs on each click.
QWidget* MakeCheckBox(QWidget* window, const QString& text, std::function<void()> clicked);
/// A numeric edit (CNumericEdit); changed runs on each change of its text.
QWidget* MakeNumberEdit(QWidget* window, std::function<void()> changed);
/// A colour picker (CSelectColorComboBox) with its by-layer, table, free-colour and more
/// entries; chosen runs when the user accepts a colour.
QWidget* MakeColorPicker(QWidget* window, std::function<void()> chosen);
/// A line-width picker (CSelectLineWidthComboBox); chosen runs when its selection changes.
QWidget* MakeLineWidthPicker(QWidget* window, std::function<void()> chosen);
/// A font combo box (CFontComboBox), filled later (LoadFontList); chosen runs when the user
/// picks a family.
QWidget* MakeFontCombo(QWidget* window, std::function<void()> chosen);

/// SetPageSetting of a page whose setting class is Setting: the page's SetSetting (by pointer
/// or by reference) and 1 when the setting is of that class; 0, changing nothing, otherwise.
template <class Setting, class Page>
int LoadPageSetting(Page& page, const FeatureSettingBase& setting)
{
    if (!setting.IsKindOf(Setting::GetThisClass()))
        return 0;
    const auto* own = static_cast<const Setting*>(&setting);
    if constexpr (requires { page.SetSetting(own); })
        page.SetSetting(own);
    else
        page.SetSetting(*own);
    return 1;
}

/// GetPageSetting of a page whose setting class is Setting: the page's GetSetting (by pointer
/// or by reference) when the setting is of that class; 0 otherwise.
template <class Setting, class Page>
int SavePageSetting(const Page& page, FeatureSettingBase& setting)
{
    if (!setting.IsKindOf(Setting::GetThisClass()))
        return 0;
    auto* own = static_cast<Setting*>(&setting);
    if constexpr (requires { page.GetSetting(own); })
        return page.GetSetting(own);
    else
        return page.GetSetting(*own);
}

} // namespace settingpage
