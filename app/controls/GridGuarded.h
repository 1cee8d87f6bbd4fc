// The grid control's event handlers run their work through this: nothing raised goes on into Qt.
#pragma once

#include "Mfc.h"

/// Runs an event handler's body; an exception it raises ends the body and is dropped.
template <class Body>
void GridGuarded(Body&& body)
{
    try {
        body();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}
