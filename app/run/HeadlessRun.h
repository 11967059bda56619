// The program's drawing run without its window, for the tests of the sheets, the picture
// generator and the benchmark: the drawing server connected as the window's start connects it,
// the templates and the project file's folder set, the sheet procedures run on their jobs, and
// everything undone at the end.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/jobs/JobTable.h"
#include "app/data/DesignParams.h"

class HeadlessRun {
public:
    // COM for this thread, "AutoCAD.Application.16" registered and created, its state object
    // fetched (AcadApp, AcadState); TemplatesDir and ProjectFileName set, so the sheets are
    // drawn from `templatesDir` into the project file's folder. A server that does not start
    // leaves AcadApp empty (Connected() is false); nothing is shown. A project folder whose name
    // the server cannot take unchanged, or a project that is one of its own drawings, raises
    // EProjectFolderError before anything is done.
    HeadlessRun(const std::filesystem::path& templatesDir, const std::filesystem::path& projectFile);
    // Deletes the jobs, closes every drawing, quits the server, clears the globals and ends COM.
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    bool Connected() const;

    // The run as the window makes it: a job for each procedure of the job table, all listed in
    // DrawingJobs first (later sheets read the earlier jobs' sizes), then each procedure called
    // in turn. The jobs stay until DeleteJobs() or the end of the run; the answer is this run's.
    const std::vector<_tag_DRAWINGPARAMS*>& RunJobTable();
    // One sheet procedure on a new job appended to DrawingJobs.
    _tag_DRAWINGPARAMS* RunJob(TDrawProc proc);
    // Every job made so far, in the order made.
    const std::vector<_tag_DRAWINGPARAMS*>& Jobs() const { return jobs_; }
    // Empties DrawingJobs and deletes the jobs.
    void DeleteJobs();

private:
    // One JobRun over `table`, kept with the others; its jobs.
    const std::vector<_tag_DRAWINGPARAMS*>& Run(const std::vector<TDrawProc>& table);

    std::vector<std::unique_ptr<JobRun>> runs_;
    std::vector<_tag_DRAWINGPARAMS*> jobs_;
};
