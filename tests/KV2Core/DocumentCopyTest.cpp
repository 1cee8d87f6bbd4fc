/*
 * Checks what a document does when it takes in a feature that belongs to another document. Layer
 * ids, line type numbers, hatch pattern ids and definition ids mean something only within their
 * own document, so each is matched here by name or path, and whatever is absent is created before
 * the feature is stored. The fixture gives both documents clashing numbers on purpose, so that a
 * number copied unchanged points to the wrong thing. Other tests cover the single undo step that
 * takes a paste back, refusals half way, and embedded objects, whose items must not be shared
 * between the documents.
 */
#include "CKV2OleClientItem.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "FeatureAttributeItem.h"
#include "GdiplusImage.h"
#include "GroupComponentTestUtil.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "LineTypeFeatureTable.h"
#include "OleObject2dFeature.h"
#include "ShapeHatchPattern.h"

#include <QImage>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using docfeaturetest::LinePattern;
using docfeaturetest::MakeLine;
using docfeaturetest::UserHatch;

namespace {

// The document with the fitting steps opened.
class CopyProbe : public doctest::DocumentProbe {
public:
    // The owner may be left out, as the fixture does for the source, where no change counts are
    // needed. The tests with embedded objects pass one, because the items are listed there.
    explicit CopyProbe(COleServerDoc* owner = nullptr)
        : DocumentProbe(owner)
    {
    }
    using Draw2dDocument::AddFeatureLayer;
    using Draw2dDocument::AddFeatureLineType;
    using Draw2dDocument::OnBeforeAddFeature;
};

// Adds user line types of the names, in turn, to the document's table.
void AddLineTypes(Draw2dDocument& doc, std::initializer_list<const char*> names)
{
    // Works on a copy of the table and hands the whole table back at the end. Numbers are given in
    // the order of the names, which is why {"X", "Z"} yields 16 and 17 and the order in the calls
    // matters. A failed ASSERT leaves only this helper, not the test that called it.
    LineTypeFeatureTable table = *doc.GetLineTypeFeatureTable();
    CArray<double, double> dashes;
    dashes.Add(3.0);
    dashes.Add(1.0);
    for (const char* name : names)
        ASSERT_GE(table.AddLineTypeA(name, dashes), LineTypeFeatureTable::kFirstUserNo);
    ASSERT_EQ(doc.SetLineTypeFeatureTable(&table, 0), 1);
}

short LineTypeNo(const Draw2dDocument& doc, const char* name)
{
    const LineTypeFeatureTable& table = *doc.GetLineTypeFeatureTable();
    // The search gives a position in the table, negative when the name is absent, and not the line
    // type's number. The number has to be read from the entry at that position.
    const int position = table.IsExistLineTypeName(name);
    return position < 0 ? short(-1) : table.GetAt(position)->GetLineTypeNo();
}

Line2dFeature LineOfType(int layer, short lineTypeNo)
{
    // The number is set without asking any document, so the line can carry one that neither table
    // knows, such as 99.
    Line2dFeature line = MakeLine(0, 0, 10, 0, layer);
    line.SetLineTypeNo(lineTypeNo);
    return line;
}

} // namespace

// The source has the line types X (16) and Z (17) and the path of groups A and B to layer C
// (display only, hidden, not printable, colour 5, line type X, width 4); this document has
// the line types Y (16) and X (17) and no layers.
class DocumentCopy : public ::testing::Test {
protected:
    DocumentCopy()
        : doc(&owner), recorder(doc)
    {
        // The names are added in opposite roles on the two sides. Number 16 is X in the source but
        // Y here, and 17 is Z in the source but x here, so an unmapped number would silently
        // select another line type.
        AddLineTypes(source, {"X", "Z"});
        sourceA = source.Layers().AddLayerGroup(-1, "A");
        sourceB = source.Layers().AddLayerGroup(sourceA, "B");
        sourceC = source.Layers().AddLayer(sourceB, "C", LayerFeatureStateDisplayOnly);
        // The layer's own pen uses a user line type as well, so creating the layer here needs the
        // same mapping by name as a feature does.
        source.Layers().SetLayerPenAttribute(sourceC, 5, kSourceX, 4);
        source.Layers().SetLayerHide(sourceC, TRUE);
        source.Layers().SetLayerPrintable(sourceC, FALSE);
        // The lower-case x checks that names are matched without regard to case: the source's X
        // must find this entry rather than add another.
        AddLineTypes(doc, {"Y", "x"});
        paper = doc.GetPaperFeature();
        sourcePaper = source.GetPaperFeature();
        // The recorder was attached before the line types were added, so the setup is wiped out
        // here and the tests start from zero.
        ResetCounts();
    }

