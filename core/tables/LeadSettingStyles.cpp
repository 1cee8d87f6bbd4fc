/*
 * Stores and loads the list of lead styles: the base part comes first, then the LeadSetting
 * records, and loading relies on that order.
 */
#include "LeadSettingStyles.h"

IMPLEMENT_DYNCREATE(LeadSettingStyles, FeatureSettingStylesBase)

LeadSettingStyles::LeadSettingStyles() = default;

LeadSettingStyles::~LeadSettingStyles() = default;

void LeadSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<LeadSetting>(ar, version);
}

const CRuntimeClass* LeadSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(LeadSetting);
}
