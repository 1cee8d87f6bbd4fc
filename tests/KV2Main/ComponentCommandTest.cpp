// Placing and registering drawing components, replayed through the command manager.
#include "DrawCommandTestUtil.h"

#include "CannedDialogService.h"
#include "Drag.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefine.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawComponentParameterItem.h"
#include "FeatureAttribute.h"
#include "ListParameterItem.h"
#include "SelectionManager.h"
#include "TextParameterItem.h"

using namespace drawcommandtest;

namespace {

// The placement rows have the names of the enum below. The registration tests use bare row numbers
// instead: 0 for the picked features, 1 for the base point, 2 for the name.
constexpr UINT kPlaceId = 33612;
constexpr UINT kRegisterId = 33613;

enum : int {
    ComponentIndex = 0,
    LayerIndex = 1,
    ScaleIndex = 2,
    AngleIndex = 3,
    PointIndex = 4
};

// Two documents take part: doc is the active one that the manager edits, and other serves as a
// separate source of definitions. Tests that never call UseSource define their components in doc
// itself and place from there.
class ComponentCommandTest : public DrawCommandTest {
protected:
    // Initialisation follows declaration order, so frameManager is already null when frame is
    // built from it, and dialogs exists before dialogScope takes its address. The manager is put
    // into frameManager only in the body.
    ComponentCommandTest()
        : frame(frameManager), dialogScope(&dialogs)
    {
        frameManager = manager.get();
        manager->SetFrameSite(&frame);
        // Dialogs are accepted by default; a test of a cancel overrides this before it runs the
        // command.
        dialogs.result = IDOK;
    }
    // The manager goes first: it still sees the frame and the other document.
    ~ComponentCommandTest() override
    {
        // manager belongs to the base class, so without this reset it would be destroyed after
        // frame, dialogs and other, which are members of this class and go first.
        manager.reset();
        frameManager = nullptr;
    }

    // A definition in the document of an L of two lines from the origin, 40 along X and 20 up.
    static long DefineL(Draw2dDocument& document, const char* name, long onLayer = 0)
    {
        // Returns the id the document gives the definition, or -1 on failure. The ids belong to
        // one document: an id from other says nothing about the table of doc.
        DrawComponent2dFeatureDefine define;
        // The ends (40, 0) and (0, 20) give the L a box of 40 by 20 with the origin at its corner.
        // The preview test counts on these two numbers.
        for (const gp_Pnt2d& end : {gp_Pnt2d(40, 0), gp_Pnt2d(0, 20)}) {
            Line2dFeature line;
            line.SetPoint(gp_Pnt2d(0, 0), end);
            line.SetLayerID(onLayer);
            define.AddFeature(&line);
        }
        define.SetComponentName(CStringFromUtf8(name));
        return document.AddDrawComponentDefine(&define);
    }
    void UseSource(Draw2dDocument* source)
    {
        // The active document must stop being the source before another one is named. With the
        // flag set to 1, GetComponentSourceDocument gives doc, as the test of the remembered
        // definition shows.
        manager->SetComponentSourceActive(0);
        manager->SetComponentSourceDocument(source);
    }
    int Choose(int index, int selection)
    {
        // The choice is made in a scratch item and handed over as the command bar would do it, so
        // the manager's own handling of a changed row is run as well.
        ListParameterItem item;
        item.SetSelection(selection);
        return manager->SetParameterValue(index, &item, 1);
    }
    const DrawComponent2dFeatureDefineTable& Table(const Draw2dDocument& document) const
    {
        // The table is dereferenced unchecked, so the document must have one.
        return *document.GetComponentDefineTable();
    }
    std::vector<const DrawComponent2dFeature*> Components() const
    {
        // The result keeps the order of FeatureIds, so back() is the latest placement and element
        // 1 the second. The pointers come from the document: fetch the list again after an undo or
        // another placement instead of keeping it.
        std::vector<const DrawComponent2dFeature*> found;
        for (const int id : FeatureIds())
            if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(doc.GetFeature(id)))
                found.push_back(component);
        return found;
    }
    // The box of the drawn pixels, in client pixels.
    static QRect Box(const std::vector<QPoint>& drawn)
    {
        // A default QRect is null and uniting it with a pixel gives just that pixel, so no
        // first-pass case is needed. Pixels count as 1 by 1: columns 10 to 50 give a width of 41.
        // Nothing drawn gives width 0.
        QRect box;
        for (const QPoint& p : drawn)
            box |= QRect(p, QSize(1, 1));
        return box;
    }

