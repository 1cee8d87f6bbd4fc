/*
 * Declares a container of named hatch settings on top of the general style container, with lookups
 * by name and by index that return hatch settings.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "HatchSetting.h"

// The named styles of the hatch settings.
class HatchSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(HatchSettingStyles)

public:
    HatchSettingStyles();
    ~HatchSettingStyles() override;
    HatchSettingStyles& operator=(const HatchSettingStyles& source) = default;

    // Overriding one Serialize hides the base overloads; the using line below brings them back.
    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

    const HatchSetting* GetHatchSettingStyle(const CString& name) const;
    const HatchSetting* GetHatchSettingStyleByIndex(int index) const;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
