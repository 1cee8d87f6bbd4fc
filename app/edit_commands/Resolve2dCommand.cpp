/*
 * Replaces composite features by simpler ones: leads, balloons, dimensions and placed components
 * in one command, polylines in the other. Both share ExecuteResolve, which reads the chosen
 * records, runs the command's static step over them and reports the count. Each step opens one
 * undo operation and builds a FeatureReplacement per record: new features are collected with Add,
 * a failure is marked with Refuse, and Commit ends the record. Resolver output arrives through the
 * StorePrimitive callback, while components are expanded by ExplodeComponent.
 */
#include "Resolve2dCommand.h"

#include "Arrow2dFeature.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawCommandTool.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureReplacement.h"
#include "FeatureResolver.h"
#include "FeatureTransformStep.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"
#include "TransformFeature.h"

#include <cstdio>
#include <memory>

IMPLEMENT_DYNCREATE(Resolve2dCommand, CommandBase)
IMPLEMENT_DYNCREATE(ResolvePolyline2dCommand, CommandBase)

namespace {

constexpr int kFeaturesId = 0;

// The range test relies on the dimension types being numbered in one run. Keep it in step with
// ResolvableMask: this test decides whether a selection fits the command, the mask which features
// its parameter accepts.
bool IsResolvable(int type)
{
    return type == FeatureTypeLead || type == FeatureTypeBalloon || (type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension) || type == FeatureTypeDrawComponent;
}

DWORD ResolvableMask()
{
    DWORD mask = 0;
    for (const FeatureType type : {FeatureTypeLead, FeatureTypeBalloon, FeatureTypeLinearDimension,
             FeatureTypeRadiusDimension, FeatureTypeDiameterDimension, FeatureTypeAngularDimension,
             FeatureTypeArcDimension, FeatureTypeParallelDimension, FeatureTypeDrawComponent})
        mask |= SelectionFeatureFilter::GetFeatureTypeBit(type);
    return mask;
}

// Both commands build their parameter here under the same id, which is what lets ExecuteResolve
// read either of them.
void AddFeatureParameter(CommandBase& command, const char* description, DWORD mask)
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(kFeaturesId, "図形", description);
    features.SetTakesSelection(1);
    features.SetEditableOnly(1);
    features.SetFeatureFilter(mask);
    DrawCommandTool::AddParameter(command, {&features});
}

// The shared Execute: the step over the chosen records, then the count message ("%d" the
// number replaced).
int ExecuteResolve(CommandBase& command, Draw2dDocument* document,
    int (*step)(Draw2dDocument&, const CDWordArray&), const char* format)
{
    CDWordArray ids;
    // A state other than 1 is handed on as the step result, so the codes of the reader have to
    // agree with the CommandStep values.
    const int state = DrawCommandInputs(command, false).FeatureGroup(kFeaturesId, ids);
    if (state != 1)
        return state;
    if (document == nullptr || ids.GetSize() == 0)
        return CommandStepUnchanged;
    const int count = step(*document, ids);
    // Both steps give -1 only for an empty list, which is already caught above. A count of 0 is no
    // failure here and is still reported in the message.
    if (count < 0)
        return CommandStepReset;
    char text[256];
    // The format is used as it comes, so it must hold exactly one conversion, for an int. Longer
    // text is cut to fit the buffer.
    std::snprintf(text, sizeof text, format, count);
    DrawCommandTool::MessageBox(command, text, MB_OK | MB_ICONWARNING);
    return CommandStepRepeat;
}

// The resolver's callback: arrowheads go on into their primitives, every other primitive is
// stored. It goes on after a refusal only where the resolver does; the replacement fails.
int StorePrimitive(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* user1, void* user2)
{
    // user1 is the replacement that ResolveFeatures passed to the resolver; user2 is only handed
    // on.
    auto* replacement = static_cast<FeatureReplacement*>(user1);
    // The arrowhead goes back to the resolver with this same function as the callback, so its
    // parts arrive here one by one and end in Add below.
    if (feature->GetFeatureType() == FeatureTypeArrow) {
        // An arrowhead that draws nothing hands nothing over.
        FeatureResolver::ResolveArrowFeature(drawing, static_cast<const Arrow2dFeature*>(feature), &StorePrimitive,
            user1, user2);
        return replacement->IsRefused() ? 0 : 1;
    }
    return replacement->Add(*feature) ? 1 : 0;
}

// The placed copies of the component's definition members, as the component shows them:
// scaled, turned and moved to its point, on its layer unless that is 0. 0 when the definition
// is missing.
int ExplodeComponent(Draw2dDocument& document, const DrawComponent2dFeature& component,
    FeatureReplacement& replacement)
{
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    const DrawComponent2dFeatureDefine* define = table ? table->GetComponentDefine(component.GetDefineID()) : nullptr;
    if (define == nullptr)
        return 0;
    const TransformFeature transform(gp_Pnt2d(0.0, 0.0), component.GetScaleX(), component.GetScaleY(),
        component.GetScaleX(), component.GetAngle(), component.GetOrigin());
    for (int i = 0; i < define->GetFeatureCount() && !replacement.IsRefused(); ++i) {
        const Feature2dBase* member = define->GetFeature(i);
        std::unique_ptr<Feature2dBase> copy = member ? FeatureTransformStep::Transformed(transform, *member) : nullptr;
        // One member that is missing or cannot be transformed refuses the whole replacement, so a
        // component is never exchanged for only some of its members.
        if (!copy) {
            replacement.Refuse();
            break;
        }
        if (component.GetLayerID() != 0)
            copy->SetLayerID(component.GetLayerID());
        // Members are stored as they are: a component or an arrowhead inside the definition is not
        // broken up further.
        replacement.Add(*copy);
    }
    // The 1 only says that the definition was found. A refusal is kept in the replacement and
    // takes effect at Commit.
    return 1;
}

} // namespace

