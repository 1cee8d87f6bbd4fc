#pragma once

#include "DrawComponent2dFeatureDefine.h"

#include <unordered_map>

class DrawComponent2dFeature;

// The document's component definitions, owned by the table and kept sorted by their unique
// ids for halving searches. Names are unique without regard to letter case. The placed
// components among a definition's members are linked to the table's definitions of their
// ids; a definition never nests itself, directly or through others, and nesting stays within
// MAX_FEATURE_NESTING_DEPTH.
class DrawComponent2dFeatureDefineTable : public CObject {
    DECLARE_DYNCREATE(DrawComponent2dFeatureDefineTable)
public:
    DrawComponent2dFeatureDefineTable();
    DrawComponent2dFeatureDefineTable(const DrawComponent2dFeatureDefineTable& other);
    DrawComponent2dFeatureDefineTable& operator=(const DrawComponent2dFeatureDefineTable& other);
    ~DrawComponent2dFeatureDefineTable() override;

    // Deep copies in the source's order; the copies' nested components are linked to this
    // table's definitions.
    void Copy(const DrawComponent2dFeatureDefineTable* source);

    int GetComponentDefineCount() const { return static_cast<int>(m_defines.size()); }
    // By place in id order: null or -1 outside the table.
    const DrawComponent2dFeatureDefine* GetComponentDefineByIndex(int index) const;
    long GetComponentDefineID(int index) const;
    // By name, letter case ignored: -1 or null when none has it.
    long GetComponentDefineID(const CString& name) const;
    const DrawComponent2dFeatureDefine* GetComponentDefine(const CString& name) const;
    const DrawComponent2dFeatureDefine* GetComponentDefine(long id) const;
    int IsComponentIdExists(long id) const { return GetComponentDefine(id) ? 1 : 0; }
    int IsComponentNameExists(const CString& name) const { return GetComponentDefine(name) ? 1 : 0; }
    // Empty when the id is absent.
    CString GetComponentDefineName(long id) const;

    // 0 for a definition without members, with an empty name or a name the table has, or
    // with a member that ValidateFeature refuses.
    int IsValidateComponentDefine(const DrawComponent2dFeatureDefine* define) const;

    // Stores a copy under a new id and returns the id; -1 for an invalid definition, no id
    // left, a nested component whose definition is absent, or nesting too deep.
    long AddComponentDefine(const DrawComponent2dFeatureDefine* define);
    // Returns the id when the source table has a definition of that id, else -1; imports
    // nothing.
    long AddComponentDefine(const DrawComponent2dFeatureDefineTable* source, long id);
    // Replaces the content of the definition of that id, keeping its id and place. 0, and no
    // change, for an absent id, an invalid definition (its own current name allowed), a
    // nested component that cannot be linked, one that reaches the id itself, or nesting too
    // deep.
    int SetComponentDefine(long id, const DrawComponent2dFeatureDefine* define);
    // Puts a copy back under the definition's own id: 0 for a taken id, an invalid
    // definition, a nested component that cannot be linked or that reaches the id, or nesting
    // too deep.
    int RestoreComponentDefine(const DrawComponent2dFeatureDefine* define);
    // 0 when the id is absent or another definition nests it.
    int DeleteComponentDefine(long id);
    // 0 for an absent id, the current name exactly, or a name any definition has (letter
    // case ignored); else SetComponentName's result.
    int SetComponentDefineName(long id, const CString& name);
    // 0, and no change, for an absent id or a template SetAttribute refuses; else sets the
    // template and the prompt flag, 1.
    int SetComponentDefineAttribute(long id, const FeatureAttribute& attribute, BOOL prompt);
    // 1 when a definition other than this one has a placed component of this id.
    int IsNestedComponentDefine(long id) const;
    // 0 for an empty table, else the greatest id plus 1; -1 when the greatest is 2147483647.
    long GetNewComponentId() const;
    void DeleteAllDefines();

    // Links the placed component to the definition of its id: 0 when there is none.
    int LinkDrawComponentFeature(DrawComponent2dFeature* component) const;

    // int32 count, then the definitions in id order. Loading replaces the definitions and
    // links each one's nested components to those read before it. Repeated ids and nesting
    // deeper than MAX_FEATURE_NESTING_DEPTH raise the archive exception.
    void Serialize(CArchive& ar, DWORD version);
    using CObject::Serialize;

private:
    typedef std::unordered_map<const DrawComponent2dFeatureDefine*, int> DepthMap;

    DrawComponent2dFeatureDefine* DefineAt(int index) const { return m_defines[static_cast<size_t>(index)].get(); }
    int DefineIDToIndex(long id) const;
    int DefineNameToIndex(const CString& name, int excludeIndex) const;
    int IsValidDefine(const DrawComponent2dFeatureDefine* define, int excludeIndex) const;
    // Links every nested component of the definition: 0 at the first one without a definition.
    int LinkMembers(DrawComponent2dFeatureDefine* define) const;
    // 1 when a nested component of the definition names the id, or names a definition of the
    // table that reaches it.
    int ReachesComponentId(const DrawComponent2dFeatureDefine* define, long id) const;
    // 1 for a definition that nests nothing, else 1 more than its deepest linked definition.
    static int GetNestingDepth(const DrawComponent2dFeatureDefine* define, DepthMap& depths);
    int GetMaxNestingDepth() const;
    void SortDefines();

    std::vector<std::unique_ptr<DrawComponent2dFeatureDefine>> m_defines;
};
