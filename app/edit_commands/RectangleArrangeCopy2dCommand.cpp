/*
 * Copies the chosen features onto a grid of columns and rows, turned by an angle. SetUpParameters
 * lists the features, both counts and the angle; Execute then adds or removes the two spacing
 * parameters as the counts need them, reads the values and hands them to CopyGrid. The parameter
 * list is the state between calls, and its items are found by id because their positions shift.
 * CopyGrid makes the copies through one ArrangedCopyStep.
 */
#include "RectangleArrangeCopy2dCommand.h"

#include "ArrangedCopyStep.h"
#include "CommandManager.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "IntegerParameterItem.h"
#include "SelectionFilter.h"

#include <gp_Vec2d.hxx>

#include <cmath>
#include <cstdint>

IMPLEMENT_DYNCREATE(RectangleArrangeCopy2dCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    ColumnsId = 1,
    RowsId = 2,
    AngleId = 3,
    ColumnSpacingId = 4,
    RowSpacingId = 5,
};

constexpr int kMaxCount = 32767;
constexpr double kMinSpacing = 1e-7;
// Retention 1: the value stays after a done step.
constexpr int kKept = 1;

// The count of an integer item: 2 while it is empty.
int CountOf(const ParameterItemBase* item)
{
    // An empty count reads as 2, so the range test in Execute lets it pass and the spacing of that
    // axis is already asked for.
    int count = 2;
    if (item != nullptr && item->GetType() == ParameterItemTypeInteger && !item->IsEmpty())
        static_cast<const IntegerParameterItem*>(item)->GetValue(count);
    return count;
}

bool IsEmptyItem(const ParameterItemBase* item)
{
    return item == nullptr || item->IsEmpty();
}

} // namespace

void RectangleArrangeCopy2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "");
    features.SetTakesSelection(1);
    features.SetFeatureFilter(0xFFFFFFFFu & ~SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeOleObject));
    DrawCommandTool::AddParameter(*this, {&features});
    const auto columns = DrawCommandTool::MakeItem<IntegerParameterItem>(ColumnsId, "X 軸方向の図形の数", "");
    DrawCommandTool::AddParameter(*this, {&columns});
    const auto rows = DrawCommandTool::MakeItem<IntegerParameterItem>(RowsId, "Y 軸方向の図形の数", "");
    DrawCommandTool::AddParameter(*this, {&rows});
    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "");
    // The angle starts filled with 0, so the empty test in Execute passes without any entry by the
    // user.
    angle.SetValue(0.0);
    angle.SetDefaultAngle(0.0);
    angle.SetRetention(kKept);
    DrawCommandTool::AddParameter(*this, {&angle});
}

int RectangleArrangeCopy2dCommand::OnSelectParameterItem(int index, int)
{
    return index >= 0 && index < GetParameterCount() ? 1 : 0;
}

// Does nothing when the parameter is already listed, so its position and value stay. The X spacing
// goes in front of a listed Y spacing, else to the end, which keeps the order X, Y whichever was
// added first.
void RectangleArrangeCopy2dCommand::InsertSpacing(int id)
{
    if (FindParameterIndex(id) >= 0)
        return;
    if (id == ColumnSpacingId) {
        const auto spacing = DrawCommandTool::MakeItem<LengthParameterItem>(ColumnSpacingId, "X 軸方向の間隔", "");
        const int rowSpacing = FindParameterIndex(RowSpacingId);
        DrawCommandTool::InsertParameter(*this, rowSpacing >= 0 ? rowSpacing : GetParameterCount(), {&spacing});
    } else {
        const auto spacing = DrawCommandTool::MakeItem<LengthParameterItem>(RowSpacingId, "Y 軸方向の間隔", "");
        DrawCommandTool::AddParameter(*this, {&spacing});
    }
}

