// FeatureSettingConverter: the lead and balloon settings.

#include "FeatureSettingConverter.h"

#include "Balloon2dFeature.h"
#include "BalloonSetting.h"
#include "FeatureSettingConverterDetail.h"
#include "Lead2dFeature.h"
#include "LeadSetting.h"
#include "TextSetting.h"

using namespace feature_setting_converter;

namespace {

// The font fields that the reads of leads and balloons take only in the range a text setting
// holds.
bool IsReadableSlant(double slant)
{
    // Both limits are included. A slant outside them makes the reads skip the field, so the font
    // keeps its initial slant.
    return slant >= -MAX_TEXT_SLANT && slant <= MAX_TEXT_SLANT;
}
bool IsReadableSpace(double space)
{
    // Half-open range: zero is accepted, MAX_LENGTH itself is not.
    return space >= 0.0 && space < MAX_LENGTH;
}
bool IsReadableColorNo(short colorNo)
{
    // Accepts 0 to 256, and besides them -1 and the undefined marker; 257 and -2 are refused.
    // Letting the marker through means an undefined number in the feature is read as undefined.
    return (colorNo >= 0 && colorNo <= 256) || colorNo == -1 || colorNo == Undef::UNDEF_SHORT;
}

} // namespace

// Writes arrow, line, font and text placement fields to a working copy of the lead. Undefined
// fields are skipped, and the first checked setter that refuses a value ends the call with 0,
// before the commit that would carry over the fields already written.
int FeatureSettingConverter::SetLeadSettingToFeature(Lead2dFeature* feature, const LeadSetting* setting)
{
    if (OfType<Lead2dFeature>(feature, FeatureTypeLead) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    Lead2dFeature* w = working.get();
    const LeadSetting& s = *setting;
    const TextSetting& font = s.m_textFont;
    if (Defined(s.m_type) && !w->SetArrowType(s.m_type))
        return 0;
    // Both bounds are exclusive, so a size of 0 or of exactly MAX_SYMBOL_SIZE is refused before
    // SetArrowSize is called.
    if (Defined(s.m_size) && !(s.m_size > 0.0 && s.m_size < MAX_SYMBOL_SIZE && w->SetArrowSize(s.m_size)))
        return 0;
    // Colour, line type and line width go through the helper that the balloon write shares.
    if (!ApplyCommonPart(w, s.m_colorNo, s.m_color, s.m_lineTypeNo, s.m_lineWidthNo, s.m_lineWidth))
        return 0;
    // Font name, height, width ratio, bold, slant and space are written before
    // SetTextAutoLayoutRect, so that the text box is measured with the new values. A field that
    // affects the text size must stay above that call, or the box would be laid out from the old
    // value.
    if (Defined(font.m_fontName) && !w->SetTextFontName(font.m_fontName))
        return 0;
    if (Defined(font.m_textHeight) && !w->SetTextHeight(font.m_textHeight))
        return 0;
    if (Defined(font.m_textWidthRatio) && !w->SetTextWidthRatio(font.m_textWidthRatio))
        return 0;
    // The flag setters here are called without checking a result, so a flag cannot make the method
    // fail.
    if (Defined(font.m_bold))
        w->SetTextBold(FlagValue(font.m_bold));
    if (Defined(font.m_slant) && !w->SetTextSlant(font.m_slant))
        return 0;
    if (Defined(font.m_space) && !w->SetTextSpace(font.m_space))
        return 0;
    // A box that cannot be measured stays as it is.
    w->SetTextAutoLayoutRect();
    if (Defined(font.m_colorNo) && !w->SetTextColorNo(font.m_colorNo))
        return 0;
    if (Defined(font.m_color) && !w->SetTextColor(font.m_color))
        return 0;
    if (Defined(s.m_textColorDifferentLead))
        w->SetTextColorDifferentLead(FlagValue(s.m_textColorDifferentLead));
    if (Defined(s.m_textVerticalOrient))
        w->SetTextVerticalOrient(s.m_textVerticalOrient);
    if (Defined(s.m_verticalDistance) && !w->SetVerticalDistance(s.m_verticalDistance))
        return 0;
    if (Defined(s.m_distanceFromLastPoint) && !w->SetDistanceFromLastPoint(s.m_distanceFromLastPoint))
        return 0;
    if (Defined(s.m_textAngleType))
        w->SetTextAngleType(s.m_textAngleType);
    if (Defined(s.m_textPosAngle) && !w->SetTextPosAngle(s.m_textPosAngle))
        return 0;
    if (Defined(s.m_withUnderLine))
        w->SetWithUnderLine(FlagValue(s.m_withUnderLine));
    if (Defined(s.m_underLineExtension) && !w->SetUnderLineExtension(s.m_underLineExtension))
        return 0;
    return CommitWorkingCopy(feature, w);
}

// Fills the lead setting from one feature, overwriting its fields directly except for the font,
// which is collected in a local object first.
void FeatureSettingConverter::GetLeadSettingFromFeature(const Lead2dFeature* feature, LeadSetting* setting)
{
    if (OfType<Lead2dFeature>(feature, FeatureTypeLead) == nullptr || setting == nullptr)
        return;
    LeadSetting& s = *setting;
    s.m_type = feature->GetArrowType();
    s.m_size = feature->GetArrowSize();
    s.m_colorNo = feature->GetColorNo();
    s.m_color = feature->GetColor();
    s.m_lineTypeNo = feature->GetLineTypeNo();
    s.m_lineWidthNo = feature->GetLineWidthNo();
    s.m_lineWidth = feature->GetLineWidth();
    // The font starts as a new TextSetting, so a slant, space or colour number that fails its
    // range check keeps the initial value of that class, not the value from an earlier read.
    TextSetting font;
    font.m_fontName = feature->GetTextFontName();
    font.m_textHeight = feature->GetTextHeight();
    font.m_textWidthRatio = feature->GetTextWidthRatio();
    // Only exactly 1 counts as set; any other stored value, 2 for instance, is read as 0. The
    // other flags of leads and balloons are read the same way.
    font.m_bold = feature->GetTextBold() == 1 ? 1 : 0;
    if (IsReadableSlant(feature->GetTextSlant()))
        font.m_slant = feature->GetTextSlant();
    if (IsReadableSpace(feature->GetTextSpace()))
        font.m_space = feature->GetTextSpace();
    if (IsReadableColorNo(feature->GetTextColorNo()))
        font.m_colorNo = feature->GetTextColorNo();
    font.m_color = feature->GetTextColor();
    // The font is handed over as a whole, so its fields must be complete before this call.
    s.SetTextFont(font);
    s.m_textColorDifferentLead = feature->GetTextColorDifferentLead() == 1 ? 1 : 0;
    s.m_textVerticalOrient = feature->GetTextVerticalOrient();
    s.m_verticalDistance = feature->GetVerticalDistance();
    s.m_distanceFromLastPoint = feature->GetDistanceFromLastPoint();
    s.m_textAngleType = feature->GetTextAngleType();
    s.m_textPosAngle = feature->GetTextPosAngle();
    s.m_withUnderLine = feature->GetWithUnderLine() == 1 ? 1 : 0;
    s.m_underLineExtension = feature->GetUnderLineExtension();
}

// Non-lead elements are filtered out by the type test in the first lambda; the second calls the
// single-lead read, so a field added there is covered for lists as well.
void FeatureSettingConverter::GetLeadSettingFromFeature(const Feature2dList* features, LeadSetting* setting)
{
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return OfType<Lead2dFeature>(f, FeatureTypeLead); },
        [](const Lead2dFeature* f, LeadSetting* s) { GetLeadSettingFromFeature(f, s); });
}

