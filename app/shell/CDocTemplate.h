// The document template: makes a document, its child frame and the page in it.
#pragma once

#include "Mfc.h"

#include <vector>

class CChildFrame;
class CKV2App;

/// A multiple-document template: each document it makes gets its own child frame in the
/// main frame. It owns its documents; a closed document is destroyed with its frames.
class CDocTemplate {
public:
    /// The document string of the resource: "window title\ndocument name\nnew-file name\n…".
    CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CKV2App* app);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    UINT GetResourceID() const { return m_resourceId; }
    /// Part n (0-based) of the document string, or empty.
    CString GetDocString(int index) const;

    /// With a null path a new untitled document (its new-document work); else the document of
    /// the file. The document's window is shown when asked. Null on failure.
    virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE);
    /// A new document of the class, listed here.
    virtual CDocument* CreateNewDocument();
    /// A new child frame with its page on the document, placed in the main frame.
    virtual CChildFrame* CreateNewFrame(CDocument* pDoc);
    /// Another window on the open document, shown and active; null without a document.
    CChildFrame* OpenNewWindow(CDocument* pDoc);
    /// Gives the document the next default title ("KV!!1", "KV!!2", …).
    virtual void SetDefaultTitle(CDocument* pDoc);
    /// Closes the document: its frames go, the command manager forgets it, it is deleted.
    void CloseDocument(CDocument* pDoc);
    void CloseAllDocuments();

    const std::vector<CDocument*>& GetDocuments() const { return m_documents; }
    /// The frames that show the document, in the main frame's order.
    std::vector<CChildFrame*> GetFrames(const CDocument* pDoc) const;
    /// The document's frames take its title ("title:1", "title:2" … when it has several), and
    /// the main frame's title follows the active one.
    void UpdateFrameTitles(const CDocument* pDoc) const;

protected:
    /// Counts one more untitled document, so that the next default title counts on.
    void CountUntitledDocument() { ++m_untitledCount; }
    /// The frame takes the document's title and runs its initial update, shown when asked.
    void InitialUpdateFrame(CChildFrame* frame, CDocument* pDoc, BOOL bMakeVisible);
    CKV2App* GetApp() const { return m_app; }

private:
    void RemoveDocument(CDocument* pDoc);

    UINT m_resourceId;
    CString m_docString;
    CRuntimeClass* m_documentClass;
    CKV2App* m_app;
    std::vector<CDocument*> m_documents;
    int m_untitledCount = 0;
};
