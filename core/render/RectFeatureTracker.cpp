// The frame trackers: one feature through the frame of its box, and a multiple selection
// through the frame of the union of its records' boxes.

#include "FeatureTrackerBase.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureSelector.h"
#include "GeometryTool.h"
#include "KeyState.h"
#include "Rubberband.h"
#include "TransformFeature.h"

#include <gp_Vec2d.hxx>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Lengths up to this count as zero, both for frame sides and for drag distances.
constexpr double kLengthTolerance = 1e-7;
constexpr double kPi = 3.14159265358979323846;
// The copy flags of a tracked change: the record keeps its attributes.
constexpr WORD kUpdateFlags = 3;

gp_Pnt2d Middle(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return gp_Pnt2d((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
}

// Rotates by the angle whose cosine and sine are given. Passing the negated sine turns back by the
// same angle, which StretchFrame uses to undo a frame's tilt.
gp_Pnt2d Turned(const gp_Pnt2d& point, const gp_Pnt2d& centre, double cosine, double sine)
{
    const double x = point.X() - centre.X();
    const double y = point.Y() - centre.Y();
    return gp_Pnt2d(centre.X() + x * cosine - y * sine, centre.Y() + x * sine + y * cosine);
}

// The closed square of half side w around the point.
void AppendSquare(const gp_Pnt2d& p, double w, TColgp_SequenceOfPnt2d& square)
{
    // The first corner is repeated at the end, so consecutive points give all four sides.
    square.Append(gp_Pnt2d(p.X() - w, p.Y() - w));
    square.Append(gp_Pnt2d(p.X() + w, p.Y() - w));
    square.Append(gp_Pnt2d(p.X() + w, p.Y() + w));
    square.Append(gp_Pnt2d(p.X() - w, p.Y() + w));
    square.Append(gp_Pnt2d(p.X() - w, p.Y() - w));
}

// The pick tolerance in world units: whole pixels, divided by the view's pixels per unit.
double PickWidth(const Draw2dView* view, float tolerance)
{
    // The cast drops the fraction: a tolerance of 3.9 counts as 3 pixels.
    return view->GetGraphicManager().ConvertLengthDeviceToWorld(static_cast<int>(tolerance));
}

void DrawFramePolyline(Draw2dView* view, const Draw2dDocument* document, DWORD colour,
    const TColgp_SequenceOfPnt2d& frame)
{
    Rubberband rubberband;
    rubberband.BeginDraw(view, document);
    rubberband.DrawPolyline(colour, frame);
    rubberband.EndDraw();
}

} // namespace

// ---- RectFeatureTracker ----

void RectFeatureTracker::Draw(Draw2dView* view, DWORD colour) const
{
    if (view == nullptr)
        return;
    TColgp_SequenceOfPnt2d frame;
    if (GetWorldFrame(view, frame)) {
        // The sequence is a linked list, while DrawPolyline takes a contiguous array, hence the
        // copy.
        const std::vector<gp_Pnt2d> points(frame.begin(), frame.end());
        view->GetGraphicManager().DrawPolyline(colour, 255, 0.0, nullptr, points.data(),
            static_cast<int>(points.size()));
    }
    // Drawn after the frame, so that the base class's output lies on top of it.
    FeatureTrackerBase::Draw(view, colour);
}

int RectFeatureTracker::HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
    int& mode) const
{
    // A hit found by the base class wins over the outline; only -1 lets the frame be tested.
    const int hit = FeatureTrackerBase::HitTestFeature(view, point, tolerance, mode);
    return hit != -1 ? hit : HitTestFrameHandle(view, point, tolerance, mode);
}

// Returns -2 with mode 1 when the outline passes through the pick square, otherwise -1. A point
// well inside a large frame is no hit, since only the outline counts.
int RectFeatureTracker::HitTestFrameHandle(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
    int& mode) const
{
    TColgp_SequenceOfPnt2d frame;
    if (view == nullptr || !GetWorldFrame(view, frame))
        return -1;
    gp_Pnt2d world;
    view->ConvertPointClientToWorld(point, world, 1);
    const double w = PickWidth(view, tolerance);
    TColgp_SequenceOfPnt2d square;
    AppendSquare(world, w, square);
    // Sequences count from 1. The closed frame has five points, so i runs over its four sides and
    // i + 1 stays in range.
    for (int i = 1; i < frame.Length(); ++i) {
        for (int j = 1; j < square.Length(); ++j) {
            if (GeometryTool::MatchSegments(frame(i), frame(i + 1), square(j), square(j + 1))) {
                mode = 1;
                return -2;
            }
        }
    }
    // A frame smaller than the square.
    const gp_Pnt2d& first = frame.First();
    // When the whole frame fits inside the square no sides cross, so the loop misses it. Testing
    // one corner is then enough.
    if (first.X() >= world.X() - w && first.X() <= world.X() + w && first.Y() >= world.Y() - w &&
        first.Y() <= world.Y() + w) {
        mode = 1;
        return -2;
    }
    return -1;
}

