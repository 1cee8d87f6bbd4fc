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
    // The hatch page: the type group (0xFFFC) with its radio buttons, the fill colours, the
    // transparency, the two pattern lists over one another and the outline.
    {511, 254, 242, {
        {0xFFFC, "ハッチングの種類", 7, 4, 240, 28},
        {2301, "塗りつぶし(&F)", 14, 16, 60, 10},
        {2302, "パターン(&P)", 78, 16, 55, 10},
        {2303, "ユーザ定義(&V)", 136, 16, 58, 10},
        {2495, "設定(&S)...", 196, 14, 46, 14},
        {2517, "色(&C):", 7, 40, 60, 8},
        {2304, nullptr, 70, 38, 110, 14},
        {2518, "パターンの色(&U):", 7, 58, 60, 8},
        {2297, nullptr, 70, 56, 110, 14},
        {2519, "透過性(&S):", 7, 76, 60, 8},
        {2299, nullptr, 70, 74, 26, 14},
        {2520, "%", 99, 76, 10, 8},
        {2298, nullptr, 110, 74, 137, 14},
        {2521, "パターン(&V):", 7, 94, 60, 8},
        {2300, nullptr, 7, 104, 240, 72},
        {2305, nullptr, 7, 104, 240, 72},
        {2401, "枠を表示する(&R)", 7, 180, 100, 10},
        {0xFFFF, "枠の色(&D):", 7, 196, 60, 8},
        {2404, nullptr, 70, 194, 110, 14},
        {0xFFFF, "枠の線種(&T):", 7, 212, 60, 8},
        {2402, nullptr, 70, 210, 110, 14},
        {0xFFFF, "枠の線幅(&W):", 7, 228, 60, 8},
        {2403, nullptr, 70, 226, 110, 14},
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
