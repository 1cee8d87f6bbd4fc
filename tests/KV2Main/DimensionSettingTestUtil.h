// The dimension pages in the feature setting dialog for tests: the dimension page with a focus
// the test chooses, pages of the other dimension kinds that keep no values of their own, and
// the real pages of kinds 6 to 9 with a chosen focus.
#pragma once

#include "CDimensionAddTextSettingPage.h"
#include "CDimensionColorLineSettingPage.h"
#include "CDimensionSettingPage.h"
#include "CDimensionTextSettingPage.h"
#include "CDimensionToleranceSettingPage.h"
#include "CFeatureSettingTreeDialog.h"
#include "DimensionSetting.h"
#include "DimensionSettingPreview.h"
#include "Feature2dList.h"
#include "FeatureSettingPageFactory.h"

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

namespace dimtest {

/// The dimension page whose focused control is the test's.
class FocusedDimensionPage : public CDimensionSettingPage {
public:
    int focus = -1; // -1: the real focus
    using CDimensionSettingPage::UpdatePreview;

protected:
    int GetFocusControlId() const override { return focus >= 0 ? focus : CDimensionSettingPage::GetFocusControlId(); }
};

/// A page of kinds 6 to 10 that answers the setting unchanged; kinds 7 and 8 draw the text-part
/// preview.
class PassingDimensionPage : public CFeatureSettingPropertyPage {
public:
    explicit PassingDimensionPage(int kind)
        : CFeatureSettingPropertyPage(9400 + kind, 0)
    {
        m_pageKind = kind;
    }
    QSize GetTemplateSize() const override { return QSize(169, 145); }
    int SetPageSetting(const FeatureSettingBase& setting) override { return setting.IsKindOf(RUNTIME_CLASS(DimensionSetting)); }
    int GetPageSetting(FeatureSettingBase& setting) override
    {
        if (refuse || !setting.IsKindOf(RUNTIME_CLASS(DimensionSetting)))
            return 0;
        if (contribute)
            contribute(static_cast<DimensionSetting&>(setting));
        return 1;
    }
    void UpdatePreview() override
    {
        if (m_pageKind == PageDimensionAddText || m_pageKind == PageDimensionTolerance)
            UpdateDimensionTextPartPreview(this);
    }
    int focus = 0;
    bool refuse = false;
    /// What the page writes into the collected setting (nothing when empty).
    std::function<void(DimensionSetting&)> contribute;

protected:
    int GetFocusControlId() const override { return focus; }
};

/// The dialog, keeping copies of the last preview's features.
class RecordingDialog : public CFeatureSettingTreeDialog {
public:
    using CFeatureSettingTreeDialog::CFeatureSettingTreeDialog;
    void ShowPreview(Feature2dList* list) override
    {
        CFeatureSettingTreeDialog::ShowPreview(list);
        shown.RemoveAllFeatures();
        for (int i = 0; list && i < list->GetFeatureSize(); ++i)
            shown.AddFeature(list->GetFeature(i), 1);
        ++previews;
    }
    int OnPageChanged(int wParam) override
    {
        changes.push_back(wParam);
        return CFeatureSettingTreeDialog::OnPageChanged(wParam);
    }
    Feature2dList shown;
    int previews = 0;
    std::vector<int> changes; // the page-changed messages' wParam
};

/// The six dimension pages while the scope lasts; the pages made last.
class DimensionPages {
public:
    DimensionPages()
    {
        m_scopes.push_back(std::make_unique<ScopedFeatureSettingPageMaker>(5, [this]() -> CFeatureSettingPropertyPage* {
            dimension = new FocusedDimensionPage;
            return dimension;
        }));
        for (int kind = 6; kind <= 10; ++kind) {
            m_scopes.push_back(std::make_unique<ScopedFeatureSettingPageMaker>(kind, [this, kind]() -> CFeatureSettingPropertyPage* {
                others[kind] = new PassingDimensionPage(kind);
                return others[kind];
            }));
        }
    }
    FocusedDimensionPage* dimension = nullptr;
    PassingDimensionPage* others[11] = {};

private:
    std::vector<std::unique_ptr<ScopedFeatureSettingPageMaker>> m_scopes;
};

/// A real page of kinds 6 to 9 whose focused control is the test's.
template <class RealPage>
class FocusedPage : public RealPage {
public:
    int focus = -1; // -1: the real focus
    using RealPage::UpdatePreview;

protected:
    int GetFocusControlId() const override { return focus >= 0 ? focus : RealPage::GetFocusControlId(); }
};

/// The real dimension pages of kinds 5 to 9, each with a focus the test chooses, and a stand-in
/// for the automatic page (kind 10), while the scope lasts; the pages made last.
class RealDimensionPages {
public:
    RealDimensionPages()
    {
        Add(5, dimension);
        Add(6, text);
        Add(7, addText);
        Add(8, tolerance);
        Add(9, colorLine);
        m_scopes.push_back(std::make_unique<ScopedFeatureSettingPageMaker>(10, [this]() -> CFeatureSettingPropertyPage* {
            automatic = new PassingDimensionPage(10);
            return automatic;
        }));
    }
    FocusedDimensionPage* dimension = nullptr;
    FocusedPage<CDimensionTextSettingPage>* text = nullptr;
    FocusedPage<CDimensionAddTextSettingPage>* addText = nullptr;
    FocusedPage<CDimensionToleranceSettingPage>* tolerance = nullptr;
    FocusedPage<CDimensionColorLineSettingPage>* colorLine = nullptr;
    PassingDimensionPage* automatic = nullptr;

private:
    template <class Made>
    void Add(int kind, Made*& made)
    {
        m_scopes.push_back(std::make_unique<ScopedFeatureSettingPageMaker>(kind, [&made]() -> CFeatureSettingPropertyPage* {
            made = new Made;
            return made;
        }));
    }
    std::vector<std::unique_ptr<ScopedFeatureSettingPageMaker>> m_scopes;
};

} // namespace dimtest
