/*
 * Gives the setting pages their common machinery: value exchange with the pickers, focus tracking,
 * up-down pairing, and the link to the owning dialog. A user's change runs from a control's
 * handler through UpdateData into the members, then to the virtual UpdatePreview, and ends with a
 * message to the owner. The loading functions and the handlers share m_loading, which keeps values
 * put in by the program from being handled as typing. Controls are addressed by ids, which the
 * focus code reads back from their object names.
 */
#include "CFeatureSettingPropertyPage.h"

#include "CArrowTypeComboBox.h"
#include "CDataExchange.h"
#include "CFontComboBox.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "CSettingCheckBox.h"
#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "DecimalNumberText.h"
#include "DialogUnits.h"
#include "Draw2dDocument.h"
#include "FeatureSettingBase.h"
#include "FeatureSettingPageOwner.h"
#include "LayerFeatureTable.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>

#include <cstdlib>

// Dynamic creation builds the object through the default constructor, so that constructor has to
// stay although it sets no template.
IMPLEMENT_DYNCREATE(CFeatureSettingPropertyPage, CKV2PropertyPage)

namespace {

// The id a control carries as its object name; 0 for none.
int ControlId(const QWidget* control)
{
    bool ok = false;
    // An object name that is not a whole number, an empty one included, counts as no id.
    const int id = control->objectName().toInt(&ok);
    return ok ? id : 0;
}

QString ControlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return QString();
}

} // namespace

CFeatureSettingPropertyPage::CFeatureSettingPropertyPage() = default;

CFeatureSettingPropertyPage::CFeatureSettingPropertyPage(UINT templateId, UINT captionId)
    : CKV2PropertyPage(templateId, captionId)
{
}

CFeatureSettingPropertyPage::~CFeatureSettingPropertyPage() = default;

// The colour, line-type and line-width tables are kept as pointers and must outlive their use by
// the page. The layer table is read only during the call, so a later change to the layer shows
// only after another call.
void CFeatureSettingPropertyPage::SetFeatureTables(const LayerFeatureTable* layers, long layerId,
    const ColorFeatureTable* colors, const LineTypeFeatureTable* lineTypes, const LineWidthFeatureTable* lineWidths)
{
    m_colorTable = colors;
    m_lineTypeTable = lineTypes;
    m_lineWidthTable = lineWidths;
    if (layerId == -1 || layers == nullptr) {
        m_layerColorNo = kNoNumber;
        m_layerLineWidthNo = kNoNumber;
    } else {
        m_layerColorNo = layers->GetLayerColorNo(layerId);
        m_layerLineWidthNo = layers->GetLayerLineWidthNo(layerId);
    }
}

FeatureSettingPageOwner* CFeatureSettingPropertyPage::GetPageOwner() const
{
    const QWidget* window = GetSafeWindow();
    for (QWidget* ancestor = window ? window->parentWidget() : nullptr; ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        // dynamic_cast tests the run-time type, so the owner's class needs no Qt meta object. The
        // search runs anew on each call, so a page moved to another parent finds its new owner.
        if (auto* owner = dynamic_cast<FeatureSettingPageOwner*>(ancestor))
            return owner;
    }
    return nullptr;
}

void CFeatureSettingPropertyPage::ShowPreview(Feature2dList* list)
{
    if (FeatureSettingPageOwner* owner = GetPageOwner())
        owner->ShowPreview(list);
}

int CFeatureSettingPropertyPage::NotifyPageChanged(int wParam)
{
    FeatureSettingPageOwner* owner = GetPageOwner();
    return owner ? owner->OnPageChanged(wParam) : 0;
}

int CFeatureSettingPropertyPage::SetPageSetting(const FeatureSettingBase&)
{
    return 0;
}

int CFeatureSettingPropertyPage::GetPageSetting(FeatureSettingBase&)
{
    return 0;
}

void CFeatureSettingPropertyPage::SetDocumentTables(const Draw2dDocument* document, long layerId)
{
    if (document == nullptr) {
        SetFeatureTables(nullptr, -1, nullptr, nullptr, nullptr);
        return;
    }
    SetFeatureTables(document->GetLayerTable(), layerId, document->GetColorFeatureTable(),
        document->GetLineTypeFeatureTable(), document->GetLineWidthFeatureTable());
}

BOOL CFeatureSettingPropertyPage::OnInitDialog()
{
    m_loading = true;
    const BOOL focus = CKV2PropertyPage::OnInitDialog();
    // From here on, text changes count as typing again. A derived page that fills controls after
    // this call needs LoadControls for it.
    m_loading = false;
    return focus;
}

BOOL CFeatureSettingPropertyPage::LoadControls()
{
    m_loading = true;
    const BOOL loaded = UpdateData(FALSE);
    m_loading = false;
    return loaded;
}

