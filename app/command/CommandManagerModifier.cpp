// The command manager's parameter modifiers: attaching one to a parameter of the running
// command, its sub-parameter setters and its steps.
#include "CommandManager.h"

#include "CommandBase.h"
#include "DoubleParameterItem.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Feature2dBase.h"
#include "FeatureParameterItem.h"
#include "NumberTextReaders.h"
#include "ParameterModifierBase.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "SelectionFilter.h"
#include "SelectionManager.h"

#include <memory>

namespace {

bool IsModifiedKind(int type)
{
    return type == ParameterItemTypeLength || type == ParameterItemTypeAngle || type == ParameterItemTypePoint || type == ParameterItemTypePointArray;
}

// Codes 1 to 9 go with lengths, 10 to 19 with angles, 20 to 29 with points and point lists.
bool MatchesCodeRange(int type, int code)
{
    switch (type) {
    case ParameterItemTypeLength:
        return code >= 1 && code <= 9;
    case ParameterItemTypeAngle:
        return code >= 10 && code <= 19;
    case ParameterItemTypePoint:
    case ParameterItemTypePointArray:
        return code >= 20 && code <= 29;
    default:
        return false;
    }
}

// A point list holds its value once it is finished.
bool HoldsValue(const ParameterItemBase* item)
{
    if (item->IsEmpty())
        return false;
    if (item->GetType() == ParameterItemTypePointArray)
        return static_cast<const PointArrayParameterItem*>(item)->IsFinished() != 0;
    return true;
}

int FeatureOf(const ParameterItemBase* item)
{
    int id = -1;
    if (item != nullptr && item->GetType() == ParameterItemTypeFeature && !item->IsEmpty())
        static_cast<const FeatureParameterItem*>(item)->GetFeatureID(id);
    return id;
}

int PassesSubFilter(const Draw2dDocument* document, int id, const ParameterItemBase* sub)
{
    const Feature2dBase* feature = document ? document->GetFeature(id) : nullptr;
    if (feature == nullptr)
        return 0;
    SelectionFeatureFilter filter;
    filter.SetFeatureFilter(static_cast<const FeatureParameterItem*>(sub)->GetFeatureFilter());
    return filter.IsFeatureSelectable(feature->GetFeatureType());
}

} // namespace

// --- Attaching -----------------------------------------------------------------------------

int CommandManager::ApplyParameterModifier(int code)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    EndModifierInput();
    const int count = command->GetParameterCount();
    const int current = command->GetCurrentParameter();
    // The walk starts at the current parameter: without one there is nowhere to start.
    if (current < 0 || current >= count)
        return 0;

    auto counted = [&](int i) -> const ParameterItemBase* {
        const ParameterItemBase* item = command->GetParameterItem(i);
        if (item == nullptr || !item->IsDirectEntry())
            return nullptr;
        if (IsModifiedKind(item->GetType()) && !MatchesCodeRange(item->GetType(), code))
            return nullptr;
        return item;
    };
    int chosen = -1;
    for (int k = 0; k < count && chosen < 0; ++k) {
        const int i = (current + k) % count;
        const ParameterItemBase* item = counted(i);
        if (item != nullptr && !HoldsValue(item))
            chosen = i;
    }
    if (chosen < 0) {
        for (int k = 0; k < count && chosen < 0; ++k) {
            const int i = (current + k) % count;
            const ParameterItemBase* item = counted(i);
            if (item == nullptr)
                continue;
            chosen = i;
            if (HoldsValue(item)) {
                ClearParameter(i, 0);
                // The step of the clearing may end or reshape the command.
                if (GetRunningCommand() != command || chosen >= command->GetParameterCount())
                    return 0;
            }
        }
    }
    if (chosen < 0)
        return 0;
    SelectParameter(chosen);
    if (GetRunningCommand() != command || chosen >= command->GetParameterCount() || !command->AttachModifier(chosen, code))
        return 0;
    ShowModifierInBar(command, chosen);
    RefreshStatusPrompt();
    return 1;
}

int CommandManager::ApplyParameterModifierAt(int index, int code)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr)
        return 0;
    EndModifierInput();
    if (index < 0 || index >= command->GetParameterCount())
        return 0;
    const ParameterItemBase* item = command->GetParameterItem(index);
    if (item != nullptr && HoldsValue(item)) {
        ClearParameter(index, 0);
        if (GetRunningCommand() != command || index >= command->GetParameterCount())
            return 0;
    }
    if (command->AttachModifier(index, code)) {
        ShowModifierInBar(command, index);
        RefreshStatusPrompt();
    }
    return 0;
}

void CommandManager::ShowModifierInBar(CommandBase* command, int index)
{
    if (m_barSink && m_barCommand == command)
        m_barSink->ShowModifier(index, command->GetActiveModifier());
}

