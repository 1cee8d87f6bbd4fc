// A document on an 800 by 600 view with a command manager, for timing a drawing command's
// preview: the moves replay either the command's DrawPreview alone, inside the view's feedback
// bracket, or the manager's whole mouse move (snap or hover pick, then the preview).
#pragma once

#include "CommandBase.h"
#include "CommandManager.h"
#include "CommandSites.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace previewbench {

inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "KV2MainBench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class Window : public Draw2dViewWindow {
public:
    Window()
        : image(800, 600, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = 800;
        rect.bottom = 600;
    }
    void Invalidate() override { }
    HDC GetDC() override { return &dc; }
    QImage image;
    DeviceContext dc;
};

class DocumentSite : public CommandDocumentSite {
public:
    Draw2dDocument* GetDraw2dDocument() const override { return document; }
    gp_Pnt2d GetLastInputPoint() const override { return gp_Pnt2d(0, 0); }
    void SetLastInputPoint(const gp_Pnt2d&) override { }
    Draw2dDocument* document = nullptr;
};

class ViewSite : public CommandDrawViewSite {
public:
    Draw2dView* GetDraw2dView() const override { return view; }
    int IsPointerOverView() const override { return 1; }
    Draw2dView* view = nullptr;
};

class TabSite : public CommandTabViewSite {
public:
    CommandDrawViewSite* GetActiveDrawView() const override { return drawView; }
    int IsDrawViewActive() const override { return 1; }
    void ShowLayerTableTab() override { }
    void ShowDrawingTableTab() override { }
    CommandDrawViewSite* drawView = nullptr;
};

// The cursor points set directly, as the pointer input sets them.
class Manager : public CommandManager {
public:
    using CommandManager::SetCursorPoints;
};

/// The world space of the view runs from (0, 0) to (width, 0.75 * width).
struct Harness {
    explicit Harness(double width)
    {
        EnsureGuiApplication();
        const long layer = document.AddLayer(-1, "L", LayerFeatureStateEditable);
        document.SetCurrentLayerID(layer, 0);
        paper = document.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&document);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(800, 600);
        view->SetWorldSpace(gp_Pnt2d(0, 0), gp_Pnt2d(width, width * 0.75));
        documentSite.document = &document;
        viewSite.view = view.get();
        tab.drawView = &viewSite;
        manager.SetDocumentSite(&documentSite);
        manager.SetTabViewSite(&tab);
    }
    ~Harness() { manager.Shutdown(); }

    CPoint Client(const gp_Pnt2d& point) const
    {
        CPoint client;
        view->ConvertPointWorldToClient(point, client);
        return client;
    }
    // The running command's preview at the paper point, as the manager calls it.
    void PreviewAt(const gp_Pnt2d& point, int featureUnderCursor = -1)
    {
        manager.SetCursorPoints(point, point, featureUnderCursor);
        view->BeginDrawTemporaryFeature(nullptr);
        manager.GetRunningCommand()->DrawPreview(Client(point), point, point, 0);
        view->EndDrawTemporaryFeature();
    }

    Draw2dDocument document;
    const DrawingFeatureBase* paper = nullptr;
    Window window;
    std::unique_ptr<Draw2dView> view;
    DocumentSite documentSite;
    ViewSite viewSite;
    TabSite tab;
    Manager manager;
};

} // namespace previewbench
