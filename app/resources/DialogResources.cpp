/*
 * Holds the dialog templates as one constant table and finds a template, or a control in it, by
 * id. A caller first gets the template from FindDialogResource and then asks that template's
 * FindControl, because control ids are unique at most within a template: 2074 stands in both 500
 * and 501, and 57670 in four of them. Both lookups return pointers into the table, so nothing is
 * copied and the caller owns nothing. The table is built during static initialisation and never
 * changes afterwards, so lookups belong after the start of main, not in the initialisers of other
 * files' globals.
 */
#include "DialogResources.h"

#include <algorithm>

namespace {

// A row gives the dialog's id, width and height, then its controls as id, text, x, y, width and
// height. The values are matched to the struct fields by position, and as most are plain integers,
// swapped fields would still compile. Positions count from the dialog's corner, also inside a
// group: in 502 the heading at y 42 is 66 high and ends at 108, the next starts at 110, so a
// taller group means moving every row below it. Fields with a narrow partner touch it: in 505,
// 2125 starts at 86, is 34 wide, and 2126 starts at 120.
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
    {505, 250, 174, {
        {0xFFFF, "寸法線", 4, 2, 80, 8},
        {0xFFFF, "始点側の矢印タイプ(&T):", 8, 14, 76, 8},
        {2123, nullptr, 86, 12, 44, 100},
        {0xFFFF, "始点側の矢印サイズ(&S):", 8, 30, 76, 8},
        {2125, nullptr, 86, 28, 34, 12},
        {2126, nullptr, 120, 28, 10, 12},
        {0xFFFF, "終点側の矢印タイプ(&U):", 8, 46, 76, 8},
        {2124, nullptr, 86, 44, 44, 100},
        {0xFFFF, "終点側の矢印サイズ(&X):", 8, 62, 76, 8},
        {2071, nullptr, 86, 60, 34, 12},
        {2104, nullptr, 120, 60, 10, 12},
        {0xFFFF, "矢印位置(&P):*", 8, 78, 76, 8},
        {2132, nullptr, 86, 76, 44, 100},
        {0xFFFF, "矢印位置が外側のとき外側に延長する長さ:", 4, 94, 160, 8},
        {0xFFFF, "始点側(&F):*", 8, 107, 36, 8},
        {2063, nullptr, 46, 105, 34, 12},
        {2064, nullptr, 80, 105, 10, 12},
        {0xFFFF, "終点側(&G):*", 96, 107, 36, 8},
        {2165, nullptr, 134, 105, 34, 12},
        {2166, nullptr, 168, 105, 10, 12},
        {0xFFFF, "寸法補助線", 140, 2, 80, 8},
        {2136, "始点側の補助線を表示(&V)", 144, 12, 104, 10},
        {2137, "終点側の補助線を表示(&W)", 144, 24, 104, 10},
        {0xFFFF, "始点側の延長長さ(&E):", 144, 40, 62, 8},
        {2131, nullptr, 206, 38, 30, 12},
        {2133, nullptr, 236, 38, 10, 12},
        {0xFFFF, "終点側の延長長さ(&J):", 144, 56, 62, 8},
        {2134, nullptr, 206, 54, 30, 12},
        {2135, nullptr, 236, 54, 10, 12},
        {0xFFFF, "補助線の長さ", 4, 122, 80, 8},
        {0xFFFF, "補助線の長さの指定方法(&K):", 8, 134, 86, 8},
        {2167, nullptr, 96, 132, 110, 100},
        {0xFFFF, "始点側(&D):", 8, 149, 36, 8},
        {2127, nullptr, 46, 147, 34, 12},
        {2128, nullptr, 80, 147, 10, 12},
        {0xFFFF, "終点側(&H):", 96, 149, 36, 8},
        {2129, nullptr, 134, 147, 34, 12},
        {2130, nullptr, 168, 147, 10, 12},
        {0xFFFF, "・ * マークのある設定は [自動設定] の値が優先されます。", 4, 164, 240, 8},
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
    // 作図部品のインポート設定（JWK 図形ファイル）: layer choice, layer, text, reference path, help, OK, キャンセル.
    {604, 250, 132, {
        {2380, nullptr, 14, 12, 200, 10},
        {2384, nullptr, 28, 26, 150, 100},
        {2381, nullptr, 14, 46, 226, 10},
        {2385, nullptr, 14, 62, 226, 10},
        {2386, nullptr, 14, 94, 170, 12},
        {2387, nullptr, 190, 93, 50, 14},
        {57670, nullptr, 7, 112, 15, 14},
        {1, "OK", 135, 112, 50, 14},
        {2, "キャンセル", 190, 112, 50, 14},
    }},
};

} // namespace

// Searches the controls from the front and returns the first match. That is exact for ids used
// once in the template, but the ids from 0xFFFC to 0xFFFF mark kinds of items and may repeat: in
// template 500, FindControl(0xFFFF) gives the label at y 9 and never those at y 29 and 49. Labels
// after the first must be reached by walking through controls. The text of the control found may
// be null, as for 2074, so test it before use. The height may reach past the dialog: the combo
// 2038 of template 512 runs from y 7 to 107 in a dialog 62 high.
const DialogControlResource* DialogResource::FindControl(UINT controlId) const
{
    // A linear search, since the controls stand in tab order and not by id; sorting them to search
    // faster would change that order.
    const auto found = std::find_if(controls.begin(), controls.end(),
        [controlId](const DialogControlResource& control) { return control.id == controlId; });
    // The pointer leads into this template's own vector. For a template of the table it holds
    // until the program's static data is destroyed; taken from a copied DialogResource, it dies
    // with the copy. An id that is not in the template gives null, which the caller must test.
    return found != controls.end() ? &*found : nullptr;
}

// Each dialog id stands once in the table, so the first match is the only one; a second row with
// the same id would never be found. For 512 the search passes the seven templates before it and
// returns the one of 190 by 62 dialog units with five controls. The size and the rectangles come
// back in dialog units as written, with no conversion to pixels here.
const DialogResource* FindDialogResource(UINT id)
{
    // The rows are not sorted by id (552 and 553 come before 500), so a binary search would miss
    // some; a new template can go anywhere in the table.
    const auto found = std::find_if(kDialogs.begin(), kDialogs.end(),
        [id](const DialogResource& dialog) { return dialog.id == id; });
    // Null for an id without a template, so check the result before calling FindControl on it.
    // Otherwise the address is that of the row itself, the same on each call.
    return found != kDialogs.end() ? &*found : nullptr;
}
