/*
 * Creates documents with their windows and takes them down again, owning the documents through its
 * list. Opening runs from the runtime class to the child frame, then to the load or new-document
 * work, and ends in the frame's initial update. Which frames show a document is not stored here
 * but asked of the main frame each time. The destructor closes what is still open and uses the
 * application for it, so an application given here has to outlive the template.
 */
#include "CDocTemplate.h"

#include "CChildFrame.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CMainFrame.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "DocumentName.h"

#include <algorithm>

namespace {

// The document strings of the templates, by resource.
const char* DocumentString(UINT resourceId)
{
    switch (resourceId) {
    case 111:
        return "KV!!\n図面\nKV!!\nKV!! 図面(*.kvc)\n.kvc\nKV2.Document.2\nKV!! 図面";
    default:
        return "";
    }
}

} // namespace

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CKV2App* app)
    : m_resourceId(resourceId),
      m_docString(CStringFromUtf8(DocumentString(resourceId))),
      m_documentClass(documentClass),
      m_app(app)
{
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments();
}

CString CDocTemplate::GetDocString(int index) const
{
    // Skips as many newlines as the index says, then takes the text up to the next newline or the
    // end. For resource 111, index 4 gives ".kvc" and index 6 the last part, which no newline
    // follows; index 7 runs out of newlines and gives an empty string.
    const std::string& s = m_docString.str();
    size_t begin = 0;
    for (int i = 0; i < index; ++i) {
        begin = s.find('\n', begin);
        if (begin == std::string::npos)
            return CString();
        ++begin;
    }
    const size_t end = s.find('\n', begin);
    return CString(s.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_documentClass ? m_documentClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(object);
    if (document == nullptr) {
        delete object;
        return nullptr;
    }
    document->SetDocTemplate(this);
    m_documents.push_back(document);
    return document;
}

CChildFrame* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    auto* page = new CKV2TabView(dynamic_cast<CKV2Doc*>(pDoc));
    auto* frame = new CChildFrame(pDoc, page, page, m_app ? m_app->GetCommandManager() : nullptr);
    if (CMainFrame* mainFrame = m_app ? m_app->GetMainFrame() : nullptr)
        mainFrame->AddChildFrame(frame);
    return frame;
}

CChildFrame* CDocTemplate::OpenNewWindow(CDocument* pDoc)
{
    if (pDoc == nullptr)
        return nullptr;
    CChildFrame* frame = CreateNewFrame(pDoc);
    InitialUpdateFrame(frame, pDoc, TRUE);
    return frame;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc)
{
    // The counter holds the untitled documents finished so far, so the first title for resource
    // 111 is "KV!!1". OpenDocumentFile raises it only after OnNewDocument succeeds; a failed
    // attempt leaves its number to the next document.
    const QString title = ToQString(GetDocString(2)) + QString::number(m_untitledCount + 1);
    pDoc->SetTitle(DocumentNameBytes(title));
}

CDocument* CDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* document = CreateNewDocument();
    if (document == nullptr)
        return nullptr;
    // The frame exists before the document loads, so both failure paths go through CloseDocument,
    // which also discards the frames the main frame lists for the document.
    CChildFrame* frame = CreateNewFrame(document);
    if (lpszPathName == nullptr) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            CloseDocument(document);
            return nullptr;
        }
        CountUntitledDocument();
    } else {
        if (!document->OnOpenDocument(lpszPathName)) {
            CloseDocument(document);
            return nullptr;
        }
        document->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

void CDocTemplate::InitialUpdateFrame(CChildFrame* frame, CDocument* pDoc, BOOL bMakeVisible)
{
    // Set directly as well, because UpdateFrameTitles reaches only the frames a main frame lists
    // and finds none without one.
    frame->setWindowTitle(DocumentNameText(pDoc->GetTitle()));
    UpdateFrameTitles(pDoc);
    frame->InitialUpdateFrame(bMakeVisible);
}

void CDocTemplate::UpdateFrameTitles(const CDocument* pDoc) const
{
    if (pDoc == nullptr)
        return;
    const QString title = DocumentNameText(pDoc->GetTitle());
    const std::vector<CChildFrame*> frames = GetFrames(pDoc);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i]->setWindowTitle(frames.size() == 1 ? title : QStringLiteral("%1:%2").arg(title).arg(i + 1));
    if (CMainFrame* mainFrame = m_app ? m_app->GetMainFrame() : nullptr)
        mainFrame->UpdateFrameTitle();
}

std::vector<CChildFrame*> CDocTemplate::GetFrames(const CDocument* pDoc) const
{
    std::vector<CChildFrame*> frames;
    CMainFrame* mainFrame = m_app ? m_app->GetMainFrame() : nullptr;
    if (mainFrame == nullptr || pDoc == nullptr)
        return frames;
    for (CChildFrame* frame : mainFrame->GetChildFrames()) {
        if (frame->GetActiveDocument() == pDoc)
            frames.push_back(frame);
    }
    return frames;
}

void CDocTemplate::CloseDocument(CDocument* pDoc)
{
    if (pDoc == nullptr || std::find(m_documents.begin(), m_documents.end(), pDoc) == m_documents.end())
        return;
    // The document leaves the list first, so that a frame closing on the way finds it gone.
    RemoveDocument(pDoc);
    // GetFrames returns its own vector, so the loop does not depend on the main frame's list while
    // frames go. The view is detached at once because deleteLater destroys the frame from the
    // event loop, after the document is deleted.
    for (CChildFrame* frame : GetFrames(pDoc)) {
        pDoc->RemoveView(frame->GetActiveView());
        frame->hide();
        frame->deleteLater();
    }
    pDoc->OnCloseDocument();
    // The router and the command manager have to drop their pointers before the delete below.
    if (m_app) {
        m_app->GetCommandRouter().Unregister(pDoc);
        CommandManager* manager = m_app->GetCommandManager();
        if (manager && manager->GetActiveDocument() == pDoc)
            manager->SetActiveDocument(nullptr);
    }
    delete pDoc;
}

void CDocTemplate::CloseAllDocuments()
{
    while (!m_documents.empty())
        CloseDocument(m_documents.front());
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    std::erase(m_documents, pDoc);
    pDoc->SetDocTemplate(nullptr);
}
