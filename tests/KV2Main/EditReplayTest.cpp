// Clicks replayed through the command manager: lines drawn, picked, deleted, undone and redone,
// and the mouse-driven view operations.
#include "CommandTestUtil.h"

#include "CannedDialogService.h"
#include "Drag.h"
#include "DrawingFeatureBase.h"
#include "DeviceContext.h"
#include "DialogService.h"
#include "FeatureGroupParameterItem.h"
#include "LayerFeature.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "PointParameterItem.h"
#include "SelectionManager.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace commandtest;

namespace {

// Replays clicks given in world units through a CommandManager wired to a document and a
// Draw2dView, then checks which features the document holds. Client turns a world point into
// pixels through the view, Click sends it to the manager's button handler, and Lines reads the
// record IDs back. Commands run by number: 57632 deletes, 57643 undoes and 57644 redoes.
// ExecuteNestedCommand runs undo or redo without ending the command in progress. The move test
// also needs the document's notices forwarded to the manager, and the view test sends raw pixels
// instead of world points.
constexpr UINT kLineId = 33412;
// Flags sent with a mouse message, in the Windows layout. They combine by OR, so a Shift pick
// sends 0x5.
constexpr UINT kLeft = 0x1;
constexpr UINT kShift = 0x4;

class ReplayOptions : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        // A name without an entry gives the caller's own fallback, so a test sets only the options
        // it depends on.
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
    double GetOptionReal(const char*, double fallback) const override { return fallback; }
    std::map<std::string, int> values;
};

class ReplayWindow : public FakeWindow {
public:
    // The view paints through dc into image, which lets a test read the result pixel by pixel.
    ReplayWindow()
        : image(400, 300, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        // A new QImage has undefined pixels; white gives a known ground to compare against.
        image.fill(Qt::white);
    }
    HDC GetDC() override { return &dc; }
    // Must stay declared before dc: members are constructed in this order, and dc receives the
    // address of image.
    QImage image;
    DeviceContext dc;
};

class ReplayView : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    QWidget* GetViewWindow() const override { return window; }
    // A fixed answer keeps the tests independent of where the real mouse pointer is.
    int IsPointerOverView() const override { return 1; }
    // Neither pointer is owned. The fixture's constructor sets both, and its members keep the
    // targets alive.
    Draw2dView* view = nullptr;
    QWidget* window = nullptr;
};

// A paper view of 400 by 300 pixels at two pixels a unit over (0, 0) to (200, 150).
class EditReplayTest : public ::testing::Test {
protected:
    // Builds the chain from document to view anew for each test. The manager, the view and the
    // sites are joined by raw pointers to fixture members.
    EditReplayTest()
    {
        // The dialog service and the script table are reached through statics, so both are put
        // into a known state here and reset in the destructor.
        DialogService::SetCurrent(&dialogs);
        AddTestRows();
        Scripts().clear();
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayerID(layer, 0);
        documentSite.document = &doc;
        // Snapping is off so that a click counts at the point the test names, not at nearby
        // geometry.
        options.values = {{"SnapEnabled", 0}, {"SelectionShapeMode", 1}};
        manager = std::make_unique<CommandManager>();
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(doc.GetPaperFeature());
        view->SetActiveDrawingFeature(doc.GetPaperFeature());
        // The size must equal that of the window's image. With the world space set next, 400 / 200
        // and 300 / 150 both give two pixels a unit.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(200, 150));
        drawView.view = view.get();
        drawView.window = &widget;
        tab.drawView = &drawView;
    }
    ~EditReplayTest() override
    {
        // The manager goes first, while the scripts, the dialog service and the objects it points
        // to still exist.
        manager.reset();
        Scripts().clear();
        DialogService::SetCurrent(nullptr);
    }
    // Uses the view's present mapping, so the same world point gives other pixels after a pan or
    // zoom.
    CPoint Client(double x, double y) const
    {
        CPoint client;
        view->ConvertPointWorldToClient(gp_Pnt2d(x, y), client);
        return client;
    }
    // Sends the press alone, with no release, so the commands replayed here have to act on the
    // press.
    void Click(double x, double y, UINT flags = kLeft) { manager->OnLButtonDown(flags, Client(x, y)); }
    // Walks the active drawing by position, where -1 both starts the walk and ends it. It collects
    // every feature, whatever its type; the tests that use it draw nothing but lines.
    std::vector<int> Lines() const
    {
        const DrawingFeatureBase* drawing = doc.GetActiveDrawingFeature();
        std::vector<int> ids;
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos))
            ids.push_back(drawing->GetFeatureRecordID(pos));
        // The set only: display order is the history's business.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The way back from Client: the world point now under a pixel, which shows how far the view
    // has moved.
    gp_Pnt2d WorldAt(int x, int y) const
    {
        gp_Pnt2d world;
        view->ConvertPointClientToWorld(CPoint(x, y), world, 0);
        return world;
    }

    CannedDialogService dialogs;
    TestDocument doc;
    long layer = -1;
    FakeDocument documentSite;
    ReplayOptions options;
    FakeBar bar;
    FakeTabView tab;
    ReplayView drawView;
    QWidget widget;
    ReplayWindow window;
    // The view holds pointers to window and doc, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CommandManager> manager;
};

