/*
 * Hatches a closed region, with or without holes, and adds the result to the active drawing as one
 * undo step. Execute reads every input into a HatchValues, builds the outer hatch from an inner
 * point or from picked features, and for the kind with holes then adds these to the same hatch.
 * Points are entered in the active drawing's coordinates but searched in paper coordinates, while
 * picks travel the other way, so each path converts before it builds. Begin and OnResume adjust
 * which rows accept input to the document's current hatch setting. The region searches share one
 * clock, held in a file-level pointer.
 */
#include "Hatch2dCommand.h"

#include "CommandManager.h"
#include "DialogService.h" // MB_OK
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dList.h"
#include "FeatureCreator.h"
#include "FeatureListParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "FeatureSettingConverter.h"
#include "Hatch2dFeature.h"
#include "HatchSetting.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "Region2dFeature.h"
#include "RegionSearcher.h"
#include "UserDefinedHatchFormat.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(Hatch2dCommand, CommandBase)

namespace {

// Ids tell apart the alternatives inside a row, and the indexes below give the row. The two orders
// differ: the inner point has id 0 but sits in row 2, after scale and angle.
enum : int {
    InnerPointId = 0,
    OutlineId = 1,
    ScaleId = 2,
    AngleId = 3,
    HolePointsId = 4,
    HoleListId = 5
};
enum : int {
    ScaleIndex = 0,
    AngleIndex = 1,
    OutlineIndex = 2,
    HoleIndex = 3
};
enum : int {
    KindWithHoles = 141
};
// Lines, polylines, circles, arcs, ellipses, elliptic arcs, Bezier and B-spline curves.
constexpr DWORD kOutlineFilter = 0x1FE;
constexpr const char* kNotFound = "ハッチングの領域が見つかりませんでした。";

// Shared by every instance of the command and not owned, so a clock set here must outlive the
// searches that use it.
RegionSearchClock* g_searchClock = nullptr;

// A document without a hatch setting counts as having no user-defined pattern.
bool IsUserPattern(const Draw2dDocument& document)
{
    const HatchSetting* setting = document.GetHatchSetting();
    return setting != nullptr && setting->GetHatchType() == HatchFeatureTypeUserDefined;
}

// Features picked in turn for one outline.
struct PickedOutline {
    CDWordArray ids;
    TColgp_SequenceOfPnt2d picks; // paper points
};

// Everything Execute reads before it builds.
struct HatchValues {
    double scale = 1.0;
    double angle = 0.0;
    bool fromPoint = true;
    gp_Pnt2d point;
    PickedOutline outline;
    bool holesFromPoints = true;
    TColgp_SequenceOfPnt2d holePoints;
    std::vector<PickedOutline> holeOutlines;
};

// What the command works on; every pointer set, or the command cannot work.
struct Context {
    CommandBase& command;
    CommandManager& manager;
    Draw2dDocument& document;
    Draw2dView& view;
};

// Returns 1 with the outlines appended, or the step result to hand back. An item of another type
// in the hole row is refused.
int ReadHoleOutlines(const CommandBase& command, std::vector<PickedOutline>& outlines)
{
    const auto* list = dynamic_cast<const FeatureSequenceListParameterItem*>(command.GetParameterItemById(HoleListId));
    if (list == nullptr)
        return CommandStepUnchanged;
    // The list must be closed by the user, not merely filled; until then the command keeps waiting
    // for more outlines.
    if (list->IsEmpty() || !list->IsFinished())
        return CommandStepContinue;
    for (int i = 0; i < list->GetSequenceCount(); ++i) {
        PickedOutline outline;
        if (!list->GetFeatureIds(i, outline.ids))
            break;
        // Each feature needs its own pick, because CollectOutline reads pick i + 1 for feature i.
        // With 3 features and 2 picks the last read would run past the end.
        if (!list->GetPoints(i, outline.picks) || outline.picks.Length() != static_cast<int>(outline.ids.GetSize()))
            return CommandStepUnchanged;
        outlines.push_back(std::move(outline));
    }
    return 1;
}

// 1 with the values, else the step result: 2 for a missing input, 3 for an unreadable one.
int ReadValues(CommandBase& command, HatchValues& values)
{
    const DrawCommandInputs inputs(command, false);
    const ParameterItemBase* scaleItem = command.GetParameterItem(ScaleIndex);
    const ParameterItemBase* angleItem = command.GetParameterItem(AngleIndex);
    // A missing or read-only row reports 1, as if it had been read, so that it cannot hold the
    // command back.
    const int scale = scaleItem && scaleItem->IsEditable() ? inputs.Number(ScaleId, values.scale) : 1;
    const int angle = angleItem && angleItem->IsEditable() ? inputs.Number(AngleId, values.angle) : 1;

    const ParameterItemBase* outlineItem = command.GetParameterItem(OutlineIndex);
    // The row's current item tells which alternative the user chose; without an item the inner
    // point is assumed.
    values.fromPoint = outlineItem == nullptr || outlineItem->GetId() == InnerPointId;
    const int outline = values.fromPoint ? inputs.Point(InnerPointId, values.point)
                                         : inputs.FeatureSequence(OutlineId, values.outline.ids, values.outline.picks);
    // The kind without holes has no hole row, so its state starts as fulfilled.
    int holes = 1;
    if (command.GetKind() == KindWithHoles) {
        const ParameterItemBase* holeItem = command.GetParameterItem(HoleIndex);
        values.holesFromPoints = holeItem == nullptr || holeItem->GetId() == HolePointsId;
        holes = values.holesFromPoints ? inputs.PointList(HolePointsId, values.holePoints)
                                       : ReadHoleOutlines(command, values.holeOutlines);
    }
    return DrawCommandInputs::Collect({scale, angle, outline, holes});
}

// The region around the paper point as a copy in the active drawing, or null.
std::unique_ptr<Region2dFeature> FindRegion(const Context& context, RegionSearcher& searcher, const gp_Pnt2d& world)
{
    // The display option is passed to the search and defaults to 0 when it is not stored.
    const int display = context.manager.GetOption("SelectionDisplayStateMode", 0);
    if (!searcher.SearchRegion(&context.view, world, display) || searcher.GetRegion() == nullptr)
        return nullptr;
    std::unique_ptr<Feature2dBase> local(
        context.view.ConvertFeatureWorldToLocal(context.view.GetActiveDrawingFeature(), searcher.GetRegion()));
    // The type is checked before the cast below, since the conversion returns only the base type.
    if (!local || local->GetFeatureType() != FeatureTypeRegion)
        return nullptr;
    // Ownership moves from the base pointer to the typed one; release keeps the first from freeing
    // the region.
    return std::unique_ptr<Region2dFeature>(static_cast<Region2dFeature*>(local.release()));
}

// The picked features as copies in the active drawing, with their picks there; false when a
// feature is gone or cannot be converted.
bool CollectOutline(const Context& context, const PickedOutline& picked, Feature2dList& features,
    TColgp_SequenceOfPnt2d& picks)
{
    // The outputs grow as the loop runs, so after a false result they may hold part of the outline
    // and must be dropped, as both callers do.
    for (INT_PTR i = 0; i < picked.ids.GetSize(); ++i) {
        const int id = static_cast<int>(picked.ids[i]);
        const Feature2dBase* feature = context.document.GetFeature(id);
        if (feature == nullptr)
            return false;
        // Each feature is converted from its own parent drawing, so one outline may combine
        // features of several drawings.
        Feature2dBase* copy = context.command.ConvertFeatureToActiveDrawing(context.document.GetParentDrawingFeature(id), feature);
        if (copy == nullptr)
            return false;
        features.AddFeature(copy, 0);
        gp_Pnt2d local;
        if (!context.manager.ConvertPointWorldToLocal(picked.picks.Value(static_cast<int>(i) + 1), local))
            return false;
        picks.Append(local);
    }
    // An outline without any features is a failure too, not an empty success.
    return features.GetFeatureSize() > 0;
}

// Runs after the hatch has taken over its setting, because it changes the pattern format that the
// hatch itself holds. Other hatch types keep what the setting gave them.
void ApplyPatternScaleAndAngle(const HatchSetting& setting, Hatch2dFeature& hatch, double scale, double angle)
{
    if (setting.GetHatchType() != HatchFeatureTypeUserDefined)
        return;
    if (UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat()) {
        format->SetPatternScale(scale);
        format->SetPatternAngle(angle);
    }
}

// Null covers every failure: no setting, no conversion, no region found, or a region or setting
// that the hatch refused. Execute shows the same message for all of them.
std::unique_ptr<Hatch2dFeature> HatchFromPoint(const Context& context, const HatchValues& values)
{
    const HatchSetting* setting = context.document.GetHatchSetting();
    gp_Pnt2d world;
    if (setting == nullptr || !context.manager.ConvertPointLocalToWorld(values.point, world))
        return nullptr;
    RegionSearcher searcher(&context.document);
    // The clock is handed over before the first search starts.
    searcher.SetClock(g_searchClock);
    const std::unique_ptr<Region2dFeature> region = FindRegion(context, searcher, world);
    if (!region)
        return nullptr;
    auto hatch = std::make_unique<Hatch2dFeature>();
    if (!hatch->SetOuterRegion(region.get()) || !FeatureSettingConverter::SetHatchSettingToFeature(hatch.get(), setting))
        return nullptr;
    ApplyPatternScaleAndAngle(*setting, *hatch, values.scale, values.angle);
    // Stores the inner point in the active drawing's coordinates, not the converted point used for
    // the search.
    hatch->SetPoint(values.point);
    hatch->SetLayerID(context.document.GetCurrentLayerID());
    return hatch;
}

std::unique_ptr<Hatch2dFeature> HatchFromOutline(const Context& context, const HatchValues& values)
{
    const HatchSetting* setting = context.document.GetHatchSetting();
    Feature2dList features;
    TColgp_SequenceOfPnt2d picks;
    if (setting == nullptr || !CollectOutline(context, values.outline, features, picks))
        return nullptr;
    // The empty hole arguments and the count 0 make a hatch with an outer boundary alone;
    // AddHolesFromOutlines works on the finished hatch later.
    std::unique_ptr<Hatch2dFeature> hatch(FeatureCreator::CreateHatchFeature(&features, &picks, {}, {}, 0, setting));
    if (!hatch)
        return nullptr;
    ApplyPatternScaleAndAngle(*setting, *hatch, values.scale, values.angle);
    hatch->SetLayerID(context.document.GetCurrentLayerID());
    return hatch;
}

// 1 when at least one hole was added.
int AddHolesFromPoints(const Context& context, const HatchValues& values, Hatch2dFeature& hatch)
{
    RegionSearcher searcher(&context.document);
    searcher.SetClock(g_searchClock);
    int added = 0;
    // A point that cannot be converted, finds no region or is refused by the hatch is skipped.
    // With three points of which one fails, the other two still make holes and the result is 1.
    for (int i = 1; i <= values.holePoints.Length(); ++i) {
        gp_Pnt2d world;
        if (!context.manager.ConvertPointLocalToWorld(values.holePoints.Value(i), world))
            continue;
        const std::unique_ptr<Region2dFeature> region = FindRegion(context, searcher, world);
        if (region && hatch.AddInnerRegions(region.get()))
            added = 1;
    }
    return added;
}

// 1 when every outline made a hole; none is added after the first that fails.
int AddHolesFromOutlines(const Context& context, const HatchValues& values, Hatch2dFeature& hatch)
{
    const size_t count = values.holeOutlines.size();
    std::vector<Feature2dList> features(count);
    std::vector<TColgp_SequenceOfPnt2d> picks(count);
    // All outlines are collected before the hatch is touched, so a feature that is gone from the
    // last outline leaves the hatch without any new hole.
    for (size_t i = 0; i < count; ++i) {
        if (!CollectOutline(context, values.holeOutlines[i], features[i], picks[i]))
            return 0;
    }
    return FeatureCreator::CreateHatchFeature(&hatch, features, picks, static_cast<int>(count));
}

} // namespace

