// The resumable render of a drawing view and the timer that runs it in slices.
#pragma once

#include "Draw2dDocument.h"
#include "FeatureRecordLayerList.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

class Draw2dView;

/// Where a render of the offscreen picture stands between two slices. It keeps positions and
/// ids only: no pointer into the model and no creator lives from one slice to the next.
struct Draw2dViewRenderState {
    enum Step : int {
        StepBackground = 0,
        StepGrid,
        StepAxis,
        StepRedraw,
        StepWalk,
        StepFinish,
    };

    bool active = false; // begun and not yet finished or broken off
    Step step = StepBackground;
    bool gridBroken = false;

    // Redrawing the list, span by span: the span's bounds in the list, the primitives of it to
    // visit (all, or those near the window), the next one and how many were drawn (the poll
    // counts drawn primitives).
    size_t spanFirst = 0;
    size_t spanLast = 0;
    bool visitAll = true;
    std::vector<int> visits;
    size_t nextVisit = 0;
    int drawn = 0;
    bool visitsReady = false;

    // The record walk: the record ids grouped by layer (kept from one walk to the next, refilled
    // by each), the group, the record in it and the element of its resolved list, with the built
    // (b), met (k) and poll (c) counts.
    std::unique_ptr<FeatureRecordLayerList> records;
    Draw2dDocument::FeatureListingPlace listing; // how far the records are listed
    bool listed = false;
    int group = 0;
    int record = 0;
    int element = 0;
    int recordID = -1;
    int built = 0;
    int met = 0;
    int poll = 1;

    // The graphic manager's state that a slice set up, set up again by the next slice.
    double lineScale = 1.0;
    int clipAddMode = 0;

    void Reset()
    {
        // The walk's list stays for its storage: the next walk lists the records into it again.
        std::unique_ptr<FeatureRecordLayerList> kept = std::move(records);
        *this = Draw2dViewRenderState();
        records = std::move(kept);
    }
};

/// The time a slice may take: over once the budget is spent and at least one unit of work was
/// done, so every slice makes progress. Without a budget it is never over.
class Draw2dViewSliceClock {
public:
    Draw2dViewSliceClock() = default;
    explicit Draw2dViewSliceClock(double budgetMs)
        : m_limited(true),
          m_deadline(std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                  std::chrono::duration<double, std::milli>(budgetMs > 0.0 ? budgetMs : 0.0)))
    {
    }

    /// Asked at a boundary before the next unit.
    bool Over() const { return m_limited && m_units > 0 && std::chrono::steady_clock::now() >= m_deadline; }
    void CountUnit() { ++m_units; }

private:
    bool m_limited = false;
    std::chrono::steady_clock::time_point m_deadline;
    int m_units = 0;
};

/// Runs a view's render in slices from a zero-time timer of the event loop, so that input is
/// handled between slices. Owned by the view; deleting it stops it.
class Draw2dViewRenderDriver {
public:
    explicit Draw2dViewRenderDriver(Draw2dView* view);
    ~Draw2dViewRenderDriver();
    Draw2dViewRenderDriver(const Draw2dViewRenderDriver&) = delete;
    Draw2dViewRenderDriver& operator=(const Draw2dViewRenderDriver&) = delete;

    /// Runs a slice at the next turn of the event loop (after the delay), unless one is due.
    void Arm(int delayMs = 0);
    void Stop();
    int IsArmed() const;

private:
    void OnTimeout();

    Draw2dView* m_view;
    QTimer m_timer;
};
