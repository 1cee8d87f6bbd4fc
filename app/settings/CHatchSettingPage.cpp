/*
 * Edits one HatchSetting on a property page: the fill type, its colours and transparency, a
 * built-in style or a user pattern, and the outline of the region. SetSetting copies the setting
 * into the members and UpdateControls carries them to the widgets; the handlers bring a user's
 * change back into the members, redraw the preview where it is due and notify the owner;
 * GetSetting writes the members out. Undefined values keep their own marks on the way, such as -1
 * for type and transparency. SetDocument has to supply the tables before OnInitDialog gives them
 * to the pickers. Signals are blocked wherever code sets a list or the slider, so that handlers
 * answer the user alone.
 */
#include "CHatchSettingPage.h"

#include "CDataExchange.h"
#include "CHatchPatternListCtrl.h"
#include "CHatchStyleListCtrl.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "Circle2dFeature.h"
#include "ColorFeatureTable.h"
#include "DialogResources.h"
#include "DialogService.h"
#include "DialogUnits.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "FeatureSettingConverter.h"
#include "FeatureSettingPageOwner.h"
#include "GeometryTool.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "LayerFeatureTable.h"
#include "LineHatchPattern.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "Region2dFeature.h"
#include "ShapeHatchPattern.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

// Lets the framework create the page from its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CHatchSettingPage, CFeatureSettingPropertyPage)

const char* const CHatchSettingPage::kNoUserPatternMessage = "ユーザ定義ハッチングが定義されていません。";

namespace {

// Size of the sample for solid fills and built-in styles. User patterns get a size from their own
// spacing in GetSampleSize, with nearly the same proportion (70 / 95 is about 0.74).
constexpr double kSampleWidth = 95.0;
constexpr double kSampleHeight = 70.0;
constexpr short kCheckerColorNo = 15;
// Used for the corner dots of the preview and also to recognise a solid fill that needs an outline
// there.
constexpr short kWhiteColorNo = 8;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

void AddMarker(Feature2dList& list, PointMarkerType type, double size, short colorNo, double x, double y)
{
    PointMarker2dFeature marker;
    marker.SetPointMarkerType(type);
    marker.SetSize(size);
    marker.SetColorNo(colorNo);
    marker.SetPoint(gp_Pnt2d(x, y));
    list.AddFeature(&marker, 1);
}

} // namespace

CHatchSettingPage::CHatchSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageHatch;
}

CHatchSettingPage::~CHatchSettingPage() = default;

// The result can be null, so users of this method and of GetUserPatternList test it first.
CHatchStyleListCtrl* CHatchSettingPage::GetStyleList() const
{
    return GetDlgItem<CHatchStyleListCtrl>(IdStyleList);
}

CHatchPatternListCtrl* CHatchSettingPage::GetUserPatternList() const
{
    return GetDlgItem<CHatchPatternListCtrl>(IdUserPatternList);
}

// Without a document the tables are passed as null. The document is kept by pointer and not owned.
void CHatchSettingPage::SetDocument(Draw2dDocument* document, long layerId)
{
    m_document = document;
    m_layerId = layerId;
    const LayerFeatureTable* layers = document ? document->GetLayerTable() : nullptr;
    SetFeatureTables(layers, layerId, document ? document->GetColorFeatureTable() : nullptr,
        document ? document->GetLineTypeFeatureTable() : nullptr,
        document ? document->GetLineWidthFeatureTable() : nullptr);
    // OnInitDialog passes this on as the line type behind entry zero of the region's picker.
    // Without a table or with layer -1 it is kNoNumber.
    m_layerLineTypeNo = layers != nullptr && layerId != -1 ? layers->GetLayerLineTypeNo(layerId) : kNoNumber;
}

void CHatchSettingPage::SetDocumentTables(const Draw2dDocument* document, long layerId)
{
    // The page reads the document's patterns only; it never changes the document.
    SetDocument(const_cast<Draw2dDocument*>(document), layerId);
}

