// The base of the pages of the feature setting dialog, with the sample builders of their
// previews.
#pragma once

#include "CKV2PropertyPage.h"
#include "FeatureTypes.h"

#include <functional>
#include <initializer_list>
#include <span>

class CDataExchange;
class ColorFeatureTable;
class CSpinButtonCtrl;
class Draw2dDocument;
class Feature2dList;
class FeatureSettingBase;
class FeatureSettingPageOwner;
class LayerFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class QComboBox;
class TextSetting;
class gp_Pnt2d;

/// A numeric edit (CNumericEdit) of a page with its up-down control, and whether the edit
/// takes negatives.
struct NumberEditRow {
    int edit;
    int spin;
    bool negative = false;
};

/// A page of the feature setting dialog: the point-marker, text, lead, balloon, dimension
/// (six pages), hatch and general pages derive from it. Pages are made only by the dialog, which
/// gives each the change-mode flag and the tables it needs before it loads a setting.
///
/// What the page base keeps: the page kind (set by each page's constructor), the change-mode
/// flag, the layer's colour, line-type and line-width numbers that the page's pickers show for
/// their by-layer entry (0x7FFF until set: nothing shown) and the colour, line-type and
/// line-width tables (not owned; null until set).
///
/// The protocol every page follows with this base:
/// 1. SetSetting(setting) copies the setting into the page's members; when the window exists it
///    exchanges them into the controls (UpdateData(FALSE)), repaints the colour picker and
///    rebuilds the preview (UpdatePreview).
/// 2. GetSetting(setting) writes the members into the setting and returns nonzero.
/// 3. OnInitDialog fills the controls from the members (in change mode after
///    SetThreeStateCheckBoxes) and rebuilds the preview.
/// 4. A choice (a combo selection accepted, a check box or radio button clicked) calls
///    OnChoiceChanged; a typed change (an edit's text changed) calls OnTypedValueChanged.
/// 5. Each up-down control is paired with its numeric edit by AttachSpinButton; owner-drawn
///    combo boxes take their item height from MeasureOwnerDrawItems.
/// 6. The default OnKillActive (the saving exchange) is the check before the page is left, a
///    style is registered or the dialog closes with OK.
///
/// Undefined values in change mode: a value on which the selected features differ shows as an
/// empty edit (DDX_DoubleRange with its undefined flag set to IsChangeMode()), a combo without
/// selection (index -1), a picker without selection (0x7FFF), an indeterminate check box (flag 2,
/// CSettingCheckBox) or an empty font name (DDX_CBStringOrEmpty, the name backslash and "n"),
/// and is given back undefined unless the user sets it.
///
/// The sample builders (static) add the features that illustrate a value to a list: copies go
/// into the list, the features made for it are deleted, and a feature that cannot be made is
/// left out, the rest staying. Colour number 4 marks the measures; lengths are in the sample's
/// own units, angles in degrees.
class CFeatureSettingPropertyPage : public CKV2PropertyPage {
    DECLARE_DYNCREATE(CFeatureSettingPropertyPage)
public:
    /// The page kinds of the dialog's tree.
    enum PageKind : int {
        PageNone = 0,
        PagePointMarker = 1,
        PageText = 2,
        PageLead = 3,
        PageBalloon = 4,
        PageDimension = 5,
        PageDimensionText = 6,
        PageDimensionAddText = 7,
        PageDimensionTolerance = 8,
        PageDimensionColorLine = 9,
        PageDimensionAuto = 10,
        PageHatch = 11,
        PageGeneral = 12,
    };
    /// The number that leaves a by-layer entry or a picker showing nothing.
    static constexpr short kNoNumber = 0x7FFF;

    CFeatureSettingPropertyPage();
    /// A page on the dialog template with a caption from the string table.
    CFeatureSettingPropertyPage(UINT templateId, UINT captionId);
    ~CFeatureSettingPropertyPage() override;
    /// The default loading exchange, with m_loading set.
    BOOL OnInitDialog() override;

    int GetPageKind() const { return m_pageKind; }
    /// Set by the dialog before it loads a setting.
    void SetChangeMode(int changeMode) { m_changeMode = changeMode; }
    int IsChangeMode() const { return m_changeMode; }

    /// Keeps the three tables; with layer id -1 (or no layer table) the by-layer colour and
    /// line-width numbers become 0x7FFF, otherwise they are the layer's. The by-layer line-type
    /// number keeps its value.
    void SetFeatureTables(const LayerFeatureTable* layers, long layerId, const ColorFeatureTable* colors,
        const LineTypeFeatureTable* lineTypes, const LineWidthFeatureTable* lineWidths);
    short GetLayerColorNo() const { return m_layerColorNo; }
    short GetLayerLineTypeNo() const { return m_layerLineTypeNo; }
    short GetLayerLineWidthNo() const { return m_layerLineWidthNo; }
    const ColorFeatureTable* GetColorTable() const { return m_colorTable; }
    const LineTypeFeatureTable* GetLineTypeTable() const { return m_lineTypeTable; }
    const LineWidthFeatureTable* GetLineWidthTable() const { return m_lineWidthTable; }

