// Curves as bulge paths, chaining them into closed loops, and the area of a loop.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
double Distance(Vec2 a, Vec2 b) { return Length(b - a); }

double NormalizeAngle(double a) {
    if (!std::isfinite(a)) return a;
    double r = std::fmod(a, kTwoPi);
    if (r < 0) r += kTwoPi;
    if (r >= kTwoPi) r = 0.0;
    return r;
}

namespace {

// A coordinate as the user reads it in a message: up to four decimals, no trailing zeros.
std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string FormatPoint(Vec2 p) { return "(" + FormatNumber(p.x) + "; " + FormatNumber(p.y) + ")"; }

std::vector<BulgeVertex> ReversedPath(const std::vector<BulgeVertex>& path) {
    const std::size_t n = path.size();
    std::vector<BulgeVertex> out(n);
    for (std::size_t j = 0; j < n; ++j) {
        out[j].p = path[n - 1 - j].p;
        out[j].bulge = j + 1 < n ? -path[n - 2 - j].bulge : 0.0;
    }
    return out;
}

// Drops zero-length segments of a closed loop.
Loop CleanLoop(std::vector<BulgeVertex> vertices, double tolerance) {
    Loop loop;
    for (const BulgeVertex& v : vertices) {
        if (!loop.vertices.empty() && Distance(loop.vertices.back().p, v.p) <= tolerance) {
            loop.vertices.back().bulge = v.bulge;  // the zero segment goes, the next one stays
            continue;
        }
        loop.vertices.push_back(v);
    }
    while (loop.vertices.size() > 1 && Distance(loop.vertices.back().p, loop.vertices.front().p) <= tolerance)
        loop.vertices.pop_back();
    return loop;
}

bool IsFullTurnArc(const Curve& c) {
    return c.kind == Curve::Kind::Arc && AngleFrom(c.endAngle, c.startAngle) == c.startAngle;
}

}  // namespace

std::vector<BulgeVertex> CurvePath(const Curve& curve) {
    switch (curve.kind) {
    case Curve::Kind::Polyline: {
        if (curve.vertices.size() < 2) throw GeometryError("Полилиния из менее чем двух вершин не образует кривой");
        std::vector<BulgeVertex> path = curve.vertices;
        path.back().bulge = 0.0;
        return path;
    }
    case Curve::Kind::Arc: {
        if (!(curve.radius > 0.0))
            throw GeometryError("Дуга с нулевым радиусом с центром в точке " + FormatPoint(curve.center));
        // Counter-clockwise from start to end; equal angles make the full turn, as in AutoCAD.
        double sweep = AngleFrom(curve.endAngle, curve.startAngle) - curve.startAngle;
        if (sweep <= 0.0) sweep = kTwoPi;
        // Pieces of at most a half turn keep every bulge at most 1.
        const int pieces = static_cast<int>(std::ceil(sweep / kPi - 1e-12));
        const double step = sweep / pieces;
        std::vector<BulgeVertex> path;
        for (int i = 0; i < pieces; ++i)
            path.push_back({Polar(curve.center, curve.radius, curve.startAngle + i * step), BulgeOfSweep(step)});
        path.push_back({Polar(curve.center, curve.radius, curve.endAngle), 0.0});
        return path;
    }
    case Curve::Kind::Circle: {
        if (!(curve.radius > 0.0))
            throw GeometryError("Окружность с нулевым радиусом с центром в точке " + FormatPoint(curve.center));
        const Vec2 p0 = Polar(curve.center, curve.radius, 0.0);
        const Vec2 p1 = {curve.center.x - curve.radius, curve.center.y};
        return {{p0, 1.0}, {p1, 1.0}, {p0, 0.0}};
    }
    }
    throw GeometryError("Неизвестный вид кривой");
}

std::vector<Loop> ChainIntoLoops(const std::vector<Curve>& curves, double tolerance) {
    std::vector<Loop> loops;
    std::vector<std::vector<BulgeVertex>> open;
    for (const Curve& c : curves) {
        std::vector<BulgeVertex> path = CurvePath(c);
        const bool closedAlone = c.kind == Curve::Kind::Circle || IsFullTurnArc(c) ||
                                 (path.size() >= 3 && Distance(path.front().p, path.back().p) <= tolerance);
        if (closedAlone) {
            path.pop_back();
            Loop loop = CleanLoop(std::move(path), tolerance);
            if (loop.vertices.size() >= 2) loops.push_back(std::move(loop));
        } else {
            open.push_back(std::move(path));
        }
    }

    std::vector<bool> used(open.size(), false);
    for (std::size_t first = 0; first < open.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        std::vector<BulgeVertex> chain = open[first];
        for (;;) {
            const Vec2 end = chain.back().p;
            if (chain.size() >= 3 && Distance(end, chain.front().p) <= tolerance) break;  // closed
            // The free end nearest to the chain's end continues it.
            std::size_t best = open.size();
            bool bestReversed = false;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (std::size_t j = 0; j < open.size(); ++j) {
                if (used[j]) continue;
                const double ds = Distance(end, open[j].front().p);
                const double de = Distance(end, open[j].back().p);
                if (ds < bestDistance) bestDistance = ds, best = j, bestReversed = false;
                if (de < bestDistance) bestDistance = de, best = j, bestReversed = true;
            }
            if (best == open.size() || bestDistance > tolerance) {
                // The chain's own start is a free end too: name it when it is the nearest one.
                const double toStart = Distance(end, chain.front().p);
                std::string message = "Контур не замкнут: разрыв у точки " + FormatPoint(end);
                if (best != open.size() && bestDistance < toStart) {
                    const Vec2 near = bestReversed ? open[best].back().p : open[best].front().p;
                    message +=
                        ", ближайший свободный конец " + FormatPoint(near) + " в " + FormatNumber(bestDistance) + " мм";
                } else if (chain.size() >= 2) {
                    message +=
                        ", начало контура " + FormatPoint(chain.front().p) + " в " + FormatNumber(toStart) + " мм";
                }
                throw GeometryError(message);
            }
            used[best] = true;
            std::vector<BulgeVertex> next = bestReversed ? ReversedPath(open[best]) : open[best];
            chain.back().bulge = next.front().bulge;
            chain.insert(chain.end(), next.begin() + 1, next.end());
        }
        chain.pop_back();
        Loop loop = CleanLoop(std::move(chain), tolerance);
        if (loop.vertices.size() >= 2) loops.push_back(std::move(loop));
    }
    return loops;
}

double SignedArea(const Loop& loop) {
    const std::size_t n = loop.vertices.size();
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const BulgeVertex& v = loop.vertices[i];
        const Vec2 q = loop.vertices[(i + 1) % n].p;
        area += 0.5 * Cross(v.p, q) + BulgeSegmentArea(v.p, q, v.bulge);
    }
    return area;
}

}  // namespace geo
