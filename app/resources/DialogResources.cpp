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
    // The dimension page of the feature setting dialog: arrows, arrow position, outside lengths
    // and extension lines; a label (0xFFFF) before each control it names.
    {505, 169, 153, {
        {0xFFFF, "寸法線", 4, 2, 80, 8},
        {0xFFFF, "始点側の矢印タイプ(&T):", 6, 13, 62, 8},
        {2123, nullptr, 70, 11, 30, 100},
        {0xFFFF, "始点側の矢印サイズ(&S):", 6, 27, 62, 8},
        {2125, nullptr, 70, 25, 40, 12},
        {2126, nullptr, 110, 25, 10, 12},
        {0xFFFF, "終点側の矢印タイプ(&U):", 6, 41, 62, 8},
        {2124, nullptr, 70, 39, 30, 100},
        {0xFFFF, "終点側の矢印サイズ(&X):", 6, 55, 62, 8},
        {2071, nullptr, 70, 53, 40, 12},
        {2104, nullptr, 110, 53, 10, 12},
        {0xFFFF, "矢印位置(&P):*", 6, 69, 62, 8},
        {2132, nullptr, 70, 67, 50, 100},
        {0xFFFF, "矢印位置が外側のとき外側に延長する長さ:", 4, 82, 160, 8},
        {0xFFFF, "始点側(&F):*", 6, 93, 30, 8},
        {2063, nullptr, 38, 91, 34, 12},
        {2064, nullptr, 72, 91, 10, 12},
        {0xFFFF, "終点側(&G):*", 86, 93, 30, 8},
        {2165, nullptr, 118, 91, 34, 12},
        {2166, nullptr, 152, 91, 10, 12},
        {0xFFFF, "寸法補助線", 124, 2, 44, 8},
        {2136, "始点側の補助線を表示(&V)", 124, 12, 44, 10},
        {2137, "終点側の補助線を表示(&W)", 124, 24, 44, 10},
        {0xFFFF, "始点側の延長長さ(&E):", 124, 36, 44, 8},
        {2131, nullptr, 124, 45, 34, 12},
        {2133, nullptr, 158, 45, 10, 12},
        {0xFFFF, "終点側の延長長さ(&J):", 124, 58, 44, 8},
        {2134, nullptr, 124, 67, 34, 12},
        {2135, nullptr, 158, 67, 10, 12},
        {0xFFFF, "補助線の長さ", 4, 106, 80, 8},
        {0xFFFF, "補助線の長さの指定方法(&K):", 6, 117, 70, 8},
        {2167, nullptr, 78, 115, 88, 100},
        {0xFFFF, "始点側(&D):", 6, 131, 30, 8},
        {2127, nullptr, 38, 129, 34, 12},
        {2128, nullptr, 72, 129, 10, 12},
        {0xFFFF, "終点側(&H):", 86, 131, 30, 8},
        {2129, nullptr, 118, 129, 34, 12},
        {2130, nullptr, 152, 129, 10, 12},
        {0xFFFF, "・ * マークのある設定は [自動設定] の値が優先されます。", 4, 143, 165, 8},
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
