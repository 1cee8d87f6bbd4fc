// The document and view of the application framework: a document with its path, title,
// modified flag and the views that show it.
#pragma once

#include "Collections.h"
#include "MfcString.h"
#include "Object.h"

class CDocTemplate;
class CDocument;

/// A window that shows a document. The program's view widgets implement it; the document
/// keeps the list and tells each view which document it shows.
class CView {
public:
    CView() = default;
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual CDocument* GetDocument() const { return m_pDocument; }
    /// Called once after the view is attached and before it is first shown.
    virtual void OnInitialUpdate() { }

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

/// A document of the framework: path name, title, modified flag and views. Views are not
/// owned; a view still attached when the document goes away is detached.
class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    /// Sets the path; the title becomes the path's file name. The recent-file flag is kept
    /// for the framework's list.
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    /// Forgets the path; the title stays.
    void ClearPathName() { m_strPathName.Empty(); }

    virtual void SetModifiedFlag(BOOL bModified = TRUE);
    virtual BOOL IsModified();

    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* pTemplate) { m_pDocTemplate = pTemplate; }

    /// Attaches the view (once); a view attached elsewhere moves here.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& pos) const { return static_cast<CView*>(m_viewList.GetNext(pos)); }
    INT_PTR GetViewCount() const { return m_viewList.GetCount(); }

    /// A new untitled document: the contents are cleared and the document is unmodified.
    virtual BOOL OnNewDocument();
    /// Reads the file into the document; the base has no format of its own and refuses (FALSE).
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    /// The document is closing: its contents are cleared. The template destroys its windows
    /// and the document itself.
    virtual void OnCloseDocument();
    /// Empties the document's data; the base has none.
    virtual void DeleteContents() { }

private:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
};
