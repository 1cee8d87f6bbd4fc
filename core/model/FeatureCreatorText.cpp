/*
 * Builds a text feature from its string, point and angle, then applies the optional settings; if
 * these fail, the feature is freed and null returned.
 */
#include "FeatureCreator.h"

#include "FeatureSettingConverter.h"
#include "Text2dFeature.h"

#include <memory>

Text2dFeature* FeatureCreator::CreateTextFeature(const CString& text, const gp_Pnt2d& point, double angle,
    const TextSetting* setting)
{
    auto feature = std::make_unique<Text2dFeature>();
    feature->SetText(text);
    feature->SetPoint(point);
    feature->SetAngle(angle); // brought into [0, 360)
    if (setting && !FeatureSettingConverter::SetTextSettingToFeature(feature.get(), setting))
        return nullptr;
    return feature.release();
}