void RectFeatureTracker::DrawStretchRubberband(Draw2dView* view, const Gdiplus::PointF&,
    const gp_Pnt2d& worldPoint, DWORD colour)
{
    TColgp_SequenceOfPnt2d frame;
    if (view == nullptr || !GetWorldFrame(view, frame) || !CalculateStretchFrame(worldPoint, frame))
        return;
    // A single feature shows the frame only where its stretch would succeed.
    if (m_recordID > 0) {
        const Feature2dBase* feature = nullptr;
        const DrawingFeatureBase* drawing = nullptr;
        if (!GetTrackedFeature(feature, drawing))
            return;
        gp_Pnt2d local;
        view->ConvertPointWorldToLocal(drawing, worldPoint, local);
        // OnStretch is tried on a throwaway copy, so the preview follows the same refusals as the
        // real change and the tracked feature stays untouched. A multiple selection has no single
        // record to try and shows the frame directly.
        std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
        if (!copy || !OnStretch(view, local, copy.get()))
            return;
    }
    DrawFramePolyline(view, m_document, colour, frame);
}

void RectFeatureTracker::DrawMoveDrag(Draw2dView* view, const Gdiplus::PointF&, const gp_Pnt2d& worldPoint,
    DWORD colour)
{
    TColgp_SequenceOfPnt2d frame;
    if (view == nullptr || !GetWorldFrame(view, frame))
        return;
    // Both points are in world coordinates, like the frame, so the offset needs no conversion.
    // Only the outline is moved here, not the feature.
    const gp_Vec2d offset(m_dragStartPoint, worldPoint);
    for (gp_Pnt2d& p : frame)
        p.Translate(offset);
    DrawFramePolyline(view, m_document, colour, frame);
}

HICON RectFeatureTracker::GetStretchCursor(const Draw2dView* view, int handle, int) const
{
    if (handle < 0 || handle > 7 || view == nullptr)
        return nullptr;
    gp_Pnt2d p0, p1;
    // The side from corner 0 to corner 1 gives the frame's tilt; without length it has no
    // direction.
    if (!GetHandlePoint(view, 0, p0) || !GetHandlePoint(view, 1, p1) || p0.Distance(p1) <= kLengthTolerance)
        return nullptr;
    // Stretch directions in degrees for an untilted frame: diagonals for corners 0 to 3, then
    // vertical and horizontal for sides 4 to 7. A frame tilted by 30 degrees gives handle 4 a
    // direction of 90 + 30 = 120.
    static const double kBase[8] = {45, 135, 45, 135, 90, 0, 90, 0};
    double a = std::atan2(p1.Y() - p0.Y(), p1.X() - p0.X()) + kBase[handle] * kPi / 180.0;
    // Keeps the angle from -pi up to, but not including, pi. A tilt of 90 degrees with handle 1
    // gives 225, which becomes -135.
    if (a >= kPi)
        a -= 2.0 * kPi;
    return GetDirectionCursor(a);
}

// Scales the copy in place. The scaled feature is built apart and copied back only on success, so
// a refused stretch leaves the copy as it was.
int RectFeatureTracker::OnStretch(Draw2dView* view, const gp_Pnt2d& localPoint, Feature2dBase* copy)
{
    TColgp_SequenceOfPnt2d frame;
    if (view == nullptr || copy == nullptr || !GetWorldFrame(view, frame))
        return 0;
    std::unique_ptr<Feature2dBase> scaled(StretchedInFrame(view, frame, localPoint, copy, GetCopyDrawing(copy)));
    // The copy cannot take a feature of another class.
    if (!scaled || scaled->GetFeatureType() != copy->GetFeatureType())
        return 0;
    copy->Copy(scaled.get(), kUpdateFlags);
    return 1;
}

