/*
 * Hands out copies of a group's members, either one by one as they are or broken down through
 * ResolveFeatureAll. Ids and layers are changed on the copies only, and each copy is destroyed
 * once its callback or resolution returns.
 */
#include "FeatureResolver.h"

#include "DrawGroup2dFeature.h"

#include <memory>

namespace {

// The copy a group hands out for a member: the group's record id, and its layer unless 0.
std::unique_ptr<Feature2dBase> PrepareMember(const DrawGroup2dFeature* group, int index)
{
    std::unique_ptr<Feature2dBase> copy(DrawGroup2dFeature::CopyMember(group->GetFeature(index)));
    copy->SetRecordID(group->GetRecordID());
    if (group->GetLayerID() != 0)
        copy->SetLayerID(group->GetLayerID());
    return copy;
}

} // namespace

int FeatureResolver::ResolveDrawGroup(const DrawingFeatureBase* drawing, const DrawGroup2dFeature* group,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    // An empty group answers 1, so it does not stop a walk that contains it.
    int result = 1;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> copy = PrepareMember(group, i);
        result = proc(drawing, copy.get(), user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}

int FeatureResolver::ResolveDrawGroupAll(const DrawingFeatureBase* drawing, const DrawGroup2dFeature* group,
    FeatureEnumerateProc proc, void* user1, void* user2)
{
    int result = 1;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> copy = PrepareMember(group, i);
        // A nested group arrives here as a copy that already has the outer record id, so its
        // members get that id too. If the outer layer is 5 and the nested one 3, the nested
        // members go to 5; if the outer layer is 0, they go to 3.
        result = ResolveFeatureAll(drawing, copy.get(), proc, user1, user2);
        if (result == 0)
            return 0;
    }
    return result;
}
