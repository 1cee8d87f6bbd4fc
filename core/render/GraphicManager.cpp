/*
 * Keeps the world rectangle, the device size and the ratios between them in step, and converts
 * points and lengths with them. The device size has to be set first, because SetWorldSpace fits
 * its box to the device's aspect ratio and fails without one. SetScale only works out a box and
 * hands it to SetWorldSpace, which alone stores a new scale. The conversions read the stored
 * ratios and change nothing.
 */
#include "GraphicManager.h"

#include "Graphics.h"
#include "Tolerance.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(GraphicManager, CObject)

namespace {

// World extents and the ratios between the spaces stay strictly between these.
constexpr double kSpaceMin = POINT_TOLERANCE;
constexpr double kSpaceMax = MAX_LENGTH;
constexpr double kMillimetresPerInch = 25.4;
// The resolution assumed without a screen to ask.
constexpr double kDefaultDotsPerInch = 96.0;

// Both comparisons are false for NaN, so a NaN is refused along with values at or beyond the
// limits.
bool InSpaceRange(double v)
{
    return v > kSpaceMin && v < kSpaceMax;
}
bool InRatioRange(double v)
{
    return v > kSpaceMin && v < MAX_SCALE;
}

// The primary screen's resolution when a GUI application runs, else the default.
void GetScreenResolution(double& dpiX, double& dpiY)
{
    dpiX = kDefaultDotsPerInch;
    dpiY = kDefaultDotsPerInch;
    // With no application object, or one without a GUI, there is no screen to query and both axes
    // keep the default.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Each axis is checked separately, so one unusable value does not discard the other.
    if (screen->logicalDotsPerInchX() > 0.0)
        dpiX = screen->logicalDotsPerInchX();
    if (screen->logicalDotsPerInchY() > 0.0)
        dpiY = screen->logicalDotsPerInchY();
}

} // namespace

// The sizes and ratios start at 0, so HasDrawableSpaces is false until a device size and then a
// world space have been accepted.
GraphicManager::GraphicManager()
    : m_graphics(nullptr),
      m_ownsGraphics(0),
      m_offscreenPass(false),
      m_pen(std::make_unique<Gdiplus::Pen>(Gdiplus::Color(0, 0, 0), 0.0f)),
      m_penPixelWidth(0.0f),
      m_solidBrush(std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(0, 0, 0))),
      m_selectionColor(0),
      m_clipRegion(std::make_unique<Gdiplus::Region>()),
      m_baseLineWidth(0.0),
      m_lineWidthDisplayMode(LineWidthDisplayWorld),
      m_linePitchDisplayMode(LinePitchDisplayWorld),
      m_linePitchProportionalMode(LinePitchProportionalWidth),
      m_lineSmoothingMode(LineSmoothingAntiAlias),
      m_textRenderingHintMode(TextRenderingHintAntiAliased),
      m_lineCapMode(LineCapModeRound),
      m_lineJoinMode(LineJoinModeRound),
      m_lineScale(1.0),
      m_convertColorMode(1),
      m_clipAddMode(0),
      m_imageAbortProc(nullptr),
      m_imageAbortContext(nullptr),
      m_deviceWidth(0),
      m_deviceHeight(0),
      m_deviceWidthMM(0.0),
      m_deviceHeightMM(0.0),
      m_worldMin(0.0, 0.0),
      m_worldMax(0.0, 0.0),
      m_scale(0.0),
      m_ratioPageToDevice(0.0),
      m_ratioWorldToDevice(0.0)
{
    // A newly constructed GDI+ region is infinite; without this the redraw clip would start by
    // covering everything.
    m_clipRegion->MakeEmpty();
    // The caps and join match the round modes stored above, so the pen and the mode fields agree
    // from the start.
    m_pen->SetLineCap(Gdiplus::LineCapRound, Gdiplus::LineCapRound, Gdiplus::DashCapRound);
    m_pen->SetLineJoin(Gdiplus::LineJoinRound);
}

GraphicManager::~GraphicManager()
{
    // The graphics may paint into the offscreen picture: it goes first.
    if (m_ownsGraphics)
        delete m_graphics;
}

int GraphicManager::SetDeviceSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    // An unchanged size returns before the pictures are dropped, so repeated calls with the same
    // size keep them.
    if (width == m_deviceWidth && height == m_deviceHeight)
        return TRUE;

    double dpiX = 0.0;
    double dpiY = 0.0;
    GetScreenResolution(dpiX, dpiY);
    const double pixelsPerMMX = dpiX / kMillimetresPerInch;
    const double pixelsPerMMY = dpiY / kMillimetresPerInch;
    m_deviceWidthMM = width / pixelsPerMMX;
    m_deviceHeightMM = height / pixelsPerMMY;
    m_ratioPageToDevice = pixelsPerMMX;
    m_deviceWidth = width;
    m_deviceHeight = height;
    // Skipped while no world space is set, which also avoids dividing by 0. At 2 pixels per unit,
    // widening from 800 to 1000 pixels moves the right edge from 400 to 500 units past the left
    // one.
    if (m_ratioWorldToDevice > kSpaceMin) {
        m_worldMax.SetX(m_worldMin.X() + width / m_ratioWorldToDevice);
        m_worldMin.SetY(m_worldMax.Y() - height / m_ratioWorldToDevice);
    }
    // Both pictures were made for the old size and cannot serve the new one.
    ClearOffscreenBitmap();
    ClearCachedBitmap();
    return TRUE;
}

bool GraphicManager::HasDrawableSpaces() const
{
    return InRatioRange(m_scale) && InRatioRange(m_ratioPageToDevice) && InRatioRange(m_ratioWorldToDevice);
}

void GraphicManager::GetDeviceSize(int& width, int& height) const
{
    width = m_deviceWidth;
    height = m_deviceHeight;
}

