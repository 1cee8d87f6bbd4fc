/*
 * Builds the drawing settings dialog in code and keeps its members and controls in step. The
 * caller sets the members first; the first show fills the lists and loads the members into the
 * controls. Each handler of the paper controls then reads all the controls, adjusts the members
 * and, where needed, writes them back, so that size type, orientation and sides agree. OK reads
 * everything a last time, after which the getters give the result.
 */
#include "CDrawSettingDialog.h"

#include "CDataExchange.h"
#include "CLineStyleComboBox.h"
#include "CNumericEdit.h"
#include "DialogHelp.h"
#include "Paper2dFeature.h"
#include "ProgramBitmaps.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class Control>
Control* Named(Control* control, UINT id)
{
    control->setObjectName(QString::number(id));
    return control;
}

void FillList(QComboBox* combo, std::initializer_list<const char*> texts)
{
    // Emptied first, so filling a list again does not double its entries. The order of the texts
    // matters, because DDX_CBIndex exchanges positions.
    combo->clear();
    for (const char* text : texts)
        combo->addItem(Utf8(text));
}

} // namespace

CDrawSettingDialog::CDrawSettingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("図面設定"));

    auto* paperBox = new QGroupBox(Utf8("用紙"), this);
    m_sizeTypes = Named(new QComboBox(paperBox), IdPaperSizeType);
    auto* orients = new QButtonGroup(paperBox);
    auto* portrait = Named(new QRadioButton(Utf8("縦(&O)"), paperBox), IdPortrait);
    auto* landscape = Named(new QRadioButton(Utf8("横(&A)"), paperBox), IdLandscape);
    orients->addButton(portrait);
    orients->addButton(landscape);
    auto* orientRow = new QHBoxLayout;
    orientRow->addWidget(portrait);
    orientRow->addWidget(landscape);
    orientRow->addStretch();
    auto* width = Named(new CNumericEdit(paperBox), IdWidth);
    auto* height = Named(new CNumericEdit(paperBox), IdHeight);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(width);
    sizeRow->addWidget(new QLabel(Utf8("×"), paperBox));
    sizeRow->addWidget(height);
    auto* paper = new QFormLayout(paperBox);
    paper->addRow(Utf8("用紙タイプ(&Z):"), m_sizeTypes);
    // This label is made by hand because the row's field is a layout, for which QFormLayout sets
    // no buddy; the buddy is what lets the mnemonic reach the portrait radio.
    auto* orientLabel = new QLabel(Utf8("用紙の向き(&R):"), paperBox);
    orientLabel->setBuddy(portrait);
    paper->addRow(orientLabel, orientRow);
    auto* sizeLabel = new QLabel(Utf8("用紙サイズ'(&S):"), paperBox);
    sizeLabel->setBuddy(width);
    paper->addRow(sizeLabel, sizeRow);

    auto* lineBox = new QGroupBox(Utf8("線の表示"), this);
    m_pitchModes = Named(new QComboBox(lineBox), IdLinePitchMode);
    m_widthModes = Named(new QComboBox(lineBox), IdLineWidthMode);
    m_caps = Named(new CLineCapComboBox(lineBox), IdLineCap);
    m_joins = Named(new CLineJoinComboBox(lineBox), IdLineJoin);
    auto* lines = new QFormLayout(lineBox);
    lines->addRow(Utf8("線ピッチ(&T):"), m_pitchModes);
    lines->addRow(Utf8("線幅(&W):"), m_widthModes);
    lines->addRow(Utf8("線端の形(&C):"), m_caps);
    lines->addRow(Utf8("角の形(&J):"), m_joins);

    // The signals activated, clicked and textEdited come from the user's actions only. The
    // handlers can therefore write all controls back with UpdateData(FALSE) without calling
    // themselves again.
    connect(m_sizeTypes, &QComboBox::activated, this, &CDrawSettingDialog::OnPaperSizeTypeChanged);
    connect(portrait, &QRadioButton::clicked, this, &CDrawSettingDialog::OnOrientClicked);
    connect(landscape, &QRadioButton::clicked, this, &CDrawSettingDialog::OnOrientClicked);
    connect(width, &QLineEdit::textEdited, this, &CDrawSettingDialog::OnSizeEdited);
    connect(height, &QLineEdit::textEdited, this, &CDrawSettingDialog::OnSizeEdited);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Named(buttons->button(QDialogButtonBox::Ok), 1);
    Named(buttons->button(QDialogButtonBox::Cancel), 2);
    m_help = Named(new QPushButton(this), IdHelp);
    m_help->setIcon(HelpButtonIcon());
    // Push buttons in a QDialog are auto-default unless told otherwise, and the help button could
    // then take the Enter key.
    m_help->setAutoDefault(false);
    // OK goes to the dialog's own accept, which may refuse to close; Cancel goes straight to
    // QDialog and reads nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDrawSettingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &CDrawSettingDialog::OnHelp);
    auto* closing = new QHBoxLayout;
    closing->addWidget(m_help);
    closing->addStretch();
    closing->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(lineBox);
    layout->addLayout(closing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CDrawSettingDialog::~CDrawSettingDialog() = default;

QWidget* CDrawSettingDialog::GetControl(int id) const
{
    return CDataExchange::FindControl(this, id);
}

BOOL CDrawSettingDialog::OnInitDialog()
{
    // Set at the start, so that showEvent does not initialise again after an explicit call.
    m_initialized = true;
    FillList(m_sizeTypes, {"A0", "A1", "A2", "A3", "A4", "サイズを指定"});
    FillList(m_pitchModes, {"すべて実線で表示", "固定線ピッチで表示", "拡大率に合わせた線ピッチで表示"});
    FillList(m_widthModes, {"線幅を表示しない", "固定線幅で表示", "拡大率に合わせた線幅で表示"});
    // Has to follow the filling: a combo box selects its first entry when that is added, which
    // would replace a loaded index or the empty selection of -1.
    UpdateData(FALSE);
    EnableSizeEdits();
    return TRUE;
}

void CDrawSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IdPaperSizeType, m_sizeType);
    // Counts from the portrait radio, so portrait is 0, landscape 1 and neither -1.
    DDX_Radio(pDX, IdPortrait, m_orient);
    DDX_Text(pDX, IdWidth, m_width);
    DDX_Text(pDX, IdHeight, m_height);
    DDX_CBIndex(pDX, IdLinePitchMode, m_pitchMode);
    DDX_CBIndex(pDX, IdLineWidthMode, m_widthMode);
    DDX_CBIndex(pDX, IdLineCap, m_capMode);
    DDX_CBIndex(pDX, IdLineJoin, m_joinMode);
}

