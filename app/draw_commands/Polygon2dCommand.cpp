/*
 * Adds a regular polygon as a polyline, defined by a centre with a size and a rotation, or by two
 * vertices. The rows for side count and method stay in place, while ReshapeForMethod swaps the
 * rows behind them when Execute is called for the method row. BuildPolygon then reads the rows,
 * for the preview or for Execute, and picks the matching FeatureCreator call. It finds size and
 * rotation by position, so a change to the rows has to keep centre, size and rotation at indexes
 * 2, 3 and 4.
 */
#include "Polygon2dCommand.h"

#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNCREATE(Polygon2dCommand, CommandBase)

namespace {

// Ids name items, not rows: radius point and radius are alternatives in one row, and so are
// rotation point and angle.
enum : int {
    CountId = 0,
    MethodId = 1,
    CenterId = 2,
    RadiusPointId = 3,
    RadiusId = 4,
    SideId = 5,
    RotationPointId = 6,
    RotationId = 7,
    Vertex1Id = 8,
    Vertex2Id = 9
};
enum : int {
    MethodInscribed = 0,
    MethodCircumscribed = 1,
    MethodSide = 2,
    MethodVertices = 3
};
// Both limits are allowed: 3 and 1024 sides are built, 2 and 1025 answer Unchanged.
constexpr int kMinSides = 3;
constexpr int kMaxSides = 1024;
constexpr int kCountIndex = 0;
constexpr int kMethodIndex = 1;
// Size and rotation are looked up by position, because the id found there tells which alternative
// is in use.
constexpr int kSizeIndex = 3;
constexpr int kRotationIndex = 4;

// The rows made after the start carry their captions only.
void AddCenter(CommandBase& command, int index, const char* description = "")
{
    const auto center = DrawCommandTool::MakeItem<PointParameterItem>(CenterId, "中心点", description);
    DrawCommandTool::InsertParameter(command, index, {&center});
}

void AddRadius(CommandBase& command, int index, const char* pointDescription = "", const char* radiusDescription = "")
{
    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(RadiusPointId, "半径を決める点", pointDescription);
    auto radius = DrawCommandTool::MakeItem<LengthParameterItem>(RadiusId, "半径", radiusDescription);
    radius.SetRetention(1);
    DrawCommandTool::InsertParameter(command, index, {&point, &radius});
}

void AddRotation(CommandBase& command, int index, const char* pointDescription = "", const char* angleDescription = "")
{
    auto point = DrawCommandTool::MakeItem<PointParameterItem>(RotationPointId, "回転角を決める点", pointDescription);
    // Ties the point to the centre by item id, which holds when rows move.
    point.SetBasePointItemId(CenterId);
    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(RotationId, "回転角", angleDescription);
    angle.SetRetention(1);
    DrawCommandTool::InsertParameter(command, index, {&point, &angle});
}

void RemoveById(CommandBase& command, int id)
{
    // An absent id is skipped, so ReshapeForMethod can ask for removals without knowing the
    // previous method.
    if (const int index = command.FindParameterIndex(id); index >= 0)
        DrawCommandTool::RemoveParameter(command, index);
}

// The angle in degrees from the X axis of the direction from the centre to the point, in
// (-180, 180]; 0 for a point on the centre.
double DirectionAngle(const gp_Pnt2d& center, const gp_Pnt2d& point)
{
    if (center.Distance(point) <= POINT_TOLERANCE)
        return 0;
    const double angle = std::atan2(point.Y() - center.Y(), point.X() - center.X()) * 180.0 / M_PI;
    // atan2 can return -pi for a point straight to the left when the y difference is negative
    // zero; -180 then becomes 180. A point straight below the centre gives -90 and is left as it
    // is.
    return angle <= -180.0 ? angle + 360.0 : angle;
}

} // namespace

