// Groups and placed components entering the document (links to its definitions, checks
// against its tables), the layers groups use, and the document's component definitions.
#include "Draw2dDocumentVisit.h"

#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawComponentOperationInfo.h"
#include "DrawGroup2dFeature.h"
#include "DrawGroup2dFeatureTable.h"
#include "DrawGroupTool.h"
#include "HatchPatternTable.h"
#include "DrawingFeatureBase.h"
#include "FeatureAttribute.h"
#include "LayerFeatureTable.h"
#include "NotifyInfo.h"

#include <memory>
#include <vector>

// The definition table makes the link, so a null component or one the table does not link gives 0.
int Draw2dDocument::AddDrawComponentFeature(DrawComponent2dFeature* component)
{
    return component && m_componentDefineTable->LinkDrawComponentFeature(component) ? 1 : 0;
}

// The tool gets the definition and pattern tables because a group's members may refer to either.
int Draw2dDocument::AddDrawGroupFeature(DrawGroup2dFeature* group)
{
    return DrawGroupTool::AddDrawGroupFeature(group, *m_componentDefineTable, *m_hatchPatternTable);
}

int Draw2dDocument::RemoveDrawGroupFeature(const DrawGroup2dFeature* group)
{
    return DrawGroupTool::RemoveDrawGroupFeature(group, *m_groupTable);
}

void Draw2dDocument::CheckDrawGroupFeatureLayer(DrawGroup2dFeature* group)
{
    DrawGroupTool::CheckDrawGroupFeatureLayer(group, *m_layerTable);
}

// Groups of the drawings and the layers their members use.

int Draw2dDocument::IsUsedDrawGroupLayerID(const DrawGroup2dFeature* group, long layerId) const
{
    return group ? DrawGroupTool::IsUsedDrawGroupLayerID(group, layerId) : 0;
}

// Differs from the overload above in that it asks about all the drawings: the groups are gathered
// first and handed to the tool in one array, along with the layer table.
int Draw2dDocument::IsUsedDrawGroupLayerID(long layerId) const
{
    CPtrArray groups;
    AnyDrawingFeature([&](const Feature2dBase* feature) {
        // The array holds untyped, non-const pointers, hence the cast. It refers to the stored
        // groups themselves and is good only for this call.
        if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature))
            groups.Add(const_cast<DrawGroup2dFeature*>(group));
        // Returning false keeps the walk going; a true would end it at the first group.
        return false;
    });
    return DrawGroupTool::IsUsedDrawGroupLayerID(layerId, *m_layerTable, groups);
}

// Component definitions.

namespace {

void SendComponentNotice(Draw2dDocument& document, int change, long defineID)
{
    DrawComponentNotifyInfo notice;
    notice.m_change = change;
    notice.m_defineID = static_cast<int>(defineID);
    document.SendNotifyInfo(&notice);
}

// Changes of DrawComponentNotifyInfo.
enum : int {
    // These numbers are what listeners receive in m_change, so they must stay in step with the
    // receivers.
    ChangeAdded = 1,
    ChangeDeleted = 2,
    ChangeRenamed = 4,
    ChangeAttribute = 5,
};

} // namespace

long Draw2dDocument::AddDrawComponentDefine(const DrawComponent2dFeatureDefine* define)
{
    // The attributes are checked before the table is touched; a null define, bad attributes and a
    // refusal by the table all give -1.
    if (define == nullptr || !CheckDrawComponentDefineAttribute(define->GetAttribute()))
        return -1;
    const long id = m_componentDefineTable->AddComponentDefine(define);
    if (id == -1)
        return -1;
    if (IsRecordingOperation()) {
        DrawComponentOperationInfo record;
        // An addition is recorded by its id alone, which is known only once the table has accepted
        // the definition.
        record.SetAddOperation(id);
        AddOperation(record);
    }
    SendComponentNotice(*this, ChangeAdded, id);
    MarkOwnerModified();
    return id;
}

