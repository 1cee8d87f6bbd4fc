/*
 * Moves values between dialog controls and variables, in the direction set by m_bSaveAndValidate,
 * and checks them on the way back. UpdateDialogData creates the exchange object and runs the
 * caller's function, which calls a DDX function for each control and a DDV function right after it
 * where a limit applies. Each DDX function prepares its control, and the exchange object remembers
 * it as the last one; reading, validation and failure handling all work on that control. A failure
 * is an exception that skips the rest of the exchange and turns into FALSE.
 */
#include "CDataExchange.h"

#include "Cp932.h"
#include "DecimalNumberText.h"
#include "DialogService.h"
#include "StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QValidator>

#include <cfloat>
#include <cmath>
#include <exception>
#include <vector>

namespace {

// Thrown by Fail; UpdateDialogData takes it back.
struct DataExchangeFailure { };

// LengthLimitValidator has no Q_OBJECT and so cannot be found by qobject_cast; LimitText
// recognises it by this object name.
const char kLengthLimitName[] = "kv2LengthLimit";

QString Message(UINT id)
{
    // An id without a string gives an empty message.
    const char* text = FindStringResource(id);
    return text ? QString::fromUtf8(text) : QString();
}

QString ControlText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return control->windowTitle();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A list without an edit cannot show free text and is left as it is.
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else
        control->setWindowTitle(text);
}

CString ReadText(CDataExchange* pDX)
{
    // Reads the control prepared last, so a Prepare call must come first; that call throws for a
    // missing control, which keeps the pointer valid here.
    return FromQString(ControlText(pDX->GetLastControl()));
}

template <class Control>
Control* Prepared(CDataExchange* pDX, QWidget* control)
{
    // A control of the wrong class ends the exchange, since Fail throws; callers therefore use the
    // result without a null test.
    auto* typed = qobject_cast<Control*>(control);
    if (typed == nullptr) {
        qWarning("data exchange: control %d is of another kind", pDX->GetLastControlId());
        pDX->Fail();
    }
    return typed;
}

// The edit that takes the text of a control: a line edit, or an editable combo box's.
QLineEdit* LineEditOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

// Limits an edit's text to a number of CP932 bytes, on top of the edit's own validator.
class LengthLimitValidator : public QValidator {
public:
    LengthLimitValidator(QObject* parent, int limit, const QValidator* inner)
        : QValidator(parent)
        , m_limit(limit)
        , m_inner(inner)
    {
        // The inner validator is not owned. Its QPointer turns null if it is destroyed, and then
        // only the length counts.
        setObjectName(QString::fromLatin1(kLengthLimitName));
    }
    void SetLimit(int limit) { m_limit = limit; }

    State validate(QString& input, int& position) const override
    {
        const State state = m_inner ? m_inner->validate(input, position) : Acceptable;
        // The length is taken after conversion, so with a limit of 4 two double-byte characters
        // fit and a third is Invalid, which makes the line edit refuse the input. Otherwise the
        // inner state is passed on, Intermediate included, so that half-typed text stays possible.
        if (state == Invalid || FromQString(input).GetLength() > m_limit)
            return Invalid;
        return state;
    }
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    int m_limit;
    QPointer<const QValidator> m_inner;
};

void LimitText(QLineEdit* edit, int limit)
{
    const QValidator* current = edit->validator();
    // The exchange may load the same dialog many times; an existing limiter only gets the new
    // limit, so limiters do not wrap one another. A validator of another kind becomes the inner
    // one of a new limiter that the edit owns as its parent.
    if (current && current->objectName() == QLatin1String(kLengthLimitName)) {
        const_cast<LengthLimitValidator*>(static_cast<const LengthLimitValidator*>(current))->SetLimit(limit);
        return;
    }
    edit->setValidator(new LengthLimitValidator(edit, limit, current));
}

// The buttons of a radio group, from its first one.
std::vector<QAbstractButton*> RadioGroup(QAbstractButton* first)
{
    std::vector<QAbstractButton*> buttons;
    // In a button group the order is that of the group, and buttons ahead of the given one are
    // left out: from b in a, b, c the result is b, c.
    if (QButtonGroup* group = first->group()) {
        const QList<QAbstractButton*> all = group->buttons();
        const qsizetype start = all.indexOf(first);
        for (qsizetype i = start; i >= 0 && i < all.size(); ++i)
            buttons.push_back(all[i]);
        return buttons;
    }
    buttons.push_back(first);
    QWidget* parent = first->parentWidget();
    if (parent == nullptr)
        return buttons;
    bool after = false;
    // Without a group, the siblings after the first button are taken in child order up to the
    // first widget that is no radio button. For A, B, a label and C the result is A and B.
    // Children that are not widgets, such as layouts, do not end the run.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr)
            continue;
        if (widget == first) {
            after = true;
            continue;
        }
        if (!after)
            continue;
        auto* radio = qobject_cast<QRadioButton*>(widget);
        if (radio == nullptr)
            break;
        buttons.push_back(radio);
    }
    return buttons;
}

