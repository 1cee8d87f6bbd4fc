// Cleaning up the line work inside a fence.
#pragma once

#include "Feature2dList.h"
#include "Mfc.h"

#include <Geom2d_Line.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>
#include <vector>

class Draw2dDocument;
class Draw2dView;
class Line2dFeature;

/// The meeting points on one line's carrier inside the fence, sorted along it, and the line's
/// kind against the fence.
struct IntersectionLineInfo {
    TColgp_SequenceOfPnt2d m_points;
    TColgp_SequenceOfPnt2d m_others; // stays empty
    BYTE m_kind = 0;
};

/// Takes the lines and polylines a fence catches, turns polylines into lines, joins lines on
/// one carrier and keeps of each line the pieces between the qualifying points where the
/// carriers meet inside the fence. It changes nothing: it gives the record ids to delete and
/// the new lines (each carrying its source's record id, in its drawing's coordinates).
///
/// Line kinds against the fence: 0 apart from it with the start outside, 1 apart from it with
/// the start inside or on it, 2 meeting it with an end inside or on it, 3 meeting it with both
/// ends outside.
class FeatureAroundCatcher {
public:
    FeatureAroundCatcher();
    FeatureAroundCatcher(const FeatureAroundCatcher&) = delete;
    FeatureAroundCatcher& operator=(const FeatureAroundCatcher&) = delete;
    virtual ~FeatureAroundCatcher();

    /// Runs the catch in the view's world coordinates: 1.
    int AroundCatcherFeature(Draw2dDocument* document, const Draw2dView* view, const TColgp_SequenceOfPnt2d& fence);

    int GetDeletedFeatureCount() const { return static_cast<int>(m_deletedIDs.GetSize()); }
    /// An index outside the list raises CInvalidArgException.
    long GetDeletedFeature(int index) const;
    int GetAroundCatcherFeatureCount() const { return m_result.GetFeatureSize(); }
    const Feature2dList* GetAroundCatcherResultFeatureList() const { return &m_result; }

protected:
    using LineList = std::vector<std::unique_ptr<Line2dFeature>>;

    void ClearResult();
    // Lines copied, polylines split into lines with their common part, in pick order.
    void MakeAroundCatcherFeatureOrgList(const Draw2dDocument* document, LineList& lines) const;
    void ConvertFeatureListLocalToWorld(const Draw2dDocument* document, const Draw2dView* view,
        LineList& lines) const;
    // Moves the lines of kind 0 to the result, from the last to the first.
    void OutOfListLineFromAroundCatcherFeature(LineList& lines, const TColgp_SequenceOfPnt2d& fence);
    void DeleteAndConnectMachLines(LineList& lines) const;
    // Kind-2 lines start inside.
    void ChangeStratEndPoint(LineList& lines, const TColgp_SequenceOfPnt2d& fence) const;
    // The meeting points of every line; the lines without any go to the result.
    void InitIntersectionLineInfo(LineList& lines, const TColgp_SequenceOfPnt2d& fence);
    void GetAroundCatcherPointsOfOneLineFeature(const LineList& lines, int i, TColgp_SequenceOfPnt2d& points) const;
    void AddLineFeatureToAroundCatcherFeatureList(const Line2dFeature& line, TColgp_SequenceOfPnt2d points);
    void ConvertFeatureListWorldToLocal(const Draw2dDocument* document, const Draw2dView* view);

    static int JudgeLineInAroundCatcherArea(const Line2dFeature& line, const TColgp_SequenceOfPnt2d& fence);
    // Both ends of k lie on the carrier of i.
    static int IsMatchLine(const Line2dFeature& i, const Line2dFeature& k);
    // Widens p1, p2 to cover the line k when it lies on their carrier.
    static void UpdateMaxLengthLinePoint(const Line2dFeature& k, gp_Pnt2d& p1, gp_Pnt2d& p2);
    int IsAroundCatcherPoint(int i, int j, const gp_Pnt2d& point) const;
    int IsAroundCatcherPointOfJudge12TrimLine(const Line2dFeature& x, const IntersectionLineInfo& xInfo,
        const IntersectionLineInfo& yInfo, const gp_Pnt2d& point) const;
    int IsAroundCatcherPointOfJudge13TrimLine(const Line2dFeature& x, const IntersectionLineInfo& xInfo,
        const IntersectionLineInfo& yInfo, const gp_Pnt2d& point) const;
    static int IsEqualPointInIntersectionPointArray(const TColgp_SequenceOfPnt2d& points, const gp_Pnt2d& point);
    /// The infinite line through the start towards the end; null for coincident ends.
    static Handle(Geom2d_Line) ConvertInfiniteLine(const Line2dFeature& line);
    // The sorted distinct parameters where the carrier of the line meets the others'.
    static void GetIntersectionParameterByOtherLine(const LineList& lines, int j, std::vector<double>& parameters);
    static int CompareParameter(const void* a, const void* b);

private:
    Feature2dList m_result;
    CDWordArray m_deletedIDs;
    std::vector<std::unique_ptr<IntersectionLineInfo>> m_lineInfos;
    // The lines of the last catch, index for index with the infos.
    const LineList* m_lines = nullptr;
};
