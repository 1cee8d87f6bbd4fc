// The fixture of the dimension tracker tests: a paper at one pixel per millimetre with an
// editable layer, dimensions computed with the fixed measurer, and drags fed as the command
// framework feeds them.
#pragma once

#include "DimensionTestUtil.h"
#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "FeatureCreator.h"
#include "FeatureTrackerBase.h"
#include "FeatureTrackerTestUtil.h"
#include "FixedTextMeasurer.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "OperationHistoryManager.h"
#include "Paper2dFeature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class DimensionTrackerTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        layer = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->SetLineSmoothMode(LineSmoothingNone);
        view->ResizeView();
        // One pixel per millimetre: client (x, y) is world (x, 300 - y).
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
    }

    // The dimension computed from its measurement and added to the paper: its record.
    int Add(Dimension2dFeatureBase& d)
    {
        d.SetLayerID(layer);
        d.SetColorNo(-1);
        d.SetColor(0);
        EXPECT_EQ(FeatureCreator::UpdateDimensionFeature(&d, nullptr, 0, 1.0, 1.0), 1);
        return doc.AddFeature(&d, paper, 0);
    }

    static Gdiplus::PointF Client(const gp_Pnt2d& world)
    {
        return Gdiplus::PointF(static_cast<float>(world.X()), static_cast<float>(300.0 - world.Y()));
    }

    gp_Pnt2d HandleAt(const FeatureTrackerBase& tracker, int handle) const
    {
        gp_Pnt2d p;
        EXPECT_EQ(tracker.GetHandlePoint(view.get(), handle, p), 1) << "handle " << handle;
        return p;
    }

    // Selects the handles, presses on the handle, moves to the point (Shift held from there
    // on when asked) and presses again: the end's answer.
    int DragHandle(FeatureTrackerBase& tracker, int handle, const std::vector<int>& selected, const gp_Pnt2d& to,
        bool shift = false)
    {
        for (int h : selected) {
            if (tracker.GetSelectedHandles().count(h) == 0)
                tracker.SelectHandle(view.get(), h);
        }
        trackertest::Driver driver(*view, tracker);
        // Handles a few pixels apart are told apart.
        driver.tolerance = 0.5f;
        const Gdiplus::PointF from = Client(HandleAt(tracker, handle));
        if (driver.Press(from.X, from.Y) != 1 || tracker.GetDragHandle() != handle) {
            ADD_FAILURE() << "no track on handle " << handle;
            tracker.CancelTrack(view.get());
            return -1;
        }
        trackertest::Keys::shift = shift;
        const Gdiplus::PointF p = Client(to);
        driver.MoveTo(p.X, p.Y);
        const int result = driver.Press(p.X, p.Y);
        trackertest::Keys::shift = false;
        return result;
    }

    // A copy of the record's feature with the change applied by hand.
    template <class D>
    std::unique_ptr<D> ByHand(int id, const std::function<int(D*)>& apply) const
    {
        std::unique_ptr<D> copy(dynamic_cast<D*>(doc.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts)));
        EXPECT_NE(copy, nullptr);
        if (copy) {
            EXPECT_EQ(apply(copy.get()), 1);
        }
        return copy;
    }

    // The record's feature is the expected one, field for field.
    void ExpectRecord(int id, const Feature2dBase& expected) const
    {
        const Feature2dBase* f = doc.GetFeature(id);
        ASSERT_NE(f, nullptr);
        const auto* a = dynamic_cast<const Dimension2dFeatureBase*>(f);
        const auto* b = dynamic_cast<const Dimension2dFeatureBase*>(&expected);
        EXPECT_EQ(dimensiontest::Record(*f), dimensiontest::Record(expected))
            << "text " << a->GetValueTextPoint().X() << ", " << a->GetValueTextPoint().Y() << " against "
            << b->GetValueTextPoint().X() << ", " << b->GetValueTextPoint().Y() << "; position " << a->GetHorizonPos()
            << " against " << b->GetHorizonPos();
    }

    template <class D>
    const D* Get(int id) const
    {
        return dynamic_cast<const D*>(doc.GetFeature(id));
    }

    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }

    FixedTextMeasurer measurer;
    trackertest::Keys keys;
    doctest::DocumentProbe doc;
    trackertest::TrackWindow window{400, 300};
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    long layer = -1;
};

inline void ExpectPoint(const gp_Pnt2d& p, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(p.X(), x, tolerance);
    EXPECT_NEAR(p.Y(), y, tolerance);
}
