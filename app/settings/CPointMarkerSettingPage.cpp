/*
 * Edits the type, colour, size and angle of a point marker and draws a sample of them. A setting's
 * values are copied into members, DoDataExchange carries them between members and controls, and
 * GetSetting writes the members out again. The members are the one shared state: the preview is
 * built from them and not from the controls, so controls must be read back before it can follow an
 * edit. Values may be set before the window exists; OnInitDialog then brings controls and preview
 * up to date.
 */
#include "CPointMarkerSettingPage.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSpinButtonCtrl.h"
#include "DialogResources.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "LayerFeatureTable.h"
#include "PointMarker2dFeature.h"
#include "PointMarkerSetting.h"
#include "SettingPageSupport.h"
#include "SettingPageTemplate.h"

#include <QComboBox>

#include <gp_Pnt2d.hxx>

#include <cmath>
#include <memory>
#include <numbers>

IMPLEMENT_DYNCREATE(CPointMarkerSettingPage, CFeatureSettingPropertyPage)

namespace {

// The symbols of marker types 0 to 9.
constexpr const char* kSymbols[] = {
    "1 : *", "2 : ○", "3 : ・", "4 : +", "5 : □", "6 : △", "7 : ×", "8 : ●", "9 : ■", "10: ▲",
};

// The drawn marker has this size whatever m_size holds. The fixed dimension positions in
// BuildPreview are laid out for it, so changing it means changing them too.
constexpr double kPreviewSize = 10.0;
constexpr short kWhite = 8;

// Owns the made feature for the length of the call and skips a null one. The feature is deleted on
// return, so the caller must not use the pointer afterwards.
void AddMade(Feature2dList& list, Feature2dBase* made)
{
    std::unique_ptr<Feature2dBase> owned(made);
    if (owned)
        list.AddFeature(owned.get(), 1);
}

} // namespace

CPointMarkerSettingPage::CPointMarkerSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PagePointMarker;
}

CPointMarkerSettingPage::~CPointMarkerSettingPage() = default;

void CPointMarkerSettingPage::SetTables(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId)
{
    m_colorTable = colors;
    m_layerColorNo = (layers == nullptr || layerId == -1) ? kNoNumber : layers->GetLayerColorNo(layerId);
}

// A null document passes two null tables on, which sets the layer colour to kNoNumber even for a
// valid layerId.
void CPointMarkerSettingPage::SetDocumentTables(const Draw2dDocument* document, long layerId)
{
    SetTables(document ? document->GetColorFeatureTable() : nullptr, document ? document->GetLayerTable() : nullptr,
        layerId);
}

void CPointMarkerSettingPage::SetSetting(const PointMarkerSetting& setting)
{
    m_type = setting.GetType();
    m_colorNo = setting.GetColorNo();
    m_size = setting.GetSize();
    m_angle = setting.GetRotateAngle();
    // Without a window the values just wait in the members until Refresh runs in OnInitDialog.
    if (GetSafeWindow() != nullptr) {
        UpdateData(FALSE);
        Refresh();
    }
}

// Reads the members only, so text in an edit counts after UpdateData(TRUE) has taken it over. A
// type of -1 is passed on as it is.
int CPointMarkerSettingPage::GetSetting(PointMarkerSetting& setting) const
{
    setting.SetType(static_cast<PointMarkerType>(m_type));
    setting.SetColorNo(m_colorNo);
    setting.SetSize(m_size);
    setting.SetRotateAngle(m_angle);
    return 1;
}

int CPointMarkerSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    return settingpage::LoadPageSetting<PointMarkerSetting>(*this, setting);
}

int CPointMarkerSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    return settingpage::SavePageSetting<PointMarkerSetting>(*this, setting);
}

