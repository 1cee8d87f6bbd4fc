/*
 * Lets the user edit the grid of one drawing and checks the numbers before they are taken over.
 * The constructor builds the controls and gives them their ids as object names, which is how the
 * exchange and the enabling loop address them. Values travel between the public members and the
 * controls through UpdateData and DoDataExchange, while the two colours stay in their pickers and
 * are set and read directly. OnInitDialog has to fill the controls before anything is read back,
 * and showEvent makes sure of it. EnableControls works from the members, so it follows an
 * exchange.
 */
#include "CGridSettingDialog.h"

#include "CClipboardEdit.h"
#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSpinButtonCtrl.h"
#include "Cp932.h"
#include "DialogHelp.h"
#include "ProgramBitmaps.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr double kStepMaximum = 1e15;
constexpr double kAngleLimit = 90.0;
// These two limits serve both the up-down's range and the check in DoDataExchange, so that the
// arrows cannot reach a count that OK would refuse.
constexpr int kCountMinimum = 2;
constexpr int kCountMaximum = 100;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Returns the control in its own type, so that creation, naming and assignment fit in one
// expression.
template <class Control>
Control* Named(Control* control, UINT id)
{
    control->setObjectName(QString::number(id));
    return control;
}

// A number edit and its up-down, paired: each click steps the edit by its step.
struct NumberField {
    CNumericEdit* edit;
    CSpinButtonCtrl* spin;
};

// The up-down has no size of its own: it takes the edit's height beside it.
void FitSpinToEdit(CSpinButtonCtrl* spin, QWidget* edit)
{
    spin->SetBuddy(edit);
    spin->setFixedSize(16, edit->sizeHint().height());
}

// The edit is also the context object of the connection, so the connection ends with the edit and
// the lambda cannot run on a deleted one.
NumberField MakeNumberField(QWidget* parent, UINT editId, UINT spinId)
{
    auto* edit = Named(new CNumericEdit(parent), editId);
    auto* spin = Named(new CSpinButtonCtrl(parent), spinId);
    FitSpinToEdit(spin, edit);
    QObject::connect(spin, &CSpinButtonCtrl::deltaPos, edit, [edit](NMUPDOWN* record, int*) { edit->StepValue(record); });
    return {edit, spin};
}

// "label [edit][spin] suffix" in one row of the grid, from the column given.
void AddNumberRow(QGridLayout* layout, int row, int column, const char* label, const NumberField& field,
    const char* suffix = nullptr)
{
    // The buddy lets the Alt key of the caption, such as &X, move the focus to the edit. The
    // caption has no parent yet; it gets one when the grid joins the layout of a widget.
    auto* caption = new QLabel(Utf8(label));
    caption->setBuddy(field.edit);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(field.edit);
    pair->addWidget(field.spin);
    if (suffix != nullptr) {
        pair->addSpacing(4);
        pair->addWidget(new QLabel(Utf8(suffix)));
    }
    layout->addWidget(caption, row, column);
    // A field takes two grid columns, caption and edit, which is why the second field of a row
    // starts at column 2.
    layout->addLayout(pair, row, column + 1);
}

} // namespace

