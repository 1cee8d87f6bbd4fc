// Hatch and region primitives: formats, user-defined patterns laid out, boundaries and holes.

#include "CreatorTestUtil.h"

#include "Circle2dFeature.h"
#include "Graphic2dCurve.h"
#include "Graphic2dHatch.h"
#include "GroupComponentTestUtil.h"
#include "Hatch2dFeature.h"
#include "LineHatchPattern.h"
#include "PatternHatchFormat.h"
#include "RegionTestUtil.h"
#include "ShapeHatchPattern.h"
#include "SolidHatchFormat.h"
#include "UserDefinedHatchFormat.h"

#include <cmath>

using namespace creatortest;

namespace {

// Stored in the pattern format itself, so seeing it in a result shows that no colour table entry
// was used.
constexpr COLORREF kFormatColor = 0x00AA5500;
// Features and formats take angles in degrees, while std::cos and std::sin need radians.
constexpr double kDeg = M_PI / 180.0;

// Adds builders for hatches to the common fixture, which supplies the creator, its tables and the
// layer IDs. The tests build a hatch with known values, pass it through the creator and compare
// the single primitive that comes out.
class CreatorHatchTest : public CreatorTest {
protected:
    Hatch2dFeature MakeHatch(HatchFeatureType type, long layer)
    {
        Hatch2dFeature hatch;
        hatch.SetHatchType(type);
        Region2dFeature outer = regiontest::Square(0, 0, 10);
        // outer is a local that ends with this method, so the tests rely on the hatch keeping its
        // own copy of the region.
        hatch.SetOuterRegion(&outer);
        // This point, the record ID 77 and the four edges of the square are the values that the
        // tests expect to find again in the primitives.
        hatch.SetPoint(gp_Pnt2d(3, 4));
        hatch.SetRecordID(77);
        hatch.SetLayerID(static_cast<int>(layer));
        return hatch;
    }

    Hatch2dFeature UserHatch(LONG patternID, double scale, double angle, long layer)
    {
        Hatch2dFeature hatch = MakeHatch(HatchFeatureTypeUserDefined, layer);
        // The pointer leads into the hatch being returned, so the settings below change that
        // hatch. The pattern is named by ID only and is looked up when the creator runs.
        UserDefinedHatchFormat* format = hatch.GetUserDefinedHatchFormat();
        format->SetPatternID(patternID);
        format->SetPatternScale(scale);
        format->SetPatternAngle(angle);
        return hatch;
    }

    // Goes through the list form of the creator and insists on exactly one primitive of type T.
    // The list ends with this method, so the caller gets a copy of its own, or null after a
    // reported failure.
    template <class T>
    std::unique_ptr<T> Made(const Hatch2dFeature& hatch)
    {
        std::unique_ptr<Graphic2dDataList> list(creator.CreateGraphicDataListFromFeature(&hatch));
        EXPECT_EQ(list->GetSize(), 1);
        // The size is tested a second time because EXPECT does not stop and ASSERT cannot be used
        // in a method that returns a value. Without this return, GetAt(0) would be called on an
        // empty list.
        if (list->GetSize() != 1)
            return nullptr;
        auto* data = dynamic_cast<T*>(list->GetAt(0));
        EXPECT_NE(data, nullptr) << list->GetAt(0)->GetType();
        std::unique_ptr<T> copy(data ? static_cast<T*>(data->CopyObject()) : nullptr);
        return copy;
    }
};

TEST_F(CreatorHatchTest, SolidHatchCarriesItsTransparencyAndTheFillPen)
{
    Hatch2dFeature hatch = MakeHatch(HatchFeatureTypeSolid, plainLayer);
    hatch.GetSolidHatchFormat()->SetTransparency(0.25f);
    // -1 selects the colour stored in the feature instead of a table entry.
    hatch.SetColorNo(-1);
    hatch.SetColor(kOwnColor);
    std::unique_ptr<Graphic2dSolidHatch> data = Made<Graphic2dSolidHatch>(hatch);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->m_transparency, 0.25f);
    EXPECT_EQ(data->m_color, kOwnColor);
    // The hatch's transparency travels in its own field; the alpha of the pen colour stays at 255
    // and is not reduced to a quarter or three quarters.
    EXPECT_EQ(data->GetAlpha(), 255);
    EXPECT_EQ(data->m_recordID, 77);
    EXPECT_EQ(data->m_layerID, plainLayer);
    EXPECT_TRUE(data->m_basePoint.IsEqual(gp_Pnt2d(3, 4), 0.0));
    EXPECT_EQ(data->GetOuterRegion()->GetSize(), 4);
    EXPECT_EQ(data->GetInnerRegionCount(), 0);
}

