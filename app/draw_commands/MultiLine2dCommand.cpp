/*
 * Draws sets of lines at given spacings to the left and right of a path, which is either a clicked
 * point list or a picked feature. Execute passes through Step, which first brings the parameter
 * rows in line with the counts and the spacing method and only then lets BuildLines create the
 * features. DrawPreview calls BuildLines directly, so moving the cursor never changes the rows.
 * The path must stay the last row, because the reshaping methods place rows relative to it when
 * they find no better position.
 */
#include "MultiLine2dCommand.h"

#include "CommandParameter.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "IntegerParameterItem.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

#include <gp_Vec2d.hxx>

#include <cmath>
#include <utility>

IMPLEMENT_DYNCREATE(MultiLine2dCommand, CommandBase)

namespace {

enum : int {
    DrawPathId = 0,
    LeftCountId = 1,
    RightCountId = 2,
    MethodId = 3,
    SpacingId = 4,
    LeftSpacingId = 5,
    RightSpacingId = 6,
    PointsId = 7,
    FeatureId = 8
};
// Positions in the "|"-separated option texts, counted from 0, so the order of those texts must
// not change without these values.
enum : int {
    DrawPathYes = 0,
    MethodSame = 0,
    MethodLeftRight = 1
};
// The limit holds for each side separately.
constexpr int kMaxLines = 256;

// Lines, polylines, circles, arcs, B-spline curves, infinite lines and rays.
constexpr DWORD kPathFilter = 0xD1E;

// The initial selection and the default are separate: the base-line row starts on entry 1, "いいえ",
// while its default is entry 0, "はい".
ListParameterItem ChoiceItem(int id, const char* name, const char* options, int selection, int fallback)
{
    auto item = DrawCommandTool::MakeItem<ListParameterItem>(id, name, "");
    item.SetOptionsText(CStringFromUtf8(options));
    item.SetSelection(selection);
    item.SetDefaultSelection(fallback);
    item.SetRetention(2);
    return item;
}

// Set-up passes 1 for clearable, while the row restored by ReshapeForCounts gets 0.
ListParameterItem MethodItem(int clearable)
{
    ListParameterItem method = ChoiceItem(MethodId, "間隔の指定方法", "左右同じ間隔を指定|左右の間隔を指定", MethodSame, MethodSame);
    method.SetClearable(clearable);
    return method;
}

LengthParameterItem SpacingItem(int id, const char* name)
{
    auto spacing = DrawCommandTool::MakeItem<LengthParameterItem>(id, name, "");
    spacing.SetRetention(1);
    return spacing;
}

IntegerParameterItem CountItem(int id, const char* name)
{
    auto count = DrawCommandTool::MakeItem<IntegerParameterItem>(id, name, "");
    count.SetDefaultValue(1);
    count.SetValue(1);
    count.SetRetention(1);
    return count;
}

// Both counts, an empty one counting as 1: 1, or 3 when out of range or both are 0.
int ReadCounts(const DrawCommandInputs& inputs, int& left, int& right)
{
    for (auto [id, count] : {std::pair{LeftCountId, &left}, std::pair{RightCountId, &right}}) {
        // An empty left count with 0 on the right therefore gives 1 and 0, a valid one-sided set,
        // and 257 on either side is refused.
        const int state = inputs.Integer(id, *count);
        if (state == CommandStepContinue)
            *count = 1;
        else if (state != 1)
            return state;
        if (*count < 0 || *count > kMaxLines)
            return CommandStepUnchanged;
    }
    return left == 0 && right == 0 ? CommandStepUnchanged : 1;
}

// The left and right spacings by the method (one spacing for both without one); 3 for one
// below the tolerance.
int ReadSpacings(const DrawCommandInputs& inputs, double& left, double& right)
{
    int method = MethodSame;
    // The result is not tested, because the row is absent when one side has no lines; the start
    // value then leads to the single spacing.
    inputs.Choice(MethodId, method);
    int state = 1;
    if (method == MethodLeftRight) {
        if ((state = inputs.Number(LeftSpacingId, left)) != 1 || (state = inputs.Number(RightSpacingId, right)) != 1)
            return state;
    } else {
        if ((state = inputs.Number(SpacingId, left)) != 1)
            return state;
        // Filling both values lets the tolerance test below pass judgement on a single spacing
        // without a special case.
        right = left;
    }
    return left < POINT_TOLERANCE || right < POINT_TOLERANCE ? CommandStepUnchanged : 1;
}

// The last point, or the one before it, on its predecessor, or the last segment running
// straight back along the one before.
bool EndsDegenerate(const TColgp_SequenceOfPnt2d& points)
{
    const int n = points.Length();
    // A turn needs two segments, so shorter lists are not judged here.
    if (n < 3)
        return false;
    const gp_Pnt2d& a = points.Value(n - 2);
    const gp_Pnt2d& b = points.Value(n - 1);
    const gp_Pnt2d& c = points.Value(n);
    // Must come before the angle, which is undefined for a segment without length.
    if (b.Distance(c) <= POINT_TOLERANCE || a.Distance(b) <= POINT_TOLERANCE)
        return true;
    // For (0,0), (10,0), (4,0) the turn is pi and the end doubles back; for (0,0), (10,0), (10,5)
    // it is pi/2 and passes. The absolute value covers a turn of -pi.
    const double turn = gp_Vec2d(a, b).Angle(gp_Vec2d(b, c));
    return std::abs(std::abs(turn) - PI) <= ANGLE_TOLERANCE;
}

} // namespace

