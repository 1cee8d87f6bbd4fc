/*
 * Checks the rules by which features are let through for selection: by type, layer, drawing,
 * colour, line type and line width. The first tests ask each kind of filter alone, down to its
 * bits, duplicates and bad indices. The later ones join them in a SelectionFilter and ask it about
 * real features of a document. An empty member lets everything pass; with the mode on, a feature
 * must satisfy each member that is not empty, and with the mode off it passes regardless. A member
 * changed after being handed over has to be set again to take effect.
 */
#include "Circle2dFeature.h"
#include "DocumentFeatureTestUtil.h"
#include "GroupComponentTestUtil.h"
#include "MfcTestUtil.h"
#include "SelectionFilter.h"

#include <gtest/gtest.h>

#include <vector>

// Reads the words of a colour member.
class SelectionFilterTestPeer {
public:
    // Gives the raw word, so that a test can see which bit a colour number lands on and not merely
    // that it reads back.
    static DWORD Word(const SelectionColorFilter& filter, int index) { return filter.m_words[index]; }
    static int WordCount(const SelectionColorFilter& filter) { return static_cast<int>(filter.m_words.GetSize()); }
};

namespace {

using docfeaturetest::MakeLine;

} // namespace

TEST(SelectionFeatureFilter, TypeBitsFollowTheTypeTable)
{
    // Type codes have gaps but the bits do not. The last five codes, 0, 14, 34, 56 and 91, belong
    // to no type and get no bit.
    const struct {
        FeatureType type;
        unsigned long bit;
    } cases[] = {
        {FeatureTypePointMarker, 0x1},
        {FeatureTypeLine, 0x2},
        {FeatureTypeBezierCurve, 0x80},
        {FeatureTypeArrow, 0x1000},
        {FeatureTypeLead, 0x2000},
        {FeatureTypeRegion, 0x10000},
        {FeatureTypeLinearDimension, 0x20000},
        {FeatureTypeParallelDimension, 0x400000},
        {FeatureTypeDrawGroup, 0x800000},
        {FeatureTypeDrawComponent, 0x1000000},
        {FeatureTypeImage, 0x2000000},
        {FeatureTypeOleObject, 0x4000000},
        {static_cast<FeatureType>(0), 0},
        {static_cast<FeatureType>(14), 0},
        {static_cast<FeatureType>(34), 0},
        {static_cast<FeatureType>(56), 0},
        {static_cast<FeatureType>(91), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionFeatureFilter::GetFeatureTypeBit(c.type), c.bit) << c.type;
        // With every mask bit set the answer is the type's own bit, not 1, so callers should
        // compare the result with 0.
        EXPECT_EQ(SelectionFeatureFilter::FilterFeature(c.type, 0xFFFFFFFFul), static_cast<int>(c.bit)) << c.type;
    }
    // The 27 types take 27 distinct bits, 0 to 26.
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 30, 31, 32, 33, 50, 51, 52, 53, 54, 55, 70, 71, 80, 90};
    unsigned long all = 0;
    for (int code : codes) {
        const unsigned long bit = SelectionFeatureFilter::GetFeatureTypeBit(static_cast<FeatureType>(code));
        // Two types sharing a bit would overlap here. With 27 distinct bits the union must come to
        // 2^27 - 1, which is 0x7FFFFFF.
        EXPECT_EQ(all & bit, 0ul) << code;
        all |= bit;
    }
    EXPECT_EQ(all, 0x7FFFFFFul);

    SelectionFeatureFilter filter;
    // A mask of 0 counts as no filter, so a circle passes until the line bit is set.
    EXPECT_EQ(filter.IsFilterEmpty(), 1);
    EXPECT_EQ(filter.IsFeatureSelectable(FeatureTypeCircle), 1);
    filter.SetFeatureFilter(0x2);
    EXPECT_EQ(filter.IsFilterEmpty(), 0);
    EXPECT_NE(filter.IsFeatureSelectable(FeatureTypeLine), 0);
    EXPECT_EQ(filter.IsFeatureSelectable(FeatureTypeCircle), 0);
    // A code without a bit can match no mask, so once the filter is not empty it is refused.
    EXPECT_EQ(filter.IsFeatureSelectable(static_cast<FeatureType>(14)), 0);
}

