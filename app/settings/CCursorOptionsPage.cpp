/*
 * Keeps the cursor's colour and snap box choices in plain members that stand between the option
 * store, the controls and the preview. LoadOptions touches no control, so it has to run before
 * OnInitDialog pushes the members into the window. After that a user change reads the controls
 * back and redraws, and StoreOptions copies the members alone, relying on OnControlChanged having
 * kept them current.
 */
#include "CCursorOptionsPage.h"

#include "CDataExchange.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <algorithm>

IMPLEMENT_DYNCREATE(CCursorOptionsPage, CKV2PropertyPage)

CCursorOptionsPage::CCursorOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

CCursorOptionsPage::CCursorOptionsPage(const ColorFeatureTable* colors)
    : CKV2PropertyPage(IDD, 0), m_colorTable(colors)
{
}

CCursorOptionsPage::~CCursorOptionsPage() = default;

BOOL CCursorOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* colorLabel = new QLabel(QString::fromUtf8("カーソルの色(&C):"), window);
    colorLabel->setGeometry(units.Rect(7, 10, 100, 8));
    auto* picker = PlaceOptionControl(new COptionColorComboBox(m_colorTable, window), IdCursorColor, units.Rect(7, 21, 100, 14));
    // The buddy link lets the label's mnemonic, Alt+C, move the focus to the picker.
    colorLabel->setBuddy(picker);
    auto* sizeLabel = new QLabel(QString::fromUtf8("スナップボックスの大きさ(&U):"), window);
    sizeLabel->setGeometry(units.Rect(7, 44, 110, 8));
    QSlider* slider = MakeOptionSlider(window, IdSnapBoxSize, units.Rect(7, 55, 100, 18));
    sizeLabel->setBuddy(slider);
    auto* box = PlaceOptionControl(new QCheckBox(QString::fromUtf8("スナップボックスを表示(&B)"), window), IdSnapBoxVisible,
        units.Rect(7, 82, 110, 10));
    PlaceOptionControl(new COptionPreviewButton(window), IdPreview, units.Rect(120, 10, 93, 93));

    QObject::connect(box, &QCheckBox::clicked, window, [this] { OnControlChanged(); });
    QObject::connect(picker, &CSelectColorComboBox::selEndOk, window, [this] { OnControlChanged(); });
    // Unlike clicked, valueChanged also fires when code moves the slider, so loading the controls
    // can reach OnControlChanged too.
    QObject::connect(slider, &QSlider::valueChanged, window, [this] { OnControlChanged(); });
    return TRUE;
}

BOOL CCursorOptionsPage::OnInitDialog()
{
    // The slider is filled before the check box. Without the flag, its signal would read the still
    // unfilled box back and overwrite m_snapBoxVisible before that value had been shown.
    m_loading = true;
    UpdateData(FALSE);
    m_loading = false;
    UpdatePreview();
    return TRUE;
}

void CCursorOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_ColorPicker(pDX, IdCursorColor, m_cursorColor);
    DDX_SliderPos(pDX, IdSnapBoxSize, m_snapBoxSize);
    DDX_Check(pDX, IdSnapBoxVisible, m_snapBoxVisible);
}

void CCursorOptionsPage::OnControlChanged()
{
    if (m_loading)
        return;
    UpdateData(TRUE);
    UpdatePreview();
}

void CCursorOptionsPage::UpdatePreview()
{
    auto* button = GetDlgItem<COptionPreviewButton>(IdPreview);
    if (button == nullptr)
        return;
    button->SetImage(DrawPreview(button->size(), m_paperColor, m_cursorColor, m_snapBoxSize, m_snapBoxVisible));
    button->repaint();
}

QImage CCursorOptionsPage::DrawPreview(const QSize& size, COLORREF paperColor, COLORREF cursorColor, int boxSize,
    int boxVisible)
{
    QImage image = NewPreviewImage(size, paperColor);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(OptionColor(cursorColor), 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const int cx = image.width() / 2;
    const int cy = image.height() / 2;
    const int s = boxSize;
    // The arms reach 10 pixels past the box. In a 100 by 100 image with size 20 the centre is (50,
    // 50), the box runs from 30 to 70 and the lines from 20 to 80.
    const int arm = s + 10;
    painter.drawLine(cx - arm, cy, cx + arm, cy);
    painter.drawLine(cx, cy - arm, cx, cy + arm);
    if (boxVisible) {
        // A polyline does not close itself, so the first corner is repeated as the fifth point.
        const QPoint corners[] = {{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s}, {cx - s, cy + s}, {cx - s, cy - s}};
        painter.drawPolyline(corners, 5);
    }
    return image;
}

void CCursorOptionsPage::LoadOptions(const OptionSettings& options)
{
    m_cursorColor = options.GetCursorColor();
    // A stored size outside the slider's range is pulled to its nearer end: 35 becomes 20, -3
    // becomes 0. StoreOptions later writes back the clamped size.
    m_snapBoxSize = std::clamp<int>(options.GetSnapBoxSize(), 0, 20);
    m_snapBoxVisible = options.GetSnapBoxVisible() ? 1 : 0;
    m_paperColor = options.GetPaperColor();
}

void CCursorOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetCursorColor(static_cast<int>(m_cursorColor));
    options.SetSnapBoxVisible(m_snapBoxVisible);
    options.SetSnapBoxSize(m_snapBoxSize);
}
