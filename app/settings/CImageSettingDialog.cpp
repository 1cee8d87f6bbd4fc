/*
 * Edits brightness and contrast as per cent values and previews them on a scaled copy of an image.
 * The members m_brightness and m_contrast hold the current state: a slider, spin or edit handler
 * writes them, brings the other controls into line and drops the adjusted preview, which the next
 * paint makes again from the base preview. The setting and the source image must be handed over
 * before the first show, because that show fills the controls and scales the image. FLT_MAX stands
 * for "not set" and has to be tested for before any arithmetic or cast.
 */
#include "CImageSettingDialog.h"

#include "CDataExchange.h"
#include "CSpinButtonCtrl.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "DialogUnits.h"
#include "Graphics.h"
#include "ImageSetting.h"
#include "ImageTool.h"
#include "ProgramBitmaps.h"

#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr int kPercentMin = 0;
constexpr int kPercentMax = 100;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A value in per cent from a fraction, and back; "not set" stays so.
float ToPercent(float fraction)
{
    // A fraction of 0.5 gives 50. FLT_MAX must bypass the product, which would overflow to
    // infinity and no longer compare equal to the marker.
    return fraction == FLT_MAX ? FLT_MAX : fraction * 100.0f;
}

float ToFraction(float percent)
{
    // Scaling FLT_MAX would give about 3.4e36, an ordinary number that nobody would recognise as
    // "not set".
    return percent == FLT_MAX ? FLT_MAX : percent * 0.01f;
}

template <class Control>
Control* Named(Control* control, UINT id)
{
    control->setObjectName(QString::number(id));
    return control;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = Named(new QPushButton(text, parent), id);
    // Qt makes push buttons in a dialog auto-default, so a focused one would take the Enter key;
    // with this off, Enter stays with the OK button.
    button->setAutoDefault(false);
    return button;
}

// The owner-drawn preview static: its paint is the dialog's.
class PreviewArea : public QWidget {
public:
    // The dialog is not owned here; the area is created as its child, so the pointer stays valid
    // as long as the area can paint.
    PreviewArea(CImageSettingDialog* dialog, QWidget* parent)
        : QWidget(parent)
        , m_dialog(dialog)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Qt does not support exceptions passing through its event handling, so nothing may leave
        // this handler.
        try {
            m_dialog->DrawPreview(this);
        } catch (...) {
            // A preview that cannot be painted is simply not shown.
        }
    }

private:
    CImageSettingDialog* m_dialog;
};

} // namespace

// Only builds and connects the controls. The values and the preview come later, in OnInitDialog,
// when the caller has set them.
CImageSettingDialog::CImageSettingDialog(QWidget* parent, BOOL notSetAllowed)
    : QDialog(parent)
    , m_notSetAllowed(notSetAllowed)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("イメージの色設定"));
    // The font has to be set before the units are made, since they turn dialog units into pixels
    // from this very font.
    setFont(DialogUnits::DialogFont(font()));
    const DialogUnits units(font());

    // Builds one row at height y and fills the three member pointers through the reference
    // parameters.
    auto makeRow = [&](const char* caption, int y, UINT sliderId, UINT editId, UINT spinId, QSlider*& slider,
                       QLineEdit*& edit, CSpinButtonCtrl*& spin) {
        auto* label = new QLabel(Utf8(caption), this);
        label->setGeometry(units.Rect(7, y + 3, 52, 8));
        slider = Named(new QSlider(Qt::Horizontal, this), sliderId);
        slider->setRange(kPercentMin, kPercentMax);
        slider->setGeometry(units.Rect(60, y, 120, 15));
        label->setBuddy(slider);
        edit = Named(new QLineEdit(this), editId);
        edit->setGeometry(units.Rect(184, y + 1, 32, 12));
        edit->installEventFilter(this);
        spin = Named(new CSpinButtonCtrl(this), spinId);
        spin->setGeometry(units.Rect(216, y + 1, 10, 12));
        spin->SetRange(kPercentMin, kPercentMax);
        spin->SetBuddy(edit);
        spin->SetBuddyInt(true);
        auto* percent = new QLabel(QStringLiteral("%"), this);
        percent->setGeometry(units.Rect(229, y + 3, 10, 8));
        // The pointer is captured by copy after its assignment above; a capture by reference would
        // dangle once the lambda has returned.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { OnSliderMoved(slider); });
        connect(spin, &CSpinButtonCtrl::positionChanged, this, [this, spin](int position) { OnSpinPosition(spin, position); });
    };
    makeRow("明るさ(&B):", 7, IdBrightnessSlider, IdBrightnessEdit, IdBrightnessSpin, m_brightnessSlider,
        m_brightnessEdit, m_brightnessSpin);
    makeRow("コントラスト(&C):", 26, IdContrastSlider, IdContrastEdit, IdContrastSpin, m_contrastSlider,
        m_contrastEdit, m_contrastSpin);

    auto* group = new QGroupBox(Utf8("プレビュー"), this);
    group->setGeometry(units.Rect(7, 47, 236, 128));
    m_previewArea = Named(new PreviewArea(this, this), IdPreview);
    // A child of the dialog, not of the group box, so its position is in dialog coordinates: x 14
    // to 236 lies inside the frame's 7 to 243, y 59 to 168 inside 47 to 175.
    m_previewArea->setGeometry(units.Rect(14, 59, 222, 109));

    m_help = MakeButton(this, QString(), IdHelp);
    m_help->setGeometry(units.Rect(7, 184, 15, 14));
    m_ok = MakeButton(this, QStringLiteral("OK"), IdOk);
    m_ok->setDefault(true);
    m_ok->setGeometry(units.Rect(137, 184, 50, 14));
    m_cancel = MakeButton(this, Utf8("キャンセル"), IdCancel);
    m_cancel->setGeometry(units.Rect(193, 184, 50, 14));
    connect(m_help, &QPushButton::clicked, this, &CImageSettingDialog::OnHelp);
    connect(m_ok, &QPushButton::clicked, this, &CImageSettingDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CImageSettingDialog::reject);

    setFixedSize(units.Size(250, 205));
}

