// The background writer of the documents' recovery copies.
#pragma once

#include "Mfc.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// One worker thread that puts the bytes of recovery copies into their files, each through the
/// atomic replace (a new file beside the target, flushed, renamed over it), so that a listed
/// copy is never half written. Each write belongs to an owner (a document) that has at most one
/// write at a time. The outcome comes back to the user-interface thread as a queued call that
/// runs the write's completion; the owner's calls below may run it earlier.
class RecoveryWriter : public QObject {
public:
    /// TRUE when the bytes are in the file.
    using Completion = std::function<void(BOOL written)>;

    explicit RecoveryWriter(QObject* parent = nullptr);
    /// Waits for every write; completions not yet run are dropped.
    ~RecoveryWriter() override;
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    /// Queues the write; FALSE (and nothing queued) when the owner's earlier write is pending.
    BOOL Submit(const void* owner, const std::string& target, std::vector<BYTE> bytes, Completion done);
    /// Whether the owner's write is queued, being written or its completion has not run yet.
    bool IsPending(const void* owner) const;
    /// Blocks until the owner's write is done, then runs its completion here.
    void Wait(const void* owner);
    /// Blocks until the owner's write is done and drops its completion (the owner is going).
    void Detach(const void* owner);
    /// Blocks until every write is done, then runs the completions.
    void WaitAll();
    /// Runs the completions of the finished writes, in the order they were queued.
    void DeliverFinished();

    /// Test hook: while paused, the worker starts no write.
    void SetPausedForTesting(bool paused);
    /// Test hook: the next writes fail as a full disk would, leaving their targets untouched.
    void SetFailuresForTesting(int count);

private:
    struct Job {
        const void* owner = nullptr;
        std::string target;
        std::vector<BYTE> bytes;
        Completion done;
        bool started = false;
        bool finished = false;
        BOOL written = FALSE;
    };
    using JobPtr = std::shared_ptr<Job>;

    void Run();
    /// Takes the finished jobs (of the owner, or all with null) off the list. Lock held.
    std::vector<JobPtr> TakeFinished(const void* owner);
    bool HasUnfinished(const void* owner) const;
    static void RunCompletions(const std::vector<JobPtr>& jobs);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<JobPtr> m_jobs;
    std::thread m_thread;
    bool m_stop = false;
    bool m_paused = false;
    int m_failures = 0;
};