TEST_F(CreatorHatchTest, PatternHatchResolvesItsPatternColour)
{
    // The pattern colour number follows its own rule: 0 asks the hatch's layer, -1 takes the
    // format's colour and a positive number is a table entry. For 0 on the plain layer the layer's
    // colour number 2 gives Entry(2).
    struct Case {
        short colorNo;
        long layer;
        COLORREF expected;
    };
    const std::vector<Case> cases = {
        {0, plainLayer, Entry(2)},
        {0, groupLayer, kFormatColor},    // a layer group: the format's own colour
        {0, kMissingLayer, kFormatColor}, // a layer the table lacks answers as a group does
        {-1, plainLayer, kFormatColor},
        {7, groupLayer, Entry(7)},
    };
    for (const Case& c : cases) {
        Hatch2dFeature hatch = MakeHatch(HatchFeatureTypePattern, c.layer);
        PatternHatchFormat* format = hatch.GetPatternHatchFormat();
        format->SetPatternType(static_cast<HatchPatternType>(12));
        // Asserted because a refused number would leave the old one in place, and the case would
        // then test something else.
        ASSERT_TRUE(format->SetPatternColorNo(c.colorNo));
        format->SetPatternColor(kFormatColor);
        format->SetTransparency(0.5f);
        std::unique_ptr<Graphic2dPatternHatch> data = Made<Graphic2dPatternHatch>(hatch);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->m_patternColor, c.expected) << c.colorNo << " on " << c.layer;
        EXPECT_EQ(data->m_patternType, 12);
        EXPECT_EQ(data->m_transparency, 0.5f);
    }
}

// Each item carries kOwnColor and kOwnWidth whatever its numbers are. The numbers decide whether
// those values are used: 0 for by layer, -1 for the item's own and a positive number for a table
// entry.
LineHatchPatternLineItem Item(short colorNo, short lineTypeNo, short widthNo, const gp_Pnt2d& point, double angle,
    double space)
{
    LineHatchPatternLineItem item;
    item.SetColorNo(colorNo);
    item.SetColor(kOwnColor);
    item.SetLineTypeNo(lineTypeNo);
    item.SetLineWidthNo(widthNo);
    item.SetLineWidth(kOwnWidth);
    item.SetPoint(point);
    item.SetAngle(angle);
    item.SetSpace(space);
    return item;
}

