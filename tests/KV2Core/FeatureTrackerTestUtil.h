// Helpers of the tracker tests: a window with capture, cursor and pointer, a tracker with
// handles the test places or that follow a line's ends, a key-state hook and a small driver that
// feeds a tracker as the command framework does.
#pragma once

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewPaintTestUtil.h"
#include "FeatureTrackerBase.h"
#include "KeyState.h"
#include "Line2dFeature.h"

#include <gp_Pnt2d.hxx>

#include <optional>
#include <vector>

namespace trackertest {

/// A paint window that also keeps the capture, the cursor and the pointer position.
class TrackWindow : public painttest::PaintWindow {
public:
    using PaintWindow::PaintWindow;
    void SetCapture() override
    {
        captured = true;
        ++captures;
    }
    void ReleaseCapture() override
    {
        captured = false;
        ++captureReleases;
    }
    int HasCapture() const override { return captured ? 1 : 0; }
    void SetCursor(HICON c) override { cursor = c; }
    int GetCursorClientPos(POINT& p) const override
    {
        p = pointer;
        return 1;
    }

    bool captured = false;
    int captures = 0;
    int captureReleases = 0;
    HICON cursor = nullptr;
    POINT pointer;
};

/// Ctrl and Shift as the test sets them, for as long as it lives.
class Keys {
public:
    Keys() { m_previous = SetAsyncKeyStateHook(&Keys::Hook); }
    ~Keys()
    {
        SetAsyncKeyStateHook(m_previous);
        ctrl = false;
        shift = false;
    }
    static inline bool ctrl = false;
    static inline bool shift = false;

private:
    static int Hook(int key) { return (key == VK_CONTROL && ctrl) || (key == VK_SHIFT && shift) ? 1 : 0; }
    AsyncKeyStateHook m_previous = nullptr;
};

/// Handles stretch in the first pass and move in the second. With no points placed, handles 0
/// and 1 are the ends of the tracked line, read from the document on every call; a stretch
/// moves the ends whose handles are selected.
class TestTracker : public FeatureTrackerBase {
public:
    TestTracker(Draw2dDocument* document, long id, int handles = 2)
        : FeatureTrackerBase(document, id)
    {
        m_firstHandle = 0;
        m_lastHandle = handles - 1;
    }
    void Place(std::vector<std::optional<gp_Pnt2d>> world) { points = std::move(world); }
    void SetSelectable(int selectable) { m_handleSelectable = selectable; }

    int GetHandlePoint(const Draw2dView*, int handle, gp_Pnt2d& point) const override
    {
        if (handle < GetFirstHandle() || handle > GetLastHandle())
            return 0;
        if (!points.empty()) {
            if (!points[static_cast<size_t>(handle)])
                return 0;
            point = *points[static_cast<size_t>(handle)];
            return 1;
        }
        const auto* line = dynamic_cast<const Line2dFeature*>(m_document->GetFeature(static_cast<int>(m_recordID)));
        if (line == nullptr || handle > 1)
            return 0;
        point = handle == 0 ? line->GetStartPoint() : line->GetEndPoint();
        return 1;
    }
    int GetHandleTrackMode(int handle, int firstPass) const override
    {
        if (handle < GetFirstHandle() || handle > GetLastHandle())
            return -1;
        return firstPass ? 0 : 1;
    }
    HICON GetStretchCursor(const Draw2dView*, int, int) const override { return hCurSizeWE; }
    int OnStretch(Draw2dView*, const gp_Pnt2d& local, Feature2dBase* copy) override
    {
        ++stretches;
        auto* line = dynamic_cast<Line2dFeature*>(copy);
        if (refuse || line == nullptr)
            return 0;
        line->SetPoint(IsSelectHandle(0) ? local : line->GetStartPoint(), IsSelectHandle(1) ? local : line->GetEndPoint());
        return 1;
    }

    std::vector<std::optional<gp_Pnt2d>> points;
    bool refuse = false;
    int stretches = 0;
};

/// Feeds a tracker as the command framework does: presses, pointer moves drawn between the
/// temporary-feature calls after erasing the last feedback, and button releases.
class Driver {
public:
    Driver(Draw2dView& view, FeatureTrackerBase& tracker)
        : m_view(view), m_tracker(tracker) { }

    gp_Pnt2d World(const Gdiplus::PointF& p) const
    {
        gp_Pnt2d w;
        m_view.ConvertPointClientToWorld(p, w, 1);
        return w;
    }
    /// A left press: ends a handle track, selects a handle with Shift or begins a track.
    int Press(float x, float y)
    {
        const Gdiplus::PointF p(x, y);
        if (m_tracker.IsTracking())
            return m_tracker.EndTrack(&m_view, World(p));
        const int h = m_tracker.HitTest(&m_view, p, tolerance, 1);
        if (FeatureTrackerBase::IsShiftKeyDown()) {
            if (h >= 0)
                m_tracker.SelectHandle(&m_view, h);
            return 0;
        }
        return h == -1 ? 0 : m_tracker.BeginTrack(&m_view, p, tolerance);
    }
    void MoveTo(float x, float y)
    {
        if (!m_tracker.IsTracking())
            return;
        const Gdiplus::PointF p(x, y);
        m_view.RestoreView();
        m_view.BeginDrawTemporaryFeature(nullptr);
        m_tracker.Tracking(&m_view, p, World(p), RGB(0, 0, 255));
        m_view.EndDrawTemporaryFeature();
    }
    /// The left button up: ends a body track.
    int Release(float x, float y)
    {
        if (!m_tracker.IsTracking() || !m_tracker.IsDragMode())
            return 0;
        return m_tracker.EndTrack(&m_view, World(Gdiplus::PointF(x, y)));
    }

    float tolerance = 5.0f;

private:
    Draw2dView& m_view;
    FeatureTrackerBase& m_tracker;
};

} // namespace trackertest
