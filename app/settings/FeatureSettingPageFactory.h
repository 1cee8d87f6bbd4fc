// Where the feature setting dialog gets its pages.
#pragma once

#include <functional>

class CFeatureSettingPropertyPage;

/// Makes a new page of the kind (a CFeatureSettingPropertyPage::PageKind); the caller owns it.
using FeatureSettingPageMaker = std::function<CFeatureSettingPropertyPage*()>;

/// The pages of the feature setting dialog, made by their kind. Each page class is listed once
/// with its kind in kFeatureSettingPageClasses (FeatureSettingPageFactory.cpp): a page adds its
/// row there, which also keeps the class in the program. A kind without a row, and without a
/// maker put in its place, gives no page: the dialog then leaves the kind out.
class FeatureSettingPageFactory {
public:
    /// A new page of the kind, or null when no class serves it.
    static CFeatureSettingPropertyPage* CreatePage(int kind);
    /// Puts a maker in place of the listed class of the kind (an empty one goes back to the
    /// list); the maker it replaced. Kinds outside 1 to 12 are ignored.
    static FeatureSettingPageMaker SetPageMaker(int kind, FeatureSettingPageMaker maker);
};

/// Puts a maker in place for a kind for the lifetime of a scope.
class ScopedFeatureSettingPageMaker {
public:
    ScopedFeatureSettingPageMaker(int kind, FeatureSettingPageMaker maker);
    ~ScopedFeatureSettingPageMaker();
    ScopedFeatureSettingPageMaker(const ScopedFeatureSettingPageMaker&) = delete;
    ScopedFeatureSettingPageMaker& operator=(const ScopedFeatureSettingPageMaker&) = delete;

private:
    int m_kind;
    FeatureSettingPageMaker m_previous;
};
