// Copies of features that the document or its records own, with the image data they carry.
#pragma once

#include "Mfc.h"

class Feature2dBase;

/// The document owns the image of every image feature it keeps (stored or recorded), while
/// the feature classes only share image pointers between copies. These helpers make and
/// destroy such owned copies. Static functions only.
class OwnedFeature {
public:
    /// A copy with the flags whose image is a clone of its own and without edited image; null
    /// for null. The caller owns both.
    static Feature2dBase* Copy(const Feature2dBase* feature, WORD flags);
    /// Frees the image and the edited image of an image feature, then the feature.
    static void Destroy(Feature2dBase* feature);

private:
    OwnedFeature() = delete;
};
