// The walk of the plot: which features reach which drawing routine, placed how.

#include "BezierCurve2dFeature.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawingTestUtil.h"
#include "FeatureCreator.h"
#include "FixedTextMeasurer.h"
#include "GroupComponentTestUtil.h"
#include "Lead2dFeature.h"
#include "PlotSetting.h"
#include "PlotTestUtil.h"
#include "StraightDimensionTestUtil.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>

using docfeaturetest::MakeLine;
using plottest::CapsContext;
using plottest::Drawn;
using plottest::RecordingPlotManager;

namespace {

// The abstract curve type, which nothing else makes.
class SomeBezierCurve : public BezierCurve2dFeature {
public:
    Feature2dBase* CopyObject(WORD) const override { return new SomeBezierCurve; }
};

} // namespace

// The base fixture supplies doc, paper, layerA and layerB. A test adds features, calls Plot, and
// checks what the recording manager caught instead of any pixels.
class PlotWalkTest : public docfeaturetest::DocumentFeatureFixture {
protected:
    PlotWalkTest()
        : image(8, 8, QImage::Format_ARGB32_Premultiplied)
    {
        // Only scale mode, scale and range change; the rest of the document's setting is copied
        // and put back. At scale 1 over the paper range, the heights the tests give their lines
        // come back unchanged.
        PlotSetting setting(*doc.GetPlotSetting());
        setting.SetScaleMode(PlotScaleGiven);
        setting.SetScale(1.0);
        setting.SetRangeMode(PlotRangePaper);
        doc.SetPlotSetting(setting);
    }

    // Plots the drawing: what the routines received.
    std::vector<Drawn> Plot(const DrawingFeatureBase* drawing)
    {
        CapsContext dc(420, 297, 5, 5, 5, 5);
        // The graphics is there because PlotOut takes one. No test reads the image, so its 8 by 8
        // size has no bearing on the results.
        Gdiplus::Graphics graphics(&image);
        // Tests may plot twice, so the record is emptied first; otherwise the second result would
        // also hold the first one's entries.
        plotter.drawn.clear();
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(plotter.PlotOut(&doc, drawing, &graphics, &dc), 1);
        return plotter.drawn;
    }
    // The start heights of the lines handed over, in order.
    static std::vector<double> LineHeights(const std::vector<Drawn>& drawn)
    {
        // Other types are skipped. Tests give each line its own Y, so a height in the result tells
        // which line was plotted.
        std::vector<double> ys;
        for (const Drawn& d : drawn)
            if (d.type == FeatureTypeLine)
                ys.push_back(d.start.Y());
        return ys;
    }
    // A part drawing placed at scale 1/2, turned 90 degrees, at (100, 50).
    DrawingFeatureBase* AddPlacedPart(const char* name)
    {
        auto* part = new drawingtest::TestPart;
        part->SetDrawingName(CStringFromUtf8(name));
        part->SetScale(1, 2, 0, 1, 2);
        part->SetAngle(90);
        part->SetOrigin(gp_Pnt2d(100, 50));
        const int id = doc.AddDrawingFeature(part);
        EXPECT_NE(id, -1);
        // Callers get the drawing the document returns for the id, not the local pointer.
        return doc.GetDrawingFeature(id);
    }

    FixedTextMeasurer measurer;
    QImage image;
    RecordingPlotManager plotter;
};

TEST_F(PlotWalkTest, PartDrawingFeaturesArePlacedOnThePaper)
{
    DrawingFeatureBase* part = AddPlacedPart("部分図 1");
    AddLine(part, 0, layerA); // (0, 0) to (10, 0)
    const std::vector<Drawn> drawn = Plot(paper);
    ASSERT_EQ(drawn.size(), 1u);
    // Halved, turned a quarter to the left, then moved to the origin.
    EXPECT_NEAR(drawn[0].start.X(), 100, 1e-9);
    // The start (0, 0) is untouched by scaling and turning, so it lands on the part's origin.
    EXPECT_NEAR(drawn[0].start.Y(), 50, 1e-9);
    EXPECT_NEAR(drawn[0].end.X(), 100, 1e-9);
    // The end (10, 0) is halved to (5, 0), turned to (0, 5) and moved to (100, 55). Moving before
    // turning or scaling would give another point.
    EXPECT_NEAR(drawn[0].end.Y(), 55, 1e-9);
}

