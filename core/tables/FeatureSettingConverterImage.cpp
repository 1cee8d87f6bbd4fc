// FeatureSettingConverter: the image and OLE-object settings.

#include "FeatureSettingConverter.h"

#include "CKV2OleClientItem.h"
#include "FeatureSettingConverterDetail.h"
#include "Image2dFeature.h"
#include "ImageSetting.h"
#include "OleObject2dFeature.h"
#include "OleObjectSetting.h"
#include "Tolerance.h"

using namespace feature_setting_converter;

namespace {

// Accepts the closed range 0 to 1: 0.0 and 1.0 pass, 1.01 and -0.1 do not. NaN fails both
// comparisons and is refused too.
bool IsUnitValue(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

// One side of an OLE object: a defined size must be at least 1e-7; an undefined one with a
// defined scale becomes the scale times the item's natural size when that is large enough.
template <class SetSize>
bool ApplyOleSize(double size, float scale, const CKV2OleClientItem* item, double naturalSize, SetSize set)
{
    // A defined size takes precedence and the scale is then not looked at. A size below the
    // tolerance, zero and negative ones included, returns false, which makes the caller give up
    // without committing.
    if (Defined(size))
        return size >= POINT_TOLERANCE && set(size);
    // Without an item there is no natural size to scale, so the side stays unchanged and the call
    // still succeeds.
    if (Defined(scale) && item != nullptr) {
        // For example, a natural size of 40 and a scale of 2.5 give 100. A scale or natural size
        // of 0 gives 0, which is below the tolerance: the side is left alone, and unlike a defined
        // size that is too small, this is no failure.
        const double scaled = naturalSize * scale;
        if (scaled >= POINT_TOLERANCE)
            set(scaled);
    }
    return true;
}

} // namespace

// Contrast and brightness are each optional, but one bad value rejects both: with a contrast of
// 0.5 and a brightness of 1.5 the method returns 0 before the commit, so the contrast is not
// committed either.
int FeatureSettingConverter::SetImageSettingToFeature(Image2dFeature* feature, const ImageSetting* setting)
{
    if (OfType<Image2dFeature>(feature, FeatureTypeImage) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    const float contrast = setting->m_contrast;
    if (Defined(contrast) && !(IsUnitValue(contrast) && working->SetContrast(contrast)))
        return 0;
    const float brightness = setting->m_brightness;
    if (Defined(brightness) && !(IsUnitValue(brightness) && working->SetBrightness(brightness)))
        return 0;
    return CommitWorkingCopy(feature, working.get());
}

void FeatureSettingConverter::GetImageSettingFromFeature(const Image2dFeature* feature, ImageSetting* setting)
{
    // On a type mismatch or a null setting nothing is written, so the caller's values remain.
    if (OfType<Image2dFeature>(feature, FeatureTypeImage) == nullptr || setting == nullptr)
        return;
    setting->m_contrast = feature->GetContrast();
    setting->m_brightness = feature->GetBrightness();
}

void FeatureSettingConverter::GetImageSettingFromFeature(const Feature2dList* features, ImageSetting* setting)
{
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return OfType<Image2dFeature>(f, FeatureTypeImage); },
        [](const Image2dFeature* f, ImageSetting* s) { GetImageSettingFromFeature(f, s); });
}

// Applies size, background mode and background colour number through a working copy, which is
// committed only when no step has failed.
int FeatureSettingConverter::SetOleObjectSettingToFeature(OleObject2dFeature* feature, const OleObjectSetting* setting)
{
    if (OfType<OleObject2dFeature>(feature, FeatureTypeOleObject) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    OleObject2dFeature* w = working.get();
    const CKV2OleClientItem* item = w->GetContainerItem();
    // The zeros for a missing item are placeholders; ApplyOleSize tests the item itself before it
    // uses the natural size.
    const double itemWidth = item != nullptr ? item->GetItemWidth() : 0.0;
    const double itemHeight = item != nullptr ? item->GetItemHeight() : 0.0;
    // Width and height are resolved separately, so a setting may give one side as a size and the
    // other as a scale. The lambda holds a plain pointer, which stays valid because the working
    // copy lives until the method ends.
    if (!ApplyOleSize(setting->m_width, setting->m_scaleX, item, itemWidth, [w](double v) { return w->SetWidth(v); }))
        return 0;
    if (!ApplyOleSize(setting->m_height, setting->m_scaleY, item, itemHeight,
            [w](double v) { return w->SetHeight(v); }))
        return 0;
    // Any defined nonzero mode is stored as 1, the same reduction the read below makes.
    if (Defined(setting->m_backgroundMode))
        w->SetBackgroundMode(setting->m_backgroundMode != 0 ? 1 : 0);
    const short backColorNo = setting->m_backColorNo;
    if (Defined(backColorNo) && !(IsColorNoTaken(backColorNo) && w->SetBackColorNo(backColorNo)))
        return 0;
    return CommitWorkingCopy(feature, w);
}

void FeatureSettingConverter::GetOleObjectSettingFromFeature(const OleObject2dFeature* feature,
    OleObjectSetting* setting)
{
    if (OfType<OleObject2dFeature>(feature, FeatureTypeOleObject) == nullptr || setting == nullptr)
        return;
    setting->m_width = feature->GetWidth();
    setting->m_height = feature->GetHeight();
    // The original size and the scale can be worked out only from the contained item; without one,
    // these four fields keep what the setting held.
    if (const CKV2OleClientItem* item = feature->GetContainerItem()) {
        setting->m_originalWidth = item->GetItemWidth();
        setting->m_originalHeight = item->GetItemHeight();
        // The test prevents a division by zero. A width of 150 over an original width of 100 gives
        // a scale of 1.5. When a setting read here is written back, a defined m_width overrides
        // m_scaleX, so to resize by scale the width must be undefined first.
        if (setting->m_originalWidth != 0.0)
            setting->m_scaleX = static_cast<float>(setting->m_width / setting->m_originalWidth);
        if (setting->m_originalHeight != 0.0)
            setting->m_scaleY = static_cast<float>(setting->m_height / setting->m_originalHeight);
    }
    setting->m_backgroundMode = feature->GetBackgroundMode() != 0 ? 1 : 0;
    setting->m_backColorNo = feature->GetBackColorNo();
    setting->m_backColor = feature->GetBackColor();
}

// Reads OLE objects out of a mixed list: the first lambda filters by type, the second fills a
// setting from one object with the overload above.
void FeatureSettingConverter::GetOleObjectSettingFromFeature(const Feature2dList* features,
    OleObjectSetting* setting)
{
    MergeOverList(
        features, setting,
        [](const Feature2dBase* f) { return OfType<OleObject2dFeature>(f, FeatureTypeOleObject); },
        [](const OleObject2dFeature* f, OleObjectSetting* s) { GetOleObjectSettingFromFeature(f, s); });
}
