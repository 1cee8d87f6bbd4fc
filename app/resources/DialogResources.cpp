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
    // DWG/DXF 書き出し設定: save type, drawing, version, options, image type, help, OK, キャンセル.
    {600, 245, 167, {
        {2328, nullptr, 14, 10, 100, 10},
        {2329, nullptr, 14, 24, 108, 10},
        {2330, nullptr, 126, 22, 110, 100},
        {2326, nullptr, 80, 42, 90, 80},
        {2331, nullptr, 14, 62, 140, 10},
        {2333, nullptr, 14, 76, 140, 10},
        {2323, nullptr, 14, 90, 200, 10},
        {2320, nullptr, 90, 104, 34, 12},
        {2321, nullptr, 124, 104, 10, 12},
        {2341, nullptr, 120, 122, 80, 80},
        {57670, nullptr, 7, 146, 15, 14},
        {1, "OK", 133, 146, 50, 14},
        {2, "キャンセル", 188, 146, 50, 14},
    }},
    // SFC/P21 読み込み設定: white to black, help, OK, キャンセル.
    {602, 186, 52, {
        {2332, nullptr, 14, 10, 140, 10},
        {57670, nullptr, 7, 31, 15, 14},
        {1, "OK", 74, 31, 50, 14},
        {2, "キャンセル", 129, 31, 50, 14},
    }},
    // DWG/DXF 読み込み設定: paper, placement and scale, line width, options, help, OK, キャンセル.
    {601, 262, 189, {
        {2313, nullptr, 60, 16, 70, 80},
        {2314, nullptr, 140, 17, 30, 10},
        {2315, nullptr, 175, 17, 30, 10},
        {2334, nullptr, 60, 34, 60, 12},
        {2336, nullptr, 132, 34, 60, 12},
        {2338, nullptr, 14, 52, 100, 10},
        {2339, nullptr, 14, 66, 110, 10},
        {2322, nullptr, 157, 65, 34, 12},
        {2324, nullptr, 191, 65, 10, 12},
        {2325, nullptr, 210, 65, 34, 12},
        {2327, nullptr, 244, 65, 10, 12},
        {2340, nullptr, 80, 86, 50, 100},
        {2332, nullptr, 14, 106, 120, 10},
        {2333, nullptr, 14, 120, 120, 10},
        {2342, nullptr, 14, 134, 120, 10},
        {2343, nullptr, 140, 106, 110, 10},
        {2320, nullptr, 210, 119, 30, 12},
        {2321, nullptr, 240, 119, 10, 12},
        {2344, nullptr, 130, 148, 30, 12},
        {2345, nullptr, 160, 148, 10, 12},
        {57670, nullptr, 7, 168, 15, 14},
        {1, "OK", 150, 168, 50, 14},
        {2, "キャンセル", 205, 168, 50, 14},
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
