// The framework of grip editing: the tracker of the selected feature in a view.
#pragma once

#include "FeatureTypes.h"
#include "GdiplusTypes.h"
#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <set>

class Draw2dDocument;
class Draw2dView;
class Draw2dViewWindow;
class DrawingFeatureBase;
class Feature2dBase;
namespace Gdiplus {
class Graphics;
}

class FeatureTrackerBase;

/// Makes the tracker of one feature by its type, or null when the type has none. The
/// renderer registers one; without it no single-feature tracker is made.
typedef FeatureTrackerBase* (*FeatureTrackerFactory)(Draw2dDocument* document, long recordID, FeatureType type);

/// Lets the user edit the selected feature of a view by dragging handles or its body. It keeps
/// no pointer into the model beyond the document and reads the feature afresh by its record
/// id; a feature that is gone (deleted under the tracker) has no handle points, is not hit and
/// is never changed. A track is a stretch (mode 0) or a move (mode 1); a move that ends with
/// Ctrl held adds a moved copy instead. Every change is one unnamed undo step. Subclasses say
/// where the handles are, how each answers the hit test and what dragging them does.
///
/// Points named client are window pixels (y downward); the others are world coordinates of the
/// view unless named local. Tolerances are pick tolerances in pixels.
class FeatureTrackerBase {
public:
    FeatureTrackerBase(Draw2dDocument* document, long recordID);
    /// Copies every member but the mouse capture, which stays with the original.
    FeatureTrackerBase(const FeatureTrackerBase& other);
    FeatureTrackerBase& operator=(const FeatureTrackerBase&) = delete;

    /// Releases a mouse capture it took for a body drag.
    virtual ~FeatureTrackerBase();
    /// Draws the handles into the view's current graphics: the selected ones magenta, the
    /// others in the colour.
    virtual void Draw(Draw2dView* view, DWORD colour) const;
    /// Nudges the feature by `count` pixels of the view for an arrow key: nonzero when the
    /// document changed; 0 for any other key.
    virtual int Move(Draw2dView* view, UINT key, UINT count);
    /// The world point of a handle; 0 when the handle has no point now.
    virtual int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const = 0;
    /// The origin (and base angle in degrees) of the angular snap while tracking; 0 for none.
    virtual int GetTrackingSnapOrigin(const Draw2dView* view, gp_Pnt2d& origin, double& angle) const;
    /// Empties the array and appends the records of the copies of the last move: the count.
    virtual int GetCopyFeatureRecordID(CDWordArray& ids) const;
    virtual int IsMultiFeature() const;
    /// The body under a client point: -2 with mode 1, or -1.
    virtual int HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance, int& mode) const;
    /// The feedback of a stretch: the stretched copy.
    virtual void DrawStretchRubberband(Draw2dView* view, const Gdiplus::PointF& point, const gp_Pnt2d& worldPoint,
        DWORD colour);
    /// The feedback of a move: the copy moved from the start point to the world point.
    virtual void DrawMoveDrag(Draw2dView* view, const Gdiplus::PointF& point, const gp_Pnt2d& worldPoint,
        DWORD colour);
    /// The cursor of a stretch handle; null for none.
    virtual HICON GetStretchCursor(const Draw2dView* view, int handle, int) const;
    /// Applies the drag of the dragged handle to the copy, the point in the local coordinates
    /// of the feature's drawing: nonzero when the copy is valid.
    virtual int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy);
    /// Applies the track in one undo step: nonzero when the document changed.
    virtual int OnEndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint);
    /// The track mode of a handle in one hit-test pass: 0 stretch, 1 move, -1 none.
    virtual int GetHandleTrackMode(int handle, int firstPass) const = 0;
    virtual int GetFirstHandle() const;
    virtual int GetLastHandle() const;

    // ---- Tracks ----

    /// Starts a track on the handle or body under the client point: 0 when tracking already
    /// or nothing is hit. A body track takes the mouse capture.
    int BeginTrack(Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance);
    /// Draws the feedback of the track for the pointer (client) and the snapped world point.
    void Tracking(Draw2dView* view, const Gdiplus::PointF& clientPoint, const gp_Pnt2d& worldPoint, DWORD colour);
    /// Ends the track and applies it: nonzero when the document changed.
    int EndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint);
    /// Drops the track without change: 0 when not tracking.
    int CancelTrack(Draw2dView* view);

    /// The handle under the client point with its track mode: the squares of the first pass
    /// (half side handle size + tolerance), then the rings of the second (3 × handle size +
    /// tolerance), then, with testFeature, the body (-2); -1 for nothing.
    int HitTest(const Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance, int& mode,
        int testFeature) const;
    int HitTest(const Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance, int testFeature) const;
    /// Shows the cursor for the pointer's position over the view's window: 0 when the tracker
    /// has none there. The last argument is not used.
    int SetCursor(Draw2dView* view, float tolerance, UINT);
    /// Toggles the handle and those at its point in the selected handles: 0 when handles are
    /// not selectable or the handle has no point.
    int SelectHandle(Draw2dView* view, int handle);
    /// The handle's client point; 0 when it has no point.
    int GetHandleClientPoint(const Draw2dView* view, int handle, Gdiplus::PointF& point) const;
    /// The handle's square (x − 3, y − 3, 6, 6); 0 when it has no point.
    int GetHandleClientRect(const Draw2dView* view, int handle, Gdiplus::RectF& rect) const;

    Draw2dDocument* GetDocument() const { return m_document; }
    /// -1 for a multiple selection.
    long GetFeatureRecordID() const { return m_recordID; }
    int IsTracking() const { return m_tracking; }
    int IsDragMode() const { return m_dragMode; }
    /// Tracking, and either not a body drag or one that has started.
    int IsTrackStarted() const { return m_tracking && (!m_dragMode || m_dragStarted) ? 1 : 0; }
    /// The handle being tracked (-2 the body, -1 idle) and the track mode (-1 idle).
    int GetDragHandle() const { return m_dragHandle; }
    int GetTrackMode() const { return m_trackMode; }
    const gp_Pnt2d& GetDragStartPoint() const { return m_dragStartPoint; }
    const std::set<int>& GetSelectedHandles() const { return m_selectedHandles; }

    /// The sizing cursor of a direction in radians: W–E within π/8 of the horizontal, N–S
    /// within π/8 of the vertical, NE–SW and NW–SE on the diagonals (their boundaries included).
    static HICON GetDirectionCursor(double angle);
    /// Nonzero while the key is held at this moment.
    static int IsShiftKeyDown();
    static int IsControlKeyDown();

    /// Registers the factory of the per-type trackers; null removes it.
    static void SetTrackerFactory(FeatureTrackerFactory factory);
    static FeatureTrackerFactory GetTrackerFactory();

    // The cursors shared by every tracker, loaded by the first one made and kept.
    static HICON hCurSizeAll;
    static HICON hCurSizeCopy;
    static HICON hCurSizeNWSE;
    static HICON hCurSizeNESW;
    static HICON hCurSizeWE;
    static HICON hCurSizeNS;

