// Booleans of regions with arcs kept as arcs.
//
// The clipping library works on integer polygons, so each boolean
//   1. turns the loops of both operands into polygons: straight edges as they are, arcs as chords
//      through points of a fixed angular grid of their circle (two arcs on one circle share their
//      points, so coincident arcs stay coincident edges); an arc clear of everything else in the
//      boolean stands as a few chords only, since nothing happens to it,
//   2. lets the library compute the result (non-zero fill, outer boundaries and holes) and drops
//      splinters no wider than the chords' error; a result path that touches itself is cut there
//      into simple paths,
//   3. finds for every result edge the input curve it lies on (a straight edge, or a circle), joins
//      runs of edges on one curve into one straight edge or one arc, and puts the vertices where
//      curves meet onto the exact points: an input vertex, or the exact intersection of the two
//      curves.
// Pieces of an operand that lie clear of the other operand take no part in step 2: they are copied.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include <clipper.hpp>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

namespace {

namespace cl = ClipperLib;

// ---------------------------------------------------------------------------------------------
// Bounding boxes and pieces
// ---------------------------------------------------------------------------------------------
// Touching boxes overlap: touching regions must meet in the boolean.
bool Overlaps(const Box& a, const Box& b) { return a.Intersects(b, kGridTolerance); }

// An outer boundary with the holes that follow it.
struct Piece {
    std::vector<const Loop*> loops;
    Box box;
};

std::vector<Piece> PiecesOf(const Shape& s) {
    std::vector<Piece> pieces;
    for (const Loop& loop : s.loops) {
        if (loop.vertices.size() < 2) continue;
        if (pieces.empty() || SignedArea(loop) > 0.0) pieces.emplace_back();
        pieces.back().loops.push_back(&loop);
        pieces.back().box.Add(PathBox(loop.vertices, true));
    }
    return pieces;
}

// ---------------------------------------------------------------------------------------------
// Exact curves of the inputs and their polygons
// ---------------------------------------------------------------------------------------------
struct Circle {
    Vec2 center;
    double radius = 0.0;
    int steps = 0;       // grid points on the full circle
    double step = 0.0;   // angle between grid points
    double chord = 0.0;  // length of one grid chord
    double sag = 0.0;    // distance of a grid chord's middle from the circle
};

// The points k·2π/steps of the unit circle. Cached: the same few circles come back in every
// boolean of a drawing, and sharing the table keeps equal circles' points bit for bit equal.
const std::vector<Vec2>& UnitGrid(int steps) {
    thread_local std::unordered_map<int, std::vector<Vec2>> cache;
    thread_local std::size_t cachedPoints = 0;
    auto it = cache.find(steps);
    if (it != cache.end()) return it->second;
    if (cachedPoints + static_cast<std::size_t>(steps) > (std::size_t{1} << 20)) {  // 16 MB at most
        cache.clear();
        cachedPoints = 0;
    }
    cachedPoints += static_cast<std::size_t>(steps);
    std::vector<Vec2>& grid = cache[steps];
    grid.resize(static_cast<std::size_t>(steps));
    for (int k = 0; k < steps; ++k) grid[k] = {std::cos(k * kTwoPi / steps), std::sin(k * kTwoPi / steps)};
    return grid;
}

struct Source {
    bool arc = false;
    Vec2 a, b;        // ends as given
    int circle = -1;  // arc: its circle
    double start = 0.0, sweep = 0.0;
    bool coarse = false;    // arc: polygon of a few chords of its own (clear of everything else)
    double maxChord = 0.0;  // arc: the longest chord of its polygon
};

struct GridPoint;
using Range = std::pair<const GridPoint*, const GridPoint*>;

struct GridPoint {
    cl::cInt x = 0, y = 0;
    int source = -1;
    bool inputVertex = false;  // a vertex of an input loop: `exact` is where it really is
    Vec2 exact;
};

cl::IntPoint ToGrid(Vec2 p) {
    constexpr double kLimit = 4e12;  // mm: beyond it the integer coordinates would overflow
    if (!(std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit))
        throw GeometryError("Недопустимые координаты контура области");
    return {static_cast<cl::cInt>(std::llround(p.x * kClipperScale)),
            static_cast<cl::cInt>(std::llround(p.y * kClipperScale))};
}
Vec2 FromGrid(const cl::IntPoint& p) { return {p.X / kClipperScale, p.Y / kClipperScale}; }

// A coarse arc: chords of at most a quarter turn, and at least two, so that the polygon of a loop
// keeps its area even where the arc is closed by a single straight edge.
int CoarsePieces(double sweep) {
    return std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (0.5 * kPi) - 1e-9)));
}

// The box of segment i alone.
Box BoxOfSegment(const Loop& loop, std::size_t i) {
    const std::size_t n = loop.vertices.size();
    return PathBox({loop.vertices[i], {loop.vertices[(i + 1) % n].p, 0.0}}, false);
}

// The unit direction in which segment i leaves its start (atStart) or its end, going into it.
Vec2 IntoDirection(const Loop& loop, std::size_t i, bool atStart) {
    const std::size_t n = loop.vertices.size();
    const Vec2 p = loop.vertices[i].p, q = loop.vertices[(i + 1) % n].p;
    const double bulge = loop.vertices[i].bulge;
    Vec2 d;
    if (bulge == 0.0) {
        d = atStart ? q - p : p - q;
    } else {
        const ArcSweep g = BulgeArc(p, q, bulge);
        const Vec2 radial = (atStart ? p : q) - g.center;
        d = Perp(radial) * ((g.sweep > 0) == atStart ? 1.0 : -1.0);
    }
    const double len = Length(d);
    return len > 0.0 ? d * (1.0 / len) : d;
}

