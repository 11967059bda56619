// What the assembly tests share beyond the sheet tests' inspection: the program's run of every
// job, finding an outline among the entities drawn, and the assembly's hatches.
#pragma once

#include <vector>

#include "tests/support/EntityInspection.h"
#include "tests/support/SheetChecks.h"

namespace assemblytest {

using namespace sheettest;

// The fourteen detail sheet procedures, in run order.
const std::vector<TDrawProc>& DetailSheets();

// The program's run of the sixteen jobs in the session, after the jobs of earlier runs are
// destroyed; hands back the assembly's and the specification sheet's jobs.
struct RunJobs {
    _tag_DRAWINGPARAMS* assembly = nullptr;
    _tag_DRAWINGPARAMS* specificationSheet = nullptr;
};
RunJobs RunAllJobs(testsupport::DrawingSession& session);

// The assembly drawing and the specification sheet of the session's run.
std::vector<EntityInfo> AssemblyEntities(const testsupport::DrawingSession& session);
std::vector<EntityInfo> SpecificationEntities(const testsupport::DrawingSession& session);

// The index of the first polyline with exactly these vertices, or -1.
int FindPolyline(const std::vector<EntityInfo>& entities, const std::vector<Pt>& vertices, double tolerance = 1e-6);

// The smallest box around `count` entities from `from`.
testsupport::Box ExtentOfRange(const std::vector<EntityInfo>& entities, std::size_t from, std::size_t count);

// An evaluated "ANSI31" hatch in colour 6 at `angle`, pattern scale 10 and the A1 sheet's line
// spacing 1.25, with one outer loop and its lines computed.
void ExpectAssemblyHatch(const EntityInfo& entity, double angle);

}  // namespace assemblytest
