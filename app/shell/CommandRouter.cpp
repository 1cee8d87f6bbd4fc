/*
 * Finds the handler of a command id by walking the target chain, and runs it or asks it for the
 * command's state. The chain is fetched anew for each lookup, so routing follows the active
 * objects without any registration changing. Execute, Update and IsHandled share Find and so agree
 * on which target answers.
 */
#include "CommandRouter.h"

#include <QtGlobal>

#include <exception>

void CommandRouter::Register(const void* target, UINT first, UINT last, Handler handler, UpdateHandler update)
{
    if (target == nullptr || !handler || last < first)
        return;
    std::vector<Entry>& entries = m_entries[target];
    // Only an entry with exactly the same range is replaced. A single id registered after a range
    // that contains it stays beside the range and wins, as Find searches from the newest entry
    // back.
    std::erase_if(entries, [&](const Entry& e) { return e.first == first && e.last == last; });
    entries.push_back(Entry{first, last, std::move(handler), std::move(update)});
}

void CommandRouter::Unregister(const void* target)
{
    m_entries.erase(target);
}

const CommandRouter::Entry* CommandRouter::Find(UINT id) const
{
    if (!m_chain)
        return nullptr;
    for (const void* target : m_chain()) {
        if (target == nullptr)
            continue;
        const auto it = m_entries.find(target);
        if (it == m_entries.end())
            continue;
        // The latest registration covering the id wins within one target.
        for (auto e = it->second.rbegin(); e != it->second.rend(); ++e) {
            if (id >= e->first && id <= e->last)
                return &*e;
        }
    }
    return nullptr;
}

BOOL CommandRouter::Execute(UINT id)
{
    const Entry* entry = Find(id);
    if (entry == nullptr)
        return FALSE;
    // The handler may unregister its own target; keep it alive for the call.
    const Handler handler = entry->handler;
    try {
        handler(id);
    } catch (const std::exception& e) {
        qWarning("command %u failed: %s", id, e.what());
    } catch (CException* e) {
        qWarning("command %u failed", id);
        // An MFC exception is thrown as a pointer, and the catcher has to delete it.
        e->Delete();
    } catch (...) {
        qWarning("command %u failed", id);
    }
    return TRUE;
}

BOOL CommandRouter::Update(CCmdUI& cmdUI)
{
    cmdUI.m_bEnabled = FALSE;
    cmdUI.m_nCheck = -1;
    const Entry* entry = Find(cmdUI.m_nID);
    if (entry == nullptr)
        return FALSE;
    cmdUI.m_bEnabled = TRUE;
    if (entry->update) {
        // Copied for the same reason as the handler in Execute; an update test that throws leaves
        // the command disabled.
        const UpdateHandler update = entry->update;
        try {
            update(cmdUI);
        } catch (...) {
            cmdUI.m_bEnabled = FALSE;
        }
    }
    return TRUE;
}
