// The command manager's documents, tab views, drawings, change notices and component source.
#include "CommandManager.h"

#include "CommandBase.h"
#include "CommandParameter.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawComponentParameterItem.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "MultiParameterItem.h"
#include "NotifyInfo.h"
#include "ParameterItemType.h"

#include <memory>

namespace {

// The layer notice's sub-kinds that change what may be edited.
constexpr int kLayerCurrentChanged = 6;
constexpr int kLayerStateChanged = 8;

// An empty list also gives 1, so a parameter holding no ids counts as having nothing to drop.
int AllEditable(const Draw2dDocument* document, const CDWordArray& ids)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (!document->IsFeatureEditable(static_cast<int>(ids[i])))
            return 0;
    }
    return 1;
}

// The editable ids keep their original order. The kept array is emptied first, so it must not be
// the same array as ids.
void KeepEditable(const Draw2dDocument* document, const CDWordArray& ids, CDWordArray& kept)
{
    kept.RemoveAll();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (document->IsFeatureEditable(static_cast<int>(ids[i])))
            kept.Add(ids[i]);
    }
}

} // namespace

// --- Switches --------------------------------------------------------------------------------

void CommandManager::OnDocumentSwitched()
{
    Draw2dDocument* document = GetDraw2dDocument();
    // With the flag set, the component source moves along with every switch. With it clear, a
    // source set earlier stays put while the user works in other documents.
    if (m_componentSourceFollowsActive)
        SetComponentSourceDocument(document);
    if (m_frameSite)
        m_frameSite->NotifyActiveDocument(document);
}

void CommandManager::ActivateTabViewSite(CommandTabViewSite* site)
{
    if (site == m_tabViewSite)
        return;
    // This runs while m_tabViewSite still holds the outgoing site, so the view operation ends
    // before that site is replaced.
    if (site == nullptr)
        EndViewOperation();
    m_tabViewSite = site;
    Draw2dDocument* document = GetDraw2dDocument();
    if (document != nullptr && site != nullptr) {
        // Any link here may be null: no active draw view, no view in it, or no active drawing. The
        // document then keeps the drawing it already has active.
        const CommandDrawViewSite* drawView = site->GetActiveDrawView();
        const Draw2dView* view = drawView ? drawView->GetDraw2dView() : nullptr;
        if (const DrawingFeatureBase* drawing = view ? view->GetActiveDrawingFeature() : nullptr)
            document->ActivateDrawingFeature(drawing, 1);
    }
    ShowSelectionPropertiesOnActivation();
}

void CommandManager::ShowSelectionPropertiesOnActivation()
{
    // With no command and a selection the bar shows it, unless it already shows features.
    ShowSelectionProperties();
}

void CommandManager::OnActiveTabChanged()
{
    // While the manager is busy the whole method is handed to Deferred and nothing below runs now.
    // The running command is looked up afresh when the deferred call is made.
    if (m_busy) {
        Deferred([this] { OnActiveTabChanged(); });
        return;
    }
    if (HasRunningCommand()) {
        CancelNestedCommandsNow();
        ResetAllParameters();
    } else {
        UnselectAll();
    }
    DropRangePoints();
    // The command is fetched again because cancelling the nested ones can change which command is
    // running.
    if (CommandBase* top = GetRunningCommand())
        top->OnViewChanged();
}

// The argument is not used, so the deferred call can pass nullptr and need not hold on to a
// drawing that could be deleted in the meantime.
void CommandManager::OnDrawingActivated(const DrawingFeatureBase* /*drawing*/)
{
    if (m_busy) {
        Deferred([this] { OnDrawingActivated(nullptr); });
        return;
    }
    if (HasRunningCommand()) {
        CancelNestedCommandsNow();
        ResetAllParameters();
    } else {
        UnselectAll();
    }
    DropRangePoints();
}

// --- Notices ---------------------------------------------------------------------------------

