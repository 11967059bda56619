#include "tests/assembly/AssemblyInspection.h"

#include <algorithm>
#include <cmath>

#include "app/jobs/JobTable.h"
#include "assembly/AssemblySheets.h"

namespace assemblytest {

const std::vector<TDrawProc>& DetailSheets() {
    // The job table without its last two, the assembly and the specification sheet.
    static const std::vector<TDrawProc> sheets(SheetProcedureTable().begin(), SheetProcedureTable().end() - 2);
    return sheets;
}

RunJobs RunAllJobs(testsupport::DrawingSession& session) {
    // The sheets look up the sizes of this run's jobs only.
    session.DeleteJobs();
    RunJobs jobs;
    for (_tag_DRAWINGPARAMS* job : session.RunJobTable()) {
        if (job->drawProc == DrawAssemblySheet) jobs.assembly = job;
        if (job->drawProc == FillSpecificationSheet) jobs.specificationSheet = job;
    }
    return jobs;
}

std::vector<EntityInfo> AssemblyEntities(const testsupport::DrawingSession& session) {
    return SheetEntities(session, "drw_composition.dxf", 1);
}

std::vector<EntityInfo> SpecificationEntities(const testsupport::DrawingSession& session) {
    return SheetEntities(session, "drw_spec.dxf", -1);
}

int FindPolyline(const std::vector<EntityInfo>& entities, const std::vector<Pt>& vertices, double tolerance) {
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto& e = entities[i];
        if (e.kind != Kind::Polyline || e.polyline.vertices.size() != vertices.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < vertices.size() && same; ++k)
            same = std::abs(e.polyline.vertices[k].p.x - vertices[k].x) <= tolerance &&
                   std::abs(e.polyline.vertices[k].p.y - vertices[k].y) <= tolerance;
        if (same) return static_cast<int>(i);
    }
    return -1;
}

testsupport::Box ExtentOfRange(const std::vector<EntityInfo>& entities, std::size_t from, std::size_t count) {
    testsupport::Box box;
    for (std::size_t i = from; i < from + count && i < entities.size(); ++i)
        box.Add(testsupport::ExtentOf(entities[i]));
    return box;
}

void ExpectAssemblyHatch(const EntityInfo& entity, double angle) {
    ASSERT_EQ(entity.kind, Kind::Hatch) << testsupport::Describe(entity);
    const auto& h = entity.hatch;
    EXPECT_EQ(h.pattern, "ANSI31");
    EXPECT_FALSE(h.associative);
    EXPECT_EQ(entity.color, 6);
    EXPECT_NEAR(h.angle, angle, 1e-12);
    EXPECT_DOUBLE_EQ(h.scale, 10.0);
    EXPECT_NEAR(h.spacing, 1.25, 1e-12);
    EXPECT_EQ(h.loops.size(), 1u);
    EXPECT_TRUE(h.evaluated);
    EXPECT_FALSE(h.lines.empty());
}

}  // namespace assemblytest
