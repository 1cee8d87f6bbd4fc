/*
 * Drives a tree dialog in which each page edits one kind of drawing setting, with a row below the
 * pages for named styles. A caller first hands in settings, which create the pages, and style
 * collections, which are copied into m_styles; OnInitDialog then builds the tree from the pages
 * that exist. Showing a page points the style row at that page's family. Choosing a style writes
 * its values into the pages, registering one reads them back out, and editing a page can drop the
 * current style name. Afterwards the caller fetches settings and collections through the getters.
 */
#include "CFeatureSettingTreeDialog.h"

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "CDragTreeCtrl.h"
#include "CFeatureSettingPropertyPage.h"
#include "CRegisterStyleDialog.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureSettingPageFactory.h"
#include "GdiplusImage.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "ProgramBitmaps.h"
#include "StyleNameList.h"
#include "TextSetting.h"
#include "TextSettingStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

using Page = CFeatureSettingPropertyPage;

// The style families, in the order the callers write them back.
enum Family : int {
    // The values from 0 up index m_styles, so a new family needs a slot there. FamilyNone is -1
    // and must be filtered out before any indexing, as StylesOf does.
    FamilyGeneral = 0,
    FamilyPointMarker,
    FamilyText,
    FamilyLead,
    FamilyBalloon,
    FamilyDimension,
    FamilyHatch,
    FamilyNone = -1,
};

// Maps a page kind to its style family. The dimension pages are matched by range, so their kinds
// must stay contiguous from PageDimension to PageDimensionAuto, with no other kind in between.
// Kind 0, the result of GetPageKindOf for an unknown page, ends up as FamilyNone.
Family FamilyOf(int kind)
{
    switch (kind) {
    case Page::PageGeneral:
        return FamilyGeneral;
    case Page::PagePointMarker:
        return FamilyPointMarker;
    case Page::PageText:
        return FamilyText;
    case Page::PageLead:
        return FamilyLead;
    case Page::PageBalloon:
        return FamilyBalloon;
    case Page::PageHatch:
        return FamilyHatch;
    default:
        return kind >= Page::PageDimension && kind <= Page::PageDimensionAuto ? FamilyDimension : FamilyNone;
    }
}

// Gives the class that ReadPageValues instantiates for a kind. The dimension pages all give
// DimensionSetting, because each holds only a part of that one setting. Null means the kind has no
// family.
const CRuntimeClass* SettingClassOf(int kind)
{
    switch (FamilyOf(kind)) {
    case FamilyGeneral:
        return RUNTIME_CLASS(GeneralFeatureSetting);
    case FamilyPointMarker:
        return RUNTIME_CLASS(PointMarkerSetting);
    case FamilyText:
        return RUNTIME_CLASS(TextSetting);
    case FamilyLead:
        return RUNTIME_CLASS(LeadSetting);
    case FamilyBalloon:
        return RUNTIME_CLASS(BalloonSetting);
    case FamilyDimension:
        return RUNTIME_CLASS(DimensionSetting);
    case FamilyHatch:
        return RUNTIME_CLASS(HatchSetting);
    default:
        return nullptr;
    }
}

bool IsDimensionKind(int kind)
{
    return FamilyOf(kind) == FamilyDimension;
}

// The dimension pages in the order their parts are read into one setting.
constexpr int kDimensionReadOrder[] = {
    Page::PageDimension,
    Page::PageDimensionText,
    Page::PageDimensionTolerance,
    Page::PageDimensionAddText,
    Page::PageDimensionColorLine,
    Page::PageDimensionAuto,
};

// The tree: caption and image of each kind in the order of insertion; the dimension sub-pages
// (kinds 6 to 10) go under "寸法".
struct TreeRow {
    int kind;
    const char* caption;
    // Cell number in the tree bitmap, counted from the left: OnInitDialog multiplies it by the
    // cell size to find the icon.
    int image;
};
// The "寸法" row must come before its sub-pages: OnInitDialog takes their parent from the item
// already inserted, and a sub-page met earlier would land at the root.
constexpr TreeRow kTreeRows[] = {
    {Page::PageGeneral, "一般図形", 1},
    {Page::PagePointMarker, "点", 2},
    {Page::PageText, "文字", 3},
    {Page::PageLead, "引き出し線", 4},
    {Page::PageBalloon, "バルーン", 5},
    {Page::PageDimension, "寸法", 6},
    {Page::PageDimensionText, "寸法値", 0},
    {Page::PageDimensionAddText, "付加文字列", 0},
    {Page::PageDimensionTolerance, "許容差", 0},
    {Page::PageDimensionColorLine, "色 / 線幅", 0},
    {Page::PageDimensionAuto, "自動", 0},
    {Page::PageHatch, "ハッチング", 7},
};

