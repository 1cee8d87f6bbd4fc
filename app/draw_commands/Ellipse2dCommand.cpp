/*
 * Builds ellipses and elliptic arcs from the values that the user has entered in the parameter
 * rows. Both commands set up the same first four rows and read them through EllipseInputs; the arc
 * command adds a start row and an end row. Each command has one build method that serves the
 * preview and the final step, told apart by a flag, so what is drawn under the cursor and what is
 * added come from the same calculation. A build result of 1 means that the inputs were read; any
 * other number is handed back as the step result.
 */
#include "Ellipse2dCommand.h"

#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "GeometryTool.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

IMPLEMENT_DYNCREATE(Ellipse2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(EllipseArc2dCommand, CommandBase)

namespace {

// Item ids name single inputs, while the indexes below name rows. One row can hold several
// alternative items: ids 1 and 2 are the point and the length of row 1, and ids 7, 8 and 9 are the
// three ways to give the start in row 4.
enum : int {
    CenterId = 0,
    Radius1PointId = 1,
    Radius1Id = 2,
    Radius2PointId = 3,
    Radius2Id = 4,
    RotationPointId = 5,
    RotationId = 6,
    StartPointId = 7,
    StartAngleId = 8,
    StartFeatureId = 9,
    EndPointId = 10,
    EndAngleId = 11,
    EndFeatureId = 12
};
// These positions follow from the order of the AddParameter calls, with the centre at 0. Moving a
// call means changing these numbers too.
enum : int {
    Radius1Index = 1,
    Radius2Index = 2,
    RotationIndex = 3,
    StartIndex = 4,
    EndIndex = 5
};

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;

// The centre, the two radii and the rotation, which both commands share.
void AddEllipseParameters(CommandBase& command)
{
    const auto center = DrawCommandTool::MakeItem<PointParameterItem>(CenterId, "中心点", "楕円の中心座標を入力します。");
    DrawCommandTool::AddParameter(command, {&center});

    const auto point1 = DrawCommandTool::MakeItem<PointParameterItem>(Radius1PointId, "径 1 を決める点", "1 つ目の径を決める点を入力します。");
    const auto radius1 = DrawCommandTool::MakeItem<LengthParameterItem>(Radius1Id, "径 1", "1 つ目の径の長さを入力します。");
    DrawCommandTool::AddParameter(command, {&point1, &radius1});

    const auto point2 = DrawCommandTool::MakeItem<PointParameterItem>(Radius2PointId, "径 2 を決める点", "2 つ目の径を決める点を入力します。");
    const auto radius2 = DrawCommandTool::MakeItem<LengthParameterItem>(Radius2Id, "径 2", "2 つ目の径の長さを入力します。");
    DrawCommandTool::AddParameter(command, {&point2, &radius2});

    auto rotationPoint = DrawCommandTool::MakeItem<PointParameterItem>(RotationPointId, "回転角を決める点", "楕円の傾きを決める点を入力します。");
    rotationPoint.SetBasePointItemId(CenterId);
    const auto rotation = DrawCommandTool::MakeItem<AngleParameterItem>(RotationId, "回転角", "楕円の傾きを入力します。");
    DrawCommandTool::AddParameter(command, {&rotationPoint, &rotation});
}

// The centre, the radii and the rotation as (kind, value) pairs: 0 a value, 1 a point.
struct EllipseInputs {
    gp_Pnt2d center;
    ArcEndValue radius1, radius2, rotation;

    // Fills the members and returns the combined state of the four reads. The values may be used
    // only when it is 1.
    int Read(const DrawCommandInputs& inputs)
    {
        return DrawCommandInputs::Collect({inputs.Point(CenterId, center), inputs.ArcEnd(Radius1Index, radius1),
            inputs.ArcEnd(Radius2Index, radius2), inputs.ArcEnd(RotationIndex, rotation)});
    }
    // A radius given as a point is its distance from the centre: centre (0, 0) and point (3, 4)
    // give 5. A radius given as a length is used unchanged, so the centre must have been read
    // first.
    double Radius(const ArcEndValue& radius) const
    {
        return radius.kind == 1 ? center.Distance(radius.point) : radius.number;
    }
    bool RotationOnCenter() const
    {
        return rotation.kind == 1 && rotation.point.Distance(center) <= POINT_TOLERANCE;
    }
};

} // namespace

// --- Ellipse -------------------------------------------------------------------------------

void Ellipse2dCommand::SetUpParameters()
{
    AddEllipseParameters(*this);
}

// Clears the output first, so the caller holds no stale ellipse after an early return. On 1 the
// pointer is whatever the creator returned.
int Ellipse2dCommand::BuildEllipse(bool preview, std::unique_ptr<Feature2dBase>& ellipse)
{
    ellipse.reset();
    // The four rows are the centre, the two radii and the rotation; with fewer, the indexes used
    // by the reads would not exist.
    if (GetDocument() == nullptr || GetParameterCount() < 4)
        return CommandStepUnchanged;
    EllipseInputs in;
    const int state = in.Read(DrawCommandInputs(*this, preview));
    if (state != 1)
        return state;
    // A rotation point on the centre gives no direction.
    if (in.RotationOnCenter())
        return CommandStepUnchanged;
    // Angles are in degrees here: a rotation point straight above the centre gives 90. A typed
    // rotation is passed on as it is.
    const double rotation = in.rotation.kind == 1 ? GeometryTool::GetAngleFromXAxis(in.center, in.rotation.point) : in.rotation.number;
    ellipse.reset(FeatureCreator::CreateEllipseFeature(in.center, in.Radius(in.radius1), in.Radius(in.radius2), rotation));
    return 1;
}

void Ellipse2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    // Nothing is drawn while the inputs are incomplete or the rotation has no direction.
    std::unique_ptr<Feature2dBase> ellipse;
    if (BuildEllipse(true, ellipse) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(ellipse));
}