void CFeatureSettingPropertyPage::OnEditChanged()
{
    if (!m_loading)
        OnTypedValueChanged();
}

void CFeatureSettingPropertyPage::LoadFontList(int id)
{
    if (auto* font = GetDlgItem<CFontComboBox>(id)) {
        font->FillFontList();
        MeasureOwnerDrawItems(font);
    }
}

void CFeatureSettingPropertyPage::ExchangeFontName(CDataExchange* pDX, int id, CString& name)
{
    auto* font = static_cast<CFontComboBox*>(pDX->PrepareCtrl(id));
    if (pDX->m_bSaveAndValidate) {
        CString selected;
        font->GetSelectedFontName(selected);
        name = (selected.IsEmpty() && IsChangeMode()) ? CString(FeatureSettingBase::UNDEF_TEXT) : selected;
        return;
    }
    // Cleared first, so that the early return for an undefined name leaves no earlier font
    // selected.
    font->setCurrentIndex(-1);
    if (IsChangeMode() && name == FeatureSettingBase::UNDEF_TEXT)
        return;
    CString family = name;
    // The "@" is cut from a copy, so loading leaves the page's own name untouched. The length test
    // keeps an empty name from being indexed.
    if (family.GetLength() > 0 && family[0] == '@')
        family = family.Mid(1);
    font->SelectFontName(family);
}

void CFeatureSettingPropertyPage::ExchangeColorNo(CDataExchange* pDX, int id, short& colorNo)
{
    auto* picker = static_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(id));
    if (pDX->m_bSaveAndValidate) {
        // The narrowing keeps the "nothing selected" number: 0x7FFF is 32767, the largest value of
        // a 16-bit short.
        colorNo = static_cast<short>(picker->GetColorNo());
        return;
    }
    // The table and the by-layer number are handed over only in the loading exchange, so new
    // values from SetFeatureTables reach the picker with the next one.
    picker->SetColorTable(m_colorTable);
    picker->SetEntryZeroColorNo(m_layerColorNo);
    picker->SetColorNo(colorNo);
}

void CFeatureSettingPropertyPage::ExchangeLineWidthNo(CDataExchange* pDX, int id, short& widthNo)
{
    auto* picker = static_cast<CSelectLineWidthComboBox*>(pDX->PrepareCtrl(id));
    if (pDX->m_bSaveAndValidate) {
        widthNo = static_cast<short>(picker->GetLineWidthNo());
        return;
    }
    picker->SetLineWidthTable(m_lineWidthTable, true);
    picker->SetEntryZeroLineWidthNo(m_layerLineWidthNo);
    picker->SetLineWidthNo(widthNo);
}

void CFeatureSettingPropertyPage::WatchFocus(QWidget* window, std::function<void()> action)
{
    // The signal is application-wide, hence the ancestor test; a window is not its own ancestor,
    // so focus on the window itself does not count. A move between two controls inside it runs the
    // action again. The connection ends with the window, but the lambda also uses the page, which
    // must live as long.
    QObject::connect(qApp, &QApplication::focusChanged, window, [this, window, action = std::move(action)](QWidget*, QWidget* now) {
        if (m_loading || now == nullptr || !window->isAncestorOf(now))
            return;
        try {
            action();
        } catch (...) {
        }
    });
}

void CFeatureSettingPropertyPage::WatchFocusForPreview(QWidget* window)
{
    WatchFocus(window, [this] { UpdatePreview(); });
}

void CFeatureSettingPropertyPage::SetAllTextsEdited()
{
}

void CFeatureSettingPropertyPage::UpdatePreview()
{
}

void CFeatureSettingPropertyPage::RebuildPreview()
{
    // Called from the controls' handlers, where nothing may escape: a preview that fails to
    // build leaves the last one shown.
    try {
        UpdatePreview();
    } catch (...) {
    }
}

