#pragma once

#include "FeatureTypes.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;

// The answers of the measuring commands: lengths, areas (never negative), centroids, angles in
// degrees in [0, 360), and the vertex, start and end of the angle between two linear features
// (lines, polyline edges, infinite lines and rays). Static operations only.
class MeasureTool {
public:
    MeasureTool(const MeasureTool&) { }
    MeasureTool& operator=(const MeasureTool&) { return *this; }

    // 0 for a feature without a curve.
    static double GetFeatureLength(const Feature2dBase* feature);
    // Circles and ellipses; 0 for every other feature.
    static double GetFeatureArea(const Feature2dBase* feature);
    // The ring's last point repeats its first; no closing edge is added.
    static double GetPolygonArea(const TColgp_SequenceOfPnt2d& ring);
    // (0, 0) for a ring of area below 1e-7.
    static void GetPolygonCentroid(const TColgp_SequenceOfPnt2d& ring, gp_Pnt2d& centroid);
    // The direction from one point to the other; 0 for coincident points.
    static double GetAngle(const gp_Pnt2d& from, const gp_Pnt2d& to);
    // Counter-clockwise from the direction vertex->first to vertex->second; 0 when either has
    // no direction.
    static double GetAngle(const gp_Pnt2d& vertex, const gp_Pnt2d& first, const gp_Pnt2d& second);
    // The direction of a line, polyline edge (from 0), infinite line or ray, the swept angle of
    // an arc, a text's stored angle; 0 for any other feature.
    static double GetFeatureAngle(const Feature2dBase* feature, int edge);

    // The two defining points of each linear feature: a line's ends, an edge's vertices, a
    // point and the point plus the unit direction. 0 for the same feature twice (two edges of
    // one polyline excepted) or when a feature is not linear.
    static int GetLinePointsOfFeatureAndFeature(const Feature2dBase* feature1,
        const Feature2dBase* feature2, gp_Pnt2d& a1, gp_Pnt2d& a2,
        gp_Pnt2d& b1, gp_Pnt2d& b2, int edge1, int edge2);
    // The vertex and the start and end points of the angle between lines A and B picked at
    // pickA and pickB, its arc passing through arcPosition. 1, or -1 when the lines do not meet
    // in one point, -2 when the arc position lies on the vertex, -3 when a construction fails.
    static int GetStartAndEndPointFromTwoLine(const gp_Pnt2d& a1, const gp_Pnt2d& a2,
        FeatureType typeA, const gp_Pnt2d& b1,
        const gp_Pnt2d& b2, FeatureType typeB,
        const gp_Pnt2d& pickA, const gp_Pnt2d& pickB,
        const gp_Pnt2d& arcPosition, gp_Pnt2d& vertex,
        gp_Pnt2d& start, gp_Pnt2d& end);
    // Counter-clockwise from the first picked feature to the second; 0 or 180 for parallel
    // ones. 1, or 0 with the angle 0.
    static int GetFeatureAngle(const Feature2dBase* feature1, const Feature2dBase* feature2,
        const gp_Pnt2d& pick1, const gp_Pnt2d& pick2, double& angle, int edge1,
        int edge2);

protected:
    MeasureTool() { }
    virtual ~MeasureTool() { }
};