CImageSettingDialog::~CImageSettingDialog() = default;

// Changes the members only. After OnInitDialog has run, the controls would not follow.
int CImageSettingDialog::SetSetting(const ImageSetting& setting)
{
    m_contrast = ToPercent(setting.GetContrast());
    m_brightness = ToPercent(setting.GetBrightness());
    return 1;
}

int CImageSettingDialog::GetSetting(ImageSetting& setting) const
{
    setting.SetContrast(ToFraction(m_contrast));
    setting.SetBrightness(ToFraction(m_brightness));
    return 1;
}

// Stores the pointer only; a call after OnInitDialog does not remake the base preview.
int CImageSettingDialog::SetPreviewImage(const Gdiplus::Image* image)
{
    m_sourceImage = image;
    return 1;
}

int CImageSettingDialog::DoModal()
{
    return DialogService::Current().DoModal(this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CImageSettingDialog::OnInitDialog()
{
    // A show event comes with each showing of the dialog; the flag keeps a later one from scaling
    // the source again.
    if (m_initialized)
        return TRUE;
    m_initialized = true;
    MoveSlider(m_brightnessSlider, m_brightness);
    MoveSlider(m_contrastSlider, m_contrast);
    UpdateData(FALSE);
    MakeBasePreview();
    m_help->setIcon(HelpButtonIcon());
    return TRUE;
}

void CImageSettingDialog::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

BOOL CImageSettingDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CImageSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    // Contrast is exchanged first, so it may already hold a new value when brightness fails. A
    // caller that must not keep half a result has to save both values, as OnEditKillFocus does.
    DDX_FloatRange(pDX, IdContrastEdit, m_contrast, kPercentMin, kPercentMax, TRUE, TRUE, m_notSetAllowed);
    DDX_FloatRange(pDX, IdBrightnessEdit, m_brightness, kPercentMin, kPercentMax, TRUE, TRUE, m_notSetAllowed);
}

void CImageSettingDialog::MakeBasePreview()
{
    // Both previews go first, so that each early return below leaves no preview rather than an
    // outdated one.
    m_basePreview.reset();
    m_adjustedPreview.reset();
    if (m_sourceImage == nullptr)
        return;
    const double sourceWidth = m_sourceImage->GetWidth();
    const double sourceHeight = m_sourceImage->GetHeight();
    const QSize area = m_previewArea->contentsRect().size();
    // An empty source or area gives no preview rather than a division by zero.
    if (sourceWidth <= 0 || sourceHeight <= 0 || area.width() <= 0 || area.height() <= 0)
        return;
    // The smaller ratio keeps the proportions and fits both sides: a 1000 x 400 image in a 400 x
    // 200 area gives min(0.4, 0.5) = 0.4, so 400 x 160. Small images are enlarged, as the factor
    // is not capped at 1.
    const double factor = std::min(area.width() / sourceWidth, area.height() / sourceHeight);
    const int width = static_cast<int>(factor * sourceWidth);
    const int height = static_cast<int>(factor * sourceHeight);
    // A very long image can truncate to nothing: 10000 x 10 in 400 x 200 has the factor 0.04 and a
    // height of 0.4, which becomes 0.
    if (width < 1 || height < 1)
        return;
    auto preview = std::make_unique<Gdiplus::Bitmap>(width, height, Gdiplus::PixelFormat32bppARGB);
    if (preview->GetLastStatus() != Gdiplus::Ok)
        return;
    // The source's pixels are shared, not copied, for the one scaling.
    Gdiplus::Bitmap source(m_sourceImage->GetQImage());
    {
        // The inner block ends the graphics object before the bitmap it draws on is handed to the
        // member.
        Gdiplus::Graphics graphics(preview.get());
        if (graphics.GetLastStatus() != Gdiplus::Ok)
            return;
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        if (graphics.DrawImage(&source, Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height))) != Gdiplus::Ok)
            return;
    }
    m_basePreview = std::move(preview);
}

