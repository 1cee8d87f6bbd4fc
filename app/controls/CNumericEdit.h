// The edit of every number field.
#pragma once

#include "CClipboardEdit.h"

struct NMUPDOWN;

/// An edit that takes only the characters of a decimal number ("1234567890.+-eEdD") and steps
/// its value when its up-down control is clicked.
///
/// Typed text that holds another character is refused, so the previous text stays; any other
/// change to such a text (a program's setText) puts the last accepted text back. The owner
/// sets the step and whether negatives are allowed, and calls StepValue from the deltaPos of
/// the paired CSpinButtonCtrl (left at its default range, whose up arrow gives -1).
class CNumericEdit : public CClipboardEdit {
    Q_OBJECT
public:
    explicit CNumericEdit(QWidget* parent = nullptr);
    ~CNumericEdit() override;

    /// The text as atof reads it (ReadLeadingDecimal); 0.0 for an empty text.
    double GetValue() const;
    /// Shows the value with 15 significant digits ("2.5", "0.1") when that text passes the
    /// character check, else the last accepted text; 1.
    BOOL SetValue(double value);
    /// One click of the paired up-down: a negative delta (the up arrow) adds the step, any
    /// other subtracts it, not below 0 unless negatives are allowed; the result of SetValue.
    BOOL StepValue(const NMUPDOWN* record);

    void SetStep(double step) { m_step = step; }
    double GetStep() const { return m_step; }
    void SetNegativeAllowed(BOOL allowed) { m_negativeAllowed = allowed; }
    BOOL IsNegativeAllowed() const { return m_negativeAllowed; }
    /// The last text that passed the check ("0" at first).
    const QString& GetAcceptedText() const { return m_acceptedText; }

    /// Empty, or only the characters of a decimal number.
    static bool IsNumericText(const QString& text);

private:
    // A passing text becomes the accepted one.
    bool CheckText(const QString& text);
    void OnTextChanged(const QString& text);

    QString m_acceptedText = QStringLiteral("0");
    double m_step = 1.0;
    BOOL m_negativeAllowed = FALSE;
};