void Polygon2dCommand::SetUpParameters()
{
    auto count = DrawCommandTool::MakeItem<IntegerParameterItem>(CountId, "辺の数", "正多角形の辺の数を入力します。");
    count.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&count});

    auto method = DrawCommandTool::MakeItem<ListParameterItem>(MethodId, "指定方法",
        "正多角形の作成方法を指定します。\n(円に内接/円に外接/辺長を指定/頂点を指定)");
    // The options stand in the order of the Method values, so the third one, the side length, is
    // MethodSide = 2.
    method.SetOptionsText(CStringFromUtf8("円に内接|円に外接|辺長を指定|頂点を指定"));
    method.SetSelection(MethodInscribed);
    method.SetDefaultSelection(MethodInscribed);
    method.SetRetention(2);
    method.SetClearable(0);
    DrawCommandTool::AddParameter(*this, {&method});

    AddCenter(*this, GetParameterCount(), "正多角形の中心座標を入力します。");
    AddRadius(*this, GetParameterCount(), "正多角形の半径を決める点を入力します。", "正多角形の半径を入力します。");
    AddRotation(*this, GetParameterCount(), "正多角形の回転角を決める点を入力します。", "正多角形の回転角を入力します。");
}

int Polygon2dCommand::OnSelectParameterItem(int index, int)
{
    // Any existing row may switch its item. The alternatives share a row, so nothing has to be
    // rebuilt here.
    return index >= 0 && index < GetParameterCount() ? 1 : 0;
}

// Turns the rows into those of the given method and returns 0 for an unknown one. Rows that the
// new method also uses are kept, so going from inscribed to circumscribed changes nothing.
// Removals come before insertions, and insertions run from low to high index, so that each row
// lands on its fixed place.
int Polygon2dCommand::ReshapeForMethod(int index, int method)
{
    switch (method) {
    case MethodInscribed:
    case MethodCircumscribed:
    case MethodSide:
        RemoveById(*this, Vertex2Id);
        RemoveById(*this, Vertex1Id);
        if (method == MethodSide) {
            // The radius row is looked for under either of its two ids. With the method row at 1,
            // removing it leaves count, method, centre and rotation; the side length inserted at 1
            // + 2 = 3 then pushes the rotation back to 4.
            const int radius = FindParameterIndex(RadiusPointId);
            RemoveById(*this, radius >= 0 ? RadiusPointId : RadiusId);
        } else {
            RemoveById(*this, SideId);
        }
        if (FindParameterIndex(CenterId) < 0)
            AddCenter(*this, index + 1);
        if (method != MethodSide && FindParameterIndex(RadiusPointId) < 0 && FindParameterIndex(RadiusId) < 0)
            AddRadius(*this, index + 2);
        if (method == MethodSide && FindParameterIndex(SideId) < 0) {
            auto side = DrawCommandTool::MakeItem<LengthParameterItem>(SideId, "1 辺の長さ", "");
            side.SetRetention(1);
            DrawCommandTool::InsertParameter(*this, index + 2, {&side});
        }
        if (FindParameterIndex(RotationPointId) < 0 && FindParameterIndex(RotationId) < 0)
            AddRotation(*this, index + 3);
        return 1;
    case MethodVertices:
        if (FindParameterIndex(Vertex1Id) < 0) {
            // Going downwards keeps the positions still to be removed valid, since a removal
            // shifts just the rows behind it.
            for (const int position : {4, 3, 2}) {
                if (position < GetParameterCount())
                    DrawCommandTool::RemoveParameter(*this, position);
            }
            auto vertex1 = DrawCommandTool::MakeItem<PointParameterItem>(Vertex1Id, "頂点 1", "");
            vertex1.SetBasePointItemId(Vertex2Id);
            auto vertex2 = DrawCommandTool::MakeItem<PointParameterItem>(Vertex2Id, "頂点 2", "");
            vertex2.SetBasePointItemId(Vertex1Id);
            DrawCommandTool::InsertParameter(*this, index + 1, {&vertex1});
            DrawCommandTool::InsertParameter(*this, index + 2, {&vertex2});
        }
        return 1;
    default:
        return 0;
    }
}

