/*
 * Runs the mouse and keyboard editing of features in a drawing view. A track goes from BeginTrack,
 * which hit-tests the pointer and stores the handle, mode and start point, through Tracking, which
 * draws previews, to EndTrack, which writes the result to the document, or CancelTrack, which
 * drops it. Mode 0 stretches and mode 1 moves; in place of a handle, -2 means the feature's body
 * and -1 nothing. Previews and results are built on copies by the same transformation or
 * OnStretch, so the stored record changes only on commit. Subclasses supply handle points and
 * stretches, among them a frame of eight handles around one feature or a group.
 */
#include "FeatureTrackerBase.h"

#include "Brush.h"
#include "Cursor.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "Feature2dBase.h"
#include "FeatureSelector.h"
#include "Graphics.h"
#include "KeyState.h"
#include "Pen.h"
#include "Rubberband.h"
#include "TrackerCursors.h"
#include "TransformFeature.h"

#include <Bnd_Box2d.hxx>

#include <cmath>
#include <memory>

namespace {

// Half the side of a handle's hit square before the tolerance is added, in client units; Tracking
// also uses it as the distance a body drag must cover before it starts.
constexpr float kHandleSize = 3.0f;
// Half the side of a drawn handle square, in pixels.
constexpr float kHandleDrawHalf = 3.0f;
constexpr COLORREF kSelectedHandleColor = RGB(255, 0, 255);
// Moves no longer than this count as no move, and handles no farther apart than this count as one
// point.
constexpr double kLengthTolerance = 1e-7;
// Wider than every tolerance of the hit tests of single features.
constexpr double kBoxMargin = 1e-5;
// The copy flags of a tracked change: the record keeps its attributes.
constexpr WORD kUpdateFlags = 3;
// The frame trackers' handles.
constexpr int kFrameFirstHandle = 0;
constexpr int kFrameLastHandle = 7;

// Null until SetTrackerFactory is called, so a user of GetTrackerFactory has to allow for that.
FeatureTrackerFactory g_trackerFactory = nullptr;

// Goes around the box from its lower left corner, an order GetFrameHandlePoint relies on to find
// the sides. The box must not be void, since Bnd_Box2d::Get throws on a void one; the callers test
// that first.
void AppendCorners(const Bnd_Box2d& box, TColgp_SequenceOfPnt2d& corners)
{
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    corners.Append(gp_Pnt2d(xmin, ymin));
    corners.Append(gp_Pnt2d(xmax, ymin));
    corners.Append(gp_Pnt2d(xmax, ymax));
    corners.Append(gp_Pnt2d(xmin, ymax));
}

// Whether the record's box in world, widened by more than the picks' tolerances, stays clear
// of the square of half side w about the point. Only for the types whose hit test answers
// from their own curve, which lies inside that box.
bool IsApartFromSquare(const Draw2dView* view, const Draw2dDocument* document, int recordID,
    const DrawingFeatureBase* drawing, FeatureType type, const gp_Pnt2d& point, double w)
{
    switch (type) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBSplineCurve:
        break;
    default:
        return false;
    }
    // A void box proves nothing about the distance, so the answer is false and the full pick
    // decides.
    const Bnd_Box2d& local = document->GetFeatureBox(recordID);
    if (local.IsVoid())
        return false;
    Bnd_Box2d box;
    view->ConvertBoxLocalToWorld(drawing, local, box);
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    const double m = w + kBoxMargin;
    // With a box from 0 to 10 in X and w = 0.5, a point at X = 10.6 is apart, as it lies beyond
    // 10.50001, while one at 10.5 still goes to the exact test.
    return point.X() < xmin - m || point.X() > xmax + m || point.Y() < ymin - m || point.Y() > ymax + m;
}

// Draws a feedback copy of a feature of the drawing over the view.
void DrawPreview(Draw2dView* view, const Draw2dDocument* document, const DrawingFeatureBase* drawing,
    const Feature2dBase* copy)
{
    Rubberband rubberband;
    rubberband.BeginDraw(view, document);
    rubberband.DrawFeature(drawing, copy, 0.0);
    rubberband.EndDraw();
}

} // namespace

// These cursors are shared by all trackers and stay null until the first one is constructed.
HICON FeatureTrackerBase::hCurSizeAll = nullptr;
HICON FeatureTrackerBase::hCurSizeCopy = nullptr;
HICON FeatureTrackerBase::hCurSizeNWSE = nullptr;
HICON FeatureTrackerBase::hCurSizeNESW = nullptr;
HICON FeatureTrackerBase::hCurSizeWE = nullptr;
HICON FeatureTrackerBase::hCurSizeNS = nullptr;

