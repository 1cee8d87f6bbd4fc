/*
 * Computes a length for a command input, either as the distance of two points or by measuring a
 * picked feature. Each modifier adds its sub-inputs in SetUpParameters and later reads them back
 * by the same indices. Execute and GetCurrentValue both work the length out afresh from those
 * sub-inputs and pass it on through DeliverNumber; they differ in what they return when an input
 * cannot be used.
 */
#include "LengthParameterModifiers.h"

#include "FeatureParameterItem.h"
#include "PointParameterItem.h"

#include <cmath>

IMPLEMENT_DYNCREATE(LengthOf2PointParameterModifier, LengthParameterModifierBase)
IMPLEMENT_DYNCREATE(FeatureLengthParameterModifier, LengthParameterModifierBase)

namespace {

double Distance(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    // A distance below kModifierTolerance becomes exactly 0.0, so points that nearly coincide
    // leave no tiny remainder.
    const double distance = a.Distance(b);
    return std::fabs(distance) < kModifierTolerance ? 0.0 : distance;
}

} // namespace

// --- Two points ----------------------------------------------------------------------------

LengthOf2PointParameterModifier::LengthOf2PointParameterModifier()
    : LengthOf2PointParameterModifier(nullptr, nullptr, -1)
{
}

// The default constructor, which runtime creation uses, delegates here, so the code and name are
// set on both paths.
LengthOf2PointParameterModifier::LengthOf2PointParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : LengthParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierLengthOf2Point, "2 点距離");
}

void LengthOf2PointParameterModifier::SetUpParameters()
{
    AddPointSubParameter(0, "始点", 1);
    AddPointSubParameter(1, "終点", 0);
}

int LengthOf2PointParameterModifier::Execute(int, ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    // The end is not asked for while the start is missing. Either gap gives 2 and leaves out
    // unwritten.
    if (!GetFilledPoint(0, start) || !GetFilledPoint(1, end))
        return 2;
    return DeliverNumber(out, Distance(start, end));
}

int LengthOf2PointParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    gp_Pnt2d start, end;
    if (!GetSubPoint(0, start) || !GetSubPoint(1, end))
        return 0;
    return DeliverNumber(out, Distance(start, end));
}

void LengthOf2PointParameterModifier::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    DrawPreviewBetween(0, 1, localPoint);
}

// --- A feature -----------------------------------------------------------------------------

FeatureLengthParameterModifier::FeatureLengthParameterModifier()
    : FeatureLengthParameterModifier(nullptr, nullptr, -1)
{
}

FeatureLengthParameterModifier::FeatureLengthParameterModifier(CommandManager* manager, CommandBase* command,
    int parameterIndex)
    : LengthParameterModifierBase(manager, command, parameterIndex)
{
    SetCodeAndName(ParameterModifierFeatureLength, "図形長さ");
}

void FeatureLengthParameterModifier::SetUpParameters()
{
    // Lines, polylines, circles, arcs, ellipses and elliptic arcs.
    AddFeatureSubParameter(0, "図形", 126);
}

int FeatureLengthParameterModifier::Execute(int, ParameterItemBase* out)
{
    double length = 0.0;
    const int result = MeasurePickedFeature(GetSubParameter(0), 0, length);
    // Only 1 stands for a measured length; other results go back to the caller unchanged, with out
    // unwritten.
    return result == 1 ? DeliverNumber(out, length) : result;
}

int FeatureLengthParameterModifier::GetCurrentValue(ParameterItemBase* out)
{
    FeatureParameterItem pick;
    double length = 0.0;
    // Measures a local copy of the pick and, unlike Execute, folds every failed measurement into
    // 0.
    if (!GetSubValue(0, &pick) || MeasurePickedFeature(&pick, 0, length) != 1)
        return 0;
    return DeliverNumber(out, length);
}
