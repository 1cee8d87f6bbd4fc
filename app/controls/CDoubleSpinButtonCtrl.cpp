/*
 * Steps the number written in a buddy edit by a floating-point amount. The integer range kept by
 * the base class only sets the direction of the arrows, while OnDeltaPos works on the text itself
 * and answers 0 on each path.
 */
#include "CDoubleSpinButtonCtrl.h"

#include "Cp932.h"
#include "NumberTextReaders.h"
#include "ParameterValueText.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const int kWrittenDigits = 14;

QLineEdit* BuddyEdit(QWidget* buddy)
{
    if (auto* edit = qobject_cast<QLineEdit*>(buddy))
        return edit;
    // A combo box that is not editable has no line edit, so the result is null and nothing is
    // stepped.
    if (auto* combo = qobject_cast<QComboBox*>(buddy))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

CDoubleSpinButtonCtrl::CDoubleSpinButtonCtrl(QWidget* parent)
    : CSpinButtonCtrl(parent)
{
    CSpinButtonCtrl::SetRange(0, 100);
}

CDoubleSpinButtonCtrl::~CDoubleSpinButtonCtrl() = default;

void CDoubleSpinButtonCtrl::SetRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (minimum <= maximum)
        CSpinButtonCtrl::SetRange(0, 100);
    else
        CSpinButtonCtrl::SetRange(100, 0);
}

int CDoubleSpinButtonCtrl::OnDeltaPos(NMUPDOWN* record)
{
    QLineEdit* edit = BuddyEdit(GetBuddy());
    if (edit == nullptr)
        return 0;
    double value = 0.0;
    if (!EvaluateNumberText(FromQString(edit->text()), value))
        return 0;
    // A delta of zero or less steps down: with a step of 0.5, "2*3" becomes 5.5.
    value += record->iDelta <= 0 ? -m_step : m_step;
    if (value > m_maximum)
        value = m_maximum;
    else if (value < m_minimum)
        value = m_minimum;
    CString text;
    FormatNumberText(value, text, kWrittenDigits);
    edit->setText(ToQString(text));
    m_value = value;
    return 0;
}