TEST_F(PlotWalkTest, UnprintablePartDrawingIsLeftOffThePaperButPlotsAlone)
{
    DrawingFeatureBase* part = AddPlacedPart("部分図 1");
    AddLine(part, 0, layerA);
    AddLine(paper, 7, layerA);
    // The flag is set by drawing name. It matters when the walk starts from the paper, where only
    // the paper's own line at 7 remains, and not when the part itself is plotted.
    ASSERT_EQ(doc.SetDrawingPrintable(part->GetDrawingName(), 0), 1);
    EXPECT_EQ(LineHeights(Plot(paper)), std::vector<double>{7});
    // Alone, in its own coordinates.
    const std::vector<Drawn> alone = Plot(part);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NEAR(alone[0].start.X(), 0, 1e-9);
    // With the placement applied this end would be (100, 55); it stays at (10, 0).
    EXPECT_NEAR(alone[0].end.X(), 10, 1e-9);
    EXPECT_NEAR(alone[0].end.Y(), 0, 1e-9);
}

TEST_F(PlotWalkTest, UnprintableLayerHidesItsFeaturesAndTheMembersOnIt)
{
    // Each line has its own height from 1 to 6: layer A carries 2, 3 and 5, layer B carries 1, 4
    // and 6. They cover loose lines, group members and component members in turn.
    AddLine(paper, 1, layerB);
    AddLine(paper, 2, layerA);
    const Line2dFeature onA = MakeLine(0, 3, 1, 3, layerA), onB = MakeLine(0, 4, 1, 4, layerB);
    const DrawGroup2dFeature group = grouptest::Group("g", {&onA, &onB}, 0);
    ASSERT_GT(doc.AddFeature(&group, paper, 0), 0);
    const Line2dFeature memberA = MakeLine(0, 5, 1, 5, layerA), memberB = MakeLine(0, 6, 1, 6, layerB);
    const DrawComponent2dFeatureDefine define = grouptest::Define("c", {&memberA, &memberB});
    // The definition goes in first because the component refers to it by the id returned here.
    const long defineID = doc.AddDrawComponentDefine(&define);
    ASSERT_NE(defineID, -1);
    const DrawComponent2dFeature component = grouptest::Component(defineID);
    ASSERT_GT(doc.AddFeature(&component, paper, 0), 0);

    ASSERT_EQ(doc.Layers().SetLayerPrintable(layerB, FALSE), 1);
    std::vector<double> ys = LineHeights(Plot(paper));
    // Sorted, so the test depends on which lines arrive and not on the order in which the walk
    // takes loose lines, groups and components.
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{2, 3, 5}));

    // The same holds for a part drawing plotted alone.
    DrawingFeatureBase* part = AddPart("部分図 1");
    // Layer B is still unprintable from above, so the group's line at 4 and the loose line at 1
    // drop out, leaving 3.
    ASSERT_GT(doc.AddFeature(&group, part, 0), 0);
    AddLine(part, 1, layerB);
    EXPECT_EQ(LineHeights(Plot(part)), std::vector<double>{3});
}

TEST_F(PlotWalkTest, GroupOnTwoPrintableLayersIsHandedOverOncePerLayer)
{
    const Line2dFeature onA = MakeLine(0, 3, 1, 3, layerA), onB = MakeLine(0, 4, 1, 4, layerB);
    const DrawGroup2dFeature group = grouptest::Group("g", {&onA, &onB}, 0);
    ASSERT_GT(doc.AddFeature(&group, paper, 0), 0);
    // Each of the two layers hands over the whole group, not just the members on that layer: two
    // passes of two lines give four entries.
    EXPECT_EQ(LineHeights(Plot(paper)), (std::vector<double>{3, 4, 3, 4}));
}

