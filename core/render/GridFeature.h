// The grid engine of one drawing view: draws the active drawing's grid and snaps to it.
#pragma once

#include "GridSetting.h"
#include "Mfc.h"

#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <cstdint>
#include <functional>

class Draw2dView;

/// Draws the grid of a view's active drawing, defined in that drawing's own coordinates, as
/// lines or dots through the view's graphic manager, and finds the grid point nearest a
/// pointer. The lattice points are O + i·sx·d1 + j·sy·d2 for all integers i and j; the first
/// family of lines runs along d1 (j fixed), the second along d2 (i fixed).
///
/// An update asks the view's break procedure before every 26th line or point. The sliced form
/// of Update can also end at such a test when the caller's slice is over, and goes on from
/// there at its next call.
class GridFeature : public CObject {
    DECLARE_DYNAMIC(GridFeature)
public:
    /// Results of Update.
    enum UpdateResult : int {
        UpdateFailed = 0,   // a lattice that cannot be placed (indices out of range)
        UpdateDone = 1,     // drawn, or nothing to draw
        UpdateBroken = -1,  // the break procedure stopped it
        UpdateSliceEnd = 2, // the slice was over: the next sliced call goes on
    };

    GridFeature();
    GridFeature(const GridFeature& other);
    ~GridFeature() override;
    GridFeature& operator=(const GridFeature& other);

    /// Draws the grid of the view's active drawing into the view's open drawing pass, from
    /// the start to the end (a pending slice is dropped).
    int Update(Draw2dView* view, const GridSetting* setting);
    /// The same in slices: at each break test that the break procedure lets pass, a true
    /// answer of sliceOver ends the slice with UpdateSliceEnd. The next call with a pending
    /// slice goes on where it stopped, keeping the setting taken at the start, unless the
    /// view's world space or device size has changed since (then it starts again).
    int Update(Draw2dView* view, const GridSetting* setting, const std::function<bool()>& sliceOver);
    /// Nonzero while a sliced update waits to go on.
    int IsUpdatePending() const { return m_walk.pending ? 1 : 0; }
    /// Drops a pending slice: the next update starts from the beginning.
    void CancelUpdate() { m_walk = Walk(); }

    /// The grid point nearest a world point, in world units: 1 with the point in result, else
    /// 0 with result set to the point. The aperture is half the side of the snap box; unless
    /// anyDistance is nonzero the grid point must lie in that box. Uses the state of the last
    /// update.
    int Hit(const Draw2dView* view, const gp_Pnt2d& point, gp_Pnt2d& result, double aperture,
        int anyDistance) const;
    /// Nonzero once an update found the grid switched on.
    int IsShow() const { return m_show ? 1 : 0; }

private:
    // Where a walk stands: the family (lines: 0 first, 1 second; points: 0) and the indices.
    struct Walk {
        bool pending = false;    // a slice ended: the next sliced update goes on
        bool positioned = false; // family and indices hold where to go on
        bool tested = false;     // the item there has passed its break test
        int family = 0;
        int64_t outer = 0; // line index, or the point's i
        int64_t inner = 0; // the point's j
        int counter = 0;   // break-test counter
        gp_Pnt2d worldMin; // the view's world space and device size when it began
        gp_Pnt2d worldMax;
        int deviceWidth = 0;
        int deviceHeight = 0;
    };
    enum class Step {
        Go,
        Broken,
        SliceEnd
    };

    void SetGridSetting(const GridSetting* setting);
    /// FALSE when the two families are parallel or an angle is a right angle.
    int CheckSetAngles() const;
    /// The nearest grid point of a local point, with its indices; 0 when there is none.
    int Hit(const double& x, const double& y, double& gx, double& gy, int64_t& i, int64_t& j) const;
    int IsSnapBoxInGridRect(const Draw2dView* view, const gp_Pnt2d& point, double aperture) const;
    static int IsInSnapBox(const gp_Pnt2d& point, double aperture, const gp_Pnt2d& test);
    /// The break test before each line or point.
    Step ChkContinue(int& counter, const Draw2dView* view, const std::function<bool()>* sliceOver);

    /// Ends a walk at a break test: broken off, or paused there with its place kept.
    int StopWalk(Step step, int family, int64_t outer, int64_t inner);
    int Run(Draw2dView* view, const GridSetting* setting, const std::function<bool()>* sliceOver);
    int Start(Draw2dView* view, const GridSetting* setting, bool& draw);
    int DrawLineGrid(Draw2dView* view, const std::function<bool()>* sliceOver);
    void DrawLineGridLine(Draw2dView* view, int family, int64_t k) const;
    int DrawPointGrid(Draw2dView* view, const std::function<bool()>* sliceOver);
    void DrawPointGridMark(Draw2dView* view, int64_t i, int64_t j) const;

    // The lattice coordinates (u, v) of a local point: point = O + u·sx·d1 + v·sy·d2.
    void LatticeCoordinates(double x, double y, double& u, double& v) const;
    gp_Pnt2d LatticePoint(int64_t i, int64_t j) const;
    // The range of lattice coordinates over the corners of the walked rectangle; false when
    // an index would leave the range a double places exactly.
    bool LatticeRange(int64_t& iMin, int64_t& iMax, int64_t& jMin, int64_t& jMax) const;
    // The range of j for which P(i, j) lies in the walked rectangle; false when none.
    bool ColumnRange(int64_t i, int64_t& jMin, int64_t& jMax) const;
    bool InGridRect(const gp_Pnt2d& local) const;

    GridDrawType m_type;
    gp_Pnt2d m_origin;
    double m_stepX;
    double m_stepY;
    double m_angle1; // radians
    double m_angle2;
    COLORREF m_color1;
    float m_transparency1;
    short m_nGridCount;
    COLORREF m_color2;
    float m_transparency2;
    bool m_allWindow;
    gp_Pnt2d m_gridMin; // the grid rectangle, local
    gp_Pnt2d m_gridMax;
    // What the walks cover: outside whole-window mode only the part of the rectangle near the
    // visible area, so that a huge rectangle costs no more than the window.
    gp_Pnt2d m_walkMin;
    gp_Pnt2d m_walkMax;
    bool m_minor;
    bool m_show;
    bool m_tooDense; // the last update found a step of at most one pixel
    gp_Vec2d m_d1;
    gp_Vec2d m_d2;
    Walk m_walk;
    int64_t m_rangeMin[2]; // the index ranges of a line walk, per family
    int64_t m_rangeMax[2];
};
