/*
 * Edits a working copy of a line-type table. The list shows the copy, the fields below it hold one
 * entry, and only the add, change, delete and arrow buttons write to the copy. A successful edit
 * ends in RefillAndSelect, which refills the list and loads the chosen row into the members and
 * from there into the fields. Handlers that need typed text call UpdateData(TRUE) first, because
 * they work from the members and not from the controls. List row r stands for table index r + 1,
 * so the code shifts by one between the two.
 */
#include "CLineTypeSettingDialog.h"

#include "CClipboardEdit.h"
#include "CDataExchange.h"
#include "CLineTypeListCtrl.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "LineTypeFeature.h"
#include "ProgramBitmaps.h"
#include "SettingDialogGuard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr double kMaxValue = 1e15;
// OnListSelectionChanged compares this with the selected entry's name to switch Add off there, so
// it must match the name in the table exactly.
const char kTenPitchName[] = "三点二短鎖線";

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default, so Enter would press the one that has the focus.
    // Turned off here, it leaves Enter to OK, the one button made default.
    button->setAutoDefault(false);
    return button;
}

CNumericEdit* MakeNumericEdit(QWidget* parent, UINT id, int width)
{
    auto* edit = new CNumericEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// The table is initialized here, so it can be used even when no other is passed in. The list stays
// empty until OnInitDialog; SetLineTypeTable replaces m_table but refreshes nothing, so it has to
// come before that.
CLineTypeSettingDialog::CLineTypeSettingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("線種テーブル設定"));
    m_table.InitializeLineTypes();
    BuildControls();
}

CLineTypeSettingDialog::~CLineTypeSettingDialog() = default;