void CommandManager::OnDocumentNotify(NotifyInfoBase* notice)
{
    if (notice == nullptr)
        return;
    // The kind must be tested before the cast, since it tells which notice class the pointer
    // really has. The same holds for each cast below.
    if (notice->m_kind == NotifyInfoKindDrawing) {
        const auto* drawing = static_cast<const UpdatedDrawingInfo*>(notice);
        if (drawing->m_code == UpdatedDrawingInfo::CodeActivated)
            OnDrawingActivated(drawing->m_drawing);
        else if (drawing->m_code == UpdatedDrawingInfo::CodeChanged)
            DropNonEditableFeatures();
    } else if (notice->m_kind == NotifyInfoKindLayer) {
        const int code = static_cast<const UpdatedLayerInfo*>(notice)->m_code;
        if (code == kLayerCurrentChanged || code == kLayerStateChanged)
            DropNonEditableFeatures();
    }
    // Features that go leave the running command: its parameters and its drag copies.
    const bool featureDeleted = notice->m_kind == NotifyInfoKindFeature &&
        static_cast<const UpdatedFeatureInfo*>(notice)->m_code == UpdatedFeatureInfo::CodeDeleted;
    const bool drawingDeleted = notice->m_kind == NotifyInfoKindDrawing &&
        static_cast<const UpdatedDrawingInfo*>(notice)->m_code == UpdatedDrawingInfo::CodeDeleted;
    // The clean-up comes before the notice is passed on, so the command's own handler runs after
    // the removed features have been dealt with.
    if (featureDeleted || drawingDeleted)
        OnFeaturesRemoved(notice);
    // Any of the steps above may have ended or replaced the command, so it is looked up only now.
    if (CommandBase* command = GetRunningCommand())
        command->OnDocumentNotify(notice);
}

void CommandManager::DropNonEditableFeatures()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || GetDraw2dDocument() == nullptr)
        return;
    // The count is read again on each pass because dropping a value can change how many parameters
    // the command has.
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        DropNonEditable(i);
        // A step may end the command.
        if (GetRunningCommand() != command)
            return;
    }
}

// Gives 0 when the parameter is left alone, otherwise the result of the clear or set call. The
// command and document are used without null tests, so a caller must check both first, as
// DropNonEditableFeatures does.
int CommandManager::DropNonEditable(int index)
{
    const Draw2dDocument* document = GetDraw2dDocument();
    CommandBase* command = GetRunningCommand();
    ParameterItemBase* item = command->GetParameterItem(index);
    if (item == nullptr || item->IsEmpty())
        return 0;
    switch (item->GetType()) {
    case ParameterItemTypeFeature: {
        const auto* feature = static_cast<const FeatureParameterItem*>(item);
        int id = -1;
        // The order of the tests matters: id is meaningful only once GetFeatureID has succeeded,
        // and only then is the document asked about it.
        if (feature->IsEditableOnly() && feature->GetFeatureID(id) && !document->IsFeatureEditable(id))
            return ClearParameter(index, 0);
        return 0;
    }
    case ParameterItemTypeMulti: {
        const auto* multi = static_cast<const MultiParameterItem*>(item);
        // The current alternative may be of another type, in which case the cast gives null and
        // the parameter is left alone.
        const auto* chosen = dynamic_cast<const FeatureParameterItem*>(multi->GetCurrentItem());
        int id = -1;
        if (chosen != nullptr && chosen->IsEditableOnly() && chosen->GetFeatureID(id) && !document->IsFeatureEditable(id))
            return ClearParameter(index, 0);
        return 0;
    }
    case ParameterItemTypeFeatureList: {
        const auto* list = static_cast<const FeatureListParameterItem*>(item);
        if (!list->IsEditableOnly())
            return 0;
        CDWordArray ids, kept;
        list->GetFeatureIds(ids);
        // Leaving here avoids setting an unchanged value, which would go through SetParameterValue
        // for nothing.
        if (AllEditable(document, ids))
            return 0;
        KeepEditable(document, ids, kept);
        if (kept.GetSize() == 0)
            return ClearParameter(index, 0);
        // The change is made on a clone, so the live item keeps its value until SetParameterValue
        // is called. With ids 4, 7 and 9 where 7 is not editable, the copy loses 7 and is set with
        // 4 and 9. The clone is freed on return.
        std::unique_ptr<FeatureListParameterItem> copy(static_cast<FeatureListParameterItem*>(list->Clone()));
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (!document->IsFeatureEditable(static_cast<int>(ids[i])))
                copy->RemoveFeature(static_cast<int>(ids[i]));
        }
        return SetParameterValue(index, copy.get(), 0);
    }
    case ParameterItemTypeFeatureSequence: {
        const auto* sequence = static_cast<const FeatureSequenceParameterItem*>(item);
        CDWordArray ids;
        sequence->GetFeatureIds(ids);
        // A sequence is not thinned out as a list is: one feature that is not editable clears the
        // whole parameter.
        if (sequence->IsEditableOnly() && !AllEditable(document, ids))
            return ClearParameter(index, 0);
        return 0;
    }
    case ParameterItemTypeFeatureSequenceList: {
        const auto* list = static_cast<const FeatureSequenceListParameterItem*>(item);
        if (!list->IsEditableOnly())
            return 0;
        // One sequence with a non-editable feature clears all of them. The return right after the
        // clear also means the list is not read again once its value has gone.
        for (int s = 0; s < list->GetSequenceCount(); ++s) {
            CDWordArray ids;
            list->GetFeatureIds(s, ids);
            if (!AllEditable(document, ids))
                return ClearParameter(index, 0);
        }
        return 0;
    }
    case ParameterItemTypeFeatureGroup: {
        const auto* group = static_cast<const FeatureGroupParameterItem*>(item);
        if (!group->IsEditableOnly())
            return 0;
        CDWordArray ids, kept;
        group->GetFeatureIds(ids);
        if (AllEditable(document, ids))
            return 0;
        // Groups are thinned like feature lists: cleared only when no editable id remains,
        // otherwise set from a reduced clone.
        KeepEditable(document, ids, kept);
        if (kept.GetSize() == 0)
            return ClearParameter(index, 0);
        std::unique_ptr<FeatureGroupParameterItem> copy(static_cast<FeatureGroupParameterItem*>(group->Clone()));
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (!document->IsFeatureEditable(static_cast<int>(ids[i])))
                copy->RemoveId(static_cast<int>(ids[i]));
        }
        return SetParameterValue(index, copy.get(), 0, 1);
    }
    default:
        return 0;
    }
}

