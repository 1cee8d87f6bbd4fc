// Picking the print range with two clicks: the range of the shown drawing, one undo step, the
// rubber band and page setup posted again.
#include "DrawCommandTestUtil.h"

#include "PointParameterItem.h"
#include "PrintRangeSettingCommand.h"

#include <Bnd_Box2d.hxx>

using namespace drawcommandtest;

namespace {

constexpr UINT kPrintRangeId = 37316;
constexpr UINT kPageSetupId = 57605;

// Runs the print range command over the base fixture's document and view, with a fake frame that
// keeps the ids of the commands posted to it.
class PrintRangeCommandTest : public PointerReplayTest {
protected:
    PrintRangeCommandTest()
        : frameManager(manager.get()), frame(frameManager)
    {
        // The command posts page setup through this site, so the tests can read it from
        // frame.posted.
        manager->SetFrameSite(&frame);
        // Drops the steps left by the setup, so that UndoSteps() counts only what the command
        // adds.
        doc.ClearUndoRedoHistory();
    }
    // The manager belongs to the base class and would outlive frame, whose address it holds, so it
    // is released here while frame still exists.
    ~PrintRangeCommandTest() override { manager.reset(); }

    // A failed check leaves only this function, not the test that called it.
    void Start()
    {
        ASSERT_EQ(manager->ExecuteCommand(kPrintRangeId), 1);
        ASSERT_NE(Top(), nullptr);
        ASSERT_EQ(Top()->GetKind(), 670);
    }
    // The range as "x0,y0-x1,y1", or "void".
    static std::string Range(const DrawingFeatureBase* drawing)
    {
        const Bnd_Box2d& box = drawing->GetPrintRange();
        // Bnd_Box2d::Get throws on a void box, so that case has to return first.
        if (box.IsVoid())
            return "void";
        double x0, y0, x1, y1;
        box.Get(x0, y0, x1, y1);
        char text[128];
        // %g writes whole numbers without decimals and rounds to six digits, so 40.0 reads as "40"
        // and tiny rounding errors do not show.
        std::snprintf(text, sizeof text, "%g,%g-%g,%g", x0, y0, x1, y1);
        return text;
    }
    // The part drawing shown by the view alone, at the scale 1:2.
    const DrawingFeatureBase* ShowHalfScalePart()
    {
        const DrawingFeatureBase* part = doc.GetDrawingFeature(doc.AddPartDrawingFeature("Half"));
        EXPECT_NE(part, nullptr);
        EXPECT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 2, 0, 1, 2, 0), 1);
        EXPECT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
        // The part becomes both the shown and the active drawing. The last test sets only the
        // active one, and there the range goes to the paper instead.
        view->SetDrawingFeature(part);
        view->SetActiveDrawingFeature(part);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        doc.ClearUndoRedoHistory();
        return part;
    }

    // Has to stay declared before frame, because members are initialised in this order and frame
    // is constructed from it.
    CommandManager* frameManager;
    commandtest::FakeFrame frame;
};

} // namespace

TEST_F(PrintRangeCommandTest, TwoClicksSetThePaperRangeInOneStepAndReopenPageSetup)
{
    const std::string before = Range(paper);
    Start();
    EXPECT_EQ(view->IsPrintRangeVisible(), 1);
    EXPECT_EQ(Top()->GetParameterCount(), 2);
    EXPECT_EQ(ToQString(Top()->GetParameterItem(0)->GetName()), QString::fromUtf8("範囲開始点"));
    EXPECT_EQ(ToQString(Top()->GetParameterItem(1)->GetDescription()), QString::fromUtf8("印刷範囲の終了座標を入力します。"));

    // The upper right corner is clicked first, so the expected "40,20-150,120" also shows that the
    // corners are sorted. One click alone changes and posts nothing.
    Click(150, 120);
    EXPECT_EQ(Range(paper), before);
    EXPECT_TRUE(frame.posted.empty());
    Click(40, 20);

    EXPECT_EQ(Range(paper), "40,20-150,120");
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(frame.posted, std::vector<UINT>{kPageSetupId});
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(view->IsPrintRangeVisible(), 0);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_EQ(Range(paper), before);
}

