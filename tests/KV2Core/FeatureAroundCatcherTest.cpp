/*
 * Runs FeatureAroundCatcher with a four-cornered fence over lines and a polyline in a document and
 * checks what it reports. A test adds features, calls Catch, then reads two things from the shared
 * catcher: the ids of the deleted features and the list of lines that stand in for them. Result
 * turns that list into sorted text, in which the record id ties each line to its source.
 */
#include "FeatureAroundCatcher.h"
#include "Polyline2dFeature.h"
#include "RegionTestUtil.h"
#include "SelectionTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using selectiontest::Points;

class FeatureAroundCatcherTest : public selectiontest::SelectionFixture {
protected:
    // The square fence (x0, y0) to (x1, y1), given open.
    static TColgp_SequenceOfPnt2d Fence(double x0, double y0, double x1, double y1)
    {
        return Points({gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y0), gp_Pnt2d(x1, y1), gp_Pnt2d(x0, y1)});
    }
    // The result lines as "x1,y1-x2,y2@record", rounded to 1e-6.
    std::vector<std::string> Result() const
    {
        std::vector<std::string> out;
        const Feature2dList* list = catcher.GetAroundCatcherResultFeatureList();
        for (int i = 0; i < list->GetFeatureSize(); ++i) {
            const auto* line = dynamic_cast<const Line2dFeature*>(list->GetFeature(i));
            // EXPECT rather than ASSERT, since ASSERT can only leave a void function; the test
            // after it then skips the null line.
            EXPECT_NE(line, nullptr);
            if (line == nullptr)
                continue;
            out.push_back(Text(line->GetStartPoint()) + "-" + Text(line->GetEndPoint()) + "@" +
                std::to_string(line->GetRecordID()));
        }
        // Sorting takes the catcher's own order out of the comparison but keeps duplicates.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Text(const gp_Pnt2d& p)
    {
        char buffer[64];
        // Adding 0.0 turns a negative zero into a plain one; otherwise %g would print -0 and the
        // text would not match.
        std::snprintf(buffer, sizeof buffer, "%g,%g", std::round(p.X() * 1e6) / 1e6 + 0.0,
            std::round(p.Y() * 1e6) / 1e6 + 0.0);
        return buffer;
    }
    static std::string At(const std::string& line, int id) { return line + "@" + std::to_string(id); }
    int Catch(const TColgp_SequenceOfPnt2d& fence) { return catcher.AroundCatcherFeature(&doc, &view, fence); }

    FeatureAroundCatcher catcher;
};

using Lines = std::vector<std::string>;

} // namespace

// Catching nothing still returns 1; only the counts show it, and index 0 is then already out of
// range.
TEST_F(FeatureAroundCatcherTest, NothingCaught)
{
    AddLine(50, 50, 60, 50, layerA);
    EXPECT_EQ(Catch(Fence(0, 0, 10, 10)), 1);
    EXPECT_EQ(catcher.GetDeletedFeatureCount(), 0);
    EXPECT_EQ(catcher.GetAroundCatcherFeatureCount(), 0);
    EXPECT_MFC_THROW(catcher.GetDeletedFeature(0), CInvalidArgException);
}

TEST_F(FeatureAroundCatcherTest, PolylineCrossingTheFence)
{
    const Polyline2dFeature polyline = regiontest::Polyline({gp_Pnt2d(-10, 5), gp_Pnt2d(-5, 5), gp_Pnt2d(5, 5),
        gp_Pnt2d(5, 20)});
    Polyline2dFeature onLayer = polyline;
    onLayer.SetLayerID(static_cast<int>(layerA));
    const int id = doc.AddFeature(&onLayer, paper, 0);
    ASSERT_NE(id, -1);
    EXPECT_EQ(Catch(Fence(0, 0, 10, 10)), 1);
    // One feature is deleted although it yields three result lines, all with its record id.
    ASSERT_EQ(catcher.GetDeletedFeatureCount(), 1);
    EXPECT_EQ(catcher.GetDeletedFeature(0), id);
    // The segment apart from the fence and starting outside comes back as it was; the two that
    // meet at (5, 5) inside keep their parts from there, starting inside.
    EXPECT_EQ(Result(), (Lines{At("-10,5--5,5", id), At("5,5--5,5", id), At("5,5-5,20", id)}));
}

TEST_F(FeatureAroundCatcherTest, CollinearLinesAreJoined)
{
    // Overlapping, and with a gap between them.
    const int a = AddLine(1, 1, 5, 1, layerA);
    const int b = AddLine(3, 1, 8, 1, layerA);
    const int c = AddLine(1, 2, 4, 2, layerA);
    const int d = AddLine(6, 2, 9, 2, layerA);
    EXPECT_EQ(Catch(Fence(0, 0, 10, 10)), 1);
    EXPECT_EQ(catcher.GetDeletedFeatureCount(), 4);
    // Each pair comes back as one line spanning both, carrying the record of the later line,
    // which the pick meets first.
    EXPECT_EQ(Result(), (Lines{At("1,1-8,1", b), At("1,2-9,2", d)}));
    (void)a;
    (void)c;
}

TEST_F(FeatureAroundCatcherTest, OvershootingRectangleInAPartDrawingIsCutAtItsCorners)
{
    DrawingFeatureBase* part = AddPart("P");
    // At 1 to 50 the part's 500 is 10 in the fence's units, so the square with its overshoots, -2
    // to 12, fits inside the fence from -5 to 15. The results stay in part units.
    ASSERT_EQ(doc.SetPartDrawingScale(part->GetDrawingName(), 1, 50, 0, 1, 50, 0), 1);
    auto add = [&](double x1, double y1, double x2, double y2) {
        Line2dFeature line = docfeaturetest::MakeLine(x1, y1, x2, y2, static_cast<int>(layerA));
        line.SetColorNo(5);
        return doc.AddFeature(&line, part, 0);
    };
    // The four lines run round the square anticlockwise, and the results keep each line's
    // direction.
    const int bottom = add(-100, 0, 600, 0);
    const int right = add(500, -100, 500, 600);
    const int top = add(600, 500, -100, 500);
    const int left = add(0, 600, 0, -100);
    EXPECT_EQ(Catch(Fence(-5, -5, 15, 15)), 1);
    EXPECT_EQ(catcher.GetDeletedFeatureCount(), 4);
    EXPECT_EQ(Result(), (Lines{At("0,0-500,0", bottom), At("0,500-0,0", left), At("500,0-500,500", right), At("500,500-0,500", top)}));
    // It does not matter which of the four comes first: they share colour and layer, and the
    // feature number is looked up from the record id.
    const Feature2dBase* first = catcher.GetAroundCatcherResultFeatureList()->GetFeature(0);
    EXPECT_EQ(first->GetColorNo(), 5);
    EXPECT_EQ(first->GetLayerID(), layerA);
    EXPECT_EQ(first->GetFeatureNo(), doc.GetFeatureNo(first->GetRecordID()));
}
