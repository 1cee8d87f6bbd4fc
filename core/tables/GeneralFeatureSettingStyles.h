/*
 * Declares the collection for one setting class, adding typed getters over the base class storage.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "GeneralFeatureSetting.h"

// The named styles of the general feature settings (colour, line type, line width).
class GeneralFeatureSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(GeneralFeatureSettingStyles)

public:
    GeneralFeatureSettingStyles();
    ~GeneralFeatureSettingStyles() override;
    // Calls the base assignment, which makes deep copies. The base copy constructor is deleted, so
    // a duplicate is default-constructed first and then assigned.
    GeneralFeatureSettingStyles& operator=(const GeneralFeatureSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

    const GeneralFeatureSetting* GetGeneralFeatureSettingStyle(const CString& name) const;
    const GeneralFeatureSetting* GetGeneralFeatureSettingStyleByIndex(int index) const;

protected:
    // Fixes the class even while the collection is empty.
    const CRuntimeClass* GetSettingClass() const override;
};
