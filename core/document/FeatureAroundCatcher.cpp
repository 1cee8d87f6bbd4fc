/*
 * Trims and reconnects the lines and polyline segments that a polygonal fence catches, using the
 * points where their carriers meet inside it. AroundCatcherFeature drives one run: pick, copy,
 * convert to world, set aside lines apart from the fence, join collinear ones, orient, collect
 * meeting points, cut into pieces, convert back. The steps share one shrinking list of lines, and
 * from InitIntersectionLineInfo on m_lineInfos runs parallel to it, index by index. The ids and
 * new lines stay in the object until the next run.
 */
#include "FeatureAroundCatcher.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureSelector.h"
#include "GeometryTool.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "SelectionFilter.h"

#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfReal.hxx>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// Points closer than this count as one, and a line no longer than this has no direction.
constexpr double kPointTolerance = 1e-7;
// Only lines and polylines are caught.
constexpr unsigned long kLineTypes = 0x6;

bool Equal(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.IsEqual(b, kPointTolerance);
}

// Codes 0 and INT_MAX count as not in the fence; every other code counts as in.
bool IsInFence(const TColgp_SequenceOfPnt2d& fence, const gp_Pnt2d& point)
{
    const int code = GeometryTool::JudgePointInPolygon(fence, point);
    return code != 0 && code != INT_MAX;
}

bool IsOnCarrier(const Handle(Geom2d_Line) & carrier, const gp_Pnt2d& point)
{
    return !carrier.IsNull() && GeometryTool::GetPointSideOfCurve(carrier, point) == 0;
}

// Whether the point has a perpendicular foot on the segment.
bool ProjectsOnto(const gp_Pnt2d& point, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    const Handle(Geom2d_TrimmedCurve) segment = GeometryTool::MakeLine(a, b);
    // Without a segment to project on, only a point equal to a counts as covered.
    if (segment.IsNull())
        return Equal(point, a);
    try {
        // The curve is trimmed, so a point beyond its ends has no foot: (12,0) has none on the
        // segment from (0,0) to (10,0).
        Geom2dAPI_ProjectPointOnCurve projection(point, segment);
        return projection.NbPoints() > 0;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Whether the first distance exceeds each of the others by more than the tolerance.
bool Exceeds(double d, std::initializer_list<double> others)
{
    // A tie within the tolerance fails, so at most one of several distances can exceed all the
    // rest.
    for (double o : others) {
        if (!(d > o + kPointTolerance))
            return false;
    }
    return true;
}

} // namespace

FeatureAroundCatcher::FeatureAroundCatcher() = default;

FeatureAroundCatcher::~FeatureAroundCatcher()
{
    ClearResult();
}

long FeatureAroundCatcher::GetDeletedFeature(int index) const
{
    if (index < 0 || index >= GetDeletedFeatureCount())
        AfxThrowInvalidArgException();
    // The ids are stored as DWORD; going through int restores the sign, so a stored 0xFFFFFFFF
    // comes back as -1 even where long has 64 bits.
    return static_cast<long>(static_cast<int>(m_deletedIDs[index]));
}

// Also empties the list behind GetAroundCatcherResultFeatureList, so features taken from it must
// not be used once the next run begins.
void FeatureAroundCatcher::ClearResult()
{
    m_result.RemoveAllFeatures();
    m_deletedIDs.RemoveAll();
    m_lineInfos.clear();
    m_lines = nullptr;
}

// Returns 1 for a null document or view too, with an empty result, so a caller has to look at the
// counts to learn whether something was caught. A caught line without a parent drawing raises an
// exception midway.
int FeatureAroundCatcher::AroundCatcherFeature(Draw2dDocument* document, const Draw2dView* view,
    const TColgp_SequenceOfPnt2d& fence)
{
    ClearResult();
    if (document == nullptr || view == nullptr)
        return 1;
    FeatureSelector selector(document);
    selector.SetSelectionFilter(document->GetSelectionFilter());
    // Lines lying only partly in the fence are wanted too, since they are the ones to be trimmed.
    selector.SetSelectPart(FeatureSelectPartCrossing);
    selector.SetFeatureFilter(kLineTypes);
    selector.SetDisplayStateSelectable(0);
    selector.PickByPolygon(view, fence, nullptr);
    // These are the ids to delete. A line the later steps leave untouched is on this list as well
    // and comes back as a new line in m_result.
    selector.GetAllSelectedObjects(m_deletedIDs);

    // The kinds judge against the whole outline: a fence given open is closed here.
    TColgp_SequenceOfPnt2d outline = fence;
    // Fewer than three points enclose nothing and stay as given.
    if (outline.Length() > 2 && !Equal(outline.First(), outline.Last()))
        outline.Append(outline.First());

    LineList lines;
    MakeAroundCatcherFeatureOrgList(document, lines);
    ConvertFeatureListLocalToWorld(document, view, lines);
    OutOfListLineFromAroundCatcherFeature(lines, outline);
    // Joining changes ends and removes entries, so it has to come before the lines are oriented
    // and their meeting points gathered.
    DeleteAndConnectMachLines(lines);
    ChangeStratEndPoint(lines, outline);
    InitIntersectionLineInfo(lines, outline);
    // IsAroundCatcherPoint looks up both lines through this pointer. It refers to a local, so it
    // is reset once the loop is done.
    m_lines = &lines;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        TColgp_SequenceOfPnt2d points;
        GetAroundCatcherPointsOfOneLineFeature(lines, i, points);
        if (!points.IsEmpty())
            AddLineFeatureToAroundCatcherFeatureList(*lines[static_cast<size_t>(i)], points);
    }
    m_lines = nullptr;
    ConvertFeatureListWorldToLocal(document, view);
    return 1;
}