BOOL CDrawSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

// Looks at m_sizeType, not at the combo, so the member must be up to date. Without a selection
// (-1) the edits are disabled too.
void CDrawSettingDialog::EnableSizeEdits()
{
    const bool typed = m_sizeType == kUserSize;
    for (const int id : {IdWidth, IdHeight}) {
        if (QWidget* edit = GetControl(id))
            edit->setEnabled(typed);
    }
}

void CDrawSettingDialog::OnPaperSizeTypeChanged()
{
    if (!UpdateData(TRUE))
        return;
    // With the typed size the present sides stay, as a starting point for editing.
    if (m_sizeType != kUserSize) {
        Paper2dFeature::GetPaperSize(static_cast<PaperSizeType>(m_sizeType), static_cast<PaperOrientType>(m_orient),
            m_width, m_height);
    }
    EnableSizeEdits();
    UpdateData(FALSE);
}

void CDrawSettingDialog::OnOrientClicked()
{
    if (!UpdateData(TRUE))
        return;
    // Swaps only sides that contradict the new orientation: 420 × 297 becomes 297 × 420 for
    // portrait. Equal sides, or a click on the radio already chosen, change nothing.
    if ((m_orient == PaperOrientPortrait && m_width > m_height) || (m_orient == PaperOrientLandscape && m_height > m_width))
        std::swap(m_width, m_height);
    UpdateData(FALSE);
}

void CDrawSettingDialog::OnSizeEdited()
{
    if (!UpdateData(TRUE))
        return;
    // Compared with m_orient below to see whether the orientation flips. With portrait and a
    // height of 297, typing a width of 300 turns it to landscape with the third digit; equal sides
    // keep what is chosen.
    int orient = m_orient;
    if (m_orient == PaperOrientPortrait && m_height < m_width)
        orient = PaperOrientLandscape;
    else if (m_orient == PaperOrientLandscape && m_height > m_width)
        orient = PaperOrientPortrait;
    // Leaves the controls alone while nothing flips, because writing back would replace the text
    // the user is still typing.
    if (orient == m_orient)
        return;
    m_orient = orient;
    UpdateData(FALSE);
}

void CDrawSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void CDrawSettingDialog::accept()
{
    // A size that does not read as a number keeps the dialog open.
    if (UpdateData(TRUE))
        QDialog::accept();
}

void CDrawSettingDialog::showEvent(QShowEvent* event)
{
    // A dialog shown again keeps its controls, so members set after the first show are not
    // displayed until UpdateData(FALSE) runs.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