int Draw2dDocument::DeleteDrawComponentDefine(long id)
{
    const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefine(id);
    // A definition still in use may not go, since placed components refer to it by id and would be
    // left without one.
    if (define == nullptr || IsDrawComponentIdUsed(id))
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    DrawComponentOperationInfo record;
    // The record is filled while the definition still exists; after the deletion below the pointer
    // must not be used.
    if (recording)
        record.SetDeleteOperation(define);
    if (m_componentDefineTable->DeleteComponentDefine(id) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    SendComponentNotice(*this, ChangeDeleted, id);
    MarkOwnerModified();
    return 1;
}

// Puts a definition back without adding an operation, unlike AddDrawComponentDefine. Listeners get
// the same notice as for a new one, so they need no separate case.
int Draw2dDocument::RestoreDrawComponentDefine(const DrawComponent2dFeatureDefine* define)
{
    if (define == nullptr || m_componentDefineTable->RestoreComponentDefine(define) != 1)
        return 0;
    SendComponentNotice(*this, ChangeAdded, define->GetComponentId());
    MarkOwnerModified();
    return 1;
}

int Draw2dDocument::SetDrawComponentDefine(long id, const DrawComponent2dFeatureDefine* define)
{
    const DrawComponent2dFeatureDefine* current = m_componentDefineTable->GetComponentDefine(id);
    if (current == nullptr || define == nullptr)
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    DrawComponentOperationInfo record;
    // The old content is recorded before the table replaces it, but the record enters the history
    // only after the table has accepted the new content.
    if (recording)
        record.SetContentOperation(current);
    if (m_componentDefineTable->SetComponentDefine(id, define) != 1)
        return 0;
    if (recording)
        AddOperation(record);
    // A change of content marks the document modified but sends no component notice, in contrast
    // to adding, deleting and renaming.
    MarkOwnerModified();
    return 1;
}

// Recorded only once the table took the name, so a refused rename leaves the history alone.
int Draw2dDocument::SetDrawComponentDefineName(long id, const CString& name)
{
    // The old name has to be read before the table changes it, as the record needs it.
    const CString oldName = m_componentDefineTable->GetComponentDefineName(id);
    const int result = m_componentDefineTable->SetComponentDefineName(id, name);
    // The table's own result is passed on, so callers should compare with 1 rather than test for
    // non-zero.
    if (result != 1)
        return result;
    if (IsRecordingOperation()) {
        DrawComponentOperationInfo record;
        record.SetNameOperation(id, oldName);
        AddOperation(record);
    }
    SendComponentNotice(*this, ChangeRenamed, id);
    MarkOwnerModified();
    return 1;
}

// The template is checked by the table's own rules before any value is removed, so that a
// refusal changes nothing.
int Draw2dDocument::SetDrawComponentDefineAttribute(long id, const FeatureAttribute& attribute, BOOL prompt)
{
    if (!CheckDrawComponentDefineAttribute(attribute) || !DrawComponent2dFeatureDefine::IsValidAttribute(attribute))
        return 0;
    const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefine(id);
    if (define == nullptr)
        return 0;
    // Old values are copied, not referred to, because the steps below change definitions in the
    // table and the record still needs these afterwards.
    const FeatureAttribute oldAttribute = define->GetAttribute();
    const BOOL oldPrompt = define->IsAttributePrompt();
    CDWordArray dropped;
    for (int i = 0; i < oldAttribute.GetAttributeCount(); ++i) {
        const LONG itemID = oldAttribute.GetAttributeId(i);
        // Collects the ids that vanish. With old ids 1, 2, 3 and new ids 1, 3, 4 only 2 is
        // dropped; the added 4 needs no work on placed components.
        if (!attribute.HasAttribute(itemID))
            dropped.Add(static_cast<DWORD>(itemID));
    }
    // Values go before the template changes. While recording, changed definitions add their
    // content records here, so these come ahead of the attribute record in the history.
    if (dropped.GetSize() > 0)
        RemoveDrawComponentAttributeValue(id, dropped);
    const int result = m_componentDefineTable->SetComponentDefineAttribute(id, attribute, prompt);
    if (result != 1)
        return result;
    if (IsRecordingOperation()) {
        DrawComponentOperationInfo record;
        record.SetAttributeOperation(id, oldAttribute, oldPrompt);
        AddOperation(record);
    }
    SendComponentNotice(*this, ChangeAttribute, id);
    MarkOwnerModified();
    return 1;
}

// Each item needs a name, and neither ids nor names may repeat; values are later found by id, so a
// shared id would make them ambiguous.
int Draw2dDocument::CheckDrawComponentDefineAttribute(const FeatureAttribute& attribute) const
{
    for (int i = 0; i < attribute.GetAttributeCount(); ++i) {
        if (attribute.GetAttributeName(i).IsEmpty())
            return 0;
    }
    return attribute.IsIdDuplicate() || attribute.IsNameDuplicate() ? 0 : 1;
}

// The drawings' features are replaced through the feature update, editable or not, so that no
// placed component keeps a value its template no longer has.
int Draw2dDocument::RemoveDrawComponentAttributeValue(long id, const CDWordArray& attributeIds)
{
    // Ids are collected first and the features updated afterwards, so that nothing is replaced
    // while the drawings are being walked.
    std::vector<int> recordIDs;
    AnyDrawingFeature([&](const Feature2dBase* feature) {
        const FeatureType type = feature->GetFeatureType();
        // Groups are taken as well because components may sit inside them at any depth.
        if (type == FeatureTypeDrawComponent || type == FeatureTypeDrawGroup)
            recordIDs.push_back(feature->GetRecordID());
        return false;
    });
    for (int recordID : recordIDs) {
        const Feature2dBase* feature = GetFeature(recordID);
        if (feature == nullptr)
            continue;
        // Stored features are read-only here, so the values are removed from a full copy, which is
        // stored only when something was in fact removed.
        std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyAllParts));
        if (RemoveDrawComponentAttributeValue(copy.get(), id, attributeIds))
            UpdateStoredFeature(recordID, copy.get(), 0, Feature2dBase::CopyAttributes, false);
    }
    for (int i = 0; i < m_componentDefineTable->GetComponentDefineCount(); ++i) {
        const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefineByIndex(i);
        DrawComponent2dFeatureDefine copy(*define);
        // The definition is rebuilt member by member: the copy is emptied and then refilled in the
        // old order, changed members and unchanged ones alike.
        copy.DeleteAllFeatures();
        bool removed = false;
        for (int j = 0; j < define->GetFeatureCount(); ++j) {
            std::unique_ptr<Feature2dBase> member(define->CopyFeature(j));
            if (RemoveDrawComponentAttributeValue(member.get(), id, attributeIds))
                removed = true;
            copy.AddFeature(member.get());
        }
        // Definitions without a match are left alone, so they add no content record to the
        // history.
        if (removed)
            SetDrawComponentDefine(define->GetComponentId(), &copy);
    }
    return 1;
}

