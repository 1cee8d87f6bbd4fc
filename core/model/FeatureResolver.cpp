/*
 * Dispatches a feature by its type code: simple types go straight to the callback, while composite
 * types go to a resolver of their own that calls the callback for the parts. The drawing and the
 * two user pointers are passed through untouched, so a callback keeps its state in them. The
 * callback's answer travels back up as the return value, which lets a 0 from deep inside stop the
 * caller's walk as well.
 */
#include "FeatureResolver.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "Feature2dBase.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "Region2dFeature.h"

#include <memory>

int FeatureResolver::ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // A missing feature or callback counts as nothing to do, not as a stop, so a caller looping
    // over features carries on.
    if (!feature || !proc)
        return 1;
    // The static casts below rely on the type code alone; a code that does not match the object's
    // real class would be undefined behaviour. A new composite type needs its own case here, or it
    // falls to the default and hands over nothing.
    switch (feature->GetFeatureType()) {
    case FeatureTypePointMarker:
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeBezierCurve:
    case FeatureTypeBSplineCurve:
    case FeatureTypeText:
    case FeatureTypeInfiniteLine:
    case FeatureTypeSemiInfiniteLine:
    case FeatureTypeArrow:
    case FeatureTypeHatch:
        // The callback receives the caller's own object here, not a copy.
        return proc(drawing, feature, user1, user2);
    case FeatureTypeLead:
        return ResolveLead(drawing, static_cast<const Lead2dFeature*>(feature), proc, user1, user2);
    case FeatureTypeBalloon:
        return ResolveBalloon(drawing, static_cast<const Balloon2dFeature*>(feature), proc, user1, user2);
    case FeatureTypeRegion:
        return ResolveRegion(drawing, static_cast<const Region2dFeature*>(feature), proc, user1, user2);
    // Both straight dimension types share one class, so one cast and one resolver serve them.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return ResolveLinearDimension(drawing, static_cast<const LinearDimension2dFeature*>(feature), proc, user1,
            user2);
    case FeatureTypeRadiusDimension:
        return ResolveRadiusDimension(drawing, static_cast<const RadiusDimension2dFeature*>(feature), proc, user1,
            user2);
    case FeatureTypeDiameterDimension:
        return ResolveDiameterDimension(drawing, static_cast<const DiameterDimension2dFeature*>(feature), proc,
            user1, user2);
    case FeatureTypeAngularDimension:
        return ResolveAngularDimension(drawing, static_cast<const AngularDimension2dFeature*>(feature), proc,
            user1, user2);
    case FeatureTypeArcDimension:
        return ResolveArcDimension(drawing, static_cast<const ArcDimension2dFeature*>(feature), proc, user1,
            user2);
    case FeatureTypeDrawGroup:
        return ResolveDrawGroup(drawing, static_cast<const DrawGroup2dFeature*>(feature), proc, user1, user2);
    case FeatureTypeDrawComponent:
        return ResolveDrawComponent(drawing, static_cast<const DrawComponent2dFeature*>(feature), proc, user1, user2);
    default:
        // Images and OLE objects hand nothing.
        return 1;
    }
}

int FeatureResolver::ResolveRegion(const DrawingFeatureBase* drawing, const Region2dFeature* region,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // The answer for a region without edges, so an empty region does not stop the walk.
    int result = 1;
    for (int i = 0; i < region->GetFeatureCount(); ++i) {
        // The edge keeps its own colour, line type and width; the record id leads back to the
        // region.
        std::unique_ptr<Feature2dBase> edge(region->GetFeature(i)->CopyObject(Feature2dBase::CopyWithoutAttributes));
        // Set on the copy, so the region's own edge stays unchanged, and before the callback,
        // which may read it.
        edge->SetRecordID(region->GetRecordID());
        // The copy dies at the end of this pass, so a callback that wants to keep the edge must
        // copy it.
        result = proc(drawing, edge.get(), user1, user2);
        // With three edges and answers 1 and 0, the third edge is neither copied nor handed over.
        if (result == 0)
            return 0;
    }
    // The last edge's answer, which can be any non-zero value and not just 1.
    return result;
}