int RectangleArrangeCopy2dCommand::Execute(int)
{
    const int columns = CountOf(GetParameterItemById(ColumnsId));
    const int rows = CountOf(GetParameterItemById(RowsId));
    // One column by one row is only the source itself, so there is nothing to copy.
    if (columns < 1 || columns > kMaxCount || rows < 1 || rows > kMaxCount || (columns == 1 && rows == 1))
        return CommandStepUnchanged;

    // A spacing is asked for while its count is open or above 1.
    const struct {
        int countId, spacingId, count;
    } axes[] = {{ColumnsId, ColumnSpacingId, columns}, {RowsId, RowSpacingId, rows}};
    // A call inserts at most one spacing and then returns to wait for its value. With 3 columns
    // and 1 row, the X spacing is inserted if missing; once it is there, a Y spacing left in the
    // list is removed.
    for (const auto& axis : axes) {
        const bool countOpen = IsEmptyItem(GetParameterItemById(axis.countId));
        const int index = FindParameterIndex(axis.spacingId);
        if (countOpen || axis.count >= 2) {
            if (index < 0) {
                InsertSpacing(axis.spacingId);
                return CommandStepContinue;
            }
            // The 2 from CountOf only stands in for an open count; without this return it would be
            // used as the real number.
            if (countOpen)
                return CommandStepContinue;
        } else if (index >= 0) {
            DrawCommandTool::RemoveParameter(*this, index);
        }
    }

    const DrawCommandInputs inputs(*this, false);
    double angle = 0.0;
    if (IsEmptyItem(GetParameterItemById(AngleId)) || inputs.Number(AngleId, angle) != 1)
        return CommandStepContinue;
    // An axis with a count of 1 has no spacing in the list and keeps 0.0, which CopyGrid
    // multiplies by index 0 only.
    double spacings[2] = {0.0, 0.0};
    for (int k = 0; k < 2; ++k) {
        const int id = axes[k].spacingId;
        if (FindParameterIndex(id) < 0)
            continue;
        if (IsEmptyItem(GetParameterItemById(id)) || inputs.Number(id, spacings[k]) != 1)
            return CommandStepContinue;
        // The sign is left out of the test, so a negative spacing is accepted and lays the copies
        // out in the opposite direction.
        if (std::abs(spacings[k]) < kMinSpacing)
            return CommandStepUnchanged;
    }
    CDWordArray ids;
    const int listed = inputs.FeatureGroup(FeaturesId, ids);
    if (listed != 1)
        return CommandStepContinue;
    if (ids.GetSize() == 0)
        return CommandStepUnchanged;

    if (!CopyGrid(ids, columns, rows, angle, spacings[0], spacings[1]))
        return CommandStepFinished;
    // The next run starts from the full list.
    InsertSpacing(ColumnSpacingId);
    InsertSpacing(RowSpacingId);
    return CommandStepRepeat;
}

bool RectangleArrangeCopy2dCommand::CopyGrid(const CDWordArray& ids, int columns, int rows, double angle, double dx,
    double dy)
{
    // Counted in 64 bits, since the feature count times the rows or columns can pass the range of
    // int.
    const std::int64_t features = ids.GetSize();
    const std::int64_t cells = static_cast<std::int64_t>(columns) * rows;
    const bool progress = features * rows > ArrangedCopyStep::kProgressThreshold ||
        features * columns > ArrangedCopyStep::kProgressThreshold || cells > ArrangedCopyStep::kProgressThreshold;
    ArrangedCopyStep step(*this, progress, cells);
    if (!step.IsOpen())
        return false;
    const gp_Pnt2d origin = FeatureTransformStep::ActiveToWorld(*this, gp_Pnt2d(0, 0));
    bool stored = true;
    for (int r = 0; r < rows && !step.IsCancelled(); ++r) {
        for (int c = 0; c < columns; ++c) {
            if (step.IsCancelled())
                break;
            if (r == 0 && c == 0)
                continue;
            // Both ends are taken to world coordinates, so their difference follows the active
            // frame while the position of its origin drops out. In a frame equal to the world, dx
            // 10, c 2, r 0 and an angle of 90 turn the vector (20, 0) into (0, 20).
            const gp_Pnt2d cell = FeatureTransformStep::ActiveToWorld(*this, gp_Pnt2d(c * dx, r * dy));
            const gp_Pnt2d offset = origin.Translated(gp_Vec2d(origin, cell).Rotated(angle * M_PI / 180.0));
            // A refused copy does not end the loop: the remaining cells are still tried, and the
            // result is false at the end.
            if (!step.AddCopies(ids, origin, 0.0, offset))
                stored = false;
            step.Advance();
        }
    }
    step.Finish();
    return stored;
}