// Works on copies, so the document's features stay as they are. A polyline of 4 points gives 3
// lines, less those whose SetPoint fails. An id whose feature is neither a line nor a polyline
// adds nothing.
void FeatureAroundCatcher::MakeAroundCatcherFeatureOrgList(const Draw2dDocument* document, LineList& lines) const
{
    for (INT_PTR n = 0; n < m_deletedIDs.GetSize(); ++n) {
        const Feature2dBase* feature = document->GetFeature(static_cast<int>(m_deletedIDs[n]));
        if (const auto* line = dynamic_cast<const Line2dFeature*>(feature)) {
            lines.emplace_back(
                static_cast<Line2dFeature*>(line->CopyObject(Feature2dBase::CopyWithoutAttributes)));
        } else if (const auto* polyline = dynamic_cast<const Polyline2dFeature*>(feature)) {
            for (int i = 1; i < polyline->GetPointSize(); ++i) {
                auto piece = std::make_unique<Line2dFeature>();
                // The common part brings the polyline's record id, by which the parent drawing is
                // found later.
                piece->CopyBase(polyline);
                if (piece->SetPoint(polyline->GetPoint(i), polyline->GetPoint(i + 1)))
                    lines.push_back(std::move(piece));
            }
        }
    }
}

void FeatureAroundCatcher::ConvertFeatureListLocalToWorld(const Draw2dDocument* document, const Draw2dView* view,
    LineList& lines) const
{
    for (auto& line : lines) {
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(line->GetRecordID());
        if (drawing == nullptr)
            AfxThrowInvalidArgException();
        auto* world = dynamic_cast<Line2dFeature*>(view->ConvertFeatureLocalToWorld(drawing, line.get()));
        if (world == nullptr)
            AfxThrowInvalidArgException();
        // The local copy is deleted here and the converted line takes its slot.
        line.reset(world);
    }
}

void FeatureAroundCatcher::OutOfListLineFromAroundCatcherFeature(LineList& lines,
    const TColgp_SequenceOfPnt2d& fence)
{
    // Runs backwards so that erasing entry i leaves the indexes still to visit unchanged.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (JudgeLineInAroundCatcherArea(*lines[static_cast<size_t>(i)], fence) == 0) {
            m_result.AddFeature(lines[static_cast<size_t>(i)].release(), 0);
            lines.erase(lines.begin() + i);
        }
    }
}

