// The dialog in which the feature settings and their named styles are edited.
#pragma once

#include "CTreeDialog.h"
#include "FeatureSettingPageOwner.h"

#include <array>
#include <memory>

class BalloonSetting;
class BalloonSettingStyles;
class CFeatureSettingPropertyPage;
class DimensionSetting;
class DimensionSettingStyles;
class Draw2dDocument;
class FeatureSettingBase;
class FeatureSettingStylesBase;
class GeneralFeatureSetting;
class GeneralFeatureSettingStyles;
class HatchSetting;
class HatchSettingStyles;
class LeadSetting;
class LeadSettingStyles;
class PointMarkerSetting;
class PointMarkerSettingStyles;
class QComboBox;
class QLabel;
class TextSetting;
class TextSettingStyles;

/// The feature setting dialog: a tree dialog (template 552, with the preview) whose pages edit
/// the general, point-marker, text, lead, balloon, dimension (six pages) and hatch settings,
/// with a row under the page area for the named styles of the shown page's kind: the label
/// (2026), a sorted drop-down list of the style names (2027), "登録..." (2028) and "削除" (2029).
///
/// In setting mode ("図形設定") the style row chooses, registers and deletes styles; in change
/// mode ("図形変更", the settings of chosen features) it only chooses one, which loads its values
/// into the page, and the layer id -1 stays (the features lie on different layers).
///
/// The caller loads a setting per kind (Set…Setting) and the style collections (Set…Styles)
/// before it runs the dialog, and reads them back after it closed with IDOK or
/// kResultHatchPatternSetting (the hatch page's "設定(&S)..."), before it is destroyed. A page
/// exists only once its setting was loaded and its kind has a page class
/// (FeatureSettingPageFactory); a kind without one is left out and its Get…Setting answers 0.
/// The dialog owns its pages and its copies of the style collections; it never changes the
/// document.
class CFeatureSettingTreeDialog : public CTreeDialog, public FeatureSettingPageOwner {
    Q_OBJECT
public:
    enum : UINT {
        IdStyleLabel = 2026,
        IdStyleCombo = 2027,
        IdRegisterStyle = 2028,
        IdDeleteStyle = 2029,
        IdStyleLine = 0xFFFD,
    };
    /// The pixels kept under the page area for the style row.
    static constexpr int kStyleRowHeight = 36;
    /// The result with which the hatch page closes the dialog; callers treat it as OK, then post
    /// the user-defined hatch setting (34665).
    static constexpr int kResultHatchPatternSetting = 100;

    /// A layer id of -1 outside change mode stands for the document's current layer. The first
    /// page is a page kind (0: the first page of the tree).
    CFeatureSettingTreeDialog(Draw2dDocument* document, long layerId, int firstPage, int changeMode,
        QWidget* parent = nullptr);
    ~CFeatureSettingTreeDialog() override;

    Draw2dDocument* GetDocument() const { return m_document; }
    long GetLayerId() const { return m_layerId; }
    int GetFirstPage() const { return m_firstPage; }
    int IsChangeMode() const { return m_changeMode; }

    // Loading: each makes its page(s) when they do not exist, gives them the change-mode flag
    // and the tables, then the setting. 1; 0 when a page of the kind is missing.
    int SetGeneralFeatureSetting(const GeneralFeatureSetting& setting);
    int SetPointMarkerSetting(const PointMarkerSetting& setting);
    int SetTextSetting(const TextSetting& setting);
    int SetLeadSetting(const LeadSetting& setting);
    int SetBalloonSetting(const BalloonSetting& setting);
    /// All six dimension pages take the same setting.
    int SetDimensionSetting(const DimensionSetting& setting);
    int SetHatchSetting(const HatchSetting& setting);

    // Reading back: nonzero, or 0 when the page does not exist or refuses.
    int GetGeneralFeatureSetting(GeneralFeatureSetting& setting) const;
    int GetPointMarkerSetting(PointMarkerSetting& setting) const;
    int GetTextSetting(TextSetting& setting) const;
    int GetLeadSetting(LeadSetting& setting) const;
    int GetBalloonSetting(BalloonSetting& setting) const;
    /// From the six dimension pages in the order dimension, dimension text, tolerance, added
    /// text, colour and line width, automatic; 0 as soon as one is missing or refuses.
    int GetDimensionSetting(DimensionSetting& setting) const;
    int GetHatchSetting(HatchSetting& setting) const;

