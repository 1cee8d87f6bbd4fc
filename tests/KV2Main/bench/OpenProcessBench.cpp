// The whole process that opens a drawing: the program started on a native file of the mixed
// drawing (10^5 and 10^6 features) until its view shows the whole picture, then ended; beside
// the program started without a file (the floor of the memory figure) and beside the peer
// printing the same drawing as DXF (`librecad dxf2pdf -a`, when installed).
//
// Each process is this benchmark binary started again with KV2_BENCH_OPEN_CHILD naming the file
// (empty for none): it runs the program's own start, open, paint and end, as main() does, and
// leaves before the benchmarks. Time is the child's processor time (user and system) and its
// wall time; memory the peak resident set that it reports itself.
#include "BenchDocument.h"
#include "CChildFrame.h"
#include "CKV2App.h"
#include "CKV2TabView.h"
#include "CKV2View.h"
#include "CMainFrame.h"
#include "CompoundFile.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kChildVariable = "KV2_BENCH_OPEN_CHILD";
constexpr const char* kReportVariable = "KV2_BENCH_OPEN_REPORT";

// ---- The child: the program, as main() runs it, until the first whole picture ----

int RunProgram(const char* file)
{
    CCompoundFile::Initialize();
    int argc = 1;
    char name[] = "KV2Main";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV!! Kelvaro"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    int result = 0;
    {
        CKV2App app;
        QStringList arguments{QStringLiteral("KV2Main")};
        if (*file)
            arguments << QString::fromLocal8Bit(file);
        app.ParseCommandLine(arguments);
        if (!app.InitInstance())
            return 3;
        CChildFrame* child = app.GetMainFrame()->MDIGetActive();
        auto* tabView = child ? dynamic_cast<CKV2TabView*>(child->GetActiveView()) : nullptr;
        CKV2View* page = tabView ? tabView->GetActiveDrawView() : nullptr;
        QElapsedTimer timer;
        timer.start();
        while (page != nullptr && page->GetOverlayPaintCount() == 0 && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (page == nullptr || page->GetOverlayPaintCount() == 0)
            result = 4;
        app.ExitInstance();
    }
    return result;
}

// The peak resident set of this process, in bytes, as the kernel keeps it since the exec (the
// parent's usage figures would also count the memory of the process that started it).
double PeakResidentBytes()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kilobytes = std::strtod(line + 6, nullptr);
    }
    std::fclose(status);
    return kilobytes * 1024.0;
}

// Runs before the benchmarks when this binary was started as the child.
const int g_child = [] {
    const char* file = std::getenv(kChildVariable);
    if (file == nullptr)
        return 0;
    const int code = RunProgram(file);
    if (const char* report = std::getenv(kReportVariable)) {
        if (std::FILE* out = std::fopen(report, "w")) {
            std::fprintf(out, "%.0f\n", PeakResidentBytes());
            std::fclose(out);
        }
    }
    std::fflush(nullptr);
    std::_Exit(code);
}();

// ---- The parent ----

struct Run {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakBytes = 0; // our program only: it reports its own
};

// The folder of the drawings and the children's home, removed when the benchmarks end.
struct TempFolderOwner {
    std::string path;
    bool made = false;
    TempFolderOwner()
    {
        char pattern[] = "/tmp/kv2-open-bench-XXXXXX";
        const char* folder = mkdtemp(pattern);
        made = folder != nullptr;
        path = made ? folder : "/tmp";
    }
    ~TempFolderOwner()
    {
        std::error_code error;
        if (made)
            std::filesystem::remove_all(path, error);
    }
};

std::string TempFolder()
{
    static const TempFolderOwner folder;
    return folder.path;
}

// Starts the program, waits for it and takes its figures; a fresh home, settings and runtime
// folder keep other instances and earlier settings out.
Run Spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& extra)
{
    const std::string home = TempFolder() + "/home";
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directories(home + "/runtime");
    chmod((home + "/runtime").c_str(), 0700);
    std::map<std::string, std::string> variables = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_RUNTIME_DIR", home + "/runtime"}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const auto& [key, value] : extra)
        variables[key] = value;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string key = entry.substr(0, entry.find('='));
        if (variables.find(key) == variables.end() && key != kChildVariable)
            environment.push_back(entry);
    }
    for (const auto& [key, value] : variables)
        environment.push_back(key + "=" + value);
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
        usage.ru_stime.tv_usec * 1e-6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

Run RunOurs(const std::string& file)
{
    const std::string report = TempFolder() + "/peak";
    std::remove(report.c_str());
    Run run = Spawn({"/proc/self/exe"}, {{kChildVariable, file}, {kReportVariable, report}});
    run.peakBytes = 0;
    if (std::FILE* in = std::fopen(report.c_str(), "r")) {
        if (std::fscanf(in, "%lf", &run.peakBytes) != 1)
            run.peakBytes = 0;
        std::fclose(in);
    }
    run.ok = run.ok && run.peakBytes > 0;
    return run;
}

