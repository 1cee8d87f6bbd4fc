// Symbol files imported as component definitions: names, the reference drawing, layers.
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "JWConvert.h"
#include "JWSetting.h"
#include "JwTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Text2dFeature.h"

#include <gtest/gtest.h>

using namespace jwtest;

namespace {

// With the default argument the line lies on layer 0. A caller passes a combined number such as
// 0x37, whose high digit is the group (3) and low digit the layer (7).
JwkFile SymbolWithLine(int layer = 0)
{
    JwkFile jwk;
    Line line;
    line.layer = layer;
    jwk.lines.push_back(line);
    return jwk;
}

// A component definition that only holds a line, under the name.
void AddComponent(Draw2dDocument& document, const char* name, long layer)
{
    // The component needs a name before it is added, since names are what an import compares.
    // ASSERT_GE ends only this helper when it fails, so the calling test would run on without the
    // component.
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(CString(name));
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
    line.SetLayerID(static_cast<int>(layer));
    define.AddFeature(&line);
    ASSERT_GE(document.AddDrawComponentDefine(&define), 0);
}

// Names come back in table order, so a comparison with a whole list also checks the order in which
// components were added.
std::vector<std::string> ComponentNames(const Draw2dDocument& document)
{
    std::vector<std::string> names;
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    for (int i = 0; i < table->GetComponentDefineCount(); ++i)
        names.push_back(table->GetComponentDefineByIndex(i)->GetComponentName().GetString());
    return names;
}

// Everything one import touches lives here, so a test that loops over cases builds a new one each
// time and starts with an empty component table. The setting already names an existing layer, and
// a test changes only the choices it is about before calling Run.
struct Import {
    Folder folder;
    Draw2dDocument document;
    JWSetting setting;
    long layer = -1;

    Import()
    {
        // The layer has to exist before its ID goes into the setting, as imported features are put
        // on it when no reference drawing is used.
        layer = document.AddLayer("L", -1);
        setting.SetJwkLayerOfKvLayerID(layer);
    }

    // Takes bare file names and passes the folder separately. The tests below expect 1 when the
    // call completes, even if it skipped files, -1 for a file that is refused and -2 for a
    // reference drawing that cannot be read.
    int Run(const std::vector<std::string>& fileNames)
    {
        CStringArray names;
        for (const std::string& name : fileNames)
            names.Add(name.c_str());
        // A new converter for each Run keeps an answer given in one call from reaching the next.
        JWConvert convert;
        return convert.ReadJWKFile(folder.Prefix(), names, &document, &setting);
    }
};

} // namespace

// The document holds "A" and the first file is a.jwk, so the clash shows that names are compared
// without regard to case. Yes adds it as "a (2)", No leaves out that file but still takes b.jwk,
// and Cancel also drops b.jwk, which has no clash. The result is 1 in all three cases.
TEST(JwkImport, NameClashIsAskedOnceAndTheAnswerHoldsForTheCall)
{
    struct Case {
        int answer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {JWConvert::kAnswerYes, {"A", "a (2)", "b"}},
        {JWConvert::kAnswerNo, {"A", "b"}},
        {JWConvert::kAnswerCancel, {"A"}},
    };
    for (const Case& c : cases) {
        Import import;
        AddComponent(import.document, "A", import.layer);
        import.folder.Write("a.jwk", SymbolWithLine().Bytes());
        import.folder.Write("b.jwk", SymbolWithLine().Bytes());
        // The counters are static, yet each pass expects exactly one question, so the count has to
        // start again with each box. The box must exist before Run, which is what asks.
        CannedMessageBox box(c.answer);
        EXPECT_EQ(import.Run({"a.jwk", "b.jwk"}), 1) << c.answer;
        EXPECT_EQ(CannedMessageBox::asked, 1);
        EXPECT_EQ(CannedMessageBox::lastType, JWConvert::kYesNoCancel | JWConvert::kIconQuestion);
        // A result of 0 from rfind with start position 0 means the text begins with this sentence;
        // whatever follows it is left open.
        EXPECT_EQ(CannedMessageBox::lastText.rfind("同じ名前の作図部品がすでに登録されています。", 0), 0u);
        EXPECT_EQ(ComponentNames(import.document), c.expected) << c.answer;
    }
}