// Can be called before the window exists: the members are stored, UpdateControls and UpdatePreview
// return at once, and OnInitDialog runs both again later.
void CHatchSettingPage::SetSetting(const HatchSetting& setting)
{
    const int type = setting.GetHatchType();
    // A type outside 0 to 2 becomes -1, which leaves the three radio buttons unchecked.
    m_hatchType = type >= 0 && type <= 2 ? type : -1;
    m_solidColorNo = setting.GetSolidColorNo();
    m_patternColorNo = setting.GetPatternColorNo();
    const float transparency = setting.GetTransparency();
    // FLT_MAX marks an undefined transparency and becomes -1. Otherwise the fraction becomes a
    // percentage, so 0.25 gives 25.
    m_transparency = transparency == FLT_MAX ? -1 : GeometryTool::DoubleToInt(transparency * 100.0);
    m_patternType = setting.GetPatternType();
    m_patternId = setting.GetPatternID();
    m_regionDisplay = setting.GetRegionDisplayMode() != 0 ? 1 : 0;
    m_regionColorNo = setting.GetRegionColorNo();
    m_regionLineTypeNo = setting.GetRegionLineTypeNo();
    m_regionLineWidthNo = setting.GetRegionLineWidthNo();
    UpdateControls();
    UpdatePreview();
}

// The reverse of SetSetting, with the same marks: -1 goes back to FLT_MAX and 40 becomes 0.4. It
// reads the members and not the widgets, so an edit still in a widget has to be stored first.
int CHatchSettingPage::GetSetting(HatchSetting& setting) const
{
    const int type = m_hatchType >= 0 && m_hatchType <= 2 ? m_hatchType : -1;
    setting.SetHatchType(static_cast<HatchFeatureType>(type));
    setting.SetSolidColorNo(m_solidColorNo);
    setting.SetPatternColorNo(m_patternColorNo);
    setting.SetTransparency(m_transparency == -1 ? FLT_MAX : static_cast<float>(m_transparency * 0.01));
    setting.SetPatternType(static_cast<HatchPatternType>(m_patternType));
    setting.SetPatternID(m_patternId);
    setting.SetRegionDisplayMode(m_regionDisplay);
    setting.SetRegionColorNo(m_regionColorNo);
    setting.SetRegionLineTypeNo(m_regionLineTypeNo);
    setting.SetRegionLineWidthNo(m_regionLineWidthNo);
    return 1;
}

int CHatchSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    // The class test is what makes the cast below valid; a setting of another kind is answered
    // with 0 and left alone.
    if (!setting.IsKindOf(RUNTIME_CLASS(HatchSetting)))
        return 0;
    SetSetting(static_cast<const HatchSetting&>(setting));
    return 1;
}

int CHatchSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    if (!setting.IsKindOf(RUNTIME_CLASS(HatchSetting)))
        return 0;
    return GetSetting(static_cast<HatchSetting&>(setting));
}

