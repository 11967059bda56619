#include "tests/support/DrawingFixture.h"

#include <random>

#include "server/Inspect.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace testsupport {

namespace {

const ParameterRow& Row(int row) { return kParameterRows[row - 1]; }

// Keeps the rows that bound each other in order: a row below its lower-bound row is lifted to
// it, and an upper-bound row below the row it bounds is lifted to that row.
void KeepSpreadOrder(ParameterSet& s) {
    for (int row = 1; row <= kNumberRowCount; ++row) {
        double& value = s.b[row - 1];
        if (Row(row).minRow != 0 && value < s.b[Row(row).minRow - 1]) value = s.b[Row(row).minRow - 1];
        if (Row(row).maxRow != 0 && value > s.b[Row(row).maxRow - 1]) s.b[Row(row).maxRow - 1] = value;
    }
}

}  // namespace

ParameterSet DefaultParameters() { return StartParameterValues(); }

void ApplyParameters(const ParameterSet& set) { ApplyParameterValues(set); }

void SetDefaultParameters() { ApplyParameters(DefaultParameters()); }

double LowestValue(int row) { return Row(row).minRow != 0 ? LowestValue(Row(row).minRow) : Row(row).min; }

double HighestValue(int row) { return Row(row).maxRow != 0 ? HighestValue(Row(row).maxRow) : Row(row).max; }

std::vector<ParameterSet> SweepParameters(int randomCount) {
    std::vector<ParameterSet> sets;
    for (int options = 0; options < 8; ++options) {
        ParameterSet s = DefaultParameters();
        s.v[0] = (options & 1) ? 0.0 : 1.0;
        s.v[1] = (options & 2) ? 0.0 : 1.0;
        s.v[2] = (options & 4) ? 0.0 : 1.0;
        sets.push_back(s);
        for (int row = 1; row <= kNumberRowCount; ++row) {
            for (double bound : {LowestValue(row), HighestValue(row)}) {
                ParameterSet b = s;
                b.b[row - 1] = bound;
                KeepSpreadOrder(b);
                sets.push_back(b);
            }
        }
        // All at the upper bounds, and all at the lower bounds.
        ParameterSet hi = s, lo = s;
        for (int row = 1; row <= kNumberRowCount; ++row) {
            hi.b[row - 1] = HighestValue(row);
            lo.b[row - 1] = LowestValue(row);
        }
        sets.push_back(hi);
        sets.push_back(lo);
    }
    std::mt19937 rng(20261221);
    for (int n = 0; n < randomCount; ++n) {
        ParameterSet s{};
        for (int row = 1; row <= kNumberRowCount; ++row)
            s.b[row - 1] = std::uniform_real_distribution<double>(LowestValue(row), HighestValue(row))(rng);
        // A row bounded by others is drawn again between the values they were given.
        for (int row = 1; row <= kNumberRowCount; ++row) {
            if (Row(row).minRow == 0 && Row(row).maxRow == 0) continue;
            const double low = Row(row).minRow != 0 ? s.b[Row(row).minRow - 1] : Row(row).min;
            const double high = Row(row).maxRow != 0 ? s.b[Row(row).maxRow - 1] : Row(row).max;
            s.b[row - 1] = std::uniform_real_distribution<double>(low, high)(rng);
        }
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
    run_.emplace(SourceDir() / "templates", folder_ / "project.vlt");
    SetDefaultParameters();
}

DrawingSession::~DrawingSession() {
    run_.reset();
    SetDialogSeam(previousSeam_);
}

std::string DrawingSession::MessagesText() const {
    std::string all;
    for (const auto& m : dialogs_.messages) all += "[" + m.caption + "] " + m.text + "\n";
    return all;
}

_tag_DRAWINGPARAMS* DrawingSession::RunJob(TDrawProc proc) { return run_->RunJob(proc); }

const std::vector<_tag_DRAWINGPARAMS*>& DrawingSession::RunJobTable() { return run_->RunJobTable(); }

void DrawingSession::DeleteJobs() { run_->DeleteJobs(); }

}  // namespace testsupport
