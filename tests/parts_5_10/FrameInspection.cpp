#include "tests/parts_5_10/FrameInspection.h"

#include <cmath>
#include <map>
#include <numbers>

#include "drawing_kit/Drawengine.h"

namespace frametest {

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Read once per template: the sweep asks for every sheet of every parameter set.
std::size_t TemplateEntityCount(const std::string& templateName) {
    static std::map<std::string, std::size_t> counts;
    const std::string path = TemplatesDir + templateName;
    auto it = counts.find(path);
    if (it == counts.end()) it = counts.emplace(path, inspect::LoadDxfFile(path).entities.size()).first;
    return it->second;
}

}  // namespace

std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      const std::string& templateName) {
    const std::string path = (session.Folder() / fileName).string();
    const inspect::DocumentInfo* found = nullptr;
    const auto documents = inspect::AllDocuments();
    for (const auto& document : documents)
        if (EndsWith(document.fileName, path)) found = &document;  // the last one saved under that name
    EXPECT_NE(found, nullptr) << "no drawing saved as " << path;
    if (!found) return {};
    const std::size_t own = TemplateEntityCount(templateName);
    if (found->entities.size() < own) return {};
    return {found->entities.begin() + static_cast<std::ptrdiff_t>(own), found->entities.end()};
}

AssemblyDrawing::AssemblyDrawing() {
    job_.type = 100;
    job_.format = 1;
    job_.scale = 1.0;
    OpenSheet(&job_, std::addressof(document_));
    modelSpace_ = SheetModelSpace(std::addressof(document_));
    own_ = TemplateEntityCount("a1.dxf");
    seen_ = own_;
}

AssemblyDrawing::~AssemblyDrawing() {
    modelSpace_.Reset();
    SaveAndCloseSheet(std::addressof(document_));
}

std::vector<EntityInfo> AssemblyDrawing::TakeDrawn() {
    std::vector<EntityInfo> drawn;
    const auto document = modelSpace_ ? inspect::DocumentOf(modelSpace_.get()) : std::nullopt;
    if (!document) return drawn;
    for (std::size_t i = seen_; i < document->entities.size(); ++i) drawn.push_back(document->entities[i]);
    seen_ = document->entities.size();
    return drawn;
}

std::vector<EntityInfo> AssemblyDrawing::Drawn() const {
    const auto document = modelSpace_ ? inspect::DocumentOf(modelSpace_.get()) : std::nullopt;
    if (!document || document->entities.size() < own_) return {};
    return {document->entities.begin() + static_cast<std::ptrdiff_t>(own_), document->entities.end()};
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
    std::string kinds;
    for (int i = 0; i < count; ++i) kinds += (i ? " " : "") + kind;
    return kinds;
}

std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += part;
    }
    return joined;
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

void ExpectCircle(const EntityInfo& entity, Pt centre, double radius) {
    ASSERT_EQ(entity.kind, Kind::Circle);
    EXPECT_NEAR(entity.circle.center.x, centre.x, 1e-9);
    EXPECT_NEAR(entity.circle.center.y, centre.y, 1e-9);
    EXPECT_NEAR(entity.circle.radius, radius, 1e-9);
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
    EXPECT_NEAR(d.textPosition.x, dimLine.x, 1e-9);
    EXPECT_NEAR(d.textPosition.y, dimLine.y, 1e-9);
    EXPECT_NEAR(d.rotation, horizontal ? 0.0 : std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(d.textOverride, text);
    EXPECT_EQ(entity.color, 5);
}

void ExpectDiameterDimension(const EntityInfo& entity, Pt centre, double diameter, Pt textPoint,
                             const std::string& text) {
    ASSERT_EQ(entity.kind, Kind::Dimension);
    const auto& d = entity.dimension;
    ASSERT_EQ(d.kind, inspect::DimKind::Diametric);
    EXPECT_NEAR((d.chord.x + d.farChord.x) / 2, centre.x, 1e-9);
    EXPECT_NEAR((d.chord.y + d.farChord.y) / 2, centre.y, 1e-9);
    EXPECT_NEAR(std::hypot(d.chord.x - d.farChord.x, d.chord.y - d.farChord.y), diameter, 1e-9);
    EXPECT_NEAR(d.textPosition.x, textPoint.x, 1e-9);
    EXPECT_NEAR(d.textPosition.y, textPoint.y, 1e-9);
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

void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label) {
    const double x = vertex.x, y = vertex.y;
    if (upright)
        ExpectPolyline(sign, {{x - 2, y + 3}, {x, y}, {x + 3, y + 5}, {x + 13, y + 5}});
    else  // a quarter turn counter-clockwise about the vertex
        ExpectPolyline(sign, {{x - 3, y - 2}, {x, y}, {x - 5, y + 3}, {x - 5, y + 13}});
    EXPECT_EQ(sign.color, 5);
    ASSERT_EQ(text.kind, Kind::MText);
    EXPECT_EQ(text.text.text, label);
    EXPECT_EQ(text.color, 5);
}

void ExpectSnap(const _tag_SNAPPOINTS& snap, Pt p1, Pt p2, Pt p3) {
    ExpectPoint(snap.p1, p1);
    ExpectPoint(snap.p2, p2);
    ExpectPoint(snap.p3, p3);
}

void ExpectPoint(const TSnapPoint& point, Pt expected) {
    EXPECT_NEAR(point.x, expected.x, 1e-9);
    EXPECT_NEAR(point.y, expected.y, 1e-9);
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

std::vector<Pt> Shifted(const EntityInfo& polyline, double dx, double dy) {
    std::vector<Pt> moved;
    for (const auto& v : polyline.polyline.vertices) moved.push_back({v.x + dx, v.y + dy});
    return moved;
}

}  // namespace frametest
