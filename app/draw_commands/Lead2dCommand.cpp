/*
 * Draws a leader with an optional text, whose place comes from the lead setting or from a point of
 * its own. Execute reads the rows by id and adds or removes the text-point row when the placement
 * choice changes. DrawPreview reads the same rows more leniently and uses the cursor for the text
 * point. Both end in Construct, which makes the lead, scales it by the drawing's size factor and
 * passes it to AnnotationCommandTool::Place.
 */
#include "Lead2dCommand.h"

#include "AnnotationCommandTool.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "FeatureCreator.h"
#include "Lead2dFeature.h"
#include "ListParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "TextParameterItem.h"
#include "TransformFeature.h"

#include <memory>

IMPLEMENT_DYNCREATE(Lead2dCommand, CommandBase)

namespace {

// The rows stand in the order text, position, points, which differs from these numbers, so code
// must look them up by id. TextPointId has no row at first.
enum : int {
    TextId = 0,
    PointsId = 1,
    PositionId = 2,
    TextPointId = 3
};
// These values are the indexes of the options in the position list, so the order of the option
// text in SetUpParameters must match them.
enum : int {
    PositionBySetting = 0,
    PositionFree = 1
};

} // namespace

void Lead2dCommand::SetUpParameters()
{
    auto text = DrawCommandTool::MakeItem<TextParameterItem>(TextId, "文字列",
        "引き出し線の文字列を入力します。入力しない場合は Enter キーを押します。");
    text.SetOptional(1);
    DrawCommandTool::AddParameter(*this, {&text});

    auto position = DrawCommandTool::MakeItem<ListParameterItem>(PositionId, "文字の位置",
        "文字の位置を指定します。(引き出し線設定に従う/自由に配置)");
    position.SetOptionsText(CStringFromUtf8("引き出し線設定に従う|自由に配置"));
    position.SetSelection(PositionBySetting);
    position.SetDefaultSelection(PositionBySetting);
    position.SetRetention(2);
    position.SetClearable(0);
    DrawCommandTool::AddParameter(*this, {&position});

    auto points = DrawCommandTool::MakeItem<PointArrayParameterItem>(PointsId, "点列",
        "引き出し線の点列座標を入力します。\n前の点からの相対点を指定するには、@100, 50 のように入力します。");
    // The list names itself as base, so a relative entry counts from the previous point: after
    // (10, 10), @100, 50 gives (110, 60).
    points.SetBasePointItemId(PointsId);
    DrawCommandTool::AddParameter(*this, {&points});
}

// Returns 0 if a step fails and otherwise what Place reports. Execute turns this into Repeat or
// Reset.
int Lead2dCommand::Construct(const CString& text, const TColgp_SequenceOfPnt2d& points, int choice,
    const gp_Pnt2d& textPoint, bool preview)
{
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr)
        return 0;
    std::unique_ptr<Lead2dFeature> lead(FeatureCreator::CreateLeadFeature(nullptr, text, points,
        choice == PositionFree ? 1 : 0, textPoint, document->GetLeadSetting()));
    // The factor stays untouched at 1 unless GetSizeFactor changes it, and failing to get one
    // stops the construction.
    double factor = 1;
    if (!lead || !AnnotationCommandTool::GetSizeFactor(*this, factor))
        return 0;
    // A factor of 1 needs no scaling. Otherwise the lead's sizes are transformed and the lead is
    // updated afterwards, so that it reflects the new sizes.
    if (factor != 1) {
        const TransformFeature sizes(gp_Pnt2d(0, 0), 1, 1, factor, 0, gp_Pnt2d(0, 0));
        if (!sizes.TransformLeadFeature(lead.get()) || !FeatureCreator::UpdateLeadFeature(lead.get(), nullptr))
            return 0;
    }
    return AnnotationCommandTool::Place(*this, std::move(lead), preview);
}

void Lead2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d& localPoint, UINT)
{
    const DrawCommandInputs inputs(*this, true);
    CString text;
    if (inputs.Text(TextId, text) != 1)
        text.Empty();
    int choice = PositionBySetting;
    if (inputs.Choice(PositionId, choice) != 1)
        return;
    // The cursor position stands in for the text point. Under free placement the point's own input
    // has to be available as well.
    gp_Pnt2d textPoint = localPoint;
    if (choice == PositionFree && inputs.Point(TextPointId, textPoint) != 1)
        return;
    const ParameterItemBase* list = GetParameterItemById(PointsId);
    TColgp_SequenceOfPnt2d points;
    // Nothing is drawn until the list holds a point that was really entered, even if the preview
    // could supply one from the cursor.
    if (list == nullptr || list->IsEmpty() || inputs.PointList(PointsId, points) != 1 || points.IsEmpty())
        return;
    Construct(text, points, choice, textPoint, true);
}

// The index names the row this step is about. Rows are changed first and the points read
// afterwards, so the text-point row appears even while points are still missing.
int Lead2dCommand::Execute(int index)
{
    const DrawCommandInputs inputs(*this, false);
    // The text may be left out.
    CString text;
    if (inputs.Text(TextId, text) != 1)
        text.Empty();
    int choice = PositionBySetting;
    if (inputs.Choice(PositionId, choice) != 1)
        return CommandStepContinue;
    // The row layout is touched only when the step concerns the position row. The range check
    // comes first because index is used to look up the row.
    if (index >= 0 && index < GetParameterCount() && GetParameterItemId(index) == PositionId) {
        // A negative index means that the row is absent. Checking it keeps a repeated choice from
        // adding a second text point or removing a row that is not there.
        const int at = FindParameterIndex(TextPointId);
        if (choice == PositionFree && at < 0) {
            const auto textPoint = DrawCommandTool::MakeItem<PointParameterItem>(TextPointId, "文字の配置点", "");
            DrawCommandTool::AddParameter(*this, {&textPoint});
        } else if (choice == PositionBySetting && at >= 0) {
            DrawCommandTool::RemoveParameter(*this, at);
        }
    }
    TColgp_SequenceOfPnt2d points;
    if (inputs.PointList(PointsId, points) != 1)
        return CommandStepContinue;
    // A leader needs at least two points. This also guarantees that Last below has an element to
    // return.
    if (points.Length() < 2)
        return CommandStepUnchanged;
    // Default for placement by setting; free placement overwrites it with the entered point.
    gp_Pnt2d textPoint = points.Last();
    if (choice == PositionFree) {
        const int state = inputs.Point(TextPointId, textPoint);
        if (state != 1)
            return state;
    }
    return Construct(text, points, choice, textPoint, false) ? CommandStepRepeat : CommandStepReset;
}