constexpr COLORREF kWhite = 0x00FFFFFF;
// Least width of the drop-down list in pixels, so names stay readable when the combo box itself is
// as narrow as 120.
constexpr int kDroppedWidth = 250;
// How far the label and list move right in change mode. It equals the width kept for the two
// buttons, which are hidden then, so the list ends flush with the page area.
constexpr int kChangeModeShift = 142;
// The label's 145 pixels, a list of 120 and the buttons' 142.
constexpr int kMinPageAreaWidth = 145 + 120 + kChangeModeShift;

// The cast is unchecked. It holds because the typed setters pass LoadStyles a family together with
// its matching class, so a slot contains that class or nothing. An empty slot gives null.
template <class Styles>
const Styles* As(const std::unique_ptr<FeatureSettingStylesBase>& styles)
{
    return static_cast<const Styles*>(styles.get());
}

} // namespace

CFeatureSettingTreeDialog::CFeatureSettingTreeDialog(Draw2dDocument* document, long layerId, int firstPage,
    int changeMode, QWidget* parent)
    : CTreeDialog(parent, TRUE)
    , m_document(document)
    , m_layerId(layerId)
    , m_firstPage(firstPage)
    , m_changeMode(changeMode)
{
    // A layer of -1 is replaced by the document's current layer only outside change mode. In
    // change mode -1 is kept and reaches the pages as it is; ShowPreview resolves it separately.
    if (m_layerId == -1 && !m_changeMode && m_document != nullptr)
        m_layerId = m_document->GetCurrentLayerID();
    SetExtraHeight(kStyleRowHeight);
}

CFeatureSettingTreeDialog::~CFeatureSettingTreeDialog() = default;

// ---- pages ----

CFeatureSettingPropertyPage* CFeatureSettingTreeDialog::GetPage(int kind) const
{
    // Kinds run from 1 to PageGeneral, the highest. Null stands both for a kind out of range and
    // for a page that was never loaded, and callers treat the two alike.
    return kind >= 1 && kind <= Page::PageGeneral ? m_pages[static_cast<size_t>(kind)].get() : nullptr;
}

// Finds the kind by comparing pointers with the pages held here. 0 means null or a foreign page;
// it leads to no styles in StylesOf and an empty name in GetKindName.
int CFeatureSettingTreeDialog::GetPageKindOf(const CKV2PropertyPage* page) const
{
    if (page == nullptr)
        return 0;
    for (int kind = 1; kind <= Page::PageGeneral; ++kind) {
        if (m_pages[static_cast<size_t>(kind)].get() == page)
            return kind;
    }
    return 0;
}

// Creates the page on first use and returns the same one afterwards, so loading a setting again
// refreshes the existing page and pointers to it stay valid. Unlike GetPage, it does not check the
// range: the kind must be a valid one.
CFeatureSettingPropertyPage* CFeatureSettingTreeDialog::MakePage(int kind)
{
    auto& slot = m_pages[static_cast<size_t>(kind)];
    if (!slot)
        slot.reset(FeatureSettingPageFactory::CreatePage(kind));
    return slot.get();
}

// This is what brings a page into being, so settings have to be loaded before OnInitDialog for
// their pages to appear in the tree.
int CFeatureSettingTreeDialog::LoadSetting(int kind, const FeatureSettingBase& setting)
{
    CFeatureSettingPropertyPage* page = MakePage(kind);
    if (page == nullptr)
        return 0;
    // The mode and the document tables go in before the values, so SetPageSetting already runs
    // with both in place.
    page->SetChangeMode(m_changeMode);
    page->SetDocumentTables(m_document, m_layerId);
    return page->SetPageSetting(setting) ? 1 : 0;
}

// Returns 0 both when the page was never created and when the page itself refuses to deliver its
// values.
int CFeatureSettingTreeDialog::ReadSetting(int kind, FeatureSettingBase& setting) const
{
    CFeatureSettingPropertyPage* page = GetPage(kind);
    return page != nullptr && page->GetPageSetting(setting) ? 1 : 0;
}

int CFeatureSettingTreeDialog::SetGeneralFeatureSetting(const GeneralFeatureSetting& setting)
{
    return LoadSetting(Page::PageGeneral, setting);
}

int CFeatureSettingTreeDialog::SetPointMarkerSetting(const PointMarkerSetting& setting)
{
    return LoadSetting(Page::PagePointMarker, setting);
}

