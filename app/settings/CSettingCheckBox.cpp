#include "CSettingCheckBox.h"

CSettingCheckBox::CSettingCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

CSettingCheckBox::CSettingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

CSettingCheckBox::~CSettingCheckBox() = default;

void CSettingCheckBox::nextCheckState()
{
    if (!isTristate()) {
        QCheckBox::nextCheckState();
        return;
    }
    // In the platform's order only an unticked box gets ticked; ticked would go on to
    // indeterminate, which the first click turns into unticked as well.
    const bool ticks = checkState() == Qt::Unchecked;
    setTristate(false);
    setCheckState(ticks ? Qt::Checked : Qt::Unchecked);
}
