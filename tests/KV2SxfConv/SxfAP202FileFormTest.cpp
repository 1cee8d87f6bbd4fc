// The written AP202 file: the header, the graph each record forms (a query over the written
// instances), shared instances written once, instance names counting up.
#include "SxfFixtures.h"

#include "Ap202Graph.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace sxftest;

namespace {

// The entity and type names an instance reaches, itself included. Table entries, units and
// contexts are left out; composite curves and subfigures are named but not entered, so that
// a record's graph stops at what it shares with others.
std::set<std::string> Reach(const Ap202Graph& g, uint32_t top, bool enterCompositeCurves = false)
{
    // Tested against an instance's own names. A match drops the instance and whatever is reached
    // through it alone, such as the measure typed inside a LENGTH_MEASURE_WITH_UNIT.
    static const std::set<std::string> kLeftOut = {"DRAUGHTING_PRE_DEFINED_COLOUR", "COLOUR_RGB", "DRAUGHTING_PRE_DEFINED_CURVE_FONT",
        "CURVE_STYLE_FONT", "LENGTH_MEASURE_WITH_UNIT", "EXTERNALLY_DEFINED_TEXT_FONT", "EXTERNAL_SOURCE", "LENGTH_UNIT",
        "GEOMETRIC_REPRESENTATION_CONTEXT"};
    std::set<std::string> names;
    std::set<uint32_t> seen;
    std::vector<uint32_t> stack{top};
    while (!stack.empty()) {
        const uint32_t at = stack.back();
        stack.pop_back();
        // Shared instances are met more than once, and a dimension and its relationship lead to
        // each other: one through the search below, the other by reference. Without this test the
        // walk would not end.
        if (!seen.insert(at).second)
            continue;
        std::vector<std::string> own;
        // A simple instance has one entity name. A complex one has an empty name and its
        // parameters are its parts, so the loop below collects the type name of each part instead.
        if (!g.EntityNameOf(at).empty())
            own.emplace_back(g.EntityNameOf(at));
        for (const Ap202Value& part : g.Params(at))
            if (g.EntityNameOf(at).empty())
                own.emplace_back(g.TypeName(part.type));
        if (std::any_of(own.begin(), own.end(), [](const std::string& n) { return kLeftOut.count(n) > 0; }))
            continue;
        names.insert(own.begin(), own.end());
        // The name is already in the set; the walk stops before the content. A composite curve is
        // entered when the caller asks for it or starts at it, a subfigure in neither case.
        if ((own[0] == "COMPOSITE_CURVE" && !enterCompositeCurves && at != top) || own[0] == "DRAUGHTING_SUBFIGURE_REPRESENTATION")
            continue;
        // Adds the type names of typed values, such as PARAMETER_VALUE in a trimmed curve, and
        // follows the references. These do not lead from a dimension to its text, so the
        // relationships are searched for those whose third parameter is the dimension.
        for (const Ap202Value& v : g.AllValues(at)) {
            if (v.kind == Ap202Value::Typed && !g.TypeName(v.type).empty())
                names.insert(std::string(g.TypeName(v.type)));
            if (v.kind == Ap202Value::Reference)
                stack.push_back(v.a);
        }
        // The text of a dimension stands in a callout related to it.
        if (g.Is(at, Ap202_LINEAR_DIMENSION) || g.Is(at, Ap202_ANGULAR_DIMENSION) || g.Is(at, Ap202_RADIUS_DIMENSION)
            || g.Is(at, Ap202_DIAMETER_DIMENSION))
            for (uint32_t relation : g.OfEntity(Ap202_DIMENSION_CALLOUT_RELATIONSHIP))
                if (g.Params(relation)[2].a == at)
                    stack.push_back(relation);
    }
    return names;
}

std::set<std::string> Union(std::initializer_list<std::set<std::string>> sets)
{
    std::set<std::string> all;
    for (const auto& s : sets)
        all.insert(s.begin(), s.end());
    return all;
}

// The sets from here on are built from one another at start-up in the order they are defined, so a
// set has to stand after those it uses. They hold names without counts: two arrows add no more
// than one.
const std::set<std::string> kOccurrence = {"ANNOTATION_OCCURRENCE", "GEOMETRIC_REPRESENTATION_ITEM", "REPRESENTATION_ITEM",
    "STYLED_ITEM", "PRESENTATION_STYLE_ASSIGNMENT"};
const std::set<std::string> kCurve = Union({kOccurrence, {"ANNOTATION_CURVE_OCCURRENCE", "CURVE_STYLE"}});
const std::set<std::string> kPlacement = {"AXIS2_PLACEMENT_2D", "CARTESIAN_POINT", "DIRECTION"};
const std::set<std::string> kSymbol = Union({kOccurrence, kPlacement,
    {"ANNOTATION_SYMBOL_OCCURRENCE", "SYMBOL_STYLE", "SYMBOL_COLOUR", "DEFINED_SYMBOL", "SYMBOL_TARGET"}});
// BOX_HEIGHT, BOX_WIDTH, BOX_SLANT_ANGLE and LENGTH_MEASURE are not instances but types of values
// inside the text styles, which Reach adds as well.
const std::set<std::string> kText = Union({kOccurrence, kPlacement,
    {"ANNOTATION_TEXT_OCCURRENCE", "TEXT_LITERAL_WITH_EXTENT", "PLANAR_EXTENT", "TEXT_STYLE", "TEXT_STYLE_WITH_BOX_CHARACTERISTICS",
        "TEXT_STYLE_WITH_SPACING", "TEXT_STYLE_FOR_DEFINED_FONT", "BOX_HEIGHT", "BOX_WIDTH", "BOX_SLANT_ANGLE", "LENGTH_MEASURE"}});
const std::set<std::string> kLeader = Union({kCurve, kSymbol, kText,
    {"LEADER_DIRECTED_CALLOUT", "LEADER_CURVE", "POLYLINE", "LEADER_TERMINATOR", "TERMINATOR_SYMBOL", "PRE_DEFINED_TERMINATOR_SYMBOL"}});
// The relationship and the callout are the way to the text: Reach finds the relationship by its
// backward search and goes on to the callout from there. Without that search the names of kText
// would be missing too.
const std::set<std::string> kDimension = Union({kCurve, kSymbol, kText,
    {"DIMENSION_CURVE", "DIMENSION_CURVE_TERMINATOR", "TERMINATOR_SYMBOL", "PRE_DEFINED_TERMINATOR_SYMBOL",
        "DIMENSION_CALLOUT_RELATIONSHIP", "DRAUGHTING_CALLOUT"}});
const std::set<std::string> kProjections = {"PROJECTION_CURVE", "TRIMMED_CURVE", "LINE", "VECTOR"};
// COMPOSITE_CURVE stands without its segments, since Reach names such a curve but does not enter
// it. The point therefore belongs to the occurrence and not to the outline.
const std::set<std::string> kFill = Union({kOccurrence,
    {"ANNOTATION_FILL_AREA_OCCURRENCE", "ANNOTATION_FILL_AREA", "COMPOSITE_CURVE", "CARTESIAN_POINT", "FILL_AREA_STYLE"}});

// The graph of every sheet and figure member of SampleOfEveryKind, in member order.
const std::map<std::string, std::set<std::string>>& ExpectedGraphs()
{
    // Keyed by the record name that EachRecordFormsItsGraph takes from the sample; a new kind of
    // member there needs a row here, or that test stops. The sets are compared for equality, so a
    // name too many fails just as a missing one does.
    static const std::map<std::string, std::set<std::string>> graphs = {
        {"LINE", Union({kCurve, {"TRIMMED_CURVE", "LINE", "CARTESIAN_POINT", "VECTOR", "DIRECTION"}})},
        {"CIRCLE", Union({kCurve, kPlacement, {"CIRCLE"}})},
        {"ELLIPSE", Union({kCurve, kPlacement, {"ELLIPSE"}})},
        {"ELLIPSE_ARC", Union({kCurve, kPlacement, {"ELLIPSE", "TRIMMED_CURVE", "PARAMETER_VALUE"}})},
        {"SPLINE", Union({kCurve, {"B_SPLINE_CURVE_WITH_KNOTS", "CARTESIAN_POINT"}})},
        {"POINT_MARKER", Union({kSymbol, {"PRE_DEFINED_POINT_MARKER_SYMBOL"}})},
        {"TEXT", kText},
        {"LABEL", kLeader},
        {"BALLOON", Union({kLeader, {"CIRCLE"}})},
        {"LINEAR_DIMENSION", Union({kDimension, kProjections, {"LINEAR_DIMENSION", "POLYLINE"}})},
        {"ANGULAR_DIMENSION", Union({kDimension, kProjections, {"ANGULAR_DIMENSION", "CIRCLE", "PARAMETER_VALUE"}})},
        {"RADIUS_DIMENSION", Union({kDimension, {"RADIUS_DIMENSION", "POLYLINE"}})},
        {"DIAMETER_DIMENSION", Union({kDimension, {"DIAMETER_DIMENSION", "POLYLINE"}})},
        {"SFIG_LOCATE", Union({kOccurrence, kPlacement, {"ANNOTATION_SUBFIGURE_OCCURRENCE", "NULL_STYLE", "MAPPED_ITEM",
                            "SYMBOL_REPRESENTATION_MAP", "SYMBOL_TARGET", "DRAUGHTING_SUBFIGURE_REPRESENTATION"}})},
        {"FILL_AREA_STYLE_COLOUR", Union({kFill, {"FILL_AREA_STYLE_COLOUR"}})},
        {"EXTERNALLY_DEFINED_HATCH", Union({kFill, {"EXTERNALLY_DEFINED_HATCH_STYLE", "IDENTIFIER"}})},
        {"FILL_AREA_STYLE_HATCHING", Union({kFill, {"FILL_AREA_STYLE_HATCHING", "CURVE_STYLE", "ONE_DIRECTION_REPEAT_FACTOR", "VECTOR", "DIRECTION"}})},
        {"FILL_AREA_STYLE_TILES", Union({kFill, kSymbol, {"FILL_AREA_STYLE_TILES", "TWO_DIRECTION_REPEAT_FACTOR", "VECTOR",
                                      "FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE", "EXTERNALLY_DEFINED_SYMBOL", "IDENTIFIER"}})},
    };
    return graphs;
}

class SxfAP202FileForm : public ::testing::Test {
protected:
    // Runs before each test, so the sample is written and loaded anew every time. A failed ASSERT
    // here keeps the test body from running on an empty graph.
    void SetUp() override
    {
        m_file = WrittenAP202Sample(4);
        ASSERT_FALSE(m_file.empty()) << PopAllMessages(AP202Ops());
        std::string fault;
        ASSERT_TRUE(m_graph.Load(m_file, fault)) << fault;
    }
    // Gives the instances listed in the second parameter of a sheet or figure, in the order
    // written. The kind of the values is not looked at, so the list must hold references.
    std::vector<uint32_t> Items(uint32_t area) const
    {
        std::vector<uint32_t> items;
        for (const Ap202Value& v : m_graph.Items(m_graph.Params(area)[1]))
            items.push_back(v.a);
        return items;
    }
    // True when an INVISIBILITY lists the instance itself. Instances that refer to a hidden one,
    // or are referred to by it, do not count, which lets the tests count exactly what was marked.
    bool Hidden(uint32_t at) const
    {
        for (uint32_t invisibility : m_graph.OfEntity(Ap202_INVISIBILITY))
            for (const Ap202Value& v : m_graph.Items(m_graph.Params(invisibility)[0]))
                if (v.a == at)
                    return true;
        return false;
    }
    std::string m_file;
    Ap202Graph m_graph;
};

} // namespace

