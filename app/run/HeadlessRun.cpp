#include "app/run/HeadlessRun.h"

#include "server/Server.h"

namespace fs = std::filesystem;

HeadlessRun::HeadlessRun(const fs::path& templatesDir, const fs::path& projectFile) {
    // A name without a folder stands in the working folder: the name is made whole once, here,
    // so that the drawings go beside the project whatever changes the working folder later.
    const std::string project = fs::absolute(projectFile).string();
    // Before anything is set up: a folder the drawings cannot be written to as named is refused.
    CheckProjectFolder(project);
    CoInitialize(nullptr);
    RegisterDrawingServer();
    CLSID clsid;
    void* application = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(AcadProgId, &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &application)))
        AcadApp = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(application));
    if (AcadApp) AcadApp->GetAcadState(&AcadState);
    TemplatesDir = templatesDir.string() + "/";
    ProjectFileName = project;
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

const std::vector<_tag_DRAWINGPARAMS*>& HeadlessRun::Run(const std::vector<TDrawProc>& table) {
    JobRun& run = *runs_.emplace_back(std::make_unique<JobRun>(table));
    jobs_.insert(jobs_.end(), run.Jobs().begin(), run.Jobs().end());
    run.Run();
    return run.Jobs();
}

const std::vector<_tag_DRAWINGPARAMS*>& HeadlessRun::RunJobTable() { return Run(JobTable()); }

_tag_DRAWINGPARAMS* HeadlessRun::RunJob(TDrawProc proc) { return Run({proc}).front(); }

void HeadlessRun::DeleteJobs() {
    jobs_.clear();
    runs_.clear();
}
