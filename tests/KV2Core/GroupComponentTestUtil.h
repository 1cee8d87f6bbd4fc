/*
 * Builds the features, definitions and groups that the tests start from, returned by value with
 * the placement and layer asked for. The builders pass on no result of the setters they call, so a
 * value that a setter refuses shows up only in a test's own checks. Collected is the receiving
 * end: its Proc goes to a resolver as the callback, with the Collected itself as the first user
 * pointer, and gathers copies that can be examined once the resolver has returned.
 */
#pragma once

// Fixtures of the group and component tests.

#include "Circle2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "FeatureEnumerateProc.h"
#include "Line2dFeature.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace grouptest {

inline Line2dFeature Line(double x1, double y1, double x2, double y2, int layer = 0)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    line.SetLayerID(layer);
    return line;
}

inline Circle2dFeature Circle(double x, double y, double r, int layer = 0)
{
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(x, y));
    circle.SetRadius(r);
    circle.SetLayerID(layer);
    return circle;
}

// A placed component of the definition id, unlinked.
inline DrawComponent2dFeature Component(long defineId, double x = 0, double y = 0, double angle = 0,
    double scaleX = 1, double scaleY = 1, int layer = 0)
{
    DrawComponent2dFeature component;
    component.SetDefineID(defineId);
    component.SetOrigin(gp_Pnt2d(x, y));
    component.SetAngle(angle);
    component.SetScale(scaleX, scaleY);
    component.SetLayerID(layer);
    return component;
}

// A named definition holding copies of the features.
inline DrawComponent2dFeatureDefine Define(const char* name, std::initializer_list<const Feature2dBase*> members)
{
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(name);
    for (const Feature2dBase* member : members)
        define.AddFeature(member);
    return define;
}

// A group of copies of the features.
inline DrawGroup2dFeature Group(const char* name, std::initializer_list<const Feature2dBase*> members,
    int layer = 0)
{
    DrawGroup2dFeature group;
    group.SetGroupName(name);
    group.SetLayerID(layer);
    for (const Feature2dBase* member : members)
        group.AddFeature(member, 1);
    return group;
}

// Collects full copies of what a resolver hands over.
struct Collected {
    std::vector<std::unique_ptr<Feature2dBase>> features;
    int stopAt = -1; // the 0-based call that answers 0

    static int Proc(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1, void*)
    {
        // The first user pointer must be the address of a live Collected; it is used without a
        // null check.
        auto* self = static_cast<Collected*>(user1);
        // The copy belongs to the list, so it stays usable whatever the resolver does with its own
        // feature afterwards.
        self->features.emplace_back(feature->CopyObject(Feature2dBase::CopyAllParts));
        // Size less one is the index of the call just handled. With stopAt 2 the third call
        // answers 0, and its feature is already stored by then; the default -1 matches no index,
        // so the answer stays 1.
        return static_cast<int>(self->features.size()) - 1 == self->stopAt ? 0 : 1;
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const auto& f : features)
            types.push_back(f->GetFeatureType());
        return types;
    }
};

} // namespace grouptest
