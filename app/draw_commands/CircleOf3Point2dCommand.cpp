/*
 * Two commands, a circle and an arc through three points, that differ only in the function that
 * makes the feature. Each passes CircleOf or ArcOf to shared helpers: AddThreePoints sets up the
 * rows, BuildOf3Points reads them and calls the function, and PreviewOf3Points and
 * ExecuteOf3Points draw or add what comes back.
 */
#include "CircleOf3Point2dCommand.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "PointParameterItem.h"

#include <memory>

IMPLEMENT_DYNCREATE(CircleOf3Point2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ArcOf3Point2dCommand, CommandBase)

namespace {

// The ids 0, 1 and 2 are written as plain numbers here and again in BuildOf3Points; both places
// have to change together.
void AddThreePoints(CommandBase& command)
{
    const auto p1 = DrawCommandTool::MakeItem<PointParameterItem>(0, "通過点 1", "1 つ目の通過点座標を入力します。");
    DrawCommandTool::AddParameter(command, {&p1});
    const auto p2 = DrawCommandTool::MakeItem<PointParameterItem>(1, "通過点 2", "2 つ目の通過点座標を入力します。");
    DrawCommandTool::AddParameter(command, {&p2});
    const auto p3 = DrawCommandTool::MakeItem<PointParameterItem>(2, "通過点 3", "3 つ目の通過点座標を入力します。");
    DrawCommandTool::AddParameter(command, {&p3});
}

using Construct = Feature2dBase* (*)(const gp_Pnt2d&, const gp_Pnt2d&, const gp_Pnt2d&);

// The feature the construction makes of the three points: 1 with it (null when the points
// are degenerate), else the step result. An input still to be given previews at the cursor.
int BuildOf3Points(CommandBase& command, bool preview, Construct construct, std::unique_ptr<Feature2dBase>& feature)
{
    feature.reset();
    const DrawCommandInputs inputs(command, preview);
    gp_Pnt2d p1, p2, p3;
    const int state = DrawCommandInputs::Collect({inputs.Point(0, p1), inputs.Point(1, p2), inputs.Point(2, p3)});
    // Made only when all three points are there; otherwise feature stays null from the reset above
    // and the callers act on the state alone.
    if (state == 1)
        feature.reset(construct(p1, p2, p3));
    return state;
}

void PreviewOf3Points(CommandBase& command, Construct construct)
{
    std::unique_ptr<Feature2dBase> feature;
    if (BuildOf3Points(command, true, construct, feature) == 1)
        DrawCommandTool::DrawPreviewFeature(command, std::move(feature));
}

int ExecuteOf3Points(CommandBase& command, Construct construct)
{
    std::unique_ptr<Feature2dBase> feature;
    const int state = BuildOf3Points(command, false, construct, feature);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(command, std::move(feature));
}

// Gives the creator the exact signature of Construct, since a function pointer does not convert
// the return type.
Feature2dBase* CircleOf(const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& p3)
{
    return FeatureCreator::CreateCircleFeature(p1, p2, p3);
}

// The order of the points matters here: p1 and p3 are the ends and p2 lies between them, so p2 may
// not be swapped with an end.
Feature2dBase* ArcOf(const gp_Pnt2d& p1, const gp_Pnt2d& p2, const gp_Pnt2d& p3)
{
    return FeatureCreator::CreateArcFeature(p1, p2, p3);
}

} // namespace

void CircleOf3Point2dCommand::SetUpParameters()
{
    AddThreePoints(*this);
}

void CircleOf3Point2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    PreviewOf3Points(*this, CircleOf);
}

int CircleOf3Point2dCommand::Execute(int)
{
    return ExecuteOf3Points(*this, CircleOf);
}

void ArcOf3Point2dCommand::SetUpParameters()
{
    AddThreePoints(*this);
}

void ArcOf3Point2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    PreviewOf3Points(*this, ArcOf);
}

int ArcOf3Point2dCommand::Execute(int)
{
    return ExecuteOf3Points(*this, ArcOf);
}