// Returns a new feature that the caller owns, or nullptr when the stretch is refused. The view
// must not be null, as it is not checked here, and the frame must be closed, with its five points.
// m_dragHandle must already name the dragged handle.
Feature2dBase* RectFeatureTracker::StretchedInFrame(const Draw2dView* view, const TColgp_SequenceOfPnt2d& worldFrame,
    const gp_Pnt2d& localPoint, const Feature2dBase* feature, const DrawingFeatureBase* drawing) const
{
    if (drawing == nullptr || feature == nullptr || worldFrame.Length() < 5)
        return nullptr;
    TColgp_SequenceOfPnt2d oldFrame;
    // The frame is brought into the drawing's own coordinates, where the feature and localPoint
    // are. One world frame can thus serve records in different drawings.
    for (const gp_Pnt2d& p : worldFrame) {
        gp_Pnt2d local;
        view->ConvertPointWorldToLocal(drawing, p, local);
        oldFrame.Append(local);
    }
    TColgp_SequenceOfPnt2d newFrame = oldFrame;
    double sx = 1.0, sy = 1.0;
    gp_Pnt2d fixed;
    // The old frame is kept beside the new one because the scale is their ratio. The fixed point
    // comes from the old frame; the stretch leaves that point in place.
    if (!CalculateStretchFrame(localPoint, newFrame) || !GetStretchScale(oldFrame, newFrame, sx, sy) ||
        !GetFixedPoint(oldFrame, m_dragHandle, fixed))
        return nullptr;
    return TransformFeature(fixed, sx, sy, sx, 0.0, fixed).Transformed(feature);
}

int RectFeatureTracker::CalculateStretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame) const
{
    // Proportions are kept by default and released while Shift is down.
    return StretchFrame(point, frame, !IsShiftKeyDown());
}

// Replaces the frame by the one that results from dragging m_dragHandle to the point, closed again
// with a fifth point. The corner or side opposite the handle stays in place. On failure the frame
// is left unchanged, because the work is done on the array f.
int RectFeatureTracker::StretchFrame(const gp_Pnt2d& point, TColgp_SequenceOfPnt2d& frame,
    bool keepProportions) const
{
    const int h = m_dragHandle;
    gp_Pnt2d fixed;
    if (frame.Length() < 4 || !GetFixedPoint(frame, h, fixed))
        return 0;
    gp_Pnt2d f[4] = {frame(1), frame(2), frame(3), frame(4)};
    const double w0 = f[0].Distance(f[1]);
    const double h0 = f[1].Distance(f[2]);
    // A frame without width or height gives no finite scale.
    if (w0 <= kLengthTolerance || h0 <= kLengthTolerance)
        return 0;
    const double theta = std::atan2(f[1].Y() - f[0].Y(), f[1].X() - f[0].X());
    const double c = std::cos(theta), s = std::sin(theta);
    // Turning the corners and the dragged point back by the tilt makes side 0-1 run along +X, so
    // each case below can set plain X and Y values. The fixed point is the centre of the turn and
    // does not move.
    for (gp_Pnt2d& p : f)
        p = Turned(p, fixed, c, -s);
    const gp_Pnt2d b = Turned(point, fixed, c, -s);
    const double t = kLengthTolerance;
    // Corners run counter-clockwise from the low left one, and handles 4 to 7 are the sides 0-1,
    // 1-2, 2-3 and 3-0. Each case refuses a drag that would flatten the frame or push it through
    // the fixed side. A moved corner takes its two neighbours along, one in X and one in Y, so
    // that the frame stays a rectangle.
    switch (h) {
    case 0:
        if (f[1].X() - b.X() < t || f[3].Y() - b.Y() < t)
            return 0;
        f[0] = b;
        f[1].SetY(b.Y());
        f[3].SetX(b.X());
        break;
    case 1:
        if (b.X() - f[0].X() < t || f[2].Y() - b.Y() < t)
            return 0;
        f[1] = b;
        f[0].SetY(b.Y());
        f[2].SetX(b.X());
        break;
    case 2:
        if (b.X() - f[0].X() < t || b.Y() - f[1].Y() < t)
            return 0;
        f[2] = b;
        f[3].SetY(b.Y());
        f[1].SetX(b.X());
        break;
    case 3:
        if (f[2].X() - b.X() < t || b.Y() - f[0].Y() < t)
            return 0;
        f[3] = b;
        f[2].SetY(b.Y());
        f[0].SetX(b.X());
        break;
    case 4:
        if (f[2].Y() - b.Y() < t)
            return 0;
        f[0].SetY(b.Y());
        f[1].SetY(b.Y());
        break;
    case 5:
        if (b.X() - f[0].X() < t)
            return 0;
        f[1].SetX(b.X());
        f[2].SetX(b.X());
        break;
    case 6:
        if (b.Y() - f[0].Y() < t)
            return 0;
        f[2].SetY(b.Y());
        f[3].SetY(b.Y());
        break;
    default: // 7
        if (f[1].X() - b.X() < t)
            return 0;
        f[0].SetX(b.X());
        f[3].SetX(b.X());
        break;
    }
    // Side handles change one dimension only, so proportions apply to corners alone.
    if (h <= 3 && keepProportions) {
        const double w = f[0].Distance(f[1]);
        const double ht = f[1].Distance(f[2]);
        // The larger of the two ratios wins and the other dimension grows to match. A 4 by 2 frame
        // dragged to 6 by 4 has ratios 1.5 and 2, so its width becomes 4 * 4 / 2 = 8. The dragged
        // corner may therefore end up beyond the cursor.
        if (w / w0 <= ht / h0) {
            const double width = w0 * ht / h0;
            // The extra width goes to the dragged side: right for corners 1 and 2, left for 0 and
            // 3. Widening the other side would move the fixed corner.
            if (h == 1 || h == 2) {
                f[1].SetX(f[0].X() + width);
                f[2].SetX(f[1].X());
            } else {
                f[0].SetX(f[1].X() - width);
                f[3].SetX(f[0].X());
            }
        } else {
            // A 4 by 2 frame dragged to 8 by 3 gets the height 2 * 8 / 4 = 4. The low side moves
            // for corners 0 and 1, the high side for 2 and 3.
            const double height = h0 * w / w0;
            if (h == 0 || h == 1) {
                f[0].SetY(f[2].Y() - height);
                f[1].SetY(f[0].Y());
            } else {
                f[2].SetY(f[0].Y() + height);
                f[3].SetY(f[2].Y());
            }
        }
    }
    frame.Clear();
    // The positive sine restores the tilt that was removed above.
    for (const gp_Pnt2d& p : f)
        frame.Append(Turned(p, fixed, c, s));
    frame.Append(frame.First());
    return 1;
}

