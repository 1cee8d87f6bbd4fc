// The resumable render of a drawing view and the driver that runs it in slices.
#include "Draw2dViewRender.h"

#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "GdiplusImage.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>

namespace {

// How long a slice that found an undo step or window drawing open waits before trying again.
constexpr int kPostponedRetryMs = 15;
// How long the render of a hidden window waits before it begins.
constexpr int kHiddenRenderDelayMs = 200;
// The time a slice keeps for the unit of work under way when its clock runs out and for
// ending the pass.
constexpr double kSliceEndMarginMs = 0.5;

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int Draw2dView::IsRenderInProgress() const
{
    return m_render->active ? 1 : 0;
}

void Draw2dView::RestartRender()
{
    if (!m_render->active)
        return;
    m_render->Reset();
    m_grid.CancelUpdate();
    m_dirty = 1;
    ArmRenderDriver();
}

void Draw2dView::ArmRenderDriver(int delayMs)
{
    if (m_view == nullptr || QCoreApplication::instance() == nullptr)
        return;
    if (!m_driver)
        m_driver = std::make_unique<Draw2dViewRenderDriver>(this);
    m_driver->Arm(m_view->IsShown() ? delayMs : std::max(delayMs, kHiddenRenderDelayMs));
}

void Draw2dView::KeepCompletePicture()
{
    if (!m_pictureComplete)
        return;
    // The picture itself is kept, not a copy of it. The render paints every pixel of the one
    // kept before, which it takes back: a new picture would cost the first touch of its memory.
    std::unique_ptr<Gdiplus::Bitmap> previous = std::move(m_completePicture);
    m_completePicture = m_graphicManager.TakeOffscreenBitmap();
    m_graphicManager.ReuseOffscreenBitmap(std::move(previous));
    m_pictureComplete = false;
}

void Draw2dView::SaveSliceState()
{
    // The manager answers the scale it replaces; it is put back at once.
    const double scale = m_graphicManager.SetLineScale(1.0);
    if (scale > 0.0)
        m_graphicManager.SetLineScale(scale);
    m_render->lineScale = scale > 0.0 ? scale : 1.0;
    m_render->clipAddMode = m_graphicManager.IsClipAddMode();
}

void Draw2dView::RestoreSliceState()
{
    m_graphicManager.SetLineScale(m_render->lineScale);
    m_graphicManager.SetClipAddMode(m_render->clipAddMode);
}

int Draw2dView::RunRender(HDC hdc, Draw2dViewSliceClock& clock)
{
    Draw2dViewRenderState& st = *m_render;
    const bool resumed = st.active;
    if (!BeginDrawOffscreen(hdc)) {
        // The picture stays as it was.
        st.Reset();
        m_grid.CancelUpdate();
        return RenderIdle;
    }
    if (resumed) {
        RestoreSliceState();
    } else {
        st.Reset();
        st.active = true;
        m_grid.CancelUpdate();
        m_graphicManager.SetClipAddMode(0);
    }
    m_clock = &clock;
    int result = 0;
    try {
        result = RunRenderSteps(clock);
    } catch (...) {
        m_clock = nullptr;
        st.Reset();
        m_grid.CancelUpdate();
        EndDrawOffscreen();
        throw;
    }
    m_clock = nullptr;
    if (result == 3) {
        SaveSliceState();
        EndDrawOffscreen();
        return RenderPaused;
    }
    EndDrawOffscreen();
    st.Reset();
    if (result == 2)
        return RenderBroken;
    return RenderDone;
}

int Draw2dView::RunRenderSteps(Draw2dViewSliceClock& clock)
{
    Draw2dViewRenderState& st = *m_render;
    for (;;) {
        switch (st.step) {
        case Draw2dViewRenderState::StepBackground:
            // The first touch of a new picture's memory costs far more than painting it: it is
            // cleared band by band before the background is painted over it.
            while (m_graphicManager.GetUnclearedOffscreenRows() > 0) {
                if (clock.Over())
                    return 3;
                m_graphicManager.ClearOffscreenBand();
                clock.CountUnit();
            }
            if (clock.Over())
                return 3;
            DrawBackground();
            clock.CountUnit();
            st.step = Draw2dViewRenderState::StepGrid;
            break;
        case Draw2dViewRenderState::StepGrid: {
            const int r = DrawGrid();
            if (r == 3)
                return 3;
            st.gridBroken = r == 2;
            st.step = Draw2dViewRenderState::StepAxis;
            break;
        }
        case Draw2dViewRenderState::StepAxis:
            DrawAxis();
            if (st.gridBroken)
                return 2;
            st.step = Draw2dViewRenderState::StepRedraw;
            break;
        case Draw2dViewRenderState::StepRedraw: {
            const int r = DrawGraphicData();
            if (r != 1)
                return r;
            st.step = m_buildState == 2 ? Draw2dViewRenderState::StepFinish : Draw2dViewRenderState::StepWalk;
            break;
        }
        case Draw2dViewRenderState::StepWalk: {
            int r = 1;
            if (IsPartView())
                r = DrawPartDrawingFeature();
            else if (IsPaperView())
                r = DrawPaperDrawingFeature();
            if (r != 1)
                return r;
            st.step = Draw2dViewRenderState::StepFinish;
            break;
        }
        case Draw2dViewRenderState::StepFinish:
            DrawSelectionTracker();
            if (m_printRangeVisible)
                DrawPrintRange();
            return 1;
        }
    }
}

int Draw2dView::RenderSlice(double budgetMs)
{
    if (m_view == nullptr || (!m_dirty && !m_render->active))
        return RenderIdle;
    if (m_drawDC != nullptr || (m_document && m_document->IsUndoOperationOpen()))
        return RenderPostponed;
    HDC hdc = m_view->GetDC();
    if (hdc == nullptr)
        return RenderIdle;
    // The work leaves time for the copy of a finished picture, as long as the last one took
    // (a copy slowed by a busy machine takes at most half the slice).
    Draw2dViewSliceClock clock(budgetMs - std::min(m_pictureCopyMs, budgetMs / 2.0) - kSliceEndMarginMs);
    // Overlays drawn between slices are restored from the picture the window last got.
    KeepCompletePicture();
    int result = RenderIdle;
    try {
        result = RunRender(hdc, clock);
    } catch (...) {
        m_view->ReleaseDC(hdc);
        throw;
    }
    if (result == RenderDone) {
        const std::chrono::steady_clock::time_point copyStart = std::chrono::steady_clock::now();
        m_graphicManager.DrawOffscreen(hdc, FALSE);
        m_pictureCopyMs = MsSince(copyStart);
        // The picture before it stays, to be drawn over by the next render.
        m_pictureComplete = true;
    }
    m_view->ReleaseDC(hdc);
    if (result == RenderDone)
        m_view->Invalidate();
    return result;
}

// ---- The driver ----

Draw2dViewRenderDriver::Draw2dViewRenderDriver(Draw2dView* view)
    : m_view(view)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { OnTimeout(); });
}

Draw2dViewRenderDriver::~Draw2dViewRenderDriver()
{
    m_timer.stop();
}

void Draw2dViewRenderDriver::Arm(int delayMs)
{
    if (m_timer.isActive() && m_timer.remainingTime() <= delayMs)
        return;
    m_timer.start(delayMs);
}

void Draw2dViewRenderDriver::Stop()
{
    m_timer.stop();
}

int Draw2dViewRenderDriver::IsArmed() const
{
    return m_timer.isActive() ? 1 : 0;
}

void Draw2dViewRenderDriver::OnTimeout()
{
    switch (m_view->RenderSlice(Draw2dView::RenderSliceBudget)) {
    case Draw2dView::RenderPaused:
    case Draw2dView::RenderBroken:
        // A broken render begins again once the input that broke it has been handled.
        Arm(0);
        break;
    case Draw2dView::RenderPostponed:
        Arm(kPostponedRetryMs);
        break;
    default:
        break;
    }
}
