#include "CKV2PropertyPage.h"

#include "CDataExchange.h"
#include "Cp932.h"
#include "DialogResources.h"
#include "DialogUnits.h"
#include "StringTable.h"

#include <QWidget>

IMPLEMENT_DYNCREATE(CKV2PropertyPage, CObject)

CKV2PropertyPage::CKV2PropertyPage() = default;

CKV2PropertyPage::CKV2PropertyPage(UINT templateId, UINT captionId)
    : m_templateId(templateId)
    , m_captionId(captionId)
{
}

CKV2PropertyPage::~CKV2PropertyPage()
{
    delete m_window.data();
}

CString CKV2PropertyPage::GetCaption() const
{
    const char* text = m_captionId != 0 ? FindStringResource(m_captionId) : nullptr;
    return text ? CStringFromUtf8(text) : CString();
}

QSize CKV2PropertyPage::GetTemplateSize() const
{
    const DialogResource* resource = FindDialogResource(m_templateId);
    return resource ? QSize(resource->width, resource->height) : QSize(0, 0);
}

QSize CKV2PropertyPage::GetTemplatePixelSize() const
{
    return DialogUnits(DialogUnits::DialogFont()).Size(GetTemplateSize());
}

BOOL CKV2PropertyPage::CreatePage(QWidget* parent)
{
    if (m_window)
        return FALSE;
    auto* window = new QWidget(parent);
    window->setObjectName(QString::number(m_templateId));
    window->setFont(DialogUnits::DialogFont(window->font()));
    const DialogUnits units(window->font());
    window->resize(units.Size(GetTemplateSize()));
    if (!BuildPage(window, units)) {
        delete window;
        return FALSE;
    }
    m_window = window;
    OnInitDialog();
    return TRUE;
}

void CKV2PropertyPage::DestroyWindow()
{
    QWidget* window = m_window;
    m_window = nullptr;
    if (window == nullptr)
        return;
    // Out of its parent at once, so that no control of it is found or focused any more; it may
    // be in the middle of an event of its own, so it is deleted later.
    window->hide();
    window->setParent(nullptr);
    window->deleteLater();
}

// Out of line, so that the header needs no complete QWidget.
QWidget* CKV2PropertyPage::GetSafeWindow() const
{
    return m_window;
}

QWidget* CKV2PropertyPage::GetDlgItem(int id) const
{
    return CDataExchange::FindControl(m_window, id);
}

BOOL CKV2PropertyPage::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(m_window, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CKV2PropertyPage::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKV2PropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

void CKV2PropertyPage::DoDataExchange(CDataExchange*)
{
}

BOOL CKV2PropertyPage::BuildPage(QWidget*, const DialogUnits&)
{
    return TRUE;
}
