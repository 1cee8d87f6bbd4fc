// The private side of the feature selector opened for its tests: the pick shapes and the hit
// tests of single features.
#pragma once

#include "CalculateFeatureBox.h"
#include "FeatureSelector.h"

#include <initializer_list>

// What a hit test is given beside the feature and the pick.
struct MatchOptions {
    const Draw2dDocument* document = nullptr;
    const Draw2dView* view = nullptr;
    int layerID = 0;
    bool boundary = false;
    FeatureWalkBreakProc abort = nullptr;
};

class FeatureSelectorTestPeer {
public:
    using Pick = FeatureSelectorPick;

    static Pick Point(double x, double y, double aperture)
    {
        return FeatureSelector::MakePointPick(gp_Pnt2d(x, y), aperture);
    }
    static Pick Rectangle(double x1, double y1, double x2, double y2)
    {
        return FeatureSelector::MakeRectanglePick(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    }
    static Pick Polygon(std::initializer_list<gp_Pnt2d> points)
    {
        return FeatureSelector::MakePolygonPick(Sequence(points));
    }
    static Pick Line(double x1, double y1, double x2, double y2)
    {
        return FeatureSelector::MakeLinePick(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    }
    static Pick Polyline(std::initializer_list<gp_Pnt2d> points)
    {
        return FeatureSelector::MakePolylinePick(Sequence(points));
    }

    // The feature in world coordinates, with its box and outline points as its record would
    // cache them.
    static FeatureMatchType Match(const Feature2dBase& feature, const Pick& pick, const MatchOptions& options = {})
    {
        Bnd_Box2d box;
        TColgp_SequenceOfPnt2d points;
        CalculateFeatureBox::CalculateBox(&feature, box, &points, 0);
        FeatureSelector::MatchContext context;
        context.document = options.document;
        context.view = options.view;
        context.layerID = options.layerID;
        context.boundary = options.boundary ? FeatureSelector::SelectBoundaryOn : FeatureSelector::SelectBoundaryOff;
        context.pick = &pick;
        context.abort = options.abort;
        return FeatureSelector::MatchFeature(&feature, box, points, context);
    }

    // The pick by the walk of the display-order list alone, as a view pick without a source
    // list makes it: the number of ids found.
    static int Walk(FeatureSelector& selector, const Draw2dView* view, const Pick& pick, FeatureWalkBreakProc abort)
    {
        selector.m_result.RemoveAll();
        selector.m_taken.clear();
        selector.PickByWalk(view, pick, abort);
        selector.m_taken.clear();
        return selector.GetSelectedCount();
    }

    static TColgp_SequenceOfPnt2d Sequence(std::initializer_list<gp_Pnt2d> points)
    {
        TColgp_SequenceOfPnt2d sequence;
        for (const gp_Pnt2d& p : points)
            sequence.Append(p);
        return sequence;
    }
};