// Whether the segment a-b comes within kGridTolerance of the box (clipping the segment to it).
bool SegmentMeetsBox(Vec2 a, Vec2 b, const Box& box) {
    const double m = kGridTolerance;
    double t0 = 0.0, t1 = 1.0;
    const Vec2 d = b - a;
    const double lo[2] = {box.minX - m, box.minY - m}, hi[2] = {box.maxX + m, box.maxY + m};
    const double pa[2] = {a.x, a.y}, pd[2] = {d.x, d.y};
    for (int k = 0; k < 2; ++k) {
        if (pd[k] == 0.0) {
            if (pa[k] < lo[k] || pa[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - pa[k]) / pd[k], tb = (hi[k] - pa[k]) / pd[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Whether the segments p1-p2 and q1-q2 meet anywhere but at the shared end `shared` (if any).
bool SegmentsMeet(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2, const Vec2* shared) {
    const double eps = kGridTolerance;
    auto side = [](Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a); };
    auto near = [&](Vec2 a, Vec2 b, Vec2 c) {  // c within eps of segment a-b
        const Vec2 d = b - a;
        const double len2 = Dot(d, d);
        const double t = len2 > 0 ? std::clamp(Dot(c - a, d) / len2, 0.0, 1.0) : 0.0;
        return Distance(a + d * t, c) <= eps;
    };
    if (shared) {
        // Two segments from one point meet elsewhere only when they run along each other.
        const Vec2 u = (Distance(p1, *shared) <= eps ? p2 : p1) - *shared;
        const Vec2 w = (Distance(q1, *shared) <= eps ? q2 : q1) - *shared;
        const double lu = Length(u), lw = Length(w);
        return lu > 0 && lw > 0 && Dot(u, w) > 0 && std::fabs(Cross(u, w)) <= eps * std::max(lu, lw);
    }
    if (near(p1, p2, q1) || near(p1, p2, q2) || near(q1, q2, p1) || near(q1, q2, p2)) return true;
    const double s1 = side(p1, p2, q1), s2 = side(p1, p2, q2), s3 = side(q1, q2, p1), s4 = side(q1, q2, p2);
    return ((s1 > 0) != (s2 > 0)) && ((s3 > 0) != (s4 > 0));
}

// Arcs of one operand that take no part in the boolean: their box (which holds the arc and every
// chord polygon of it) meets neither the other operand nor any edge of their own operand but the
// two next to them, and those two leave the shared vertex away from the coarse chords. Such an arc
// can stand as a few chords during the boolean; it comes back as the same arc. Per loop, per
// segment.
std::vector<std::vector<char>> CoarseArcs(const std::vector<const Piece*>& own, const Box& other) {
    std::vector<const Loop*> loops;
    for (const Piece* p : own) loops.insert(loops.end(), p->loops.begin(), p->loops.end());
    std::vector<std::vector<char>> flags;
    struct Edge {
        Box box;
        std::size_t loop, index;
    };
    std::vector<Edge> edges;
    for (std::size_t l = 0; l < loops.size(); ++l) {
        flags.emplace_back(loops[l]->vertices.size(), 0);
        for (std::size_t i = 0; i < loops[l]->vertices.size(); ++i) edges.push_back({BoxOfSegment(*loops[l], i), l, i});
    }
    // Every arc is checked against every edge: not worth it for shapes of very many edges.
    constexpr std::size_t kMostEdges = 400;
    if (edges.size() > kMostEdges) return flags;

    for (const Edge& s : edges) {
        const Loop& loop = *loops[s.loop];
        const std::size_t n = loop.vertices.size();
        const BulgeVertex& v = loop.vertices[s.index];
        const Vec2 q = loop.vertices[(s.index + 1) % n].p;
        if (v.bulge == 0.0 || Distance(v.p, q) == 0.0 || Overlaps(s.box, other)) continue;
        const std::size_t prev = (s.index + n - 1) % n, next = (s.index + 1) % n;
        bool clear = true;
        for (const Edge& e : edges) {
            if (&e == &s) continue;
            if (e.loop == s.loop && (e.index == prev || e.index == next)) continue;
            if (!Overlaps(s.box, e.box)) continue;
            const Loop& el = *loops[e.loop];
            const BulgeVertex& ev = el.vertices[e.index];
            // a straight edge crosses the box, or passes it by (its own box is loose for a slant)
            if (ev.bulge != 0.0 || SegmentMeetsBox(ev.p, el.vertices[(e.index + 1) % el.vertices.size()].p, s.box)) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;
        // The coarse chords against the two neighbours.
        const ArcSweep g = BulgeArc(v.p, q, v.bulge);
        const int m = CoarsePieces(g.sweep);
        std::vector<Vec2> chord{v.p};
        for (int k = 1; k < m; ++k) chord.push_back(Polar(g.center, g.radius, g.start + k * g.sweep / m));
        chord.push_back(q);
        for (std::size_t e : {prev, next}) {
            if (e == s.index) continue;
            const BulgeVertex& ev = loop.vertices[e];
            const Vec2 eq = loop.vertices[(e + 1) % n].p;
            if (ev.bulge != 0.0) {
                // An arc next to it: the two must part at a wide angle at every shared vertex
                // (a coarse chord leaves its arc at up to 45°).
                for (bool atStartOfS : {true, false}) {
                    const Vec2 shared = atStartOfS ? v.p : q;
                    for (bool atStartOfE : {true, false}) {
                        if (Distance(atStartOfE ? ev.p : eq, shared) > kGridTolerance) continue;
                        if (Dot(IntoDirection(loop, s.index, atStartOfS), IntoDirection(loop, e, atStartOfE)) >
                            std::cos(100.0 * kPi / 180.0))
                            clear = false;
                    }
                }
                continue;
            }
            for (std::size_t k = 0; k + 1 < chord.size() && clear; ++k) {
                const Vec2* shared = nullptr;
                for (const Vec2* end : {&ev.p, &eq})
                    if (Distance(*end, chord[k]) <= kGridTolerance || Distance(*end, chord[k + 1]) <= kGridTolerance)
                        shared = end;
                if (SegmentsMeet(chord[k], chord[k + 1], ev.p, eq, shared)) clear = false;
            }
        }
        flags[s.loop][s.index] = clear ? 1 : 0;
    }
    return flags;
}

class Curves {
public:
    std::vector<Circle> circles;
    std::vector<Source> sources;

    // `coarse`: per segment, whether an arc may stand as a few chords (see CoarseArcs).
    cl::Path AddLoop(const Loop& loop, const std::vector<char>& coarse) {
        cl::Path path;
        const std::size_t n = loop.vertices.size();
        const int firstSource = static_cast<int>(sources.size());
        for (std::size_t i = 0; i < n; ++i) {
            const BulgeVertex& v = loop.vertices[i];
            const Vec2 q = loop.vertices[(i + 1) % n].p;
            const int self = static_cast<int>(sources.size());
            const int previous = i == 0 ? firstSource + static_cast<int>(n) - 1 : self - 1;
            Source s;
            s.a = v.p, s.b = q;
            if (v.bulge != 0.0 && Distance(v.p, q) > 0.0) {
                const ArcSweep g = BulgeArc(v.p, q, v.bulge);
                s.arc = true;
                s.circle = CircleOf(g.center, g.radius);
                s.start = g.start, s.sweep = g.sweep;
                s.coarse = coarse[i] != 0;
                s.maxChord = s.coarse ? 2.0 * g.radius * std::sin(0.5 * std::fabs(g.sweep) / CoarsePieces(g.sweep))
                                      : circles[s.circle].chord;
            }
            sources.push_back(s);
            Put(path, v.p, self, true);
            Put(path, v.p, previous, true);
            if (s.coarse)
                for (int k = 1, m = CoarsePieces(s.sweep); k < m; ++k)
                    Put(path, Polar(circles[s.circle].center, circles[s.circle].radius, s.start + k * s.sweep / m),
                        self, false);
            else if (s.arc)
                AddArcPoints(path, s, self);
        }
        while (path.size() > 1 && path.back() == path.front()) path.pop_back();
        return path;
    }

    // Sorts the points so that those at one grid point stand together, and indexes the groups.
    void Finish() {
        std::sort(points_.begin(), points_.end(), [](const GridPoint& a, const GridPoint& b) {
            return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.source < b.source)));
        });
        int bits = 4;
        while ((std::size_t{1} << bits) < 2 * points_.size()) ++bits;
        bits_ = bits;
        slots_.assign(std::size_t{1} << bits, Slot{});
        for (std::size_t i = 0; i < points_.size();) {
            std::size_t j = i + 1;
            while (j < points_.size() && points_[j].x == points_[i].x && points_[j].y == points_[i].y) ++j;
            std::size_t h = Hash(points_[i].x, points_[i].y);
            while (slots_[h].end != 0) h = (h + 1) & (slots_.size() - 1);
            slots_[h] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)};
            i = j;
        }
    }

    // The input points at a grid point.
    Range At(const cl::IntPoint& p) const {
        for (std::size_t h = Hash(p.X, p.Y);; h = (h + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[h];
            if (s.end == 0) return {nullptr, nullptr};
            const GridPoint& g = points_[s.begin];
            if (g.x == p.X && g.y == p.Y) return {points_.data() + s.begin, points_.data() + s.end};
        }
    }

private:
    struct Slot {
        std::uint32_t begin = 0, end = 0;  // end 0: empty
    };
    std::vector<GridPoint> points_;
    std::vector<Slot> slots_;
    int bits_ = 4;

    std::size_t Hash(cl::cInt x, cl::cInt y) const {
        const std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                                (static_cast<std::uint64_t>(y) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> (64 - bits_));
    }

    int CircleOf(Vec2 c, double r) {
        for (std::size_t i = 0; i < circles.size(); ++i)
            if (Distance(circles[i].center, c) <= kSameCircleTolerance &&
                std::fabs(circles[i].radius - r) <= kSameCircleTolerance)
                return static_cast<int>(i);
        Circle circle;
        circle.center = c, circle.radius = r;
        // Chord error kChordError: half step angle acos(1 - e / r); at least 16 points.
        const double halfStep = std::acos(std::max(-1.0, 1.0 - kChordError / r));
        circle.steps = static_cast<int>(std::clamp(std::ceil(kPi / halfStep), 16.0, 65536.0));
        circle.step = kTwoPi / circle.steps;
        circle.chord = 2.0 * r * std::sin(0.5 * circle.step);
        circle.sag = r * (1.0 - std::cos(0.5 * circle.step));
        circles.push_back(circle);
        return static_cast<int>(circles.size()) - 1;
    }

    // The grid points strictly inside the arc, in its direction.
    void AddArcPoints(cl::Path& path, const Source& s, int self) {
        const Circle& c = circles[s.circle];
        const double slack = kGridTolerance / c.radius;  // no point next to an end
        const double a0 = s.start, a1 = s.start + s.sweep;
        const std::vector<Vec2>& grid = UnitGrid(c.steps);
        auto add = [&](long k) {
            const long m = ((k % c.steps) + c.steps) % c.steps;
            Put(path, c.center + grid[m] * c.radius, self, false);
        };
        if (s.sweep > 0) {
            for (long k = static_cast<long>(std::floor((a0 + slack) / c.step)) + 1; k * c.step < a1 - slack; ++k)
                add(k);
        } else {
            for (long k = static_cast<long>(std::ceil((a0 - slack) / c.step)) - 1; k * c.step > a1 + slack; --k) add(k);
        }
    }

    void Put(cl::Path& path, Vec2 p, int source, bool inputVertex) {
        const cl::IntPoint g = ToGrid(p);
        if (path.empty() || path.back() != g) path.push_back(g);
        points_.push_back({g.X, g.Y, source, inputVertex, p});
    }
};

// ---------------------------------------------------------------------------------------------
// Exact intersections
// ---------------------------------------------------------------------------------------------
void LineLine(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2, std::vector<Vec2>& out) {
    const Vec2 d1 = b1 - a1, d2 = b2 - a2;
    const double den = Cross(d1, d2);
    if (std::fabs(den) <= 1e-12 * Length(d1) * Length(d2)) return;
    out.push_back(a1 + d1 * (Cross(a2 - a1, d2) / den));
}

void LineCircle(Vec2 a, Vec2 b, Vec2 c, double r, std::vector<Vec2>& out) {
    const double len = Distance(a, b);
    if (len == 0.0) return;
    const Vec2 d = (b - a) * (1.0 / len);
    const Vec2 foot = a + d * Dot(c - a, d);
    const double h2 = r * r - Dot(foot - c, foot - c);
    if (h2 < -2.0 * r * kGridTolerance) return;
    const double h = std::sqrt(std::max(0.0, h2));
    out.push_back(foot + d * h);
    out.push_back(foot - d * h);
}

void CircleCircle(Vec2 c1, double r1, Vec2 c2, double r2, std::vector<Vec2>& out) {
    const double d = Distance(c1, c2);
    if (d == 0.0) return;
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double h2 = r1 * r1 - along * along;
    if (h2 < -2.0 * r1 * kGridTolerance) return;
    const double h = std::sqrt(std::max(0.0, h2));
    const Vec2 u = (c2 - c1) * (1.0 / d);
    const Vec2 m = c1 + u * along;
    out.push_back(m + Perp(u) * h);
    out.push_back(m - Perp(u) * h);
}

Vec2 ProjectOnCircle(Vec2 p, const Circle& c) {
    const double d = Distance(p, c.center);
    if (d == 0.0) return p;
    return c.center + (p - c.center) * (c.radius / d);
}

// ---------------------------------------------------------------------------------------------
// Recovering the curves of a result loop
// ---------------------------------------------------------------------------------------------
struct Label {
    enum class Kind { Unknown, Straight, Arc } kind = Kind::Unknown;
    int id = -1;  // Straight: a source; Arc: a circle
    bool operator==(const Label&) const = default;
};

// A result edge on a circle spans one chord of its grid, or two where the library left out the
// grid point next to the end of an arc that lies on the same circle.
constexpr double kRunChords = 2.0;

class Recovery {
public:
    explicit Recovery(const Curves& curves) : c_(curves) {}

    std::optional<Loop> Rebuild(const cl::Path& path) const {
        const std::size_t n = path.size();
        std::vector<Vec2> pts(n);
        for (std::size_t i = 0; i < n; ++i) pts[i] = FromGrid(path[i]);
        std::vector<Range> at(n);
        for (std::size_t i = 0; i < n; ++i) at[i] = c_.At(path[i]);
        std::vector<Label> labels(n);
        for (std::size_t i = 0; i < n; ++i) labels[i] = Classify(at, pts, i, (i + 1) % n);

        // Start at a change of curve, so that no run is cut by the loop's start.
        std::size_t first = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!(labels[(i + n - 1) % n] == labels[i]) || labels[i].kind == Label::Kind::Unknown) {
                first = i;
                break;
            }
        Loop loop;
        if (first == n) {
            if (labels[0].kind == Label::Kind::Arc) return FullCircle(pts, c_.circles[labels[0].id]);
            first = 0;  // one straight line all round: degenerate, dropped below
        }

        // Walk the runs: [i, j) edges of one label.
        for (std::size_t done = 0; done < n;) {
            const std::size_t i = (first + done) % n;
            std::size_t len = 1;
            if (labels[i].kind != Label::Kind::Unknown)
                while (done + len < n && labels[(i + len) % n] == labels[i]) ++len;
            const std::size_t j = (i + len) % n;
            const Vec2 start = Junction(at, pts, labels, (i + n - 1) % n, i);
            if (labels[i].kind == Label::Kind::Arc) {
                const Circle& circle = c_.circles[labels[i].id];
                const Vec2 end = Junction(at, pts, labels, (j + n - 1) % n, j);
                double approx = 0.0;
                Vec2 prev = start;
                for (std::size_t k = 1; k <= len; ++k) {
                    const Vec2 p = k == len ? end : pts[(i + k) % n];
                    // each edge turns by a small angle about the centre: tan is close enough to sum to the turns
                    const double cr = Cross(prev - circle.center, p - circle.center),
                                 dt = Dot(prev - circle.center, p - circle.center);
                    approx += dt > std::fabs(cr) ? cr / dt : std::atan2(cr, dt);
                    prev = p;
                }
                AppendArc(loop, circle, start, end, approx);
            } else {
                loop.vertices.push_back({start, 0.0});
            }
            done += len;
        }
        return Tidy(std::move(loop));
    }

private:
    const Curves& c_;

    bool OnSource(const Source& s, Vec2 u, Vec2 v) const {
        const double tol = 2.0 * kGridTolerance;
        if (!s.arc) {
            const double len = Distance(s.a, s.b);
            if (len == 0.0) return false;
            const Vec2 d = (s.b - s.a) * (1.0 / len);
            if (std::fabs(Cross(d, u - s.a)) > tol || std::fabs(Cross(d, v - s.a)) > tol) return false;
            const double tu = Dot(u - s.a, d), tv = Dot(v - s.a, d);
            return std::max(tu, tv) > tol && std::min(tu, tv) < len - tol;  // shares a stretch of the edge
        }
        if (s.coarse) return false;  // its chords come back whole, found by their end points
        const Circle& c = c_.circles[s.circle];
        if (Distance(u, v) > kRunChords * c.chord + tol) return false;
        for (Vec2 p : {u, v}) {
            const double r = Distance(p, c.center);
            if (r > c.radius + tol || r < c.radius - kRunChords * kRunChords * c.sag - tol) return false;
            if (!AngleOnArc(AngleOf(p - c.center), s.start, s.sweep, tol / c.radius)) return false;
        }
        return true;
    }

    Label Classify(const std::vector<Range>& at, const std::vector<Vec2>& pts, std::size_t iu, std::size_t iv) const {
        const auto [u0, u1] = at[iu];
        const auto [v0, v1] = at[iv];
        // Both ends input points of one edge or of one circle.
        for (const GridPoint* a = u0; a != u1; ++a)
            for (const GridPoint* b = v0; b != v1; ++b)
                if (a->source == b->source && !c_.sources[a->source].arc) return {Label::Kind::Straight, a->source};
        for (const GridPoint* a = u0; a != u1; ++a) {
            const Source& sa = c_.sources[a->source];
            if (!sa.arc) continue;
            for (const GridPoint* b = v0; b != v1; ++b) {
                const Source& sb = c_.sources[b->source];
                if (sb.arc && sb.circle == sa.circle &&
                    Distance(pts[iu], pts[iv]) <=
                        kRunChords * std::max(sa.maxChord, sb.maxChord) + 2.0 * kGridTolerance)
                    return {Label::Kind::Arc, sa.circle};
            }
        }
        // An end made by the boolean: find the curve the edge lies on, straight edges first.
        for (int pass = 0; pass < 2; ++pass) {
            const bool wantArc = pass == 1;
            for (const auto& range : {std::pair{u0, u1}, std::pair{v0, v1}})
                for (const GridPoint* g = range.first; g != range.second; ++g) {
                    const Source& s = c_.sources[g->source];
                    if (s.arc == wantArc && OnSource(s, pts[iu], pts[iv]))
                        return wantArc ? Label{Label::Kind::Arc, s.circle} : Label{Label::Kind::Straight, g->source};
                }
            for (std::size_t k = 0; k < c_.sources.size(); ++k) {
                const Source& s = c_.sources[k];
                if (s.arc == wantArc && OnSource(s, pts[iu], pts[iv]))
                    return wantArc ? Label{Label::Kind::Arc, s.circle}
                                   : Label{Label::Kind::Straight, static_cast<int>(k)};
            }
        }
        return {};
    }

    // Edges e1 = (.., vertex) and e2 = (vertex, ..) meet at `vertex` = the end of e1.
    Vec2 Junction(const std::vector<Range>& at, const std::vector<Vec2>& pts, const std::vector<Label>& labels,
                  std::size_t e1, std::size_t e2) const {
        const Vec2 w = pts[e2];
        const auto [g0, g1] = at[e2];
        for (const GridPoint* g = g0; g != g1; ++g)
            if (g->inputVertex) return g->exact;
        const Label& l1 = labels[e1];
        const Label& l2 = labels[e2];
        std::vector<Vec2> candidates;
        auto circleOf = [&](const Label& l) -> const Circle* {
            return l.kind == Label::Kind::Arc ? &c_.circles[l.id] : nullptr;
        };
        const Circle* k1 = circleOf(l1);
        const Circle* k2 = circleOf(l2);
        const bool s1 = l1.kind == Label::Kind::Straight, s2 = l2.kind == Label::Kind::Straight;
        if (s1 && s2) {
            const Source &a = c_.sources[l1.id], &b = c_.sources[l2.id];
            LineLine(a.a, a.b, b.a, b.b, candidates);
        } else if (s1 && k2) {
            LineCircle(c_.sources[l1.id].a, c_.sources[l1.id].b, k2->center, k2->radius, candidates);
        } else if (k1 && s2) {
            LineCircle(c_.sources[l2.id].a, c_.sources[l2.id].b, k1->center, k1->radius, candidates);
        } else if (k1 && k2) {
            CircleCircle(k1->center, k1->radius, k2->center, k2->radius, candidates);
        }
        const Vec2* best = nullptr;
        double bestDistance = kIntersectionSnap;
        for (const Vec2& p : candidates)
            if (Distance(p, w) <= bestDistance) bestDistance = Distance(p, w), best = &p;
        if (best) return *best;
        if (k1) return ProjectOnCircle(w, *k1);
        if (k2) return ProjectOnCircle(w, *k2);
        return w;
    }

    static void AppendArc(Loop& loop, const Circle& c, Vec2 start, Vec2 end, double approxSweep) {
        const double a0 = AngleOf(start - c.center);
        double sweep = AngleOf(end - c.center) - a0;
        sweep += kTwoPi * std::round((approxSweep - sweep) / kTwoPi);
        AppendSweep(loop, c, start, a0, sweep);
    }

    static void AppendSweep(Loop& loop, const Circle& c, Vec2 start, double a0, double sweep) {
        // Pieces of at most a half turn keep every bulge at most 1.
        const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
        const double bulge = BulgeOfSweep(sweep / pieces);
        loop.vertices.push_back({start, bulge});
        for (int k = 1; k < pieces; ++k)
            loop.vertices.push_back({Polar(c.center, c.radius, a0 + k * sweep / pieces), bulge});
    }

    // A loop all of whose edges lie on one circle: the whole circle when it winds once round the
    // centre, otherwise a splinter between chords and the arc, which is no area at all.
    static std::optional<Loop> FullCircle(const std::vector<Vec2>& pts, const Circle& c) {
        double turn = 0.0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec2 a = pts[i] - c.center, b = pts[(i + 1) % pts.size()] - c.center;
            turn += std::atan2(Cross(a, b), Dot(a, b));
        }
        if (std::fabs(turn) < kPi) return std::nullopt;
        const Vec2 start = ProjectOnCircle(pts[0], c);
        Loop loop;
        AppendSweep(loop, c, start, AngleOf(start - c.center), turn > 0 ? kTwoPi : -kTwoPi);
        return loop;
    }

    // Drops zero-length edges and vertices inside straight runs; nullopt for a loop without area.
    static std::optional<Loop> Tidy(Loop loop) {
        std::vector<BulgeVertex> w;
        for (const BulgeVertex& x : loop.vertices) {
            if (!w.empty() && Distance(w.back().p, x.p) <= kGridTolerance) {
                w.back().bulge = x.bulge;  // the empty edge goes, the one after it starts here
                continue;
            }
            w.push_back(x);
        }
        while (w.size() > 1 && Distance(w.back().p, w.front().p) <= kGridTolerance) w.pop_back();

        // b between a and c on one straight line
        auto straightThrough = [](const BulgeVertex& a, const BulgeVertex& b, Vec2 c) {
            if (a.bulge != 0.0 || b.bulge != 0.0) return false;
            const Vec2 d = c - a.p;
            const double len = Length(d);
            return len > 0.0 && std::fabs(Cross(d, b.p - a.p)) / len <= kGridTolerance && Dot(b.p - a.p, d) > 0.0 &&
                   Dot(c - b.p, d) > 0.0;
        };
        std::vector<BulgeVertex> s;
        for (const BulgeVertex& x : w) {
            while (s.size() >= 2 && straightThrough(s[s.size() - 2], s.back(), x.p)) s.pop_back();
            s.push_back(x);
        }
        for (bool changed = true; changed && s.size() > 2;) {
            changed = false;
            if (straightThrough(s[s.size() - 2], s.back(), s[0].p)) {
                s.pop_back();
                changed = true;
            } else if (straightThrough(s.back(), s[0], s[1].p)) {
                s.erase(s.begin());
                changed = true;
            }
        }
        if (s.size() < 2) return std::nullopt;
        if (s.size() == 2 && s[0].bulge == 0.0 && s[1].bulge == 0.0) return std::nullopt;
        loop.vertices = std::move(s);
        return loop;
    }
};

