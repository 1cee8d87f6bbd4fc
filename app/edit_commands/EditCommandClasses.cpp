#include "EditCommandClasses.h"

#include "Delete2dCommand.h"
#include "MeasureAngle2dCommand.h"
#include "MeasureArea2dCommand.h"
#include "MeasureCoordinates2dCommand.h"
#include "MeasureLength2dCommand.h"
#include "Move2dCommand.h"
#include "MoveCut2dCommand.h"
#include "MoveMirror2dCommand.h"
#include "RectangleArrangeCopy2dCommand.h"
#include "RotateArrangeCopy2dCommand.h"
#include "UndoCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kEditCommandClasses[];
const CRuntimeClass* const kEditCommandClasses[] = {
    RUNTIME_CLASS(Delete2dCommand),
    RUNTIME_CLASS(Move2dCommand),
    RUNTIME_CLASS(MoveCut2dCommand),
    RUNTIME_CLASS(MoveMirror2dCommand),
    RUNTIME_CLASS(RectangleArrangeCopy2dCommand),
    RUNTIME_CLASS(RotateArrangeCopy2dCommand),
    RUNTIME_CLASS(UndoCommand),
    RUNTIME_CLASS(MeasureCoordinates2dCommand),
    RUNTIME_CLASS(MeasureLength2dCommand),
    RUNTIME_CLASS(MeasureAngle2dCommand),
    RUNTIME_CLASS(MeasureArea2dCommand),
    nullptr,
};

int LinkEditCommandClasses()
{
    CommandBase::SetSelectionTest(501, &MeasureLength2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(502, &MeasureAngle2dCommand::CanExecuteWithSelection);
    int count = 0;
    while (kEditCommandClasses[count] != nullptr)
        ++count;
    return count;
}