int CFeatureSettingTreeDialog::SetTextSetting(const TextSetting& setting)
{
    return LoadSetting(Page::PageText, setting);
}

int CFeatureSettingTreeDialog::SetLeadSetting(const LeadSetting& setting)
{
    return LoadSetting(Page::PageLead, setting);
}

int CFeatureSettingTreeDialog::SetBalloonSetting(const BalloonSetting& setting)
{
    return LoadSetting(Page::PageBalloon, setting);
}

int CFeatureSettingTreeDialog::SetDimensionSetting(const DimensionSetting& setting)
{
    // The &= does not short-circuit: every dimension page receives the setting even after one has
    // failed. The result is 1 only if all succeed, for example 1 & 1 & 0 gives 0.
    int loaded = 1;
    for (int kind = Page::PageDimension; kind <= Page::PageDimensionAuto; ++kind)
        loaded &= LoadSetting(kind, setting);
    return loaded;
}

int CFeatureSettingTreeDialog::SetHatchSetting(const HatchSetting& setting)
{
    return LoadSetting(Page::PageHatch, setting);
}

int CFeatureSettingTreeDialog::GetGeneralFeatureSetting(GeneralFeatureSetting& setting) const
{
    return ReadSetting(Page::PageGeneral, setting);
}

int CFeatureSettingTreeDialog::GetPointMarkerSetting(PointMarkerSetting& setting) const
{
    return ReadSetting(Page::PagePointMarker, setting);
}

int CFeatureSettingTreeDialog::GetTextSetting(TextSetting& setting) const
{
    return ReadSetting(Page::PageText, setting);
}

int CFeatureSettingTreeDialog::GetLeadSetting(LeadSetting& setting) const
{
    return ReadSetting(Page::PageLead, setting);
}

int CFeatureSettingTreeDialog::GetBalloonSetting(BalloonSetting& setting) const
{
    return ReadSetting(Page::PageBalloon, setting);
}

int CFeatureSettingTreeDialog::GetDimensionSetting(DimensionSetting& setting) const
{
    // Each page adds its part to the same object. Reading stops at the first failure, so on a
    // result of 0 the setting may already be partly overwritten.
    for (const int kind : kDimensionReadOrder) {
        if (!ReadSetting(kind, setting))
            return 0;
    }
    return 1;
}

int CFeatureSettingTreeDialog::GetHatchSetting(HatchSetting& setting) const
{
    return ReadSetting(Page::PageHatch, setting);
}

// Collects the current values of a kind in a new setting object owned by the caller. For any
// dimension kind it gathers all the dimension pages, so the result can be stored or compared as a
// whole style. Null means no family, a failed creation, or a page that is absent or refuses.
std::unique_ptr<FeatureSettingBase> CFeatureSettingTreeDialog::ReadPageValues(int kind) const
{
    const CRuntimeClass* settingClass = SettingClassOf(kind);
    if (settingClass == nullptr)
        return nullptr;
    // Ownership starts with the CObject pointer and passes to values only once the cast has
    // succeeded. If the cast fails, made still destroys the object.
    std::unique_ptr<CObject> made(settingClass->CreateObject());
    auto* setting = dynamic_cast<FeatureSettingBase*>(made.get());
    if (setting == nullptr)
        return nullptr;
    made.release();
    std::unique_ptr<FeatureSettingBase> values(setting);
    const int read = IsDimensionKind(kind) ? GetDimensionSetting(static_cast<DimensionSetting&>(*values))
                                           : ReadSetting(kind, *values);
    return read ? std::move(values) : nullptr;
}

// ---- generic forms ----

int CFeatureSettingTreeDialog::SetSetting(const FeatureSettingBase* setting)
{
    // The setting's runtime class picks the page. IsKindOf also accepts derived classes and the
    // first match wins, so a class derived from another one listed here would have to be tested
    // before its base. Null or an unknown class gives 0.
    if (setting == nullptr)
        return 0;
    if (setting->IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return SetGeneralFeatureSetting(static_cast<const GeneralFeatureSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(PointMarkerSetting)))
        return SetPointMarkerSetting(static_cast<const PointMarkerSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(TextSetting)))
        return SetTextSetting(static_cast<const TextSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(LeadSetting)))
        return SetLeadSetting(static_cast<const LeadSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(BalloonSetting)))
        return SetBalloonSetting(static_cast<const BalloonSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(DimensionSetting)))
        return SetDimensionSetting(static_cast<const DimensionSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(HatchSetting)))
        return SetHatchSetting(static_cast<const HatchSetting&>(*setting));
    return 0;
}

