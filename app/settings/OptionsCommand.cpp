/*
 * Runs the options dialog on the current settings and applies the result only when it is accepted;
 * without a manager, store or settings it finishes at once.
 */
#include "OptionsCommand.h"

#include "COptionsDialog.h"
#include "ColorFeatureTable.h"
#include "CommandManager.h"
#include "DialogService.h"
#include "OptionSettings.h"

IMPLEMENT_DYNCREATE(OptionsCommand, CommandBase)

int OptionsCommand::Execute(int /*index*/)
{
    CommandManager* manager = GetManager();
    CommandOptionStore* store = manager ? manager->GetOptionStore() : nullptr;
    const OptionSettings* current = store ? store->GetOptionSettings() : nullptr;
    if (current == nullptr)
        return CommandStepFinished;

    // Declared before the dialog, which holds a pointer to it, so it is destroyed after it.
    ColorFeatureTable colors;
    colors.InitializeColors();
    COptionsDialog dialog(&colors, GetKind() == 641 ? COptionsDialog::PageSnap : COptionsDialog::PageNone,
        manager->GetMainWindow());
    dialog.LoadOptions(*current);
    const int result = DialogService::Current().DoModal(&dialog);
    // Runs after a cancel too.
    dialog.RememberShownPage();
    if (result == QDialog::Accepted) {
        OptionSettings options;
        dialog.StoreOptions(options);
        store->ApplyOptions(options);
    }
    return CommandStepFinished;
}