TEST_F(SxfAP202FileForm, TheHeaderNamesTheAP202Mode)
{
    // Everything before DATA; is compared byte for byte, line ends included, so a change to the
    // names or the time in the sample has to be carried over here.
    EXPECT_EQ(m_file.substr(0, m_file.find("DATA;")),
        "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\r\n"
        "FILE_NAME('sample.p21','2024-01-31T12:34:56',('author'),('organisation'),'kvp21com$$3.0','KV!! Kelvaro','');\r\n"
        "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\n");
    // 28 is the length of the expected text: 9 for ENDSEC; with its line end and 19 for the end
    // mark with its own.
    EXPECT_EQ(m_file.substr(m_file.size() - 28), "ENDSEC;\r\nEND-ISO-10303-21;\r\n");
}

TEST_F(SxfAP202FileForm, EachRecordFormsItsGraph)
{
    const Content sample = SampleOfEveryKind(MixedText(4));
    const std::vector<uint32_t>& sheets = m_graph.OfEntity(Ap202_DRAWING_SHEET_REVISION);
    const std::vector<uint32_t>& figures = m_graph.OfEntity(Ap202_DRAUGHTING_SUBFIGURE_REPRESENTATION);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(figures.size(), 1u);
    // The sheet lists the composite curve's occurrence, then its members; the figure its members.
    std::vector<uint32_t> sheetItems = Items(sheets[0]);
    ASSERT_EQ(sheetItems.size(), sample.assemblies[2].members.size() + 1);
    const uint32_t curve = sheetItems.front();
    // With the curve's occurrence gone, item k of the sheet is member k of the sample, which the
    // loop below relies on.
    sheetItems.erase(sheetItems.begin());
    const std::vector<uint32_t> figureItems = Items(figures[0]);
    ASSERT_EQ(figureItems.size(), sample.assemblies[1].members.size());

    for (const auto& [assembly, items] : {std::pair{1, figureItems}, std::pair{2, sheetItems}})
        for (size_t k = 0; k < items.size(); ++k) {
            const std::string& name = sample.assemblies[static_cast<size_t>(assembly)].members[k].name;
            ASSERT_TRUE(ExpectedGraphs().count(name)) << name;
            EXPECT_EQ(Reach(m_graph, items[k]), ExpectedGraphs().at(name)) << name;
        }

    // The composite curve: its styled occurrence over the segments' curves, each styled on its own.
    EXPECT_EQ(Reach(m_graph, curve, true),
        Union({kCurve, kPlacement, {"COMPOSITE_CURVE", "COMPOSITE_CURVE_SEGMENT", "POLYLINE", "CIRCLE", "TRIMMED_CURVE", "PARAMETER_VALUE"}}));
    // Reach gives a set and would not show a curve styled twice or not at all, so the styles are
    // counted for each segment's curve.
    for (const uint32_t segment : m_graph.OfEntity(Ap202_COMPOSITE_CURVE_SEGMENT)) {
        const uint32_t parent = m_graph.Params(segment)[2].a;
        const auto& styled = m_graph.OfEntity(Ap202_STYLED_ITEM);
        // The parts of a plain curve occurrence stand in alphabetical order, which puts
        // STYLED_ITEM at index 4, after ANNOTATION_CURVE_OCCURRENCE, ANNOTATION_OCCURRENCE,
        // GEOMETRIC_REPRESENTATION_ITEM and REPRESENTATION_ITEM. Its item 0 is the list of styles
        // and item 1 the curve styled.
        EXPECT_EQ(std::count_if(styled.begin(), styled.end(), [&](uint32_t s) { return m_graph.Items(m_graph.Params(s)[4])[1].a == parent; }), 1)
            << "segment " << m_graph.Number(segment);
    }
}

