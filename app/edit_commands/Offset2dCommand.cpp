/*
 * Adds an offset of a picked curve, either at a distance on the side of a direction point or
 * through a given point. The second parameter holds both alternatives, and its current one decides
 * which inputs are read and whether a direction row exists. Switching the alternative therefore
 * adds or removes that row, and preview and execution both ask for the mode before they touch a
 * point. Both work on a copy of the picked feature and share one helper to build the offset; only
 * execution adds the result to the document.
 */
#include "Offset2dCommand.h"

#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "MeasureCommandTool.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"

IMPLEMENT_DYNCREATE(Offset2dCommand, CommandBase)

namespace {

enum : int {
    // Item ids and parameter indexes differ here: the through point has id 2 but sits inside
    // parameter 1, and the direction point has id 3 at index 2.
    FeatureId = 0,
    DistanceId = 1,
    ThroughId = 2,
    DirectionId = 3,
};

// The parameters by index.
enum : int {
    FeatureIndex = 0,
    OffsetIndex = 1,
    DirectionIndex = 2,
};

// The alternatives of the second parameter.
enum : int {
    // These values are positions in the item list given to AddParameter in SetUpParameters, so the
    // two orders must agree.
    ByDistance = 0,
    ByThroughPoint = 1,
};

// Retention 1: the distance stays after a done step.
constexpr int kKept = 1;

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bézier and B-spline curves,
// infinite lines and rays.
constexpr DWORD kFeatureFilter = 0xDFE;

// Builds the type mask for starting from an existing selection. It names nine types; Bézier
// curves, which kFeatureFilter allows for picking, are not among them.
DWORD SelectionMask()
{
    DWORD mask = 0;
    for (const FeatureType type : {FeatureTypeLine, FeatureTypePolyline, FeatureTypeCircle, FeatureTypeArc,
             FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeBSplineCurve, FeatureTypeInfiniteLine,
             FeatureTypeSemiInfiniteLine})
        mask |= SelectionFeatureFilter::GetFeatureTypeBit(type);
    return mask;
}

// The offset of the copy: at the distance towards the side point, or through the point.
std::unique_ptr<Feature2dBase> MakeOffset(const Feature2dBase& copy, bool byDistance, double distance,
    const gp_Pnt2d& point)
{
    // The point has two roles: with a distance it only tells the side, without one it fixes how
    // far the offset lies. The distance is ignored in the second case.
    return std::unique_ptr<Feature2dBase>(byDistance ? FeatureCreator::CreateOffsetFeature(&copy, distance, point)
                                                     : FeatureCreator::CreateOffsetFeature(&copy, point));
}

} // namespace

int Offset2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    // Exactly one fitting group is required; none or several give 0.
    return MeasureCommandTool::CountPointPickedGroups(document, SelectionMask()) == 1 ? 1 : 0;
}

void Offset2dCommand::SetUpParameters()
{
    auto feature = DrawCommandTool::MakeFeatureItem(FeatureId, "図形", "オフセットする図形を選択します。", kFeatureFilter);
    feature.SetTakesSelection(1);
    DrawCommandTool::AddParameter(*this, {&feature});

    auto distance = DrawCommandTool::MakeItem<LengthParameterItem>(DistanceId, "オフセット", "オフセット量を入力します。");
    distance.SetRetention(kKept);
    const auto through = DrawCommandTool::MakeItem<PointParameterItem>(ThroughId, "通過点",
        "オフセットの通過点座標を入力します。");
    // Both items go into one parameter as alternatives, distance first to match ByDistance.
    DrawCommandTool::AddParameter(*this, {&distance, &through});
    // The direction row must come after the offset parameter so that it gets index 2.
    AddDirectionParameter();
}

void Offset2dCommand::AddDirectionParameter()
{
    const auto direction = DrawCommandTool::MakeItem<PointParameterItem>(DirectionId, "方向点",
        "オフセットする方向をクリックします。");
    DrawCommandTool::AddParameter(*this, {&direction});
}

