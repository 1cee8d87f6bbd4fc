/*
 * Narrows the general styles class to DimensionSetting through two overrides, one for the archive
 * and one telling the base which class its settings have.
 */
#pragma once

#include "DimensionSetting.h"
#include "FeatureSettingStylesBase.h"

// The named styles of the dimension settings.
class DimensionSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(DimensionSettingStyles)

public:
    DimensionSettingStyles();
    ~DimensionSettingStyles() override;
    DimensionSettingStyles& operator=(const DimensionSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
