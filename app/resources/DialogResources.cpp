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
    // The general page of the feature setting dialog: a label (0xFFFF) before each picker.
    {500, 170, 70, {
        {0xFFFF, "色(&C):", 7, 9, 38, 8},
        {2074, nullptr, 48, 7, 115, 14},
        {0xFFFF, "線種(&T):", 7, 29, 38, 8},
        {2075, nullptr, 48, 27, 115, 14},
        {0xFFFF, "線幅(&W):", 7, 49, 38, 8},
        {2076, nullptr, 48, 47, 115, 14},
    }},
    // The register-style dialog: label, name combo, etched line (0xFFFE), OK, キャンセル.
    {512, 190, 62, {
        {0xFFFF, "スタイル名(&N):", 7, 9, 58, 8},
        {2038, nullptr, 68, 7, 115, 100},
        {0xFFFE, nullptr, 7, 28, 176, 1},
        {1, "OK", 79, 39, 50, 14},
        {2, "キャンセル", 133, 39, 50, 14},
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
