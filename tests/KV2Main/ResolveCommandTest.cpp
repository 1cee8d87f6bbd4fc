// The resolve commands run through the command manager over a real document: the features
// chosen, the drawing afterwards, the count message and the undo history.
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "FeatureAttribute.h"
#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "Lead2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Polyline2dFeature.h"
#include "SelectionManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

using namespace drawcommandtest;

namespace {

// These ids go to Start, which runs a command. The context menu test at the end passes 440 and 441
// to CanExecuteWithSelection for the same two commands, so the two sets of numbers must not be
// mixed.
enum : UINT {
    kResolveId = 33793,
    kResolvePolylineId = 33794,
};

class ResolveCommandTest : public EditCommandFixture<DrawCommandTest> {
protected:
    // Stamps the test layer on the caller's own object before handing it to the document, so the
    // layer checks in the tests compare with a known value. Returns what AddFeature gives, which
    // the tests use as the feature id.
    int Add(Feature2dBase& feature)
    {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, paper, 0);
    }
    int AddPolyline(std::initializer_list<gp_Pnt2d> points)
    {
        TColgp_SequenceOfPnt2d sequence;
        for (const gp_Pnt2d& p : points)
            sequence.Append(p);
        Polyline2dFeature polyline;
        EXPECT_EQ(polyline.SetPointArray(sequence), 1);
        // Colour 5 and line type 2 are what the first test looks for on the resolved lines; change
        // them in both places.
        polyline.SetColorNo(5);
        polyline.SetLineTypeNo(2);
        return Add(polyline);
    }
    int AddDimension()
    {
        std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(
            gp_Pnt2d(0, 0), gp_Pnt2d(100, 0), 20, 90, 0, 0, "", 0, gp_Pnt2d(50, 25), 0, nullptr, 0));
        EXPECT_NE(dimension, nullptr);
        // EXPECT_NE records a failure but goes on, so a null dimension is turned into -1 here
        // instead of being dereferenced.
        return dimension ? Add(*dimension) : -1;
    }
    // An L of two lines from the origin on layer 0, 40 along X and 20 up, the last line
    // `shortLast` long instead.
    long DefineL(double shortLast = 20)
    {
        DrawComponent2dFeatureDefine define;
        for (const gp_Pnt2d& end : {gp_Pnt2d(0, 40), gp_Pnt2d(shortLast, 0)}) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(0, 0), end);
            line.SetColorNo(4);
            define.AddFeature(&line);
        }
        // Only a length of exactly 20 is named L. Every other length gets the name Short, so two
        // different short definitions in one document would share it.
        define.SetComponentName(CStringFromUtf8(shortLast == 20 ? "L" : "Short"));
        return doc.AddDrawComponentDefine(&define);
    }
    // Returns the id of the placed component. The scale works on the definition before the angle
    // does, and the origin is added last; the placed component test traces this with numbers.
    // Without values, no attributes are set.
    int Place(long define, const gp_Pnt2d& at, double scaleX, double scaleY, double angle,
        const FeatureAttribute* values = nullptr)
    {
        DrawComponent2dFeature component;
        EXPECT_EQ(component.SetDefineID(define), 1);
        component.SetOrigin(at);
        EXPECT_EQ(component.SetScale(scaleX, scaleY), 1);
        component.SetAngle(angle);
        if (values != nullptr) {
            EXPECT_EQ(component.SetDrawComponentAttribute(*values), 1);
        }
        return Add(component);
    }
    // Saves the document, puts (x, y) in place of the first vertex (x, marker) in the bytes and
    // loads it again: a drawing file's polyline may hold what the setters refuse, such as a
    // vertex repeated.
    void ReloadWithVertex(double x, double marker, double y)
    {
        CMemFile file;
        {
            // The archive buffers what is written, so it is closed, and its scope ended, before
            // the length and bytes of the memory file are read.
            CArchive ar(&file, CArchive::store);
            ASSERT_EQ(doc.SaveToArchive(ar, nullptr), 1);
            ar.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        BYTE point[16];
        std::memcpy(point, &x, 8);
        std::memcpy(point + 8, &marker, 8);
        const auto found = std::search(bytes.begin(), bytes.end(), std::begin(point), std::end(point));
        ASSERT_NE(found, bytes.end());
        // Skips the 8 bytes of x and overwrites only y. The length of the data stays the same, so
        // nothing else in the file has to be adjusted.
        std::memcpy(&*found + 8, &y, 8);
        CMemFile patched;
        patched.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        patched.SeekToBegin();
        CArchive ar(&patched, CArchive::load);
        ASSERT_EQ(doc.LoadFromArchive(ar, nullptr), 1);
        // The paper pointer from before the load is not used again: it is fetched anew and set on
        // the view, so commands work on the loaded drawing. Tests have to read their feature ids
        // again as well.
        paper = doc.GetPaperFeature();
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
    }
    // The types of the live features of the paper, with their counts.
    std::map<int, int> Types() const
    {
        std::map<int, int> types;
        for (const int id : FeatureIds(paper))
            ++types[doc.GetFeatureType(id)];
        return types;
    }

};

} // namespace