// --- Component source ------------------------------------------------------------------------

Draw2dDocument* CommandManager::GetComponentSourceDocument() const
{
    return m_componentSource;
}

void CommandManager::SetComponentSourceDocument(Draw2dDocument* document)
{
    // Setting the same document again must not reach PointComponentItemsAt, which would clear the
    // components already chosen.
    if (document == m_componentSource)
        return;
    m_componentSource = document;
    // A null document is stored, but the running command's items are not touched.
    // OnDocumentClosing needs them cleared even then and so calls PointComponentItemsAt itself.
    if (document != nullptr)
        PointComponentItemsAt(document);
}

void CommandManager::PointComponentItemsAt(Draw2dDocument* document)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return;
    // A null document gives a null table, and the items below are still cleared.
    const DrawComponent2dFeatureDefineTable* table = document ? document->GetComponentDefineTable() : nullptr;
    for (int i = 0; i < command->GetParameterCount(); ++i) {
        const CommandParameter* parameter = command->GetParameter(i);
        if (parameter == nullptr)
            continue;
        int touched = 0;
        // Every alternative item of the parameter is visited, not just the current one, so
        // switching alternatives later cannot bring back the previous table.
        for (int a = 0; a < parameter->GetItemCount(); ++a) {
            auto* item = dynamic_cast<DrawComponentParameterItem*>(parameter->GetItem(a));
            if (item == nullptr)
                continue;
            item->SetDefineTable(table);
            // A component chosen from the previous table must not stay as the value once the item
            // points at another one.
            item->Clear();
            touched = 1;
        }
        if (touched)
            UpdateParameterRow(i);
    }
}

void CommandManager::SetComponentSourceActive(int follow)
{
    // Any non-zero value becomes 1, so a call with 5 while the flag is already 1 counts as no
    // change.
    follow = follow ? 1 : 0;
    if (follow == m_componentSourceFollowsActive)
        return;
    m_componentSourceFollowsActive = follow;
    // Turning following off leaves the current source in place; only turning it on moves the
    // source at once.
    if (follow)
        SetComponentSourceDocument(GetDraw2dDocument());
}

void CommandManager::OnDocumentClosing(Draw2dDocument* document)
{
    if (document == nullptr || document != m_componentSource)
        return;
    m_componentSourceFollowsActive = 1;
    Draw2dDocument* active = GetDraw2dDocument();
    // The closing document may still be the active one. It must not be taken as the new source, so
    // the source becomes null.
    if (active == document)
        active = nullptr;
    // The items must not keep the table that goes with the document.
    m_componentSource = active;
    PointComponentItemsAt(active);
}
