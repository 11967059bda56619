#include "tests/support/EntityInspection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing_kit/Drawengine.h"
#include "tests/support/SheetChecks.h"

namespace sheettest {

namespace {

template <class P>
void ExpectNear(const P& point, Pt expected, double tolerance) {
    EXPECT_NEAR(point.x, expected.x, tolerance);
    EXPECT_NEAR(point.y, expected.y, tolerance);
}

// A roughness sign's four vertices about its vertex (x, y).
std::vector<Pt> RoughnessShape(double x, double y, bool upright) {
    if (upright) return {{x - 2, y + 3}, {x, y}, {x + 3, y + 5}, {x + 13, y + 5}};
    // a quarter turn counter-clockwise about the vertex
    return {{x - 3, y - 2}, {x, y}, {x - 5, y + 3}, {x - 5, y + 13}};
}

}  // namespace

inspect::DocumentInfo SavedDocument(const testsupport::DrawingSession& session, const std::string& fileName) {
    const std::string path = (session.Folder() / fileName).string();
    inspect::DocumentInfo found;
    bool any = false;
    for (auto& document : inspect::AllDocuments())
        if (document.fileName == path) {
            found = document;  // the last one saved under that name
            any = true;
        }
    EXPECT_TRUE(any) << "no drawing saved as " << path;
    return found;
}

std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      int format) {
    return testsupport::DrawnEntities(SavedDocument(session, fileName), format);
}

std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const _tag_DRAWINGPARAMS& job) {
    return SheetEntities(session, "drw_" + std::to_string(job.type) + ".dxf", job.format);
}

AssemblyDrawing::AssemblyDrawing() {
    job_.type = 100;
    job_.format = 1;
    job_.scale = 1.0;
    OpenSheet(&job_, std::addressof(document_));
    modelSpace_ = SheetModelSpace(std::addressof(document_));
    if (modelSpace_)
        if (const auto document = inspect::DocumentOf(modelSpace_.get())) own_ = document->entities.size();
    seen_ = own_;
}

AssemblyDrawing::~AssemblyDrawing() {
    modelSpace_.Reset();
    SaveAndCloseSheet(std::addressof(document_));
}

std::vector<EntityInfo> AssemblyDrawing::Drawn() const {
    const auto document = modelSpace_ ? inspect::DocumentOf(modelSpace_.get()) : std::nullopt;
    if (!document || document->entities.size() < own_) return {};
    return {document->entities.begin() + static_cast<std::ptrdiff_t>(own_), document->entities.end()};
}

std::vector<EntityInfo> AssemblyDrawing::TakeDrawn() {
    std::vector<EntityInfo> drawn;
    const auto document = modelSpace_ ? inspect::DocumentOf(modelSpace_.get()) : std::nullopt;
    if (!document) return drawn;
    // Entities deleted since the last call (curves used up by a region) lower the mark.
    for (std::size_t i = seen_; i < document->entities.size(); ++i) drawn.push_back(document->entities[i]);
    seen_ = document->entities.size();
    return drawn;
}

std::string KindsOf(const std::vector<EntityInfo>& entities, std::size_t from, std::size_t count) {
    std::string kinds;
    for (std::size_t i = from; i < entities.size() && i - from < count; ++i) {
        if (!kinds.empty()) kinds += ' ';
        kinds += inspect::KindName(entities[i].kind);
    }
    return kinds;
}

std::string Repeat(const std::string& kind, int count) {
    std::string kinds;
    for (int i = 0; i < count; ++i) kinds += (i ? " " : "") + kind;
    return kinds;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const auto& part : parts)
        if (!part.empty()) joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

std::vector<EntityInfo> OfKind(const std::vector<EntityInfo>& entities, Kind kind) {
    std::vector<EntityInfo> found;
    for (const auto& e : entities)
        if (e.kind == kind) found.push_back(e);
    return found;
}

void ExpectPoint(const TSnapPoint& point, Pt expected, double tolerance) { ExpectNear(point, expected, tolerance); }
void ExpectPoint(const inspect::Point& point, Pt expected, double tolerance) {
    ExpectNear(point, expected, tolerance);
}
void ExpectPoint(const inspect::Vertex& point, Pt expected, double tolerance) {
    ExpectNear(point.p, expected, tolerance);
}

void ExpectSnap(const _tag_SNAPPOINTS& snap, Pt p1, Pt p2, Pt p3, double tolerance) {
    ExpectPoint(snap.p1, p1, tolerance);
    ExpectPoint(snap.p2, p2, tolerance);
    ExpectPoint(snap.p3, p3, tolerance);
}

void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Polyline) << testsupport::Describe(entity);
    const auto& v = entity.polyline.vertices;
    ASSERT_EQ(v.size(), expected.size()) << testsupport::Describe(entity);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].p.x, expected[i].x, tolerance) << testsupport::Describe(entity) << ", vertex " << i;
        EXPECT_NEAR(v[i].p.y, expected[i].y, tolerance) << testsupport::Describe(entity) << ", vertex " << i;
    }
}

