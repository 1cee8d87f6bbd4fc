// Helpers of the DWG/DXF converter tests: DXF files written from group pairs, and a fresh
// document with one part drawing to read them into.
#pragma once

#include "ACadConvSetting.h"
#include "AcadConvert.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"

#include <gtest/gtest.h>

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

/// A document as a new one is (default tables, the paper) with one empty part drawing.
class ReadFixture {
public:
    ReadFixture()
    {
        document.InitDocument();
        drawingID = document.AddPartDrawingFeature(nullptr);
    }

    int Read(const std::string& bytes)
    {
        return AcadConvert().ReadData(bytes, &document, &setting, drawingID);
    }

    const DrawingFeatureBase* Drawing() const { return document.GetDrawingFeatureByID(drawingID); }

    /// The features of the drawing in order.
    std::vector<const Feature2dBase*> Features() const
    {
        std::vector<const Feature2dBase*> features;
        const DrawingFeatureBase* drawing = Drawing();
        for (int p = drawing->GetFirstFeaturePosition(); p >= 0; p = drawing->GetNextFeaturePosition(p))
            features.push_back(drawing->GetFeature(p));
        return features;
    }

    std::vector<FeatureType> Types() const
    {
        std::vector<FeatureType> types;
        for (const Feature2dBase* feature : Features())
            types.push_back(feature->GetFeatureType());
        return types;
    }

    Draw2dDocument document;
    ACadConvSetting setting;
    int drawingID = -1;
};

} // namespace acadtest
