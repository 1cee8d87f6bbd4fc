/*
 * Collects the layer choice, the use of reference text and the reference file path for an import.
 * The public values are the state between events: a click reads the controls into them unchecked,
 * then the enabling is worked out from them and they are written back to the controls. The path is
 * checked only when the exchange saves. The document has to be set before OnInitDialog, which
 * fills the layer combo from it.
 */
#include "CJwkImportSettingDialog.h"

#include "CDataExchange.h"
#include "CKV2FileDialog.h"
#include "CLayerComboBox.h"
#include "Cp932.h"
#include "Draw2dDocument.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The file dialog's flag of JWC files.
constexpr DWORD kJwcFilter = 0x1000;
// The layer drop-down offers layers only.
constexpr WORD kLayerSelectableMode = 22;

} // namespace

CJwkImportSettingDialog::CJwkImportSettingDialog(QWidget* parent)
    : CConverterSettingDialog(IDD, U("作図部品のインポート設定（JWK 図形ファイル）"), parent)
{
}

CJwkImportSettingDialog::~CJwkImportSettingDialog() = default;

void CJwkImportSettingDialog::BuildControls()
{
    m_kvLayer = Place(new QRadioButton(U("KV!! のレイヤを指定(&D)"), this), IdKvLayer);
    m_layerCombo = Place(new CLayerComboBox(this), IdLayerCombo);
    m_referenceLayers = Place(new QRadioButton(U("参照 JWC ファイルのレイヤを元にレイヤを設定する(&J)"), this), IdReferenceLayers);
    GroupRadios({m_kvLayer, m_referenceLayers});
    m_useText = Place(new QCheckBox(U("参照 JWC ファイル内の文字情報を使用する(&T)"), this), IdUseReferenceText);
    PlaceLabel(U("参照 JWC ファイル:"), 14, 82, 100, 8);
    m_path = Place(new QLineEdit(this), IdReferencePath);
    // This counts UTF-16 units, while the stored path is CP932, where a kanji takes two bytes; the
    // exchange therefore checks the length again on the stored string.
    m_path->setMaxLength(kMaxPathLength);
    m_browse = Place(new QPushButton(U("参照(&R)..."), this), IdBrowse);
    m_browse->setAutoDefault(false);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {m_kvLayer, m_referenceLayers, m_useText}) {
        connect(button, &QAbstractButton::clicked, this, [this] {
            // Reading must come first: ApplyEnabling writes the values back to the controls and
            // would otherwise undo the click and a path just typed.
            ReadControls();
            ApplyEnabling();
        });
    }
    connect(m_browse, &QPushButton::clicked, this, &CJwkImportSettingDialog::OnBrowse);
}

BOOL CJwkImportSettingDialog::OnInitDialog()
{
    CConverterSettingDialog::OnInitDialog();
    m_layerCombo->SetDocument(m_document);
    m_layerCombo->SetSelectableMode(kLayerSelectableMode);
    if (m_document)
        m_layerCombo->SetCurrentLayerId(m_document->GetCurrentLayerID());
    // Takes over the combo's selection, replacing any earlier value; otherwise the write-back in
    // ApplyEnabling would select the old id.
    m_layerId = m_layerCombo->GetCurrentLayerId();
    ApplyEnabling();
    return TRUE;
}

void CJwkImportSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IdKvLayer, m_layerChoice);
    if (pDX->m_bSaveAndValidate)
        m_layerId = m_layerCombo->GetCurrentLayerId();
    else
        m_layerCombo->SetCurrentLayerId(m_layerId);
    DDX_Check(pDX, IdUseReferenceText, m_useReferenceText);
    DDX_Text(pDX, IdReferencePath, m_referencePath);
    DDV_MaxChars(pDX, m_referencePath, kMaxPathLength);
    // The path matters only if the file is used: with choice 0 and the box clear it may stay
    // empty. A folder does not pass.
    if (pDX->m_bSaveAndValidate && (m_layerChoice == 1 || m_useReferenceText)
        && !QFileInfo(ToQString(m_referencePath)).isFile()) {
        pDX->PrepareEditCtrl(IdReferencePath);
        pDX->FailWithMessage(U("ファイルのパスが正しくありません。"));
    }
}

void CJwkImportSettingDialog::ReadControls()
{
    m_layerChoice = m_referenceLayers->isChecked() ? 1 : 0;
    m_layerId = m_layerCombo->GetCurrentLayerId();
    m_useReferenceText = m_useText->isChecked() ? 1 : 0;
    m_referencePath = FromQString(m_path->text());
}

void CJwkImportSettingDialog::ApplyEnabling()
{
    // Choice 0 with the box ticked needs both, so the layer combo and the path are enabled
    // together.
    const bool reference = m_layerChoice == 1 || m_useReferenceText != 0;
    m_layerCombo->setEnabled(m_layerChoice == 0);
    m_path->setEnabled(reference);
    m_browse->setEnabled(reference);
    UpdateData(FALSE);
}

void CJwkImportSettingDialog::OnBrowse()
{
    // Keeps what has been typed or clicked so far, since the UpdateData below rewrites all
    // exchanged controls from the values.
    ReadControls();
    CKV2FileDialog dialog(TRUE, kJwcFilter, parentWidget());
    dialog.SetDefaultFilter(kJwcFilter);
    dialog.SetTitle(U("参照 JWC ファイルの選択"));
    if (dialog.DoModal() != IDOK || dialog.GetFileCount() != 1)
        return;
    m_referencePath = FromQString(dialog.GetFilePath(0));
    UpdateData(FALSE);
}
