/*
 * Copies or cuts chosen features with a base point by building a second document for the
 * clipboard. Execute gathers the inputs, CopyToClipboard creates the document and hands it over,
 * and FillClipboardDocument fills it with the paper data, the part drawings, the features, the
 * current layer and the open views. The list of copied ids travels back through these calls, and a
 * cut deletes just those ids, after the clipboard has taken the document.
 */
#include "ClipboardCopy2dCommand.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawCommandTool.h"
#include "DrawViewInfo.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureTransformStep.h"
#include "LayerFeatureTable.h"
#include "Paper2dFeature.h"
#include "PointParameterItem.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

IMPLEMENT_DYNCREATE(ClipboardCopy2dCommand, CommandBase)

namespace {

enum : int {
    FeaturesId = 0,
    BaseId = 1,
};

// The target's copy of the source drawing: its paper, or its part drawing of the same name.
const DrawingFeatureBase* TargetDrawing(const Draw2dDocument& target, const DrawingFeatureBase& source)
{
    if (source.IsPaperFeature())
        return target.GetPaperFeature();
    return target.GetDrawingFeatureByName(source.GetDrawingName());
}

// The part drawing's settings that a copy keeps; the target's drawing of that name exists.
void CopyPartDrawingSettings(const DrawingFeatureBase& from, Draw2dDocument& target)
{
    const CString name = from.GetDrawingName();
    target.SetDrawingState(name, from.GetDrawingState(), 0);
    target.SetDrawingPrintable(name, from.IsPrintable());
    // Without a grid setting in the source, the target drawing keeps its own.
    if (const GridSetting* grid = from.GetGridSetting())
        target.SetDrawingGridSetting(name, *grid, 0);
    target.SetPartDrawingOrigin(name, from.GetOrigin(), 0);
    target.SetPartDrawingScale(name, from.GetScaleNumeratorX(), from.GetScaleDenominatorX(), from.IsScaleYEnabled(),
        from.GetScaleNumeratorY(), from.GetScaleDenominatorY(), 0);
    target.SetPartDrawingAngle(name, from.GetAngle(), 0);
}

// One live feature among the ids is enough; stale ids beside it are dropped later, when the
// clipboard document is filled.
bool HasLiveFeature(const Draw2dDocument* document, const CDWordArray& recordIDs)
{
    if (document == nullptr)
        return false;
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i) {
        if (document->GetFeature(static_cast<int>(recordIDs[i])) != nullptr)
            return true;
    }
    return false;
}

} // namespace

void ClipboardCopy2dCommand::SetUpParameters()
{
    auto features = DrawCommandTool::MakeItem<FeatureGroupParameterItem>(FeaturesId, "図形", "図形を選択します。");
    features.SetTakesSelection(1);
    // A cut deletes what it takes, so it is limited to editable features; a plain copy is not.
    if (GetKind() == KindCut)
        features.SetEditableOnly(1);
    DrawCommandTool::AddParameter(*this, {&features});

    auto base = DrawCommandTool::MakeItem<PointParameterItem>(BaseId, "基準点", "基準点の座標を入力します。");
    DrawCommandTool::AddParameter(*this, {&base});
}

int ClipboardCopy2dCommand::Execute(int)
{
    for (const int id : {FeaturesId, BaseId}) {
        const ParameterItemBase* item = GetParameterItemById(id);
        if (item == nullptr || item->IsEmpty())
            return CommandStepContinue;
    }
    const DrawCommandInputs inputs(*this, false);
    CDWordArray ids;
    // There are three outcomes: the continue status waits for more input, 1 means that the ids
    // were read, and anything else ends as unchanged.
    const int listed = inputs.FeatureGroup(FeaturesId, ids);
    if (listed == CommandStepContinue)
        return CommandStepContinue;
    if (listed != 1 || !HasLiveFeature(GetDocument(), ids))
        return CommandStepUnchanged;
    gp_Pnt2d base;
    if (inputs.Point(BaseId, base) != 1)
        return CommandStepContinue;
    CommandManager* manager = GetManager();
    // Tested before the copy so that a missing site resets the command, instead of showing up as a
    // failed copy, which finishes it.
    if (manager == nullptr || manager->GetDocumentSite() == nullptr || manager->GetTabViewSite() == nullptr)
        return CommandStepReset;
    // From the paper view the point goes to paper coordinates; a part drawing's tab keeps its own.
    const Draw2dView* view = manager->GetDraw2dView();
    const DrawingFeatureBase* shown = view ? view->GetDrawingFeature() : nullptr;
    if (shown != nullptr && shown->IsPaperFeature())
        manager->ConvertPointLocalToWorld(base, base);

    CDWordArray copied;
    // Leaving here on failure also keeps a cut from deleting anything.
    if (!CopyToClipboard(ids, base, copied))
        return CommandStepFinished;
    if (GetKind() == KindCut) {
        Draw2dDocument* document = GetDocument();
        // Only what the clipboard holds goes: a feature left out stays in the drawing.
        document->BeginUndoOperation(nullptr);
        for (INT_PTR i = 0; i < copied.GetSize(); ++i)
            document->DeleteFeature(static_cast<int>(copied[i]), 0);
        document->EndUndoOperation();
        document->UpdateAllFeatures(1);
    }
    return CommandStepRepeat;
}

