/*
 * Asks for an angle, a start point and one of three ways to end the line, then builds the line by
 * whichever way is current. SetUpParameters lays out the three parameters and BuildLine reads them
 * back by index and id, so the two must change together. DrawPreview and Execute share BuildLine;
 * they differ in the flag that picks live or stored inputs and in what they do with the line.
 */
#include "AngledLine2dCommand.h"

#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"

IMPLEMENT_DYNCREATE(AngledLine2dCommand, CommandBase)

namespace {

enum : int {
    AngleId = 0,
    StartId = 1,
    EndId = 2,
    LengthId = 3,
    FeatureId = 4
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

} // namespace

void AngledLine2dCommand::SetUpParameters()
{
    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "線の傾きを入力します。");
    angle.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&angle});

    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(StartId, "始点", "線の始点座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&start});

    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(EndId, "終点", "線の終点座標を入力します。");
    const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ", "線の長さを入力します。");
    const auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形",
        "線の終点を決める図形を選択します。選択した図形との交点が終点になります。", kCurveFilter);
    // The three items are alternatives of one parameter at index 2; BuildLine switches on the id
    // of the current one.
    DrawCommandTool::AddParameter(*this, {&end, &length, &feature});
}

// Reads the angle and the start first, since all three endings need them, and returns the first
// state other than 1 as it is, so that Execute can hand it on as its step result.
int AngledLine2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    if (GetDocument() == nullptr || GetParameterCount() < 3)
        return CommandStepUnchanged;
    DrawCommandInputs inputs(*this, preview);
    double angle = 0;
    gp_Pnt2d start;
    int state = inputs.Number(AngleId, angle);
    if (state != 1)
        return state;
    if ((state = inputs.Point(StartId, start)) != 1)
        return state;
    switch (GetParameterItemId(2)) {
    case EndId: {
        gp_Pnt2d end;
        if ((state = inputs.Point(EndId, end)) != 1)
            return state;
        line.reset(FeatureCreator::CreateAngledLineFeature(angle, start, end));
        return 1;
    }
    case LengthId: {
        double length = 0;
        if ((state = inputs.Number(LengthId, length)) != 1)
            return state;
        line.reset(FeatureCreator::CreateAngledLineFeature(angle, start, length));
        return 1;
    }
    case FeatureId: {
        std::unique_ptr<Feature2dBase> picked;
        gp_Pnt2d pick;
        if ((state = inputs.Feature(FeatureId, picked, pick)) != 1)
            return state;
        line.reset(FeatureCreator::CreateAngledLineFeature(angle, start, picked.get(), pick));
        return 1;
    }
    default:
        return CommandStepUnchanged;
    }
}

void AngledLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    // A state other than 1 draws nothing; while inputs are still missing that is the normal case.
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

int AngledLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}