void MultiLine2dCommand::SetUpParameters()
{
    const ListParameterItem drawPath = ChoiceItem(DrawPathId, "基準線も描く", "はい|いいえ", 1, DrawPathYes);
    DrawCommandTool::AddParameter(*this, {&drawPath});
    const IntegerParameterItem left = CountItem(LeftCountId, "左側の線の数");
    DrawCommandTool::AddParameter(*this, {&left});
    const IntegerParameterItem right = CountItem(RightCountId, "右側の線の数");
    DrawCommandTool::AddParameter(*this, {&right});
    const ListParameterItem method = MethodItem(1);
    DrawCommandTool::AddParameter(*this, {&method});
    const LengthParameterItem spacing = SpacingItem(SpacingId, "間隔");
    DrawCommandTool::AddParameter(*this, {&spacing});

    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列", "");
    points.SetBasePointItemId(PointsId);
    const FeatureParameterItem feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "", kPathFilter);
    DrawCommandTool::AddParameter(*this, {&points, &feature});
}

int MultiLine2dCommand::OnSelectParameterItem(int index, int alternative)
{
    if (index < 0 || index >= GetParameterCount())
        return 0;
    const CommandParameter* parameter = GetParameter(index);
    if (alternative < 0 || alternative >= parameter->GetItemCount())
        return 0;
    // The clicked points go with the list.
    if (GetParameterItemId(index) == PointsId)
        ClearTrackPoints();
    return 1;
}

