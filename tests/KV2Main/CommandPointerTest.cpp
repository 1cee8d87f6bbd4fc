// Pointer input of the command manager: snapping, picks, range picks, hover, cursor and pan.
#include "CommandTestUtil.h"

#include "Arc2dFeature.h"
#include "Cursor.h"
#include "DeviceContext.h"
#include "DrawGroup2dFeature.h"
#include "FeatureGroupParameterItem.h"
#include "FeatureListParameterItem.h"
#include "FeatureParameterItem.h"
#include "FeatureSequenceListParameterItem.h"
#include "GridSetting.h"
#include "Image2dFeature.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"
#include "Line2dFeature.h"
#include "MultiParameterItem.h"
#include "PointArrayParameterItem.h"
#include "PointParameterItem.h"
#include "ProgramCursors.h"
#include "SelectionManager.h"
#include "Snap.h"
#include "Text2dFeature.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <map>
#include <string>

using namespace commandtest;

// A scripted command that counts its previews.
class PointerTestCommand : public ScriptCommand {
    // The table row in AddPointerRow names this class by string, so the class needs MFC's dynamic
    // creation to be built from that name.
    DECLARE_DYNCREATE(PointerTestCommand)

public:
    // The count is static because the manager creates the command instance itself. The fixture
    // sets it back to 0 for each test, since it would otherwise carry over.
    void DrawPreview(const CPoint&, const gp_Pnt2d&, const gp_Pnt2d&, UINT) override { ++previews; }
    static int previews;
};

IMPLEMENT_DYNCREATE(PointerTestCommand, ScriptCommand)
int PointerTestCommand::previews = 0;

namespace {

enum : int {
    // The kind is the key that ties things together: the table row, the script in Scripts() and
    // StartCommand all use it.
    KindPointer = 9061,
    IdPointer = 60061,
};

// Combined with the button bit in the flags of a click, as in 0x1 | kShift.
constexpr UINT kShift = 0x4;

// Called from the fixture's constructor for each test, but the row must enter the process-wide
// table once. The static row also keeps the pointer given to AddRow valid after the return.
void AddPointerRow()
{
    static const CommandTableEntry row = {IdPointer, KindPointer, "P", "PointerTestCommand"};
    // A local static is initialised on the first pass alone, so the lambda and its AddRow run once
    // however many tests are set up.
    static const bool added = [] {
        CommandTable::AddRow(&row);
        return true;
    }();
    (void)added;
}

// A name that is not in the maps yields the caller's fallback, so a test sets just the options it
// cares about. Whole numbers and reals are kept apart: an entry in values is not seen by
// GetOptionReal.
class FakeOptions : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        const auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
    double GetOptionReal(const char* name, double fallback) const override
    {
        const auto found = reals.find(name);
        return found == reals.end() ? fallback : found->second;
    }
    std::map<std::string, int> values;
    std::map<std::string, double> reals;
};

// A window with a front buffer, the cursor it was given and the pointer position.
class BufferWindow : public Draw2dViewWindow {
public:
    // The device context paints into the image, so image must be declared before dc. Members are
    // built in declaration order, not in the order of this list.
    BufferWindow()
        : image(400, 300, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = 400;
        rect.bottom = 300;
    }
    void Invalidate() override { }
    // Hands out the same context each time. What is drawn through it lands in image, where tests
    // read pixels back.
    HDC GetDC() override { return &dc; }
    void SetCursor(HICON shown) override { cursor = shown; }
    // Capture is a plain flag here. A test sets it to 1 by hand and checks that the code under
    // test brings it back to 0.
    void ReleaseCapture() override { capture = 0; }
    int HasCapture() const override { return capture; }
    int GetCursorClientPos(POINT& point) const override
    {
        point = pointer;
        return 1;
    }
    QImage image;
    DeviceContext dc;
    HICON cursor = nullptr;
    int capture = 0;
    POINT pointer {0, 0};
};

// The flags stand in for the state of the real window: tests switch over and noted between moves
// to steer feedback and snapping.
class PointerView : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    QWidget* GetViewWindow() const override { return window; }
    int IsPointerOverView() const override { return over; }
    int IsInputNoted() const override { return noted; }
    Draw2dView* view = nullptr;
    QWidget* window = nullptr;
    int over = 1;
    // While this is 1 a move goes unsnapped, as if further input were already waiting.
    int noted = 0;
};

