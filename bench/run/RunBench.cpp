// A drawing run as the window makes it, without the window: the jobs created in run order with
// their sheet procedures, each procedure called in turn with the real drawing server writing its
// drawing into a temporary folder, then the jobs destroyed. Reports the peak memory of the
// process (getrusage) and fails the run when any message box was shown.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/data/DesignParams.h"
#include "app/JobTable.h"
#include "platform/com/Com.h"
#include "platform/ui/Dialogs.h"
#include "server/Server.h"

namespace fs = std::filesystem;

namespace {

// The run's own table of sheet procedures, in run order.
const std::vector<TDrawProc>& kRunTable = SheetProcedureTable();

// The start values of a new project.
void SetStartParameters() {
    double* const b[17] = {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16, &B17};
    const double start[17] = {12, 200, 200, 200, 120, 12, 12, 200, 26, 16, 10, 60, 4, 18, 48, 20, 60};
    for (int i = 0; i < 17; ++i) *b[i] = start[i];
    V1 = V2 = V3 = 1.0;
}

// Counts the message boxes a run shows; each one is a failure reported by a sheet.
class CountingDialogs : public DialogSeam {
public:
    int Message(const MessageRequest& request) override {
        ++count;
        last = request.text;
        return IDOK;
    }
    bool FileDialog(const FileDialogRequest&, std::string*) override { return false; }
    int count = 0;
    std::string last;
};

// The server connected as the window connects it, the templates of the source tree and a
// project file in a fresh temporary folder; all undone when it goes.
class RunSurroundings {
public:
    RunSurroundings() {
        std::string pattern = (fs::temp_directory_path() / "veltor-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        SetDialogSeam(&dialogs);
        CoInitialize(nullptr);
        RegisterDrawingServer();
        CLSID clsid;
        void* pv = nullptr;
        if (SUCCEEDED(CLSIDFromProgID(AcadProgId, &clsid)) &&
            SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv)))
            AcadApp = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(pv));
        if (AcadApp) AcadApp->GetAcadState(&AcadState);
        TemplatesDir = (fs::path(VELTOR_SOURCE_DIR) / "templates").string() + "/";
        ProjectFileName = (folder_ / "project.vlt").string();
        SetStartParameters();
    }
    ~RunSurroundings() {
        if (AcadApp) AcadApp->Quit();
        AcadState.Reset();
        AcadApp.Reset();
        ProjectFileName.clear();
        TemplatesDir.clear();
        CoUninitialize();
        SetDialogSeam(nullptr);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    RunSurroundings(const RunSurroundings&) = delete;
    RunSurroundings& operator=(const RunSurroundings&) = delete;
    bool Connected() const { return AcadApp && AcadState; }
    std::size_t FilesWritten() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) n += entry.path().extension() == ".dxf";
        return n;
    }

    CountingDialogs dialogs;

private:
    fs::path folder_;
};

// One run: every job created first (the later sheets read the earlier jobs' sizes), then each
// procedure in turn, then every job destroyed.
void RunOnce() {
    for (TDrawProc proc : kRunTable) {
        auto* job = new _tag_DRAWINGPARAMS();
        job->drawProc = proc;
        DrawingJobs.push_back(job);
    }
    for (_tag_DRAWINGPARAMS* job : DrawingJobs) job->drawProc(job);
    for (_tag_DRAWINGPARAMS* job : DrawingJobs) delete job;
    DrawingJobs.clear();
}

void BM_DrawingRun(benchmark::State& state) {
    RunSurroundings run;
    if (!run.Connected()) {
        state.SkipWithError("the drawing server could not be started");
        return;
    }
    for (auto _ : state) RunOnce();
    if (run.dialogs.count > 0)
        state.SkipWithError(("a sheet reported a failure: " + run.dialogs.last).c_str());
    if (run.FilesWritten() != kRunTable.size()) state.SkipWithError("not every drawing was written");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["sheets"] = static_cast<double>(kRunTable.size());
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DrawingRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
