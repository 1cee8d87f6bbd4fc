#include "DialogResources.h"

#include <algorithm>

namespace {

const std::vector<DialogResource> kDialogs = {
    // The tree dialog: page tree, preview area, page area (hidden), help, OK, キャンセル.
    {552, 275, 207, {
        {2022, nullptr, 7, 8, 84, 89},
        {2025, nullptr, 7, 107, 84, 70},
        {2021, nullptr, 99, 5, 169, 145},
        {57670, nullptr, 7, 186, 15, 14},
        {1, "OK", 161, 186, 50, 14},
        {2, "キャンセル", 217, 186, 50, 14},
    }},
};

} // namespace

const DialogControlResource* DialogResource::FindControl(UINT controlId) const
{
    const auto found = std::find_if(controls.begin(), controls.end(),
        [controlId](const DialogControlResource& control) { return control.id == controlId; });
    return found != controls.end() ? &*found : nullptr;
}

const DialogResource* FindDialogResource(UINT id)
{
    const auto found = std::find_if(kDialogs.begin(), kDialogs.end(),
        [id](const DialogResource& dialog) { return dialog.id == id; });
    return found != kDialogs.end() ? &*found : nullptr;
}