// Three files clash, and the one Yes covers them all. For a.jwk both "a" and "a (2)" are taken,
// which leaves "a (3)". Names given earlier in the same call count as taken too.
TEST(JwkImport, RenamingTakesTheNextFreeNumberAmongTheDocumentAndTheCall)
{
    Import import;
    AddComponent(import.document, "a", import.layer);
    AddComponent(import.document, "a (2)", import.layer);
    AddComponent(import.document, "x", import.layer);
    for (const char* name : {"a.jwk", "x.jwk", "x (2).jwk"})
        import.folder.Write(name, SymbolWithLine().Bytes());
    CannedMessageBox box(JWConvert::kAnswerYes);
    ASSERT_EQ(import.Run({"a.jwk", "x.jwk", "x (2).jwk"}), 1);
    // The third clash arises only from a name handed out during this call, and it must not lead to
    // a second question either.
    EXPECT_EQ(CannedMessageBox::asked, 1);
    // x.jwk takes "x (2)", so the file of that title takes the next number after it.
    EXPECT_EQ(ComponentNames(import.document), (std::vector<std::string> {"a", "a (2)", "x", "a (3)", "x (2)", "x (2) (2)"}));
}

// Both files clash here, unlike the No case above, so a second question would show up in the
// count. Skipping everything is still a success, and the two components present before are all
// that remain.
TEST(JwkImport, NoSkipsEveryClashingFileWithoutAskingAgain)
{
    Import import;
    AddComponent(import.document, "a", import.layer);
    AddComponent(import.document, "b", import.layer);
    import.folder.Write("a.jwk", SymbolWithLine().Bytes());
    import.folder.Write("b.jwk", SymbolWithLine().Bytes());
    CannedMessageBox box(JWConvert::kAnswerNo);
    EXPECT_EQ(import.Run({"a.jwk", "b.jwk"}), 1);
    EXPECT_EQ(CannedMessageBox::asked, 1);
    EXPECT_EQ(ComponentNames(import.document).size(), 2u);
}

// The reference drawing is needed as soon as either the layer or the text choice is on, so each is
// tried alone. The order of checks shows in the result, because -2 has to come before the -1 that
// the file type would give.
TEST(JwkImport, AMissingReferenceFailsBeforeAnyFileIsRead)
{
    Import import;
    import.setting.SetJwkLayerUseReferenceJwc(1);
    import.setting.SetJwkReferenceJwcFilePath(import.folder.Path("missing.jwc"));
    // b.txt would give -1 if it were reached.
    EXPECT_EQ(import.Run({"b.txt"}), -2);
    import.setting.SetJwkLayerUseReferenceJwc(0);
    import.setting.SetJwkTextUseReferenceJwc(1);
    EXPECT_EQ(import.Run({"b.txt"}), -2);
    // With both choices off the path is not looked at.
    import.setting.SetJwkTextUseReferenceJwc(0);
    import.folder.Write("a.jwk", SymbolWithLine().Bytes());
    // The path still names the missing file, so success here proves that it is ignored.
    EXPECT_EQ(import.Run({"a.jwk"}), 1);
    EXPECT_EQ(ComponentNames(import.document), std::vector<std::string> {"a"});
}

// The files are handled in list order without undoing anything: a.jwk is already in the table when
// b.txt stops the call, and c.jwk is never added although its content is good.
TEST(JwkImport, AFileOfAnotherTypeEndsTheCallAndEarlierComponentsStay)
{
    Import import;
    import.folder.Write("a.jwk", SymbolWithLine().Bytes());
    import.folder.Write("b.txt", SymbolWithLine().Bytes());
    import.folder.Write("c.jwk", SymbolWithLine().Bytes());
    EXPECT_EQ(import.Run({"a.jwk", "b.txt", "c.jwk"}), -1);
    EXPECT_EQ(ComponentNames(import.document), std::vector<std::string> {"a"});
}