BOOL CPointMarkerSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    return BuildTemplateControls(window, units, IDD, [this, window](const DialogControlResource& row) -> QWidget* {
        switch (row.id) {
        case IdType: {
            auto* combo = new QComboBox(window);
            // The order of the entries matters: DDX_CBIndex takes the list index as the marker
            // type, so the fourth entry stands for type 3.
            for (const char* symbol : kSymbols)
                combo->addItem(QString::fromUtf8(symbol));
            // The activated signal comes only from a user's choice. Filling the combo through
            // UpdateData(FALSE) therefore does not call OnChoiceChanged.
            QObject::connect(combo, qOverload<int>(&QComboBox::activated), window, [this] { OnChoiceChanged(); });
            return combo;
        }
        case IdColor:
            return settingpage::MakeColorPicker(window, [this] { OnChoiceChanged(); });
        case IdSize:
        case IdAngle:
            return settingpage::MakeNumberEdit(window, [this] { OnTypedValueChanged(); });
        case IdSizeSpin:
        case IdAngleSpin:
            return new CSpinButtonCtrl(window);
        default:
            return nullptr;
        }
    });
}

void CPointMarkerSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdType, m_type);
    DDX_DoubleRange(pDX, IdAngle, m_angle, 0.0, 360.0, TRUE, FALSE, m_changeMode);
    DDX_DoubleRange(pDX, IdSize, m_size, 0.0, kMaxSize, FALSE, FALSE, m_changeMode);
    ExchangeColorNo(pDX, IdColor, m_colorNo);
}

BOOL CPointMarkerSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    AttachSpinButton(IdSizeSpin, IdSize);
    AttachSpinButton(IdAngleSpin, IdAngle);
    if (QWidget* window = GetSafeWindow()) {
        // The preview illustrates the focused control.
        WatchFocusForPreview(window);
    }
    Refresh();
    return focus;
}

void CPointMarkerSettingPage::Refresh()
{
    UpdateData(FALSE);
    RepaintControls({IdColor});
    UpdatePreview();
}

void CPointMarkerSettingPage::BuildPreview(Feature2dList& list, int focusId) const
{
    PointMarkerSetting setting;
    // Works on a copy of the values, so the changes for the preview never reach the members. With
    // size 250 and angle 30 the marker is drawn at size 10, turned by 30 degrees, or by 0 while
    // the size or angle edit has the focus.
    GetSetting(setting);
    setting.SetSize(kPreviewSize);
    if (focusId == IdSize || focusId == IdAngle)
        setting.SetRotateAngle(0.0);

    PointMarkerSetting dot;
    dot.SetType(PointMarkerDot);
    dot.SetSize(0.1);
    dot.SetColorNo(kWhite);
    const double s = setting.GetSize();
    AddMade(list, FeatureCreator::CreatePointMarkerFeature(nullptr, gp_Pnt2d(-s, -s), &dot));
    AddMade(list, FeatureCreator::CreatePointMarkerFeature(nullptr, gp_Pnt2d(s, s), &dot));
    AddMade(list, FeatureCreator::CreatePointMarkerFeature(nullptr, gp_Pnt2d(0.0, 0.0), &setting));

    const int type = setting.GetType();
    // A dot gets no dimension, whichever edit has the focus.
    if (type == PointMarkerDot)
        return;
    if (focusId == IdSize) {
        gp_Pnt2d mid(9.0, 0.0);
        double angle = 270.0;
        double extension1 = 3.0;
        if (type == PointMarkerTriangle || type == PointMarkerFilledTriangle) {
            mid = gp_Pnt2d(10.0, 1.6666666666666665);
            extension1 = 7.0;
        } else if (type == PointMarkerDiagonalCross) {
            // The measure turns with the arms of the cross: the point (9, 0) moves by 45 degrees
            // to about (6.36, 6.36), and the direction goes from 270 to 315.
            mid.Rotate(gp_Pnt2d(0.0, 0.0), std::numbers::pi / 4.0);
            angle = 315.0;
        }
        CreateLinearDimensionSample(list, mid, kPreviewSize, angle, 0.0, extension1, 3.0, CString(), 0);
    } else if (focusId == IdAngle) {
        // The sample shows what is measured and not the value: it spans 45 degrees whatever
        // m_angle holds.
        CreateAngularDimensionSample(list, gp_Pnt2d(0.0, 0.0), gp_Pnt2d(10.0, 0.0), 45.0, static_cast<ArrowType>(0),
            static_cast<ArrowType>(6), 8.0, 1);
    }
}

void CPointMarkerSettingPage::UpdatePreview()
{
    if (GetSafeWindow() == nullptr)
        return;
    // The features are built anew for the current values and focus, and the list lives only until
    // this method returns.
    Feature2dList list;
    BuildPreview(list, GetFocusControlId());
    ShowPreview(&list);
}