// ---------------------------------------------------------------------------------------------
// The boolean of the pieces that meet
// ---------------------------------------------------------------------------------------------
bool IsSliver(const cl::Path& p) {
    if (p.size() < 3) return true;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const cl::IntPoint& a = p[i];
        const cl::IntPoint& b = p[(i + 1) % p.size()];
        const double dx = static_cast<double>(b.X - a.X), dy = static_cast<double>(b.Y - a.Y);
        perimeter += std::sqrt(dx * dx + dy * dy);
    }
    return std::fabs(cl::Area(p)) < kSliverWidth * kClipperScale * perimeter;
}

// ---------------------------------------------------------------------------------------------
// Result paths that touch themselves
// ---------------------------------------------------------------------------------------------
// The library gives pieces that meet at one point, or a hole that touches its outer boundary at
// one point, as one path that passes through that point twice, or whose vertex lies on one of its
// own edges there (when an operand's vertex just reaches the other's edge). Such a path is cut at
// every point where it touches itself into paths that are each simple; each keeps its sense, so
// a hole that hung on its outer boundary comes out clockwise.
__extension__ typedef __int128 Wide;  // exact products of grid coordinates

bool SamePoint(const cl::IntPoint& a, const cl::IntPoint& b) { return a.X == b.X && a.Y == b.Y; }