TEST(SelectionLayerFilter, ListsEachIdOnce)
{
    SelectionLayerFilter layers;
    EXPECT_EQ(layers.IsFilterEmpty(), 1);
    EXPECT_EQ(layers.IsLayerSelectable(7), 1);
    layers.AddLayerFilter(3);
    // -1 is stored like any other id, and the second 3 is dropped, so the entries are 3 and -1 in
    // the order they were added.
    layers.AddLayerFilter(-1);
    layers.AddLayerFilter(3);
    EXPECT_EQ(layers.GetLayerFilterCount(), 2);
    EXPECT_EQ(layers.GetLayerFilter(0), 3);
    EXPECT_EQ(layers.GetLayerFilter(1), -1);
    EXPECT_MFC_THROW(layers.GetLayerFilter(2), CInvalidArgException);
    EXPECT_MFC_THROW(layers.GetLayerFilter(-1), CInvalidArgException);
    EXPECT_EQ(layers.IsLayerSelectable(3), 1);
    EXPECT_EQ(layers.IsLayerSelectable(7), 0);
    // Deleting answers 1 if the id was listed and 0 if not. After 3 goes, -1 is still there, so it
    // takes the clear below to empty the filter.
    EXPECT_EQ(layers.DeleteLayerFilter(7), 0);
    EXPECT_EQ(layers.DeleteLayerFilter(3), 1);
    EXPECT_EQ(layers.IsExistLayerFilter(3), 0);
    layers.ClearAllLayerFilters();
    EXPECT_EQ(layers.IsFilterEmpty(), 1);

    SelectionDrawingFilter drawings;
    // Drawing id 0 is a proper entry, not a mark for none: listing it lets drawing 0 pass and
    // refuses drawing 1.
    drawings.AddDrawingFilter(0);
    drawings.AddDrawingFilter(0);
    EXPECT_EQ(drawings.GetDrawingFilterCount(), 1);
    EXPECT_EQ(drawings.IsDrawingSelectable(0), 1);
    EXPECT_EQ(drawings.IsDrawingSelectable(1), 0);
    EXPECT_EQ(drawings.DeleteDrawingFilter(1), 0);
    EXPECT_MFC_THROW(drawings.GetDrawingFilter(1), CInvalidArgException);
}

TEST(SelectionLineTypeFilter, NumbersAreSignExtendedAndComparedOnSixteenBits)
{
    SelectionLineTypeFilter lineTypes;
    lineTypes.AddLineTypeFilter(-2);
    // 0xFFFE read as a signed short is -2, so this adds nothing and the count stays at 2 with the
    // 16.
    lineTypes.AddLineTypeFilter(static_cast<short>(0xFFFE)); // the same 16 bits
    lineTypes.AddLineTypeFilter(16);
    EXPECT_EQ(lineTypes.GetLineTypeFilterCount(), 2);
    EXPECT_EQ(lineTypes.GetLineTypeFilter(0), -2);
    EXPECT_EQ(lineTypes.IsLineTypeSelectable(-2), 1);
    EXPECT_EQ(lineTypes.IsLineTypeSelectable(2), 0);
    EXPECT_EQ(lineTypes.DeleteLineTypeFilter(3), 0);
    EXPECT_EQ(lineTypes.DeleteLineTypeFilter(-2), 1);
    // Deletion closes the gap: 16 moves from index 1 to index 0, and index 1 is out of range from
    // then on.
    EXPECT_EQ(lineTypes.GetLineTypeFilter(0), 16);
    EXPECT_MFC_THROW(lineTypes.GetLineTypeFilter(1), CInvalidArgException);
}

