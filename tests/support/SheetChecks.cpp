#include "tests/support/SheetChecks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "app/data/DesignParams.h"

namespace testsupport {

using inspect::EntityInfo;
using inspect::Kind;
using inspect::Point;
using inspect::Vertex;

namespace {

constexpr double kPi = std::numbers::pi;
// Two edges of an outline closer than this meet: far above the rounding of coordinates
// computed in sheet millimetres, far below anything a draftsman would call a gap.
constexpr double kMeetTolerance = 1e-7;
// How far an entity may stand past the frame line (rounding only).
constexpr double kFrameTolerance = 1e-6;
// A bulged edge is followed by chords of at most this angle while testing simplicity.
constexpr double kChordAngle = kPi / 128;
// Character pitch of the drafting font as the server lays texts out.
constexpr double kTextWidthFactor = 0.7;

std::string Num(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

std::string PointText(double x, double y) { return "(" + Num(x) + ", " + Num(y) + ")"; }

// The vertices of a path, without the repeated first vertex of a closed outline.
std::vector<Vertex> OpenLoop(std::vector<Vertex> v) {
    if (v.size() > 1 && v.front().p.x == v.back().p.x && v.front().p.y == v.back().p.y) v.pop_back();
    return v;
}

// Number of characters as shown: "\U+XXXX" and every UTF-8 sequence count as one.
int ShownLength(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
            i += 7;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return count;
}

// The corners of a rectangle of the given width and height hanging from `topLeft`, turned by
// `rotation` about it.
void AddTurnedRectangle(Box& box, Point topLeft, double width, double height, double rotation) {
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (auto [u, v] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, -height}, {0.0, -height}})
        box.Add(Point{topLeft.x + u * c - v * s, topLeft.y + u * s + v * c});
}

// The chord points of a closed path, bulges followed by short chords.
std::vector<Point> ChordPoints(const std::vector<Vertex>& v) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < v.size(); ++i) {
        points.push_back(v[i].p);
        if (v[i].bulge == 0.0) continue;
        const Vertex& next = v[(i + 1) % v.size()];
        const geo::ArcSweep arc = geo::BulgeArc(v[i].p, next.p, v[i].bulge);
        const int pieces = std::max(2, static_cast<int>(std::ceil(std::abs(arc.sweep) / kChordAngle)));
        for (int k = 1; k < pieces; ++k) {
            const double a = arc.start + arc.sweep * k / pieces;
            points.push_back({arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a)});
        }
    }
    // Consecutive points that coincide make no edge.
    std::vector<Point> distinct;
    for (const Point& p : points)
        if (distinct.empty() || std::hypot(p.x - distinct.back().x, p.y - distinct.back().y) > kMeetTolerance)
            distinct.push_back(p);
    while (distinct.size() > 1 &&
           std::hypot(distinct.front().x - distinct.back().x, distinct.front().y - distinct.back().y) <= kMeetTolerance)
        distinct.pop_back();
    return distinct;
}

double PointSegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsMeet(Point a, Point b, Point c, Point d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return PointSegmentDistance(a, c, d) <= kMeetTolerance || PointSegmentDistance(b, c, d) <= kMeetTolerance ||
           PointSegmentDistance(c, a, b) <= kMeetTolerance || PointSegmentDistance(d, a, b) <= kMeetTolerance;
}

bool Finite(double v) { return std::isfinite(v); }
bool Finite(Point p) { return Finite(p.x) && Finite(p.y); }

bool AllFinite(const EntityInfo& e) {
    auto path = [](const std::vector<Vertex>& v) {
        return std::all_of(v.begin(), v.end(), [](const Vertex& p) { return Finite(p.p) && Finite(p.bulge); });
    };
    auto loops = [&](const std::vector<inspect::Loop>& ls) {
        return std::all_of(ls.begin(), ls.end(), [&](const inspect::Loop& l) { return path(l.vertices); });
    };
    auto segments = [](const std::vector<inspect::Segment>& s) {
        return std::all_of(s.begin(), s.end(), [](const inspect::Segment& g) { return Finite(g.a) && Finite(g.b); });
    };
    switch (e.kind) {
        case Kind::Polyline: return path(e.polyline.vertices);
        case Kind::Arc:
            return Finite(e.arc.center) && Finite(e.arc.radius) && Finite(e.arc.startAngle) && Finite(e.arc.endAngle) &&
                   Finite(e.arc.startPoint) && Finite(e.arc.endPoint);
        case Kind::Circle: return Finite(e.circle.center) && Finite(e.circle.radius);
        case Kind::MText:
        case Kind::Text:
            return Finite(e.text.insertion) && Finite(e.text.topLeft) && Finite(e.text.width) &&
                   Finite(e.text.height) && Finite(e.text.rotation) && Finite(e.text.boxHeight);
        case Kind::Leader:
            return std::all_of(e.leader.points.begin(), e.leader.points.end(), [](Point p) { return Finite(p); });
        case Kind::Dimension: {
            const auto& d = e.dimension;
            bool ok = Finite(d.ext1) && Finite(d.ext2) && Finite(d.dimLine) && Finite(d.rotation) &&
                      Finite(d.center) && Finite(d.chord) && Finite(d.farChord) && Finite(d.leaderLength) &&
                      Finite(d.textPosition) && Finite(d.textMiddle) && Finite(d.textRotation) &&
                      Finite(d.measurement) && segments(d.lines);
            for (const auto& arrow : d.arrows)
                ok = ok && std::all_of(arrow.begin(), arrow.end(), [](Point p) { return Finite(p); });
            return ok;
        }
        case Kind::Hatch:
            return Finite(e.hatch.angle) && Finite(e.hatch.scale) && Finite(e.hatch.spacing) && loops(e.hatch.loops) &&
                   segments(e.hatch.lines);
        case Kind::Region: return Finite(e.region.area) && loops(e.region.loops);
    }
    return true;
}

