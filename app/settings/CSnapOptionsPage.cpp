/*
 * Builds the controls for object, angle and grid snap and carries their state between the option
 * settings, the page's members and the widgets. LoadOptions fills only the members, which
 * OnInitDialog then pushes into the controls; UpdateData(TRUE) brings edits back before
 * StoreOptions writes them out. The settings hold the snap kinds as one bit mask, while the page
 * keeps a 0 or 1 per kind, and kKindBoxes ties the two together. The click handlers copy their own
 * box into its member and then recompute which controls are enabled.
 */
#include "CSnapOptionsPage.h"

#include "CDataExchange.h"
#include "CEditableComboBox.h"
#include "CSpinButtonCtrl.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <functional>
#include <utility>

IMPLEMENT_DYNCREATE(CSnapOptionsPage, CKV2PropertyPage)

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The label of the division box: a click on it is a click on the box.
class DivisionLabel : public QLabel {
public:
    DivisionLabel(const QString& text, QWidget* parent, std::function<void()> clicked)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        // The release has to end inside the label, so a press can still be cancelled by dragging
        // off it, as with a real check box.
        if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// Stacks the radios 12 units apart from y downwards, so the angle pair starting at 146 lands on
// 146 and 158. Qt makes all ungrouped radio buttons of one parent exclude each other; the separate
// QButtonGroup keeps the angle pair and the grid pair independent although both sit directly on
// the window.
QButtonGroup* MakeRadioGroup(QWidget* window, const DialogUnits& units, std::initializer_list<std::pair<UINT, const char*>> radios,
    int x, int y)
{
    auto* group = new QButtonGroup(window);
    for (const auto& [id, text] : radios) {
        auto* radio = PlaceOptionControl(new QRadioButton(Utf8(text), window), id, units.Rect(x, y, 250, 10));
        group->addButton(radio);
        y += 12;
    }
    return group;
}

} // namespace

// The position in this table is also the index into m_kinds and into the texts of BuildPage, and
// OnDivisionClicked uses index 7 directly. Reordering the rows means changing those places too.
const CSnapOptionsPage::KindBox CSnapOptionsPage::kKindBoxes[10] = {
    {IdNearest, 0x1},
    {IdEndPoint, 0x2},
    {IdMidPoint, 0x4},
    {IdIntersection, 0x8},
    {IdCenter, 0x10},
    {IdQuadrant, 0x20},
    {IdPoint, 0x40},
    {IdDivision, 0x80},
    {IdPerpendicular, 0x100},
    {IdTangent, 0x200},
};

CSnapOptionsPage::CSnapOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

CSnapOptionsPage::~CSnapOptionsPage() = default;

