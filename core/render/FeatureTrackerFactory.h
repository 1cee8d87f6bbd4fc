// The tracker factory that the selection manager calls for one selected feature.
#pragma once

#include "FeatureTrackerBase.h"

/// A new tracker of the class that edits the feature type (the caller owns it), or null for a
/// type that has none. Installed as the selection manager's factory when the library loads.
FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type);
