/*
 * Edits how snap marks and snap tooltips look and paints a sample picture of the result.
 * LoadOptions fills the members and OnInitDialog sends them to the controls; after that each
 * control change reads all controls back and redraws the preview from the members. The m_loading
 * flag holds these handlers off while the controls are being filled. Paper colour, cursor colour
 * and snap box are loaded for the picture alone, and StoreOptions does not write them.
 */
#include "CSnapAppearanceOptionsPage.h"

#include "CDataExchange.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolTip>

#include <algorithm>

IMPLEMENT_DYNCREATE(CSnapAppearanceOptionsPage, CKV2PropertyPage)

CSnapAppearanceOptionsPage::CSnapAppearanceOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

// BuildPage hands the table to the colour picker, so it must still exist when the page is built.
CSnapAppearanceOptionsPage::CSnapAppearanceOptionsPage(const ColorFeatureTable* colors)
    : CKV2PropertyPage(IDD, 0), m_colorTable(colors)
{
}

CSnapAppearanceOptionsPage::~CSnapAppearanceOptionsPage() = default;

BOOL CSnapAppearanceOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* marker = PlaceOptionControl(new QCheckBox(QString::fromUtf8("スナップマークを表示(&R)"), window), IdMarkerVisible,
        units.Rect(7, 7, 150, 10));
    auto* colorLabel = new QLabel(QString::fromUtf8("色(&D):"), window);
    colorLabel->setGeometry(units.Rect(17, 24, 36, 8));
    auto* picker = PlaceOptionControl(new COptionColorComboBox(m_colorTable, window), IdMarkerColor, units.Rect(56, 21, 100, 14));
    colorLabel->setBuddy(picker);
    auto* sizeLabel = new QLabel(QString::fromUtf8("大きさ(&V):"), window);
    sizeLabel->setGeometry(units.Rect(17, 43, 36, 8));
    QSlider* slider = MakeOptionSlider(window, IdMarkerSize, units.Rect(56, 40, 100, 18));
    sizeLabel->setBuddy(slider);
    auto* tip = PlaceOptionControl(new QCheckBox(QString::fromUtf8("スナップのツールチップを表示(&T)"), window), IdToolTipVisible,
        units.Rect(7, 64, 150, 10));
    PlaceOptionControl(new COptionPreviewButton(window), IdPreview, units.Rect(7, 80, 206, 64));

    // This box has its own handler because it also enables or disables the colour and size
    // controls.
    QObject::connect(marker, &QCheckBox::clicked, window, [this] { OnMarkerVisibleClicked(); });
    QObject::connect(tip, &QCheckBox::clicked, window, [this] { OnControlChanged(); });
    QObject::connect(picker, &CSelectColorComboBox::selEndOk, window, [this] { OnControlChanged(); });
    // Unlike clicked, valueChanged is also sent when code moves the slider, which is what makes
    // m_loading necessary.
    QObject::connect(slider, &QSlider::valueChanged, window, [this] { OnControlChanged(); });
    return TRUE;
}

BOOL CSnapAppearanceOptionsPage::OnInitDialog()
{
    // Filling the slider can call OnControlChanged before the tooltip box has been filled. Without
    // the flag, UpdateData(TRUE) would then read that box too early and overwrite m_toolTipVisible
    // with its old state.
    m_loading = true;
    UpdateData(FALSE);
    m_loading = false;
    EnableMarkerControls();
    UpdatePreview();
    return TRUE;
}

void CSnapAppearanceOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdMarkerVisible, m_markerVisible);
    DDX_ColorPicker(pDX, IdMarkerColor, m_markerColor);
    DDX_SliderPos(pDX, IdMarkerSize, m_markerSize);
    DDX_Check(pDX, IdToolTipVisible, m_toolTipVisible);
}

void CSnapAppearanceOptionsPage::EnableMarkerControls()
{
    const bool shown = m_markerVisible != 0;
    if (QWidget* picker = GetDlgItem(IdMarkerColor))
        picker->setEnabled(shown);
    if (QWidget* slider = GetDlgItem(IdMarkerSize))
        slider->setEnabled(shown);
}

void CSnapAppearanceOptionsPage::OnMarkerVisibleClicked()
{
    if (m_loading)
        return;
    // The read comes first, as both calls after it work from the members.
    UpdateData(TRUE);
    EnableMarkerControls();
    UpdatePreview();
}

void CSnapAppearanceOptionsPage::OnControlChanged()
{
    if (m_loading)
        return;
    UpdateData(TRUE);
    UpdatePreview();
}

// Gathers all that DrawPreview needs, so the drawing depends on this snapshot and the size and not
// on the page's controls.
CSnapAppearanceOptionsPage::PreviewValues CSnapAppearanceOptionsPage::GetPreviewValues() const
{
    PreviewValues values;
    values.paperColor = m_paperColor;
    values.cursorColor = m_cursorColor;
    values.boxSize = m_snapBoxSize;
    values.boxVisible = m_snapBoxVisible;
    values.markerVisible = m_markerVisible;
    values.markerColor = m_markerColor;
    values.markerSize = m_markerSize;
    values.toolTipVisible = m_toolTipVisible;
    return values;
}

