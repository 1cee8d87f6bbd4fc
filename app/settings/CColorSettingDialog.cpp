/*
 * Edits one colour of a working colour table in several linked views: two palettes, a
 * hue-and-saturation field, a lightness bar, six number edits and a swatch. A palette selection
 * loads the number's colour as both current and new colour. After that, each edit or pick
 * recomputes the new colour and passes it on to the other views, while a counter keeps the
 * dialog's own writes to the edits from starting their handlers again. The table changes only when
 * the new colour is stored under a user number. The palettes point at the dialog's own table, so
 * the table has to be filled before the dialog initialises.
 */
#include "CColorSettingDialog.h"

#include "CClipboardEdit.h"
#include "CColorPaletteWnd.h"
#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "ColorPickerFields.h"
#include "Cp932.h"
#include "DecimalNumberText.h"
#include "DialogHelp.h"
#include "ProgramBitmaps.h"
#include "SettingDialogGuard.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QColor ToQColor(COLORREF color)
{
    // A COLORREF holds red in its low byte, a QRgb in the third, so the channels are passed one by
    // one. For example 0x0000FF is red and becomes QColor(255, 0, 0).
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    // The id as object name is what findChild and the data exchange look controls up by.
    button->setObjectName(QString::number(id));
    // An auto-default button would become the default while it has the focus; off, Enter stays
    // with OK.
    button->setAutoDefault(false);
    return button;
}

// The edits of the six values, with their spin controls, in the order of the grid.
struct ValueEdit {
    // The ids become the object names of the edit and its spin control; the label is UTF-8 text.
    UINT edit;
    UINT spin;
    const char* label;
};
const ValueEdit kHlsEdits[] = {
    {CColorSettingDialog::IdHue, CColorSettingDialog::IdHueSpin, "色合い:"},
    {CColorSettingDialog::IdSaturation, CColorSettingDialog::IdSaturationSpin, "鮮やかさ:"},
    {CColorSettingDialog::IdLightness, CColorSettingDialog::IdLightnessSpin, "明るさ:"},
};
const ValueEdit kRgbEdits[] = {
    {CColorSettingDialog::IdRed, CColorSettingDialog::IdRedSpin, "赤:"},
    {CColorSettingDialog::IdGreen, CColorSettingDialog::IdGreenSpin, "緑:"},
    {CColorSettingDialog::IdBlue, CColorSettingDialog::IdBlueSpin, "青:"},
};

} // namespace

/// The framed swatch of the new colour over the current one, with its two labels.
class CColorSettingDialog::Swatch : public QWidget {
public:
    explicit Swatch(CColorSettingDialog* dialog, QWidget* parent)
        : QWidget(parent), m_dialog(dialog)
    {
        // The swatch lies over the group box without a layout place of its own, so mouse events
        // are let through to what is below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Coordinates are the widget's own: a label band of 22, the frame of 58 by 30, then the
        // second band from y = 52, which makes the 74 pixels that PlaceSwatch gives the widget.
        QPainter painter(this);
        const int width = kSwatchRight - kSwatchLeft;
        const int height = kSwatchTopAboveBottom - kSwatchBottomAboveBottom;
        const QRect frame(0, kSwatchLabelBand, width, height);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(m_dialog->font());
        painter.drawText(QRect(0, 0, width, kSwatchLabelBand), Qt::AlignCenter | Qt::TextSingleLine, Utf8("新規"));
        painter.drawText(QRect(0, frame.bottom() + 1, width, kSwatchLabelBand), Qt::AlignCenter | Qt::TextSingleLine,
            Utf8("現在の色"));
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        // The 28 rows inside the frame split into 14 for the new colour and 14 for the current
        // one. The lower part takes the remainder, so an odd height would leave no gap.
        const int half = inside.height() / 2;
        painter.fillRect(QRect(inside.left(), inside.top(), inside.width(), half), ToQColor(m_dialog->m_newColor));
        painter.fillRect(QRect(inside.left(), inside.top() + half, inside.width(), inside.height() - half),
            ToQColor(m_dialog->m_currentColor));
        painter.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height;
        // the adjustment keeps the line on the frame's edge.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }

private:
    CColorSettingDialog* m_dialog;
};

// Fills the table with its initial colours, so that the dialog has a usable table even when
// SetColorTable is not called. The controls are made here but get their values in OnInitDialog.
CColorSettingDialog::CColorSettingDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("色テーブル設定"));
    m_colorTable.InitializeColors();
    BuildControls();
}

