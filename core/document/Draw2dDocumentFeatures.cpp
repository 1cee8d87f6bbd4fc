// Changing the document's features: adding, replacing, deleting and restoring them, their
// records and the checks of what enters a drawing.
#include "Draw2dDocument.h"

#include "CKV2OleClientItem.h"
#include "CalculateFeatureBox.h"
#include "FeatureTrackerBase.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawingFeatureBase.h"
#include "Feature2dList.h"
#include "FeatureOperationInfo.h"
#include "FeatureRecordTable.h"
#include "FeatureResolver.h"
#include "FeatureSpatialIndex.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "LayerFeatureTable.h"
#include "NotifyInfo.h"
#include "OleObject2dFeature.h"
#include "OleServerDoc.h"
#include "OperationHistoryManager.h"
#include "OwnedFeature.h"
#include "SelectionManager.h"
#include "UserDefinedHatchFormat.h"
#include "ValidateFeature.h"

namespace {

// Texts, components, images and OLE objects keep their outline points in the record.
bool KeepsPoints(FeatureType type)
{
    return type == FeatureTypeText || type == FeatureTypeDrawComponent || type == FeatureTypeImage ||
        type == FeatureTypeOleObject;
}

// Null both for a feature that is no OLE object and for an OLE object without an item, so callers
// need just one test.
CKV2OleClientItem* ClientItemOf(const Feature2dBase* feature)
{
    const auto* ole = dynamic_cast<const OleObject2dFeature*>(feature);
    return ole ? ole->GetContainerItem() : nullptr;
}

// User attributes: non-empty names, unique without regard to letter case, and no ids.
bool IsValidUserAttribute(const FeatureAttribute& attribute)
{
    const int count = attribute.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const FeatureAttributeItem* item = attribute.GetAttributeItem(i);
        if (item->m_name.IsEmpty() || item->m_id != -1)
            return false;
        // Starting at i + 1 compares each pair once. "Size" and "SIZE" in one attribute count as
        // the same name and are refused.
        for (int j = i + 1; j < count; ++j) {
            if (item->m_name.CompareNoCase(attribute.GetAttributeItem(j)->m_name) == 0)
                return false;
        }
    }
    return true;
}

// A component's values: ids of its definition's template, each once, and no names.
bool IsValidComponentValues(const DrawComponent2dFeature* component, const DrawComponent2dFeatureDefineTable& defines)
{
    const FeatureAttribute& values = component->GetDrawComponentAttribute();
    const int count = values.GetAttributeCount();
    // Without values there is nothing to match, so the definition is not looked up and need not
    // exist for this check to pass.
    if (count == 0)
        return true;
    const DrawComponent2dFeatureDefine* define = defines.GetComponentDefine(component->GetDefineID());
    if (define == nullptr)
        return false;
    for (int i = 0; i < count; ++i) {
        const FeatureAttributeItem* item = values.GetAttributeItem(i);
        // The reverse of the rule for user attributes: here the id identifies the value and a name
        // is refused.
        if (!item->m_name.IsEmpty() || !define->GetAttribute().HasAttribute(static_cast<LONG>(item->m_id)))
            return false;
        for (int j = i + 1; j < count; ++j) {
            if (values.GetAttributeItem(j)->m_id == item->m_id)
                return false;
        }
    }
    return true;
}

} // namespace

// Adds a copy of the feature and gives its new record id, or -1 when it is refused. The copy goes
// into the drawing first, because the record needs its position; each later failure takes back
// what was done before it.
int Draw2dDocument::AddFeature(const Feature2dBase* feature, const DrawingFeatureBase* drawing, int redraw)
{
    const int index = FindDrawingIndex(drawing);
    if (index < 0 || feature == nullptr)
        return -1;
    if (!ValidateFeature::IsValidFeature(feature) || !CheckFeatureAttribute(feature))
        return -1;
    DrawingFeatureBase* target = m_drawings[static_cast<size_t>(index)];
    Feature2dBase* stored = OwnedFeature::Copy(feature, Feature2dBase::CopyAllParts);
    const int position = target->AddFeature(stored);
    if (position == -1) {
        // The drawing did not take the copy, so it is still this method's to destroy.
        OwnedFeature::Destroy(stored);
        return -1;
    }
    const int recordID = AddFeatureRecord(stored, target, position, 1);
    if (recordID == -1) {
        // Here the copy already sits in the drawing, so it has to be taken out of its position as
        // well as destroyed.
        DeleteFeature(target, position);
        return -1;
    }
    // Recorded after registration, since the record id and the box in the record exist only from
    // then on.
    if (IsRecordingOperation()) {
        FeatureOperationInfo record;
        record.SetAddOperation(stored, target->GetDrawingID(), GetFeatureBox(recordID));
        AddOperation(record);
    }
    EndFeatureChange(redraw, UpdatedFeatureInfo::CodeAdded, -1);
    return recordID;
}

