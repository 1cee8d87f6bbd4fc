/*
 * Ties the general style list to PointMarkerSetting; the derived class adds only its archive
 * format and the runtime class of its settings.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "PointMarkerSetting.h"

// The named styles of the point-marker settings.
class PointMarkerSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(PointMarkerSettingStyles)

public:
    PointMarkerSettingStyles();
    ~PointMarkerSettingStyles() override;
    PointMarkerSettingStyles& operator=(const PointMarkerSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
