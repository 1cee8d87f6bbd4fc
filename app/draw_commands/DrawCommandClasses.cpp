#include "DrawCommandClasses.h"

#include "AngledLine2dCommand.h"
#include "ConstrainedCircle2dCommands.h"
#include "HorizontalVerticalLine2dCommand.h"
#include "InfiniteLine2dCommand.h"
#include "Line2dCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kDrawCommandClasses[];
const CRuntimeClass* const kDrawCommandClasses[] = {
    RUNTIME_CLASS(Line2dCommand),
    RUNTIME_CLASS(HorizontalVerticalLine2dCommand),
    RUNTIME_CLASS(AngledLine2dCommand),
    RUNTIME_CLASS(InfiniteLine2dCommand),
    RUNTIME_CLASS(CircleOf2Point2dCommand),
    RUNTIME_CLASS(CircleOfTangent2dCommand),
    RUNTIME_CLASS(CircleOf2Tangent2dCommand),
    RUNTIME_CLASS(CircleOf3Tangent2dCommand),
    RUNTIME_CLASS(ArcOf2Point2dCommand),
    RUNTIME_CLASS(ArcOfTangent2dCommand),
    RUNTIME_CLASS(ArcOf2Tangent2dCommand),
    RUNTIME_CLASS(ArcOf3Tangent2dCommand),
    nullptr,
};

int LinkDrawCommandClasses()
{
    int count = 0;
    while (kDrawCommandClasses[count] != nullptr)
        ++count;
    return count;
}
