/*
 * Wraps a run of copies into one undoable step with a wait cursor and, on request, a progress
 * dialog. Between construction and Finish, AddCopies stores the copies, Advance moves the dialog
 * and IsCancelled polls it. The m_progress flag stands for an open dialog, and m_cancelled decides
 * in Finish whether the step is taken back.
 */
#include "ArrangedCopyStep.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "TransformFeature.h"
#include "WaitCursor.h"

#include <algorithm>
#include <climits>

ArrangedCopyStep::ArrangedCopyStep(CommandBase& command, bool progress, std::int64_t high)
    : m_command(command), m_step(command), m_waitCursor(std::make_unique<CWaitCursor>()), m_progress(false),
      m_cancelled(false), m_finished(false)
{
    CommandManager* manager = command.GetManager();
    if (progress && manager != nullptr && IsOpen()) {
        // A count of 3,000,000,000 becomes 2,147,483,647, and a negative one 0.
        const int top = static_cast<int>(std::clamp<std::int64_t>(high, 0, INT_MAX));
        m_progress = manager->BeginProgress(CStringFromUtf8("コマンドを実行中"), 0, top, 1) != 0;
    }
}

ArrangedCopyStep::~ArrangedCopyStep()
{
    Finish();
}

bool ArrangedCopyStep::IsCancelled()
{
    // Once true, the answer stays, since Finish closes the dialog before it consults the flag.
    if (!m_cancelled && m_progress && m_command.GetManager()->IsProgressCancelled())
        m_cancelled = true;
    return m_cancelled;
}

void ArrangedCopyStep::Advance()
{
    if (m_progress)
        m_command.GetManager()->StepProgress();
}

bool ArrangedCopyStep::AddCopies(const CDWordArray& ids, const gp_Pnt2d& worldOrigin, double angle,
    const gp_Pnt2d& worldLocate)
{
    Draw2dDocument* document = m_step.GetDocument();
    if (document == nullptr)
        return false;
    bool stored = true;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr)
            continue;
        const DrawingFeatureBase* drawing = document->GetParentDrawingFeature(id);
        // A translation or a rotation: leads, hatches and dimensions need no recomputation.
        const TransformFeature transform = m_step.MakeTransform(drawing, worldOrigin, 1.0, 1.0, angle, worldLocate);
        const std::unique_ptr<Feature2dBase> copy(transform.Transformed(feature));
        if (!copy || m_step.Add(*copy, drawing) == FeatureTransformStep::AddRefused)
            stored = false;
    }
    return stored;
}

void ArrangedCopyStep::Finish()
{
    if (m_finished)
        return;
    // Set first, so that the destructor after an explicit Finish does nothing. EndUndo below runs
    // for an uncancelled step too, as it is the left operand of the test, and Close comes after
    // the Undo.
    m_finished = true;
    if (m_progress)
        m_command.GetManager()->EndProgress();
    m_progress = false;
    Draw2dDocument* document = m_step.GetDocument();
    // Undo only a step that was recorded: an empty one left none, and Undo would take the
    // user's previous step.
    if (m_step.EndUndo() && m_cancelled && document != nullptr)
        document->Undo(1);
    m_step.Close();
    m_waitCursor.reset();
}
