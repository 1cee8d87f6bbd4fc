// Stand-in pages for the feature setting dialog: one per kind, each keeping a copy of the setting
// it was given, made through the page factory for the lifetime of a scope.
#pragma once

#include "BalloonSetting.h"
#include "CFeatureSettingPropertyPage.h"
#include "CFeatureSettingTreeDialog.h"
#include "DimensionSetting.h"
#include "FeatureSettingPageFactory.h"
#include "GeneralFeatureSetting.h"
#include "HatchSetting.h"
#include "LeadSetting.h"
#include "PointMarkerSetting.h"
#include "TextSetting.h"

#include <QSize>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace settingtest {

using Page = CFeatureSettingPropertyPage;

inline const CRuntimeClass* SettingClassOf(int kind)
{
    switch (kind) {
    case Page::PageGeneral:
        return RUNTIME_CLASS(GeneralFeatureSetting);
    case Page::PagePointMarker:
        return RUNTIME_CLASS(PointMarkerSetting);
    case Page::PageText:
        return RUNTIME_CLASS(TextSetting);
    case Page::PageLead:
        return RUNTIME_CLASS(LeadSetting);
    case Page::PageBalloon:
        return RUNTIME_CLASS(BalloonSetting);
    case Page::PageHatch:
        return RUNTIME_CLASS(HatchSetting);
    default:
        return RUNTIME_CLASS(DimensionSetting);
    }
}

/// A page of one kind that keeps a copy of its setting as its values and records what the
/// dialog asks of it.
class StandInSettingPage : public CFeatureSettingPropertyPage {
public:
    explicit StandInSettingPage(int kind)
        : CFeatureSettingPropertyPage(9300 + kind, 0)
        , m_settingClass(SettingClassOf(kind))
    {
        m_pageKind = kind;
    }
    QSize GetTemplateSize() const override { return QSize(180, 120 + 2 * m_pageKind); }

    int SetPageSetting(const FeatureSettingBase& setting) override
    {
        if (!setting.IsKindOf(m_settingClass))
            return 0;
        value.reset(setting.CopyObject());
        ++loads;
        changeModeAtLoad = IsChangeMode();
        return 1;
    }
    int GetPageSetting(FeatureSettingBase& setting) override
    {
        ++reads;
        if (refuseRead || value == nullptr || !setting.IsKindOf(m_settingClass))
            return 0;
        setting.Copy(value.get());
        return 1;
    }
    void SetDocumentTables(const Draw2dDocument* document, long layerId) override
    {
        CFeatureSettingPropertyPage::SetDocumentTables(document, layerId);
        tablesLayer = layerId;
    }
    void SetAllTextsEdited() override { ++textsEdited; }
    BOOL OnKillActive() override { return refuseLeave ? FALSE : CFeatureSettingPropertyPage::OnKillActive(); }

    template <class Setting>
    Setting& Value()
    {
        return static_cast<Setting&>(*value);
    }

    std::unique_ptr<FeatureSettingBase> value;
    int loads = 0;
    int reads = 0;
    int textsEdited = 0;
    int changeModeAtLoad = -1;
    long tablesLayer = -2;
    bool refuseRead = false;
    bool refuseLeave = false;

private:
    const CRuntimeClass* m_settingClass;
};

/// Stand-in pages for the kinds given (all twelve by default) while the scope lasts; the pages
/// made last, by kind (the dialog owns them).
class StandInPages {
public:
    StandInPages()
        : StandInPages({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    {
    }
    explicit StandInPages(std::initializer_list<int> kinds)
    {
        for (const int kind : kinds) {
            m_scopes.push_back(std::make_unique<ScopedFeatureSettingPageMaker>(kind, [this, kind]() -> CFeatureSettingPropertyPage* {
                auto* page = new StandInSettingPage(kind);
                made[kind] = page;
                return page;
            }));
        }
    }
    StandInSettingPage* operator[](int kind) const
    {
        const auto found = made.find(kind);
        return found == made.end() ? nullptr : found->second;
    }

    std::map<int, StandInSettingPage*> made;

private:
    std::vector<std::unique_ptr<ScopedFeatureSettingPageMaker>> m_scopes;
};

} // namespace settingtest