std::vector<cl::Path> SinglePath(cl::Path&& path) {
    std::vector<cl::Path> out;
    out.push_back(std::move(path));
    return out;
}

std::vector<cl::Path> SplitWhereTouching(cl::Path path) {
    const std::size_t n = path.size();
    if (n < 4) return SinglePath(std::move(path));
    // The vertices in the cells of a grid of about n cells over the path's box, so that each edge
    // is compared only with the vertices in the cells it passes through (and those next to them).
    cl::cInt minX = path[0].X, maxX = minX, minY = path[0].Y, maxY = minY;
    for (const cl::IntPoint& p : path)
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X), minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    const std::size_t side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    const double cellW = (static_cast<double>(maxX - minX) + 1.0) / static_cast<double>(side);
    const double cellH = (static_cast<double>(maxY - minY) + 1.0) / static_cast<double>(side);
    auto column = [&](cl::cInt x) {
        return std::min(side - 1, static_cast<std::size_t>(static_cast<double>(x - minX) / cellW));
    };
    auto row = [&](cl::cInt y) {
        return std::min(side - 1, static_cast<std::size_t>(static_cast<double>(y - minY) / cellH));
    };
    std::vector<std::uint32_t> cellStart(side * side + 1, 0), inCell(n);
    std::vector<std::size_t> cellOf(n);
    for (std::size_t i = 0; i < n; ++i) ++cellStart[(cellOf[i] = row(path[i].Y) * side + column(path[i].X)) + 1];
    for (std::size_t c = 0; c < side * side; ++c) cellStart[c + 1] += cellStart[c];
    {
        std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i) inCell[fill[cellOf[i]]++] = static_cast<std::uint32_t>(i);
    }

    // Vertices met again, and vertices inside an edge other than their own: (edge, position
    // along it, vertex).
    bool repeated = false;
    struct OnEdge {
        std::size_t edge;
        Wide along;
        std::size_t vertex;
    };
    std::vector<OnEdge> on;
    for (std::size_t e = 0; e < n; ++e) {
        const std::size_t next = (e + 1) % n;
        const cl::IntPoint& a = path[e];
        const cl::IntPoint& b = path[next];
        const cl::cInt x0 = std::min(a.X, b.X), x1 = std::max(a.X, b.X), y0 = std::min(a.Y, b.Y),
                       y1 = std::max(a.Y, b.Y);
        for (std::size_t r = row(y0), r1 = row(y1); r <= r1; ++r) {
            // Where the edge runs within the row's band, one column more on either side.
            std::size_t c0 = column(x0), c1 = column(x1);
            if (a.Y != b.Y && r1 > row(y0)) {
                const double band0 =
                    std::max(static_cast<double>(y0), static_cast<double>(minY) + static_cast<double>(r) * cellH);
                const double band1 =
                    std::min(static_cast<double>(y1), static_cast<double>(minY) + static_cast<double>(r + 1) * cellH);
                const double slope = static_cast<double>(b.X - a.X) / static_cast<double>(b.Y - a.Y);
                const double xa = static_cast<double>(a.X) + (band0 - static_cast<double>(a.Y)) * slope;
                const double xb = static_cast<double>(a.X) + (band1 - static_cast<double>(a.Y)) * slope;
                const double lo = std::max(static_cast<double>(x0), std::min(xa, xb)),
                             hi = std::min(static_cast<double>(x1), std::max(xa, xb));
                c0 = column(static_cast<cl::cInt>(std::floor(lo))), c1 = column(static_cast<cl::cInt>(std::ceil(hi)));
                c0 = c0 > 0 ? c0 - 1 : 0, c1 = std::min(side - 1, c1 + 1);
            }
            for (std::size_t c = r * side + c0, cEnd = r * side + c1; c <= cEnd; ++c)
                for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                    const std::size_t i = inCell[k];
                    const cl::IntPoint& v = path[i];
                    if (i == e || i == next || v.X < x0 || v.X > x1 || v.Y < y0 || v.Y > y1) continue;
                    if (SamePoint(v, a) || SamePoint(v, b)) {
                        repeated = true;
                        continue;
                    }
                    const Wide dx = Wide{b.X} - a.X, dy = Wide{b.Y} - a.Y, vx = Wide{v.X} - a.X, vy = Wide{v.Y} - a.Y;
                    if (dx * vy - dy * vx == 0) on.push_back({e, dx * vx + dy * vy, i});
                }
        }
    }
    if (!repeated && on.empty()) return SinglePath(std::move(path));

    // The path with those vertices put into the edges they lie on.
    std::sort(on.begin(), on.end(), [](const OnEdge& a, const OnEdge& b) {
        return a.edge < b.edge || (a.edge == b.edge && a.along < b.along);
    });
    cl::Path full;
    full.reserve(n + on.size());
    std::size_t k = 0;
    for (std::size_t e = 0; e < n; ++e) {
        full.push_back(path[e]);
        for (; k < on.size() && on[k].edge == e; ++k)
            if (!SamePoint(full.back(), path[on[k].vertex])) full.push_back(path[on[k].vertex]);
    }

    // Walk the path; on coming back to a point still on the walk, the stretch since then is a loop.
    std::vector<cl::Path> out;
    cl::Path walk;
    std::map<std::pair<cl::cInt, cl::cInt>, std::size_t> onWalk;
    for (const cl::IntPoint& q : full) {
        const auto it = onWalk.find({q.X, q.Y});
        if (it == onWalk.end()) {
            onWalk.emplace(std::pair{q.X, q.Y}, walk.size());
            walk.push_back(q);
            continue;
        }
        const std::size_t from = it->second;
        out.emplace_back(walk.begin() + static_cast<std::ptrdiff_t>(from), walk.end());
        for (std::size_t i = from + 1; i < walk.size(); ++i) onWalk.erase({walk[i].X, walk[i].Y});
        walk.resize(from + 1);
    }
    out.push_back(std::move(walk));
    return out;
}

