#pragma once

#include "FeatureTypes.h"
#include "Object.h"

#include <Standard_Handle.hxx>
#include <Standard_Transient.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>
#include <vector>

class Bnd_Box2d;
class Feature2dBase;
class Geom2d_Curve;
class Geom2dAPI_InterCurveCurve;
class Geom2dAPI_ProjectPointOnCurve;
namespace snapdetail {
struct Carrier;
struct CurveList;
} // namespace snapdetail

/// Kinds of snap points as bits: both the kinds a search asks for and the kinds of its result.
typedef DWORD SnapPointType;
enum : SnapPointType {
    SnapPointTypeNone = 0x0,
    SnapPointTypeNear = 0x1,
    SnapPointTypeEnd = 0x2,
    SnapPointTypeMiddle = 0x4,
    SnapPointTypeIntersection = 0x8,
    SnapPointTypeCenter = 0x10,
    SnapPointTypeQuadrant = 0x20,
    SnapPointTypePointMarker = 0x40,
    SnapPointTypeDivision = 0x80,
    SnapPointTypePerpendicular = 0x100,
    SnapPointTypeTangent = 0x200,
};

/// Asked at the checkpoints of a long search: nonzero goes on, 0 breaks the running step off.
typedef int (*SnapProgressProc)();

/// The snap point search: given candidate features near a pointer position (as Open CASCADE
/// geometry or point lists, in world coordinates), points entered earlier and an optional
/// origin with an angle step, finds the point the pointer snaps to, its kinds and whether an
/// angular snap applied. Pure geometry: it knows nothing of views, layers or options. The
/// candidates and snapped points stay until cleared, so one filled object can be searched
/// again and again.
class Snap : public CObject {
public:
    /// One candidate: its feature type and its geometry (a Geom2d geometry, or a
    /// TColgp_HSequenceOfPnt2d for polylines, texts and images).
    struct SnapFeature {
        FeatureType type;
        Handle(Standard_Transient) geometry;
    };

    Snap();
    Snap(const Snap&) = delete;
    Snap& operator=(const Snap&) = delete;
    ~Snap() override;

    // Filling. The caller's features and lists stay the caller's.
    /// A polyline as a copy of its points, any other feature as its converted geometry: 1, or
    /// 0 for a feature that converts to nothing (a text, a hatch, a group).
    int AddSnappedFeature(const Feature2dBase* feature);
    /// A text's outline in world coordinates (points 1 and 3 opposite corners of its box); 1.
    int AddSnappedTextFeature(const TColgp_SequenceOfPnt2d& points);
    /// An image frame's corners in world coordinates (points 1 and 3 opposite); 1.
    int AddSnappedImageFeature(const TColgp_SequenceOfPnt2d& points);
    void ClearSnappedFeature();
    /// Only end points (0x2) are taken: 1; any other kind stores nothing: 0.
    int AddSnappedPoint(SnapPointType kind, const gp_Pnt2d& point);
    void ClearSnappedPoint();
    /// The angle step of the angular snap in degrees, normalised to [0, 360); 1.
    int SetSnapAngle(double step);
    /// The origin of the angular, perpendicular and tangent kinds and the base direction in
    /// degrees, normalised; 1.
    int SetSnapOrigin(const gp_Pnt2d& origin, double baseAngle);
    int GetSnapOrigin(gp_Pnt2d& origin) const;
    /// 0 and no change for n <= 0.
    int SetDivisionCount(int n);

    int GetSnappedFeatureCount() const { return static_cast<int>(m_features.size()); }
    /// The candidate by index from 0; nothing is checked.
    const SnapFeature& GetSnappedFeature(int index) const { return m_features[static_cast<size_t>(index)]; }
    const TColgp_SequenceOfPnt2d& GetSnappedPoints() const { return m_snappedPoints; }
    double GetSnapAngleStep() const { return m_snapAngle; }
    double GetBaseAngle() const { return m_baseAngle; }
    int GetDivisionCount() const { return m_divisionCount; }

    /// Searches around the point for the kinds asked for. Angular mode 0 has no angular
    /// snap, 1 one only where the angle line passes through the aperture box, any other value
    /// one wherever the point is. The aperture is half the side of the square aperture box in
    /// world units. The progress callback may be null. 1 when a snap point was found (a kind
    /// or an angular snap). The candidates and snapped points are not changed.
    int UpdateSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, int angularMode, double aperture,
        SnapProgressProc progress);

    // Results of the last search.
    int IsPointSnaped() const { return m_snapPointType != SnapPointTypeNone ? 1 : 0; }
    SnapPointType GetSnapPointType() const { return m_snapPointType; }
    int IsAngularSnapped() const { return m_angularSnapped; }
    /// 0 when neither a kind nor an angular snap was found.
    int GetSnapPoint(gp_Pnt2d& point) const;
    /// The angle of the angular snap in degrees, counted from the base angle.
    double GetSnapAngle() const { return m_snappedAngle; }
    /// Forgets the kinds, the snapped angle and the angular flag; the point stays.
    void ClearSnapPoint();

