/*
 * Saves and loads the named text styles: the base part goes first, then the styles as TextSetting,
 * an order both directions share.
 */
#include "TextSettingStyles.h"

IMPLEMENT_DYNCREATE(TextSettingStyles, FeatureSettingStylesBase)

TextSettingStyles::TextSettingStyles() = default;

TextSettingStyles::~TextSettingStyles() = default;

void TextSettingStyles::Serialize(CArchive& ar, DWORD version)
{
    FeatureSettingStylesBase::Serialize(ar, version);
    SerializeStyles<TextSetting>(ar, version);
}

const CRuntimeClass* TextSettingStyles::GetSettingClass() const
{
    return RUNTIME_CLASS(TextSetting);
}