protected:
    /// Draws one handle square at the client point, keeping the graphics' smoothing mode.
    void DrawHandle(Gdiplus::Graphics* graphics, const Gdiplus::PointF& clientPoint, int handle, DWORD colour) const;
    /// 1 when the handle is the dragged one or one of the selected handles.
    int IsSelectHandle(int handle) const;
    /// The tracked feature and its drawing: false when either is gone.
    bool GetTrackedFeature(const Feature2dBase*& feature, const DrawingFeatureBase*& drawing) const;

    Draw2dDocument* m_document;
    long m_recordID;
    long m_copyRecordID;
    int m_tracking;
    int m_dragStarted;
    int m_dragMode;
    int m_dragHandle; // -2 the body, -1 idle
    int m_trackMode;  // 0 stretch, 1 move, -1 idle
    gp_Pnt2d m_dragStartPoint;
    int m_handleSelectable;
    std::set<int> m_selectedHandles;
    float m_handleSize; // pixels, half the side of a handle square
    int m_firstHandle;
    int m_lastHandle;

private:
    static void LoadCursors();
    // Ends the track state; the capture of a body drag is released when the window holds it.
    void ResetTrack(Draw2dView* view, bool releaseCapture);
    // Adds (or removes) every other handle at the point; whether the set changed.
    bool FollowCoincidentHandles(const Draw2dView* view, int handle, const gp_Pnt2d& point, bool add);

    // The window that took the capture of a body drag, while it is held.
    Draw2dViewWindow* m_captureWindow;
};

/// Tracks one feature through the frame of its record's box: corner handles 0 to 3 at
/// (xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax), then the middles of the bottom,
/// right, top and left edges, each in world coordinates of the view.
class RectFeatureTracker : public FeatureTrackerBase {
public:
    RectFeatureTracker(Draw2dDocument* document, long recordID);

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    /// Stretch in the first pass, move in the second.
    int GetHandleTrackMode(int handle, int firstPass) const override;

    /// The frame outline in the colour, then the handles.
    void Draw(Draw2dView* view, DWORD colour) const override;
    /// The body, then the frame's edges: -2 with mode 1, or -1.
    int HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
        int& mode) const override;
    /// The frame as the stretch reshapes it; nothing when the stretch is refused.
    void DrawStretchRubberband(Draw2dView* view, const Gdiplus::PointF& point, const gp_Pnt2d& worldPoint,
        DWORD colour) override;
    /// The frame moved from the start point to the world point.
    void DrawMoveDrag(Draw2dView* view, const Gdiplus::PointF& point, const gp_Pnt2d& worldPoint,
        DWORD colour) override;
    /// The sizing cursor of a frame handle 0 to 7, following the frame's turn; null otherwise.
    HICON GetStretchCursor(const Draw2dView* view, int handle, int) const override;
    /// Scales the copy about the fixed point of the dragged handle, in the coordinates of the
    /// copy's drawing; sizes follow the x scale.
    int OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy) override;

    /// The frame's edges under a client point, or the whole frame inside the pick square: -2
    /// with mode 1, or -1.
    virtual int HitTestFrameHandle(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
        int& mode) const;
    /// Reshapes the closed frame (F1 … F4, F1, in the point's coordinates) for the dragged
    /// handle following the point: 0, and the frame unusable, when the frame has no width or
    /// height or the point reaches the fixed side. A corner drag keeps the proportions unless
    /// Shift is held.
    virtual int CalculateStretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame) const;

