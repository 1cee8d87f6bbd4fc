/*
 * Ties the general style list to LeadSetting by naming the runtime class of its entries and
 * choosing the record type that Serialize reads and writes.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "LeadSetting.h"

// The named styles of the lead settings.
class LeadSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(LeadSettingStyles)

public:
    LeadSettingStyles();
    ~LeadSettingStyles() override;
    LeadSettingStyles& operator=(const LeadSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