// A paper view of 400 by 300 pixels at two pixels a unit over (0, 0) to (200, 150), and a part
// drawing at 1:2 placed at (50, 50).
class CommandPointerTest : public ::testing::Test {
protected:
    // Builds document, sites, manager and view in that order. The sites hold plain pointers into
    // the fixture, so the view has to be given to drawView after it is created, and drawView to
    // the tab.
    CommandPointerTest()
    {
        AddTestRows();
        AddPointerRow();
        Scripts().clear();
        PointerTestCommand::previews = 0;
        layer = doc.AddLayer(-1, "A", LayerFeatureStateEditable);
        locked = doc.AddLayer(-1, "L", LayerFeatureStateDisplayOnly);
        doc.SetCurrentLayerID(layer, 0);
        paper = doc.GetPaperFeature();
        part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
        // Scale 1:2 with the origin at (50, 50) makes a paper point 50 + local / 2, so local x =
        // 20 lies at paper x = 60.
        doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0);
        doc.SetPartDrawingOrigin(part->GetDrawingName(), gp_Pnt2d(50, 50), 0);
        documentSite.document = &doc;
        // The defaults are end point snap with a 7 pixel box and rectangle ranges. Tests overwrite
        // single entries, also after the manager has been given the options, because it holds a
        // pointer to this object.
        options.values = {{"SnapEnabled", 1}, {"SnapType", SnapPointTypeEnd}, {"SnapBoxSize", 7},
            {"SnapDisplayStateMode", 0}, {"SelectionShapeMode", 1}};
        manager = std::make_unique<CommandManager>();
        manager->SetCommandBarSink(&bar);
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(view->GetGraphicManager().SetDeviceSize(400, 300), TRUE);
        // 400 pixels over 200 units and 300 over 150 both give two pixels a unit, so no axis is
        // stretched.
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(200, 150));
        drawView.view = view.get();
        drawView.window = &widget;
        tab.drawView = &drawView;
    }
    ~CommandPointerTest() override
    {
        // The manager goes before the scripts are cleared, so a command still running is destroyed
        // while its script and the sites exist.
        manager.reset();
        Scripts().clear();
    }

    // Document and view each keep an active drawing, and both must agree for a click to be turned
    // into that drawing's local coordinates.
    void Activate(const DrawingFeatureBase* drawing)
    {
        doc.ActivateDrawingFeature(drawing, 0);
        view->SetActiveDrawingFeature(drawing);
    }
    // The coordinates are local to the drawing. A layer of -1 means the editable layer and a null
    // drawing means the paper. Returns the new feature's id.
    int AddLine(double x1, double y1, double x2, double y2, long on = -1, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        line.SetLayerID(on == -1 ? layer : on);
        return doc.AddFeature(&line, drawing ? drawing : paper, 0);
    }
    // Starts the pointer command with the parameters the set-up adds.
    void Start(std::function<void(CommandBase&)> setUp)
    {
        // The script has to be in place before StartCommand, because the command takes its
        // parameters from it while starting. It is looked up by kind, so a later Start replaces
        // it.
        Scripts()[KindPointer].setUp = std::move(setUp);
        Scripts()[KindPointer].remember = 0;
        // A fatal failure leaves just this helper, and the calling test runs on.
        ASSERT_EQ(manager->StartCommand(KindPointer), 1);
    }
    void StartPoint()
    {
        Start([](CommandBase& c) {
            PointParameterItem point;
            point.SetId(1);
            point.SetClearable(1);
            c.AddParameter(OneItem(point));
        });
    }
    // World to pixels. The result is whole pixels, so at two pixels a unit tests prefer half-unit
    // steps: 30.5 and 31 can be hit exactly, 30.6 cannot.
    CPoint Client(double x, double y) const
    {
        CPoint client;
        view->ConvertPointWorldToClient(gp_Pnt2d(x, y), client);
        return client;
    }
    // Sends the button press without a release, as picks are taken on the press.
    void Click(double x, double y, UINT flags = 0x1) { manager->OnLButtonDown(flags, Client(x, y)); }
    void Move(double x, double y, UINT flags = 0) { manager->OnMouseMove(flags, Client(x, y)); }
    CommandBase* Top() const { return manager->GetRunningCommand(); }
    Script& Own() { return Scripts()[KindPointer]; }
    // Gives the point in the active drawing's local coordinates. The start value (-1, -1) shows up
    // in a failure if GetPoint writes nothing. The item at index must be a PointParameterItem, as
    // the cast is unchecked.
    gp_Pnt2d PointOf(int index)
    {
        gp_Pnt2d p(-1, -1);
        static_cast<PointParameterItem*>(Top()->GetParameterItem(index))->GetPoint(p);
        return p;
    }
    // Whether anything is drawn within a pixel of the point.
    bool InkNear(int x, int y) const
    {
        // Looks at a block of three by three pixels, which tolerates a line that is rounded one
        // pixel to the side. The point must lie at least one pixel inside the image.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (window.image.pixel(x + dx, y + dy) != QColor(Qt::white).rgb())
                    return true;
        return false;
    }
    // Copies into a vector so that EXPECT_EQ can compare contents and order in one step.
    std::vector<int> GroupIds(int index)
    {
        CDWordArray ids;
        static_cast<FeatureGroupParameterItem*>(Top()->GetParameterItem(index))->GetFeatureIds(ids);
        std::vector<int> out;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            out.push_back(static_cast<int>(ids[i]));
        return out;
    }

    TestDocument doc;
    long layer = -1;
    long locked = -1;
    const DrawingFeatureBase* paper = nullptr;
    DrawingFeatureBase* part = nullptr;
    FakeDocument documentSite;
    FakeBar bar;
    FakeTabView tab;
    PointerView drawView;
    BufferWindow window;
    QWidget widget;
    FakeOptions options;
    // View and manager are declared last because they point to the window, document and sites
    // above. Members are destroyed in reverse order, so those outlive them.
    std::unique_ptr<Draw2dView> view;
    std::unique_ptr<CommandManager> manager;
};