TEST(JwkImport, ACutOrDamagedSymbolFileIsRefusedAndAddsNothingOfItsOwn)
{
    // One record of each of four kinds, so that the cuts below fall in different kinds of record.
    JwkFile sound = SymbolWithLine();
    sound.arcs.push_back(Arc {});
    sound.texts.push_back(Text {});
    sound.points.push_back(Point {});
    const std::string bytes = sound.Bytes();
    JwkFile negativeArea = SymbolWithLine();
    // Only the eighth header field is negative; the line that follows is sound, so the header
    // alone must cause the refusal.
    negativeArea.header = {"1", "0", "0", "0", "0", "0", "1.0", "-5", "1.0"};
    JwkFile drawingSignature = SymbolWithLine();
    drawingSignature.signature = kRealScaleSignature;
    std::vector<std::string> damaged = {negativeArea.Bytes(), drawingSignature.Bytes()};
    // Cuts go from the empty file upwards in steps of 5 and stop short of the full size, so no
    // entry is the whole file.
    for (size_t cut = 0; cut < bytes.size(); cut += 5)
        damaged.push_back(bytes.substr(0, cut));
    for (size_t i = 0; i < damaged.size(); ++i) {
        Import import;
        import.folder.Write("a.jwk", SymbolWithLine().Bytes());
        import.folder.Write("z.jwk", damaged[i]);
        // A sound file goes first, so the single name left shows both that it stays and that the
        // damaged one added no partial component.
        EXPECT_EQ(import.Run({"a.jwk", "z.jwk"}), -1) << i;
        EXPECT_EQ(ComponentNames(import.document), std::vector<std::string> {"a"}) << i;
    }
    // The same bytes uncut are accepted and give four features, which ties the refusals above to
    // the cuts and not to the content.
    Import whole;
    whole.folder.Write("z.jwk", bytes);
    EXPECT_EQ(whole.Run({"z.jwk"}), 1);
    ASSERT_EQ(whole.document.GetComponentDefineTable()->GetComponentDefineCount(), 1);
    EXPECT_EQ(whole.document.GetComponentDefineTable()->GetComponentDefineByIndex(0)->GetFeatureCount(), 4);
}

TEST(JwkImport, WithoutReferenceLayersEveryFeatureTakesTheChosenLayer)
{
    Import import;
    long chosen = import.layer;
    // Layers are added until the newest ID is 12, far from the IDs 0 and 3 that the files
    // themselves use. A feature that kept its own layer number could then not pass by chance. The
    // assertion after the loop guards against IDs that jump over 12.
    for (int i = 0; chosen < 12; ++i)
        chosen = import.document.AddLayer(std::to_string(i).c_str(), -1);
    ASSERT_EQ(chosen, 12);
    import.setting.SetJwkLayerOfKvLayerID(12);
    JwkFile jwk = SymbolWithLine(0x37);
    jwk.arcs.push_back(Arc {});
    jwk.texts.push_back(Text {});
    Point point;
    // The highest layer number a byte can hold, to show that the number in the file has no
    // influence here.
    point.layer = 0xFF;
    jwk.points.push_back(point);
    import.folder.Write("s.jwk", jwk.Bytes());
    import.folder.Write("t.jwk", SymbolWithLine(3).Bytes());
    ASSERT_EQ(import.Run({"s.jwk", "t.jwk"}), 1);
    const DrawComponent2dFeatureDefineTable* table = import.document.GetComponentDefineTable();
    ASSERT_EQ(table->GetComponentDefineCount(), 2);
    for (int d = 0; d < 2; ++d) {
        const DrawComponent2dFeatureDefine* define = table->GetComponentDefineByIndex(d);
        for (int i = 0; i < define->GetFeatureCount(); ++i)
            EXPECT_EQ(define->GetFeature(i)->GetLayerID(), 12) << d << " " << i;
    }
    // Symbol lengths stand as written.
    const auto* line = static_cast<const Line2dFeature*>(table->GetComponentDefineByIndex(0)->GetFeature(0));
    EXPECT_DOUBLE_EQ(line->GetEndPoint().X(), 10.0);
}