// Whether the path `inner`, which does not cross `outer`, lies inside it.
bool InsidePath(const cl::Path& inner, const cl::Path& outer) {
    for (const cl::IntPoint& p : inner) {
        const int where = cl::PointInPolygon(p, outer);  // -1 on the boundary
        if (where >= 0) return where == 1;
    }
    return false;
}

void Collect(const cl::PolyNode& node, const Recovery& recovery, Shape& out) {
    // `node` is an outer boundary; its children are its holes, theirs the islands inside them.
    // Outer boundaries first, each followed by its holes, then the islands.
    std::vector<cl::Path> outers, holes;
    auto sort = [&](const cl::Path& contour) {
        cl::Path c = contour;
        cl::CleanPolygon(c);
        for (cl::Path& p : SplitWhereTouching(std::move(c))) {
            if (IsSliver(p)) continue;
            (cl::Area(p) > 0 ? outers : holes).push_back(std::move(p));
        }
    };
    sort(node.Contour);
    for (const cl::PolyNode* hole : node.Childs) sort(hole->Contour);
    if (outers.empty()) return;
    for (std::size_t i = 0; i < outers.size(); ++i) {
        std::optional<Loop> loop = recovery.Rebuild(outers[i]);
        if (!loop) continue;
        if (SignedArea(*loop) < 0.0) *loop = Reversed(*loop);
        out.loops.push_back(std::move(*loop));
        for (const cl::Path& h : holes) {
            // A hole belongs to the first outer boundary around it.
            if (outers.size() > 1) {
                std::size_t owner = 0;
                while (owner < outers.size() && !InsidePath(h, outers[owner])) ++owner;
                if (owner != i && !(owner == outers.size() && i == 0)) continue;
            }
            std::optional<Loop> holeLoop = recovery.Rebuild(h);
            if (!holeLoop) continue;
            if (SignedArea(*holeLoop) > 0.0) *holeLoop = Reversed(*holeLoop);
            out.loops.push_back(std::move(*holeLoop));
        }
    }
    for (const cl::PolyNode* hole : node.Childs)
        for (const cl::PolyNode* island : hole->Childs) Collect(*island, recovery, out);
}

