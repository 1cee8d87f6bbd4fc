/*
 * Asks for one point and, once it can be read, shows its coordinates in the measure result dialog,
 * then repeats for the next point; until then Execute returns the state of the input unchanged.
 */
#include "MeasureCoordinates2dCommand.h"

#include "DrawCommandTool.h"
#include "MeasureCommandTool.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(MeasureCoordinates2dCommand, CommandBase)

namespace {

enum : int {
    PointId = 0
};

} // namespace

void MeasureCoordinates2dCommand::SetUpParameters()
{
    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(PointId, "点", "座標値を測定する点をクリックします。");
    DrawCommandTool::AddParameter(*this, {&point});
}

int MeasureCoordinates2dCommand::Execute(int)
{
    gp_Pnt2d point;
    const int state = DrawCommandInputs(*this, false).Point(PointId, point);
    if (state != 1)
        return state;
    MeasureCommandTool::ShowPoint(point);
    return CommandStepRepeat;
}
