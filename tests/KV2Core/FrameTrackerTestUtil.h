// The fixture of the frame tracker tests: a paper view of one pixel per millimetre, client
// (x, y) at world (x, 300 - y), a layer, and helpers that add features and part drawings.
#pragma once

#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureTrackerBase.h"
#include "FeatureTrackerFactory.h"
#include "FeatureTrackerTestUtil.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "MfcTestUtil.h"
#include "OperationHistoryManager.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <memory>

namespace frametest {

class FrameTrackerTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layer = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        view = MakeView(window, paper);
        FeatureTrackerBase::SetTrackerFactory(&CreateFeatureTracker);
    }
    void TearDown() override { FeatureTrackerBase::SetTrackerFactory(nullptr); }

    std::unique_ptr<Draw2dView> MakeView(trackertest::TrackWindow& w, const DrawingFeatureBase* shown)
    {
        auto v = std::make_unique<Draw2dView>(&w);
        v->SetDrawDocument(&doc);
        v->SetDrawingFeature(shown);
        v->SetActiveDrawingFeature(shown);
        v->SetLineSmoothMode(LineSmoothingNone);
        v->ResizeView();
        v->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
        return v;
    }
    // A part drawing turned by the angle, at the origin, with scales x and y.
    const DrawingFeatureBase* AddPart(const char* name, double angle, const gp_Pnt2d& origin, double sx = 1,
        double sy = 1)
    {
        const int id = doc.AddPart(name);
        const CString n = CStringFromUtf8(name);
        EXPECT_EQ(doc.SetPartDrawingScale(n, sx, 1, sx != sy ? 1 : 0, sy, 1, 0), 1);
        EXPECT_EQ(doc.SetPartDrawingOrigin(n, origin, 0), 1);
        EXPECT_EQ(doc.SetPartDrawingAngle(n, angle, 0), 1);
        return doc.GetDrawingFeatureByID(id);
    }
    int Add(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        feature.SetLayerID(layer);
        feature.SetColorNo(-1);
        feature.SetColor(0);
        return doc.AddFeature(&feature, drawing ? drawing : paper, 0);
    }
    int AddLine(double x1, double y1, double x2, double y2, const DrawingFeatureBase* drawing = nullptr)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
        return Add(line, drawing);
    }
    const Line2dFeature* Line(int id) const { return dynamic_cast<const Line2dFeature*>(doc.GetFeature(id)); }
    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }
    // The client point of a world point.
    static Gdiplus::PointF Client(const gp_Pnt2d& world)
    {
        return Gdiplus::PointF(static_cast<float>(world.X()), static_cast<float>(300 - world.Y()));
    }
    gp_Pnt2d HandlePoint(const FeatureTrackerBase& tracker, int handle) const
    {
        gp_Pnt2d p;
        EXPECT_EQ(tracker.GetHandlePoint(view.get(), handle, p), 1) << "handle " << handle;
        return p;
    }
    // Drags a handle of the tracker to a world point as the command framework does: a press
    // on the handle, a pointer move, a press that ends the track; the end's answer.
    // With shift, Shift is held from the first pointer move on (a Shift press selects handles).
    int DragHandle(FeatureTrackerBase& tracker, int handle, const gp_Pnt2d& to, bool shift = false)
    {
        trackertest::Driver driver(*view, tracker);
        const Gdiplus::PointF from = Client(HandlePoint(tracker, handle));
        EXPECT_EQ(driver.Press(from.X, from.Y), 1);
        trackertest::Keys::shift = shift;
        EXPECT_EQ(tracker.GetDragHandle(), handle);
        const Gdiplus::PointF p = Client(to);
        driver.MoveTo(p.X, p.Y);
        return tracker.EndTrack(view.get(), to);
    }

    doctest::DocumentProbe doc;
    trackertest::TrackWindow window{400, 300};
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    long layer = -1;
};

inline void ExpectNear(const gp_Pnt2d& actual, const gp_Pnt2d& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.X(), expected.X(), tolerance);
    EXPECT_NEAR(actual.Y(), expected.Y(), tolerance);
}

} // namespace frametest