// Builds the frame from handles 0 to 3, so the class's GetHandlePoint decides its shape. The
// result has five points, or none when a corner is unavailable.
int RectFeatureTracker::GetWorldFrame(const Draw2dView* view, TColgp_SequenceOfPnt2d& frame) const
{
    frame.Clear();
    for (int handle = 0; handle < 4; ++handle) {
        gp_Pnt2d p;
        if (!GetHandlePoint(view, handle, p)) {
            frame.Clear();
            return 0;
        }
        frame.Append(p);
    }
    frame.Append(frame.First());
    return 1;
}

int RectFeatureTracker::GetLocalFrame(const Draw2dView* view, const DrawingFeatureBase* drawing,
    TColgp_SequenceOfPnt2d& frame) const
{
    TColgp_SequenceOfPnt2d world;
    frame.Clear();
    if (drawing == nullptr || !GetWorldFrame(view, world))
        return 0;
    // The closing point is converted too, so the local frame also has five points.
    for (const gp_Pnt2d& p : world) {
        gp_Pnt2d local;
        view->ConvertPointWorldToLocal(drawing, p, local);
        frame.Append(local);
    }
    return 1;
}

// Finds the point that stays put: the opposite corner for handles 0 to 3, the middle of the
// opposite side for 4 to 7. Handle 5 drags side 2-3 of the sequence, so the middle of points 1 and
// 4 is fixed.
int RectFeatureTracker::GetFixedPoint(const TColgp_SequenceOfPnt2d& frame, int handle, gp_Pnt2d& point)
{
    if (frame.Length() < 4)
        return 0;
    const gp_Pnt2d& f1 = frame(1);
    const gp_Pnt2d& f2 = frame(2);
    const gp_Pnt2d& f3 = frame(3);
    const gp_Pnt2d& f4 = frame(4);
    switch (handle) {
    case 0:
        point = f3;
        return 1;
    case 1:
        point = f4;
        return 1;
    case 2:
        point = f1;
        return 1;
    case 3:
        point = f2;
        return 1;
    case 4:
        point = Middle(f3, f4);
        return 1;
    case 5:
        point = Middle(f1, f4);
        return 1;
    case 6:
        point = Middle(f1, f2);
        return 1;
    case 7:
        point = Middle(f2, f3);
        return 1;
    default:
        return 0;
    }
}