// The handle bounds of -1 mean that there are no handles: the loops over handles run only from a
// first handle of 0 or more. A subclass with handles sets both bounds in its own constructor.
FeatureTrackerBase::FeatureTrackerBase(Draw2dDocument* document, long recordID)
    : m_document(document),
      m_recordID(recordID),
      m_copyRecordID(-1),
      m_tracking(0),
      m_dragStarted(0),
      m_dragMode(0),
      m_dragHandle(-1),
      m_trackMode(-1),
      m_dragStartPoint(0, 0),
      m_handleSelectable(0),
      m_handleSize(kHandleSize),
      m_firstHandle(-1),
      m_lastHandle(-1),
      m_captureWindow(nullptr)
{
    LoadCursors();
}

// Takes over the whole track state except the capture window. Otherwise the copy's destructor
// could release the mouse capture while the tracker that took it is still dragging.
FeatureTrackerBase::FeatureTrackerBase(const FeatureTrackerBase& other)
    : m_document(other.m_document),
      m_recordID(other.m_recordID),
      m_copyRecordID(other.m_copyRecordID),
      m_tracking(other.m_tracking),
      m_dragStarted(other.m_dragStarted),
      m_dragMode(other.m_dragMode),
      m_dragHandle(other.m_dragHandle),
      m_trackMode(other.m_trackMode),
      m_dragStartPoint(other.m_dragStartPoint),
      m_handleSelectable(other.m_handleSelectable),
      m_selectedHandles(other.m_selectedHandles),
      m_handleSize(other.m_handleSize),
      m_firstHandle(other.m_firstHandle),
      m_lastHandle(other.m_lastHandle),
      m_captureWindow(nullptr)
{
}

// Gives the mouse back if the tracker dies in the middle of a body drag. The window is asked for
// its capture state here, so it must outlive a tracker with an open track.
FeatureTrackerBase::~FeatureTrackerBase()
{
    if (m_captureWindow && m_captureWindow->HasCapture())
        m_captureWindow->ReleaseCapture();
    m_selectedHandles.clear();
}

// Each cursor is tested by itself, so one that failed to load is tried again with the next
// tracker. Those from LoadCursor with a null instance are shared system cursors and need no
// destroying.
void FeatureTrackerBase::LoadCursors()
{
    if (hCurSizeAll == nullptr)
        hCurSizeAll = CreateTrackerMoveCursor();
    if (hCurSizeCopy == nullptr)
        hCurSizeCopy = CreateTrackerCopyCursor();
    if (hCurSizeNWSE == nullptr)
        hCurSizeNWSE = LoadCursor(nullptr, IDC_SIZENWSE);
    if (hCurSizeNESW == nullptr)
        hCurSizeNESW = LoadCursor(nullptr, IDC_SIZENESW);
    if (hCurSizeWE == nullptr)
        hCurSizeWE = LoadCursor(nullptr, IDC_SIZEWE);
    if (hCurSizeNS == nullptr)
        hCurSizeNS = LoadCursor(nullptr, IDC_SIZENS);
}

// ---- Subclass operations: the framework's versions ----

void FeatureTrackerBase::Draw(Draw2dView* view, DWORD colour) const
{
    if (view == nullptr)
        return;
    Gdiplus::Graphics* graphics = view->GetGraphicManager().GetGraphics();
    if (graphics == nullptr)
        return;
    const int first = GetFirstHandle();
    const int last = GetLastHandle();
    for (int handle = first; first >= 0 && handle <= last; ++handle) {
        Gdiplus::PointF point;
        if (!GetHandleClientPoint(view, handle, point))
            continue;
        // A selected handle is drawn in its own colour instead of the caller's.
        DrawHandle(graphics, point, handle, m_selectedHandles.count(handle) ? kSelectedHandleColor : colour);
    }
}

