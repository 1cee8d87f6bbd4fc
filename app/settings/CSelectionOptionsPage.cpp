/*
 * Shows how a selection range picks features and translates between the stored mode codes and the
 * zero-based indexes of the controls. LoadOptions fills the members, OnInitDialog sends them to
 * the controls, and StoreOptions writes the members back. Here only a click on a shape button
 * reads the controls, so changes to the others reach StoreOptions only after an UpdateData(TRUE).
 */
#include "CSelectionOptionsPage.h"

#include "CDataExchange.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <utility>

IMPLEMENT_DYNCREATE(CSelectionOptionsPage, CKV2PropertyPage)

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CSelectionOptionsPage::CSelectionOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

CSelectionOptionsPage::~CSelectionOptionsPage() = default;

BOOL CSelectionOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* group = new QGroupBox(Utf8("図形の選択方法"), window);
    group->setGeometry(units.Rect(7, 7, 236, 122));
    // All six radio buttons share one parent. Without separate groups Qt would treat them as a
    // single exclusive set, and choosing a shape would clear the choice of part mode.
    auto* shapes = new QButtonGroup(window);
    // The order must match kShapeModes, since the index of the chosen button selects the code
    // there.
    const std::pair<UINT, const char*> shapeButtons[] = {
        {IdShapeRectangle, "矩形範囲の図形を選択(&R)"},
        {IdShapePolygon, "多角形範囲の図形を選択(&P)"},
        {IdShapeLine, "線に交差する図形を選択(&L)"},
        {IdShapePolyline, "連続線に交差する図形を選択(&Q)"},
    };
    int y = 19;
    for (const auto& [id, text] : shapeButtons) {
        auto* radio = PlaceOptionControl(new QRadioButton(Utf8(text), window), id, units.Rect(14, y, 200, 10));
        shapes->addButton(radio);
        // The clicked signal is not sent when code checks a button, so UpdateData(FALSE) does not
        // start a read of half-filled controls.
        QObject::connect(radio, &QRadioButton::clicked, window, [this] { OnShapeClicked(); });
        y += 12;
    }
    auto* partLabel = new QLabel(Utf8("図形の認識:"), window);
    partLabel->setGeometry(units.Rect(24, 69, 80, 8));
    auto* parts = new QButtonGroup(window);
    parts->addButton(PlaceOptionControl(new QRadioButton(Utf8("選択範囲に完全に含まれる図形を選択する(&C)"), window), IdPartInside,
        units.Rect(34, 80, 205, 10)));
    parts->addButton(PlaceOptionControl(new QRadioButton(Utf8("選択範囲に部分的に含まれる図形も選択する(&S)"), window), IdPartAlso,
        units.Rect(34, 92, 205, 10)));
    auto* sideLabel = new QLabel(Utf8("選択範囲の(&I)"), window);
    sideLabel->setGeometry(units.Rect(24, 110, 46, 8));
    auto* side = PlaceOptionControl(new QComboBox(window), IdSide, units.Rect(72, 107, 40, 14));
    side->addItem(Utf8("内側"));
    side->addItem(Utf8("外側"));
    sideLabel->setBuddy(side);
    auto* sideTail = new QLabel(Utf8("の図形を選択する"), window);
    sideTail->setGeometry(units.Rect(116, 110, 90, 8));
    PlaceOptionControl(new QCheckBox(Utf8("[表示のみ] のレイヤ、部分図上の図形を選択する(&B)"), window), IdDisplayState,
        units.Rect(7, 136, 236, 10));
    return TRUE;
}

BOOL CSelectionOptionsPage::OnInitDialog()
{
    UpdateData(FALSE);
    EnableControls();
    return TRUE;
}

void CSelectionOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IdShapeRectangle, m_shapeMode);
    DDX_Radio(pDX, IdPartInside, m_partMode);
    DDX_CBIndex(pDX, IdSide, m_sideMode);
    DDX_Check(pDX, IdDisplayState, m_displayStateMode);
}

// Decides by m_shapeMode and not by the buttons, so the member must be current. The two line
// shapes, and -1 for no choice, disable the part and side controls.
void CSelectionOptionsPage::EnableControls()
{
    const bool area = m_shapeMode == 0 || m_shapeMode == 1;
    for (UINT id : {IdPartInside, IdPartAlso, IdSide}) {
        if (QWidget* control = GetDlgItem(static_cast<int>(id)))
            control->setEnabled(area);
    }
}

void CSelectionOptionsPage::OnShapeClicked()
{
    UpdateData(TRUE);
    EnableControls();
}

void CSelectionOptionsPage::LoadOptions(const OptionSettings& options)
{
    // A code that is not in kShapeModes leaves -1 and thus no button chosen. A stored 8 gives
    // index 2, the crossing line, while a stored 4 gives -1.
    m_shapeMode = -1;
    for (int i = 0; i < 4; ++i) {
        if (options.GetSelectionShapeMode() == kShapeModes[i])
            m_shapeMode = i;
    }
    // Only code 1 selects the first choice; every other value counts as the second, so the index
    // stays within 0 and 1.
    m_partMode = options.GetSelectionPartMode() == 1 ? 0 : 1;
    m_sideMode = options.GetSelectionSideMode() == 1 ? 0 : 1;
    m_displayStateMode = options.GetSelectionDisplayStateMode() ? 1 : 0;
}

// Reverses LoadOptions: side and part indexes 0 and 1 become codes 1 and 2, and the shape index is
// checked before it is used on the array.
void CSelectionOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetSelectionSideMode(m_sideMode + 1);
    // No shape button chosen: the setter refuses 0 and the default stays.
    options.SetSelectionShapeMode(m_shapeMode >= 0 && m_shapeMode < 4 ? kShapeModes[m_shapeMode] : 0);
    options.SetSelectionPartMode(m_partMode + 1);
    options.SetSelectionDisplayStateMode(m_displayStateMode);
}
