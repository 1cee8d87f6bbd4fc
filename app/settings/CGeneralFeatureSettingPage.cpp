/*
 * Edits the colour, line-type and line-width numbers of plain features and previews them on a
 * sample line and circle. The three members are the centre of the page: SetSetting fills them,
 * DoDataExchange moves them to and from the pickers, and GetSetting and the preview read them. The
 * tables and the layer's numbers are only kept by the Set…Table methods and reach the pickers at
 * the next loading exchange, so they should be set before the setting.
 */
#include "CGeneralFeatureSettingPage.h"

#include "CDataExchange.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "Circle2dFeature.h"
#include "DialogResources.h"
#include "DialogUnits.h"
#include "Draw2dDocument.h"
#include "Feature2dList.h"
#include "FeatureSettingConverter.h"
#include "GeneralFeatureSetting.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"

#include <QLabel>

IMPLEMENT_DYNCREATE(CGeneralFeatureSettingPage, CFeatureSettingPropertyPage)

namespace {

// The getter comes in as a member pointer, so one helper serves colour, line type and line width.
// Layer id -1 is caught here and never reaches the table.
short LayerNumber(const LayerFeatureTable* layers, long layerId, short (LayerFeatureTable::*get)(long) const)
{
    if (layers == nullptr || layerId == -1)
        return CFeatureSettingPropertyPage::kNoNumber;
    return (layers->*get)(layerId);
}

} // namespace

CGeneralFeatureSettingPage::CGeneralFeatureSettingPage()
    : CFeatureSettingPropertyPage(IDD, 0)
{
    m_pageKind = PageGeneral;
}

CGeneralFeatureSettingPage::~CGeneralFeatureSettingPage() = default;

// The pointer is kept and handed to the picker at every loading exchange, so the table must
// outlive the page's use of it. An open picker is not refreshed from here.
void CGeneralFeatureSettingPage::SetColorTable(const ColorFeatureTable* colors, const LayerFeatureTable* layers, long layerId)
{
    m_colorTable = colors;
    m_layerColorNo = LayerNumber(layers, layerId, &LayerFeatureTable::GetLayerColorNo);
}

void CGeneralFeatureSettingPage::SetLineTypeTable(const LineTypeFeatureTable* lineTypes, const LayerFeatureTable* layers,
    long layerId)
{
    m_lineTypeTable = lineTypes;
    m_layerLineTypeNo = LayerNumber(layers, layerId, &LayerFeatureTable::GetLayerLineTypeNo);
}

void CGeneralFeatureSettingPage::SetLineWidthTable(const LineWidthFeatureTable* lineWidths, const LayerFeatureTable* layers,
    long layerId)
{
    m_lineWidthTable = lineWidths;
    m_layerLineWidthNo = LayerNumber(layers, layerId, &LayerFeatureTable::GetLayerLineWidthNo);
}

void CGeneralFeatureSettingPage::SetDocumentTables(const Draw2dDocument* document, long layerId)
{
    // Without a document all three tables are null, and the null layer table makes each layer
    // number kNoNumber.
    const LayerFeatureTable* layers = document ? document->GetLayerTable() : nullptr;
    SetColorTable(document ? document->GetColorFeatureTable() : nullptr, layers, layerId);
    SetLineTypeTable(document ? document->GetLineTypeFeatureTable() : nullptr, layers, layerId);
    SetLineWidthTable(document ? document->GetLineWidthFeatureTable() : nullptr, layers, layerId);
}

void CGeneralFeatureSettingPage::SetSetting(const GeneralFeatureSetting& setting)
{
    m_colorNo = setting.GetColorNo();
    m_lineTypeNo = setting.GetLineTypeNo();
    m_lineWidthNo = setting.GetLineWidthNo();
    // Before the window exists the members are enough, because OnInitDialog calls Refresh itself.
    if (GetSafeWindow() != nullptr)
        Refresh();
}

// Answers from the members, not from the pickers, so a new pick shows up here only after a saving
// exchange.
int CGeneralFeatureSettingPage::GetSetting(GeneralFeatureSetting& setting) const
{
    setting.SetColorNo(m_colorNo);
    setting.SetLineTypeNo(m_lineTypeNo);
    setting.SetLineWidthNo(m_lineWidthNo);
    return 1;
}

