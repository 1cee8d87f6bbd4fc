/*
 * Copies the chosen features around a centre point, either turned along the circle or keeping
 * their orientation. Execute gets the index of the item just entered: a change of the turn choice
 * or of the method first adds or removes parameters, then the values are read from the list.
 * Arrange makes one angle per step and a number of positions, the source included, from the
 * entered values, and CopyAround stores the copies through one ArrangedCopyStep. Angles are in
 * degrees, with AngleTolerance as the shared margin.
 */
#include "RotateArrangeCopy2dCommand.h"

#include "ArrangedCopyStep.h"
#include "CommandManager.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"

#include <gp_Vec2d.hxx>

#include <cmath>

IMPLEMENT_DYNCREATE(RotateArrangeCopy2dCommand, CommandBase)

namespace {

// These are ids, not positions. The list changes with the two choices, so an item has to be looked
// up by its id before its index is used.
enum : int {
    FeaturesId = 0,
    CentreId = 1,
    TurnId = 2,
    BaseId = 3,
    MethodId = 4,
    CountId = 5,
    TotalAngleId = 6,
    StepAngleId = 7,
};

// The values are compared with the selected option, so they must keep the order of the option text
// given in SetUpParameters.
enum : int {
    TurnCopies = 0,
    KeepOrientation = 1,
};

// In the order of the three method options; Execute lists the parameters each one needs, and
// Arrange does its calculation.
enum : int {
    MethodTotalAndCount = 0,
    MethodStepAndCount = 1,
    MethodTotalAndStep = 2,
};

// Retention 2: the value stays always, and across runs.
constexpr int kKeptAlways = 2;

ListParameterItem Choice(int id, const char* name, const char* options)
{
    auto list = DrawCommandTool::MakeItem<ListParameterItem>(id, name, "");
    list.SetOptionsText(CStringFromUtf8(options));
    list.SetSelection(0);
    list.SetDefaultSelection(0);
    list.SetRetention(kKeptAlways);
    list.SetClearable(0);
    return list;
}

bool IsEmptyItem(const ParameterItemBase* item)
{
    return item == nullptr || item->IsEmpty();
}

// |angle| from t up to 360 + t.
bool IsAngleInRange(double angle, double t)
{
    // The sign plays no part, so -90 passes. An angle of 0 is outside the range and 360 is inside.
    return t <= std::abs(angle) && std::abs(angle) - t <= 360.0;
}

} // namespace

double RotateArrangeCopy2dCommand::AngleTolerance()
{
    // This is 1e-12 radians given in degrees, about 5.7e-11.
    return 1e-12 / (M_PI / 180.0);
}

void RotateArrangeCopy2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "");
    features.SetTakesSelection(1);
    features.SetFeatureFilter(0xFFFFFFFFu & ~SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeOleObject));
    DrawCommandTool::AddParameter(*this, {&features});
    const auto centre = DrawCommandTool::MakeItem<PointParameterItem>(CentreId, "中心点", "");
    DrawCommandTool::AddParameter(*this, {&centre});
    const ListParameterItem turn = Choice(TurnId, "図形も回転する", "する|しない");
    DrawCommandTool::AddParameter(*this, {&turn});
    const ListParameterItem method = Choice(MethodId, "複写の方法", "回転角度と数|間隔角度と数|回転角度と間隔角度");
    DrawCommandTool::AddParameter(*this, {&method});
    // These two are the parameters of the first method option, which Choice has just selected.
    // Another preselected option would need other parameters here.
    Append(TotalAngleId);
    Append(CountId);
}

int RotateArrangeCopy2dCommand::OnSelectParameterItem(int index, int)
{
    return index >= 0 && index < GetParameterCount() ? 1 : 0;
}

namespace {

// An id without a case inserts nothing, so a new optional parameter needs one here before
// InsertAfter or Append can add it.
void AddNew(CommandBase& command, int id, int index)
{
    switch (id) {
    case BaseId: {
        const auto item = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "");
        DrawCommandTool::InsertParameter(command, index, {&item});
        break;
    }
    case CountId: {
        const auto item = DrawCommandTool::MakeItem<IntegerParameterItem>(CountId, "図形の数", "");
        DrawCommandTool::InsertParameter(command, index, {&item});
        break;
    }
    case TotalAngleId: {
        const auto item = DrawCommandTool::MakeItem<AngleParameterItem>(TotalAngleId, "回転角度", "");
        DrawCommandTool::InsertParameter(command, index, {&item});
        break;
    }
    case StepAngleId: {
        const auto item = DrawCommandTool::MakeItem<AngleParameterItem>(StepAngleId, "間隔角度", "");
        DrawCommandTool::InsertParameter(command, index, {&item});
        break;
    }
    default:
        break;
    }
}

} // namespace