void CLineTypeSettingDialog::BuildControls()
{
    auto* proportional = new QRadioButton(Utf8("ピッチは線幅に比例する (d = 線幅) (&R)"), this);
    proportional->setObjectName(QString::number(IdProportional));
    auto* notProportional = new QRadioButton(Utf8("ピッチは線幅に比例しない(&H)"), this);
    notProportional->setObjectName(QString::number(IdNotProportional));
    auto* modes = new QButtonGroup(this);
    // The button ids 0 and 1 are the values of m_pitchMode. idClicked follows clicks and not
    // setChecked, so OnInitDialog calls EnableStandardWidth itself after loading the mode.
    modes->addButton(proportional, 0);
    modes->addButton(notProportional, 1);
    connect(modes, &QButtonGroup::idClicked, this, [this](int mode) { OnPitchMode(mode); });

    m_widthLabel = new QLabel(QStringLiteral("d ="), this);
    m_widthLabel->setObjectName(QString::number(IdStandardWidthLabel));
    m_widthEdit = MakeNumericEdit(this, IdStandardWidth, 70);
    m_widthLabel->setBuddy(m_widthEdit);
    m_widthSpin = new CSpinButtonCtrl(this);
    m_widthSpin->setObjectName(QString::number(IdStandardWidthSpin));
    m_widthSpin->SetBuddy(m_widthEdit);
    m_widthSpin->setFixedSize(16, m_widthEdit->sizeHint().height());
    connect(m_widthSpin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        // The edit steps its own value; the non-zero result then refuses the spin's own move,
        // which keeps the spin's position out of the value of d.
        m_widthEdit->StepValue(record);
        *result = 1;
    });

    auto* modeRows = new QGridLayout;
    modeRows->addWidget(proportional, 0, 0, 1, 4);
    modeRows->addWidget(notProportional, 1, 0);
    auto* widthBox = new QHBoxLayout;
    widthBox->setSpacing(0);
    widthBox->addWidget(m_widthLabel);
    widthBox->addSpacing(4);
    widthBox->addWidget(m_widthEdit);
    widthBox->addWidget(m_widthSpin);
    modeRows->addLayout(widthBox, 1, 1);
    modeRows->setColumnStretch(3, 1);

    m_list = new CLineTypeListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnListSelectionChanged(); });

    auto* up = MakeButton(this, Utf8("▲"), IdUp);
    auto* down = MakeButton(this, Utf8("▼"), IdDown);
    auto* add = MakeButton(this, Utf8("追加(&A)"), IdAdd);
    auto* change = MakeButton(this, Utf8("変更(&S)"), IdChange);
    auto* remove = MakeButton(this, Utf8("削除(&D)"), IdDelete);
    connect(up, &QPushButton::clicked, this, [this] { OnUp(); });
    connect(down, &QPushButton::clicked, this, [this] { OnDown(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(up);
    listButtons->addWidget(down);
    listButtons->addStretch(1);
    listButtons->addWidget(add);
    listButtons->addWidget(change);
    listButtons->addWidget(remove);

    auto* note = new QLabel(Utf8("ピッチは奇数番目が線、偶数番目がすき間の長さになります。"), this);

    auto* nameLabel = new QLabel(Utf8("線種名(&N):"), this);
    m_nameEdit = new CClipboardEdit(this);
    m_nameEdit->setObjectName(QString::number(IdName));
    nameLabel->setBuddy(m_nameEdit);
    auto* countLabel = new QLabel(Utf8("ピッチ数(&P):"), this);
    m_pitchCountEdit = new QLineEdit(this);
    m_pitchCountEdit->setObjectName(QString::number(IdPitchCount));
    m_pitchCountEdit->setReadOnly(true);
    m_pitchCountEdit->setFixedWidth(36);
    countLabel->setBuddy(m_pitchCountEdit);
    m_pitchCountSpin = new CSpinButtonCtrl(this);
    m_pitchCountSpin->setObjectName(QString::number(IdPitchCountSpin));
    m_pitchCountSpin->SetBuddy(m_pitchCountEdit);
    m_pitchCountSpin->SetBuddyInt(true);
    m_pitchCountSpin->setFixedSize(16, m_pitchCountEdit->sizeHint().height());
    connect(m_pitchCountSpin, &CSpinButtonCtrl::deltaPos, this,
        [this](NMUPDOWN* record, int* result) { *result = OnPitchCountDeltaPos(record); });
    // textChanged also fires for setText, so steps of the spin and the dialog's own writes both
    // arrive here; m_settingCount tells them apart.
    connect(m_pitchCountEdit, &QLineEdit::textChanged, this, [this] { OnPitchCountChanged(); });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameEdit, 1);
    nameRow->addSpacing(12);
    nameRow->addWidget(countLabel);
    auto* countBox = new QHBoxLayout;
    countBox->setSpacing(0);
    countBox->addWidget(m_pitchCountEdit);
    countBox->addWidget(m_pitchCountSpin);
    nameRow->addLayout(countBox);

    auto* pitchGrid = new QGridLayout;
    pitchGrid->addWidget(new QLabel(Utf8("ピッチ係数:"), this), 0, 0);
    for (int j = 0; j < kPitchFieldCount; ++j) {
        // The digits are Alt shortcuts: 1 to 9 for the first nine fields and 0 for the tenth.
        const QString text = j < 9 ? QStringLiteral("&%1.").arg(j + 1) : QStringLiteral("1&0.");
        m_pitchLabels[j] = new QLabel(text, this);
        m_pitchLabels[j]->setObjectName(QString::number(IdFirstPitchLabel + j));
        m_pitchEdits[j] = MakeNumericEdit(this, IdFirstPitch + static_cast<UINT>(j), 60);
        m_pitchLabels[j]->setBuddy(m_pitchEdits[j]);
        // Hidden fields keep their place, so the dialog does not change size with the count.
        for (QWidget* field : {static_cast<QWidget*>(m_pitchLabels[j]), static_cast<QWidget*>(m_pitchEdits[j])}) {
            QSizePolicy policy = field->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            field->setSizePolicy(policy);
        }
        // Two rows of five label and edit pairs follow the caption in column 0: j = 7 gives row 1
        // with the label in column 5 and the edit in column 6. The last edits sit in column 10, so
        // column 11 takes the spare width.
        const int row = j / 5;
        const int column = 1 + (j % 5) * 2;
        pitchGrid->addWidget(m_pitchLabels[j], row, column, Qt::AlignRight);
        pitchGrid->addWidget(m_pitchEdits[j], row, column + 1);
    }
    // The last two pitches of the ten-pitch type are only shown.
    m_pitchEdits[8]->setReadOnly(true);
    m_pitchEdits[9]->setReadOnly(true);
    pitchGrid->setColumnStretch(11, 1);

    auto* help = MakeButton(this, QString(), IdHelp);
    help->setIcon(HelpButtonIcon());
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    auto* ok = MakeButton(this, Utf8("OK"), IdOk);
    ok->setDefault(true);
    auto* cancel = MakeButton(this, Utf8("キャンセル"), IdCancel);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    // Cancel does not undo edits already made in m_table, so the caller must take the table only
    // when the dialog was accepted.
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(modeRows);
    main->addWidget(m_list, 1);
    main->addLayout(listButtons);
    main->addWidget(note);
    main->addLayout(nameRow);
    main->addLayout(pitchGrid);
    main->addLayout(buttons);
}

// Finds the child by the id kept as its object name and by its type. The result is null when no
// child matches both, for example when the id belongs to an edit.
QPushButton* CLineTypeSettingDialog::GetButton(UINT id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

QLineEdit* CLineTypeSettingDialog::GetEdit(UINT id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

QLabel* CLineTypeSettingDialog::GetPitchLabel(int index) const
{
    return index >= 0 && index < kPitchFieldCount ? m_pitchLabels[index] : nullptr;
}

QRadioButton* CLineTypeSettingDialog::GetRadio(UINT id) const
{
    return findChild<QRadioButton*>(QString::number(id));
}

// Runs in both directions, as pDX asks. DDV_MaxChars has to come directly after the DDX_Text of
// the same field, since it checks the field exchanged last. The pitch ids count up from the first,
// 2210 to 2219 for j = 0 to 9, so they must stay consecutive. All ten fields take part, hidden
// ones too.
void CLineTypeSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IdName, m_name);
    DDV_MaxChars(pDX, m_name, LineTypeFeature::kMaxNameLength);
    DDX_Radio(pDX, IdProportional, m_pitchMode);
    DDX_DoubleRange(pDX, IdStandardWidth, m_standardWidth, 0.0, kMaxValue, FALSE, FALSE, FALSE);
    for (int j = 0; j < kPitchFieldCount; ++j)
        DDX_DoubleRange(pDX, IdFirstPitch + j, m_pitches[j], 0.0, kMaxValue, FALSE, FALSE, FALSE);
}

BOOL CLineTypeSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

// A selection change does not save the fields first, so a full UpdateData(FALSE) here would
// overwrite a standard width that was typed but not yet stored.
void CLineTypeSettingDialog::LoadLineTypeFields()
{
    UpdateDialogData(this, FALSE, [this](CDataExchange* pDX) {
        DDX_Text(pDX, IdName, m_name);
        DDV_MaxChars(pDX, m_name, LineTypeFeature::kMaxNameLength);
        for (int j = 0; j < kPitchFieldCount; ++j)
            DDX_DoubleRange(pDX, IdFirstPitch + j, m_pitches[j], 0.0, kMaxValue, FALSE, FALSE, FALSE);
    });
}

BOOL CLineTypeSettingDialog::OnInitDialog()
{
    m_initialized = true;
    SettingDialogGuarded([&] {
        m_list->setColumnCount(kPitchFieldCount + 1);
        QStringList headers{Utf8("線種番号 : 線種名"), QStringLiteral("ピッチ%1").arg(1)};
        for (int j = 2; j <= kPitchFieldCount; ++j)
            headers << QString::number(j);
        m_list->setHeaderLabels(headers);
        m_list->setColumnWidth(0, 190);
        m_list->setColumnWidth(1, 55);
        for (int c = 2; c <= kPitchFieldCount; ++c)
            m_list->setColumnWidth(c, 35);
        m_list->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = 1; c <= kPitchFieldCount; ++c)
            m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Repeats the column widths set above: 190 + 55 + 9 * 35 = 560 before the frame and the
        // extra 20. Change them together.
        m_list->setMinimumWidth(190 + 55 + 9 * 35 + 2 * m_list->frameWidth() + 20);
        // The range has to be in place before RefillAndSelect, which sets the position to the
        // entry's pitch count.
        m_pitchCountSpin->SetRange(0, kPitchFieldCount);
        m_pitchCountSpin->SetPos(0);
        UpdateData(FALSE);
        EnableStandardWidth();
        RefillAndSelect(0);
    });
    return TRUE;
}

