// Mirrors, rotations and their compositions, applied to paths and regions exactly on arcs.
#include <cmath>

#include "server/geometry/Arcs.h"
#include "server/geometry/Geometry.h"

namespace geo {

using namespace detail;

Transform Compose(const Transform& outer, const Transform& inner) {
    Transform t;
    t.a = outer.a * inner.a + outer.b * inner.d;
    t.b = outer.a * inner.b + outer.b * inner.e;
    t.c = outer.a * inner.c + outer.b * inner.f + outer.c;
    t.d = outer.d * inner.a + outer.e * inner.d;
    t.e = outer.d * inner.b + outer.e * inner.e;
    t.f = outer.d * inner.c + outer.e * inner.f + outer.f;
    return t;
}

Transform MirrorTransform(Vec2 p1, Vec2 p2) {
    const Vec2 axis = p2 - p1;
    const double len = Length(axis);
    if (!(len > 0.0)) throw GeometryError("Ось отражения не задана: обе её точки совпадают");
    const double ux = axis.x / len, uy = axis.y / len;
    Transform t;
    t.a = 2 * ux * ux - 1, t.b = 2 * ux * uy;
    t.d = 2 * ux * uy, t.e = 2 * uy * uy - 1;
    // p1 stays where it is
    t.c = p1.x - (t.a * p1.x + t.b * p1.y);
    t.f = p1.y - (t.d * p1.x + t.e * p1.y);
    return t;
}

Transform RotateTransform(Vec2 base, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Transform t;
    t.a = c, t.b = -s, t.d = s, t.e = c;
    t.c = base.x - (c * base.x - s * base.y);
    t.f = base.y - (s * base.x + c * base.y);
    return t;
}

// A rigid motion (or a uniform scale) keeps an arc an arc with the same included angle; a
// reflection turns it the other way, so the bulge changes sign.
std::vector<BulgeVertex> TransformPath(const std::vector<BulgeVertex>& path, const Transform& t) {
    const bool flip = t.Reflects();
    std::vector<BulgeVertex> out;
    out.reserve(path.size());
    for (const BulgeVertex& v : path) out.push_back({t.Apply(v.p), flip ? -v.bulge : v.bulge});
    return out;
}

Shape TransformShape(const Shape& shape, const Transform& t) {
    Shape out;
    out.loops.reserve(shape.loops.size());
    for (const Loop& loop : shape.loops) {
        Loop moved{TransformPath(loop.vertices, t)};
        // A reflection turns outer boundaries clockwise; running them backwards restores the
        // convention (outer counter-clockwise, holes clockwise).
        out.loops.push_back(t.Reflects() ? Reversed(moved) : std::move(moved));
    }
    return out;
}

}  // namespace geo
