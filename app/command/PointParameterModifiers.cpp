/*
 * Computes points from the sub-parameters of a modifier: a base point plus two distances, or the
 * middle of two points. SetUpParameters fixes the index of each input, and the computing methods
 * read by those same indexes. Execute returns 2 while an input is lacking, whereas GetCurrentValue
 * returns 0. Both hand a finished point to DeliverPoint.
 */
#include "PointParameterModifiers.h"

#include "DoubleParameterItem.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(RelativePointParameterModifier, PointParameterModifierBase)
IMPLEMENT_DYNCREATE(MiddlePointOf2PointParameterModifier, PointParameterModifierBase)

// --- Relative point ------------------------------------------------------------------------

RelativePointParameterModifier::RelativePointParameterModifier()
    : RelativePointParameterModifier(nullptr, nullptr, -1)
{
}

RelativePointParameterModifier::RelativePointParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : PointParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierRelativePoint, "相対点");
}

void RelativePointParameterModifier::SetUpParameters()
{
    // These indexes and kinds are relied on by Execute, which casts inputs 1 and 2 to
    // LengthParameterItem without a check, so they must change together.
    AddPointSubParameter(0, "基準点", -1);
    AddLengthSubParameter(1, "X 方向の距離");
    AddLengthSubParameter(2, "Y 方向の距離");
}

int RelativePointParameterModifier::Execute(int, ParameterItemBase* out)
{
    gp_Pnt2d base;
    double dx = 0.0, dy = 0.0;
    const auto* x = static_cast<const LengthParameterItem*>(GetSubParameter(1));
    const auto* y = static_cast<const LengthParameterItem*>(GetSubParameter(2));
    // The null tests stand before the GetValue calls, and short-circuit evaluation keeps a missing
    // sub-parameter from being dereferenced.
    if (!GetFilledPoint(0, base) || x == nullptr || y == nullptr || !x->GetValue(dx) || !y->GetValue(dy))
        return 2;
    // Base (10, 5) with distances 3 and -2 gives (13, 3).
    return DeliverPoint(out, gp_Pnt2d(base.X() + dx, base.Y() + dy));
}

int RelativePointParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    gp_Pnt2d base;
    // The distances are read into local items here, while Execute reads the sub-parameters
    // directly.
    LengthParameterItem x, y;
    double dx = 0.0, dy = 0.0;
    if (!GetSubPoint(0, base) || !GetSubValue(1, &x) || !GetSubValue(2, &y) || !x.GetValue(dx) || !y.GetValue(dy))
        return 0;
    const gp_Pnt2d point(base.X() + dx, base.Y() + dy);
    // No offset yet: the base point alone is no value to preview.
    if (point.Distance(base) <= kModifierTolerance)
        return 0;
    return DeliverPoint(out, point);
}

// --- Midpoint ------------------------------------------------------------------------------

MiddlePointOf2PointParameterModifier::MiddlePointOf2PointParameterModifier()
    : MiddlePointOf2PointParameterModifier(nullptr, nullptr, -1)
{
}

MiddlePointOf2PointParameterModifier::MiddlePointOf2PointParameterModifier(CommandManager* manager,
    CommandBase* command, int parameterIndex)
    : PointParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierMiddlePointOf2Point, "2 点中点");
}

void MiddlePointOf2PointParameterModifier::SetUpParameters()
{
    // The last argument is the index of the partner point: 1 for the start and 0 for the end.
    AddPointSubParameter(0, "始点", 1);
    AddPointSubParameter(1, "終点", 0);
}

int MiddlePointOf2PointParameterModifier::Execute(int, ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    if (!GetFilledPoint(0, start) || !GetFilledPoint(1, end))
        return 2;
    // Start (0, 0) and end (10, 4) give (5, 2); two equal points give that same point.
    return DeliverPoint(out, gp_Pnt2d((start.X() + end.X()) / 2, (start.Y() + end.Y()) / 2));
}

int MiddlePointOf2PointParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    // Both points are needed before there is a value, so one point alone yields 0.
    if (!GetSubPoint(0, start) || !GetSubPoint(1, end))
        return 0;
    return DeliverPoint(out, gp_Pnt2d((start.X() + end.X()) / 2, (start.Y() + end.Y()) / 2));
}

void MiddlePointOf2PointParameterModifier::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    DrawPreviewBetween(0, 1, localPoint);
}