void Hatch2dCommand::SetRegionSearchClock(RegionSearchClock* clock)
{
    g_searchClock = clock;
}

void Hatch2dCommand::SetUpParameters()
{
    // Scale and angle start with values, so they are not waiting for input when the command
    // begins. The rows must be added in the order of the index constants.
    auto scale = DrawCommandTool::MakeItem<DoubleParameterItem>(ScaleId, "倍率", "");
    scale.SetValue(1.0);
    scale.SetDefaultValue(1.0);
    scale.SetRetention(2);
    DrawCommandTool::AddParameter(*this, {&scale});

    auto angle = DrawCommandTool::MakeItem<AngleParameterItem>(AngleId, "角度", "");
    angle.SetValue(0.0);
    angle.SetDefaultAngle(0.0);
    angle.SetRetention(2);
    DrawCommandTool::AddParameter(*this, {&angle});

    const auto point = DrawCommandTool::MakeItem<PointParameterItem>(InnerPointId, "内部点", "");
    auto outline = DrawCommandTool::MakeItem<FeatureSequenceParameterItem>(OutlineId, "外形領域", "");
    outline.SetFeatureFilter(kOutlineFilter);
    DrawCommandTool::AddParameter(*this, {&point, &outline});

    // The command kind must be known by now, since it decides whether the fourth row exists.
    if (GetKind() == KindWithHoles) {
        const auto holePoints = DrawCommandTool::MakeItem<PointArrayParameterItem>(HolePointsId, "中抜き領域の内部点列", "");
        auto holeList = DrawCommandTool::MakeItem<FeatureSequenceListParameterItem>(HoleListId, "中抜き領域のリスト", "");
        holeList.SetFeatureFilter(kOutlineFilter);
        DrawCommandTool::AddParameter(*this, {&holePoints, &holeList});
    }
}

