// The program's own exchanges: numbers with range checks and undefined values, and combo-box
// texts that may stand for an undefined value.
#include "CDataExchange.h"

#include "Cp932.h"
#include "DecimalNumberText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <cfloat>

// Each numeric marker is the largest finite value of its type. In a field that may be undefined,
// that value cannot be used as an ordinary number.
const double DDX_UNDEFINED_DOUBLE = DBL_MAX;
const float DDX_UNDEFINED_FLOAT = FLT_MAX;
const UINT DDX_UNDEFINED_UINT = 0xFFFFFFFFu;
// Two characters, a backslash and an n, not a line break.
const char DDX_UNDEFINED_STRING[] = "\\n";

namespace {

// The messages by whether the minimum and the maximum are included.
const char kBothIncluded[] = "%s から %s までの数字を入力してください。";
const char kMinimumIncluded[] = "%s 以上 %s 未満の数字を入力してください。";
const char kMaximumIncluded[] = "%s より大きく %s 以下の数字を入力してください。";
const char kNeitherIncluded[] = "%s より大きく %s 未満の数字を入力してください。";

// Looks at the control prepared last, so PrepareCtrl or PrepareEditCtrl must have run for the
// field. Blanks count as text, and a control that is neither an edit nor a combo box is never
// empty.
bool IsEmptyField(CDataExchange* pDX)
{
    QWidget* control = pDX->GetLastControl();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().isEmpty();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText().isEmpty();
    return false;
}

// A combo box that is not editable keeps its selection, since it has no free text to clear.
void ClearField(CDataExchange* pDX)
{
    QWidget* control = pDX->GetLastControl();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(QString());
}

template <class T>
void CheckRange(CDataExchange* pDX, T value, T minimum, T maximum, BOOL minimumIncluded, BOOL maximumIncluded,
    int digits)
{
    // An excluded bound is itself out of range: with a minimum of 0 not included, the value 0
    // fails because 0 <= 0.
    const bool belowMinimum = minimumIncluded ? value < minimum : value <= minimum;
    const bool aboveMaximum = maximumIncluded ? value > maximum : value >= maximum;
    if (!belowMinimum && !aboveMaximum)
        return;
    const char* format = minimumIncluded ? (maximumIncluded ? kBothIncluded : kMinimumIncluded)
                                         : (maximumIncluded ? kMaximumIncluded : kNeitherIncluded);
    const CString low = FormatSignificant(minimum, digits);
    const CString high = FormatSignificant(maximum, digits);
    // The formats all take the minimum first and the maximum second.
    pDX->FailWithMessage(QString::asprintf(format, low.GetString(), high.GetString()));
}

template <class T>
void ExchangeRange(CDataExchange* pDX, int id, T& value, T minimum, T maximum, BOOL minimumIncluded,
    BOOL maximumIncluded, BOOL undefined, T marker, int digits)
{
    // Comes first because IsEmptyField and ClearField work on the control this call prepares.
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // An empty field is caught before DDX_Text, which would try to read a number from it.
        if (undefined && IsEmptyField(pDX))
            value = marker;
        else
            DDX_Text(pDX, id, value);
    } else {
        // On the way to the screen the marker becomes an empty field instead of a huge number, the
        // reverse of the step above.
        if (undefined && value == marker)
            ClearField(pDX);
        else
            DDX_Text(pDX, id, value);
    }
    // A typed number that happens to equal the marker is still checked unless the field may
    // be undefined.
    if (pDX->m_bSaveAndValidate && !(undefined && value == marker))
        CheckRange(pDX, value, minimum, maximum, minimumIncluded, maximumIncluded, digits);
}

} // namespace

void DDX_DoubleRange(CDataExchange* pDX, int id, double& value, double minimum, double maximum,
    BOOL minimumIncluded, BOOL maximumIncluded, BOOL undefined)
{
    ExchangeRange(pDX, id, value, minimum, maximum, minimumIncluded, maximumIncluded, undefined,
        DDX_UNDEFINED_DOUBLE, DBL_DIG);
}

void DDX_FloatRange(CDataExchange* pDX, int id, float& value, float minimum, float maximum,
    BOOL minimumIncluded, BOOL maximumIncluded, BOOL undefined)
{
    // The digits shape the bounds shown in the message. Six suit a float: 0.1f, widened to double,
    // prints as 0.1 and not with the stray digits behind it.
    ExchangeRange(pDX, id, value, minimum, maximum, minimumIncluded, maximumIncluded, undefined,
        DDX_UNDEFINED_FLOAT, FLT_DIG);
}

void DDX_UIntRange(CDataExchange* pDX, int id, UINT& value, UINT minimum, UINT maximum, BOOL undefined)
{
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        if (undefined && IsEmptyField(pDX))
            value = DDX_UNDEFINED_UINT;
        else
            DDX_Text(pDX, id, value);
    } else {
        if (undefined && value == DDX_UNDEFINED_UINT)
            ClearField(pDX);
        else
            DDX_Text(pDX, id, value);
    }
    // Checked on saving only, with both bounds included. 4294967295 skips the check where
    // undefined is allowed, as it then stands for the empty field.
    if (pDX->m_bSaveAndValidate && !(undefined && value == DDX_UNDEFINED_UINT))
        DDV_MinMaxUInt(pDX, value, minimum, maximum);
}

void DDX_CBStringOrEmpty(CDataExchange* pDX, int id, CString& value, int maxLength, BOOL undefined,
    BOOL emptyIsValue)
{
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // An empty text is stored as the marker only when undefined is allowed and an empty text
        // is not a value in its own right; otherwise the text is stored as it is.
        if (!IsEmptyField(pDX) || !undefined || emptyIsValue)
            DDX_CBString(pDX, id, value);
        else
            value = DDX_UNDEFINED_STRING;
    } else {
        // Mirrors the saving condition, so the marker is not shown as text. The caller's own
        // string is emptied here, and a later save of the empty field puts the marker back.
        if (value == DDX_UNDEFINED_STRING && undefined && !emptyIsValue)
            value.Empty();
        DDX_CBStringExact(pDX, id, value);
    }
    DDV_MaxChars(pDX, value, maxLength);
}
