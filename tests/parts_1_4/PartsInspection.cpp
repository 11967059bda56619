#include "tests/parts_1_4/PartsInspection.h"

#include <cmath>
#include <numbers>

#include "drawing_kit/Drawengine.h"
#include "tests/support/SheetChecks.h"

namespace parts14 {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

inspect::DocumentInfo SavedSheet(const testsupport::DrawingSession& session, const std::string& fileName) {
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

std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const _tag_DRAWINGPARAMS& job) {
    return testsupport::DrawnEntities(SavedSheet(session, "drw_" + std::to_string(job.type) + ".dxf"), job.format);
}

AssemblyDrawing::AssemblyDrawing() {
    job_.type = 100;
    job_.format = 1;
    job_.scale = 1.0;
    OpenSheet(&job_, std::addressof(document_));
    modelSpace_ = SheetModelSpace(std::addressof(document_));
    own_ = 0;
    if (const auto document = inspect::DocumentOf(modelSpace_.get())) own_ = document->entities.size();
    seen_ = own_;
}

AssemblyDrawing::~AssemblyDrawing() {
    modelSpace_.Reset();
    SaveAndCloseSheet(std::addressof(document_));
}

std::vector<EntityInfo> AssemblyDrawing::Drawn() const {
    std::vector<EntityInfo> drawn;
    if (!modelSpace_) return drawn;
    const auto document = inspect::DocumentOf(modelSpace_.get());
    if (!document) return drawn;
    for (std::size_t i = own_; i < document->entities.size(); ++i) drawn.push_back(document->entities[i]);
    return drawn;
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

std::string Repeat(const std::string& kind, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + kind;
    return text;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts)
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
    return text;
}

std::vector<EntityInfo> OfKind(const std::vector<EntityInfo>& entities, Kind kind) {
    std::vector<EntityInfo> found;
    for (const auto& e : entities)
        if (e.kind == kind) found.push_back(e);
    return found;
}

void ExpectPoint(const TSnapPoint& point, Pt expected, double tolerance) {
    EXPECT_NEAR(point.x, expected.x, tolerance);
    EXPECT_NEAR(point.y, expected.y, tolerance);
}

void ExpectPoint(const inspect::Point& point, Pt expected, double tolerance) {
    EXPECT_NEAR(point.x, expected.x, tolerance);
    EXPECT_NEAR(point.y, expected.y, tolerance);
}

void ExpectPoint(const inspect::Vertex& point, Pt expected, double tolerance) {
    EXPECT_NEAR(point.x, expected.x, tolerance);
    EXPECT_NEAR(point.y, expected.y, tolerance);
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

void ExpectLine(const EntityInfo& entity, Pt a, Pt b, int color, double tolerance) {
    ExpectPolyline(entity, {a, b}, tolerance);
    EXPECT_EQ(entity.color, color);
}

void ExpectArc(const EntityInfo& entity, Pt centre, double radius, double startAngle, double endAngle) {
    ASSERT_EQ(entity.kind, Kind::Arc);
    ExpectPoint(entity.arc.center, centre);
    EXPECT_NEAR(entity.arc.radius, radius, 1e-9);
    // Angles as the server keeps them, from 0 up to a full turn.
    auto turn = [](double a) { return std::remainder(a, 2 * std::numbers::pi); };
    EXPECT_NEAR(turn(entity.arc.startAngle - startAngle), 0.0, 1e-12);
    EXPECT_NEAR(turn(entity.arc.endAngle - endAngle), 0.0, 1e-12);
}

void ExpectCircle(const EntityInfo& entity, Pt centre, double radius) {
    ASSERT_EQ(entity.kind, Kind::Circle);
    ExpectPoint(entity.circle.center, centre);
    EXPECT_NEAR(entity.circle.radius, radius, 1e-9);
}

void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text) {
    ASSERT_EQ(entity.kind, Kind::Dimension);
    const auto& d = entity.dimension;
    EXPECT_EQ(d.kind, inspect::DimKind::Rotated);
    ExpectPoint(d.ext1, ext1);
    ExpectPoint(d.ext2, ext2);
    ExpectPoint(d.dimLine, dimLine);
    ExpectPoint(d.textPosition, dimLine);
    EXPECT_NEAR(d.rotation, horizontal ? 0.0 : std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(d.textOverride, text);
    EXPECT_EQ(entity.color, 5);
}

void ExpectHatch(const EntityInfo& entity, double scale, double area) {
    ASSERT_EQ(entity.kind, Kind::Hatch);
    EXPECT_EQ(entity.hatch.pattern, "ANSI31");
    EXPECT_FALSE(entity.hatch.associative);
    EXPECT_EQ(entity.color, 6);
    EXPECT_NEAR(entity.hatch.angle, 0.0, 1e-12);
    EXPECT_NEAR(entity.hatch.scale, scale, 1e-12);
    EXPECT_TRUE(entity.hatch.evaluated);
    EXPECT_FALSE(entity.hatch.lines.empty());
    ASSERT_EQ(entity.hatch.loops.size(), 1u);
    EXPECT_NEAR(LoopArea(entity.hatch.loops.front()), area, 2e-3);
}

void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label) {
    ASSERT_EQ(sign.kind, Kind::Polyline);
    ASSERT_EQ(sign.polyline.vertices.size(), 4u);
    ExpectPoint(sign.polyline.vertices[1], vertex);
    // The shape about the vertex where it stands.
    const double x = sign.polyline.vertices[1].x, y = sign.polyline.vertices[1].y;
    if (upright) {
        ExpectPolyline(sign, {{x - 2, y + 3}, {x, y}, {x + 3, y + 5}, {x + 13, y + 5}}, 1e-9);
    } else {
        ExpectPolyline(sign, {{x - 3, y - 2}, {x, y}, {x - 5, y + 3}, {x - 5, y + 13}}, 1e-9);
    }
    EXPECT_EQ(sign.color, 5);
    ASSERT_EQ(text.kind, Kind::MText);
    EXPECT_EQ(text.text.text, label);
    EXPECT_EQ(text.color, 5);
    EXPECT_NEAR(text.text.rotation, upright ? 0.0 : std::numbers::pi / 2, 1e-12);
    ExpectPoint(text.text.insertion, upright ? Pt{x + 3, y + 3.5} : Pt{x - 3.5, y + 3}, 1e-9);
}

double PolygonArea(const std::vector<Pt>& v) {
    double twice = 0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) twice += v[i].x * v[i + 1].y - v[i + 1].x * v[i].y;
    if (!v.empty()) twice += v.back().x * v.front().y - v.front().x * v.back().y;
    return std::abs(twice) / 2;
}

double LoopArea(const inspect::Loop& loop) {
    const auto& v = loop.vertices;
    double twice = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        twice += a.x * b.y - b.x * a.y;
        if (a.bulge != 0.0) {
            // The circular segment between the chord and the arc, signed with the bulge.
            const double chord = std::hypot(b.x - a.x, b.y - a.y);
            const double theta = 4 * std::atan(a.bulge);
            const double r = chord / (2 * std::sin(std::abs(theta) / 2));
            twice += (theta > 0 ? 1 : -1) * r * r * (std::abs(theta) - std::sin(std::abs(theta)));
        }
    }
    return std::abs(twice) / 2;
}

}  // namespace parts14
