/*
 * Three command parameter modifiers that turn picks into an angle: the direction from one point to
 * another, the angle at a centre between two points, or the angle measured from a picked feature.
 * SetUpParameters registers the picks under fixed indices, and Execute, GetCurrentValue and
 * DrawPreview address them by those same indices. Execute reports a distinct code for each way it
 * can fail, while GetCurrentValue answers 0 whenever no angle can be had. Both hand a successful
 * result to DeliverNumber.
 */
#include "AngleParameterModifiers.h"

#include "FeatureParameterItem.h"
#include "MeasureTool.h"
#include "PointParameterItem.h"

#include <cmath>

// MFC creates these classes at run time through their default constructors, which is why each
// class has one that delegates with null pointers and index -1.
IMPLEMENT_DYNCREATE(AngleOf2PointParameterModifier, AngleParameterModifierBase)
IMPLEMENT_DYNCREATE(AngleOf3PointParameterModifier, AngleParameterModifierBase)
IMPLEMENT_DYNCREATE(FeatureAngleParameterModifier, AngleParameterModifierBase)

namespace {

// The limit is inclusive: points exactly kModifierTolerance apart still count as one.
bool Coincide(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.Distance(b) <= kModifierTolerance;
}

// Turns noise around zero, of either sign, into exactly 0.0, so a tiny negative angle does not
// show up as a signed zero. An angle whose size equals the tolerance is kept.
double Rounded(double angle)
{
    return std::fabs(angle) < kModifierTolerance ? 0.0 : angle;
}

} // namespace

// --- Two points ----------------------------------------------------------------------------

AngleOf2PointParameterModifier::AngleOf2PointParameterModifier()
    : AngleOf2PointParameterModifier(nullptr, nullptr, -1)
{
}

AngleOf2PointParameterModifier::AngleOf2PointParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : AngleParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierAngleOf2Point, "2 点角度");
}

void AngleOf2PointParameterModifier::SetUpParameters()
{
    AddPointSubParameter(0, "始点", 1);
    AddPointSubParameter(1, "終点", 0);
}

int AngleOf2PointParameterModifier::Execute(int, ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    // 2 means a point is still missing. It has to be ruled out before the comparison below, which
    // needs both points.
    if (!GetFilledPoint(0, start) || !GetFilledPoint(1, end))
        return 2;
    // Two coinciding points have no direction, so this gives 4 instead of an arbitrary angle.
    if (Coincide(start, end))
        return 4;
    return DeliverNumber(out, Rounded(MeasureTool::GetAngle(start, end)));
}

int AngleOf2PointParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    if (!GetSubPoint(0, start) || !GetSubPoint(1, end) || Coincide(start, end))
        return 0;
    return DeliverNumber(out, Rounded(MeasureTool::GetAngle(start, end)));
}

void AngleOf2PointParameterModifier::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    DrawPreviewBetween(0, 1, localPoint);
}

// --- Three points --------------------------------------------------------------------------

AngleOf3PointParameterModifier::AngleOf3PointParameterModifier()
    : AngleOf3PointParameterModifier(nullptr, nullptr, -1)
{
}

AngleOf3PointParameterModifier::AngleOf3PointParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : AngleParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierAngleOf3Point, "3 点角度");
}

void AngleOf3PointParameterModifier::SetUpParameters()
{
    // The centre comes first: AngleOfThree takes the points in this order, and the preview draws
    // both arms from index 0.
    AddPointSubParameter(0, "中心点", -1);
    AddPointSubParameter(1, "始点", 0);
    AddPointSubParameter(2, "終点", 0);
}

namespace {

// Returns 1 with the angle set, or 0 with it untouched when two of the three points coincide.
// Start and end on the same ray pass if they are apart: centre (0,0), start (1,0) and end (2,0)
// are accepted.
int AngleOfThree(const gp_Pnt2d& centre, const gp_Pnt2d& start, const gp_Pnt2d& end, double& angle)
{
    if (Coincide(centre, start) || Coincide(centre, end) || Coincide(start, end))
        return 0;
    angle = Rounded(MeasureTool::GetAngle(centre, start, end));
    return 1;
}

} // namespace

int AngleOf3PointParameterModifier::Execute(int, ParameterItemBase* out)
{
    gp_Pnt2d centre, start, end;
    if (!GetFilledPoint(0, centre) || !GetFilledPoint(1, start) || !GetFilledPoint(2, end))
        return 2;
    double angle = 0.0;
    if (!AngleOfThree(centre, start, end, angle))
        return 4;
    return DeliverNumber(out, angle);
}

int AngleOf3PointParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    gp_Pnt2d centre, start, end;
    double angle = 0.0;
    // The short circuit matters: AngleOfThree runs only once all three points have been read.
    if (!GetSubPoint(0, centre) || !GetSubPoint(1, start) || !GetSubPoint(2, end) || !AngleOfThree(centre, start, end, angle))
        return 0;
    return DeliverNumber(out, angle);
}

void AngleOf3PointParameterModifier::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    // One line for each arm of the angle, centre to start and centre to end.
    DrawPreviewBetween(0, 1, localPoint);
    DrawPreviewBetween(0, 2, localPoint);
}

// --- A feature -----------------------------------------------------------------------------

FeatureAngleParameterModifier::FeatureAngleParameterModifier()
    : FeatureAngleParameterModifier(nullptr, nullptr, -1)
{
}

FeatureAngleParameterModifier::FeatureAngleParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : AngleParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierFeatureAngle, "図形角度");
}

void FeatureAngleParameterModifier::SetUpParameters()
{
    // Lines, polylines, arcs, texts, infinite lines and rays.
    AddFeatureSubParameter(0, "図形", 3606);
}

int FeatureAngleParameterModifier::Execute(int, ParameterItemBase* out)
{
    double angle = 0.0;
    const int result = MeasurePickedFeature(GetSubParameter(0), 1, angle);
    // Only 1 means an angle was measured; any other result goes back to the caller unchanged.
    return result == 1 ? DeliverNumber(out, angle) : result;
}

int FeatureAngleParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    // Measures a local copy of the pick, and folds every failure code into 0.
    FeatureParameterItem pick;
    double angle = 0.0;
    if (!GetSubValue(0, &pick) || MeasurePickedFeature(&pick, 1, angle) != 1)
        return 0;
    return DeliverNumber(out, angle);
}
