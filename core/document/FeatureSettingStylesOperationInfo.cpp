#include "FeatureSettingStylesOperationInfo.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <memory>

IMPLEMENT_DYNCREATE(FeatureSettingStylesOperationInfo, OperationInfoBase)

namespace {

using Info = FeatureSettingStylesOperationInfo;

FeatureSettingBase* CopySetting(const FeatureSettingBase* setting)
{
    return setting ? setting->CopyObject() : nullptr;
}

const FeatureSettingStylesBase* StylesOf(const Draw2dDocument& document, int family)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.GetGeneralFeatureSettingStyles();
    case Info::FamilyPointMarker:
        return document.GetPointMarkerSettingStyles();
    case Info::FamilyText:
        return document.GetTextSettingStyles();
    case Info::FamilyLeader:
        return document.GetLeadSettingStyles();
    case Info::FamilyBalloon:
        return document.GetBalloonSettingStyles();
    case Info::FamilyDimension:
        return document.GetDimensionSettingStyles();
    case Info::FamilyHatch:
        return document.GetHatchSettingStyles();
    default:
        return nullptr;
    }
}

const FeatureSettingBase* SettingOf(const Draw2dDocument& document, int family)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.GetGeneralFeatureSetting();
    case Info::FamilyPointMarker:
        return document.GetPointMarkerSetting();
    case Info::FamilyText:
        return document.GetTextSetting();
    case Info::FamilyLeader:
        return document.GetLeadSetting();
    case Info::FamilyBalloon:
        return document.GetBalloonSetting();
    case Info::FamilyDimension:
        return document.GetDimensionSetting();
    case Info::FamilyHatch:
        return document.GetHatchSetting();
    default:
        return nullptr;
    }
}

// The family's add-or-change, delete and choose operations of the document.
int AddOrChangeStyle(Draw2dDocument& document, int family, const CString& name, const FeatureSettingBase* style)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.SetGeneralFeatureSettingStyle(name, dynamic_cast<const GeneralFeatureSetting*>(style));
    case Info::FamilyPointMarker:
        return document.SetPointMarkerSettingStyle(name, dynamic_cast<const PointMarkerSetting*>(style));
    case Info::FamilyText:
        return document.SetTextSettingStyle(name, dynamic_cast<const TextSetting*>(style));
    case Info::FamilyLeader:
        return document.SetLeadSettingStyle(name, dynamic_cast<const LeadSetting*>(style));
    case Info::FamilyBalloon:
        return document.SetBalloonSettingStyle(name, dynamic_cast<const BalloonSetting*>(style));
    case Info::FamilyDimension:
        return document.SetDimensionSettingStyle(name, dynamic_cast<const DimensionSetting*>(style));
    case Info::FamilyHatch:
        return document.SetHatchSettingStyle(name, dynamic_cast<const HatchSetting*>(style));
    default:
        return 0;
    }
}

void DeleteStyle(Draw2dDocument& document, int family, const CString& name)
{
    switch (family) {
    case Info::FamilyGeneral:
        document.DeleteGeneralFeatureSettingStyle(name);
        break;
    case Info::FamilyPointMarker:
        document.DeletePointMarkerSettingStyle(name);
        break;
    case Info::FamilyText:
        document.DeleteTextSettingStyle(name);
        break;
    case Info::FamilyLeader:
        document.DeleteLeadSettingStyle(name);
        break;
    case Info::FamilyBalloon:
        document.DeleteBalloonSettingStyle(name);
        break;
    case Info::FamilyDimension:
        document.DeleteDimensionSettingStyle(name);
        break;
    case Info::FamilyHatch:
        document.DeleteHatchSettingStyle(name);
        break;
    default:
        break;
    }
}

int ChooseStyle(Draw2dDocument& document, int family, const CString& name)
{
    switch (family) {
    case Info::FamilyGeneral:
        return document.SetCurrentGeneralFeatureSettingStyleName(name);
    case Info::FamilyPointMarker:
        return document.SetCurrentPointMarkerSettingStyleName(name);
    case Info::FamilyText:
        return document.SetCurrentTextSettingStyleName(name);
    case Info::FamilyLeader:
        return document.SetCurrentLeadSettingStyleName(name);
    case Info::FamilyBalloon:
        return document.SetCurrentBalloonSettingStyleName(name);
    case Info::FamilyDimension:
        return document.SetCurrentDimensionSettingStyleName(name);
    case Info::FamilyHatch:
        return document.SetCurrentHatchSettingStyleName(name);
    default:
        return 0;
    }
}

// The family's setting takes the stored values again; for the general family that is the
// current colour, line type and line width. The setters' result.
template <class Setting>
int Replace(const FeatureSettingBase* setting, int (Draw2dDocument::*replace)(const Setting&), Draw2dDocument& document)
{
    const auto* typed = dynamic_cast<const Setting*>(setting);
    return typed ? (document.*replace)(*typed) : 0;
}

