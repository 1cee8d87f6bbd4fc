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
    // The point-marker page of the feature setting dialog.
    {501, 170, 84, {
        {0xFFFF, "タイプ(&T):", 7, 9, 40, 8},
        {2042, nullptr, 50, 7, 113, 120},
        {0xFFFF, "色(&C):", 7, 28, 40, 8},
        {2074, nullptr, 50, 26, 113, 14},
        {0xFFFF, "サイズ(&S):", 7, 47, 40, 8},
        {2044, nullptr, 50, 45, 60, 14},
        {2045, nullptr, 110, 45, 10, 14},
        {0xFFFF, "角度(&A):", 7, 66, 40, 8},
        {2047, nullptr, 50, 64, 60, 14},
        {2048, nullptr, 110, 64, 10, 14},
        {0xFFFF, "度", 124, 66, 20, 8},
    }},
    // The text page of the feature setting dialog, under its four headings (0xFFFD).
    {502, 250, 180, {
        {0xFFFD, "フォント", 7, 2, 236, 38},
        {0xFFFF, "フォント名(&F):", 14, 14, 60, 8},
        {2058, nullptr, 78, 12, 158, 150},
        {0xFFFF, "色(&C):", 14, 27, 60, 8},
        {2050, nullptr, 78, 25, 100, 14},
        {2164, "ボールド(&B)", 184, 25, 55, 14},
        {0xFFFD, "書式", 7, 42, 236, 66},
        {0xFFFF, "傾き(&A):", 14, 53, 60, 8},
        {2049, nullptr, 78, 51, 50, 14},
        {2051, nullptr, 128, 51, 10, 14},
        {0xFFFF, "度", 142, 53, 20, 8},
        {0xFFFF, "向き(&D):", 14, 67, 60, 8},
        {2077, "横書き(&H)", 78, 65, 55, 14},
        {2078, "縦書き(&V)", 138, 65, 55, 14},
        {0xFFFF, "文字高さ(&I):", 14, 81, 60, 8},
        {2060, nullptr, 78, 79, 50, 14},
        {2059, nullptr, 128, 79, 10, 14},
        {0xFFFF, "配置基準点(&L):", 14, 95, 60, 8},
        {2057, nullptr, 78, 93, 60, 120},
        {0xFFFD, "間隔", 7, 110, 236, 38},
        {0xFFFF, "文字幅比率(&W):", 14, 121, 60, 8},
        {2158, nullptr, 78, 119, 50, 14},
        {2159, nullptr, 128, 119, 10, 14},
        {0xFFFF, "%", 142, 121, 10, 8},
        {0xFFFF, "文字間隔(&S):", 14, 135, 60, 8},
        {2052, nullptr, 78, 133, 50, 14},
        {2053, nullptr, 128, 133, 10, 14},
        {0xFFFF, "行間隔(&P):", 150, 135, 45, 8},
        {2054, nullptr, 196, 133, 35, 14},
        {2055, nullptr, 231, 133, 10, 14},
        {0xFFFD, "飾り", 7, 150, 236, 26},
        {2161, "中抜き(&O)", 14, 161, 60, 12},
        {2162, "上下反転(&U)", 90, 161, 60, 12},
        {2163, "左右反転(&R)", 166, 161, 60, 12},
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
