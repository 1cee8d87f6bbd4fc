#include "FeatureTrackerBase.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"

#include <Bnd_Box2d.hxx>

namespace {

constexpr float kHandleSize = 3.0f;
// The frame trackers' handles.
constexpr int kFrameFirstHandle = 0;
constexpr int kFrameLastHandle = 7;

FeatureTrackerFactory g_trackerFactory = nullptr;

void AppendCorners(const Bnd_Box2d& box, TColgp_SequenceOfPnt2d& corners)
{
    double xmin, ymin, xmax, ymax;
    box.Get(xmin, ymin, xmax, ymax);
    corners.Append(gp_Pnt2d(xmin, ymin));
    corners.Append(gp_Pnt2d(xmax, ymin));
    corners.Append(gp_Pnt2d(xmax, ymax));
    corners.Append(gp_Pnt2d(xmin, ymax));
}

} // namespace

HICON FeatureTrackerBase::hCurSizeAll = nullptr;
HICON FeatureTrackerBase::hCurSizeCopy = nullptr;
HICON FeatureTrackerBase::hCurSizeNWSE = nullptr;
HICON FeatureTrackerBase::hCurSizeNESW = nullptr;
HICON FeatureTrackerBase::hCurSizeWE = nullptr;
HICON FeatureTrackerBase::hCurSizeNS = nullptr;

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
      m_lastHandle(-1)
{
}

FeatureTrackerBase::~FeatureTrackerBase()
{
    m_selectedHandles.clear();
}

void FeatureTrackerBase::Draw(Draw2dView*, DWORD) const
{
}

int FeatureTrackerBase::Move(Draw2dView*, UINT, UINT)
{
    return 0;
}

int FeatureTrackerBase::GetTrackingSnapOrigin(const Draw2dView*, gp_Pnt2d&, double&) const
{
    return 0;
}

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

int FeatureTrackerBase::HitTestFeature(const Draw2dView*, const Gdiplus::PointF&, float, int&) const
{
    return -1;
}

void FeatureTrackerBase::DrawStretchRubberband(Draw2dView*, const Gdiplus::PointF&, const gp_Pnt2d&, DWORD)
{
}

void FeatureTrackerBase::DrawMoveDrag(Draw2dView*, const Gdiplus::PointF&, const gp_Pnt2d&, DWORD)
{
}

HICON FeatureTrackerBase::GetStretchCursor(const Draw2dView*, int, int) const
{
    return nullptr;
}

int FeatureTrackerBase::OnStretch(Draw2dView*, const gp_Pnt2d&, Feature2dBase*)
{
    return 0;
}

int FeatureTrackerBase::OnEndTrack(Draw2dView*, const gp_Pnt2d&)
{
    return 0;
}

int FeatureTrackerBase::GetFirstHandle() const
{
    return m_firstHandle;
}

int FeatureTrackerBase::GetLastHandle() const
{
    return m_lastHandle;
}

int FeatureTrackerBase::IsSelectHandle(int handle) const
{
    return handle == m_dragHandle || m_selectedHandles.count(handle) != 0 ? 1 : 0;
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

int RectFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    if (view == nullptr || m_document == nullptr || m_recordID <= 0)
        return 0;
    const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(static_cast<int>(m_recordID));
    const Bnd_Box2d& box = m_document->GetFeatureBox(static_cast<int>(m_recordID));
    if (drawing == nullptr || box.IsVoid())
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
    return firstPass ? 0 : 1;
}

int RectFeatureTracker::GetFrameHandlePoint(const TColgp_SequenceOfPnt2d& corners, int handle, gp_Pnt2d& point)
{
    if (corners.Length() < 4 || handle < kFrameFirstHandle || handle > kFrameLastHandle)
        return 0;
    if (handle < 4) {
        point = corners.Value(handle + 1);
        return 1;
    }
    const gp_Pnt2d& a = corners.Value(handle - 3);
    const gp_Pnt2d& b = corners.Value(handle == 7 ? 1 : handle - 2);
    point = gp_Pnt2d((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2);
    return 1;
}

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

int MultiFeatureTracker::GetHandlePoint(const Draw2dView* view, int handle, gp_Pnt2d& point) const
{
    if (m_framePoints.IsEmpty() && !CalculateFramePoints(view))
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

void MultiFeatureTracker::AddFeature(long recordID)
{
    m_recordSet.insert(recordID);
    m_recordList.Add(static_cast<DWORD>(recordID));
    ClearFramePoints();
}

void MultiFeatureTracker::AddFeatures(const CDWordArray& recordIDs)
{
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i)
        m_recordSet.insert(static_cast<long>(static_cast<int>(recordIDs[i])));
    m_recordList.Append(recordIDs);
    ClearFramePoints();
}

int MultiFeatureTracker::IsFeatureIncluded(long recordID) const
{
    return m_recordSet.count(recordID) != 0 ? 1 : 0;
}

int MultiFeatureTracker::CalculateFramePoints(const Draw2dView* view) const
{
    m_framePoints.Clear();
    if (view == nullptr || m_document == nullptr)
        return 0;
    Bnd_Box2d frame;
    for (long id : m_recordSet) {
        const DrawingFeatureBase* drawing = m_document->GetParentDrawingFeature(static_cast<int>(id));
        const Bnd_Box2d& box = m_document->GetFeatureBox(static_cast<int>(id));
        if (drawing == nullptr || box.IsVoid())
            continue;
        Bnd_Box2d world;
        view->ConvertBoxLocalToWorld(drawing, box, world);
        frame.Add(world);
    }
    if (frame.IsVoid())
        return 0;
    AppendCorners(frame, m_framePoints);
    return 1;
}
