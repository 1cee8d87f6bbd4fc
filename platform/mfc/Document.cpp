/*
 * Keeps a document's path, title and modified flag, and the two-way link between a document and
 * its views. The link is stored twice, in the document's list and in the view's back pointer, so
 * AddView, RemoveView and both destructors update the two sides together. Neither side owns the
 * other, and either may be destroyed first. The two functions at the end convert names between
 * stored bytes and Qt text.
 */
#include "Document.h"
#include "DocumentName.h"

#include <QFile>
#include <QString>

IMPLEMENT_DYNAMIC(CDocument, CObject)

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CDocument::~CDocument()
{
    while (!m_viewList.IsEmpty())
        static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
}

void CDocument::SetTitle(const char* lpszTitle)
{
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(const char* lpszPathName, BOOL)
{
    m_strPathName = lpszPathName;
    const std::string& path = m_strPathName.str();
    const size_t slash = path.find_last_of('/');
    // "/a/b.txt" gives the title "b.txt", and a path without a slash is used whole.
    SetTitle(slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1);
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified ? TRUE : FALSE;
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::AddView(CView* pView)
{
    if (pView == nullptr || pView->m_pDocument == this)
        return;
    // The old document must let go before the back pointer changes, or its list would keep a view
    // that no longer points to it.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (pView == nullptr)
        return;
    if (POSITION pos = m_viewList.Find(pView))
        m_viewList.RemoveAt(pos);
    if (pView->m_pDocument == this)
        pView->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    return FALSE;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
}

QString DocumentNameText(const CString& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name.str()));
}

CString DocumentNameBytes(const QString& text)
{
    return CString(QFile::encodeName(text).toStdString());
}