CColorSettingDialog::~CColorSettingDialog() = default;

void CColorSettingDialog::BuildControls()
{
    auto* basicGroup = new QGroupBox(Utf8("基本色"), this);
    m_basicPalette = new CColorPaletteWnd(basicGroup);
    m_basicPalette->setObjectName(QString::number(IdBasicPalette));
    auto* basicLayout = new QVBoxLayout(basicGroup);
    basicLayout->addWidget(m_basicPalette);

    auto* userGroup = new QGroupBox(Utf8("ユーザ定義色"), this);
    m_userPalette = new CColorPaletteWnd(userGroup);
    m_userPalette->setObjectName(QString::number(IdUserPalette));
    auto* userLayout = new QVBoxLayout(userGroup);
    userLayout->addWidget(m_userPalette);

    auto* numberLabel = new QLabel(Utf8("色番号:"), this);
    m_colorNoLabel = new QLabel(QStringLiteral("No"), this);
    m_colorNoLabel->setObjectName(QString::number(IdColorNo));
    m_colorNoLabel->setMinimumWidth(36);
    m_change = MakeButton(this, Utf8("変更(&S)"), IdChange);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(m_colorNoLabel);
    numberRow->addStretch(1);
    numberRow->addWidget(m_change);

    auto* left = new QVBoxLayout;
    left->addWidget(basicGroup);
    left->addWidget(userGroup);
    left->addLayout(numberRow);
    left->addStretch(1);

    m_createGroup = new QGroupBox(Utf8("色作成"), this);
    m_createGroup->setObjectName(QString::number(IdCreateGroup));
    // The swatch hangs from the bottom of this box, so eventFilter has to see the box's resizes.
    m_createGroup->installEventFilter(this);
    m_picker = new CHueSaturationField(m_createGroup);
    m_picker->setObjectName(QString::number(IdPicker));
    m_lightnessBar = new CLightnessBar(m_createGroup);
    m_lightnessBar->setObjectName(QString::number(IdLightnessBar));
    m_lightnessBar->SetBarWidth(14);
    m_swatch = new Swatch(this, m_createGroup);

    auto* grid = new QGridLayout(m_createGroup);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_picker, 1);
    pickers->addWidget(m_lightnessBar);
    grid->addLayout(pickers, 0, 0, 1, 5);
    // The swatch stands in the corner that this keeps free.
    grid->addItem(new QSpacerItem(kSwatchRight + 2, kSwatchTopAboveBottom + kSwatchLabelBand - 4, QSizePolicy::Fixed,
                      QSizePolicy::Fixed),
        1, 0, 3, 1);
    // Lets digits through but sets no upper limit: 999 can be typed, and the range is checked by
    // ReadEdit and by the exchange.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    // Builds one label, edit and spin control in two neighbouring grid columns. The returned edit
    // lets the caller connect it to the handler of its group.
    auto addValue = [&](const ValueEdit& value, int row, int column) {
        auto* label = new QLabel(Utf8(value.label), m_createGroup);
        auto* edit = new CClipboardEdit(m_createGroup);
        edit->setObjectName(QString::number(value.edit));
        edit->setValidator(digits);
        edit->setMaxLength(3);
        edit->setFixedWidth(36);
        label->setBuddy(edit);
        auto* spin = new CSpinButtonCtrl(m_createGroup);
        spin->setObjectName(QString::number(value.spin));
        spin->SetRange(0, 255);
        spin->SetBuddy(edit);
        spin->SetBuddyInt(true);
        spin->setFixedSize(16, edit->sizeHint().height());
        auto* box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(edit);
        box->addWidget(spin);
        grid->addWidget(label, row, column, Qt::AlignRight);
        grid->addLayout(box, row, column + 1);
        return edit;
    };
    // Rows 1 to 3 hold hue beside red, saturation beside green and lightness beside blue: the
    // first group in columns 1 and 2, the second in 3 and 4. Each change in a group runs one
    // handler, which reads all three of its edits.
    for (int i = 0; i < 3; ++i) {
        QLineEdit* hls = addValue(kHlsEdits[i], i + 1, 1);
        connect(hls, &QLineEdit::textChanged, this, [this] { OnHlsEdited(); });
        QLineEdit* rgb = addValue(kRgbEdits[i], i + 1, 3);
        connect(rgb, &QLineEdit::textChanged, this, [this] { OnRgbEdited(); });
    }
    // Extra height goes to the pickers in row 0, so the edits stay at the bottom beside the
    // swatch, which is measured from there.
    grid->setRowStretch(0, 1);

    m_help = MakeButton(this, QString(), IdHelp);
    m_help->setIcon(HelpButtonIcon());
    m_ok = MakeButton(this, Utf8("OK"), IdOk);
    m_ok->setDefault(true);
    m_cancel = MakeButton(this, Utf8("キャンセル"), IdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_createGroup, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);

    connect(m_basicPalette, &CColorPaletteWnd::PaletteNotify, this, [this] { OnPaletteNotify(m_basicPalette); });
    connect(m_userPalette, &CColorPaletteWnd::PaletteNotify, this, [this] { OnPaletteNotify(m_userPalette); });
    connect(m_picker, &CHueSaturationField::picked, this, [this] { OnPickerPicked(); });
    connect(m_lightnessBar, &CLightnessBar::picked, this, [this] { OnLightnessBarPicked(); });
    connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(m_help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Searches the whole tree below the dialog, since the edits are children of the group box; null
// when no line edit has the id.
QLineEdit* CColorSettingDialog::GetEdit(UINT id) const
{
    return findChild<QLineEdit*>(QString::number(id));
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Only the upper end is limited, so the
// fraction must not be negative.
int CColorSettingDialog::ToEditValue(double fraction)
{
    return std::min(255, static_cast<int>(std::floor(fraction * 255.0 + 0.5)));
}

double CColorSettingDialog::FromEditValue(int value)
{
    // The inverse of ToEditValue, so that the values shown for a colour give that colour back.
    return std::clamp(value, 0, 255) / 255.0;
}

BOOL CColorSettingDialog::OnInitDialog()
{
    // Set first, so that showEvent does not run the initialisation a second time.
    m_initialized = true;
    SettingDialogGuarded([&] {
        // The palettes receive the address of the member table. SetColorTable assigns into that
        // same object, so the address stays valid, but the edits and the swatch would not follow a
        // table set after this point.
        m_basicPalette->Initialize(&m_colorTable, 1, 16, 16, TRUE);
        m_userPalette->Initialize(&m_colorTable, 17, 256, 10, FALSE);
        m_basicPalette->setFixedSize(m_basicPalette->sizeHint());
        m_userPalette->setFixedSize(m_userPalette->sizeHint());
        m_colorNo = 17;
        m_userPalette->SetSelectedIndex(m_colorNo);
        // The selections are noted before setFocus, which can bring a notice; the starting
        // selection then does not look like a move in OnPaletteNotify.
        m_basicSeen = m_basicPalette->GetSelectedIndex();
        m_userSeen = m_colorNo;
        m_userPalette->setFocus(Qt::OtherFocusReason);
        m_userPalette->SetActive(TRUE);
        m_basicPalette->SetActive(FALSE);
        m_change->setEnabled(true);
        TakeColorOf(m_colorNo);
    });
    return TRUE;
}

void CColorSettingDialog::showEvent(QShowEvent* event)
{
    // A caller may have run OnInitDialog before showing the dialog; its state is then kept.
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
    PlaceSwatch();
}

void CColorSettingDialog::changeEvent(QEvent* event)
{
    // The swatch and the frames are drawn in the system colours.
    if (event->type() == QEvent::PaletteChange)
        update();
    QDialog::changeEvent(event);
}

bool CColorSettingDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The box has its new height by the time the event arrives. The event is only observed and
    // goes on to the base class.
    if (watched == m_createGroup && event->type() == QEvent::Resize)
        PlaceSwatch();
    return QDialog::eventFilter(watched, event);
}

void CColorSettingDialog::PlaceSwatch()
{
    // The widget is larger than the frame by one label band above and one below. In a box 300 high
    // the frame starts at 300 - 54 = 246, so the widget runs from 224 to 298.
    const QRect frame = GetSwatchRect();
    m_swatch->setGeometry(frame.left(), frame.top() - kSwatchLabelBand, frame.width(),
        frame.height() + 2 * kSwatchLabelBand);
}

QRect CColorSettingDialog::GetSwatchRect() const
{
    const int bottom = m_createGroup->height();
    return QRect(kSwatchLeft, bottom - kSwatchTopAboveBottom, kSwatchRight - kSwatchLeft,
        kSwatchTopAboveBottom - kSwatchBottomAboveBottom);
}

void CColorSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    // The number goes through the label's text, so on saving m_colorNo is read back from what
    // TakeColorOf wrote there. Each DDV_ check directly follows the DDX_ of its value, as MFC's
    // exchange expects.
    DDX_Text(pDX, IdColorNo, m_colorNo);
    DDV_MinMaxInt(pDX, m_colorNo, 1, 256);
    const std::pair<UINT, int*> values[] = {{IdHue, &m_hue}, {IdSaturation, &m_saturation},
        {IdLightness, &m_lightness}, {IdRed, &m_red}, {IdGreen, &m_green}, {IdBlue, &m_blue}};
    for (const auto& [id, value] : values) {
        DDX_Text(pDX, static_cast<int>(id), *value);
        DDV_MinMaxInt(pDX, *value, 0, 255);
    }
}

