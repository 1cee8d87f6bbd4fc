/*
 * Archives the balloon styles, the base class part first and the BalloonSetting entries after it,
 * and names BalloonSetting as the class of its settings.
 */
#include "BalloonSettingStyles.h"

IMPLEMENT_DYNCREATE(BalloonSettingStyles, FeatureSettingStylesBase)

BalloonSettingStyles::BalloonSettingStyles() = default;

BalloonSettingStyles::~BalloonSettingStyles() = default;

void BalloonSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<BalloonSetting>(ar, version);
}

const CRuntimeClass* BalloonSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(BalloonSetting);
}