    void ResetCounts()
    {
        recorder.Clear();
        owner.ResetCounts();
    }
    // An undo step around the call: whether it left a record.
    bool Recorded(const std::function<void()>& call)
    {
        // The call runs between opening and closing one undo step, and closing it gives 1 only if
        // something was recorded. Everything done inside therefore belongs to a single undo.
        EXPECT_EQ(doc.BeginUndoOperation("paste"), 1);
        call();
        return doc.EndUndoOperation() == 1;
    }
    // Adds through the form that takes a source document. The result is the new record id, or -1
    // when the feature was refused.
    int Paste(const Feature2dBase& feature) { return doc.AddFeature(&feature, paper, &source, 0); }
    // The layer of the path A\B\C here, or -1.
    long LayerC() const
    {
        CStringArray path;
        path.Add("A");
        path.Add("B");
        path.Add("C");
        return doc.GetLayerTable()->GetLayerIDFromPath(path);
    }
    // Layers and groups are counted together, so creating either one shows. Layer 0 is not
    // included: the sum is 0 in a document to which no layers were added.
    int LayerEntries() const { return doc.GetLayerTable()->GetLayerCount() + doc.GetLayerTable()->GetLayerGroupCount(); }
    int NoticesOfKind(int kind) const
    {
        int count = 0;
        for (const doctest::Notice& n : recorder.notices)
            count += n.kind == kind ? 1 : 0;
        return count;
    }

    // kSourceZ and kHereX are both 17 although they name different line types. Where a test
    // expects 17, the constant used tells whether the number was mapped or merely kept.
    static constexpr short kSourceX = 16;
    static constexpr short kSourceZ = 17;
    static constexpr short kHereX = 17;

    // The owner is declared before the document that gets its address and the recorder after the
    // document it listens to. Members are destroyed in reverse, so neither of them outlives what
    // it points to.
    doctest::RecordingServerDoc owner;
    CopyProbe doc;
    doctest::NoticeRecorder recorder;
    CopyProbe source;
    const DrawingFeatureBase* paper = nullptr;
    const DrawingFeatureBase* sourcePaper = nullptr;
    long sourceA = -1;
    long sourceB = -1;
    long sourceC = -1;
};

TEST_F(DocumentCopy, ALineIsStoredWithoutAttributesUnderANewRecordId)
{
    Line2dFeature line = MakeLine(0, 0, 10, 0, 0);
    FeatureAttribute attribute;
    attribute.AddAttribute(FeatureAttributeItem("Maker", "K", -1));
    ASSERT_EQ(line.SetAttribute(attribute), 1);
    const int sourceID = source.AddFeature(&line, sourcePaper, 0);
    ASSERT_GT(sourceID, 0);
    const Feature2dBase* original = source.GetFeature(sourceID);
    // Two lines are put here first, so the pasted line becomes feature number 3 and gets a record
    // id unlike the one it has in the source. Without them, a copy that kept the old id could pass
    // unnoticed.
    for (int i = 0; i < 2; ++i) {
        const Line2dFeature other = MakeLine(0, i, 5, i, 0);
        ASSERT_GT(doc.AddFeature(&other, paper, 0), 0);
    }
    ResetCounts();

    const int id = Paste(*original);
    ASSERT_GT(id, 0);
    EXPECT_NE(id, sourceID);
    const Feature2dBase* stored = doc.GetFeature(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetRecordID(), id);
    EXPECT_EQ(stored->GetFeatureNo(), 3);
    EXPECT_EQ(stored->HasAttributes(), 0);
    EXPECT_EQ(stored->GetLayerID(), 0); // layer 0 stays
    // A line on layer 0 with no user line type needs nothing carried over, so the feature's own
    // notice is the only one.
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindFeature});
    // The source is only read.
    EXPECT_EQ(original->HasAttributes(), 1);
    EXPECT_EQ(original->GetRecordID(), sourceID);
    EXPECT_EQ(source.GetFeatureCount(), 1);
}

TEST_F(DocumentCopy, APastedImageHasAPictureOfItsOwn)
{
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(0, 0));
    image.SetWidth(30);
    image.SetHeight(20);
    image.SetLayerID(0);
    // The bitmap stays owned by the smart pointer; only its address is passed to the feature. The
    // image is read back from the stored feature below, as that is the one the paste copies from.
    std::unique_ptr<Gdiplus::Image> picture(new Gdiplus::Bitmap(QImage(4, 3, QImage::Format_ARGB32)));
    image.SetImage(picture.get());
    const int sourceID = source.AddFeature(&image, sourcePaper, 0);
    ASSERT_GT(sourceID, 0);
    const auto* original = dynamic_cast<const Image2dFeature*>(source.GetFeature(sourceID));
    const Gdiplus::Image* sourcePicture = original->GetImage();

    const int id = Paste(*original);
    ASSERT_GT(id, 0);
    const auto* stored = dynamic_cast<const Image2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->GetImage(), nullptr);
    EXPECT_NE(stored->GetImage(), sourcePicture);
    // The edited picture is a second object beside the original one and needs a copy of its own
    // too. If either were shared, closing one document would take the picture away from the other.
    EXPECT_NE(stored->GetEditedImage(), nullptr);
    EXPECT_NE(stored->GetEditedImage(), original->GetEditedImage());
    // Both documents free their own pictures when they go.
    EXPECT_EQ(original->GetImage(), sourcePicture);
}

