// Arithmetic of bulge segments shared by the geometry sources (not part of the server's API).
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "server/geometry/Geometry.h"

namespace geo::detail {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }
inline Vec2 Polar(Vec2 c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }
inline double AngleOf(Vec2 v) { return std::atan2(v.y, v.x); }

inline double BulgeOfSweep(double sweep) { return std::tan(sweep / 4.0); }

// Signed area between the chord p→q and its bulge arc (positive for a counter-clockwise arc).
inline double BulgeSegmentArea(Vec2 p, Vec2 q, double bulge) {
    if (bulge == 0.0) return 0.0;
    const double c = Distance(p, q);
    const double theta = 4.0 * std::atan(bulge);
    const double r = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    return 0.5 * r * r * (theta - std::sin(theta));
}

// Angle a moved by whole turns into [from, from + 2π).
inline double AngleFrom(double a, double from) {
    double d = std::fmod(a - from, kTwoPi);
    if (d < 0) d += kTwoPi;
    return from + d;
}

// Whether angle a lies on the arc (start, sweep), with an angular slack.
inline bool AngleOnArc(double a, double start, double sweep, double slack) {
    if (sweep >= 0) {
        const double d = AngleFrom(a, start - slack) - (start - slack);
        return d <= sweep + 2.0 * slack;
    }
    const double d = AngleFrom(a, start + sweep - slack) - (start + sweep - slack);
    return d <= -sweep + 2.0 * slack;
}

// The loop with its direction reversed, each segment keeping its shape.
inline Loop Reversed(const Loop& loop) {
    const std::size_t n = loop.vertices.size();
    Loop out;
    out.vertices.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        out.vertices[j].p = loop.vertices[n - 1 - j].p;
        out.vertices[j].bulge = -loop.vertices[(2 * n - 2 - j) % n].bulge;
    }
    return out;
}

}  // namespace geo::detail