std::string TemplateName(int format) {
    switch (format) {
        case 4: return "a4.dxf";
        case 3: return "a3.dxf";
        case 1: return "a1.dxf";
        case -1: return "spec.dxf";
    }
    return "";
}

}  // namespace

Box PaperOfFormat(int format) {
    switch (format) {
        case 3: return {0, 0, 420, 297};
        case 1: return {0, 0, 841, 594};
        default: return {0, 0, 210, 297};  // 4 and the specification form
    }
}

Box FrameOfFormat(int format) {
    const Box paper = PaperOfFormat(format);
    return {paper.minX + 20, paper.minY + 5, paper.maxX - 5, paper.maxY - 5};
}

std::vector<EntityInfo> DrawnEntities(const inspect::DocumentInfo& document, int format) {
    static std::map<std::string, std::size_t> templateCounts;
    const std::string path = TemplatesDir + TemplateName(format);
    auto it = templateCounts.find(path);
    if (it == templateCounts.end()) it = templateCounts.emplace(path, inspect::LoadDxfFile(path).entities.size()).first;
    if (document.entities.size() < it->second) return {};
    return {document.entities.begin() + static_cast<std::ptrdiff_t>(it->second), document.entities.end()};
}

Box ExtentOf(const EntityInfo& e) {
    Box x;
    switch (e.kind) {
        case Kind::Polyline: x.Add(geo::PathBox(e.polyline.vertices, false)); break;
        case Kind::Arc:
            x.Add(geo::ArcBox(
                {e.arc.center, e.arc.radius, e.arc.startAngle, geo::CcwSweep(e.arc.startAngle, e.arc.endAngle)}));
            break;
        case Kind::Circle:
            x.Add(Point{e.circle.center.x - e.circle.radius, e.circle.center.y - e.circle.radius});
            x.Add(Point{e.circle.center.x + e.circle.radius, e.circle.center.y + e.circle.radius});
            break;
        case Kind::MText:
            AddTurnedRectangle(x, e.text.topLeft, e.text.width, e.text.boxHeight, e.text.rotation);
            break;
        case Kind::Text:
            AddTurnedRectangle(x, {e.text.insertion.x, e.text.insertion.y + e.text.height},
                               ShownLength(e.text.text) * e.text.height * kTextWidthFactor, e.text.height,
                               e.text.rotation);
            break;
        case Kind::Leader:
            for (Point p : e.leader.points) x.Add(p);
            break;
        case Kind::Dimension: {
            const auto& d = e.dimension;
            for (const auto& s : d.lines) {
                x.Add(s.a);
                x.Add(s.b);
            }
            for (const auto& arrow : d.arrows)
                for (Point p : arrow) x.Add(p);
            if (!d.shownText.empty()) {
                const double w = ShownLength(d.shownText) * d.textHeight * kTextWidthFactor, h = d.textHeight;
                const double c = std::cos(d.textRotation), s = std::sin(d.textRotation);
                // The text's rectangle is centred on its middle and turned with the text.
                const Point topLeft{d.textMiddle.x - (w / 2) * c - (h / 2) * s,
                                    d.textMiddle.y - (w / 2) * s + (h / 2) * c};
                AddTurnedRectangle(x, topLeft, w, h, d.textRotation);
            }
            if (x.Empty()) {  // not generated yet: its definition points
                for (Point p : {d.ext1, d.ext2, d.dimLine, d.textPosition}) x.Add(p);
            }
            break;
        }
        case Kind::Hatch:
            for (const auto& loop : e.hatch.loops) x.Add(geo::PathBox(loop.vertices, true));
            for (const auto& s : e.hatch.lines) {
                x.Add(s.a);
                x.Add(s.b);
            }
            break;
        case Kind::Region:
            for (const auto& loop : e.region.loops) x.Add(geo::PathBox(loop.vertices, true));
            break;
    }
    return x;
}