int Draw2dDocument::AddFeature(const Feature2dBase* feature, const CString& drawingName, int redraw)
{
    const DrawingFeatureBase* drawing = GetDrawingFeature(drawingName);
    return drawing ? AddFeature(feature, drawing, redraw) : -1;
}

// The old stored feature is recorded as it is (attributes included) before it goes, and the
// new copy is registered first, so that a refusal changes nothing.
int Draw2dDocument::UpdateFeature(int recordID, const Feature2dBase* feature, int redraw, WORD copyFlags)
{
    return UpdateStoredFeature(recordID, feature, redraw, copyFlags, true);
}

// Replaces the feature behind a record while the record id, feature number and position stay the
// same. Gives 1 on success, -1 when the attributes do not pass and 0 for other refusals. With
// editableOnly false the editable test is skipped.
int Draw2dDocument::UpdateStoredFeature(int recordID, const Feature2dBase* feature, int redraw, WORD copyFlags,
    bool editableOnly)
{
    if (recordID == 0)
        AfxThrowInvalidArgException();
    if (!ValidateFeature::IsValidFeature(feature))
        return 0;
    const bool takeAttributes = (copyFlags & Feature2dBase::CopyAttributes) != 0;
    if (takeAttributes && !CheckFeatureAttribute(feature))
        return -1;
    DrawingFeatureBase* drawing = nullptr;
    Feature2dBase* old = GetStoredFeature(recordID, &drawing);
    if (old == nullptr || (editableOnly && !IsFeatureEditable(recordID)))
        return 0;
    const FeatureRecordInfo* info = GetFeatureRecord(recordID);

    Feature2dBase* stored = OwnedFeature::Copy(feature, Feature2dBase::CopyAllParts);
    if (!takeAttributes) {
        // The full copy brought the new feature's attributes along; without the attribute flag the
        // old ones are put back over them.
        stored->Copy(old, Feature2dBase::CopyAttributes);
        // The kept values must still fit the new feature (a component's template, a group's
        // members).
        if (!CheckFeatureAttribute(stored)) {
            OwnedFeature::Destroy(stored);
            return -1;
        }
    }
    // The copy carries the numbers of whatever feature it was made from, so it must take over the
    // identity of the record it will serve.
    stored->SetFeatureNo(info->GetFeatureNo());
    stored->SetRecordID(recordID);
    if (!PrepareStoredFeature(stored)) {
        OwnedFeature::Destroy(stored);
        return 0;
    }

    const bool recording = IsRecordingOperation() != 0;
    FeatureOperationInfo record;
    // Must come before the exchange: the old feature is destroyed and the record's box is
    // overwritten by SetFeatureDisplayData further down.
    if (recording)
        record.SetUpdateOperation(old, drawing->GetDrawingID(), info->GetBox());
    drawing->SetFeature(info->GetPosition(), stored);
    // The drawing now refers to the new copy at this position, so the old feature can go.
    OwnedFeature::Destroy(old);
    if (stored->GetLayerID() != info->GetLayerID())
        m_recordTable->SetRecordLayerID(recordID, stored->GetLayerID());
    // Box, outline points, resolved list and pick index all come from the feature's geometry and
    // would otherwise still describe the old one.
    SetFeatureDisplayData(recordID, drawing, stored);
    if (CKV2OleClientItem* item = ClientItemOf(stored))
        item->SetRecordID(recordID);
    // A multiple selection's frame holds the old box.
    if (auto* tracker = dynamic_cast<MultiFeatureTracker*>(m_selectionManager->GetFeatureTracker())) {
        if (tracker->IsFeatureIncluded(recordID))
            tracker->ClearFramePoints();
    }
    if (recording)
        AddOperation(record);
    EndFeatureChange(redraw, UpdatedFeatureInfo::CodeChanged, recordID);
    return 1;
}