// Each line absorbs the later ones on its carrier, so the joined line keeps the record id of the
// earliest. Gaps are bridged: (0,0)-(1,0) and (3,0)-(4,0) become (0,0)-(4,0).
void FeatureAroundCatcher::DeleteAndConnectMachLines(LineList& lines) const
{
    std::vector<bool> joined(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (joined[i])
            continue;
        gp_Pnt2d p1 = lines[i]->GetStartPoint();
        gp_Pnt2d p2 = lines[i]->GetEndPoint();
        for (size_t k = i + 1; k < lines.size(); ++k) {
            // lines[i] keeps its old ends until the inner loop is done, so every candidate is
            // tested against the same carrier while p1 and p2 grow.
            if (joined[k] || !IsMatchLine(*lines[i], *lines[k]))
                continue;
            joined[k] = true;
            UpdateMaxLengthLinePoint(*lines[k], p1, p2);
        }
        lines[i]->SetPoint(p1, p2);
    }
    LineList kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!joined[i])
            kept.push_back(std::move(lines[i]));
    }
    lines.swap(kept);
}

// A kind-2 line later gets its end point, but not its start, added to the cut points, so the end
// should be the outside one. The swap must come before InitIntersectionLineInfo, because it
// reverses the direction in which the meeting points are sorted. With both ends inside nothing is
// swapped.
void FeatureAroundCatcher::ChangeStratEndPoint(LineList& lines, const TColgp_SequenceOfPnt2d& fence) const
{
    for (auto& line : lines) {
        if (JudgeLineInAroundCatcherArea(*line, fence) == 2 && !IsInFence(fence, line->GetStartPoint())) {
            const gp_Pnt2d start = line->GetStartPoint();
            line->SetPoint(line->GetEndPoint(), start);
        }
    }
}

// The meeting points are those of infinite carriers, so one can lie beyond the line's own ends;
// this is what lets a short line be extended to a corner.
void FeatureAroundCatcher::InitIntersectionLineInfo(LineList& lines, const TColgp_SequenceOfPnt2d& fence)
{
    m_lineInfos.clear();
    std::vector<int> without;
    std::vector<std::unique_ptr<IntersectionLineInfo>> infos(lines.size());
    for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
        std::vector<double> parameters;
        GetIntersectionParameterByOtherLine(lines, j, parameters);
        const Handle(Geom2d_Line) carrier = ConvertInfiniteLine(*lines[static_cast<size_t>(j)]);
        auto info = std::make_unique<IntersectionLineInfo>();
        // A line without a carrier has no parameters, so a null carrier is not touched here.
        for (double u : parameters) {
            const gp_Pnt2d p = carrier->Value(u);
            if (IsInFence(fence, p))
                info->m_points.Append(p);
        }
        if (info->m_points.IsEmpty()) {
            without.push_back(j);
            continue;
        }
        info->m_kind = static_cast<BYTE>(JudgeLineInAroundCatcherArea(*lines[static_cast<size_t>(j)], fence));
        infos[static_cast<size_t>(j)] = std::move(info);
    }
    // Goes from the highest index down and erases from both vectors together, so the indexes still
    // to remove stay valid and line n keeps matching info n. It also takes out the entries left
    // null above.
    for (auto it = without.rbegin(); it != without.rend(); ++it) {
        m_result.AddFeature(lines[static_cast<size_t>(*it)].release(), 0);
        lines.erase(lines.begin() + *it);
        infos.erase(infos.begin() + *it);
    }
    m_lineInfos = std::move(infos);
}

// Collects the cut points in order from start to end, to be paired off into pieces. In a fence
// from (0,0) to (10,10), the kind-2 lines (2,5)-(20,5) and (5,2)-(5,20) meet at (5,5). The first
// gets (5,5) and (20,5), so its inner stub is dropped and the two lines form a corner.
void FeatureAroundCatcher::GetAroundCatcherPointsOfOneLineFeature(const LineList& lines, int i,
    TColgp_SequenceOfPnt2d& points) const
{
    points.Clear();
    const Line2dFeature& line = *lines[static_cast<size_t>(i)];
    const IntersectionLineInfo& info = *m_lineInfos[static_cast<size_t>(i)];
    // With at most one meeting point there is no stretch between two points to keep, so the line
    // stays whole.
    if (info.m_kind == 1 && info.m_points.Length() <= 1) {
        points.Append(line.GetStartPoint());
        points.Append(line.GetEndPoint());
        return;
    }
    if (info.m_kind == 3)
        points.Append(line.GetStartPoint());
    // One qualifying partner is enough; the break keeps a point shared with several lines from
    // being added twice, which would shift the pairing.
    for (const gp_Pnt2d& p : info.m_points) {
        for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
            if (j != i && IsAroundCatcherPoint(i, j, p)) {
                points.Append(p);
                break;
            }
        }
    }
    if (info.m_kind == 2 || info.m_kind == 3)
        points.Append(line.GetEndPoint());
}