    /// The window the page reports to: the nearest ancestor of the page's window that is a
    /// FeatureSettingPageOwner; null while the page has no window or no such ancestor.
    FeatureSettingPageOwner* GetPageOwner() const;
    /// Hands the list to the owner's preview; nothing without an owner. The list stays the
    /// caller's.
    void ShowPreview(Feature2dList* list);
    /// The id of the focused control (GetFocusControlId), which the preview builders read.
    int GetFocusedControlId() const { return GetFocusControlId(); }
    /// The page-changed message: wParam 1 after a typed value changed, 0 after any other
    /// change. The owner's answer, 0 without an owner.
    int NotifyPageChanged(int wParam);

    // What the dialog asks of every page, whatever its class (CFeatureSettingTreeDialog).

    /// Loads the setting into the page (the page's own SetSetting) when it is of the page's
    /// setting class: nonzero; 0, changing nothing, otherwise. The base loads nothing.
    virtual int SetPageSetting(const FeatureSettingBase& setting);
    /// Writes the page's values into the setting (the page's own GetSetting) when it is of the
    /// page's class: nonzero; 0 otherwise. Each dimension page writes its part of one
    /// DimensionSetting. The base writes nothing.
    virtual int GetPageSetting(FeatureSettingBase& setting);
    /// Gives the page the document's tables for the layer whose numbers its by-layer entries
    /// show (-1: none). The base keeps the colour, line-type and line-width tables through
    /// SetFeatureTables; a page that needs others overrides it. A null document gives none.
    virtual void SetDocumentTables(const Draw2dDocument* document, long layerId);
    /// Called after a dimension style was loaded into the dimension pages: the added-text page
    /// takes its texts as defined values. Nothing on the other pages.
    virtual void SetAllTextsEdited();

    // The sample builders.

    /// A linear dimension whose dimension line has its middle at mid, the given length and
    /// angle: the measured points lie G = max(extension1, extension2) before the line, the
    /// extension lines are extension1 and extension2 long (shown only when longer than 0).
    /// Arrows of type 6 and size 0.12 × length, or, with an outside length above 0, outside
    /// arrows of size 0.22 × outsideLength; the lines extend the arrow size beyond the dimension
    /// line. A non-empty preText becomes the pre-added text with the value's vertical position
    /// textVerticalPos, the value text then 3 × the arrow size high.
    static void CreateLinearDimensionSample(Feature2dList& list, const gp_Pnt2d& mid, double length, double angle,
        double outsideLength, double extension1, double extension2, const CString& preText, int textVerticalPos);
    /// An angular dimension at the vertex from the leg through point, over the angle, its arc
    /// through point; arrows 0.08 R (R = |vertex point|) of the two types, extension lines
    /// extension long. With an extension that would reach the vertex both legs are drawn instead
    /// (lines R + arrow size long) and the dimension has no extension lines. With vertexDot a dot
    /// of size 0.1 R marks the vertex.
    static void CreateAngularDimensionSample(Feature2dList& list, const gp_Pnt2d& vertex, const gp_Pnt2d& point,
        double angle, ArrowType arrow1, ArrowType arrow2, double extension, int vertexDot);
    /// A straight lead from start, length long in the direction of the angle, with the arrow
    /// type, size and colour number, no text.
    static void CreateLeadSample(Feature2dList& list, ArrowType type, const gp_Pnt2d& start, double length,
        double angle, double arrowSize, short colorNo);
    /// A lead from the origin at 180° with the arrow type and colour number, and the measure of
    /// its arrow's size.
    static void CreateArrowSample(Feature2dList& list, ArrowType type, short colorNo);
    /// The sample text of the setting with the measure of what the focused control edits
    /// (sampleKind, the SampleKind values). The kinds that measure a value first change the
    /// setting to illustrative values: width ratio 1.3 for the width and 1 otherwise, slant 30°
    /// for the slant and 0 otherwise, half the text height as character or line spacing, no
    /// outline or mirroring. The text is "ABC" ("ＡＢＣ" when written vertically), its first
    /// character for the height, width and slant, two lines for the line spacing; a non-empty
    /// text replaces it. Without a kind the text stands at point, turned by the angle; with one
    /// its box lies on (0, 0)-(W, H), which the alignment sample frames in grey (colour 15)
    /// with a mark on the anchor. With whiteFrame a white frame 0.12 × the height outside the
    /// box widens the picture unseen. Returns the text's width, 0 when it cannot be measured;
    /// nothing is added when the setting is refused.
    static double CreateTextSample(Feature2dList& list, TextSetting& setting, const gp_Pnt2d& point, double angle,
        int sampleKind, const CString& text, int whiteFrame);
    /// What the text sample measures: the property the focused control edits.
    enum SampleKind : int {
        SampleNone = 0,
        SampleTextHeight = 1,
        SampleWidthRatio = 2,
        SampleSlant = 3,
        SampleAlignment = 4,
        SampleSpace = 5,
        SampleLineSpace = 6,
    };

protected:
    /// Rebuilds the page's preview (its samples, then ShowPreview); the base shows nothing.
    virtual void UpdatePreview();

