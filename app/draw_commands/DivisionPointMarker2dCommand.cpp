/*
 * Turns two entered points and a part count or a spacing into a row of point markers. DrawPreview
 * and Execute share BuildMarkers, which reads the inputs, works out how many markers would result
 * and only then calls the creator. DrawPreview draws the finished list and Execute adds it to the
 * drawing. The command has no fields of its own, so each call reads the parameters afresh.
 */
#include "DivisionPointMarker2dCommand.h"

#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "Tolerance.h"
#include "IntegerParameterItem.h"
#include "PointMarkerCommandTool.h"
#include "PointParameterItem.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(DivisionPointMarker2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    EndId = 1,
    CountId = 2,
    SpacingId = 3
};

constexpr int DivisionIndex = 2;

// Lets only a still missing input through as it is; other read failures become a reset.
// BuildMarkers thus answers 1, CommandStepContinue or CommandStepReset.
int Failed(int state)
{
    return state == CommandStepContinue ? state : CommandStepReset;
}

// How many markers the division places: the inner points of count parts, or the points at
// every whole spacing short of the end; -1 when the division gives none.
double MarkerCount(double length, bool bySpacing, double value)
{
    // The negated comparison also refuses NaN, which value < 1.0 would let through.
    if (!(value >= 1.0) || !std::isfinite(value) || length <= POINT_TOLERANCE)
        return -1.0;
    if (!bySpacing)
        return value - 1.0;
    // A point that lands on the end gets no marker.
    const double steps = length / value;
    // Spacing 3 over a length of 9 gives 3 steps and 2 markers; over 10 it gives 3.33 steps,
    // rounded up to 4, and 3 markers. The tolerance treats 3.0000000001 as 3, so rounding noise
    // does not count a marker on the end.
    const double whole = std::round(steps);
    return (std::fabs(steps - whole) <= 1e-9 * std::max(1.0, steps) ? whole : std::ceil(steps)) - 1.0;
}

} // namespace

void DivisionPointMarker2dCommand::SetUpParameters()
{
    auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "分割点の 1 点目の座標を入力します。");
    start.SetBasePointItemId(EndId);
    DrawCommandTool::AddParameter(*this, {&start});

    auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "分割点の 2 点目の座標を入力します。");
    end.SetBasePointItemId(StartId);
    DrawCommandTool::AddParameter(*this, {&end});

    const auto count = DrawCommandTool::MakeItem<IntegerParameterItem>(CountId, "分割数", "2 点間の分割数を入力します。");
    const auto spacing = DrawCommandTool::MakeItem<LengthParameterItem>(SpacingId, "分割長さ", "分割する長さを入力します。");
    // Both items are alternatives of one parameter; the part count is listed first and so starts
    // as the current one.
    DrawCommandTool::AddParameter(*this, {&count, &spacing});
}

int DivisionPointMarker2dCommand::BuildMarkers(bool preview, Feature2dList& markers)
{
    if (GetDocument() == nullptr || GetParameterCount() <= DivisionIndex)
        return CommandStepReset;
    const DrawCommandInputs inputs(*this, preview);
    gp_Pnt2d start, end;
    int state = inputs.Point(StartId, start);
    if (state != 1 || (state = inputs.Point(EndId, end)) != 1)
        return Failed(state);
    // Safe to index because the parameter count was checked above; the current alternative decides
    // which input is read.
    const bool bySpacing = GetParameterItemId(DivisionIndex) == SpacingId;
    double value = 0;
    if (bySpacing) {
        if ((state = inputs.Number(SpacingId, value)) != 1)
            return Failed(state);
    } else {
        int count = 0;
        if ((state = inputs.Integer(CountId, count)) != 1)
            return Failed(state);
        value = count;
    }
    // Whole numbers in both modes: a spacing of 3.7 steps by 3.
    value = std::trunc(value);
    const double count = MarkerCount(start.Distance(end), bySpacing, value);
    // A count of 1 leaves no inner point (1 - 1 = 0), and a spacing of 0.5 was cut to 0 and gives
    // -1; both end here.
    if (count < 1.0 || count > PointMarkerCommandTool::kMaxMarkers)
        return CommandStepReset;
    if (!FeatureCreator::CreateDivisionPointMarkerFeature(start, end, bySpacing ? 1 : 0, value, markers) ||
        markers.GetFeatureSize() == 0)
        return CommandStepReset;
    return PointMarkerCommandTool::FinishMarkers(*this, markers, true) ? 1 : CommandStepReset;
}

void DivisionPointMarker2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    Feature2dList markers;
    if (BuildMarkers(true, markers) == 1)
        PointMarkerCommandTool::DrawMarkers(*this, markers);
}

int DivisionPointMarker2dCommand::Execute(int)
{
    Feature2dList markers;
    const int state = BuildMarkers(false, markers);
    return state == 1 ? PointMarkerCommandTool::AddMarkers(*this, markers) : state;
}
