#pragma once

#include "Mfc.h"

/// What receives the command ids that windows post to the main window.
class MainWindowCommandTarget {
public:
    virtual ~MainWindowCommandTarget();
    virtual void OnMainWindowCommand(UINT commandId) = 0;
};

/// Sets the receiver (not owned); null when there is none.
void SetMainWindowCommandTarget(MainWindowCommandTarget* target);
/// Hands the id to the receiver from the event loop (a posted command); nothing when there is
/// no receiver by then.
void PostMainWindowCommand(UINT commandId);