    /// A choice was made: validates all controls into the members; when that succeeds, the
    /// preview is rebuilt and the page-changed message sent with wParam 0.
    void OnChoiceChanged();
    /// A choice whose answer is more than the preview: validates all controls into the members;
    /// when that succeeds, runs the reaction (nothing thrown out of it escapes) and sends the
    /// page-changed message with wParam 0.
    void OnChoiceChanged(const std::function<void()>& reaction);
    /// A value was typed: when the focused control's text reads as a number other than 0, all
    /// controls are validated (nothing more happens when that fails) and the preview rebuilt;
    /// then the page-changed message is sent with wParam 1. So a "0" or an emptied edit only
    /// reports the change.
    void OnTypedValueChanged();
    /// The id of the control that has the focus inside the page's window (the edit of an
    /// editable combo box counts as the combo), 0 for none.
    virtual int GetFocusControlId() const;
    /// The loading exchange (UpdateData(FALSE)) with m_loading set, so that the text changes it
    /// makes are not taken for typing; its answer.
    BOOL LoadControls();
    /// An edit's text changed: OnTypedValueChanged, unless the page is loading its controls.
    void OnEditChanged();
    /// Fills the font combo box (CFontComboBox) of the id with the families and gives its items
    /// the owner-drawn height; nothing when it is missing.
    void LoadFontList(int id);
    /// Exchanges the font name with the font combo box of the id. Saving: the selected name; in
    /// change mode an empty one becomes undefined. Loading: nothing selected for an undefined
    /// name in change mode; otherwise the family of the name ("@X", the vertical form, shows X),
    /// none when it is not listed (the name is kept and given back as it is).
    void ExchangeFontName(CDataExchange* pDX, int id, CString& name);
    /// Exchanges the colour number with the colour picker (CSelectColorComboBox) of the id;
    /// loading first gives it the colour table and the layer's colour for its by-layer entry.
    void ExchangeColorNo(CDataExchange* pDX, int id, short& colorNo);
    /// Exchanges the line-width number with the line-width picker (CSelectLineWidthComboBox) of
    /// the id; loading first gives it the line-width table (with its by-layer entry) and the
    /// layer's line width for that entry.
    void ExchangeLineWidthNo(CDataExchange* pDX, int id, short& widthNo);
    /// Runs the action whenever a control inside the window gains the focus, unless the page is
    /// loading its controls; nothing thrown out of it escapes.
    void WatchFocus(QWidget* window, std::function<void()> action);
    /// The preview follows the focused control: WatchFocus with UpdatePreview.
    void WatchFocusForPreview(QWidget* window);

    /// In change mode, turns the check boxes (CSettingCheckBox) of the ids into three-state
    /// boxes; nothing outside change mode. Called before the members are loaded.
    void SetThreeStateCheckBoxes(std::initializer_list<int> ids);
    /// Pairs the up-down control with its numeric edit (CNumericEdit): the edit becomes its buddy
    /// and each click steps it (CNumericEdit::StepValue, with the edit's step and sign rule).
    /// FALSE when either control is missing.
    BOOL AttachSpinButton(int spinId, int editId);
    /// Gives each row's edit its sign rule and pairs it with its up-down control.
    void AttachNumberEdits(std::span<const NumberEditRow> rows);
    /// Enables or disables the controls of the ids (missing ones are skipped).
    void EnableControls(std::initializer_list<int> ids, bool on);
    /// Schedules a repaint of the controls of the ids (the pickers, whose by-layer entries follow
    /// the layer); missing ones are skipped.
    void RepaintControls(std::initializer_list<int> ids);
    /// The item height of the page's owner-drawn combo boxes: 5/4 of the absolute height of the
    /// page's font, 0 when the font gives none.
    int GetOwnerDrawItemHeight() const;
    /// Gives every item of the owner-drawn combo box, present or added later, that height as its
    /// size hint (nothing when it is 0).
    void MeasureOwnerDrawItems(QComboBox* combo) const;
    /// An arrow type combo box (CArrowTypeComboBox) of the owner-drawn item height; chosen runs
    /// when the user accepts an arrow type.
    QWidget* MakeArrowTypeCombo(QWidget* window, std::function<void()> chosen) const;

    int m_pageKind = PageNone;
    int m_changeMode = 0;
    short m_layerColorNo = kNoNumber;
    short m_layerLineTypeNo = kNoNumber;
    short m_layerLineWidthNo = kNoNumber;
    const ColorFeatureTable* m_colorTable = nullptr;
    const LineTypeFeatureTable* m_lineTypeTable = nullptr;
    const LineWidthFeatureTable* m_lineWidthTable = nullptr;
    // Set while the members are put into the controls, whose text changes are no typing.
    bool m_loading = false;

private:
    // UpdatePreview, with nothing thrown out of it.
    void RebuildPreview();
};
