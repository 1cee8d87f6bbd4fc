/*
 * Hands out the members of a component's definition, moved to where the component stands. The
 * definition is left alone: Place makes a transformed copy of each member, which lives only until
 * the callback returns. ResolveDrawComponent gives each member as one piece,
 * ResolveDrawComponentAll breaks members down further, and ResolveDrawComponentDefine walks a
 * definition without placing it. A callback answer of 0 ends any of these walks.
 */
#include "FeatureResolver.h"

#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "Feature2dList.h"
#include "TransformFeature.h"

#include <memory>

namespace {

// The map that carries a definition's members to their place: scaling by the component's
// scales, then its rotation, both about (0, 0), which lands on the origin.
TransformFeature PlacingTransform(const DrawComponent2dFeature* component)
{
    // With both scales 2, an angle of 90 and the origin at (10, 0), the member point (1, 0) goes
    // to (2, 0), then (0, 2), and ends at (10, 2).
    return TransformFeature(gp_Pnt2d(0.0, 0.0), component->GetScaleX(), component->GetScaleY(),
        component->GetScaleX(), component->GetAngle(), component->GetOrigin());
}

// A placed copy with the component's record id, and its layer unless 0; null when the
// feature has no transform rule or its rule fails.
std::unique_ptr<Feature2dBase> Place(const TransformFeature& transform, const DrawComponent2dFeature* component,
    const Feature2dBase* feature)
{
    std::unique_ptr<Feature2dBase> copy(transform.Transformed(feature));
    if (copy) {
        copy->SetRecordID(component->GetRecordID());
        // Layer 0 on the component leaves the copy on the member's own layer.
        if (component->GetLayerID() != 0)
            copy->SetLayerID(component->GetLayerID());
    }
    return copy;
}

// Resolved in the definition's coordinates before they are placed, so that the pieces land
// where the placed shape would draw them.
bool IsResolvedBeforePlacing(FeatureType type)
{
    // The range test relies on the dimension codes lying together, 50 to 55. A dimension type with
    // a code outside that range would have to be named here.
    return type == FeatureTypeLead || (type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension);
}

bool HasMembers(const DrawComponent2dFeature* component)
{
    // A component may have no definition at all, so the pointer is tested before the count.
    const DrawComponent2dFeatureDefine* define = component->GetComponentDefine();
    return define && define->GetFeatureCount() > 0;
}

} // namespace

int FeatureResolver::ResolveDrawComponent(const DrawingFeatureBase* drawing, const DrawComponent2dFeature* component,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    if (!HasMembers(component))
        return 0;
    const DrawComponent2dFeatureDefine* define = component->GetComponentDefine();
    const TransformFeature transform = PlacingTransform(component);
    // This stays the answer when every member is skipped, while a component without members
    // answers 0.
    int result = 1;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> copy = Place(transform, component, define->GetFeature(i));
        // A member that cannot be placed is passed over and does not end the walk.
        if (!copy)
            continue;
        result = proc(drawing, copy.get(), user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}

int FeatureResolver::ResolveDrawComponentAll(const DrawingFeatureBase* drawing,
    const DrawComponent2dFeature* component, FeatureEnumerateProc proc,
    void* user1, void* user2)
{
    if (!HasMembers(component))
        return 0;
    const DrawComponent2dFeatureDefine* define = component->GetComponentDefine();
    const TransformFeature transform = PlacingTransform(component);
    int result = 1;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        const Feature2dBase* member = define->GetFeature(i);
        if (IsResolvedBeforePlacing(member->GetFeatureType())) {
            // The list is complete before anything is placed, and its pieces are already broken
            // down, so each copy goes straight to the callback and not through ResolveFeatureAll
            // again.
            std::unique_ptr<Feature2dList> pieces(ResolveFeatureAll(drawing, member));
            for (int k = 0; k < pieces->GetFeatureSize(); ++k) {
                std::unique_ptr<Feature2dBase> copy = Place(transform, component, pieces->GetFeature(k));
                if (!copy)
                    continue;
                result = proc(drawing, copy.get(), user1, user2);
                if (result == 0)
                    return 0;
            }
            continue;
        }
        // Other members are placed first and broken down afterwards. A nested component or group
        // thus carries this component's record id, and its layer unless 0, before its own members
        // are resolved, and passes them on.
        std::unique_ptr<Feature2dBase> copy = Place(transform, component, member);
        if (!copy)
            continue;
        result = ResolveFeatureAll(drawing, copy.get(), proc, user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}

int FeatureResolver::ResolveDrawComponentDefine(const DrawingFeatureBase* drawing,
    const DrawComponent2dFeatureDefine* define, FeatureEnumerateProc proc,
    void* user1, void* user2)
{
    // A missing definition or callback counts as nothing to do, not as a stop.
    if (!define || !proc)
        return 1;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        // Members are resolved in the definition's own coordinates and keep their own record ids
        // and layers. The callback's other answers are not passed on: the result is 1 unless it
        // stopped the walk.
        if (ResolveFeatureAll(drawing, define->GetFeature(i), proc, user1, user2) == 0)
            return 0;
    }
    return 1;
}
