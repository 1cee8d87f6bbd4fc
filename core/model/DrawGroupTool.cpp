/*
 * Walks a drawing group, whose members can be groups themselves, to link, prune, search or visit
 * it against the tables passed in. The walks go over a group's direct members by index and call
 * themselves for a member group, so a group must not contain itself at any depth. Nothing is kept
 * between calls: results are the return value and, for linking and pruning, changes to the group.
 */
#include "DrawGroupTool.h"

#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawGroup2dFeatureTable.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "UserDefinedHatchFormat.h"

namespace {

const DrawGroup2dFeature* AsGroup(const Feature2dBase* feature)
{
    return feature && feature->GetFeatureType() == FeatureTypeDrawGroup
        ? dynamic_cast<const DrawGroup2dFeature*>(feature)
        : nullptr;
}

// Layer groups have ids in the same table as layers, so the id being present is not enough; the
// second test rejects a group's id.
bool IsLayerOnTable(int layerId, const LayerFeatureTable& layers)
{
    return layers.IsExistLayerID(layerId) && !layers.IsGroup(layerId);
}

} // namespace

int DrawGroupTool::AddDrawGroupFeature(DrawGroup2dFeature* group, const DrawComponent2dFeatureDefineTable& defines,
    const HatchPatternTable& patterns)
{
    if (!group)
        return 0;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        Feature2dBase* member = group->GetMemberFeature(i);
        switch (member->GetFeatureType()) {
        case FeatureTypeDrawComponent: {
            auto* component = dynamic_cast<DrawComponent2dFeature*>(member);
            if (!defines.LinkDrawComponentFeature(component))
                return 0;
            break;
        }
        case FeatureTypeDrawGroup: {
            auto* nested = dynamic_cast<DrawGroup2dFeature*>(member);
            // A failure deeper down ends the walk here too. A member whose cast gave null also
            // fails, since a null group returns 0.
            if (!AddDrawGroupFeature(nested, defines, patterns))
                return 0;
            break;
        }
        case FeatureTypeHatch: {
            const auto* hatch = dynamic_cast<const Hatch2dFeature*>(member);
            const UserDefinedHatchFormat* format = hatch ? hatch->GetUserDefinedHatchFormat() : nullptr;
            // A hatch without a user-defined format passes, as it needs nothing from the pattern
            // table.
            if (format && !patterns.IsPatternIDExists(format->GetPatternID()))
                return 0;
            break;
        }
        default:
            break;
        }
    }
    return 1;
}

// Touches only the name table and leaves the group and its members as they are; 0 for a null group
// or an unknown name.
int DrawGroupTool::RemoveDrawGroupFeature(const DrawGroup2dFeature* group, DrawGroup2dFeatureTable& groups)
{
    return group ? groups.RemoveGroup(group->GetGroupName()) : 0;
}

void DrawGroupTool::CheckDrawGroupFeatureLayer(DrawGroup2dFeature* group, const LayerFeatureTable& layers)
{
    if (!group)
        return;
    // Goes backwards because removing member i shifts the ones after it, which have already been
    // checked.
    for (int i = group->GetFeatureCount() - 1; i >= 0; --i) {
        Feature2dBase* member = group->GetMemberFeature(i);
        const int layerId = member->GetLayerID();
        // Layer id 0 is accepted without a lookup. A member group that fails here goes with all
        // its contents, even those on valid layers.
        if (layerId != 0 && !IsLayerOnTable(layerId, layers)) {
            group->RemoveFeature(i);
            continue;
        }
        if (member->GetFeatureType() != FeatureTypeDrawGroup)
            continue;
        auto* nested = dynamic_cast<DrawGroup2dFeature*>(member);
        if (!nested)
            continue;
        CheckDrawGroupFeatureLayer(nested, layers);
        // Must follow the recursive call, which may have just emptied the group. A member group
        // that was empty from the start is removed as well.
        if (nested->GetFeatureCount() == 0)
            group->RemoveFeature(i);
    }
}

int DrawGroupTool::IsUsedDrawGroupLayerID(const DrawGroup2dFeature* group, long layerId)
{
    if (!group)
        return 0;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        const Feature2dBase* member = group->GetFeature(i);
        if (const DrawGroup2dFeature* nested = AsGroup(member)) {
            if (IsUsedDrawGroupLayerID(nested, layerId))
                return 1;
        } else if (member->GetLayerID() == layerId) {
            return 1;
        }
    }
    return 0;
}

int DrawGroupTool::IsUsedDrawGroupLayerID(long layerId, const LayerFeatureTable& layers, const CPtrArray& groups)
{
    if (layers.IsGroup(layerId)) {
        CDWordArray children;
        layers.GetChildLayerList(layerId, children, TRUE);
        for (INT_PTR i = 0; i < children.GetSize(); ++i) {
            // The array holds unsigned DWORDs; the cast through int32_t keeps a negative id
            // negative where long is 64 bits wide, so 0xFFFFFFFF becomes -1 and not 4294967295. A
            // child that is a layer group is expanded by the same call.
            if (IsUsedDrawGroupLayerID(static_cast<long>(static_cast<int32_t>(children.GetAt(i))), layers, groups))
                return 1;
        }
        return 0;
    }
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        // The array stores untyped pointers, so its entries must have been added as
        // DrawGroup2dFeature pointers. A null entry counts as not using the layer.
        if (IsUsedDrawGroupLayerID(static_cast<const DrawGroup2dFeature*>(groups.GetAt(i)), layerId))
            return 1;
    }
    return 0;
}

int DrawGroupTool::EnumerateDrawGroupFeature(const DrawGroup2dFeature* group, DrawGroupEnumerateProc proc,
    void* user1, void* user2)
{
    if (!group || !proc)
        return 0;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        if (const DrawGroup2dFeature* nested = AsGroup(group->GetFeature(i))) {
            // Only 0 matters from a member group; other results are dropped, and the caller
            // receives the outermost group's own result.
            if (EnumerateDrawGroupFeature(nested, proc, user1, user2) == 0)
                return 0;
        }
    }
    return proc(group, user1, user2);
}
