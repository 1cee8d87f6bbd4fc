/*
 * Finds message texts by binary search in a constant table, which therefore has to stay in
 * ascending id order.
 */
#include "StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringResource {
    UINT id;
    const char* text;
};

// Sorted by id.
const StringResource kStrings[] = {
    {IDP_COMMAND_FAILURE, "コマンドの実行に失敗しました。"},
    {IDP_PARSE_INT, "整数を入力してください。"},
    {IDP_PARSE_REAL, "数字を入力してください。"},
    {IDP_PARSE_INT_RANGE, "%1 から %2 までの整数を入力してください。"},
    {IDP_PARSE_REAL_RANGE, "%1 から %2 までの数字を入力してください。"},
    {IDP_PARSE_STRING_SIZE, "%1 文字以内で入力してください。"},
    {IDP_PARSE_UINT, "正の整数を入力してください。"},
};

} // namespace

const char* FindStringResource(UINT id)
{
    const auto found = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
        [](const StringResource& entry, UINT key) { return entry.id < key; });
    // The search stops at the first id not below the key: 0xF115 lands on IDP_PARSE_UINT (0xF117),
    // hence the second comparison.
    return found != std::end(kStrings) && found->id == id ? found->text : nullptr;
}
