// The editable combo boxes: an edit that reports Enter, Esc and the loss of focus, the combo
// box around it, and the angle combo box of the snap options.
#pragma once

#include "CFlatComboBox.h"
#include "Mfc.h"

#include <QLineEdit>
#include <QPointer>

class CEditableComboBox;

/// An edit that reports Enter (enterPressed) and Esc or the loss of its focus (editEnded) to
/// its combo box; the keys still reach the edit.
class CInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CInPlaceEdit(QWidget* parent = nullptr);
    ~CInPlaceEdit() override;

    void SetNotifyOnKillFocus(BOOL notify) { m_notifyOnKillFocus = notify; }
    BOOL IsNotifyOnKillFocus() const { return m_notifyOnKillFocus; }

signals:
    void enterPressed();
    void editEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    BOOL m_notifyOnKillFocus = TRUE;
};

/// What hears an editable combo box's notifications: NotifyEnter (a non-zero answer selects
/// the whole text) and NotifyEnd.
class EditableComboBoxOwner {
public:
    virtual ~EditableComboBoxOwner() = default;
    virtual int OnEditableComboNotify(CEditableComboBox* combo, UINT code) = 0;
};

/// A drop-down combo box whose edit is a CInPlaceEdit. Enter and Esc (or the loss of focus)
/// become notifications to its owner, or to its parent when no owner is set and the parent
/// is an EditableComboBoxOwner.
class CEditableComboBox : public CFlatComboBox {
    Q_OBJECT
public:
    enum : UINT {
        NotifyEnter = 0x8050,
        NotifyEnd = 0x8051,
    };

    explicit CEditableComboBox(QWidget* parent = nullptr);
    ~CEditableComboBox() override;

    CInPlaceEdit* GetEdit() const { return m_edit; }
    void SetNotifyOnKillFocus(BOOL notify);
    /// Not owned; null for the parent.
    void SetOwner(EditableComboBoxOwner* owner) { m_owner = owner; }

protected:
    /// Enter in the edit: the owner hears NotifyEnter; a non-zero answer selects the text.
    virtual void OnEnter();
    /// Esc or the loss of focus: the owner hears NotifyEnd.
    virtual void OnEditEnd();
    /// Sends the code to the owner: its answer, 0 without one.
    int NotifyOwner(UINT code);
    /// Selects the whole edit text and scrolls the caret into view.
    void SelectAllText();

private:
    CInPlaceEdit* m_edit;
    EditableComboBoxOwner* m_owner = nullptr;
};

/// Edits one angle in degrees: the list offers 15°, 30°, 45°, 60° and 90°, and typed
/// expressions (full-width forms, an optional trailing "°") are taken on Enter. The angle is
/// always normalised to [0, 360).
class CAngularSnapComboBox : public CEditableComboBox {
    Q_OBJECT
public:
    explicit CAngularSnapComboBox(QWidget* parent = nullptr);
    ~CAngularSnapComboBox() override;

    /// Takes what the control shows (a failure keeps the angle), then the angle.
    double GetAngle();
    /// Stores the normalised angle and shows it when it differs; TRUE.
    BOOL SetAngle(double angle);
    /// The list item chosen and not edited since, or -1.
    int GetSelectedItem() const;

    /// The angles of the list, in order.
    static constexpr int SnapAngles[] = {15, 30, 45, 60, 90};
    /// The text of an angle: 8 significant digits without a trailing point, then "°".
    static QString FormatAngle(double angle);

protected:
    void OnEnter() override;
    void OnEditEnd() override;

private:
    void FillList();
    /// The chosen item's angle, else the typed text's: TRUE when taken.
    BOOL UpdateFromControl();
    /// Shows the angle: its list item, else its text.
    void RefreshText();
    void SelectItem(int item);

    double m_angle = 0.0;
    bool m_itemChosen = false;
};
