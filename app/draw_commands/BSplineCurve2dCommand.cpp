/*
 * Turns a finished point list into a degree-3 control-point curve or an interpolating curve, open
 * or closed. Execute and DrawPreview both go through BuildCurve, which reads the inputs, makes the
 * curve by the command kind and checks it; they differ only in the preview flag and in whether the
 * result is added or drawn as a rubber band.
 */
#include "BSplineCurve2dCommand.h"

#include "BSplineCurve2dFeature.h"
#include "Cp932.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "ValidateFeature.h"

IMPLEMENT_DYNCREATE(BSplineCurve2dCommand, CommandBase)

namespace {

enum : int {
    FormId = 0,
    PointsId = 1
};
// Matches the order of the options in SetUpParameters: 閉じない comes first, so 0 is open.
enum : int {
    FormOpen = 0,
    FormClosed = 1
};
enum : int {
    KindControlPoints = 50,
    KindPassPoints = 51
};
constexpr int kDegree = 3;

} // namespace

void BSplineCurve2dCommand::SetUpParameters()
{
    auto form = DrawCommandTool::MakeItem<ListParameterItem>(FormId, "曲線形式",
        "B スプライン曲線を閉じるか閉じないかを指定します。");
    form.SetOptionsText(CStringFromUtf8("閉じない|閉じる"));
    form.SetSelection(FormOpen);
    form.SetDefaultSelection(FormOpen);
    form.SetRetention(2);
    form.SetClearable(0);
    DrawCommandTool::AddParameter(*this, {&form});

    const auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列", "点列の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&points});
}

int BSplineCurve2dCommand::BuildCurve(bool preview, std::unique_ptr<Feature2dBase>& curve)
{
    curve.reset();
    if (GetDocument() == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    int form = FormOpen;
    TColgp_SequenceOfPnt2d points;
    int state = inputs.Choice(FormId, form);
    if (state != 1 || (state = inputs.PointList(PointsId, points)) != 1)
        return state;
    const bool closed = form == FormClosed;
    // A closed curve needs at least 3 points, an open one 2; with fewer the step changes nothing.
    // Two points with the closed form therefore stop here, before any curve is made.
    if (points.Length() < (closed ? 3 : 2))
        return CommandStepUnchanged;
    switch (GetKind()) {
    case KindControlPoints:
        curve.reset(FeatureCreator::CreateBSplineCurveFeatureByControlPoints(points, kDegree, closed ? 1 : 0));
        break;
    case KindPassPoints:
        curve.reset(FeatureCreator::CreateBSplineCurveFeatureByInterpolatePoints(points, closed ? 1 : 0));
        break;
    default:
        return CommandStepUnchanged;
    }
    // Too few control points for the degree give knots that cannot carry the poles: such a
    // curve must reach neither the drawing nor the geometry behind the rubber band.
    if (curve && !ValidateFeature::IsValidFeature(curve.get()))
        curve.reset();
    // 1 means that the inputs were complete, not that a curve exists: the pointer is null when
    // creation or the check failed, and both callers pass it on as it is.
    return 1;
}

void BSplineCurve2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> curve;
    if (BuildCurve(true, curve) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(curve));
}

int BSplineCurve2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> curve;
    const int state = BuildCurve(false, curve);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(curve));
}