// A tolerance is needed because points pass through pixel, paper and local coordinates on the way.
void ExpectPoint(const gp_Pnt2d& p, double x, double y)
{
    EXPECT_NEAR(p.X(), x, 1e-9);
    EXPECT_NEAR(p.Y(), y, 1e-9);
}

} // namespace

// --- Snapping a click ----------------------------------------------------------------------

TEST_F(CommandPointerTest, ClickSnapsToALineEndOfAPartDrawingInLocalCoordinates)
{
    // Local (0, 0) to (20, 0) lies on the paper from (50, 50) to (60, 50).
    AddLine(0, 0, 20, 0, -1, part);
    Activate(part);
    StartPoint();
    // 7 pixels at 2 pixels a unit: the aperture is 3.5 world units.
    EXPECT_DOUBLE_EQ(manager->GetPickAperture(), 3.5);
    // The click is 3 units right of the end at (60, 50) and 1 unit off it in y, about 3.2 in a
    // straight line, which is still inside 3.5.
    Click(63, 51);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    // One snapped point is held in two systems: the parameter gets the local (20, 0), while the
    // manager's cursor point stays on the paper at (60, 50).
    ExpectPoint(PointOf(0), 20, 0);
    ExpectPoint(manager->GetCursorWorldPoint(), 60, 50);
    EXPECT_EQ(Own().executes, 1);
}

TEST_F(CommandPointerTest, NothingInReachUsesTheRawPoint)
{
    AddLine(0, 0, 20, 0, -1, part);
    Activate(part);
    StartPoint();
    Click(64, 50); // 4 units from the end, outside the aperture
    EXPECT_EQ(manager->GetSnapKind(), 0);
    // A point that is not snapped is converted too: (64 - 50) * 2 = 28 in local x.
    ExpectPoint(PointOf(0), 28, 0);
}

TEST_F(CommandPointerTest, ApertureIsThePixelSizeWithoutAScale)
{
    // This view has been given no device size or world space. There is no scale to divide by, so
    // the 7 pixels are returned as they are.
    Draw2dView bare(&window);
    drawView.view = &bare;
    EXPECT_DOUBLE_EQ(manager->GetPickAperture(), 7.0);
}

TEST_F(CommandPointerTest, GridSnapsWithSnapOffAndAngularSnapNeedsAReferencePoint)
{
    options.values["SnapEnabled"] = 0;
    options.values["SnapAngularEnabled"] = 1;
    options.values["SnapAngularMode"] = 1;
    options.reals["SnapAngle"] = 45;
    AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        PointParameterItem first;
        first.SetId(1);
        c.AddParameter(OneItem(first));
        PointParameterItem second;
        second.SetId(2);
        // The reference is made by item id and not by index: the second point measures from the
        // parameter whose item has the id 1.
        second.SetBasePointItemId(1);
        c.AddParameter(OneItem(second));
    });
    // No reference point yet: the line's end does not count with snap off, the raw point
    // stays (no grid is shown).
    Click(30.5, 10.5);
    ExpectPoint(PointOf(0), 30.5, 10.5);
    EXPECT_EQ(manager->GetSnapKind(), 0);
    EXPECT_EQ(manager->IsAngularSnapped(), 0);
    // From the first point the angular snap puts the point on the 45° line.
    Click(50.5, 31.5);
    // The raw direction from (30.5, 10.5) to (50.5, 31.5) is (20, 21), about 46.4 degrees, and is
    // pulled to 45.
    EXPECT_EQ(manager->IsAngularSnapped(), 1);
    const gp_Pnt2d second = PointOf(1);
    // On the 45 degree line both offsets are equal. Comparing them leaves open how far along the
    // line the point is placed.
    EXPECT_NEAR(second.X() - 30.5, second.Y() - 10.5, 1e-9);
    EXPECT_DOUBLE_EQ(manager->GetSnapAngle(), 45.0);

    // A shown grid takes the click with snap off.
    manager->CancelAllCommands();
    GridSetting grid;
    grid.ShowGrid(1);
    // The grid is updated between BeginDraw and EndDraw on the window's context, and before the
    // click that is to find it.
    ASSERT_EQ(view->GetGraphicManager().BeginDraw(&window.dc), TRUE);
    view->GetGridFeature().Update(view.get(), &grid);
    view->GetGraphicManager().EndDraw();
    options.values["SnapAngularEnabled"] = 0;
    StartPoint();
    Click(81, 69);
    // (81, 69) moves one unit in each direction to the grid point (80, 70). The snap kind stays 0,
    // since a grid point is not one of the feature point kinds.
    ExpectPoint(PointOf(0), 80, 70);
    EXPECT_EQ(manager->GetSnapKind(), 0);
}