// --- Resolve2dCommand ----------------------------------------------------------------------

int Resolve2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr)
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // One fitting record is enough here, while the polyline command wants every selected
        // record to fit.
        if (IsResolvable(document->GetFeatureType(static_cast<int>(ids[i]))))
            return 1;
    }
    return 0;
}

void Resolve2dCommand::SetUpParameters()
{
    AddFeatureParameter(*this,
        "分解する図形を選択します。\n選択できる図形は、寸法、引き出し線、バルーン、作図部品です。", ResolvableMask());
}

int Resolve2dCommand::Execute(int)
{
    return ExecuteResolve(*this, GetDocument(), &ResolveFeatures, "%d 個の図形を分解しました。");
}

int Resolve2dCommand::ResolveFeatures(Draw2dDocument& document, const CDWordArray& recordIDs)
{
    // Leaving before BeginUndoOperation keeps an empty list from opening an undo step. Inside the
    // loop, records are skipped with continue, so the closing call is still reached.
    if (recordIDs.GetSize() == 0)
        return -1;
    int replaced = 0;
    document.BeginUndoOperation(nullptr);
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i) {
        const int recordID = static_cast<int>(recordIDs[i]);
        const Feature2dBase* feature = document.GetFeature(recordID);
        const DrawingFeatureBase* drawing = document.GetParentDrawingFeature(recordID);
        if (feature == nullptr || drawing == nullptr)
            continue;
        FeatureReplacement replacement(document, recordID, drawing);
        if (feature->GetFeatureType() == FeatureTypeDrawComponent) {
            // Without a definition the replacement is dropped uncommitted, and the component stays
            // in the drawing.
            if (!ExplodeComponent(document, static_cast<const DrawComponent2dFeature&>(*feature), replacement))
                continue;
        } else if (!FeatureResolver::ResolveFeature(drawing, feature, &StorePrimitive, &replacement, nullptr)) {
            // Some primitives may already have been added when the resolver fails. Refuse keeps
            // Commit from exchanging the feature for part of them.
            replacement.Refuse();
        }
        replaced += replacement.Commit(0, true);
    }
    document.EndUndoOperation();
    document.UpdateAllFeatures(1);
    return replaced;
}

// --- ResolvePolyline2dCommand --------------------------------------------------------------

int ResolvePolyline2dCommand::CanExecuteWithSelection(int, Draw2dDocument* document)
{
    const SelectionManager* selection = document ? document->GetSelectionManager() : nullptr;
    if (selection == nullptr)
        return 0;
    CDWordArray ids;
    selection->GetSelectedFeatureList(ids);
    if (ids.GetSize() == 0)
        return 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (document->GetFeatureType(static_cast<int>(ids[i])) != FeatureTypePolyline)
            return 0;
    }
    return 1;
}

void ResolvePolyline2dCommand::SetUpParameters()
{
    AddFeatureParameter(*this, "分解する連続線を選択します。",
        SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypePolyline));
}

int ResolvePolyline2dCommand::Execute(int)
{
    return ExecuteResolve(*this, GetDocument(), &ResolvePolylines, "%d 個の連続線を線に分解しました。");
}

int ResolvePolyline2dCommand::ResolvePolylines(Draw2dDocument& document, const CDWordArray& recordIDs)
{
    if (recordIDs.GetSize() == 0)
        return -1;
    int replaced = 0;
    document.BeginUndoOperation(nullptr);
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i) {
        const int recordID = static_cast<int>(recordIDs[i]);
        const Feature2dBase* feature = document.GetFeature(recordID);
        // The type test guards the cast below; skipped records do not count as replaced.
        if (feature == nullptr || feature->GetFeatureType() != FeatureTypePolyline)
            continue;
        const TColgp_SequenceOfPnt2d& points = static_cast<const Polyline2dFeature*>(feature)->GetPointArray();
        FeatureReplacement replacement(document, recordID, document.GetParentDrawingFeature(recordID));
        // One line object serves all segments: it takes the base data of the polyline once, then
        // new end points on each pass.
        Line2dFeature line;
        line.CopyBase(feature);
        // The sequence counts from 1, so k and k + 1 are neighbours: 4 points give k = 1, 2, 3 and
        // at most 3 lines. The loop ends early once a line has been refused, since the polyline
        // then stays whole anyway.
        for (int k = 1; k < points.Length() && !replacement.IsRefused(); ++k) {
            // A segment too short for a line is left out.
            if (line.SetPoint(points.Value(k), points.Value(k + 1)))
                replacement.Add(line);
        }
        replaced += replacement.Commit(0, true);
    }
    document.EndUndoOperation();
    document.UpdateAllFeatures(1);
    return replaced;
}