// Takes two lines through delete, undo and redo, comparing record IDs at each stage, then checks
// that a new edit leaves nothing to redo.
TEST_F(EditReplayTest, TwoLinesDrawnPickedDeletedUndoneAndRedone)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    // The line command starts over after each pair of points, so four clicks make two lines in one
    // run.
    Click(10, 10);
    Click(60, 10);
    Click(10, 40);
    Click(60, 40);
    manager->CancelAllCommands();
    const std::vector<int> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);

    // Both picked into the delete command with Shift (a plain pick deletes at once), then the
    // input completed (Enter).
    ASSERT_EQ(manager->ExecuteCommand(57632), 1);
    // Each click falls on one line's span, x = 30 between 10 and 60. The lines are 30 units or 60
    // pixels apart, so a pick cannot mean the other.
    Click(30, 10, kLeft | kShift);
    Click(30, 40, kLeft | kShift);
    const auto* input = dynamic_cast<const FeatureGroupParameterItem*>(manager->GetRunningCommand()->GetParameterItem(0));
    ASSERT_NE(input, nullptr);
    ASSERT_EQ(input->GetFeatureCount(), 2);
    // Picking only gathers the features; the document stays unchanged until FinishInput.
    EXPECT_EQ(Lines(), lines);
    ASSERT_EQ(manager->FinishInput(), 1);
    EXPECT_TRUE(Lines().empty());
    manager->CancelAllCommands();
    ASSERT_EQ(manager->ExecuteNestedCommand(57643), 1);
    // One undo brings back both lines, and under their old record IDs, since the comparison is by
    // ID.
    EXPECT_EQ(Lines(), lines);
    ASSERT_EQ(manager->ExecuteNestedCommand(57644), 1);
    EXPECT_TRUE(Lines().empty());

    // A new edit clears the redo list: redo then changes nothing and says nothing.
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    Click(10, 70);
    Click(60, 70);
    manager->CancelAllCommands();
    const std::vector<int> after = Lines();
    ASSERT_EQ(after.size(), 1u);
    // Created and owned here so that the result of its own Execute can be checked. The nested
    // 57644 below covers the same case through the manager.
    std::unique_ptr<CommandBase> redo(manager->CreateCommand(451));
    EXPECT_EQ(redo->Execute(-1), CommandStepUnchanged);
    manager->ExecuteNestedCommand(57644);
    EXPECT_EQ(Lines(), after);
    // Neither a question nor a message may have been put to the user during the whole replay.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Undo during a running command must take back the finished line, and leave alone the point