TEST_F(PrintRangeCommandTest, BandIsTheRectangleFromTheFirstPointToTheCursor)
{
    Start();
    Click(50, 40);
    const std::vector<QPoint> drawn = Preview(gp_Pnt2d(150, 140));
    ASSERT_FALSE(drawn.empty());
    const QPoint a = Client(gp_Pnt2d(50, 40));
    const QPoint b = Client(gp_Pnt2d(150, 140));
    // The two points may be any pair of opposite corners in client pixels, so they are sorted
    // before the edges are read.
    const QRect box = QRect(a, b).normalized();
    for (const QPoint& p : drawn) {
        // One pixel of rounding is allowed. A point in line with an edge but beyond its ends
        // passes this test, so the grown box must contain it as well.
        const bool onEdge = std::abs(p.x() - box.left()) <= 1 || std::abs(p.x() - box.right()) <= 1 ||
            std::abs(p.y() - box.top()) <= 1 || std::abs(p.y() - box.bottom()) <= 1;
        EXPECT_TRUE(onEdge && box.adjusted(-1, -1, 1, 1).contains(p)) << p.x() << ", " << p.y();
    }
    // All four corners are drawn.
    for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        // Points on a single side would pass the loop above, so something must also be drawn at
        // each corner.
        const bool reached = std::any_of(drawn.begin(), drawn.end(),
            [&corner](const QPoint& p) { return std::abs(p.x() - corner.x()) <= 1 && std::abs(p.y() - corner.y()) <= 1; });
        EXPECT_TRUE(reached) << corner.x() << ", " << corner.y();
    }
}

TEST_F(PrintRangeCommandTest, CoincidentPointsChangeNothing)
{
    Start();
    auto* start = static_cast<PointParameterItem*>(Top()->GetParameterItem(0));
    auto* end = static_cast<PointParameterItem*>(Top()->GetParameterItem(1));
    EXPECT_EQ(Top()->Execute(0), CommandStepContinue);
    start->SetPoint(gp_Pnt2d(10, 10));
    EXPECT_EQ(Top()->Execute(0), CommandStepContinue);
    // The points are 5e-8 apart, not equal: the command treats so small a distance as coincident
    // and reports the step as unchanged.
    end->SetPoint(gp_Pnt2d(10, 10 + 5e-8));
    EXPECT_EQ(Top()->Execute(1), CommandStepUnchanged);
    // Emptied again so that the clicks below begin with the first point.
    start->Clear();
    end->Clear();

    const std::string before = Range(paper);
    Click(60, 60);
    Click(60, 60);
    EXPECT_EQ(Range(paper), before);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(frame.posted.empty());
    // The refused second click does not end the command: it stays on top with its range visible
    // until it is cancelled.
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(view->IsPrintRangeVisible(), 1);

    manager->CancelAllCommands();
    EXPECT_EQ(view->IsPrintRangeVisible(), 0);
}

TEST_F(PrintRangeCommandTest, PartViewAtHalfScaleKeepsTheClickedBoxInTheDrawingsUnits)
{
    // At 1:2 a conversion would halve or double the numbers, for example to 50,40-150,100, so
    // getting the clicked numbers back rules it out.
    const DrawingFeatureBase* part = ShowHalfScalePart();
    const std::string paperBefore = Range(paper);
    Start();
    Click(100, 80);
    Click(300, 200);
    // Not scaled to the view's world: the frame and the plot read the range in these units.
    EXPECT_EQ(Range(part), "100,80-300,200");
    EXPECT_EQ(Range(paper), paperBefore);
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(PrintRangeCommandTest, PaperViewConvertsPointsOfAPlacedPartDrawingToThePaper)
{
    auto* placed = new commandtest::TestPart;
    placed->SetDrawingName("P");
    ASSERT_EQ(placed->SetScale(1, 2, 0, 1, 2), 1);
    ASSERT_EQ(placed->SetOrigin(gp_Pnt2d(10, 10)), 1);
    const DrawingFeatureBase* part = doc.GetDrawingFeatureByID(doc.AddDrawingFeature(placed));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(doc.ActivateDrawingFeature(part, 0), 1);
    // Only the active drawing changes, so points are read in the part's units while the range is
    // still set on the paper.
    view->SetActiveDrawingFeature(part);
    doc.ClearUndoRedoHistory();
    Start();
    const std::string partBefore = Range(part);
    // Part points (20, 20) and (100, 60) lie on the paper at (20, 20) and (60, 40).
    ASSERT_EQ(Point(0, 20, 20), 1);
    // With origin 10 and scale 1/2, x is 10 + 100 / 2 = 60 and y is 10 + 60 / 2 = 40. The first
    // point maps onto itself, so this one proves the conversion.
    ASSERT_EQ(Point(1, 100, 60), 1);
    EXPECT_EQ(Range(paper), "20,20-60,40");
    EXPECT_EQ(Range(part), partBefore);
}
