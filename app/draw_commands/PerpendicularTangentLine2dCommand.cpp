/*
 * Runs three commands that add a line segment: perpendicular to a curve, tangent to one curve, or
 * tangent to two. Each sets up its input rows, and its BuildLine turns them into a feature, from
 * live values for the preview and from stored values for Execute. The first two commands share
 * their row handling through a Layout table; the kind of item that parameter 0 stands on tells
 * layout A from layout B. BuildLine returns 1 or a step result, which Execute passes back as it is
 * and which makes DrawPreview draw nothing.
 */
#include "PerpendicularTangentLine2dCommand.h"

#include "CommandManager.h"
#include "CommandParameter.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "Feature2dBase.h"
#include "FeatureCreator.h"
#include "FeatureParameterItem.h"
#include "FeatureTypes.h"
#include "Line2dFeature.h"
#include "PointParameterItem.h"

// MFC creates these commands through their runtime classes, so each macro needs its
// DECLARE_DYNCREATE in the header and a constructor callable without arguments.
IMPLEMENT_DYNCREATE(PerpendicularLine2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(TangentLine2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(Tangent2Line2dCommand, CommandBase)

namespace {

// The feature item keeps id 0 in both layouts: parameter 0 in A, parameter 1 in B.
constexpr int kBaseId = 0;

// Lines, polylines, circles, arcs, ellipses, elliptic arcs, curves, infinite lines and rays.
constexpr DWORD kCurveFilter = 0xDFE;
// Circles, arcs, ellipses, elliptic arcs, Bezier and B-spline curves.
constexpr DWORD kTangentFilter = 0x1F8;
// Circles, arcs, ellipses and elliptic arcs.
constexpr DWORD kConicFilter = 0x78;

// What differs between the perpendicular's and the tangent's two layouts.
struct Layout {
    const char* baseDescription;
    DWORD filter;
    // BuildLine reads the start id in layout B only and the foot id in layout A only.
    int startId;
    const char* startDescription;
    int footId;
    const char* footName;
    const char* footDescription;
    int endId;
    const char* endDescription;
};

const Layout kPerpendicular = {"垂線を下ろす図形を選択します。", kCurveFilter, 2, "垂線の始点座標を入力します。", 1,
    "垂線の足の点", "垂線の足の点を入力します。", 3, "垂線の終点座標を入力します。"};
const Layout kTangent = {"接する図形を選択します。", kTangentFilter, 1, "接線の始点座標を入力します。", 1, "接点",
    "接点の座標を入力します。", 2, "接線の終点座標を入力します。"};

FeatureParameterItem BaseItem(const Layout& layout)
{
    return DrawCommandTool::MakeFeatureItem(kBaseId, "基準図形", layout.baseDescription, layout.filter);
}

// The foot and the end must land at indexes 1 and 2, because SwitchLayout removes them by those
// numbers and RequireFilled counts three rows for layout A.
void AppendLayoutAPoints(CommandBase& command, const Layout& layout)
{
    const auto foot = DrawCommandTool::MakeItem<PointParameterItem>(layout.footId, layout.footName, layout.footDescription);
    DrawCommandTool::AddParameter(command, {&foot});
    const auto end = DrawCommandTool::MakeItem<PointParameterItem>(layout.endId, "終点", layout.endDescription);
    DrawCommandTool::AddParameter(command, {&end});
}

// Parameter 0 gets two alternatives, the base feature and the start point. SwitchLayout reads the
// type of the chosen one from this row, so both have to stay in it.
void SetUpLayoutA(CommandBase& command, const Layout& layout)
{
    const FeatureParameterItem base = BaseItem(layout);
    const auto start = DrawCommandTool::MakeItem<PointParameterItem>(layout.startId, "始点", layout.startDescription);
    DrawCommandTool::AddParameter(command, {&base, &start});
    AppendLayoutAPoints(command, layout);
}

// Layout A while parameter 0 is on its feature.
bool IsLayoutA(const CommandBase& command)
{
    // The layout is read from the row itself and not from a separate flag; a missing item counts
    // as layout B.
    const ParameterItemBase* item = command.GetParameterItem(0);
    return item != nullptr && item->GetType() == ParameterItemTypeFeature;
}

// Rebuilds the rows behind parameter 0 for the alternative being chosen and leaves parameter 0
// itself alone. Returns 1 when the rows were changed, 0 when nothing was done.
int SwitchLayout(CommandBase& command, const Layout& layout, int index, int alternative)
{
    if (index != 0 || command.GetParameterCount() == 0)
        return 0;
    const CommandParameter* parameter = command.GetParameter(0);
    // Choosing the current item again must stop here: in layout A the else branch would remove
    // just the foot and then add foot and end, leaving four rows instead of three.
    if (alternative < 0 || alternative >= parameter->GetItemCount() || alternative == parameter->GetCurrentItemIndex())
        return 0;
    if (parameter->GetItem(alternative)->GetType() == ParameterItemTypePoint) {
        // The higher index goes first; removing 1 first would move the end from 2 to 1.
        DrawCommandTool::RemoveParameter(command, 2);
        DrawCommandTool::RemoveParameter(command, 1);
        const FeatureParameterItem base = BaseItem(layout);
        DrawCommandTool::AddParameter(command, {&base});
    } else {
        DrawCommandTool::RemoveParameter(command, 1);
        AppendLayoutAPoints(command, layout);
    }
    return 1;
}

// Every input of the layout is filled: 1, else 2. The preview reads live values instead.
int RequireFilled(const CommandBase& command, int count)
{
    // A missing row gives Unchanged, a row still waiting for input gives Continue.
    if (command.GetParameterCount() < count)
        return CommandStepUnchanged;
    for (int i = 0; i < count; ++i) {
        if (command.IsParameterEmpty(i))
            return CommandStepContinue;
    }
    return 1;
}

// A feature input's value: the stored one, or for the preview the feature under the cursor.
// 1, 2 when there is none.
int FeatureValue(CommandBase& command, int id, bool preview, FeatureParameterItem& value)
{
    const ParameterItemBase* item = command.GetParameterItemById(id);
    if (item == nullptr || item->GetType() != ParameterItemTypeFeature)
        return CommandStepUnchanged;
    // The preview doesn't ask whether the item is empty, as its value may come from the cursor
    // before anything is stored.
    if (preview)
        return command.GetParameterValueById(id, &value) ? 1 : CommandStepContinue;
    if (item->IsEmpty())
        return CommandStepContinue;
    value.CopyFrom(item);
    return 1;
}

bool IsPerpendicularBase(int type)
{
    // A type newly let through by kCurveFilter stays refused until it is listed here as well.
    switch (type) {
    case FeatureTypeLine:
    case FeatureTypePolyline:
    case FeatureTypeCircle:
    case FeatureTypeArc:
    case FeatureTypeEllipse:
    case FeatureTypeEllipseArc:
    case FeatureTypeSemiInfiniteLine:
        return true;
    default:
        return false;
    }
}

} // namespace

// --- Perpendicular -------------------------------------------------------------------------

void PerpendicularLine2dCommand::SetUpParameters()
{
    SetUpLayoutA(*this, kPerpendicular);
}

int PerpendicularLine2dCommand::OnSelectParameterItem(int index, int alternative)
{
    return SwitchLayout(*this, kPerpendicular, index, alternative);
}

// A return of 1 says that the inputs could be read, not that a segment exists: line stays empty
// for an unsupported base or when the creator returns null. It is emptied first, so that an early
// return doesn't hand back an old segment.
int PerpendicularLine2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    // The preview skips RequireFilled, so this is its check on the number of rows; two is the
    // count of the smaller layout.
    if (GetDocument() == nullptr || GetParameterCount() < 2)
        return CommandStepUnchanged;
    const bool layoutA = IsLayoutA(*this);
    int state = preview ? 1 : RequireFilled(*this, layoutA ? 3 : 2);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(*this, preview);
    std::unique_ptr<Feature2dBase> base;
    gp_Pnt2d pick, p1, p2;
    if (layoutA) {
        // The chain stops at the first input that fails and keeps that input's state as the
        // result.
        if ((state = inputs.Feature(kBaseId, base, pick)) != 1 || (state = inputs.Point(kPerpendicular.footId, p1)) != 1 || (state = inputs.Point(kPerpendicular.endId, p2)) != 1)
            return state;
    } else if ((state = inputs.Point(kPerpendicular.startId, p1)) != 1 || (state = inputs.Feature(kBaseId, base, pick)) != 1) {
        return state;
    }
    // Infinite lines and free curves pass the filter but have no perpendicular here.
    if (!IsPerpendicularBase(base->GetFeatureType()))
        return 1;
    // The argument order selects the overload: feature first takes a foot and an end, point first
    // takes the start and the pick.
    if (layoutA)
        line.reset(FeatureCreator::CreatePerpendicularLineFeature(base.get(), p1, p2));
    else
        line.reset(FeatureCreator::CreatePerpendicularLineFeature(p1, base.get(), pick));
    return 1;
}

void PerpendicularLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

// The index is ignored, since each call tries the whole build and comes back with a step result
// while rows are still empty.
int PerpendicularLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}

