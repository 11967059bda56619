// The screws of the assembly drawing: a slotted head seen along the axis (top view) and a
// screw seen from the side, head up (front view and section А-А).
#include "assembly/FastenerSymbols.h"

#include "drawing_kit/SheetSteps.h"

void DrawSlottedScrewHead(IAcadModelSpacePtr* modelSpace, const double* centre, double headDiameter,
                          double slotWidth) {
    const double x0 = centre[0], y0 = centre[1];
    const double d = headDiameter, w = slotWidth, r = d / 2;
    // The slot's edges are chords of the head, w apart, ending where the vertical lines
    // x = x0 ∓ w/2 cut the circle above and below the centre. A slot that cannot cut the head in
    // two chords has no edges to draw.
    if (w > 0 && w < d) {
        double upperLeft[2], lowerLeft[2], upperRight[2], lowerRight[2];
        IntersectLineCircle(x0 - w / 2, y0 + d, x0 - w / 2, y0 - d, x0, y0, r, 2, upperLeft);
        IntersectLineCircle(x0 - w / 2, y0 + d, x0 - w / 2, y0 - d, x0, y0, r, 3, lowerLeft);
        IntersectLineCircle(x0 + w / 2, y0 + d, x0 + w / 2, y0 - d, x0, y0, r, 1, upperRight);
        IntersectLineCircle(x0 + w / 2, y0 + d, x0 + w / 2, y0 - d, x0, y0, r, 4, lowerRight);
        DrawLine(modelSpace, {upperLeft[0], upperLeft[1]}, {lowerLeft[0], lowerLeft[1]});
        DrawLine(modelSpace, {upperRight[0], upperRight[1]}, {lowerRight[0], lowerRight[1]});
    }
    DrawCircle(modelSpace, x0, y0, r);
}

void DrawScrewSideView(IAcadModelSpacePtr* modelSpace, const double* tip, double shankLength, double shankDiameter,
                       double headWidth) {
    const double x = tip[0], y = tip[1], L = shankLength, s = shankDiameter, h = headWidth;
    // The head, 2 high, as four separate lines: top, right side, underside, left side.
    DrawLine(modelSpace, {x - h / 2, y + L + 2}, {x + h / 2, y + L + 2});
    DrawLine(modelSpace, {x + h / 2, y + L + 2}, {x + h / 2, y + L});
    DrawLine(modelSpace, {x + h / 2, y + L}, {x - h / 2, y + L});
    DrawLine(modelSpace, {x - h / 2, y + L}, {x - h / 2, y + L + 2});
    // The shank from the head's underside down to its end.
    DrawLine(modelSpace, {x - s / 2, y + L}, {x - s / 2, y});
    DrawLine(modelSpace, {x - s / 2, y}, {x + s / 2, y});
    DrawLine(modelSpace, {x + s / 2, y}, {x + s / 2, y + L});
    // Thread lines, thin, 0.5 inside the shank.
    DrawLine(modelSpace, {x - s / 2 + 0.5, y + L}, {x - s / 2 + 0.5, y}, acBlue);
    DrawLine(modelSpace, {x + s / 2 - 0.5, y + L}, {x + s / 2 - 0.5, y}, acBlue);
    // The axis from the head's top to the shank's end.
    DrawAxisLine(x - h / 2, y + L + 2, x + h / 2, y + L + 2, x - s / 2, y, x + s / 2, y, 2, modelSpace);
}
