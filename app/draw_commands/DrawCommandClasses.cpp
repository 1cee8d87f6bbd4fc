#include "DrawCommandClasses.h"

#include "AngledLine2dCommand.h"
#include "Arc2dCommand.h"
#include "Circle2dCommand.h"
#include "CircleOf3Point2dCommand.h"
#include "Ellipse2dCommand.h"
#include "HorizontalVerticalLine2dCommand.h"
#include "InfiniteLine2dCommand.h"
#include "Line2dCommand.h"
#include "LinearDimension2dCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kDrawCommandClasses[];
const CRuntimeClass* const kDrawCommandClasses[] = {
    RUNTIME_CLASS(Line2dCommand),
    RUNTIME_CLASS(HorizontalVerticalLine2dCommand),
    RUNTIME_CLASS(AngledLine2dCommand),
    RUNTIME_CLASS(InfiniteLine2dCommand),
    RUNTIME_CLASS(Circle2dCommand),
    RUNTIME_CLASS(CircleOf3Point2dCommand),
    RUNTIME_CLASS(ArcOf3Point2dCommand),
    RUNTIME_CLASS(Arc2dCommand),
    RUNTIME_CLASS(Ellipse2dCommand),
    RUNTIME_CLASS(EllipseArc2dCommand),
    RUNTIME_CLASS(LinearDimension2dCommand),
    nullptr,
};

int LinkDrawCommandClasses()
{
    for (int kind = 150; kind <= 153; ++kind)
        CommandBase::SetSelectionTest(kind, &LinearDimension2dCommand::CanExecuteWithSelection);
    int count = 0;
    while (kDrawCommandClasses[count] != nullptr)
        ++count;
    return count;
}