void CSnapAppearanceOptionsPage::UpdatePreview()
{
    auto* button = GetDlgItem<COptionPreviewButton>(IdPreview);
    // There is nothing to draw on until BuildPage has made the button.
    if (button == nullptr)
        return;
    button->SetImage(DrawPreview(button->size(), GetPreviewValues()));
    button->repaint();
}

QString CSnapAppearanceOptionsPage::GetTipText()
{
    return QString::fromUtf8("端点");
}

QPointF CSnapAppearanceOptionsPage::GetCursorPoint(const QSize& size)
{
    const double w = size.width();
    const double h = size.height();
    // On the line from (0, H) to (W - 20, 20); a picture too narrow for it keeps the bottom.
    const double run = w - 20.0;
    // In a picture 220 wide and 120 high, run is 200 and y is 120 - 100 / 200 * 35 = 102.5. At a
    // width of exactly 20 the division would be by zero, so y is the height.
    const double y = run != 0.0 ? h + (20.0 - h) / run * 35.0 : h;
    return QPointF(35.0, y);
}

QRectF CSnapAppearanceOptionsPage::GetTipRect(const QPointF& cursor, int boxSize)
{
    const QFontMetricsF metrics(QApplication::font("QStatusBar"));
    const QSizeF text(metrics.horizontalAdvance(GetTipText()), metrics.height());
    return QRectF(QPointF(cursor.x() + boxSize + 2, cursor.y() - boxSize - text.height() - 2), text);
}

QImage CSnapAppearanceOptionsPage::DrawPreview(const QSize& size, const PreviewValues& values)
{
    QImage image = NewPreviewImage(size, values.paperColor);
    const double w = image.width();
    const double h = image.height();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    const QPointF end(w - 20.0, 20.0);
    painter.drawLine(QPointF(0.0, h), end);
    // Smoothing serves the slanted line only; the level and upright strokes that follow stay sharp
    // without it.
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QPointF c = GetCursorPoint(image.size());
    const double s = values.boxSize;
    QPen cursorPen(OptionColor(values.cursorColor), 1);
    cursorPen.setCosmetic(true);
    painter.setPen(cursorPen);
    // The four arms begin at the edge of the box and reach 10 outwards, leaving the middle open.
    // With the cursor at x = 35 and box size 5, the left arm runs from 20 to 30. At size 0 the
    // arms meet in the cursor point.
    painter.drawLine(QPointF(c.x() - s - 10, c.y()), QPointF(c.x() - s, c.y()));
    painter.drawLine(QPointF(c.x() + s, c.y()), QPointF(c.x() + s + 10, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - s - 10), QPointF(c.x(), c.y() - s));
    painter.drawLine(QPointF(c.x(), c.y() + s), QPointF(c.x(), c.y() + s + 10));
    if (values.boxVisible) {
        // A polyline does not close itself, so the first corner is repeated as the fifth point.
        const QPointF corners[] = {{c.x() - s, c.y() - s}, {c.x() + s, c.y() - s}, {c.x() + s, c.y() + s},
            {c.x() - s, c.y() + s}, {c.x() - s, c.y() - s}};
        painter.drawPolyline(corners, 5);
    }

    if (values.markerVisible) {
        const double m = values.markerSize;
        painter.setPen(QPen(OptionColor(values.markerColor), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The mark sits on the end of the line and not on the cursor. The size is half the side: 6
        // gives a square 12 wide.
        painter.drawRect(QRectF(end.x() - m, end.y() - m, 2 * m, 2 * m));
    }

    if (values.toolTipVisible) {
        // The tip is painted last so that it covers whatever lies beneath it.
        const QRectF tip = GetTipRect(c, values.boxSize);
        const QPalette palette = QToolTip::palette();
        painter.fillRect(tip, palette.color(QPalette::ToolTipBase));
        QPen frame(Qt::black, 1);
        frame.setCosmetic(true);
        painter.setPen(frame);
        painter.drawRect(tip);
        painter.setFont(QApplication::font("QStatusBar"));
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.drawText(tip, Qt::AlignCenter, GetTipText());
    }
    return image;
}

void CSnapAppearanceOptionsPage::LoadOptions(const OptionSettings& options)
{
    m_markerVisible = options.GetSnapMarkerVisible() ? 1 : 0;
    m_markerColor = options.GetSnapMarkerColor();
    // Sizes are held within 0 to 20. A stored 35 becomes 20, and StoreOptions then writes 20 back
    // even if the user changed nothing.
    m_markerSize = std::clamp<int>(options.GetSnapMarkerSize(), 0, 20);
    m_toolTipVisible = options.GetSnapToolTipVisible() ? 1 : 0;
    m_paperColor = options.GetPaperColor();
    m_cursorColor = options.GetCursorColor();
    m_snapBoxSize = std::clamp<int>(options.GetSnapBoxSize(), 0, 20);
    m_snapBoxVisible = options.GetSnapBoxVisible() ? 1 : 0;
}

// Needs no read of the controls beforehand, since each of the four controls updates the members
// when it changes.
void CSnapAppearanceOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetSnapMarkerVisible(m_markerVisible);
    options.SetSnapMarkerColor(static_cast<int>(m_markerColor));
    options.SetSnapMarkerSize(m_markerSize);
    options.SetSnapToolTipVisible(m_toolTipVisible);
}
