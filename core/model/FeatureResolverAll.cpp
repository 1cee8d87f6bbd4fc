/*
 * Breaks a feature down and hands the pieces to a callback. Members of groups and components come
 * back through ResolveFeatureAll with the same callback and user pointers, so nesting of any depth
 * is followed, while other types go straight to ResolveFeature. The second overload collects the
 * pieces by passing its list as user1 to a callback of its own.
 */
#include "FeatureResolver.h"

#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "Feature2dList.h"

#include <memory>

int FeatureResolver::ResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    if (!feature || !proc)
        return 1;
    switch (feature->GetFeatureType()) {
    case FeatureTypeDrawGroup:
        return ResolveDrawGroupAll(drawing, static_cast<const DrawGroup2dFeature*>(feature), proc, user1, user2);
    case FeatureTypeDrawComponent:
        return ResolveDrawComponentAll(drawing, static_cast<const DrawComponent2dFeature*>(feature), proc, user1,
            user2);
    default:
        return ResolveFeature(drawing, feature, proc, user1, user2);
    }
}

Feature2dList* FeatureResolver::ResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature)
{
    // The caller owns the returned list; a null feature gives an empty list, not a null pointer.
    auto list = std::make_unique<Feature2dList>();
    ResolveFeatureAll(drawing, feature, ResolveResolveFeatureAll, list.get(), nullptr);
    return list.release();
}

int FeatureResolver::ResolveResolveFeatureAll(const DrawingFeatureBase*, const Feature2dBase* feature, void* user1,
    void*)
{
    static_cast<Feature2dList*>(user1)->AddFeature(feature, 1);
    // Nonzero, because 0 would stop the enumeration before the remaining pieces.
    return 1;
}