// The file puts its line on 0x17, but the setting selects group 3, so only the low digit 7 counts
// and the line takes the entry 0x37, "Wall". The name at 0x17 is there to catch a lookup that uses
// the file's own group.
TEST(JwkImport, ReferenceLayersFollowTheReferenceDrawingAndReuseItsGroups)
{
    Import import;
    JwcFile reference;
    reference.groupNames[3] = "Grp";
    reference.layerNames[0x37] = "Wall";
    reference.layerVisible[0x37] = 0;
    reference.layerNames[0x17] = "Other";
    import.folder.Write("ref.jwc", reference.Bytes());
    // Differs from the reference's "Grp" only in case. The import must find this group and not add
    // a second, hence the count of 1 below.
    const long existing = import.document.AddLayerGroup("3:GRP", -1);
    ASSERT_GE(existing, 0);
    import.setting.SetJwkLayerUseReferenceJwc(1);
    import.setting.SetJwkSelectLayerGroupNo(3);
    import.setting.SetJwkReferenceJwcFilePath(import.folder.Path("ref.jwc"));
    import.folder.Write("s.jwk", SymbolWithLine(0x17).Bytes());
    ASSERT_EQ(import.Run({"s.jwk"}), 1);
    const LayerFeatureTable* layers = import.document.GetLayerTable();
    EXPECT_EQ(layers->GetLayerGroupCount(), 1);
    const long layer = layers->GetLayerIDFromName(existing, CString("7:Wall"));
    ASSERT_GE(layer, 0);
    // The visibility 0 set for 0x37 in the reference carries over to the new layer.
    EXPECT_EQ(layers->GetLayerState(layer), LayerFeatureStateNotDisplay);
    const DrawComponent2dFeatureDefine* define = import.document.GetComponentDefineTable()->GetComponentDefineByIndex(0);
    EXPECT_EQ(define->GetFeature(0)->GetLayerID(), layer);
    // Only the component was added: no part drawing.
    EXPECT_EQ(import.document.GetDrawingFeatureCount(), 1);
}

// The layer choice is on in both cases, so the reference is read each time and only the text
// choice differs. Height 70 stands for 7.0 and is multiplied by the scale 20 of group 1, giving
// 140; the width ratio is 35 / 70 = 0.5. Without the text choice the scale is not applied either.
TEST(JwkImport, TextKindsAndScalesOfTheReferenceOnlyWhenAsked)
{
    JwcFile reference;
    reference.textHeights[3] = 70;
    reference.textWidths[3] = 35;
    reference.groupScales[1] = 20;
    struct Case {
        int useText;
        double height, ratio, pointSize;
    };
    for (const Case c : {Case {0, 3.0, 1.0, 0.4}, Case {1, 7.0 * 20, 0.5, 0.4 * 20}}) {
        Import import;
        import.folder.Write("ref.jwc", reference.Bytes());
        import.setting.SetJwkLayerUseReferenceJwc(1);
        import.setting.SetJwkTextUseReferenceJwc(c.useText);
        import.setting.SetJwkReferenceJwcFilePath(import.folder.Path("ref.jwc"));
        JwkFile jwk;
        Text text;
        // The high digit 1 picks the group whose scale was set to 20.
        text.layer = 0x12;
        jwk.texts.push_back(text);
        Point point;
        point.layer = 0x12;
        // With this flag the marker size follows the scale as well: 0.4 becomes 0.4 * 20 = 8 when
        // the text choice is on.
        point.flags = 0x40;
        jwk.points.push_back(point);
        import.folder.Write("s.jwk", jwk.Bytes());
        ASSERT_EQ(import.Run({"s.jwk"}), 1);
        const DrawComponent2dFeatureDefine* define = import.document.GetComponentDefineTable()->GetComponentDefineByIndex(0);
        ASSERT_EQ(define->GetFeatureCount(), 2);
        const auto* t = static_cast<const Text2dFeature*>(define->GetFeature(0));
        EXPECT_NEAR(t->GetTextHeight(), c.height, 1e-4) << c.useText;
        EXPECT_NEAR(t->GetWidthRatio(), c.ratio, 1e-6) << c.useText;
        EXPECT_NEAR(static_cast<const PointMarker2dFeature*>(define->GetFeature(1))->GetSize(), c.pointSize, 1e-6);
    }
}

// No files is a success, not an error, and no question is put.
TEST(JwkImport, AnEmptyListChangesNothing)
{
    Import import;
    CannedMessageBox box(JWConvert::kAnswerYes);
    EXPECT_EQ(import.Run({}), 1);
    EXPECT_EQ(CannedMessageBox::asked, 0);
    EXPECT_TRUE(ComponentNames(import.document).empty());
}
