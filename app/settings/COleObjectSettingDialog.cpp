/*
 * Edits an embedded object's size, its scale in per cent and its background fill, keeping size and
 * scale in step through the unscaled size. SetSetting loads the members and derives the scales,
 * and OnInitDialog writes them into the controls. From then on each text change reads all fields
 * silently, recomputes the partner value on the same axis and writes the numbers back. The
 * m_loading flag marks text written by the dialog itself, so that such changes do not start
 * another round. OK runs the checked exchange and fetches the colour number, after which
 * GetSetting hands the members to the caller.
 */
#include "COleObjectSettingDialog.h"

#include "CDataExchange.h"
#include "CDoubleSpinButtonCtrl.h"
#include "CSelectColorComboBox.h"
#include "Cp932.h"
#include "DecimalNumberText.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "DialogUnits.h"
#include "OleObjectSetting.h"
#include "ProgramBitmaps.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// The open ranges of the fields.
constexpr double kMaxSize = 2.5e15;
constexpr double kSpinMax = 1e15;
// An unscaled size at or below this gives no scale.
constexpr double kSizeTolerance = 1e-7;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Returns the control with its own type, so that creating, naming and assigning fit in one
// expression.
template <class Control>
Control* Named(Control* control, UINT id)
{
    control->setObjectName(QString::number(id));
    return control;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = Named(new QPushButton(text, parent), id);
    button->setAutoDefault(false);
    return button;
}

// The colour list of the dialog: table colours without a layer entry, its items 5/4 of the
// font's height.
class BackColorComboBox : public CSelectColorComboBox {
public:
    explicit BackColorComboBox(QWidget* parent)
        : CSelectColorComboBox(true, true, false, false, parent)
    {
    }
    using CSelectColorComboBox::SetItemHeight;
};

// Sets the edit to the number unless its text already reads as it (an empty text for "not
// set"), so that text being typed is left alone.
template <class T>
void WriteNumber(QLineEdit* edit, T value, T notSet, BOOL notSetAllowed, int digits)
{
    const QString text = edit->text();
    // The "not set" marker is tested before any formatting; otherwise the largest finite number
    // would appear as digits.
    if (notSetAllowed && value == notSet) {
        if (!text.isEmpty())
            edit->clear();
        return;
    }
    // The text is narrowed to T before the comparison. "33.3" read as a double differs from the
    // float 33.3, so without the cast a scale being typed would be rewritten under the cursor.
    // "50.0" also stays as typed, since it reads as 50.
    double read = 0.0;
    if (ReadDecimalText(FromQString(text), read) && static_cast<T>(read) == value)
        return;
    edit->setText(ToQString(FormatSignificant(value, digits)));
}

// FLT_MAX itself is excluded because it marks "not set", and larger values do not fit the float
// they are cast to. NaN and infinity fail the finite test.
bool IsScale(double value)
{
    return std::isfinite(value) && value < FLT_MAX;
}

} // namespace