bool LoopIsSimple(const std::vector<Vertex>& vertices) {
    const std::vector<Point> p = ChordPoints(OpenLoop(vertices));
    const std::size_t n = p.size();
    if (n < 3) return false;  // no area
    for (std::size_t i = 0; i < n; ++i) {
        // The edge must not run back along the one before it.
        const Point a = p[i], b = p[(i + 1) % n], before = p[(i + n - 1) % n];
        const double ux = before.x - a.x, uy = before.y - a.y, vx = b.x - a.x, vy = b.y - a.y;
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (std::abs(ux * vy - uy * vx) <= 1e-12 * lu * lv && ux * vx + uy * vy > 0) return false;
    }
    // Every two edges that are not neighbours must stay apart. Edges that meet have boxes within
    // kMeetTolerance of each other, so only those pairs are compared: the edges in the order of
    // their left ends, each against those that start before its right end.
    struct Edge {
        double minX, maxX, minY, maxY;
        std::size_t index;
    };
    std::vector<Edge> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = p[i], b = p[(i + 1) % n];
        edges[i] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), i};
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.minX < b.minX; });
    for (std::size_t k = 0; k < n; ++k) {
        const Edge& e = edges[k];
        for (std::size_t m = k + 1; m < n && edges[m].minX <= e.maxX + kMeetTolerance; ++m) {
            const Edge& f = edges[m];
            if (f.minY > e.maxY + kMeetTolerance || e.minY > f.maxY + kMeetTolerance) continue;
            const std::size_t i = std::min(e.index, f.index), j = std::max(e.index, f.index);
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours at their common vertex
            if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

std::string Describe(const EntityInfo& e) {
    std::string text = std::string(inspect::KindName(e.kind)) + " #" + std::to_string(e.id);
    const Box b = ExtentOf(e);
    if (b.Empty())
        text += " showing nothing";
    else
        text += " spanning " + PointText(b.minX, b.minY) + " to " + PointText(b.maxX, b.maxY);
    if (e.kind == Kind::MText || e.kind == Kind::Text) text += " \"" + e.text.text + "\"";
    if (e.kind == Kind::Dimension) text += " \"" + e.dimension.shownText + "\"";
    return text;
}

std::vector<std::string> NonFiniteValues(const std::vector<EntityInfo>& entities) {
    std::vector<std::string> faults;
    for (const auto& e : entities)
        if (!AllFinite(e)) faults.push_back(std::string(inspect::KindName(e.kind)) + " #" + std::to_string(e.id) +
                                            ": a value is not a finite number");
    return faults;
}

std::vector<std::string> SelfCrossingOutlines(const std::vector<EntityInfo>& entities) {
    std::vector<std::string> faults;
    for (const auto& e : entities) {
        if (!AllFinite(e)) continue;  // reported by NonFiniteValues
        if (e.kind == Kind::Polyline) {
            const auto& v = e.polyline.vertices;
            const bool closed = v.size() >= 4 && v.front().p.x == v.back().p.x && v.front().p.y == v.back().p.y;
            if (closed && !LoopIsSimple(v)) faults.push_back(Describe(e) + ": the closed outline crosses itself");
        } else if (e.kind == Kind::Region) {
            for (std::size_t i = 0; i < e.region.loops.size(); ++i)
                if (!LoopIsSimple(e.region.loops[i].vertices))
                    faults.push_back(Describe(e) + ": loop " + std::to_string(i) + " crosses itself");
        }
    }
    return faults;
}

std::vector<std::string> UnsoundHatchBoundaries(const std::vector<EntityInfo>& entities) {
    std::vector<std::string> faults;
    for (const auto& e : entities) {
        if (e.kind != Kind::Hatch || !AllFinite(e)) continue;
        if (e.hatch.loops.size() != 1)
            faults.push_back(Describe(e) + ": bounded by " + std::to_string(e.hatch.loops.size()) + " loops, not one");
        else if (!LoopIsSimple(e.hatch.loops.front().vertices))
            faults.push_back(Describe(e) + ": its boundary crosses itself");
    }
    return faults;
}

std::vector<std::string> OutsideFrame(const std::vector<EntityInfo>& entities, int format) {
    std::vector<std::string> faults;
    const Box f = FrameOfFormat(format);
    for (const auto& e : entities) {
        if (!AllFinite(e)) continue;
        const Box b = ExtentOf(e);
        if (b.Empty()) continue;  // shows nothing, so lies nowhere
        if (b.minX < f.minX - kFrameTolerance || b.minY < f.minY - kFrameTolerance ||
            b.maxX > f.maxX + kFrameTolerance || b.maxY > f.maxY + kFrameTolerance)
            faults.push_back(Describe(e) + ": outside the frame " + PointText(f.minX, f.minY) + " to " +
                             PointText(f.maxX, f.maxY));
    }
    return faults;
}

std::vector<std::string> SheetFaults(const std::vector<EntityInfo>& entities, int format) {
    std::vector<std::string> faults = NonFiniteValues(entities);
    for (auto&& more :
         {SelfCrossingOutlines(entities), UnsoundHatchBoundaries(entities), OutsideFrame(entities, format)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

::testing::AssertionResult SoundSheet(const std::vector<EntityInfo>& entities, int format) {
    const std::vector<std::string> faults = SheetFaults(entities, format);
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (const auto& f : faults) failure << f << "\n";
    return failure;
}

}  // namespace testsupport
