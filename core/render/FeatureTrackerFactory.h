// The grip tracker of a feature by its type.
#pragma once

#include "FeatureTrackerBase.h"

/// A new tracker of the record for the feature type, owned by the caller; null for a type
/// without a tracker of its own.
FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type);
/// Makes CreateFeatureTracker the factory of the selection's trackers. The library does so when
/// it is loaded.
void RegisterFeatureTrackers();
