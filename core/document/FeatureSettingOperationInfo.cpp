#include "FeatureSettingOperationInfo.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <iterator>
#include <memory>

IMPLEMENT_DYNCREATE(FeatureSettingOperationInfo, OperationInfoBase)

namespace {

using Info = FeatureSettingOperationInfo;

template <class Setting, int (Draw2dDocument::*Set)(const Setting&)>
int Replace(Draw2dDocument& document, const FeatureSettingBase* setting)
{
    const auto* typed = dynamic_cast<const Setting*>(setting);
    return typed ? (document.*Set)(*typed) : 0;
}

// One kind's replacement and choice of a current style.
struct KindAccess {
    int (*replace)(Draw2dDocument&, const FeatureSettingBase*);
    int (Draw2dDocument::*choose)(const CString&);
};

const KindAccess* Access(int kind)
{
    // By kind: point marker, text, balloon, leader, dimension, hatch.
    static const KindAccess kinds[] = {
        {&Replace<PointMarkerSetting, &Draw2dDocument::SetPointMarkerSetting>,
            &Draw2dDocument::SetCurrentPointMarkerSettingStyleName},
        {&Replace<TextSetting, &Draw2dDocument::SetTextSetting>, &Draw2dDocument::SetCurrentTextSettingStyleName},
        {&Replace<BalloonSetting, &Draw2dDocument::SetBalloonSetting>,
            &Draw2dDocument::SetCurrentBalloonSettingStyleName},
        {&Replace<LeadSetting, &Draw2dDocument::SetLeadSetting>, &Draw2dDocument::SetCurrentLeadSettingStyleName},
        {&Replace<DimensionSetting, &Draw2dDocument::SetDimensionSetting>,
            &Draw2dDocument::SetCurrentDimensionSettingStyleName},
        {&Replace<HatchSetting, &Draw2dDocument::SetHatchSetting>, &Draw2dDocument::SetCurrentHatchSettingStyleName},
    };
    return kind >= 0 && kind < static_cast<int>(std::size(kinds)) ? &kinds[kind] : nullptr;
}

const FeatureSettingBase* SettingOf(const Draw2dDocument& document, int kind)
{
    switch (kind) {
    case Info::KindPointMarker:
        return document.GetPointMarkerSetting();
    case Info::KindText:
        return document.GetTextSetting();
    case Info::KindBalloon:
        return document.GetBalloonSetting();
    case Info::KindLeader:
        return document.GetLeadSetting();
    case Info::KindDimension:
        return document.GetDimensionSetting();
    default:
        return document.GetHatchSetting();
    }
}

const FeatureSettingStylesBase* StylesOf(const Draw2dDocument& document, int kind)
{
    switch (kind) {
    case Info::KindPointMarker:
        return document.GetPointMarkerSettingStyles();
    case Info::KindText:
        return document.GetTextSettingStyles();
    case Info::KindBalloon:
        return document.GetBalloonSettingStyles();
    case Info::KindLeader:
        return document.GetLeadSettingStyles();
    case Info::KindDimension:
        return document.GetDimensionSettingStyles();
    default:
        return document.GetHatchSettingStyles();
    }
}

} // namespace

FeatureSettingOperationInfo::FeatureSettingOperationInfo()
    : m_kind(KindPointMarker), m_setting(nullptr)
{
}

FeatureSettingOperationInfo::~FeatureSettingOperationInfo()
{
    delete m_setting;
}

void FeatureSettingOperationInfo::StoreSetting(FeatureSettingBase* setting)
{
    delete m_setting;
    m_setting = setting;
}

void FeatureSettingOperationInfo::SetSettingOperation(int kind, const FeatureSettingBase* setting,
    const CString& styleName)
{
    StoreSetting(setting ? setting->CopyObject() : nullptr);
    m_kind = kind;
    m_styleName = styleName;
}

int FeatureSettingOperationInfo::Undo(Draw2dDocument* document)
{
    return Exchange(document);
}

int FeatureSettingOperationInfo::Redo(Draw2dDocument* document)
{
    return Exchange(document);
}

// The replacement ends the current style; the stored name is chosen afterwards.
int FeatureSettingOperationInfo::Exchange(Draw2dDocument* document)
{
    const KindAccess* access = Access(m_kind);
    if (document == nullptr || m_setting == nullptr || access == nullptr)
        return 0;
    std::unique_ptr<FeatureSettingBase> current(SettingOf(*document, m_kind)->CopyObject());
    const CString currentName = StylesOf(*document, m_kind)->GetCurrentSettingStyleName();
    if (access->replace(*document, m_setting) != 1)
        return 0;
    (document->*access->choose)(m_styleName);
    StoreSetting(current.release());
    m_styleName = currentName;
    return 1;
}

void FeatureSettingOperationInfo::Copy(const OperationInfoBase* other)
{
    const auto* source = dynamic_cast<const FeatureSettingOperationInfo*>(other);
    if (source == nullptr || source == this)
        return;
    StoreSetting(source->m_setting ? source->m_setting->CopyObject() : nullptr);
    m_kind = source->m_kind;
    m_styleName = source->m_styleName;
}
