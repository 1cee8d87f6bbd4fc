/*
 * Edits a copy of a two-direction hatch pattern and shows it as it changes. Values travel from
 * m_pattern into the four number members and on to the edits when the dialog first appears, and
 * back the same way on typing or OK. The pattern, names and document have to be set before that
 * first show, because the controls are filled once. Number edits reach m_pattern while the user
 * types, but the name waits for OK, so m_pattern counts as confirmed only after OK.
 */
#include "CUserDefinedHatchDialog.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "Cp932.h"
#include "DialogService.h"
#include "HatchPatternDialogSupport.h"
#include "SettingDialogGuard.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace hatchdialog;

namespace {

// Shared by the two spacing rows and the range check in DoDataExchange, so both limits move
// together.
constexpr double kMaxSpace = 1e15;

} // namespace

CUserDefinedHatchDialog::CUserDefinedHatchDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("図形のユーザ定義ハッチング設定"));
    BuildControls();
}

CUserDefinedHatchDialog::~CUserDefinedHatchDialog() = default;

void CUserDefinedHatchDialog::SetExistingNames(const CStringArray& names)
{
    // Append adds at the end, so without this a second call would keep the earlier names as taken.
    m_names.RemoveAll();
    m_names.Append(names);
}

void CUserDefinedHatchDialog::BuildControls()
{
    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel(Utf8("名前(&N):"), this);
    auto* name = new QLineEdit(this);
    name->setObjectName(QString::number(IdName));
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(Utf8("方向 1"), this), 1, 0);
    AddNumberRow(this, grid, 2, "間隔(&S):", IdSpace1, IdSpace1Spin, 0.0, kMaxSpace, nullptr);
    // These limits lie 0.1 inside the ones DoDataExchange passes: -89.9 to 89.9 here, -90 to 90
    // there.
    AddNumberRow(this, grid, 3, "傾き(&A):", IdAngle1, IdAngle1Spin, -89.9, 89.9, "度");
    grid->addWidget(new QLabel(Utf8("方向 2"), this), 4, 0);
    AddNumberRow(this, grid, 5, "間隔(&S):", IdSpace2, IdSpace2Spin, 0.0, kMaxSpace, nullptr);
    AddNumberRow(this, grid, 6, "傾き(&A):", IdAngle2, IdAngle2Spin, 0.1, 179.9, "度");
    // textEdited comes from user editing and not from setText. The id is captured by value because
    // the loop variable is gone when the signal arrives.
    for (UINT id : {IdSpace1, IdAngle1, IdSpace2, IdAngle2})
        connect(GetEdit(id), &QLineEdit::textEdited, this, [this, id] { OnValueChanged(static_cast<int>(id)); });

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QString::number(IdPreview));
    m_previewLabel->setFixedSize(160, 160);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setFrameShape(QFrame::Box);

    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(m_previewLabel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(body);
    main->addLayout(MakeButtonRow(this, IDD));
}

// Looks the edit up by its object name, the id in decimal, so "2405" finds the name edit. Gives
// null if no line edit bears that name.
QLineEdit* CUserDefinedHatchDialog::GetEdit(UINT id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

void CUserDefinedHatchDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_DoubleRange(pDX, IdSpace1, m_space1, 0.0, kMaxSpace, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdAngle1, m_angle1, -90.0, 90.0, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdSpace2, m_space2, 0.0, kMaxSpace, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdAngle2, m_angle2, 0.0, 180.0, FALSE, FALSE, FALSE);
    // Tested only when reading the edits. Equal angles fail too: 30 and 30 is refused, 30 and 120
    // passes.
    if (pDX->m_bSaveAndValidate && m_angle1 >= m_angle2)
        pDX->FailWithMessage(Utf8("Y 方向の傾きには、X 方向の傾きより大きな値を入力してください。"));
}

BOOL CUserDefinedHatchDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CUserDefinedHatchDialog::OnInitDialog()
{
    // Set ahead of the fill, so a later show does not overwrite what the user has typed.
    m_initialized = true;
    SettingDialogGuarded([&] {
        GetEdit(IdName)->setText(ToQString(m_pattern.GetPatternName()));
        m_space1 = m_pattern.GetSpace1();
        m_space2 = m_pattern.GetSpace2();
        m_angle1 = m_pattern.GetAngle1();
        m_angle2 = m_pattern.GetAngle2();
        UpdateData(FALSE);
        m_previewOutOfDate = true;
        RenderPreview();
    });
    return TRUE;
}

void CUserDefinedHatchDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CUserDefinedHatchDialog::OnValueChanged(int id)
{
    SettingDialogGuarded([&] {
        QLineEdit* edit = GetEdit(static_cast<UINT>(id));
        // The text test comes first to keep an unfinished number away from UpdateData, which reads
        // all four fields. On any failure the pattern and preview stay as they were.
        if (edit == nullptr || !IsCompleteNumber(edit->text()) || !UpdateData(TRUE))
            return;
        if (id == IdSpace1)
            m_pattern.SetSpace1(m_space1);
        else if (id == IdSpace2)
            m_pattern.SetSpace2(m_space2);
        else
            m_pattern.SetAngle(m_angle1, m_angle2);
        // RenderPreview returns at once unless this is set.
        m_previewOutOfDate = true;
        RenderPreview();
    });
}

void CUserDefinedHatchDialog::RenderPreview()
{
    if (!m_previewOutOfDate)
        return;
    m_preview = hatchdialog::RenderPreview(m_document, &m_pattern, m_previewLabel->contentsRect().size());
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    m_previewOutOfDate = false;
}

void CUserDefinedHatchDialog::accept()
{
    // A return inside the lambda leaves only the lambda, so this flag tells whether all checks
    // passed and the dialog may close.
    bool done = false;
    SettingDialogGuarded([&] {
        if (!UpdateData(TRUE))
            return;
        QLineEdit* nameEdit = GetEdit(IdName);
        const CString name = FromQString(nameEdit->text());
        if (name.IsEmpty()) {
            Warn(this, "パターン名を入力してください。");
            nameEdit->setFocus();
            return;
        }
        if (IsNameTaken(m_names, name)) {
            if (!m_overwriteAllowed) {
                Warn(this, "指定されたパターン名はすでに存在します。別のパターン名を入力してください。");
                SelectEdit(nameEdit);
                return;
            }
            const QString question = Utf8("%1 は既に存在します。\n上書きしますか?").arg(nameEdit->text());
            // Any answer but Yes keeps the dialog open with the name ready to retype.
            if (DialogService::Current().MessageBox(this, question, QApplication::applicationDisplayName(),
                    MB_YESNO | MB_ICONWARNING)
                != IDYES) {
                SelectEdit(nameEdit);
                return;
            }
        }
        // Written after the last check, so a refused name leaves the pattern's name alone.
        m_pattern.SetSpace1(m_space1);
        m_pattern.SetSpace2(m_space2);
        m_pattern.SetAngle(m_angle1, m_angle2);
        m_pattern.SetPatternName(name);
        done = true;
    });
    if (done)
        QDialog::accept();
}