TEST(SelectionColorFilter, ColoursOneToTwoFiftySixAndOwnColourHaveFlags)
{
    SelectionColorFilter colors;
    // Colour n takes bit (n - 1) % 32 of word (n - 1) / 32, so eight words hold 1 to 256. Colour
    // 33 is bit 0 of word 1, 32 is bit 31 of word 0, and 256 is bit 31 of word 7.
    ASSERT_EQ(SelectionFilterTestPeer::WordCount(colors), 8);
    EXPECT_EQ(colors.IsFilterEmpty(), 1);
    EXPECT_EQ(colors.IsColorSelectable(0), 1);

    colors.SetColorFilter(33, 0); // the second argument is not consulted
    EXPECT_EQ(SelectionFilterTestPeer::Word(colors, 1), 0x1u);
    colors.SetColorFilter(32, 1);
    EXPECT_EQ(SelectionFilterTestPeer::Word(colors, 0), 0x80000000u);
    colors.SetColorFilter(256, 1);
    EXPECT_EQ(SelectionFilterTestPeer::Word(colors, 7), 0x80000000u);
    EXPECT_EQ(colors.GetColorFilter(33), 1);
    EXPECT_EQ(colors.GetColorFilter(34), 0);
    // Colour 1 has no flag here, and with other flags set that is enough to refuse it.
    EXPECT_EQ(colors.IsColorSelectable(1), 0);

    // 0 and numbers below -1 set nothing and read 0.
    SelectionColorFilter none;
    none.SetColorFilter(0, 1);
    none.SetColorFilter(-5, 1);
    EXPECT_EQ(none.IsFilterEmpty(), 1);
    EXPECT_EQ(none.GetColorFilter(0), 0);

    // -1 has a flag of its own, which makes the filter non-empty.
    SelectionColorFilter own;
    own.SetColorFilter(-1, 1);
    EXPECT_EQ(own.IsFilterEmpty(), 0);
    EXPECT_EQ(own.GetColorFilter(-1), 1);
    EXPECT_EQ(own.IsColorSelectable(-1), 1);
    EXPECT_EQ(own.IsColorSelectable(1), 0);
    // A filter holding just the own-colour flag is not empty, so it refuses 0, which an empty
    // filter accepts.
    EXPECT_EQ(own.IsColorSelectable(0), 0);
    own.ClearAllColorFilters();
    EXPECT_EQ(own.IsFilterEmpty(), 1);

    // Numbers above 256 have no place in the eight words and throw, unlike 0 and those below -1,
    // which are quietly ignored.
    EXPECT_MFC_THROW(colors.SetColorFilter(257, 1), CInvalidArgException);
    EXPECT_MFC_THROW(colors.GetColorFilter(257), CInvalidArgException);
    EXPECT_MFC_THROW(colors.IsColorSelectable(300), CInvalidArgException);
}

TEST(SelectionLineWidthFilter, WidthNIsBitNMinusOneOfThirtyTwo)
{
    SelectionLineWidthFilter widths;
    EXPECT_EQ(widths.IsLineWidthSelectable(3), 1);
    // The second argument is 0, yet the flag is set, as with colours.
    widths.SetLineWidthFilter(3, 0);
    EXPECT_EQ(widths.GetLineWidthFilter(3), 1);
    EXPECT_EQ(widths.GetLineWidthFilter(35), 1); // (35 - 1) & 31 = 2
    EXPECT_EQ(widths.GetLineWidthFilter(4), 0);
    EXPECT_EQ(widths.IsLineWidthSelectable(4), 0);
    // (0 - 1) & 31 is 31, the bit of width 32. No width is out of range: those that differ by 32
    // share a flag.
    widths.SetLineWidthFilter(0, 1); // bit 31, as width 32
    EXPECT_EQ(widths.GetLineWidthFilter(32), 1);
    widths.ClearAllLineWidthFilters();
    EXPECT_EQ(widths.IsFilterEmpty(), 1);
}

// Adds a switched-on filter to a document that has a paper and two layers. The layers differ in
// colour, so a test can tell a layer's value from a feature's own.
class SelectionFilterOnFeatures : public docfeaturetest::DocumentFeatureFixture {
protected:
    // Googletest's ASSERT macros cannot be used in a constructor, hence EXPECT.
    SelectionFilterOnFeatures()
    {
        // A: colour 2, line type 2, width 3; B: colour 3.
        EXPECT_EQ(doc.Layers().SetLayerColorNo(layerB, 3), 1);
        filter.SetSelectionFilterMode(1);
    }
    // The document goes along because layer colours, line types, widths and a feature's drawing
    // are looked up in it.
    int Passes(const Feature2dBase& feature) const { return filter.IsFeatureSelectable(&doc, &feature); }
    // Adds the feature to the given drawing, or to the paper if none is given, and returns the
    // document's feature for the new id. The drawing filter needs that one, since the feature
    // passed in has no record.
    const Feature2dBase* Stored(const Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        const int id = doc.AddFeature(&feature, drawing ? drawing : paper, 0);
        EXPECT_GT(id, 0);
        return doc.GetFeature(id);
    }

    SelectionFilter filter;
};

TEST_F(SelectionFilterOnFeatures, OffOrEmptyPassesEverything)
{
    const Line2dFeature line = MakeLine(0, 0, 1, 0, layerA);
    EXPECT_EQ(Passes(line), 1); // on, every member empty

    SelectionFeatureFilter circles;
    // None of the three members fits the line: it is no circle, it lies on layer A, and its colour
    // is 2 by layer instead of 9. Switching the mode off must outweigh them all.
    circles.SetFeatureFilter(SelectionFeatureFilter::GetFeatureTypeBit(FeatureTypeCircle));
    SelectionLayerFilter layers;
    layers.AddLayerFilter(layerB);
    SelectionColorFilter colors;
    colors.SetColorFilter(9, 1);
    EXPECT_EQ(filter.SetFeatureFilter(circles), 1);
    EXPECT_EQ(filter.SetLayerFilter(layers), 1);
    EXPECT_EQ(filter.SetColorFilter(colors), 1);
    EXPECT_EQ(Passes(line), 0);
    filter.SetSelectionFilterMode(0);
    EXPECT_EQ(Passes(line), 1);
    // The mode is still off here, so even a null feature passes.
    EXPECT_EQ(filter.IsFeatureSelectable(&doc, nullptr), 1);
}