// Scales are new length over old, so a 4 by 2 frame stretched to 8 by 3 gives 2 and 1.5. The
// outputs are written only on success.
int RectFeatureTracker::GetStretchScale(const TColgp_SequenceOfPnt2d& oldFrame,
    const TColgp_SequenceOfPnt2d& newFrame, double& scaleX, double& scaleY)
{
    if (oldFrame.Length() < 3 || newFrame.Length() < 3)
        return 0;
    const double x = newFrame(1).Distance(newFrame(2)) / oldFrame(1).Distance(oldFrame(2));
    const double y = newFrame(2).Distance(newFrame(3)) / oldFrame(2).Distance(oldFrame(3));
    // An old side of zero length divides to infinity or NaN, which this test turns into a refusal.
    if (!std::isfinite(x) || !std::isfinite(y) || x <= 0.0 || y <= 0.0)
        return 0;
    scaleX = x;
    scaleY = y;
    return 1;
}

int RectFeatureTracker::IsFrameStretchable(const DrawingFeatureBase* drawing, double angle)
{
    // An untilted frame stays a rectangle under any drawing scale. A tilted one would be skewed by
    // unequal scales, so those must match exactly; a missing drawing counts as scale 1.
    if (angle == 0.0)
        return 1;
    double sx = 1.0, sy = 1.0;
    if (drawing != nullptr)
        drawing->GetScale(sx, sy);
    return sx == sy ? 1 : 0;
}

const DrawingFeatureBase* RectFeatureTracker::GetCopyDrawing(const Feature2dBase* copy) const
{
    if (m_document == nullptr)
        return nullptr;
    // The copy's own record number comes first; a copy without one falls back to the tracked
    // record. With neither, there is no drawing.
    const int id = copy != nullptr && copy->GetRecordID() > 0 ? copy->GetRecordID() : static_cast<int>(m_recordID);
    return id > 0 ? m_document->GetParentDrawingFeature(id) : nullptr;
}

// ---- MultiFeatureTracker ----

int MultiFeatureTracker::PrepareFramePoints(const Draw2dView* view) const
{
    if (view == nullptr)
        return 0;
    // The cached frame holds only for the view and the drawing it was computed for; a change of
    // either computes it anew.
    if (!m_framePoints.IsEmpty() && m_frameView == view && m_frameDrawing == view->GetDrawingFeature())
        return 1;
    return CalculateFramePoints(view);
}

int MultiFeatureTracker::HitTestFeature(const Draw2dView* view, const Gdiplus::PointF& point, float tolerance,
    int& mode) const
{
    // The frame points must be ready before corners 1 and 3 are read below.
    if (view == nullptr || m_document == nullptr || !PrepareFramePoints(view))
        return -1;
    gp_Pnt2d world;
    view->ConvertPointClientToWorld(point, world, 1);
    const double w = PickWidth(view, tolerance);
    // Points 1 and 3 are the low and high corners of an upright box, so moving each outward by w
    // grows it on all sides.
    const gp_Pnt2d& low = m_framePoints(1);
    const gp_Pnt2d& high = m_framePoints(3);
    TColgp_SequenceOfPnt2d grown;
    grown.Append(gp_Pnt2d(low.X() - w, low.Y() - w));
    grown.Append(gp_Pnt2d(high.X() + w, low.Y() - w));
    grown.Append(gp_Pnt2d(high.X() + w, high.Y() + w));
    grown.Append(gp_Pnt2d(low.X() - w, high.Y() + w));
    grown.Append(grown.First());
    // A cheap rejection: a point outside the grown box can hit neither a record nor the outline,
    // so the selector is not run.
    if (GeometryTool::JudgePointInPolygon(grown, world) == 0)
        return -1;
    FeatureSelector selector(m_document);
    // The pick is limited to the selected records, and one hit is enough to start a move.
    selector.SetSourceRecordList(m_recordList);
    selector.SetMaxSelectCount(1);
    if (selector.PickByPoint(view, world, w, nullptr) > 0) {
        mode = 1;
        return -2;
    }
    return HitTestFrameHandle(view, point, tolerance, mode);
}

