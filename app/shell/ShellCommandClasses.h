#pragma once

/// The shell's commands are reached by name only (the command table), so nothing else would
/// make the linker keep them out of the program's static library. The command manager calls
/// this once; answers how many classes it holds.
int LinkShellCommandClasses();