void ExpectLine(const EntityInfo& entity, Pt a, Pt b, int color, double tolerance) {
    ExpectPolyline(entity, {a, b}, tolerance);
    EXPECT_EQ(entity.color, color);
}

void ExpectArc(const EntityInfo& entity, Pt centre, double radius, double startAngle, double endAngle,
               double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Arc) << testsupport::Describe(entity);
    ExpectPoint(entity.arc.center, centre, tolerance);
    EXPECT_NEAR(entity.arc.radius, radius, 1e-9);
    // Angles as the server keeps them, from 0 up to a full turn.
    auto turn = [](double a) { return std::remainder(a, 2 * std::numbers::pi); };
    EXPECT_NEAR(turn(entity.arc.startAngle - startAngle), 0.0, 1e-12);
    EXPECT_NEAR(turn(entity.arc.endAngle - endAngle), 0.0, 1e-12);
}

void ExpectCircle(const EntityInfo& entity, Pt centre, double radius, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Circle) << testsupport::Describe(entity);
    ExpectPoint(entity.circle.center, centre, tolerance);
    EXPECT_NEAR(entity.circle.radius, radius, 1e-9);
}

void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Dimension) << testsupport::Describe(entity);
    const auto& d = entity.dimension;
    ASSERT_EQ(d.kind, inspect::DimKind::Rotated) << testsupport::Describe(entity);
    ExpectPoint(d.ext1, ext1, tolerance);
    ExpectPoint(d.ext2, ext2, tolerance);
    ExpectPoint(d.dimLine, dimLine, tolerance);
    ExpectPoint(d.textPosition, dimLine, tolerance);
    EXPECT_NEAR(d.rotation, horizontal ? 0.0 : std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(d.textOverride, text);
    EXPECT_EQ(entity.color, 5);
}

void ExpectDiameterDimension(const EntityInfo& entity, Pt centre, double diameter, Pt textPoint,
                             const std::string& text, double tolerance) {
    ASSERT_EQ(entity.kind, Kind::Dimension) << testsupport::Describe(entity);
    const auto& d = entity.dimension;
    ASSERT_EQ(d.kind, inspect::DimKind::Diametric) << testsupport::Describe(entity);
    ExpectPoint(inspect::Point{(d.chord.x + d.farChord.x) / 2, (d.chord.y + d.farChord.y) / 2}, centre, tolerance);
    EXPECT_NEAR(std::hypot(d.chord.x - d.farChord.x, d.chord.y - d.farChord.y), diameter, tolerance);
    ExpectPoint(d.textPosition, textPoint, tolerance);
    EXPECT_EQ(d.textOverride, text);
    EXPECT_EQ(entity.color, 5);
}

void ExpectHatch(const EntityInfo& entity, double angle, double scale, double spacing, double area,
                 std::optional<double> areaTolerance) {
    ASSERT_EQ(entity.kind, Kind::Hatch) << testsupport::Describe(entity);
    const auto& h = entity.hatch;
    EXPECT_EQ(h.pattern, "ANSI31");
    EXPECT_FALSE(h.associative);
    EXPECT_EQ(entity.color, 6);
    EXPECT_NEAR(h.angle, angle, 1e-12);
    EXPECT_DOUBLE_EQ(h.scale, scale);
    EXPECT_NEAR(h.spacing, spacing, 1e-9);
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_NEAR(std::abs(geo::SignedArea(h.loops[0])), area,
                areaTolerance.value_or(std::min(2e-3, 1e-6 * area + 1e-9)));
    EXPECT_TRUE(h.evaluated);
    EXPECT_FALSE(h.lines.empty());
}

void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label, double tolerance) {
    // Where the sign stands, then its shape about its own vertex, exactly.
    ExpectPolyline(sign, RoughnessShape(vertex.x, vertex.y, upright), tolerance);
    ASSERT_EQ(sign.polyline.vertices.size(), 4u);
    const double x = sign.polyline.vertices[1].p.x, y = sign.polyline.vertices[1].p.y;
    ExpectPolyline(sign, RoughnessShape(x, y, upright), kExact);
    EXPECT_EQ(sign.color, 5);
    ASSERT_EQ(text.kind, Kind::MText) << testsupport::Describe(text);
    EXPECT_EQ(text.text.text, label);
    EXPECT_EQ(text.color, 5);
    EXPECT_NEAR(text.text.rotation, upright ? 0.0 : std::numbers::pi / 2, 1e-12);
    ExpectPoint(text.text.insertion, upright ? Pt{x + 3, y + 3.5} : Pt{x - 3.5, y + 3}, kExact);
}

double PolygonArea(const std::vector<Pt>& v) {
    double twice = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Pt& a = v[i];
        const Pt& b = v[(i + 1) % v.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice / 2);
}

std::vector<Pt> Shifted(const EntityInfo& polyline, double dx, double dy) {
    std::vector<Pt> moved;
    for (const auto& v : polyline.polyline.vertices) moved.push_back({v.p.x + dx, v.p.y + dy});
    return moved;
}

}  // namespace sheettest
