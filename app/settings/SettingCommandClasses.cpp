#include "SettingCommandClasses.h"

#include "OptionsCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kSettingCommandClasses[];
const CRuntimeClass* const kSettingCommandClasses[] = {
    RUNTIME_CLASS(OptionsCommand),
    nullptr,
};

int LinkSettingCommandClasses()
{
    int count = 0;
    while (kSettingCommandClasses[count] != nullptr)
        ++count;
    return count;
}
