// The sheet procedures of a drawing run, in run order: fourteen detail sheets, the assembly and
// the specification sheet. The order binds: the assembly reads the detail jobs' sizes. And the
// run itself, shared by the window, the run without the window and the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "app/data/DesignParams.h"

// The table the run uses: the sixteen sheet procedures, or the one a test installed.
const std::vector<TDrawProc>& JobTable();
// The sixteen sheet procedures.
const std::vector<TDrawProc>& SheetProcedureTable();
// Makes the run use another table (tests that watch a run); null restores the real one.
void SetJobTableForTests(const std::vector<TDrawProc>* table);

// The jobs of one run. Making it creates a job for each procedure of the table (empty maps, a
// zero header, its `drawProc`) and appends them all to DrawingJobs in table order before any
// runs, since a later sheet reads the sizes an earlier job stored. Its end destroys them in that
// order and takes them out of DrawingJobs, also when a procedure threw.
class JobRun {
public:
    explicit JobRun(const std::vector<TDrawProc>& table);
    ~JobRun();
    JobRun(const JobRun&) = delete;
    JobRun& operator=(const JobRun&) = delete;

    // Calls each job's procedure with the job, in order; `beforeJob(i, n)` is called just before
    // job i (from 0) of the n. An exception ends the loop and goes on to the caller.
    void Run(const std::function<void(std::size_t index, std::size_t count)>& beforeJob = {});
    const std::vector<_tag_DRAWINGPARAMS*>& Jobs() const { return jobs_; }
    // How many of the jobs saved their drawing: the kit marked each that its sheet's end wrote
    // under the sheet's name. A sheet whose save failed (reported by its procedure) and a job
    // that did not run saved nothing.
    std::size_t SavedDrawings() const;

private:
    std::vector<_tag_DRAWINGPARAMS*> jobs_;
};
