// Command ids to their handlers, asked along the chain of the active objects.
#pragma once

#include "Mfc.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

/// The state an update test gives a command: enabled, and checked (1), unchecked (0) or
/// without a check mark (-1).
struct CCmdUI {
    UINT m_nID = 0;
    BOOL m_bEnabled = FALSE;
    int m_nCheck = -1;

    void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn ? TRUE : FALSE; }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
    /// The text of a status bar pane; a pane without SetText keeps its text.
    void SetText(const char* text)
    {
        m_strText = text ? text : "";
        m_bTextSet = TRUE;
    }
    CString m_strText;
    BOOL m_bTextSet = FALSE;
    /// The update is for a toolbar button, which may change its image: the command whose image
    /// it takes (0 keeps its image).
    BOOL m_bToolbarButton = FALSE;
    UINT m_nImage = 0;
    void SetImage(UINT commandId) { m_nImage = commandId; }
};

/// Maps a command id to its handler and update test. Handlers belong to a target object;
/// a command goes to the first target of the chain (active view, its document, active child
/// frame, main frame, application) that has a handler for the id. An id that nobody handles
/// is disabled and runs nothing.
class CommandRouter {
public:
    using Handler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI& cmdUI)>;
    using ChainProvider = std::function<std::vector<const void*>()>;

    /// The targets to ask, first to last; null entries are skipped.
    void SetChainProvider(ChainProvider provider) { m_chain = std::move(provider); }

    /// A handler of the target for the ids first to last. Without an update test the command
    /// is enabled whenever the target is in the chain. A later registration of the same
    /// target and id replaces the earlier one.
    void Register(const void* target, UINT first, UINT last, Handler handler, UpdateHandler update = {});
    void Register(const void* target, UINT id, Handler handler, UpdateHandler update = {})
    {
        Register(target, id, id, std::move(handler), std::move(update));
    }
    /// Forgets every handler of the target (a target that goes away must call this).
    void Unregister(const void* target);

    /// Runs the handler of the first target that has one: TRUE when one ran. A handler that
    /// throws is stopped there; the program goes on.
    BOOL Execute(UINT id);
    /// Fills the state of the command from the first target that handles it: FALSE (and
    /// disabled) when none does.
    BOOL Update(CCmdUI& cmdUI);
    /// TRUE when some target of the chain handles the id.
    BOOL IsHandled(UINT id) const { return Find(id) != nullptr; }

private:
    struct Entry {
        UINT first;
        UINT last;
        Handler handler;
        UpdateHandler update;
    };

    const Entry* Find(UINT id) const;

    ChainProvider m_chain;
    std::map<const void*, std::vector<Entry>> m_entries;
};
