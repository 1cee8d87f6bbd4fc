/*
 * Formats one measured value into a one-row list and lets the user change its precision and, for
 * angles, its notation. The caller sets the mode and the value first; the first show then runs
 * OnInitDialog, which reads the profile, fills the controls and writes the row. Later choices
 * travel from the combos into m_precision and m_notation through UpdateData(true), and ShowResult
 * formats the row again from those fields. The fields return to the profile in accept alone, so
 * leaving through reject drops the choices.
 */
#include "CMeasureResultDialog.h"

#include "Cp932.h"
#include "DialogHelp.h"
#include "DimensionText.h"
#include "ProgramBitmaps.h"
#include "RegistryProfile.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kSection[] = "Measure";
const char kNotationValue[] = "AngleValueDispType";
// Bounds both the combo entries and the index read from the profile, so valid indexes run from 0
// to 6.
constexpr int kPrecisionCount = 7;
// The half-width sign that the program writes as the degree mark (one CP932 byte).
constexpr char kDegreeMark = '\xDF';

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// "0", "0.0" … with the decimals of the index.
CString DecimalPattern(int decimals)
{
    CString text("0");
    // The point is added only when decimals follow: 0 gives "0" and 3 gives "0.000".
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i)
            text += '0';
    }
    return text;
}

