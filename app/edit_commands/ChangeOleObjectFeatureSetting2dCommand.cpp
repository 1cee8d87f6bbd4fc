/*
 * Edits one merged setting for the chosen OLE objects. The first loop merges what the objects
 * hold, the dialog edits the result with the document's colours and layers at hand, and the second
 * loop writes it to a copy of each object and updates the document by id. Both loops skip ids that
 * no longer lead to an OLE object.
 */
#include "ChangeOleObjectFeatureSetting2dCommand.h"

#include "DialogService.h"
#include "Draw2dDocument.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureSettingConverter.h"
#include "FeatureSettingGroups.h"
#include "FeatureTypes.h"
#include "OleObject2dFeature.h"
#include "OleObjectSetting.h"

#include <memory>

IMPLEMENT_DYNCREATE(ChangeOleObjectFeatureSetting2dCommand, CommandBase)

namespace {
constexpr DWORD kObjectFilter = 0x4000000;
}

int ChangeOleObjectFeatureSetting2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return featuresettings::SelectionHoldsType(document, FeatureTypeOleObject);
}

void ChangeOleObjectFeatureSetting2dCommand::SetUpParameters()
{
    featuresettings::AddFeaturesParameter(*this, kObjectFilter, nullptr);
}

int ChangeOleObjectFeatureSetting2dCommand::Execute(int /*index*/)
{
    const auto* item = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItem(0));
    CDWordArray ids;
    if (item == nullptr || item->IsEmpty() || !item->GetFeatureIds(ids))
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    if (ids.GetSize() == 0 || document == nullptr)
        return CommandStepUnchanged;

    // A value on which the objects differ is left blank.
    OleObjectSetting merged;
    // Serves two ends: the first object replaces the default setting instead of being merged with
    // it, and a flag still set after the loop tells that no object was found.
    bool first = true;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const auto* object = dynamic_cast<const OleObject2dFeature*>(document->GetFeature(static_cast<int>(ids[i])));
        if (object == nullptr)
            continue;
        OleObjectSetting setting;
        FeatureSettingConverter::GetOleObjectSettingFromFeature(object, &setting);
        if (first) {
            merged = setting;
            first = false;
        } else {
            merged &= setting;
        }
    }
    if (first)
        return CommandStepUnchanged;

    OleObjectSetting edited = merged;
    // The current layer goes with a single chosen object only.
    const long layerId = ids.GetSize() == 1 ? document->GetCurrentLayerID() : -1;
    // On anything but OK the command returns here, before an undo operation is opened, and the
    // objects keep their settings.
    if (DialogService::Current().EditOleObjectSetting(document->GetColorFeatureTable(), document->GetLayerTable(),
            layerId, merged, edited)
        != IDOK)
        return CommandStepRepeat;
    bool updated = false;
    document->BeginUndoOperation(nullptr);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const auto* object = dynamic_cast<const OleObject2dFeature*>(document->GetFeature(id));
        if (object == nullptr)
            continue;
        // Changes are made on an owned copy, so a failed conversion leaves the document's object
        // as it was.
        std::unique_ptr<OleObject2dFeature> copy(static_cast<OleObject2dFeature*>(object->CopyObject(Feature2dBase::CopyAllParts)));
        // The tests run in order, so UpdateFeature is reached only with a copy that took the
        // setting. One successful update is enough to ask for the refresh after the loop.
        if (copy != nullptr && FeatureSettingConverter::SetOleObjectSettingToFeature(copy.get(), &edited) && document->UpdateFeature(id, copy.get(), 0, Feature2dBase::CopyWithoutAttributes) > 0)
            updated = true;
    }
    document->EndUndoOperation();
    if (updated)
        document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