// Follows the same scheme as the lead write, with the changes held back until CommitWorkingCopy. A
// balloon takes fewer font fields: text height, width ratio and space in the setting are not
// written, and no text box is laid out.
int FeatureSettingConverter::SetBalloonSettingToFeature(Balloon2dFeature* feature, const BalloonSetting* setting)
{
    if (OfType<Balloon2dFeature>(feature, FeatureTypeBalloon) == nullptr || setting == nullptr)
        return 0;
    const auto working = MakeWorkingCopy(feature);
    if (!working)
        return 0;
    Balloon2dFeature* w = working.get();
    const BalloonSetting& s = *setting;
    const TextSetting& font = s.m_textFont;
    if (Defined(s.m_type) && !w->SetBalloonType(s.m_type))
        return 0;
    // Unlike the arrow size of a lead, both limits are included here, so a balloon size of 0
    // passes this check and is left to SetBalloonSize.
    if (Defined(s.m_size) && !(s.m_size >= 0.0 && s.m_size <= MAX_LENGTH && w->SetBalloonSize(s.m_size)))
        return 0;
    // The line width number is called m_widthNo in this setting, where the lead setting has
    // m_lineWidthNo.
    if (!ApplyCommonPart(w, s.m_colorNo, s.m_color, s.m_lineTypeNo, s.m_widthNo, s.m_lineWidth))
        return 0;
    if (Defined(font.m_fontName) && !w->SetTextFontName(font.m_fontName))
        return 0;
    if (Defined(font.m_bold))
        w->SetTextBold(FlagValue(font.m_bold));
    if (Defined(font.m_slant) && !w->SetTextSlant(font.m_slant))
        return 0;
    if (Defined(font.m_colorNo) && !w->SetTextColorNo(font.m_colorNo))
        return 0;
    if (Defined(font.m_color) && !w->SetTextColor(font.m_color))
        return 0;
    if (Defined(s.m_textColorDifferentBalloon))
        w->SetTextColorDifferentBalloon(FlagValue(s.m_textColorDifferentBalloon));
    // The arrow size has no range check here, so SetArrowSize alone decides whether it is
    // accepted.
    if (Defined(s.m_leadArrowType) && !w->SetArrowType(s.m_leadArrowType))
        return 0;
    if (Defined(s.m_leadArrowSize) && !w->SetArrowSize(s.m_leadArrowSize))
        return 0;
    // The flag and the lead values are independent at this point: a defined lead colour is passed
    // on even when the flag is 0 or undefined. The same holds for the line type and line width
    // pairs below.
    if (Defined(s.m_leadColorDifferentBalloon))
        w->SetLeadColorDifferentBalloon(FlagValue(s.m_leadColorDifferentBalloon));
    if (Defined(s.m_leadColorNo) && !w->SetLeadColorNo(s.m_leadColorNo))
        return 0;
    if (Defined(s.m_leadColor) && !w->SetLeadColor(s.m_leadColor))
        return 0;
    if (Defined(s.m_leadLineTypeDifferentBalloon))
        w->SetLeadLineTypeDifferentBalloon(FlagValue(s.m_leadLineTypeDifferentBalloon));
    if (Defined(s.m_leadLineTypeNo) && !w->SetLeadLineTypeNo(s.m_leadLineTypeNo))
        return 0;
    if (Defined(s.m_leadLineWidthDifferentBalloon))
        w->SetLeadLineWidthDifferentBalloon(FlagValue(s.m_leadLineWidthDifferentBalloon));
    if (Defined(s.m_leadLineWidthNo) && !w->SetLeadLineWidthNo(s.m_leadLineWidthNo))
        return 0;
    if (Defined(s.m_leadLineWidth) && !w->SetLeadLineWidth(s.m_leadLineWidth))
        return 0;
    // The result of the commit is the result of the method, so a caller sees 0 also when the
    // commit returns 0.
    return CommitWorkingCopy(feature, w);
}

