#include "SettingPageSupport.h"

#include "CNumericEdit.h"
#include "CSettingCheckBox.h"

namespace settingpage {

bool IsNumberEdit(std::span<const NumberEditRow> rows, int id)
{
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
    QObject::connect(box, &QAbstractButton::clicked, window, [clicked = std::move(clicked)] { clicked(); });
    return box;
}

QWidget* MakeNumberEdit(QWidget* window, std::function<void()> changed)
{
    auto* edit = new CNumericEdit(window);
    QObject::connect(edit, &QLineEdit::textChanged, window, [changed = std::move(changed)] { changed(); });
    return edit;
}

} // namespace settingpage