CGridSettingDialog::CGridSettingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("グリッド設定"));

    m_showGridBox = Named(new QCheckBox(Utf8("グリッドを有効にする(&F)"), this), IdShowGrid);

    auto* typeBox = new QGroupBox(Utf8("グリッド表示タイプ"), this);
    auto* types = new QButtonGroup(typeBox);
    auto* typeRow = new QHBoxLayout(typeBox);
    // The order matters: DDX_Radio starts at IdDrawLine and turns the position into m_drawType, so
    // line is 0, point is 1 and none is 2.
    const struct {
        UINT id;
        const char* text;
    } kTypes[] = {{IdDrawLine, "線(&L)"}, {IdDrawPoint, "点(&P)"}, {IdDrawNone, "なし(&N)"}};
    for (const auto& type : kTypes) {
        auto* button = Named(new QRadioButton(Utf8(type.text), typeBox), type.id);
        types->addButton(button);
        typeRow->addWidget(button);
    }
    typeRow->addStretch();

    auto* values = new QGridLayout;
    AddNumberRow(values, 0, 0, "グリッド原点 X(&X):", MakeNumberField(this, IdOriginX, IdOriginXSpin));
    AddNumberRow(values, 0, 2, "グリッド原点 Y(&Y):", MakeNumberField(this, IdOriginY, IdOriginYSpin));
    AddNumberRow(values, 1, 0, "グリッド間隔 X(&G):", MakeNumberField(this, IdStepX, IdStepXSpin));
    AddNumberRow(values, 1, 2, "グリッド間隔 Y(&H):", MakeNumberField(this, IdStepY, IdStepYSpin));
    AddNumberRow(values, 2, 0, "グリッド角度 X(&A):", MakeNumberField(this, IdAngleX, IdAngleXSpin), "度");
    AddNumberRow(values, 2, 2, "グリッド角度 Y(&B):", MakeNumberField(this, IdAngleY, IdAngleYSpin), "度");

    // The pickers offer the table's colours and a free one, without numbers, names or a
    // by-layer entry.
    m_color1 = Named(new CSelectColorComboBox(false, false, true, false, this), IdColor1);
    m_color2 = Named(new CSelectColorComboBox(false, false, true, false, this), IdColor2);
    auto* colorLabel1 = new QLabel(Utf8("グリッドの色(&C):"), this);
    colorLabel1->setBuddy(m_color1);
    auto* colorLabel2 = new QLabel(Utf8("個ごとのグリッドの色(&D):"), this);
    colorLabel2->setBuddy(m_color2);
    auto* count = Named(new CClipboardEdit(this), IdCount);
    auto* countSpin = Named(new CSpinButtonCtrl(this), IdCountSpin);
    FitSpinToEdit(countSpin, count);
    // The count is a plain edit without StepValue, so its up-down is not wired through deltaPos
    // like the others but is told to work on the buddy's whole number itself.
    countSpin->SetBuddyInt(true);
    auto* colors = new QHBoxLayout;
    colors->addWidget(colorLabel1);
    colors->addWidget(m_color1, 1);
    colors->addSpacing(12);
    auto* countPair = new QHBoxLayout;
    countPair->setSpacing(0);
    countPair->addWidget(count);
    countPair->addWidget(countSpin);
    colors->addLayout(countPair);
    colors->addWidget(colorLabel2);
    colors->addWidget(m_color2, 1);

    auto* rangeBox = new QGroupBox(this);
    m_rangeBox = Named(new QCheckBox(Utf8("範囲を指定する(&R)"), rangeBox), IdRangeGiven);
    auto* range = new QGridLayout;
    AddNumberRow(range, 0, 0, "左下の点 X(&Q):", MakeNumberField(rangeBox, IdMinX, IdMinXSpin));
    AddNumberRow(range, 0, 2, "左下の点 Y(&Z):", MakeNumberField(rangeBox, IdMinY, IdMinYSpin));
    AddNumberRow(range, 1, 0, "右上の点 X(&E):", MakeNumberField(rangeBox, IdMaxX, IdMaxXSpin));
    AddNumberRow(range, 1, 2, "右上の点 Y(&V):", MakeNumberField(rangeBox, IdMaxY, IdMaxYSpin));
    auto* rangeLayout = new QVBoxLayout(rangeBox);
    rangeLayout->addWidget(m_rangeBox);
    rangeLayout->addLayout(range);

    // The clicked signal comes from the user's action and not from setChecked, so filling the
    // boxes from the members does not start an exchange in the other direction.
    connect(m_showGridBox, &QCheckBox::clicked, this, &CGridSettingDialog::OnCheckClicked);
    connect(m_rangeBox, &QCheckBox::clicked, this, &CGridSettingDialog::OnCheckClicked);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The ids 1 and 2 are IDOK and IDCANCEL of a Windows dialog.
    Named(buttons->button(QDialogButtonBox::Ok), 1);
    Named(buttons->button(QDialogButtonBox::Cancel), 2);
    m_help = Named(new QPushButton(this), IdHelp);
    m_help->setIcon(HelpButtonIcon());
    // Keeps Enter from pressing help instead of OK.
    m_help->setAutoDefault(false);
    // OK passes through the checking accept of this class, while Cancel goes straight to QDialog
    // and checks nothing. The members may have changed by then, because a click on a check box
    // already stores values, so they count only after OK.
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridSettingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &CGridSettingDialog::OnHelp);
    auto* closing = new QHBoxLayout;
    closing->addWidget(m_help);
    closing->addStretch();
    closing->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_showGridBox);
    layout->addWidget(typeBox);
    layout->addLayout(values);
    layout->addLayout(colors);
    layout->addWidget(rangeBox);
    layout->addLayout(closing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

CGridSettingDialog::~CGridSettingDialog() = default;

// The table goes in first because the colour is looked up among its entries.
void CGridSettingDialog::SetGridColor(const ColorFeatureTable* table, COLORREF color)
{
    m_color1->SetColorTable(table);
    m_color1->SetColorRef(color);
}

COLORREF CGridSettingDialog::GetGridColor() const
{
    // The start value gives a defined result, black, should the picker leave the variable
    // untouched.
    COLORREF color = 0;
    m_color1->GetColor(color);
    return color;
}

void CGridSettingDialog::SetNthGridColor(const ColorFeatureTable* table, COLORREF color)
{
    m_color2->SetColorTable(table);
    m_color2->SetColorRef(color);
}

COLORREF CGridSettingDialog::GetNthGridColor() const
{
    COLORREF color = 0;
    m_color2->GetColor(color);
    return color;
}

QWidget* CGridSettingDialog::GetControl(int id) const
{
    return CDataExchange::FindControl(this, id);
}

// Sets m_initialized first, so that a call made before the dialog is shown is not repeated by
// showEvent, which would overwrite what has been entered since. The edits and the up-down get
// their limits before UpdateData fills them.
BOOL CGridSettingDialog::OnInitDialog()
{
    m_initialized = true;
    // A drawing named "A" gives the title "A のグリッド設定".
    CString title = m_drawingName;
    title += CStringFromUtf8(" の");
    title += CStringFromUtf8("グリッド設定");
    setWindowTitle(ToQString(title));
    for (const int id : {IdAngleX, IdAngleY}) {
        if (auto* edit = qobject_cast<CNumericEdit*>(GetControl(id)))
            edit->SetNegativeAllowed(TRUE);
    }
    if (auto* spin = qobject_cast<CSpinButtonCtrl*>(GetControl(IdCountSpin)))
        spin->SetRange(kCountMinimum, kCountMaximum);
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

// The order of the calls is the order of the checks, and a check comes right after the exchange of
// its control so that a refusal focuses that control. Members exchanged before a refused check
// already hold the new values.
void CGridSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IdDrawLine, m_drawType);
    DDX_Text(pDX, IdOriginX, m_originX);
    DDX_Text(pDX, IdOriginY, m_originY);
    DDX_Check(pDX, IdRangeGiven, m_rangeGiven);
    DDX_Check(pDX, IdShowGrid, m_showGrid);
    DDX_Text(pDX, IdCount, m_count);
    DDV_MinMaxInt(pDX, m_count, kCountMinimum, kCountMaximum);
    // The limits themselves are refused: 89.9 degrees passes and 90 does not, and a step of 0
    // fails while 0.001 passes.
    DDX_DoubleRange(pDX, IdAngleX, m_angleX, -kAngleLimit, kAngleLimit, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdAngleY, m_angleY, -kAngleLimit, kAngleLimit, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdStepX, m_stepX, 0.0, kStepMaximum, FALSE, FALSE, FALSE);
    DDX_DoubleRange(pDX, IdStepY, m_stepY, 0.0, kStepMaximum, FALSE, FALSE, FALSE);
    DDX_Text(pDX, IdMinX, m_minX);
    DDX_Text(pDX, IdMinY, m_minY);
    DDX_Text(pDX, IdMaxX, m_maxX);
    // Written as a negated "greater than", the test refuses equal corners too: 0 and 0 fail. It
    // stands before the exchange of the upper Y so that the focus goes to the upper X.
    if (pDX->m_bSaveAndValidate && !(m_maxX > m_minX))
        pDX->FailWithMessage(Utf8("左下のX座標より大きな値を入力してください。"));
    DDX_Text(pDX, IdMaxY, m_maxY);
    if (pDX->m_bSaveAndValidate && !(m_maxY > m_minY))
        pDX->FailWithMessage(Utf8("左下のY座標より大きな値を入力してください。"));
}

