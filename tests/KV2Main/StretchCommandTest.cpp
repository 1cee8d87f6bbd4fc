// The stretch command replayed through the command manager over a real document and view:
// range picks, a base point and a placement point, then the drawing, the undo history and the
// preview.
#include "DrawCommandTestUtil.h"

#include "FeatureCreator.h"
#include "FeatureGroupParameterItem.h"
#include "LinearDimension2dFeature.h"
#include "SelectionManager.h"
#include "Stretch2dCommand.h"

#include <set>

using namespace drawcommandtest;

namespace {

constexpr UINT kStretchId = 33773;
constexpr UINT kShiftKey = 0x4;

// The view whose input monitor notes input from a given question on.
class ScriptedViewSite : public PointerViewSite {
public:
    int IsInputNoted() const override { return ++asked >= noteFrom ? 1 : 0; }
    mutable int asked = 0;
    int noteFrom = 1 << 30;
};

class StretchCommandTest : public PointerReplayTest {
protected:
    StretchCommandTest()
    {
        scripted.view = view.get();
        tab.drawView = &scripted;
    }
    ~StretchCommandTest() override { manager->CancelAllCommands(); }

    void Start() { ASSERT_EQ(manager->ExecuteCommand(kStretchId), 1); }
    // A rectangle range by two clicks; with shift it adds to the ranges so far.
    void Rectangle(const gp_Pnt2d& a, const gp_Pnt2d& b, bool add = false)
    {
        const UINT flags = add ? kShiftKey : 0;
        for (const gp_Pnt2d& corner : {a, b}) {
            manager->OnLButtonDown(kLeftButton | flags, At(corner.X(), corner.Y()));
            manager->OnLButtonUp(flags, At(corner.X(), corner.Y()));
        }
    }
    void Polygon(std::initializer_list<gp_Pnt2d> points)
    {
        options.values["SelectionShapeMode"] = 2;
        for (const gp_Pnt2d& point : points)
            Click(point);
        PressEnter();
        options.values.erase("SelectionShapeMode");
    }
    std::set<int> Caught() const
    {
        std::set<int> ids;
        CDWordArray list;
        if (const auto* group = dynamic_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0));
            group && group->GetFeatureIds(list))
            for (INT_PTR i = 0; i < list.GetSize(); ++i)
                ids.insert(static_cast<int>(list[i]));
        return ids;
    }
    // The cells of the 20-unit grid below y = 240 holding drawn pixels.
    std::set<std::pair<int, int>> InkedCells(const std::vector<QPoint>& drawn) const
    {
        std::set<std::pair<int, int>> cells;
        const QPoint top = Client(gp_Pnt2d(0, 240));
        for (const QPoint& pixel : drawn) {
            if (pixel.y() <= top.y())
                continue;
            const QPoint origin = Client(gp_Pnt2d(0, 0));
            cells.insert({(pixel.x() - origin.x()) / 20, (origin.y() - pixel.y()) / 20});
        }
        return cells;
    }
    // One short line in each cell of the 20 by 12 grid, row by row.
    std::vector<int> FillGrid()
    {
        std::vector<int> ids;
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 20; ++column)
                ids.push_back(AddLine(gp_Pnt2d(20 * column + 2, 20 * row + 10), gp_Pnt2d(20 * column + 8, 20 * row + 10)));
        return ids;
    }

    ScriptedViewSite scripted;
};

const gp_Pnt2d kLow(50, 50), kHigh(150, 150);
const gp_Pnt2d kBase(200, 200), kPlace(230, 210);
const gp_Vec2d kShift(30, 10);

gp_Pnt2d Moved(const gp_Pnt2d& point)
{
    return point.Translated(kShift);
}

} // namespace