// Reads one balloon into the setting and leaves the setting untouched when the feature is of
// another type.
void FeatureSettingConverter::GetBalloonSettingFromFeature(const Balloon2dFeature* feature, BalloonSetting* setting)
{
    if (OfType<Balloon2dFeature>(feature, FeatureTypeBalloon) == nullptr || setting == nullptr)
        return;
    BalloonSetting& s = *setting;
    s.m_type = feature->GetBalloonType();
    s.m_size = feature->GetBalloonSize();
    s.m_colorNo = feature->GetColorNo();
    s.m_color = feature->GetColor();
    s.m_lineTypeNo = feature->GetLineTypeNo();
    s.m_widthNo = feature->GetLineWidthNo();
    s.m_lineWidth = feature->GetLineWidth();
    // Height, width ratio and space are not read, so in this font they keep their initial values,
    // matching the fields that the write ignores.
    TextSetting font;
    font.m_fontName = feature->GetTextFontName();
    font.m_bold = feature->GetTextBold() == 1 ? 1 : 0;
    // An out-of-range slant or colour number is dropped without stopping the read; the remaining
    // fields are still filled.
    if (IsReadableSlant(feature->GetTextSlant()))
        font.m_slant = feature->GetTextSlant();
    if (IsReadableColorNo(feature->GetTextColorNo()))
        font.m_colorNo = feature->GetTextColorNo();
    font.m_color = feature->GetTextColor();
    s.SetTextFont(font);
    s.m_textColorDifferentBalloon = feature->GetTextColorDifferentBalloon() == 1 ? 1 : 0;
    s.m_leadArrowType = feature->GetArrowType();
    s.m_leadArrowSize = feature->GetArrowSize();
    // The three flags are reduced to 0 or 1, while the lead values below are read whatever the
    // flags say. A caller that wants the effective look has to consider both.
    s.m_leadColorDifferentBalloon = feature->GetLeadColorDifferentBalloon() == 1 ? 1 : 0;
    s.m_leadLineTypeDifferentBalloon = feature->GetLeadLineTypeDifferentBalloon() == 1 ? 1 : 0;
    s.m_leadLineWidthDifferentBalloon = feature->GetLeadLineWidthDifferentBalloon() == 1 ? 1 : 0;
    s.m_leadColorNo = feature->GetLeadColorNo();
    s.m_leadColor = feature->GetLeadColor();
    s.m_leadLineTypeNo = feature->GetLeadLineTypeNo();
    s.m_leadLineWidthNo = feature->GetLeadLineWidthNo();
    s.m_leadLineWidth = feature->GetLeadLineWidth();
}

// Works like the list read of leads: select the balloons, read them one at a time, and let
// MergeOverList bring the results together in the setting.
void FeatureSettingConverter::GetBalloonSettingFromFeature(const Feature2dList* features, BalloonSetting* setting)
{
    MergeOverList(
        features, setting, [](const Feature2dBase* f) { return OfType<Balloon2dFeature>(f, FeatureTypeBalloon); },
        [](const Balloon2dFeature* f, BalloonSetting* s) { GetBalloonSettingFromFeature(f, s); });
}
