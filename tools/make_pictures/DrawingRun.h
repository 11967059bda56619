// A drawing run of the program without its window, for the pictures: the drawing server
// connected, the design parameters set, the sixteen sheet procedures run in their order into a
// folder of their own, and the documents they drew read back through the server's inspection.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"
#include "app/data/ParameterTable.h"
#include "app/run/HeadlessRun.h"
#include "platform/ui/Dialogs.h"
#include "server/Inspect.h"

namespace pictures {

// B1..B17 and V1..V3.
using Parameters = ParameterValues;
// The start values of a new project: triangular clamp, hole and bevels drawn.
Parameters DefaultParameters();

// Keeps every message box the drawing code shows (reports of failed automation calls).
class MessageLog : public DialogSeam {
public:
    int Message(const MessageRequest& request) override;
    bool FileDialog(const FileDialogRequest& request, std::string* fileName) override;
    std::vector<std::string> messages;
};

// One run. The jobs stay alive, as in the program, until the run is destroyed, so that part
// views drawn into a scratch drawing meanwhile find the detail sheets' sizes.
class DrawingRun {
public:
    // `folder` receives the run's drawings (it is created; the caller removes it).
    DrawingRun(const std::filesystem::path& folder, const Parameters& parameters);
    ~DrawingRun();
    DrawingRun(const DrawingRun&) = delete;
    DrawingRun& operator=(const DrawingRun&) = delete;

    // The final state of the sheet the run saved as `fileName` ("drw_composition.dxf").
    inspect::DocumentInfo Sheet(const std::string& fileName) const;

    // A new blank drawing of the server and its model space, for part views and highlights.
    struct Scratch {
        IAcadDocumentPtr document;
        IAcadModelSpacePtr modelSpace;
        // What the drawing holds now.
        inspect::DocumentInfo Contents() const;
    };
    Scratch NewDrawing();

    // The run's job of a sheet (1 ... 18, 100, 101).
    _tag_DRAWINGPARAMS* Job(int type) const;

    // Messages the drawing code showed in this run (none when every call succeeded).
    const std::vector<std::string>& Messages() const { return log_.messages; }

private:
    std::filesystem::path folder_;
    MessageLog log_;
    DialogSeam* previousSeam_ = nullptr;
    bool keptBefore_ = false;
    std::optional<HeadlessRun> run_;
};

}  // namespace pictures