TEST_F(StretchCommandTest, CaughtFeaturesStretchMoveWholeOrStay)
{
    const struct {
        const char* name;
        bool circle;
        gp_Pnt2d a, b; // a line's ends, or a circle's centre and (b.X()) radius
        bool polygon;  // the triangle (50, 50), (150, 50), (50, 150) instead of the rectangle
        gp_Pnt2d movedA, movedB;
    } cases[] = {
        {"a line with one end inside", false, {20, 100}, {100, 100}, false, {20, 100}, Moved({100, 100})},
        {"a line wholly inside", false, {60, 60}, {90, 120}, false, Moved({60, 60}), Moved({90, 120})},
        {"a line the polygon covers in part", false, {60, 60}, {140, 140}, true, Moved({60, 60}), Moved({140, 140})},
        {"a circle crossing the range", true, {150, 100}, {20, 0}, false, {150, 100}, {}},
        {"a circle inside the range", true, {100, 100}, {20, 0}, false, Moved({100, 100}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = c.circle ? AddCircle(c.a, c.b.X()) : AddLine(c.a, c.b);
        const int steps = UndoSteps();
        Start();
        if (c.polygon)
            Polygon({kLow, gp_Pnt2d(kHigh.X(), kLow.Y()), gp_Pnt2d(kLow.X(), kHigh.Y())});
        else
            Rectangle(kLow, kHigh);
        ASSERT_EQ(Caught(), std::set<int>{id});
        Click(kBase);
        Click(kPlace);

        if (c.circle) {
            const auto* circle = static_cast<const Circle2dFeature*>(doc.GetFeature(id));
            EXPECT_TRUE(circle->GetCenterPoint().IsEqual(c.movedA, 1e-9));
            EXPECT_NEAR(circle->GetRadius(), c.b.X(), 1e-9);
        } else {
            ExpectLine(doc.GetFeature(id), c.movedA, c.movedB);
        }
        ASSERT_NE(Top(), nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(IsParameterEmpty(i), 1) << i;
        const bool stays = c.circle && c.movedA.IsEqual(c.a, 0.0);
        EXPECT_EQ(UndoSteps(), stays ? steps : steps + 1);
        manager->CancelAllCommands();
        doc.DeleteFeature(id, 0);
    }
}

TEST_F(StretchCommandTest, ADimensionWithOneMeasuredPointInsideFollowsWithItsValue)
{
    // The dimension line runs at y = 120, outside the range.
    std::unique_ptr<LinearDimension2dFeature> dimension(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(60, 100),
        gp_Pnt2d(200, 100), 20, 90, 0, 0, "", 0, gp_Pnt2d(130, 125), 0, nullptr, 0));
    ASSERT_NE(dimension, nullptr);
    dimension->SetLayerID(layer);
    const int id = doc.AddFeature(dimension.get(), paper, 0);
    ASSERT_EQ(static_cast<const Dimension2dFeatureBase*>(doc.GetFeature(id))->GetValueText(), CString("140.00"));
    Start();
    Rectangle(gp_Pnt2d(50, 90), gp_Pnt2d(150, 110));
    ASSERT_EQ(Caught(), std::set<int>{id});
    Click(kBase);
    Click(kPlace);

    const auto* stretched = dynamic_cast<const LinearDimension2dFeature*>(doc.GetFeature(id));
    ASSERT_NE(stretched, nullptr);
    EXPECT_TRUE(stretched->GetStartPoint().IsEqual(Moved({60, 100}), 1e-9));
    EXPECT_TRUE(stretched->GetEndPoint().IsEqual(gp_Pnt2d(200, 100), 1e-9));
    EXPECT_EQ(stretched->GetValueText(), CString("110.00"));
}

TEST_F(StretchCommandTest, TwoRangesAreOneUndoStep)
{
    const int first = AddLine(gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    const int second = AddLine(gp_Pnt2d(300, 20), gp_Pnt2d(380, 20));
    Start();
    // With shift held each range adds to the item without a step; Enter ends the picking.
    Rectangle(kLow, kHigh, true);
    Rectangle(gp_Pnt2d(250, 0), gp_Pnt2d(320, 50), true);
    ASSERT_EQ(Caught(), (std::set<int>{first, second}));
    PressEnter();
    EXPECT_EQ(static_cast<const FeatureGroupParameterItem*>(Top()->GetParameterItem(0))->GetRangeCount(), 2);
    Click(kBase);
    Click(kPlace);

    ExpectLine(doc.GetFeature(first), gp_Pnt2d(20, 100), Moved({100, 100}));
    ExpectLine(doc.GetFeature(second), Moved({300, 20}), gp_Pnt2d(380, 20));
    EXPECT_EQ(UndoSteps(), 1);
    ASSERT_EQ(doc.Undo(1), 1);
    ExpectLine(doc.GetFeature(first), gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    ExpectLine(doc.GetFeature(second), gp_Pnt2d(300, 20), gp_Pnt2d(380, 20));
}

// Ranges come from the command's own picks: a selection made before is left alone.
TEST_F(StretchCommandTest, TheSelectionIsNotTaken)
{
    const int line = AddLine(gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    CDWordArray ids;
    ids.Add(static_cast<DWORD>(line));
    ASSERT_EQ(doc.GetSelectionManager()->SelectFeatures(ids, 0, 0), 1);
    Start();
    EXPECT_EQ(IsParameterEmpty(0), 1);
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);
}

TEST_F(StretchCommandTest, ARefusedReplacementEndsTheCommandAndTheOthersStay)
{
    const long locked = doc.AddLayer(-1, "Locked", LayerFeatureStateEditable);
    const int kept = AddLine(gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    Line2dFeature other;
    other.SetPoint(gp_Pnt2d(20, 120), gp_Pnt2d(100, 120));
    other.SetLayerID(locked);
    const int refused = doc.AddFeature(&other, paper, 0);
    Start();
    Rectangle(kLow, kHigh);
    ASSERT_EQ(Caught(), (std::set<int>{kept, refused}));
    Click(kBase);
    // Locked while the command waits: the document refuses its replacement.
    ASSERT_EQ(doc.SetLayerState(locked, LayerFeatureStateDisplayOnly, 0), 1);
    Click(kPlace);

    EXPECT_EQ(Top(), nullptr);
    ExpectLine(doc.GetFeature(kept), gp_Pnt2d(20, 100), Moved({100, 100}));
    ExpectLine(doc.GetFeature(refused), gp_Pnt2d(20, 120), gp_Pnt2d(100, 120));
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(StretchCommandTest, ThePreviewFollowsTheCursorFromTheBasePoint)
{
    const int line = AddLine(gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    Start();
    Rectangle(kLow, kHigh);
    // Base and placement both at the cursor.
    EXPECT_TRUE(Preview(kBase).empty());
    Click(kBase);
    EXPECT_TRUE(Preview(gp_Pnt2d(kBase.X() + 5e-8, kBase.Y())).empty());

    const std::vector<QPoint> drawn = Preview(kPlace);
    std::vector<QPoint> band, stretched;
    for (const QPoint& pixel : drawn)
        (pixel.y() < Client(gp_Pnt2d(0, 180)).y() ? band : stretched).push_back(pixel);
    ExpectSegment(band, kBase, kPlace);
    ExpectSegment(stretched, gp_Pnt2d(20, 100), Moved({100, 100}));
    // Only a preview: the line stays.
    ExpectLine(doc.GetFeature(line), gp_Pnt2d(20, 100), gp_Pnt2d(100, 100));
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(StretchCommandTest, ThePreviewDrawsAtMost201Features)
{
    const std::vector<int> ids = FillGrid();
    Start();
    Rectangle(gp_Pnt2d(1, 1), gp_Pnt2d(399, 245));
    ASSERT_EQ(Caught().size(), ids.size());
    Click(5, 285);
    // Each line moves within its cell.
    const auto cells = InkedCells(Preview(gp_Pnt2d(15, 285)));
    EXPECT_EQ(cells.size(), static_cast<size_t>(Stretch2dCommand::kPreviewLimit));
    // The first ones, in record order: the first ten rows and one more.
    EXPECT_TRUE(cells.count({0, 0}));
    EXPECT_TRUE(cells.count({0, 10}));
    EXPECT_FALSE(cells.count({1, 10}));
}

TEST_F(StretchCommandTest, ThePreviewAsksForInputEveryTenFeaturesAndStopsAtOnce)
{
    FillGrid();
    Start();
    Rectangle(gp_Pnt2d(1, 1), gp_Pnt2d(399, 245));
    Click(5, 285);

    // Never interrupted: asked before features 1, 11, ..., 201.
    scripted.asked = 0;
    EXPECT_EQ(InkedCells(Move(15, 285)).size(), static_cast<size_t>(Stretch2dCommand::kPreviewLimit));
    EXPECT_EQ(scripted.asked, 21);

    // Input noted at the third question: the twenty features before it are all it drew.
    scripted.asked = 0;
    scripted.noteFrom = 3;
    const auto cells = InkedCells(Move(16, 285));
    EXPECT_EQ(scripted.asked, 3);
    EXPECT_EQ(cells.size(), 20u);
    // The first row.
    EXPECT_TRUE(cells.count({19, 0}));
    EXPECT_FALSE(cells.count({0, 1}));
}
