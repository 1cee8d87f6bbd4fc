/*
 * Opens documents in two special ways: filled from a template file, or from a recovery copy under
 * its own path. Both first create the document and its frame together, then load the contents, and
 * call InitialUpdateFrame last, when there is something to show. A failure after creation closes
 * the document again and returns null, so the caller gets either a finished document or nothing.
 */
#include "CKV2DocTemplate.h"

#include "CChildFrame.h"
#include "CKV2App.h"
#include "CKV2Doc.h"
#include "CMainFrame.h"
#include "DialogService.h"
#include "WaitCursor.h"

void CKV2DocTemplate::ShowCreateFailed() const
{
    CKV2App* app = GetApp();
    DialogService& dialogs = app ? app->GetDialogService() : DialogService::Current();
    dialogs.MessageBox(app ? static_cast<QWidget*>(app->GetMainFrame()) : nullptr,
        QString::fromUtf8("空のドキュメントの作成に失敗しました。"), QStringLiteral("KV!!"), MB_OK | MB_ICONWARNING);
}

// The caller's frame is null whenever the result is null. When only the frame fails, the new
// document is closed here, so the caller has nothing to clean up.
CDocument* CKV2DocTemplate::CreateDocumentAndFrame(CChildFrame*& frame)
{
    frame = nullptr;
    CDocument* document = CreateNewDocument();
    if (document == nullptr) {
        ShowCreateFailed();
        return nullptr;
    }
    frame = CreateNewFrame(document);
    if (frame == nullptr) {
        ShowCreateFailed();
        CloseDocument(document);
        return nullptr;
    }
    return document;
}

CDocument* CKV2DocTemplate::OpenTemplateAsNew(const char* lpszPathName, BOOL bMakeVisible)
{
    if (lpszPathName == nullptr) {
        ShowCreateFailed();
        return nullptr;
    }
    CChildFrame* frame = nullptr;
    CDocument* document = CreateDocumentAndFrame(frame);
    if (document == nullptr)
        return nullptr;
    SetDefaultTitle(document);
    BOOL loaded = FALSE;
    {
        CWaitCursor wait;
        auto* drawing = dynamic_cast<CKV2Doc*>(document);
        // LoadTemplate needs a CKV2Doc; another document class falls back to the ordinary open.
        loaded = drawing ? drawing->LoadTemplate(lpszPathName) : document->OnOpenDocument(lpszPathName);
    }
    if (!loaded) {
        CloseDocument(document);
        return nullptr;
    }
    // Filling the document from the template is not an edit, so closing it untouched asks nothing.
    document->SetModifiedFlag(FALSE);
    // Counted only after the load succeeded, so a failed template does not add to the count.
    CountUntitledDocument();
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

CDocument* CKV2DocTemplate::OpenRecoveryCopy(const char* lpszPathName, BOOL bMakeVisible)
{
    CChildFrame* frame = nullptr;
    CDocument* document = CreateDocumentAndFrame(frame);
    if (document == nullptr)
        return nullptr;
    if (lpszPathName != nullptr) {
        BOOL opened = FALSE;
        {
            CWaitCursor wait;
            opened = document->OnOpenDocument(lpszPathName);
        }
        if (!opened) {
            CloseDocument(document);
            return nullptr;
        }
        // FALSE keeps the path out of the recent-file list.
        document->SetPathName(lpszPathName, FALSE);
    } else {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            CloseDocument(document);
            return nullptr;
        }
        CountUntitledDocument();
    }
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}