// --- Tangent to one curve ------------------------------------------------------------------

void TangentLine2dCommand::SetUpParameters()
{
    SetUpLayoutA(*this, kTangent);
}

int TangentLine2dCommand::OnSelectParameterItem(int index, int alternative)
{
    return SwitchLayout(*this, kTangent, index, alternative);
}

// Does the geometry in world coordinates: the curve is converted from its own parent drawing, the
// points from the active drawing, and the finished segment goes back into the active drawing.
// Curve and points may belong to different drawings, so mixing their local values could give a
// line that misses the curve.
int TangentLine2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    const Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr || GetParameterCount() < 2)
        return CommandStepUnchanged;
    const bool layoutA = IsLayoutA(*this);
    int state = preview ? 1 : RequireFilled(*this, layoutA ? 3 : 2);
    if (state != 1)
        return state;
    const DrawCommandInputs inputs(*this, preview);
    FeatureParameterItem picked;
    gp_Pnt2d p1, p2;
    if (layoutA) {
        // The picked item is fetched instead of a finished feature, because its id is needed below
        // to find the parent drawing.
        if ((state = FeatureValue(*this, kBaseId, preview, picked)) != 1 || (state = inputs.Point(kTangent.footId, p1)) != 1 || (state = inputs.Point(kTangent.endId, p2)) != 1)
            return state;
    } else if ((state = inputs.Point(kTangent.startId, p1)) != 1 || (state = FeatureValue(*this, kBaseId, preview, picked)) != 1) {
        return state;
    }

    // The curve as it is shown: in world coordinates, where its pick point already is.
    int id = -1;
    gp_Pnt2d pick;
    if (!picked.GetFeatureID(id) || !picked.GetPickPoint(pick))
        return CommandStepUnchanged;
    // This pointer is borrowed from the document; the converted curve below is owned here.
    const Feature2dBase* feature = document->GetFeature(id);
    if (feature == nullptr)
        return CommandStepUnchanged;
    const std::unique_ptr<Feature2dBase> curve(view->ConvertFeatureLocalToWorld(document->GetParentDrawingFeature(id), feature));
    if (!curve)
        return CommandStepUnchanged;
    const DrawingFeatureBase* active = document->GetActiveDrawingFeature();
    gp_Pnt2d w1, w2;
    view->ConvertPointLocalToWorld(active, p1, w1);
    std::unique_ptr<Feature2dBase> world;
    if (layoutA) {
        // Layout B never fills p2; it uses the pick, which needs no conversion.
        view->ConvertPointLocalToWorld(active, p2, w2);
        world.reset(FeatureCreator::CreateTangentLineFeature(curve.get(), w1, w2));
    } else {
        world.reset(FeatureCreator::CreateTangentLineFeature(w1, curve.get(), pick));
    }
    // No tangent counts as a completed build with an empty line, whereas a failed conversion back
    // is Unchanged.
    if (!world)
        return 1;
    line.reset(view->ConvertFeatureWorldToLocal(active, world.get()));
    return line ? 1 : CommandStepUnchanged;
}