TEST_F(CommandPointerTest, PerpendicularAndTangentNeedAReferencePoint)
{
    options.values["SnapType"] = SnapPointTypePerpendicular;
    AddLine(0, 50, 100, 50);
    Start([](CommandBase& c) {
        PointParameterItem first;
        first.SetId(1);
        c.AddParameter(OneItem(first));
        PointParameterItem second;
        second.SetId(2);
        second.SetBasePointItemId(1);
        c.AddParameter(OneItem(second));
    });
    // The line is 1 unit away and in reach, but the first point has no base to drop a
    // perpendicular from, so the raw point is taken.
    Click(40, 51);
    EXPECT_EQ(manager->GetSnapKind(), 0);
    ExpectPoint(PointOf(0), 40, 51);
    Click(41, 52);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypePerpendicular));
    // The foot is dropped from the first point (40, 51), which gives (40, 50). The cursor at x =
    // 41 decides which line is meant, not where the foot lies.
    ExpectPoint(PointOf(1), 40, 50);
}

TEST_F(CommandPointerTest, WhatARecordOffersToTheSnap)
{
    struct Case {
        const char* what;
        int displayStateMode;
        bool onLocked;
        bool lockedIsCurrent;
        bool snaps;
    };
    const Case cases[] = {
        {"editable layer", 0, false, false, true},
        {"locked layer", 0, true, false, false},
        {"locked current layer", 0, true, true, true},
        {"locked layer, every state", 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = AddLine(10, 10, 30, 10, c.onLocked ? locked : layer);
        // Set on each round, because the third case leaves the locked layer current and the fourth
        // needs it not to be.
        doc.SetCurrentLayerID(c.lockedIsCurrent ? locked : layer, 0);
        options.values["SnapDisplayStateMode"] = c.displayStateMode;
        StartPoint();
        // One unit from the end at (30, 10) in x and y, so reach is never the reason for a miss
        // and the layer rules alone decide.
        Click(31, 11);
        EXPECT_EQ(manager->GetSnapKind() == static_cast<int>(SnapPointTypeEnd), c.snaps);
        manager->CancelAllCommands();
        // The same line is added in each round. Without the removal an editable line from an
        // earlier case would offer its end to a case that expects none.
        doc.BeginUndoOperation("x");
        doc.DeleteFeature(id, 0);
        doc.EndUndoOperation();
    }
}

TEST_F(CommandPointerTest, ATextOffersItsLayoutPoints)
{
    Text2dFeature text;
    text.SetText("KV");
    text.SetTextHeight(8);
    text.SetPoint(gp_Pnt2d(60, 60));
    text.SetLayerID(layer);
    const int id = doc.AddFeature(&text, paper, 0);
    ASSERT_NE(id, -1);
    TColgp_SequenceOfPnt2d points;
    doc.GetFeaturePoints(id, points);
    ASSERT_GE(points.Length(), 3);
    // The expected corner is asked from the document, so the test does not depend on font metrics.
    // The sequence counts from 1, hence the check for at least three points.
    const gp_Pnt2d corner = points.Value(3);
    StartPoint();
    // An offset of 0.6 units is about one pixel each way: well within the 3.5 unit aperture, yet
    // far enough that a raw point would not match the corner.
    Click(corner.X() + 0.6, corner.Y() - 0.6);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    ExpectPoint(PointOf(0), corner.X(), corner.Y());
}

TEST_F(CommandPointerTest, AnImageOffersItsFrame)
{
    Image2dFeature image;
    image.SetPoint(gp_Pnt2d(60, 60));
    image.SetWidth(20);
    image.SetHeight(10);
    image.SetLayerID(layer);
    const int id = doc.AddFeature(&image, paper, 0);
    ASSERT_NE(id, -1);
    TColgp_SequenceOfPnt2d points;
    doc.GetFeaturePoints(id, points);
    ASSERT_GE(points.Length(), 3);
    // As with the text, the third point comes from the document, so the test does not assume how
    // the frame is laid around the insertion point.
    const gp_Pnt2d corner = points.Value(3);
    StartPoint();
    Click(corner.X() + 0.6, corner.Y() - 0.6);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    ExpectPoint(PointOf(0), corner.X(), corner.Y());
}

TEST_F(CommandPointerTest, GroupMembersCountOnlyWhereTheirBoxMeetsTheAperture)
{
    options.values["SnapType"] = SnapPointTypeCenter;
    // The far arc's centre lies under the cursor, its box far from it; the near one's box
    // meets the aperture.
    for (const double radius : {50.0, 3.0}) {
        SCOPED_TRACE(radius);
        Line2dFeature line;
        // This member passes through the aperture in both rounds, so the group as a whole is
        // reached each time and the arc's own box makes the difference.
        line.SetPoint(gp_Pnt2d(90, 71), gp_Pnt2d(110, 71));
        line.SetLayerID(layer);
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(100, 70));
        arc.SetRadius(radius);
        // From 80 to 100 degrees the arc is a short piece above its centre. With radius 50 it lies
        // near y = 120, far from the click at 70.5; with radius 3 it lies near y = 73, inside the
        // reach up to 74.
        arc.SetAngle(80, 100);
        arc.SetLayerID(layer);
        DrawGroup2dFeature group;
        group.SetGroupName(CString(radius > 10 ? "far" : "near"));
        group.SetLayerID(0);
        group.AddFeature(&line, 1);
        group.AddFeature(&arc, 1);
        const int id = doc.AddFeature(&group, paper, 0);
        ASSERT_NE(id, -1);
        StartPoint();
        Click(100.5, 70.5);
        EXPECT_EQ(manager->GetSnapKind(), radius > 10 ? 0 : static_cast<int>(SnapPointTypeCenter));
        manager->CancelAllCommands();
        // The far group must be gone before the near one is added, or both would be candidates in
        // the second round.
        doc.BeginUndoOperation("x");
        doc.DeleteFeature(id, 0);
        doc.EndUndoOperation();
    }
}

