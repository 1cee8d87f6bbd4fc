// Dialog data exchange: moving values between the controls of a page or dialog and the
// variables that hold them, with the checks that refuse bad input.
#pragma once

#include "Mfc.h"

#include <QPointer>

#include <functional>

class QString;
class QWidget;

/// One exchange over the controls of a window (a page's window or a dialog). Controls are
/// found by their id, which each carries as its object name.
///
/// A page's or dialog's DoDataExchange calls the DDX_ functions, each of which prepares its
/// control (PrepareCtrl or PrepareEditCtrl) and then reads it into the variable when saving
/// (m_bSaveAndValidate) or writes the variable into it when loading. The DDV_ checks that follow
/// a DDX_ call apply to the control prepared last. A check that fails shows its message
/// (ShowMessage: a warning through DialogService::MessageBox) and calls Fail, which focuses that
/// control, selects an edit's text and ends the exchange: UpdateDialogData then answers FALSE.
class CDataExchange {
public:
    CDataExchange(QWidget* dialog, BOOL saveAndValidate);

    /// TRUE: controls to variables, with checks. FALSE: variables to controls.
    BOOL m_bSaveAndValidate;
    /// The window whose controls are exchanged.
    QWidget* m_pDlgWnd;
    /// TRUE: a failed check shows no message and moves no focus; it only ends the exchange (a
    /// dialog reading its fields while the user types or moves between them).
    BOOL m_bQuiet = FALSE;

    /// The control of the id, remembered as the last one; a missing control ends the exchange.
    QWidget* PrepareCtrl(int id);
    /// The same for an edit (or a combo box's edit): a failure selects its text.
    QWidget* PrepareEditCtrl(int id);
    /// Focuses the control prepared last (an edit's text selected) and ends the exchange; the
    /// exchange's caller (UpdateDialogData) takes it back as a FALSE result.
    [[noreturn]] void Fail();
    /// The warning of a failed check, owned by the exchanged window.
    void ShowMessage(const QString& text) const;
    /// ShowMessage, then Fail.
    [[noreturn]] void FailWithMessage(const QString& text);

    QWidget* GetLastControl() const { return m_lastControl; }
    int GetLastControlId() const { return m_idLastControl; }
    BOOL IsLastControlEdit() const { return m_bEditLastControl; }

    /// The descendant of the window that carries the id, or null.
    static QWidget* FindControl(const QWidget* window, int id);

private:
    QPointer<QWidget> m_lastControl;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

/// Runs one exchange over the window's controls: TRUE when every check passed. A failed check
/// (or anything else thrown while exchanging) ends it with FALSE; nothing escapes. A null
/// window exchanges nothing and answers TRUE.
BOOL UpdateDialogData(QWidget* window, BOOL saveAndValidate, const std::function<void(CDataExchange*)>& exchange);

// The framework's exchange functions. The text of an edit is its QLineEdit text, a combo box's
// edit or a label's or button's text; texts are CP932 (lengths in bytes).

/// Integers: blanks, a sign, digits, blanks; else "整数を入力してください。".
void DDX_Text(CDataExchange* pDX, int id, int& value);
/// Unsigned integers, no minus sign; else "正の整数を入力してください。".
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
/// Numbers as ReadDecimalText reads them, written with 15 significant digits; else
/// "数字を入力してください。". The whole text is read, however long.
void DDX_Text(CDataExchange* pDX, int id, double& value);
/// The same for float (written with 6 digits; a number beyond the float range is refused).
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Text(CDataExchange* pDX, int id, CString& value);
/// A check box: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int id, int& value);
/// A radio group from the button of the id: the buttons of its QButtonGroup, else the radio
/// buttons that follow it among its siblings. The index of the checked one, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
/// A combo box's selected index, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
/// A combo box's text: its edit text, or the selected entry's text for a list without an edit.
/// Loading selects the first entry that begins with the text (ignoring case), else puts the
/// text into the edit.
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
/// As DDX_CBString, but loading selects only the entry equal to the text; without one nothing
/// is selected and an editable combo box shows the text.
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);

// The framework's checks of the value just exchanged, when saving; each refuses with its
// message ("%1 から %2 までの整数を入力してください。" and the like).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minimum, double maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minimum, float maximum);
/// Saving: a text longer than maxChars CP932 bytes is refused ("%1 文字以内で入力してください。").
/// Loading: the last prepared edit (or combo box edit) takes no more than maxChars bytes.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);

// The program's own exchanges with range checks and undefined values. With the undefined flag an
// empty field stands for "undefined" (the selected features differ in the value), stored as a
// marker, and the marker loads as an empty field.

/// The undefined markers.
extern const double DDX_UNDEFINED_DOUBLE; // the largest finite double
extern const float DDX_UNDEFINED_FLOAT;   // the largest finite float
extern const UINT DDX_UNDEFINED_UINT;     // 0xFFFFFFFF
extern const char DDX_UNDEFINED_STRING[]; // backslash and "n"

/// An edit and a double, checked against the bounds (each included or not) when saving, with
/// the messages "%s から %s までの数字を入力してください。", "%s 以上 %s 未満…", "%s より大きく %s
/// 以下…" and "%s より大きく %s 未満…", the bounds written with 15 significant digits.
void DDX_DoubleRange(CDataExchange* pDX, int id, double& value, double minimum, double maximum,
    BOOL minimumIncluded, BOOL maximumIncluded, BOOL undefined);
/// The same for float, the bounds in the messages written with 6 significant digits.
void DDX_FloatRange(CDataExchange* pDX, int id, float& value, float minimum, float maximum,
    BOOL minimumIncluded, BOOL maximumIncluded, BOOL undefined);
/// An edit and an unsigned value, checked with DDV_MinMaxUInt when saving.
void DDX_UIntRange(CDataExchange* pDX, int id, UINT& value, UINT minimum, UINT maximum, BOOL undefined);
/// A combo box's text, at most maxLength bytes. In undefined mode an empty text saves as the
/// marker, unless emptyIsValue says that an empty text is a value of its own; loading the
/// marker in undefined mode (without emptyIsValue) empties the variable first. Loading selects
/// the entry equal to the text, else shows the text with nothing selected.
void DDX_CBStringOrEmpty(CDataExchange* pDX, int id, CString& value, int maxLength, BOOL undefined,
    BOOL emptyIsValue);