// --- Ending --------------------------------------------------------------------------------

int CommandManager::UnselectModifierFeatures(ParameterModifierBase* modifier)
{
    int any = 0;
    for (int i = 0; i < modifier->GetSubParameterCount(); ++i) {
        const int id = FeatureOf(modifier->GetSubParameter(i));
        if (id >= 0)
            any |= UnselectFeatureUnlessHeld(id, -1, i, 0);
    }
    return any;
}

int CommandManager::EndModifierInput()
{
    CommandBase* command = GetRunningCommand();
    ParameterModifierBase* active = command ? command->GetActiveModifier() : nullptr;
    if (active == nullptr)
        return 0;
    ParameterModifierBase* outer = active;
    int any = 0;
    for (ParameterModifierBase* m = active; m != nullptr; m = m->GetParent()) {
        any |= UnselectModifierFeatures(m);
        outer = m;
    }
    const int served = outer->GetParameterIndex();
    command->DetachModifier();
    if (any) {
        if (Draw2dDocument* document = GetDraw2dDocument())
            document->UpdateAllFeatures(1);
    }
    if (m_barSink && m_barCommand == command) {
        m_barSink->RemoveAllModifierRows();
        UpdateParameterRow(served);
    }
    RefreshStatusPrompt();
    return 1;
}

int CommandManager::EndModifier()
{
    CommandBase* command = GetRunningCommand();
    ParameterModifierBase* modifier = command ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr)
        return 0;
    const int served = modifier->GetParameterIndex();
    const bool shown = m_barSink && m_barCommand == command;
    if (shown)
        m_barSink->RemoveLastModifierRows();
    if (UnselectModifierFeatures(modifier)) {
        if (Draw2dDocument* document = GetDraw2dDocument())
            document->UpdateAllFeatures(1);
    }
    command->EndInnermostModifier();
    if (shown) {
        if (command->HasModifier())
            m_barSink->SelectModifierRow(served);
        else
            m_barSink->SelectParameterRow(served);
    }
    RefreshStatusPrompt();
    return 1;
}

// --- Sub-parameter values ------------------------------------------------------------------

int CommandManager::SetModifierParameterValue(int index, ParameterItemBase* value, int advance)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0 || value == nullptr)
        return 0;
    ParameterModifierBase* modifier = command->GetActiveModifier();
    ParameterItemBase* current = modifier ? modifier->GetSubParameter(index) : nullptr;
    const int type = value->GetType();
    if (current == nullptr || current->GetType() != type)
        return 0;
    if (type != ParameterItemTypeLength && type != ParameterItemTypePoint && type != ParameterItemTypeFeature)
        return 0;
    if (!value->IsEmpty() && GetDraw2dView() == nullptr)
        return 0;
    Draw2dDocument* document = GetDraw2dDocument();
    if (type == ParameterItemTypeFeature && !value->IsEmpty() && !PassesSubFilter(document, FeatureOf(value), current))
        return 0;
    if (current->IsEqual(value))
        return 1;
    if (!modifier->CheckParameter(index, value))
        return 0;

    std::unique_ptr<ParameterItemBase> backup(current->Clone());
    if (backup == nullptr)
        return 0;
    const int before = FeatureOf(current);
    current->SetValueFrom(value);
    const int after = FeatureOf(current);
    SelectionManager* selection = GetSelectionManager();
    int unselected = 0;
    int selected = 0;
    if (before >= 0 && before != after)
        unselected = UnselectFeatureUnlessHeld(before, -1, index, 0);
    if (after >= 0 && selection)
        selected = selection->SelectFeature(after, 0) ? 1 : 0;
    if ((unselected || selected) && document)
        document->UpdateAllFeatures(1);

    if (StepModifier(index, advance))
        return 1;

    // A refusal leaves the modifier in place; the checks only guard against a step that did
    // otherwise. Nothing taken before the step is touched unless it is still there.
    command = GetRunningCommand();
    if (command == nullptr || command->GetActiveModifier() != modifier || modifier->GetSubParameter(index) != current)
        return 0;
    current->SetValueFrom(backup.get());
    int any = 0;
    if (selected)
        any |= UnselectFeatureUnlessHeld(after, -1, index, 0);
    if (unselected && selection)
        any |= selection->SelectFeature(before, 0) ? 1 : 0;
    if (any && document)
        document->UpdateAllFeatures(1);
    UpdateModifierRow(index, 1);
    return 0;
}

int CommandManager::SetModifierPoint(int index, const gp_Pnt2d& point, int relative, int polar)
{
    PointParameterItem item;
    item.SetPoint(ApplyPointInputMode(point, relative, polar));
    return SetModifierParameterValue(index, &item, 1);
}