void CLineTypeSettingDialog::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; without the flag each show would refill the list and
    // send the selection back to row 0.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

// Has to follow each change of m_table. The refill comes first so that the row exists when it is
// selected, and the fields are loaded by a direct call because SelectRow sends no signal.
void CLineTypeSettingDialog::RefillAndSelect(int row)
{
    m_list->SetLineTypeTable(&m_table);
    m_list->SelectRow(row);
    OnListSelectionChanged();
}

// Brings fields and buttons in line with the selected entry. Text that was typed but not added or
// changed into the table is replaced. With no entry selected, everything stays as it was.
void CLineTypeSettingDialog::OnListSelectionChanged()
{
    SettingDialogGuarded([&] {
        const int row = m_list->GetFirstSelectedRow();
        const LineTypeFeature* entry = m_list->GetEntry(row);
        if (entry == nullptr)
            return;
        m_name = entry->GetLineTypeName();
        const bool user = entry->GetLineTypeNo() > 15;
        const int rows = m_list->topLevelItemCount();
        GetButton(IdChange)->setEnabled(user);
        GetButton(IdDelete)->setEnabled(user);
        // Built-in rows do not move, and a user row stays between row 15 and the last one: with 18
        // rows, row 15 can only go down and row 17 only up.
        GetButton(IdUp)->setEnabled(user && row != kFirstUserRow);
        GetButton(IdDown)->setEnabled(user && row != rows - 1);
        GetButton(IdAdd)->setEnabled(rows <= kMaxRowsForAdd && m_name != CStringFromUtf8(kTenPitchName));
        CArray<double, double> segments;
        const int count = entry->GetLineTypeSegment(segments);
        // Values the entry lacks become 1.0: four segments fill m_pitches[0] to m_pitches[3] and
        // the other six hold 1.0.
        for (int j = 0; j < kPitchFieldCount; ++j)
            m_pitches[j] = j < count ? segments[j] : 1.0;
        LoadLineTypeFields();
        ShowPitchFields(count);
    });
}