// Returns 1 only when the clipboard took the document. On every failure the copied list is left
// empty, so a caller never sees ids that are not on the clipboard.
int ClipboardCopy2dCommand::CopyToClipboard(const CDWordArray& recordIDs, const gp_Pnt2d& base, CDWordArray& copied)
{
    copied.RemoveAll();
    CommandManager* manager = GetManager();
    const Draw2dDocument* source = GetDocument();
    CommandDocumentSite* documentSite = manager ? manager->GetDocumentSite() : nullptr;
    const CommandTabViewSite* tabs = manager ? manager->GetTabViewSite() : nullptr;
    if (recordIDs.GetSize() == 0 || source == nullptr || documentSite == nullptr || tabs == nullptr ||
        tabs->GetActiveDrawView() == nullptr)
        return 0;
    // held owns the clipboard document and target only points into it, so target must not be used
    // after held is moved away below.
    std::unique_ptr<CommandClipboardDocument> held = documentSite->NewClipboardDocument();
    Draw2dDocument* target = held ? held->GetDraw2dDocument() : nullptr;
    if (target == nullptr)
        return 0;
    DrawViewInfo views;
    if (FillClipboardDocument(*source, recordIDs, tabs, *target, views, copied) == 0) {
        copied.RemoveAll();
        return 0;
    }
    // Has to come before PutOnClipboard, which takes over the ownership of held.
    held->SetDrawViewInfo(views);
    if (!documentSite->PutOnClipboard(std::move(held), base)) {
        copied.RemoveAll();
        return 0;
    }
    return 1;
}

