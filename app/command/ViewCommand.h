#pragma once

#include "Draw2dView.h"
#include "FeatureSelectTypes.h"

#include <TColgp_SequenceOfPnt2d.hxx>

/// The zoom and pan operations of the drawing views, held by the command manager: their mode
/// (0 none, 1 realtime zoom, 2 two-point zoom, 9 realtime pan) and the client points given.
/// Until the view operations are built it only keeps them.
class ViewCommand {
public:
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    void AddPoint(const double point[2]) { m_points.Append(gp_Pnt2d(point[0], point[1])); }
    const TColgp_SequenceOfPnt2d& GetPoints() const { return m_points; }
    void ClearPoints() { m_points.Clear(); }
    /// The two-point zoom's rectangle from its first corner to the cursor (client points); 0
    /// in any other state.
    int DrawZoomRectangle(Draw2dView* view, const CPoint& cursor) const
    {
        if (view == nullptr || m_mode != 2 || m_points.Length() != 1)
            return 0;
        const gp_Pnt2d& first = m_points.First();
        const CPoint corner(static_cast<int>(first.X()), static_cast<int>(first.Y()));
        return view->DrawRectangleMarquee(corner, cursor, FeatureSelectPartWhole);
    }
    /// Empties the points and ends the mode.
    void Reset()
    {
        m_points.Clear();
        m_mode = 0;
    }

private:
    int m_mode = 0;
    TColgp_SequenceOfPnt2d m_points;
};
