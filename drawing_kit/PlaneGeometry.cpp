// Plane geometry for the outlines: mirrored points, crossings of two lines and of a line with a
// circle. No automation calls.
#include <cmath>
#include <limits>

#include "drawing_kit/Drawengine.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The line through (xa, ya) and (xb, yb), not vertical, as y = k x + b.
struct SlopeLine {
    double k, b;
};
SlopeLine LineThrough(double xa, double ya, double xb, double yb) {
    return {(ya - yb) / (xa - xb), (xa * yb - xb * ya) / (xa - xb)};
}

// The quadrant about (cx, cy) in which (x, y) lies; each axis direction belongs to the quadrant
// that ends there; 0 for the centre itself.
int QuadrantOf(double x, double y, double cx, double cy) {
    if (x >= cx && y > cy) return 1;
    if (x < cx && y >= cy) return 2;
    if (x <= cx && y < cy) return 3;
    if (x > cx && y <= cy) return 4;
    return 0;
}

void Put(double* out, double x, double y) {
    out[0] = x;
    out[1] = y;
}

}  // namespace

void ReflectPoint(double x, double y, double ax, double ay, double* out, bool horizontalAxis) {
    if (horizontalAxis)
        Put(out, x, ay + (ay - y));
    else
        Put(out, ax + (ax - x), y);
}

void IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double* out) {
    const bool firstVertical = x1 == x2;
    const bool secondVertical = x3 == x4;
    if (firstVertical && secondVertical) return Put(out, 0.0, 0.0);
    if (firstVertical) {
        const SlopeLine l2 = LineThrough(x3, y3, x4, y4);
        return Put(out, x1, l2.k * x1 + l2.b);
    }
    const SlopeLine l1 = LineThrough(x1, y1, x2, y2);
    if (secondVertical) return Put(out, x3, l1.k * x3 + l1.b);
    const SlopeLine l2 = LineThrough(x3, y3, x4, y4);
    if (l1.k == l2.k) return Put(out, kNaN, kNaN);  // parallel: no single crossing
    Put(out, (l1.b - l2.b) / (l2.k - l1.k), (l2.k * l1.b - l1.k * l2.b) / (l2.k - l1.k));
}

void IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r, int quadrant,
                         double* out) {
    double first[2], second[2];
    if (x1 == x2) {
        const double s2 = r * r - (x1 - cx) * (x1 - cx);
        if (s2 < 0) return Put(out, kNaN, kNaN);  // the line passes the circle by
        const double s = std::sqrt(s2);
        Put(first, x1, cy + s);
        Put(second, x1, cy - s);
    } else {
        const SlopeLine l = LineThrough(x1, y1, x2, y2);
        const double e = l.k * cx + l.b - cy;
        const double d = r * r * (1 + l.k * l.k) - e * e;
        if (d < 0) return Put(out, kNaN, kNaN);  // the line passes the circle by
        const double root = std::sqrt(d);
        const double xa = (cx - l.k * (l.b - cy) - root) / (1 + l.k * l.k);
        const double xb = (cx - l.k * (l.b - cy) + root) / (1 + l.k * l.k);
        Put(first, xa, l.k * xa + l.b);
        Put(second, xb, l.k * xb + l.b);
    }
    if (QuadrantOf(first[0], first[1], cx, cy) == quadrant) return Put(out, first[0], first[1]);
    if (QuadrantOf(second[0], second[1], cx, cy) == quadrant) return Put(out, second[0], second[1]);
    Put(out, 0.0, 0.0);
}