// The counterpart of SetSetting: the caller passes an object of the class it wants, and that class
// decides which pages are read into it.
int CFeatureSettingTreeDialog::GetSetting(FeatureSettingBase* setting) const
{
    if (setting == nullptr)
        return 0;
    if (setting->IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return GetGeneralFeatureSetting(static_cast<GeneralFeatureSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(PointMarkerSetting)))
        return GetPointMarkerSetting(static_cast<PointMarkerSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(TextSetting)))
        return GetTextSetting(static_cast<TextSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(LeadSetting)))
        return GetLeadSetting(static_cast<LeadSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(BalloonSetting)))
        return GetBalloonSetting(static_cast<BalloonSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(DimensionSetting)))
        return GetDimensionSetting(static_cast<DimensionSetting&>(*setting));
    if (setting->IsKindOf(RUNTIME_CLASS(HatchSetting)))
        return GetHatchSetting(static_cast<HatchSetting&>(*setting));
    return 0;
}

int CFeatureSettingTreeDialog::SetSettingStyles(const FeatureSettingStylesBase* styles)
{
    if (styles == nullptr)
        return 0;
    if (styles->IsKindOf(RUNTIME_CLASS(GeneralFeatureSettingStyles)))
        SetGeneralFeatureSettingStyles(static_cast<const GeneralFeatureSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(PointMarkerSettingStyles)))
        SetPointMarkerSettingStyles(static_cast<const PointMarkerSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(TextSettingStyles)))
        SetTextSettingStyles(static_cast<const TextSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(LeadSettingStyles)))
        SetLeadSettingStyles(static_cast<const LeadSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(BalloonSettingStyles)))
        SetBalloonSettingStyles(static_cast<const BalloonSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(DimensionSettingStyles)))
        SetDimensionSettingStyles(static_cast<const DimensionSettingStyles*>(styles));
    else if (styles->IsKindOf(RUNTIME_CLASS(HatchSettingStyles)))
        SetHatchSettingStyles(static_cast<const HatchSettingStyles*>(styles));
    else
        return 0;
    // Says only that the class was recognised. The typed setters return nothing, so a copy that
    // could not be made is not reported here.
    return 1;
}

// ---- style collections ----

void CFeatureSettingTreeDialog::LoadStyles(int family, const FeatureSettingStylesBase* styles,
    const CRuntimeClass* styleClass)
{
    auto& slot = m_styles[static_cast<size_t>(family)];
    // m_comboStyles records whose names the list holds, and it is compared by address. It has to
    // be cleared before the old collection is freed: a new one could get the same address, and
    // FillStyleCombo would then keep the outdated names.
    if (m_comboStyles == slot.get())
        m_comboStyles = nullptr;
    slot.reset();
    // Passing null is the way to leave a family without styles; the slot stays empty and StylesOf
    // returns null for it.
    if (styles == nullptr)
        return;
    std::unique_ptr<CObject> made(styleClass->CreateObject());
    auto* copy = dynamic_cast<FeatureSettingStylesBase*>(made.get());
    if (copy == nullptr)
        return;
    made.release();
    slot.reset(copy);
    // The dialog works on its own collection object. Registering and deleting act on this one, and
    // the caller picks up the result through the typed getters.
    copy->Copy(styles);
    // In change mode no style counts as current at the start, so the list opens with nothing
    // selected.
    if (m_changeMode)
        copy->SetCurrentSettingStyleName(CString());
}

void CFeatureSettingTreeDialog::SetGeneralFeatureSettingStyles(const GeneralFeatureSettingStyles* styles)
{
    LoadStyles(FamilyGeneral, styles, RUNTIME_CLASS(GeneralFeatureSettingStyles));
}

void CFeatureSettingTreeDialog::SetPointMarkerSettingStyles(const PointMarkerSettingStyles* styles)
{
    LoadStyles(FamilyPointMarker, styles, RUNTIME_CLASS(PointMarkerSettingStyles));
}

void CFeatureSettingTreeDialog::SetTextSettingStyles(const TextSettingStyles* styles)
{
    LoadStyles(FamilyText, styles, RUNTIME_CLASS(TextSettingStyles));
}

void CFeatureSettingTreeDialog::SetLeadSettingStyles(const LeadSettingStyles* styles)
{
    LoadStyles(FamilyLead, styles, RUNTIME_CLASS(LeadSettingStyles));
}

void CFeatureSettingTreeDialog::SetBalloonSettingStyles(const BalloonSettingStyles* styles)
{
    LoadStyles(FamilyBalloon, styles, RUNTIME_CLASS(BalloonSettingStyles));
}