COleObjectSettingDialog::COleObjectSettingDialog(QWidget* parent, BOOL notSetAllowed)
    : QDialog(parent)
    , m_notSetAllowed(notSetAllowed)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("オブジェクト設定"));
    // The font comes first: the dialog units are computed from it, and every rectangle below is
    // given in those units.
    setFont(DialogUnits::DialogFont(font()));
    const DialogUnits units(font());

    // Builds one row from its left edge x: caption at x, edit at x + 30, spin at x + 80, per cent
    // sign at x + 93. For x = 14 the edit covers 44 to 94 and the spin follows directly from 94 to
    // 104.
    auto makeField = [&](const char* caption, int x, int y, UINT editId, UINT spinId, bool percent, QLineEdit*& edit,
                         CDoubleSpinButtonCtrl*& spin) {
        auto* label = new QLabel(Utf8(caption), this);
        label->setGeometry(units.Rect(x, y + 2, 28, 8));
        edit = Named(new QLineEdit(this), editId);
        edit->setGeometry(units.Rect(x + 30, y, 50, 12));
        label->setBuddy(edit);
        spin = Named(new CDoubleSpinButtonCtrl(this), spinId);
        spin->setGeometry(units.Rect(x + 80, y, 10, 12));
        spin->SetRange(0.0, kSpinMax);
        spin->SetStep(1.0);
        spin->SetBuddy(edit);
        if (percent) {
            auto* mark = new QLabel(QStringLiteral("%"), this);
            mark->setGeometry(units.Rect(x + 93, y + 2, 8, 8));
        }
        // textChanged also reports text set by the program, unlike textEdited, so OnEditChanged
        // has to filter with m_loading and m_initialized. The id is captured by value because the
        // handler runs long after this lambda has returned.
        connect(edit, &QLineEdit::textChanged, this, [this, editId] { OnEditChanged(editId); });
    };
    auto* size = new QGroupBox(Utf8("サイズ"), this);
    size->setGeometry(units.Rect(7, 7, 110, 48));
    makeField("幅(&D):", 14, 19, IdWidthEdit, IdWidthSpin, false, m_widthEdit, m_widthSpin);
    makeField("高さ(&E):", 14, 35, IdHeightEdit, IdHeightSpin, false, m_heightEdit, m_heightSpin);
    auto* scale = new QGroupBox(Utf8("倍率"), this);
    scale->setGeometry(units.Rect(123, 7, 110, 48));
    makeField("幅(&W):", 128, 19, IdScaleXEdit, IdScaleXSpin, true, m_scaleXEdit, m_scaleXSpin);
    makeField("高さ(&H):", 128, 35, IdScaleYEdit, IdScaleYSpin, true, m_scaleYEdit, m_scaleYSpin);

    auto* background = new QGroupBox(Utf8("背景"), this);
    background->setGeometry(units.Rect(7, 60, 226, 46));
    m_fill = Named(new QCheckBox(Utf8("背景を塗りつぶす(&B)"), this), IdFillCheck);
    m_fill->setGeometry(units.Rect(14, 72, 120, 10));
    connect(m_fill, &QCheckBox::clicked, this, &COleObjectSettingDialog::OnFillClicked);
    auto* colorLabel = new QLabel(Utf8("色(&C):"), this);
    colorLabel->setGeometry(units.Rect(14, 89, 24, 8));
    // Kept in a variable of the derived type because its using-declaration makes SetItemHeight
    // callable here; m_colorList then holds the base pointer.
    auto* colors = Named(new BackColorComboBox(this), IdColorList);
    // QFontInfo gives a pixel size even for a font set in points. A font of 12 pixels gives items
    // of 12 * 5 / 4 = 15.
    const int fontHeight = std::abs(QFontInfo(font()).pixelSize());
    if (fontHeight > 0)
        colors->SetItemHeight(fontHeight * 5 / 4);
    const QRect colorRect = units.Rect(40, 86, 120, 14);
    // The height grows to the size hint if the 14 units are too low for the taller items.
    colors->setGeometry(colorRect.x(), colorRect.y(), colorRect.width(), std::max(colorRect.height(), colors->sizeHint().height()));
    colorLabel->setBuddy(colors);
    m_colorList = colors;

    m_help = MakeButton(this, QString(), IdHelp);
    m_help->setGeometry(units.Rect(7, 114, 15, 14));
    m_ok = MakeButton(this, QStringLiteral("OK"), IdOk);
    m_ok->setDefault(true);
    m_ok->setGeometry(units.Rect(127, 114, 50, 14));
    m_cancel = MakeButton(this, Utf8("キャンセル"), IdCancel);
    m_cancel->setGeometry(units.Rect(183, 114, 50, 14));
    connect(m_help, &QPushButton::clicked, this, &COleObjectSettingDialog::OnHelp);
    connect(m_ok, &QPushButton::clicked, this, &COleObjectSettingDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &COleObjectSettingDialog::reject);

    setFixedSize(units.Size(240, 135));
}

COleObjectSettingDialog::~COleObjectSettingDialog() = default;

