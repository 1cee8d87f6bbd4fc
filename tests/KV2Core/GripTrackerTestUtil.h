// Helpers of the per-type tracker tests: a paper view of one pixel per millimetre with a part
// drawing turned by 30° and scaled 1:2 across and 1:1 up, features added to either, and drags
// replayed through the framework's driver at world or local points.
#pragma once

#include "DocumentTestUtil.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingTestUtil.h"
#include "FeatureArchiveTestUtil.h"
#include "FeatureTrackerBase.h"
#include "FeatureTrackerFactory.h"
#include "FeatureTrackerTestUtil.h"
#include "GuiTestUtil.h"
#include "LayerFeatureTable.h"
#include "OperationHistoryManager.h"
#include "Paper2dFeature.h"
#include "SelectionManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace griptest {

using trackertest::Driver;
using trackertest::Keys;
using trackertest::TrackWindow;

inline void ExpectNear(const gp_Pnt2d& actual, const gp_Pnt2d& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.X(), expected.X(), tolerance);
    EXPECT_NEAR(actual.Y(), expected.Y(), tolerance);
}

class GripTrackerTest : public GuiApplicationTest {
protected:
    void SetUp() override
    {
        previousFactory = FeatureTrackerBase::GetTrackerFactory();
        FeatureTrackerBase::SetTrackerFactory(&CreateFeatureTracker);
        layer = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        doc.SetCurrentLayer(layer);
        paper = doc.GetPaperFeature();
        auto* drawing = new drawingtest::TestPart;
        drawing->SetDrawingName("部分図 1");
        drawing->SetScale(1, 2, 1, 1, 1);
        drawing->SetAngle(30);
        drawing->SetOrigin(gp_Pnt2d(200, 150));
        ASSERT_NE(doc.AddDrawingFeature(drawing), -1);
        part = drawing;
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&doc);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->ResizeView();
        // One pixel per millimetre: client (x, y) is world (x, 300 - y).
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(400, 300));
    }
    void TearDown() override
    {
        doc.GetSelectionManager()->ResetSelection();
        FeatureTrackerBase::SetTrackerFactory(previousFactory);
    }

    /// Adds a copy of the feature on the layer to the drawing (the paper by default).
    int Add(Feature2dBase& feature, const DrawingFeatureBase* drawing = nullptr)
    {
        feature.SetLayerID(layer);
        return doc.AddFeature(&feature, drawing ? drawing : paper, 0);
    }
    /// The tracker that the selection manager makes for the record alone.
    template <class T>
    T* Select(int id)
    {
        SelectionManager& selection = *doc.GetSelectionManager();
        selection.ResetSelection();
        CDWordArray ids;
        ids.Add(static_cast<DWORD>(id));
        selection.SelectFeatures(ids, 0, 1);
        return dynamic_cast<T*>(selection.GetFeatureTracker());
    }
    template <class T>
    const T* Get(int id) const
    {
        return dynamic_cast<const T*>(doc.GetFeature(id));
    }

    Gdiplus::PointF Client(const gp_Pnt2d& world) const
    {
        Gdiplus::PointF p;
        view->ConvertPointWorldToClient(world, p);
        return p;
    }
    gp_Pnt2d World(const gp_Pnt2d& local, const DrawingFeatureBase* drawing) const
    {
        gp_Pnt2d w;
        view->ConvertPointLocalToWorld(drawing, local, w);
        return w;
    }
    gp_Pnt2d Local(const gp_Pnt2d& world, const DrawingFeatureBase* drawing) const
    {
        gp_Pnt2d l;
        view->ConvertPointWorldToLocal(drawing, world, l);
        return l;
    }
    gp_Pnt2d HandleAt(const FeatureTrackerBase& tracker, int handle) const
    {
        gp_Pnt2d p;
        EXPECT_EQ(tracker.GetHandlePoint(view.get(), handle, p), 1) << "handle " << handle;
        return p;
    }
    /// The pixel-rounded world point nearest to the world point, as the driver reads it.
    gp_Pnt2d Snapped(const gp_Pnt2d& world) const
    {
        gp_Pnt2d w;
        view->ConvertPointClientToWorld(Client(world), w, 1);
        return w;
    }

    /// Presses on the handle, moves to the world point and presses there: the end's result.
    /// `feedback` tells whether the last move drew a rubber band or a drag.
    int Drag(FeatureTrackerBase& tracker, int handle, const gp_Pnt2d& to, bool* feedback = nullptr)
    {
        Driver driver(*view, tracker);
        const Gdiplus::PointF from = Client(HandleAt(tracker, handle));
        if (!driver.Press(from.X, from.Y) || tracker.GetDragHandle() != handle)
            return -1;
        const Gdiplus::PointF target = Client(to);
        Paint();
        const QImage before = window.front;
        driver.MoveTo(target.X, target.Y);
        if (feedback)
            *feedback = !(window.front == before);
        return driver.Press(target.X, target.Y);
    }
    /// A refused stretch: no feedback while dragging, 0 at the end, no undo step and the
    /// feature's bytes unchanged.
    void ExpectRefused(FeatureTrackerBase& tracker, int handle, const gp_Pnt2d& to)
    {
        const int steps = UndoSteps();
        const int id = static_cast<int>(tracker.GetFeatureRecordID());
        const featuretest::Bytes before = Bytes(id);
        bool feedback = true;
        EXPECT_EQ(Drag(tracker, handle, to, &feedback), 0);
        EXPECT_FALSE(feedback);
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(Bytes(id), before);
    }
    /// The record's feature as stored.
    featuretest::Bytes Bytes(int id) const
    {
        std::unique_ptr<Feature2dBase> copy(doc.GetFeature(id)->CopyObject(Feature2dBase::CopyAllParts));
        return featuretest::StoreBytes([&](CArchive& ar) { copy->Serialize(ar, 0x20000); });
    }
    int UndoSteps() const
    {
        CStringArray names;
        return doc.GetOperationHistoryManager()->GetUndoOperationName(names);
    }

    doctest::DocumentProbe doc;
    TrackWindow window{400, 300};
    std::unique_ptr<Draw2dView> view;
    const DrawingFeatureBase* paper = nullptr;
    const DrawingFeatureBase* part = nullptr;
    long layer = -1;
    FeatureTrackerFactory previousFactory = nullptr;
    Keys keys;

private:
    // Paints the view so that feedback has a picture to be drawn over and erased from.
    void Paint()
    {
        view->UpdateView(0, 0);
        view->DrawView(nullptr);
    }
};

} // namespace griptest