// already entered for the next one.
TEST_F(EditReplayTest, UndoWhileTheLineWaitsForItsEndKeepsItsStartPoint)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    Click(10, 10);
    Click(60, 10);
    ASSERT_EQ(Lines().size(), 1u);
    // The third click is the start of a second line, so parameter 0 is filled and the command
    // waits at parameter 1.
    Click(20, 30);
    CommandBase* line = manager->GetRunningCommand();
    ASSERT_EQ(line->GetCurrentParameter(), 1);

    ASSERT_EQ(manager->ExecuteNestedCommand(57643), 1);
    EXPECT_TRUE(Lines().empty());
    // Comparing the pointer shows that the same command object goes on, not a new one started
    // after the undo.
    ASSERT_EQ(manager->GetRunningCommand(), line);
    EXPECT_EQ(line->GetCurrentParameter(), 1);
    gp_Pnt2d start;
    ASSERT_EQ(static_cast<PointParameterItem*>(line->GetParameterItem(0))->GetPoint(start), 1);
    // At two pixels a unit, 20 and 30 units are whole pixel distances, so the trip through client
    // coordinates costs only rounding error.
    EXPECT_TRUE(start.IsEqual(gp_Pnt2d(20, 30), 1e-6));
    // The kept start and this end make one line. Had the start been lost, this click would have
    // been a start itself and Lines would be empty.
    Click(80, 30);
    ASSERT_EQ(Lines().size(), 1u);
}

// A display-only layer must shield its features from the delete, while a feature on the editable
// layer goes through the same steps and is deleted.
TEST_F(EditReplayTest, AClickOnALockedFeatureGivesTheDeleteNothing)
{
    const long locked = doc.AddLayer(-1, "L", LayerFeatureStateDisplayOnly);
    Line2dFeature fixed;
    fixed.SetPoint(gp_Pnt2d(10, 10), gp_Pnt2d(60, 10));
    fixed.SetLayerID(locked);
    // Added straight to the document, without a command. The returned ID is what finds the feature
    // again at the end.
    const int id = doc.AddFeature(&fixed, doc.GetActiveDrawingFeature(), 0);
    ASSERT_EQ(manager->ExecuteCommand(57632), 1);
    Click(30, 10, kLeft | kShift);
    const auto* input = dynamic_cast<const FeatureGroupParameterItem*>(manager->GetRunningCommand()->GetParameterItem(0));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetFeatureCount(), 0);
    // The click found nothing to pick and began a range: drop it. An editable line at the
    // same kind of click is taken.
    manager->ClearRubberband();
    Line2dFeature open;
    open.SetPoint(gp_Pnt2d(10, 40), gp_Pnt2d(60, 40));
    open.SetLayerID(layer);
    const int openId = doc.AddFeature(&open, doc.GetActiveDrawingFeature(), 0);
    Click(30, 40, kLeft | kShift);
    EXPECT_EQ(input->GetFeatureCount(), 1);
    manager->FinishInput();
    // Looks both up by ID after the delete: null means that the feature is gone.
    EXPECT_NE(doc.GetFeature(id), nullptr);
    EXPECT_EQ(doc.GetFeature(openId), nullptr);
}