// Just stores the pointers. The colour list receives the table in OnInitDialog, so this must be
// called before that, with a table that is still alive then.
void COleObjectSettingDialog::SetColorTable(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId)
{
    m_colorTable = colors;
    m_layerTable = layers;
    m_layerId = layerId;
}

// Fills members only; the edits take them over in OnInitDialog, so the call belongs before the
// dialog is shown.
void COleObjectSettingDialog::SetSetting(const OleObjectSetting& setting)
{
    m_width = setting.GetWidth();
    m_height = setting.GetHeight();
    m_backgroundFill = setting.GetBackgroundMode() != 0 ? 1 : 0;
    m_backColorNo = setting.GetBackColorNo();
    m_unscaledWidth = setting.GetOriginalWidth();
    m_unscaledHeight = setting.GetOriginalHeight();
    auto scaleOf = [](double size, double unscaled) {
        // Written as a negated "greater than" so that a NaN unscaled size is refused too, along
        // with zero, negative and tiny ones.
        if (size == DBL_MAX || unscaled == DBL_MAX || !(unscaled > kSizeTolerance))
            return FLT_MAX;
        // A size of 50 on an unscaled 200 gives 25 per cent.
        const double percent = size / unscaled * 100.0;
        return IsScale(percent) ? static_cast<float>(percent) : FLT_MAX;
    };
    m_scaleX = scaleOf(m_width, m_unscaledWidth);
    m_scaleY = scaleOf(m_height, m_unscaledHeight);
}

// Hands over the members as the last exchange left them. Typing already changes them through
// OnEditChanged, even if the user cancels later, so the result counts only after IDOK.
int COleObjectSettingDialog::GetSetting(OleObjectSetting& setting) const
{
    setting.SetWidth(m_width);
    setting.SetHeight(m_height);
    setting.SetScaleX(m_scaleX);
    setting.SetScaleY(m_scaleY);
    setting.SetBackgroundMode(m_backgroundFill);
    setting.SetBackColorNo(m_backColorNo);
    return 1;
}

int COleObjectSettingDialog::DoModal()
{
    // Every result other than Accepted, such as closing the window, becomes IDCANCEL.
    return DialogService::Current().DoModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL COleObjectSettingDialog::OnInitDialog()
{
    if (m_initialized)
        return TRUE;
    m_initialized = true;
    m_colorList->SetColorTable(m_colorTable);
    m_colorList->SetColorNo(m_backColorNo);
    // m_initialized is already true, so this flag alone holds OnEditChanged back. Without it,
    // filling the width edit would read the three edits still empty and, with not-set allowed,
    // overwrite their members with "not set".
    m_loading = true;
    UpdateData(FALSE);
    m_loading = false;
    // Done by hand because the box's clicked signal, which drives OnFillClicked, is not sent when
    // the program sets the tick.
    m_colorList->setEnabled(m_fill->isChecked());
    m_help->setIcon(HelpButtonIcon());
    return TRUE;
}

void COleObjectSettingDialog::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

BOOL COleObjectSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

// The colour number is not part of the exchange: OnInitDialog puts it into the list and accept
// reads it back.
void COleObjectSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IdFillCheck, m_backgroundFill);
    DDX_DoubleRange(pDX, IdWidthEdit, m_width, 0.0, kMaxSize, FALSE, FALSE, m_notSetAllowed);
    DDX_DoubleRange(pDX, IdHeightEdit, m_height, 0.0, kMaxSize, FALSE, FALSE, m_notSetAllowed);
    DDX_FloatRange(pDX, IdScaleXEdit, m_scaleX, 0.0f, FLT_MAX, FALSE, FALSE, m_notSetAllowed);
    DDX_FloatRange(pDX, IdScaleYEdit, m_scaleY, 0.0f, FLT_MAX, FALSE, FALSE, m_notSetAllowed);
}

