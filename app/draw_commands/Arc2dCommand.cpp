/*
 * Builds an arc in two stages: a full circle from the centre and a radius or through point, then
 * the piece of it between two ends. SetUpParameters lays out four parameters and BuildArc reads
 * them by index, so their order must stay. DrawPreview and Execute both go through BuildArc, one
 * with live inputs and the other with stored ones; the preview has two cases of its own, the bare
 * circle and an end on the centre.
 */
#include "Arc2dCommand.h"

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

IMPLEMENT_DYNCREATE(Arc2dCommand, CommandBase)

namespace {

enum : int {
    CenterId = 0,
    ThroughId = 1,
    RadiusId = 2,
    StartPointId = 3,
    StartAngleId = 4,
    StartFeatureId = 5,
    EndPointId = 6,
    EndAngleId = 7,
    EndFeatureId = 8
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

} // namespace

void Arc2dCommand::SetUpParameters()
{
    const auto center = DrawCommandTool::MakeItem<PointParameterItem>(CenterId, "中心点", "円の中心座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&center});

    auto through = DrawCommandTool::MakeItem<PointParameterItem>(ThroughId, "通過点", "円弧の通過点座標を入力します。");
    // Ties the through point to the centre as its base point; the start and end points below do
    // the same.
    through.SetBasePointItemId(CenterId);
    const auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", "円弧の半径を入力します。");
    DrawCommandTool::AddParameter(*this, {&through, &radius});

    auto startPoint = DrawCommandTool::MakeItem<PointParameterItem>(StartPointId, "始点", "円弧の始点座標を入力します。");
    startPoint.SetBasePointItemId(CenterId);
    const auto startAngle = DrawCommandTool::MakeItem<AngleParameterItem>(StartAngleId, "開始角", "円弧の開始角を入力します。");
    const auto startFeature = DrawCommandTool::MakeFeatureItem(StartFeatureId, "開始図形",
        "円弧の始点を決める図形を選択します。選択した図形との交点が始点になります。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&startPoint, &startAngle, &startFeature});

    auto endPoint = DrawCommandTool::MakeItem<PointParameterItem>(EndPointId, "終点", "円弧の終点座標を入力します。");
    endPoint.SetBasePointItemId(CenterId);
    const auto endAngle = DrawCommandTool::MakeItem<AngleParameterItem>(EndAngleId, "終了角", "円弧の終了角を入力します。");
    const auto endFeature = DrawCommandTool::MakeFeatureItem(EndFeatureId, "終了図形",
        "円弧の終点を決める図形を選択します。選択した図形との交点が終点になります。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&endPoint, &endAngle, &endFeature});
}

// Clears the result first, so the caller holds null unless a circle or an arc was built.
int Arc2dCommand::BuildArc(bool preview, std::unique_ptr<Feature2dBase>& feature)
{
    feature.reset();
    if (GetDocument() == nullptr || GetParameterCount() < 4)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    const bool byRadius = GetParameterItemId(1) == RadiusId;
    gp_Pnt2d center, through;
    double radius = 0;
    // Both states are kept rather than returned at once, because Collect weighs them together with
    // those of the ends.
    const int centerState = inputs.Point(CenterId, center);
    const int sizeState = byRadius ? inputs.Number(RadiusId, radius) : inputs.Point(ThroughId, through);
    // The preview shows the whole circle until an end is given.
    const bool wholeCircle = preview && IsParameterEmpty(2) && IsParameterEmpty(3);
    ArcEndValue start, end;
    int state = CommandStepUnchanged;
    // The ends are not read for the whole circle, so their empty parameters have no say in the
    // state.
    if (wholeCircle)
        state = DrawCommandInputs::Collect({centerState, sizeState});
    else
        state = DrawCommandInputs::Collect({centerState, sizeState, inputs.ArcEnd(2, start), inputs.ArcEnd(3, end)});
    if (state != 1)
        return state;
    // A radius below the tolerance leaves the circle at 0.
    std::unique_ptr<Circle2dFeature> circle(byRadius ? FeatureCreator::CreateCircleFeature(center, radius)
                                                     : FeatureCreator::CreateCircleFeature(center, through));
    // Catches a through point on the centre as well as a typed radius of 0; the centre (0, 0) with
    // the through point (3, 4) gives radius 5 and passes.
    if (!circle || circle->GetRadius() < POINT_TOLERANCE)
        return CommandStepUnchanged;
    if (wholeCircle) {
        feature = std::move(circle);
        return 1;
    }
    // An end on the centre has no direction: Execute takes it as 0, the preview shows nothing.
    if (preview && end.kind == 1 && end.point.Distance(center) <= POINT_TOLERANCE)
        return CommandStepUnchanged;
    // Start and end are not interchangeable, as the direction is fixed: 0 to 90 degrees gives a
    // quarter circle, 90 to 0 the other three quarters.
    feature.reset(FeatureCreator::CreateArcFeature(circle.get(), start.kind, start.Value(), start.Pick(),
        end.kind, end.Value(), end.Pick(), ArcDirectionCounterClockwise));
    return 1;
}

void Arc2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> feature;
    if (BuildArc(true, feature) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(feature));
}

int Arc2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> arc;
    const int state = BuildArc(false, arc);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(arc));
}
