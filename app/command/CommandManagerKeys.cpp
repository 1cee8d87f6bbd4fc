// Enter and Esc of the command manager.
#include "CommandManager.h"

#include "CommandBase.h"
#include "Draw2dView.h"
#include "ParameterItemBase.h"
#include "ParameterItemType.h"
#include "SelectionManager.h"

namespace {

bool IsMultiPartInput(int type)
{
    switch (type) {
    case ParameterItemTypePointArray:
    case ParameterItemTypeFeatureList:
    case ParameterItemTypeFeatureSequenceList:
    case ParameterItemTypeFeatureSequence:
    case ParameterItemTypeFeatureGroup:
        return true;
    default:
        return false;
    }
}

} // namespace

int CommandManager::CompleteInput()
{
    CommandBase* command = GetRunningCommand();
    if (command == nullptr || command->GetKind() == 0)
        return 0;
    const ParameterItemBase* item = command->GetCurrentParameterItem();
    if (item != nullptr && IsMultiPartInput(item->GetType()))
        return FinishInput();
    const int current = command->GetCurrentParameter();
    if (current >= 0 && current < command->GetParameterCount() - 1)
        SelectParameter(current + 1);
    return 1;
}

void CommandManager::CancelInput()
{
    if (m_viewCommand.GetMode() != 0) {
        EndViewOperation();
        return;
    }
    if (m_rangePickActive) {
        DropRangePoints();
        if (Draw2dView* view = GetDraw2dView())
            view->RestoreView();
        return;
    }
    if (!HasRunningCommand()) {
        const SelectionManager* selection = GetSelectionManager();
        if (selection != nullptr && !selection->IsSelectionEmpty()) {
            UnselectAll();
            return;
        }
    }
    if (m_frameSite != nullptr)
        m_frameSite->ActivateCommandBar(1);
}
