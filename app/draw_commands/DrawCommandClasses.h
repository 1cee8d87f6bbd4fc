#pragma once

/// The drawing commands' run-time classes are reached by name only (the command table), so
/// nothing else would make the linker keep them out of the program's static library. The
/// command table calls this once; answers how many classes it holds.
int LinkDrawCommandClasses();
