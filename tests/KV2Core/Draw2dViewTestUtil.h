// Helpers of the view tests: a window that counts its invalidations, and a view showing a
// world box on a device of a given size.
#pragma once

#include "Draw2dView.h"
#include "Draw2dViewWindow.h"

#include <gtest/gtest.h>

#include <gp_Pnt2d.hxx>

namespace viewtest {

// A window of a given client size; its document is a stand-in address, never used.
class FakeWindow : public Draw2dViewWindow {
public:
    FakeWindow(int width, int height)
        : m_width(width), m_height(height) { }
    CDocument* GetDocument() const override { return reinterpret_cast<CDocument*>(const_cast<int*>(&m_width)); }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = m_width;
        rect.bottom = m_height;
    }
    void Invalidate() override { ++invalidations; }

    int invalidations = 0;

private:
    int m_width;
    int m_height;
};

inline void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}

// A view over a device of the size showing the world box.
inline void ShowWorld(Draw2dView& view, int width, int height, gp_Pnt2d min, gp_Pnt2d max)
{
    ASSERT_EQ(view.GetGraphicManager().SetDeviceSize(width, height), TRUE);
    view.SetWorldSpace(min, max);
}

} // namespace viewtest