// Fields past the count are reset to 1.0 in the members, and the closing LoadLineTypeFields writes
// that into the edits. Going from 4 to 6 pitches therefore offers 1 in the fifth and sixth fields,
// not an old value. Callers must have the wanted values in the members before the call, since the
// load replaces what the fields hold.
void CLineTypeSettingDialog::ShowPitchFields(int count)
{
    for (int j = kPitchFieldCount - 1; j >= 0; --j) {
        const bool shown = j < count;
        m_pitchEdits[j]->setVisible(shown);
        m_pitchLabels[j]->setVisible(shown);
        if (!shown)
            m_pitches[j] = 1.0;
    }
    m_shownPitchCount = count;
    // Keeps OnPitchCountChanged from answering the text written here; being a counter, it also
    // allows nested sections.
    ++m_settingCount;
    m_pitchCountSpin->SetPos(count);
    m_pitchCountEdit->setText(QString::number(m_pitchCountSpin->GetPos()));
    --m_settingCount;
    LoadLineTypeFields();
}

// iPos is the position before the step. A step of 2 adds or drops a line together with its gap: 6
// goes up to 8, and at 8 the step is refused, except on row 14, where it reaches 10. Once the spin
// has moved, the changed text brings in OnPitchCountChanged.
int CLineTypeSettingDialog::OnPitchCountDeltaPos(NMUPDOWN* record)
{
    if (record->iDelta > 0) {
        if (record->iPos >= 8 && m_list->GetFirstSelectedRow() != kTenPitchRow)
            return 1;
        record->iDelta = 2;
    } else if (record->iDelta < 0) {
        record->iDelta = -2;
    }
    return 0;
}