TEST_F(SxfAP202FileForm, FlagsAndHiddenLayersStandAsInvisibility)
{
    const std::vector<uint32_t> sheetItems = Items(m_graph.OfEntity(Ap202_DRAWING_SHEET_REVISION)[0]);
    EXPECT_TRUE(Hidden(sheetItems[0])) << "the composite curve's display flag 0";
    const std::vector<uint32_t>& layers = m_graph.OfEntity(Ap202_PRESENTATION_LAYER_ASSIGNMENT);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(Hidden(layers[0])) << "the layer's display flag 0";
    // Every member on layer 1: the sheet's and the figure's, and the curve's two members.
    EXPECT_EQ(m_graph.Items(m_graph.Params(layers[0])[2]).size, 11u + 7u + 2u);
    // Projection line 2 (flag 0), the angular value text (text flag 0) and diameter arrow 2
    // (placement 0) are hidden; nothing else is.
    size_t hidden = 0;
    for (uint32_t at = 0; at < m_graph.Size(); ++at)
        hidden += Hidden(at) ? 1 : 0;
    // The composite curve and the layer checked above, and the three parts just named: 2 + 3 = 5.
    EXPECT_EQ(hidden, 5u);
    // The sum does not tell which projection line is hidden. This ties it to the second one in the
    // list and requires the others to be visible.
    for (uint32_t at : m_graph.OfEntity(Ap202_PROJECTION_CURVE))
        EXPECT_EQ(Hidden(at), m_graph.Number(at) == m_graph.Number(m_graph.OfEntity(Ap202_PROJECTION_CURVE)[1])) << m_graph.Number(at);
}