int Draw2dDocument::RemoveDrawComponentAttributeValue(Feature2dBase* feature, long id, const CDWordArray& attributeIds)
{
    if (auto* component = dynamic_cast<DrawComponent2dFeature*>(feature)) {
        // Components placed from another definition keep their values even when the attribute ids
        // happen to be equal.
        if (component->GetDefineID() != id)
            return 0;
        FeatureAttribute values = component->GetDrawComponentAttribute();
        bool removed = false;
        for (INT_PTR k = 0; k < attributeIds.GetSize(); ++k) {
            const LONG itemID = static_cast<LONG>(attributeIds[k]);
            // An id can occur more than once in the values, so removal goes on until none is left.
            while (values.HasAttribute(itemID)) {
                values.RemoveAttributeById(itemID);
                removed = true;
            }
        }
        if (removed)
            component->SetDrawComponentAttribute(values);
        return removed ? 1 : 0;
    }
    auto* group = dynamic_cast<DrawGroup2dFeature*>(feature);
    if (group == nullptr)
        return 0;
    int removed = 0;
    for (int i = 0; i < group->GetFeatureCount(); ++i) {
        const FeatureType type = group->GetFeature(i)->GetFeatureType();
        // Other members cannot hold component values and are passed over without the cost of a
        // copy.
        if (type != FeatureTypeDrawComponent && type != FeatureTypeDrawGroup)
            continue;
        std::unique_ptr<Feature2dBase> member(DrawGroup2dFeature::CopyMember(group->GetFeature(i)));
        // Members are edited as copies and put back, and nested groups take the same path by
        // recursion. For id 5, a group holding a line, a component of 5 and one of 7 has only the
        // second member replaced and returns 1.
        if (RemoveDrawComponentAttributeValue(member.get(), id, attributeIds) && group->SetFeature(i, member.get()))
            removed = 1;
    }
    return removed;
}

int Draw2dDocument::IsDrawComponentIdUsed(long id) const
{
    // The table answers for definitions and the walk below for the drawings. A yes from either is
    // enough, and DeleteDrawComponentDefine then refuses.
    if (m_componentDefineTable->IsNestedComponentDefine(id))
        return 1;
    return AnyDrawingFeature([&](const Feature2dBase* feature) { return IsDrawComponentIdUsed(feature, id) != 0; })
        ? 1
        : 0;
}

// Groups are searched to any depth. A component is judged by its own define id alone; what its
// definition contains is left to the table's check.
int Draw2dDocument::IsDrawComponentIdUsed(const Feature2dBase* feature, long id) const
{
    if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature))
        return component->GetDefineID() == id ? 1 : 0;
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            if (IsDrawComponentIdUsed(group->GetFeature(i), id))
                return 1;
        }
    }
    return 0;
}

int Draw2dDocument::FindComponentDefineIDUsingLayer(long layerId, CDWordArray& ids) const
{
    // For a layer group the child layers are searched first, by recursion, and then the group's
    // own id like any layer.
    if (m_layerTable->IsGroup(layerId)) {
        for (int i = 0; i < m_layerTable->GetChildLayerFeatureCount(layerId); ++i)
            FindComponentDefineIDUsingLayer(m_layerTable->GetChildLayerID(layerId, i), ids);
    }
    for (int i = 0; i < m_componentDefineTable->GetComponentDefineCount(); ++i) {
        const DrawComponent2dFeatureDefine* define = m_componentDefineTable->GetComponentDefineByIndex(i);
        for (int j = 0; j < define->GetFeatureCount(); ++j) {
            if (IsLayerIdUsed(define->GetFeature(j), layerId)) {
                ids.Add(static_cast<DWORD>(define->GetComponentId()));
                // One hit is enough, so a definition is added once per layer searched. If
                // definition 4 uses two child layers of a group, the array gets 4 twice.
                break;
            }
        }
    }
    // The array is not cleared at the start, so the count includes whatever the caller had in it.
    return static_cast<int>(ids.GetSize());
}