// The order of steps matters: part drawings are created before the features, since TargetDrawing
// finds them by name, and the views come last because they store ids of the target's drawings.
// Returns the number of features copied.
int ClipboardCopy2dCommand::FillClipboardDocument(const Draw2dDocument& source, const CDWordArray& recordIDs,
    const CommandTabViewSite* tabs, Draw2dDocument& target, DrawViewInfo& views, CDWordArray& copied)
{
    // The chosen records by drawing; records whose feature is gone are dropped.
    std::unordered_set<int> chosen;
    std::unordered_map<int, int> chosenPerDrawing;
    for (INT_PTR i = 0; i < recordIDs.GetSize(); ++i) {
        const int recordID = static_cast<int>(recordIDs[i]);
        // The insert test drops duplicates: ids 7, 7 and 9 in one drawing count as 2. The count
        // has to be exact, as the copy loop below uses it to know when to stop.
        const DrawingFeatureBase* drawing = source.GetFeature(recordID) ? source.GetParentDrawingFeature(recordID) : nullptr;
        if (drawing != nullptr && chosen.insert(recordID).second)
            ++chosenPerDrawing[drawing->GetDrawingID()];
    }

    double width = 0.0, height = 0.0;
    source.GetPaperSize(width, height);
    target.SetPaperSize(width, height, 0);
    const Paper2dFeature* paper = source.GetPaperFeature();
    if (paper != nullptr && target.GetPaperFeature() != nullptr)
        target.SetDrawingName(target.GetPaperFeature()->GetDrawingName(), paper->GetDrawingName());

    target.SetCurrentColorNo(source.GetCurrentColorNo());
    target.SetCurrentLineTypeNo(source.GetCurrentLineTypeNo());
    target.SetCurrentLineWidthNo(source.GetCurrentLineWidthNo());
    target.SetPointMarkerSetting(*source.GetPointMarkerSetting());
    target.SetTextSetting(*source.GetTextSetting());
    target.SetLeadSetting(*source.GetLeadSetting());
    target.SetBalloonSetting(*source.GetBalloonSetting());
    target.SetDimensionSetting(*source.GetDimensionSetting());
    target.SetHatchSetting(*source.GetHatchSetting());

    // Only the part drawings that hold chosen features: the new document's own go first.
    for (int i = target.GetDrawingFeatureCount() - 1; i >= 0; --i) {
        const DrawingFeatureBase* own = target.GetDrawingFeatureByDisplayOrder(i);
        if (own != nullptr && own->IsPartFeature())
            target.DeleteDrawingFeature(own->GetDrawingName(), 0);
    }
    std::vector<const DrawingFeatureBase*> drawings;
    for (int i = 0; i < source.GetDrawingFeatureCount(); ++i) {
        const DrawingFeatureBase* drawing = source.GetDrawingFeatureByDisplayOrder(i);
        // Uses count and not the index operator, which would insert an entry of 0 for each drawing
        // without chosen features.
        if (drawing == nullptr || chosenPerDrawing.count(drawing->GetDrawingID()) == 0)
            continue;
        // The paper gets into this list too when it holds chosen features, but only part drawings
        // need to be created. If creating one fails, the copy loop skips it unless the target has
        // a drawing of that name.
        drawings.push_back(drawing);
        if (drawing->IsPartFeature() && target.AddPartDrawingFeature(drawing->GetDrawingName().GetString()) != -1)
            CopyPartDrawingSettings(*drawing, target);
    }

    int count = 0;
    for (const DrawingFeatureBase* drawing : drawings) {
        const DrawingFeatureBase* into = TargetDrawing(target, *drawing);
        if (into == nullptr)
            continue;
        // Counts the chosen records still to be met, so the scan ends early: with 3 chosen out of
        // 1000, it stops after the third is found.
        int left = chosenPerDrawing[drawing->GetDrawingID()];
        // Position -1 both starts the walk and marks its end. Features are copied in the order of
        // the drawing, not in the order of selection.
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1 && left > 0;
             pos = drawing->GetNextFeaturePosition(pos)) {
            const int recordID = drawing->GetFeatureRecordID(pos);
            if (chosen.count(recordID) == 0)
                continue;
            // Lowered before the copy is tried, so a feature that cannot be added does not keep
            // the scan running.
            --left;
            const Feature2dBase* feature = drawing->GetFeature(pos);
            // A result of -1 means that the feature was not added. Its id then stays out of
            // copied, and a cut leaves it in the drawing.
            if (feature != nullptr && FeatureTransformStep::AddFromDocument(target, *feature, into, source, 1) != -1) {
                copied.Add(static_cast<DWORD>(recordID));
                ++count;
            }
        }
    }

    // By id, as the design has it: the target's layer of that id, whatever its name.
    const LayerFeatureTable* layers = target.GetLayerTable();
    const long current = source.GetCurrentLayerID();
    // If the id is missing in the target or cannot be made current, the first layer after the root
    // is taken, provided there is one.
    if (!layers->IsExistLayerID(current) || !target.SetCurrentLayerID(current, 0)) {
        if (layers->GetLayerCount() > 0)
            target.SetCurrentLayerID(layers->GetNextLayerID(LayerFeatureTable::GetRootLayerID()), 0);
    }

    // Starts from an empty list with no current view, so the entries come only from the tabs
    // below.
    views.DeleteAllViewInfo();
    views.SetCurrentView(-1);
    const int tabCount = tabs ? tabs->GetTabCount() : 0;
    const int activeTab = tabs ? tabs->GetActiveTabIndex() : -1;
    for (int i = 0; i < tabCount; ++i) {
        const DrawingFeatureBase* shown = tabs->GetTabDrawing(i);
        // A paper tab is kept even if nothing was chosen on the paper; a part drawing's tab is
        // kept only if its drawing holds chosen features.
        if (shown == nullptr || (shown->IsPartFeature() && chosenPerDrawing.count(shown->GetDrawingID()) == 0))
            continue;
        const DrawingFeatureBase* held = TargetDrawing(target, *shown);
        if (held == nullptr)
            continue;
        // Stores the id of the target's drawing, because the views belong to the clipboard
        // document and not to the source.
        const int entry =
            views.AddViewInfo(shown->IsPaperFeature() ? ViewTypePaper : ViewTypePartDrawing, held->GetDrawingID());
        // If the active tab was left out, the current view stays at -1.
        if (i == activeTab)
            views.SetCurrentView(entry);
    }
    return count;
}