// Called both at the start and on resuming, because the hatch setting decides the flags and may
// differ each time.
int Hatch2dCommand::UpdateEditableFlags()
{
    const Draw2dDocument* document = GetDocument();
    const int editable = document != nullptr && IsUserPattern(*document) ? 1 : 0;
    for (const int index : {ScaleIndex, AngleIndex}) {
        if (ParameterItemBase* item = GetParameterItem(index))
            item->SetEditable(editable);
    }
    // A row that became read-only takes no more input.
    const ParameterItemBase* current = GetCurrentParameterItem();
    if (current == nullptr || current->IsEditable())
        return -1;
    // If the current row is scale and the setting no longer has a user-defined pattern, input
    // moves to the first empty row, or to the outline row when none is empty.
    const int first = FindFirstEmptyParameter();
    return first >= 0 ? first : OutlineIndex;
}

int Hatch2dCommand::Begin()
{
    // The flags are set before input begins, so a plain pattern starts at the outline instead of
    // at the scale.
    const int index = UpdateEditableFlags();
    if (index >= 0) {
        SetCurrentParameter(index);
        UpdatePointerInputParameter();
    }
    return 1;
}

int Hatch2dCommand::OnResume()
{
    const int index = UpdateEditableFlags();
    if (CommandManager* manager = GetManager()) {
        // Both rows are redrawn even when the current row stays, as their flags may have changed.
        // The move itself goes through the manager here, not through the command as in Begin.
        manager->UpdateParameterRow(ScaleIndex);
        manager->UpdateParameterRow(AngleIndex);
        if (index >= 0)
            manager->SelectParameter(index);
    }
    return 1;
}

