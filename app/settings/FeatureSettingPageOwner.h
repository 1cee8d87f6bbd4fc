// What a feature setting page asks of the dialog that shows it.
#pragma once

class Feature2dList;

/// The window that owns the feature setting pages (the feature setting dialog). A page finds it
/// among the ancestors of its window (CFeatureSettingPropertyPage::GetPageOwner) and tells it of
/// every change and of every new preview.
class FeatureSettingPageOwner {
public:
    /// The page-changed message (0x805A) the owner answers.
    static constexpr unsigned int kPageChangedMessage = 0x805A;
    /// Its wParam: 1 after a typed value changed, 0 after any other change.
    enum : int {
        ChangedByChoice = 0,
        ChangedByTyping = 1,
    };

    virtual ~FeatureSettingPageOwner() = default;

    /// The shown page changed (wParam as above); the message's result.
    virtual int OnPageChanged(int wParam) = 0;
    /// Shows the page's sample features in the preview area (nothing without one); the list stays
    /// the page's, though the owner may set the layer of its features.
    virtual void ShowPreview(Feature2dList* list) = 0;
};
