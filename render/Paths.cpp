#include "render/Paths.h"

#include <algorithm>
#include <cmath>

namespace render {

using inspect::Point;

namespace {

// Character pitch of the drafting font (ISO 3098: letters 0.6 of the height wide with their
// spacing 0.7), for the extent of a text without laying it out.
constexpr double kTextPitch = 0.7;

// Characters of a UTF-8 text (continuation bytes are not counted).
std::size_t ShownLength(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Appends the points after `a` of the segment from a to b with the given bulge.
void AppendSegment(std::vector<Point>& out, const inspect::Vertex& a, const inspect::Vertex& b) {
    if (a.bulge == 0.0 || geo::Distance(a.p, b.p) == 0.0) {
        out.push_back(b.p);
        return;
    }
    const geo::ArcSweep arc = geo::BulgeArc(a.p, b.p, a.bulge);
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(arc.sweep) / kMaxChordAngle)));
    for (int i = 1; i < steps; ++i) {
        const double t = arc.start + arc.sweep * i / steps;
        out.push_back({arc.center.x + arc.radius * std::cos(t), arc.center.y + arc.radius * std::sin(t)});
    }
    out.push_back(b.p);  // exactly the next vertex
}

}  // namespace

std::vector<Point> FlattenPath(const std::vector<inspect::Vertex>& vertices, bool closed) {
    std::vector<Point> out;
    if (vertices.empty()) return out;
    out.push_back(vertices.front().p);
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) AppendSegment(out, vertices[i], vertices[i + 1]);
    if (closed && vertices.size() > 1) AppendSegment(out, vertices.back(), vertices.front());
    return out;
}

std::vector<Point> ArcPoints(Point center, double radius, double start, double end) {
    const double sweep = geo::CcwSweep(start, end);
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kMaxChordAngle)));
    std::vector<Point> out;
    out.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = start + sweep * i / steps;
        out.push_back({center.x + radius * std::cos(t), center.y + radius * std::sin(t)});
    }
    return out;
}

Bounds MakeBounds(double minX, double minY, double maxX, double maxY) {
    Bounds b;
    b.Add(Point{minX, minY});
    b.Add(Point{maxX, maxY});
    return b;
}

Bounds EntityBounds(const inspect::EntityInfo& e) {
    Bounds b;
    auto addAll = [&b](const std::vector<Point>& points) {
        for (const Point& p : points) b.Add(p);
    };
    switch (e.kind) {
        case inspect::Kind::Polyline: addAll(FlattenPath(e.polyline.vertices, false)); break;
        case inspect::Kind::Arc: addAll(ArcPoints(e.arc.center, e.arc.radius, e.arc.startAngle, e.arc.endAngle)); break;
        case inspect::Kind::Circle:
            b.Add(Point{e.circle.center.x - e.circle.radius, e.circle.center.y - e.circle.radius});
            b.Add(Point{e.circle.center.x + e.circle.radius, e.circle.center.y + e.circle.radius});
            break;
        case inspect::Kind::MText:
        case inspect::Kind::Text: {
            // The reference rectangle, turned with the text about its top-left corner.
            const double c = std::cos(e.text.rotation), s = std::sin(e.text.rotation);
            const double w = e.text.width, h = e.kind == inspect::Kind::Text ? e.text.height : e.text.boxHeight;
            const Point tl = e.text.topLeft;
            for (const Point& d : {Point{0, 0}, Point{w, 0}, Point{0, -h}, Point{w, -h}})
                b.Add(Point{tl.x + d.x * c - d.y * s, tl.y + d.x * s + d.y * c});
            break;
        }
        case inspect::Kind::Leader: addAll(e.leader.points); break;
        case inspect::Kind::Dimension:
            for (const auto& l : e.dimension.lines) {
                b.Add(l.a);
                b.Add(l.b);
            }
            for (const auto& a : e.dimension.arrows) addAll(a);
            if (!e.dimension.shownText.empty()) {
                // The text's rectangle about its middle, by the drafting font's pitch: 0.7 of the
                // height a character.
                const double h = e.dimension.textHeight;
                const double w = kTextPitch * h * static_cast<double>(ShownLength(e.dimension.shownText));
                const double c = std::cos(e.dimension.textRotation), s = std::sin(e.dimension.textRotation);
                const Point m = e.dimension.textMiddle;
                for (const Point& d :
                     {Point{-w / 2, -h / 2}, Point{w / 2, -h / 2}, Point{-w / 2, h / 2}, Point{w / 2, h / 2}})
                    b.Add(Point{m.x + d.x * c - d.y * s, m.y + d.x * s + d.y * c});
            }
            break;
        case inspect::Kind::Hatch:
            for (const auto& loop : e.hatch.loops) addAll(FlattenPath(loop.vertices, true));
            break;
        case inspect::Kind::Region:
            for (const auto& loop : e.region.loops) addAll(FlattenPath(loop.vertices, true));
            break;
    }
    return b;
}

Bounds DocumentBounds(const inspect::DocumentInfo& document) {
    Bounds b;
    for (const auto& e : document.entities) b.Add(EntityBounds(e));
    return b;
}

}  // namespace render