TEST_F(ResolveCommandTest, APolylineBecomesLinesOfItsStyleWithoutTheZeroLengthSegment)
{
    // The 0.25 is only the marker for the patch. After the reload the vertices are (0, 0), (10,
    // 0), (10, 0), (10, 5): three segments, the middle one of zero length, so two lines are
    // expected.
    AddPolyline({{0, 0}, {10, 0}, {10, 0.25}, {10, 5}});
    AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(60, 50));
    ReloadWithVertex(10, 0.25, 0);
    const int polyline = FeatureIds(paper).at(0);
    const int other = FeatureIds(paper).at(1);
    // These sequences count from 1, so Value(3) is the patched vertex. The check proves that the
    // repeated vertex survived loading; without it the test could pass on an ordinary polyline.
    ASSERT_EQ(static_cast<const Polyline2dFeature*>(doc.GetFeature(polyline))->GetPointArray().Value(3).Y(), 0.0);
    // Emptying the history here lets the later count of 1 stand for the resolve step alone.
    doc.ClearUndoRedoHistory();
    Start(kResolvePolylineId);
    ASSERT_EQ(Choose({polyline}), 1);

    EXPECT_EQ(doc.GetFeature(polyline), nullptr);
    const std::vector<int> ids = FeatureIds(paper);
    ASSERT_EQ(ids.size(), 3u);
    // The untouched line keeps its id and comes first; the new lines follow it in the order of the
    // segments.
    EXPECT_EQ(ids[0], other);
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    ExpectLine(doc.GetFeature(ids[2]), gp_Pnt2d(10, 0), gp_Pnt2d(10, 5));
    for (const int id : {ids[1], ids[2]}) {
        EXPECT_EQ(doc.GetFeature(id)->GetColorNo(), 5);
        EXPECT_EQ(doc.GetFeature(id)->GetLineTypeNo(), 2);
        EXPECT_EQ(doc.GetFeature(id)->GetLayerID(), layer);
    }
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("1 個の連続線を線に分解しました。"));
    EXPECT_EQ(dialogs.askedTypes[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(UndoSteps(), 1);
    // The command is still on top with an empty first parameter, waiting for another polyline. The
    // second half of the test depends on this, as it calls Choose without a new Start.
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(IsParameterEmpty(0), 1);

    // The next one, and its undo.
    for (const int id : FeatureIds(paper))
        doc.DeleteFeature(id, 0);
    doc.ClearUndoRedoHistory();
    const int next = AddPolyline({{0, 20}, {10, 20}, {10, 25}});
    ASSERT_EQ(Choose({next}), 1);
    EXPECT_EQ(Types(), (std::map<int, int>{{FeatureTypeLine, 2}}));
    ASSERT_EQ(doc.Undo(1), 1);
    // Undo brings the polyline back under its old id and takes both lines away, so ids held
    // elsewhere stay valid over a resolve and its undo.
    EXPECT_EQ(FeatureIds(paper), std::vector<int>{next});
}

TEST_F(ResolveCommandTest, ALinearDimensionBecomesLinesArrowPrimitivesAndATextInOneStep)
{
    const int dimension = AddDimension();
    ASSERT_GT(dimension, 0);
    Start(kResolveId);
    ASSERT_EQ(Choose({dimension}), 1);

    const std::map<int, int> types = Types();
    EXPECT_EQ(types.count(FeatureTypeLinearDimension), 0u);
    EXPECT_EQ(types.count(FeatureTypeArrow), 0u) << "arrowheads are taken apart further";
    EXPECT_GE(types.count(FeatureTypeLine) ? types.at(FeatureTypeLine) : 0, 3) << "projection and dimension lines";
    EXPECT_EQ(types.count(FeatureTypeText) ? types.at(FeatureTypeText) : 0, 1);
    // Each default arrowhead is drawn as one polyline.
    EXPECT_EQ(types.count(FeatureTypePolyline) ? types.at(FeatureTypePolyline) : 0, 2);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QString::fromUtf8("1 個の図形を分解しました。"));
    EXPECT_EQ(UndoSteps(), 1);
    // A single undo has to remove every new part and restore the dimension, which shows that the
    // deletion and the additions share one step.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(FeatureIds(paper), std::vector<int>{dimension});
    EXPECT_NE(dynamic_cast<const LinearDimension2dFeature*>(doc.GetFeature(dimension)), nullptr);
}