// Builds the sample text of one precision entry. With notation 0 the index counts decimals of a
// degree; otherwise it adds minutes at 1, seconds at 2 and decimals of a second from 3 on.
CString AnglePattern(int notation, int index)
{
    CString text;
    if (notation == 0) {
        text = DecimalPattern(index);
        text += kDegreeMark;
        return text;
    }
    text = "0";
    text += kDegreeMark;
    if (index >= 1)
        text += "00'";
    if (index >= 2) {
        text += "00";
        if (index >= 3) {
            text += '.';
            // Starting at 2 makes the decimals of the seconds index - 2: index 3 gives one zero,
            // index 6 gives four.
            for (int i = 2; i < index; ++i)
                text += '0';
        }
        text += '"';
    }
    return text;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would then
    // take Enter from the close button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CMeasureResultDialog::CMeasureResultDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("測定結果"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QString::number(IdResultList));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({Utf8("測定内容"), Utf8("測定結果")});
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 140);
    m_list->setColumnWidth(1, 190);
    // Both columns plus the frame on either side must fit, or a horizontal scroll bar would take
    // height from the single row.
    m_list->setMinimumWidth(140 + 190 + 2 * m_list->frameWidth());
    m_list->setFixedHeight(m_list->header()->sizeHint().height() * 3);

    m_copy = MakeButton(this, Utf8("コピー(&C)"), IdCopy);
    m_help = MakeButton(this, QString(), IdHelp);
    m_help->setIcon(HelpButtonIcon());
    m_close = MakeButton(this, Utf8("閉じる"), IdClose);
    m_close->setDefault(true);

    auto* precisionLabel = new QLabel(Utf8("精度(&P):"), this);
    precisionLabel->setObjectName(QString::number(IdPrecisionLabel));
    m_precisionCombo = new QComboBox(this);
    m_precisionCombo->setObjectName(QString::number(IdPrecision));
    // Entry i shows i decimals, so the combo index itself serves as the precision, with no lookup
    // table.
    for (int i = 0; i < kPrecisionCount; ++i)
        m_precisionCombo->addItem(ToQString(DecimalPattern(i)));
    precisionLabel->setBuddy(m_precisionCombo);
    m_notationLabel = new QLabel(Utf8("表記(&D):"), this);
    m_notationLabel->setObjectName(QString::number(IdNotationLabel));
    m_notationCombo = new QComboBox(this);
    m_notationCombo->setObjectName(QString::number(IdNotation));
    // An ASCII opening and a full-width closing parenthesis, as the program has always shown them.
    m_notationCombo->addItems({Utf8("度(10 進数）"), Utf8("度分秒")});
    m_notationLabel->setBuddy(m_notationCombo);

    connect(m_copy, &QPushButton::clicked, this, &CMeasureResultDialog::OnCopy);
    connect(m_help, &QPushButton::clicked, this, &CMeasureResultDialog::OnHelp);
    connect(m_close, &QPushButton::clicked, this, &CMeasureResultDialog::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CMeasureResultDialog::OnResultItemChanged);
    // The activated signal comes only from a choice by the user, so UpdateData(false) can set the
    // indexes without starting the handlers again.
    connect(m_precisionCombo, &QComboBox::activated, this, &CMeasureResultDialog::OnPrecisionSelected);
    connect(m_notationCombo, &QComboBox::activated, this, &CMeasureResultDialog::OnNotationSelected);

    auto* side = new QVBoxLayout;
    side->addWidget(m_copy);
    side->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(precisionLabel);
    choices->addWidget(m_precisionCombo);
    choices->addSpacing(8);
    choices->addWidget(m_notationLabel);
    choices->addWidget(m_notationCombo);
    choices->addStretch();
    auto* closing = new QHBoxLayout;
    closing->addWidget(m_help);
    closing->addWidget(m_close);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(side, 0, 1);
    layout->addLayout(choices, 1, 0);
    layout->addLayout(closing, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CMeasureResultDialog::~CMeasureResultDialog() = default;

// Gives each kind of result its own stored precision. For null, ReadSettings and WriteSettings
// both return before touching the profile.
const char* CMeasureResultDialog::PrecisionValueName() const
{
    switch (m_mode) {
    case ModeCoordinates:
        return "CoordinatesPrecision";
    case ModeLength:
        return "LengthPrecision";
    case ModeAngle:
        return "AnglePrecision";
    case ModeArea:
        return "AreaPrecision";
    default:
        return nullptr;
    }
}

void CMeasureResultDialog::ReadSettings()
{
    const char* name = PrecisionValueName();
    if (name == nullptr)
        return;
    const RegistryProfile profile(RegistryRoot::CurrentUser);
    // Values edited by hand are brought back into the lists.
    m_precision = std::clamp(profile.ReadInteger(kSection, name, m_precision), 0, kPrecisionCount - 1);
    if (m_mode == ModeAngle) {
        const int notation = profile.ReadInteger(kSection, kNotationValue, m_notation);
        // Anything other than 1 counts as decimal degrees, since the notation combo has just two
        // entries.
        m_notation = notation == 1 ? 1 : 0;
    }
}

void CMeasureResultDialog::WriteSettings() const
{
    const char* name = PrecisionValueName();
    if (name == nullptr)
        return;
    const RegistryProfile profile(RegistryRoot::CurrentUser);
    profile.WriteInteger(kSection, name, m_precision);
    if (m_mode == ModeAngle)
        profile.WriteInteger(kSection, kNotationValue, m_notation);
}

// Settings are read before the lists are filled, because the angle patterns depend on the stored
// notation. The row must exist before ShowResult, which otherwise returns without writing.
BOOL CMeasureResultDialog::OnInitDialog()
{
    // Set first so that a direct call before the dialog is shown keeps showEvent from running this
    // again.
    m_initialized = true;
    ReadSettings();
    const bool angle = m_mode == ModeAngle;
    if (angle)
        FillAnglePrecisionList();
    m_notationLabel->setVisible(angle);
    m_notationCombo->setVisible(angle);

    m_list->clear();
    // The tree owns the row; as the only top-level item it is the one that ShowResult and
    // GetResultText find at index 0.
    auto* row = new QTreeWidgetItem(m_list);
    ShowResult();
    m_list->setCurrentItem(row);
    row->setSelected(true);
    m_list->setFocus();
    // Also loads the combos from the fields, which the modes without an angle need because they
    // skip FillAnglePrecisionList.
    UpdateCopyButton();
    return TRUE;
}

void CMeasureResultDialog::FillAnglePrecisionList()
{
    // Clearing drops the combo's current index, while m_precision keeps the choice.
    // UpdateData(false) selects it again once the new entries are in.
    m_precisionCombo->clear();
    for (int i = 0; i < kPrecisionCount; ++i)
        m_precisionCombo->addItem(ToQString(AnglePattern(m_notation, i)));
    UpdateData(false);
}

CString CMeasureResultDialog::FormatDecimal(double value) const
{
    return DimensionText::ConvertDimValueToText(value, static_cast<short>(m_precision), TRUE, DimSeparateNone, 0.0, TRUE);
}

void CMeasureResultDialog::ShowResult()
{
    QTreeWidgetItem* row = m_list->topLevelItem(0);
    if (row == nullptr)
        return;
    const char* label = "";
    CString value;
    switch (m_mode) {
    case ModeCoordinates:
        label = "座標 (x, y)";
        // The temporary strings live until the end of the statement, so both pointers stay valid
        // while Format reads them.
        value.Format("%s, %s", FormatDecimal(m_x).GetString(), FormatDecimal(m_y).GetString());
        break;
    case ModeLength:
        label = "長さ";
        value = FormatDecimal(m_length);
        break;
    case ModeAngle:
        label = "角度";
        // The combo index is cast straight to the enum, so the entries of AnglePattern must keep
        // the same order as the enum's values.
        value = m_notation == 1
            ? DimensionText::ConvertDimValueToTextForAngleDMS(m_angle, static_cast<AngleDMS_Precision>(m_precision), TRUE, TRUE)
            : FormatDecimal(m_angle);
        break;
    case ModeArea:
        label = "面積";
        value = FormatDecimal(m_area);
        break;
    // An unknown mode leaves the label and the value empty, and the row is still written.
    default:
        break;
    }
    // The label is a UTF-8 literal, whereas the value is program text that can hold the one-byte
    // degree mark, so each needs its own conversion.
    row->setText(0, Utf8(label));
    row->setText(1, ToQString(value));
}

QString CMeasureResultDialog::GetResultText() const
{
    const QTreeWidgetItem* row = m_list->topLevelItem(0);
    return row ? row->text(1) : QString();
}

void CMeasureResultDialog::UpdateData(bool take)
{
    if (take) {
        // A combo without a selection reports -1, which is stored as 0 to keep the fields usable
        // as indexes.
        m_precision = std::max(0, m_precisionCombo->currentIndex());
        m_notation = std::max(0, m_notationCombo->currentIndex());
        return;
    }
    m_precisionCombo->setCurrentIndex(m_precision);
    m_notationCombo->setCurrentIndex(m_notation);
}

// Runs on each selection change too. Rewriting the combos is harmless there, as the handlers have
// already taken the user's choice into the fields.
void CMeasureResultDialog::UpdateCopyButton()
{
    m_copy->setEnabled(!m_list->selectedItems().isEmpty());
    UpdateData(false);
}

void CMeasureResultDialog::OnCopy()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty()) {
        // Copies the value column without the label, exactly as displayed, including the chosen
        // precision and the degree mark.
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(selected.front()->text(1));
    }
    UpdateCopyButton();
}

void CMeasureResultDialog::OnResultItemChanged()
{
    UpdateCopyButton();
}

// The field has to be taken over first, because ShowResult formats from m_precision and not from
// the combo.
void CMeasureResultDialog::OnPrecisionSelected()
{
    UpdateData(true);
    ShowResult();
}

// The order matters: the new notation decides the patterns of the refilled list. The precision
// index is kept though its meaning changes, so index 2 goes from two decimals of a degree to whole
// seconds.
void CMeasureResultDialog::OnNotationSelected()
{
    UpdateData(true);
    FillAnglePrecisionList();
    ShowResult();
}

void CMeasureResultDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

// Saves before the base class ends the dialog. Enter arrives here too, through the default button.
void CMeasureResultDialog::accept()
{
    WriteSettings();
    QDialog::accept();
}

// Show events can repeat, so the flag limits the setup to the first. A value set after that
// reaches the row only when ShowResult runs again.
void CMeasureResultDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