void CFeatureSettingTreeDialog::SetDimensionSettingStyles(const DimensionSettingStyles* styles)
{
    LoadStyles(FamilyDimension, styles, RUNTIME_CLASS(DimensionSettingStyles));
}

void CFeatureSettingTreeDialog::SetHatchSettingStyles(const HatchSettingStyles* styles)
{
    LoadStyles(FamilyHatch, styles, RUNTIME_CLASS(HatchSettingStyles));
}

// Like the other typed getters, returns a pointer still owned by the dialog. It is null if no
// collection was loaded, and it ends with the dialog or with the next load of that family.
const GeneralFeatureSettingStyles* CFeatureSettingTreeDialog::GetGeneralFeatureSettingStyles() const
{
    return As<GeneralFeatureSettingStyles>(m_styles[FamilyGeneral]);
}

const PointMarkerSettingStyles* CFeatureSettingTreeDialog::GetPointMarkerSettingStyles() const
{
    return As<PointMarkerSettingStyles>(m_styles[FamilyPointMarker]);
}

const TextSettingStyles* CFeatureSettingTreeDialog::GetTextSettingStyles() const
{
    return As<TextSettingStyles>(m_styles[FamilyText]);
}

const LeadSettingStyles* CFeatureSettingTreeDialog::GetLeadSettingStyles() const
{
    return As<LeadSettingStyles>(m_styles[FamilyLead]);
}

const BalloonSettingStyles* CFeatureSettingTreeDialog::GetBalloonSettingStyles() const
{
    return As<BalloonSettingStyles>(m_styles[FamilyBalloon]);
}

const DimensionSettingStyles* CFeatureSettingTreeDialog::GetDimensionSettingStyles() const
{
    return As<DimensionSettingStyles>(m_styles[FamilyDimension]);
}

const HatchSettingStyles* CFeatureSettingTreeDialog::GetHatchSettingStyles() const
{
    return As<HatchSettingStyles>(m_styles[FamilyHatch]);
}

// Gives modifiable access to the collection behind a page, though the method is const. All
// dimension kinds lead to the same object, which is why FillStyleCombo can tell by the pointer
// whether a refill is needed.
FeatureSettingStylesBase* CFeatureSettingTreeDialog::StylesOf(int kind) const
{
    const Family family = FamilyOf(kind);
    return family == FamilyNone ? nullptr : m_styles[static_cast<size_t>(family)].get();
}

const FeatureSettingStylesBase* CFeatureSettingTreeDialog::GetSettingStyles(int kind) const
{
    return StylesOf(kind);
}

CString CFeatureSettingTreeDialog::GetKindName(int kind)
{
    // Tested before the table, because the sub-pages have captions of their own there. A style
    // covers all dimension pages, so the tolerance page must yield "寸法" and not "許容差".
    if (IsDimensionKind(kind))
        return CStringFromUtf8("寸法");
    for (const TreeRow& row : kTreeRows) {
        if (row.kind == kind)
            return CStringFromUtf8(row.caption);
    }
    return CString();
}

// ---- the window ----

BOOL CFeatureSettingTreeDialog::OnInitDialog()
{
    // The label doubles as the mark that the window is already built. Without this test a second
    // call would insert the pages and create the style row twice.
    if (m_styleLabel != nullptr)
        return TRUE;
    if (!CTreeDialog::OnInitDialog())
        return FALSE;
    CDragTreeCtrl* tree = GetPageTree();
    tree->SetLinesAtRoot(false);
    tree->setIconSize(QSize(kProgramBitmapCell, kProgramBitmapCell));

    const QPixmap images = LoadProgramBitmap(IDB_FEATURE_SETTING_TREE);
    QTreeWidgetItem* dimensionItem = nullptr;
    CFeatureSettingPropertyPage* first = nullptr;
    for (const TreeRow& row : kTreeRows) {
        // Only kinds whose setting was loaded have a page; the others are left out of the tree.
        CFeatureSettingPropertyPage* page = GetPage(row.kind);
        if (page == nullptr)
            continue;
        const bool child = row.kind > Page::PageDimension && row.kind <= Page::PageDimensionAuto;
        // If the main dimension page is absent, its sub-pages go to the root instead of being
        // lost.
        QTreeWidgetItem* parent = child && dimensionItem != nullptr ? dimensionItem : TVI_ROOT;
        QTreeWidgetItem* item
            = InsertPage(page, QString::fromUtf8(row.caption), row.image, row.image, parent, TVI_LAST, TRUE);
        // The icons lie side by side in one bitmap: image 3 is cut out starting at three cell
        // widths from the left.
        item->setIcon(0, QIcon(images.copy(row.image * kProgramBitmapCell, 0, kProgramBitmapCell, kProgramBitmapCell)));
        if (row.kind == Page::PageDimension)
            dimensionItem = item;
        // The first page inserted serves as the fallback. A later row replaces it only if its kind
        // is the requested m_firstPage.
        if (first == nullptr || row.kind == m_firstPage)
            first = page;
    }
    if (dimensionItem != nullptr)
        dimensionItem->setExpanded(true);
    // The style row needs room for its label, a usable list and its buttons.
    QRect area = GetPageAreaRect();
    if (area.width() < kMinPageAreaWidth) {
        // The minimum is 145 + 120 + 142 = 407 pixels. The area has to be widened before
        // LayoutDialog and CreateStyleRow, since the row takes its positions from the area's
        // rectangle.
        area.setWidth(kMinPageAreaWidth);
        GetPageArea()->setGeometry(area);
    }
    LayoutDialog();
    CreateStyleRow();
    setWindowTitle(QString::fromUtf8(m_changeMode ? "図形変更" : "図形設定"));
    // Selection comes last because ShowPage leaves the style row alone while it does not exist;
    // selecting earlier would leave the label and list unfilled.
    if (first != nullptr)
        SelectPage(first);
    return TRUE;
}

