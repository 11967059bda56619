#include "tests/parts_11_18/ClampPartsInspection.h"

#include <cmath>
#include <numbers>

#include "drawing_kit/Drawengine.h"
#include "tests/support/SheetChecks.h"

namespace clamptest {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

inspect::DocumentInfo SheetDocument(const testsupport::DrawingSession& session, const std::string& fileName) {
    const std::string path = (session.Folder() / fileName).string();
    inspect::DocumentInfo found;
    bool any = false;
    for (auto& document : inspect::AllDocuments())
        if (EndsWith(document.fileName, path)) {
            found = document;  // the last one saved under that name
            any = true;
        }
    EXPECT_TRUE(any) << "no drawing saved as " << path;
    return found;
}

std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      int format) {
    return testsupport::DrawnEntities(SheetDocument(session, fileName), format);
}

AssemblyDrawing::AssemblyDrawing() {
    job_.type = 100;
    job_.format = 1;
    job_.scale = 1.0;
    OpenSheet(&job_, std::addressof(document_));
    modelSpace_ = SheetModelSpace(std::addressof(document_));
    TakeDrawn();
}

AssemblyDrawing::~AssemblyDrawing() {
    modelSpace_.Reset();
    SaveAndCloseSheet(std::addressof(document_));
}

std::vector<EntityInfo> AssemblyDrawing::TakeDrawn() {
    std::vector<EntityInfo> drawn;
    if (!modelSpace_) return drawn;
    const auto document = inspect::DocumentOf(modelSpace_.get());
    if (!document) return drawn;
    for (std::size_t i = seen_; i < document->entities.size(); ++i) drawn.push_back(document->entities[i]);
    seen_ = document->entities.size();
    return drawn;
}

std::string KindsOf(const std::vector<EntityInfo>& entities) {
    std::string kinds;
    for (const auto& e : entities) {
        if (!kinds.empty()) kinds += ' ';
        kinds += inspect::KindName(e.kind);
    }
    return kinds;
}

void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Polyline);
    const auto& v = entity.polyline.vertices;
    ASSERT_EQ(v.size(), expected.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, tolerance) << "vertex " << i;
        EXPECT_NEAR(v[i].y, expected[i].y, tolerance) << "vertex " << i;
    }
}

void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text) {
    ASSERT_EQ(entity.kind, Kind::Dimension);
    const auto& d = entity.dimension;
    ASSERT_EQ(d.kind, inspect::DimKind::Rotated);
    EXPECT_NEAR(d.ext1.x, ext1.x, 1e-9);
    EXPECT_NEAR(d.ext1.y, ext1.y, 1e-9);
    EXPECT_NEAR(d.ext2.x, ext2.x, 1e-9);
    EXPECT_NEAR(d.ext2.y, ext2.y, 1e-9);
    EXPECT_NEAR(d.dimLine.x, dimLine.x, 1e-9);
    EXPECT_NEAR(d.dimLine.y, dimLine.y, 1e-9);
    EXPECT_NEAR(d.rotation, horizontal ? 0.0 : std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(d.textOverride, text);
    EXPECT_EQ(entity.color, 5);
}

void ExpectHatch(const EntityInfo& entity, double angle, double scale, double spacing, double area) {
    ASSERT_EQ(entity.kind, Kind::Hatch);
    const auto& h = entity.hatch;
    EXPECT_EQ(h.pattern, "ANSI31");
    EXPECT_FALSE(h.associative);
    EXPECT_EQ(entity.color, 6);
    EXPECT_NEAR(h.angle, angle, 1e-12);
    EXPECT_DOUBLE_EQ(h.scale, scale);
    EXPECT_NEAR(h.spacing, spacing, 1e-9);
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_NEAR(LoopArea(h.loops[0]), area, 1e-6 * area + 1e-9);
    EXPECT_TRUE(h.evaluated);
    EXPECT_FALSE(h.lines.empty());
}

double LoopArea(const inspect::Loop& loop) {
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
    return std::abs(twice / 2);
}

}  // namespace clamptest
