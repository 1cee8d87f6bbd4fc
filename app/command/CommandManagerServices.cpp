// The command manager's view, document and progress services.
#include "CommandManager.h"

#include "CMainFrame.h"
#include "CommandBase.h"
#include "Cp932.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"

const DrawingFeatureBase* CommandManager::GetActiveDrawingFeature() const
{
    // A missing document is an ordinary case here and gives null, so callers must be ready for
    // null.
    const Draw2dDocument* document = GetDraw2dDocument();
    return document ? document->GetActiveDrawingFeature() : nullptr;
}

int CommandManager::GetCurrentParameterType() const
{
    // With no running command the type is 0, the same code the item factory refuses to make an
    // item for.
    const CommandBase* command = GetRunningCommand();
    return command ? command->GetCurrentParameterType() : 0;
}

// --- View operations -----------------------------------------------------------------------

void CommandManager::BeginViewOperation(int mode)
{
    m_viewCommand.SetMode(mode);
}

int CommandManager::DrawViewOperation(UINT /*flags*/, const CPoint& client)
{
    // Mode 0 means that no view operation is set, so nothing is drawn. A caller sees 0 for this,
    // for a missing tab view and for a missing drawing view alike.
    if (m_viewCommand.GetMode() == 0 || m_tabViewSite == nullptr)
        return 0;
    Draw2dView* view = GetDraw2dView();
    if (view == nullptr)
        return 0;
    return m_viewCommand.DrawZoomRectangle(view, client);
}

QWidget* CommandManager::GetMainWindow() const
{
    return m_mainFrame;
}

// --- Progress ------------------------------------------------------------------------------

int CommandManager::BeginProgress(const CString& text, int low, int high, int step)
{
    // Only one progress window exists at a time. A nested call gets 0 and leaves the outer window
    // running, so a caller that got 0 must not call EndProgress, which would close the outer one.
    if (m_progress)
        return 0;
    RestoreView();
    QWidget* owner = m_mainFrame;
    std::unique_ptr<ProgressWindow> window = DialogService::Current().OpenProgress(owner, CString("KV!!"), text,
        CStringFromUtf8("キャンセル"), low, high, step);
    if (window == nullptr)
        return 0;
    // The sole ownership becomes shared here, which lets StepProgress hold a second reference
    // during a step.
    m_progress = std::move(window);
    return 1;
}

int CommandManager::StepProgress()
{
    // Events run inside the step; one of them may end the dialog, which then goes afterwards.
    const std::shared_ptr<ProgressWindow> progress = m_progress;
    if (progress == nullptr)
        return 0;
    // The result 1 says only that a step was made. A cancel is learned from IsProgressCancelled.
    progress->StepIt();
    return 1;
}

int CommandManager::IsProgressCancelled() const
{
    // Once the window is gone the answer is 0, so ask before calling EndProgress.
    return m_progress ? m_progress->IsCancelled() : 0;
}

int CommandManager::EndProgress()
{
    if (m_progress == nullptr)
        return 0;
    m_progress.reset();
    // The redraw comes after the reset, when the manager no longer holds the window.
    if (Draw2dView* view = GetDraw2dView()) {
        view->InvalidateView();
        if (Draw2dViewWindow* window = view->GetView())
            window->UpdateWindow();
    }
    return 1;
}
