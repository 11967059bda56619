#include "tools/make_pictures/DrawingRun.h"

#include <stdexcept>

#include "app/JobTable.h"
#include "server/Server.h"

namespace fs = std::filesystem;

namespace pictures {

namespace {
double* const kB[17] = {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16, &B17};
double* const kV[3] = {&V1, &V2, &V3};
}  // namespace

Parameters DefaultParameters() { return Parameters{}; }

int MessageLog::Message(const MessageRequest& request) {
    messages.push_back(request.text);
    return IDOK;
}

bool MessageLog::FileDialog(const FileDialogRequest&, std::string*) { return false; }

DrawingRun::DrawingRun(const fs::path& folder, const Parameters& parameters) : folder_(folder) {
    fs::create_directories(folder_);
    // The sheets are read after they are closed: the server keeps them for that.
    keptBefore_ = inspect::KeptForInspection();
    inspect::KeepForInspection(true);
    previousSeam_ = CurrentDialogSeam();
    SetDialogSeam(&log_);
    CoInitialize(nullptr);
    RegisterDrawingServer();
    CLSID clsid;
    void* app = nullptr;
    if (FAILED(CLSIDFromProgID(AcadProgId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &app)))
        throw std::runtime_error("the drawing server cannot be started");
    AcadApp = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(app));
    AcadApp->GetAcadState(&AcadState);
    TemplatesDir = (fs::path(VELTOR_SOURCE_DIR) / "templates").string() + "/";
    ProjectFileName = (folder_ / "pictures.vlt").string();
    for (int i = 0; i < 17; ++i) *kB[i] = parameters.b[i];
    for (int i = 0; i < 3; ++i) *kV[i] = parameters.v[i];
    // As the program's run does: every job is created, listed, and then run in turn.
    for (TDrawProc proc : SheetProcedureTable()) {
        auto* job = new _tag_DRAWINGPARAMS();
        job->drawProc = proc;
        jobs_.push_back(job);
        DrawingJobs.push_back(job);
    }
    for (_tag_DRAWINGPARAMS* job : jobs_) job->drawProc(job);
}

DrawingRun::~DrawingRun() {
    DrawingJobs.clear();
    for (auto* job : jobs_) delete job;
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
    SetDialogSeam(previousSeam_);
    inspect::ResetApplication();
    inspect::KeepForInspection(keptBefore_);
}

inspect::DocumentInfo DrawingRun::Sheet(const std::string& fileName) const {
    const fs::path wanted = folder_ / fileName;
    std::optional<inspect::DocumentInfo> found;
    // The last document saved under that name: the sheet's final state.
    for (inspect::DocumentInfo& d : inspect::AllDocuments())
        if (!d.fileName.empty() && fs::path(d.fileName) == wanted) found = std::move(d);
    if (!found) throw std::runtime_error("the run drew no sheet " + fileName);
    return *found;
}

_tag_DRAWINGPARAMS* DrawingRun::Job(int type) const {
    for (_tag_DRAWINGPARAMS* job : jobs_)
        if (job->type == type) return job;
    throw std::runtime_error("the run has no job of sheet " + std::to_string(type));
}

DrawingRun::Scratch DrawingRun::NewDrawing() {
    Scratch s;
    IAcadDocumentsPtr documents;
    if (FAILED(AcadApp->get_Documents(&documents)) || FAILED(documents->Add(TNoParam(), &s.document)) ||
        FAILED(s.document->get_ModelSpace(&s.modelSpace)))
        throw std::runtime_error("the drawing server gives no new drawing");
    return s;
}

inspect::DocumentInfo DrawingRun::Scratch::Contents() const {
    std::optional<inspect::DocumentInfo> d = inspect::DocumentOf(document.get());
    if (!d) throw std::runtime_error("the scratch drawing is gone");
    return *d;
}

}  // namespace pictures