TEST_F(CommandPointerTest, OwnPointsAreEndPointsOnlyWithSnapOn)
{
    for (const int enabled : {1, 0}) {
        SCOPED_TRACE(enabled);
        options.values["SnapEnabled"] = enabled;
        Start([](CommandBase& c) {
            PointParameterItem point;
            point.SetId(1);
            c.AddParameter(OneItem(point));
            // The drawing is empty, so the command's own track point is the one thing that can be
            // snapped to.
            c.AddTrackPoint(CommandStepContinue, gp_Pnt2d(20, 20));
        });
        Click(21, 21);
        EXPECT_EQ(manager->GetSnapKind(), enabled ? static_cast<int>(SnapPointTypeEnd) : 0);
        // With snap off, the own point one unit away is ignored as well and (21, 21) comes through
        // unchanged.
        ExpectPoint(PointOf(0), enabled ? 20 : 21, enabled ? 20 : 21);
        manager->CancelAllCommands();
    }
}

TEST_F(CommandPointerTest, DivisionCountCountsWithTheDivisionBitOnly)
{
    // Over a length of 90, thirds fall on 30 and 60, quarters on 22.5, 45 and 67.5.
    AddLine(0, 100, 90, 100);
    struct Case {
        int count;
        double x; // the division point nearest 31
    };
    // Thirds with the count 3; without a count the snap's own quarters.
    for (const Case& c : {Case {3, 30}, Case {0, 22.5}}) {
        SCOPED_TRACE(c.count);
        options.values["SnapType"] = SnapPointTypeDivision;
        options.values["SnapDivisionCount"] = c.count;
        // 20 pixels make an aperture of 10 units. The quarter at 22.5 is 8.5 from the click at 31
        // and would be missed with the default 3.5.
        options.values["SnapBoxSize"] = 20;
        StartPoint();
        Click(31, 101);
        EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeDivision));
        ExpectPoint(PointOf(0), c.x, 100);
        manager->CancelAllCommands();
    }
}

// --- Feature picks -------------------------------------------------------------------------

TEST_F(CommandPointerTest, FeatureClickFillsOrClearsAndAdvances)
{
    const int line = AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        FeatureParameterItem feature;
        feature.SetId(1);
        feature.SetClearable(1);
        c.AddParameter(OneItem(feature));
        PointParameterItem point;
        point.SetId(2);
        c.AddParameter(OneItem(point));
    });
    Click(20, 10.5);
    int id = -1;
    gp_Pnt2d pick;
    auto* feature = static_cast<FeatureParameterItem*>(Top()->GetParameterItem(0));
    ASSERT_EQ(feature->GetFeatureID(id), 1);
    EXPECT_EQ(id, line);
    feature->GetPickPoint(pick);
    // The pick point is where the user clicked, half a unit off the line, and not the nearest
    // point on it.
    ExpectPoint(pick, 20, 10.5);
    EXPECT_EQ(Own().executes, 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);

    // The first pick has moved the command on to the point, so the feature parameter must be made
    // current again before the miss is tried.
    ASSERT_EQ(manager->SelectParameter(0), 1);
    // Nothing lies here. Because the item is clearable, the miss counts as input: it empties the
    // feature and the command advances as after a hit.
    Click(100, 100);
    EXPECT_TRUE(Top()->GetParameterItem(0)->IsEmpty());
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
}

TEST_F(CommandPointerTest, AListGainsAPickWithoutAdvancingAndAMissDoesNothing)
{
    const int line = AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        FeatureListParameterItem list;
        list.SetId(1);
        c.AddParameter(OneItem(list));
        PointParameterItem point;
        point.SetId(2);
        c.AddParameter(OneItem(point));
    });
    Click(20, 10.5);
    CDWordArray ids;
    static_cast<FeatureListParameterItem*>(Top()->GetParameterItem(0))->GetFeatureIds(ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), line);
    // A list can take more picks, so the command stays on it although the next parameter is
    // waiting.
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
    // The count is remembered and compared, so the test asks that the miss adds no step without
    // fixing how many the pick caused.
    const int executes = Own().executes;
    Click(100, 100);
    EXPECT_EQ(Own().executes, executes);
    static_cast<FeatureListParameterItem*>(Top()->GetParameterItem(0))->GetFeatureIds(ids);
    EXPECT_EQ(ids.GetSize(), 1);
}

