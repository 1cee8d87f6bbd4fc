/*
 * Ties the general style container to HatchSetting, by storing and loading its styles as hatch
 * settings and giving them out already cast to that class.
 */
#include "HatchSettingStyles.h"

IMPLEMENT_DYNCREATE(HatchSettingStyles, FeatureSettingStylesBase)

HatchSettingStyles::HatchSettingStyles() = default;

HatchSettingStyles::~HatchSettingStyles() = default;

void HatchSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    // The base part comes first in the archive, on storing as well as on loading.
    FeatureSettingStylesBase::Serialize(ar, version);
    // Each setting record goes through the setting's virtual Serialize.
    SerializeStyles<HatchSetting>(ar, version);
}

// Has to name the same class that the lookups cast to and Serialize is instantiated with.
const CRuntimeClass* HatchSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(HatchSetting);
}

const HatchSetting* HatchSettingStyles::GetHatchSettingStyle(const CString& name) const
{
    return static_cast<const HatchSetting*>(GetSettingStyle(name));
}

const HatchSetting* HatchSettingStyles::GetHatchSettingStyleByIndex(int index) const
{
    return static_cast<const HatchSetting*>(GetSettingStyleByIndex(index));
}