// An item already in the list is neither moved nor replaced, so its value survives a change of
// method. When the item to follow is missing, the new one goes to the end.
void RotateArrangeCopy2dCommand::InsertAfter(int id, int afterId)
{
    if (FindParameterIndex(id) >= 0)
        return;
    const int after = FindParameterIndex(afterId);
    AddNew(*this, id, after >= 0 ? after + 1 : GetParameterCount());
}

void RotateArrangeCopy2dCommand::Append(int id)
{
    if (FindParameterIndex(id) < 0)
        AddNew(*this, id, GetParameterCount());
}

void RotateArrangeCopy2dCommand::Remove(int id)
{
    if (const int index = FindParameterIndex(id); index >= 0)
        DrawCommandTool::RemoveParameter(*this, index);
}

// Finds the angle per step and the number of positions, the source counted as one. False means
// that the values give no arrangement, and the two outputs must not be used then.
bool RotateArrangeCopy2dCommand::Arrange(int method, int count, double total, double step, double& angle,
    std::int64_t& positions)
{
    const double t = AngleTolerance();
    angle = 0.0;
    positions = 0;
    switch (method) {
    // A total of 90 with a count of 4 gives 90 / 3 = 30. A total of 360 gives 360 / 4 = 90,
    // because steps of 120 would put the last copy on the source.
    case MethodTotalAndCount:
        if (count < 2 || !IsAngleInRange(total, t))
            return false;
        // A full turn closes the circle without repeating the source; else the last copy lands
        // on the total angle.
        angle = std::abs(std::abs(total) - 360.0) <= t ? total / count : total / (count - 1);
        // The division can bring a tiny total below the tolerance: a total equal to the tolerance
        // with a count of 3 gives half of it and is refused.
        if (std::abs(angle) < t)
            return false;
        positions = count;
        return true;
    case MethodStepAndCount:
        // The product uses the count and not count - 1, so the gap from the last copy back to the
        // source is included. 4 times 90 is 360 and passes; 5 times 90 is 450 and is refused.
        if (static_cast<double>(count) * std::abs(step) > 360.0)
            return false;
        angle = step;
        positions = count;
        return true;
    case MethodTotalAndStep: {
        // Both angles must turn the same way, and one step must fit into the total. Sizes below t
        // are already ruled out, so the comparison with t stands for one of signs.
        if (!IsAngleInRange(total, t) || !IsAngleInRange(step, t) || (total > t) != (step > t) ||
            std::abs(step) > std::abs(total))
            return false;
        // The quotient lies below 360 / t, far inside 64 bits.
        std::int64_t k = static_cast<std::int64_t>(std::trunc(total / step));
        // A total of 100 with a step of 30 gives k = 3 and a rest of 10, so 4 positions at 0, 30,
        // 60 and 90.
        double rest = std::abs(total) - static_cast<double>(k) * std::abs(step);
        // A quotient that comes out just below 4 is cut to 3 and leaves a rest of almost one whole
        // step. Without this correction the last copy would be lost.
        if (std::abs(rest - std::abs(step)) <= t) {
            // One step short of a whole multiple only by rounding.
            ++k;
            rest = 0.0;
        }
        positions = k + 1;
        // A total of 360 with a step of 90 gives k = 4 and at first 5 positions, the fifth at 360
        // degrees. This brings the number down to 4.
        if (std::abs(rest) <= t && k + 1 > 2 && std::abs(std::abs(total) - 360.0) <= t)
            positions = k; // the last position would repeat the source
        angle = step;
        return positions >= 2;
    }
    default:
        return false;
    }
}

