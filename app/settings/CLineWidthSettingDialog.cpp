/*
 * Edits the changeable entries of a line-width table through a list, one width field and a change
 * button. Selecting a row copies that number's width from the working table into m_width and from
 * there into the field. The change button goes the other way: it reads the field into m_width,
 * stores it in the table and rewrites the row's text. The list reads its texts from the same table
 * object, so the working copy has to be in place before the list is filled at first show.
 */
#include "CLineWidthSettingDialog.h"

#include "CDataExchange.h"
#include "CLineWidthListCtrl.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "DialogHelp.h"
#include "ProgramBitmaps.h"
#include "SettingDialogGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr double kMaxWidth = 1e15;

// Turns autoDefault off because a QPushButton in a dialog has it on, and Enter would then press
// whichever button has the focus. The object name is the key by which GetButton finds the button.
QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CLineWidthSettingDialog::CLineWidthSettingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("線幅テーブル設定"));
    m_table.InitializeLineWidths();
    BuildControls();
}

CLineWidthSettingDialog::~CLineWidthSettingDialog() = default;

void CLineWidthSettingDialog::BuildControls()
{
    m_list = new CLineWidthListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnListSelectionChanged(); });

    m_widthEdit = new CNumericEdit(this);
    m_widthEdit->setObjectName(QString::number(IdWidth));
    m_widthEdit->setFixedWidth(80);
    m_widthSpin = new CSpinButtonCtrl(this);
    m_widthSpin->setObjectName(QString::number(IdWidthSpin));
    m_widthSpin->SetBuddy(m_widthEdit);
    m_widthSpin->setFixedSize(16, m_widthEdit->sizeHint().height());
    // The step is made on the edit's number, so the result is 1 in each case: as with
    // UDN_DELTAPOS, nonzero refuses the change of the spin's own position.
    connect(m_widthSpin, &CSpinButtonCtrl::deltaPos, this, [this](NMUPDOWN* record, int* result) {
        if (!m_widthEdit->isReadOnly())
            m_widthEdit->StepValue(record);
        *result = 1;
    });
    auto* change = MakeButton(this, Utf8("変更(&S)"), IdChange);
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    // Kept for its place in the dialog; it has no action.
    auto* remove = MakeButton(this, Utf8("削除(&D)"), IdDelete);
    remove->setVisible(false);

    auto* widthRow = new QHBoxLayout;
    widthRow->setSpacing(0);
    widthRow->addWidget(m_widthEdit);
    widthRow->addWidget(m_widthSpin);
    widthRow->addSpacing(8);
    widthRow->addWidget(change);
    widthRow->addWidget(remove);
    widthRow->addStretch(1);

    auto* help = MakeButton(this, QString(), IdHelp);
    help->setIcon(HelpButtonIcon());
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    auto* ok = MakeButton(this, Utf8("OK"), IdOk);
    ok->setDefault(true);
    auto* cancel = MakeButton(this, Utf8("キャンセル"), IdCancel);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_list, 1);
    main->addLayout(widthRow);
    main->addLayout(buttons);
}

// Searches the child buttons for the id written as text, 2243 as "2243"; null when no push button
// bears it.
QPushButton* CLineWidthSettingDialog::GetButton(UINT id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CLineWidthSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_DoubleRange(pDX, IdWidth, m_width, 0.0, kMaxWidth, FALSE, FALSE, FALSE);
}

BOOL CLineWidthSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CLineWidthSettingDialog::OnInitDialog()
{
    // Set before the work, so that after an early call showEvent does not fill the list a second
    // time.
    m_initialized = true;
    SettingDialogGuarded([&] {
        m_list->setColumnCount(1);
        m_list->setHeaderLabels({Utf8("線幅番号 : 線幅")});
        m_list->setColumnWidth(0, 120);
        // The list keeps this pointer, not a copy. Rows get their text here or in RefreshRow, so a
        // table assigned later would leave the old texts standing.
        m_list->SetLineWidthTable(&m_table);
        // All fifteen rows at once.
        const int rows = m_list->topLevelItemCount();
        // The 18 applies to an empty list, where rows times height is 0 anyway. Fifteen rows of 18
        // pixels would ask for 270 plus header and frames.
        const int rowHeight = rows > 0 ? m_list->sizeHintForRow(0) : 18;
        m_list->setMinimumSize(120 + 2 * m_list->frameWidth() + 20,
            rows * rowHeight + m_list->header()->sizeHint().height() + 2 * m_list->frameWidth() + 4);
        if (QTreeWidgetItem* first = m_list->topLevelItem(0))
            m_list->setCurrentItem(first);
        // Called directly as well, so that the field and buttons are set even if selecting the
        // first row raised no signal.
        OnListSelectionChanged();
    });
    return TRUE;
}

void CLineWidthSettingDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CLineWidthSettingDialog::OnListSelectionChanged()
{
    SettingDialogGuarded([&] {
        const int row = m_list->GetFirstSelectedRow();
        const int number = row + 1;
        // Row r is number r + 1: row 9 is number 10, the first changeable one. No selection gives
        // row -1 and leaves the field as it is.
        if (row < 0 || number >= m_table.GetLineWidthSize())
            return;
        m_width = m_table.GetLineWidth(static_cast<short>(number));
        const bool changeable = number >= kFirstChangeableNo;
        m_widthEdit->setReadOnly(!changeable);
        m_widthSpin->setEnabled(changeable);
        GetButton(IdChange)->setEnabled(changeable);
        GetButton(IdDelete)->setEnabled(changeable);
        UpdateData(FALSE);
    });
}

void CLineWidthSettingDialog::OnChange()
{
    SettingDialogGuarded([&] {
        // The field is read first; when it is refused, neither the table nor the row changes.
        if (!UpdateData(TRUE))
            return;
        const int row = m_list->GetFirstSelectedRow();
        const int number = row + 1;
        // Repeats the limit set by the disabled button, because this public handler can also be
        // called directly.
        if (row < 0 || number < kFirstChangeableNo)
            return;
        // The row is rewritten only after the table took the width, which keeps the list in step
        // with the table.
        if (m_table.SetLineWidth(static_cast<short>(number), m_width))
            m_list->RefreshRow(row);
    });
}

void CLineWidthSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void CLineWidthSettingDialog::accept()
{
    if (!UpdateData(TRUE))
        return;
    QDialog::accept();
}
