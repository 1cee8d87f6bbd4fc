/*
 * Edits one merged setting for the chosen images. The first loop builds the merged setting and
 * picks the preview, the dialog turns it into the edited one, and the second loop applies that to
 * a copy of each image and stores the copy under the same id. Ids whose feature is missing or is
 * not an image are passed over in both loops.
 */
#include "ChangeImageFeatureSetting2dCommand.h"

#include "DialogService.h"
#include "Draw2dDocument.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureSettingConverter.h"
#include "FeatureSettingGroups.h"
#include "FeatureTypes.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"

#include <memory>

IMPLEMENT_DYNCREATE(ChangeImageFeatureSetting2dCommand, CommandBase)

namespace {
constexpr DWORD kImageFilter = 0x2000000;
}

int ChangeImageFeatureSetting2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    return featuresettings::SelectionHoldsType(document, FeatureTypeImage);
}

void ChangeImageFeatureSetting2dCommand::SetUpParameters()
{
    featuresettings::AddFeaturesParameter(*this, kImageFilter, nullptr);
}

int ChangeImageFeatureSetting2dCommand::Execute(int /*index*/)
{
    const auto* item = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItem(0));
    CDWordArray ids;
    if (item == nullptr || item->IsEmpty() || !item->GetFeatureIds(ids))
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    if (ids.GetSize() == 0 || document == nullptr)
        return CommandStepUnchanged;

    // The first image gives the preview; contrast or brightness that differ are left blank.
    ImageSetting merged;
    // Points into the first image and is not owned here. It is used only for the dialog, before an
    // image is updated.
    const Gdiplus::Image* preview = nullptr;
    bool first = true;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const auto* image = dynamic_cast<const Image2dFeature*>(document->GetFeature(static_cast<int>(ids[i])));
        if (image == nullptr)
            continue;
        ImageSetting setting;
        FeatureSettingConverter::GetImageSettingFromFeature(image, &setting);
        if (first) {
            merged = setting;
            preview = image->GetImage();
            first = false;
        } else {
            merged &= setting;
        }
    }
    // The flag is still set only when no id led to an image, so there is nothing to edit.
    if (first)
        return CommandStepUnchanged;

    // Starts from the merged values as the dialog's output. Leaving without OK returns before an
    // undo operation is opened.
    ImageSetting edited = merged;
    if (DialogService::Current().EditImageSetting(merged, preview, edited) != IDOK)
        return CommandStepRepeat;
    bool updated = false;
    document->BeginUndoOperation(nullptr);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const auto* image = dynamic_cast<const Image2dFeature*>(document->GetFeature(id));
        if (image == nullptr)
            continue;
        // The cast holds because the dynamic_cast above has proved the type of the source. The
        // unique_ptr frees the copy on each path.
        std::unique_ptr<Image2dFeature> copy(static_cast<Image2dFeature*>(image->CopyObject(Feature2dBase::CopyAllParts)));
        // There is no comparison with the merged setting: after OK each image is written, even if
        // no value was edited.
        if (copy != nullptr && FeatureSettingConverter::SetImageSettingToFeature(copy.get(), &edited) && document->UpdateFeature(id, copy.get(), 0, Feature2dBase::CopyWithoutAttributes) > 0)
            updated = true;
    }
    document->EndUndoOperation();
    if (updated)
        document->UpdateAllFeatures(1);
    return CommandStepRepeat;
}
