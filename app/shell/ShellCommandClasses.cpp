#include "ShellCommandClasses.h"

#include "PrintRangeSettingCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kShellCommandClasses[];
const CRuntimeClass* const kShellCommandClasses[] = {
    RUNTIME_CLASS(PrintRangeSettingCommand),
    nullptr,
};

int LinkShellCommandClasses()
{
    int count = 0;
    while (kShellCommandClasses[count] != nullptr)
        ++count;
    return count;
}