// Null for an id that is not one of the four edits, including the ids of their spins.
QLineEdit* COleObjectSettingDialog::GetEdit(UINT id) const
{
    switch (id) {
    case IdWidthEdit:
        return m_widthEdit;
    case IdHeightEdit:
        return m_heightEdit;
    case IdScaleXEdit:
        return m_scaleXEdit;
    case IdScaleYEdit:
        return m_scaleYEdit;
    default:
        return nullptr;
    }
}

CDoubleSpinButtonCtrl* COleObjectSettingDialog::GetSpin(UINT id) const
{
    switch (id) {
    case IdWidthSpin:
        return m_widthSpin;
    case IdHeightSpin:
        return m_heightSpin;
    case IdScaleXSpin:
        return m_scaleXSpin;
    case IdScaleYSpin:
        return m_scaleYSpin;
    default:
        return nullptr;
    }
}

// The exchange stores field after field into the members, so a failure at the third would leave
// the first two changed. The copies taken here undo that. Half-typed text is normal at this point,
// hence the quiet flag.
bool COleObjectSettingDialog::ReadQuietly()
{
    const double width = m_width;
    const double height = m_height;
    const float scaleX = m_scaleX;
    const float scaleY = m_scaleY;
    const int fill = m_backgroundFill;
    const BOOL read = UpdateDialogData(this, TRUE, [this](CDataExchange* pDX) {
        pDX->m_bQuiet = TRUE;
        DoDataExchange(pDX);
    });
    if (read)
        return true;
    m_width = width;
    m_height = height;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_backgroundFill = fill;
    return false;
}

void COleObjectSettingDialog::WriteBack()
{
    // The edits written here report changes that must not be coupled again.
    m_loading = true;
    // All four are passed, even the edit being typed in: its text already reads as its number, so
    // WriteNumber leaves it alone. Sizes are written with 15 significant digits, scales with 6.
    WriteNumber(m_widthEdit, m_width, DBL_MAX, m_notSetAllowed, DBL_DIG);
    WriteNumber(m_heightEdit, m_height, DBL_MAX, m_notSetAllowed, DBL_DIG);
    WriteNumber(m_scaleXEdit, m_scaleX, FLT_MAX, m_notSetAllowed, FLT_DIG);
    WriteNumber(m_scaleYEdit, m_scaleY, FLT_MAX, m_notSetAllowed, FLT_DIG);
    m_loading = false;
}

void COleObjectSettingDialog::OnEditChanged(UINT id)
{
    // Nothing is coupled while the dialog writes its own text, before the controls are filled, or
    // while some field does not read.
    if (m_loading || !m_initialized || !ReadQuietly())
        return;
    const bool horizontal = id == IdWidthEdit || id == IdScaleXEdit;
    double& size = horizontal ? m_width : m_height;
    float& scale = horizontal ? m_scaleX : m_scaleY;
    const double unscaled = horizontal ? m_unscaledWidth : m_unscaledHeight;
    // Without a known unscaled size there is nothing to divide by, and size and scale stay
    // independent of each other.
    if (unscaled == DBL_MAX || unscaled == 0.0)
        return;
    if (id == IdWidthEdit || id == IdHeightEdit) {
        if (size == DBL_MAX)
            return;
        // With an unscaled width of 80, typing 120 gives 150 per cent. A quotient that is no valid
        // scale leaves the old scale in place.
        const double percent = size / unscaled * 100.0;
        if (!IsScale(percent))
            return;
        scale = static_cast<float>(percent);
    } else {
        if (scale == FLT_MAX)
            return;
        // The reverse of the division above: 150 per cent of 80 gives 120.
        size = unscaled * scale * 0.01;
    }
    WriteBack();
}

void COleObjectSettingDialog::OnFillClicked()
{
    m_colorList->setEnabled(m_fill->isChecked());
}

void COleObjectSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void COleObjectSettingDialog::accept()
{
    if (!UpdateData(TRUE))
        return;
    // Read after the exchange has passed, so a refused field leaves the old number. The list is
    // asked even when the fill is off, as a disabled list still holds its choice.
    m_backColorNo = static_cast<short>(m_colorList->GetColorNo());
    QDialog::accept();
}