int Ellipse2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> ellipse;
    const int state = BuildEllipse(false, ellipse);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(ellipse));
}

// --- Elliptic arc --------------------------------------------------------------------------

void EllipseArc2dCommand::SetUpParameters()
{
    // The shared rows must come first, because the start and end indexes count on four rows before
    // them.
    AddEllipseParameters(*this);

    auto startPoint = DrawCommandTool::MakeItem<PointParameterItem>(StartPointId, "始点", "楕円弧の始点座標を入力します。");
    // Ties the start point to the centre item, as the rotation point and the end point are.
    startPoint.SetBasePointItemId(CenterId);
    const auto startAngle = DrawCommandTool::MakeItem<AngleParameterItem>(StartAngleId, "開始角", "楕円弧の開始角を入力します。");
    const auto startFeature = DrawCommandTool::MakeFeatureItem(StartFeatureId, "開始図形",
        "楕円弧の始点を決める図形を選択します。選択した図形との交点が始点になります。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&startPoint, &startAngle, &startFeature});

    auto endPoint = DrawCommandTool::MakeItem<PointParameterItem>(EndPointId, "終点", "楕円弧の終点座標を入力します。");
    endPoint.SetBasePointItemId(CenterId);
    const auto endAngle = DrawCommandTool::MakeItem<AngleParameterItem>(EndAngleId, "終了角", "楕円弧の終了角を入力します。");
    const auto endFeature = DrawCommandTool::MakeFeatureItem(EndFeatureId, "終了図形",
        "楕円弧の終点を決める図形を選択します。選択した図形との交点が終点になります。", kCurveFilter);
    DrawCommandTool::AddParameter(*this, {&endPoint, &endAngle, &endFeature});
}

// Works in two stages: it makes the full ellipse, then cuts the arc from it.
int EllipseArc2dCommand::BuildArc(bool preview, std::unique_ptr<Feature2dBase>& feature)
{
    feature.reset();
    if (GetDocument() == nullptr || GetParameterCount() < 6)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    EllipseInputs in;
    // The preview shows the whole ellipse until an end is given.
    const bool wholeEllipse = preview && IsParameterEmpty(StartIndex) && IsParameterEmpty(EndIndex);
    ArcEndValue start, end;
    // In the whole-ellipse case the two ends are not read at all, so start and end keep their
    // initial values and must not be used before the return below.
    const int state = wholeEllipse
        ? in.Read(inputs)
        : DrawCommandInputs::Collect({in.Read(inputs), inputs.ArcEnd(StartIndex, start), inputs.ArcEnd(EndIndex, end)});
    if (state != 1)
        return state;
    // While the cursor gives the second radius it gives the rotation too: the first radius
    // then lies across the cursor's direction.
    if (preview && in.rotation.kind == 1 && GetParameterItemId(Radius2Index) == Radius2PointId && IsParameterEmpty(Radius2Index)) {
        // A cursor direction of 120 degrees gives a rotation of 30, which puts the second radius
        // at 30 + 90 = 120, under the cursor. Setting the kind to 0 makes the creator take the
        // number as an angle instead of reading the point.
        in.rotation.number = GeometryTool::GetAngleFromXAxis(in.center, in.rotation.point) - 90.0;
        in.rotation.kind = 0;
    }
    // A rotation point on the centre counts as direction 0.
    std::unique_ptr<Ellipse2dFeature> ellipse(FeatureCreator::CreateEllipseFeature(in.center, in.radius1.kind, in.radius1.Value(),
        in.radius2.kind, in.radius2.Value(), in.rotation.kind, in.rotation.Value()));
    // The creator received the raw kinds and values, so it works out distances and angles itself;
    // null means that it made no ellipse to cut from.
    if (!ellipse)
        return CommandStepUnchanged;
    if (wholeEllipse) {
        feature = std::move(ellipse);
        return 1;
    }
    // The ellipse is only lent to this call. It is freed when the method returns, so the arc
    // cannot rely on the pointer afterwards. The picks go along with the values for ends given by
    // a feature.
    feature.reset(FeatureCreator::CreateEllipseArcFeature(ellipse.get(), start.kind, start.Value(), start.Pick(),
        end.kind, end.Value(), end.Pick(), ArcDirectionCounterClockwise));
    return 1;
}

void EllipseArc2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> feature;
    if (BuildArc(true, feature) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(feature));
}

int EllipseArc2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> arc;
    // Passing false reads the entered inputs without the preview's special cases, so both ends are
    // required here.
    const int state = BuildArc(false, arc);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(arc));
}
