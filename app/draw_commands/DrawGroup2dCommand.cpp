/*
 * Joins picked features into one group, or breaks picked groups up again, depending on the
 * command's kind. SetUpParameters offers a layer choice only for grouping and sets a matching pick
 * filter; Execute reads the ids and hands them to Group or Ungroup. Both add the new features
 * before deleting the old ones, inside a single undo step, so that a refused addition loses
 * nothing. CanExecuteWithSelection tells whether the current selection can be ungrouped directly.
 */
#include "DrawGroup2dCommand.h"

#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawGroup2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTypes.h"
#include "ListParameterItem.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "ValidateFeature.h"

#include <vector>

IMPLEMENT_DYNCREATE(DrawGroup2dCommand, CommandBase)

namespace {

// When ungrouping there is no layer item, so the features item has id 1 but is the first
// parameter. Reads therefore go by id, not by position.
enum : int {
    LayerId = 0,
    FeaturesId = 1
};
enum : int {
    KindGroup = 160,
    KindUngroup = 161
};
// The layer choice of a new group: the current layer, or layer 0 with the members' layers kept.
enum : int {
    OnCurrentLayer = 0,
    OnInnerLayers = 1
};

unsigned long TypeBit(FeatureType type)
{
    return SelectionFeatureFilter::GetFeatureTypeBit(type);
}

// Whether the document's checks of a new feature pass for every member.
bool MembersFit(const Draw2dDocument& document, const DrawGroup2dFeature& group)
{
    // A group without members passes, as there is nothing to refuse; Ungroup then simply deletes
    // it.
    for (int m = 0; m < group.GetFeatureCount(); ++m) {
        const Feature2dBase* member = group.GetFeature(m);
        if (!ValidateFeature::IsValidFeature(member) || !document.CheckFeatureAttribute(member))
            return false;
    }
    return true;
}

} // namespace

// Answers 1 only for ungrouping with a selection made up of groups alone. Grouping gets 0 whatever
// is selected, and so does an empty selection or a missing document.
int DrawGroup2dCommand::CanExecuteWithSelection(int kind, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (kind != KindUngroup || selection == nullptr || selection->IsSelectionEmpty())
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (document->GetFeatureType(static_cast<int>(ids[i])) != FeatureTypeDrawGroup)
            return 0;
    }
    return 1;
}

void DrawGroup2dCommand::SetUpParameters()
{
    // The layer item must come before the features item, so that it is the first input when
    // grouping.
    if (GetKind() == KindGroup) {
        auto layer = DrawCommandTool::MakeItem<ListParameterItem>(LayerId, "レイヤ",
            "作図グループをどのレイヤに配置するかを指定します。(カレントレイヤに配置/グループ内のレイヤに配置)");
        layer.SetOptionsText(CStringFromUtf8("カレントレイヤに配置|グループ内のレイヤに配置"));
        layer.SetSelection(OnInnerLayers);
        layer.SetDefaultSelection(OnInnerLayers);
        layer.SetRetention(2);
        layer.SetClearable(0);
        DrawCommandTool::AddParameter(*this, {&layer});
    }
    FeatureGroupParameterItem features;
    if (GetKind() == KindGroup) {
        DrawCommandTool::SetTexts(features, FeaturesId, "図形", "グループ化する図形を選択します。");
        // Grouping accepts all types but images and OLE objects, so existing groups can be nested.
        // Ungrouping below accepts groups only.
        features.SetFeatureFilter(0xFFFFFFFFul & ~(TypeBit(FeatureTypeImage) | TypeBit(FeatureTypeOleObject)));
    } else {
        DrawCommandTool::SetTexts(features, FeaturesId, "図形", "分解する作図グループを選択します。");
        features.SetFeatureFilter(TypeBit(FeatureTypeDrawGroup));
    }
    features.SetTakesSelection(1);
    features.SetEditableOnly(1);
    DrawCommandTool::AddParameter(*this, {&features});
}

int DrawGroup2dCommand::Execute(int)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    const int state = inputs.FeatureGroup(FeaturesId, ids);
    if (state != 1)
        return state;
    // For grouping, a cleared layer choice keeps the command going. Ungrouping skips this test,
    // having no such item.
    if (GetKind() == KindGroup && GetParameterItemById(LayerId) != nullptr && GetParameterItemById(LayerId)->IsEmpty())
        return CommandStepContinue;
    // Group reads ids[0] without a test of its own and relies on this check.
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;
    return GetKind() == KindGroup ? Group(*document, ids) : Ungroup(*document, ids);
}