// Makes pieces of points 1-2, 3-4 and so on, and the stretches between the pairs fall away. A
// kind-3 line with start, p, q, end leaves start-p and q-end, opening the middle. Fewer than two
// points leave nothing of the line.
void FeatureAroundCatcher::AddLineFeatureToAroundCatcherFeatureList(const Line2dFeature& line,
    TColgp_SequenceOfPnt2d points)
{
    if (points.Length() < 2)
        return;
    // An odd count cannot be paired, so one inner point goes: of three the middle one, leaving a
    // single piece from first to last; of five the third, leaving 1-2 and 4-5.
    if (points.Length() % 2 != 0)
        points.Remove(points.Length() == 3 ? 2 : 3);
    for (int k = 1; k + 1 <= points.Length(); k += 2) {
        auto piece = std::make_unique<Line2dFeature>();
        piece->CopyBase(&line);
        if (piece->SetPoint(points.Value(k), points.Value(k + 1)))
            m_result.AddFeature(piece.release(), 0);
    }
}

// Each result line finds its drawing by the record id it took from its source, so every piece must
// carry that id by now.
void FeatureAroundCatcher::ConvertFeatureListWorldToLocal(const Draw2dDocument* document, const Draw2dView* view)
{
    for (int i = 0; i < m_result.GetFeatureSize(); ++i) {
        const Feature2dBase* world = m_result.GetFeature(i);
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(world->GetRecordID());
        if (drawing == nullptr)
            AfxThrowInvalidArgException();
        Feature2dBase* local = view->ConvertFeatureWorldToLocal(drawing, world);
        if (local == nullptr)
            AfxThrowInvalidArgException();
        // The converted feature stays owned here and is deleted after the call, unlike the lines
        // given to AddFeature, which are released.
        m_result.SetFeature(i, local);
        delete local;
    }
}

int FeatureAroundCatcher::JudgeLineInAroundCatcherArea(const Line2dFeature& line, const TColgp_SequenceOfPnt2d& fence)
{
    const bool startIn = IsInFence(fence, line.GetStartPoint());
    const bool endIn = IsInFence(fence, line.GetEndPoint());
    TColStd_SequenceOfReal parameters;
    const Handle(Geom2d_TrimmedCurve) curve = GeometryTool::MakeLine(line.GetStartPoint(), line.GetEndPoint());
    const bool meets = !curve.IsNull() && GeometryTool::GetIntersectionParameter(curve, fence, parameters) > 0;
    // Without a meeting both ends lie on the same side of the fence, so the start alone decides. A
    // line for which no curve could be made is judged the same way.
    if (!meets)
        return startIn ? 1 : 0;
    return startIn || endIn ? 2 : 3;
}

int FeatureAroundCatcher::IsMatchLine(const Line2dFeature& i, const Line2dFeature& k)
{
    const Handle(Geom2d_Line) carrier = ConvertInfiniteLine(i);
    return IsOnCarrier(carrier, k.GetStartPoint()) && IsOnCarrier(carrier, k.GetEndPoint()) ? 1 : 0;
}

