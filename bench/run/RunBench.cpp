// A drawing run as the window makes it, without the window: the jobs created in run order with
// their sheet procedures, each procedure called in turn with the real drawing server writing its
// drawing into a temporary folder, then the jobs destroyed. Reports the peak memory of the
// process (getrusage) and fails the run when any message box was shown.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/jobs/JobTable.h"
#include "app/data/ParameterTable.h"
#include "app/run/HeadlessRun.h"
#include "platform/ui/Dialogs.h"

namespace fs = std::filesystem;

namespace {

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

// The run without the window, drawing from the templates of the source tree into a project
// file's fresh temporary folder at the start values of a new project; all undone when it goes.
class RunSurroundings {
public:
    RunSurroundings() {
        std::string pattern = (fs::temp_directory_path() / "veltor-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        SetDialogSeam(&dialogs);
        run.emplace(fs::path(VELTOR_SOURCE_DIR) / "templates", folder_ / "project.vlt");
        ApplyParameterValues(StartParameterValues());
    }
    ~RunSurroundings() {
        run.reset();
        SetDialogSeam(nullptr);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    RunSurroundings(const RunSurroundings&) = delete;
    RunSurroundings& operator=(const RunSurroundings&) = delete;
    std::size_t FilesWritten() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) n += entry.path().extension() == ".dxf";
        return n;
    }

    CountingDialogs dialogs;
    std::optional<HeadlessRun> run;

private:
    fs::path folder_;
};

void BM_DrawingRun(benchmark::State& state) {
    RunSurroundings surroundings;
    HeadlessRun& run = *surroundings.run;
    if (!run.Connected()) {
        state.SkipWithError("the drawing server could not be started");
        return;
    }
    // One run: every job created first (the later sheets read the earlier jobs' sizes), then
    // each procedure in turn, then every job destroyed.
    for (auto _ : state) {
        run.RunJobTable();
        run.DeleteJobs();
    }
    if (surroundings.dialogs.count > 0)
        state.SkipWithError(("a sheet reported a failure: " + surroundings.dialogs.last).c_str());
    if (surroundings.FilesWritten() != JobTable().size()) state.SkipWithError("not every drawing was written");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["sheets"] = static_cast<double>(JobTable().size());
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DrawingRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
