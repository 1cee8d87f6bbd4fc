#include "EditCommandClasses.h"

#include "Delete2dCommand.h"
#include "Move2dCommand.h"
#include "UndoCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kEditCommandClasses[];
const CRuntimeClass* const kEditCommandClasses[] = {
    RUNTIME_CLASS(Delete2dCommand),
    RUNTIME_CLASS(Move2dCommand),
    RUNTIME_CLASS(UndoCommand),
    nullptr,
};

int LinkEditCommandClasses()
{
    int count = 0;
    while (kEditCommandClasses[count] != nullptr)
        ++count;
    return count;
}
