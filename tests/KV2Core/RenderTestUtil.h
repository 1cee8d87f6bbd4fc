#pragma once

// Helpers of the rendering tests: a graphic manager drawing into an image through a device
// context, with the protected pen members opened up, and pixel queries.

#include "DeviceContext.h"
#include "GraphicManager.h"

#include <QImage>

#include <gp_Pnt2d.hxx>

#include <cmath>

namespace rendertest {

class TestGraphicManager : public GraphicManager {
public:
    using GraphicManager::AddPath;
    using GraphicManager::CreateFontFamily;
    using GraphicManager::CreateHatchBrush;
    using GraphicManager::CreateHatchRegion;
    using GraphicManager::CreatePath;
    using GraphicManager::CreateRegion;
    using GraphicManager::DrawLinePatternHatchGraphicData;
    using GraphicManager::DrawShapePatternHatchGraphicData;
    using GraphicManager::GetPenPixelWidth;
    using GraphicManager::GetTextLayoutBounds;
    using GraphicManager::SetPen;
    using GraphicManager::SetSolidBrush;
};

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr COLORREF kRed = 0x0000FF;

/// A white image of w × h pixels showing the world from (0, 0) at ppu pixels per unit, with a
/// device context over it and smoothing off.
class RenderTarget {
public:
    RenderTarget(int w, int h, double ppu = 10.0)
        : image(w, h, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
        gm.SetDeviceSize(w, h);
        gm.SetWorldSpace(gp_Pnt2d(0.0, 0.0), gp_Pnt2d(w / ppu, h / ppu));
        gm.SetLineSmoothingMode(0);
    }

    bool Begin() { return gm.BeginDraw(&dc) != 0; }
    void End() { gm.EndDraw(); }

    /// The pixel whose centre a world point maps to.
    QPoint Pixel(const gp_Pnt2d& world) const
    {
        Gdiplus::PointF p;
        gm.ConvertPointWorldToDevice(world, p);
        return QPoint(static_cast<int>(std::lround(p.X)), static_cast<int>(std::lround(p.Y)));
    }
    bool Lit(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) != kWhite;
    }
    bool Lit(const QPoint& p) const { return Lit(p.x(), p.y()); }
    int CountLit() const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Lit(x, y);
        return n;
    }
    /// The bounds of the painted pixels (empty when none).
    QRect LitBounds() const
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Lit(x, y))
                    r = r.united(QRect(x, y, 1, 1));
        return r;
    }

    QImage image;
    DeviceContext dc;
    TestGraphicManager gm;
};

} // namespace rendertest