TEST_F(DocumentCopy, AMissingLayerPathIsMadeWithTheSourceLayersSettings)
{
    // A group of that name is here already, spelt otherwise: it is taken, B and C are made.
    const long groupA = doc.AddLayerGroup("a", -1);
    ASSERT_NE(groupA, -1);
    const Line2dFeature line = MakeLine(0, 0, 10, 0, static_cast<int>(sourceC));
    ResetCounts();
    const int id = Paste(line);
    ASSERT_GT(id, 0);

    const LayerFeatureTable& layers = *doc.GetLayerTable();
    // Two groups means that "a" served as A and only B was made. Had case mattered, there would be
    // three, with a second A beside the first.
    EXPECT_EQ(layers.GetLayerGroupCount(), 2);
    const long groupB = layers.GetLayerGroupIDFromName(groupA, "B");
    ASSERT_NE(groupB, -1);
    const long layerC = layers.GetLayerIDFromName(groupB, "C");
    ASSERT_NE(layerC, -1);
    EXPECT_EQ(doc.GetFeatureLayerID(id), layerC);
    const LayerFeature& made = *layers.GetLayerFeature(layerC);
    EXPECT_EQ(made.GetLayerState(), LayerFeatureStateDisplayOnly);
    EXPECT_TRUE(made.IsHide());
    EXPECT_FALSE(made.IsPrintable());
    EXPECT_EQ(made.GetColorNo(), 5);
    EXPECT_EQ(made.GetLineWidthNo(), 4);
    EXPECT_EQ(made.GetLineTypeNo(), kHereX); // carried over by name
    // The group B and the layer C were both created, giving at least two layer notices. The
    // layer's line type X was found by name, so no line type notice may appear.
    EXPECT_GE(NoticesOfKind(NotifyInfoKindLayer), 2);
    EXPECT_EQ(NoticesOfKind(NotifyInfoKindLineType), 0);

    // With the path here the line takes its layer and nothing is made.
    const int entries = LayerEntries();
    ResetCounts();
    const int again = Paste(line);
    ASSERT_GT(again, 0);
    EXPECT_EQ(doc.GetFeatureLayerID(again), layerC);
    EXPECT_EQ(LayerEntries(), entries);
    EXPECT_EQ(recorder.Kinds(), std::vector<int>{NotifyInfoKindFeature});
}

TEST_F(DocumentCopy, LineTypesAreCarriedOverByName)
{
    // X is here under another number; 0, -1 and built-in numbers keep theirs.
    struct Case {
        short sourceNo;
        short hereNo;
    };
    // The first row goes from 16 to 17 by the name X. The others have no user entry to look up, so
    // the same number comes back out.
    for (const Case c : {Case{kSourceX, kHereX}, Case{0, 0}, Case{-1, -1}, Case{3, 3}}) {
        const int id = Paste(LineOfType(0, c.sourceNo));
        ASSERT_GT(id, 0) << c.sourceNo;
        EXPECT_EQ(doc.GetFeature(id)->GetLineTypeNo(), c.hereNo) << c.sourceNo;
    }
    EXPECT_EQ(NoticesOfKind(NotifyInfoKindLineType), 0);

    // Z is added, recorded and reported.
    ResetCounts();
    int id = -1;
    EXPECT_TRUE(Recorded([&] { id = Paste(LineOfType(0, kSourceZ)); }));
    const short hereZ = LineTypeNo(doc, "Z");
    ASSERT_GE(hereZ, LineTypeFeatureTable::kFirstUserNo);
    EXPECT_EQ(doc.GetFeature(id)->GetLineTypeNo(), hereZ);
    ASSERT_EQ(NoticesOfKind(NotifyInfoKindLineType), 1);
    // The line type's notice comes before the feature's, since the feature can only take the new
    // number once the entry exists.
    EXPECT_EQ(recorder.notices.front().kind, NotifyInfoKindLineType);
    EXPECT_EQ(recorder.notices.front().code, UpdatedLineTypeInfo::CodeTable);
    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(LineTypeNo(doc, "Z"), -1);

    // The types drawn through their parts keep their number, whatever it names.
    const int size = doc.GetLineTypeFeatureTable()->GetLineTypeSize();
    // For these types the feature's own number 17 is left alone, although it names Z in the source
    // and x here. The step still reports success, and the table keeps its size, so Z was not
    // brought in on their account.
    for (FeatureType type : {FeatureTypePointMarker, FeatureTypeText, FeatureTypeArrow, FeatureTypeLead,
             FeatureTypeBalloon, FeatureTypeHatch, FeatureTypeLinearDimension, FeatureTypeRadiusDimension,
             FeatureTypeDiameterDimension, FeatureTypeAngularDimension, FeatureTypeArcDimension,
             FeatureTypeParallelDimension, FeatureTypeDrawGroup, FeatureTypeDrawComponent}) {
        std::unique_ptr<Feature2dBase> feature(Feature2dBase::CreateObject(type));
        ASSERT_NE(feature, nullptr) << type;
        feature->SetLineTypeNo(kSourceZ);
        EXPECT_EQ(doc.AddFeatureLineType(feature.get(), &source), 1) << type;
        EXPECT_EQ(feature->GetLineTypeNo(), kSourceZ) << type;
    }
    EXPECT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeSize(), size);

    // This form maps a bare number and gives -1 for one the source does not have, or when there is
    // no source. A known one returns the number used here, so 16 becomes 17.
    EXPECT_EQ(doc.AddFeatureLineType(&source, -2), -1);
    EXPECT_EQ(doc.AddFeatureLineType(&source, 99), -1);
    EXPECT_EQ(doc.AddFeatureLineType(nullptr, kSourceX), -1);
    EXPECT_EQ(doc.AddFeatureLineType(&source, kSourceX), kHereX);
    // A line whose number the source lacks is refused.
    Line2dFeature unknown = LineOfType(0, 99);
    // The step gives 0 instead of guessing a substitute, and the paste as a whole then fails with
    // -1.
    EXPECT_EQ(doc.AddFeatureLineType(&unknown, &source), 0);
    EXPECT_EQ(Paste(unknown), -1);
}