void SelectEntry(QComboBox* combo, int index, const QString& text)
{
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    // Clearing the selection comes first, because setting the index also changes the text of an
    // editable combo box.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(text);
}

QWidget* PrepareCombo(CDataExchange* pDX, int id)
{
    QWidget* control = CDataExchange::FindControl(pDX->m_pDlgWnd, id);
    auto* combo = qobject_cast<QComboBox*>(control);
    // An editable combo box counts as an edit, so that Fail selects its text and DDV_MaxChars can
    // limit it. A missing control takes the PrepareCtrl way, which throws.
    return combo && combo->isEditable() ? pDX->PrepareEditCtrl(id) : pDX->PrepareCtrl(id);
}

} // namespace

CDataExchange::CDataExchange(QWidget* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate)
    , m_pDlgWnd(dialog)
{
}

QWidget* CDataExchange::FindControl(const QWidget* window, int id)
{
    // Controls are found by object name, the id in decimal digits: control 1001 must be named
    // "1001". The search covers nested children too.
    return window ? window->findChild<QWidget*>(QString::number(id)) : nullptr;
}

QWidget* CDataExchange::PrepareCtrl(int id)
{
    QWidget* control = FindControl(m_pDlgWnd, id);
    // The last control is recorded before the null test, so a missing control does not leave the
    // previous one behind as the last.
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    m_lastControl = control;
    if (control == nullptr) {
        qWarning("data exchange: no control %d", id);
        throw DataExchangeFailure();
    }
    return control;
}

QWidget* CDataExchange::PrepareEditCtrl(int id)
{
    QWidget* control = PrepareCtrl(id);
    // PrepareCtrl clears this flag, so it has to be set after that call.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Puts the user back at the faulty control, with its text selected for retyping if it was
    // prepared as an edit. A quiet exchange leaves the focus alone but throws all the same.
    if (QWidget* control = m_lastControl; control != nullptr && !m_bQuiet) {
        control->setFocus(Qt::OtherFocusReason);
        if (m_bEditLastControl) {
            if (QLineEdit* edit = LineEditOf(control))
                edit->selectAll();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
                plain->selectAll();
            else if (auto* rich = qobject_cast<QTextEdit*>(control))
                rich->selectAll();
        }
    }
    throw DataExchangeFailure();
}