TEST_F(SelectionFilterOnFeatures, TypeMaskTakesLinesOnly)
{
    const Line2dFeature line = MakeLine(0, 0, 1, 0, layerA);
    Circle2dFeature circle = grouptest::Circle(0, 0, 1, layerA);
    SelectionFeatureFilter lines;
    lines.SetFeatureFilter(0x2);
    filter.SetFeatureFilter(lines);
    EXPECT_EQ(Passes(line), 1);
    EXPECT_EQ(Passes(circle), 0);
    // A zero mask empties the member again, but the filter follows once the changed member is
    // handed over anew.
    lines.SetFeatureFilter(0);
    filter.SetFeatureFilter(lines);
    EXPECT_EQ(Passes(circle), 1);
}

TEST_F(SelectionFilterOnFeatures, GroupsAreTestedByTheirOwnLayerButByTheColoursOfTheirMembers)
{
    Line2dFeature red = MakeLine(0, 0, 1, 0, layerA);
    ASSERT_EQ(red.SetColorNo(7), 1);
    const Line2dFeature onB = MakeLine(0, 1, 1, 1, layerB);
    // The group lies on layer 0 while its members lie on A and B. Listing both members' layers is
    // therefore not enough; 0 itself must be listed.
    const DrawGroup2dFeature group = grouptest::Group("g", {&red, &onB}, 0);

    SelectionLayerFilter layers;
    layers.AddLayerFilter(layerA);
    layers.AddLayerFilter(layerB);
    filter.SetLayerFilter(layers);
    EXPECT_EQ(Passes(group), 0);
    layers.AddLayerFilter(0);
    filter.SetLayerFilter(layers);
    EXPECT_EQ(Passes(group), 1);

    SelectionColorFilter colors;
    // One matching member is enough: red has colour 7, while the other line takes 3 from layer B,
    // which is not listed.
    colors.SetColorFilter(7, 1);
    filter.SetColorFilter(colors);
    EXPECT_EQ(Passes(group), 1);
    colors.ClearAllColorFilters();
    colors.SetColorFilter(9, 1);
    filter.SetColorFilter(colors);
    EXPECT_EQ(Passes(group), 0);
}

TEST_F(SelectionFilterOnFeatures, ColourZeroIsTheLayersAndMinusOneTheFeaturesOwn)
{
    const Line2dFeature byLayer = MakeLine(0, 0, 1, 0, layerB); // colour 0 on a layer of colour 3
    Line2dFeature own = MakeLine(0, 0, 1, 0, layerB);
    // Colour number -1 detaches the line from its layer, so listing the layer's colour 3 does not
    // let it pass.
    ASSERT_EQ(own.SetColorNo(-1), 1);
    const struct {
        std::vector<short> colors;
        int byLayer;
        int own;
    } cases[] = {
        {{3}, 1, 0},
        {{1}, 0, 0},
        {{0}, 0, 0}, // 0 sets nothing: the member stays empty
        {{-1}, 0, 1},
        {{-1, 3}, 1, 1},
    };
    for (const auto& c : cases) {
        SelectionColorFilter colors;
        for (short n : c.colors)
            colors.SetColorFilter(n, 1);
        filter.SetColorFilter(colors);
        // For the {0} case nothing is set and the filter stays empty, so both lines pass and the
        // zeros in the table are not used.
        const int empty = colors.IsFilterEmpty();
        EXPECT_EQ(Passes(byLayer), empty ? 1 : c.byLayer) << c.colors.front();
        EXPECT_EQ(Passes(own), empty ? 1 : c.own) << c.colors.front();
    }
}