    // Must stay declared ahead of frame, whose constructor is given this member.
    CommandManager* frameManager = nullptr;
    commandtest::FakeFrame frame;
    CannedDialogService dialogs;
    ScopedDialogService dialogScope;
    DrawTestDocument other;
};

// --- Placement -------------------------------------------------------------------------------

TEST_F(ComponentCommandTest, TheDefinitionIsCopiedOnceAndEachPlacementIsOneStep)
{
    const long bolt = DefineL(other, "Bolt");
    ASSERT_NE(bolt, -1);
    UseSource(&other);
    // Empties the history so that the UndoSteps counts below are those of the placements alone.
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    // Choosing the definition places nothing; the point is the last input needed, since scale and
    // angle already have values.
    EXPECT_EQ(FeatureIds().size(), 0u);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);

    ASSERT_EQ(Table(doc).GetComponentDefineCount(), 1);
    const DrawComponent2dFeatureDefine* copy = Table(doc).GetComponentDefineByIndex(0);
    EXPECT_EQ(copy->GetComponentName(), CString("Bolt"));
    EXPECT_EQ(copy->GetFeatureCount(), 2);
    std::vector<const DrawComponent2dFeature*> placed = Components();
    ASSERT_EQ(placed.size(), 1u);
    // The component must refer to the copy in its own document. The id in bolt is valid only in
    // the table of other.
    EXPECT_EQ(placed[0]->GetDefineID(), copy->GetComponentId());
    EXPECT_NEAR(placed[0]->GetOrigin().X(), 100, 1e-9);
    EXPECT_NEAR(placed[0]->GetOrigin().Y(), 50, 1e-9);
    EXPECT_EQ(placed[0]->GetColorNo(), -1);
    EXPECT_EQ(placed[0]->GetLineTypeNo(), -1);
    EXPECT_EQ(placed[0]->GetLineWidthNo(), -1);
    EXPECT_EQ(UndoSteps(), 1);
    // The definition, scale and angle stay for the next placement; the point goes.
    EXPECT_EQ(IsParameterEmpty(ComponentIndex), 0);
    EXPECT_EQ(IsParameterEmpty(PointIndex), 1);

    // The point alone is enough for the second placement, because the other rows kept their
    // values.
    ASSERT_EQ(Point(PointIndex, 200, 50), 1);
    // The first placement already brought "Bolt" into doc, so the name is found there and no
    // second copy is made.
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 1);
    placed = Components();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1]->GetDefineID(), copy->GetComponentId());
    EXPECT_EQ(UndoSteps(), 2);

    // One undo takes the second component only; the next one the first with the definition.
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Components().size(), 1u);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Components().size(), 0u);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 0);
    // The undo ran on doc, so the source keeps its definition.
    EXPECT_EQ(Table(other).GetComponentDefineCount(), 1);
}

// Names are matched without regard to case: "Bolt" from the source finds "BOLT" in doc. The table
// therefore stays at one definition and the component gets the id of that one, not of a copy.
TEST_F(ComponentCommandTest, TheActiveDocumentsOwnDefinitionOfTheNameIsUsed)
{
    const long own = DefineL(doc, "BOLT");
    const long bolt = DefineL(other, "Bolt");
    UseSource(&other);
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 1);
    const std::vector<const DrawComponent2dFeature*> placed = Components();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->GetDefineID(), own);
}