int Hatch2dCommand::Execute(int)
{
    CommandManager* manager = GetManager();
    Draw2dDocument* document = GetDocument();
    Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    // A view can only have come from a manager, so this test also covers the manager that is
    // dereferenced below.
    if (document == nullptr || view == nullptr)
        return CommandStepUnchanged;
    HatchValues values;
    const int state = ReadValues(*this, values);
    if (state != 1)
        return state;

    const Context context{*this, *manager, *document, *view};
    std::unique_ptr<Hatch2dFeature> hatch = values.fromPoint ? HatchFromPoint(context, values) : HatchFromOutline(context, values);
    // The kind with holes never adds a plain hatch: if no hole results, the hatch is dropped and
    // reported as not found. For inner points one hole is enough, while picked outlines must all
    // succeed.
    if (hatch && GetKind() == KindWithHoles) {
        const int added = values.holesFromPoints ? AddHolesFromPoints(context, values, *hatch)
                                                 : AddHolesFromOutlines(context, values, *hatch);
        if (!added)
            hatch.reset();
    }
    if (!hatch) {
        // Missing or unreadable inputs returned earlier without a message, so this one appears
        // only after an actual attempt to build.
        DrawCommandTool::MessageBox(*this, kNotFound, MB_OK);
        return CommandStepReset;
    }
    // The hatch keeps the colours of its setting: no current style numbers.
    document->BeginUndoOperation(nullptr);
    // The document gets a borrowed pointer; the hatch is still owned here and freed on return. A
    // negative id means that nothing was added, which resets the command instead of repeating it.
    const int id = document->AddFeature(hatch.get(), view->GetActiveDrawingFeature(), 1);
    document->EndUndoOperation();
    return id >= 0 ? CommandStepRepeat : CommandStepReset;
}
