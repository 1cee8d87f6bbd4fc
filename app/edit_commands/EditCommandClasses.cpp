#include "EditCommandClasses.h"

#include "Adjust2dCommand.h"
#include "AroundCatcher2dCommand.h"
#include "ClipboardCopy2dCommand.h"
#include "ClipboardPaste2dCommand.h"
#include "Delete2dCommand.h"
#include "MeasureAngle2dCommand.h"
#include "MeasureArea2dCommand.h"
#include "MeasureCoordinates2dCommand.h"
#include "MeasureLength2dCommand.h"
#include "Move2dCommand.h"
#include "Offset2dCommand.h"
#include "Stretch2dCommand.h"
#include "UndoCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kEditCommandClasses[];
const CRuntimeClass* const kEditCommandClasses[] = {
    RUNTIME_CLASS(Delete2dCommand),
    RUNTIME_CLASS(Move2dCommand),
    RUNTIME_CLASS(UndoCommand),
    RUNTIME_CLASS(MeasureCoordinates2dCommand),
    RUNTIME_CLASS(MeasureLength2dCommand),
    RUNTIME_CLASS(MeasureAngle2dCommand),
    RUNTIME_CLASS(MeasureArea2dCommand),
    RUNTIME_CLASS(Stretch2dCommand),
    RUNTIME_CLASS(Offset2dCommand),
    RUNTIME_CLASS(Adjust2dCommand),
    RUNTIME_CLASS(AroundCatcher2dCommand),
    RUNTIME_CLASS(ClipboardCopy2dCommand),
    RUNTIME_CLASS(ClipboardPaste2dCommand),
    nullptr,
};

int LinkEditCommandClasses()
{
    CommandBase::SetSelectionTest(501, &MeasureLength2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(502, &MeasureAngle2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(380, &Offset2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(390, &Adjust2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(400, &AroundCatcher2dCommand::CanExecuteWithSelection);
    int count = 0;
    while (kEditCommandClasses[count] != nullptr)
        ++count;
    return count;
}
