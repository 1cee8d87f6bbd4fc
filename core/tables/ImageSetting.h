#pragma once

#include "FeatureSettingBase.h"

// Contrast and brightness of image features. Never written to a drawing file. Unlike the other
// settings, copy, merge and comparison leave the base flag out, and the overlay is the base
// class's own (it overlays the flag alone).
class ImageSetting : public FeatureSettingBase {
    DECLARE_DYNCREATE(ImageSetting)

public:
    ImageSetting();
    ImageSetting(const ImageSetting& other) = default;
    ~ImageSetting() override;

    ImageSetting& operator=(const ImageSetting& other);
    ImageSetting& operator&=(const ImageSetting& other);
    bool operator==(const ImageSetting& other) const;

    void Copy(const FeatureSettingBase* source) override;
    int IsEqual(const FeatureSettingBase* other) const override;
    void SettingAndSetting(const FeatureSettingBase* other) override;

    static int IsValidSetting(const ImageSetting* setting);

    float GetContrast() const { return m_contrast; }
    int SetContrast(float contrast);
    float GetBrightness() const { return m_brightness; }
    int SetBrightness(float brightness);

private:
    // Fills the fields as a feature holds them, past the setters' checks.
    friend class FeatureSettingConverter;

    float m_contrast;
    float m_brightness;
};
