// Helpers of the paint-cycle tests: a window over a front-buffer image, a scripted break
// procedure and pixel queries.
#pragma once

#include "DeviceContext.h"
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"

#include <QImage>

#include <gp_Pnt2d.hxx>

#include <cmath>
#include <cstdlib>

namespace painttest {

/// A window whose device context is one over its front-buffer image.
class PaintWindow : public viewtest::FakeWindow {
public:
    PaintWindow(int width, int height)
        : FakeWindow(width, height), front(width, height, QImage::Format_ARGB32_Premultiplied), dc(&front)
    {
        front.fill(Qt::magenta);
    }
    HDC GetDC() override
    {
        ++dcs;
        return hasDC ? &dc : nullptr;
    }
    void ReleaseDC(HDC) override { ++releases; }
    void UpdateWindow() override { ++updates; }

    QImage front;
    DeviceContext dc;
    bool hasDC = true;
    int dcs = 0;
    int releases = 0;
    int updates = 0;
};

/// A break procedure whose answer and calls the test sets and reads.
struct BreakScript {
    static inline int answer = 1;
    static inline int calls = 0;
    static inline int breakAtCall = 0; // when nonzero, the answer turns 0 at that call
    static void Reset(int value)
    {
        answer = value;
        calls = 0;
        breakAtCall = 0;
    }
    static int Proc(const Draw2dView*)
    {
        ++calls;
        if (breakAtCall != 0 && calls >= breakAtCall)
            return 0;
        return answer;
    }
};

/// The pixel that a world point of the view maps to.
inline QPoint PixelOf(const Draw2dView& view, const gp_Pnt2d& world)
{
    Gdiplus::PointF p;
    view.GetGraphicManager().ConvertPointWorldToDevice(world, p);
    return QPoint(static_cast<int>(std::floor(p.X)), static_cast<int>(std::floor(p.Y)));
}

inline bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
        std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

/// Whether a pixel within `reach` of the point has the colour.
inline bool HasColorNear(const QImage& image, QPoint p, QRgb color, int reach = 1, int tolerance = 40)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int x = p.x() + dx, y = p.y() + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && Near(image.pixel(x, y), color, tolerance))
                return true;
        }
    return false;
}

constexpr QRgb kBlackPixel = 0xFF000000u;
constexpr QRgb kWhitePixel = 0xFFFFFFFFu;
constexpr QRgb kRedPixel = 0xFFFF0000u;
constexpr QRgb kYellowPixel = 0xFFFFFF00u;

} // namespace painttest
