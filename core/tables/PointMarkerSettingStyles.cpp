/*
 * Archives the point-marker styles and tells the base class which setting class they use.
 */
#include "PointMarkerSettingStyles.h"

IMPLEMENT_DYNCREATE(PointMarkerSettingStyles, FeatureSettingStylesBase)

PointMarkerSettingStyles::PointMarkerSettingStyles() = default;

PointMarkerSettingStyles::~PointMarkerSettingStyles() = default;

void PointMarkerSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    // The base part comes first in the record, in both directions.
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<PointMarkerSetting>(ar, version);
}

const CRuntimeClass* PointMarkerSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(PointMarkerSetting);
}