int MultiLine2dCommand::ReshapeForCounts(int left, int right)
{
    const int method = FindParameterIndex(MethodId);
    // Exactly one side has lines, so left and right spacings cannot differ: the method row and the
    // two spacings give way to one common spacing. ReadCounts has already refused 0 on both sides.
    if ((left == 0) != (right == 0)) {
        int place = method;
        if (method >= 0)
            DrawCommandTool::RemoveParameter(*this, method);
        for (const int id : {LeftSpacingId, RightSpacingId}) {
            const int index = FindParameterIndex(id);
            if (index < 0)
                continue;
            // Keeps the lowest freed position. With the method in row 3 and the two spacings after
            // it, each removal moves the next one up to row 3, and the common spacing is inserted
            // there, ahead of the path.
            if (place < 0 || index < place)
                place = index;
            DrawCommandTool::RemoveParameter(*this, index);
        }
        // An existing common spacing stays as it is, together with the value entered in it.
        if (FindParameterIndex(SpacingId) < 0) {
            const LengthParameterItem spacing = SpacingItem(SpacingId, "間隔");
            DrawCommandTool::InsertParameter(*this, place >= 0 ? place : GetParameterCount() - 1, {&spacing});
        }
        return 1;
    }
    // Both sides have lines from here on, and the rows already fit if the method is present.
    if (method >= 0)
        return 1;
    int place = FindParameterIndex(SpacingId);
    if (place < 0)
        place = FindParameterIndex(LeftSpacingId);
    const ListParameterItem restored = MethodItem(0);
    // Inserting at the index of the spacing puts the method in front of it.
    DrawCommandTool::InsertParameter(*this, place >= 0 ? place : GetParameterCount() - 1, {&restored});
    // Unlike the one-sided case this ends the step, so the restored method row can be answered
    // before anything is built.
    return CommandStepContinue;
}

void MultiLine2dCommand::ReshapeForMethod(int method)
{
    // Valid only while the method row exists, which Step ensures. The spacing rows all follow it,
    // so removing them does not shift this index.
    const int place = FindParameterIndex(MethodId) + 1;
    if (method == MethodLeftRight) {
        if (const int index = FindParameterIndex(SpacingId); index >= 0)
            DrawCommandTool::RemoveParameter(*this, index);
        // Testing one id is enough, since the two side spacings are inserted and removed together.
        // Choosing the same method again keeps the values already entered.
        if (FindParameterIndex(LeftSpacingId) < 0) {
            const LengthParameterItem left = SpacingItem(LeftSpacingId, "左側の間隔");
            const LengthParameterItem right = SpacingItem(RightSpacingId, "右側の間隔");
            DrawCommandTool::InsertParameter(*this, place, {&left});
            DrawCommandTool::InsertParameter(*this, place + 1, {&right});
        }
        return;
    }
    for (const int id : {LeftSpacingId, RightSpacingId}) {
        if (const int index = FindParameterIndex(id); index >= 0)
            DrawCommandTool::RemoveParameter(*this, index);
    }
    if (FindParameterIndex(SpacingId) < 0) {
        const LengthParameterItem spacing = SpacingItem(SpacingId, "間隔");
        DrawCommandTool::InsertParameter(*this, place, {&spacing});
    }
}

int MultiLine2dCommand::BuildPath(const DrawCommandInputs& inputs, bool preview, std::unique_ptr<Feature2dBase>& path)
{
    path.reset();
    if (FindParameterIndex(FeatureId) >= 0) {
        gp_Pnt2d pick;
        // A picked feature is used as it is; the checks below concern clicked points only.
        return inputs.Feature(FeatureId, path, pick);
    }
    TColgp_SequenceOfPnt2d points;
    const int state = inputs.PointList(PointsId, points);
    // A list being clicked, or the cursor in the preview, must not end on a point or double back.
    const bool open = preview || state == CommandStepContinue;
    if (open && EndsDegenerate(points))
        return CommandStepUnchanged;
    if (state != 1)
        return state;
    // Two points are the least that make a path, so the command keeps asking.
    if (points.Length() < 2)
        return CommandStepContinue;
    path.reset(FeatureCreator::CreatePolylineFeature(points));
    return path ? 1 : CommandStepUnchanged;
}

