// Plane shapes that the geometry tests and the benchmarks build their cases from.
#pragma once

#include "server/geometry/Geometry.h"

namespace testshapes {

// The rectangle x0..x1 × y0..y1, counter-clockwise from (x0, y0).
inline geo::Loop RectangleLoop(double x0, double y0, double x1, double y1) {
    return {{{{x0, y0}, 0.0}, {{x1, y0}, 0.0}, {{x1, y1}, 0.0}, {{x0, y1}, 0.0}}};
}
// The circle about c, counter-clockwise in two half turns from its rightmost point.
inline geo::Loop DiscLoop(geo::Vec2 c, double r) { return {{{{c.x + r, c.y}, 1.0}, {{c.x - r, c.y}, 1.0}}}; }

inline geo::Shape Rect(double x0, double y0, double x1, double y1) {
    return geo::ShapeFromLoop(RectangleLoop(x0, y0, x1, y1));
}
inline geo::Shape Disc(geo::Vec2 c, double r) { return geo::ShapeFromLoop(DiscLoop(c, r)); }
// The lower half disc, closed by its diameter (the clamp handwheel seen from above).
inline geo::Shape LowerHalfDisc(geo::Vec2 c, double r) {
    return geo::ShapeFromLoop({{{{c.x - r, c.y}, 1.0}, {{c.x + r, c.y}, 0.0}}});
}

}  // namespace testshapes
