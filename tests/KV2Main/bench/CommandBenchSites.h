// A command manager over a real document and a drawing view rendering into an image, for the
// benchmarks of commands replayed through the manager.
#pragma once

#include "BenchDocument.h"

#include "CommandManager.h"
#include "CommandSites.h"
#include "DialogService.h"
#include "DeviceContext.h"
#include "Draw2dDocument.h"
#include "Draw2dView.h"
#include "Draw2dViewWindow.h"
#include "LayerFeature.h"
#include "Paper2dFeature.h"

#include <QImage>

#include <memory>
#include <string>

namespace commandbench {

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

// Snapping off: a move's time is the preview's.
class Options : public CommandOptions {
public:
    int GetOptionValue(const char* name, int fallback) const override
    {
        const std::string key(name);
        return key == "SnapEnabled" || key == "SnapAngularEnabled" || key == "GridSnapMode" ? 0 : fallback;
    }
};

/// Answers every question at once: OK, no file, no menu entry.
class QuietDialogs : public DialogService {
public:
    int MessageBox(QWidget*, const QString&, const QString&, UINT) override { return IDOK; }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&, QString*, bool) override
    {
        return {};
    }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    UINT TrackPopupMenu(QMenu*, const QPoint&) override { return 0; }
    int DoModal(QDialog*) override { return 0; }
};

/// The document with a current layer, its paper shown over the world rectangle, and the manager.
struct Bench {
    explicit Bench(const gp_Pnt2d& low = gp_Pnt2d(0, 0), const gp_Pnt2d& high = gp_Pnt2d(400, 300))
    {
        EnsureGuiApplication();
        layer = document.AddLayer(-1, "M", LayerFeatureStateEditable);
        document.SetCurrentLayerID(layer, 0);
        const DrawingFeatureBase* paper = document.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&document);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(800, 600);
        view->SetWorldSpace(low, high);
        documentSite.document = &document;
        viewSite.view = view.get();
        tab.drawView = &viewSite;
        manager = std::make_unique<CommandManager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(&options);
    }
    ~Bench() { manager.reset(); }

    QuietDialogs dialogs;
    ScopedDialogService dialogScope{&dialogs};
    Draw2dDocument document;
    long layer = -1;
    Window window;
    std::unique_ptr<Draw2dView> view;
    DocumentSite documentSite;
    ViewSite viewSite;
    TabSite tab;
    Options options;
    std::unique_ptr<CommandManager> manager;
};

} // namespace commandbench