// Creates one widget for each row of the dialog resource, placed in scaled dialog units and named
// by its id so that GetDlgItem and the exchange can find it. Returns FALSE without the resource.
BOOL CHatchSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    const DialogResource* resource = FindDialogResource(IDD);
    if (resource == nullptr)
        return FALSE;
    auto* types = new QButtonGroup(window);
    // An exclusive group would not let the code clear the checked button, and the page needs a
    // state with none checked for an undefined type. The click handler below keeps the choice to
    // one button instead.
    types->setExclusive(false);
    QLabel* label = nullptr;
    for (const DialogControlResource& row : resource->controls) {
        const QString text = QString::fromUtf8(row.text ? row.text : "");
        const QRect rect = units.Rect(row.x, row.y, row.width, row.height);
        QWidget* control = nullptr;
        switch (row.id) {
        case 0xFFFC: {
            auto* group = new QGroupBox(text, window);
            group->setGeometry(rect);
            // Puts the frame behind the controls it surrounds, which would otherwise be covered by
            // it.
            group->lower();
            continue;
        }
        case IdSolid:
        case IdPattern:
        case IdUserDefined: {
            auto* radio = new QRadioButton(text, window);
            types->addButton(radio);
            // Counts on the three radio ids being consecutive, as DDX_Radio does: IdSolid gives 0.
            const int type = static_cast<int>(row.id - IdSolid);
            QObject::connect(radio, &QRadioButton::clicked, window, [this, type, types, radio] {
                // One of three, or none while the type is undefined.
                for (QAbstractButton* other : types->buttons())
                    if (other != radio)
                        other->setChecked(false);
                // In a group that is not exclusive, clicking a checked button clears it, so it is
                // checked again here. This has to precede OnTypeClicked, which reads the type from
                // the buttons.
                radio->setChecked(true);
                OnTypeClicked(type);
            });
            control = radio;
            break;
        }
        case IdPatternSetting: {
            auto* button = new QPushButton(text, window);
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, window, [this] { OnPatternSetting(); });
            control = button;
            break;
        }
        case IdSolidColor:
        case IdPatternColor:
        case IdRegionColor: {
            auto* picker = new CSelectColorComboBox(true, true, false, true, window);
            // The three colour pickers share this connection, and the captured id decides which
            // handler runs.
            QObject::connect(picker, &CSelectColorComboBox::selEndOk, window, [this, id = row.id] {
                if (id == IdSolidColor)
                    OnSolidColorChosen();
                else if (id == IdPatternColor)
                    OnPatternColorChosen();
                else
                    OnRegionChosen();
            });
            control = picker;
            break;
        }
        case IdRegionLineType: {
            auto* picker = new CSelectLineTypeComboBox(window);
            QObject::connect(picker, &CSelectLineTypeComboBox::selChange, window, [this] { OnRegionChosen(); });
            control = picker;
            break;
        }
        case IdRegionLineWidth: {
            auto* picker = new CSelectLineWidthComboBox(window);
            QObject::connect(picker, &CSelectLineWidthComboBox::selChange, window, [this] { OnRegionChosen(); });
            control = picker;
            break;
        }
        case IdTransparency: {
            auto* edit = new QLineEdit(window);
            // textEdited reports typing and not setText, so text written by the slider does not
            // come back through this connection.
            QObject::connect(edit, &QLineEdit::textEdited, window, [this] { OnTransparencyTextChanged(); });
            control = edit;
            break;
        }
        case IdSlider: {
            auto* slider = new QSlider(Qt::Horizontal, window);
            slider->setRange(0, 100);
            // During a drag the slider reports every value with the button down, and the handler
            // then updates just the number. The release signal below brings the full update once
            // at the end.
            QObject::connect(slider, &QSlider::valueChanged, window,
                [this, slider] { OnSliderMoved(slider->isSliderDown()); });
            QObject::connect(slider, &QSlider::sliderReleased, window, [this] { OnSliderMoved(false); });
            control = slider;
            break;
        }
        case IdStyleList: {
            auto* list = new CHatchStyleListCtrl(window);
            QObject::connect(list, &QListWidget::itemSelectionChanged, window, [this] { OnStyleChanged(); });
            control = list;
            break;
        }
        case IdUserPatternList: {
            auto* list = new CHatchPatternListCtrl(window);
            QObject::connect(list, &QListWidget::itemSelectionChanged, window, [this] { OnUserPatternChanged(); });
            control = list;
            break;
        }
        case IdRegionDisplay: {
            auto* check = new QCheckBox(text, window);
            QObject::connect(check, &QCheckBox::clicked, window, [this] { OnRegionDisplayClicked(); });
            control = check;
            break;
        }
        default: {
            auto* plain = new QLabel(text, window);
            plain->setGeometry(rect);
            // Named labels can be found by ShowControls and hidden together with their control;
            // those with 0xFFFF stay unnamed.
            if (row.id != 0xFFFF)
                plain->setObjectName(QString::number(row.id));
            // Remembered so that the control of the next row becomes its buddy and takes the focus
            // on the label's Alt key.
            label = plain;
            continue;
        }
        }
        control->setObjectName(QString::number(row.id));
        QRect placed = rect;
        // In a Windows dialog template the height of a combo box includes its dropped list, so the
        // widget's own height is used.
        if (qobject_cast<QComboBox*>(control) != nullptr)
            placed.setHeight(control->sizeHint().height());
        control->setGeometry(placed);
        if (label != nullptr)
            label->setBuddy(control);
        // Cleared so that a label belongs to the one control that follows it.
        label = nullptr;
    }
    // The previews of the transparency controls differ, and so rebuild when the focus comes.
    QObject::connect(qApp, &QApplication::focusChanged, window, [this](QWidget* old, QWidget* now) {
        // A name that is not a number gives 0, as does a missing widget.
        const int oldId = old ? old->objectName().toInt() : 0;
        const int newId = now ? now->objectName().toInt() : 0;
        // The signal covers the whole application, and other windows may use the same number as a
        // name, so the widget must also lie inside this page.
        QWidget* page = GetSafeWindow();
        // Stands before the test of the new widget, because the text has to be taken over even
        // when the focus leaves the page or the application.
        if (old != nullptr && oldId == IdTransparency && page && page->isAncestorOf(old))
            OnTransparencyFocusLost();
        if (now == nullptr || page == nullptr || !page->isAncestorOf(now))
            return;
        switch (newId) {
        case IdSolid:
        case IdPattern:
        case IdRegionDisplay:
        case IdSolidColor:
        case IdPatternColor:
        case IdRegionColor:
        case IdRegionLineType:
        case IdRegionLineWidth:
        case IdTransparency:
        case IdSlider:
            UpdatePreview();
            break;
        default:
            break;
        }
    });
    return TRUE;
}

void CHatchSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IdSolid, m_hatchType);
    // The casts rely on BuildPage having created exactly these classes for these ids.
    auto* solid = static_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(IdSolidColor));
    auto* pattern = static_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(IdPatternColor));
    auto* styles = static_cast<CHatchStyleListCtrl*>(pDX->PrepareCtrl(IdStyleList));
    auto* users = static_cast<CHatchPatternListCtrl*>(pDX->PrepareCtrl(IdUserPatternList));
    DDX_Check(pDX, IdRegionDisplay, m_regionDisplay);
    auto* regionColor = static_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(IdRegionColor));
    auto* regionType = static_cast<CSelectLineTypeComboBox*>(pDX->PrepareCtrl(IdRegionLineType));
    auto* regionWidth = static_cast<CSelectLineWidthComboBox*>(pDX->PrepareCtrl(IdRegionLineWidth));
    // The pickers and lists are read here but not written; UpdateControls sets them before it
    // calls UpdateData(FALSE). When loading, this method fills the radio buttons, the check box
    // and the transparency text.
    if (pDX->m_bSaveAndValidate) {
        m_solidColorNo = static_cast<short>(solid->GetColorNo());
        m_patternColorNo = static_cast<short>(pattern->GetColorNo());
        m_regionColorNo = static_cast<short>(regionColor->GetColorNo());
        m_regionLineTypeNo = static_cast<short>(regionType->GetLineTypeNo());
        m_regionLineWidthNo = static_cast<short>(regionWidth->GetLineWidthNo());
        // Only the list that belongs to the current type is read, and only when it has a
        // selection. The style and the pattern id thus both survive a switch of the type and back.
        if (m_hatchType == 1 && styles->GetSelectedStyle() >= 0)
            m_patternType = styles->GetSelectedStyle();
        if (m_hatchType == 2 && users->GetSelectedPatternId() != -1)
            m_patternId = users->GetSelectedPatternId();
    }
    // Translates between the member's -1 and the undefined value of the exchange, in both
    // directions, so that an undefined transparency is not turned into a number.
    UINT transparency = m_transparency < 0 ? DDX_UNDEFINED_UINT : static_cast<UINT>(m_transparency);
    DDX_UIntRange(pDX, IdTransparency, transparency, 0, 100, IsChangeMode());
    if (pDX->m_bSaveAndValidate)
        m_transparency = transparency == DDX_UNDEFINED_UINT ? -1 : static_cast<int>(transparency);
}

// Gives the pickers their tables and the lists their items first, then lets UpdateControls select
// the current values in them. The other way round there would be no entries to select.
BOOL CHatchSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    for (int id : {IdSolidColor, IdPatternColor, IdRegionColor}) {
        if (auto* picker = GetDlgItem<CSelectColorComboBox>(id)) {
            picker->SetColorTable(m_colorTable);
            // Entry zero stands for the layer's own colour, and this number tells the picker which
            // one that is.
            picker->SetEntryZeroColorNo(m_layerColorNo);
        }
    }
    if (auto* lineType = GetDlgItem<CSelectLineTypeComboBox>(IdRegionLineType)) {
        lineType->SetLineTypeTable(m_lineTypeTable, true);
        lineType->SetEntryZeroLineTypeNo(m_layerLineTypeNo);
    }
    if (auto* lineWidth = GetDlgItem<CSelectLineWidthComboBox>(IdRegionLineWidth)) {
        lineWidth->SetLineWidthTable(m_lineWidthTable, true);
        lineWidth->SetEntryZeroLineWidthNo(m_layerLineWidthNo);
    }
    if (auto* slider = GetDlgItem<QSlider>(IdSlider))
        slider->setRange(0, 100);
    if (CHatchStyleListCtrl* styles = GetStyleList()) {
        // A selection change during the filling would reach OnStyleChanged and overwrite
        // m_patternType before UpdateControls has selected it.
        const QSignalBlocker block(styles);
        styles->FillItems();
    }
    if (CHatchPatternListCtrl* users = GetUserPatternList()) {
        const QSignalBlocker block(users);
        users->SetIconSize(48, 48);
        // The page's own layer is used when it has one. Otherwise the current layer of the
        // document serves, and without a document the id stays -1.
        const long layer = m_layerId != -1 || m_document == nullptr ? m_layerId : m_document->GetCurrentLayerID();
        users->SetDocument(m_document, layer);
        users->Rebuild();
    }
    UpdateControls();
    UpdatePreview();
    return focus;
}

