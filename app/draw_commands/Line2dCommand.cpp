/*
 * Builds a line segment from a start and an end point, optionally constrained by a length, an
 * angle or both. BuildLine reads the inputs and notes which optional ones are filled, and
 * ConstructLine picks the creating function from that. DrawPreview shows the line and Execute adds
 * it, so both follow the same rules.
 */
#include "Line2dCommand.h"

#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(Line2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    EndId = 1,
    LengthId = 2,
    AngleId = 3
};

// The constructor by which of the length and the angle are given (null: not given).
Line2dFeature* ConstructLine(const gp_Pnt2d& start, const gp_Pnt2d& end, const double* length, const double* angle)
{
    // The case with both values must be tested first, or the tests below would catch it and drop
    // one of them. The end point is still passed on in each case. A length of 50 without an angle
    // goes to the call with start, 50 and end.
    if (length != nullptr && angle != nullptr)
        return FeatureCreator::CreateLineFeature(start, *length, *angle, end);
    if (length != nullptr)
        return FeatureCreator::CreateLineFeature(start, *length, end);
    // This call takes the angle before the points, unlike the others.
    if (angle != nullptr)
        return FeatureCreator::CreateAngledLineFeature(*angle, start, end);
    return FeatureCreator::CreateLineFeature(start, end);
}

} // namespace

// The points refer to each other as base, while length and angle are optional rows that may stay
// empty.
void Line2dCommand::SetUpParameters()
{
    auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "線の始点座標を入力します。");
    start.SetBasePointItemId(EndId);
    DrawCommandTool::AddParameter(*this, {&start});

    auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点",
        "線の終点座標を入力します。\n始点からの相対点を指定するには、@100, 50 のように入力します。");
    end.SetBasePointItemId(StartId);
    DrawCommandTool::AddParameter(*this, {&end});

    auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ", "線の長さを入力します。");
    length.SetOptional(1);
    DrawCommandTool::AddParameter(*this, {&length});

    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "線の傾きを入力します。");
    angle.SetOptional(1);
    DrawCommandTool::AddParameter(*this, {&angle});
}

// Gives 1 once both points are there, even if the creating function returned null. Other results
// are for the caller to return as its step result.
int Line2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    if (GetDocument() == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    gp_Pnt2d start, end;
    int state = inputs.Point(StartId, start);
    if (state != 1 || (state = inputs.Point(EndId, end)) != 1)
        return state;
    // Filled ones count; an empty length or angle is not given.
    double length = 0, angle = 0;
    // Three outcomes matter here: 1 means a value was given, CommandStepUnchanged stops the build,
    // and another result counts as not given. A missing length therefore does not block the line.
    const int hasLength = inputs.Number(LengthId, length);
    const int hasAngle = inputs.Number(AngleId, angle);
    if (hasLength == CommandStepUnchanged || hasAngle == CommandStepUnchanged)
        return CommandStepUnchanged;
    // The pointers refer to locals and are used only during this call. Null marks a value as not
    // given, so an entered 0 stays distinct from an empty row.
    line.reset(ConstructLine(start, end, hasLength == 1 ? &length : nullptr, hasAngle == 1 ? &angle : nullptr));
    return 1;
}

void Line2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

// Unlike the preview, reads the inputs as committed and passes ownership of the line to
// AddFeature.
int Line2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}

// Accepts each selection without changing rows, since the four rows stay the same throughout.
int Line2dCommand::OnSelectParameterItem(int, int)
{
    return 1;
}
