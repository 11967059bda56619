#include "tests/assembly/AssemblyInspection.h"

#include <cmath>

#include "assembly/AssemblySheets.h"
#include "drawing_kit/Drawengine.h"
#include "parts/SheetProcedures.h"
#include "tests/support/SheetChecks.h"

namespace assemblytest {

const std::vector<TDrawProc>& DetailSheets() {
    static const std::vector<TDrawProc> sheets = {
        DrawHandwheelSheet,       DrawRodSheet,         DrawClampBaseSheet,       DrawClampPressingPartSheet,
        DrawCentralGuideRodSheet, DrawLegBaseSheet,     DrawLegSheet,             DrawFootSheet,
        DrawClampFixingBaseSheet, DrawClampHandwheelSheet, DrawClampSpringSheet, DrawClampGuideRodSheet,
        DrawStopSheet,            DrawBracketSheet};
    return sheets;
}

RunJobs RunAllJobs(testsupport::DrawingSession& session) {
    DrawingJobs.clear();
    for (TDrawProc proc : DetailSheets()) session.RunJob(proc);
    RunJobs jobs;
    jobs.assembly = session.RunJob(DrawAssemblySheet);
    jobs.specification = session.RunJob(FillSpecificationSheet);
    return jobs;
}

inspect::DocumentInfo SavedDocument(const testsupport::DrawingSession& session, const std::string& fileName) {
    const std::string path = (session.Folder() / fileName).string();
    inspect::DocumentInfo found;
    bool any = false;
    for (auto& document : inspect::AllDocuments())
        if (document.fileName == path) {
            found = document;
            any = true;
        }
    EXPECT_TRUE(any) << "no drawing saved as " << path;
    return found;
}

std::vector<EntityInfo> DrawnOn(const testsupport::DrawingSession& session, const std::string& fileName, int format) {
    return testsupport::DrawnEntities(SavedDocument(session, fileName), format);
}

A1Sheet::A1Sheet() {
    job_.type = 100;
    job_.format = 1;
    job_.scale = 1.0;
    OpenSheet(&job_, std::addressof(document_));
    modelSpace_ = SheetModelSpace(std::addressof(document_));
    TakeDrawn();
}

A1Sheet::~A1Sheet() {
    modelSpace_.Reset();
    SaveAndCloseSheet(std::addressof(document_));
}

std::vector<EntityInfo> A1Sheet::TakeDrawn() {
    std::vector<EntityInfo> drawn;
    if (!modelSpace_) return drawn;
    const auto document = inspect::DocumentOf(modelSpace_.get());
    if (!document) return drawn;
    for (std::size_t i = seen_; i < document->entities.size(); ++i) drawn.push_back(document->entities[i]);
    seen_ = document->entities.size();
    return drawn;
}

int FindPolyline(const std::vector<EntityInfo>& entities, const std::vector<Pt>& vertices, double tolerance) {
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto& e = entities[i];
        if (e.kind != Kind::Polyline || e.polyline.vertices.size() != vertices.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < vertices.size() && same; ++k)
            same = std::abs(e.polyline.vertices[k].x - vertices[k].x) <= tolerance &&
                   std::abs(e.polyline.vertices[k].y - vertices[k].y) <= tolerance;
        if (same) return static_cast<int>(i);
    }
    return -1;
}

std::string KindsOf(const std::vector<EntityInfo>& entities, std::size_t from, std::size_t count) {
    std::string kinds;
    for (std::size_t i = from; i < entities.size() && i - from < count; ++i) {
        if (!kinds.empty()) kinds += ' ';
        kinds += inspect::KindName(entities[i].kind);
    }
    return kinds;
}

void ExpectPoint(inspect::Point actual, Pt expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Polyline) << testsupport::Describe(entity);
    const auto& v = entity.polyline.vertices;
    ASSERT_EQ(v.size(), expected.size()) << testsupport::Describe(entity);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, tolerance) << testsupport::Describe(entity) << ", vertex " << i;
        EXPECT_NEAR(v[i].y, expected[i].y, tolerance) << testsupport::Describe(entity) << ", vertex " << i;
    }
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

double SignedLoopArea(const inspect::Loop& loop) {
    double twice = 0.0;
    const auto& v = loop.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        twice += a.x * b.y - b.x * a.y;
        if (a.bulge != 0.0) {
            // The circular segment between the chord and the arc, on the bulge's side.
            const double theta = 4 * std::atan(a.bulge);
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double r = chord / (2 * std::sin(std::abs(theta) / 2));
            const double segment = r * r / 2 * (std::abs(theta) - std::sin(std::abs(theta)));
            twice += 2 * (theta > 0 ? segment : -segment);
        }
    }
    return twice / 2;
}

}  // namespace assemblytest