BOOL CGridSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

// Relies on the ids from IdDrawLine (2249) to IdCountSpin (2276) being consecutive. The corner
// fields, 2267 to 2274, need both the grid and the range switched on; the others, the range box
// among them, need just the grid. The box for the grid itself, 2248, lies outside the loop and
// stays usable, so the grid can be switched on again.
void CGridSettingDialog::EnableControls()
{
    const bool shown = m_showGrid == 1;
    const bool ranged = shown && m_rangeGiven == 1;
    for (int id = IdDrawLine; id <= IdCountSpin; ++id) {
        QWidget* control = GetControl(id);
        if (control == nullptr)
            continue;
        const bool rangeControl = id >= IdMinX && id <= IdMaxYSpin;
        control->setEnabled(rangeControl ? ranged : shown);
    }
}

void CGridSettingDialog::OnCheckClicked()
{
    // The exchange has to come first, since EnableControls reads m_showGrid and m_rangeGiven and
    // not the boxes.
    if (UpdateData(TRUE))
        EnableControls();
}

void CGridSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void CGridSettingDialog::accept()
{
    if (UpdateData(TRUE))
        QDialog::accept();
}

void CGridSettingDialog::showEvent(QShowEvent* event)
{
    // A show event comes again whenever the dialog is shown again, hence the flag. Filling before
    // the base call means the controls hold their values when they appear.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
