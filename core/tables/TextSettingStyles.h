/*
 * Ties the general style collection to one class of setting: GetSettingClass names TextSetting to
 * the base class, and Serialize handles the styles as that type.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "TextSetting.h"

// The named styles of the text settings.
class TextSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(TextSettingStyles)

public:
    TextSettingStyles();
    ~TextSettingStyles() override;
    TextSettingStyles& operator=(const TextSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