TEST_F(SxfAP202FileForm, TheSheetCarriesItsSizeAndDrawingRevision)
{
    const uint32_t sheet = m_graph.OfEntity(Ap202_DRAWING_SHEET_REVISION)[0];
    ASSERT_EQ(m_graph.OfEntity(Ap202_PRESENTATION_SIZE).size(), 1u);
    // Links the sheet to its box: parameter 0 is the sheet and parameter 1 the PLANAR_BOX, whose
    // own parameters begin with a name, the width and the height.
    const Ap202Span size = m_graph.Params(m_graph.OfEntity(Ap202_PRESENTATION_SIZE)[0]);
    EXPECT_EQ(size[0].a, sheet);
    const Ap202Span box = m_graph.Params(size[1].a);
    EXPECT_EQ(m_graph.EntityNameOf(size[1].a), "PLANAR_BOX");
    EXPECT_EQ(m_graph.Text(box[0]), "free landscape");
    // Compared as text, so the six decimals have to match as well as the value.
    EXPECT_EQ(m_graph.Text(box[1]), "1189.000000");
    EXPECT_EQ(m_graph.Text(box[2]), "841.000000");
    ASSERT_EQ(m_graph.OfEntity(Ap202_DRAWING_SHEET_REVISION_USAGE).size(), 1u);
    const Ap202Span usage = m_graph.Params(m_graph.OfEntity(Ap202_DRAWING_SHEET_REVISION_USAGE)[0]);
    EXPECT_EQ(usage[0].a, sheet);
    EXPECT_EQ(m_graph.EntityNameOf(usage[1].a), "DRAUGHTING_DRAWING_REVISION");
    EXPECT_EQ(m_graph.EntityNameOf(m_graph.Params(usage[1].a)[1].a), "DRAWING_DEFINITION");
    // The author and organisation stand once, assigned to the revision.
    ASSERT_EQ(m_graph.OfEntity(Ap202_PERSON_AND_ORGANIZATION).size(), 1u);
    // Parameter 0 is the identifier in both entities; the name stands in parameter 1.
    EXPECT_EQ(m_graph.Text(m_graph.Params(m_graph.OfEntity(Ap202_PERSON)[0])[1]), "author");
    EXPECT_EQ(m_graph.Text(m_graph.Params(m_graph.OfEntity(Ap202_ORGANIZATION)[0])[1]), "organisation");
}

