/*
 * Ties DimensionSetting to the styles base: the base part of the archive comes first, then the
 * styles, and loading depends on that same order.
 */
#include "DimensionSettingStyles.h"

IMPLEMENT_DYNCREATE(DimensionSettingStyles, FeatureSettingStylesBase)

DimensionSettingStyles::DimensionSettingStyles() = default;

DimensionSettingStyles::~DimensionSettingStyles() = default;

void DimensionSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<DimensionSetting>(ar, version);
}

const CRuntimeClass* DimensionSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(DimensionSetting);
}
