#include "DrawCommandClasses.h"

#include "AngledLine2dCommand.h"
#include "DivisionPointMarker2dCommand.h"
#include "HorizontalVerticalLine2dCommand.h"
#include "InfiniteLine2dCommand.h"
#include "IntersectionPointMarker2dCommand.h"
#include "Line2dCommand.h"
#include "PointMarker2dCommand.h"
#include "RelativePointMarker2dCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kDrawCommandClasses[];
const CRuntimeClass* const kDrawCommandClasses[] = {
    RUNTIME_CLASS(Line2dCommand),
    RUNTIME_CLASS(HorizontalVerticalLine2dCommand),
    RUNTIME_CLASS(AngledLine2dCommand),
    RUNTIME_CLASS(InfiniteLine2dCommand),
    RUNTIME_CLASS(PointMarker2dCommand),
    RUNTIME_CLASS(RelativePointMarker2dCommand),
    RUNTIME_CLASS(IntersectionPointMarker2dCommand),
    RUNTIME_CLASS(DivisionPointMarker2dCommand),
    nullptr,
};

int LinkDrawCommandClasses()
{
    int count = 0;
    while (kDrawCommandClasses[count] != nullptr)
        ++count;
    return count;
}
