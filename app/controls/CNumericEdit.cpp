/*
 * Keeps an edit to number characters by two routes: the validator refuses typing before the text
 * changes, and OnTextChanged puts m_acceptedText back after a change made by the program. SetValue
 * passes the same check, and StepValue works through GetValue and SetValue.
 */
#include "CNumericEdit.h"

#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "DecimalNumberText.h"

#include <QValidator>

namespace {

const char kNumberCharacters[] = "1234567890.+-eEdD";

// Refuses typed text that fails the character check before the edit changes, so the previous
// text, the cursor and the undo history stay as they were.
class NumericTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // The test looks at characters and not at syntax, so "1e" or "--" is acceptable.
        return CNumericEdit::IsNumericText(input) ? Acceptable : Invalid;
    }
};

} // namespace

CNumericEdit::CNumericEdit(QWidget* parent)
    : CClipboardEdit(parent)
{
    setValidator(new NumericTextValidator(this));
    connect(this, &QLineEdit::textChanged, this, &CNumericEdit::OnTextChanged);
}

CNumericEdit::~CNumericEdit() = default;

bool CNumericEdit::IsNumericText(const QString& text)
{
    for (const QChar c : text) {
        if (!QLatin1String(kNumberCharacters).contains(c))
            return false;
    }
    return true;
}

bool CNumericEdit::CheckText(const QString& text)
{
    if (!IsNumericText(text))
        return false;
    m_acceptedText = text;
    return true;
}

void CNumericEdit::OnTextChanged(const QString& text)
{
    // Restoring the text fires textChanged again, but the accepted text passes the check, so the
    // recursion ends there.
    if (!CheckText(text))
        setText(m_acceptedText);
}

double CNumericEdit::GetValue() const
{
    return ReadLeadingDecimal(FromQString(text()));
}

BOOL CNumericEdit::SetValue(double value)
{
    CheckText(ToQString(FormatSignificant(value, 15)));
    setText(m_acceptedText);
    return TRUE;
}

BOOL CNumericEdit::StepValue(const NMUPDOWN* record)
{
    double value = GetValue();
    // A null record counts as a step down. With step 1, a step down from 0.5 gives 0 without
    // negatives and -0.5 with them.
    if (record != nullptr && record->iDelta < 0) {
        value += m_step;
    } else {
        value -= m_step;
        if (!m_negativeAllowed && value < 0.0)
            value = 0.0;
    }
    return SetValue(value);
}