// Moves the feature by count client units in the direction of an arrow key. The step is converted
// as a pair of points, whose difference drops any shift of the origin, so the feature follows the
// screen direction at whatever zoom or rotation the view has.
int FeatureTrackerBase::Move(Draw2dView* view, UINT key, UINT count)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    const float n = static_cast<float>(count);
    Gdiplus::PointF offset(0.0f, 0.0f);
    switch (key) {
    case VK_RIGHT:
        offset.X = n;
        break;
    case VK_LEFT:
        offset.X = -n;
        break;
    case VK_UP:
        // Client Y grows downwards, so up is negative: a count of 5 gives the offset (0, -5).
        offset.Y = -n;
        break;
    case VK_DOWN:
        offset.Y = n;
        break;
    default:
        break;
    }
    gp_Pnt2d from, to;
    view->ConvertPointClientToWorld(Gdiplus::PointF(0.0f, 0.0f), from, 1);
    view->ConvertPointClientToWorld(offset, to, 1);
    gp_Pnt2d localFrom, localTo;
    view->ConvertPointWorldToLocal(drawing, from, localFrom);
    view->ConvertPointWorldToLocal(drawing, to, localTo);
    // Any other key, or a count of 0, has left the offset at zero and ends here, before an undo
    // operation is begun.
    if (localFrom.Distance(localTo) <= kLengthTolerance)
        return 0;
    std::unique_ptr<Feature2dBase> copy(TransformFeature(localFrom, localTo).Transformed(feature));
    if (!copy)
        return 0;
    const int opened = m_document->BeginUndoOperation(nullptr);
    const int result = m_document->UpdateFeature(static_cast<int>(m_recordID), copy.get(), 1, kUpdateFlags);
    // The operation is ended only if the call above reported that it began one; ending it
    // regardless could close an operation that belongs to a caller.
    if (opened)
        m_document->EndUndoOperation();
    return result;
}

// Gives an origin only for a move, and for a body drag only once it has passed the start distance.
// The angle is left as the caller set it.
int FeatureTrackerBase::GetTrackingSnapOrigin(const Draw2dView*, gp_Pnt2d& origin, double&) const
{
    if (!m_tracking || m_trackMode != 1 || (m_dragMode && !m_dragStarted))
        return 0;
    origin = m_dragStartPoint;
    return 1;
}

// Reports the copy made by the last Ctrl move. The ID outlives the end of the track and is reset
// when the next one begins, so it can be read after EndTrack.
int FeatureTrackerBase::GetCopyFeatureRecordID(CDWordArray& ids) const
{
    ids.RemoveAll();
    if (m_copyRecordID != -1)
        ids.Add(static_cast<DWORD>(m_copyRecordID));
    return static_cast<int>(ids.GetSize());
}

int FeatureTrackerBase::IsMultiFeature() const
{
    return 0;
}

// Tests the body of the feature by picking with a small square around the pointer. A hit returns
// -2 with mode 1, as a body can only be moved; a miss returns -1 and leaves mode alone.
int FeatureTrackerBase::HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
    int& mode) const
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return -1;
    gp_Pnt2d world;
    view->ConvertPointClientToWorld(point, world, 1);
    // The cast drops the fraction of the tolerance, so 3.9 picks like 3.
    const double w = view->GetGraphicManager().ConvertLengthDeviceToWorld(static_cast<int>(tolerance));
    // This cheap box test spares most distant features the conversion and the curve pick below.
    if (IsApartFromSquare(view, m_document, static_cast<int>(m_recordID), drawing, feature->GetFeatureType(), world, w))
        return -1;
    TColgp_SequenceOfPnt2d square;
    square.Append(gp_Pnt2d(world.X() - w, world.Y() - w));
    square.Append(gp_Pnt2d(world.X() + w, world.Y() - w));
    square.Append(gp_Pnt2d(world.X() + w, world.Y() + w));
    square.Append(gp_Pnt2d(world.X() - w, world.Y() + w));
    // The first corner again, to close the polygon.
    square.Append(gp_Pnt2d(world.X() - w, world.Y() - w));
    std::unique_ptr<Feature2dBase> copy;
    // Feature and square have to be in the same coordinates. Where local and world agree, the
    // stored feature is tested directly and no copy is made.
    if (!view->IsLocalWorld(drawing)) {
        copy.reset(view->ConvertFeatureLocalToWorld(drawing, feature));
        if (!copy)
            return -1;
    }
    const FeatureMatchType match = FeatureSelector().PickByPolygon(copy ? copy.get() : feature, square);
    if (match != FeatureMatchInside && match != FeatureMatchCrossing)
        return -1;
    mode = 1;
    return -2;
}

