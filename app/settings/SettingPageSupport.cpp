/*
 * Looks up numeric controls by id and builds the plain controls of the setting pages. Each maker
 * creates a widget as a child of the given window, which therefore deletes it, and connects one
 * signal to the caller's callback.
 */
#include "SettingPageSupport.h"

#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CSettingCheckBox.h"

namespace settingpage {

bool IsNumberEdit(std::span<const NumberEditRow> rows, int id)
{
    // A linear search; an empty span gives false.
    for (const NumberEditRow& row : rows) {
        if (row.edit == id)
            return true;
    }
    return false;
}

bool IsNumberSpin(std::span<const NumberEditRow> rows, int id)
{
    for (const NumberEditRow& row : rows) {
        if (row.spin == id)
            return true;
    }
    return false;
}

QWidget* MakeCheckBox(QWidget* window, const QString& text, std::function<void()> clicked)
{
    auto* box = new CSettingCheckBox(text, window);
    // The lambda takes no arguments, so the signal's checked state is dropped and the callback
    // must ask the box. With the window as context, the connection ends when the window is
    // destroyed.
    QObject::connect(box, &QAbstractButton::clicked, window, [clicked = std::move(clicked)] { clicked(); });
    return box;
}

QWidget* MakeNumberEdit(QWidget* window, std::function<void()> changed)
{
    auto* edit = new CNumericEdit(window);
    // Qt sends textChanged for setText as well, so the callback also runs when a page fills the
    // edit from code.
    QObject::connect(edit, &QLineEdit::textChanged, window, [changed = std::move(changed)] { changed(); });
    return edit;
}

QWidget* MakeColorPicker(QWidget* window, std::function<void()> chosen)
{
    auto* picker = new CSelectColorComboBox(true, true, false, true, window);
    QObject::connect(picker, &CSelectColorComboBox::selEndOk, window, [chosen = std::move(chosen)] { chosen(); });
    return picker;
}

QWidget* MakeLineWidthPicker(QWidget* window, std::function<void()> chosen)
{
    auto* picker = new CSelectLineWidthComboBox(window);
    QObject::connect(picker, &CSelectLineWidthComboBox::selChange, window, [chosen = std::move(chosen)] { chosen(); });
    return picker;
}

QWidget* MakeFontCombo(QWidget* window, std::function<void()> chosen)
{
    auto* combo = new CFontComboBox(window);
    // Qt sends activated only for a choice by the user, so filling the list or setting the index
    // from code does not run the callback.
    QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [chosen = std::move(chosen)] { chosen(); });
    return combo;
}

} // namespace settingpage