BOOL CColorSettingDialog::UpdateData(BOOL saveAndValidate)
{
    // Loading writes the edits, whose textChanged would otherwise start the handlers halfway
    // through the exchange. A counter instead of a flag lets such writes nest.
    ++m_settingEdits;
    const BOOL done = UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
    --m_settingEdits;
    return done;
}

void CColorSettingDialog::TakeColorOf(int colorNo)
{
    // Both colours start equal, so the swatch shows one colour until something is edited. The
    // label must be written here because the saving exchange reads the number from it.
    m_currentColor = m_colorTable.GetColorRef(static_cast<short>(colorNo));
    m_newColor = m_currentColor;
    m_colorNoLabel->setText(QString::number(colorNo));
    ShowColor(m_newColor);
}

// For a colour that comes from outside the pickers: hue, saturation and lightness are derived from
// it and every view is set. ShowValues is the counterpart for a pick, where the pickers already
// hold the values.
void CColorSettingDialog::ShowColor(COLORREF color)
{
    const HslValues values = HslValues::FromColor(color);
    m_picker->SetValues(values);
    m_lightnessBar->SetValues(values);
    SetRgbEdits(color);
    SetHlsEdits(values);
    m_swatch->update();
}

// The caller sets m_newColor first. The values come from the picker and are not derived from the
// colour, because a grey has no hue to recover and the hue shown would jump.
void CColorSettingDialog::ShowValues(const HslValues& values)
{
    SetRgbEdits(m_newColor);
    SetHlsEdits(values);
    m_swatch->update();
}