TEST_F(ComponentCommandTest, TheLayerChoiceGivesTheCurrentLayerOrLayerZero)
{
    const long bolt = DefineL(doc, "Bolt");
    // Choice 0 expects the fixture's current layer, choice 1 layer 0. The layer inside the
    // initialiser is the fixture's member, not the struct's field.
    const struct {
        int choice;
        long layer;
    } cases[] = {{0, layer}, {1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
        ASSERT_EQ(Choose(LayerIndex, c.choice), 1);
        ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
        ASSERT_EQ(Point(PointIndex, 100, 50), 1);
        EXPECT_EQ(Components().back()->GetLayerID(), c.layer) << c.choice;
        // A placement leaves the command running for the next point, so it has to be ended before
        // the next pass starts it anew.
        manager->EndCommand();
    }
}

TEST_F(ComponentCommandTest, TheScaleAndAngleArePlacedAndTheDragFollowsThem)
{
    const long bolt = DefineL(doc, "Bolt");
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    const gp_Pnt2d cursor(200, 150);
    // The drag shows the unscaled L. Its 40 by 20 model units come out as about as many pixels, so
    // the box can be compared with model sizes directly.
    QRect box = Box(Preview(cursor));
    EXPECT_NEAR(box.width(), 40, 3);
    EXPECT_NEAR(box.height(), 20, 3);
    // The component's origin hangs on the cursor, and the L extends to the right of it.
    EXPECT_NEAR(box.left(), Client(cursor).x(), 2);

    // Each change is drawn at once: the preview is rebuilt, not the old one moved.
    const struct {
        // The scale works along the definition's own axes, before the turn. With 2, 3 and 90
        // degrees, 40 by 20 becomes 80 by 60 and then 60 by 80; turning first would give 40 by
        // 120. The last case returns to 40 by 20, which shows that scales replace one another and
        // do not multiply up.
        double scaleX, scaleY, angle;
        int width, height;
    } cases[] = {{2, 2, 0, 80, 40}, {2, 3, 0, 80, 60}, {2, 3, 90, 60, 80}, {1, 1, 0, 40, 20}};
    for (const auto& c : cases) {
        ASSERT_EQ(manager->SetScaleParameter(ScaleIndex, c.scaleX, c.scaleY), 1);
        ASSERT_EQ(manager->SetAngleParameter(AngleIndex, c.angle), 1);
        // The cursor stays where it was, so a changed box can come only from the new scale and
        // angle.
        box = Box(Preview(cursor));
        EXPECT_NEAR(box.width(), c.width, 3) << c.scaleX << " " << c.scaleY << " " << c.angle;
        EXPECT_NEAR(box.height(), c.height, 3) << c.scaleX << " " << c.scaleY << " " << c.angle;
    }
    // The table ended at scale 1 and angle 0, so the values to be stored are entered again.
    ASSERT_EQ(manager->SetScaleParameter(ScaleIndex, 2, 3), 1);
    ASSERT_EQ(manager->SetAngleParameter(AngleIndex, 90), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    const DrawComponent2dFeature* placed = Components().back();
    // Exact comparison is meant: the entered numbers are stored as they are, the angle in degrees.
    EXPECT_EQ(placed->GetScaleX(), 2);
    EXPECT_EQ(placed->GetScaleY(), 3);
    EXPECT_EQ(placed->GetAngle(), 90);
}

TEST_F(ComponentCommandTest, NoPreviewWithoutADefinition)
{
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    // An id the source lacks: no drag and nothing placed.
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, 77), 1);
    EXPECT_TRUE(Preview(gp_Pnt2d(200, 150)).empty());
    EXPECT_EQ(Point(PointIndex, 100, 50), 0);
    EXPECT_TRUE(Components().empty());
    EXPECT_EQ(UndoSteps(), 0);
}

// --- Attributes ------------------------------------------------------------------------------

class ComponentAttributeTest : public ComponentCommandTest {
protected:
    // "Bolt" of the other document, asking for a part number and a material.
    long DefinePrompting()
    {
        // The definition lives in other, so a test must also call UseSource(&other) before it
        // places by the returned id.
        const long bolt = DefineL(other, "Bolt");
        FeatureAttribute values;
        // The part number starts out empty and the material with a default. The returned ids are
        // kept because a value may later be dropped, which shifts the indexes.
        partNo = values.AddAttribute(CStringFromUtf8("品番"), "", TRUE);
        material = values.AddAttribute(CStringFromUtf8("材質"), "SS400", TRUE);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and so does not compile
        // in a function returning long.
        EXPECT_EQ(other.SetDrawComponentDefineAttribute(bolt, values, TRUE), 1);
        return bolt;
    }
    // Stay -1 until DefinePrompting has run.
    LONG partNo = -1;
    LONG material = -1;
};

