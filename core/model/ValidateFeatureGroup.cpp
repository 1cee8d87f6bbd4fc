/*
 * Checks that a drawing group or a placed component holds usable values; the null test stands
 * first in each chain, so a null feature gives 0 before anything is read from it.
 */
#include "ValidateFeature.h"

#include "DrawComponent2dFeature.h"
#include "DrawGroup2dFeature.h"
#include "FeatureHelpers.h"

#include <cmath>

int ValidateFeature::IsValidDrawGroupFeature(const DrawGroup2dFeature* feature)
{
    return feature && feature->GetGroupName().GetLength() <= DrawGroup2dFeature::MAX_GROUP_NAME_LENGTH &&
        feature->GetFeatureCount() > 0;
}

int ValidateFeature::IsValidDrawComponentFeature(const DrawComponent2dFeature* feature)
{
    return feature && DrawComponent2dFeature::IsValidScale(feature->GetScaleX()) &&
        DrawComponent2dFeature::IsValidScale(feature->GetScaleY()) && feature->GetDefineID() >= 0 &&
        IsFinitePoint(feature->GetOrigin()) && std::isfinite(feature->GetAngle());
}
