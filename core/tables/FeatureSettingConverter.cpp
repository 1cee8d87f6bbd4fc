// FeatureSettingConverter: the general, point-marker and text settings.

#include "FeatureSettingConverter.h"

#include "FeatureSettingConverterDetail.h"
#include "GeneralFeatureSetting.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "Text2dFeature.h"
#include "TextSetting.h"

#include <cmath>

using namespace feature_setting_converter;

// Writes the general, point-marker and text settings into features and reads them back. A set
// operation works on a copy, hands each defined field to a setter and returns 0 at the first
// refusal, so a half-applied state stays in the copy and dies with it. CommitWorkingCopy is
// therefore the last step and the only one that changes the feature. The get operations overwrite
// setting fields directly, and the list forms run them through MergeOverList, where a field that
// differs between features becomes undefined.
int FeatureSettingConverter::SetFeatureBaseSettingToFeature(Feature2dBase* feature,
    const GeneralFeatureSetting* setting)
{
    if (feature == nullptr || setting == nullptr)
        return 0;
    // The setters used here belong to the base class, so the new object needs no cast to its own
    // class, unlike in MakeWorkingCopy. A type code that creates nothing ends the operation.
    std::unique_ptr<Feature2dBase> working(Feature2dBase::CreateObject(feature->GetFeatureType()));
    if (!working)
        return 0;
    working->Copy(feature, Feature2dBase::CopyWithoutAttributes);
    // The undefined short 32767 is skipped before the table limits are tested; otherwise it would
    // fail the limit of 256. A colour number of 300 is defined and above 256, so the call fails
    // and the feature keeps its old look.
    if (!ApplyCommonPart(working.get(), setting->m_colorNo, setting->m_color, setting->m_lineTypeNo,
            setting->m_lineWidthNo, setting->m_lineWidth))
        return 0;
    return CommitWorkingCopy(feature, working.get());
}

void FeatureSettingConverter::GetFeatureBaseSettingFromFeature(const Feature2dBase* feature,
    GeneralFeatureSetting* setting)
{
    if (feature == nullptr || setting == nullptr)
        return;
    setting->m_colorNo = feature->GetColorNo();
    setting->m_color = feature->GetColor();
    setting->m_lineTypeNo = feature->GetLineTypeNo();
    setting->m_lineWidthNo = feature->GetLineWidthNo();
    setting->m_lineWidth = feature->GetLineWidth();
}

void FeatureSettingConverter::GetFeatureBaseSettingFromFeature(const Feature2dList* features,
    GeneralFeatureSetting* setting)
{
    // The first function accepts every element, so only null entries are skipped. The setting
    // takes part in the merge: with colour number 3 in it and features of 3 and 5, the field
    // becomes undefined and stays so.
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return f; },
        [](const Feature2dBase* f, GeneralFeatureSetting* s) { GetFeatureBaseSettingFromFeature(f, s); });
}

