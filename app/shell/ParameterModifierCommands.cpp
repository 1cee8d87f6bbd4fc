/*
 * Connects a block of menu ids to the command manager: the router calls back with an id, which is
 * translated to a modifier code and applied to the running command. One shared test decides both
 * whether the menu item is enabled and whether the command acts.
 */
#include "ParameterModifierCommands.h"

#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandRouter.h"
#include "ParameterModifierBase.h"

namespace {

// These bounds and the switch below must change together; an id inside the range without a case
// would pass code 0 to the manager.
constexpr UINT kFirstModifierCommand = 37256;
constexpr UINT kLastModifierCommand = 37262;

} // namespace

int ParameterModifierCodeOfCommand(UINT id)
{
    switch (id) {
    case 37256:
        return ParameterModifierLengthOf2Point;
    case 37257:
        return ParameterModifierFeatureLength;
    case 37258:
        return ParameterModifierAngleOf2Point;
    case 37259:
        return ParameterModifierAngleOf3Point;
    case 37260:
        return ParameterModifierFeatureAngle;
    case 37261:
        return ParameterModifierRelativePoint;
    case 37262:
        return ParameterModifierMiddlePointOf2Point;
    default:
        return 0;
    }
}

void RegisterParameterModifierCommands(CommandRouter& router, const void* target, CommandManager* manager)
{
    if (manager == nullptr)
        return;
    // Evaluated at each call, so it follows the running command. A negative index counts as no
    // current parameter.
    auto applicable = [manager] {
        const CommandBase* command = manager->GetRunningCommand();
        return command != nullptr && command->GetCurrentParameter() >= 0;
    };
    // The handlers keep the bare manager pointer, so the manager must outlive the registration.
    router.Register(
        target, kFirstModifierCommand, kLastModifierCommand,
        [manager, applicable](UINT id) {
            if (applicable())
                manager->ApplyParameterModifier(ParameterModifierCodeOfCommand(id));
        },
        [applicable](CCmdUI& cmdUI) { cmdUI.Enable(applicable() ? TRUE : FALSE); });
}
