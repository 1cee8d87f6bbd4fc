#include "FeatureTrackerFactory.h"

#include "AngularDimension2dFeatureTracker.h"
#include "ArcDimension2dFeatureTracker.h"
#include "DiameterDimension2dFeatureTracker.h"
#include "LinearDimension2dFeatureTracker.h"
#include "RadiusDimension2dFeatureTracker.h"

FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type)
{
    switch (type) {
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return new LinearDimension2dFeatureTracker(document, recordID);
    case FeatureTypeRadiusDimension:
        return new RadiusDimension2dFeatureTracker(document, recordID);
    case FeatureTypeDiameterDimension:
        return new DiameterDimension2dFeatureTracker(document, recordID);
    case FeatureTypeAngularDimension:
        return new AngularDimension2dFeatureTracker(document, recordID);
    case FeatureTypeArcDimension:
        return new ArcDimension2dFeatureTracker(document, recordID);
    default:
        return nullptr;
    }
}

void RegisterFeatureTrackers()
{
    FeatureTrackerBase::SetTrackerFactory(&CreateFeatureTracker);
}
