/*
 * Measures an area either from a typed or clicked point list or from one chosen circle or ellipse,
 * both being alternatives of a single parameter. Execute reads the current alternative, gets the
 * area from MeasureTool and shows it in the result dialog. A point list must first be finished,
 * then pass CloseRing, which turns it into a closed ring and refuses one that crosses itself. The
 * ring repeats its first point at the end, so later length checks count one more than the number
 * of corners.
 */
#include "MeasureArea2dCommand.h"

#include "CommandParameter.h"
#include "Cp932.h"
#include "DialogService.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "MeasureCommandTool.h"
#include "MeasureTool.h"
#include "PointArrayParameterItem.h"

IMPLEMENT_DYNCREATE(MeasureArea2dCommand, CommandBase)

namespace {

enum : int {
    PointsId = 0,
    FeatureId = 1
};

enum : int {
    ByPointList = 0,
    ByFeature = 1
};

constexpr double kPointTolerance = 1e-7;
// Circles and ellipses.
constexpr DWORD kFeatureFilter = 0x28;

} // namespace

void MeasureArea2dCommand::SetUpParameters()
{
    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列", "点列の座標を入力します。");
    // The list item is its own base point item, so the points of the list serve as reference for
    // the next one.
    points.SetBasePointItemId(PointsId);
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "面積を測定する図形を選択します。", kFeatureFilter);
    DrawCommandTool::AddParameter(*this, {&points, &feature});
}

void MeasureArea2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    if (GetDocument() != nullptr && GetParameterCount() > 0 && GetParameter(0)->GetCurrentItemIndex() == ByPointList)
        MeasureCommandTool::DrawPreviewPointList(*this, PointsId, true);
}

bool MeasureArea2dCommand::CloseRing(TColgp_SequenceOfPnt2d& points)
{
    // A list closed by clicking its first point again would otherwise end in a zero-length
    // edge, and the edge before it would meet the first edge at the first point.
    if (points.Length() > 1 && points.Last().Distance(points.First()) <= kPointTolerance)
        points.Remove(points.Length());
    points.Append(points.First());
    const int edges = points.Length() - 1;
    for (int i = 1; i <= edges; ++i) {
        for (int j = i + 2; j <= edges; ++j) {
            // The first and the closing edge share the first point, so that meeting is no
            // crossing. With four corners the ring has 5 points and 4 edges: pairs (1,3) and (2,4)
            // are tested, (1,4) is skipped.
            if (i == 1 && j == edges)
                continue;
            gp_Pnt2d crossing;
            if (GeometryTool::GetIntersectionPointOnLineLine(points.Value(i), points.Value(i + 1), points.Value(j),
                    points.Value(j + 1), crossing))
                return false;
        }
    }
    return true;
}

int MeasureArea2dCommand::Execute(int)
{
    if (GetDocument() == nullptr || GetParameterCount() < 1)
        return CommandStepUnchanged;
    double area = 0.0;
    if (GetParameter(0)->GetCurrentItemIndex() == ByPointList) {
        TColgp_SequenceOfPnt2d points;
        const int state = MeasureCommandTool::CollectPointList(*this, PointsId, 3, points);
        if (state != 1)
            return state;
        if (!CloseRing(points)) {
            DialogService::Current().ShowMessage(CStringFromUtf8("交差している領域の面積は計算できません。"));
            return CommandStepReset;
        }
        // The minimum of 3 was checked before the ring was closed. A list A, B, A passes it, loses
        // its last point and closes to 3 entries, which is no area, so the command goes on
        // waiting.
        if (points.Length() < 4)
            return CommandStepContinue;
        area = MeasureTool::GetPolygonArea(points);
    } else {
        std::unique_ptr<Feature2dBase> copy;
        gp_Pnt2d pick;
        const int state = DrawCommandInputs(*this, false).Feature(FeatureId, copy, pick);
        if (state != 1)
            return state;
        area = MeasureTool::GetFeatureArea(copy.get());
    }
    MeasureCommandTool::ShowValue(MeasureCommandTool::ModeArea, area);
    return CommandStepRepeat;
}