TEST_F(SelectionFilterOnFeatures, LineTypesAndWidthsAreThoseDrawn)
{
    const Line2dFeature onA = MakeLine(0, 0, 1, 0, layerA); // line type 2, width 3 by layer
    Line2dFeature own = MakeLine(0, 0, 1, 0, layerA);
    // The line's own numbers 4 and 5 take the place of the layer's 2 and 3, so each filter below
    // picks a different line.
    ASSERT_EQ(own.SetLineTypeNo(4), 1);
    ASSERT_EQ(own.SetLineWidthNo(5), 1);

    SelectionLineTypeFilter lineTypes;
    lineTypes.AddLineTypeFilter(2);
    filter.SetLineTypeFilter(lineTypes);
    EXPECT_EQ(Passes(onA), 1);
    EXPECT_EQ(Passes(own), 0);
    // An empty member lifts the line type test. Left in place, it would still refuse the line of
    // type 4 in the width check.
    filter.SetLineTypeFilter(SelectionLineTypeFilter());

    SelectionLineWidthFilter widths;
    widths.SetLineWidthFilter(5, 1);
    filter.SetLineWidthFilter(widths);
    EXPECT_EQ(Passes(onA), 0);
    EXPECT_EQ(Passes(own), 1);
}

TEST_F(SelectionFilterOnFeatures, DrawingsAreThoseOfTheRecords)
{
    const DrawingFeatureBase* part = AddPart("part");
    // Both lines have the same geometry and layer, so the drawing alone tells them apart.
    const Feature2dBase* onPaper = Stored(MakeLine(0, 0, 1, 0, layerA));
    const Feature2dBase* onPart = Stored(MakeLine(0, 0, 1, 0, layerA), part);

    SelectionDrawingFilter drawings;
    drawings.AddDrawingFilter(part->GetDrawingID());
    filter.SetDrawingFilter(drawings);
    EXPECT_EQ(Passes(*onPart), 1);
    EXPECT_EQ(Passes(*onPaper), 0);
    // A feature outside the document has no record.
    const Line2dFeature loose = MakeLine(0, 0, 1, 0, layerA);
    EXPECT_MFC_THROW(Passes(loose), CInvalidArgException);
    EXPECT_MFC_THROW(drawings.IsFeatureSelectable(&doc, &loose), CInvalidArgException);
    // The type and layer members come first and decide before the drawing is asked.
    SelectionLayerFilter layers;
    layers.AddLayerFilter(layerB);
    filter.SetLayerFilter(layers);
    // The loose line is on layer A, so the layer member refuses it before the drawing lookup that
    // would throw.
    EXPECT_EQ(Passes(loose), 0);
}

TEST_F(SelectionFilterOnFeatures, TheDocumentKeepsACopyUnrecordedAndUnreported)
{
    // The pointer is taken before the filter is set and read again afterwards, so the document
    // must keep the same filter object and change its contents.
    const SelectionFilter* held = doc.GetSelectionFilter();
    EXPECT_EQ(doc.GetSelectionFilterMode(), 0);
    EXPECT_EQ(held->GetFeatureFilter()->IsFilterEmpty(), 1);

    SelectionLayerFilter layers;
    layers.AddLayerFilter(layerB);
    filter.SetLayerFilter(layers);
    // Clears what the setup has counted, so the checks below see the effects of the filter calls
    // alone.
    ResetCounts();
    ASSERT_EQ(doc.BeginUndoOperation("filter"), 1);
    EXPECT_EQ(doc.SetSelectionFilter(&filter), 1);
    EXPECT_EQ(doc.SetSelectionFilterMode(0), 1);
    EXPECT_EQ(doc.GetSelectionFilterMode(), 0);
    // Any mode other than 0 should read back as 1; 5 stands for such a value.
    EXPECT_EQ(doc.SetSelectionFilterMode(5), 1);
    EXPECT_EQ(doc.GetSelectionFilterMode(), 1);
    doc.EndUndoOperation();
    // The calls ran inside an open undo operation, yet there is nothing to undo, no notice was
    // sent and the document was not marked modified.
    EXPECT_EQ(doc.CanUndo(), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
    // A null filter is refused with 0, and the held one keeps its single layer, as the count below
    // shows.
    EXPECT_EQ(doc.SetSelectionFilter(nullptr), 0);

    // A copy: changing the caller's filter leaves the document's as it was.
    layers.AddLayerFilter(layerA);
    filter.SetLayerFilter(layers);
    EXPECT_EQ(held->GetLayerFilter()->GetLayerFilterCount(), 1);
    const Line2dFeature onA = MakeLine(0, 0, 1, 0, layerA);
    // The held filter is on and still lists layer B alone, so the line on A is refused.
    EXPECT_EQ(held->IsFeatureSelectable(&doc, &onA), 0);

    // A new document starts off and empty again.
    docfeaturetest::DocumentProbe fresh;
    EXPECT_EQ(fresh.GetSelectionFilterMode(), 0);
    EXPECT_EQ(fresh.GetSelectionFilter()->GetLayerFilter()->IsFilterEmpty(), 1);
}