// Turns a colour number into a colour for the style icons. A missing table or an undefined number
// gives the fallback, a number other than 0 is looked up directly, and 0 means the colour of the
// layer: with layer colour 3, number 0 gives the table's colour 3. A layer without a usable number
// gives the fallback too.
COLORREF CHatchSettingPage::ResolveColor(short colorNo, COLORREF fallback) const
{
    if (m_colorTable == nullptr || colorNo == kNoNumber)
        return fallback;
    if (colorNo != 0)
        return m_colorTable->GetColorRef(colorNo);
    // OnInitDialog gives the same layer colour to the three pickers, so the solid one can answer
    // for the pattern colour as well.
    const auto* solid = GetDlgItem<CSelectColorComboBox>(IdSolidColor);
    const int layerColor = solid ? solid->GetEntryZeroColorNo() : m_layerColorNo;
    if (layerColor == kNoNumber || layerColor <= 0)
        return fallback;
    return m_colorTable->GetColorRef(static_cast<short>(layerColor));
}

// Carries the members to the widgets. Returns 0 without a window or a colour table, or when the
// exchange fails.
int CHatchSettingPage::UpdateControls()
{
    if (GetSafeWindow() == nullptr || m_colorTable == nullptr)
        return 0;
    CHatchStyleListCtrl* styles = GetStyleList();
    CHatchPatternListCtrl* users = GetUserPatternList();
    // Held until the method returns, because selecting a style or a pattern below would otherwise
    // store it again, redraw the preview and tell the owner of a change the user did not make.
    const QSignalBlocker blockStyles(styles);
    const QSignalBlocker blockUsers(users);
    if (auto* solid = GetDlgItem<CSelectColorComboBox>(IdSolidColor))
        solid->SetColorNo(m_solidColorNo);
    if (auto* pattern = GetDlgItem<CSelectColorComboBox>(IdPatternColor))
        pattern->SetColorNo(m_patternColorNo);
    if (auto* region = GetDlgItem<CSelectColorComboBox>(IdRegionColor))
        region->SetColorNo(m_regionColorNo);
    if (auto* lineType = GetDlgItem<CSelectLineTypeComboBox>(IdRegionLineType))
        lineType->SetLineTypeNo(m_regionLineTypeNo);
    if (auto* lineWidth = GetDlgItem<CSelectLineWidthComboBox>(IdRegionLineWidth))
        lineWidth->SetLineWidthNo(m_regionLineWidthNo);
    if (auto* slider = GetDlgItem<QSlider>(IdSlider)) {
        // Without the block the slider would call OnSliderMoved, which reads the whole page back
        // while it is half filled and would write "0" over an undefined transparency.
        const QSignalBlocker block(slider);
        // The slider has no undefined position, so -1 is shown as 0.
        slider->setValue(std::max(m_transparency, 0));
    }
    const float alpha = m_transparency < 0 ? 0.0f : static_cast<float>(m_transparency * 0.01);
    if (styles != nullptr)
        styles->SetColors(ResolveColor(m_solidColorNo, 0xFFFFFF), ResolveColor(m_patternColorNo, 0x000000), alpha);
    if (m_hatchType == 1 && styles != nullptr)
        styles->SelectStyle(m_patternType);
    else if (m_hatchType == 2 && users != nullptr)
        users->SelectPattern(m_patternId);
    if (!UpdateData(FALSE))
        return 0;
    ShowControls();
    EnableRegionControls();
    return 1;
}

// Shows the controls that matter for the type. Types 0 and 1 share the solid colour and the
// transparency, as the solid colour is the background of a style; type 2 shows just the pattern
// list and its label. With the undefined type -1 the listed controls are hidden altogether.
void CHatchSettingPage::ShowControls()
{
    const bool solidOrPattern = m_hatchType == 0 || m_hatchType == 1;
    const struct {
        int id;
        bool shown;
    } rows[] = {
        {IdSolidColorLabel, solidOrPattern},
        {IdSolidColor, solidOrPattern},
        {IdPatternColorLabel, m_hatchType == 1},
        {IdPatternColor, m_hatchType == 1},
        {IdTransparencyLabel, solidOrPattern},
        {IdTransparency, solidOrPattern},
        {IdPercentLabel, solidOrPattern},
        {IdSlider, solidOrPattern},
        {IdPatternLabel, m_hatchType == 1 || m_hatchType == 2},
        {IdStyleList, m_hatchType == 1},
        {IdUserPatternList, m_hatchType == 2},
    };
    for (const auto& row : rows)
        if (QWidget* control = GetDlgItem(row.id))
            control->setVisible(row.shown);
}

