// DXF files written from group pairs, for the converter's tests and the program's.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace acadtest {

using Group = std::pair<int, std::string>;
using Groups = std::vector<Group>;

inline std::string Pairs(const Groups& groups)
{
    std::string out;
    for (const auto& [code, value] : groups)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

/// A whole file: the header (AC1015, ANSI_932 unless given), the tables, blocks and entities.
inline std::string DxfFile(const Groups& entities, const Groups& tables = {}, const Groups& blocks = {},
    const std::string& version = "AC1015", const std::string& codePage = "ANSI_932")
{
    Groups all = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, version}, {9, "$DWGCODEPAGE"}, {3, codePage},
        {0, "ENDSEC"}};
    auto section = [&](const char* name, const Groups& body) {
        all.push_back({0, "SECTION"});
        all.push_back({2, name});
        all.insert(all.end(), body.begin(), body.end());
        all.push_back({0, "ENDSEC"});
    };
    section("TABLES", tables);
    section("BLOCKS", blocks);
    section("ENTITIES", entities);
    all.push_back({0, "EOF"});
    return Pairs(all);
}

} // namespace acadtest
