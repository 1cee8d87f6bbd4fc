/*
 * Checks what a document reports as in use: the colour, line width and line type numbers of a
 * feature or of the whole document, the layers that hold features, and the fonts of its texts. The
 * fixture gives layers B and C colours of their own, so a number 0 resolved through a layer shows
 * up as 5 or 8 instead of vanishing. Tests build features locally, ask about them directly or add
 * them to the document first, and compare sorted lists. Groups and component definitions matter
 * throughout, since their members are reached through the feature or definition that holds them.
 */
#include "Balloon2dFeature.h"
#include "DocumentFeatureTestUtil.h"
#include "GroupComponentTestUtil.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "PatternHatchFormat.h"
#include "RadiusDimension2dFeature.h"
#include "Text2dFeature.h"

#include <TColStd_MapOfInteger.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The map is a hash map, so its iteration order is not defined; sorting gives the tests a list
// they can compare with a literal. Keys are unique, so a number used by several parts of a feature
// appears once.
std::vector<int> Sorted(const TColStd_MapOfInteger& map)
{
    std::vector<int> numbers;
    for (TColStd_MapOfInteger::Iterator it(map); it.More(); it.Next())
        numbers.push_back(it.Key());
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Takes the feature by value and returns the changed copy, so a temporary can be passed and the
// derived type is kept. A line type number of 0 leaves the feature's own line type alone, whereas
// colour 0 and width 0 are really set and stand for the layer's number.
template <class F>
F Colored(F feature, short colorNo, short widthNo = 0, short lineTypeNo = 0)
{
    EXPECT_EQ(feature.SetColorNo(colorNo), 1);
    EXPECT_EQ(feature.SetLineWidthNo(widthNo), 1);
    if (lineTypeNo) {
        EXPECT_EQ(feature.SetLineTypeNo(lineTypeNo), 1);
    }
    return feature;
}

// Non-fatal EXPECT is used because the fatal ASSERT macros return without a value and so need a
// void function.
Text2dFeature Text(const char* font, TextOrientType orient, int layer)
{
    Text2dFeature text;
    text.SetText("abc");
    EXPECT_EQ(text.SetFontName(font), 1);
    EXPECT_EQ(text.SetOrientType(orient), 1);
    text.SetLayerID(layer);
    return text;
}

} // namespace

class DocumentUsage : public docfeaturetest::DocumentFeatureFixture {
protected:
    DocumentUsage()
    {
        // Layer colours: A 2, B 5, C 8.
        EXPECT_EQ(doc.Layers().SetLayerColorNo(layerB, 5), 1);
        EXPECT_EQ(doc.Layers().SetLayerColorNo(layerC, 8), 1);
    }
    std::vector<int> Colors(const Feature2dBase& feature) const
    {
        TColStd_MapOfInteger map;
        EXPECT_EQ(doc.GetUsedFeatureColorNoMap(&feature, map), 0);
        return Sorted(map);
    }
    std::vector<int> Widths(const Feature2dBase& feature) const
    {
        TColStd_MapOfInteger map;
        doc.GetUsedFeatureLineWidthNoMap(&feature, map);
        return Sorted(map);
    }
    std::vector<int> LineTypes(const Feature2dBase& feature) const
    {
        TColStd_MapOfInteger map;
        doc.GetUsedFeatureLineTypeNoMap(&feature, map);
        return Sorted(map);
    }
};