int CommandManager::SetModifierLength(int index, double value)
{
    LengthParameterItem item;
    item.SetValue(value);
    return SetModifierParameterValue(index, &item, 1);
}

int CommandManager::SetModifierFeature(int index, int featureId, const gp_Pnt2d& pickPoint)
{
    FeatureParameterItem item;
    item.SetFeature(featureId, pickPoint);
    return SetModifierParameterValue(index, &item, 1);
}

int CommandManager::ClearModifierParameter(int index, int advance)
{
    CommandBase* command = GetRunningCommand();
    const ParameterItemBase* current = command ? command->GetModifierParameter(index) : nullptr;
    if (current == nullptr)
        return 0;
    std::unique_ptr<ParameterItemBase> empty(current->Clone());
    if (empty == nullptr || !empty->Clear())
        return 0;
    return SetModifierParameterValue(index, empty.get(), advance);
}

int CommandManager::SetModifierParameterText(int index, const CString& text)
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return 0;
    const int type = command->GetModifierParameterType(index);
    if (type != ParameterItemTypeLength && type != ParameterItemTypePoint)
        return 0;
    if (text.IsEmpty())
        return ClearModifierParameter(index, 1);
    if (type == ParameterItemTypeLength) {
        double number = 0;
        return EvaluateNumberText(text, number) ? SetModifierLength(index, number) : 0;
    }
    gp_Pnt2d point;
    int relative = 0;
    int polar = 0;
    return EvaluatePointText(text, point, relative, polar) ? SetModifierPoint(index, point, relative, polar) : 0;
}

// --- Stepping ------------------------------------------------------------------------------

int CommandManager::StepModifier(int index, int advance)
{
    CommandBase* command = GetRunningCommand();
    ParameterModifierBase* modifier = command ? command->GetActiveModifier() : nullptr;
    const ParameterItemBase* target = modifier ? modifier->GetTargetItem() : nullptr;
    if (target == nullptr)
        return 0;
    std::unique_ptr<ParameterItemBase> result(target->Clone());
    if (result == nullptr)
        return 0;
    switch (modifier->Execute(index, result.get())) {
    case 0:
        EndModifier();
        return 1;
    case 1: {
        UpdateModifierRow(index, 1);
        if (UnselectModifierFeatures(modifier)) {
            if (Draw2dDocument* document = GetDraw2dDocument())
                document->UpdateAllFeatures(1);
        }
        const int depth = command->GetModifierDepth();
        const int served = modifier->GetParameterIndex();
        // The modifier is deleted here, and the served parameter's step may end the command.
        EndModifier();
        if (depth <= 1)
            SetParameterValue(served, result.get(), advance);
        else
            SetModifierParameterValue(served, result.get(), advance);
        return 1;
    }
    case 2:
        if (advance)
            AdvanceModifierParameter();
        UpdateModifierRow(index, 1);
        if (Draw2dView* view = GetDraw2dView())
            view->InvalidateView();
        return 1;
    default:
        return 0;
    }
}

// --- Current sub-parameter -----------------------------------------------------------------

int CommandManager::SelectModifierParameter(int index)
{
    CommandBase* command = GetRunningCommand();
    ParameterModifierBase* modifier = command ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr)
        return 0;
    modifier->SetCurrentSubParameter(index);
    if (m_barSink && m_barCommand == command)
        m_barSink->SelectModifierRow(index);
    RefreshStatusPrompt();
    return 1;
}

int CommandManager::AdvanceModifierParameter()
{
    CommandBase* command = GetRunningCommand();
    const ParameterModifierBase* modifier = command ? command->GetActiveModifier() : nullptr;
    if (modifier == nullptr)
        return 0;
    const int count = modifier->GetSubParameterCount();
    const int current = modifier->GetCurrentSubParameter();
    const bool valid = current >= 0 && current < count;
    const int examined = valid ? count - 1 : count;
    const int start = valid ? current + 1 : 0;
    for (int k = 0; k < examined; ++k) {
        const int i = (start + k) % count;
        const ParameterItemBase* item = modifier->GetSubParameter(i);
        if (item->IsEmpty() && item->IsEditable())
            return SelectModifierParameter(i);
    }
    return 0;
}

void CommandManager::UpdateModifierRow(int index, int redraw)
{
    CommandBase* command = GetRunningCommand();
    const ParameterItemBase* item = command ? command->GetModifierParameter(index) : nullptr;
    if (item != nullptr && m_barSink && m_barCommand == command)
        m_barSink->UpdateModifierRow(index, item, redraw);
}

int CommandManager::HasModifierInput() const
{
    const CommandBase* command = GetRunningCommand();
    return command ? command->HasModifierInput() : 0;
}

int CommandManager::GetModifierParameterIndex() const
{
    const CommandBase* command = GetRunningCommand();
    return command ? command->GetModifierParameterIndex() : -1;
}