TEST_F(ResolveCommandTest, AComponentBecomesItsDefinitionPlacedWithoutItsValues)
{
    const long define = DefineL();
    ASSERT_GE(define, 0);
    FeatureAttribute tags;
    const LONG partNo = tags.AddAttribute(CStringFromUtf8("品番"), "", TRUE);
    ASSERT_EQ(doc.SetDrawComponentDefineAttribute(define, tags, FALSE), 1);
    FeatureAttribute values;
    ASSERT_EQ(values.AddAttribute(partNo, "M10"), 1);
    const int component = Place(define, gp_Pnt2d(100, 50), 2, 2, 90, &values);
    ASSERT_GT(component, 0);
    Start(kResolveId);
    ASSERT_EQ(Choose({component}), 1);

    EXPECT_EQ(doc.GetFeature(component), nullptr);
    const std::vector<int> ids = FeatureIds(paper);
    ASSERT_EQ(ids.size(), 2u);
    // (0, 40) doubled and turned a quarter is (-80, 0); (20, 0) is (0, 40); both from (100, 50).
    ExpectLine(doc.GetFeature(ids[0]), gp_Pnt2d(100, 50), gp_Pnt2d(20, 50));
    ExpectLine(doc.GetFeature(ids[1]), gp_Pnt2d(100, 50), gp_Pnt2d(100, 90));
    for (const int id : ids) {
        const Feature2dBase* line = doc.GetFeature(id);
        // The value M10 belonged to the component, and the lines must not inherit it.
        EXPECT_EQ(line->HasAttributes(), 0);
        EXPECT_EQ(line->GetColorNo(), 4);
        // The members show on the component's layer, and stay there.
        EXPECT_EQ(line->GetLayerID(), layer);
    }
    // value(0) gives an empty string when no message was shown, so a missing message fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(dialogs.asked.value(0), QString::fromUtf8("1 個の図形を分解しました。"));
    EXPECT_EQ(UndoSteps(), 1);
}