TEST_F(CommandPointerTest, ASequenceListGainsAPickWithoutAdvancing)
{
    const int line = AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        FeatureSequenceListParameterItem list;
        list.SetId(1);
        c.AddParameter(OneItem(list));
        PointParameterItem point;
        point.SetId(2);
        c.AddParameter(OneItem(point));
    });
    Click(20, 10.5);
    const auto* list = static_cast<const FeatureSequenceListParameterItem*>(Top()->GetParameterItem(0));
    // The pick forms a sequence of its own, and the feature id is found inside sequence 0.
    ASSERT_EQ(list->GetSequenceCount(), 1);
    CDWordArray ids;
    list->GetFeatureIds(0, ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids[0]), line);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

TEST_F(CommandPointerTest, ThePointerInputParameterTakesThePickWhenItIsNotCurrent)
{
    const int line = AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        DoubleParameterItem number;
        number.SetId(1);
        c.AddParameter(OneItem(number));
        FeatureParameterItem feature;
        feature.SetId(2);
        feature.SetClearable(1);
        c.AddParameter(OneItem(feature));
    });
    // The current parameter is a number, which a click cannot fill. The manager therefore sends
    // the pick to the parameter named by GetPointerInputParameter, here the feature at index 1.
    ASSERT_EQ(Top()->GetCurrentParameter(), 0);
    ASSERT_EQ(Top()->GetPointerInputParameter(), 1);
    Click(20, 10.5);
    int id = -1;
    ASSERT_EQ(static_cast<FeatureParameterItem*>(Top()->GetParameterItem(1))->GetFeatureID(id), 1);
    EXPECT_EQ(id, line);
}

// --- Feature groups and range picks --------------------------------------------------------

namespace {

// The item is the same in the group tests below, save for the toggle mode that decides whether a
// click with shift adds and removes members.
FeatureGroupParameterItem Group(int toggle)
{
    FeatureGroupParameterItem group;
    group.SetId(1);
    group.SetClearable(1);
    group.SetToggleMode(toggle);
    return group;
}

} // namespace

TEST_F(CommandPointerTest, GroupClicksReplaceOrToggle)
{
    const int a = AddLine(10, 10, 30, 10);
    const int b = AddLine(10, 40, 30, 40);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Group(1))); });
    Click(20, 10.5);
    EXPECT_EQ(GroupIds(0), (std::vector<int> {a}));
    EXPECT_EQ(Own().executes, 1);
    // Shift adds the new member behind the held one, so the ids keep the order of picking.
    Click(20, 40.5, 0x1 | kShift);
    EXPECT_EQ(GroupIds(0), (std::vector<int> {a, b}));
    // Shift on a held member takes it out without a step.
    Click(20, 10.5, 0x1 | kShift);
    EXPECT_EQ(GroupIds(0), (std::vector<int> {b}));
    // The count is still the 1 of the first plain click, so neither the shift click that added a
    // member nor the one that removed it has run a step.
    EXPECT_EQ(Own().executes, 1);
    // A plain click replaces.
    Click(20, 10.5);
    EXPECT_EQ(GroupIds(0), (std::vector<int> {a}));
    EXPECT_GT(Own().executes, 1);
}

TEST_F(CommandPointerTest, RectangleRangeTakesTwoClicksAndDrawsItsMarqueeWithOnePoint)
{
    const int a = AddLine(10, 10, 30, 10);
    const int b = AddLine(10, 20, 30, 20);
    // Lies outside the range and must not be in the result, which would otherwise also pass if the
    // pick took everything.
    AddLine(100, 100, 120, 100);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Group(0))); });
    // The click hits no feature, and that is what makes it the first corner of a range instead of
    // a pick.
    Click(5, 5);
    ASSERT_EQ(manager->IsRangePickActive(), 1);
    EXPECT_EQ(manager->GetRangePoints().Length(), 1);

    // No hover while the range is collected.
    Move(20, 10.5);
    EXPECT_EQ(manager->GetFeatureUnderCursor(), -1);
    // The marquee is the only feedback of a range pick with the system cursor: no snap box.
    options.values["SnapToolTipVisible"] = 0;
    // The image keeps earlier drawing, so it is wiped first; ink found below then comes from the
    // next move.
    window.image.fill(Qt::white);
    Move(40, 30);
    // (20, 5) lies on the lower edge of the rectangle from (5, 5) to (40, 30), away from its
    // corners.
    EXPECT_NE(window.image.pixel(Client(20, 5).x, Client(20, 5).y), QColor(Qt::white).rgb());
    // The probe is 7 pixels to the side of the cursor and outside the marquee, so marquee ink
    // cannot reach it. The same offset is probed after the pick, where the snap box must be found.
    EXPECT_FALSE(InkNear(Client(40, 30).x + 7, Client(40, 30).y + 2));

    Click(40, 30);
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    // The second corner closes the range. Both lines lie wholly between (5, 5) and (40, 30).
    EXPECT_EQ(GroupIds(0), (std::vector<int> {a, b}));
    window.image.fill(Qt::white);
    Move(50, 40);
    // The old edge must not be drawn again once the range is over, while the snap box is back at
    // the cursor.
    EXPECT_EQ(window.image.pixel(Client(20, 5).x, Client(20, 5).y), QColor(Qt::white).rgb());
    EXPECT_TRUE(InkNear(Client(50, 40).x + 7, Client(50, 40).y + 2));
}

