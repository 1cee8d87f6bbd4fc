// The step that the arranged-copy commands share.
#pragma once

#include "FeatureTransformStep.h"

#include <cstdint>
#include <memory>

class CWaitCursor;

/// One step of an arranged copy: one undo step (FeatureTransformStep) under the wait cursor,
/// and for big jobs the manager's progress dialog with its Cancel button. A cancelled step is
/// undone whole, so that the document is as it was, and can be redone like any undone step.
class ArrangedCopyStep {
public:
    /// Jobs above this many copies (features times positions, or positions) show progress.
    static constexpr std::int64_t kProgressThreshold = 100;

    /// Opens the undo step; with progress, the dialog ("コマンドを実行中") over 0 to high, in
    /// steps of 1 (high is clamped to the range of int).
    ArrangedCopyStep(CommandBase& command, bool progress, std::int64_t high);
    ArrangedCopyStep(const ArrangedCopyStep&) = delete;
    ArrangedCopyStep& operator=(const ArrangedCopyStep&) = delete;
    /// Finish, when not yet finished.
    ~ArrangedCopyStep();

    /// False without a document.
    bool IsOpen() const { return m_step.GetDocument() != nullptr; }
    /// Whether the user cancelled; asked before each position.
    bool IsCancelled();
    /// Advances the progress dialog when it is open.
    void Advance();
    /// Adds to each feature's drawing a copy of each listed feature turned by the angle about
    /// the world origin point, which lands on the world locate point (both taken into the
    /// feature's drawing). Records whose feature is gone are skipped. False when a copy was
    /// refused (or had no image); the others are still added.
    bool AddCopies(const CDWordArray& ids, const gp_Pnt2d& worldOrigin, double angle, const gp_Pnt2d& worldLocate);
    /// Closes the dialog and the undo step, undoes the step when the user cancelled and it
    /// recorded anything, then redraws once.
    void Finish();

private:
    CommandBase& m_command;
    FeatureTransformStep m_step;
    std::unique_ptr<CWaitCursor> m_waitCursor;
    bool m_progress;
    bool m_cancelled;
    bool m_finished;
};