TEST_F(SxfAP202FileForm, SharedInstancesStandOnceAndNamesCountUp)
{
    // Names 1, 2, 3 ... in file order.
    for (uint32_t i = 0; i < m_graph.Size(); ++i)
        ASSERT_EQ(m_graph.Number(i), static_cast<long long>(i) + 1);
    // No two instances of the shared kinds are written alike.
    static const char* const kShared[] = {"(LENGTH_UNIT", "(NAMED_UNIT", "(CONVERSION_BASED_UNIT", "DIMENSIONAL_EXPONENTS",
        "PLANE_ANGLE_MEASURE_WITH_UNIT", "(GEOMETRIC_REPRESENTATION_CONTEXT", "DRAUGHTING_PRE_DEFINED_COLOUR", "COLOUR_RGB",
        "DRAUGHTING_PRE_DEFINED_CURVE_FONT", "CURVE_STYLE_FONT(", "LENGTH_MEASURE_WITH_UNIT", "EXTERNALLY_DEFINED_TEXT_FONT",
        "EXTERNAL_SOURCE", "CURVE_STYLE(", "PRESENTATION_STYLE_ASSIGNMENT", "SYMBOL_STYLE", "SYMBOL_COLOUR", "(TEXT_STYLE(",
        "TEXT_STYLE_FOR_DEFINED_FONT", "PRE_DEFINED_POINT_MARKER_SYMBOL", "PRE_DEFINED_TERMINATOR_SYMBOL",
        "EXTERNALLY_DEFINED_HATCH_STYLE", "FILL_AREA_STYLE_COLOUR"};
    // Counts how often a body, the text after the equals sign, occurs. The instance's own number
    // is cut off, so #12=CURVE_STYLE(...) and #40=CURVE_STYLE(...) with the same parameters meet
    // in one entry.
    std::map<std::string, int> bodies;
    for (size_t at = m_file.find("DATA;"); (at = m_file.find("\r\n#", at)) != std::string::npos;) {
        const size_t equals = m_file.find('=', at);
        const size_t end = m_file.find(";\r\n", equals);
        const std::string body = m_file.substr(equals + 1, end - equals - 1);
        // A test for the beginning of the body; the parenthesis in CURVE_STYLE( keeps
        // CURVE_STYLE_FONT out. No entry may begin with another one, or a single body would be
        // counted twice.
        for (const char* shared : kShared)
            if (body.rfind(shared, 0) == 0)
                EXPECT_EQ(++bodies[body], 1) << body;
        // Stays on the semicolon, so the line end after it is still ahead of the next search. A
        // position past that line end would make the search miss the instance that follows.
        at = end;
    }
    EXPECT_EQ(m_graph.OfEntity(Ap202_LENGTH_UNIT).size(), 1u);
    EXPECT_EQ(m_graph.OfEntity(Ap202_CONVERSION_BASED_UNIT).size(), 1u);
    // The four curve styles of the sample: the features', the composite curve's and the two
    // hatch line families'.
    EXPECT_EQ(m_graph.OfEntity(Ap202_CURVE_STYLE).size(), 4u);
}