void CHatchSettingPage::EnableRegionControls()
{
    for (int id : {IdRegionColor, IdRegionLineType, IdRegionLineWidth})
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(m_regionDisplay != 0);
}

// The argument is not needed, as the exchange reads the type from the radio buttons. When the
// transparency text is refused, nothing further happens.
void CHatchSettingPage::OnTypeClicked(int /*type*/)
{
    if (!UpdateData(TRUE))
        return;
    ShowControls();
    if (m_hatchType == 1) {
        CHatchStyleListCtrl* styles = GetStyleList();
        // A style type needs a style, so the first one is chosen when nothing is selected. The
        // block avoids a second preview and notification, since both follow at the end.
        if (styles != nullptr && styles->GetSelectedStyle() < 0) {
            const QSignalBlocker block(styles);
            m_patternType = 0;
            styles->SelectStyle(0);
        }
    } else if (m_hatchType == 2) {
        CHatchPatternListCtrl* users = GetUserPatternList();
        // With an empty pattern list m_patternId stays as it was, and OnKillActive refuses to
        // leave the page.
        if (users != nullptr && users->GetSelectedPatternId() == -1 && users->count() > 0) {
            const QSignalBlocker block(users);
            m_patternId = users->GetItemPatternId(0);
            users->SelectPattern(m_patternId);
        }
    }
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

// Reads the one picker directly instead of calling UpdateData, so that an unfinished transparency
// text cannot hold up a choice of colour. The style icons take the colour as their background,
// white when it cannot be resolved.
void CHatchSettingPage::OnSolidColorChosen()
{
    if (auto* solid = GetDlgItem<CSelectColorComboBox>(IdSolidColor))
        m_solidColorNo = static_cast<short>(solid->GetColorNo());
    if (CHatchStyleListCtrl* styles = GetStyleList())
        styles->SetBackColor(ResolveColor(m_solidColorNo, 0xFFFFFF));
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

void CHatchSettingPage::OnPatternColorChosen()
{
    if (auto* pattern = GetDlgItem<CSelectColorComboBox>(IdPatternColor))
        m_patternColorNo = static_cast<short>(pattern->GetColorNo());
    // The pattern colour is the foreground of the icons, with black as its fallback.
    if (CHatchStyleListCtrl* styles = GetStyleList())
        styles->SetForeColor(ResolveColor(m_patternColorNo, 0x000000));
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

// Returns the percentage, or -1 for text that is not one to three digits or exceeds 100: "7" and
// "007" give 7, "100" gives 100, while "101", "-5" and an empty text give -1. It shows no message,
// so it can run while the user is typing.
int CHatchSettingPage::ReadTransparencyText() const
{
    const auto* edit = GetDlgItem<QLineEdit>(IdTransparency);
    if (edit == nullptr)
        return -1;
    const QString text = edit->text();
    // The length limit also keeps toInt far from overflow.
    if (text.isEmpty() || text.size() > 3)
        return -1;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    const int value = text.toInt();
    return value <= 100 ? value : -1;
}

// Runs on each keystroke. Text that is not valid yet changes nothing, so the member and the slider
// keep the last good value. The style icons and the preview wait until the focus leaves the field.
void CHatchSettingPage::OnTransparencyTextChanged()
{
    const int value = ReadTransparencyText();
    if (value < 0)
        return;
    m_transparency = value;
    if (auto* slider = GetDlgItem<QSlider>(IdSlider)) {
        // Otherwise the slider would write its value back into the field being edited: typing "05"
        // would set it to 5 and replace the text with "5".
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByTyping);
}

// Does the part that typing left out, the icons and the preview. The member and the slider are set
// again from the final text.
void CHatchSettingPage::OnTransparencyFocusLost()
{
    const int value = ReadTransparencyText();
    if (value < 0)
        return;
    m_transparency = value;
    if (auto* slider = GetDlgItem<QSlider>(IdSlider)) {
        const QSignalBlocker block(slider);
        slider->setValue(value);
    }
    if (CHatchStyleListCtrl* styles = GetStyleList())
        styles->SetTransparency(static_cast<float>(value * 0.01));
    UpdatePreview();
}

void CHatchSettingPage::OnSliderMoved(bool dragging)
{
    auto* slider = GetDlgItem<QSlider>(IdSlider);
    auto* edit = GetDlgItem<QLineEdit>(IdTransparency);
    if (slider == nullptr || edit == nullptr)
        return;
    const QString text = QString::number(slider->value());
    // The comparison prevents a second notification. A drag to 40 writes "40" and notifies; the
    // release then finds the same text and goes on to the icons and the preview.
    if (edit->text() != text) {
        edit->setText(text);
        // Called directly because setText does not emit textEdited.
        OnTransparencyTextChanged();
    }
    if (dragging || !UpdateData(TRUE))
        return;
    if (CHatchStyleListCtrl* styles = GetStyleList())
        styles->SetTransparency(static_cast<float>(slider->value() * 0.01));
    UpdatePreview();
}

void CHatchSettingPage::OnStyleChanged()
{
    // Taken straight from the list, so the member turns negative when no style is selected.
    if (CHatchStyleListCtrl* styles = GetStyleList())
        m_patternType = styles->GetSelectedStyle();
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByTyping);
}

void CHatchSettingPage::OnUserPatternChanged()
{
    if (CHatchPatternListCtrl* users = GetUserPatternList())
        m_patternId = users->GetSelectedPatternId();
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByTyping);
}

void CHatchSettingPage::OnRegionDisplayClicked()
{
    // EnableRegionControls and the preview read m_regionDisplay, so the click has to be stored
    // first.
    if (!UpdateData(TRUE))
        return;
    EnableRegionControls();
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

// Shared by the region's colour, line type and line width pickers. It reads the three of them
// again, so it need not know which one changed.
void CHatchSettingPage::OnRegionChosen()
{
    if (auto* color = GetDlgItem<CSelectColorComboBox>(IdRegionColor))
        m_regionColorNo = static_cast<short>(color->GetColorNo());
    if (auto* lineType = GetDlgItem<CSelectLineTypeComboBox>(IdRegionLineType))
        m_regionLineTypeNo = static_cast<short>(lineType->GetLineTypeNo());
    if (auto* lineWidth = GetDlgItem<CSelectLineWidthComboBox>(IdRegionLineWidth))
        m_regionLineWidthNo = static_cast<short>(lineWidth->GetLineWidthNo());
    UpdatePreview();
    NotifyPageChanged(FeatureSettingPageOwner::ChangedByChoice);
}

// Stores the page, then climbs from its window to the nearest QDialog and ends it with the result
// 100, which its caller can tell from OK and Cancel. A refused value keeps the dialog open.
void CHatchSettingPage::OnPatternSetting()
{
    if (!UpdateData(TRUE))
        return;
    QWidget* window = GetSafeWindow();
    for (QWidget* up = window; up != nullptr; up = up->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(up)) {
            dialog->done(100);
            return;
        }
    }
}

// Refuses to leave the page while the user type is chosen and the document has no patterns. A
// missing document or table counts as having none. FALSE keeps the page active.
BOOL CHatchSettingPage::OnKillActive()
{
    if (!CFeatureSettingPropertyPage::OnKillActive())
        return FALSE;
    const HatchPatternTable* table = m_document ? m_document->GetHatchPatternTable() : nullptr;
    if (m_hatchType == 2 && (table == nullptr || table->GetHatchPatternCount() == 0)) {
        DialogService::Current().MessageBox(GetSafeWindow(), QString::fromUtf8(kNoUserPatternMessage),
            QApplication::applicationDisplayName(), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

// Gives the size of the sample rectangle. It returns false for a user pattern whose id is not in
// the table, and the caller then draws nothing.
bool CHatchSettingPage::GetSampleSize(const HatchSetting& setting, double& width, double& height) const
{
    width = kSampleWidth;
    height = kSampleHeight;
    if (setting.GetHatchType() != HatchFeatureTypeUserDefined)
        return true;
    const HatchPatternTable* table = m_document ? m_document->GetHatchPatternTable() : nullptr;
    if (table == nullptr || !table->IsPatternIDExists(setting.GetPatternID()))
        return false;
    const HatchPatternBase* pattern = table->GetHatchPattern(setting.GetPatternID());
    double spanX = 0.0;
    double spanY = 0.0;
    if (const auto* shape = dynamic_cast<const ShapeHatchPattern*>(pattern)) {
        const double a1 = Radians(shape->GetAngle1());
        const double a2 = Radians(shape->GetAngle2());
        // The spans are the larger horizontal and vertical parts of the two spacings. With
        // spacings of 10 at 0 and 90 degrees both spans are 10, giving a width of 45 and a height
        // of 32.85.
        spanX = std::max(std::abs(shape->GetSpace1() * std::cos(a1)), std::abs(shape->GetSpace2() * std::cos(a2)));
        spanY = std::max(std::abs(shape->GetSpace1() * std::sin(a1)), std::abs(shape->GetSpace2() * std::sin(a2)));
    } else if (const auto* lines = dynamic_cast<const LineHatchPattern*>(pattern)) {
        // The widest line spacing decides, so that the coarsest set of lines still repeats inside
        // the sample.
        for (int i = 0; i < lines->GetLineItemCount(); ++i) {
            const double angle = Radians(lines->GetLineAngle(i));
            spanX = std::max(spanX, std::abs(lines->GetLineSpace(i) * std::cos(angle)));
            spanY = std::max(spanY, std::abs(lines->GetLineSpace(i) * std::sin(angle)));
        }
    }
    // About four and a half repeats fit across the sample, whatever the scale of the pattern.
    width = 4.5 * std::max(spanX, spanY);
    height = 0.73 * width;
    return true;
}

// Builds a small drawing from the members, a rectangle with a round hole filled with the current
// hatch, and hands it to ShowPreview. Where it returns early, ShowPreview is not called.
void CHatchSettingPage::UpdatePreview()
{
    if (GetSafeWindow() == nullptr)
        return;
    const int focus = GetFocusControlId();
    HatchSetting page;
    GetSetting(page);
    HatchSetting setting;
    // The adjustments below are made on this local setting, so they affect the preview and not the
    // values the page returns.
    setting |= page;
    // A white fill without an outline could not be told from a white background, so the preview
    // alone gets an outline.
    if (setting.GetHatchType() == HatchFeatureTypeSolid && setting.GetSolidColorNo() == kWhiteColorNo
        && setting.GetRegionDisplayMode() == 0) {
        setting.SetRegionDisplayMode(1);
        setting.SetRegionColorNo(kCheckerColorNo);
    }
    double w = 0.0;
    double h = 0.0;
    if (!GetSampleSize(setting, w, h))
        return;
    const double m = w * 0.1;

    Feature2dList list;
    // Two tiny dots at opposite corners stretch the drawing by a margin of a tenth of the width on
    // every side, 9.5 for a width of 95.
    AddMarker(list, PointMarkerDot, 0.1, kWhiteColorNo, -m, -m);
    AddMarker(list, PointMarkerDot, 0.1, kWhiteColorNo, w + m, h + m);
    // While a transparency control has the focus, a chequered ground is placed behind the sample
    // to show how much comes through. For 95 by 70 a cell is 114 / 12 = 9.5 and rows is 89 / 9.5,
    // cut to 9; the markers go where i + j is odd.
    if (setting.GetHatchType() != HatchFeatureTypeUserDefined && (focus == IdTransparency || focus == IdSlider)) {
        const double cell = (w + 2.0 * m) / 12.0;
        // The test avoids a division by zero for a sample without width.
        const int rows = cell > 0.0 ? static_cast<int>((h + 2.0 * m) / cell) : 0;
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= rows; ++j)
                if ((i + j) % 2 == 1)
                    AddMarker(list, PointMarkerFilledSquare, cell, kCheckerColorNo, -m + i * cell, -m + j * cell);
    }

    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0.0, 0.0));
    points.Append(gp_Pnt2d(0.0, h));
    points.Append(gp_Pnt2d(w, h));
    points.Append(gp_Pnt2d(w, 0.0));
    // The first point is repeated to close the outline.
    points.Append(gp_Pnt2d(0.0, 0.0));
    Polyline2dFeature outline;
    outline.SetPointArray(points);
    Region2dFeature outer;
    outer.AddFeature(&outline);
    Circle2dFeature hole;
    // The hole lies wholly inside the sample: for 95 by 70 the centre is at about (63.3, 35) with
    // a radius of 15.8, so it spans 47.5 to 79.2 across and 19.2 to 50.8 upwards.
    hole.SetCenterPoint(gp_Pnt2d(2.0 * w / 3.0, h / 2.0));
    hole.SetRadius(w / 6.0);
    Region2dFeature inner;
    inner.AddFeature(&hole);
    Hatch2dFeature hatch;
    hatch.SetOuterRegion(&outer);
    hatch.AddInnerRegions(&inner);
    if (!FeatureSettingConverter::SetHatchSettingToFeature(&hatch, &setting))
        return;
    list.AddFeature(&hatch, 1);
    ShowPreview(&list);
}
