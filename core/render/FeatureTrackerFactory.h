// The library's factory of the per-type trackers.
#pragma once

#include "FeatureTrackerBase.h"

/// Makes the tracker of one record.
typedef FeatureTrackerBase* (*FeatureTrackerMaker)(Draw2dDocument* document, long recordID);

/// Registers the maker of a feature type's tracker (null removes it): each tracker family
/// registers its own types when the library loads. Always true.
bool RegisterFeatureTracker(FeatureType type, FeatureTrackerMaker maker);

/// The factory the library installs in FeatureTrackerBase: the tracker of the type's
/// registered maker, or null for a type without one.
FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type);
