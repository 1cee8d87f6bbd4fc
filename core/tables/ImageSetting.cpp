/*
 * Keeps a contrast and a brightness as one setting. The overrides that take a base pointer narrow
 * it with SameClass and pass on to the operators, which work on the two numbers alone. A null from
 * SameClass leaves the setting unchanged on copy and merge and makes the comparison give 0.
 */
#include "ImageSetting.h"

IMPLEMENT_DYNCREATE(ImageSetting, FeatureSettingBase)

ImageSetting::ImageSetting()
    : m_contrast(0.0f), m_brightness(0.0f)
{
}

ImageSetting::~ImageSetting() = default;

ImageSetting& ImageSetting::operator=(const ImageSetting& other)
{
    if (this == &other)
        return *this;
    m_contrast = other.m_contrast;
    m_brightness = other.m_brightness;
    return *this;
}

ImageSetting& ImageSetting::operator&=(const ImageSetting& other)
{
    if (this == &other)
        return *this;
    MergeField(m_contrast, other.m_contrast, UNDEF_FLOAT);
    MergeField(m_brightness, other.m_brightness, UNDEF_FLOAT);
    return *this;
}

bool ImageSetting::operator==(const ImageSetting& other) const
{
    if (this == &other)
        return true;
    // An exact comparison of floats: values that look alike when rounded can still differ.
    return m_contrast == other.m_contrast && m_brightness == other.m_brightness;
}

void ImageSetting::Copy(const FeatureSettingBase* source)
{
    if (const auto* setting = SameClass<ImageSetting>(source))
        *this = *setting;
}

int ImageSetting::IsEqual(const FeatureSettingBase* other) const
{
    const auto* setting = SameClass<ImageSetting>(other);
    return setting != nullptr && *this == *setting ? 1 : 0;
}

void ImageSetting::SettingAndSetting(const FeatureSettingBase* other)
{
    if (const auto* setting = SameClass<ImageSetting>(other))
        *this &= *setting;
}

// Null gives 0. The contrast is checked first and, once it has passed, the brightness decides the
// result.
int ImageSetting::IsValidSetting(const ImageSetting* setting)
{
    if (setting == nullptr)
        return 0;
    // A float converts to double without loss, so the check sees exactly the stored value.
    if (!IsValidDoubleValue(setting->m_contrast, 0, 1, 1, 1))
        return 0;
    return IsValidDoubleValue(setting->m_brightness, 0, 1, 1, 1);
}

int ImageSetting::SetContrast(float contrast)
{
    return SetField(m_contrast, contrast, CanSetFloat(contrast, 0, 1, 1, 1));
}

int ImageSetting::SetBrightness(float brightness)
{
    return SetField(m_brightness, brightness, CanSetFloat(brightness, 0, 1, 1, 1));
}
