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
    // The delete confirmation: icon, question, はい (default), すべて削除, いいえ, キャンセル.
    {553, 270, 74, {
        {2438, nullptr, 7, 7, 20, 20},
        {2439, nullptr, 38, 7, 221, 38},
        {6, "はい(&Y)", 48, 53, 50, 14},
        {2436, "すべて削除(&A)", 103, 53, 50, 14},
        {7, "いいえ(&N)", 158, 53, 50, 14},
        {2, "キャンセル", 213, 53, 50, 14},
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
