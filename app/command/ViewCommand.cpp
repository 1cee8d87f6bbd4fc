/*
 * Turns window points, given one at a time, into zoom and pan calls on the active view. SetMode
 * starts a mode with an empty point list, and AddPoint acts as soon as two points are there; the
 * mode then decides which of them stays for the next call. The two-point zoom ends itself, while
 * the real-time modes run until SetMode or Reset. DrawZoomRectangle serves the time between the
 * two zoom points.
 */
#include "ViewCommand.h"

#include "CommandManager.h"
#include "Draw2dView.h"
#include "FeatureSelectTypes.h"

#include <gp_Pnt2d.hxx>

IMPLEMENT_DYNAMIC(ViewCommand, CObject)

namespace {

enum : int {
    ModeNone = 0,
    ModeRealtimeZoom = 1,
    ModeTwoPointZoom = 2,
    ModeRealtimePan = 9,
};

// Window points are doubles; the view takes whole pixels, cut toward zero.
CPoint ToPixels(const gp_Pnt2d& point)
{
    return CPoint(static_cast<int>(point.X()), static_cast<int>(point.Y()));
}

} // namespace

ViewCommand::ViewCommand(CommandManager* manager)
    : m_manager(manager), m_mode(ModeNone)
{
}

ViewCommand::~ViewCommand()
{
    m_points.Clear();
}

// Any number is accepted and returned; one that AddPoint does not know makes it drop its points at
// the second one.
int ViewCommand::SetMode(int mode)
{
    m_points.Clear();
    m_mode = mode;
    return m_mode;
}

void ViewCommand::Reset()
{
    m_points.Clear();
    m_mode = ModeNone;
}

int ViewCommand::AddPoint(const double point[2])
{
    if (m_mode == ModeNone)
        return 0;
    m_points.Append(gp_Pnt2d(point[0], point[1]));
    if (m_points.Length() < 2)
        return 0;
    // Only the first two count; a third never stays.
    while (m_points.Length() > 2)
        m_points.Remove(2);
    const gp_Pnt2d p1 = m_points.Value(1);
    const gp_Pnt2d p2 = m_points.Value(2);
    const int dx = static_cast<int>(p2.X() - p1.X());
    // The y difference is reversed, so moving up in the window is positive: from (100, 200) to
    // (110, 180) gives dx 10 and dy 20.
    const int dy = static_cast<int>(p1.Y() - p2.Y());
    Draw2dView* view = GetActiveView();
    switch (m_mode) {
    case ModeRealtimeZoom:
        if (view != nullptr)
            ZoomRealtime(*view, dx, dy);
        // Each movement counts from the last cursor position, whatever the zoom answered.
        m_points.Remove(1);
        return 0;
    case ModeTwoPointZoom:
        if (view != nullptr)
            ZoomWindow(*view, ToPixels(p1), ToPixels(p2));
        // The mode ends even when there was no view to zoom, so another zoom needs a new SetMode.
        Reset();
        return 0;
    case ModeRealtimePan: {
        int moved = 0;
        // Differences are cut to whole pixels: 0.6 to the right gives dx 0 and keeps the first
        // point, and a next point 1.2 from it gives dx 1.
        if ((dx != 0 || dy != 0) && view != nullptr)
            moved = MoveView(*view, dx, dy);
        if (moved) {
            // The second point becomes the new start. This is the one path on which AddPoint
            // answers non-zero.
            m_points.Remove(1);
            return moved;
        }
        // Small movements add up from the first point until they move the view.
        m_points.Remove(2);
        return 0;
    }
    default:
        m_points.Clear();
        return 0;
    }
}

int ViewCommand::DrawZoomRectangle(Draw2dView* view, const CPoint& cursor) const
{
    // Exactly one point means that the first corner is set and the second is still open; the
    // cursor stands in for it.
    if (view == nullptr || m_mode != ModeTwoPointZoom || m_points.Length() != 1)
        return 0;
    return DrawRectangleMarquee(*view, ToPixels(m_points.First()), cursor);
}

int ViewCommand::DrawZoomRectangle(const CPoint& cursor) const
{
    return DrawZoomRectangle(GetActiveView(), cursor);
}

int ViewCommand::ZoomRealtime(Draw2dView& view, int dx, int dy)
{
    return view.ZoomRealtime(dx, dy);
}

int ViewCommand::ZoomWindow(Draw2dView& view, const CPoint& p1, const CPoint& p2)
{
    return view.ZoomWindow(p1, p2);
}

int ViewCommand::MoveView(Draw2dView& view, int dx, int dy)
{
    return view.MoveView(dx, dy);
}

int ViewCommand::DrawRectangleMarquee(Draw2dView& view, const CPoint& p1, const CPoint& p2) const
{
    return view.DrawRectangleMarquee(p1, p2, FeatureSelectPartWhole);
}

Draw2dView* ViewCommand::GetActiveView() const
{
    // A missing manager counts as having no view, which the callers test for before using the
    // result.
    return m_manager ? m_manager->GetDraw2dView() : nullptr;
}
