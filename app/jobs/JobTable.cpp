#include "app/jobs/JobTable.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "assembly/AssemblySheets.h"
#include "parts/SheetProcedures.h"

namespace {
const std::vector<TDrawProc>* installedTable = nullptr;
}

const std::vector<TDrawProc>& SheetProcedureTable() {
    static const std::vector<TDrawProc> table = {
        DrawHandwheelSheet,          // sheet 1
        DrawRodSheet,                // sheet 2
        DrawClampBaseSheet,          // sheet 3
        DrawClampPressingPartSheet,  // sheet 4
        DrawCentralGuideRodSheet,    // sheet 5
        DrawLegBaseSheet,            // sheet 6
        DrawLegSheet,                // sheet 8
        DrawFootSheet,               // sheet 9
        DrawClampFixingBaseSheet,    // sheet 10
        DrawClampHandwheelSheet,     // sheet 11
        DrawClampSpringSheet,        // sheet 12
        DrawClampGuideRodSheet,      // sheet 13
        DrawStopSheet,               // sheet 15
        DrawBracketSheet,            // sheet 18
        DrawAssemblySheet,           // sheet 100, the assembly
        FillSpecificationSheet,      // sheet 101, the specification sheet
    };
    return table;
}

const std::vector<TDrawProc>& JobTable() {
    return installedTable != nullptr ? *installedTable : SheetProcedureTable();
}

void SetJobTableForTests(const std::vector<TDrawProc>* table) { installedTable = table; }

JobRun::JobRun(const std::vector<TDrawProc>& table) {
    jobs_.reserve(table.size());
    for (TDrawProc proc : table) {
        auto* job = new _tag_DRAWINGPARAMS();
        job->drawProc = proc;
        jobs_.push_back(job);
        DrawingJobs.push_back(job);
    }
}

JobRun::~JobRun() {
    for (auto*& job : jobs_) {
        std::erase(DrawingJobs, job);
        delete job;
        job = nullptr;
    }
}

std::map<std::string, JobRun::FileIdentity> JobRun::DrawingFiles() {
    std::map<std::string, FileIdentity> files;
    std::error_code error;
    // A project named without a folder stands in the working folder.
    std::filesystem::path folder = std::filesystem::path(ProjectFileName).parent_path();
    if (folder.empty()) folder = ".";
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with("drw_") || !name.ends_with(".dxf")) continue;
        struct stat st {};
        if (stat(entry->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        files[name] =
            FileIdentity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                         static_cast<unsigned long long>(st.st_size),
                         st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec,
                         st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return files;
}

std::size_t JobRun::SavedDrawings() const {
    const std::map<std::string, FileIdentity> now = DrawingFiles();
    std::size_t saved = 0;
    for (const _tag_DRAWINGPARAMS* job : jobs_) {
        const auto after = now.find(DrawingFileName(job->type));
        if (after == now.end()) continue;
        const auto before = filesBefore_.find(after->first);
        if (before == filesBefore_.end() || !(before->second == after->second)) ++saved;
    }
    return saved;
}

void JobRun::Run(const std::function<void(std::size_t index, std::size_t count)>& beforeJob) {
    filesBefore_ = DrawingFiles();
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (beforeJob) beforeJob(i, jobs_.size());
        jobs_[i]->drawProc(jobs_[i]);
    }
}