// Starts from a new copy of the stored feature at each pointer position, so changes such as a turn
// of an ellipse's axes do not add up during the drag. A refused stretch draws no preview.
void FeatureTrackerBase::DrawStretchRubberband(Draw2dView* view, const Gdiplus::PointF&, const gp_Pnt2d& worldPoint,
    DWORD)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return;
    gp_Pnt2d local;
    view->ConvertPointWorldToLocal(drawing, worldPoint, local);
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
    if (!copy || !OnStretch(view, local, copy.get()))
        return;
    DrawPreview(view, m_document, drawing, copy.get());
}

// The shift is measured from the start of the drag and not from the last pointer position, so it
// is the same one OnEndTrack will apply.
void FeatureTrackerBase::DrawMoveDrag(Draw2dView* view, const Gdiplus::PointF&, const gp_Pnt2d& worldPoint, DWORD)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return;
    gp_Pnt2d from, to;
    view->ConvertPointWorldToLocal(drawing, m_dragStartPoint, from);
    view->ConvertPointWorldToLocal(drawing, worldPoint, to);
    std::unique_ptr<Feature2dBase> copy(TransformFeature(from, to).Transformed(feature));
    if (copy)
        DrawPreview(view, m_document, drawing, copy.get());
}

HICON FeatureTrackerBase::GetStretchCursor(const Draw2dView*, int, int) const
{
    return nullptr;
}

// Refuses the stretch, which stops both the preview and the commit. A subclass whose handles
// report mode 0 has to override this for them to have an effect.
int FeatureTrackerBase::OnStretch(Draw2dView*, const gp_Pnt2d&, Feature2dBase*)
{
    return 0;
}

// Repeats the last preview's calculation for the final point and stores the outcome. Returns 0,
// with the document untouched, if the feature is gone, the move is too short or the stretch is
// refused.
int FeatureTrackerBase::OnEndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint)
{
    const Feature2dBase* feature = nullptr;
    const DrawingFeatureBase* drawing = nullptr;
    if (view == nullptr || !GetTrackedFeature(feature, drawing))
        return 0;
    gp_Pnt2d end;
    view->ConvertPointWorldToLocal(drawing, worldPoint, end);
    std::unique_ptr<Feature2dBase> copy;
    if (m_trackMode == 1) {
        gp_Pnt2d start;
        view->ConvertPointWorldToLocal(drawing, m_dragStartPoint, start);
        // A move back onto its start changes nothing.
        if (start.Distance(end) <= kLengthTolerance)
            return 0;
        copy.reset(TransformFeature(start, end).Transformed(feature));
    } else if (m_trackMode == 0) {
        copy.reset(feature->CopyObject(Feature2dBase::CopyAllParts));
        if (copy && !OnStretch(view, end, copy.get()))
            return 0;
    }
    if (!copy)
        return 0;
    const int opened = m_document->BeginUndoOperation(nullptr);
    int result = 0;
    // Ctrl is read at the end of the track, so it may be pressed or let go during the drag. With
    // it a move adds the copy to the same drawing and leaves the original in place; a stretch
    // ignores it.
    if (m_trackMode == 1 && IsControlKeyDown()) {
        m_copyRecordID = m_document->AddFeature(copy.get(), drawing, 1);
        result = m_copyRecordID != -1 ? 1 : 0;
    } else {
        result = m_document->UpdateFeature(static_cast<int>(m_recordID), copy.get(), 1, kUpdateFlags);
    }
    if (opened)
        m_document->EndUndoOperation();
    return result;
}

int FeatureTrackerBase::GetFirstHandle() const
{
    return m_firstHandle;
}

int FeatureTrackerBase::GetLastHandle() const
{
    return m_lastHandle;
}

// ---- Tracks ----

int FeatureTrackerBase::BeginTrack(Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance)
{
    if (m_tracking || view == nullptr)
        return 0;
    // Cleared only now, so that the previous track's copy could be asked for until this point.
    m_copyRecordID = -1;
    int mode = -1;
    const int handle = HitTest(view, clientPoint, tolerance, mode, 1);
    if (handle == -1)
        return 0;
    bool changed = false;
    // Grabbing the body drops the handle selection and takes the clicked point itself as the
    // start.
    if (handle == -2) {
        view->ConvertPointClientToWorld(clientPoint, m_dragStartPoint, 1);
        changed = !m_selectedHandles.empty();
        m_selectedHandles.clear();
    } else {
        // The start is the handle's exact position and not the click, which may be several pixels
        // off; a move then brings the handle itself to the pointer.
        if (!GetHandlePoint(view, handle, m_dragStartPoint))
            return 0;
        // Grabbing a handle that is already selected keeps the selection; grabbing another one
        // drops it.
        if (!m_selectedHandles.empty() && m_selectedHandles.count(handle) == 0) {
            m_selectedHandles.clear();
            changed = true;
        }
        // The call stands before the || so that it runs even if changed is already true.
        changed = FollowCoincidentHandles(view, handle, m_dragStartPoint, true) || changed;
    }
    if (changed)
        view->UpdateView(0, 0);
    m_dragMode = handle == -2 ? 1 : 0;
    m_dragStarted = 0;
    // Only a body drag captures the mouse, so that the window still gets its messages when the
    // pointer leaves it.
    if (m_dragMode && view->GetView()) {
        m_captureWindow = view->GetView();
        m_captureWindow->SetCapture();
    }
    // The track is marked as running only after the last early return, so a failed start leaves
    // the tracker idle.
    m_dragHandle = handle;
    m_trackMode = mode;
    m_tracking = 1;
    return 1;
}

