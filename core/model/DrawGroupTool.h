#pragma once

#include "Mfc.h"

class DrawComponent2dFeatureDefineTable;
class DrawGroup2dFeature;
class DrawGroup2dFeatureTable;
class HatchPatternTable;
class LayerFeatureTable;

// The walks behind the document's group operations, run against the tables they consult;
// the document forwards to them. Static functions only; never instantiated.
class DrawGroupTool {
public:
    // The callback of EnumerateDrawGroupFeature: 0 stops the walk.
    typedef int (*DrawGroupEnumerateProc)(const DrawGroup2dFeature* group, void* user1, void* user2);

    DrawGroupTool(const DrawGroupTool&) { }
    DrawGroupTool& operator=(const DrawGroupTool&) { return *this; }

    // Checks and links the members of a group entering a document, at any depth: a placed
    // component must name a definition of the table and is linked to it; a hatch with a
    // user-defined pattern must name a pattern of the pattern table. 0 at the first member
    // that fails (those before it keep their links), else 1.
    static int AddDrawGroupFeature(DrawGroup2dFeature* group, const DrawComponent2dFeatureDefineTable& defines,
        const HatchPatternTable& patterns);
    // Removes the group's name from the name table: RemoveGroup's result.
    static int RemoveDrawGroupFeature(const DrawGroup2dFeature* group, DrawGroup2dFeatureTable& groups);
    // From the last member to the first, removes every member whose layer id is neither 0 nor
    // a layer of the table (a layer group does not count); the remaining member groups are
    // checked the same way and removed when they are left empty.
    static void CheckDrawGroupFeatureLayer(DrawGroup2dFeature* group, const LayerFeatureTable& layers);
    // 1 when a member at any depth lies on the layer; a member group's own layer is not
    // considered.
    static int IsUsedDrawGroupLayerID(const DrawGroup2dFeature* group, long layerId);
    // For a layer group, 1 when a layer below it is so used; for a layer, 1 when a member of
    // one of the groups (DrawGroup2dFeature pointers: every group feature of every drawing)
    // lies on it. The groups' own layers are not considered.
    static int IsUsedDrawGroupLayerID(long layerId, const LayerFeatureTable& layers, const CPtrArray& groups);
    // Depth first: every member group (in member order, its own member groups before it),
    // then the group itself, whose result is returned; 0 from any call stops the walk with 0.
    static int EnumerateDrawGroupFeature(const DrawGroup2dFeature* group, DrawGroupEnumerateProc proc, void* user1,
        void* user2);

private:
    DrawGroupTool() { }
    virtual ~DrawGroupTool() { }
};
