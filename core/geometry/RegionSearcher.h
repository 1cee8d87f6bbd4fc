// Finding the closed boundary around a picked point from pieces of curve features.
#pragma once

#include "Mfc.h"

#include <Geom2d_Curve.hxx>
#include <TColGeom2d_HSequenceOfCurve.hxx>
#include <TColStd_SequenceOfReal.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec2d.hxx>

#include <chrono>
#include <unordered_map>

class Draw2dDocument;
class Draw2dView;
class Feature2dList;
class Region2dFeature;

/// The time source of the search's deadline.
class RegionSearchClock {
public:
    virtual ~RegionSearchClock() { }
    virtual std::chrono::steady_clock::time_point Now() = 0;
};

/// Finds the closed boundary around a point from pieces of the curve features (lines,
/// polylines, circles, arcs, ellipses, elliptic arcs, B-splines, infinite lines and rays) of
/// a document as a view shows them, or of a list of features in world coordinates, and
/// builds it into a region. A depth-first walk starts from the features nearest the point
/// and follows the curves from crossing to crossing with the point on its left. Curves and
/// crossings are computed once per search. The region is the searcher's.
class RegionSearcher {
public:
    enum : DWORD {
        DefaultTimeout = 5000,
        NoTimeout = 0xFFFFFFFF,
    };

    /// A starting candidate: a feature and its distance from the point.
    struct FeatureDistanceInfo {
        long featureID;
        double distance;
    };
    /// Where another feature (or the feature itself) crosses a feature.
    struct IntersectedCurveInfo {
        long featureID;
        Handle(Geom2d_Curve) curve; // the other feature's, in its own direction
        gp_Pnt2d point;
        TColStd_SequenceOfReal parameters; // of the point on the other curve
    };
    /// A curve to walk on from a junction of the current curve.
    struct NextCurveInfo {
        long featureID;
        Handle(Geom2d_Curve) curve;
        double u; // on the current curve
        double v; // on the other curve
        gp_Vec2d tangent;
        gp_Vec2d otherTangent;
        Handle(Geom2d_Curve) currentCurve;
        double entry;
    };

    /// Searches the document's features; feature ids are record ids.
    explicit RegionSearcher(Draw2dDocument* document);
    /// Searches the list's features, by index, as world coordinates.
    explicit RegionSearcher(Feature2dList* features);
    virtual ~RegionSearcher();
    RegionSearcher(const RegionSearcher&) = delete;
    RegionSearcher& operator=(const RegionSearcher&) = delete;

    /// Milliseconds from the start of a walk to giving up; NoTimeout for none.
    void SetTimeout(DWORD timeout) { m_timeout = timeout; }
    DWORD GetTimeout() const { return m_timeout; }
    /// The clock of the deadline (not owned); null for the steady clock.
    void SetClock(RegionSearchClock* clock) { m_clock = clock; }

    /// Searches the boundary around the point (world coordinates). The select flag chooses the
    /// starting features as the view's selectability test does (0 editable, non-zero
    /// displayed). 1 when a region was found, 0 otherwise (also on time-out).
    int SearchRegion(const Draw2dView* view, const gp_Pnt2d& point, int select);
    /// The last search's region, or null; deleted by the next search.
    const Region2dFeature* GetRegion() const { return m_region; }

private:
    friend class RegionSearcherTestPeer;

    void Clear();
    Handle(Geom2d_Curve) GetFeatureCurve(long featureID);
    int GetFeatureType(long featureID) const;
    // The nearest features (at most `count`), nearest first: 1 when there is one.
    int GetNearFeatureList(const Draw2dView* view, const gp_Pnt2d& point,
        CArray<FeatureDistanceInfo, FeatureDistanceInfo>& features, int count, int select);
    // The feature's crossings, or null when it has no curve or nothing crosses it.
    CPtrArray* GetIntersectedFeatureList(long featureID);
    // One step of the walk: 1 boundary found (in the chain), 0 none from here, -1 a boundary
    // that misses the point, -2 time-out.
    int SearchNextRegionCurve(long startID, int depth, long currentID, const Handle(Geom2d_Curve) & curve,
        double entry, Handle(TColGeom2d_HSequenceOfCurve) & chain);
    // One candidate of a step: a result of the step, or Continue for the next candidate.
    int TryNextCurve(long startID, int depth, long currentID, const NextCurveInfo& candidate, bool leftTurn,
        Handle(TColGeom2d_HSequenceOfCurve) & chain);
    int IsPointIncluded(const gp_Pnt2d& point, const Handle(TColGeom2d_HSequenceOfCurve) & chain) const;
    Region2dFeature* CreateRegionFeature(const Handle(TColGeom2d_HSequenceOfCurve) & chain) const;

    void StartDeadline();
    bool IsDeadlinePassed();

    Draw2dDocument* m_document;
    Feature2dList* m_features;
    const Draw2dView* m_view;
    gp_Pnt2d m_point;
    DWORD m_timeout;
    RegionSearchClock* m_clock;
    bool m_deadlineActive;
    std::chrono::steady_clock::time_point m_deadline;
    Region2dFeature* m_region;
    std::unordered_map<long, CPtrArray*> m_intersections; // lists of IntersectedCurveInfo*, owned
    std::unordered_map<long, Handle(Geom2d_Curve)> m_curves;
};