// Applies the finished drag to all selected records: mode 0 stretches them in the common frame,
// mode 1 moves them, or adds moved copies while Control is down. Returns 1 when at least one
// record was changed or added. The list of copies is emptied first, so it never carries numbers
// over from an earlier drag.
int MultiFeatureTracker::OnEndTrack(Draw2dView* view, const gp_Pnt2d& worldPoint)
{
    m_copyRecordList.RemoveAll();
    if (view == nullptr || m_document == nullptr || (m_trackMode != 0 && m_trackMode != 1))
        return 0;
    // The common frame, taken before the first change empties the cache.
    TColgp_SequenceOfPnt2d frame;
    if (m_trackMode == 0 && !GetWorldFrame(view, frame))
        return 0;
    const bool copying = m_trackMode == 1 && IsControlKeyDown();
    int changed = 0;
    // One undo operation spans the loop, so the drag is undone as a whole. It is closed below only
    // if it was opened here.
    const int opened = m_document->BeginUndoOperation(nullptr);
    for (long id : m_recordSet) {
        const int recordID = static_cast<int>(id);
        const Feature2dBase* feature = m_document->GetFeature(recordID);
        const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
        if (feature == nullptr || drawing == nullptr)
            continue;
        gp_Pnt2d end;
        // Drawings can differ in placement and scale, so the end point is converted for each
        // record's own drawing.
        view->ConvertPointWorldToLocal(drawing, worldPoint, end);
        std::unique_ptr<Feature2dBase> copy;
        if (m_trackMode == 1) {
            gp_Pnt2d start;
            view->ConvertPointWorldToLocal(drawing, m_dragStartPoint, start);
            // A drag without length changes nothing, and with Control down it adds no copy on top
            // of the original.
            if (start.Distance(end) <= kLengthTolerance)
                continue;
            copy.reset(TransformFeature(start, end).Transformed(feature));
        } else {
            // The scaled feature itself: a circle may have become an ellipse.
            copy.reset(StretchedInFrame(view, frame, end, feature, drawing));
        }
        if (!copy)
            continue;
        if (copying) {
            const int newID = m_document->AddFeature(copy.get(), drawing, 1);
            if (newID != -1) {
                m_copyRecordList.Add(static_cast<DWORD>(newID));
                changed = 1;
            }
        } else if (m_document->UpdateFeature(recordID, copy.get(), 1, kUpdateFlags) == 1) {
            changed = 1;
        }
    }
    if (opened)
        m_document->EndUndoOperation();
    // The records may have moved, so the cached frame is dropped and computed again on next use.
    ClearFramePoints();
    return changed;
}

int MultiFeatureTracker::Move(Draw2dView* view, UINT key, UINT count)
{
    if (view == nullptr || m_document == nullptr)
        return 0;
    // The count is a distance in pixels. Client Y grows downward, so VK_UP with a count of 5 gives
    // the offset (0, -5).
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
        offset.Y = -n;
        break;
    case VK_DOWN:
        offset.Y = n;
        break;
    default:
        // Other keys leave before an undo operation is opened.
        return 0;
    }
    gp_Pnt2d from, to;
    // Only the difference of the two points matters, so the client origin serves as the start. The
    // same key press moves records less in world units when the view is zoomed in.
    view->ConvertPointClientToWorld(Gdiplus::PointF(0.0f, 0.0f), from, 1);
    view->ConvertPointClientToWorld(offset, to, 1);
    int changed = 0;
    const int opened = m_document->BeginUndoOperation(nullptr);
    for (long id : m_recordSet) {
        const int recordID = static_cast<int>(id);
        const Feature2dBase* feature = m_document->GetFeature(recordID);
        const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(recordID);
        if (feature == nullptr || drawing == nullptr)
            continue;
        gp_Pnt2d localFrom, localTo;
        view->ConvertPointWorldToLocal(drawing, from, localFrom);
        view->ConvertPointWorldToLocal(drawing, to, localTo);
        // A step too small in this drawing's units is skipped without stopping the other records.
        if (localFrom.Distance(localTo) <= kLengthTolerance)
            continue;
        std::unique_ptr<Feature2dBase> copy(TransformFeature(localFrom, localTo).Transformed(feature));
        if (copy && m_document->UpdateFeature(recordID, copy.get(), 1, kUpdateFlags) == 1)
            changed = 1;
    }
    if (opened)
        m_document->EndUndoOperation();
    ClearFramePoints();
    return changed;
}

HICON MultiFeatureTracker::GetFrameCornerCursor(int corner, int) const
{
    // The common frame is upright, so the cursors are fixed and need no tilt angle, unlike those
    // in GetStretchCursor. Opposite corners share a diagonal.
    switch (corner) {
    case 0:
    case 2:
        return hCurSizeNESW;
    case 1:
    case 3:
        return hCurSizeNWSE;
    default:
        return nullptr;
    }
}
