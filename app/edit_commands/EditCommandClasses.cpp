/*
 * Ties the edit commands into the program: a table names their runtime classes, and a function
 * registers the tests that tell whether a command can start on the current selection. A linker
 * leaves out an object file of a static library that nothing refers to, and with it the class
 * registration done by its static objects; the table supplies those references.
 * LinkEditCommandClasses has to be called before the selection tests are looked up, and the call
 * also draws this table into the link.
 */
#include "EditCommandClasses.h"

#include "Adjust2dCommand.h"
#include "AroundCatcher2dCommand.h"
#include "Attribute2dCommand.h"
#include "Chamfer2dCommand.h"
#include "ChangeFeatureSetting2dCommand.h"
#include "ChangeImageFeatureSetting2dCommand.h"
#include "ChangeOleObjectFeatureSetting2dCommand.h"
#include "ClipboardCopy2dCommand.h"
#include "ClipboardPaste2dCommand.h"
#include "CopyFeatureSetting2dCommand.h"
#include "Delete2dCommand.h"
#include "Fillet2dCommand.h"
#include "MeasureAngle2dCommand.h"
#include "MeasureArea2dCommand.h"
#include "MeasureCoordinates2dCommand.h"
#include "MeasureLength2dCommand.h"
#include "Move2dCommand.h"
#include "MoveCut2dCommand.h"
#include "MoveMirror2dCommand.h"
#include "Offset2dCommand.h"
#include "PropertyEdit2dCommand.h"
#include "RectangleArrangeCopy2dCommand.h"
#include "Resolve2dCommand.h"
#include "SelectionFilterCommand.h"
#include "RotateArrangeCopy2dCommand.h"
#include "Stretch2dCommand.h"
#include "TextEdit2dCommand.h"
#include "Trim2dCommand.h"
#include "UndoCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kEditCommandClasses[];
// A new command class needs an entry here, placed before the closing null, which is the only mark
// of the table's end. The order of the entries has no effect on the code below.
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
    RUNTIME_CLASS(Stretch2dCommand),
    RUNTIME_CLASS(Offset2dCommand),
    RUNTIME_CLASS(Adjust2dCommand),
    RUNTIME_CLASS(AroundCatcher2dCommand),
    RUNTIME_CLASS(ClipboardCopy2dCommand),
    RUNTIME_CLASS(Trim2dCommand),
    RUNTIME_CLASS(Fillet2dCommand),
    RUNTIME_CLASS(Chamfer2dCommand),
    RUNTIME_CLASS(Resolve2dCommand),
    RUNTIME_CLASS(ResolvePolyline2dCommand),
    RUNTIME_CLASS(ClipboardPaste2dCommand),
    RUNTIME_CLASS(TextEdit2dCommand),
    RUNTIME_CLASS(PropertyEdit2dCommand),
    RUNTIME_CLASS(ChangeFeatureSetting2dCommand),
    RUNTIME_CLASS(ChangeImageFeatureSetting2dCommand),
    RUNTIME_CLASS(ChangeOleObjectFeatureSetting2dCommand),
    RUNTIME_CLASS(CopyFeatureSetting2dCommand),
    RUNTIME_CLASS(Attribute2dCommand),
    RUNTIME_CLASS(SelectionFilterCommand),
    nullptr,
};

// Commands without a line here, such as Delete2dCommand and CopyFeatureSetting2dCommand, get no
// selection test from this function. The tests are static functions, so they can run before a
// command object exists. Each number must stay paired with its own class, as a swapped pair would
// judge one command by the other's rules.
int LinkEditCommandClasses()
{
    CommandBase::SetSelectionTest(501, &MeasureLength2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(502, &MeasureAngle2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(380, &Offset2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(390, &Adjust2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(400, &AroundCatcher2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(350, &Trim2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(360, &Fillet2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(361, &Chamfer2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(440, &Resolve2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(441, &ResolvePolyline2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(410, &TextEdit2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(420, &ChangeFeatureSetting2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(428, &ChangeImageFeatureSetting2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(429, &ChangeOleObjectFeatureSetting2dCommand::CanExecuteWithSelection);
    int count = 0;
    // Reading the table at run time is a real use of it, which backs up the external linkage. The
    // count leaves out the null: with the present entries the result is 30.
    while (kEditCommandClasses[count] != nullptr)
        ++count;
    return count;
}