TEST_F(PlotWalkTest, LeadersAndDimensionsArriveAsTheirPrimitives)
{
    Lead2dFeature lead;
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 0));
    points.Append(gp_Pnt2d(100, 0));
    lead.SetPointArray(points);
    lead.SetText(CString("ABCDEFGHIJKL"));
    lead.SetLayerID(layerA);
    LinearDimension2dFeature dimension = straightdimtest::Linear();
    dimension.SetLayerID(layerA);
    // Updated before it is added, so both drawings below receive the same finished dimension.
    ASSERT_EQ(FeatureCreator::UpdateLinearDimensionFeature(&dimension, 1, nullptr, 0), 1);

    // The leader is added before the dimension, and the comparison is by position, so a change in
    // the order of the pieces fails as surely as a missing one. Neither the leader nor the
    // dimension appears under its own type.
    const std::vector<FeatureType> pieces = {FeatureTypeText, FeatureTypeArrow, FeatureTypePolyline,
        FeatureTypeLine, FeatureTypeText, FeatureTypeLine, FeatureTypeLine, FeatureTypeArrow, FeatureTypeArrow,
        FeatureTypeLine};
    // On the paper (through the placement) and in a part drawing plotted alone.
    DrawingFeatureBase* part = AddPart("部分図 1");
    // The cast gives both list entries one type, which the loop's braced list needs. The paper
    // goes first while the part is still empty; in the other order the part's pieces could also
    // turn up in the paper's plot.
    for (const DrawingFeatureBase* drawing : {paper, static_cast<const DrawingFeatureBase*>(part)}) {
        ASSERT_GT(doc.AddFeature(&lead, drawing, 0), 0);
        ASSERT_GT(doc.AddFeature(&dimension, drawing, 0), 0);
        plotter.drawn.clear();
        // The returned copy is not needed, since Types reads the same record from the plotter.
        Plot(drawing);
        EXPECT_EQ(plotter.Types(), pieces) << drawing->GetDrawingType();
    }
}

TEST_F(PlotWalkTest, EachPrimitiveReachesItsOwnRoutine)
{
    const FeatureType routed[] = {FeatureTypePointMarker, FeatureTypeLine, FeatureTypePolyline, FeatureTypeCircle,
        FeatureTypeArc, FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeBSplineCurve, FeatureTypeText,
        FeatureTypeInfiniteLine, FeatureTypeSemiInfiniteLine, FeatureTypeArrow, FeatureTypeHatch, FeatureTypeImage,
        FeatureTypeOleObject};
    for (FeatureType type : routed) {
        // Features are used just as created, with no geometry set, because only the routing by
        // type is checked. The unique_ptr frees each one at the end of its round.
        const std::unique_ptr<Feature2dBase> feature(Feature2dBase::CreateObject(type));
        ASSERT_NE(feature, nullptr) << type;
        plotter.drawn.clear();
        // Called directly, without PlotOut, so no document, layer or placement plays a part.
        // Exactly one entry of the same type must result.
        plotter.PlotOutFeature(paper, feature.get());
        EXPECT_EQ(plotter.Types(), std::vector<FeatureType>{type}) << type;
    }
    // The region and the abstract curve have no routine.
    const std::unique_ptr<Feature2dBase> region(Feature2dBase::CreateObject(FeatureTypeRegion));
    const SomeBezierCurve curve;
    for (const Feature2dBase* feature : {static_cast<const Feature2dBase*>(region.get()),
             static_cast<const Feature2dBase*>(&curve)}) {
        ASSERT_NE(feature, nullptr);
        plotter.drawn.clear();
        // A type without a routine is reported by the return value 0 and leaves the record empty.
        EXPECT_EQ(plotter.PlotOutFeature(paper, feature), 0) << feature->GetFeatureType();
        EXPECT_TRUE(plotter.drawn.empty()) << feature->GetFeatureType();
    }
    // A null feature is refused with the same 0.
    EXPECT_EQ(plotter.PlotOutFeature(paper, nullptr), 0);
}