void FeatureTrackerBase::Tracking(Draw2dView* view, const Gdiplus::PointF& clientPoint, const gp_Pnt2d& worldPoint,
    DWORD colour)
{
    if (!m_tracking || view == nullptr)
        return;
    if (m_trackMode == 0) {
        DrawStretchRubberband(view, clientPoint, worldPoint, colour);
        return;
    }
    if (m_trackMode != 1)
        return;
    // Keeps a plain click on the body from shifting it. From (100, 100), a pointer at (102, 102)
    // is about 2.83 away and does nothing, while (103, 100) is 3 away and starts the move. Once
    // started, the move goes on even if the pointer comes back; a move by a handle needs no such
    // distance.
    if (m_dragMode && !m_dragStarted) {
        Gdiplus::PointF start;
        view->ConvertPointWorldToClient(m_dragStartPoint, start);
        if (std::hypot(clientPoint.X - start.X, clientPoint.Y - start.Y) < m_handleSize)
            return;
        m_dragStarted = 1;
    }
    DrawMoveDrag(view, clientPoint, worldPoint, colour);
}

// The commit has to come before ResetTrack, because OnEndTrack and the stretches read the mode,
// handle and start point that the reset wipes. A result of 0 means that nothing was changed,
// though a running track is over all the same.
int FeatureTrackerBase::EndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint)
{
    if (!m_tracking)
        return 0;
    int result = 0;
    if (m_trackMode == 0) {
        result = OnEndTrack(view, worldPoint);
    } else if (m_trackMode == 1) {
        // A body drag that never passed the start distance was a click and commits nothing.
        if (!m_dragMode || m_dragStarted)
            result = OnEndTrack(view, worldPoint);
        m_dragStarted = 0;
    }
    ResetTrack(view, m_dragMode != 0);
    return result;
}

// Nothing has to be undone in the document, since the previews worked on copies.
int FeatureTrackerBase::CancelTrack(Draw2dView* view)
{
    if (!m_tracking)
        return 0;
    ResetTrack(view, m_trackMode == 1);
    return 1;
}

// Returns the tracker to idle, keeping the selected handles and the ID of the last copy.
void FeatureTrackerBase::ResetTrack(Draw2dView* view, bool releaseCapture)
{
    if (releaseCapture) {
        // The window stored by BeginTrack steps in if the caller has no view or the view has no
        // window. Capture is released only while that window holds it.
        Draw2dViewWindow* window = view && view->GetView() ? view->GetView() : m_captureWindow;
        if (window && window->HasCapture())
            window->ReleaseCapture();
    }
    m_captureWindow = nullptr;
    m_trackMode = -1;
    m_dragHandle = -1;
    m_tracking = 0;
    m_dragStarted = 0;
    m_dragStartPoint = gp_Pnt2d(0.0, 0.0);
}

// ---- Hit test, cursor and handles ----

int FeatureTrackerBase::HitTest(const Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance, int& mode,
    int testFeature) const
{
    if (view == nullptr)
        return -1;
    const int first = GetFirstHandle();
    const int last = GetLastHandle();
    // The handle squares first, then the rings around them.
    for (int firstPass = 1; firstPass >= 0 && first >= 0; --firstPass) {
        // With a handle size of 3 and a tolerance of 2, half is 5 in the first pass and 11 in the
        // second. Since the small squares of all handles come first, the wide zone of one handle
        // cannot hide the square of a neighbour.
        const float half = (firstPass ? m_handleSize : 3.0f * m_handleSize) + tolerance;
        for (int handle = first; handle <= last; ++handle) {
            // The mode may depend on the pass, as with the frame trackers, which stretch by the
            // square and move by the ring. A handle that answers -1 is left out of that pass only.
            const int handleMode = GetHandleTrackMode(handle, firstPass);
            if (handleMode == -1)
                continue;
            Gdiplus::PointF point;
            if (!GetHandleClientPoint(view, handle, point))
                continue;
            if (Gdiplus::RectF(point.X - half, point.Y - half, 2.0f * half, 2.0f * half).Contains(clientPoint)) {
                // Where several handles overlap within a pass, the lowest number wins.
                mode = handleMode;
                return handle;
            }
        }
    }
    return testFeature ? HitTestFeature(view, clientPoint, tolerance, mode) : -1;
}

