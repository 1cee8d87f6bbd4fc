// The layer table view over a small layer table, with canned answers to its questions.
#pragma once

#include "CLayerListCtrl.h"
#include "CLayerTableView.h"
#include "CannedDialogService.h"
#include "CommandRouter.h"
#include "DrawComponent2dFeatureDefine.h"
#include "LayerListItem.h"
#include "LayerTableViewState.h"
#include "Line2dFeature.h"
#include "Paper2dFeature.h"
#include "TableViewTestUtil.h"
#include "TreeTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace layertabletest {

/// A view whose drawing model is the test's document.
class TestView : public CLayerTableView {
public:
    explicit TestView(Draw2dDocument* document)
        : m_model(document)
    {
    }
    Draw2dDocument* GetDrawDocument() const override { return m_model; }

private:
    Draw2dDocument* m_model;
};

/// The view over treetest::LayerDocument:
///   L1 (current), G1 { L2 (display only), G2 { L3 (hidden) } }, L4 (not displayed)
/// shown from the root group in details, 900 × 400, its notices coming back from the document.
class LayerTableViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<TestView>(&doc);
        view->SetViewState(&state);
        view->resize(900, 400);
        doc.receiver = [this](NotifyInfoBase* notice) { view->OnDocumentNotice(nullptr, notice); };
        view->OnInitialUpdate();
        view->show();
        treetest::Pump();
        list = view->GetList();
    }
    void TearDown() override
    {
        doc.receiver = nullptr;
        view.reset();
    }

    /// The names of the shown rows, in order.
    std::vector<std::string> Rows() const { return tableviewtest::RowNames(*list); }
    std::vector<std::string> SelectedRows() const { return tableviewtest::SelectedNames(*list); }
    /// Selects exactly the ids' rows and lets the view hear it.
    void Select(std::vector<long> ids)
    {
        CDWordArray selection;
        for (long id : ids)
            selection.Add(static_cast<DWORD>(id));
        list->SelectLayers(selection);
        if (!ids.empty())
            list->FocusLayer(ids.front());
        treetest::Pump();
    }
    int Row(long id) const { return list->FindRow(id); }
    CCmdUI Update(UINT id) const { return tableviewtest::UpdateOf(*view, id); }
    void Command(UINT id)
    {
        view->OnCommand(id);
        treetest::Pump();
    }
    void AddLine(long layer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(10, 0));
        line.SetLayerID(static_cast<int>(layer));
        ASSERT_GT(doc.AddFeature(&line, doc.GetPaperFeature(), 0), 0);
    }
    void AddDefine(const char* name, long layer)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(0, 0), gp_Pnt2d(1, 0));
        line.SetLayerID(static_cast<int>(layer));
        DrawComponent2dFeatureDefine define;
        define.SetComponentName(CStringFromUtf8(name));
        define.AddFeature(&line);
        ASSERT_NE(doc.AddDrawComponentDefine(&define), -1) << name;
    }

    treetest::LayerDocument doc;
    LayerTableViewState state;
    CannedDialogService dialogs;
    ScopedDialogService scoped{&dialogs};
    std::unique_ptr<TestView> view;
    CLayerListCtrl* list = nullptr;
};

} // namespace layertabletest