bool Offset2dCommand::IsDistanceMode() const
{
    // The count is checked first because the mode can be asked for before the second parameter
    // exists; the answer is then false.
    return GetParameterCount() > OffsetIndex && GetParameter(OffsetIndex)->GetCurrentItemIndex() == ByDistance;
}

int Offset2dCommand::OnSelectParameterItem(int index, int alternative)
{
    // The held alternative is still the old one at this point. Choosing it again returns 0, which
    // also keeps a second direction row from being added.
    if (index != OffsetIndex || index >= GetParameterCount() ||
        alternative == GetParameter(OffsetIndex)->GetCurrentItemIndex())
        return 0;
    // Going from distance to through point removes the row at index 2, and going back adds a new,
    // empty one.
    if (alternative == ByDistance)
        AddDirectionParameter();
    else if (FindParameterIndex(DirectionId) >= 0)
        DrawCommandTool::RemoveParameter(*this, FindParameterIndex(DirectionId));
    return 1;
}

void Offset2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    // No live pick: the preview shows the offset of the feature already chosen.
    const ParameterItemBase* feature = GetParameterItemById(FeatureId);
    if (feature == nullptr || feature->IsEmpty() || GetParameterCount() <= OffsetIndex)
        return;
    const bool byDistance = IsDistanceMode();
    const DrawCommandInputs inputs(*this, true);
    double distance = 0.0;
    // The distance is read only in distance mode; in the other mode it stays 0 and is not used.
    if (byDistance && inputs.Number(DistanceId, distance) != 1)
        return;
    gp_Pnt2d point;
    std::unique_ptr<Feature2dBase> copy;
    gp_Pnt2d pick;
    // The mode picks the point's id, because the direction item is absent in through-point mode.
    if (inputs.Point(byDistance ? DirectionId : ThroughId, point) != 1 || inputs.Feature(FeatureId, copy, pick) != 1)
        return;
    DrawCommandTool::DrawPreviewFeature(*this, MakeOffset(*copy, byDistance, distance, point));
}

int Offset2dCommand::Execute(int)
{
    if (GetParameterCount() <= OffsetIndex)
        return CommandStepContinue;
    const bool byDistance = IsDistanceMode();
    const ParameterItemBase* feature = GetParameterItemById(FeatureId);
    const ParameterItemBase* offset = GetParameterItem(OffsetIndex);
    const ParameterItemBase* direction = GetParameterItemById(DirectionId);
    // In through-point mode the direction row has been removed and its lookup gives null, so it is
    // required only together with a distance.
    if (feature == nullptr || feature->IsEmpty() || offset == nullptr || offset->IsEmpty() ||
        (byDistance && (direction == nullptr || direction->IsEmpty())))
        return CommandStepContinue;

    const DrawCommandInputs inputs(*this, false);
    std::unique_ptr<Feature2dBase> copy;
    gp_Pnt2d pick, point;
    double distance = 0.0;
    // The copy of a feature of another drawing is its image in the active one.
    const int state = DrawCommandInputs::Collect({inputs.Feature(FeatureId, copy, pick),
        byDistance ? inputs.Number(DistanceId, distance) : 1, inputs.Point(byDistance ? DirectionId : ThroughId, point)});
    if (state != 1)
        return state;
    // The offset is made from the copy, so the picked feature in the document is not altered.
    std::unique_ptr<Feature2dBase> result = MakeOffset(*copy, byDistance, distance, point);
    copy.reset();
    // A zero distance or a curve without such an offset ends the command.
    if (!result)
        return CommandStepFinished;
    // Any outcome other than a repeat is turned into a finish, so a failed add ends the command
    // instead of asking again.
    return DrawCommandTool::AddFeature(*this, std::move(result)) == CommandStepRepeat ? CommandStepRepeat
                                                                                      : CommandStepFinished;
}