// Takes the feature out of its drawing, the record table, the pick index and the selection. Gives
// 0 when the record has no live feature.
int Draw2dDocument::DeleteFeature(int recordID, int redraw)
{
    if (recordID == 0)
        AfxThrowInvalidArgException();
    DrawingFeatureBase* drawing = nullptr;
    Feature2dBase* stored = GetStoredFeature(recordID, &drawing);
    if (stored == nullptr)
        return 0;
    const FeatureRecordInfo* info = GetFeatureRecord(recordID);

    const bool recording = IsRecordingOperation() != 0;
    FeatureOperationInfo record;
    // The feature and its box are recorded while both still exist; the operation joins the history
    // once the deletion is done.
    if (recording)
        record.SetDeleteOperation(stored, drawing->GetDrawingID(), info->GetBox());
    // Fetched now because the item is needed at the end, when the feature that leads to it is
    // already destroyed.
    CKV2OleClientItem* item = ClientItemOf(stored);
    if (item && m_owner)
        m_owner->RemoveItem(item);
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(stored))
        RemoveDrawGroupFeature(group);
    // The position is read from the record, so this has to happen before the record is deleted.
    DeleteFeature(drawing, info->GetPosition());
    m_recordTable->DeleteRecord(recordID);
    m_spatialIndex->RemoveRecord(recordID);
    m_selectionManager->UnselectFeature(recordID, 0);
    if (recording)
        AddOperation(record);
    // Comes after the operation was added and the feature left its drawing, so that the search for
    // other holders of the item sees the final state.
    if (item)
        ReleaseDeletedClientItem(item);
    EndFeatureChange(redraw, UpdatedFeatureInfo::CodeDeleted, -1);
    return 1;
}

// Puts a feature back under a deleted record, keeping its record id and feature number. Gives 1 on
// success, -1 for an invalid feature and 0 when the record is live, its drawing is gone or the
// copy cannot be placed.
int Draw2dDocument::RestoreFeature(int recordID, const Feature2dBase* feature, int redraw)
{
    if (recordID == 0)
        AfxThrowInvalidArgException();
    const FeatureRecordInfo* info = GetFeatureRecord(recordID);
    if (!ValidateFeature::IsValidFeature(feature))
        return -1;
    DrawingFeatureBase* drawing = GetDrawingFeature(info->GetDrawingFeatureID());
    // A live record keeps its feature: restoring over it would list the record twice.
    if (drawing == nullptr || !info->IsDeleted())
        return 0;

    Feature2dBase* stored = OwnedFeature::Copy(feature, Feature2dBase::CopyAllParts);
    stored->SetFeatureNo(info->GetFeatureNo());
    stored->SetRecordID(recordID);
    if (!PrepareStoredFeature(stored)) {
        OwnedFeature::Destroy(stored);
        return 0;
    }
    // The feature is added anew, so its position need not be the one it had before; the record is
    // given the new position below.
    const int position = drawing->AddFeature(stored);
    if (position == -1) {
        OwnedFeature::Destroy(stored);
        return 0;
    }
    if (CKV2OleClientItem* item = ClientItemOf(stored)) {
        if (m_owner)
            m_owner->AddItem(item);
        // The item must point to this record again, as the feature it belongs to is a new copy.
        item->SetRecordID(recordID);
    }
    SetFeatureDisplayData(recordID, drawing, stored);
    m_recordTable->RestoreRecord(recordID, drawing->GetDrawingID(), stored->GetLayerID(), position,
        stored->GetFeatureNo());
    EndFeatureChange(redraw, UpdatedFeatureInfo::CodeRestored, -1);
    return 1;
}

// A component is judged by its values alone and leaves at once. A group is checked for its own
// attributes and then member by member, nested groups included, so one bad member refuses the
// whole group.
int Draw2dDocument::CheckFeatureAttribute(const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return 0;
    if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature))
        return IsValidComponentValues(component, *m_componentDefineTable) ? 1 : 0;
    if (feature->GetAttribute() && !IsValidUserAttribute(*feature->GetAttribute()))
        return 0;
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            if (!CheckFeatureAttribute(group->GetFeature(i)))
                return 0;
        }
    }
    return 1;
}