    // Style collections: each replaces the dialog's copy by a new copy of the given one (null:
    // none), whose current style name change mode clears.
    void SetGeneralFeatureSettingStyles(const GeneralFeatureSettingStyles* styles);
    void SetPointMarkerSettingStyles(const PointMarkerSettingStyles* styles);
    void SetTextSettingStyles(const TextSettingStyles* styles);
    void SetLeadSettingStyles(const LeadSettingStyles* styles);
    void SetBalloonSettingStyles(const BalloonSettingStyles* styles);
    void SetDimensionSettingStyles(const DimensionSettingStyles* styles);
    void SetHatchSettingStyles(const HatchSettingStyles* styles);
    /// The dialog's copies (null when none was loaded).
    const GeneralFeatureSettingStyles* GetGeneralFeatureSettingStyles() const;
    const PointMarkerSettingStyles* GetPointMarkerSettingStyles() const;
    const TextSettingStyles* GetTextSettingStyles() const;
    const LeadSettingStyles* GetLeadSettingStyles() const;
    const BalloonSettingStyles* GetBalloonSettingStyles() const;
    const DimensionSettingStyles* GetDimensionSettingStyles() const;
    const HatchSettingStyles* GetHatchSettingStyles() const;

    // The same, chosen by the run-time class of the argument; 0 when no kind has it.
    int SetSetting(const FeatureSettingBase* setting);
    int GetSetting(FeatureSettingBase* setting) const;
    int SetSettingStyles(const FeatureSettingStylesBase* styles);

    /// The page of a kind (1 to 12), or null.
    CFeatureSettingPropertyPage* GetPage(int kind) const;
    /// The kind of one of the dialog's pages, 0 for any other.
    int GetPageKindOf(const CKV2PropertyPage* page) const;
    /// The kind of the shown page, 0 before one is shown.
    int GetShownKind() const { return GetPageKindOf(GetShownPage()); }
    /// The style copy that serves a page kind (kinds 5 to 10 share the dimension styles).
    const FeatureSettingStylesBase* GetSettingStyles(int kind) const;
    /// The name of a kind in the style label: "寸法" for 5 to 10; empty for none.
    static CString GetKindName(int kind);

    /// Gives the features the dialog's layer (the current layer for -1) and shows them in the
    /// preview at its size on white; nothing without the preview.
    void ShowPreview(Feature2dList* list) override;
    /// The page-changed message (see the class description of FeatureSettingPageOwner): with a
    /// style chosen, a typed change ends it at once and another change ends it when the page's
    /// values differ from the style's. 0.
    int OnPageChanged(int wParam) override;

    // The style row of the shown kind.
    /// Makes the name the kind's current style (SetCurrentSettingStyleName) and selects its
    /// item, none for an empty name.
    void SetCurrentStyleName(const CString& name);
    /// The combo's item was chosen: its style is loaded into the page (the six dimension pages
    /// for kinds 5 to 10, then SetAllTextsEdited) and becomes current.
    void OnStyleChosen(int index);
    /// "登録...": the shown page must let go; the name from the register-style dialog then
    /// stores the page's values, replacing a style of that name in any letter case, and becomes
    /// current.
    void OnRegisterStyle();
    /// "削除": asks, then removes the selected style and leaves none selected.
    void OnDeleteStyle();

    QLabel* GetStyleLabel() const { return m_styleLabel; }
    QComboBox* GetStyleCombo() const { return m_styleCombo; }
    QPushButton* GetRegisterButton() const { return m_registerButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }
    QFrame* GetStyleLine() const { return m_styleLine; }

    /// Inserts the pages in the tree, shows the first one and places the style row.
    BOOL OnInitDialog() override;
    /// After the page is placed: the style label and the list follow its kind.
    BOOL ShowPage(CKV2PropertyPage* page) override;
    /// Esc and キャンセル end with IDCANCEL.
    void reject() override;

private:
    enum : int { FamilyCount = 7 };

    CFeatureSettingPropertyPage* MakePage(int kind);
    int LoadSetting(int kind, const FeatureSettingBase& setting);
    int ReadSetting(int kind, FeatureSettingBase& setting) const;
    // A new setting of the kind's class filled from its page(s); null when it cannot be read.
    std::unique_ptr<FeatureSettingBase> ReadPageValues(int kind) const;
    void LoadStyles(int family, const FeatureSettingStylesBase* styles, const CRuntimeClass* styleClass);
    FeatureSettingStylesBase* StylesOf(int kind) const;
    void CreateStyleRow();
    void FillStyleCombo();
    void UpdateStyleButtons();

    Draw2dDocument* m_document;
    long m_layerId;
    int m_firstPage;
    int m_changeMode;
    std::array<std::unique_ptr<CFeatureSettingPropertyPage>, 13> m_pages; // by kind; 0 unused
    std::array<std::unique_ptr<FeatureSettingStylesBase>, FamilyCount> m_styles;

    // The collection whose names the combo lists, or null.
    const FeatureSettingStylesBase* m_comboStyles = nullptr;
    QLabel* m_styleLabel = nullptr;
    QComboBox* m_styleCombo = nullptr;
    QPushButton* m_registerButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QFrame* m_styleLine = nullptr;
};