int FeatureTrackerBase::HitTest(const Draw2dView* view, const Gdiplus::PointF& clientPoint, float tolerance,
    int testFeature) const
{
    int mode = -1;
    return HitTest(view, clientPoint, tolerance, mode, testFeature);
}

// Shows what a press at the present pointer position would do. Returns 0 if it set no cursor,
// which leaves the choice to the caller.
int FeatureTrackerBase::SetCursor(Draw2dView* view, float tolerance, UINT)
{
    Draw2dViewWindow* window = view ? view->GetView() : nullptr;
    POINT pointer;
    if (window == nullptr || !window->GetCursorClientPos(pointer))
        return 0;
    int mode = -1;
    const int handle = HitTest(view, Gdiplus::PointF(static_cast<float>(pointer.x), static_cast<float>(pointer.y)),
        tolerance, mode, 1);
    if (handle == -1)
        return 0;
    HICON cursor = nullptr;
    // Ctrl is checked as in OnEndTrack, so the copy cursor announces that a move would add a copy.
    if (mode == 1)
        cursor = IsControlKeyDown() ? hCurSizeCopy : hCurSizeAll;
    else if (mode == 0)
        cursor = GetStretchCursor(view, handle, 0);
    if (cursor == nullptr)
        return 0;
    window->SetCursor(cursor);
    return 1;
}

// Switches a handle between selected and not selected. It does nothing unless m_handleSelectable
// is set, which the constructor leaves off.
int FeatureTrackerBase::SelectHandle(Draw2dView* view, int handle)
{
    gp_Pnt2d point;
    if (!m_handleSelectable || view == nullptr || handle < GetFirstHandle() || handle > GetLastHandle() ||
        !GetHandlePoint(view, handle, point))
        return 0;
    const bool add = m_selectedHandles.count(handle) == 0;
    if (add)
        m_selectedHandles.insert(handle);
    else
        m_selectedHandles.erase(handle);
    FollowCoincidentHandles(view, handle, point, add);
    view->UpdateView(0, 0);
    return 1;
}

// Selects or deselects the other handles at the same world point, so that handles lying on top of
// each other keep one state. The result tells whether the set changed, which BeginTrack uses to
// decide on a redraw.
bool FeatureTrackerBase::FollowCoincidentHandles(const Draw2dView* view, int handle, const gp_Pnt2d& point, bool add)
{
    bool changed = false;
    const int first = GetFirstHandle();
    const int last = GetLastHandle();
    for (int other = first; first >= 0 && other <= last; ++other) {
        gp_Pnt2d p;
        if (other == handle || !GetHandlePoint(view, other, p) || p.Distance(point) > kLengthTolerance)
            continue;
        // insert and erase stand before the || so that they run for each coincident handle, and
        // not just until the first change.
        if (add)
            changed = m_selectedHandles.insert(other).second || changed;
        else
            changed = m_selectedHandles.erase(other) != 0 || changed;
    }
    return changed;
}

int FeatureTrackerBase::GetHandleClientPoint(const Draw2dView* view, int handle, Gdiplus::PointF& point) const
{
    gp_Pnt2d world;
    if (view == nullptr || !GetHandlePoint(view, handle, world))
        return 0;
    view->ConvertPointWorldToClient(world, point);
    return 1;
}

// Matches the square that DrawHandle fills: a handle at (50, 20) gives 47 to 53 by 17 to 23. The
// area of the hit test is larger by the tolerance.
int FeatureTrackerBase::GetHandleClientRect(const Draw2dView* view, int handle, Gdiplus::RectF& rect) const
{
    Gdiplus::PointF point;
    if (!GetHandleClientPoint(view, handle, point))
        return 0;
    rect = Gdiplus::RectF(point.X - kHandleDrawHalf, point.Y - kHandleDrawHalf, 2 * kHandleDrawHalf,
        2 * kHandleDrawHalf);
    return 1;
}