BOOL CSnapOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* objectGroup = new QGroupBox(Utf8("図形スナップ"), window);
    objectGroup->setGeometry(units.Rect(7, 7, 256, 110));
    auto* enabled = PlaceOptionControl(new QCheckBox(Utf8("図形スナップを有効にする(&S)"), window), IdSnapEnabled,
        units.Rect(14, 19, 160, 10));
    QObject::connect(enabled, &QCheckBox::clicked, window, [this] { OnSnapEnabledClicked(); });

    // Same order as kKindBoxes. The null entry at index 7 marks the division points, whose row is
    // made of a bare box, a clickable label, a count field and a spin button.
    const char* const texts[10] = {"近接点(&N)", "端点(&E)", "中点(&M)", "交点(&I)", "中心点(&C)", "四半円点(&Q)", "点(&P)", nullptr,
        "垂点(&L)", "接点(&T)"};
    for (int i = 0; i < 10; ++i) {
        // Two columns of five: index 7 falls in the second column, third row, at x 124 and y 33 +
        // 2 * 13 = 59.
        const int x = i < 5 ? 24 : 124;
        const int y = 33 + (i % 5) * 13;
        if (texts[i] == nullptr) {
            auto* box = PlaceOptionControl(new QCheckBox(window), kKindBoxes[i].id, units.Rect(x, y, 10, 10));
            QObject::connect(box, &QCheckBox::clicked, window, [this] { OnDivisionClicked(); });
            auto* label = PlaceOptionControl(new DivisionLabel(Utf8("分割点(&D)"), window, [this] { OnDivisionLabelClicked(); }),
                IdDivisionLabel, units.Rect(x + 11, y + 1, 40, 8));
            label->setBuddy(box);
            auto* count = PlaceOptionControl(new QLineEdit(window), IdDivisionCount, units.Rect(x + 54, y - 1, 30, 12));
            auto* spin = PlaceOptionControl(new CSpinButtonCtrl(window), IdDivisionSpin, units.Rect(x + 84, y - 1, 10, 12));
            spin->SetBuddy(count);
            spin->SetBuddyInt(true);
            // The same limits as the range check in DoDataExchange; change both together.
            spin->SetRange(2, 100);
            continue;
        }
        PlaceOptionControl(new QCheckBox(Utf8(texts[i]), window), kKindBoxes[i].id, units.Rect(x, y, 90, 10));
    }
    PlaceOptionControl(new QCheckBox(Utf8("[表示のみ] のレイヤ、部分図上の図形にスナップする(&B)"), window), IdDisplayState,
        units.Rect(14, 101, 245, 10));

    auto* angleGroup = new QGroupBox(Utf8("角度スナップ"), window);
    angleGroup->setGeometry(units.Rect(7, 121, 256, 66));
    auto* angular = PlaceOptionControl(new QCheckBox(Utf8("角度スナップを有効にする(&A)"), window), IdAngularEnabled,
        units.Rect(14, 133, 160, 10));
    QObject::connect(angular, &QCheckBox::clicked, window, [this] { OnAngularEnabledClicked(); });
    // The order of the pair fixes the stored mode: the first radio is index 0, the second index 1.
    // DoDataExchange addresses the pair by the id of the first one.
    MakeRadioGroup(window, units,
        {{IdAngularWithinBox, "スナップボックス内に角度が含まれる場合のみスナップする(&O)"}, {IdAngularNearest, "もっとも近い角度にスナップする(&F)"}},
        24, 146);
    auto* angleLabel = new QLabel(Utf8("角度(&R):"), window);
    angleLabel->setGeometry(units.Rect(24, 173, 32, 8));
    auto* angle = PlaceOptionControl(new CAngularSnapComboBox(window), IdAngle, units.Rect(58, 170, 60, 14));
    angle->SetNotifyOnKillFocus(FALSE);
    angleLabel->setBuddy(angle);

    auto* gridGroup = new QGroupBox(Utf8("グリッド"), window);
    gridGroup->setGeometry(units.Rect(7, 191, 256, 38));
    MakeRadioGroup(window, units,
        {{IdGridWithinBox, "スナップボックス内にグリッド点が含まれる場合のみスナップする(&U)"}, {IdGridNearest, "もっとも近いグリッド点にスナップする(&G)"}},
        14, 203);
    return TRUE;
}

BOOL CSnapOptionsPage::OnInitDialog()
{
    UpdateData(FALSE);
    // Has to follow UpdateData, because the enable rules read the check boxes and not the members.
    EnableControls();
    return TRUE;
}

void CSnapOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IdSnapEnabled, m_snapEnabled);
    for (int i = 0; i < 10; ++i)
        DDX_Check(pDX, static_cast<int>(kKindBoxes[i].id), m_kinds[i]);
    DDX_Text(pDX, IdDivisionCount, m_divisionCount);
    // Stays directly behind the exchange of the same field, since an MFC range check refers to the
    // control exchanged last.
    DDV_MinMaxUInt(pDX, m_divisionCount, 2, 100);
    DDX_Check(pDX, IdDisplayState, m_displayStateMode);
    DDX_Check(pDX, IdAngularEnabled, m_angularEnabled);
    DDX_Radio(pDX, IdAngularWithinBox, m_angularMode);
    // The angle goes through the combo's own GetAngle and SetAngle, so the control is fetched by
    // hand. The lines after the null test count on Fail not returning.
    auto* angle = qobject_cast<CAngularSnapComboBox*>(pDX->PrepareEditCtrl(IdAngle));
    if (angle == nullptr)
        pDX->Fail();
    if (pDX->m_bSaveAndValidate)
        m_angle = angle->GetAngle();
    else
        angle->SetAngle(m_angle);
    DDX_Radio(pDX, IdGridWithinBox, m_gridSnapMode);
}