void CLineTypeSettingDialog::OnPitchCountChanged()
{
    if (!m_initialized || m_settingCount)
        return;
    SettingDialogGuarded([&] {
        // The spin has already moved, so this is the new count, while m_shownPitchCount still
        // holds the old one that a refusal restores.
        int count = m_pitchCountSpin->GetPos();
        // Typed values must reach the members first, because ShowPitchFields reloads the fields
        // from them.
        if (!UpdateData(TRUE)) {
            // The refused value keeps its field; the count stays with the fields shown.
            ++m_settingCount;
            m_pitchCountSpin->SetPos(m_shownPitchCount);
            m_pitchCountEdit->setText(QString::number(m_shownPitchCount));
            --m_settingCount;
            return;
        }
        const int rows = m_list->topLevelItemCount();
        // More than eight pitches can be neither added nor changed. Otherwise Change depends on
        // the row, as the built-in types end at row 14.
        if (count > 8 || rows > kMaxRowsForAdd) {
            GetButton(IdAdd)->setEnabled(false);
            GetButton(IdChange)->setEnabled(false);
        } else {
            GetButton(IdAdd)->setEnabled(true);
            GetButton(IdChange)->setEnabled(m_list->GetFirstSelectedRow() >= kFirstUserRow);
        }
        ShowPitchFields(count);
    });
}

// Reads the members, so UpdateData(TRUE) must come first. With four fields shown it yields
// m_pitches[0] to m_pitches[3]; the 1.0 of hidden fields stays out.
void CLineTypeSettingDialog::CollectPitches(CArray<double, double>& pitches) const
{
    pitches.RemoveAll();
    for (int j = 0; j < m_shownPitchCount && j < kPitchFieldCount; ++j)
        pitches.Add(m_pitches[j]);
}