// The class test makes the downcast valid; a setting of another class is refused with 0 and leaves
// the page unchanged.
int CGeneralFeatureSettingPage::SetPageSetting(const FeatureSettingBase& setting)
{
    if (!setting.IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return 0;
    SetSetting(static_cast<const GeneralFeatureSetting&>(setting));
    return 1;
}

int CGeneralFeatureSettingPage::GetPageSetting(FeatureSettingBase& setting)
{
    if (!setting.IsKindOf(RUNTIME_CLASS(GeneralFeatureSetting)))
        return 0;
    return GetSetting(static_cast<GeneralFeatureSetting&>(setting));
}

BOOL CGeneralFeatureSettingPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    const DialogResource* resource = FindDialogResource(IDD);
    if (resource == nullptr)
        return FALSE;
    QLabel* label = nullptr;
    // Builds the controls in the order of the resource rows. A row with one of the three picker
    // ids makes a picker, and any other row makes a label that waits for the next picker. The
    // order of the rows therefore decides which label belongs to which picker.
    for (const DialogControlResource& row : resource->controls) {
        QWidget* control = nullptr;
        switch (row.id) {
        case IdColor: {
            auto* picker = new CSelectColorComboBox(true, true, false, true, window);
            // The window is the context object of the connection, so Qt drops the connection when
            // the window is destroyed and the captured page is not called after that.
            QObject::connect(picker, &CSelectColorComboBox::selEndOk, window, [this] { OnChoiceChanged(); });
            control = picker;
            break;
        }
        case IdLineType: {
            auto* picker = new CSelectLineTypeComboBox(window);
            QObject::connect(picker, &CSelectLineTypeComboBox::selChange, window, [this] { OnChoiceChanged(); });
            control = picker;
            break;
        }
        case IdLineWidth: {
            auto* picker = new CSelectLineWidthComboBox(window);
            QObject::connect(picker, &CSelectLineWidthComboBox::selChange, window, [this] { OnChoiceChanged(); });
            control = picker;
            break;
        }
        default:
            label = new QLabel(QString::fromUtf8(row.text ? row.text : ""), window);
            label->setGeometry(units.Rect(row.x, row.y, row.width, row.height));
            // Continues the for loop, not the switch, and so skips the picker placement below,
            // where control would be null.
            continue;
        }
        control->setObjectName(QString::number(row.id));
        QRect rect = units.Rect(row.x, row.y, row.width, row.height);
        // In a Win32 template the height of a drop-down combo box includes its opened list, so
        // only the position and width are taken from the row.
        rect.setHeight(control->sizeHint().height());
        control->setGeometry(rect);
        if (label != nullptr)
            label->setBuddy(control);
        // Forgets the used label, so that a picker without a label of its own does not take over
        // the previous one.
        label = nullptr;
    }
    return TRUE;
}

void CGeneralFeatureSettingPage::DoDataExchange(CDataExchange* pDX)
{
    CFeatureSettingPropertyPage::DoDataExchange(pDX);
    auto* color = static_cast<CSelectColorComboBox*>(pDX->PrepareCtrl(IdColor));
    auto* lineType = static_cast<CSelectLineTypeComboBox*>(pDX->PrepareCtrl(IdLineType));
    auto* lineWidth = static_cast<CSelectLineWidthComboBox*>(pDX->PrepareCtrl(IdLineWidth));
    // The saving direction ends here, before the loading calls below could overwrite what the user
    // picked. The casts keep kNoNumber intact, as 0x7FFF is the largest value of a 16-bit short.
    if (pDX->m_bSaveAndValidate) {
        m_colorNo = static_cast<short>(color->GetColorNo());
        m_lineTypeNo = static_cast<short>(lineType->GetLineTypeNo());
        m_lineWidthNo = static_cast<short>(lineWidth->GetLineWidthNo());
        return;
    }
    // Each picker gets its table and the number for entry 0 before the number to select, so the
    // selection is made against the current table.
    color->SetColorTable(m_colorTable);
    color->SetEntryZeroColorNo(m_layerColorNo);
    color->SetColorNo(m_colorNo);
    lineType->SetLineTypeTable(m_lineTypeTable, true);
    lineType->SetEntryZeroLineTypeNo(m_layerLineTypeNo);
    lineType->SetLineTypeNo(m_lineTypeNo);
    lineWidth->SetLineWidthTable(m_lineWidthTable, true);
    lineWidth->SetEntryZeroLineWidthNo(m_layerLineWidthNo);
    lineWidth->SetLineWidthNo(m_lineWidthNo);
}

BOOL CGeneralFeatureSettingPage::OnInitDialog()
{
    const BOOL focus = CFeatureSettingPropertyPage::OnInitDialog();
    Refresh();
    return focus;
}

// Writes the members over whatever the pickers show, so picks not yet saved into the members are
// lost.
void CGeneralFeatureSettingPage::Refresh()
{
    UpdateData(FALSE);
    if (QWidget* color = GetDlgItem(IdColor))
        color->update();
    UpdatePreview();
}

void CGeneralFeatureSettingPage::UpdatePreview()
{
    // The base class may ask for a preview too, so the window is tested here and not only in
    // SetSetting.
    if (GetSafeWindow() == nullptr)
        return;
    // A fresh setting carries just the page's three numbers; its other fields keep their
    // constructed values.
    GeneralFeatureSetting setting;
    GetSetting(setting);
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(10.0, 5.0), gp_Pnt2d(110.0, 75.0));
    Circle2dFeature circle;
    circle.SetCenterPoint(gp_Pnt2d(70.0, 30.0));
    circle.SetRadius(25.0);
    FeatureSettingConverter::SetFeatureBaseSettingToFeature(&line, &setting);
    FeatureSettingConverter::SetFeatureBaseSettingToFeature(&circle, &setting);
    // Declared after the line and the circle, so it is destroyed first and they outlive the list
    // that was given their addresses.
    Feature2dList list;
    list.AddFeature(&line, 1);
    list.AddFeature(&circle, 1);
    ShowPreview(&list);
}
