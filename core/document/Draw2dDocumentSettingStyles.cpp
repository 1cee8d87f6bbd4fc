// The document's named setting styles: adding, changing and deleting a style, and choosing
// the current one, by family.
#include "Draw2dDocument.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "FeatureSettingStylesOperationInfo.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "NotifyInfo.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

namespace {

using StylesInfo = FeatureSettingStylesOperationInfo;

// The code of UpdatedFeatureSettingStylesInfo and of UpdatedFeatureSettingInfo per family;
// the general family has no setting code (its changes are reported as kinds 8 to 10).
constexpr int kStylesCode[StylesInfo::FamilyCount] = {1, 2, 3, 5, 4, 6, 7};
constexpr int kSettingCode[StylesInfo::FamilyCount] = {0, 1, 2, 4, 3, 5, 6};

bool IsFamily(int family)
{
    return family >= 0 && family < StylesInfo::FamilyCount;
}

bool IsValidStyleName(const CString& name)
{
    return name.GetLength() > 0 && name.GetLength() <= FeatureSettingStylesBase::MAX_STYLE_NAME_LENGTH;
}

} // namespace

FeatureSettingStylesBase* Draw2dDocument::GetFeatureSettingStyles(int family) const
{
    switch (family) {
    case StylesInfo::FamilyGeneral:
        return m_generalStyles.get();
    case StylesInfo::FamilyPointMarker:
        return m_pointMarkerStyles.get();
    case StylesInfo::FamilyText:
        return m_textStyles.get();
    case StylesInfo::FamilyLeader:
        return m_leadStyles.get();
    case StylesInfo::FamilyBalloon:
        return m_balloonStyles.get();
    case StylesInfo::FamilyDimension:
        return m_dimensionStyles.get();
    case StylesInfo::FamilyHatch:
        return m_hatchStyles.get();
    default:
        return nullptr;
    }
}

FeatureSettingBase* Draw2dDocument::GetFamilySetting(int family) const
{
    switch (family) {
    case StylesInfo::FamilyGeneral:
        return m_generalSetting.get();
    case StylesInfo::FamilyPointMarker:
        return m_pointMarkerSetting.get();
    case StylesInfo::FamilyText:
        return m_textSetting.get();
    case StylesInfo::FamilyLeader:
        return m_leadSetting.get();
    case StylesInfo::FamilyBalloon:
        return m_balloonSetting.get();
    case StylesInfo::FamilyDimension:
        return m_dimensionSetting.get();
    case StylesInfo::FamilyHatch:
        return m_hatchSetting.get();
    default:
        return nullptr;
    }
}

// The record is filled before the collection stores the style and kept only once it did.
int Draw2dDocument::SetFeatureSettingStyle(int family, const CString& name, const FeatureSettingBase* setting)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    if (styles == nullptr || setting == nullptr || !IsValidStyleName(name))
        return 0;
    const bool recording = IsRecordingOperation() != 0;
    StylesInfo record;
    if (recording) {
        if (const FeatureSettingBase* old = styles->GetSettingStyle(name))
            record.SetChangeOperation(family, name, old);
        else
            record.SetAddOperation(family, name);
    }
    if (!styles->SetSettingStyle(name, setting, 1))
        return 0;
    if (recording)
        AddOperation(record);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

void Draw2dDocument::DeleteFeatureSettingStyle(int family, const CString& name)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    const FeatureSettingBase* style = styles ? styles->GetSettingStyle(name) : nullptr;
    if (style == nullptr)
        return;
    if (IsRecordingOperation()) {
        StylesInfo record;
        record.SetDeleteOperation(family, name, style);
        AddOperation(record);
    }
    styles->RemoveSettingStyle(name);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
}

int Draw2dDocument::SetCurrentFeatureSettingStyleName(int family, const CString& name)
{
    FeatureSettingStylesBase* styles = GetFeatureSettingStyles(family);
    if (styles == nullptr || name.GetLength() > FeatureSettingStylesBase::MAX_STYLE_NAME_LENGTH)
        return 0;
    const FeatureSettingBase* setting = GetFamilySetting(family);
    const FeatureSettingBase* style = nullptr;
    if (!name.IsEmpty()) {
        style = styles->GetSettingStyle(name);
        if (style == nullptr)
            return 0;
    }
    if (IsRecordingOperation()) {
        StylesInfo record;
        record.SetCurrentNameOperation(family, styles->GetCurrentSettingStyleName(), setting);
        AddOperation(record);
    }
    styles->SetCurrentSettingStyleName(name);
    if (style && !style->IsEqual(setting))
        ApplySettingStyle(family, style);
    UpdatedFeatureSettingStylesInfo notice;
    notice.m_styles = kStylesCode[family];
    SendNotifyInfo(&notice);
    MarkOwnerModified();
    return 1;
}

// The general family reports the colour, line type and line width that changed; the others
// report their setting.
void Draw2dDocument::ApplySettingStyle(int family, const FeatureSettingBase* style)
{
    if (!IsFamily(family))
        return;
    if (family != StylesInfo::FamilyGeneral) {
        GetFamilySetting(family)->Copy(style);
        UpdatedFeatureSettingInfo notice;
        notice.m_setting = kSettingCode[family];
        SendNotifyInfo(&notice);
        return;
    }
    const short colorNo = GetCurrentColorNo();
    const short lineTypeNo = GetCurrentLineTypeNo();
    const short lineWidthNo = GetCurrentLineWidthNo();
    m_generalSetting->Copy(style);
    if (GetCurrentColorNo() != colorNo) {
        UpdatedColorInfo notice;
        SendNotifyInfo(&notice);
    }
    if (GetCurrentLineTypeNo() != lineTypeNo) {
        UpdatedLineTypeInfo notice;
        notice.m_code = UpdatedLineTypeInfo::CodeCurrent;
        SendNotifyInfo(&notice);
    }
    if (GetCurrentLineWidthNo() != lineWidthNo) {
        UpdatedLineWidthInfo notice;
        SendNotifyInfo(&notice);
    }
}

int Draw2dDocument::SetGeneralFeatureSettingStyle(const CString& name, const GeneralFeatureSetting* setting)
{
    if (!GeneralFeatureSetting::IsValidSetting(setting))
        return 0;
    return SetFeatureSettingStyle(StylesInfo::FamilyGeneral, name, setting);
}

void Draw2dDocument::DeleteGeneralFeatureSettingStyle(const CString& name)
{
    DeleteFeatureSettingStyle(StylesInfo::FamilyGeneral, name);
}

int Draw2dDocument::SetCurrentGeneralFeatureSettingStyleName(const CString& name)
{
    return SetCurrentFeatureSettingStyleName(StylesInfo::FamilyGeneral, name);
}
