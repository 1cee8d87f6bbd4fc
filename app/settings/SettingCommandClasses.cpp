/*
 * Refers to the runtime class of each setting command from one null-terminated table, so that a
 * program calling the function below links them in. The same call registers the selection test of
 * command kind 430.
 */
#include "SettingCommandClasses.h"

#include "DrawSettingCommand.h"
#include "FeatureSettingCommand.h"
#include "GridSettingCommand.h"
#include "HatchPatternSettingCommand.h"
#include "OptionsCommand.h"
#include "SaveFeatureSetting2dCommand.h"
#include "TableSettingCommands.h"

// Of external linkage, so that the optimiser keeps the references the linker follows.
extern const CRuntimeClass* const kSettingCommandClasses[];
const CRuntimeClass* const kSettingCommandClasses[] = {
    RUNTIME_CLASS(GridSettingCommand),
    RUNTIME_CLASS(DrawSettingCommand),
    RUNTIME_CLASS(FeatureSettingCommand),
    RUNTIME_CLASS(ColorSettingCommand),
    RUNTIME_CLASS(LineTypeSettingCommand),
    RUNTIME_CLASS(LineWidthSettingCommand),
    RUNTIME_CLASS(OptionsCommand),
    RUNTIME_CLASS(HatchPatternSettingCommand),
    RUNTIME_CLASS(SaveFeatureSetting2dCommand),
    nullptr,
};

// Counts up to the null entry, which must stay last; with the present table the result is 9.
int LinkSettingCommandClasses()
{
    CommandBase::SetSelectionTest(430, &SaveFeatureSetting2dCommand::CanExecuteWithSelection);
    int count = 0;
    while (kSettingCommandClasses[count] != nullptr)
        ++count;
    return count;
}
