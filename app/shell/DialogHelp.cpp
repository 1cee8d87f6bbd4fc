/*
 * Both functions pass a context number to the main frame's HtmlHelp; a dialog's resource id is
 * first raised by 0x20000, so id 100 asks for context 0x20064.
 */
#include "DialogHelp.h"

#include "CKV2App.h"
#include "CMainFrame.h"

namespace {

// Help contexts of resources lie above the commands'.
const DWORD kHelpResourceBase = 0x20000;

} // namespace

void OpenDialogHelp(UINT dialogResourceId)
{
    CKV2App* app = AfxGetApp();
    if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->HtmlHelp(kHelpResourceBase + dialogResourceId, CMainFrame::HelpContext);
}

void OpenHelpTopic(DWORD topic)
{
    CKV2App* app = AfxGetApp();
    if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
        frame->HtmlHelp(topic, CMainFrame::HelpContext);
}