void CFeatureSettingPropertyPage::OnChoiceChanged()
{
    if (!UpdateData(TRUE))
        return;
    RebuildPreview();
    // Sent last: the members already hold the validated values, so an owner that answers by
    // reading the page's setting gets the new ones.
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

void CFeatureSettingPropertyPage::OnChoiceChanged(const std::function<void()>& reaction)
{
    if (!UpdateData(TRUE))
        return;
    // Called from the controls' handlers, where nothing may escape.
    try {
        // The preview is not rebuilt here, so a reaction that affects it has to do that itself.
        // The owner is told even when the reaction throws.
        reaction();
    } catch (...) {
    }
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

void CFeatureSettingPropertyPage::OnTypedValueChanged()
{
    const QWidget* focus = GetDlgItem(GetFocusControlId());
    const CString text = focus ? FromQString(ControlText(focus)) : CString();
    // Keeps half-typed input out of the validation. Typing 0.5 passes through "0" and "0.", which
    // read as 0 and only report a change; the final "0.5" is exchanged and previewed. Until such a
    // nonzero reading the members keep their last validated values.
    if (ReadLeadingDecimal(text) != 0.0) {
        if (!UpdateData(TRUE))
            return;
        RebuildPreview();
    }
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByTyping);
}

int CFeatureSettingPropertyPage::GetFocusControlId() const
{
    const QWidget* window = GetSafeWindow();
    const QWidget* focus = QApplication::focusWidget();
    // Focus in another window, or on the page's window itself, gives 0.
    if (window == nullptr || focus == nullptr || !window->isAncestorOf(focus))
        return 0;
    // The edit of an editable combo box carries no id of its own; its combo box does.
    for (const QWidget* control = focus; control != nullptr && control != window; control = control->parentWidget()) {
        if (const int id = ControlId(control))
            return id;
    }
    return 0;
}

void CFeatureSettingPropertyPage::SetThreeStateCheckBoxes(std::initializer_list<int> ids)
{
    if (!m_changeMode)
        return;
    for (const int id : ids) {
        if (auto* box = GetDlgItem<CSettingCheckBox>(id))
            box->setTristate(true);
    }
}

BOOL CFeatureSettingPropertyPage::AttachSpinButton(int spinId, int editId)
{
    auto* spin = GetDlgItem<CSpinButtonCtrl>(spinId);
    auto* edit = GetDlgItem<CNumericEdit>(editId);
    if (spin == nullptr || edit == nullptr)
        return FALSE;
    spin->SetBuddy(edit);
    // Each call adds a connection, so pairing the same two controls twice would step the edit
    // twice per click. The lambda holds only the edit, which is also the connection's context, so
    // it cannot run after the edit is gone.
    QObject::connect(spin, &CSpinButtonCtrl::deltaPos, edit, [edit](NMUPDOWN* record, int*) { edit->StepValue(record); });
    return TRUE;
}

void CFeatureSettingPropertyPage::AttachNumberEdits(std::span<const NumberEditRow> rows)
{
    for (const NumberEditRow& row : rows) {
        if (auto* edit = GetDlgItem<CNumericEdit>(row.edit))
            edit->SetNegativeAllowed(row.negative ? TRUE : FALSE);
        // The answer is ignored: a row whose up-down control is missing still gets its edit's sign
        // rule.
        AttachSpinButton(row.spin, row.edit);
    }
}

void CFeatureSettingPropertyPage::EnableControls(std::initializer_list<int> ids, bool on)
{
    for (const int id : ids) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    }
}

void CFeatureSettingPropertyPage::RepaintControls(std::initializer_list<int> ids)
{
    for (const int id : ids) {
        if (QWidget* control = GetDlgItem(id))
            control->update();
    }
}

int CFeatureSettingPropertyPage::GetOwnerDrawItemHeight() const
{
    const QWidget* window = GetSafeWindow();
    const QFont font = window ? window->font() : DialogUnits::DialogFont();
    // Multiplying before the integer division matters: a 13-pixel font gives 65 / 4 = 16, while 5
    // / 4 taken first would be 1 and leave 13.
    return std::abs(QFontInfo(font).pixelSize()) * 5 / 4;
}

void CFeatureSettingPropertyPage::MeasureOwnerDrawItems(QComboBox* combo) const
{
    const int height = GetOwnerDrawItemHeight();
    if (combo == nullptr || height == 0)
        return;
    const QSize size(0, height);
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemData(i, size, Qt::SizeHintRole);
    // An owner-drawn list has one fixed item height: items added later take it too.
    QAbstractItemModel* model = combo->model();
    // Bound to the model the combo box has now; after a change of model this function has to be
    // called again.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, [combo, size](const QModelIndex& parent, int first, int last) {
        // Only top-level rows are entries of the combo box. The range is inclusive, so one added
        // row arrives with first equal to last.
        if (parent.isValid())
            return;
        for (int i = first; i <= last; ++i)
            combo->setItemData(i, size, Qt::SizeHintRole);
    });
}

QWidget* CFeatureSettingPropertyPage::MakeArrowTypeCombo(QWidget* window, std::function<void()> chosen) const
{
    // The window becomes the Qt parent and deletes the combo box. It is also the connection's
    // context, so whatever chosen captures must live as long as the window.
    auto* combo = new CArrowTypeComboBox(window);
    MeasureOwnerDrawItems(combo);
    QObject::connect(combo, &CArrowTypeComboBox::selEndOk, window, [chosen = std::move(chosen)] { chosen(); });
    return combo;
}