TEST_F(ComponentAttributeTest, AValueLeftEmptyIsDropped)
{
    const long bolt = DefinePrompting();
    UseSource(&other);
    // Plays the user: it edits the values in place, and the fixture's IDOK then accepts them. An
    // ASSERT in here leaves only the lambda, not the test.
    dialogs.editAttribute = [](FeatureAttribute& values) {
        ASSERT_EQ(values.GetAttributeCount(), 2);
        EXPECT_EQ(values.GetAttributeValue(1), CString("SS400"));
        values.GetAttributeItem(0)->m_value = "M10";
        // Clearing the material also shows that the template's default is not put back for an
        // emptied value.
        values.GetAttributeItem(1)->m_value.Empty();
    };
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    EXPECT_EQ(dialogs.dialogsAsked, std::vector<std::string>{"ComponentAttribute"});
    const std::vector<const DrawComponent2dFeature*> placed = Components();
    ASSERT_EQ(placed.size(), 1u);
    const FeatureAttribute& values = placed[0]->GetDrawComponentAttribute();
    ASSERT_EQ(values.GetAttributeCount(), 1);
    // The remaining value is tied to its attribute by id, so "M10" still counts as the part number
    // after the material is gone.
    EXPECT_EQ(values.GetAttributeId(0), partNo);
    EXPECT_EQ(values.GetAttributeValue(0), CString("M10"));
}

TEST_F(ComponentAttributeTest, ACancelledDialogChangesNothing)
{
    const long bolt = DefinePrompting();
    UseSource(&other);
    doc.ClearUndoRedoHistory();
    dialogs.result = IDCANCEL;
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    // The cancel reaches the caller as a refused point.
    EXPECT_EQ(Point(PointIndex, 100, 50), 0);
    EXPECT_EQ(dialogs.dialogsAsked.size(), 1u);
    EXPECT_TRUE(Components().empty());
    // No copy of the definition may remain in doc, although the placement would have needed one.
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 0);
    // An operation left open would pull the following edits into its step, so this is checked
    // apart from the step count.
    EXPECT_EQ(doc.IsUndoOperationOpen(), 0);
    EXPECT_EQ(UndoSteps(), 0);
    // The command waits for another point.
    EXPECT_EQ(manager->GetRunningCommandKind(), 181);
    EXPECT_EQ(IsParameterEmpty(PointIndex), 1);
}

// The two names differ only in case, so the definition of doc wins. Reading the template from the
// source would ask for two values that the placed definition does not have.
TEST_F(ComponentAttributeTest, TheDialogShowsTheTemplateOfTheDefinitionThatWillBeUsed)
{
    const long bolt = DefinePrompting();
    // The active document's own "bolt" asks for nothing: no dialog, its definition placed.
    const long own = DefineL(doc, "bolt");
    UseSource(&other);
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    EXPECT_TRUE(dialogs.dialogsAsked.empty());
    ASSERT_EQ(Components().size(), 1u);
    EXPECT_EQ(Components()[0]->GetDefineID(), own);
    EXPECT_EQ(Components()[0]->GetDrawComponentAttribute().GetAttributeCount(), 0);
}

// --- The component pane ----------------------------------------------------------------------

TEST_F(ComponentCommandTest, AHiddenPaneIsShownAndHiddenAfterTheNextPlacement)
{
    const long bolt = DefineL(doc, "Bolt");
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    // The pane starts hidden, so starting the command shows it before anything is chosen.
    EXPECT_EQ(frame.componentBarCalls, std::vector<std::string>{"activate 1"});
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    EXPECT_EQ(frame.componentBarCalls, (std::vector<std::string>{"activate 1", "activate 0"}));
    ASSERT_EQ(Point(PointIndex, 200, 50), 1);
    // The second placement adds no call: the pane is hidden once per showing, not after each
    // point.
    EXPECT_EQ(frame.componentBarCalls.size(), 2u);
}