void CImageSettingDialog::InvalidatePreview()
{
    m_adjustedPreview.reset();
    m_previewArea->update();
}

void CImageSettingDialog::DrawPreview(QPaintDevice* device)
{
    // The FLT_MAX tests also protect the casts below: converting so large a float to int is
    // undefined.
    if (m_adjustedPreview == nullptr && m_basePreview != nullptr && m_brightness != FLT_MAX && m_contrast != FLT_MAX) {
        // The adjustment works in place, so it gets a clone; on the base itself successive changes
        // would add up. If it fails nothing is stored, and the next paint tries again.
        std::unique_ptr<Gdiplus::Bitmap> adjusted(ImageTool::CloneImage(m_basePreview.get()));
        if (adjusted != nullptr && ImageTool::AdjustImageColor(adjusted.get(), static_cast<int>(m_brightness), static_cast<int>(m_contrast)))
            m_adjustedPreview = std::move(adjusted);
    }
    // With a null device the adjusted preview has still been made above; only the drawing is left
    // out.
    if (m_adjustedPreview == nullptr || device == nullptr)
        return;
    const int width = static_cast<int>(m_adjustedPreview->GetWidth());
    const int height = static_cast<int>(m_adjustedPreview->GetHeight());
    const int x = (device->width() - width) / 2;
    const int y = (device->height() - height) / 2;
    Gdiplus::Graphics graphics(device);
    graphics.DrawImage(m_adjustedPreview.get(), Gdiplus::RectF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                                                    static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)));
}

void CImageSettingDialog::MoveSlider(QSlider* slider, float value)
{
    if (value == FLT_MAX)
        return;
    // Without the blocker setValue would emit valueChanged, and OnSliderMoved would put the
    // truncated position back into the value: a typed 42.7 would turn into 42.
    const QSignalBlocker quiet(slider);
    slider->setValue(static_cast<int>(value));
}

void CImageSettingDialog::OnSliderMoved(QSlider* slider)
{
    const float position = static_cast<float>(slider->value());
    if (slider == m_brightnessSlider)
        m_brightness = position;
    else
        m_contrast = position;
    // Rewrites both edits, not just the one beside the moved slider.
    UpdateData(FALSE);
    InvalidatePreview();
}

void CImageSettingDialog::OnSpinPosition(CSpinButtonCtrl* spin, int position)
{
    const bool brightness = spin == m_brightnessSpin;
    float& value = brightness ? m_brightness : m_contrast;
    // A position equal to the value changes nothing, so the adjusted preview can stay.
    if (value == static_cast<float>(position))
        return;
    value = static_cast<float>(position);
    InvalidatePreview();
    MoveSlider(brightness ? m_brightnessSlider : m_contrastSlider, value);
}

void CImageSettingDialog::OnEditKillFocus(QLineEdit* edit)
{
    // The exchange reads both edits straight into the members, so both old values are kept for the
    // comparison and for putting back after a failed read.
    const float brightness = m_brightness;
    const float contrast = m_contrast;
    // Read without a message: a bad number is reported when the dialog is confirmed.
    const BOOL read = UpdateDialogData(this, TRUE, [this](CDataExchange* pDX) {
        pDX->m_bQuiet = TRUE;
        DoDataExchange(pDX);
    });
    if (!read) {
        m_brightness = brightness;
        m_contrast = contrast;
        return;
    }
    const bool brightnessEdit = edit == m_brightnessEdit;
    const float before = brightnessEdit ? brightness : contrast;
    const float after = brightnessEdit ? m_brightness : m_contrast;
    if (before == after && brightness == m_brightness && contrast == m_contrast)
        return;
    InvalidatePreview();
    MoveSlider(brightnessEdit ? m_brightnessSlider : m_contrastSlider, after);
}

bool CImageSettingDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and then passed on, so the edit still does its own focus
    // handling.
    if (event->type() == QEvent::FocusOut && (watched == m_brightnessEdit || watched == m_contrastEdit))
        OnEditKillFocus(static_cast<QLineEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void CImageSettingDialog::OnHelp()
{
    OpenDialogHelp(IDD);
}

void CImageSettingDialog::accept()
{
    // Reads both edits again, which also catches a number typed just before Enter, while its edit
    // still has the focus.
    if (UpdateData(TRUE))
        QDialog::accept();
}