TEST_F(DocumentCopy, HatchPatternsComeByNameWithTheirLineTypesMapped)
{
    const LineHatchPattern hereBrick = LinePattern("brick");
    const LONG brickHere = doc.AddHatchPattern(&hereBrick);
    const LineHatchPattern sourceBrick = LinePattern("Brick");
    const LONG brickThere = source.AddHatchPattern(&sourceBrick);

    // A line pattern with lines of X and Z, and a shape pattern with a line of Z and a circle
    // of X.
    LineHatchPattern lines = LinePattern("Lines");
    LineHatchPatternLineItem item;
    item.SetSpace(3);
    item.SetLineTypeNo(kSourceZ);
    lines.AddLineItem(item);
    ASSERT_EQ(lines.SetLineTypeNo(0, kSourceX), 1);
    const LONG linesThere = source.AddHatchPattern(&lines);
    ShapeHatchPattern shapes;
    shapes.SetPatternName("Shapes");
    ASSERT_TRUE(shapes.SetSpace1(5));
    ASSERT_TRUE(shapes.SetSpace2(6));
    ASSERT_TRUE(shapes.SetAngle(10, 80));
    // The members of a shape pattern are features with line types of their own, so the mapping has
    // to reach into them. The order is the reverse of the line pattern: Z first, then X.
    const Line2dFeature dash = LineOfType(0, kSourceZ);
    Circle2dFeature dot = grouptest::Circle(2, 2, 1);
    dot.SetLineTypeNo(kSourceX);
    shapes.AddFeature(&dash);
    shapes.AddFeature(&dot);
    const LONG shapesThere = source.AddHatchPattern(&shapes);
    ASSERT_NE(shapesThere, -1);

    // A name this document has, in any letter case, gives its pattern; nothing is added.
    const HatchPatternTable& patterns = *doc.GetHatchPatternTable();
    // The source spells the name "Brick" and this document "brick", and the existing id comes
    // back. Nothing was added, so the undo step stays empty.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.AddHatchPattern(&source, brickThere), brickHere); }));
    EXPECT_EQ(patterns.GetHatchPatternCount(), 1);
    // An id the other document lacks.
    EXPECT_EQ(doc.AddHatchPattern(&source, 999), -1);
    EXPECT_EQ(doc.AddHatchPattern(nullptr, brickThere), -1);
    EXPECT_EQ(patterns.GetHatchPatternCount(), 1);

    const LONG linesHere = doc.AddHatchPattern(&source, linesThere);
    ASSERT_NE(linesHere, -1);
    // Z was created by the import of the line pattern just above. The shape pattern that follows
    // needs it too and must find this entry by name, which is why one line type notice is expected
    // for both imports.
    const short hereZ = LineTypeNo(doc, "Z");
    ASSERT_GE(hereZ, LineTypeFeatureTable::kFirstUserNo);
    const auto* linesCopy = dynamic_cast<const LineHatchPattern*>(patterns.GetHatchPattern(linesHere));
    ASSERT_NE(linesCopy, nullptr);
    ASSERT_EQ(linesCopy->GetLineItemCount(), 2);
    EXPECT_EQ(linesCopy->GetLineTypeNo(0), kHereX);
    EXPECT_EQ(linesCopy->GetLineTypeNo(1), hereZ);
    EXPECT_EQ(linesCopy->GetLineSpace(1), 3);

    const LONG shapesHere = doc.AddHatchPattern(&source, shapesThere);
    ASSERT_NE(shapesHere, -1);
    const auto* shapesCopy = dynamic_cast<const ShapeHatchPattern*>(patterns.GetHatchPattern(shapesHere));
    ASSERT_NE(shapesCopy, nullptr);
    ASSERT_EQ(shapesCopy->GetFeatureCount(), 2);
    EXPECT_EQ(shapesCopy->GetFeature(0)->GetLineTypeNo(), hereZ);
    EXPECT_EQ(shapesCopy->GetFeature(1)->GetLineTypeNo(), kHereX);
    EXPECT_EQ(shapesCopy->GetSpace2(), 6);
    // Z was added once.
    EXPECT_EQ(NoticesOfKind(NotifyInfoKindLineType), 1);
    // The source keeps its own numbers.
    EXPECT_EQ(dynamic_cast<const LineHatchPattern*>(source.GetHatchPatternTable()->GetHatchPattern(linesThere))
                  ->GetLineTypeNo(1),
        kSourceZ);
}

