/*
 * Creates a circle from a centre row and a size row, whose alternatives are radius and diameter.
 * BuildCircle reads both for DrawPreview and Execute and reduces each kind of size to a radius;
 * the preview then drops circles that are too small, while Execute passes the result to
 * AddFeature.
 */
#include "Circle2dCommand.h"

#include "Circle2dFeature.h"
#include "Cp932.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "MultiParameterItem.h"
#include "PointParameterItem.h"
#include "Tolerance.h"

IMPLEMENT_DYNCREATE(Circle2dCommand, CommandBase)

namespace {

enum : int {
    CenterId = 0,
    RadiusId = 1,
    DiameterId = 2
};

// A point on the circle or a length, pointing from the centre.
MultiParameterItem SizeItem(int id, const char* name, const char* description)
{
    auto size = DrawCommandTool::MakeItem<MultiParameterItem>(id, name, description);
    size.SetAllowedInput(MultiParameterInputPoint | MultiParameterInputLength);
    size.SetMessageText(CStringFromUtf8("円の通過点を入力します。"));
    size.SetBasePointItemId(CenterId);
    return size;
}

} // namespace

void Circle2dCommand::SetUpParameters()
{
    const auto center = DrawCommandTool::MakeItem<PointParameterItem>(CenterId, "中心点", "円の中心座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&center});

    const MultiParameterItem radius = SizeItem(RadiusId, "半径", "円の半径または通過点を入力します。");
    const MultiParameterItem diameter = SizeItem(DiameterId, "直径", "円の直径または通過点を入力します。");
    DrawCommandTool::AddParameter(*this, {&radius, &diameter});
}

int Circle2dCommand::BuildCircle(bool preview, std::unique_ptr<Feature2dBase>& circle)
{
    circle.reset();
    // The size is row 1, so both rows must exist before its id is asked for.
    if (GetDocument() == nullptr || GetParameterCount() < 2)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    // The id of the size row's current alternative, needed to read the right item and to tell a
    // typed diameter from a typed radius.
    const int sizeId = GetParameterItemId(1);
    gp_Pnt2d center, point;
    int kind = 0;
    double length = 0;
    const int state = DrawCommandInputs::Collect({inputs.Point(CenterId, center), inputs.Multi(sizeId, kind, point, length)});
    if (state != 1)
        return state;
    // A point lies on the circle in either alternative; only a typed diameter is halved.
    double radius = length;
    // With the centre at (0, 0), the point (3, 4) gives radius 5 under both alternatives. A typed
    // 10 gives 10 as a radius and 5 as a diameter.
    if (kind == ParameterItemTypePoint)
        radius = center.Distance(point);
    else if (sizeId == DiameterId)
        radius = length / 2;
    circle.reset(FeatureCreator::CreateCircleFeature(center, radius));
    return 1;
}

void Circle2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> circle;
    // A radius too small to keep leaves the circle at 0: nothing to show.
    if (BuildCircle(true, circle) == 1 && circle && static_cast<const Circle2dFeature*>(circle.get())->GetRadius() >= POINT_TOLERANCE)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(circle));
}

int Circle2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> circle;
    const int state = BuildCircle(false, circle);
    // Incomplete inputs give back their step state; a null circle with state 1 still goes to
    // AddFeature.
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(circle));
}
