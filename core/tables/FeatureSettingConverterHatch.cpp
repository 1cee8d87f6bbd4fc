// FeatureSettingConverter: the hatch setting.

#include "FeatureSettingConverter.h"

#include "FeatureSettingConverterDetail.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "PatternHatchFormat.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

using namespace feature_setting_converter;

// Applies the defined fields of a setting to one hatch. The setters run on the object from
// MakeWorkingCopy, and the hatch itself is handed over only to CommitWorkingCopy at the end, so an
// early return of 0 skips the commit even when earlier fields were already accepted. The hatch
// kind must be written first, because the later steps fetch the format object of that kind and use
// it without a null test.
int FeatureSettingConverter::SetHatchSettingToFeature(Hatch2dFeature* feature, const HatchSetting* setting)
{
    if (OfType<Hatch2dFeature>(feature, FeatureTypeHatch) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    Hatch2dFeature* w = working.get();
    const HatchSetting& s = *setting;
    // A new kind gives the hatch a new default format of that kind.
    if (Defined(s.m_hatchType) && !w->SetHatchType(s.m_hatchType))
        return 0;
    // The fields of a kind are written only when the setting names that kind.
    if (s.m_hatchType == HatchFeatureTypeSolid || s.m_hatchType == HatchFeatureTypePattern) {
        // An undefined number is skipped, but a defined one that IsColorNoTaken refuses ends the
        // call with 0 before SetColorNo is tried.
        if (Defined(s.m_solidColorNo) && !(IsColorNoTaken(s.m_solidColorNo) && w->SetColorNo(s.m_solidColorNo)))
            return 0;
        if (Defined(s.m_solidColor))
            w->SetColor(s.m_solidColor);
        // Transparency is held by the format object and not by the hatch, so the kind named in the
        // setting decides which format receives it. With m_hatchType undefined, a defined
        // transparency is ignored.
        if (Defined(s.m_transparency)) {
            const int taken = s.m_hatchType == HatchFeatureTypeSolid
                ? w->GetSolidHatchFormat()->SetTransparency(s.m_transparency)
                : w->GetPatternHatchFormat()->SetTransparency(s.m_transparency);
            if (!taken)
                return 0;
        }
    }
    if (s.m_hatchType == HatchFeatureTypePattern) {
        PatternHatchFormat* pattern = w->GetPatternHatchFormat();
        if (Defined(s.m_patternType) && !pattern->SetPatternType(s.m_patternType))
            return 0;
        if (Defined(s.m_patternColorNo) && !pattern->SetPatternColorNo(s.m_patternColorNo))
            return 0;
        if (Defined(s.m_patternColor) && !pattern->SetPatternColor(s.m_patternColor))
            return 0;
    }
    // The pattern ID has its own undefined marker, so it is compared with UNDEF_PATTERN_ID instead
    // of going through Defined.
    if (s.m_hatchType == HatchFeatureTypeUserDefined && s.m_patternID != HatchSetting::UNDEF_PATTERN_ID && !w->GetUserDefinedHatchFormat()->SetPatternID(s.m_patternID))
        return 0;
    // The region fields do not depend on the kind: they are applied even when m_hatchType is
    // undefined.
    if (Defined(s.m_regionDisplayMode) && !w->SetRegionDisplayMode(s.m_regionDisplayMode))
        return 0;
    if (Defined(s.m_regionColorNo) && !w->SetRegionColorNo(s.m_regionColorNo))
        return 0;
    if (Defined(s.m_regionLineTypeNo) && !w->SetRegionLineTypeNo(s.m_regionLineTypeNo))
        return 0;
    if (Defined(s.m_regionLineWidthNo) && !w->SetRegionLineWidthNo(s.m_regionLineWidthNo))
        return 0;
    return CommitWorkingCopy(feature, w);
}

void FeatureSettingConverter::GetHatchSettingFromFeature(const Hatch2dFeature* feature, HatchSetting* setting)
{
    // A feature of another type or a null setting leaves the setting as it was.
    if (OfType<Hatch2dFeature>(feature, FeatureTypeHatch) == nullptr || setting == nullptr)
        return;
    HatchSetting& s = *setting;
    const HatchFeatureType type = feature->GetHatchType();
    s.m_hatchType = type;
    // The format pointers select what is read. Fields of a kind whose format is null keep the
    // value the caller put in the setting, so start from a fresh setting if stale values matter.
    if (const SolidHatchFormat* solid = feature->GetSolidHatchFormat()) {
        s.m_solidColorNo = feature->GetColorNo();
        s.m_solidColor = feature->GetColor();
        s.m_transparency = solid->GetTransparency();
    }
    if (const PatternHatchFormat* pattern = feature->GetPatternHatchFormat()) {
        s.m_solidColorNo = feature->GetColorNo();
        s.m_solidColor = feature->GetColor();
        s.m_transparency = pattern->GetTransparency();
        s.m_patternType = pattern->GetPatternType();
        s.m_patternColorNo = pattern->GetPatternColorNo();
        s.m_patternColor = pattern->GetPatternColor();
    }
    if (const UserDefinedHatchFormat* user = feature->GetUserDefinedHatchFormat())
        s.m_patternID = user->GetPatternID();
    s.m_regionDisplayMode = static_cast<BYTE>(feature->GetRegionDisplayMode());
    s.m_regionColorNo = feature->GetRegionColorNo();
    s.m_regionLineTypeNo = feature->GetRegionLineTypeNo();
    s.m_regionLineWidthNo = feature->GetRegionLineWidthNo();
}

// The first lambda narrows a list element to a hatch, the second reads that hatch through the
// single-feature overload; MergeOverList combines the results.
void FeatureSettingConverter::GetHatchSettingFromFeature(const Feature2dList* features, HatchSetting* setting)
{
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return OfType<Hatch2dFeature>(f, FeatureTypeHatch); },
        [](const Hatch2dFeature* f, HatchSetting* s) { GetHatchSettingFromFeature(f, s); });
}
