// Features, hatch patterns and component definitions taken from another document: what they
// refer to (layers, line types, patterns, definitions) is carried over by name.
#include "Draw2dDocument.h"

#include "CKV2OleClientItem.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "Feature2dBase.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "LineHatchPattern.h"
#include "LineTypeFeatureTable.h"
#include "NotifyInfo.h"
#include "OleObject2dFeature.h"
#include "Region2dFeature.h"
#include "ShapeHatchPattern.h"
#include "StyleTableOperationInfo.h"
#include "UserDefinedHatchFormat.h"
#include "ValidateFeature.h"

#include <memory>

namespace {

// The types whose line type is that of their parts keep their number: the compound types but
// regions, and points, texts, arrows and hatches.
bool KeepsLineType(FeatureType type)
{
    // Must come before the compound test, which would otherwise make regions keep the source's
    // number.
    if (type == FeatureTypeRegion)
        return false;
    return Draw2dDocument::IsCompoundFeature(type) || type == FeatureTypePointMarker || type == FeatureTypeText ||
        type == FeatureTypeArrow || type == FeatureTypeHatch;
}

} // namespace

// The drawing and the feature are checked before anything is carried over, so that a refusal
// of either changes nothing here.
int Draw2dDocument::AddFeature(const Feature2dBase* feature, const DrawingFeatureBase* drawing,
    const Draw2dDocument* source, int redraw)
{
    // The drawing has to be one of this document's own; a null feature or source is refused in the
    // same way, with -1.
    if (feature == nullptr || source == nullptr || FindDrawingIndex(drawing) < 0 ||
        !ValidateFeature::IsValidFeature(feature))
        return -1;
    // A plain copy: an image's data stays shared with the source until AddFeature clones it.
    std::unique_ptr<Feature2dBase> copy(feature->CopyObject(Feature2dBase::CopyWithoutAttributes));
    // From here on the copy refers to this document's layers, line types, patterns and
    // definitions; the source feature itself is not altered.
    if (!OnBeforeAddFeature(copy.get(), source))
        return -1;
    // An embedded object gets an item of this document before its record is made: the record
    // id and the item lists of the source's item are the source's business.
    CKV2OleClientItem* ownItem = nullptr;
    auto* ole = dynamic_cast<OleObject2dFeature*>(copy.get());
    // Only a copy that already has an item needs one of its own; an object without an item goes on
    // unchanged.
    if (ole != nullptr && ole->GetContainerItem() != nullptr) {
        ownItem = CreateOleClientItem();
        if (ownItem == nullptr)
            return -1;
        // The data is taken from the source's item before the copy is pointed at the new one,
        // since that item is reached through the copy.
        ownItem->CopyItemData(*ole->GetContainerItem());
        ole->SetContainerItem(ownItem);
    }
    const int recordID = AddFeature(copy.get(), drawing, redraw);
    // Without a stored feature nothing would refer to the new item, so it is deleted again.
    if (recordID == -1 && ownItem != nullptr)
        ownItem->Delete(TRUE);
    return recordID;
}

// Translates a copy in place: the layer first, for each type, then whatever the type refers to.
// Parts are handled by recursion, and a failure in any of them makes the whole feature fail.
int Draw2dDocument::OnBeforeAddFeature(Feature2dBase* copy, const Draw2dDocument* source)
{
    if (copy == nullptr || source == nullptr || !AddFeatureLayer(copy, source))
        return 0;
    switch (copy->GetFeatureType()) {
    case FeatureTypeHatch: {
        auto* hatch = dynamic_cast<Hatch2dFeature*>(copy);
        // A hatch without a user-defined format names no pattern, so there is nothing to import
        // and only its regions are treated.
        if (UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat()) {
            const LONG patternID = AddHatchPattern(source, format->GetPatternID());
            if (patternID == -1)
                return 0;
            format->SetPatternID(patternID);
        }
        // The outer region is reached by reference and changed in place, while inner ones are
        // copied and set back. Regions pass the layer step untouched, so what changes in them is
        // the line type.
        if (!OnBeforeAddFeature(&hatch->GetOuterRegion(), source))
            return 0;
        for (int i = 0; i < hatch->GetInnerRegionCount(); ++i) {
            Region2dFeature inner(*hatch->GetInnerRegion(i));
            if (!OnBeforeAddFeature(&inner, source) || !hatch->SetInnerRegions(i, &inner))
                return 0;
        }
        return 1;
    }
    case FeatureTypeDrawGroup: {
        auto* group = dynamic_cast<DrawGroup2dFeature*>(copy);
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            // Members are translated as copies and must be set back, or the group would keep the
            // source's ids.
            std::unique_ptr<Feature2dBase> member(DrawGroup2dFeature::CopyMember(group->GetFeature(i)));
            if (!OnBeforeAddFeature(member.get(), source) || !group->SetFeature(i, member.get()))
                return 0;
        }
        return 1;
    }
    case FeatureTypeDrawComponent: {
        auto* component = dynamic_cast<DrawComponent2dFeature*>(copy);
        // The id counts only in the source. The definition is found here by name or imported, and
        // the component is then pointed at the id it has in this document.
        const long defineID = AddDrawComponentDefine(source, component->GetDefineID());
        if (defineID == -1)
            return 0;
        component->SetDefineID(defineID);
        return 1;
    }
    default:
        return AddFeatureLineType(copy, source);
    }
}