protected:
    // The handle of the four world corners; 0 for another number or fewer corners.
    static int GetFrameHandlePoint(const TColgp_SequenceOfPnt2d& corners, int handle, gp_Pnt2d& point);
    // The closed world frame from handles 0 to 3; 0 when a handle has no point.
    int GetWorldFrame(const Draw2dView* view, TColgp_SequenceOfPnt2d& frame) const;
    // The closed frame from handles 0 to 3 in the local coordinates of the drawing.
    int GetLocalFrame(const Draw2dView* view, const DrawingFeatureBase* drawing,
        TColgp_SequenceOfPnt2d& frame) const;
    // CalculateStretchFrame's work, keeping a corner drag's proportions or not.
    int StretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame, bool keepProportions) const;
    // The point of the closed frame that stays while the handle is dragged: the opposite corner
    // or the middle of the opposite edge; 0 for a handle outside 0 to 7.
    static int GetFixedPoint(const TColgp_SequenceOfPnt2d& frame, int handle, gp_Pnt2d& point);
    // The width and height ratios of the new frame to the old: 0 unless both are finite and
    // positive.
    static int GetStretchScale(const TColgp_SequenceOfPnt2d& oldFrame, const TColgp_SequenceOfPnt2d& newFrame,
        double& scaleX, double& scaleY);
    // A new copy of the feature of the drawing scaled as OnStretch scales it, on a given world
    // frame; null when the stretch is refused. A circle or an arc may come back as an ellipse
    // or an elliptic arc.
    Feature2dBase* StretchedInFrame(const Draw2dView* view, const TColgp_SequenceOfPnt2d& worldFrame,
        const gp_Pnt2d& localPoint, const Feature2dBase* feature, const DrawingFeatureBase* drawing) const;
    // Nonzero when a frame feature may be stretched: its angle is exactly 0, or its drawing
    // has equal x and y scales. Turned ones in other drawings only move.
    static int IsFrameStretchable(const DrawingFeatureBase* drawing, double angle);
    // The drawing of the copy's record (the tracked record's when it has none).
    const DrawingFeatureBase* GetCopyDrawing(const Feature2dBase* copy) const;
};

/// Tracks a multiple selection through the frame of the union of its records' boxes. It only
/// grows; its frame is cached until a change drops it.
class MultiFeatureTracker : public RectFeatureTracker {
public:
    explicit MultiFeatureTracker(Draw2dDocument* document);
    ~MultiFeatureTracker() override;

    int GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const override;
    int GetCopyFeatureRecordID(CDWordArray& ids) const override;
    int IsMultiFeature() const override;
    /// Every record moves, or is copied with Ctrl, or stretches in the common frame, in one
    /// undo step: nonzero when a feature was changed or copied.
    int OnEndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint) override;
    /// Nudges every record in one undo step: nonzero when a feature moved.
    int Move(Draw2dView* view, UINT key, UINT count) override;
    /// Inside the frame grown by the tolerance: one of its features, then the frame's edges.
    int HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
        int& mode) const override;
    /// NE–SW for corners 0 and 2, NW–SE for 1 and 3, null otherwise.
    HICON GetFrameCornerCursor(int corner, int) const;

    void AddFeature(long recordID);
    void AddFeatures(const CDWordArray& recordIDs);
    /// 1 when the record is one of the tracker's.
    int IsFeatureIncluded(long recordID) const;
    const std::set<long>& GetFeatureRecordSet() const { return m_recordSet; }
    const CDWordArray& GetFeatureRecordList() const { return m_recordList; }
    /// Drops the cached frame; it is computed again when asked for.
    void ClearFramePoints() { m_framePoints.Clear(); }
    int HasFramePoints() const { return m_framePoints.IsEmpty() ? 0 : 1; }

protected:
    // The four world corners of the union of the records' boxes, axis-parallel; 0 when no
    // record has a box.
    int CalculateFramePoints(const Draw2dView* view) const;
    // The cached frame, computed for the view when it is empty or was made for another view
    // or another shown drawing: 0 when no record has a box.
    int PrepareFramePoints(const Draw2dView* view) const;

    std::set<long> m_recordSet;
    CDWordArray m_recordList;
    mutable TColgp_SequenceOfPnt2d m_framePoints;
    CDWordArray m_copyRecordList;
    // What the cached frame was computed for: world coordinates differ between views.
    mutable const Draw2dView* m_frameView = nullptr;
    mutable const DrawingFeatureBase* m_frameDrawing = nullptr;
};