TEST_F(CreatorHatchTest, LinePatternGivesOneInfiniteLinePerItem)
{
    // The three items cover the three sources: the first takes its numbers from the layer, the
    // second has its own colour and width, and the third uses table entries. Only the first may
    // change from layer to layer.
    LineHatchPattern pattern;
    pattern.SetPatternName("lines");
    pattern.AddLineItem(Item(0, 0, 0, gp_Pnt2d(1, 0), 0, 3));
    pattern.AddLineItem(Item(-1, 2, -1, gp_Pnt2d(0, 1), 90, 4));
    pattern.AddLineItem(Item(5, 1, 2, gp_Pnt2d(0, 0), 45, 5));
    const LONG id = patterns.AddHatchPattern(&pattern);
    // The ID is needed to refer to the pattern from the hatch; a negative one means that it was
    // not added.
    ASSERT_GE(id, 0);

    struct Expected {
        COLORREF color;
        std::vector<double> pitches;
        double width;
    };
    struct Case {
        long layer;
        Expected first; // the item whose numbers are all by layer
    };
    // On the plain layer the first item gets colour 2, a solid line and width 3, on the dashed one
    // colour 4, the pitches 12 and 3 and width 5. A group or missing layer gives no numbers here,
    // so the item's own values remain.
    const std::vector<Case> cases = {
        {plainLayer, {Entry(2), {}, Width(3)}},
        {dashedLayer, {Entry(4), {12, 3}, Width(5)}},
        {groupLayer, {kOwnColor, {}, kOwnWidth}},
        {kMissingLayer, {kOwnColor, {}, kOwnWidth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        const Hatch2dFeature hatch = UserHatch(id, 2.0, 30.0, c.layer);
        std::unique_ptr<Graphic2dLinePatternHatch> data = Made<Graphic2dLinePatternHatch>(hatch);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->GetLineCount(), 3);
        // m_spacings runs parallel to the lines: entry i belongs to line i, so the two counts have
        // to agree.
        ASSERT_EQ(data->m_spacings.GetSize(), 3);
        EXPECT_EQ(data->m_transparency, 0.0f);
        const Expected expected[] = {c.first, {kOwnColor, {12, 3}, kOwnWidth}, {Entry(5), {}, Width(2)}};
        const double angles[] = {0, 90, 45};
        const gp_Pnt2d points[] = {gp_Pnt2d(1, 0), gp_Pnt2d(0, 1), gp_Pnt2d(0, 0)};
        const double spaces[] = {3, 4, 5};
        for (int i = 0; i < 3; ++i) {
            const Graphic2dInfiniteLine* line = data->GetLine(i);
            EXPECT_FALSE(line->m_semiInfinite);
            EXPECT_EQ(line->m_recordID, 77);
            EXPECT_EQ(line->m_layerID, c.layer);
            EXPECT_EQ(line->m_color, expected[i].color) << i;
            EXPECT_EQ(Pitches(*line), expected[i].pitches) << i;
            EXPECT_EQ(line->m_width, expected[i].width) << i;
            // Spacings grow with the scale and do not depend on the angle: 3, 4 and 5 become 6, 8
            // and 10.
            EXPECT_DOUBLE_EQ(data->m_spacings[i], 2.0 * spaces[i]);
            // Scaled by 2 about the origin, then turned by 30 degrees.
            const double a = 30 * kDeg;
            const gp_Pnt2d& p = points[i];
            // For the first item (1, 0) becomes (2 cos 30, 2 sin 30), about (1.732, 1). The
            // hatch's base point (3, 4) is not added to the lines.
            const gp_Pnt2d mapped(2 * (p.X() * std::cos(a) - p.Y() * std::sin(a)),
                2 * (p.X() * std::sin(a) + p.Y() * std::cos(a)));
            EXPECT_TRUE(line->m_point.IsEqual(mapped, 1e-12)) << i;
            // The pattern's angle is added to the item's: 0, 90 and 45 degrees become 30, 120 and
            // 75.
            const double direction = (angles[i] + 30) * kDeg;
            EXPECT_TRUE(line->m_direction.IsEqual(gp_Dir2d(std::cos(direction), std::sin(direction)), 1e-12)) << i;
        }
    }
}

TEST_F(CreatorHatchTest, ShapePatternLaysOutItsShapesInOneCell)
{
    ShapeHatchPattern pattern;
    pattern.SetPatternName("shapes");
    ASSERT_TRUE(pattern.SetSpace1(5));
    ASSERT_TRUE(pattern.SetSpace2(6));
    // The two angles are the directions along which the cell repeats, one for each spacing. The
    // hatch's 30 degrees are added to both, giving 40 and 110, while the scale doubles the
    // spacings to 10 and 12.
    ASSERT_TRUE(pattern.SetAngle(10, 80));
    Circle2dFeature circle = regiontest::Circle(10, 10, 1);
    Line2dFeature line = regiontest::Line(10, 10, 12, 10);
    line.SetColorNo(-1);
    line.SetColor(kOwnColor);
    line.SetLineTypeNo(2);
    pattern.AddFeature(&circle);
    pattern.AddFeature(&line);
    const LONG id = patterns.AddHatchPattern(&pattern);
    ASSERT_GE(id, 0);

    // The dashed layer is used so that a by-layer colour shows as Entry(4), clearly apart from the
    // line's own colour.
    const Hatch2dFeature hatch = UserHatch(id, 2.0, 30.0, dashedLayer);
    std::unique_ptr<Graphic2dShapePatternHatch> data = Made<Graphic2dShapePatternHatch>(hatch);
    ASSERT_TRUE(data);
    // A circle has no primitive of its own and comes out as an ellipse. The order is that in which
    // the features were added, which the casts below depend on.
    EXPECT_EQ(Types(data->m_shapes), (std::vector<int>{GraphicDataEllipse, GraphicDataLine}));
    EXPECT_DOUBLE_EQ(data->m_firstSpacing, 10);
    EXPECT_DOUBLE_EQ(data->m_secondSpacing, 12);
    EXPECT_DOUBLE_EQ(data->m_firstAngle, 40);
    EXPECT_DOUBLE_EQ(data->m_secondAngle, 110);
    EXPECT_EQ(data->m_transparency, 0.0f);
    EXPECT_TRUE(data->m_basePoint.IsEqual(gp_Pnt2d(3, 4), 0.0));

    // The shapes keep their own numbers, read on the hatch's layer.
    const auto* disc = static_cast<const Graphic2dEllipse*>(data->m_shapes.GetAt(0));
    const Graphic2dBase* stroke = data->m_shapes.GetAt(1);
    EXPECT_EQ(disc->m_color, Entry(4));
    EXPECT_EQ(disc->m_layerID, dashedLayer);
    EXPECT_DOUBLE_EQ(disc->m_majorRadius, 2);
    const double a = 30 * kDeg;
    // The centre (10, 10) is doubled to (20, 20) and turned by 30 degrees, which gives about
    // (7.32, 27.32). The radius 1 becomes 2.
    const gp_Pnt2d centre(20 * (std::cos(a) - std::sin(a)), 20 * (std::sin(a) + std::cos(a)));
    EXPECT_TRUE(disc->m_center.IsEqual(centre, 1e-12));
    EXPECT_EQ(stroke->m_color, kOwnColor);
    EXPECT_EQ(Pitches(*stroke), (std::vector<double>{12, 3}));

    // The box holds the shapes and the origin, though the shapes lie far from it.
    ASSERT_FALSE(data->m_shapeBox.IsVoid());
    EXPECT_FALSE(data->m_shapeBox.IsOut(gp_Pnt2d(0, 0)));
    // A point 1.9 above the centre is still within the radius of 2, so a box made from the centres
    // alone would fail here.
    EXPECT_FALSE(data->m_shapeBox.IsOut(centre.Translated(gp_Vec2d(0, 1.9))));
    double xmin, ymin, xmax, ymax;
    data->m_shapeBox.Get(xmin, ymin, xmax, ymax);
    // The disc begins near x = 5.32 and y = 25.32, so lower limits of 0 or less can come only from
    // including the origin.
    EXPECT_LE(xmin, 0.0);
    EXPECT_LE(ymin, 0.0);
    EXPECT_GE(ymax, centre.Y() + 2 - 1e-9);
}

TEST_F(CreatorHatchTest, MissingPatternLeavesTheBoundaryOnly)
{
    // No pattern has this ID. The creator still returns a hatch, in the line pattern form with no
    // lines, so the boundary, the record ID and the base attributes are not lost.
    const Hatch2dFeature hatch = UserHatch(4242, 2.0, 0.0, plainLayer);
    ASSERT_FALSE(patterns.IsPatternIDExists(4242));
    std::unique_ptr<Graphic2dLinePatternHatch> data = Made<Graphic2dLinePatternHatch>(hatch);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetLineCount(), 0);
    EXPECT_EQ(data->m_spacings.GetSize(), 0);
    EXPECT_EQ(data->GetOuterRegion()->GetSize(), 4);
    EXPECT_EQ(data->m_recordID, 77);
}