namespace {

// The void pointer must be the CommandManager given to SetNotifyFunction, because the cast cannot
// check it.
int ForwardNotice(NotifyInfoBase* notice, void* user)
{
    static_cast<CommandManager*>(user)->OnDocumentNotify(notice);
    return 1;
}

// A move's input: the picked features, dragged from the pick point by the cursor.
void SetUpMove(Script& script, Draw2dDocument& doc, Draw2dView& view)
{
    script.setUp = [](CommandBase& c) {
        FeatureGroupParameterItem features;
        features.SetId(1);
        features.SetTakesSelection(1);
        features.SetEditableOnly(1);
        c.AddParameter(OneItem(features));
        PointParameterItem target;
        target.SetId(2);
        c.AddParameter(OneItem(target));
    };
    // Captures the document and view by reference, so the script must not outlive them; the
    // fixture clears the scripts in its destructor, before its members go.
    script.drawPreview = [&doc, &view](CommandBase& c, const gp_Pnt2d& cursor) {
        Drag* drag = c.GetDrag();
        const auto* picked = static_cast<const FeatureGroupParameterItem*>(c.GetParameterItem(0));
        // Runs for each preview, so the features are copied only while the drag is empty;
        // otherwise each cursor position would add them again. Once an undo has emptied it, the
        // next preview fills it from the new pick.
        if (drag->GetFeatureSize() == 0 && !picked->IsEmpty()) {
            CDWordArray ids;
            picked->GetFeatureIds(ids);
            for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
                const int id = static_cast<int>(ids[i]);
                drag->AddFeature(doc.GetParentDrawingFeature(id), doc.GetFeature(id));
            }
            // The drag is measured from here, the point where the test picks the second line. A
            // cursor at (80, 40) therefore shows it 50 units to the right.
            drag->SetOrigin(gp_Pnt2d(30, 40));
        }
        if (drag->IsEmptyDragData())
            drag->CalculateDragData(&doc, &view);
        drag->DrawDrag(&doc, &view, cursor, 0.0);
    };
}

} // namespace

// Start a move, pick the second line, undo inside the command (which takes that line back):
// the pick and the drag copy go, and the preview no longer shows the line.
TEST_F(EditReplayTest, AnUndoInsideAMoveTakesThePickedLineOutOfItsPreview)
{
    // Lets the running command hear that a feature has gone. It has to be disconnected at the end,
    // since the fixture destroys the manager before the document.
    doc.SetNotifyFunction(ForwardNotice, manager.get());
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    Click(10, 10);
    Click(60, 10);
    Click(10, 40);
    Click(60, 40);
    manager->CancelAllCommands();
    const std::vector<int> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);

    Script& script = Scripts()[KindA];
    SetUpMove(script, doc, *view);
    ASSERT_EQ(manager->ExecuteCommand(IdA), 1);
    CommandBase* move = manager->GetRunningCommand();
    Click(30, 40);
    const auto* picked = static_cast<const FeatureGroupParameterItem*>(move->GetParameterItem(0));
    ASSERT_EQ(picked->GetFeatureCount(), 1);
    CDWordArray ids;
    picked->GetFeatureIds(ids);
    const int second = static_cast<int>(ids[0]);
    // Lines is sorted and the later line has the higher ID, so the one at y = 40 is lines[1].
    ASSERT_EQ(second, lines[1]);

    // The preview with the cursor 50 units to the right: the dragged line shows there.
    auto previewPixels = [&]() {
        // Wiped first, so that the count covers this preview alone.
        window.image.fill(Qt::white);
        EXPECT_EQ(view->BeginDrawTemporaryFeature(nullptr), 1);
        // The preview has to be drawn between the Begin and End calls.
        move->DrawPreview(Client(80, 40), gp_Pnt2d(80, 40), gp_Pnt2d(80, 40), 0);
        view->EndDrawTemporaryFeature();
        int drawn = 0;
        for (int y = 0; y < window.image.height(); ++y)
            for (int x = 0; x < window.image.width(); ++x)
                drawn += window.image.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
        return drawn;
    };
    EXPECT_GT(previewPixels(), 0);
    // Drawing the preview is what filled the drag, through the script's drawPreview.
    ASSERT_EQ(move->GetDrag()->GetFeatureSize(), 1);

    // Ctrl+Z inside the command.
    ASSERT_EQ(manager->ExecuteNestedCommand(57643), 1);
    // The undo reaches past the unfinished move to the last finished edit, the second line, and
    // the move goes on running.
    ASSERT_EQ(manager->GetRunningCommand(), move);
    EXPECT_EQ(Lines(), std::vector<int>{lines[0]});
    // The command was told of the removal once, through ForwardNotice.
    EXPECT_EQ(script.featuresRemoved, 1);
    EXPECT_TRUE(picked->IsEmpty());
    EXPECT_EQ(move->GetDrag()->GetFeatureSize(), 0);
    EXPECT_EQ(previewPixels(), 0);

    // The other line picked afterwards is dragged alone.
    ASSERT_EQ(manager->SelectParameter(0), 1);
    Click(30, 10);
    ASSERT_EQ(picked->GetFeatureCount(), 1);
    EXPECT_GT(previewPixels(), 0);
    ASSERT_EQ(move->GetDrag()->GetFeatureSize(), 1);
    // Only the new pick may be in the drag; a copy left over from the first would make the size 2.
    EXPECT_EQ(move->GetDrag()->GetFeature(0)->GetRecordID(), lines[0]);
    manager->CancelAllCommands();
    // Disconnected while the manager still exists, so that no notice can reach it after the
    // fixture has destroyed it.
    doc.SetNotifyFunction(nullptr, nullptr);
}

