/*
 * Moves one end of picked curves. SetUpParameters lays out three parameters in a fixed order: the
 * features, the method, and the input that the method needs; TakeSelection can fill the first from
 * the selection. In Execute, a call for the method swaps the third parameter through
 * SetMethodParameter; other calls wait until the three are filled, then collect WorkItems, read
 * the input, and adjust. The geometry is worked out on copies in world coordinates, and each
 * result is converted back into its own drawing before FeatureTransformStep stores it.
 */
#include "Adjust2dCommand.h"

#include "CommandManager.h"
#include "CommandParameter.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureAdjustment.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureTransformStep.h"
#include "IntersectFeature.h"
#include "ListParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(Adjust2dCommand, CommandBase)

namespace {

// Item ids, used to look an item up whatever its position. PointId, LengthId and ReferenceId take
// turns in the third place, so the id tells which input is there at the moment.
enum : int {
    FeaturesId = 0,
    MethodId = 2,
    PointId = 3,
    LengthId = 4,
    ReferenceId = 5,
};

// Positions in the parameter list, not ids: they hold because SetUpParameters adds the features
// first, the method second and the method's input last.
constexpr int kMethodIndex = 1;
constexpr int kInputIndex = 2;

// Lines, polylines, arcs and elliptic arcs.
constexpr DWORD kAdjustedTypes = 0x56;
// The reference feature: lines, polylines, circles, arcs, ellipses, elliptic arcs, Bézier and
// B-spline curves, infinite lines and rays.
constexpr DWORD kReferenceTypes = 0xDFE;
// Retention 2: the method stays for the next start too.
constexpr int kKeptAcrossStarts = 2;
// FeatureAdjustment's length modes.
constexpr int kMoveByLength = 1;
constexpr int kToTotalLength = 0;

bool IsAdjustShape(int mode)
{
    return mode == FeatureSelectShapePoint || mode == FeatureSelectShapeLine || mode == FeatureSelectShapePolyline;
}

bool IsAdjustedType(int type)
{
    return type == FeatureTypeLine || type == FeatureTypePolyline || type == FeatureTypeArc ||
        type == FeatureTypeEllipseArc;
}

// One feature to adjust: its copy in paper coordinates and the point whose nearer end moves.
struct WorkItem {
    int recordID = -1;
    // Borrowed from the document; kept so that the result can be converted back into the drawing
    // the feature came from.
    const DrawingFeatureBase* drawing = nullptr;
    std::unique_ptr<Feature2dBase> copy;
    gp_Pnt2d reference;
};

} // namespace

// A single group or feature that does not fit refuses the start, while TakeSelection merely leaves
// such groups and features out. Editability is not asked here, so a start granted here can still
// end with TakeSelection taking nothing.
int Adjust2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr || selection->GetSelectionGroupCount() == 0)
        return 0;
    for (int group = 0; group < selection->GetSelectionGroupCount(); ++group) {
        if (!IsAdjustShape(selection->GetSelectionGroupSelectShapeMode(group)))
            return 0;
        CDWordArray ids;
        selection->GetSelectionGroup(group, ids);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (!IsAdjustedType(document->GetFeatureType(static_cast<int>(ids[i]))))
                return 0;
        }
    }
    return 1;
}

void Adjust2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形",
        "長さを調整する図形を選択します。");
    features.SetFeatureFilter(kAdjustedTypes);
    features.SetEditableOnly(1);
    features.SetTakesSelection(1);
    features.SetAllowedShapeModes(FeatureSelectShapePoint | FeatureSelectShapeLine | FeatureSelectShapePolyline);
    DrawCommandTool::AddParameter(*this, {&features});

    auto method = DrawCommandTool::MakeItem<ListParameterItem>(MethodId, "指定方法",
        "線の調整方法を指定します。\n(図形を指定/点を指定/調整する長さを指定/調整後の長さを指定)");
    // The options stand in the order of the Method enum, since the chosen index is used as a
    // Method without translation: the third option has index 2, which is ByLength.
    method.SetOptionsText(CStringFromUtf8("図形を指定|点を指定|調整する長さを指定|調整後の長さを指定"));
    method.SetSelection(ToFeature);
    method.SetDefaultSelection(ToFeature);
    method.SetClearable(0);
    method.SetRetention(kKeptAcrossStarts);
    DrawCommandTool::AddParameter(*this, {&method});
    SetMethodParameter(ToFeature);
}

