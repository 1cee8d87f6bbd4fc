/*
 * Keeps each owned copy of an image feature paired with its own image, which Destroy can free
 * without touching the source.
 */
#include "OwnedFeature.h"

#include "Image2dFeature.h"

Feature2dBase* OwnedFeature::Copy(const Feature2dBase* feature, WORD flags)
{
    if (feature == nullptr)
        return nullptr;
    Feature2dBase* copy = feature->CopyObject(flags);
    if (auto* image = dynamic_cast<Image2dFeature*>(copy)) {
        // The copied pointer still refers to the source's edited image, which Destroy would
        // otherwise free through this copy.
        image->SetEditedImage(nullptr);
        // A clone that cannot be made must not leave the image shared.
        if (!image->CloneImage())
            image->SetImage(nullptr);
    }
    return copy;
}

void OwnedFeature::Destroy(Feature2dBase* feature)
{
    if (auto* image = dynamic_cast<Image2dFeature*>(feature)) {
        image->DeleteImage();
        image->DeleteEditedImage();
    }
    delete feature;
}
