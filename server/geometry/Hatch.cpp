// The lines of a hatch pattern family inside closed loops (even-odd rule), exact against arcs.
//
// Every line of the family is { p : (p - origin)·n = k·spacing } with n the normal of the lines.
// The boundary is cut into edges along which that offset s changes monotonically: straight
// segments, and arcs split where they turn back in s. Each edge is crossed by a line at most once,
// at a point found analytically, and counts for the half-open offset range [low, high): a line
// through a vertex of the boundary is counted once where the boundary passes and twice or never
// where it only touches, so the crossings along a line always pair up.
#include <algorithm>
#include <cmath>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

namespace {

struct Edge {
    double lo = 0.0;  // offset range crossed: [lo, hi)
    double hi = 0.0;
    bool arc = false;
    // straight: the ends in the (t, s) frame of the lines
    double t0 = 0.0, s0 = 0.0, t1 = 0.0, s1 = 0.0;
    // arc piece: centre in the frame, radius, and which half of the circle the piece lies on
    double ct = 0.0, cs = 0.0, r = 0.0;
    bool upper = false;  // on the half where the offset falls as the angle grows from n

    double CrossingAt(double s) const {
        if (!arc) return t0 + (t1 - t0) * (s - s0) / (s1 - s0);
        const double u = std::clamp((s - cs) / r, -1.0, 1.0);
        const double w = r * std::sqrt(std::max(0.0, 1.0 - u * u));
        return upper ? ct - w : ct + w;
    }
};

struct Frame {
    Vec2 origin;
    Vec2 d;  // along the lines
    Vec2 n;  // across them
    double T(Vec2 p) const { return Dot(p - origin, d); }
    double S(Vec2 p) const { return Dot(p - origin, n); }
};

void AddStraight(std::vector<Edge>& edges, double t0, double s0, double t1, double s1) {
    if (s0 == s1) return;  // along a line: never crossed
    Edge e;
    e.t0 = t0, e.s0 = s0, e.t1 = t1, e.s1 = s1;
    e.lo = std::min(s0, s1);
    e.hi = std::max(s0, s1);
    edges.push_back(e);
}

// The arc from p to q (offsets sp, sq) with its bulge, cut at the points of extreme offset.
void AddArc(std::vector<Edge>& edges, const Frame& f, Vec2 p, double sp, Vec2 q, double sq, double bulge) {
    const ArcSweep g = BulgeArc(p, q, bulge);
    const double phiN = AngleOf(f.n);
    const double ct = f.T(g.center), cs = f.S(g.center);
    // Cut points: angles phiN + kπ strictly inside the sweep, in sweep order.
    struct Cut { double angle; double s; };
    std::vector<Cut> cuts;
    const double a0 = g.start, a1 = g.start + g.sweep;
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    for (double a = AngleFrom(phiN, lo) - kPi; a < hi; a += kPi) {
        if (a <= lo || a >= hi) continue;
        const bool top = std::fabs(std::remainder(a - phiN, kTwoPi)) < 0.5 * kPi;
        cuts.push_back({a, top ? cs + g.radius : cs - g.radius});
    }
    if (g.sweep < 0) std::reverse(cuts.begin(), cuts.end());
    double prevAngle = a0, prevS = sp;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const double angle = i < cuts.size() ? cuts[i].angle : a1;
        const double s = i < cuts.size() ? cuts[i].s : sq;
        if (prevS != s) {
            Edge e;
            e.arc = true;
            e.ct = ct, e.cs = cs, e.r = g.radius;
            const double mid = 0.5 * (prevAngle + angle);
            e.upper = AngleFrom(mid - phiN, 0.0) < kPi;
            e.lo = std::min(prevS, s);
            e.hi = std::max(prevS, s);
            edges.push_back(e);
        }
        prevAngle = angle, prevS = s;
    }
}

}  // namespace

std::vector<Segment> HatchLines(const std::vector<Loop>& loops, double angle, Vec2 origin, double spacing) {
    if (!(spacing > 0.0) || !std::isfinite(spacing)) throw GeometryError("Шаг линий штриховки должен быть больше нуля");
    Frame f{origin, {std::cos(angle), std::sin(angle)}, {-std::sin(angle), std::cos(angle)}};

    std::vector<Edge> edges;
    for (const Loop& loop : loops) {
        const std::size_t n = loop.vertices.size();
        if (n < 2) continue;
        std::vector<double> t(n), s(n);
        for (std::size_t i = 0; i < n; ++i) t[i] = f.T(loop.vertices[i].p), s[i] = f.S(loop.vertices[i].p);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const double b = loop.vertices[i].bulge;
            if (b == 0.0 || Distance(loop.vertices[i].p, loop.vertices[j].p) == 0.0)
                AddStraight(edges, t[i], s[i], t[j], s[j]);
            else
                AddArc(edges, f, loop.vertices[i].p, s[i], loop.vertices[j].p, s[j], b);
        }
    }
    if (edges.empty()) return {};

    double sMin = edges.front().lo, sMax = edges.front().hi;
    for (const Edge& e : edges) sMin = std::min(sMin, e.lo), sMax = std::max(sMax, e.hi);
    const double kFirst = std::ceil(sMin / spacing), kLast = std::floor(sMax / spacing);
    if (kLast - kFirst + 1 > static_cast<double>(kMaxHatchLines))
        throw GeometryError("Слишком плотная штриховка: шаг линий слишком мал для размера контура");

    // Sweep the lines across the edges in the order of their offsets.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.lo < b.lo; });
    std::vector<const Edge*> active;
    std::size_t next = 0;
    std::vector<double> crossings;
    std::vector<Segment> out;
    for (double k = kFirst; k <= kLast; k += 1.0) {
        const double sLine = k * spacing;
        while (next < edges.size() && edges[next].lo <= sLine) active.push_back(&edges[next++]);
        std::erase_if(active, [&](const Edge* e) { return e->hi <= sLine; });
        crossings.clear();
        for (const Edge* e : active) crossings.push_back(e->CrossingAt(sLine));
        std::sort(crossings.begin(), crossings.end());
        const Vec2 base = origin + f.n * sLine;
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            if (crossings[i + 1] - crossings[i] < kHatchMinSegment) continue;
            out.push_back({base + f.d * crossings[i], base + f.d * crossings[i + 1]});
        }
    }
    return out;
}

}  // namespace geo