void Adjust2dCommand::SetMethodParameter(int method)
{
    // On the call from SetUpParameters there are two parameters, 2 > 2 fails and nothing is
    // removed. On later calls there are three, so the old input goes, with whatever was entered in
    // it, and the new one is appended at index 2 again.
    if (GetParameterCount() > kInputIndex)
        DrawCommandTool::RemoveParameter(*this, kInputIndex);
    switch (method) {
    case ToPoint: {
        const auto point = DrawCommandTool::MakeItem<PointParameterItem>(PointId, "点", "調整後の点を入力します。");
        DrawCommandTool::AddParameter(*this, {&point});
        break;
    }
    case ByLength:
    case ToLength: {
        const auto length = DrawCommandTool::MakeItem<LengthParameterItem>(LengthId, "長さ",
            method == ByLength ? "調整する長さを入力します。" : "調整後の長さを入力します。");
        DrawCommandTool::AddParameter(*this, {&length});
        break;
    }
    default: {
        const auto reference = DrawCommandTool::MakeFeatureItem(ReferenceId, "基準図形",
            "線調整の基準となる図形を選択します。", kReferenceTypes);
        DrawCommandTool::AddParameter(*this, {&reference});
        break;
    }
    }
}

// Turns each fitting selection group into one range of the features item. The group's pick points
// go along with its ids, because Execute derives from them which end moves. A 0 result means that
// nothing was added.
int Adjust2dCommand::TakeSelection(Draw2dDocument* document)
{
    SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    auto* item = dynamic_cast<FeatureGroupParameterItem*>(GetParameterItemById(FeaturesId));
    if (selection == nullptr || item == nullptr)
        return 0;
    int added = 0;
    for (int group = 0; group < selection->GetSelectionGroupCount(); ++group) {
        const FeatureSelectShapeMode mode = selection->GetSelectionGroupSelectShapeMode(group);
        if (!IsAdjustShape(mode))
            continue;
        // The group's features the item accepts, in the order the group lists them.
        CDWordArray listed, ids;
        selection->GetSelectionGroup(group, listed);
        for (INT_PTR i = 0; i < listed.GetSize(); ++i) {
            const int id = static_cast<int>(listed[i]);
            if (IsAdjustedType(document->GetFeatureType(id)) && document->IsFeatureEditable(id))
                ids.Add(listed[i]);
        }
        if (ids.GetSize() == 0)
            continue;
        item->AddRange(ids, mode, selection->GetSelectionGroupPointList(group));
        added = 1;
    }
    if (!added)
        return 0;
    SetStartedWithSelection(1);
    return 1;
}