// The native file of the mixed drawing, made once per size.
std::string NativeFile(int features)
{
    static std::map<int, std::string> files;
    std::string& path = files[features];
    if (path.empty()) {
        const std::string target = TempFolder() + "/mixed-" + std::to_string(features) + ".kvc";
        std::unique_ptr<CKV2Doc> doc = BuildBenchDocument(features, kBenchPolylines);
        if (doc->OnSaveDocument(target.c_str()))
            path = target;
    }
    return path;
}

// The same drawing as DXF, written by the script beside this file.
std::string DxfFile(int features)
{
    const std::string path = TempFolder() + "/mixed-" + std::to_string(features) + ".dxf";
    if (!std::filesystem::exists(path)) {
        // The compiler names this file from the build folder, which holds the tests folder of
        // this binary.
        std::filesystem::path source(__FILE__);
        if (source.is_relative()) {
            std::error_code error;
            source = std::filesystem::canonical("/proc/self/exe", error).parent_path().parent_path() / source;
        }
        const std::string script = (source.parent_path() / "write_bench_dxf.py").string();
        const std::string command = "python3 '" + script + "' " + std::to_string(features) + " '" + path + "'";
        if (std::system(command.c_str()) != 0)
            return std::string();
    }
    return path;
}

std::string FindPeer()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin";
    size_t begin = 0;
    while (begin <= folders.size()) {
        const size_t end = std::min(folders.find(':', begin), folders.size());
        const std::string candidate = folders.substr(begin, end - begin) + "/librecad";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        begin = end + 1;
    }
    return std::string();
}

// Our process on the drawing beside our process without one: time, and memory per feature.
void BM_ProcessOpen(benchmark::State& state)
{
    const int features = static_cast<int>(state.range(0));
    const std::string file = NativeFile(features);
    if (file.empty()) {
        state.SkipWithError("the drawing could not be saved");
        return;
    }
    double cpu = 0, emptyCpu = 0, perFeature = 0, peak = 0, emptyPeak = 0;
    for (auto _ : state) {
        const Run empty = RunOurs(std::string());
        const Run opened = RunOurs(file);
        if (!empty.ok || !opened.ok) {
            state.SkipWithError("the program did not show the drawing");
            return;
        }
        state.SetIterationTime(opened.wallSeconds);
        cpu += opened.cpuSeconds;
        emptyCpu += empty.cpuSeconds;
        peak += opened.peakBytes;
        emptyPeak += empty.peakBytes;
        perFeature += (opened.peakBytes - empty.peakBytes) / features;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["empty_cpu_s"] = emptyCpu / n;
    state.counters["peak_MB"] = peak / n / 1e6;
    state.counters["empty_peak_MB"] = emptyPeak / n / 1e6;
    state.counters["bytes_per_feature"] = perFeature / n;
    state.SetItemsProcessed(state.iterations() * features);
}
BENCHMARK(BM_ProcessOpen)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Our process opening the drawing against the peer printing it, turn about.
void BM_ProcessOpenVsPeer(benchmark::State& state)
{
    const std::string peer = FindPeer();
    if (peer.empty()) {
        state.SkipWithError("librecad is not installed: the peer's figure is left out");
        return;
    }
    const int features = static_cast<int>(state.range(0));
    const std::string file = NativeFile(features);
    const std::string dxf = DxfFile(features);
    if (file.empty() || dxf.empty()) {
        state.SkipWithError("the drawing could not be written (python3 writes the DXF)");
        return;
    }
    double ours = 0, theirs = 0, oursWall = 0, theirsWall = 0;
    for (auto _ : state) {
        const Run a = RunOurs(file);
        const Run b = Spawn({peer, "dxf2pdf", "-a", dxf}, {});
        if (!a.ok || !b.ok) {
            state.SkipWithError(a.ok ? "the peer failed" : "the program did not show the drawing");
            return;
        }
        state.SetIterationTime(a.wallSeconds);
        ours += a.cpuSeconds;
        theirs += b.cpuSeconds;
        oursWall += a.wallSeconds;
        theirsWall += b.wallSeconds;
    }
    state.counters["cpu_s"] = ours / state.iterations();
    state.counters["peer_cpu_s"] = theirs / state.iterations();
    state.counters["cpu_ratio"] = ours / theirs;
    state.counters["wall_ratio"] = oursWall / theirsWall;
}
BENCHMARK(BM_ProcessOpenVsPeer)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