// A member whose placed copy cannot be made (its line collapses under scale X 1e-7) keeps the
// whole component, and the message counts only what was replaced.
TEST_F(ResolveCommandTest, AComponentWithARefusedMemberStaysAndIsNotCounted)
{
    // The line along X is 0.5 long and becomes 0.5 * 1e-7 = 5e-8 when placed, which is too short
    // to be made. The other line, 40 along Y at scale 1, would run from (100, 50) to (100, 90).
    const long define = DefineL(0.5);
    ASSERT_GE(define, 0);
    const int component = Place(define, gp_Pnt2d(100, 50), 1e-7, 1, 0);
    ASSERT_GT(component, 0);
    const int dimension = AddDimension();
    // Counted after the component and the dimension were added, so only steps made by the command
    // show up in the later comparisons.
    const int steps = UndoSteps();
    Start(kResolveId);
    ASSERT_EQ(Choose({component, dimension}), 1);

    EXPECT_NE(doc.GetFeature(component), nullptr);
    EXPECT_EQ(doc.GetFeature(dimension), nullptr);
    const std::map<int, int> types = Types();
    EXPECT_EQ(types.at(FeatureTypeDrawComponent), 1);
    // The member line that could be placed is not left behind.
    for (const int id : FeatureIds(paper)) {
        if (doc.GetFeatureType(id) != FeatureTypeLine)
            continue;
        const auto* line = static_cast<const Line2dFeature*>(doc.GetFeature(id));
        // This is exactly the place of the member that could be made. Finding it would mean that
        // the component was half resolved.
        EXPECT_FALSE(line->GetStartPoint().IsEqual(gp_Pnt2d(100, 50), 1e-9) && line->GetEndPoint().IsEqual(gp_Pnt2d(100, 90), 1e-9));
    }
    EXPECT_EQ(dialogs.asked.value(0), QString::fromUtf8("1 個の図形を分解しました。"));
    EXPECT_EQ(UndoSteps(), steps + 1);

    // Alone, it leaves no undo step and a count of 0.
    dialogs.asked.clear();
    // The command is still running after the mixed choice, so the component can be offered again
    // without a new Start.
    ASSERT_NE(Top(), nullptr);
    ASSERT_EQ(Choose({component}), 1);
    EXPECT_EQ(dialogs.asked.value(0), QString::fromUtf8("0 個の図形を分解しました。"));
    EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(ResolveCommandTest, StartedOnASelectionItTakesOnlyItsTypesAndEnds)
{
    const int polyline = AddPolyline({{0, 0}, {10, 0}, {10, 5}});
    const int line = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(60, 50));
    const int dimension = AddDimension();
    CDWordArray selected;
    for (const int id : {polyline, line, dimension})
        selected.Add(static_cast<DWORD>(id));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(selected, 0, 0), 1);
    Start(kResolveId);
    // Started on a selection, the command works at once and is gone. Started without one, as in
    // the tests above, it stays and waits for the next choice.
    EXPECT_EQ(Top(), nullptr);
    EXPECT_NE(doc.GetFeature(polyline), nullptr);
    EXPECT_NE(doc.GetFeature(line), nullptr);
    EXPECT_EQ(doc.GetFeature(dimension), nullptr);
    EXPECT_EQ(dialogs.asked.value(0), QString::fromUtf8("1 個の図形を分解しました。"));
}

TEST_F(ResolveCommandTest, ContextMenuTestsOfBothCommands)
{
    const int polyline = AddPolyline({{0, 0}, {10, 0}, {10, 5}});
    const int other = AddPolyline({{0, 20}, {10, 20}, {10, 25}});
    const int line = AddLine(gp_Pnt2d(50, 50), gp_Pnt2d(60, 50));
    const int dimension = AddDimension();
    TColgp_SequenceOfPnt2d leadPoints;
    leadPoints.Append(gp_Pnt2d(200, 200));
    leadPoints.Append(gp_Pnt2d(220, 220));
    std::unique_ptr<Lead2dFeature> lead(
        FeatureCreator::CreateLeadFeature(nullptr, CString("A"), leadPoints, 0, gp_Pnt2d(220, 220)));
    ASSERT_NE(lead, nullptr);
    const int leadId = Add(*lead);
    const int component = Place(DefineL(), gp_Pnt2d(300, 50), 1, 1, 0);
    const int gone = AddPolyline({{0, 40}, {10, 40}, {10, 45}});
    // The id of the deleted polyline is kept on purpose: the last case selects it to see how both
    // tests treat an id without a feature.
    doc.DeleteFeature(gone, 0);

    // The column `resolve` is expected for 440 and `polylines` for 441. The table shows two
    // different rules: one feature that can be resolved is enough for 440, as with a line and a
    // dimension, while 441 refuses a polyline as soon as a line or a missing record is selected
    // with it.
    const struct {
        const char* name;
        std::vector<int> selected;
        int resolve, polylines;
    } cases[] = {
        {"nothing", {}, 0, 0},
        {"two polylines", {polyline, other}, 0, 1},
        {"a polyline and a line", {polyline, line}, 0, 0},
        {"a line and a dimension", {line, dimension}, 1, 0},
        {"a lead", {leadId}, 1, 0},
        {"a component", {component}, 1, 0},
        {"a polyline and a missing record", {polyline, gone}, 0, 0},
    };
    for (const auto& c : cases) {
        SelectionManager* selection = doc.GetSelectionManager();
        // Selections add up, so each case begins from an empty one.
        selection->UnselectAll(0);
        for (const int id : c.selected)
            ASSERT_EQ(selection->SelectFeature(id, 0), 1) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(440, &doc), c.resolve) << c.name;
        EXPECT_EQ(CommandBase::CanExecuteWithSelection(441, &doc), c.polylines) << c.name;
    }
}