// A control that does not exist counts as unchecked.
bool CSnapOptionsPage::IsChecked(UINT id) const
{
    auto* box = GetDlgItem<QCheckBox>(static_cast<int>(id));
    return box != nullptr && box->isChecked();
}

void CSnapOptionsPage::EnableControls()
{
    if (GetSafeWindow() == nullptr)
        return;
    auto enable = [this](UINT id, bool on) {
        if (QWidget* control = GetDlgItem(static_cast<int>(id)))
            control->setEnabled(on);
    };
    const bool snap = IsChecked(IdSnapEnabled);
    for (const KindBox& box : kKindBoxes)
        enable(box.id, snap);
    enable(IdDivisionLabel, snap);
    enable(IdDisplayState, snap);
    // The count needs both boxes: with object snap off, the division box keeps its check mark but
    // its field and spin button are disabled.
    const bool division = snap && IsChecked(IdDivision);
    enable(IdDivisionCount, division);
    enable(IdDivisionSpin, division);
    const bool angular = IsChecked(IdAngularEnabled);
    enable(IdAngle, angular);
    enable(IdAngularWithinBox, angular);
    enable(IdAngularNearest, angular);
}

void CSnapOptionsPage::OnSnapEnabledClicked()
{
    // Only this member is read back. A full UpdateData(TRUE) here would also validate a division
    // count that is still being typed.
    m_snapEnabled = IsChecked(IdSnapEnabled) ? 1 : 0;
    EnableControls();
}

void CSnapOptionsPage::OnAngularEnabledClicked()
{
    m_angularEnabled = IsChecked(IdAngularEnabled) ? 1 : 0;
    EnableControls();
}

void CSnapOptionsPage::OnDivisionClicked()
{
    m_kinds[7] = IsChecked(IdDivision) ? 1 : 0;
    EnableControls();
}

void CSnapOptionsPage::OnDivisionLabelClicked()
{
    auto* box = GetDlgItem<QCheckBox>(IdDivision);
    if (box == nullptr)
        return;
    // setChecked does not emit clicked, so the handler connected to the box would not run by
    // itself and is called explicitly below.
    box->setChecked(!box->isChecked());
    OnDivisionClicked();
}

// Works from the members, not the controls. With only end point and intersection set, m_kinds[1]
// and m_kinds[3] give 0x2 | 0x8 = 0xA.
int CSnapOptionsPage::GetSnapType() const
{
    int type = 0;
    for (int i = 0; i < 10; ++i) {
        if (m_kinds[i])
            type |= kKindBoxes[i].bit;
    }
    return type;
}

void CSnapOptionsPage::LoadOptions(const OptionSettings& options)
{
    m_snapEnabled = options.GetSnapEnabled() ? 1 : 0;
    // Bits outside the table are dropped: a mask of 0x402 sets only the end point and goes back as
    // 0x2.
    const int type = options.GetSnapType();
    for (int i = 0; i < 10; ++i)
        m_kinds[i] = (type & kKindBoxes[i].bit) ? 1 : 0;
    const int count = options.GetSnapDivisionCount();
    // A negative count becomes 0 instead of wrapping round to a huge unsigned number.
    m_divisionCount = count > 0 ? static_cast<UINT>(count) : 0;
    m_displayStateMode = options.GetSnapDisplayStateMode() ? 1 : 0;
    m_angularEnabled = options.GetSnapAngularEnabled() ? 1 : 0;
    m_angle = options.GetSnapAngle();
    m_angularMode = options.GetSnapAngularMode() ? 1 : 0;
    m_gridSnapMode = options.GetGridSnapMode() ? 1 : 0;
}

void CSnapOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetSnapDivisionCount(static_cast<int>(m_divisionCount));
    options.SetSnapType(GetSnapType());
    options.SetSnapEnabled(m_snapEnabled);
    options.SetSnapDisplayStateMode(m_displayStateMode);
    options.SetSnapAngularEnabled(m_angularEnabled);
    options.SetSnapAngle(m_angle);
    // An index other than 1, including -1 for no selection, is stored as mode 0.
    options.SetSnapAngularMode(m_angularMode == 1 ? 1 : 0);
    options.SetGridSnapMode(m_gridSnapMode == 1 ? 1 : 0);
}
