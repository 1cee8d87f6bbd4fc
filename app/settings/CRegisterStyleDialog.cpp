/*
 * Asks for a style name and closes with IDOK only when the name passes the checks. The constructor
 * builds the controls from the dialog template, the first showEvent fills them through
 * OnInitDialog, and the OK button goes through accept to OnOK. The names and the preset name must
 * be in place before the dialog is first shown, because the list is filled just that once. OnOK
 * later checks against m_names and not against the list's items.
 */
#include "CRegisterStyleDialog.h"

#include "CDataExchange.h"
#include "Cp932.h"
#include "DialogResources.h"
#include "DialogService.h"
#include "DialogUnits.h"
#include "StyleNameList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The ids of the template rows for which the constructor makes a widget, besides IdName; rows with
// another id are passed over.
enum : UINT {
    IdStatic = 0xFFFF,
    IdLine = 0xFFFE,
    IdOk = 1,
    IdCancel = 2,
};

constexpr int kDroppedWidth = 250;

} // namespace

CRegisterStyleDialog::CRegisterStyleDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("スタイルの登録"));
    setFont(DialogUnits::DialogFont(font()));
    const DialogUnits units(font());
    const DialogResource* resource = FindDialogResource(IDD);
    // Without the template the dialog has no controls and m_combo stays null, which is why
    // OnInitDialog and OnOK test it.
    if (resource == nullptr)
        return;
    QLabel* label = nullptr;
    for (const DialogControlResource& row : resource->controls) {
        const QRect rect = units.Rect(row.x, row.y, row.width, row.height);
        switch (row.id) {
        case IdStatic:
            label = new QLabel(QString::fromUtf8(row.text), this);
            label->setGeometry(rect);
            break;
        case IdName:
            m_combo = new QComboBox(this);
            m_combo->setObjectName(QString::number(IdName));
            m_combo->setEditable(true);
            m_combo->setInsertPolicy(QComboBox::NoInsert);
            // The row's height is not used, since in a dialog template a combo box's height takes
            // in the opened list.
            m_combo->setGeometry(rect.x(), rect.y(), rect.width(), m_combo->sizeHint().height());
            // The label becomes the buddy only if its row comes before the combo's row in the
            // template.
            if (label != nullptr)
                label->setBuddy(m_combo);
            break;
        case IdLine: {
            auto* line = new QFrame(this);
            line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            line->setGeometry(rect.x(), rect.y(), rect.width(), 2);
            break;
        }
        case IdOk: {
            auto* ok = new QPushButton(QString::fromUtf8(row.text), this);
            ok->setObjectName(QString::number(IdOk));
            ok->setGeometry(rect);
            ok->setDefault(true);
            connect(ok, &QPushButton::clicked, this, &CRegisterStyleDialog::accept);
            break;
        }
        case IdCancel: {
            auto* cancel = new QPushButton(QString::fromUtf8(row.text), this);
            cancel->setObjectName(QString::number(IdCancel));
            cancel->setGeometry(rect);
            // Keeps Cancel from becoming the default button when it gets the focus, so Enter still
            // means OK.
            cancel->setAutoDefault(false);
            connect(cancel, &QPushButton::clicked, this, &CRegisterStyleDialog::reject);
            break;
        }
        default:
            break;
        }
    }
    setFixedSize(units.Size(resource->width, resource->height));
}

CRegisterStyleDialog::~CRegisterStyleDialog() = default;

void CRegisterStyleDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CRegisterStyleDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IdName, m_name);
    // The limit counts bytes: 127 full-width characters take 254 and pass, 128 take 256 and are
    // refused. The check follows the exchange because it tests the value just read.
    DDV_MaxChars(pDX, m_name, kMaxNameLength);
}

BOOL CRegisterStyleDialog::OnInitDialog()
{
    m_initialized = true;
    if (m_combo == nullptr)
        return FALSE;
    // The default initialisation puts the name into the edit; the list follows.
    UpdateDialogData(this, FALSE, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
    StyleNameList::Fill(m_combo, m_names);
    const int found = m_name.IsEmpty() ? -1 : StyleNameList::Find(m_combo, m_name);
    // Filling an editable combo can change its text, and index -1 clears it, so the text is set
    // last. With "ABC" in the list, the name "abc" selects that item and shows "ABC"; an unlisted
    // name selects nothing and is shown as given.
    m_combo->setCurrentIndex(found);
    m_combo->setEditText(found >= 0 ? m_combo->itemText(found) : ToQString(m_name));
    m_combo->view()->setMinimumWidth(kDroppedWidth);
    return TRUE;
}

void CRegisterStyleDialog::OnOK()
{
    // m_name takes the typed text here, so it has changed even if a later check keeps the dialog
    // open.
    if (!UpdateDialogData(this, TRUE, [this](CDataExchange* pDX) { DoDataExchange(pDX); }))
        return;
    DialogService& dialogs = DialogService::Current();
    const QString caption = QApplication::applicationDisplayName();
    if (m_name.IsEmpty()) {
        dialogs.MessageBox(this, QString::fromUtf8("名前を入力してください。"), caption, MB_OK | MB_ICONWARNING);
        if (m_combo != nullptr)
            m_combo->setFocus();
        return;
    }
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
        if (m_names[i].CompareNoCase(m_name) != 0)
            continue;
        const QString question = QString::fromUtf8("%1 は既に存在します。\n上書きしますか?").arg(ToQString(m_name));
        // No is the default button, so a hasty Enter does not agree to overwriting.
        if (dialogs.MessageBox(this, question, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDNO)
            return;
        break;
    }
    done(IDOK);
}

void CRegisterStyleDialog::accept()
{
    OnOK();
}

// Escape and the window's close button come here as well. The result is IDCANCEL, which is 2 and
// not QDialog::Rejected (0), so callers should compare with IDOK.
void CRegisterStyleDialog::reject()
{
    done(IDCANCEL);
}