int RotateArrangeCopy2dCommand::Execute(int index)
{
    const DrawCommandInputs inputs(*this, false);
    // The id is taken before the list changes below, since the index may point to another item
    // afterwards.
    const int entered = index >= 0 && index < GetParameterCount() ? GetParameterItemId(index) : -1;
    if (entered == TurnId) {
        int turn = 0;
        if (inputs.Choice(TurnId, turn) != 1)
            return CommandStepUnchanged;
        if (turn == KeepOrientation)
            InsertAfter(BaseId, TurnId);
        else if (turn == TurnCopies)
            Remove(BaseId);
    } else if (entered == MethodId) {
        int method = 0;
        if (inputs.Choice(MethodId, method) != 1)
            return CommandStepUnchanged;
        // Each case removes the item its method does not use, then adds what is missing. From the
        // first method to the third, the count goes, the total angle stays with its value and the
        // step angle is added at the end.
        switch (method) {
        case MethodTotalAndCount:
            Remove(StepAngleId);
            InsertAfter(TotalAngleId, MethodId);
            Append(CountId);
            break;
        case MethodStepAndCount:
            Remove(TotalAngleId);
            InsertAfter(StepAngleId, MethodId);
            Append(CountId);
            break;
        case MethodTotalAndStep:
            Remove(CountId);
            InsertAfter(TotalAngleId, MethodId);
            Append(StepAngleId);
            break;
        default:
            break;
        }
    }

    int method = 0;
    if (inputs.Choice(MethodId, method) != 1)
        return CommandStepUnchanged;
    // The 2 stays only when the count is not listed, and Arrange does not read it for the method
    // without a count.
    int count = 2;
    if (FindParameterIndex(CountId) >= 0) {
        if (IsEmptyItem(GetParameterItemById(CountId)))
            return CommandStepContinue;
        if (inputs.Integer(CountId, count) != 1)
            return CommandStepUnchanged;
        if (count < 2)
            return CommandStepUnchanged;
    }
    const double t = AngleTolerance();
    double angles[2] = {0.0, 0.0};
    const int angleIds[2] = {TotalAngleId, StepAngleId};
    for (int k = 0; k < 2; ++k) {
        if (FindParameterIndex(angleIds[k]) < 0)
            continue;
        if (IsEmptyItem(GetParameterItemById(angleIds[k])))
            return CommandStepContinue;
        if (inputs.Number(angleIds[k], angles[k]) != 1 || !IsAngleInRange(angles[k], t))
            return CommandStepUnchanged;
    }
    CDWordArray ids;
    const int listed = inputs.FeatureGroup(FeaturesId, ids);
    if (listed != 1)
        return CommandStepContinue;
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;
    gp_Pnt2d centre, base;
    if (inputs.Point(CentreId, centre) != 1)
        return CommandStepContinue;
    int turn = 0;
    if (inputs.Choice(TurnId, turn) != 1)
        return CommandStepUnchanged;
    const bool hasBase = FindParameterIndex(BaseId) >= 0;
    if (hasBase && inputs.Point(BaseId, base) != 1)
        return CommandStepContinue;
    const double total = angles[0], stepAngle = angles[1];
    // Opposite directions are caught here and answer CommandStepUnchanged; left to the test in
    // Arrange, they would answer CommandStepReset.
    if (method == MethodTotalAndStep && ((total > t && stepAngle < t) || (total < t && stepAngle > t)))
        return CommandStepUnchanged;

    double angle = 0.0;
    std::int64_t positions = 0;
    if (!Arrange(method, count, total, stepAngle, angle, positions))
        return CommandStepReset;
    const gp_Pnt2d worldCentre = FeatureTransformStep::ActiveToWorld(*this, centre);
    // Without a base point the centre fills the argument, but CopyAround does not use it then,
    // because turnCopies is true.
    const gp_Pnt2d worldBase = FeatureTransformStep::ActiveToWorld(*this, hasBase ? base : centre);
    const bool turnCopies = turn != KeepOrientation || !hasBase;
    return CopyAround(ids, worldCentre, turnCopies, worldBase, angle, positions) ? CommandStepRepeat
                                                                                  : CommandStepReset;
}

bool RotateArrangeCopy2dCommand::CopyAround(const CDWordArray& ids, const gp_Pnt2d& centre, bool turn,
    const gp_Pnt2d& base, double angle, std::int64_t positions)
{
    const bool progress = positions * static_cast<std::int64_t>(ids.GetSize()) > ArrangedCopyStep::kProgressThreshold;
    ArrangedCopyStep step(*this, progress, positions);
    if (!step.IsOpen())
        return false;
    bool stored = true;
    // Position 0 is the source, so the loop starts at 1 and makes at most positions - 1 sets of
    // copies.
    for (std::int64_t i = 1; i < positions && !step.IsCancelled(); ++i) {
        // Multiplying, instead of adding the angle up pass by pass, keeps rounding errors from
        // piling up along the circle.
        const double turnAngle = static_cast<double>(i) * angle;
        bool added = false;
        if (turn) {
            added = step.AddCopies(ids, centre, turnAngle, centre);
        } else {
            // The base point carried around the centre; the copies keep their orientation.
            const gp_Pnt2d carried = centre.Translated(gp_Vec2d(centre, base).Rotated(turnAngle * M_PI / 180.0));
            // With the centre at (0, 0), the base at (10, 0) and an angle of 90, the first carried
            // point is (0, 10), so the features move by (-10, 10) without turning.
            added = step.AddCopies(ids, base, 0.0, carried);
        }
        // A refusal is only remembered: the later positions are still tried, and Execute then
        // answers CommandStepReset.
        if (!added)
            stored = false;
        step.Advance();
    }
    step.Finish();
    return stored;
}