// Needs at least one id. Up to the undo step it only reads the document, so each early return
// leaves the drawing as it was.
int DrawGroup2dCommand::Group(Draw2dDocument& document, const CDWordArray& ids)
{
    int choice = OnCurrentLayer;
    if (DrawCommandInputs(*this, false).Choice(LayerId, choice) != 1)
        return CommandStepContinue;
    // The group is placed in the drawing of the first feature, so the others must belong to the
    // same one.
    const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(static_cast<int>(ids[0]));
    for (INT_PTR i = 1; i < ids.GetSize(); ++i) {
        if (document.GetParentDrawingFeature(static_cast<int>(ids[i])) != drawing) {
            DialogService::Current().ShowMessage(CStringFromUtf8("異なる部分図上の図形をグループ化することはできません。"));
            return CommandStepReset;
        }
    }
    // A member the group refuses would be lost with the deletion: then nothing is grouped.
    DrawGroup2dFeature group;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const Feature2dBase* feature = document.GetFeature(static_cast<int>(ids[i]));
        if (feature == nullptr || group.AddFeature(feature, 1) != 1)
            return CommandStepReset;
    }
    // The group gets -1 for colour, line type and line width, and either layer 0 or the current
    // layer according to the choice.
    group.SetColorNo(-1);
    group.SetLineTypeNo(-1);
    group.SetLineWidthNo(-1);
    group.SetLayerID(choice == OnInnerLayers ? 0 : document.GetCurrentLayerID());

    document.BeginUndoOperation(nullptr);
    const int groupId = document.AddFeature(&group, drawing, 1);
    // The originals go only after the group has been accepted. If it is refused, they stay and the
    // undo step closes with nothing deleted.
    if (groupId >= 0) {
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            document.DeleteFeature(static_cast<int>(ids[i]), 1);
    }
    document.EndUndoOperation();
    if (groupId < 0)
        return CommandStepReset;
    CString message;
    // The count is that of the picked features: three ids joined into one group are reported as 3.
    message.Format(CStringFromUtf8("%d 個の図形をグループ化しました。"), static_cast<int>(ids.GetSize()));
    DialogService::Current().ShowMessage(message);
    return CommandStepRepeat;
}

int DrawGroup2dCommand::Ungroup(Draw2dDocument& document, const CDWordArray& ids)
{
    // A group goes only once all its members are back in its drawing; otherwise the members
    // added are taken back and the group stays. Groups with a member the drawing would refuse
    // are left out before the undo step opens, so that it does not record a change for nothing.
    std::vector<int> groups;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const auto* group = dynamic_cast<const DrawGroup2dFeature*>(document.GetFeature(id));
        // Ids that are not groups, or whose members would not pass the checks, are skipped without
        // a message; the rest are still dissolved.
        if (group != nullptr && MembersFit(document, *group))
            groups.push_back(id);
    }
    if (groups.empty())
        return CommandStepReset;
    int dissolved = 0;
    document.BeginUndoOperation(nullptr);
    for (const int id : groups) {
        // The group is fetched again by id, because earlier passes have added and deleted features
        // and a pointer kept from the first loop might no longer hold.
        const auto* group = dynamic_cast<const DrawGroup2dFeature*>(document.GetFeature(id));
        const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(id);
        if (group == nullptr || drawing == nullptr)
            continue;
        std::vector<int> added;
        bool complete = true;
        for (int m = 0; m < group->GetFeatureCount(); ++m) {
            // Members return to the drawing that holds the group, which need not be the active
            // one. They are read from the group itself, so it must exist until this loop ends.
            const int memberId = document.AddFeature(group->GetFeature(m), drawing, 1);
            if (memberId < 0) {
                complete = false;
                break;
            }
            added.push_back(memberId);
        }
        // Takes back a partial result: if the third of five members is refused, the two already
        // added are deleted and the group stays whole. The loop then goes on with the next group.
        if (!complete) {
            for (const int memberId : added)
                document.DeleteFeature(memberId, 1);
            continue;
        }
        // Reached only when each member has been added, so the content now stands in the drawing
        // on its own.
        document.DeleteFeature(id, 1);
        ++dissolved;
    }
    document.EndUndoOperation();
    // Some groups may have failed while others succeeded. With three picked and one left whole,
    // the message reports 2 and the command repeats; only a count of 0 resets it.
    if (dissolved == 0)
        return CommandStepReset;
    CString message;
    message.Format(CStringFromUtf8("%d 個の作図グループをグループ解除しました。"), dissolved);
    DialogService::Current().ShowMessage(message);
    return CommandStepRepeat;
}
