// The reader over scripted library operations: what no library-written file can hold (layer
// indices past 256, hatches short of their inner curves, curve ids of nothing, fonts past the
// table) must still be read safely.
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "Hatch2dFeature.h"
#include "LayerFeatureTable.h"
#include "SXFSetting.h"
#include "SxfFileReader.h"
#include "SxfRecordKind.h"
#include "SxfTestUtil.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace sxftest;

namespace {

/// What the scripted operations hand out: table entries by code, assemblies by type, each
/// with its features.
struct Script {
    // index is returned to the reader as the entry's code. It is independent of the position in
    // the list, so a test can hand out 257 or -3.
    struct Entry {
        int index;
        SxfRecordPtr record;
    };
    struct Assembly {
        int index;
        SxfRecordPtr record;
        // Feature name and record, in reading order. The name must suit the record, because
        // DeleteFeature finds the record's type by the name alone.
        std::vector<std::pair<std::string, SxfRecordPtr>> features;
    };
    std::map<int, std::vector<Entry>> tables;
    std::map<int, std::vector<Assembly>> assemblies;
    // Next positions by table code and by assembly type. A missing key starts at 0, and nothing
    // rewinds them, so a script serves one read.
    std::map<int, size_t> tableAt;
    std::map<int, size_t> assemblyAt;
    // Points into a vector in assemblies, so those lists must not grow once reading has begun.
    // Null until the first assembly is served.
    const Assembly* current = nullptr;
    size_t featureAt = 0;
};

// The operations are plain functions without a context argument, so they reach the running test's
// script through this pointer.
Script* g_script = nullptr;

// Succeeds whatever it is given; the path is not looked at, so no file needs to exist.
int Open(const char*, int, double, double, double, int, int, char*, char*, char*, char*, const char*)
{
    return 0;
}

int ReadTable(int code, void* record, int* end)
{
    auto& entries = g_script->tables[code];
    // A reference, so that the increment below moves the stored position.
    size_t& at = g_script->tableAt[code];
    if (at >= entries.size()) {
        *end = 1;
        return 0;
    }
    const Script::Entry& entry = entries[at++];
    // Table records are assigned into the caller's buffer, unlike assemblies and features, which
    // are handed out as new copies for the caller to delete.
    SxfAssignRecord(entry.record.Kind(), record, entry.record.Get());
    *end = 0;
    return entry.index;
}

int ReadAssemblyName(int type, void** record, int* end)
{
    auto& list = g_script->assemblies[type];
    size_t& at = g_script->assemblyAt[type];
    if (at >= list.size()) {
        *end = 1;
        *record = nullptr;
        // Running out of sheets returns -1, while the end of the other assembly types returns 0;
        // both set the end flag.
        return type == SxfAssemblySheet ? -1 : 0;
    }
    const Script::Assembly& assembly = list[at++];
    // Makes this assembly the one whose features ReadNextFeature serves, from the first one on.
    g_script->current = &assembly;
    g_script->featureAt = 0;
    *record = SxfCopyRecord(assembly.record.Kind(), assembly.record.Get());
    *end = 0;
    return assembly.index;
}

// Serves the features of the assembly read last and reports the end if there is none yet. The
// result is 1 for a feature and 0 at the end.
int ReadNextFeature(char* name, void** record, int* end)
{
    const Script::Assembly* assembly = g_script->current;
    if (!assembly || g_script->featureAt >= assembly->features.size()) {
        *end = 1;
        *record = nullptr;
        return 0;
    }
    const auto& [featureName, featureRecord] = assembly->features[g_script->featureAt++];
    // No length is passed, so the caller's buffer must have room for the name and its terminator.
    std::strcpy(name, featureName.c_str());
    *record = SxfCopyRecord(featureRecord.Kind(), featureRecord.Get());
    *end = 0;
    return 1;
}

// Frees a copy from ReadNextFeature. The untyped pointer does not tell its type, so the kind is
// looked up from the name.
int DeleteFeature(const char* name, void* record)
{
    SxfDeleteRecord(SxfKindOfFeatureName(name), record);
    return 0;
}

// The counterpart for ReadAssemblyName, with the kind taken from the assembly type.
int DeleteAssembly(int type, void* record)
{
    SxfDeleteRecord(SxfKindOfAssembly(type), record);
    return 0;
}

int Close()
{
    return 0;
}

// Negative means that no message is waiting, so a loop that pops until then ends at once.
int PopMessage(char*, int*, char*)
{
    return -1;
}

// Initialised by position: the functions must stay in the order in which SxfReaderOperations
// declares its members.
const SxfReaderOperations kScripted{1, Open, ReadTable, ReadAssemblyName, ReadNextFeature, DeleteFeature,
    DeleteAssembly, Close, PopMessage};

// The copy takes an untyped pointer, so the compiler cannot check that kind and Record belong
// together; the caller must pair them correctly.
template <class Record>
SxfRecordPtr Make(SxfRecordKind kind, const Record& record)
{
    return SxfRecordPtr::Copy(kind, &record);
}

class SxfFileReaderScriptedTest : public ::testing::Test {
protected:
    void SetUp() override { g_script = &script; }
    void TearDown() override { g_script = nullptr; }

