#include "tests/support/DrawingFixture.h"

#include <random>

#include "server/Inspect.h"
#include "server/Server.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {
double* const kB[17] = {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16, &B17};
double* const kV[3] = {&V1, &V2, &V3};
// Start values and permitted ranges of rows 1 to 17 (rows 3 and 4 are bounded by rows 2 and 3).
constexpr double kStart[17] = {12, 200, 200, 200, 120, 12, 12, 200, 26, 16, 10, 60, 4, 18, 48, 20, 60};
constexpr double kMin[17] = {12, 200, 200, 200, 120, 12, 12, 200, 26, 16, 10, 60, 4, 18, 48, 20, 60};
constexpr double kMax[17] = {16, 300, 300, 300, 180, 16, 16, 240, 32, 20, 16, 80, 6, 24, 64, 26, 80};

// Keeps 200 <= B3 <= B4 <= B2 by lifting B2 and B4 where a bound moved B3 above them.
void KeepSpreadOrder(ParameterSet& s) {
    if (s.b[2] > s.b[1]) s.b[1] = s.b[2];
    if (s.b[3] < s.b[2]) s.b[3] = s.b[2];
    if (s.b[3] > s.b[1]) s.b[1] = s.b[3];
}
}  // namespace

ParameterSet DefaultParameters() {
    ParameterSet s{};
    for (int i = 0; i < 17; ++i) s.b[i] = kStart[i];
    s.v[0] = s.v[1] = s.v[2] = 1.0;
    return s;
}

void ApplyParameters(const ParameterSet& set) {
    for (int i = 0; i < 17; ++i) *kB[i] = set.b[i];
    for (int i = 0; i < 3; ++i) *kV[i] = set.v[i];
}

void SetDefaultParameters() { ApplyParameters(DefaultParameters()); }

std::vector<ParameterSet> SweepParameters(int randomCount) {
    std::vector<ParameterSet> sets;
    for (int options = 0; options < 8; ++options) {
        ParameterSet s = DefaultParameters();
        s.v[0] = (options & 1) ? 0.0 : 1.0;
        s.v[1] = (options & 2) ? 0.0 : 1.0;
        s.v[2] = (options & 4) ? 0.0 : 1.0;
        sets.push_back(s);
        for (int row = 0; row < 17; ++row) {
            for (double bound : {kMin[row], kMax[row]}) {
                ParameterSet b = s;
                b.b[row] = bound;
                KeepSpreadOrder(b);
                sets.push_back(b);
            }
        }
        // All at the upper bounds, and all at the lower bounds.
        ParameterSet hi = s, lo = s;
        for (int row = 0; row < 17; ++row) {
            hi.b[row] = kMax[row];
            lo.b[row] = kMin[row];
        }
        sets.push_back(hi);
        sets.push_back(lo);
    }
    std::mt19937 rng(20261221);
    for (int n = 0; n < randomCount; ++n) {
        ParameterSet s{};
        for (int row = 0; row < 17; ++row)
            s.b[row] = std::uniform_real_distribution<double>(kMin[row], kMax[row])(rng);
        s.b[2] = std::uniform_real_distribution<double>(200.0, s.b[1])(rng);
        s.b[3] = std::uniform_real_distribution<double>(s.b[2], s.b[1])(rng);
        for (double& v : s.v) v = (rng() & 1) ? 1.0 : 0.0;
        sets.push_back(s);
    }
    return sets;
}

int RecordingDialogs::Message(const MessageRequest& request) {
    messages.push_back(request);
    return answer;
}

bool RecordingDialogs::FileDialog(const FileDialogRequest&, std::string* fileName) {
    if (fileToChoose.empty()) return false;
    *fileName = fileToChoose;
    return true;
}

DrawingSession::DrawingSession(const std::string& name) : folder_(FreshOutputDir(name)) {
    inspect::KeepForInspection(true);
    previousSeam_ = CurrentDialogSeam();
    SetDialogSeam(&dialogs_);
    CoInitialize(nullptr);
    RegisterDrawingServer();
    CLSID clsid;
    if (SUCCEEDED(CLSIDFromProgID(AcadProgId, &clsid))) {
        void* pv = nullptr;
        if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IAcadApplication, &pv)))
            AcadApp = IAcadApplicationPtr::Attach(static_cast<IAcadApplication*>(pv));
    }
    if (AcadApp) AcadApp->GetAcadState(&AcadState);
    TemplatesDir = (SourceDir() / "templates").string() + "/";
    ProjectFileName = (folder_ / "project.vlt").string();
    SetDefaultParameters();
    SetErrorInfo(0, nullptr);
}

DrawingSession::~DrawingSession() {
    DrawingJobs.clear();
    for (auto* job : ownedJobs_) delete job;
    if (AcadApp) {
        IAcadDocumentsPtr docs;
        if (SUCCEEDED(AcadApp->get_Documents(&docs)) && docs) docs->Close();
    }
    AcadState.Reset();
    AcadApp.Reset();
    ProjectFileName.clear();
    TemplatesDir.clear();
    SetErrorInfo(0, nullptr);
    CoUninitialize();
    SetDialogSeam(previousSeam_);
}

std::string DrawingSession::MessagesText() const {
    std::string all;
    for (const auto& m : dialogs_.messages) all += "[" + m.caption + "] " + m.text + "\n";
    return all;
}

_tag_DRAWINGPARAMS* DrawingSession::RunJob(TDrawProc proc) {
    auto* job = new _tag_DRAWINGPARAMS();
    job->drawProc = proc;
    ownedJobs_.push_back(job);
    DrawingJobs.push_back(job);
    proc(job);
    return job;
}

}  // namespace testsupport