// Each feature type draws from a different set of numbers. The two leads show that a separate text
// colour counts only when its flag is on, and line types are expected here for the plain lines
// alone.
TEST_F(DocumentUsage, NumbersAreThoseDrawnByFeatureType)
{
    using docfeaturetest::MakeLine;
    const Line2dFeature own = Colored(MakeLine(0, 0, 1, 0, layerB), 3, 2, 4);
    const Line2dFeature byLayer = Colored(MakeLine(0, 0, 1, 0, layerB), 0, 1, 3);

    Lead2dFeature lead = Colored(Lead2dFeature(), 2, 3);
    lead.SetLayerID(layerB);
    ASSERT_EQ(lead.SetTextColorNo(7), 1);
    // The copy is taken before the flag is set, so it keeps text colour 7 without drawing with it:
    // its expected colours are {2}, against {2, 7} for the first lead.
    Lead2dFeature leadSameText = lead;
    lead.SetTextColorDifferentLead(1);

    Balloon2dFeature balloon = Colored(Balloon2dFeature(), 2, 3);
    balloon.SetLayerID(layerB);
    ASSERT_EQ(balloon.SetLeadColorNo(6), 1);
    ASSERT_EQ(balloon.SetTextColorNo(7), 1);
    ASSERT_EQ(balloon.SetLeadLineWidthNo(4), 1);
    balloon.SetLeadColorDifferentBalloon(1);
    balloon.SetTextColorDifferentBalloon(1);
    balloon.SetLeadLineWidthDifferentBalloon(1);

    LinearDimension2dFeature linear = Colored(LinearDimension2dFeature(), 2, 3);
    linear.SetLayerID(layerB);
    ASSERT_EQ(linear.SetDimTextColorNo(9), 1);
    linear.SetDimTextColorDifferentDim(1);
    ASSERT_EQ(linear.SetProjectionColorNo(10), 1);
    ASSERT_EQ(linear.SetProjectionWidthNo(6), 1);
    linear.SetProjectionColorDifferentDim(1);
    linear.SetProjectionWidthDifferentDim(1);
    RadiusDimension2dFeature radius = Colored(RadiusDimension2dFeature(), 0, 3);
    radius.SetLayerID(layerB);

    // Width 5 is set on the text and still expected to be absent, since a text reports no line
    // width.
    const Text2dFeature text = Colored(Text("Font", TextOrientHorizontal, layerB), 4, 5);

    struct Case {
        const char* what;
        const Feature2dBase* feature;
        std::vector<int> colors;
        std::vector<int> widths;
        std::vector<int> lineTypes;
    };
    const Case cases[] = {
        {"own numbers", &own, {3}, {2}, {4}},
        {"numbers 0 by the layer", &byLayer, {5}, {1}, {3}},
        {"lead with its own text colour", &lead, {2, 7}, {3}, {}},
        {"lead", &leadSameText, {2}, {3}, {}},
        {"balloon", &balloon, {2, 6, 7}, {3, 4}, {}},
        {"linear dimension", &linear, {2, 9, 10}, {3, 6}, {}},
        {"radius dimension", &radius, {5}, {3}, {}},
        {"text", &text, {4}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Colors(*c.feature), c.colors);
        EXPECT_EQ(Widths(*c.feature), c.widths);
        EXPECT_EQ(LineTypes(*c.feature), c.lineTypes);
    }
}

