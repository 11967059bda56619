#include "app/jobs/JobTable.h"

#include <algorithm>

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

std::size_t JobRun::SavedDrawings() const {
    return static_cast<std::size_t>(
        std::count_if(jobs_.begin(), jobs_.end(), [](const _tag_DRAWINGPARAMS* job) { return job->saved; }));
}

void JobRun::Run(const std::function<void(std::size_t index, std::size_t count)>& beforeJob) {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (beforeJob) beforeJob(i, jobs_.size());
        jobs_[i]->drawProc(jobs_[i]);
    }
}
