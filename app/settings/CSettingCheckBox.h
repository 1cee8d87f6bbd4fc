// The check box of the feature setting pages.
#pragma once

#include <QCheckBox>

/// A check box that can stand for an undefined flag. It is an ordinary two-state box until its
/// page makes it three-state (CFeatureSettingPropertyPage::SetThreeStateCheckBoxes, in change
/// mode), where the indeterminate state stands for the undefined flag 2.
///
/// A three-state box follows the platform's automatic order (unticked, ticked, indeterminate)
/// rather than Qt's, and its first click makes it two-state for good: a click that does not tick
/// it leaves it unticked, so the indeterminate state takes one click to leave and cannot be
/// chosen again. The box has its new state before toggled, stateChanged and clicked are sent.
class CSettingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CSettingCheckBox(QWidget* parent = nullptr);
    explicit CSettingCheckBox(const QString& text, QWidget* parent = nullptr);
    ~CSettingCheckBox() override;

protected:
    void nextCheckState() override;
};