TEST_F(CommandPointerTest, PolygonPointsCollectAndARightClickDropsThem)
{
    // With this shape a second click does not end the range as it does for a rectangle; points go
    // on collecting.
    options.values["SelectionShapeMode"] = 2;
    AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) { c.AddParameter(OneItem(Group(0))); });
    Click(5, 5);
    Click(40, 5);
    Click(40, 30);
    EXPECT_EQ(manager->IsRangePickActive(), 1);
    EXPECT_EQ(manager->GetRangePoints().Length(), 3);
    // The group stays untouched while the polygon is open. The right click then discards the
    // points, so nothing is selected from a half-made shape.
    EXPECT_TRUE(GroupIds(0).empty());
    manager->OnRButtonDown(0x2, Client(40, 30));
    EXPECT_EQ(manager->IsRangePickActive(), 0);
    EXPECT_EQ(manager->GetRangePoints().Length(), 0);
}

// --- Hover ---------------------------------------------------------------------------------

TEST_F(CommandPointerTest, HoverFeatureBeatsANearPointForAMultiItem)
{
    // On the line's middle the near kind always finds a point, which would hide the feature. The
    // end kind is added to show that a definite point still wins.
    options.values["SnapType"] = SnapPointTypeNear | SnapPointTypeEnd;
    const int line = AddLine(10, 10, 30, 10);
    Start([](CommandBase& c) {
        MultiParameterItem multi;
        multi.SetId(1);
        multi.SetAllowedInput(MultiParameterInputPoint | MultiParameterInputFeature);
        c.AddParameter(OneItem(multi));
    });
    Move(20, 10.5);
    EXPECT_EQ(manager->GetFeatureUnderCursor(), line);
    // The ends are 10 units away, so just the near point was on offer, and it gives way to the
    // feature under the cursor.
    EXPECT_EQ(manager->GetSnapKind(), 0);
    Click(20, 10.5);
    const auto* multi = static_cast<const MultiParameterItem*>(Top()->GetParameterItem(0));
    // The multi item accepts either input. The click fills it with the kind that the hover had
    // settled on.
    EXPECT_EQ(multi->GetCurrentKind(), static_cast<int>(ParameterItemTypeFeature));

    // An end point is taken at once.
    manager->CancelAllCommands();
    Start([](CommandBase& c) {
        MultiParameterItem multi;
        multi.SetId(1);
        multi.SetAllowedInput(MultiParameterInputPoint | MultiParameterInputFeature);
        c.AddParameter(OneItem(multi));
    });
    // Half a unit from the end at (30, 10). The line is as close as before, but the end point
    // takes precedence and no feature is reported.
    Move(30.5, 10.5);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    EXPECT_EQ(manager->GetFeatureUnderCursor(), -1);
}

TEST_F(CommandPointerTest, HoverFindsTheTopmostFeatureAndAStopLeavesOneMoveUnsnapped)
{
    AddLine(10, 10, 30, 10);
    // The lines overlap from x = 15 to 30, so the cursor at 20 is on both. The one added later
    // lies on top and is found.
    const int top = AddLine(15, 10, 35, 10);
    Start([](CommandBase& c) {
        FeatureParameterItem feature;
        feature.SetId(1);
        c.AddParameter(OneItem(feature));
    });
    Move(20, 10.5);
    EXPECT_EQ(manager->GetFeatureUnderCursor(), top);

    manager->CancelAllCommands();
    StartPoint();
    // Noted input stops the search, and the move falls back to the raw point instead of keeping an
    // older snap.
    drawView.noted = 1;
    Move(30.5, 10.5);
    EXPECT_EQ(manager->GetSnapKind(), 0);
    ExpectPoint(manager->GetCursorWorldPoint(), 30.5, 10.5);
    drawView.noted = 0;
    // The position is the same as before. The move must be worked out again, so that an
    // interrupted search does not leave the cursor unsnapped.
    Move(30.5, 10.5);
    EXPECT_EQ(manager->GetSnapKind(), static_cast<int>(SnapPointTypeEnd));
    ExpectPoint(manager->GetCursorWorldPoint(), 30, 10);
    // Outside the hover search only the monitor speaks.
    EXPECT_NE(IsRedrawInterruptRequested(), 0);
}

TEST_F(CommandPointerTest, FeedbackOnlyOverTheViewAndNotDuringAPan)
{
    StartPoint();
    Move(20, 20);
    EXPECT_EQ(PointerTestCommand::previews, 1);
    // With the pointer elsewhere, neither a move nor a repaint of the overlay may draw the
    // preview, so the count stays 1.
    drawView.over = 0;
    Move(21, 20);
    manager->DrawOverlay(&widget, nullptr);
    EXPECT_EQ(PointerTestCommand::previews, 1);
    drawView.over = 1;
    manager->DrawOverlay(&widget, nullptr);
    EXPECT_EQ(PointerTestCommand::previews, 2);
    // The overlay is drawn just for the view's own widget; a call for another one is ignored.
    QWidget other;
    manager->DrawOverlay(&other, nullptr);
    EXPECT_EQ(PointerTestCommand::previews, 2);
    // The pan begins here, and from then on moves shift the view. The count stays 2 although the
    // pointer is over the view.
    manager->OnMButtonDown(0x10, Client(21, 20));
    Move(30, 30, 0x10);
    manager->DrawOverlay(&widget, nullptr);
    EXPECT_EQ(PointerTestCommand::previews, 2);
}

