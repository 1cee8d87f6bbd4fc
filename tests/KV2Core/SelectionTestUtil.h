// Fixtures of the selection tests: a document with layers and a paper view over it.
#pragma once

#include "DocumentFeatureTestUtil.h"
#include "Draw2dView.h"
#include "Draw2dViewTestUtil.h"
#include "FeatureSelector.h"
#include "SelectionManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace selectiontest {

// Keeps order and duplicates, and turns the unsigned ids into int so they compare directly with
// what AddFeature returns.
inline std::vector<int> Ids(const CDWordArray& ids)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        out.push_back(static_cast<int>(ids[i]));
    return out;
}

inline CDWordArray Array(std::initializer_list<int> ids)
{
    CDWordArray out;
    for (int id : ids)
        out.Add(static_cast<DWORD>(id));
    return out;
}

// The sequence counts from 1, so the first listed point is First(), not Value(0).
inline TColgp_SequenceOfPnt2d Points(std::initializer_list<gp_Pnt2d> points)
{
    TColgp_SequenceOfPnt2d out;
    for (const gp_Pnt2d& p : points)
        out.Append(p);
    return out;
}

// The document fixture with a paper view showing (0, 0) to (100, 75) on 800 by 600 pixels.
class SelectionFixture : public docfeaturetest::DocumentFeatureFixture {
protected:
    SelectionFixture()
        : view(nullptr)
    {
        view.SetDrawDocument(&doc);
        view.SetDrawingFeature(paper);
        view.SetActiveDrawingFeature(paper);
        // 800 pixels over 100 units and 600 over 75 both give 8 pixels per unit, so the scale is
        // the same both ways.
        viewtest::ShowWorld(view, 800, 600, gp_Pnt2d(0, 0), gp_Pnt2d(100, 75));
    }
    // A null drawing means the paper. Returns the new record id that AddFeature gives, with which
    // tests select.
    int AddLine(double x1, double y1, double x2, double y2, long layer, const DrawingFeatureBase* drawing = nullptr)
    {
        const Line2dFeature line = docfeaturetest::MakeLine(x1, y1, x2, y2, static_cast<int>(layer));
        return doc.AddFeature(&line, drawing ? drawing : paper, 0);
    }
    // Returns the selector's whole list after the pick; the pick's own result is dropped.
    std::vector<int> PickPoint(FeatureSelector& selector, double x, double y, double aperture = 0.5)
    {
        selector.PickByPoint(&view, gp_Pnt2d(x, y), aperture, nullptr);
        return Ids(selector.GetAllSelectedObjects());
    }
    SelectionManager& Manager() { return *doc.GetSelectionManager(); }

    // A member of the derived fixture, so it is destroyed before the base's document that it
    // points to.
    Draw2dView view;
};

} // namespace selectiontest
