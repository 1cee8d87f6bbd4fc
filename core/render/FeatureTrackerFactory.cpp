#include "FeatureTrackerFactory.h"

#include <map>

namespace {

// Filled while the library loads, so reached through a function against the order of the
// static initialisers.
std::map<int, FeatureTrackerMaker>& Makers()
{
    static std::map<int, FeatureTrackerMaker> makers;
    return makers;
}

FeatureTrackerBase* MakeRectFeatureTracker(Draw2dDocument* document, long recordID)
{
    return new RectFeatureTracker(document, recordID);
}

// The selection manager asks the factory installed here unless another was set first.
[[maybe_unused]] const bool g_installed = [] {
    if (FeatureTrackerBase::GetTrackerFactory() == nullptr)
        FeatureTrackerBase::SetTrackerFactory(&CreateFeatureTracker);
    return true;
}();

[[maybe_unused]] const bool g_groupRegistered = RegisterFeatureTracker(FeatureTypeDrawGroup, &MakeRectFeatureTracker);

} // namespace

bool RegisterFeatureTracker(FeatureType type, FeatureTrackerMaker maker)
{
    if (maker == nullptr)
        Makers().erase(type);
    else
        Makers()[type] = maker;
    return true;
}

FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type)
{
    const auto it = Makers().find(type);
    return it != Makers().end() ? it->second(document, recordID) : nullptr;
}