int Draw2dDocument::AddFeatureLayer(Feature2dBase* feature, const Draw2dDocument* source)
{
    const long sourceID = feature->GetLayerID();
    // Regions are not placed on a layer by this step, and layer 0 stands for itself in both
    // documents, so neither needs a lookup.
    if (feature->GetFeatureType() == FeatureTypeRegion || sourceID == 0)
        return 1;
    const LayerFeatureTable& sourceLayers = *source->GetLayerTable();
    // A layer group holds no features: a feature on one lies on no layer, as on a missing one.
    CStringArray names;
    if (sourceLayers.IsGroup(sourceID) || !sourceLayers.GetLayerPath(sourceID, names))
        return 0;
    // If the full path exists here, that layer is used with its own settings; the source's
    // settings are copied only to a layer made below.
    long id = m_layerTable->GetLayerIDFromPath(names);
    if (id == -1) {
        long parent = LayerFeatureTable::GetRootLayerID();
        const INT_PTR last = names.GetSize() - 1;
        // Walks the groups of the path and creates those that are absent. For A, B, Wall it finds
        // or makes A under the root, then B under A; Wall, the last name, is the layer itself.
        for (INT_PTR i = 0; i < last; ++i) {
            long group = m_layerTable->GetLayerGroupIDFromName(parent, names[i]);
            if (group == -1)
                group = AddLayerGroup(names[i], parent);
            if (group == -1)
                return 0;
            parent = group;
        }
        id = m_layerTable->GetLayerIDFromName(parent, names[last]);
        if (id == -1) {
            id = AddLayer(names[last], parent);
            if (id == -1)
                return 0;
            // The new layer takes the source layer's settings; those it has already are left.
            const LayerFeature from = *sourceLayers.GetLayerFeature(sourceID);
            // This refers to the live table, so each comparison below sees what the earlier
            // setters have done.
            const LayerFeatureTable& layers = *m_layerTable;
            if (layers.GetLayerState(id) != from.GetLayerState() && !SetLayerState(id, from.GetLayerState(), 0))
                return 0;
            if (layers.IsLayerHide(id) != from.IsHide() && !SetLayerHide(id, from.IsHide(), 0))
                return 0;
            if (layers.IsLayerPrintable(id) != from.IsPrintable() && !SetLayerPrintable(id, from.IsPrintable()))
                return 0;
            if (layers.GetLayerColorNo(id) != from.GetColorNo() && !SetLayerColorNo(id, from.GetColorNo(), 0))
                return 0;
            if (layers.GetLayerLineWidthNo(id) != from.GetLineWidthNo() &&
                !SetLayerLineWidthNo(id, from.GetLineWidthNo(), 0))
                return 0;
            // Line-type numbers differ between documents, so the source's number is translated
            // before it is compared or set. If 17 there corresponds to 20 here, the layer gets 20.
            const short lineTypeNo = AddFeatureLineType(source, from.GetLineTypeNo());
            if (lineTypeNo == -1 ||
                (layers.GetLayerLineTypeNo(id) != lineTypeNo && !SetLayerLineTypeNo(id, lineTypeNo, 0)))
                return 0;
        }
    }
    feature->SetLayerID(static_cast<int>(id));
    return 1;
}

int Draw2dDocument::AddFeatureLineType(Feature2dBase* feature, const Draw2dDocument* source)
{
    const short number = feature->GetLineTypeNo();
    // The numbers 0 and -1 are left as they are, without a lookup in either table.
    if (KeepsLineType(feature->GetFeatureType()) || number == 0 || number == -1)
        return 1;
    const short mapped = AddFeatureLineType(source, number);
    return mapped != -1 && feature->SetLineTypeNo(mapped) ? 1 : 0;
}