// A missing input gives Continue and an unusable value Unchanged; 1 means that the creator was
// called, though polygon can still be null.
int Polygon2dCommand::BuildPolygon(bool preview, const gp_Pnt2d& cursor, std::unique_ptr<Feature2dBase>& polygon)
{
    polygon.reset();
    if (GetDocument() == nullptr)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    int count = 0;
    int state = inputs.Integer(CountId, count);
    if (state != 1)
        return state;
    if (count < kMinSides || count > kMaxSides)
        return CommandStepUnchanged;
    int method = MethodInscribed;
    if (inputs.Choice(MethodId, method) != 1)
        return CommandStepUnchanged;

    if (method == MethodVertices) {
        gp_Pnt2d vertex1, vertex2;
        if (inputs.Point(Vertex1Id, vertex1) != 1 || inputs.Point(Vertex2Id, vertex2) != 1)
            return CommandStepContinue;
        // Coinciding vertices give neither a side length nor a direction.
        if (vertex1.Distance(vertex2) <= POINT_TOLERANCE)
            return CommandStepUnchanged;
        polygon.reset(FeatureCreator::CreateVertexPolygonPolylineFeature(count, vertex1, vertex2));
        return 1;
    }
    if (method != MethodInscribed && method != MethodCircumscribed && method != MethodSide)
        return CommandStepUnchanged;

    gp_Pnt2d center;
    // The count check makes sure that rows 3 and 4 exist before their ids are asked for below.
    if (inputs.Point(CenterId, center) != 1 || GetParameterCount() <= kRotationIndex)
        return CommandStepContinue;
    // The radius or the side length, by the size row's current item.
    double size = 0;
    const int sizeId = GetParameterItemId(kSizeIndex);
    switch (sizeId) {
    case RadiusPointId: {
        gp_Pnt2d point;
        if (inputs.Point(RadiusPointId, point) != 1)
            return CommandStepContinue;
        // Centre (0, 0) and point (3, 4) give a radius of 5.
        size = center.Distance(point);
        if (size <= POINT_TOLERANCE)
            return CommandStepUnchanged;
        break;
    }
    case RadiusId:
    case SideId:
        if (inputs.Number(sizeId, size) != 1)
            return CommandStepContinue;
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(size > 0))
            return CommandStepUnchanged;
        break;
    default:
        return CommandStepUnchanged;
    }
    double rotation = 0;
    switch (GetParameterItemId(kRotationIndex)) {
    case RotationPointId: {
        gp_Pnt2d point;
        if (inputs.Point(RotationPointId, point) != 1)
            return CommandStepContinue;
        // A point on the centre is accepted here, unlike for the radius, and gives rotation 0.
        rotation = DirectionAngle(center, point);
        break;
    }
    case RotationId:
        state = inputs.Number(RotationId, rotation);
        // Until an angle is typed the preview turns towards the cursor.
        if (preview && state == CommandStepContinue)
            rotation = DirectionAngle(center, cursor);
        else if (state != 1)
            return CommandStepContinue;
        break;
    default:
        return CommandStepUnchanged;
    }
    switch (method) {
    case MethodInscribed:
        polygon.reset(FeatureCreator::CreateInscribedPolygonPolylineFeature(count, center, size, rotation));
        break;
    case MethodCircumscribed:
        polygon.reset(FeatureCreator::CreateCircumscribedPolygonPolylineFeature(count, center, size, rotation));
        break;
    // MethodSide is the one value left for the default, as the check after the vertex case turns
    // others away.
    default:
        polygon.reset(FeatureCreator::CreateOneSidePolygonPolylineFeature(count, center, size, rotation));
        break;
    }
    return 1;
}

void Polygon2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    std::unique_ptr<Feature2dBase> polygon;
    if (BuildPolygon(true, localPoint, polygon) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(polygon));
}

int Polygon2dCommand::Execute(int index)
{
    // Reshaping comes before the build, which relies on rows that fit the chosen method. The build
    // then runs in the same call and answers Continue while new rows are empty.
    if (index >= 0 && index < GetParameterCount() && GetParameterItemId(index) == MethodId) {
        int method = MethodInscribed;
        if (DrawCommandInputs(*this, false).Choice(MethodId, method) != 1 || !ReshapeForMethod(index, method))
            return CommandStepUnchanged;
    }
    std::unique_ptr<Feature2dBase> polygon;
    // The cursor is read in the preview only, so the default point has no effect here.
    const int state = BuildPolygon(false, gp_Pnt2d(), polygon);
    if (state != 1)
        return state;
    if (!polygon)
        return CommandStepReset;
    const int added = DrawCommandTool::AddFeature(*this, std::move(polygon));
    // Any answer from AddFeature other than Repeat becomes a reset.
    return added == CommandStepRepeat ? added : CommandStepReset;
}
