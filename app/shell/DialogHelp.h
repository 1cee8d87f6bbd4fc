// The help page of a dialog of the program.
#pragma once

#include "Mfc.h"

/// Opens the bundled help page of the dialog resource through the main window's help; nothing
/// without a main window.
void OpenDialogHelp(UINT dialogResourceId);
/// Opens the bundled help page of the topic through the main window's help; nothing without a
/// main window.
void OpenHelpTopic(DWORD topic);
