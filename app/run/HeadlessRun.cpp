#include "app/run/HeadlessRun.h"

#include "app/JobTable.h"
#include "server/Server.h"

namespace fs = std::filesystem;

HeadlessRun::HeadlessRun(const fs::path& templatesDir, const fs::path& projectFile) {
    CoInitialize(nullptr);
    RegisterDrawingServer();
    CLSID clsid;
    void* application = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(AcadProgId, &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &application)))
        AcadApp = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(application));
    if (AcadApp) AcadApp->GetAcadState(&AcadState);
    TemplatesDir = templatesDir.string() + "/";
    ProjectFileName = projectFile.string();
    SetErrorInfo(0, nullptr);
}

HeadlessRun::~HeadlessRun() {
    DeleteJobs();
    if (AcadApp) {
        IAcadDocumentsPtr documents;
        if (SUCCEEDED(AcadApp->get_Documents(&documents)) && documents) documents->Close();
        AcadApp->Quit();
    }
    AcadState.Reset();
    AcadApp.Reset();
    ProjectFileName.clear();
    TemplatesDir.clear();
    SetErrorInfo(0, nullptr);
    CoUninitialize();
}

bool HeadlessRun::Connected() const { return AcadApp && AcadState; }

_tag_DRAWINGPARAMS* HeadlessRun::NewJob(TDrawProc proc) {
    auto* job = new _tag_DRAWINGPARAMS();
    job->drawProc = proc;
    jobs_.push_back(job);
    DrawingJobs.push_back(job);
    return job;
}

void HeadlessRun::RunJobTable() {
    const std::size_t first = jobs_.size();
    for (TDrawProc proc : JobTable()) NewJob(proc);
    for (std::size_t i = first; i < jobs_.size(); ++i) jobs_[i]->drawProc(jobs_[i]);
}

_tag_DRAWINGPARAMS* HeadlessRun::RunJob(TDrawProc proc) {
    _tag_DRAWINGPARAMS* job = NewJob(proc);
    proc(job);
    return job;
}

void HeadlessRun::DeleteJobs() {
    DrawingJobs.clear();
    for (auto* job : jobs_) delete job;
    jobs_.clear();
}
