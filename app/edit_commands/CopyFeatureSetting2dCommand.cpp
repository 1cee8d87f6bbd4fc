/*
 * Carries one feature's setting over to many: the source is read once into a setting object, which
 * is then written into a copy of each matching target, and that copy replaces the stored target.
 * Execute does its checks and the reading first and opens the undo operation afterwards, so its
 * early returns leave the document untouched. In a paper view both sides are brought to paper size
 * before the setting passes between them, and each target is scaled back before it is stored.
 */
#include "CopyFeatureSetting2dCommand.h"

#include "CommandManager.h"
#include "CommandParameter.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSettingBase.h"
#include "FeatureSettingGroups.h"
#include "FeatureTypes.h"

#include <memory>

IMPLEMENT_DYNCREATE(CopyFeatureSetting2dCommand, CommandBase)

using namespace featuresettings;

namespace {

constexpr DWORD kFeatureFilter = 0x27EEFFF;
enum : int {
    SourceId = 0,
    TargetsId = 1
};

// The first test is a range, so it depends on the order of the type constants: a type inserted
// between point marker and B-spline curve becomes plain without a change here.
bool IsPlain(int type)
{
    return (type >= FeatureTypePointMarker && type <= FeatureTypeBSplineCurve) || type == FeatureTypeInfiniteLine || type == FeatureTypeSemiInfiniteLine;
}

} // namespace

// Equal types pass even when they are not plain, such as two texts. A point marker and a line pass
// as well, though their settings differ in class, so Execute also compares groups before it
// writes.
int CopyFeatureSetting2dCommand::IsCompatible(int sourceType, int targetType)
{
    return sourceType == targetType || (IsPlain(sourceType) && IsPlain(targetType)) ? 1 : 0;
}

void CopyFeatureSetting2dCommand::SetUpParameters()
{
    FeatureParameterItem source;
    source.SetId(SourceId);
    source.SetName(CStringFromUtf8("コピー元の図形"));
    source.SetDescription(CStringFromUtf8("コピー元の図形を選択します。"));
    source.SetFeatureFilter(kFeatureFilter);
    source.SetTakesSelection(0);
    source.SetEditableOnly(0);
    auto* first = new CommandParameter;
    first->AddItem(&source);
    first->SetCurrentItem(0);
    AddParameter(first);

    FeatureGroupParameterItem targets;
    targets.SetId(TargetsId);
    targets.SetName(CStringFromUtf8("図形"));
    targets.SetDescription(CStringFromUtf8("コピー先の図形を選択します。"));
    targets.SetFeatureFilter(kFeatureFilter);
    targets.SetTakesSelection(1);
    targets.SetEditableOnly(1);
    auto* second = new CommandParameter;
    second->AddItem(&targets);
    second->SetCurrentItem(0);
    AddParameter(second);
}

int CopyFeatureSetting2dCommand::Execute(int /*index*/)
{
    const auto* targets = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItemById(TargetsId));
    if (targets == nullptr || targets->IsEmpty())
        return CommandStepContinue;
    if (!CheckParameterFeatureScales(TargetsId))
        return CommandStepUnchanged;
    const auto* source = dynamic_cast<const FeatureParameterItem*>(GetParameterItemById(SourceId));
    if (source == nullptr || source->IsEmpty())
        return CommandStepContinue;
    if (!CheckParameterFeatureScales(SourceId))
        return CommandStepUnchanged;
    CDWordArray ids;
    if (!targets->GetFeatureIds(ids))
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    int sourceId = -1;
    if (ids.GetSize() == 0 || document == nullptr || !source->GetFeatureID(sourceId))
        return CommandStepUnchanged;
    const Feature2dBase* sourceFeature = document->GetFeature(sourceId);
    if (sourceFeature == nullptr)
        return CommandStepUnchanged;
    const int sourceType = sourceFeature->GetFeatureType();

    bool anyCompatible = false;
    // One compatible target is enough to go on; the others are sorted out one by one in the update
    // loop. A type of -1 counts as no match.
    for (INT_PTR i = 0; i < ids.GetSize() && !anyCompatible; ++i) {
        const int type = document->GetFeatureType(static_cast<int>(ids[i]));
        anyCompatible = type != -1 && IsCompatible(sourceType, type);
    }
    if (!anyCompatible)
        return CommandStepReset;

    const Draw2dView* view = GetManager() != nullptr ? GetManager()->GetDraw2dView() : nullptr;
    if (view == nullptr)
        return CommandStepUnchanged;
    const bool paper = view->IsPaperView() != 0;
    const std::unique_ptr<Feature2dBase> sourceCopy =
        ScaledCopy(*sourceFeature, paper ? DrawingScaleOf(*document, sourceId) : 1.0);
    if (sourceCopy == nullptr)
        return CommandStepUnchanged;
    // Images get their own group here, and this group number has to match the setting object in
    // all the calls below, because the setting is cast by it.
    const int sourceGroup = GroupOf(sourceType, 1);
    const std::unique_ptr<FeatureSettingBase> setting = NewSetting(sourceGroup);
    ReadSetting(*sourceCopy, sourceGroup, *setting);

    bool updated = false;
    document->BeginUndoOperation(nullptr);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        if (id == sourceId)
            continue;
        const Feature2dBase* target = document->GetFeature(id);
        // A target of another group (a point marker under a line) is left as it is.
        if (target == nullptr || !IsCompatible(sourceType, target->GetFeatureType()) || GroupOf(target->GetFeatureType(), 1) != sourceGroup)
            continue;
        // Source and target may lie in drawings of different scale. A length of 10 in a source
        // drawing of scale 0.5 is read as 5; written to a target in a drawing of scale 2, it is
        // stored as 5 x 1/2 = 2.5.
        const double scale = paper ? DrawingScaleOf(*document, id) : 1.0;
        const std::unique_ptr<Feature2dBase> copy = ScaledCopy(*target, scale);
        if (copy == nullptr || !WriteSetting(*copy, sourceGroup, *setting))
            continue;
        // The division is defined because DrawingScaleOf gives only positive values. Recompute
        // comes after the scaling back, so leads and dimensions are rebuilt at the size in which
        // they are stored.
        const std::unique_ptr<Feature2dBase> final = ScaledCopy(*copy, 1.0 / scale);
        if (final == nullptr || !Recompute(*final))
            continue;
        if (document->UpdateFeature(id, final.get(), 0, Feature2dBase::CopyWithoutAttributes) > 0)
            updated = true;
    }
    document->EndUndoOperation();
    if (updated)
        document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
