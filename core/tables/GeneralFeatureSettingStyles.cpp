/*
 * Ties the general style collection to GeneralFeatureSetting: it names the class that may be
 * stored, picks the record template for it and returns the stored settings under their real type.
 */
#include "GeneralFeatureSettingStyles.h"

IMPLEMENT_DYNCREATE(GeneralFeatureSettingStyles, FeatureSettingStylesBase)

GeneralFeatureSettingStyles::GeneralFeatureSettingStyles() = default;

GeneralFeatureSettingStyles::~GeneralFeatureSettingStyles() = default;

void GeneralFeatureSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<GeneralFeatureSetting>(ar, version);
}

const CRuntimeClass* GeneralFeatureSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(GeneralFeatureSetting);
}

const GeneralFeatureSetting* GeneralFeatureSettingStyles::GetGeneralFeatureSettingStyle(const CString& name) const
{
    // The cast needs no run-time check, because storing and loading admit only this class; null
    // for an unknown name stays null.
    return static_cast<const GeneralFeatureSetting*>(GetSettingStyle(name));
}

const GeneralFeatureSetting* GeneralFeatureSettingStyles::GetGeneralFeatureSettingStyleByIndex(int index) const
{
    return static_cast<const GeneralFeatureSetting*>(GetSettingStyleByIndex(index));
}