void Clip(const std::vector<const Piece*>& a, const std::vector<const Piece*>& b, BoolOp op, Shape& out) {
    Box boxA, boxB;
    for (const Piece* p : a) boxA.Add(p->box);
    for (const Piece* p : b) boxB.Add(p->box);
    const std::vector<std::vector<char>> coarseA = CoarseArcs(a, boxB), coarseB = CoarseArcs(b, boxA);
    Curves curves;
    cl::Paths subject, clip;
    std::size_t k = 0;
    for (const Piece* p : a)
        for (const Loop* loop : p->loops) subject.push_back(curves.AddLoop(*loop, coarseA[k++]));
    k = 0;
    for (const Piece* p : b)
        for (const Loop* loop : p->loops) clip.push_back(curves.AddLoop(*loop, coarseB[k++]));
    curves.Finish();

    cl::Clipper clipper;
    clipper.AddPaths(subject, cl::ptSubject, true);
    clipper.AddPaths(clip, cl::ptClip, true);
    const cl::ClipType type = op == BoolOp::Union          ? cl::ctUnion
                              : op == BoolOp::Intersection ? cl::ctIntersection
                                                           : cl::ctDifference;
    cl::PolyTree tree;
    if (!clipper.Execute(type, tree, cl::pftNonZero, cl::pftNonZero))
        throw GeometryError("Не удалось выполнить логическую операцию над областями");

    const Recovery recovery(curves);
    for (const cl::PolyNode* node : tree.Childs) Collect(*node, recovery, out);
}

}  // namespace