void CColorSettingDialog::SetEditValue(UINT id, int value)
{
    if (QLineEdit* edit = GetEdit(id)) {
        // The three edits of a group are written one after the other. Without the counter, the
        // first write would start a handler that mixes the new red with the old green and blue.
        ++m_settingEdits;
        edit->setText(QString::number(value));
        --m_settingEdits;
    }
}

void CColorSettingDialog::SetRgbEdits(COLORREF color)
{
    // The members are kept in step with the edits, so they are current even before a saving
    // exchange.
    m_red = GetRValue(color);
    m_green = GetGValue(color);
    m_blue = GetBValue(color);
    SetEditValue(IdRed, m_red);
    SetEditValue(IdGreen, m_green);
    SetEditValue(IdBlue, m_blue);
}

void CColorSettingDialog::SetHlsEdits(const HslValues& values)
{
    m_hue = ToEditValue(values.hue);
    m_saturation = ToEditValue(values.saturation);
    m_lightness = ToEditValue(values.lightness);
    SetEditValue(IdHue, m_hue);
    SetEditValue(IdSaturation, m_saturation);
    SetEditValue(IdLightness, m_lightness);
}

bool CColorSettingDialog::ReadEdit(UINT id, int& value) const
{
    const QLineEdit* edit = GetEdit(id);
    int read = 0;
    // The caller's value is changed only on success; a missing edit, text that is no integer and a
    // number such as 256 all give false.
    if (edit == nullptr || !ReadIntegerText(FromQString(edit->text()), read) || read < 0 || read > 255)
        return false;
    value = read;
    return true;
}

void CColorSettingDialog::OnPaletteNotify(CColorPaletteWnd* palette)
{
    SettingDialogGuarded([&] {
        const bool basic = palette == m_basicPalette;
        const int selected = palette->GetSelectedIndex();
        int& seen = basic ? m_basicSeen : m_userSeen;
        const bool moved = selected != seen;
        // Noted before the early return, so that a move is counted for one notice only and not
        // again at the next focus change.
        seen = selected;
        // Focus changes notify too. The active palette counts with a new number; the other one
        // when its selection moved or it took the focus (a click on its selected cell).
        if (palette->IsActive() ? selected == m_colorNo : !moved && !palette->hasFocus())
            return;
        // Example: number 20 is active in the user palette and cell 3 is clicked in the basic one.
        // The selection moved, so 3 becomes current and the change button is disabled. A click
        // back on cell 20 moves nothing, but that palette has the focus, so 20 is taken again.
        m_colorNo = selected;
        TakeColorOf(selected);
        m_change->setEnabled(!basic);
        m_basicPalette->SetActive(basic ? TRUE : FALSE);
        m_userPalette->SetActive(basic ? FALSE : TRUE);
    });
}