int FeatureSettingConverter::SetPointMarkerSettingToFeature(PointMarker2dFeature* feature,
    const PointMarkerSetting* setting)
{
    // OfType gives null for a null feature, another type code or another class, so one test covers
    // all three.
    if (OfType<PointMarker2dFeature>(feature, FeatureTypePointMarker) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    if (Defined(setting->m_type))
        working->SetPointMarkerType(setting->m_type);
    if (Defined(setting->m_colorNo) && !(IsColorNoTaken(setting->m_colorNo) && working->SetColorNo(setting->m_colorNo)))
        return 0;
    if (Defined(setting->m_color))
        working->SetColor(setting->m_color);
    const double angle = setting->m_rotateAngle;
    // The range is half open and nothing is wrapped: 359.9 goes on to SetAngle, while 360.0 is
    // refused and cancels the whole operation.
    if (Defined(angle) && !(angle >= 0.0 && angle < 360.0 && working->SetAngle(angle)))
        return 0;
    const double size = setting->m_size;
    // Only the magnitude is limited, so -5.0 reaches SetSize just as 5.0 does, while values closer
    // to zero than MIN_NORMAL_DOUBLE are refused.
    if (Defined(size) && !(std::fabs(size) >= MIN_NORMAL_DOUBLE && working->SetSize(size)))
        return 0;
    return CommitWorkingCopy(feature, working.get());
}

void FeatureSettingConverter::GetPointMarkerSettingFromFeature(const PointMarker2dFeature* feature,
    PointMarkerSetting* setting)
{
    if (OfType<PointMarker2dFeature>(feature, FeatureTypePointMarker) == nullptr || setting == nullptr)
        return;
    setting->m_type = feature->GetPointMarkerType();
    setting->m_colorNo = feature->GetColorNo();
    setting->m_color = feature->GetColor();
    setting->m_rotateAngle = feature->GetAngle();
    setting->m_size = feature->GetSize();
}

void FeatureSettingConverter::GetPointMarkerSettingFromFeature(const Feature2dList* features,
    PointMarkerSetting* setting)
{
    MergeOverList(
        features, setting,
        [](const Feature2dBase* f) { return OfType<PointMarker2dFeature>(f, FeatureTypePointMarker); },
        [](const PointMarker2dFeature* f, PointMarkerSetting* s) { GetPointMarkerSettingFromFeature(f, s); });
}

int FeatureSettingConverter::SetTextSettingToFeature(Text2dFeature* feature, const TextSetting* setting)
{
    if (OfType<Text2dFeature>(feature, FeatureTypeText) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    const TextSetting& s = *setting;
    // A defined but empty or overlong name cancels the operation; only the undefined text means
    // that the font stays.
    if (Defined(s.m_fontName) && !(!s.m_fontName.IsEmpty() && s.m_fontName.GetLength() <= TextSetting::MAX_FONT_NAME_LENGTH && working->SetFontName(s.m_fontName)))
        return 0;
    if (Defined(s.m_textHeight) && !(s.m_textHeight >= 0.0 && s.m_textHeight < MAX_LENGTH && working->SetTextHeight(s.m_textHeight)))
        return 0;
    // Zero is refused here, although the text height above accepts it.
    if (Defined(s.m_textWidthRatio) && !(s.m_textWidthRatio > 0.0 && s.m_textWidthRatio < MAX_LENGTH && working->SetWidthRatio(s.m_textWidthRatio)))
        return 0;
    if (Defined(s.m_space) && !working->SetSpace(s.m_space))
        return 0;
    if (Defined(s.m_lineSpace) && !working->SetLineSpace(s.m_lineSpace))
        return 0;
    // The undefined flag 2 must be filtered out first, because FlagValue would turn it into 0 and
    // clear the bold state.
    if (Defined(s.m_bold))
        working->SetBold(FlagValue(s.m_bold));
    if (Defined(s.m_slant) && !working->SetSlant(s.m_slant))
        return 0;
    // Any other value, the undefined one included, leaves the orientation alone and does not make
    // the operation fail.
    if (s.m_orientType == TextOrientHorizontal || s.m_orientType == TextOrientVertical) {
        working->SetOrientType(s.m_orientType);
        // The original feature still has the old orientation, so this detects a real change. Both
        // sizes are read before either is written: a box of 40 by 10 becomes 10 by 40. The swapped
        // box is what remains if SetAutoLayoutRect below cannot measure the text.
        if (working->GetOrientType() != feature->GetOrientType()) {
            const double width = working->GetLayoutWidth();
            const double height = working->GetLayoutHeight();
            working->SetLayoutWidth(height);
            working->SetLayoutHeight(width);
        }
    }
    // The test relies on the alignment values being consecutive between these two; a value outside
    // them is skipped, not refused.
    if (s.m_locateOrigin >= LocateBottomLeft && s.m_locateOrigin <= LocateTopRight)
        working->SetAlignment(s.m_locateOrigin);
    if (Defined(s.m_colorNo) && !working->SetColorNo(s.m_colorNo))
        return 0;
    if (Defined(s.m_color))
        working->SetColor(s.m_color);
    if (Defined(s.m_outLine))
        working->SetOutLine(FlagValue(s.m_outLine));
    if (Defined(s.m_upsidedown))
        working->SetReverseTopBottom(FlagValue(s.m_upsidedown));
    if (Defined(s.m_reverseLeftRight))
        working->SetReverseLeftRight(FlagValue(s.m_reverseLeftRight));
    // A box that cannot be measured stays as it is.
    working->SetAutoLayoutRect();
    // The layout box has to be computed before this point, since the feature receives the shape of
    // the copy as it is now.
    return CommitWorkingCopy(feature, working.get());
}

void FeatureSettingConverter::GetTextSettingFromFeature(const Text2dFeature* feature, TextSetting* setting)
{
    // On refusal the setting keeps all its fields, so a caller cannot tell this from the result.
    if (OfType<Text2dFeature>(feature, FeatureTypeText) == nullptr || setting == nullptr)
        return;
    setting->m_fontName = feature->GetFontName();
    setting->m_textHeight = feature->GetTextHeight();
    setting->m_textWidthRatio = feature->GetWidthRatio();
    setting->m_space = feature->GetSpace();
    setting->m_lineSpace = feature->GetLineSpace();
    setting->m_bold = static_cast<BYTE>(feature->GetBold());
    setting->m_slant = feature->GetSlant();
    setting->m_orientType = feature->GetOrientType();
    setting->m_locateOrigin = feature->GetAlignment();
    setting->m_colorNo = feature->GetColorNo();
    setting->m_color = feature->GetColor();
    setting->m_outLine = static_cast<BYTE>(feature->GetOutLine());
    setting->m_upsidedown = static_cast<BYTE>(feature->GetReverseTopBottom());
    setting->m_reverseLeftRight = static_cast<BYTE>(feature->GetReverseLeftRight());
}

void FeatureSettingConverter::GetTextSettingFromFeature(const Feature2dList* features, TextSetting* setting)
{
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return OfType<Text2dFeature>(f, FeatureTypeText); },
        [](const Text2dFeature* f, TextSetting* s) { GetTextSettingFromFeature(f, s); });
}