Feature2dList* Draw2dDocument::CreateResolveData(const DrawingFeatureBase* drawing, const Feature2dBase* feature)
{
    return FeatureResolver::ResolveFeatureAll(drawing, feature);
}

// Prepares a feature that already sits in the drawing and gives it a record. With newNumber set,
// the record table chooses the feature number; otherwise the number that the feature carries is
// kept. On -1 the feature is still in the drawing, and the caller has to remove it.
int Draw2dDocument::AddFeatureRecord(Feature2dBase* stored, const DrawingFeatureBase* drawing, int position,
    int newNumber)
{
    if (stored == nullptr || drawing == nullptr || !PrepareStoredFeature(stored))
        return -1;
    int recordID = -1;
    if (newNumber) {
        int featureNo = -1;
        recordID = m_recordTable->AddRecord(drawing->GetDrawingID(), stored->GetLayerID(), position, featureNo);
        if (recordID != -1)
            stored->SetFeatureNo(featureNo);
    } else {
        recordID = m_recordTable->AddRecordWithFeatureNo(drawing->GetDrawingID(), stored->GetLayerID(), position,
            stored->GetFeatureNo());
    }
    // Done before the test for failure, so after a refused record the item holds -1 instead of an
    // earlier id.
    if (CKV2OleClientItem* item = ClientItemOf(stored))
        item->SetRecordID(recordID);
    if (recordID == -1)
        return -1;
    stored->SetRecordID(recordID);
    SetFeatureDisplayData(recordID, drawing, stored);
    return recordID;
}

int Draw2dDocument::AddDrawingFeatureRecord(DrawingFeatureBase* drawing)
{
    if (drawing == nullptr)
        return 1;
    // A file read sizes the pick index for the drawing's records once.
    m_spatialIndex->ReserveBulk(drawing->GetDrawingID(), static_cast<size_t>(drawing->GetFeatureCount()),
        m_recordTable->GetRecordCount() + drawing->GetFeatureCount());
    for (int pos = drawing->GetFirstFeaturePosition(); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
        // A feature without record would end every walk that reaches it.
        if (AddFeatureRecord(drawing->GetFeature(pos), drawing, pos, 0) == -1)
            DeleteFeature(drawing, pos);
    }
    return 1;
}

// Rebuilds all that is derived from a feature's geometry. It runs when a feature is registered,
// replaced or restored, so that the record and the pick index agree with what is stored.
int Draw2dDocument::SetFeatureDisplayData(int recordID, const DrawingFeatureBase* drawing, const Feature2dBase* stored)
{
    const FeatureType type = stored->GetFeatureType();
    // Types that are not compound get a null list, which also clears one left by the feature that
    // held the record before.
    m_recordTable->SetResolveFeatureList(recordID, IsCompoundFeature(type) ? CreateResolveData(drawing, stored) : nullptr);
    Bnd_Box2d box;
    TColgp_SequenceOfPnt2d points;
    CalculateFeatureBox::CalculateBox(stored, box, &points, 0);
    m_recordTable->SetRecordBox(recordID, box);
    m_recordTable->SetRecordPoints(recordID, KeepsPoints(type) ? &points : nullptr);
    // The picks of boundary mode take an arc's box with its centre.
    if (type == FeatureTypeArc || type == FeatureTypeEllipseArc)
        CalculateFeatureBox::CalculateBox(stored, box, nullptr, 1);
    m_spatialIndex->SetRecord(recordID, drawing->GetDrawingID(), box, type);
    return 1;
}

// Works on the drawing alone. The record, the pick index and the selection are left as they are,
// and a caller that has a record must see to them.
int Draw2dDocument::DeleteFeature(DrawingFeatureBase* drawing, int position)
{
    // The pointer is taken before the position is given up, as it is needed to destroy the feature
    // afterwards.
    Feature2dBase* feature = drawing->GetFeature(position);
    if (feature == nullptr)
        return 0;
    drawing->DeleteFeature(position);
    OwnedFeature::Destroy(feature);
    return 1;
}

