// What the assembly tests share: a run of every detail job followed by the assembly and the
// specification, the entities each sheet drew, and expectations on them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/AutoCAD_TLB.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace assemblytest {

using inspect::EntityInfo;
using inspect::Kind;

struct Pt {
    double x;
    double y;
};

// The fourteen detail sheet procedures, in run order.
const std::vector<TDrawProc>& DetailSheets();

// Runs the detail jobs in run order, then the assembly and the specification, on a fresh job
// list; hands back the assembly's and the specification's jobs.
struct RunJobs {
    _tag_DRAWINGPARAMS* assembly = nullptr;
    _tag_DRAWINGPARAMS* specification = nullptr;
};
RunJobs RunAllJobs(testsupport::DrawingSession& session);

// The saved drawing `fileName` of the session's folder, as the server holds it (the last one
// saved under that name).
inspect::DocumentInfo SavedDocument(const testsupport::DrawingSession& session, const std::string& fileName);
// What the sheet procedure drew into it, after the template's own entities.
std::vector<EntityInfo> DrawnOn(const testsupport::DrawingSession& session, const std::string& fileName, int format);

// A blank A1 sheet opened as the assembly's, for drawing single operations on it. Saved and
// closed when it goes out of scope.
class A1Sheet {
public:
    A1Sheet();
    ~A1Sheet();
    A1Sheet(const A1Sheet&) = delete;
    A1Sheet& operator=(const A1Sheet&) = delete;
    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    // The entities drawn since the sheet was opened or since the last call.
    std::vector<EntityInfo> TakeDrawn();

private:
    _tag_DRAWINGPARAMS job_;
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    std::size_t seen_ = 0;
};

// Kinds in drawing order, as text ("Polyline Hatch ..."), for a readable comparison.
std::string KindsOf(const std::vector<EntityInfo>& entities, std::size_t from = 0, std::size_t count = SIZE_MAX);

void ExpectPoint(inspect::Point actual, Pt expected, double tolerance = 1e-9);
void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance = 1e-9);
// An evaluated "ANSI31" hatch in colour 6 at `angle`, pattern scale 10 and the A1 sheet's
// line spacing 1.25, with one outer loop.
void ExpectAssemblyHatch(const EntityInfo& entity, double angle);

// The index of the first polyline with exactly these vertices, or -1.
int FindPolyline(const std::vector<EntityInfo>& entities, const std::vector<Pt>& vertices, double tolerance = 1e-6);

// The area a loop encloses, arcs (bulges) included, signed (counter-clockwise positive).
double SignedLoopArea(const inspect::Loop& loop);

}  // namespace assemblytest