TEST_F(EditReplayTest, MouseDrivenViewOperations)
{
    // Realtime pan: press, drag with the button down, release, press elsewhere: no jump.
    manager->BeginViewOperation(9);
    // The world point under the press must stay under the cursor for the whole drag.
    const gp_Pnt2d before = WorldAt(100, 100);
    manager->OnLButtonDown(kLeft, CPoint(100, 100));
    manager->OnMouseMove(kLeft, CPoint(120, 110));
    manager->OnLButtonUp(0, CPoint(120, 110));
    // This press must set a new starting point. If the pan went on from the release at (120, 110),
    // the view would jump by 180 and 90 pixels.
    manager->OnLButtonDown(kLeft, CPoint(300, 200));
    manager->OnMouseMove(kLeft, CPoint(300, 200));
    const gp_Pnt2d after = WorldAt(120, 110);
    EXPECT_TRUE(after.IsEqual(before, 1e-6)) << after.X() << " " << after.Y();
    // A move without the button pans nothing.
    manager->OnMouseMove(0, CPoint(10, 10));
    EXPECT_TRUE(WorldAt(120, 110).IsEqual(before, 1e-6));
    // The right button ends it.
    manager->OnRButtonDown(0x2, CPoint(10, 10));
    // Mode 0 means that no view operation is running.
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 0);

    // Two-point zoom: two clicks, then the operation is over.
    manager->BeginViewOperation(2);
    manager->OnLButtonDown(kLeft, CPoint(100, 100));
    manager->OnMouseMove(0, CPoint(200, 150));
    // Only the click stores a corner; the move between the clicks adds none.
    EXPECT_EQ(manager->GetViewCommand().GetPoints().Length(), 1);
    // Both corners are read before the second click, because that click changes the mapping.
    const gp_Pnt2d w1 = WorldAt(100, 100);
    const gp_Pnt2d w2 = WorldAt(300, 200);
    manager->OnLButtonDown(kLeft, CPoint(300, 200));
    EXPECT_EQ(manager->GetViewCommand().GetMode(), 0);
    // The box of the two corners now fills the view about its centre.
    const gp_Pnt2d centre = WorldAt(200, 150);
    EXPECT_NEAR(centre.X(), (w1.X() + w2.X()) / 2, 0.5);
    EXPECT_NEAR(centre.Y(), (w1.Y() + w2.Y()) / 2, 0.5);
    // The box is 200 by 100 pixels in a 400 by 300 view, so its width limits the zoom to 2. The
    // view then spans 200 by 150 old pixels, a diagonal of 250 against the box's 223.6, or 1.12
    // times. Without a zoom it would be 500, or 2.24 times, and the next check would fail.
    EXPECT_GT(WorldAt(0, 0).Distance(WorldAt(400, 300)) * 1.01, w1.Distance(w2));
    EXPECT_LT(WorldAt(0, 0).Distance(WorldAt(400, 300)), w1.Distance(w2) * 2);
}

} // namespace
