#pragma once

// Fixture of the display-primitive creator tests: the five tables with their defaults, three
// layers and a layer group of known numbers, and a creator over them.

#include "ColorFeatureTable.h"
#include "FixedTextMeasurer.h"
#include "Graphic2dBase.h"
#include "Graphic2dDataCreator.h"
#include "Graphic2dDataList.h"
#include "HatchPatternTable.h"
#include "LayerFeatureTable.h"
#include "LineTypeFeatureTable.h"
#include "LineWidthFeatureTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace creatortest {

/// The protected members opened up.
class TestCreator : public Graphic2dDataCreator {
public:
    using Graphic2dDataCreator::CreateGraphicDataFromResolveFeature;
    using Graphic2dDataCreator::CreateRegionGraphicDataFromFeature;
    using Graphic2dDataCreator::Graphic2dDataCreator;
};

constexpr COLORREF kOwnColor = 0x123456;
constexpr double kOwnWidth = 0.77;
constexpr long kMissingLayer = 999;

inline std::vector<double> Pitches(const Graphic2dBase& data)
{
    return std::vector<double>(data.m_pitches.GetData(), data.m_pitches.GetData() + data.m_pitches.GetSize());
}

inline std::vector<int> Types(const Graphic2dDataList& list)
{
    std::vector<int> types;
    for (int i = 0; i < list.GetSize(); ++i)
        types.push_back(list.GetAt(i)->GetType());
    return types;
}

class CreatorTest : public ::testing::Test {
protected:
    CreatorTest()
    {
        colors.InitializeColors();
        lineTypes.InitializeLineTypes();
        widths.InitializeLineWidths();
        plainLayer = layers.AddLayer(-1, "plain", LayerFeatureStateEditable);
        layers.SetLayerPenAttribute(plainLayer, 2, 1, 3);
        dashedLayer = layers.AddLayer(-1, "dashed", LayerFeatureStateEditable);
        layers.SetLayerPenAttribute(dashedLayer, 4, 2, 5);
        groupLayer = layers.AddLayerGroup(-1, "group");
        oddLayer = layers.AddLayer(-1, "odd", LayerFeatureStateEditable);
        layers.SetLayerPenAttribute(oddLayer, 300, 500, 20);
    }

    COLORREF Entry(short number) const { return colors.GetColorRef(number); }
    double Width(short number) const { return widths.GetLineWidth(number); }

    ColorFeatureTable colors;
    LineTypeFeatureTable lineTypes;
    LineWidthFeatureTable widths;
    LayerFeatureTable layers;
    HatchPatternTable patterns;
    long plainLayer = -1;  // colour 2, solid, width 3
    long dashedLayer = -1; // colour 4, line type 2, width 5
    long groupLayer = -1;  // a group: its own numbers stay 1, 1, 1
    long oddLayer = -1;    // numbers past the tables: 300, 500, 20
    TestCreator creator{&colors, &lineTypes, &widths, &layers, &patterns};
    FixedTextMeasurer measurer;
};

} // namespace creatortest