TEST_F(DocumentUsage, HatchesAddTheirFillOutlineAndPattern)
{
    const Circle2dFeature edge = Colored(regiontest::Circle(0, 0, 5), 6, 2, 3);
    Region2dFeature outline;
    ASSERT_GE(outline.AddFeature(&edge), 0);
    // The outline has colour 4 and line type 5 of its own besides the edge's 6 and 3. Once the
    // outline is shown both colours join the hatch's own 3, giving {3, 4, 6}, and the line types
    // become {3, 5}.
    ASSERT_EQ(outline.SetColorNo(4), 1);
    ASSERT_EQ(outline.SetLineTypeNo(5), 1);

    Hatch2dFeature solid = Colored(Hatch2dFeature(), 3);
    solid.SetLayerID(layerB);
    ASSERT_EQ(solid.SetOuterRegion(&outline), 1);
    EXPECT_EQ(Colors(solid), std::vector<int>{3}); // the outline is not drawn
    EXPECT_EQ(LineTypes(solid), std::vector<int>{});
    ASSERT_EQ(solid.SetRegionDisplayMode(1), 1);
    EXPECT_EQ(Colors(solid), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(LineTypes(solid), (std::vector<int>{3, 5}));

    Hatch2dFeature pattern = solid;
    ASSERT_EQ(pattern.SetHatchType(HatchFeatureTypePattern), 1);
    ASSERT_EQ(pattern.GetPatternHatchFormat()->SetPatternColorNo(9), 1);
    EXPECT_EQ(Colors(pattern), (std::vector<int>{3, 4, 6, 9}));

    // A user pattern adds the colours of its lines, a line colour 0 by the hatch's layer.
    LineHatchPattern lines = docfeaturetest::LinePattern("Lines");
    // The second line item lets one pattern mix a fixed colour, 11 on item 0, with colour 0 on
    // item 1, which becomes 5 on layer B.
    LineHatchPatternLineItem second;
    second.SetSpace(3.0);
    lines.AddLineItem(second);
    ASSERT_EQ(lines.SetLineColorNo(0, 11), 1);
    ASSERT_EQ(lines.SetLineColorNo(1, 0), 1);
    ASSERT_EQ(lines.SetLineTypeNo(0, 7), 1);
    const LONG patternID = doc.AddHatchPattern(&lines);
    ASSERT_NE(patternID, -1);
    Hatch2dFeature user = docfeaturetest::UserHatch(patternID, layerB);
    EXPECT_EQ(Colors(user), (std::vector<int>{5, 11}));
    const std::vector<int> userLineTypes = LineTypes(user);
    EXPECT_NE(std::find(userLineTypes.begin(), userLineTypes.end(), 7), userLineTypes.end());
}

TEST_F(DocumentUsage, GroupsAndComponentsAddTheirMembersOnTheirLayers)
{
    using docfeaturetest::MakeLine;
    const Line2dFeature onB = Colored(MakeLine(0, 0, 1, 0, layerB), 0);
    const Line2dFeature red = Colored(MakeLine(0, 0, 1, 0, layerB), 1);
    // A group or component on layer 0 draws its members on their layers; on a layer, on that.
    EXPECT_EQ(Colors(grouptest::Group("g0", {&onB, &red}, 0)), (std::vector<int>{1, 5}));
    // Only the member with colour 0 follows the group's layer: it turns from 5 on B into 8 on C,
    // while colour 1 stays 1.
    EXPECT_EQ(Colors(grouptest::Group("gC", {&onB, &red}, layerC)), (std::vector<int>{1, 8}));

    const DrawComponent2dFeatureDefine define = grouptest::Define("def", {&onB, &red});
    const long defineID = doc.AddDrawComponentDefine(&define);
    ASSERT_NE(defineID, -1);
    const DrawComponent2dFeature onZero = grouptest::Component(defineID, 0, 0, 0, 1, 1, 0);
    const DrawComponent2dFeature onC = grouptest::Component(defineID, 0, 0, 0, 1, 1, layerC);
    const int zeroID = doc.AddFeature(&onZero, paper, 0);
    const int cID = doc.AddFeature(&onC, paper, 0);
    ASSERT_GT(zeroID, 0);
    ASSERT_GT(cID, 0);
    EXPECT_EQ(Colors(*doc.GetFeature(zeroID)), (std::vector<int>{1, 5}));
    EXPECT_EQ(Colors(*doc.GetFeature(cID)), (std::vector<int>{1, 8}));

    // The whole document: emptied first, then its size.
    TColStd_MapOfInteger map;
    // A number from before the call must not survive, or the size would be 5 and 99 would be in
    // the list. The four expected numbers are 1 from the red member, 2 from the line on A, and 5
    // and 8 from the other member on B and C.
    map.Add(99);
    ASSERT_GT(AddLine(AddPart("part"), 0, layerA), 0); // colour 0 on A, which has 2
    EXPECT_EQ(doc.GetUsedFeatureColorNoMap(map), 4);
    EXPECT_EQ(Sorted(map), (std::vector<int>{1, 2, 5, 8}));
    // Widths and line types 0 by the layers: A has width 3 and line type 2, B and C 1 and 1.
    EXPECT_EQ(doc.GetUsedFeatureLineWidthNoMap(map), 2);
    EXPECT_EQ(Sorted(map), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc.GetUsedFeatureLineTypeNoMap(map), 2);
    EXPECT_EQ(Sorted(map), (std::vector<int>{1, 2}));
}

// Each case puts the otherwise unused line type into one place, checks that it is found, takes it
// out again and checks that it is gone. The number must be free before the first case and after
// each undo, as the next case would otherwise pass for the wrong reason.
TEST_F(DocumentUsage, ALineTypeIsInUseWhereverItIsNamed)
{
    constexpr short kUnused = 9;
    ASSERT_EQ(doc.IsUsedLineTypeNo(kUnused), 0);
    ASSERT_EQ(doc.IsUsedLineTypeNo(2), 1); // layer A

    struct Case {
        const char* what;
        std::function<void()> use;
        std::function<void()> undo;
    };
    HatchSetting hatchStyle = *doc.GetHatchSetting();
    ASSERT_EQ(hatchStyle.SetRegionLineTypeNo(kUnused), 1);
    LineHatchPattern lines = docfeaturetest::LinePattern("Lines");
    ASSERT_EQ(lines.SetLineTypeNo(0, kUnused), 1);
    const Line2dFeature dashed = Colored(docfeaturetest::MakeLine(0, 0, 1, 0, layerA), 0, 0, kUnused);
    const DrawComponent2dFeatureDefine inner = grouptest::Define("inner", {&dashed});
    // Both ids are written by a case's use step and read by its undo step, so they live outside
    // the lambdas, which capture them by reference. A failed ASSERT inside a lambda leaves only
    // that lambda; the loop goes on.
    long innerID = -1;
    int recordID = -1;
    const Case cases[] = {
        {"a hatch setting style", [&] { ASSERT_EQ(doc.SetHatchSettingStyle("H", &hatchStyle), 1); },
            [&] { doc.DeleteHatchSettingStyle("H"); }},
        {"a layer", [&] { ASSERT_EQ(doc.SetLayerLineTypeNo(layerB, kUnused, 0), 1); },
            [&] { ASSERT_EQ(doc.SetLayerLineTypeNo(layerB, 1, 0), 1); }},
        {"a user hatch pattern", [&] { ASSERT_NE(doc.AddHatchPattern(&lines), -1); },
            [&] { ASSERT_EQ(doc.DeleteHatchPattern(doc.GetHatchPatternTable()->GetHatchPatternID(0)), 1); }},
        {"a definition nested in another",
            [&] {
                // The line type sits two levels down: outer places inner, and inner holds the
                // dashed line. Asking about outer alone must therefore follow the placed component
                // into its definition.
                innerID = doc.AddDrawComponentDefine(&inner);
                const DrawComponent2dFeature placed = grouptest::Component(innerID);
                const DrawComponent2dFeatureDefine outer = grouptest::Define("outer", {&placed});
                ASSERT_NE(doc.AddDrawComponentDefine(&outer), -1);
                EXPECT_EQ(doc.IsUsedLineTypeNo(doc.GetComponentDefineTable()->GetComponentDefine("outer"), kUnused), 1);
            },
            [&] {
                ASSERT_EQ(doc.DeleteDrawComponentDefine(doc.GetComponentDefineTable()->GetComponentDefineID("outer")), 1);
                ASSERT_EQ(doc.DeleteDrawComponentDefine(innerID), 1);
            }},
        {"a feature in a group", [&] {
             const DrawGroup2dFeature group = grouptest::Group("g", {&dashed}, layerA);
             recordID = doc.AddFeature(&group, paper, 0);
             ASSERT_GT(recordID, 0); },
            [&] { ASSERT_EQ(doc.DeleteFeature(recordID, 0), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.use();
        EXPECT_EQ(doc.IsUsedLineTypeNo(kUnused), 1);
        c.undo();
        EXPECT_EQ(doc.IsUsedLineTypeNo(kUnused), 0);
    }
}

// Places B directly and through a group, C through the group and A through a component's
// definition, so the queries can be told apart by how far they look inside.
TEST_F(DocumentUsage, LayersInUseAndFeatureCounts)
{
    using docfeaturetest::MakeLine;
    const Line2dFeature onA = MakeLine(0, 0, 1, 0, layerA);
    const Line2dFeature onB = MakeLine(0, 0, 1, 0, layerB);
    const Line2dFeature onC = MakeLine(0, 0, 1, 0, layerC);
    ASSERT_GT(doc.AddFeature(&onB, paper, 0), 0);
    const DrawGroup2dFeature group = grouptest::Group("g", {&onB, &onC}, 0);
    ASSERT_GT(doc.AddFeature(&group, AddPart("part"), 0), 0);
    const DrawComponent2dFeatureDefine define = grouptest::Define("def", {&onA});
    const long defineID = doc.AddDrawComponentDefine(&define);
    const DrawComponent2dFeature placed = grouptest::Component(defineID, 0, 0, 0, 1, 1, 0);
    ASSERT_GT(doc.AddFeature(&placed, paper, 0), 0);

    // A group or component on layer 0 counts its members instead (one level).
    EXPECT_EQ(doc.GetFeatureCountByLayer(layerB), 2);
    EXPECT_EQ(doc.GetFeatureCountByLayer(layerC), 1);
    EXPECT_EQ(doc.GetFeatureCountByLayer(layerA), 1);
    EXPECT_EQ(doc.GetFeatureCountByLayer(groupG), 0);

    // A component counts by its own layer; a definition's member is used but lies in no
    // drawing.
    EXPECT_EQ(doc.IsExistFeatureInLayer(layerA), 0);
    EXPECT_EQ(doc.IsLayerIdUsed(layerA), 1);
    EXPECT_EQ(doc.IsExistFeatureInLayer(groupG), 1);
    EXPECT_EQ(doc.IsLayerIdUsed(groupG), 1);
    const long empty = doc.AddLayer("Empty", -1);
    EXPECT_EQ(doc.IsLayerIdUsed(empty), 0);
    EXPECT_EQ(doc.IsExistFeatureInLayer(empty), 0);
    // Asked about one feature, a group answers for its members' layers, while a component does not
    // answer for the members of its definition.
    EXPECT_EQ(doc.IsLayerIdUsed(&group, layerC), 1);
    EXPECT_EQ(doc.IsLayerIdUsed(&placed, layerA), 0);

    // The layers of group members.
    EXPECT_EQ(doc.IsUsedDrawGroupLayerID(layerC), 1);
    EXPECT_EQ(doc.IsUsedDrawGroupLayerID(groupG), 1);
    EXPECT_EQ(doc.IsUsedDrawGroupLayerID(layerA), 0);
    EXPECT_EQ(doc.IsUsedDrawGroupLayerID(&group, layerB), 1);
}

// Fonts are compared by name in the form they are reported, so the same font can be listed twice,
// upright and with the @ that marks a vertical font on Windows.
TEST_F(DocumentUsage, FontsAreListedOnceInTheOrderMet)
{
    const Text2dFeature first = Text("Mincho", TextOrientHorizontal, layerA);
    const Text2dFeature second = Text("Mincho", TextOrientHorizontal, layerA);
    ASSERT_GT(doc.AddFeature(&first, paper, 0), 0);
    ASSERT_GT(doc.AddFeature(&second, paper, 0), 0);
    CStringArray names;
    names.Add("stale");
    EXPECT_EQ(doc.GetUsedTextFontNames(names, 1), 1);
    EXPECT_EQ(names[0], CString("Mincho"));

    const Text2dFeature vertical = Text("Mincho", TextOrientVertical, layerA);
    const Text2dFeature gothic = Text("Gothic", TextOrientVertical, layerA);
    // The vertical text is reached through a group, and the Gothic one through a definition that
    // is placed nowhere, yet both fonts are expected.
    const DrawGroup2dFeature group = grouptest::Group("g", {&vertical}, layerA);
    ASSERT_GT(doc.AddFeature(&group, paper, 0), 0);
    const DrawComponent2dFeatureDefine define = grouptest::Define("def", {&gothic});
    ASSERT_NE(doc.AddDrawComponentDefine(&define), -1);

    EXPECT_EQ(doc.GetUsedTextFontNames(names, 1), 3);
    EXPECT_EQ(names[0], CString("Mincho"));
    EXPECT_EQ(names[1], CString("@Mincho"));
    EXPECT_EQ(names[2], CString("@Gothic")); // the definitions come after the drawings
    // With 0 the @ is left off, so Mincho and @Mincho fall together and three names become two.
    EXPECT_EQ(doc.GetUsedTextFontNames(names, 0), 2);
    EXPECT_EQ(names[1], CString("Gothic"));
}