int GraphicManager::CorrectWorldSpace(double& width, double& height) const
{
    if ((width < kSpaceMin && height < kSpaceMin) || m_deviceWidth <= 0 || m_deviceHeight <= 0)
        return FALSE;
    const double deviceAspect = static_cast<double>(m_deviceWidth) / m_deviceHeight;
    // On an 800 x 600 device a 100 x 100 box becomes 133.3 x 100, and a 200 x 100 box becomes 200
    // x 150. Only one side ever grows, so the whole box stays visible. Testing the height first
    // keeps a flat box from dividing by 0.
    if (height >= kSpaceMin && deviceAspect > width / height)
        width = height * deviceAspect;
    else
        height = width * m_deviceHeight / m_deviceWidth;
    return TRUE;
}

int GraphicManager::SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    // Written as a negated comparison so that NaN coordinates are refused too.
    if (!(p1.Distance(p2) > POINT_TOLERANCE))
        return FALSE;
    const double xmin = std::min(p1.X(), p2.X());
    const double xmax = std::max(p1.X(), p2.X());
    const double ymin = std::min(p1.Y(), p2.Y());
    const double ymax = std::max(p1.Y(), p2.Y());
    double width = xmax - xmin;
    double height = ymax - ymin;
    // One flat side is accepted, since CorrectWorldSpace grows it; only a box flat both ways
    // fails.
    if (width <= kSpaceMin && height <= kSpaceMin)
        return FALSE;
    if (!CorrectWorldSpace(width, height))
        return FALSE;
    if (!InSpaceRange(width) || !InSpaceRange(height))
        return FALSE;

    const double cx = (xmin + xmax) / 2.0;
    const double cy = (ymin + ymax) / 2.0;
    const gp_Pnt2d newMin(cx - width / 2.0, cy - height / 2.0);
    const gp_Pnt2d newMax(cx + width / 2.0, cy + height / 2.0);
    if (newMin.Distance(m_worldMin) <= POINT_TOLERANCE && newMax.Distance(m_worldMax) <= POINT_TOLERANCE)
        return TRUE;

    // A device of 960 pixels at 96 dpi is 254 mm wide; showing 100 units gives 9.6 pixels and 2.54
    // mm per unit.
    const double ratioWorldToDevice = m_deviceWidth / width;
    const double scale = m_deviceWidthMM / width;
    if (!InRatioRange(ratioWorldToDevice) || !InRatioRange(scale))
        return FALSE;
    // A box of acceptable size can still lie too far from the origin, so its corners are checked
    // as well.
    for (double v : {newMin.X(), newMin.Y(), newMax.X(), newMax.Y()})
        if (!(std::fabs(v) < kSpaceMax))
            return FALSE;

    // Assigned only after every check has passed, so a refused call leaves the rectangle and both
    // ratios consistent.
    m_worldMin = newMin;
    m_worldMax = newMax;
    m_ratioWorldToDevice = ratioWorldToDevice;
    m_scale = scale;
    return TRUE;
}

void GraphicManager::GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const
{
    min = m_worldMin;
    max = m_worldMax;
}

int GraphicManager::SetScale(double scale)
{
    if (!(scale >= kSpaceMin) || m_deviceWidthMM < kSpaceMin || m_deviceHeightMM < kSpaceMin)
        return FALSE;
    const double cx = (m_worldMin.X() + m_worldMax.X()) / 2.0;
    const double cy = (m_worldMin.Y() + m_worldMax.Y()) / 2.0;
    // For 254 mm at scale 2 the half width is 63.5 units; SetWorldSpace then derives 254 / 127 = 2
    // again.
    const double halfWidth = m_deviceWidthMM / 2.0 / scale;
    const double halfHeight = m_deviceHeightMM / 2.0 / scale;
    return SetWorldSpace(gp_Pnt2d(cx - halfWidth, cy - halfHeight), gp_Pnt2d(cx + halfWidth, cy + halfHeight));
}

void GraphicManager::ConvertPointWorldToDevice(const gp_Pnt2d& world, Gdiplus::PointF& device) const
{
    // The origin is subtracted in double before narrowing to float; near 1e9 a float steps by 64,
    // which would lose the detail of a distant drawing.
    device.X = static_cast<Gdiplus::REAL>((world.X() - m_worldMin.X()) * m_ratioWorldToDevice);
    // Flips the axis: with 600 rows, 2 pixels per unit and a lower edge at 0, world y 100 lands on
    // row 400.
    device.Y = static_cast<Gdiplus::REAL>(m_deviceHeight - (world.Y() - m_worldMin.Y()) * m_ratioWorldToDevice);
}

void GraphicManager::ConvertPointDeviceToWorld(const Gdiplus::PointF& device, gp_Pnt2d& world) const
{
    if (m_ratioWorldToDevice < kSpaceMin)
        return;
    // The inverse of ConvertPointWorldToDevice, including the flip of y.
    world.SetCoord(m_worldMin.X() + device.X / m_ratioWorldToDevice,
        m_worldMin.Y() + (m_deviceHeight - device.Y) / m_ratioWorldToDevice);
}

float GraphicManager::ConvertLengthWorldToDevice(double length) const
{
    return static_cast<float>(length * m_ratioWorldToDevice);
}

double GraphicManager::ConvertLengthDeviceToWorld(int length) const
{
    if (m_ratioWorldToDevice == 0.0)
        return length;
    return length / m_ratioWorldToDevice;
}

double GraphicManager::ConvertLengthPageToWorld(double length) const
{
    if (m_scale == 0.0)
        return length;
    return length / m_scale;
}

float GraphicManager::ConvertLengthPageToDevice(double length) const
{
    return static_cast<float>(length * m_ratioPageToDevice);
}
