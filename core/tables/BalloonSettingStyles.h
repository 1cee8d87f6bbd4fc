/*
 * Binds the general style collection of the base class to BalloonSetting by supplying the
 * setting's runtime class and an archive record that includes the BalloonSetting entries.
 */
#pragma once

#include "FeatureSettingStylesBase.h"
#include "BalloonSetting.h"

// The named styles of the balloon settings.
class BalloonSettingStyles : public FeatureSettingStylesBase {
    DECLARE_DYNCREATE(BalloonSettingStyles)

public:
    BalloonSettingStyles();
    ~BalloonSettingStyles() override;
    BalloonSettingStyles& operator=(const BalloonSettingStyles& source) = default;

    void Serialize(CArchive& ar, DWORD version) override;
    using FeatureSettingStylesBase::Serialize;

protected:
    const CRuntimeClass* GetSettingClass() const override;
};
