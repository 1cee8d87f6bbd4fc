/*
 * Turns a list of entered points into one polyline feature, either drawn as a preview or added to
 * the document. Preview and commit both read the list through DrawCommandInputs and give it to a
 * fresh Polyline2dFeature, which may refuse it. While the list is still open, the commit step
 * publishes the points entered so far as track points.
 */
#include "Polyline2dCommand.h"

#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "PointArrayParameterItem.h"
#include "Polyline2dFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(Polyline2dCommand, CommandBase)

namespace {

enum : int {
    PointsId = 0
};

} // namespace

void Polyline2dCommand::SetUpParameters()
{
    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列",
        "点列の座標を入力します。\n前の点からの相対点を指定するには、@100, 50 のように入力します。");
    // The row is its own base, so an entry such as "@100, 50" counts from the previous point of
    // the same list.
    points.SetBasePointItemId(PointsId);
    DrawCommandTool::AddParameter(*this, {&points});
}

void Polyline2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    TColgp_SequenceOfPnt2d points;
    if (GetDocument() == nullptr || DrawCommandInputs(*this, true).PointList(PointsId, points) != 1 || points.IsEmpty())
        return;
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (polyline->SetPointArray(points))
        DrawCommandTool::DrawPreviewFeature(*this, std::move(polyline));
}

int Polyline2dCommand::Execute(int)
{
    // The loop below adds the whole list again on each step, so points left from the last step
    // would be doubled.
    ClearTrackPoints();
    TColgp_SequenceOfPnt2d points;
    const int state = DrawCommandInputs(*this, false).PointList(PointsId, points);
    if (state == CommandStepContinue) {
        for (const gp_Pnt2d& point : points)
            AddTrackPoint(CommandStepContinue, point);
        return CommandStepContinue;
    }
    // One point and the end of the input: the list waits for more.
    if (state != 1 || points.Length() < 2)
        return CommandStepContinue;
    auto polyline = std::make_unique<Polyline2dFeature>();
    if (!polyline->SetPointArray(points))
        return CommandStepUnchanged;
    return DrawCommandTool::AddFeature(*this, std::move(polyline));
}