// A k within p1-p2 changes nothing, and one covering it replaces both ends. Otherwise the strictly
// longest distance between an old end and an end of k tells which old end stays. With p1=0, p2=5,
// a=3, b=8 along the carrier, p1 to b is longest with 8, so p2 becomes b. If no distance is
// strictly longest, both ends stay.
void FeatureAroundCatcher::UpdateMaxLengthLinePoint(const Line2dFeature& k, gp_Pnt2d& p1, gp_Pnt2d& p2)
{
    const Handle(Geom2d_Line) carrier = ConvertInfiniteLine(k);
    if (!IsOnCarrier(carrier, p1) || !IsOnCarrier(carrier, p2))
        return;
    const gp_Pnt2d a = k.GetStartPoint();
    const gp_Pnt2d b = k.GetEndPoint();
    if (ProjectsOnto(a, p1, p2) && ProjectsOnto(b, p1, p2))
        return;
    if (ProjectsOnto(p1, a, b) && ProjectsOnto(p2, a, b)) {
        // This takes over the direction of k too, so the joined line may turn round.
        p1 = a;
        p2 = b;
        return;
    }
    const double d12 = p1.Distance(p2);
    const double d1a = p1.Distance(a);
    const double d1b = p1.Distance(b);
    const double d2a = p2.Distance(a);
    const double d2b = p2.Distance(b);
    if (Exceeds(d1a, {d12, d1b, d2a, d2b}))
        p2 = a;
    else if (Exceeds(d1b, {d12, d1a, d2a, d2b}))
        p2 = b;
    else if (Exceeds(d2a, {d12, d1a, d1b, d2b}))
        p1 = a;
    else if (Exceeds(d2b, {d12, d1a, d1b, d2a}))
        p1 = b;
}

int FeatureAroundCatcher::IsEqualPointInIntersectionPointArray(const TColgp_SequenceOfPnt2d& points,
    const gp_Pnt2d& point)
{
    for (const gp_Pnt2d& p : points) {
        if (Equal(p, point))
            return 1;
    }
    return 0;
}

// Decides whether the meeting point p of line i is a cut against line j. The key is the kind of i
// times ten plus that of j, so 23 is a kind-2 line i against a kind-3 line j. On a kind-2 line the
// points are sorted from its inside start towards its end, so the last one is nearest the way out.
int FeatureAroundCatcher::IsAroundCatcherPoint(int i, int j, const gp_Pnt2d& p) const
{
    const IntersectionLineInfo& a = *m_lineInfos[static_cast<size_t>(i)];
    const IntersectionLineInfo& b = *m_lineInfos[static_cast<size_t>(j)];
    if (a.m_points.IsEmpty() || b.m_points.IsEmpty() || a.m_kind < 1 || a.m_kind > 3 || b.m_kind < 1 ||
        b.m_kind > 3)
        return 0;
    const gp_Pnt2d& aF = a.m_points.First();
    const gp_Pnt2d& aL = a.m_points.Last();
    const gp_Pnt2d& bF = b.m_points.First();
    const gp_Pnt2d& bL = b.m_points.Last();
    const bool inA = Equal(p, aF) || Equal(p, aL);
    const bool inB = Equal(p, bF) || Equal(p, bL);
    const Line2dFeature& lineI = *(*m_lines)[static_cast<size_t>(i)];
    const Line2dFeature& lineJ = *(*m_lines)[static_cast<size_t>(j)];
    switch (a.m_kind * 10 + b.m_kind) {
    case 11:
        return inA && inB;
    case 12:
        return IsAroundCatcherPointOfJudge12TrimLine(lineI, a, b, p);
    case 13:
        return IsAroundCatcherPointOfJudge13TrimLine(lineI, a, b, p);
    // The same test with the roles swapped, so the kind-1 line is x again and both lines get the
    // same answer for a point.
    case 21:
        return IsAroundCatcherPointOfJudge12TrimLine(lineJ, b, a, p);
    case 22:
        return (Equal(p, aF) && Equal(p, bF)) || (Equal(p, aL) && Equal(p, bL));
    case 23:
        return Equal(p, aL) && inB;
    case 31:
        return IsAroundCatcherPointOfJudge13TrimLine(lineJ, b, a, p);
    case 32:
        return inA && Equal(p, bL);
    // Here p need not be an outer point of i. A line crossing three parallels is also cut at the
    // middle one, which AddLineFeatureToAroundCatcherFeatureList then drops as the third of five
    // points.
    default: // 33
        return inB;
    }
}

