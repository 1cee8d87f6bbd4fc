// The main frame's commands that apply a parameter modifier to the running command.
#pragma once

#include "Mfc.h"

class CommandManager;
class CommandRouter;

/// The modifier code of a menu id of 37256 to 37262, or 0.
int ParameterModifierCodeOfCommand(UINT id);

/// Registers 37256 to 37262 for the target: each applies its modifier, enabled while a command
/// with a current parameter runs.
void RegisterParameterModifierCommands(CommandRouter& router, const void* target, CommandManager* manager);