void FeatureTrackerBase::DrawHandle(Gdiplus::Graphics* graphics, const Gdiplus::PointF& clientPoint, int,
    DWORD colour) const
{
    if (graphics == nullptr)
        return;
    // The graphics object belongs to the view, so its smoothing mode is put back after the square
    // has been drawn with hard edges.
    const Gdiplus::SmoothingMode smoothing = graphics->GetSmoothingMode();
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
    const Gdiplus::RectF square(clientPoint.X - kHandleDrawHalf, clientPoint.Y - kHandleDrawHalf,
        2 * kHandleDrawHalf, 2 * kHandleDrawHalf);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    graphics->FillRectangle(&brush, square);
    // GDI+ draws a pen of width 0 one pixel wide at any scale.
    const Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 0.0f);
    graphics->DrawRectangle(&pen, square);
    graphics->SetSmoothingMode(smoothing);
}

// The handle being dragged counts as selected even if it is not in the set.
int FeatureTrackerBase::IsSelectHandle(int handle) const
{
    return handle == m_dragHandle || m_selectedHandles.count(handle) != 0 ? 1 : 0;
}

// Looks the feature up anew for each operation, so a record deleted in the meantime is noticed. A
// record ID of 0 or less means no single feature, as with MultiFeatureTracker's -1, and the base
// operations that begin here then give up. Both pointers belong to the document, so changes are
// made on a copy.
bool FeatureTrackerBase::GetTrackedFeature(const Feature2dBase*& feature, const DrawingFeatureBase*& drawing) const
{
    if (m_document == nullptr || m_recordID <= 0)
        return false;
    feature = m_document->GetFeature(static_cast<int>(m_recordID));
    drawing = m_document->GetParentDrawingFeature(static_cast<int>(m_recordID));
    return feature != nullptr && drawing != nullptr;
}

// Picks the resize cursor nearest to a direction in radians; opposite directions share one.
HICON FeatureTrackerBase::GetDirectionCursor(double angle)
{
    constexpr double pi = 3.14159265358979323846;
    // Into [−π, π).
    double a = std::fmod(angle + pi, 2.0 * pi);
    // fmod keeps the sign of its first argument. For -200° it leaves -20°, which becomes 340° here
    // and 160° after the shift back, so the result is the WE cursor.
    if (a < 0.0)
        a += 2.0 * pi;
    a -= pi;
    // Half of a 45° sector, 22.5°. An angle of 315° has become -45°: its size lies between e and
    // 3e, so it is neither WE nor NS, and being negative it falls through to NWSE.
    const double e = pi / 8.0;
    const double m = std::fabs(a);
    if (m < e || m > 7.0 * e)
        return hCurSizeWE;
    if (m > 3.0 * e && m < 5.0 * e)
        return hCurSizeNS;
    if ((a >= e && a <= 3.0 * e) || (a >= -7.0 * e && a <= -5.0 * e))
        return hCurSizeNESW;
    return hCurSizeNWSE;
}

int FeatureTrackerBase::IsShiftKeyDown()
{
    // The high bit tells whether the key is down at this moment, whatever messages are still
    // waiting.
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0;
}

int FeatureTrackerBase::IsControlKeyDown()
{
    return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 ? 1 : 0;
}

void FeatureTrackerBase::SetTrackerFactory(FeatureTrackerFactory factory)
{
    g_trackerFactory = factory;
}

FeatureTrackerFactory FeatureTrackerBase::GetTrackerFactory()
{
    return g_trackerFactory;
}

RectFeatureTracker::RectFeatureTracker(Draw2dDocument* document, long recordID)
    : FeatureTrackerBase(document, recordID)
{
    m_firstHandle = kFrameFirstHandle;
    m_lastHandle = kFrameLastHandle;
}

// Converts the four corners one by one, so the frame turns with a rotated drawing instead of
// growing into an upright box around it.
int RectFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    if (view == nullptr || m_document == nullptr || m_recordID <= 0)
        return 0;
    const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(static_cast<int>(m_recordID));
    if (drawing == nullptr || m_document->GetFeature(static_cast<int>(m_recordID)) == nullptr)
        return 0;
    const Bnd_Box2d& box = m_document->GetFeatureBox(static_cast<int>(m_recordID));
    if (box.IsVoid())
        return 0;
    TColgp_SequenceOfPnt2d local, corners;
    AppendCorners(box, local);
    for (const gp_Pnt2d& p : local) {
        gp_Pnt2d world;
        view->ConvertPointLocalToWorld(drawing, p, world);
        corners.Append(world);
    }
    return GetFrameHandlePoint(corners, handle, point);
}

