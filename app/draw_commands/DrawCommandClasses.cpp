/*
 * Holds a table of the drawing commands' run-time classes and registers the selection tests of
 * some commands by their kind number. The table's entries are link-time references to the command
 * classes, and LinkDrawCommandClasses walks the table so that a caller of that one function pulls
 * in both. The same call hands CommandBase the tests for parallel lines, dimensions and groups, so
 * those tests are known only after it has run.
 */
#include "DrawCommandClasses.h"

#include "AngledLine2dCommand.h"
#include "AngularDimension2dCommand.h"
#include "Arc2dCommand.h"
#include "ArcDimension2dCommand.h"
#include "Balloon2dCommand.h"
#include "BSplineCurve2dCommand.h"
#include "Circle2dCommand.h"
#include "CircleOf3Point2dCommand.h"
#include "ConstrainedCircle2dCommands.h"
#include "DivisionPointMarker2dCommand.h"
#include "DrawComponent2dCommand.h"
#include "DrawComponentRegisterCommand.h"
#include "DrawGroup2dCommand.h"
#include "Drawing2dCommand.h"
#include "Ellipse2dCommand.h"
#include "Hatch2dCommand.h"
#include "HatchPattern2dCommand.h"
#include "HorizontalVerticalLine2dCommand.h"
#include "Image2dCommand.h"
#include "InfiniteLine2dCommand.h"
#include "IntersectionPointMarker2dCommand.h"
#include "Lead2dCommand.h"
#include "Line2dCommand.h"
#include "LinearDimension2dCommand.h"
#include "MultiLine2dCommand.h"
#include "OleObject2dCommand.h"
#include "ParallelLine2dCommand.h"
#include "PerpendicularTangentLine2dCommand.h"
#include "PointMarker2dCommand.h"
#include "Polygon2dCommand.h"
#include "Polyline2dCommand.h"
#include "RadiusDiameterDimension2dCommands.h"
#include "Rectangle2dCommand.h"
#include "RelativePointMarker2dCommand.h"
#include "Text2dCommand.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kDrawCommandClasses[];
// Each entry names a class's static run-time object, which makes the linker fetch the object file
// that defines it. A command created by name alone needs an entry here, placed before the closing
// null, because the count stops at the first null.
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
    RUNTIME_CLASS(MultiLine2dCommand),
    RUNTIME_CLASS(BSplineCurve2dCommand),
    RUNTIME_CLASS(ParallelLine2dCommand),
    RUNTIME_CLASS(PerpendicularLine2dCommand),
    RUNTIME_CLASS(TangentLine2dCommand),
    RUNTIME_CLASS(Tangent2Line2dCommand),
    RUNTIME_CLASS(CircleOf2Point2dCommand),
    RUNTIME_CLASS(CircleOfTangent2dCommand),
    RUNTIME_CLASS(CircleOf2Tangent2dCommand),
    RUNTIME_CLASS(CircleOf3Tangent2dCommand),
    RUNTIME_CLASS(ArcOf2Point2dCommand),
    RUNTIME_CLASS(ArcOfTangent2dCommand),
    RUNTIME_CLASS(ArcOf2Tangent2dCommand),
    RUNTIME_CLASS(ArcOf3Tangent2dCommand),
    RUNTIME_CLASS(PointMarker2dCommand),
    RUNTIME_CLASS(RelativePointMarker2dCommand),
    RUNTIME_CLASS(IntersectionPointMarker2dCommand),
    RUNTIME_CLASS(DivisionPointMarker2dCommand),
    RUNTIME_CLASS(LinearDimension2dCommand),
    RUNTIME_CLASS(Polyline2dCommand),
    RUNTIME_CLASS(Rectangle2dCommand),
    RUNTIME_CLASS(Polygon2dCommand),
    RUNTIME_CLASS(Text2dCommand),
    RUNTIME_CLASS(Lead2dCommand),
    RUNTIME_CLASS(Balloon2dCommand),
    RUNTIME_CLASS(Hatch2dCommand),
    RUNTIME_CLASS(HatchPattern2dCommand),
    RUNTIME_CLASS(RadiusDimension2dCommand),
    RUNTIME_CLASS(DiameterDimension2dCommand),
    RUNTIME_CLASS(AngularDimension2dCommand),
    RUNTIME_CLASS(ArcDimension2dCommand),
    RUNTIME_CLASS(DrawGroup2dCommand),
    RUNTIME_CLASS(DrawComponent2dCommand),
    RUNTIME_CLASS(DrawComponentRegisterCommand),
    RUNTIME_CLASS(Image2dCommand),
    RUNTIME_CLASS(OleObject2dCommand),
    RUNTIME_CLASS(Drawing2dCommand),
    nullptr,
};

// Has two effects besides its result: it keeps the table referenced, and it registers the
// selection tests with CommandBase.
int LinkDrawCommandClasses()
{
    // The tests are static functions stored under a command kind, so asking one needs no command
    // object.
    CommandBase::SetSelectionTest(18, &ParallelLine2dCommand::CanExecuteWithSelection);
    // The four kinds 150 to 153 share the linear dimension's test; the other dimension kinds, 154
    // to 157, have one test each.
    for (int kind = 150; kind <= 153; ++kind)
        CommandBase::SetSelectionTest(kind, &LinearDimension2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(154, &RadiusDimension2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(155, &DiameterDimension2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(156, &AngularDimension2dCommand::CanExecuteWithSelection);
    CommandBase::SetSelectionTest(157, &ArcDimension2dCommand::CanExecuteWithSelection);
    // The initialiser of a local static runs on the first call only, so kind 161 is registered
    // once, while the calls above run every time. The sum merely gives the static a value.
    static const int registered = CommandBase::SetSelectionTest(18, &ParallelLine2dCommand::CanExecuteWithSelection)
        + CommandBase::SetSelectionTest(161, &DrawGroup2dCommand::CanExecuteWithSelection);
    (void)registered;
    int count = 0;
    // Leaves count at the index of the null entry, which equals the number of classes before it.
    while (kDrawCommandClasses[count] != nullptr)
        ++count;
    return count;
}
