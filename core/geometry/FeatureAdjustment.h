#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <gp_Pnt2d.hxx>

class Feature2dBase;
class Polyline2dFeature;

// Moves the picked end of a line, polyline, arc or elliptic arc (the end nearer the pick) by
// or to a length, onto a boundary feature's carrier or onto the foot of a point. Lines, arcs
// and elliptic arcs may run past their ends along their carriers; a polyline is adjusted
// through its segment nearest the pick, and what lies beyond that segment on the picked side
// is dropped. Every result is a new feature owned by the caller with the given feature's
// common attributes, or null; the given feature is only read. Static operations only.
class FeatureAdjustment {
public:
    FeatureAdjustment(const FeatureAdjustment&) { }
    FeatureAdjustment& operator=(const FeatureAdjustment&) { return *this; }

    // Mode 1 moves the picked end by the length (a negative one shortens); any other mode gives
    // the feature (a polyline: its picked segment) the length. Null when the feature would
    // vanish or turn back over the end that stays, and for an arc taken a full turn or more.
    static Feature2dBase* AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
        double length, int mode);
    // To where the feature's carrier meets the boundary's carrier nearest boundaryPick. An arc
    // meeting the boundary exactly at its other end becomes a full turn.
    static Feature2dBase* AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
        const Feature2dBase* boundary, const gp_Pnt2d& boundaryPick);
    // To the foot of the target on the feature's carrier.
    static Feature2dBase* AdjustFeature(const Feature2dBase* feature, const gp_Pnt2d& pick,
        const gp_Pnt2d& target);

protected:
    FeatureAdjustment() { }
    virtual ~FeatureAdjustment() { }

    // 1 when the parameter lies nearer the curve's last end (around the period on a periodic
    // carrier), 0 for the first end and on a tie.
    static int GetCurvePickEnd(const Handle(Geom2d_TrimmedCurve) & curve, double parameter);

private:
    // Where the picked end goes.
    struct Target;
    static Feature2dBase* Adjust(const Feature2dBase* feature, const gp_Pnt2d& pick,
        const Target& target);
    static Feature2dBase* AdjustCurve(const Feature2dBase* feature, const gp_Pnt2d& pick,
        const Target& target);
    static Feature2dBase* AdjustPolyline(const Polyline2dFeature* polyline, const gp_Pnt2d& pick,
        const Target& target);
};