// m and o tell whether x already starts at its first or ends at its last meeting point. If both or
// neither hold, only the last point of y counts. If just one holds, the touching end of x counts,
// its neighbour counts when it is the last point of y, and the far point counts when it is the
// first point of y.
int FeatureAroundCatcher::IsAroundCatcherPointOfJudge12TrimLine(const Line2dFeature& x,
    const IntersectionLineInfo& xInfo, const IntersectionLineInfo& yInfo, const gp_Pnt2d& p) const
{
    const TColgp_SequenceOfPnt2d& a = xInfo.m_points;
    if (!IsEqualPointInIntersectionPointArray(a, p) || !IsEqualPointInIntersectionPointArray(yInfo.m_points, p))
        return 0;
    const gp_Pnt2d& aF = a.First();
    // Leaving here for a single point also ensures that the second and the last but one exist
    // below.
    if (a.Length() == 1)
        return Equal(p, aF);
    const gp_Pnt2d& aL = a.Last();
    const gp_Pnt2d& bF = yInfo.m_points.First();
    const gp_Pnt2d& bL = yInfo.m_points.Last();
    const bool m = Equal(x.GetStartPoint(), aF);
    const bool o = Equal(x.GetEndPoint(), aL);
    if (m == o)
        return Equal(p, bL);
    if (m)
        return Equal(p, aF) || (Equal(p, a.Value(2)) && Equal(p, bL)) || (Equal(p, aL) && Equal(aL, bF));
    return Equal(p, aL) || (Equal(p, a.Value(a.Length() - 1)) && Equal(p, bL)) || (Equal(p, aF) && Equal(aF, bF));
}

// Works as for kind 2, but y passes right through the fence, so its first and last points count
// alike and the far point of x has no rule of its own.
int FeatureAroundCatcher::IsAroundCatcherPointOfJudge13TrimLine(const Line2dFeature& x,
    const IntersectionLineInfo& xInfo, const IntersectionLineInfo& yInfo, const gp_Pnt2d& p) const
{
    const TColgp_SequenceOfPnt2d& a = xInfo.m_points;
    if (!IsEqualPointInIntersectionPointArray(a, p) || !IsEqualPointInIntersectionPointArray(yInfo.m_points, p))
        return 0;
    const gp_Pnt2d& aF = a.First();
    if (a.Length() == 1)
        return Equal(p, aF);
    const gp_Pnt2d& aL = a.Last();
    const bool inB = Equal(p, yInfo.m_points.First()) || Equal(p, yInfo.m_points.Last());
    const bool m = Equal(x.GetStartPoint(), aF);
    const bool o = Equal(x.GetEndPoint(), aL);
    if (m == o)
        return inB;
    if (m)
        return Equal(p, aF) || (Equal(p, a.Value(2)) && inB);
    return Equal(p, aL) || (Equal(p, a.Value(a.Length() - 1)) && inB);
}

// The direction is a unit vector, so parameters are distances from the start: on (1,0)-(4,0)
// parameter 3 is the end, and negative values lie before the start. gp_Dir2d raises on a zero
// vector, hence the check.
Handle(Geom2d_Line) FeatureAroundCatcher::ConvertInfiniteLine(const Line2dFeature& line)
{
    const gp_Vec2d direction(line.GetStartPoint(), line.GetEndPoint());
    if (direction.Magnitude() <= kPointTolerance)
        return nullptr;
    return new Geom2d_Line(line.GetStartPoint(), gp_Dir2d(direction));
}

void FeatureAroundCatcher::GetIntersectionParameterByOtherLine(const LineList& lines, int j,
    std::vector<double>& parameters)
{
    parameters.clear();
    const Handle(Geom2d_Line) carrier = ConvertInfiniteLine(*lines[static_cast<size_t>(j)]);
    if (carrier.IsNull())
        return;
    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
        if (k == j)
            continue;
        const Handle(Geom2d_Line) other = ConvertInfiniteLine(*lines[static_cast<size_t>(k)]);
        if (other.IsNull())
            continue;
        TColStd_SequenceOfReal on;
        GeometryTool::GetIntersectionParameter(carrier, other, &on, nullptr);
        for (int n = 1; n <= on.Length(); ++n)
            parameters.push_back(on.Value(n));
    }
    if (parameters.empty())
        return;
    std::qsort(parameters.data(), parameters.size(), sizeof(double), &CompareParameter);
    // unique drops only equal neighbours, so the sort must come first. It compares exactly, so
    // values that differ by rounding both remain.
    parameters.erase(std::unique(parameters.begin(), parameters.end()), parameters.end());
}

// Compares instead of returning the difference, which as an int would turn 0.5 - 0.2 into 0,
// meaning equal.
int FeatureAroundCatcher::CompareParameter(const void* a, const void* b)
{
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
