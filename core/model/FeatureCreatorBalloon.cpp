/*
 * Builds a balloon on the stack from an optional template, then applies lead points, text and
 * settings, and returns a heap copy once points and settings are accepted, so a refusal leaves
 * nothing to free.
 */
#include "FeatureCreator.h"

#include "Balloon2dFeature.h"
#include "FeatureSettingConverter.h"

Balloon2dFeature* FeatureCreator::CreateBalloonFeature(const Balloon2dFeature* templateBalloon, const CString& text,
    const TColgp_SequenceOfPnt2d& points,
    const BalloonSetting* setting)
{
    Balloon2dFeature balloon;
    if (templateBalloon)
        balloon.Copy(templateBalloon, Feature2dBase::CopyWithoutAttributes);
    if (!balloon.SetLeadPointArray(points))
        return nullptr;
    balloon.SetText(text);
    if (setting && !FeatureSettingConverter::SetBalloonSettingToFeature(&balloon, setting))
        return nullptr;
    return static_cast<Balloon2dFeature*>(balloon.CopyObject(Feature2dBase::CopyWithoutAttributes));
}
