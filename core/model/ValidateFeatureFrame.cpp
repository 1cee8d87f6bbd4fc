// ValidateFeature: the rows of the features placed in a frame (images and OLE objects).

#include "ValidateFeature.h"

#include "FeatureFrame.h"
#include "Image2dFeature.h"
#include "OleObject2dFeature.h"

#include <cmath>

namespace {

// At least 1e-7 and below 1e15 (false for NaN).
bool IsFrameExtent(double size)
{
    return size >= POINT_TOLERANCE && size < MAX_LENGTH;
}

bool IsUnitFraction(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

template <class F>
bool IsValidFrame(const F* feature)
{
    const gp_Pnt2d& point = feature->GetPoint();
    return IsFrameAlignment(feature->GetAlignment()) && IsFrameExtent(feature->GetWidth()) &&
        IsFrameExtent(feature->GetHeight()) && std::isfinite(point.X()) && std::isfinite(point.Y()) &&
        std::isfinite(feature->GetAngle());
}

} // namespace

int ValidateFeature::IsValidImageFeature(const Image2dFeature* feature)
{
    if (!feature)
        return 0;
    return IsValidFrame(feature) && IsUnitFraction(feature->GetBrightness()) &&
        IsUnitFraction(feature->GetContrast());
}

int ValidateFeature::IsValidOleObjectFeature(const OleObject2dFeature* feature)
{
    if (!feature)
        return 0;
    return IsValidFrame(feature) ? 1 : 0;
}