// A hatch has two sets of pens: a region uses its own numbers, while the edges inside it are drawn
// with the hatch's. The values differ on purpose, so that a mix-up between region and hatch shows.
TEST_F(CreatorHatchTest, BoundariesTakeTheirPensAndEdgesTheHatchs)
{
    Hatch2dFeature hatch = MakeHatch(HatchFeatureTypeSolid, plainLayer);
    hatch.SetColorNo(-1);
    hatch.SetColor(kOwnColor);
    hatch.SetLineTypeNo(2);
    hatch.SetLineWidthNo(-1);
    hatch.SetLineWidth(kOwnWidth);
    Region2dFeature outer = regiontest::Square(0, 0, 10);
    outer.SetColorNo(7);
    outer.SetLineTypeNo(0); // by the hatch's layer (solid), not the region's own (dashed)
    outer.SetLineWidthNo(2);
    outer.SetLayerID(static_cast<int>(dashedLayer));
    outer.SetRecordID(5);
    outer.SetDisplay(1);
    ASSERT_TRUE(hatch.SetOuterRegion(&outer));
    Region2dFeature hole = regiontest::Square(2, 2, 3);
    hole.SetColorNo(9);
    hole.SetLineTypeNo(2);
    hole.SetLineWidthNo(0);
    hole.SetDisplay(0);
    ASSERT_GE(hatch.AddInnerRegions(&hole), 0);
    // A hole bounded by a single closed curve: its one edge is an ellipse primitive instead of
    // four lines.
    Region2dFeature round;
    Circle2dFeature circle = regiontest::Circle(7, 7, 1);
    round.AddFeature(&circle);
    round.SetDisplay(1);
    ASSERT_GE(hatch.AddInnerRegions(&round), 0);

    std::unique_ptr<Graphic2dSolidHatch> data = Made<Graphic2dSolidHatch>(hatch);
    ASSERT_TRUE(data);
    const Graphic2dRegion* region = data->GetOuterRegion();
    EXPECT_EQ(region->m_color, Entry(7));
    EXPECT_TRUE(Pitches(*region).empty());
    EXPECT_EQ(region->m_width, Width(2));
    // The layer is the hatch's although the region names another, yet the record ID 5 is the
    // region's own. The region's numbers with value 0 are therefore read on the hatch's layer.
    EXPECT_EQ(region->m_layerID, plainLayer);
    EXPECT_EQ(region->m_recordID, 5);
    EXPECT_TRUE(region->m_display);

    ASSERT_EQ(data->GetInnerRegionCount(), 2);
    const Graphic2dRegion* first = data->GetInnerRegion(0);
    EXPECT_EQ(first->m_color, Entry(9));
    EXPECT_EQ(Pitches(*first), (std::vector<double>{12, 3}));
    // Width number 0 means by layer, and the hatch's plain layer has width number 3.
    EXPECT_EQ(first->m_width, Width(3));
    EXPECT_FALSE(first->m_display);
    EXPECT_TRUE(data->GetInnerRegion(1)->m_display);

    EXPECT_EQ(Types(region->m_edges), std::vector<int>(4, GraphicDataLine));
    EXPECT_EQ(Types(first->m_edges), std::vector<int>(4, GraphicDataLine));
    EXPECT_EQ(Types(data->GetInnerRegion(1)->m_edges), std::vector<int>{GraphicDataEllipse});
    // The cast gives the third pointer the same type as the other two, which the braced list
    // needs.
    for (const Graphic2dRegion* r : {region, first, static_cast<const Graphic2dRegion*>(data->GetInnerRegion(1))}) {
        for (int i = 0; i < r->GetSize(); ++i) {
            const Graphic2dBase* edge = r->GetAt(i);
            // Edges carry the hatch's record ID 77, even those of the outer region, whose own ID
            // is 5.
            EXPECT_EQ(edge->m_recordID, 77);
            EXPECT_EQ(edge->m_layerID, plainLayer);
            EXPECT_EQ(edge->m_color, kOwnColor);
            EXPECT_EQ(Pitches(*edge), (std::vector<double>{12, 3}));
            EXPECT_EQ(edge->m_width, kOwnWidth);
        }
    }
    // The first outer edge keeps its place.
    const auto* edge = static_cast<const Graphic2dLine*>(region->GetAt(0));
    EXPECT_TRUE(edge->m_startPoint.IsEqual(gp_Pnt2d(0, 0), 0.0));
    EXPECT_TRUE(edge->m_endPoint.IsEqual(gp_Pnt2d(10, 0), 0.0));
}