TEST_F(ComponentCommandTest, ACancelLeavesTheShownPaneAndAVisiblePaneStays)
{
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    manager->EndCommand();
    // Hiding is bound to a placement, so ending the command without one leaves the pane open. That
    // open pane is the starting state of the second half.
    EXPECT_EQ(frame.componentBarVisible, 1);
    EXPECT_EQ(frame.componentBarCalls, std::vector<std::string>{"activate 1"});

    const long bolt = DefineL(doc, "Bolt");
    // Drops the first run's call so that an empty list below speaks for the second run only.
    frame.componentBarCalls.clear();
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    ASSERT_EQ(Point(PointIndex, 100, 50), 1);
    // The command hides the pane only when it has shown it itself; one that was already open is
    // neither shown nor hidden.
    EXPECT_TRUE(frame.componentBarCalls.empty());
    EXPECT_EQ(frame.componentBarVisible, 1);
}

TEST_F(ComponentCommandTest, ARememberedDefinitionTakesTheCurrentSourcesTable)
{
    const long bolt = DefineL(other, "Bolt");
    UseSource(&other);
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    ASSERT_EQ(manager->SetDrawComponentParameter(ComponentIndex, static_cast<int>(bolt)), 1);
    // Ended without a point: the chosen definition is carried into the next start of the command.
    manager->EndCommand();

    manager->SetComponentSourceActive(1);
    ASSERT_EQ(manager->GetComponentSourceDocument(), &doc);
    ASSERT_EQ(manager->ExecuteCommand(kPlaceId), 1);
    const auto* item = dynamic_cast<const DrawComponentParameterItem*>(Top()->GetParameterItem(ComponentIndex));
    ASSERT_NE(item, nullptr);
    // The row must look up its id in the table of the current source. Keeping the table of other
    // would resolve it in the wrong document.
    EXPECT_EQ(item->GetDefineTable(), doc.GetComponentDefineTable());
}

// --- Registration ----------------------------------------------------------------------------

class ComponentRegisterTest : public ComponentCommandTest {
protected:
    // Two lines from (10, 10), picked in that order.
    std::vector<int> AddPicks(const DrawingFeatureBase* first = nullptr, const DrawingFeatureBase* second = nullptr)
    {
        // Elements of a braced list are evaluated from left to right, so lines[0] is the
        // horizontal line of length 20 and lines[1] the vertical one of length 30.
        return {AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(30, 10), first), AddLine(gp_Pnt2d(10, 10), gp_Pnt2d(10, 40), second)};
    }
    // The name as the command bar's text row gives it.
    int Name(const char* utf8)
    {
        // The name is row 2 and the last input, so with the picks and the base point given this
        // call carries out the registration and returns its result.
        TextParameterItem item;
        item.SetText(CStringFromUtf8(utf8));
        return manager->SetParameterValue(2, &item, 1);
    }
    int Pick(const std::vector<int>& ids)
    {
        // Hands the picks to row 0 as one group, with an empty list of pick points.
        CDWordArray picked;
        for (const int id : ids)
            picked.Add(static_cast<DWORD>(id));
        return manager->UpdateFeatureGroup(0, picked, 0, TColgp_SequenceOfPnt2d(), 0, 1, 1);
    }
};

TEST_F(ComponentRegisterTest, TheMembersAreMovedToTheBasePointAndThePaneShowsTheNewDefinition)
{
    const std::vector<int> lines = AddPicks();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    ASSERT_EQ(Pick(lines), 1);
    ASSERT_EQ(Point(1, 10, 10), 1);
    ASSERT_EQ(Name("A1"), 1);

    ASSERT_EQ(Table(doc).GetComponentDefineCount(), 1);
    const DrawComponent2dFeatureDefine* define = Table(doc).GetComponentDefineByIndex(0);
    EXPECT_EQ(define->GetComponentName(), CString("A1"));
    ASSERT_EQ(define->GetFeatureCount(), 2);
    // The base point (10, 10) is subtracted from the members: (30, 10) becomes (20, 0), and (10,
    // 40) becomes (0, 30) on the next line.
    ExpectLine(define->GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(20, 0));
    ExpectLine(define->GetFeature(1), gp_Pnt2d(0, 0), gp_Pnt2d(0, 30));
    EXPECT_EQ(UndoSteps(), 1);
    // The picked features stay as they were.
    ExpectLine(doc.GetFeature(lines[0]), gp_Pnt2d(10, 10), gp_Pnt2d(30, 10));
    // The order counts too: the pane is shown, given the document, and only then told which of
    // that document's components to show.
    EXPECT_EQ(frame.componentBarCalls, (std::vector<std::string>{"activate 1", "document",
                                           "component " + std::to_string(define->GetComponentId())}));
    EXPECT_EQ(frame.componentBarDocument, &doc);

    ASSERT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 0);
}

