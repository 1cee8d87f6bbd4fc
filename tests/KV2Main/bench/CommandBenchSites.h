// A command manager over a real document and a drawing view rendering into an image, for the
// benchmarks of commands replayed through the manager: either the whole mouse move or step
// through the manager, or a command's DrawPreview alone inside the view's feedback bracket.
#pragma once

#include "BenchDocument.h"

#include "CommandBase.h"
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
    explicit Window(int width = 800, int height = 600)
        : image(width, height, QImage::Format_ARGB32_Premultiplied), dc(&image)
    {
        image.fill(Qt::white);
    }
    CDocument* GetDocument() const override { return nullptr; }
    void GetClientRect(RECT& rect) const override
    {
        rect.left = 0;
        rect.top = 0;
        rect.right = image.width();
        rect.bottom = image.height();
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

inline const CommandOptions* NoSnap()
{
    static const Options options;
    return &options;
}

/// No options at all: each one at the manager's own fallback, snapping on.
inline constexpr const CommandOptions* kFallbackOptions = nullptr;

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

// The cursor points set directly, as the pointer input sets them.
class Manager : public CommandManager {
public:
    using CommandManager::SetCursorPoints;
};

/// The far corner of a world rectangle from the origin, width wide, in the window's 4:3.
inline gp_Pnt2d FourByThree(double width)
{
    return gp_Pnt2d(width, width * 0.75);
}

/// The document with a current layer, its paper shown over the world rectangle in a window of
/// width by height pixels, and the manager with the options given.
struct Bench {
    explicit Bench(const gp_Pnt2d& low = gp_Pnt2d(0, 0), const gp_Pnt2d& high = gp_Pnt2d(400, 300),
        const CommandOptions* options = NoSnap(), int width = 800, int height = 600)
        : window(width, height)
    {
        EnsureGuiApplication();
        layer = document.AddLayer(-1, "M", LayerFeatureStateEditable);
        document.SetCurrentLayerID(layer, 0);
        paper = document.GetPaperFeature();
        view = std::make_unique<Draw2dView>(&window);
        view->SetDrawDocument(&document);
        view->SetDrawingFeature(paper);
        view->SetActiveDrawingFeature(paper);
        view->GetGraphicManager().SetDeviceSize(width, height);
        view->SetWorldSpace(low, high);
        documentSite.document = &document;
        viewSite.view = view.get();
        tab.drawView = &viewSite;
        manager = std::make_unique<Manager>();
        manager->SetDocumentSite(&documentSite);
        manager->SetTabViewSite(&tab);
        manager->SetOptions(options);
    }
    ~Bench() { manager.reset(); }

    CPoint Client(const gp_Pnt2d& point) const
    {
        CPoint client;
        view->ConvertPointWorldToClient(point, client);
        return client;
    }
    // The running command's preview at the paper point, as the manager calls it.
    void PreviewAt(const gp_Pnt2d& point, int featureUnderCursor = -1)
    {
        manager->SetCursorPoints(point, point, featureUnderCursor);
        view->BeginDrawTemporaryFeature(nullptr);
        manager->GetRunningCommand()->DrawPreview(Client(point), point, point, 0);
        view->EndDrawTemporaryFeature();
    }

    QuietDialogs dialogs;
    ScopedDialogService dialogScope{&dialogs};
    Draw2dDocument document;
    long layer = -1;
    const DrawingFeatureBase* paper = nullptr;
    Window window;
    std::unique_ptr<Draw2dView> view;
    DocumentSite documentSite;
    ViewSite viewSite;
    TabSite tab;
    std::unique_ptr<Manager> manager;
};

} // namespace commandbench
