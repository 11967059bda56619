// Boxes around arcs and bulge paths.
#include <cmath>
#include <numbers>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

double CcwSweep(double start, double end) {
    const double sweep = NormalizeAngle(end - start);
    return sweep == 0.0 ? kTwoPi : sweep;
}

Box ArcBox(const ArcSweep& arc) {
    // Run the arc counter-clockwise from a0 by s >= 0.
    const double a0 = arc.sweep >= 0 ? arc.start : arc.start + arc.sweep;
    const double s = std::fabs(arc.sweep);
    Box box;
    box.Add(Polar(arc.center, arc.radius, a0));
    box.Add(Polar(arc.center, arc.radius, a0 + s));
    for (int q = 0; q < 4; ++q) {
        const double a = q * std::numbers::pi / 2;
        if (NormalizeAngle(a - a0) <= s) box.Add(Polar(arc.center, arc.radius, a));
    }
    return box;
}

Box PathBox(const std::vector<BulgeVertex>& path, bool closed) {
    Box box;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        box.Add(path[i].p);
        if (path[i].bulge == 0.0 || (!closed && i + 1 == n)) continue;
        const Vec2 p = path[i].p, q = path[(i + 1) % n].p;
        if (Distance(p, q) == 0.0) continue;
        box.Add(ArcBox(BulgeArc(p, q, path[i].bulge)));
    }
    return box;
}

}  // namespace geo