TEST_F(ComponentRegisterTest, ATakenNameIsRefusedWithTheInputsKept)
{
    // Differs from "A1" in case only, which is enough for the name to be taken.
    DefineL(doc, "a1");
    const std::vector<int> lines = AddPicks();
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    ASSERT_EQ(Pick(lines), 1);
    ASSERT_EQ(Point(1, 10, 10), 1);
    EXPECT_EQ(Name("A1"), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The message quotes the name as entered, not the spelling of the existing definition.
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("A1 は既に存在します。別の名前を指定してください。"));
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 1);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(IsParameterEmpty(1), 0);
    // Another name goes through.
    EXPECT_EQ(Name("A2"), 1);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 2);
}

TEST_F(ComponentRegisterTest, FeaturesOfTwoDrawingsAreRefused)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 100)), 1);
    const int partId = doc.AddDrawingFeature(part);
    ASSERT_NE(partId, -1);
    // One line lies on the paper and one in the part, so the picks share no single drawing.
    const std::vector<int> lines = AddPicks(paper, doc.GetDrawingFeatureByID(partId));
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    ASSERT_EQ(Pick(lines), 1);
    ASSERT_EQ(Point(1, 10, 10), 1);
    EXPECT_EQ(Name("A1"), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], CStringFromUtf8("異なる部分図上の図形を作図部品に登録することはできません。"));
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 0);
    // A reset: the inputs start over.
    EXPECT_EQ(IsParameterEmpty(0), 1);
}

TEST_F(ComponentRegisterTest, AFeatureInAPartDrawingIsTakenAtItsPlaceInTheActiveDrawing)
{
    auto* part = new commandtest::TestPart;
    part->SetDrawingName("P");
    ASSERT_EQ(part->SetOrigin(gp_Pnt2d(100, 100)), 1);
    const int partId = doc.AddDrawingFeature(part);
    const std::vector<int> lines = AddPicks(doc.GetDrawingFeatureByID(partId), doc.GetDrawingFeatureByID(partId));
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    ASSERT_EQ(Pick(lines), 1);
    // The part's (10, 10) lies at (110, 110) on the active paper.
    ASSERT_EQ(Point(1, 110, 110), 1);
    ASSERT_EQ(Name("A1"), 1);
    const DrawComponent2dFeatureDefine* define = Table(doc).GetComponentDefineByIndex(0);
    ASSERT_NE(define, nullptr);
    // The part's origin (100, 100) puts the line at (110, 110) to (130, 110) on the paper, and the
    // base point brings it to (0, 0) to (20, 0). Without that shift its start would land at (-100,
    // -100).
    ExpectLine(define->GetFeature(0), gp_Pnt2d(0, 0), gp_Pnt2d(20, 0));
}

TEST_F(ComponentRegisterTest, TheSelectionIsTakenAtTheStart)
{
    const std::vector<int> lines = AddPicks();
    CDWordArray ids;
    for (const int id : lines)
        ids.Add(static_cast<DWORD>(id));
    // The selection has to exist before the command starts, for it is read at the start; row 0 is
    // then filled without a Pick.
    doc.GetSelectionManager()->SelectFeatures(ids, 1, 0);
    ASSERT_EQ(manager->ExecuteCommand(kRegisterId), 1);
    EXPECT_EQ(IsParameterEmpty(0), 0);
    ASSERT_EQ(Point(1, 10, 10), 1);
    ASSERT_EQ(Name("A1"), 1);
    EXPECT_EQ(Table(doc).GetComponentDefineCount(), 1);
    // Started with a selection, the command ends after its success.
    EXPECT_EQ(manager->HasRunningCommand(), 0);
}

} // namespace