    void Layer(int index, const char* name)
    {
        SxfLayerRecord layer;
        SxfCopyText(layer.name, name);
        script.tables[SxfTableLayer].push_back({index, Make(SxfRecordKind::Layer, layer)});
    }

    /// A composite curve of one closed polyline.
    void Curve(int index)
    {
        SxfCurveRecord curve;
        curve.colour = curve.lineType = curve.lineWidth = 1;
        Script::Assembly assembly{index, Make(SxfRecordKind::Curve, curve), {}};
        SxfPolylineRecord polyline;
        polyline.attributes = SxfAttributes{1, 1, 1, 1};
        polyline.pointCount = 4;
        // The points (0,0), (10,0), (10,10) and again (0,0): the last repeats the first, which
        // closes the triangle.
        const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 0};
        for (int i = 0; i < 4; ++i) {
            polyline.xValues.Add(xs[i]);
            polyline.yValues.Add(ys[i]);
        }
        assembly.features.emplace_back("POLYLINE", Make(SxfRecordKind::Polyline, polyline));
        script.assemblies[SxfAssemblyCurve].push_back(std::move(assembly));
    }

    // The first call creates the one sheet with index 1; later calls append to it, so the features
    // are read in the order of the calls.
    template <class Record>
    void SheetFeature(const char* name, SxfRecordKind kind, const Record& record)
    {
        auto& sheets = script.assemblies[SxfAssemblySheet];
        if (sheets.empty()) {
            SxfSheetRecord sheet;
            SxfCopyText(sheet.name, "sheet");
            sheets.push_back({1, Make(SxfRecordKind::Sheet, sheet), {}});
        }
        sheets.back().features.emplace_back(name, Make(kind, record));
    }

    int Read()
    {
        CString error;
        return SxfFileReader("", &kScripted).Read("scripted.sfc", &document, setting, error);
    }

    // Walks the paper's features by id, starting from -1 and stopping at the first id that is not
    // positive.
    std::vector<const Feature2dBase*> PaperFeatures() const
    {
        std::vector<const Feature2dBase*> features;
        const DrawingFeatureBase* paper = document.GetDrawingFeatureByID(document.GetPaperFeatureID());
        for (int id = document.GetNextFeatureRecordID(paper, -1); id > 0; id = document.GetNextFeatureRecordID(paper, id))
            features.push_back(document.GetFeature(id));
        return features;
    }

    Script script;
    Draw2dDocument document;
    SXFSetting setting;
};

SxfLineRecord Line(int layer)
{
    // The layer is the first attribute, and the other three use code 1. Apart from endX the
    // coordinates keep the record's defaults.
    SxfLineRecord line;
    line.attributes = SxfAttributes{layer, 1, 1, 1};
    line.endX = 10;
    return line;
}