// The text must be UTF-8. The focus moves after the message call returns, and the whole name is
// selected so that typing replaces it.
void CLineTypeSettingDialog::WarnAtName(const char* text)
{
    DialogService::Current().MessageBox(this, Utf8(text), QApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

// If indexes 17 and 19 share a name, asking for 19 finds 17 first and returns true at once; asking
// for 17 finds itself, and the loop from 18 on then meets 19.
bool CLineTypeSettingDialog::IsNameTakenByOther(const CString& name, int tableIndex) const
{
    const int first = m_table.IsExistLineTypeName(name);
    if (first < 0)
        return false;
    if (first != tableIndex)
        return true;
    // The entry itself has it first: another may follow (a table read from a file can hold one
    // name twice).
    for (int i = first + 1; i < m_table.GetLineTypeSize(); ++i)
        if (m_table.GetAt(i)->GetLineTypeName().CompareNoCase(name) == 0)
            return true;
    return false;
}

// Gaps left by deleted types are filled: with 16 and 18 in use the result is 17. The counter is an
// int, so it cannot wrap at the limit of short.
short CLineTypeSettingDialog::FindFreeNumber() const
{
    for (int number = LineTypeFeatureTable::kFirstUserNo; number <= LineTypeFeatureTable::kMaxAddableSize; ++number)
        if (!m_table.IsExistLineTypeNo(static_cast<short>(number)))
            return static_cast<short>(number);
    return -1;
}

// The table is written last, so an empty or duplicate name leaves it unchanged and the typed
// values stay in the fields.
void CLineTypeSettingDialog::OnAdd()
{
    SettingDialogGuarded([&] {
        if (!UpdateData(TRUE))
            return;
        if (m_name.IsEmpty()) {
            WarnAtName("線種名を入力してください。");
            return;
        }
        if (m_table.IsExistLineTypeName(m_name) >= 0) {
            WarnAtName("同じ線種名の線種が存在します。違う名前を入力してください。");
            return;
        }
        CArray<double, double> pitches;
        CollectPitches(pitches);
        const short number = FindFreeNumber();
        LineTypeFeature entry;
        if (number < 0 || !entry.SetLineType(number, m_name, pitches) || !m_table.SetLineType(entry))
            return;
        // The size counts the hidden index 0, so the last row is size - 2: a table of 17 entries
        // ends at index 16, which is row 15.
        RefillAndSelect(m_table.GetLineTypeSize() - 2);
    });
}

void CLineTypeSettingDialog::OnChange()
{
    SettingDialogGuarded([&] {
        if (!UpdateData(TRUE))
            return;
        const int row = m_list->GetFirstSelectedRow();
        const LineTypeFeature* entry = m_list->GetEntry(row);
        if (entry == nullptr)
            return;
        // Number and name are copied out, since entry points into the table that is written below.
        const short number = entry->GetLineTypeNo();
        CString name = entry->GetLineTypeName();
        if (number > 15) {
            if (m_name.IsEmpty()) {
                WarnAtName("線種名を入力してください。");
                return;
            }
            // An unchanged name skips the search, so an entry whose name occurs twice can still
            // get new pitches.
            if (m_name != name && IsNameTakenByOther(m_name, row + 1)) {
                WarnAtName("同じ線種名の線種が存在します。違う名前を入力してください。");
                return;
            }
            name = m_name;
        }
        CArray<double, double> pitches;
        CollectPitches(pitches);
        LineTypeFeature changed;
        // The table refuses the built-in numbers, so those never change.
        if (changed.SetLineType(number, name, pitches))
            m_table.SetLineType(changed);
        // Runs even if the entry was refused, so the fields go back to what the table holds.
        RefillAndSelect(row);
    });
}

void CLineTypeSettingDialog::OnDelete()
{
    SettingDialogGuarded([&] {
        const int row = m_list->GetFirstSelectedRow();
        const LineTypeFeature* entry = m_list->GetEntry(row);
        if (entry == nullptr || entry->GetLineTypeNo() <= 15)
            return;
        const short number = entry->GetLineTypeNo();
        // The use check needs a document; when none is set, the type is deleted without it.
        if (m_document != nullptr && m_document->IsUsedLineTypeNo(number)) {
            DialogService::Current().MessageBox(this, Utf8("図面または設定で使われているため、削除できません。"),
                QApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (!m_table.DeleteLineTypeByNo(number))
            return;
        const int rows = m_table.GetLineTypeSize() - 1;
        // The next entry moves up into the deleted row. After the last one goes, the selection
        // steps back: deleting row 16 of 17 leaves 16 rows, and min(16, 15) selects row 15.
        RefillAndSelect(std::min(row, rows - 1));
    });
}

void CLineTypeSettingDialog::OnUp()
{
    SettingDialogGuarded([&] {
        const int row = m_list->GetFirstSelectedRow();
        // Row 15 is refused because the row above it is built in. Row 16 is table index 17 and is
        // selected as row 15 after the move.
        if (row < kFirstUserRow + 1 || !m_table.UpDownIndex(row + 1, TRUE))
            return;
        RefillAndSelect(row - 1);
    });
}

void CLineTypeSettingDialog::OnDown()
{
    SettingDialogGuarded([&] {
        const int row = m_list->GetFirstSelectedRow();
        // The last row has nothing below it to change places with.
        if (row < 0 || row >= m_list->topLevelItemCount() - 1 || !m_table.UpDownIndex(row + 1, FALSE))
            return;
        RefillAndSelect(row + 1);
    });
}

void CLineTypeSettingDialog::OnPitchMode(int mode)
{
    // Stored at once, so the width controls follow the click without an exchange that could refuse
    // other fields.
    m_pitchMode = mode == 1 ? 1 : 0;
    EnableStandardWidth();
}

// Only the controls are switched: DoDataExchange covers d in both modes.
void CLineTypeSettingDialog::EnableStandardWidth()
{
    const bool enabled = m_pitchMode == 1;
    m_widthLabel->setEnabled(enabled);
    m_widthEdit->setEnabled(enabled);
    m_widthSpin->setEnabled(enabled);
}

void CLineTypeSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

// The exchange checks the name and pitch fields as well, so a refused pitch also keeps the dialog
// open. Their values go only into the members; without Add or Change they do not reach the table.
void CLineTypeSettingDialog::accept()
{
    if (!UpdateData(TRUE))
        return;
    QDialog::accept();
}