TEST_F(DocumentCopy, APastedUserHatchTakesTheNewPatternAndItsRegionsAreFitted)
{
    // A pattern is added here first so that Grid gets another id than in the source; otherwise a
    // hatch that kept the old id would look right.
    const LineHatchPattern spare = LinePattern("Spare");
    ASSERT_NE(doc.AddHatchPattern(&spare), -1);
    const LineHatchPattern grid = LinePattern("Grid");
    const LONG gridThere = source.AddHatchPattern(&grid);

    // Regions of line type X, the hole's edges of Z, the fill of Z.
    Hatch2dFeature hatch = UserHatch(gridThere, static_cast<int>(sourceC));
    Region2dFeature hole = regiontest::LineRegion({gp_Pnt2d(2, 2), gp_Pnt2d(4, 2), gp_Pnt2d(4, 4), gp_Pnt2d(2, 2)});
    // The hole is rebuilt from copies of its edges, each given Z before it is added. Each copy
    // belongs to the loop's smart pointer and goes at the end of its pass.
    Region2dFeature holeOfZ;
    for (int i = 0; i < hole.GetFeatureCount(); ++i) {
        std::unique_ptr<Feature2dBase> edge(hole.GetFeature(i)->CopyObject(Feature2dBase::CopyAllParts));
        edge->SetLineTypeNo(kSourceZ);
        holeOfZ.AddFeature(edge.get());
    }
    ASSERT_EQ(hatch.AddInnerRegions(&holeOfZ), 1);
    // Set after the hole was added, so that the hole's region gets X along with the outer one. The
    // edges inside the hole keep the Z they were given.
    ASSERT_EQ(hatch.SetRegionLineTypeNo(kSourceX), 1);
    hatch.SetLineTypeNo(kSourceZ);

    const int id = Paste(hatch);
    ASSERT_GT(id, 0);
    const auto* stored = dynamic_cast<const Hatch2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    const LONG gridHere = doc.GetHatchPatternTable()->GetHatchPatternID(CString("Grid"));
    ASSERT_NE(gridHere, -1);
    EXPECT_NE(gridHere, gridThere);
    EXPECT_EQ(stored->GetUserDefinedHatchFormat()->GetPatternID(), gridHere);
    EXPECT_EQ(stored->GetLayerID(), LayerC());
    // Only the regions are mapped, from 16 to 17. The fill and the edges keep the source's 17 as a
    // bare number, although no Z was brought over for them.
    EXPECT_EQ(stored->GetLineTypeNo(), kSourceZ); // the fill keeps its number
    EXPECT_EQ(stored->GetOuterRegion().GetLineTypeNo(), kHereX);
    EXPECT_EQ(stored->GetInnerRegion(0)->GetLineTypeNo(), kHereX);
    EXPECT_EQ(stored->GetInnerRegion(0)->GetFeature(0)->GetLineTypeNo(), kSourceZ); // edges keep theirs
}

// Adds what the definition tests need: a way to store a definition in the source by the source's
// own rules, and a count of the definitions here. The documents, layers and line types are those
// of the base fixture.
class DocumentCopyComponents : public DocumentCopy {
protected:
    long AddSourceDefine(const char* name, std::initializer_list<const Feature2dBase*> members)
    {
        const DrawComponent2dFeatureDefine define = grouptest::Define(name, members);
        return source.AddDrawComponentDefine(&define);
    }
    int DefineCount() const { return doc.GetComponentDefineTable()->GetComponentDefineCount(); }
};

TEST_F(DocumentCopyComponents, ANameThisDocumentHasGivesItsDefinition)
{
    const Line2dFeature member = MakeLine(0, 0, 5, 0, 0);
    const DrawComponent2dFeatureDefine here = grouptest::Define("bolt", {&member});
    const long boltHere = doc.AddDrawComponentDefine(&here);
    const Line2dFeature onC = MakeLine(0, 0, 5, 0, static_cast<int>(sourceC));
    // Fills the first place in the source's table, so that BOLT gets another id there than bolt
    // has here. The test can then tell this document's id from the source's.
    AddSourceDefine("Spare", {&member});
    const long boltThere = AddSourceDefine("BOLT", {&onC});
    ASSERT_NE(boltThere, boltHere);
    ResetCounts();

    // The name decides, not the content: here the member lies on layer 0, in the source on C.
    // Because the existing definition is returned before its members are looked at, the path A, B,
    // C is not created.
    EXPECT_FALSE(Recorded([&] { EXPECT_EQ(doc.AddDrawComponentDefine(&source, boltThere), boltHere); }));
    EXPECT_EQ(doc.AddDrawComponentDefine(&source, 999), -1);
    EXPECT_EQ(doc.AddDrawComponentDefine(nullptr, boltThere), -1);
    EXPECT_EQ(DefineCount(), 1);
    EXPECT_EQ(LayerEntries(), 0); // the member's layer was not carried over
    EXPECT_TRUE(recorder.notices.empty());
}

