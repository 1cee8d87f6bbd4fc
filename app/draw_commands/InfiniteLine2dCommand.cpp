/*
 * Makes an unbounded line from a start point and a direction taken from the start to a pass point.
 * BuildLine does this for both DrawPreview and Execute, and the command kind selects the ray or
 * the infinite line. Both feature types are filled by the same template, MakeLine.
 */
#include "InfiniteLine2dCommand.h"

#include "DrawCommandTool.h"
#include "InfiniteLine2dFeature.h"
#include "PointParameterItem.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Tolerance.h"

#include <gce_MakeDir2d.hxx>

IMPLEMENT_DYNCREATE(InfiniteLine2dCommand, CommandBase)

namespace {

enum : int {
    StartId = 0,
    PassId = 1
};
enum : int {
    KindInfinite = 40,
    KindSemiInfinite = 41
};

// Line can be a type derived from Feature2dBase that has SetPoint and SetDirection. If either
// setter refuses its value, the half-filled object is freed and null comes back.
template <class Line>
std::unique_ptr<Feature2dBase> MakeLine(const gp_Pnt2d& start, const gp_Dir2d& direction)
{
    auto line = std::make_unique<Line>();
    if (!line->SetPoint(start) || !line->SetDirection(direction))
        return nullptr;
    return line;
}

} // namespace

// The two points name each other as base point, so either can be given relative to the other.
void InfiniteLine2dCommand::SetUpParameters()
{
    auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "無限線の始点座標を入力します。");
    start.SetBasePointItemId(PassId);
    DrawCommandTool::AddParameter(*this, {&start});

    auto pass = DrawCommandTool::MakeItem<PointParameterItem>(PassId, "通過点", "無限線の通過点座標を入力します。");
    pass.SetBasePointItemId(StartId);
    DrawCommandTool::AddParameter(*this, {&pass});
}

// The line is cleared first, so a caller does not find an older one after an early return.
int InfiniteLine2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    if (GetDocument() == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    gp_Pnt2d start, pass;
    int state = inputs.Point(StartId, start);
    // The pass point is read only when the start is ready, and state then carries whichever result
    // stopped the step.
    if (state != 1 || (state = inputs.Point(PassId, pass)) != 1)
        return state;
    // Returns 1 with an empty line, so that points too close together in the preview count as
    // complete input with nothing to draw.
    if (preview && start.Distance(pass) <= POINT_TOLERANCE)
        return 1;
    // gce_MakeDir2d reports equal points where the gp_Dir2d constructor would raise.
    const gce_MakeDir2d direction(start, pass);
    if (!direction.IsDone())
        return 1;
    // Start (0, 0) and pass (3, 4) give the unit direction (0.6, 0.8), so the distance between the
    // points does not matter. A kind other than these two leaves the line empty.
    if (GetKind() == KindSemiInfinite)
        line = MakeLine<SemiInfiniteLine2dFeature>(start, direction.Value());
    else if (GetKind() == KindInfinite)
        line = MakeLine<InfiniteLine2dFeature>(start, direction.Value());
    return 1;
}

// An empty line can arrive here with state 1 and is passed on as null.
void InfiniteLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

// Reads committed inputs, without the tolerance check of the preview, and leaves the outcome to
// AddFeature.
int InfiniteLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}
