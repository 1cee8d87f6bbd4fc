// The line command driven as a user drives it: clicks and moves through the pointer input, and
// values typed into the command bar.
#include "DrawCommandTestUtil.h"
#include "CommandBarTestUtil.h"

#include "Snap.h"

using namespace drawcommandtest;

namespace {

constexpr UINT kLineId = 33412;

class LineCommandReplayTest : public PointerReplayTest { };

TEST_F(LineCommandReplayTest, TwoClicksAddOneLineInOneUndoStep)
{
    ASSERT_EQ(doc.SetCurrentColorNo(5), 1);
    ASSERT_EQ(doc.SetCurrentLineTypeNo(2), 1);
    ASSERT_EQ(doc.SetCurrentLineWidthNo(3), 1);
    doc.ClearUndoRedoHistory();
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);

    Click(0, 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(IsParameterEmpty(0), 0);
    Click(10, 0);

    const std::vector<int> ids = FeatureIds();
    ASSERT_EQ(ids.size(), 1u);
    const Feature2dBase* line = doc.GetFeature(ids[0]);
    ExpectLine(line, gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
    EXPECT_EQ(line->GetColorNo(), 5);
    EXPECT_EQ(line->GetLineTypeNo(), 2);
    EXPECT_EQ(line->GetLineWidthNo(), 3);
    EXPECT_EQ(line->GetLayerID(), layer);
    EXPECT_EQ(doc.IsSelectedFeature(ids[0]), 0);
    EXPECT_EQ(UndoSteps(), 1);

    ASSERT_EQ(manager->GetRunningCommandKind(), 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(IsParameterEmpty(i), 1) << i;
    EXPECT_EQ(Top()->GetCurrentParameter(), 0);

    EXPECT_EQ(doc.Undo(1), 1);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(doc.Redo(1), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));

    Click(20, 20);
    Click(30, 25);
    ASSERT_EQ(FeatureIds().size(), 2u);
    ExpectLine(doc.GetFeature(FeatureIds()[1]), gp_Pnt2d(20, 20), gp_Pnt2d(30, 25));
    EXPECT_EQ(UndoSteps(), 2);
    EXPECT_EQ(doc.Undo(1), 1);
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
}

TEST_F(LineCommandReplayTest, BandRunsFromTheStartToTheSnappedCursor)
{
    ASSERT_GT(AddLine(gp_Pnt2d(150, 80), gp_Pnt2d(250, 80)), 0);
    options.values["SnapEnabled"] = 1;
    options.values["SnapType"] = SnapPointTypeEnd;
    options.values["SnapBoxSize"] = 7;
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);

    // Before the start is given only the pointer's own marks are drawn.
    EXPECT_FALSE(Move(120, 200).empty());
    EXPECT_TRUE(WithoutCursorMarks(Move(120, 200), 120, 200).empty());

    Click(20, 20);
    // Near the line's end: the band ends on the end. The snap marks and their label lie to the
    // right of x = 125, so the band is checked up to there.
    std::vector<QPoint> drawn = Move(153, 76);
    const int cut = Client(gp_Pnt2d(125, 0)).x();
    std::erase_if(drawn, [cut](const QPoint& p) { return p.x() > cut; });
    ExpectSegment(drawn, gp_Pnt2d(20, 20), gp_Pnt2d(125, 20 + 60.0 * 105.0 / 130.0));
    EXPECT_EQ(FeatureIds().size(), 1u);
}

class LineCommandBarTest : public LineCommandReplayTest {
protected:
    static void ProcessEvents() { CommandBarDriver::ProcessEvents(); }
    CPropertyListWnd& List() const { return bar.List(); }
    void TypeInto(int row, const char* text) { bar.TypeInto(row, text); }

    CommandBarDriver bar {manager.get()};
};

TEST_F(LineCommandBarTest, StartAndRelativeEndTyped)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ProcessEvents();
    TypeInto(0, "0, 0");
    EXPECT_EQ(IsParameterEmpty(0), 0);
    EXPECT_EQ(Top()->GetCurrentParameter(), 1);
    TypeInto(1, "@100, 50");
    ExpectLine(OnlyFeature(), gp_Pnt2d(0, 0), gp_Pnt2d(100, 50));
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(LineCommandBarTest, LengthTypedBeforeTheEndThenAClick)
{
    ASSERT_EQ(manager->ExecuteCommand(kLineId), 1);
    ProcessEvents();
    TypeInto(0, "100, 100");
    TypeInto(2, "5");
    EXPECT_EQ(IsParameterEmpty(2), 0);
    EXPECT_TRUE(FeatureIds().empty());
    EXPECT_EQ(Top()->GetCurrentParameter(), 3);
    EXPECT_EQ(List().GetSelectedIndex(), 3);

    // The band keeps the length and turns with the cursor.
    ExpectSegment(WithoutCursorMarks(Move(100, 200), 100, 200), gp_Pnt2d(100, 100), gp_Pnt2d(100, 105));
    ExpectSegment(WithoutCursorMarks(Move(300, 100), 300, 100), gp_Pnt2d(100, 100), gp_Pnt2d(105, 100));

    Click(100, 40);
    ExpectLine(OnlyFeature(), gp_Pnt2d(100, 100), gp_Pnt2d(100, 95));
}

} // namespace
