#pragma once

#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>

class CommandManager;
class Draw2dView;

/// The mouse-driven view operations of the active drawing view, held by the command manager
/// for its whole life: realtime zoom (mode 1), zoom to a rectangle of two points (mode 2) and
/// realtime pan (mode 9); mode 0 is the rest state. It keeps at most two window points.
class ViewCommand : public CObject {
    DECLARE_DYNAMIC(ViewCommand)

public:
    explicit ViewCommand(CommandManager* manager);
    ~ViewCommand() override;
    ViewCommand(const ViewCommand&) = delete;
    ViewCommand& operator=(const ViewCommand&) = delete;

    CommandManager* GetManager() const { return m_manager; }
    int GetMode() const { return m_mode; }
    /// Empties the points and sets the mode; answers it.
    int SetMode(int mode);
    /// Empties the points and sets mode 0.
    void Reset();
    /// Appends a window point of the active drawing view and performs the step of the mode:
    /// the result of the view's move in realtime pan, else 0.
    int AddPoint(const double point[2]);
    const TColgp_SequenceOfPnt2d& GetPoints() const { return m_points; }
    /// Drops the points, the mode stays (the left button went up).
    void ClearPoints() { m_points.Clear(); }
    /// The two-point zoom's rectangle from its first corner to the cursor on the view: 0 in
    /// any other state or without a view.
    int DrawZoomRectangle(Draw2dView* view, const CPoint& cursor) const;
    /// The same on the manager's active drawing view.
    int DrawZoomRectangle(const CPoint& cursor) const;

protected:
    // The view's own operations; tests see through them what the steps ask of the view.
    virtual int ZoomRealtime(Draw2dView& view, int dx, int dy);
    virtual int ZoomWindow(Draw2dView& view, const CPoint& p1, const CPoint& p2);
    virtual int MoveView(Draw2dView& view, int dx, int dy);
    virtual int DrawRectangleMarquee(Draw2dView& view, const CPoint& p1, const CPoint& p2) const;
    /// The manager's active drawing view, or null.
    virtual Draw2dView* GetActiveView() const;

private:
    CommandManager* m_manager;
    int m_mode;
    TColgp_SequenceOfPnt2d m_points;
};