TEST_F(DocumentCopyComponents, ANestedDefinitionIsImportedFirstAndPlacedComponentsLinkToTheImport)
{
    const Line2dFeature spareMember = MakeLine(0, 0, 1, 0, 0);
    const DrawComponent2dFeatureDefine spare = grouptest::Define("Spare", {&spareMember});
    // An extra definition here shifts the ids, so that Outer cannot end up with the same id in
    // both documents and a link that was not updated would show.
    ASSERT_NE(doc.AddDrawComponentDefine(&spare), -1);
    const Line2dFeature onC = MakeLine(0, 0, 5, 0, static_cast<int>(sourceC));
    const long innerThere = AddSourceDefine("Inner", {&onC});
    const DrawComponent2dFeature placedInner = grouptest::Component(innerThere, 1, 1);
    const Line2dFeature ofZ = LineOfType(0, kSourceZ);
    // Outer holds a component of Inner and a line of type Z. Importing it thus needs another
    // definition, the layer path of Inner's member and a new line type.
    const long outerThere = AddSourceDefine("Outer", {&placedInner, &ofZ});
    ASSERT_NE(outerThere, -1);
    ResetCounts();

    const DrawComponent2dFeature placedOuter = grouptest::Component(outerThere, 20, 0);
    int id = -1;
    EXPECT_TRUE(Recorded([&] { id = Paste(placedOuter); }));
    ASSERT_GT(id, 0);
    const DrawComponent2dFeatureDefineTable& defines = *doc.GetComponentDefineTable();
    EXPECT_EQ(DefineCount(), 3);
    const long innerHere = defines.GetComponentDefineID(CString("Inner"));
    const long outerHere = defines.GetComponentDefineID(CString("Outer"));
    ASSERT_NE(innerHere, -1);
    ASSERT_NE(outerHere, -1);
    EXPECT_NE(outerHere, outerThere);

    const DrawComponent2dFeatureDefine* outer = defines.GetComponentDefine(outerHere);
    ASSERT_EQ(outer->GetFeatureCount(), 2);
    const auto* member = dynamic_cast<const DrawComponent2dFeature*>(outer->GetFeature(0));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetDefineID(), innerHere);
    // The id alone is not enough: the component also holds a pointer to its definition, which must
    // lead to the entry in this document's table, not to the source's.
    EXPECT_EQ(member->GetComponentDefine(), defines.GetComponentDefine(innerHere));
    EXPECT_EQ(outer->GetFeature(1)->GetLineTypeNo(), LineTypeNo(doc, "Z"));
    EXPECT_EQ(defines.GetComponentDefine(innerHere)->GetFeature(0)->GetLayerID(), LayerC());

    const auto* stored = dynamic_cast<const DrawComponent2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetDefineID(), outerHere);
    EXPECT_EQ(stored->GetComponentDefine(), outer);
    // The inner definition is added (and reported) before the outer one.
    std::vector<int> added;
    // Inner must come first because Outer's member refers to it by its new id, which is not known
    // until Inner is in the table.
    for (const doctest::Notice& n : recorder.notices) {
        if (n.kind == NotifyInfoKindDrawComponent)
            added.push_back(n.defineID);
    }
    EXPECT_EQ(added, (std::vector<int>{static_cast<int>(innerHere), static_cast<int>(outerHere)}));

    // One undo takes the paste back with both definitions.
    EXPECT_EQ(doc.Undo(1), 1);
    // Spare was added before the paste and is the one definition left. Inner and Outer go with the
    // component that brought them in.
    EXPECT_EQ(DefineCount(), 1);
    EXPECT_EQ(doc.GetFeatureCount(), 0);
}

TEST_F(DocumentCopyComponents, ARefusedTemplateImportsNothing)
{
    const Line2dFeature onC = MakeLine(0, 0, 5, 0, static_cast<int>(sourceC));
    const long innerThere = AddSourceDefine("Inner", {&onC});
    const DrawComponent2dFeature placedInner = grouptest::Component(innerThere, 1, 1);
    // Names that differ in letter case only: the source's table takes them, a document does not.
    DrawComponent2dFeatureDefine twins = grouptest::Define("Twins", {&placedInner});
    FeatureAttribute items;
    items.AddAttribute(FeatureAttributeItem("Size", "", 1));
    items.AddAttribute(FeatureAttributeItem("SIZE", "", 2));
    ASSERT_EQ(twins.SetAttribute(items), 1);
    // The definition goes straight into the source's table, past the check that its document would
    // make. That gives a source with a template this document has to refuse.
    const long twinsThere = source.Defines().AddComponentDefine(&twins);
    ASSERT_NE(twinsThere, -1);
    ResetCounts();

    // The template must be checked before the members are fitted. In the opposite order Inner and
    // the layers A, B and C would already be here when Twins is turned down.
    EXPECT_EQ(doc.AddDrawComponentDefine(&source, twinsThere), -1);
    EXPECT_EQ(Paste(grouptest::Component(twinsThere)), -1);
    EXPECT_EQ(DefineCount(), 0);
    EXPECT_EQ(LayerEntries(), 0);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_EQ(owner.modifiedCalls, 0);
}

