/*
 * Shows the application options on six pages in a tree and moves their values between an option
 * set and the page objects, which are members of the dialog. LoadOptions fills the pages,
 * OnInitDialog hangs them into the tree, and StoreOptions collects them again. Each page change
 * first copies colours and snap box values from the page being left to the pages that preview
 * them. The page to open at lives in a variable shared by all instances, so it outlasts a single
 * dialog.
 */
#include "COptionsDialog.h"

#include "CDragTreeCtrl.h"
#include "OptionSettings.h"

#include <QTreeWidgetItem>

namespace {

// One value for the program run, not saved.
int g_rememberedPage = COptionsDialog::PageNone;

} // namespace

// Acts on PageSnap alone; any other start page leaves the remembered one in force. The variable is
// set here because OnInitDialog reads it later.
COptionsDialog::COptionsDialog(const ColorFeatureTable* colors, int startPage, QWidget* parent)
    : CTreeDialog(parent, FALSE), m_general(colors), m_cursor(colors), m_snapAppearance(colors)
{
    if (startPage == PageSnap)
        g_rememberedPage = PageSnap;
}

COptionsDialog::~COptionsDialog() = default;

int COptionsDialog::GetRememberedPage()
{
    return g_rememberedPage;
}

// Takes any number unchecked. One that names no page makes OnInitDialog fall back to the general
// page.
void COptionsDialog::SetRememberedPage(int page)
{
    g_rememberedPage = page;
}

int COptionsDialog::LoadOptions(const OptionSettings& options)
{
    m_general.LoadOptions(options);
    m_cursor.LoadOptions(options);
    m_snap.LoadOptions(options);
    m_snapAppearance.LoadOptions(options);
    m_selection.LoadOptions(options);
    m_fileSave.LoadOptions(options);
    return 1;
}

// Stores all six pages, visited or not, so LoadOptions must have run first or the pages' initial
// values would be written.
int COptionsDialog::StoreOptions(OptionSettings& options) const
{
    m_general.StoreOptions(options);
    m_cursor.StoreOptions(options);
    m_snap.StoreOptions(options);
    m_snapAppearance.StoreOptions(options);
    m_selection.StoreOptions(options);
    m_fileSave.StoreOptions(options);
    return 1;
}

BOOL COptionsDialog::OnInitDialog()
{
    CTreeDialog::OnInitDialog();
    InsertPage(&m_general, QString::fromUtf8("全般"), 0, 0, TVI_ROOT, TVI_LAST, TRUE);
    InsertPage(&m_cursor, QString::fromUtf8("カーソル"), 0, 0, TVI_ROOT, TVI_LAST, TRUE);
    // The returned item is kept as the parent of the next page and is expanded at the end.
    QTreeWidgetItem* snap = InsertPage(&m_snap, QString::fromUtf8("スナップ"), 0, 0, TVI_ROOT, TVI_LAST, TRUE);
    InsertPage(&m_snapAppearance, QString::fromUtf8("スナップの表示"), 0, 0, snap, TVI_LAST, TRUE);
    InsertPage(&m_selection, QString::fromUtf8("図形の選択"), 0, 0, TVI_ROOT, TVI_LAST, TRUE);
    InsertPage(&m_fileSave, QString::fromUtf8("保存"), 0, 0, TVI_ROOT, TVI_LAST, TRUE);
    // Null for PageNone, the value at program start, which selects the general page.
    CKV2PropertyPage* first = GetPage(g_rememberedPage);
    SelectPage(first ? first : &m_general);
    snap->setExpanded(true);
    setWindowTitle(QString::fromUtf8("オプション"));
    return TRUE;
}

BOOL COptionsDialog::ShowPage(CKV2PropertyPage* page)
{
    // Must precede the base call, while GetShownPage still names the page being left.
    HandOnPreviewValues(GetShownPage());
    return CTreeDialog::ShowPage(page);
}

// Compares addresses, so null or one of the other four pages copies nothing. The paper colour goes
// to both the cursor and the snap appearance page, the cursor values to the latter only.
void COptionsDialog::HandOnPreviewValues(const CKV2PropertyPage* left)
{
    if (left == &m_cursor) {
        m_snapAppearance.m_cursorColor = m_cursor.m_cursorColor;
        m_snapAppearance.m_snapBoxSize = m_cursor.m_snapBoxSize;
        m_snapAppearance.m_snapBoxVisible = m_cursor.m_snapBoxVisible;
    } else if (left == &m_general) {
        m_snapAppearance.m_paperColor = m_general.m_paperColor;
        m_cursor.m_paperColor = m_general.m_paperColor;
    }
}

// The inverse of GetPage: pages are recognised by address, so a page of another dialog instance
// gives PageNone. A new page needs an entry in both.
int COptionsDialog::GetPageNumber(const CKV2PropertyPage* page) const
{
    if (page == nullptr)
        return PageNone;
    if (page == &m_general)
        return PageGeneral;
    if (page == &m_cursor)
        return PageCursor;
    if (page == &m_snap)
        return PageSnap;
    if (page == &m_snapAppearance)
        return PageSnapAppearance;
    if (page == &m_selection)
        return PageSelection;
    if (page == &m_fileSave)
        return PageFileSave;
    return PageNone;
}

CKV2PropertyPage* COptionsDialog::GetPage(int number)
{
    switch (number) {
    case PageGeneral:
        return &m_general;
    case PageCursor:
        return &m_cursor;
    case PageSnap:
        return &m_snap;
    case PageSnapAppearance:
        return &m_snapAppearance;
    case PageSelection:
        return &m_selection;
    case PageFileSave:
        return &m_fileSave;
    default:
        return nullptr;
    }
}

void COptionsDialog::RememberShownPage() const
{
    const int shown = GetPageNumber(GetShownPage());
    // When no page was shown, the earlier number is kept instead of being reset to PageNone.
    if (shown != PageNone)
        g_rememberedPage = shown;
}