TEST_F(CreatorHatchTest, HatchInAGroupStaysOneHatch)
{
    // Resolving a group splits it into its members, but a hatch counts as one piece: it is not
    // broken up into its four boundary lines.
    Hatch2dFeature hatch = MakeHatch(HatchFeatureTypeSolid, plainLayer);
    Line2dFeature line = regiontest::Line(0, 0, 1, 0);
    DrawGroup2dFeature group = grouptest::Group("g", {&hatch, &line});
    std::unique_ptr<Graphic2dDataList> list(creator.CreateGraphicDataListFromFeature(&group));
    EXPECT_EQ(Types(*list), (std::vector<int>{GraphicDataSolidHatch, GraphicDataLine}));
}

// Without a hatch around it the region is the source for both levels: its edges repeat its record
// ID, layer and pen, where a hatch's edges would take the hatch's.
TEST_F(CreatorHatchTest, RegionPrimitiveCarriesTheRegionsAttributesOnItsEdges)
{
    Region2dFeature region = regiontest::Square(0, 0, 4);
    region.SetColorNo(3);
    region.SetLineTypeNo(2);
    region.SetLineWidthNo(4);
    region.SetRecordID(55);
    region.SetLayerID(static_cast<int>(plainLayer));
    region.SetDisplay(1);
    std::unique_ptr<Graphic2dBase> made(creator.CreateRegionGraphicDataFromFeature(&region));
    auto* data = dynamic_cast<Graphic2dRegion*>(made.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_recordID, 55);
    EXPECT_EQ(data->m_layerID, plainLayer);
    EXPECT_EQ(data->m_color, Entry(3));
    EXPECT_TRUE(data->m_display);
    // The edges are copies of the region's four lines; the loop below proves that their own
    // attributes were replaced by those of the region.
    ASSERT_EQ(Types(data->m_edges), std::vector<int>(4, GraphicDataLine));
    for (int i = 0; i < data->GetSize(); ++i) {
        const Graphic2dBase* edge = data->GetAt(i);
        EXPECT_EQ(edge->m_recordID, 55);
        EXPECT_EQ(edge->m_layerID, plainLayer);
        EXPECT_EQ(edge->m_color, Entry(3));
        EXPECT_EQ(Pitches(*edge), (std::vector<double>{12, 3}));
        EXPECT_EQ(edge->m_width, Width(4));
    }
}

} // namespace