// Runs in three phases: gather the work, read the method's input, then replace. Returns from the
// first two come before the undo step is opened, so a missing feature or input there leaves the
// document as it was.
int Adjust2dCommand::Execute(int index)
{
    const DrawCommandInputs inputs(*this, false);
    // Handled before the test for empty parameters, because the swap puts in a fresh input that
    // still has to be entered. The adjustment itself waits for a later call.
    if (index == kMethodIndex && index < GetParameterCount() && GetParameterItemId(index) == MethodId) {
        int method = ToFeature;
        if (inputs.Choice(MethodId, method) == 1)
            SetMethodParameter(method);
        return CommandStepContinue;
    }
    if (GetParameterCount() <= kInputIndex)
        return CommandStepContinue;
    for (int i = 0; i <= kInputIndex; ++i) {
        if (IsParameterEmpty(i))
            return CommandStepContinue;
    }
    const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(GetParameterItemById(FeaturesId));
    int method = ToFeature;
    if (group == nullptr || group->GetRangeCount() == 0 || inputs.Choice(MethodId, method) != 1)
        return CommandStepContinue;
    Draw2dDocument* document = GetDocument();
    const CommandManager* manager = GetManager();
    const Draw2dView* view = manager ? manager->GetDraw2dView() : nullptr;
    if (document == nullptr || view == nullptr)
        return CommandStepUnchanged;

    // The features with their reference points, range by range, in paper coordinates.
    std::vector<WorkItem> work;
    for (int range = 0; range < group->GetRangeCount(); ++range) {
        CDWordArray ids;
        int kind = 0;
        TColgp_SequenceOfPnt2d points;
        if (!group->GetRange(range, ids, kind, points))
            return CommandStepUnchanged;
        // A crossing polyline gives no reference points.
        if (kind != FeatureSelectShapePoint && kind != FeatureSelectShapeLine)
            continue;
        // A point pick adjusts one feature, the first of its range; a crossing line adjusts as
        // many as it meets. A range of three ids thus gives one item for a pick and up to three
        // for a line.
        const INT_PTR count = kind == FeatureSelectShapePoint ? 1 : ids.GetSize();
        for (INT_PTR i = 0; i < count; ++i) {
            WorkItem item;
            item.recordID = static_cast<int>(ids[i]);
            const Feature2dBase* feature = document->GetFeature(item.recordID);
            if (feature == nullptr || points.IsEmpty())
                return CommandStepUnchanged;
            item.drawing = document->GetParentDrawingFeature(item.recordID);
            item.copy.reset(view->ConvertFeatureLocalToWorld(item.drawing, feature));
            if (!item.copy)
                return CommandStepUnchanged;
            if (kind == FeatureSelectShapePoint) {
                item.reference = points.First();
            } else {
                if (points.Length() < 2)
                    return CommandStepUnchanged;
                const IntersectFeature crossing(item.copy.get(), points.First(), points.Last());
                // A feature the line meets nowhere has no end to adjust.
                if (crossing.GetIntersectionPointsCount() == 0)
                    continue;
                item.reference = crossing.GetIntersectionPoint(0);
            }
            work.push_back(std::move(item));
        }
    }

    // The method's input, in paper coordinates and units.
    std::unique_ptr<Feature2dBase> reference;
    gp_Pnt2d referencePick, target;
    double length = 0.0;
    switch (method) {
    case ToFeature: {
        const auto* item = dynamic_cast<const FeatureParameterItem*>(GetParameterItemById(ReferenceId));
        int id = -1;
        if (item == nullptr || !item->GetFeatureID(id) || !item->GetPickPoint(referencePick))
            return CommandStepContinue;
        const Feature2dBase* feature = document->GetFeature(id);
        if (feature == nullptr || (!work.empty() && work.back().recordID == id))
            return CommandStepUnchanged;
        // The reference goes through its own parent drawing, so it can be compared with the work
        // items even when they lie in different drawings.
        reference.reset(view->ConvertFeatureLocalToWorld(document->GetParentDrawingFeature(id), feature));
        if (!reference)
            return CommandStepUnchanged;
        break;
    }
    case ToPoint: {
        gp_Pnt2d local;
        if (inputs.Point(PointId, local) != 1 || !manager->ConvertPointLocalToWorld(local, target))
            return CommandStepContinue;
        break;
    }
    case ByLength:
    case ToLength:
        if (inputs.Number(LengthId, length) != 1)
            return CommandStepContinue;
        // One conversion, by the active drawing, serves the whole run: each item gets the same
        // world length, whichever drawing it lies in.
        length = view->ConvertLengthLocalToWorld(document->GetActiveDrawingFeature(), length);
        break;
    default:
        return CommandStepUnchanged;
    }

    FeatureTransformStep step(*this);
    int replaced = 0;
    for (const WorkItem& item : work) {
        std::unique_ptr<Feature2dBase> adjusted;
        switch (method) {
        case ToFeature:
            adjusted.reset(FeatureAdjustment::AdjustFeature(item.copy.get(), item.reference, reference.get(), referencePick));
            break;
        case ToPoint:
            adjusted.reset(FeatureAdjustment::AdjustFeature(item.copy.get(), item.reference, target));
            break;
        default:
            adjusted.reset(FeatureAdjustment::AdjustFeature(item.copy.get(), item.reference, length,
                method == ByLength ? kMoveByLength : kToTotalLength));
            break;
        }
        // A feature for which no adjustment was found is passed over, and the rest go on.
        if (!adjusted)
            continue;
        adjusted->CopyBase(item.copy.get());
        const std::unique_ptr<Feature2dBase> local(view->ConvertFeatureWorldToLocal(item.drawing, adjusted.get()));
        // Counts stored changes, not attempts. With three items, of which one gives no adjusted
        // curve, replaced ends at 2 if both others are stored, and the command repeats; with 0 it
        // reports that nothing changed.
        if (local && step.Replace(item.recordID, *local))
            ++replaced;
    }
    step.Close();
    return replaced > 0 ? CommandStepRepeat : CommandStepUnchanged;
}
