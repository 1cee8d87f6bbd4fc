// The program's document template: the framework's one plus the template and recovery opens.
#pragma once

#include "CDocTemplate.h"

/// Opens a template file as a new untitled drawing, and a recovery copy under its own path
/// without entering the recent-file list.
class CKV2DocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;

    /// A new untitled document filled from the template file; it keeps no path, so saving asks
    /// for a name. Without a path, "空のドキュメントの作成に失敗しました。"; null on failure.
    virtual CDocument* OpenTemplateAsNew(const char* lpszPathName, BOOL bMakeVisible = TRUE);
    /// The file opened under its own path, outside the recent-file list; without a path a new
    /// untitled document. Null on failure.
    virtual CDocument* OpenRecoveryCopy(const char* lpszPathName, BOOL bMakeVisible = TRUE);

private:
    /// A new document with its frame, or null after the message.
    CDocument* CreateDocumentAndFrame(CChildFrame*& frame);
    void ShowCreateFailed() const;
};
