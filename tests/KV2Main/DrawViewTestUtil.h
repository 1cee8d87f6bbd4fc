// Helpers of the drawing view and tab view tests: a command manager that records the input
// the views pass on, and a document window (tab view) on a new drawing.
#pragma once

#include "ShellTestUtil.h"

#include "CKV2Doc.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CommandManager.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "DrawingFeatureBase.h"
#include "Line2dFeature.h"
#include "NotifyInfo.h"
#include "Paper2dFeature.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <gp_Pnt2d.hxx>

#include <memory>

/// Records the drawing views' calls; zoom and view operations act as the real manager's do.
class ViewInputManager : public CommandManager {
public:
    QStringList calls;
    int overlays = 0;
    // Whether the view held the focus when the right button reached the manager.
    bool focusedAtRButton = false;

    void OnLButtonDown(UINT flags, const CPoint& p) override { Note("LDown", flags, p); }
    void OnLButtonUp(UINT flags, const CPoint& p) override { Note("LUp", flags, p); }
    void OnLButtonDblClk(UINT flags, const CPoint& p) override { Note("LDbl", flags, p); }
    void OnRButtonDown(UINT flags, const CPoint& p) override
    {
        focusedAtRButton = QApplication::focusWidget() != nullptr && QApplication::focusWidget() == dynamic_cast<QWidget*>(GetActiveDrawWindow());
        Note("RDown", flags, p);
    }
    void OnMButtonDown(UINT flags, const CPoint& p) override { Note("MDown", flags, p); }
    void OnMButtonUp(UINT flags, const CPoint& p) override { Note("MUp", flags, p); }
    void OnMouseMove(UINT flags, const CPoint& p) override { Note("Move", flags, p); }
    int OnKeyDown(UINT key, UINT, UINT) override
    {
        calls << QStringLiteral("Key(%1)").arg(key);
        return 1;
    }
    void OnContextMenu(QWidget*, const CPoint&) override { calls << QStringLiteral("ContextMenu"); }
    void DrawOverlay(QWidget*, DeviceContext*) override { ++overlays; }
    void OnActiveTabChanged() override { calls << QStringLiteral("TabChanged"); }
    void SetCursor(const gp_Pnt2d& world) { SetCursorPoints(world, world, -1); }

    CKV2View* GetActiveDrawWindow() const
    {
        CKV2TabView* tabView = GetActiveTabView();
        return tabView ? tabView->GetActiveDrawView() : nullptr;
    }

private:
    void Note(const char* what, UINT flags, const CPoint& p)
    {
        calls << QStringLiteral("%1(%2,%3,%4)").arg(what).arg(flags).arg(p.x).arg(p.y);
    }
};

/// A new drawing (paper, "部分図 1", one layer) shown in a tab view of 640 × 480 whose pages
/// talk to the recording manager; every notice of the model reaches the tab view.
class TabViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKV2View::ResetCoordinatePane();
        ASSERT_TRUE(document.OnNewDocument());
        model = document.GetDrawDocument();
        paper = model->GetPaperFeature();
        part = model->GetDrawingFeatureByDisplayOrder(1);
        model->ClearUndoRedoHistory();
    }
    void TearDown() override
    {
        if (model)
            model->SetNotifyFunction(nullptr, nullptr);
        manager.SetActiveTabView(nullptr);
        tabView.reset();
        ProcessEvents();
    }

    /// Makes, shows and fills the tab view, which becomes the manager's active one.
    CKV2TabView* OpenWindow()
    {
        tabView = MakeTabView();
        manager.SetActiveDocument(&document);
        manager.SetActiveTabView(tabView.get());
        model->SetNotifyFunction(&TabViewFixture::Forward, this);
        return tabView.get();
    }
    std::unique_ptr<CKV2TabView> MakeTabView()
    {
        auto view = std::make_unique<CKV2TabView>(&document);
        view->SetCommandManager(&manager);
        view->resize(640, 480);
        view->show();
        view->OnInitialUpdate();
        ProcessEvents();
        return view;
    }
    static int Forward(NotifyInfoBase* notice, void* user)
    {
        auto* self = static_cast<TabViewFixture*>(user);
        notice->m_document = self->model;
        if (self->tabView)
            self->tabView->OnDocumentNotice(nullptr, notice);
        return 1;
    }
    QStringList Labels() const
    {
        QStringList labels;
        for (int i = 0; i < tabView->GetTabCount(); ++i)
            labels << tabView->GetTabLabel(i);
        return labels;
    }
    void AddLine(const DrawingFeatureBase* drawing, double x0, double y0, double x1, double y1)
    {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x0, y0), gp_Pnt2d(x1, y1));
        // Features without a layer are not drawn.
        line.SetLayerID(model->GetCurrentLayerID());
        ASSERT_GT(model->AddFeature(&line, drawing, 0), 0);
    }
    /// Runs the event loop until the view's render is over (at most two seconds).
    static bool RenderToEnd(CKV2View* view)
    {
        QElapsedTimer timer;
        timer.start();
        while ((view->GetDraw2dView()->IsDirty() || view->GetDraw2dView()->IsRenderInProgress()) && timer.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        return !view->GetDraw2dView()->IsDirty();
    }
    static void ProcessEvents()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CKV2Doc document;
    Draw2dDocument* model = nullptr;
    const DrawingFeatureBase* paper = nullptr;
    const DrawingFeatureBase* part = nullptr;
    ViewInputManager manager;
    std::unique_ptr<CKV2TabView> tabView;
};
