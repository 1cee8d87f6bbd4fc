// The setting dialogs' event handlers run their work through this: nothing raised goes on into Qt.
#pragma once

#include "Mfc.h"

/// Runs a handler's body; an exception it raises ends the body and is dropped (the working copy
/// keeps what was done before it).
template <class Body>
void SettingDialogGuarded(Body&& body)
{
    try {
        body();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