// Adds nothing to the document; it only decides whether the hatch can be stored. A user-defined
// format must name a pattern that the table knows, while a hatch without such a format passes.
int Draw2dDocument::AddHatchFeature(Hatch2dFeature* hatch)
{
    const UserDefinedHatchFormat* format = hatch ? hatch->GetUserDefinedHatchFormat() : nullptr;
    return format == nullptr || m_hatchPatternTable->IsPatternIDExists(format->GetPatternID()) ? 1 : 0;
}

void Draw2dDocument::CheckFeatureLayer()
{
    for (DrawingFeatureBase* drawing : m_drawings) {
        for (int pos = drawing->GetFirstFeaturePosition(); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            Feature2dBase* feature = drawing->GetFeature(pos);
            const int layerID = feature->GetLayerID();
            // Layer 0 is accepted without asking the table. Any other id must exist and must be a
            // real layer, not a layer group.
            bool keep = layerID == 0 || (m_layerTable->IsExistLayerID(layerID) && !m_layerTable->IsGroup(layerID));
            if (keep) {
                if (auto* group = dynamic_cast<DrawGroup2dFeature*>(feature)) {
                    CheckDrawGroupFeatureLayer(group);
                    // The check of the members can leave a group empty, and an empty group is
                    // dropped like a feature on an unknown layer.
                    keep = group->GetFeatureCount() > 0;
                }
            }
            if (!keep)
                DeleteFeature(drawing, pos);
        }
    }
}

// The way from a record to its live feature. It gives null for a deleted record, for a position of
// 0 or below and for a missing drawing. The drawing is written only once it is found, so callers
// should set their pointer to null beforehand.
Feature2dBase* Draw2dDocument::GetStoredFeature(int recordID, DrawingFeatureBase** drawing) const
{
    const FeatureRecordInfo* record = GetFeatureRecord(recordID);
    if (record->IsDeleted() || record->GetPosition() <= 0)
        return nullptr;
    DrawingFeatureBase* owner = GetDrawingFeature(record->GetDrawingFeatureID());
    if (owner == nullptr)
        return nullptr;
    if (drawing)
        *drawing = owner;
    return owner->GetFeature(record->GetPosition());
}

const FeatureRecordInfo* Draw2dDocument::GetFeatureRecord(int recordID) const
{
    return m_recordTable->GetRecord(recordID);
}

// Checks or completes the stored copy by its type; 0 means that the document cannot hold it. It is
// called on the document's own copy because it may change the feature, as it does for images.
int Draw2dDocument::PrepareStoredFeature(Feature2dBase* stored)
{
    switch (stored->GetFeatureType()) {
    case FeatureTypeDrawComponent:
        return AddDrawComponentFeature(dynamic_cast<DrawComponent2dFeature*>(stored));
    case FeatureTypeDrawGroup:
        return AddDrawGroupFeature(dynamic_cast<DrawGroup2dFeature*>(stored));
    case FeatureTypeHatch:
        return AddHatchFeature(dynamic_cast<Hatch2dFeature*>(stored));
    case FeatureTypeImage:
        if (auto* image = dynamic_cast<Image2dFeature*>(stored)) {
            // The edited image is derived data: the one that came with the copy is dropped and a
            // new one is made from the stored feature.
            image->DeleteEditedImage();
            image->SetEditedImage(image->CreateEditedImage());
        }
        return 1;
    default:
        return 1;
    }
}

// Outside any step nothing keeps the item of a deleted feature: it goes unless a record of
// the history or another live feature still holds it. While a step is open or played, the
// records look after it.
void Draw2dDocument::ReleaseDeletedClientItem(CKV2OleClientItem* item)
{
    if (m_history->IsIdle() && !m_history->IsOleClientItemHeld(item) && !IsOleClientItemUsed(item))
        item->Delete(TRUE);
}

// The common end of each change. Without redraw only the repaint is left out; the notice still
// goes out and the owner is still marked as modified.
void Draw2dDocument::EndFeatureChange(int redraw, int code, int recordID)
{
    if (redraw)
        UpdateAllFeatures(1);
    UpdatedFeatureInfo notice;
    notice.m_code = code;
    notice.m_recordID = recordID;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
}
