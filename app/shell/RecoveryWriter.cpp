/*
 * Moves the writing of recovery copies off the user-interface thread and brings the results back.
 * Submit lists a job, Run writes it with the lock released and marks it finished, and then Wait,
 * WaitAll or the queued DeliverFinished takes it off the list and runs its completion. The list,
 * the job flags and the pause, stop and failure settings are shared under m_mutex; m_wake calls
 * the worker, m_done the threads that wait for a write.
 */
#include "RecoveryWriter.h"

#include "AtomicFile.h"
#include "Exceptions.h"

#include <QMetaObject>

#include <algorithm>
#include <exception>

RecoveryWriter::RecoveryWriter(QObject* parent)
    : QObject(parent)
{
}

// The pause is lifted first, since a queued job would otherwise never start and the wait would not
// end. The stop flag comes only after the last write, because Run leaves on it even with jobs
// still queued.
RecoveryWriter::~RecoveryWriter()
{
    {
        std::unique_lock lock(m_mutex);
        m_paused = false;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return !HasUnfinished(nullptr); });
        m_stop = true;
        m_wake.notify_all();
    }
    // After signalling m_done the worker still posts to this object and uses the mutex, so it must
    // end before the members go.
    if (m_thread.joinable())
        m_thread.join();
}

BOOL RecoveryWriter::Submit(const void* owner, const std::string& target, std::vector<BYTE> bytes, Completion done)
{
    std::lock_guard lock(m_mutex);
    // A finished job whose completion has not been taken still counts. When a completion runs, its
    // own job is already off the list, so it may submit the next one.
    for (const JobPtr& job : m_jobs) {
        if (job->owner == owner)
            return FALSE;
    }
    auto job = std::make_shared<Job>();
    job->owner = owner;
    job->target = target;
    job->bytes = std::move(bytes);
    job->done = std::move(done);
    m_jobs.push_back(std::move(job));
    // Started with the first copy: a session that never needs one runs no thread.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_wake.notify_all();
    return TRUE;
}

bool RecoveryWriter::IsPending(const void* owner) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_jobs.begin(), m_jobs.end(), [owner](const JobPtr& job) { return job->owner == owner; });
}

// Called with m_mutex held; a null owner stands for all owners.
bool RecoveryWriter::HasUnfinished(const void* owner) const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(),
        [owner](const JobPtr& job) { return !job->finished && (owner == nullptr || job->owner == owner); });
}

std::vector<RecoveryWriter::JobPtr> RecoveryWriter::TakeFinished(const void* owner)
{
    std::vector<JobPtr> taken;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if ((*it)->finished && (owner == nullptr || (*it)->owner == owner)) {
            taken.push_back(*it);
            it = m_jobs.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

// Called with m_mutex released, because a completion may call Submit or IsPending, which lock the
// same non-recursive mutex.
void RecoveryWriter::RunCompletions(const std::vector<JobPtr>& jobs)
{
    for (const JobPtr& job : jobs) {
        if (job->done)
            job->done(job->written);
    }
}

void RecoveryWriter::Wait(const void* owner)
{
    std::vector<JobPtr> finished;
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this, owner] { return !HasUnfinished(owner); });
        finished = TakeFinished(owner);
    }
    RunCompletions(finished);
}

void RecoveryWriter::Detach(const void* owner)
{
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [this, owner] { return !HasUnfinished(owner); });
    TakeFinished(owner);
}

void RecoveryWriter::WaitAll()
{
    std::vector<JobPtr> finished;
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return !HasUnfinished(nullptr); });
        finished = TakeFinished(nullptr);
    }
    RunCompletions(finished);
}

// Finds nothing to do when Wait or WaitAll has already taken the job that this call was queued
// for.
void RecoveryWriter::DeliverFinished()
{
    std::vector<JobPtr> finished;
    {
        std::lock_guard lock(m_mutex);
        finished = TakeFinished(nullptr);
    }
    RunCompletions(finished);
}

void RecoveryWriter::SetPausedForTesting(bool paused)
{
    std::lock_guard lock(m_mutex);
    m_paused = paused;
    m_wake.notify_all();
}

void RecoveryWriter::SetFailuresForTesting(int count)
{
    std::lock_guard lock(m_mutex);
    m_failures = std::max(count, 0);
}

void RecoveryWriter::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        JobPtr job;
        // Ends with the oldest job not yet started, or with none on a stop, which ends the thread.
        m_wake.wait(lock, [this, &job] {
            if (m_stop)
                return true;
            if (m_paused)
                return false;
            for (const JobPtr& queued : m_jobs) {
                if (!queued->started) {
                    job = queued;
                    return true;
                }
            }
            return false;
        });
        if (!job)
            return;
        job->started = true;
        const bool fail = m_failures > 0;
        if (fail)
            --m_failures;
        // Once started, the job's bytes and target are used by the worker alone, so the slow write
        // needs no lock.
        lock.unlock();

        BOOL written = FALSE;
        if (fail) {
            // As a full disk: part of the data goes to the temporary file, which is then dropped.
            CAtomicFile file;
            if (file.BeginReplace(job->target.c_str())) {
                try {
                    // Half of the data, 5 bytes of 10 for example, capped so that the count fits a
                    // UINT.
                    file.Write(job->bytes.data(), static_cast<UINT>(std::min<size_t>(job->bytes.size() / 2, 0x40000000)));
                } catch (CException* e) {
                    e->Delete();
                }
                file.AbortReplace();
            }
        } else {
            // An exception leaving the thread function would end the program; caught here, it
            // leaves the result FALSE.
            try {
                written = CAtomicFile::ReplaceFile(job->target.c_str(), job->bytes.data(), job->bytes.size());
            } catch (CException* e) {
                e->Delete();
            } catch (const std::exception&) {
            }
        }
        // Frees the buffer now, since the job itself stays listed until its completion is taken.
        std::vector<BYTE>().swap(job->bytes);

        lock.lock();
        job->written = written;
        job->finished = true;
        m_done.notify_all();
        QMetaObject::invokeMethod(this, &RecoveryWriter::DeliverFinished, Qt::QueuedConnection);
    }
}
