// The drawing table view over a paper and three part drawings, with canned answers.
#pragma once

#include "CDrawingListCtrl.h"
#include "CDrawingPreviewWnd.h"
#include "CDrawingTableView.h"
#include "CannedDialogService.h"
#include "CommandRouter.h"
#include "DrawingFeatureBase.h"
#include "DrawingListItem.h"
#include "LayerListTestUtil.h"
#include "Line2dFeature.h"
#include "TableViewTestUtil.h"
#include "TreeTestUtil.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drawingtabletest {

/// A view whose drawing model is the test's document.
class TestView : public CDrawingTableView {
public:
    explicit TestView(Draw2dDocument* document)
        : m_model(document)
    {
    }
    Draw2dDocument* GetDrawDocument() const override { return m_model; }

private:
    Draw2dDocument* m_model;
};

/// The view in details over: 用紙 (the paper), A (active, origin (10, 20), angle 30, scale
/// 1/2), B (display only, not printed), C (hidden); 900 × 400 in an active window with the
/// keyboard focus on the list, its notices coming back from the document.
class DrawingTableViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        paper = doc.GetPaperFeatureID();
        a = doc.AddPartDrawingFeature("A");
        b = doc.AddPartDrawingFeature("B");
        c = doc.AddPartDrawingFeature("C");
        doc.SetPartDrawingOrigin(CString("A"), gp_Pnt2d(10, 20), 0);
        doc.SetPartDrawingAngle(CString("A"), 30, 0);
        doc.SetPartDrawingScale(CString("A"), 1, 2, 0, 1, 2, 0);
        doc.ActivateDrawingFeature(Drawing(a), 0);
        doc.SetDrawingState(CString("B"), DrawingStateDisplayOnly, 0);
        doc.SetDrawingPrintable(CString("B"), 0);
        doc.SetDrawingState(CString("C"), DrawingStateHidden, 0);
        doc.ClearUndoRedoHistory();
        view = std::make_unique<TestView>(&doc);
        view->resize(900, 400);
        doc.receiver = [this](NotifyInfoBase* notice) { view->OnDocumentNotice(nullptr, notice); };
        view->OnInitialUpdate();
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        list = view->GetList();
        list->setFocus();
        treetest::Pump();
    }
    void TearDown() override
    {
        doc.receiver = nullptr;
        view.reset();
    }

    const DrawingFeatureBase* Drawing(int id) const { return doc.GetDrawingFeatureByID(id); }
    std::string Name(int id) const { return CStringToUtf8(Drawing(id)->GetDrawingName()); }
    /// The names of the shown rows, in order.
    std::vector<std::string> Rows() const { return tableviewtest::RowNames(*list); }
    /// The document's drawings in display order.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < doc.GetDrawingFeatureCount(); ++i)
            names.push_back(CStringToUtf8(doc.GetDrawingFeatureByDisplayOrder(i)->GetDrawingName()));
        return names;
    }
    std::vector<std::string> SelectedRows() const { return tableviewtest::SelectedNames(*list); }
    /// Selects exactly the drawings' rows, the first focused, and lets the view hear it.
    void Select(std::vector<int> ids)
    {
        CDWordArray selection;
        for (int id : ids)
            selection.Add(static_cast<DWORD>(id));
        list->SelectDrawings(selection);
        if (!ids.empty())
            list->FocusDrawing(ids.front());
        treetest::Pump();
    }
    int Row(int id) const { return list->FindRow(id); }
    QWidget* Viewport() const { return list->GetView()->viewport(); }
    /// The centre of a row's part in the view shown.
    QPoint At(int id, int part) const { return list->GetPartRect(Row(id), part).center(); }
    void Click(const QPoint& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
        layerlisttest::Mouse(Viewport(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
        treetest::Pump();
    }
    CCmdUI Update(UINT id) const { return tableviewtest::UpdateOf(*view, id); }
    void Command(UINT id)
    {
        view->OnCommand(id);
        treetest::Pump();
    }
    void AddLine(int drawing)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        line.SetLayerID(static_cast<int>(doc.l1));
        ASSERT_GT(doc.AddFeature(&line, Drawing(drawing), 0), 0);
    }

    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    treetest::LayerDocument doc;
    std::unique_ptr<TestView> view;
    CDrawingListCtrl* list = nullptr;
    int paper = -1, a = -1, b = -1, c = -1;
};

} // namespace drawingtabletest