TEST_F(DocumentCopy, OneUndoTakesBackAPasteWithEverythingItCarriedOver)
{
    LineHatchPattern grid = LinePattern("Grid");
    // The pattern's line uses Z and the hatch lies on C, so this one paste creates two groups, a
    // layer, a line type and a pattern besides the feature itself.
    ASSERT_EQ(grid.SetLineTypeNo(0, kSourceZ), 1);
    const LONG gridThere = source.AddHatchPattern(&grid);
    const Hatch2dFeature hatch = UserHatch(gridThere, static_cast<int>(sourceC));
    const int entries = LayerEntries();
    const int lineTypes = doc.GetLineTypeFeatureTable()->GetLineTypeSize();

    int id = -1;
    EXPECT_TRUE(Recorded([&] { id = Paste(hatch); }));
    ASSERT_GT(id, 0);
    EXPECT_NE(LayerC(), -1);
    EXPECT_EQ(doc.GetHatchPatternTable()->GetHatchPatternCount(), 1);
    EXPECT_NE(LineTypeNo(doc, "Z"), -1);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(doc.GetFeatureCount(), 0);
    EXPECT_EQ(doc.GetHatchPatternTable()->GetHatchPatternCount(), 0);
    EXPECT_EQ(doc.GetLineTypeFeatureTable()->GetLineTypeSize(), lineTypes);
    EXPECT_EQ(LayerEntries(), entries);
    // The paste was the only step on the undo list, so nothing is left to undo. A second step
    // would mean that part of the import had been recorded on its own.
    EXPECT_EQ(doc.CanUndo(), 0);

    EXPECT_EQ(doc.Redo(1), 1);
    // Redo brings the feature back under the same record id, so the id from the first paste still
    // finds it. Its layer and its pattern must match the entries restored with it, and the
    // pattern's line must have the number of the restored Z.
    const auto* stored = dynamic_cast<const Hatch2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetLayerID(), LayerC());
    const HatchPatternBase* pattern =
        doc.GetHatchPatternTable()->GetHatchPattern(stored->GetUserDefinedHatchFormat()->GetPatternID());
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(dynamic_cast<const LineHatchPattern*>(pattern)->GetLineTypeNo(0), LineTypeNo(doc, "Z"));
}

TEST_F(DocumentCopy, AFailedFittingAddsNoFeatureAndKeepsWhatWasCarriedOver)
{
    // A layer the source's table lacks, and a layer group, give no layer path.
    for (int layer : {99, static_cast<int>(sourceA)}) {
        EXPECT_EQ(Paste(MakeLine(0, 0, 10, 0, layer)), -1) << layer;
        // Starting from -1 asks for the first feature, so a result of -1 means that the drawing
        // has none.
        EXPECT_EQ(doc.GetNextFeatureRecordID(-1), -1);
        EXPECT_EQ(LayerEntries(), 0);
    }
    // A drawing of another document, and no source, are refused before anything is carried.
    const Line2dFeature onC = MakeLine(0, 0, 10, 0, static_cast<int>(sourceC));
    // The target drawing must belong to this document and the source must be given. The line lies
    // on C, so a check made too late would show as new layers.
    EXPECT_EQ(doc.AddFeature(&onC, sourcePaper, &source, 0), -1);
    EXPECT_EQ(doc.AddFeature(&onC, paper, nullptr, 0), -1);
    EXPECT_EQ(LayerEntries(), 0);
    EXPECT_TRUE(recorder.notices.empty());

    // A group whose second member lies on no layer: the layers made for the first stay.
    const Line2dFeature lost = MakeLine(0, 5, 10, 5, 99);
    // The members are fitted in turn: the first creates A, B and C, then the second fails on layer
    // 99. Those layers remain although the group is not stored, so a caller must not take -1 to
    // mean that the document is unchanged.
    const DrawGroup2dFeature group = grouptest::Group("G", {&onC, &lost});
    EXPECT_EQ(Paste(group), -1);
    EXPECT_EQ(doc.GetFeatureCount(), 0);
    EXPECT_NE(LayerC(), -1);
    EXPECT_EQ(NoticesOfKind(NotifyInfoKindFeature), 0);
}

namespace {

// The drawing archive of the document, without views.
std::vector<BYTE> SaveDocument(Draw2dDocument& doc)
{
    // The second argument is null because no view takes part. The result is checked inside the
    // callback, so a failed save shows up as a test failure and not just as different bytes.
    return kv2test::StoreBytes([&](CArchive& ar) { EXPECT_EQ(doc.SaveToArchive(ar, nullptr), 1); });
}

} // namespace