int MultiLine2dCommand::BuildLines(const DrawCommandInputs& inputs, bool preview, std::unique_ptr<Feature2dList>& lines)
{
    lines.reset();
    int selection = 0;
    int state = inputs.Choice(DrawPathId, selection);
    if (state != 1)
        return state;
    int left = 0, right = 0;
    // The inputs are read in the order of the rows, and the first one that does not give 1 ends
    // the build with its state.
    if ((state = ReadCounts(inputs, left, right)) != 1)
        return state;
    double leftSpacing = 0, rightSpacing = 0;
    if ((state = ReadSpacings(inputs, leftSpacing, rightSpacing)) != 1)
        return state;
    std::unique_ptr<Feature2dBase> path;
    if ((state = BuildPath(inputs, preview, path)) != 1)
        return state;
    // The path is freed on return, while the new list belongs to the caller. The list can be null
    // although 1 is returned, so both callers test it.
    lines.reset(FeatureCreator::CreateMultiLineFeature(path.get(), left, right, leftSpacing, rightSpacing,
        selection == DrawPathYes ? 1 : 0));
    return 1;
}

int MultiLine2dCommand::Step(int index, std::unique_ptr<Feature2dList>& lines)
{
    const DrawCommandInputs inputs(*this, false);
    int selection = 0;
    int state = inputs.Choice(DrawPathId, selection);
    if (state != 1)
        return state;
    int left = 0, right = 0;
    if ((state = ReadCounts(inputs, left, right)) != 1)
        return state;
    // Must run before the spacings are read, since the counts decide which spacing rows exist.
    if (ReshapeForCounts(left, right) != 1)
        return CommandStepContinue;
    // The row is looked up after the reshaping, which may have removed it. The test for a
    // non-negative index keeps a missing row from matching a negative index.
    if (index >= 0 && index == FindParameterIndex(MethodId)) {
        int method = MethodSame;
        if ((state = inputs.Choice(MethodId, method)) != 1)
            return state;
        ReshapeForMethod(method);
        // A change of method only exchanges the spacing rows; building waits for a later step.
        return CommandStepContinue;
    }
    return BuildLines(inputs, false, lines);
}

void MultiLine2dCommand::SyncTrackPoints()
{
    // Rebuilding from an empty set keeps points from being added twice when several steps end with
    // the same list.
    ClearTrackPoints();
    const auto* list = dynamic_cast<const PointArrayParameterItem*>(GetParameterItemById(PointsId));
    TColgp_SequenceOfPnt2d points;
    if (list == nullptr || !list->GetPoints(points))
        return;
    for (const gp_Pnt2d& point : points)
        AddTrackPoint(CommandStepContinue, point);
}

int MultiLine2dCommand::Execute(int index)
{
    Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return CommandStepUnchanged;
    std::unique_ptr<Feature2dList> lines;
    const int state = Step(index, lines);
    // A refused value is taken back, so the points stay as they were; a success clears them.
    if (state == CommandStepContinue)
        SyncTrackPoints();
    if (state != 1)
        return state;
    if (!lines)
        return CommandStepUnchanged;
    int result = CommandStepRepeat;
    // One undo operation spans the loop, so the whole set is undone together. A failed AddFeature
    // leaves the loop by break, not return, so that the operation is still closed.
    document->BeginUndoOperation(nullptr);
    for (int i = 0; i < lines->GetFeatureSize(); ++i) {
        Feature2dBase* line = lines->GetFeature(i);
        DrawCommandTool::ApplyCurrentStyle(*document, *line);
        if (document->AddFeature(line, document->GetActiveDrawingFeature(), 1) < 0) {
            result = CommandStepUnchanged;
            break;
        }
    }
    document->EndUndoOperation();
    return result;
}

void MultiLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return;
    std::unique_ptr<Feature2dList> lines;
    if (BuildLines(DrawCommandInputs(*this, true), true, lines) != 1 || !lines)
        return;
    for (int i = 0; i < lines->GetFeatureSize(); ++i) {
        Feature2dBase* line = lines->GetFeature(i);
        // The same styling as in Execute, so the rubber band looks like the lines that will be
        // added.
        DrawCommandTool::ApplyCurrentStyle(*document, *line);
        DrawRubberbandFeature(line);
    }
}