int PutSettingBack(Draw2dDocument& document, int family, const FeatureSettingBase* setting)
{
    switch (family) {
    case Info::FamilyGeneral:
        if (const auto* general = dynamic_cast<const GeneralFeatureSetting*>(setting)) {
            const int color = document.SetCurrentColorNo(general->GetColorNo());
            const int lineType = document.SetCurrentLineTypeNo(general->GetLineTypeNo());
            const int lineWidth = document.SetCurrentLineWidthNo(general->GetLineWidthNo());
            return color && lineType && lineWidth ? 1 : 0;
        }
        return 0;
    case Info::FamilyPointMarker:
        return Replace(setting, &Draw2dDocument::SetPointMarkerSetting, document);
    case Info::FamilyText:
        return Replace(setting, &Draw2dDocument::SetTextSetting, document);
    case Info::FamilyLeader:
        return Replace(setting, &Draw2dDocument::SetLeadSetting, document);
    case Info::FamilyBalloon:
        return Replace(setting, &Draw2dDocument::SetBalloonSetting, document);
    case Info::FamilyDimension:
        return Replace(setting, &Draw2dDocument::SetDimensionSetting, document);
    case Info::FamilyHatch:
        return Replace(setting, &Draw2dDocument::SetHatchSetting, document);
    default:
        return 0;
    }
}

} // namespace

FeatureSettingStylesOperationInfo::FeatureSettingStylesOperationInfo()
    : m_kind(OperationCurrentName), m_setting(nullptr)
{
}

FeatureSettingStylesOperationInfo::~FeatureSettingStylesOperationInfo()
{
    delete m_setting;
}

void FeatureSettingStylesOperationInfo::StoreSetting(FeatureSettingBase* setting)
{
    delete m_setting;
    m_setting = setting;
}

void FeatureSettingStylesOperationInfo::SetOperation(int family, int operation, const FeatureSettingBase* setting)
{
    StoreSetting(CopySetting(setting));
    m_kind = 4 * family + operation;
}

void FeatureSettingStylesOperationInfo::SetAddOperation(int family, const CString& styleName)
{
    SetOperation(family, OperationAdded, nullptr);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetChangeOperation(int family, const CString& styleName,
    const FeatureSettingBase* style)
{
    SetOperation(family, OperationChanged, style);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetDeleteOperation(int family, const CString& styleName,
    const FeatureSettingBase* style)
{
    SetOperation(family, OperationDeleted, style);
    m_styleName = styleName;
}

void FeatureSettingStylesOperationInfo::SetCurrentNameOperation(int family, const CString& currentName,
    const FeatureSettingBase* setting)
{
    SetOperation(family, OperationCurrentName, setting);
    m_currentName = currentName;
}

int FeatureSettingStylesOperationInfo::Undo(Draw2dDocument* document)
{
    if (document == nullptr || m_kind < 0 || GetFamily() >= FamilyCount)
        return 0;
    switch (GetOperation()) {
    case OperationAdded:
        return TakeStyleOut(document);
    case OperationChanged:
        return ExchangeStyle(document);
    case OperationDeleted:
        return PutStyleBack(document);
    default:
        return ExchangeCurrentName(document);
    }
}

int FeatureSettingStylesOperationInfo::Redo(Draw2dDocument* document)
{
    if (document == nullptr || m_kind < 0 || GetFamily() >= FamilyCount)
        return 0;
    switch (GetOperation()) {
    case OperationAdded:
        return PutStyleBack(document);
    case OperationChanged:
        return ExchangeStyle(document);
    case OperationDeleted:
        return TakeStyleOut(document);
    default:
        return ExchangeCurrentName(document);
    }
}

int FeatureSettingStylesOperationInfo::TakeStyleOut(Draw2dDocument* document)
{
    const FeatureSettingBase* style = StylesOf(*document, GetFamily())->GetSettingStyle(m_styleName);
    if (style == nullptr)
        return 0;
    std::unique_ptr<FeatureSettingBase> copy(style->CopyObject());
    DeleteStyle(*document, GetFamily(), m_styleName);
    StoreSetting(copy.release());
    return 1;
}

int FeatureSettingStylesOperationInfo::PutStyleBack(Draw2dDocument* document)
{
    if (m_setting == nullptr)
        return 0;
    const int result = AddOrChangeStyle(*document, GetFamily(), m_styleName, m_setting);
    if (result != 1)
        return 0;
    StoreSetting(nullptr);
    return 1;
}

int FeatureSettingStylesOperationInfo::ExchangeStyle(Draw2dDocument* document)
{
    const FeatureSettingBase* style = StylesOf(*document, GetFamily())->GetSettingStyle(m_styleName);
    if (style == nullptr || m_setting == nullptr)
        return 0;
    std::unique_ptr<FeatureSettingBase> current(style->CopyObject());
    if (AddOrChangeStyle(*document, GetFamily(), m_styleName, m_setting) != 1)
        return 0;
    StoreSetting(current.release());
    return 1;
}

// The setting is taken before the stored name is chosen: it is what the opposite direction
// has to give back when its own name is empty.
int FeatureSettingStylesOperationInfo::ExchangeCurrentName(Draw2dDocument* document)
{
    const int family = GetFamily();
    const CString currentName = StylesOf(*document, family)->GetCurrentSettingStyleName();
    std::unique_ptr<FeatureSettingBase> current(CopySetting(SettingOf(*document, family)));
    if (ChooseStyle(*document, family, m_currentName) != 1)
        return 0;
    if (m_currentName.IsEmpty() && PutSettingBack(*document, family, m_setting) != 1)
        return 0;
    StoreSetting(current.release());
    m_currentName = currentName;
    return 1;
}

void FeatureSettingStylesOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureSettingStylesOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    StoreSetting(CopySetting(source->m_setting));
    m_kind = source->m_kind;
    m_currentName = source->m_currentName;
    m_styleName = source->m_styleName;
}
