// Axis lines between two opposite edges of a part and the centre crosses of circles: untested
// two-vertex polylines in green.
#include "drawing_kit/Drawengine.h"

namespace {

// Moves the two ends of an axis apart by the overshoot, the larger one further up.
void PushApart(double& a, double& b, double overshoot) {
    if (a > b) {
        a += overshoot;
        b -= overshoot;
    } else {
        a -= overshoot;
        b += overshoot;
    }
}

}  // namespace

void DrawAxisLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double overshoot, IAcadModelSpacePtr* modelSpace) {
    TSnapPoint m1{(x1 + x2) * 0.5, (y1 + y2) * 0.5};
    TSnapPoint m2{(x3 + x4) * 0.5, (y3 + y4) * 0.5};
    // Only the first edge decides: vertical extends along x, horizontal along y, a single point
    // along both, an oblique edge not at all.
    if (x1 == x2) PushApart(m1.x, m2.x, overshoot);
    if (y1 == y2) PushApart(m1.y, m2.y, overshoot);
    DrawPolyline(modelSpace, {m1, m2}, false, acGreen);
}

void DrawCentreCross(double cx, double cy, double size, double overshoot, IAcadModelSpacePtr* modelSpace) {
    const double h = size * 0.5 + overshoot;
    DrawPolyline(modelSpace, {{cx - h, cy}, {cx + h, cy}}, false, acGreen);
    DrawPolyline(modelSpace, {{cx, cy + h}, {cx, cy - h}}, false, acGreen);
}