// --- Pan and cursor ------------------------------------------------------------------------

TEST_F(CommandPointerTest, MiddleButtonPansByMovesOfMoreThanOnePixel)
{
    gp_Pnt2d min0, max0, min, max;
    view->GetWorldSpace(min0, max0);
    // Pan works in client pixels, so the positions are given directly and not through Client.
    manager->OnMButtonDown(0x10, CPoint(100, 100));
    EXPECT_EQ(manager->IsPanning(), 1);
    EXPECT_EQ(window.cursor, LoadProgramCursor(IDC_PROGRAM_PAN));
    // A move of one pixel each way is too small and is not applied. It must not be lost either:
    // the start stays at (100, 100).
    manager->OnMouseMove(0x10, CPoint(101, 101));
    view->GetWorldSpace(min, max);
    ExpectPoint(min, min0.X(), min0.Y());

    // A second view with the same size and world space works out the expected result, so the test
    // does not repeat the pan arithmetic.
    Draw2dView expected(nullptr);
    ASSERT_EQ(expected.GetGraphicManager().SetDeviceSize(400, 300), TRUE);
    expected.SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(200, 150));
    // Counted from (100, 100) to (102, 103), not from the ignored (101, 101). The y step changes
    // sign because client y grows downwards.
    expected.MoveView(2, -3);
    manager->OnMouseMove(0x10, CPoint(102, 103));
    view->GetWorldSpace(min, max);
    gp_Pnt2d emin, emax;
    expected.GetWorldSpace(emin, emax);
    ExpectPoint(min, emin.X(), emin.Y());

    // Set by hand, so that the release of the button has a capture to give up.
    window.capture = 1;
    manager->OnMButtonUp(0, CPoint(102, 103));
    EXPECT_EQ(manager->IsPanning(), 0);
    EXPECT_EQ(window.capture, 0);
    // After the button is up, a large move must leave the view where the pan ended.
    manager->OnMouseMove(0, CPoint(140, 140));
    view->GetWorldSpace(min, max);
    ExpectPoint(min, emin.X(), emin.Y());
}

TEST_F(CommandPointerTest, CursorByState)
{
    const HICON blank = LoadCursor(nullptr, IDC_BLANK);
    // No command: the system cursor.
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 0);
    // Features awaited: the system cursor.
    Start([](CommandBase& c) {
        FeatureParameterItem feature;
        feature.SetId(1);
        c.AddParameter(OneItem(feature));
    });
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 0);
    manager->CancelAllCommands();
    // Points awaited: none; the cross-hair stands in.
    StartPoint();
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 1);
    EXPECT_EQ(window.cursor, blank);
    EXPECT_EQ(MakeQCursor(window.cursor).shape(), Qt::BlankCursor);
    manager->CancelAllCommands();
    // A value awaited: none as well.
    Start([](CommandBase& c) {
        DoubleParameterItem number;
        number.SetId(1);
        c.AddParameter(OneItem(number));
    });
    // Reset, because the blank cursor of the point command above would otherwise satisfy the check
    // even if nothing were set now.
    window.cursor = nullptr;
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 1);
    EXPECT_EQ(window.cursor, blank);
    // Another window, or outside the client area: the default.
    QWidget other;
    EXPECT_EQ(manager->OnSetCursor(&other, 1, 0), 0);
    EXPECT_EQ(manager->OnSetCursor(&widget, 2, 0), 0);
    // Pan and realtime zoom.
    manager->GetViewCommand().SetMode(9);
    // A running pan sets its cursor even for the hit code 2, which gave the default just before:
    // the view mode is looked at first.
    EXPECT_EQ(manager->OnSetCursor(&widget, 2, 0), 1);
    EXPECT_EQ(MakeQCursor(window.cursor).shape(), Qt::ClosedHandCursor);
    manager->GetViewCommand().SetMode(1);
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 1);
    EXPECT_EQ(window.cursor, LoadProgramCursor(IDC_PROGRAM_ZOOM));
    // Guards the comparison above, which would also hold if the cursor could not be loaded and
    // both sides were null.
    EXPECT_NE(window.cursor, nullptr);
    // Leaves the view mode again, so the fixture is taken down without a pan or zoom in progress.
    manager->GetViewCommand().SetMode(0);
}

TEST_F(CommandPointerTest, AnOpenPopupMenuGetsTheDefaultCursor)
{
    StartPoint();
    QWidget popup(nullptr, Qt::Popup);
    popup.show();
    // Some platform plugins do not register a popup as active. The state under test cannot be
    // produced there, so the test is skipped and not failed.
    if (QApplication::activePopupWidget() == nullptr)
        GTEST_SKIP() << "no popup under this platform";
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 0);
    popup.hide();
    // The same command is still waiting for a point. Once the menu is hidden, the view's own
    // cursor handling returns without a restart.
    EXPECT_EQ(manager->OnSetCursor(&widget, 1, 0), 1);
}
