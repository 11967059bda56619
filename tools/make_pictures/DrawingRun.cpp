#include "tools/make_pictures/DrawingRun.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace pictures {

Parameters DefaultParameters() { return StartParameterValues(); }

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
    run_.emplace(fs::path(VELTOR_SOURCE_DIR) / "templates", folder_ / "pictures.vlt");
    if (!run_->Connected()) {
        run_.reset();
        SetDialogSeam(previousSeam_);
        inspect::KeepForInspection(keptBefore_);
        throw std::runtime_error("the drawing server cannot be started");
    }
    ApplyParameterValues(parameters);
    run_->RunJobTable();
}

DrawingRun::~DrawingRun() {
    run_.reset();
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
    for (_tag_DRAWINGPARAMS* job : run_->Jobs())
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
