// A drawing run's surroundings for tests of the kit and of the sheets: the real drawing server
// registered and connected (AcadApp, AcadState), the templates folder of the source tree, a
// project file in a fresh folder, the design parameters at their start values, and every
// message box answered and recorded.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/data/DesignParams.h"
#include "app/data/ParameterTable.h"
#include "app/run/HeadlessRun.h"
#include "platform/ui/Dialogs.h"

namespace testsupport {

// The start values of a new project: B1..B17 and V1..V3 (triangular clamp, hole and bevels on).
void SetDefaultParameters();

// One parameter set: B1..B17 then V1..V3.
using ParameterSet = ParameterValues;
void ApplyParameters(const ParameterSet& set);
ParameterSet DefaultParameters();
// The smallest and the largest value grid row `row` (1 to 17) can ever be given: a bound taken
// from another row is that row's own smallest or largest value.
double LowestValue(int row);
double HighestValue(int row);
// Every bound of rows 1 to 17 at its lowest and highest value (the others at their start
// values, the rows that bound each other kept in order: B3 <= B4 <= B2), both clamp shapes and
// both states of V2 and V3, plus `randomCount` random points inside the ranges (fixed seed)
// respecting the bounds between the rows.
std::vector<ParameterSet> SweepParameters(int randomCount);

// Records every message box and answers it with `answer` (IDOK by default).
class RecordingDialogs : public DialogSeam {
public:
    int Message(const MessageRequest& request) override;
    bool FileDialog(const FileDialogRequest& request, std::string* fileName) override;
    std::vector<MessageRequest> messages;
    int answer = IDOK;
    std::string fileToChoose;  // empty: the dialog is cancelled
};

// Connects to the server for the lifetime of the object and restores everything afterwards.
class DrawingSession {
public:
    // `name`: the test's output folder under build/test-output; the project file is
    // <folder>/project.vlt and the templates are the source tree's templates/.
    explicit DrawingSession(const std::string& name);
    ~DrawingSession();
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    RecordingDialogs& Dialogs() { return dialogs_; }
    // Messages shown so far (ShowComErrorInfo reports, ShowMessage).
    std::size_t MessageCount() const { return dialogs_.messages.size(); }
    // All messages as one text, for failure output.
    std::string MessagesText() const;

    // Runs one sheet procedure on a job that is appended to DrawingJobs (as the run does);
    // the job stays in the list until the session ends.
    _tag_DRAWINGPARAMS* RunJob(TDrawProc proc);
    // The program's run of the job table: every job made first, then each procedure in turn; the
    // jobs stay until the session ends. The answer is the run's jobs in table order.
    const std::vector<_tag_DRAWINGPARAMS*>& RunJobTable();
    // Destroys every job run so far and takes it out of DrawingJobs.
    void DeleteJobs();

private:
    std::filesystem::path folder_;
    RecordingDialogs dialogs_;
    DialogSeam* previousSeam_ = nullptr;
    std::optional<HeadlessRun> run_;
};

}  // namespace testsupport