// Builds the label, list, buttons and separator at fixed offsets from the page area, so the area
// must have its final geometry by now. All widgets are children of the dialog, which deletes them.
void CFeatureSettingTreeDialog::CreateStyleRow()
{
    const QRect area = GetPageAreaRect();
    const int l = area.x();
    const int r = area.x() + area.width();
    const int b = area.y() + area.height();
    const int shift = m_changeMode ? kChangeModeShift : 0;

    m_styleLabel = new QLabel(this);
    m_styleLabel->setObjectName(QString::number(IdStyleLabel));
    m_styleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_styleLabel->setGeometry(l + shift, b + 10, 140, 20);

    m_styleCombo = new QComboBox(this);
    m_styleCombo->setObjectName(QString::number(IdStyleCombo));
    m_styleCombo->setEditable(false);
    m_styleCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With an area from 0 to 407 the list starts at 145 and is (407 - 142) - 145 = 120 wide,
    // leaving the rest to the buttons. In change mode it keeps that width but starts at 287,
    // ending exactly at 407.
    m_styleCombo->setGeometry(l + 145 + shift, b + 7, (r - 142) - (l + 145), 23);
    m_styleCombo->view()->setMinimumWidth(kDroppedWidth);
    m_styleCombo->setCurrentIndex(-1);
    m_styleLabel->setBuddy(m_styleCombo);
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls
    // elsewhere in this class do not raise it, so selecting a name in code never loads a style
    // into the pages.
    connect(m_styleCombo, qOverload<int>(&QComboBox::activated), this, &CFeatureSettingTreeDialog::OnStyleChosen);

    m_registerButton = new QPushButton(QString::fromUtf8("登録..."), this);
    m_registerButton->setObjectName(QString::number(IdRegisterStyle));
    m_registerButton->setGeometry(r - 135, b + 7, 68, 23);
    // Buttons in a QDialog are auto-default unless told otherwise; turning it off here and for the
    // delete button keeps Enter from registering or deleting a style.
    m_registerButton->setAutoDefault(false);
    connect(m_registerButton, &QPushButton::clicked, this, &CFeatureSettingTreeDialog::OnRegisterStyle);

    m_deleteButton = new QPushButton(QString::fromUtf8("削除"), this);
    m_deleteButton->setObjectName(QString::number(IdDeleteStyle));
    m_deleteButton->setGeometry(r - 60, b + 7, 60, 23);
    m_deleteButton->setAutoDefault(false);
    connect(m_deleteButton, &QPushButton::clicked, this, &CFeatureSettingTreeDialog::OnDeleteStyle);

    // Made after the dialog was shown: shown explicitly.
    m_styleLabel->show();
    m_styleCombo->show();
    // In change mode the buttons are hidden but still created, so the tab order and
    // UpdateStyleButtons need no special case.
    m_registerButton->setVisible(!m_changeMode);
    m_deleteButton->setVisible(!m_changeMode);

    m_styleLine = new QFrame(this);
    m_styleLine->setObjectName(QString::number(IdStyleLine));
    m_styleLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    m_styleLine->setGeometry(l - 3, b, (r + 4) - (l - 3), 2);
    m_styleLine->show();

    // The row follows the page area (and so the page's controls) in the tab order.
    QWidget::setTabOrder(GetPageArea(), m_styleCombo);
    QWidget::setTabOrder(m_styleCombo, m_registerButton);
    QWidget::setTabOrder(m_registerButton, m_deleteButton);
    UpdateStyleButtons();
}