// Returns this document's number for the source's line type, adding the type when no entry has its
// name, or -1 on failure. A type of the same name is taken as it is, even if its pattern differs.
short Draw2dDocument::AddFeatureLineType(const Draw2dDocument* source, short number)
{
    if (source == nullptr || number < 0)
        return -1;
    const LineTypeFeature* lineType = source->GetLineTypeFeatureTable()->GetLineTypeByNo(number);
    if (lineType == nullptr)
        return -1;
    const int position = m_lineTypeTable->IsExistLineTypeName(lineType->GetLineTypeName());
    // The lookup gives a position in the table, not a number: the entry at position 3 may well
    // have number 17, and features store the number.
    if (position >= 0)
        return m_lineTypeTable->GetAt(position)->GetLineTypeNo();

    const bool recording = IsRecordingOperation() != 0;
    LineTypeTableOperationInfo record;
    // The whole table is recorded before the addition, just as when it is replaced. The record is
    // added to the history only if the type was accepted.
    if (recording)
        record.SetTableOperation(*m_lineTypeTable, m_linkLineWidth, m_standardLineWidth);
    const int added = m_lineTypeTable->AddLineType(*lineType);
    if (added < 0)
        return -1;
    if (recording)
        AddOperation(record);
    UpdatedLineTypeInfo notice;
    notice.m_code = UpdatedLineTypeInfo::CodeTable;
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return static_cast<short>(added);
}

// An id the other document lacks is refused before its pattern is looked at.
LONG Draw2dDocument::AddHatchPattern(const Draw2dDocument* other, LONG id)
{
    const HatchPatternBase* pattern = other ? other->GetHatchPatternTable()->GetHatchPattern(id) : nullptr;
    if (pattern == nullptr)
        return -1;
    // The name alone decides, so an existing pattern of that name is used without comparing its
    // contents.
    const LONG existing = m_hatchPatternTable->GetHatchPatternID(pattern->GetPatternName());
    if (existing != -1)
        return existing;

    std::unique_ptr<HatchPatternBase> copy(pattern->CopyObject());
    if (copy == nullptr)
        return -1;
    if (copy->GetUserDefinedType() == 1) {
        auto* shape = dynamic_cast<ShapeHatchPattern*>(copy.get());
        const auto* from = dynamic_cast<const ShapeHatchPattern*>(pattern);
        if (shape == nullptr || from == nullptr)
            return -1;
        // A shape pattern is made of features with layers and line types of their own. The copy is
        // emptied and refilled with translated members, so none keeps a reference to the other
        // document.
        shape->DeleteAllFeatures();
        for (int i = 0; i < from->GetFeatureCount(); ++i) {
            std::unique_ptr<Feature2dBase> feature(from->CopyFeature(i));
            if (!OnBeforeAddFeature(feature.get(), other) || shape->AddFeature(feature.get()) == -1)
                return -1;
        }
    } else if (auto* lines = dynamic_cast<LineHatchPattern*>(copy.get())) {
        // A line pattern has no features, but each of its line items names a line type, which is
        // translated singly.
        for (int i = 0; i < lines->GetLineItemCount(); ++i) {
            const short lineTypeNo = AddFeatureLineType(other, lines->GetLineTypeNo(i));
            if (lineTypeNo == -1 || !lines->SetLineTypeNo(i, lineTypeNo))
                return -1;
        }
    }
    // The overload for a ready pattern stores it. The copy still belongs to this method and is
    // destroyed on return.
    return AddHatchPattern(copy.get());
}

// A template this document would refuse gives -1 before anything is imported.
long Draw2dDocument::AddDrawComponentDefine(const Draw2dDocument* source, long id)
{
    const DrawComponent2dFeatureDefine* define =
        source ? source->GetComponentDefineTable()->GetComponentDefine(id) : nullptr;
    if (define == nullptr)
        return -1;
    // A definition of the same name ends the import here, so placing several components of one
    // definition brings it over only once.
    const long existing = m_componentDefineTable->GetComponentDefineID(define->GetComponentName());
    if (existing != -1)
        return existing;
    if (!CheckDrawComponentDefineAttribute(define->GetAttribute()))
        return -1;

    DrawComponent2dFeatureDefine copy(*define);
    copy.DeleteAllFeatures();
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> member(define->CopyFeature(i));
        // A member that is itself a component imports its own definition through this call. If
        // Door contains Handle, Handle enters the table first and the Door copy then refers to its
        // new id.
        if (!OnBeforeAddFeature(member.get(), source) || copy.AddFeature(member.get()) == -1)
            return -1;
    }
    // The overload does the storing, with its record, notice and modified mark, once all members
    // have been translated.
    return AddDrawComponentDefine(&copy);
}
