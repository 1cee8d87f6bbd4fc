/*
 * Feeds a snap search with candidate shapes and collects its answer. The Add helpers each build
 * one feature from plain numbers, hand it to the Snap and assert that it was accepted. Search then
 * runs one update and gathers the outcome in a Found, so candidates have to be added before the
 * search that should see them.
 */
#pragma once

// Candidates and a probe of the snap search tests.

#include "CurveTestUtil.h"
#include "Snap.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"

#include <initializer_list>

namespace snaptest {

using curvetest::Near;
using curvetest::Points;

// Opens the search's protected steps.
class SnapProbe : public Snap {
public:
    using Snap::CanAngularSnap;
    using Snap::GetAngularSnapPoint;
    using Snap::GetNearSnapAngle;
};

inline void AddLine(Snap& snap, double x1, double y1, double x2, double y2)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    // A fatal assertion leaves only this helper, so the calling test runs on after a refused
    // candidate.
    ASSERT_EQ(snap.AddSnappedFeature(&line), 1);
}

inline void AddCircle(Snap& snap, double x, double y, double radius)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(x, y));
    circle.SetRadius(radius);
    ASSERT_EQ(snap.AddSnappedFeature(&circle), 1);
}

inline void AddArc(Snap& snap, double x, double y, double radius, double start, double end,
    ArcDirection direction = ArcDirectionCounterClockwise)
{
    Arc2dFeature arc;
    arc.SetCenterPoint(gp_Pnt2d(x, y));
    arc.SetRadius(radius);
    arc.SetAngle(start, end);
    arc.SetDirection(direction);
    ASSERT_EQ(snap.AddSnappedFeature(&arc), 1);
}

inline void AddPolyline(Snap& snap, std::initializer_list<gp_Pnt2d> points)
{
    Polyline2dFeature polyline;
    polyline.SetPointArray(Points(points));
    ASSERT_EQ(snap.AddSnappedFeature(&polyline), 1);
}

// What one search found.
struct Found {
    int result = 0;
    SnapPointType type = 0;
    gp_Pnt2d point;
    int angular = 0;
    double angle = 0.0;
};

inline Found Search(Snap& snap, const gp_Pnt2d& at, SnapPointType kinds, double aperture = 1.0,
    int angularMode = 0, SnapProgressProc progress = nullptr)
{
    Found f;
    // The update must come before the getters, which report its outcome. Angular mode and aperture
    // stand in the opposite order to Search's own parameters.
    f.result = snap.UpdateSnapPoint(at, kinds, angularMode, aperture, progress);
    f.type = snap.GetSnapPointType();
    snap.GetSnapPoint(f.point);
    f.angular = snap.IsAngularSnapped();
    f.angle = snap.GetSnapAngle();
    return f;
}

} // namespace snaptest