BOOL CFeatureSettingTreeDialog::ShowPage(CKV2PropertyPage* page)
{
    // The base switches the page first, because FillStyleCombo works from the shown kind and not
    // from the argument.
    if (!CTreeDialog::ShowPage(page))
        return FALSE;
    // Pages may be shown while the window is still being built; there is no row to update yet.
    if (m_styleLabel == nullptr)
        return TRUE;
    const int kind = GetPageKindOf(page);
    // The &Z makes Alt+Z move the focus to the list, which is the label's buddy.
    m_styleLabel->setText(ToQString(GetKindName(kind)) + QString::fromUtf8("のスタイル(&Z):"));
    FillStyleCombo();
    UpdateStyleButtons();
    return TRUE;
}

void CFeatureSettingTreeDialog::FillStyleCombo()
{
    const FeatureSettingStylesBase* styles = StylesOf(GetShownKind());
    if (styles == nullptr)
        return;
    // The list changes only through this dialog, which keeps it in step: the dimension pages
    // share one list, so moving among them refills nothing.
    if (styles != m_comboStyles) {
        CStringArray names;
        styles->GetSettingStyleNameArray(names);
        StyleNameList::Fill(m_styleCombo, names);
        m_comboStyles = styles;
    }
    // The selection is set even when the names were not refilled, as the collection's current name
    // may have changed since. An empty name is mapped to -1 without a search.
    const CString current = styles->GetCurrentSettingStyleName();
    m_styleCombo->setCurrentIndex(current.IsEmpty() ? -1 : StyleNameList::Find(m_styleCombo, current));
    UpdateStyleButtons();
}

void CFeatureSettingTreeDialog::UpdateStyleButtons()
{
    // The list and both buttons are created in one run of CreateStyleRow, so testing this one
    // button is enough to know whether the row exists.
    if (m_registerButton == nullptr)
        return;
    m_registerButton->setEnabled(!m_changeMode);
    // Deleting needs a selected style, and in change mode the collection may not be altered from
    // the row at all.
    m_deleteButton->setEnabled(!m_changeMode && m_styleCombo->currentIndex() >= 0);
}

void CFeatureSettingTreeDialog::reject()
{
    // QDialog would end with Rejected, which is 0. Callers compare with the Windows codes, so
    // Escape has to yield IDCANCEL.
    done(IDCANCEL);
}

// ---- the style row ----

void CFeatureSettingTreeDialog::SetCurrentStyleName(const CString& name)
{
    // Keeps the collection's current name and the list's selection in step. An empty name means
    // that the pages match no style. Before the row exists, only the collection is updated.
    if (FeatureSettingStylesBase* styles = StylesOf(GetShownKind()))
        styles->SetCurrentSettingStyleName(name);
    if (m_styleCombo == nullptr)
        return;
    m_styleCombo->setCurrentIndex(name.IsEmpty() ? -1 : StyleNameList::Find(m_styleCombo, name));
    UpdateStyleButtons();
}

void CFeatureSettingTreeDialog::OnStyleChosen(int index)
{
    const int kind = GetShownKind();
    const FeatureSettingStylesBase* styles = StylesOf(kind);
    if (styles == nullptr || m_styleCombo == nullptr)
        return;
    const CString name = StyleNameList::NameAt(m_styleCombo, index);
    const FeatureSettingBase* style = styles->GetSettingStyle(name);
    if (style == nullptr)
        return;
    // A dimension style holds the values of all dimension pages, so it goes to each page that
    // exists and not just to the shown one.
    if (IsDimensionKind(kind)) {
        for (int dimension = Page::PageDimension; dimension <= Page::PageDimensionAuto; ++dimension) {
            if (CFeatureSettingPropertyPage* page = GetPage(dimension))
                page->SetPageSetting(*style);
        }
        // Done after the loop, when the page already holds the style's texts.
        if (CFeatureSettingPropertyPage* addText = GetPage(Page::PageDimensionAddText))
            addText->SetAllTextsEdited();
    } else if (CFeatureSettingPropertyPage* page = GetPage(kind)) {
        page->SetPageSetting(*style);
    }
    // Set last: if loading the values reports changes to OnPageChanged, which can clear the
    // current name, the chosen name still stands in the end.
    SetCurrentStyleName(name);
}