void TangentLine2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

int TangentLine2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}

// --- Tangent to two curves -----------------------------------------------------------------

namespace {

// The ids equal the row indexes, as SetUpParameters adds the rows in this order.
enum : int {
    First = 0,
    Second = 1
};

} // namespace

void Tangent2Line2dCommand::SetUpParameters()
{
    const auto first = DrawCommandTool::MakeFeatureItem(First, "基準図形 1", "1 つめの接する図形を選択します。", kConicFilter);
    DrawCommandTool::AddParameter(*this, {&first});
    const auto second = DrawCommandTool::MakeFeatureItem(Second, "基準図形 2", "2 つめの接する図形を選択します。", kConicFilter);
    DrawCommandTool::AddParameter(*this, {&second});
}

// Two circles can have up to four common tangents, so both picks go to the creator along with the
// curves. There is one layout, and two filled rows are what Execute needs.
int Tangent2Line2dCommand::BuildLine(bool preview, std::unique_ptr<Feature2dBase>& line)
{
    line.reset();
    if (GetDocument() == nullptr)
        return CommandStepUnchanged;
    int state = preview ? 1 : RequireFilled(*this, 2);
    if (state != 1)
        return state;
    FeatureParameterItem first, second;
    int firstId = -1, secondId = -1;
    if ((state = FeatureValue(*this, First, preview, first)) != 1 || (state = FeatureValue(*this, Second, preview, second)) != 1)
        return state;
    // Equal ids mean that one feature was picked twice, which leaves no pair of curves to join.
    if (!first.GetFeatureID(firstId) || !second.GetFeatureID(secondId) || firstId == secondId)
        return CommandStepUnchanged;
    gp_Pnt2d pick1, pick2;
    const std::unique_ptr<Feature2dBase> curve1 = DrawCommandTool::GetPickedFeature(*this, first, pick1);
    const std::unique_ptr<Feature2dBase> curve2 = DrawCommandTool::GetPickedFeature(*this, second, pick2);
    if (!curve1 || !curve2)
        return CommandStepUnchanged;
    line.reset(FeatureCreator::CreateTangentLineFeature(curve1.get(), pick1, curve2.get(), pick2));
    return 1;
}

void Tangent2Line2dCommand::DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT)
{
    std::unique_ptr<Feature2dBase> line;
    if (BuildLine(true, line) == 1)
        DrawCommandTool::DrawPreviewFeature(*this, std::move(line));
}

int Tangent2Line2dCommand::Execute(int)
{
    std::unique_ptr<Feature2dBase> line;
    const int state = BuildLine(false, line);
    if (state != 1)
        return state;
    return DrawCommandTool::AddFeature(*this, std::move(line));
}