TEST_F(SxfFileReaderScriptedTest, LayerIndicesPastTheMapAddTheLayerButMapNothing)
{
    Layer(1, "first");
    Layer(257, "past");
    Layer(-3, "negative");
    // One line on a layer that can be mapped and one on layer 257, just past the 256 indices.
    for (int layer : {1, 257})
        SheetFeature("LINE", SxfRecordKind::Line, Line(layer));
    EXPECT_EQ(Read(), 9);
    const auto features = PaperFeatures();
    // Of the two lines the one on "first" is left: index 257 leads to no layer, although its name
    // is in the layer table.
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(document.GetLayerTable()->GetLayerName(features[0]->GetLayerID()).str(), "first");
    const LayerFeatureTable* layers = document.GetLayerTable();
    std::vector<std::string> names;
    for (int i = 0; i < layers->GetChildLayerFeatureCount(LayerFeatureTable::GetRootLayerID()); ++i)
        names.push_back(layers->GetLayerName(layers->GetChildLayerID(LayerFeatureTable::GetRootLayerID(), i)).str());
    // The layer past the map is still added by name, and once, while the one with a negative index
    // is not added at all.
    EXPECT_EQ(std::count(names.begin(), names.end(), "past"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "negative"), 0);
}

TEST_F(SxfFileReaderScriptedTest, HatchesNamingCurvesThatAreNotThere)
{
    // innerCount is kept apart from innerIds so that the two can disagree: the first case
    // announces 2 inner curves and lists one.
    const struct {
        const char* what;
        int outer;
        int innerCount;
        std::vector<int> innerIds;
        int result;
    } cases[] = {
        {"more inner curves announced than listed", 1, 2, {2}, 11},
        {"inner id of no curve", 1, 1, {9}, 7},
        // The document takes no hatch without an outer boundary.
        {"outer id of no curve", 9, 1, {2}, 7},
        {"both found", 1, 1, {2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned in place, so g_script stays valid while the entries and read positions of the
        // previous case are dropped. The document is new for each case too, or an earlier hatch
        // could be found.
        script = Script();
        Draw2dDocument fresh;
        Layer(1, "layer");
        Curve(1);
        Curve(2);
        SxfFillColourRecord solid;
        solid.layer = 1;
        solid.colour = 1;
        solid.outerCurveId = c.outer;
        solid.innerCurveCount = c.innerCount;
        for (int id : c.innerIds)
            solid.innerCurveIds.Add(id);
        SheetFeature("FILL_AREA_STYLE_COLOUR", SxfRecordKind::FillColour, solid);
        CString error;
        EXPECT_EQ(SxfFileReader("", &kScripted).Read("scripted.sfc", &fresh, setting, error), c.result);
        const DrawingFeatureBase* paper = fresh.GetDrawingFeatureByID(fresh.GetPaperFeatureID());
        const int id = fresh.GetNextFeatureRecordID(paper, -1);
        // A hatch is expected just where both curves are found; the three other cases leave the
        // paper empty.
        EXPECT_EQ(id > 0, c.result == 1);
        if (id > 0) {
            const auto* hatch = dynamic_cast<const Hatch2dFeature*>(fresh.GetFeature(id));
            ASSERT_NE(hatch, nullptr);
            EXPECT_EQ(hatch->GetInnerRegionCount(), 1);
        }
    }
}

TEST_F(SxfFileReaderScriptedTest, FontIndexPastTheTableTakesTheFallbackFont)
{
    Layer(1, "layer");
    SxfTextFontRecord font;
    SxfCopyText(font.name, "Mincho-3");
    script.tables[SxfTableTextFont].push_back({1, Make(SxfRecordKind::TextFont, font)});
    // The table has one font: index 1 names it, 2 is one past it and 0 lies before the first.
    for (int index : {1, 2, 0}) {
        SxfTextRecord text;
        text.layer = 1;
        text.colour = 1;
        text.text.font = index;
        SxfCopyText(text.text.string, "abc");
        text.text.height = 3.5;
        text.text.width = 7;
        SheetFeature("TEXT", SxfRecordKind::Text, text);
    }
    ASSERT_EQ(Read(), 1);
    const auto features = PaperFeatures();
    // Asserted because the loop below indexes three features.
    ASSERT_EQ(features.size(), 3u);
    // "Mincho-3" arrives without its "-3", and both indices outside the table give the same
    // fallback font.
    const std::string expected[] = {"Mincho", Cp932("ＭＳ ゴシック"), Cp932("ＭＳ ゴシック")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<const Text2dFeature*>(features[i])->GetFontName().str(), expected[i]);
}

} // namespace