void CFeatureSettingTreeDialog::OnRegisterStyle()
{
    CKV2PropertyPage* shown = GetShownPage();
    // The shown page can refuse to be left, as with invalid input; nothing is registered then.
    if (shown == nullptr || !shown->OnKillActive())
        return;
    const int kind = GetShownKind();
    FeatureSettingStylesBase* styles = StylesOf(kind);
    if (styles == nullptr)
        return;
    CRegisterStyleDialog dialog(this);
    // The names go straight into the dialog's own array, and the current style is offered as the
    // name, so confirming it unchanged overwrites that style.
    styles->GetSettingStyleNameArray(dialog.GetStyleNames());
    dialog.SetName(styles->GetCurrentSettingStyleName());
    if (DialogService::Current().DoModal(&dialog) != IDOK)
        return;
    const CString name = dialog.GetName();
    if (name.IsEmpty())
        return;
    const std::unique_ptr<FeatureSettingBase> values = ReadPageValues(kind);
    // The list is touched only after the collection has accepted the style, so a failure leaves
    // both as they were.
    if (values == nullptr || !styles->SetSettingStyle(name, values.get(), 1))
        return;
    // Registering under an existing name replaces that style. Its old entry is removed first,
    // otherwise the name would appear twice in the list.
    const int old = StyleNameList::Find(m_styleCombo, name);
    if (old >= 0)
        m_styleCombo->removeItem(old);
    StyleNameList::Insert(m_styleCombo, name);
    SetCurrentStyleName(name);
}

void CFeatureSettingTreeDialog::OnDeleteStyle()
{
    const int index = m_styleCombo != nullptr ? m_styleCombo->currentIndex() : -1;
    if (index < 0)
        return;
    const CString name = StyleNameList::NameAt(m_styleCombo, index);
    const QString question = QString::fromUtf8("スタイル %1 を削除します。よろしいですか?").arg(ToQString(name));
    // MB_DEFBUTTON2 puts the default on No, so a hasty Enter does not delete the style.
    const int answer = DialogService::Current().MessageBox(this, question, QApplication::applicationDisplayName(),
        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDNO)
        return;
    if (FeatureSettingStylesBase* styles = StylesOf(GetShownKind()))
        styles->RemoveSettingStyle(name);
    // Clears the name in the collection as well, so it does not go on naming a removed style. The
    // index was taken beforehand and still points at the right entry, since only the selection
    // changes here.
    SetCurrentStyleName(CString());
    m_styleCombo->removeItem(index);
    m_styleCombo->setCurrentIndex(-1);
    UpdateStyleButtons();
}

// Decides whether the selected style still describes the pages. A nonzero wParam drops the name at
// once; with 0 the values are compared, so an edit that leaves them equal to the style keeps it.
int CFeatureSettingTreeDialog::OnPageChanged(int wParam)
{
    if (m_styleCombo == nullptr || m_styleCombo->currentIndex() < 0)
        return 0;
    if (wParam) {
        SetCurrentStyleName(CString());
        return 0;
    }
    const int kind = GetShownKind();
    // If the values cannot be read, for instance while an entry is incomplete, the selection is
    // left alone because nothing can be compared.
    const std::unique_ptr<FeatureSettingBase> values = ReadPageValues(kind);
    if (values == nullptr)
        return 0;
    const FeatureSettingStylesBase* styles = StylesOf(kind);
    const FeatureSettingBase* style
        = styles ? styles->GetSettingStyle(StyleNameList::NameAt(m_styleCombo, m_styleCombo->currentIndex())) : nullptr;
    // For a dimension kind the comparison spans all its pages, so a difference on a page not shown
    // also clears the name.
    if (style == nullptr || !values->IsEqual(style))
        SetCurrentStyleName(CString());
    return 0;
}

// ---- the preview ----

void CFeatureSettingTreeDialog::ShowPreview(Feature2dList* list)
{
    if (!HasPreview() || list == nullptr)
        return;
    // Resolved at each call, so with m_layerId at -1 the preview follows the document's current
    // layer at that moment.
    long layer = m_layerId;
    if (layer == -1 && m_document != nullptr)
        layer = m_document->GetCurrentLayerID();
    for (int i = 0; i < list->GetFeatureSize(); ++i) {
        // This changes the features in the caller's list, which keep the layer afterwards. Empty
        // entries are skipped.
        if (Feature2dBase* feature = list->GetFeature(i))
            feature->SetLayerID(static_cast<int>(layer));
    }
    const QSize size = GetPreviewSize();
    // The bitmap belongs to this function and is destroyed on return, so the pointer given to
    // SetPreviewImage is good only during that call.
    std::unique_ptr<Gdiplus::Bitmap> image(
        DrawingManager::CreateFeatureListImage(m_document, list, nullptr, size.width(), size.height(), kWhite));
    SetPreviewImage(image.get());
}
