// From the application object to the first paint of the new drawing, offscreen, beside a bare
// main window with the same bars, panes and a document window painting a paper (the floor).
#include "CChildFrame.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CKV2App.h"
#include "CMainFrame.h"
#include "ResourceTable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stack>
#include <vector>

namespace {

void EnsureApplication()
{
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A runtime folder of its own: instances that other programs run on this machine would
        // otherwise be asked at every start whether they hold the recovery copies.
        static QTemporaryDir runtime;
        if (runtime.isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        static int argc = 1;
        static char name[] = "KV2MainBench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Runs events until the condition holds (at most five seconds).
template <class Condition>
void RunUntil(Condition done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// A paper on a gradient, as the document window paints it.
class PaperWidget : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient back(rect().topLeft(), rect().bottomLeft());
        back.setColorAt(0.0, Qt::white);
        back.setColorAt(1.0, QColor(0x7F, 0xBF, 0xFF));
        painter.fillRect(rect(), back);
        const double scale = std::min(width() / 440.0, height() / 317.0);
        const QRect sheet(int(10 * scale), int(10 * scale), int(420 * scale), int(297 * scale));
        painter.fillRect(sheet, Qt::white);
        painter.drawRect(sheet);
        ++paints;
    }
};

// The bare window: the same menus, toolbars, status panes and docks, one maximised child.
std::unique_ptr<QMainWindow> BareWindow(PaperWidget*& paper)
{
    auto window = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea(window.get());
    window->setCentralWidget(area);
    std::map<UINT, QAction*> actions;
    auto action = [&](UINT id) {
        QAction*& a = actions[id];
        if (a == nullptr) {
            const CommandResource* command = FindCommandResource(id);
            a = new QAction(QString::fromUtf8(command ? command->menuText : "?"), window.get());
            a->setData(id);
        }
        return a;
    };
    std::stack<QMenu*> open;
    for (const MenuEntry& entry : GetMainMenuResource()) {
        if (entry.kind == MenuEntry::Popup)
            open.push(open.empty() ? window->menuBar()->addMenu(QString::fromUtf8(entry.text))
                                   : open.top()->addMenu(QString::fromUtf8(entry.text)));
        else if (entry.kind == MenuEntry::EndPopup)
            open.pop();
        else if (entry.kind == MenuEntry::Command)
            open.top()->addAction(action(entry.id));
        else
            open.top()->addSeparator();
    }
    int row = 0;
    for (const ToolbarResource& resource : GetToolbarResources()) {
        auto* bar = new QToolBar(QString::fromUtf8(resource.caption), window.get());
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (UINT id : resource.buttons) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(action(id));
        }
        if (row++ == 1)
            window->addToolBarBreak();
        window->addToolBar(bar);
    }
    window->statusBar()->addWidget(new QLabel("レディ"), 1);
    window->statusBar()->addPermanentWidget(new QLabel);
    QDockWidget* docks[5];
    const char* names[] = {"コマンド", "プロパティ", "部分図", "レイヤ", "作図部品"};
    for (int i = 0; i < 5; ++i) {
        docks[i] = new QDockWidget(QString::fromUtf8(names[i]), window.get());
        docks[i]->setWidget(new QWidget);
    }
    window->addDockWidget(Qt::RightDockWidgetArea, docks[0]);
    window->splitDockWidget(docks[0], docks[1], Qt::Vertical);
    window->addDockWidget(Qt::LeftDockWidgetArea, docks[3]);
    window->tabifyDockWidget(docks[3], docks[2]);
    window->tabifyDockWidget(docks[3], docks[4]);
    docks[3]->raise();
    paper = new PaperWidget;
    QMdiSubWindow* child = area->addSubWindow(paper);
    child->showMaximized();
    window->show();
    return window;
}

// The processor time of this thread, in seconds.
double ThreadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The processor time that the last of the two below spent up to its first paint.
double g_lastCpuSeconds = 0.0;

double BareWindowToFirstPaint()
{
    const double cpu = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    PaperWidget* paper = nullptr;
    auto window = BareWindow(paper);
    RunUntil([&] { return paper->paints > 0; });
    const auto end = std::chrono::steady_clock::now();
    g_lastCpuSeconds = ThreadSeconds() - cpu;
    window.reset();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(end - start).count();
}

// The program's start to the first paint that shows the whole picture; a negative time when
// it did not start.
double ProgramToFirstPaint()
{
    const double cpu = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto app = std::make_unique<CKV2App>();
    if (!app->InitInstance())
        return -1.0;
    CChildFrame* child = app->GetMainFrame()->MDIGetActive();
    auto* tabView = child ? dynamic_cast<CKV2TabView*>(child->GetActiveView()) : nullptr;
    CKV2View* page = tabView ? tabView->GetActiveDrawView() : nullptr;
    RunUntil([&] { return page == nullptr || page->GetOverlayPaintCount() > 0; });
    const auto end = std::chrono::steady_clock::now();
    g_lastCpuSeconds = ThreadSeconds() - cpu;
    app->ExitInstance();
    app.reset();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(end - start).count();
}

void BM_BareWindowToFirstPaint(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state)
        state.SetIterationTime(BareWindowToFirstPaint());
}
BENCHMARK(BM_BareWindowToFirstPaint)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

void BM_ProgramToFirstPaint(benchmark::State& state)
{
    EnsureApplication();
    for (auto _ : state) {
        const double seconds = ProgramToFirstPaint();
        if (seconds < 0) {
            state.SkipWithError("start-up failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ProgramToFirstPaint)->UseManualTime()->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The two turn about, so that both meet the same load of the machine: the ratio of each pair,
// and its median over the pairs.
void BM_ProgramAgainstBareWindow(benchmark::State& state)
{
    EnsureApplication();
    std::vector<double> bare, program, ratios, bareCpu, programCpu;
    bool programFirst = false;
    for (auto _ : state) {
        programFirst = !programFirst;
        const double a = programFirst ? ProgramToFirstPaint() : BareWindowToFirstPaint();
        const double aCpu = g_lastCpuSeconds;
        const double b = programFirst ? BareWindowToFirstPaint() : ProgramToFirstPaint();
        const double bCpu = g_lastCpuSeconds;
        const double ours = programFirst ? a : b;
        const double theirs = programFirst ? b : a;
        programCpu.push_back(programFirst ? aCpu : bCpu);
        bareCpu.push_back(programFirst ? bCpu : aCpu);
        if (ours < 0) {
            state.SkipWithError("start-up failed");
            break;
        }
        state.SetIterationTime(ours);
        program.push_back(ours);
        bare.push_back(theirs);
        ratios.push_back(ours / theirs);
    }
    state.counters["bare_ms"] = Median(bare) * 1e3;
    state.counters["program_ms"] = Median(program) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["bare_cpu_ms"] = Median(bareCpu) * 1e3;
    state.counters["program_cpu_ms"] = Median(programCpu) * 1e3;
}
BENCHMARK(BM_ProgramAgainstBareWindow)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
