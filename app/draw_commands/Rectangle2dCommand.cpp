/*
 * Builds a rectangular polyline from one of two row layouts and previews or adds it. The item
 * current in the first row decides the layout: a corner is followed by one row for the second
 * corner, a width by height, angle, anchor and place. OnSelectParameterItem swaps the following
 * rows when that item changes, and BuildRectangle looks at the same item to know which rows to
 * read. Preview and commit share BuildRectangle and differ in how inputs are read and what becomes
 * of the result.
 */
#include "Rectangle2dCommand.h"

#include "CommandParameter.h"
#include "Cp932.h"
#include "DoubleParameterItem.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureTypes.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "Polyline2dFeature.h"
#include "Tolerance.h"

IMPLEMENT_DYNCREATE(Rectangle2dCommand, CommandBase)

namespace {

enum : int {
    Corner1Id = 0,
    Corner2Id = 1,
    WidthId = 2,
    HeightId = 3,
    AngleId = 4,
    AnchorId = 5,
    PlaceId = 6
};
// Positions of the two items in the first row, in the order SetUpParameters passes them;
// reordering them there would swap the layouts.
constexpr int kCornerForm = 0;
constexpr int kWidthForm = 1;
// Row of the anchor in the width layout: width 0, height 1, angle 2, anchor 3, place 4. It must
// move with the order in AddWidthFormRows.
constexpr int kAnchorIndex = 3;

PointParameterItem SecondCornerItem()
{
    return DrawCommandTool::MakeItem<PointParameterItem>(Corner2Id, "対角点 2", "2 つ目の対角点の座標を入力します。");
}

// The rows after the width, in order.
void AddWidthFormRows(CommandBase& command)
{
    auto height = DrawCommandTool::MakeItem<LengthParameterItem>(HeightId, "高さ", "四角形の高さを入力します。");
    height.SetRetention(1);
    DrawCommandTool::AddParameter(command, {&height});

    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "四角形の傾きを入力します。");
    angle.SetValue(0);
    angle.SetDefaultValue(0);
    angle.SetRetention(1);
    DrawCommandTool::AddParameter(command, {&angle});

    auto anchor = DrawCommandTool::MakeItem<ListParameterItem>(AnchorId, "配置基準点", "配置基準点を指定します。");
    // BuildRectangle casts the choice straight to LocateAlignment, so the nine labels have to stay
    // in the order of that enumeration.
    anchor.SetOptionsText(CStringFromUtf8("左下|中下|右下|左中|中中|右中|左上|中上|右上"));
    anchor.SetSelection(LocateMiddleCenter);
    anchor.SetDefaultSelection(LocateMiddleCenter);
    anchor.SetRetention(2);
    anchor.SetClearable(0);
    DrawCommandTool::AddParameter(command, {&anchor});

    const auto place = DrawCommandTool::MakeItem<PointParameterItem>(PlaceId, "配置点", "配置点の座標を入力します。");
    DrawCommandTool::AddParameter(command, {&place});
}

} // namespace

void Rectangle2dCommand::SetUpParameters()
{
    const auto corner1 = DrawCommandTool::MakeItem<PointParameterItem>(Corner1Id, "対角点 1", "1 つ目の対角点の座標を入力します。");
    auto width = DrawCommandTool::MakeItem<LengthParameterItem>(WidthId, "幅", "四角形の幅を入力します。");
    width.SetRetention(1);
    DrawCommandTool::AddParameter(*this, {&corner1, &width});

    const PointParameterItem corner2 = SecondCornerItem();
    DrawCommandTool::AddParameter(*this, {&corner2});
}

int Rectangle2dCommand::OnSelectParameterItem(int index, int alternative)
{
    // Choosing an anchor changes no rows, so it is let through before the first row's checks. The
    // corner layout has two rows and does not reach this index.
    if (index == kAnchorIndex)
        return 1;
    if (index != 0 || GetParameterCount() == 0)
        return 0;
    const CommandParameter* first = GetParameter(0);
    // Selecting the current item again is refused, since the code below assumes the rows of the
    // other layout: it would remove the height as if it were the second corner.
    if (alternative == first->GetCurrentItemIndex() || alternative < 0 || alternative >= first->GetItemCount())
        return 0;
    if (alternative == kWidthForm) {
        DrawCommandTool::RemoveParameter(*this, 1);
        AddWidthFormRows(*this);
    } else if (alternative == kCornerForm) {
        // Runs from the last row down, as removing a row moves the later ones up. Rows 4 to 1 go
        // and the first row stays.
        for (int i = 4; i >= 1; --i)
            DrawCommandTool::RemoveParameter(*this, i);
        const PointParameterItem corner2 = SecondCornerItem();
        DrawCommandTool::AddParameter(*this, {&corner2});
    }
    return 1;
}

int Rectangle2dCommand::BuildRectangle(bool preview, std::unique_ptr<Feature2dBase>& rectangle)
{
    rectangle.reset();
    if (GetDocument() == nullptr || GetParameterCount() == 0)
        return CommandStepUnchanged;
    const DrawCommandInputs inputs(*this, preview);
    switch (GetParameterItemId(0)) {
    case WidthId: {
        double width = 0, height = 0, angle = 0;
        // Width and height are checked as soon as they are read, so a width of -5 is refused
        // before the height is asked for. The negated test also refuses a value that is not a
        // number.
        if (inputs.Number(WidthId, width) != 1)
            return CommandStepContinue;
        if (!(width > 0))
            return CommandStepUnchanged;
        if (inputs.Number(HeightId, height) != 1)
            return CommandStepContinue;
        if (!(height > 0))
            return CommandStepUnchanged;
        int anchor = LocateMiddleCenter;
        gp_Pnt2d place;
        if (inputs.Number(AngleId, angle) != 1 || inputs.Choice(AnchorId, anchor) != 1 || inputs.Point(PlaceId, place) != 1)
            return CommandStepContinue;
        // The creator may return null and the result is still 1; Execute checks for that and
        // resets.
        rectangle.reset(FeatureCreator::CreateRectanglePolylineFeature(width, height, angle,
            static_cast<LocateAlignment>(anchor), place));
        return 1;
    }
    case Corner1Id: {
        gp_Pnt2d corner1, corner2;
        int state = 1;
        if ((state = inputs.Point(Corner1Id, corner1)) != 1 || (state = inputs.Point(Corner2Id, corner2)) != 1)
            return state;
        // Corners within the point tolerance of each other span no rectangle; the step is refused
        // as unchanged.
        if (corner1.Distance(corner2) <= POINT_TOLERANCE)
            return CommandStepUnchanged;
        rectangle.reset(FeatureCreator::CreatePolylineFeature(corner1, corner2));
        return 1;
    }
    default:
        return CommandStepReset;
    }
}

void Rectangle2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> rectangle;
    if (BuildRectangle(true, rectangle) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(rectangle));
}

int Rectangle2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> rectangle;
    const int state = BuildRectangle(false, rectangle);
    if (state != 1)
        return state;
    if (!rectangle)
        return CommandStepReset;
    // A drawing that refuses the rectangle resets the inputs.
    const int added = DrawCommandTool::AddFeature(*this, std::move(rectangle));
    return added == CommandStepRepeat ? added : CommandStepReset;
}