int RectFeatureTracker::GetHandleTrackMode(int handle, int firstPass) const
{
    if (handle < GetFirstHandle() || handle > GetLastHandle())
        return -1;
    // The handle's square stretches, the ring around it moves.
    return firstPass ? 0 : 1;
}

// Handles 0 to 3 are the corners and 4 to 7 the middles of the sides that start at those corners.
int RectFeatureTracker::GetFrameHandlePoint(const TColgp_SequenceOfPnt2d& corners, int handle, gp_Pnt2d& point)
{
    if (corners.Length() < 4 || handle < kFrameFirstHandle || handle > kFrameLastHandle)
        return 0;
    if (handle < 4) {
        point = corners.Value(handle + 1);
        return 1;
    }
    // The sequence counts from 1. For a box from (0, 0) to (10, 4), handle 5 lies between corners
    // 2 and 3, at (10, 2); handle 7 wraps round from corner 4 to corner 1, at (0, 2).
    const gp_Pnt2d& a = corners.Value(handle - 3);
    const gp_Pnt2d& b = corners.Value(handle == 7 ? 1 : handle - 2);
    point = gp_Pnt2d((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
    return 1;
}

// The record ID of -1 keeps the single-feature lookups from finding anything; the features are
// added afterwards.
MultiFeatureTracker::MultiFeatureTracker(Draw2dDocument* document)
    : RectFeatureTracker(document, -1)
{
}

MultiFeatureTracker::~MultiFeatureTracker()
{
    m_recordSet.clear();
    m_recordList.RemoveAll();
    m_framePoints.Clear();
    m_copyRecordList.RemoveAll();
}

// The stored frame is already in world coordinates, so its corners need no conversion here.
int MultiFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    if (!PrepareFramePoints(view))
        return 0;
    return GetFrameHandlePoint(m_framePoints, handle, point);
}

int MultiFeatureTracker::GetCopyFeatureRecordID(CDWordArray& ids) const
{
    ids.Copy(m_copyRecordList);
    return static_cast<int>(ids.GetSize());
}

int MultiFeatureTracker::IsMultiFeature() const
{
    return 1;
}

// The set drops an ID added twice while the list keeps both entries in the order they came. The
// frame depends on the set, so the stored points are discarded.
void MultiFeatureTracker::AddFeature(long recordID)
{
    m_recordSet.insert(recordID);
    m_recordList.Add(static_cast<DWORD>(recordID));
    ClearFramePoints();
}

void MultiFeatureTracker::AddFeatures(const CDWordArray& recordIDs)
{
    // The cast through int brings back the sign of an ID stored as a DWORD, so it matches the one
    // AddFeature would insert.
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i)
        m_recordSet.insert(static_cast<long>(static_cast<int>(recordIDs[i])));
    m_recordList.Append(recordIDs);
    ClearFramePoints();
}

int MultiFeatureTracker::IsFeatureIncluded(long recordID) const
{
    return m_recordSet.count(recordID) != 0 ? 1 : 0;
}

// Builds the upright world box around all included features and stores its corners for
// GetHandlePoint. Returns 0 with no points stored if no feature contributes a box.
int MultiFeatureTracker::CalculateFramePoints(const Draw2dView* view) const
{
    m_framePoints.Clear();
    m_frameView = view;
    m_frameDrawing = view ? view->GetDrawingFeature() : nullptr;
    if (view == nullptr || m_document == nullptr)
        return 0;
    Bnd_Box2d frame;
    for (long id : m_recordSet) {
        // A deleted record keeps its place in the set but has no part in the frame.
        if (m_document->GetFeature(static_cast<int>(id)) == nullptr)
            continue;
        const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(static_cast<int>(id));
        const Bnd_Box2d& box = m_document->GetFeatureBox(static_cast<int>(id));
        if (drawing == nullptr || box.IsVoid())
            continue;
        Bnd_Box2d world;
        // Each box is converted by its own parent drawing first, since features of the group may
        // sit in different drawings whose local coordinates cannot be joined directly.
        view->ConvertBoxLocalToWorld(drawing, box, world);
        frame.Add(world);
    }
    if (frame.IsVoid())
        return 0;
    AppendCorners(frame, m_framePoints);
    return 1;
}
