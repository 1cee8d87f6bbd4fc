/*
 * Edits six display colours and the line smoothing switch. BuildPage makes one colour picker per
 * colour from a small table, and DoDataExchange ties each picker to its member by control id.
 * LoadOptions and StoreOptions copy between the members and the options without touching the
 * controls, so an exchange has to run in between. A new colour needs an entry in all four methods.
 */
#include "CGeneralOptionsPage.h"

#include "CDataExchange.h"
#include "DialogUnits.h"
#include "OptionPageControls.h"
#include "OptionSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

IMPLEMENT_DYNCREATE(CGeneralOptionsPage, CKV2PropertyPage)

CGeneralOptionsPage::CGeneralOptionsPage()
    : CKV2PropertyPage(IDD, 0)
{
}

// The table is handed to the pickers as BuildPage creates them, so it must be known by then.
// Dynamic creation uses the other constructor and passes no table.
CGeneralOptionsPage::CGeneralOptionsPage(const ColorFeatureTable* colors)
    : CKV2PropertyPage(IDD, 0), m_colorTable(colors)
{
}

CGeneralOptionsPage::~CGeneralOptionsPage() = default;

BOOL CGeneralOptionsPage::BuildPage(QWidget* window, const DialogUnits& units)
{
    auto* colors = new QGroupBox(QString::fromUtf8("色"), window);
    colors->setGeometry(units.Rect(7, 7, 206, 114));
    struct Row {
        UINT id;
        const char* label;
    };
    const Row rows[] = {
        {IdPaperColor, "用紙(&P):"},
        {IdPaperBackColor1, "用紙の背景 1(&G):"},
        {IdPaperBackColor2, "用紙の背景 2(&Q):"},
        {IdPartBackColor, "部分図の背景(&R):"},
        {IdSelectionColor, "選択図形(&S):"},
        {IdThumbnailBackColor, "サムネイルの背景色(&T):"},
    };
    // The rows start at y = 20 and are 16 units apart: 20, 36, 52, 68, 84, 100. The last picker
    // ends at 100 + 14 = 114, inside the group box, which ends at 7 + 114 = 121. A seventh row
    // would reach 130 and run into the group below.
    int y = 20;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.label), window);
        // The offset of 3 centres the label of height 8 on the picker of height 14 (3 + 8 + 3).
        label->setGeometry(units.Rect(14, y + 3, 88, 8));
        auto* picker = PlaceOptionControl(new COptionColorComboBox(m_colorTable, window), row.id, units.Rect(104, y, 102, 14));
        // The label's & shortcut moves the focus to its buddy, the picker.
        label->setBuddy(picker);
        y += 16;
    }
    auto* display = new QGroupBox(QString::fromUtf8("表示"), window);
    display->setGeometry(units.Rect(7, 126, 206, 28));
    PlaceOptionControl(new QCheckBox(QString::fromUtf8("線をなめらかに描画する (アンチエイリアス表示)(&A)"), window), IdLineSmooth,
        units.Rect(14, 139, 195, 10));
    return TRUE;
}

void CGeneralOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CKV2PropertyPage::DoDataExchange(pDX);
    DDX_ColorPicker(pDX, IdPaperColor, m_paperColor);
    DDX_ColorPicker(pDX, IdPaperBackColor1, m_paperBackColor1);
    DDX_ColorPicker(pDX, IdPaperBackColor2, m_paperBackColor2);
    DDX_ColorPicker(pDX, IdPartBackColor, m_partBackColor);
    DDX_ColorPicker(pDX, IdSelectionColor, m_selectionColor);
    DDX_ColorPicker(pDX, IdThumbnailBackColor, m_thumbnailBackColor);
    DDX_Check(pDX, IdLineSmooth, m_lineSmoothMode);
}

void CGeneralOptionsPage::LoadOptions(const OptionSettings& options)
{
    m_paperColor = options.GetPaperColor();
    m_paperBackColor1 = options.GetPaperBackColor1();
    m_paperBackColor2 = options.GetPaperBackColor2();
    m_partBackColor = options.GetPartBackColor();
    m_selectionColor = options.GetSelectionColor();
    m_thumbnailBackColor = options.GetTableViewThumbnailBackColor();
    // Only 1 counts as on. A mode of 2, for example, is loaded as 0 and is then written back as 0
    // by StoreOptions.
    m_lineSmoothMode = options.GetLineSmoothMode() == 1 ? 1 : 0;
}

// Writes all seven values, changed or not, so the members must have been loaded first or their
// initial values replace the stored colours.
void CGeneralOptionsPage::StoreOptions(OptionSettings& options) const
{
    options.SetPaperColor(static_cast<int>(m_paperColor));
    options.SetPaperBackColor1(static_cast<int>(m_paperBackColor1));
    options.SetPaperBackColor2(static_cast<int>(m_paperBackColor2));
    options.SetPartBackColor(static_cast<int>(m_partBackColor));
    options.SetSelectionColor(static_cast<int>(m_selectionColor));
    options.SetTableViewThumbnailBackColor(static_cast<int>(m_thumbnailBackColor));
    options.SetLineSmoothMode(m_lineSmoothMode == 1 ? 1 : 0);
}