void CDataExchange::ShowMessage(const QString& text) const
{
    if (m_bQuiet)
        return;
    QWidget* owner = m_pDlgWnd ? m_pDlgWnd->window() : nullptr;
    DialogService::Current().MessageBox(owner, text, QApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
}

void CDataExchange::FailWithMessage(const QString& text)
{
    // The message has to come first, since Fail does not return.
    ShowMessage(text);
    Fail();
}

BOOL UpdateDialogData(QWidget* window, BOOL saveAndValidate, const std::function<void(CDataExchange*)>& exchange)
{
    // With no window or no function there is nothing to exchange, which counts as success.
    if (window == nullptr || !exchange)
        return TRUE;
    CDataExchange dx(window, saveAndValidate);
    try {
        exchange(&dx);
        return TRUE;
    } catch (const DataExchangeFailure&) {
        // An expected failure is not logged. Variables filled before it keep their new values, as
        // nothing is rolled back, so callers should not rely on them after FALSE.
        return FALSE;
    } catch (const std::exception& error) {
        // Other exceptions are logged and stopped here as well, so that they do not unwind into
        // the caller's event handler.
        qWarning("data exchange failed: %s", error.what());
    } catch (...) {
        qWarning("data exchange failed");
    }
    return FALSE;
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        if (!ReadIntegerText(ReadText(pDX), value))
            pDX->FailWithMessage(Message(IDP_PARSE_INT));
    } else {
        SetControlText(control, QString::number(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        // Reading into a local keeps the caller's value untouched when the text is refused,
        // because FailWithMessage throws before the assignment.
        unsigned int read = 0;
        if (!ReadUnsignedText(ReadText(pDX), read))
            pDX->FailWithMessage(Message(IDP_PARSE_UINT));
        value = read;
    } else {
        SetControlText(control, QString::number(value));
    }
}

void DDX_Text(CDataExchange* pDX, int id, double& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        if (!ReadDecimalText(ReadText(pDX), value))
            pDX->FailWithMessage(Message(IDP_PARSE_REAL));
    } else {
        // DBL_DIG is 15, the number of decimal digits a double is sure to keep.
        SetControlText(control, ToQString(FormatSignificant(value, DBL_DIG)));
    }
}

void DDX_Text(CDataExchange* pDX, int id, float& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        double read = 0.0;
        // The text is read as a double and its size tested before narrowing: 1e39 is a valid
        // double but beyond FLT_MAX, about 3.4e38, and converting it would be undefined.
        if (!ReadDecimalText(ReadText(pDX), read) || std::fabs(read) > FLT_MAX)
            pDX->FailWithMessage(Message(IDP_PARSE_REAL));
        value = static_cast<float>(read);
    } else {
        SetControlText(control, ToQString(FormatSignificant(value, FLT_DIG)));
    }
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    QWidget* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = ReadText(pDX);
    else
        SetControlText(control, ToQString(value));
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* button = Prepared<QAbstractButton>(pDX, pDX->PrepareCtrl(id));
    auto* box = qobject_cast<QCheckBox*>(button);
    if (pDX->m_bSaveAndValidate) {
        // Only a check box can give 2, the partly checked state; other buttons give 0 or 1.
        if (box && box->checkState() == Qt::PartiallyChecked)
            value = 2;
        else
            value = button->isChecked() ? 1 : 0;
        return;
    }
    // A value outside 0 to 2 is reset in the caller's variable too, not just on the screen.
    if (value < 0 || value > 2)
        value = 0;
    if (box)
        box->setCheckState(value == 2 ? Qt::PartiallyChecked : value == 1 ? Qt::Checked : Qt::Unchecked);
    else
        button->setChecked(value != 0);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    auto* first = Prepared<QAbstractButton>(pDX, pDX->PrepareCtrl(id));
    const std::vector<QAbstractButton*> buttons = RadioGroup(first);
    if (pDX->m_bSaveAndValidate) {
        // The value is the position in the group counted from the first button, or -1 if none is
        // checked; if several are, the last one wins.
        value = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked())
                value = static_cast<int>(i);
        }
        return;
    }
    // Exclusive buttons cannot all be unchecked: the group lets go while it is set.
    QButtonGroup* group = first->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons without a group exclude their siblings by themselves, so this is switched off
        // for each one while it is set and restored afterwards. That lets -1, or any other
        // position outside the group, uncheck them all.
        const bool autoExclusive = buttons[i]->autoExclusive();
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(static_cast<int>(i) == value);
        buttons[i]->setAutoExclusive(autoExclusive);
    }
    if (exclusive)
        group->setExclusive(true);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* combo = Prepared<QComboBox>(pDX, pDX->PrepareCtrl(id));
    // An index outside the list clears the selection when loading, and -1 comes back when nothing
    // is selected.
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value)
{
    auto* combo = Prepared<QComboBox>(pDX, PrepareCombo(pDX, id));
    if (pDX->m_bSaveAndValidate) {
        value = FromQString(combo->currentText());
        return;
    }
    const QString text = ToQString(value);
    for (int i = 0; i < combo->count(); ++i) {
        // The first entry that begins with the text wins, whatever its case: "ab" selects "ABC"
        // even if "ab" stands further down. An empty text matches the first entry.
        if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // No entry: the edit shows the text; a list without an edit keeps its selection.
    if (combo->isEditable())
        combo->setEditText(text);
}

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value)
{
    auto* combo = Prepared<QComboBox>(pDX, PrepareCombo(pDX, id));
    if (pDX->m_bSaveAndValidate) {
        value = FromQString(combo->currentText());
        return;
    }
    const QString text = ToQString(value);
    // The whole text must match, case included. Without a match SelectEntry clears the selection,
    // where DDX_CBString would keep it in a list without an edit.
    SelectEntry(combo, combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive), text);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    // Both bounds are allowed: with 1 to 10, 1 and 10 pass and 11 fails. It must directly follow
    // the DDX call of the same control, since the failure puts the focus on the control prepared
    // last.
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->FailWithMessage(Message(IDP_PARSE_INT_RANGE).arg(minimum).arg(maximum));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        pDX->FailWithMessage(Message(IDP_PARSE_INT_RANGE).arg(minimum).arg(maximum));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minimum, double maximum)
{
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum)) {
        // The bounds are written with as many digits as DDX_Text uses for a double, so message and
        // field agree.
        pDX->FailWithMessage(Message(IDP_PARSE_REAL_RANGE)
                                 .arg(ToQString(FormatSignificant(minimum, DBL_DIG)),
                                     ToQString(FormatSignificant(maximum, DBL_DIG))));
    }
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minimum, float maximum)
{
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum)) {
        // Bounds take FLT_DIG, 6 digits, to match the float form of DDX_Text.
        pDX->FailWithMessage(Message(IDP_PARSE_REAL_RANGE)
                                 .arg(ToQString(FormatSignificant(minimum, FLT_DIG)),
                                     ToQString(FormatSignificant(maximum, FLT_DIG))));
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars)
{
    if (pDX->m_bSaveAndValidate) {
        // GetLength counts bytes, so a double-byte character uses up two of the allowed number.
        if (value.GetLength() > maxChars)
            pDX->FailWithMessage(Message(IDP_PARSE_STRING_SIZE).arg(maxChars));
        return;
    }
    // On loading, the limit is built into the field so that too much cannot be typed. This needs a
    // control prepared as an edit that has a line edit; a multi-line field is checked only on
    // saving.
    if (pDX->IsLastControlEdit()) {
        if (QLineEdit* edit = LineEditOf(pDX->GetLastControl()))
            LimitText(edit, maxChars);
    }
}