TEST(SxfAP202Shared, ManyFeaturesOfOneStyleShareItsInstances)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("many.p21").toStdString();
    ASSERT_EQ(OpenForWriting(path, nullptr, AP202Ops()), 0);
    SxfLayerRecord layer;
    SxfCopyText(layer.name, "L");
    SxfPredefinedColourRecord colour;
    SxfCopyText(colour.name, "blue");
    SxfLineWidthRecord width;
    width.width = 0.5;
    // The codes returned by these three calls are the ones the lines carry in their attributes:
    // layer 1, colour 4 and width 5.
    ASSERT_EQ(SXFwrite_table_AP202(SxfTableLayer, &layer), 1);
    ASSERT_EQ(SXFwrite_table_AP202(SxfTablePredefinedColour, &colour), 4);
    ASSERT_EQ(SXFwrite_table_AP202(SxfTableLineWidth, &width), 5);
    SxfSheetRecord sheet;
    ASSERT_EQ(SXFwrite_assembly_name_AP202(SxfAssemblySheet, &sheet), 1);
    for (int i = 0; i < 50; ++i) {
        SxfLineRecord line;
        line.attributes = {1, 4, 0, 5};
        // Gives each line its own end point, so the 50 curves differ while their attributes are
        // the same.
        line.endX = i + 1;
        ASSERT_EQ(SXFwrite_next_feature_AP202("LINE", &line), 0) << PopAllMessages(AP202Ops());
    }
    ASSERT_EQ(SXFclose_AP202(), 0);
    Ap202Graph graph;
    std::string fault;
    const std::string bytes = ReadFile(path);
    ASSERT_TRUE(graph.Load(bytes, fault)) << fault;
    // The geometry grows with the number of features and the style does not: 50 curves stand
    // beside a single style assignment, curve style, colour and width.
    EXPECT_EQ(graph.OfEntity(Ap202_TRIMMED_CURVE).size(), 50u);
    EXPECT_EQ(graph.OfEntity(Ap202_CURVE_STYLE).size(), 1u);
    EXPECT_EQ(graph.OfEntity(Ap202_PRESENTATION_STYLE_ASSIGNMENT).size(), 1u);
    EXPECT_EQ(graph.OfEntity(Ap202_DRAUGHTING_PRE_DEFINED_COLOUR).size(), 1u);
    EXPECT_EQ(graph.OfEntity(Ap202_LENGTH_MEASURE_WITH_UNIT).size(), 1u);
}