void CColorSettingDialog::OnRgbEdited()
{
    // The dialog itself is writing the edits; whoever raised the counter updates the other views.
    if (m_settingEdits)
        return;
    int red = 0, green = 0, blue = 0;
    // A value out of range is left to the exchange's check on OK.
    if (!ReadEdit(IdRed, red) || !ReadEdit(IdGreen, green) || !ReadEdit(IdBlue, blue))
        return;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_newColor = RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
    const HslValues values = HslValues::FromColor(m_newColor);
    // Many hue and saturation pairs give the same colour; every hue gives the same grey. A picker
    // that already shows the colour therefore keeps its own position instead of jumping to the
    // derived one.
    if (m_picker->GetColor() != m_newColor)
        m_picker->SetValues(values);
    if (m_lightnessBar->GetColor() != m_newColor)
        m_lightnessBar->SetValues(values);
    // The three typed edits are left alone; only the other group is rewritten.
    SetHlsEdits(values);
    m_swatch->update();
}

// The mirror of OnRgbEdited: the colour is computed from the three fractions, and only the red,
// green and blue edits are rewritten. The typed hue, saturation and lightness stay as they are,
// even where the rounded colour would give slightly different ones.
void CColorSettingDialog::OnHlsEdited()
{
    if (m_settingEdits)
        return;
    int hue = 0, saturation = 0, lightness = 0;
    if (!ReadEdit(IdHue, hue) || !ReadEdit(IdSaturation, saturation) || !ReadEdit(IdLightness, lightness))
        return;
    m_hue = hue;
    m_saturation = saturation;
    m_lightness = lightness;
    HslValues values;
    // A typed 128 becomes 128 / 255, about 0.502, and ToEditValue turns that back into 128.
    values.hue = FromEditValue(hue);
    values.saturation = FromEditValue(saturation);
    values.lightness = FromEditValue(lightness);
    m_newColor = values.ToColor();
    m_picker->SetValues(values);
    m_lightnessBar->SetValues(values);
    SetRgbEdits(m_newColor);
    m_swatch->update();
}

void CColorSettingDialog::OnPickerPicked()
{
    const HslValues& values = m_picker->GetValues();
    m_newColor = m_picker->GetColor();
    // The bar takes over hue and saturation but keeps its own lightness, which a pick in the field
    // does not concern.
    m_lightnessBar->SetHueSaturation(values.hue, values.saturation);
    ShowValues(values);
}

void CColorSettingDialog::OnLightnessBarPicked()
{
    // The field must get the lightness first: the complete values and the colour are then read
    // from it, with its hue and saturation unchanged.
    m_picker->SetLightness(m_lightnessBar->GetValues().lightness);
    const HslValues& values = m_picker->GetValues();
    m_newColor = m_picker->GetColor();
    ShowValues(values);
}

void CColorSettingDialog::OnChange()
{
    SettingDialogGuarded([&] {
        // Numbers up to 16 are the basic colours and are not changed, also when this is called
        // without the button. A refused exchange leaves the table as it was; this matters because
        // m_newColor still holds the last valid colour while an edit is out of range.
        if (m_colorNo <= 16 || !UpdateData(TRUE))
            return;
        const short number = static_cast<short>(m_colorNo);
        // Has to be fetched before SetColor, after which it could no longer be read from the
        // table.
        const CString name = m_colorTable.GetColorName(number);
        if (!m_colorTable.SetColor(number, m_newColor))
            return;
        // The table's setter drops the name; the colour keeps it.
        if (!name.IsEmpty())
            m_colorTable.GetColor(number)->SetColor(m_colorTable.GetColorRef(number), name);
        // The stored colour is now the current one, so both halves of the swatch match.
        m_currentColor = m_newColor;
        m_userPalette->SetSelectedIndex(m_colorNo);
        m_swatch->update();
    });
}

void CColorSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void CColorSettingDialog::accept()
{
    // Checks the edits but stores no colour: a new colour reaches the table through OnChange only.
    // Enter comes here too, as OK is the default button.
    if (!UpdateData(TRUE))
        return;
    QDialog::accept();
}
