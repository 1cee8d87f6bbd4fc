// What the option dialogs of the converters share.
#pragma once

#include "Mfc.h"

#include <QDialog>

class CDataExchange;
class QAbstractButton;
class QPushButton;

/// The base of the option dialogs shown before a conversion (DWG/DXF reading 601 and writing
/// 600; the SXF dialogs 602 and 603 and the JWK import dialog 604 follow it). A subclass keeps
/// its values as public members, which the caller sets before the dialog runs and reads after
/// OK, and overrides:
/// - BuildControls: creates its controls with Place (id and template rectangle from the
///   program's dialog resources, app/resources/DialogResources);
/// - DoDataExchange: the DDX_/DDV_ exchanges of its values;
/// - LoadSaveSettings: 0 reads its registry section into the values (the current values are
///   the defaults), 1 writes the values (the four converter dialogs; the JWK dialog keeps
///   nothing);
/// - OnInitDialog and OnOK for what comes before and after the common steps.
///
/// Common: the Help button (57670) opens the dialog's help page; OK runs the saving exchange
/// (the platform's messages refuse bad numbers and the dialog stays), then the subclass's OnOK
/// (which writes the registry) and closes; Cancel writes nothing. OnInitDialog runs once, when
/// the dialog is first shown, unless it was called before (tests drive the controls without
/// showing the dialog).
class CConverterSettingDialog : public QDialog {
    Q_OBJECT
public:
    CConverterSettingDialog(UINT templateId, const QString& title, QWidget* parent);
    ~CConverterSettingDialog() override;

    UINT GetTemplateId() const { return m_templateId; }
    /// The control of the id, or null.
    QWidget* GetDlgItem(int id) const;
    template <class Control>
    Control* GetDlgItem(int id) const
    {
        return qobject_cast<Control*>(GetDlgItem(id));
    }

    /// Moves the values to (FALSE) or from (TRUE) the controls; FALSE when a check refused.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    /// Builds the controls on first use, then the subclass's initialisation; TRUE.
    virtual BOOL OnInitDialog();
    /// The OK button: the saving exchange, then OnOKValues; the dialog closes unless a check
    /// refused. TRUE when it closed.
    BOOL OnOK();
    void OnHelp();
    virtual void LoadSaveSettings(int save) = 0;

    /// The button the dialog's tests click.
    QPushButton* GetOKButton() const { return m_ok; }

protected:
    virtual void BuildControls() = 0;
    virtual void DoDataExchange(CDataExchange* pDX) = 0;
    /// After a passing saving exchange, before the dialog closes: by default the registry is
    /// written (LoadSaveSettings(1)).
    virtual void OnOKValues();
    /// Gives the control its id and the template's rectangle; the control.
    template <class Control>
    Control* Place(Control* control, UINT id)
    {
        PlaceControl(control, id);
        return control;
    }
    /// A label at the template's place of the id (static texts carry the id 65535 and their
    /// own rectangle: the label is placed there, found by its text).
    void PlaceLabel(const QString& text, int x, int y, int width, int height);
    /// Makes the buttons one exclusive radio group (ids in order).
    void GroupRadios(std::initializer_list<QAbstractButton*> buttons);
    void setVisible(bool visible) override;

private:
    void PlaceControl(QWidget* control, UINT id);
    void EnsureControls();

    UINT m_templateId;
    bool m_built = false;
    bool m_initialized = false;
    QPushButton* m_ok = nullptr;
};