// Copying an embedded object into another document gives the copy an item of its own: the
// source's item keeps its record id and its list, and the source saves the same bytes after
// the copy was undone and its document closed.
TEST(DocumentCopyOle, ACopiedObjectHasAnItemOfItsOwnAndTheSourceKeepsItsObject)
{
    doctest::RecordingServerDoc sourceOwner;
    CopyProbe source(&sourceOwner);
    CKV2OleClientItem* item = source.CreateOleClientItem();
    ASSERT_NE(item, nullptr);
    // The bytes include 0 and 255, with one more after the 0, so a copy that treated the data as
    // text and stopped at the zero would be caught.
    const std::vector<BYTE> object = {1, 2, 3, 4, 5, 0, 255};
    item->SetStoredData(object);
    item->SetCachedPicture({9, 8, 7});
    item->SetCachedExtent(SIZE{2000, 1000});
    ASSERT_EQ(item->UpdateItemExtent(), 1);
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(1, 1));
    ole.SetWidth(20);
    ole.SetHeight(10);
    ole.SetLayerID(0);
    ole.SetContainerItem(item);
    const int sourceID = source.AddFeature(&ole, source.GetPaperFeature(), 0);
    ASSERT_GT(sourceID, 0);
    // Storing the feature gives its record id to the item. This is what a careless copy would
    // overwrite if it used the same item.
    ASSERT_EQ(item->GetRecordID(), sourceID);
    // Saved before any copying, as the standard that the source is compared with at the end.
    const std::vector<BYTE> saved = SaveDocument(source);
    const Feature2dBase* original = source.GetFeature(sourceID);

    // Both are on the heap so that the test can close the target document in the middle, while the
    // source is still in use.
    auto targetOwner = std::make_unique<doctest::RecordingServerDoc>();
    auto target = std::make_unique<CopyProbe>(targetOwner.get());
    // Another feature first, so that the copy's record id differs from the source's.
    const Line2dFeature line = MakeLine(0, 0, 10, 0, 0);
    ASSERT_GT(target->AddFeature(&line, target->GetPaperFeature(), 0), 0);
    ASSERT_EQ(target->BeginUndoOperation("paste"), 1);
    const int id = target->AddFeature(original, target->GetPaperFeature(), &source, 0);
    ASSERT_EQ(target->EndUndoOperation(), 1);
    ASSERT_GT(id, 0);
    ASSERT_NE(id, sourceID);
    const auto* copy = dynamic_cast<const OleObject2dFeature*>(target->GetFeature(id));
    ASSERT_NE(copy, nullptr);
    // The copy's item is another object that carries the copy's record id, yet has the same data,
    // picture and size. The target's owner lists one item, and the source's item still belongs to
    // its first owner.
    const CKV2OleClientItem* own = copy->GetContainerItem();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, item);
    EXPECT_EQ(own->GetRecordID(), id);
    EXPECT_EQ(own->GetStoredData(), object);
    EXPECT_EQ(own->GetCachedPicture(), item->GetCachedPicture());
    SIZE extent{0, 0};
    ASSERT_TRUE(own->GetCachedExtent(&extent));
    EXPECT_EQ(extent.cx, 2000);
    EXPECT_EQ(extent.cy, 1000);
    EXPECT_EQ(own->GetItemWidth(), item->GetItemWidth());
    EXPECT_EQ(own->GetItemHeight(), item->GetItemHeight());
    EXPECT_EQ(targetOwner->GetItemCount(), 1);
    EXPECT_EQ(item->GetRecordID(), sourceID);
    EXPECT_EQ(item->GetDocument(), &sourceOwner);

    // Undo removes the copied feature and may touch only the copy's item. The source's item must
    // still report the owner it had.
    ASSERT_EQ(target->Undo(1), 1);
    EXPECT_EQ(target->GetFeature(id), nullptr);
    EXPECT_EQ(item->GetDocument(), &sourceOwner);
    // The document goes before the owner whose address it was given; the other order would leave
    // it with a dangling pointer while it closes.
    target.reset();
    targetOwner.reset();

    EXPECT_EQ(sourceOwner.GetItemCount(), 1);
    EXPECT_EQ(item->GetRecordID(), sourceID);
    // Equal bytes show that neither the copy, its undo nor the closing of the target left a trace
    // in the source. They are loaded again below to show that the object can really be read back.
    ASSERT_EQ(SaveDocument(source), saved);
    doctest::RecordingServerDoc loadedOwner;
    CopyProbe loaded(&loadedOwner);
    kv2test::LoadBytes(saved, [&](CArchive& ar) {
        // In MFC this member links an archive to the document being serialized. It is set before
        // the load starts, so that the link is there when the embedded item is read.
        ar.m_pDocument = &loadedOwner;
        EXPECT_EQ(loaded.LoadFromArchive(ar, nullptr), 1);
    });
    const int loadedID = loaded.GetNextFeatureRecordID(-1);
    ASSERT_GT(loadedID, 0);
    const auto* back = dynamic_cast<const OleObject2dFeature*>(loaded.GetFeature(loadedID));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->GetContainerItem(), nullptr);
    EXPECT_EQ(back->GetContainerItem()->GetStoredData(), object);
}

// A copy refused before it is added makes no item, and the source's item stays as it was.
TEST(DocumentCopyOle, ARefusedCopyLeavesTheSourceItemAlone)
{
    doctest::RecordingServerDoc sourceOwner;
    CopyProbe source(&sourceOwner);
    CKV2OleClientItem* item = source.CreateOleClientItem();
    ASSERT_NE(item, nullptr);
    item->SetStoredData({1, 2, 3});
    OleObject2dFeature ole;
    ole.SetPoint(gp_Pnt2d(1, 1));
    ole.SetWidth(20);
    ole.SetHeight(10);
    ole.SetLayerID(0);
    ole.SetContainerItem(item);
    const int sourceID = source.AddFeature(&ole, source.GetPaperFeature(), 0);
    ASSERT_GT(sourceID, 0);
    // Starts from the stored feature, so that the one refused is tied to a real item with data,
    // and differs only in its layer.
    OleObject2dFeature lost(*dynamic_cast<const OleObject2dFeature*>(source.GetFeature(sourceID)));
    lost.SetLayerID(99); // no layer of the source: no layer path

    doctest::RecordingServerDoc targetOwner;
    CopyProbe target(&targetOwner);
    EXPECT_EQ(target.AddFeature(&lost, target.GetPaperFeature(), &source, 0), -1);
    // The layer path is checked before an item is made, so the refusal leaves no stray item in the
    // target's owner. The source's item keeps its record id, its owner and its three bytes.
    EXPECT_EQ(targetOwner.GetItemCount(), 0);
    EXPECT_EQ(item->GetRecordID(), sourceID);
    EXPECT_EQ(item->GetDocument(), &sourceOwner);
    EXPECT_EQ(item->GetStoredData(), (std::vector<BYTE>{1, 2, 3}));
}