protected:
    // The passes of the search. Each kind operation writes one point and returns 1 when it
    // found one; `point` is the pointer position.
    int FindFeatureSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, double aperture,
        const Bnd_Box2d& box, SnapPointType& type, gp_Pnt2d& snapPoint,
        SnapProgressProc progress);
    int FindAngularSnapPoint(const gp_Pnt2d& point, SnapPointType kinds, int angularMode,
        double aperture, const Bnd_Box2d& box, SnapPointType& type,
        gp_Pnt2d& snapPoint, double& angle, SnapProgressProc progress);

    int GetEndPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, double aperture, gp_Pnt2d& result);
    int GetMiddlePoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, gp_Pnt2d& result);
    /// Self-intersections of a B-spline curve or a polyline.
    int GetIntersectionPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, gp_Pnt2d& result, SnapProgressProc progress);
    /// Crossings of two candidates; the nearest to the point.
    int GetIntersectionPoint(FeatureType type1, const Handle(Standard_Transient) & geometry1,
        FeatureType type2, const Handle(Standard_Transient) & geometry2,
        const gp_Pnt2d& point, gp_Pnt2d& result, SnapProgressProc progress);
    /// Crossings of two curves: replaces the result when one lies nearer than `best`.
    int GetIntersectionPoint(const Handle(Geom2d_Curve) & curve1, const Handle(Geom2d_Curve) & curve2,
        const gp_Pnt2d& point, double& best, gp_Pnt2d& result);
    int GetNearPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, double aperture, const Bnd_Box2d& box, gp_Pnt2d& result);
    int GetCenterPoint(FeatureType type, const Handle(Standard_Transient) & geometry, gp_Pnt2d& result);
    int GetQuadrantPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, gp_Pnt2d& result);
    int GetPointPoint(FeatureType type, const Handle(Standard_Transient) & geometry, gp_Pnt2d& result);
    int GetDivisionPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, double aperture, int count, gp_Pnt2d& result);
    int GetPerpendicularPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, double aperture, const gp_Pnt2d& origin, gp_Pnt2d& result);
    int GetTangentPoint(FeatureType type, const Handle(Standard_Transient) & geometry,
        const gp_Pnt2d& point, const gp_Pnt2d& origin, gp_Pnt2d& result);

    /// The multiple of the step (degrees) nearest the direction from the origin to the point,
    /// counted from the base angle, in [0, 360); 0 for step 0.
    static double GetNearSnapAngle(const gp_Pnt2d& point, const gp_Pnt2d& origin, double baseAngle,
        double step);
    /// 1 when the line through the origin at angle + base angle meets the aperture box.
    static int CanAngularSnap(const gp_Pnt2d& point, const gp_Pnt2d& origin, double angle,
        double baseAngle, double aperture);
    /// The point projected on the line through the origin at angle + base angle.
    static int GetAngularSnapPoint(const gp_Pnt2d& point, const gp_Pnt2d& origin, double angle,
        double baseAngle, gp_Pnt2d& result);

private:
    // The curves of a candidate for pair intersections (itself, or a polyline's segments),
    // built on first use and kept with the candidate.
    const snapdetail::CurveList& CurvesOf(size_t index) const;
    // The crossing nearest the point of two curve lists, asking the callback after every
    // tenth curve pair. Curve pairs whose extents lie apart, or whose common extent lies
    // farther than `reach` from the point, are not intersected.
    int IntersectCurveLists(const snapdetail::CurveList& list1, const snapdetail::CurveList& list2,
        const gp_Pnt2d& point, gp_Pnt2d& result, SnapProgressProc progress, double reach);
    // The crossing of two curves nearest the point, in closed form when both lie on lines or
    // circles; replaces the result when strictly nearer than `best`.
    int NearestCrossing(const Handle(Geom2d_Curve) & curve1, const snapdetail::Carrier& carrier1,
        const Handle(Geom2d_Curve) & curve2, const snapdetail::Carrier& carrier2, const gp_Pnt2d& point,
        double& best, gp_Pnt2d& result);

    gp_Pnt2d m_snapPoint;
    SnapPointType m_snapPointType = SnapPointTypeNone;
    double m_snappedAngle = 0.0;
    int m_angularSnapped = 0;
    std::vector<SnapFeature> m_features;
    TColgp_SequenceOfPnt2d m_snappedPoints;
    double m_snapAngle = 0.0;
    gp_Pnt2d m_snapOrigin;
    double m_baseAngle = 0.0;
    int m_divisionCount = 4;
    std::unique_ptr<Geom2dAPI_InterCurveCurve> m_intersectionTool;
    std::unique_ptr<Geom2dAPI_ProjectPointOnCurve> m_projectionTool;
    // One entry per candidate, filled on first use.
    mutable std::vector<std::unique_ptr<snapdetail::CurveList>> m_curveLists;
};