Shape ShapeFromLoop(const Loop& loop) {
    for (const BulgeVertex& v : loop.vertices)
        if (!std::isfinite(v.p.x) || !std::isfinite(v.p.y) || !std::isfinite(v.bulge))
            throw GeometryError("Недопустимые координаты контура области");
    const double area = SignedArea(loop);
    // A loop that encloses nothing (fewer than two vertices, all on one line) makes no region.
    const Box box = PathBox(loop.vertices, true);
    const double size = box.Empty() ? 0.0 : std::max(box.Width(), box.Height());
    if (loop.vertices.size() < 2 || !(std::fabs(area) > kSliverWidth * size))
        throw GeometryError("Контур не ограничивает никакой площади: область не создана");
    Shape s;
    s.loops.push_back(area > 0 ? loop : Reversed(loop));
    return s;
}

Shape Boolean(const Shape& a, const Shape& b, BoolOp op) {
    const std::vector<Piece> pa = PiecesOf(a), pb = PiecesOf(b);
    Box boxB;
    for (const Piece& p : pb) boxB.Add(p.box);

    Shape out;
    auto copy = [&out](const Piece& p) {
        for (const Loop* loop : p.loops) out.loops.push_back(*loop);
    };
    // Pieces clear of the other operand keep their shape (union, subtraction) or go (intersection).
    std::vector<const Piece*> meetA, meetB;
    Box boxMeetA;
    for (const Piece& p : pa) {
        if (Overlaps(p.box, boxB)) {
            meetA.push_back(&p);
            boxMeetA.Add(p.box);
        } else if (op != BoolOp::Intersection) {
            copy(p);
        }
    }
    for (const Piece& p : pb) {
        if (Overlaps(p.box, boxMeetA))
            meetB.push_back(&p);
        else if (op == BoolOp::Union)
            copy(p);
    }
    if (meetA.empty()) return out;
    if (meetB.empty()) {
        if (op != BoolOp::Intersection)
            for (const Piece* p : meetA) copy(*p);
        return out;
    }
    Clip(meetA, meetB, op, out);
    return out;
}

double Area(const Shape& shape) {
    double area = 0.0;
    for (const Loop& loop : shape.loops) area += SignedArea(loop);
    return area;
}

}  // namespace geo
