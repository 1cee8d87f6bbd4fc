/*
 * Gives option dialogs their common frame: controls placed from a dialog template, the Help, OK
 * and Cancel buttons, and the exchange of values on OK. The controls are made on first need, by
 * showing the dialog or by an earlier exchange, and then kept. OK runs the saving exchange, then
 * the hook that stores the values, and closes last; a refused value stops this at the first step.
 */
#include "CConverterSettingDialog.h"

#include "CDataExchange.h"
#include "DialogHelp.h"
#include "DialogResources.h"
#include "DialogUnits.h"
#include "ProgramBitmaps.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

enum : UINT {
    IdOk = 1,
    IdCancel = 2,
    IdHelp = 57670,
};

} // namespace

CConverterSettingDialog::CConverterSettingDialog(UINT templateId, const QString& title, QWidget* parent)
    : QDialog(parent), m_templateId(templateId)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(title);
    // Template units are converted with the dialog's font, so it is set before any control is
    // placed.
    setFont(DialogUnits::DialogFont(font()));
}

CConverterSettingDialog::~CConverterSettingDialog() = default;

QWidget* CConverterSettingDialog::GetDlgItem(int id) const
{
    return CDataExchange::FindControl(this, id);
}

void CConverterSettingDialog::PlaceControl(QWidget* control, UINT id)
{
    control->setObjectName(QString::number(id));
    const DialogResource* resource = FindDialogResource(m_templateId);
    // Without a template row the control keeps its id but gets no rectangle.
    if (const DialogControlResource* row = resource ? resource->FindControl(id) : nullptr) {
        const DialogUnits units(font());
        QRect rect = units.Rect(row->x, row->y, row->width, row->height);
        // A combo box's template height includes its drop-down list.
        if (qobject_cast<QComboBox*>(control))
            rect.setHeight(std::max(units.Y(12), control->sizeHint().height()));
        control->setGeometry(rect);
        // A template text replaces the one given at construction, which remains as the fallback.
        if (row->text) {
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(QString::fromUtf8(row->text));
        }
    }
}

void CConverterSettingDialog::PlaceLabel(const QString& text, int x, int y, int width, int height)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("65535"));
    const DialogUnits units(font());
    label->setGeometry(units.Rect(x, y, width, height));
}

void CConverterSettingDialog::GroupRadios(std::initializer_list<QAbstractButton*> buttons)
{
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QAbstractButton* button : buttons) {
        // Radio buttons of one parent exclude each other by default, which would join separate
        // groups in the dialog; the button group alone decides here.
        button->setAutoExclusive(false);
        group->addButton(button);
    }
}

// Not called from the constructor, where the subclass's BuildControls could not be reached yet.
void CConverterSettingDialog::EnsureControls()
{
    if (m_built)
        return;
    // Set before building, so that an UpdateData call inside BuildControls does not build again.
    m_built = true;
    BuildControls();
    auto* help = Place(new QPushButton(this), IdHelp);
    help->setIcon(HelpButtonIcon());
    help->setAutoDefault(false);
    m_ok = Place(new QPushButton(QStringLiteral("OK"), this), IdOk);
    m_ok->setDefault(true);
    auto* cancel = Place(new QPushButton(QString::fromUtf8("キャンセル"), this), IdCancel);
    cancel->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &CConverterSettingDialog::OnHelp);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (const DialogResource* resource = FindDialogResource(m_templateId)) {
        const DialogUnits units(font());
        setFixedSize(units.Size(resource->width, resource->height));
    }
}

BOOL CConverterSettingDialog::UpdateData(BOOL saveAndValidate)
{
    // Values can be exchanged before the dialog is ever shown.
    EnsureControls();
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CConverterSettingDialog::OnInitDialog()
{
    // An override has to call this base method; otherwise the flag stays false and setVisible
    // initialises again at each show.
    m_initialized = true;
    EnsureControls();
    return TRUE;
}

// An override that does not call this, or LoadSaveSettings(1) itself, stores nothing.
void CConverterSettingDialog::OnOKValues()
{
    LoadSaveSettings(1);
}

BOOL CConverterSettingDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // Runs before accept, so the values are stored by the time the caller sees the dialog closed.
    OnOKValues();
    accept();
    return TRUE;
}

void CConverterSettingDialog::OnHelp()
{
    OpenDialogHelp(m_templateId);
}

void CConverterSettingDialog::setVisible(bool visible)
{
    // Before the window shows, so that the controls made now show with it.
    if (visible && !m_initialized)
        OnInitDialog();
    QDialog::setVisible(visible);
}
