// The clamp guide rod: a collar and above it a shank threaded over its whole length with a
// chamfer at its free end, seen from the side. Sheet 13 at scale 2 and the assembly view at
// scale 1, where the chamfer and the thread lines' offset stay 1 mm on the part.
#include "parts/ClampGuideRod.h"

#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The rod's named sizes, in key order; the shank spans both clamp bars, the spring and half
// the clamp handwheel.
void StoreClampGuideRodSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D13R1"] = 2 * B13 + B14 + 0.5 * B10 + 3;  // shank length
    d["D13R2"] = 8;                              // shank (thread) diameter
    d["D13R3"] = 12;                             // collar diameter
    d["D13R4"] = 2;                              // collar height
}

// Attachment points of the four dimensions and the roughness mark.
void StoreClampGuideRodSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D13R1"], R2 = d["D13R2"], R3 = d["D13R3"], R4 = d["D13R4"];
    const double T = Y + R1 * s + R4 * s;  // the free end
    TSnapParams& snap = job->snapParams;
    snap["D13R1"] = Snap({X, T}, {X, Y + R4 * s}, {X + R2 * s / 2 + 15, Y + R1 * s / 2 + R4 * s});
    snap["D13R2"] = Snap({X - R2 * s / 2, T - 2}, {X + R2 * s / 2, T - 2}, {X, T + 15});
    snap["D13R3"] = Snap({X - R3 * s / 2, Y}, {X + R3 * s / 2, Y}, {X, Y - 15});
    snap["D13R4"] = Snap({X, Y}, {X, Y + R4 * s}, {X + R2 * s / 2 + 15, Y - 10});
    snap["D13RZ1"] = Snap({X - R2 * s / 2, T - 20});
}

// The points right of the axis, P1..P6, and their mirror images Q1..Q6 (index 0 unused).
// `offset` is the chamfer and the thread lines' distance from the shank's edges, in sheet mm.
struct RodOutline {
    TSnapPoint P[7];
    TSnapPoint Q[7];
};

RodOutline ComputeClampGuideRodOutline(_tag_DRAWINGPARAMS* job, double offset) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D13R1"], R2 = d["D13R2"], R3 = d["D13R3"], R4 = d["D13R4"];
    const double T = Y + R1 * s + R4 * s;
    RodOutline o;
    o.P[1] = {X + R2 * s / 2 - offset, T};
    o.P[2] = {X + R2 * s / 2, T - offset};
    o.P[3] = {X + R2 * s / 2, Y + R4 * s};
    o.P[4] = {X + R3 * s / 2, Y + R4 * s};
    o.P[5] = {X + R3 * s / 2, Y};
    o.P[6] = {X + R2 * s / 2 - offset, Y + R4 * s};
    for (int i = 1; i <= 6; ++i) o.Q[i] = MirrorAcrossVertical(o.P[i], {X, Y});
    return o;
}

// The rod: outline, chamfer and collar lines, the two thread lines and the axis.
void DrawClampGuideRod(IAcadModelSpacePtr* ms, const RodOutline& o) {
    const TSnapPoint* P = o.P;
    const TSnapPoint* Q = o.Q;
    // Outline of shank and collar, not hatched.
    DrawPolyline(ms, {P[1], P[2], P[3], P[4], P[5], Q[5], Q[4], Q[3], Q[2], Q[1], P[1]}, true);
    // The chamfer's lower edge and the shank's shoulder on the collar.
    DrawLine(ms, Q[2], P[2]);
    DrawLine(ms, Q[3], P[3]);
    // Thread lines inside both edges of the shank.
    DrawLine(ms, Q[1], Q[6], acBlue);
    DrawLine(ms, P[1], P[6], acBlue);
    // Axis from the free end to the collar's lower face.
    DrawAxisLine(P[1].x, P[1].y, Q[1].x, Q[1].y, P[5].x, P[5].y, Q[5].x, Q[5].y, 5, ms);
}

}  // namespace

void DrawClampGuideRodSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 13, 100, 120, 4, 2.0);
    StoreClampGuideRodSizes(job);
    StoreClampGuideRodSnaps(job);
    const RodOutline o = ComputeClampGuideRodOutline(job, 2.0);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    DrawClampGuideRod(ms, o);

    // Dimensions in key order: shank length, thread, collar diameter, collar height.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D13R1"], d["D13R1"], false, false, "", false);
    AddLinearDimension(ms, &snap["D13R2"], d["D13R2"], true, true, "", false);
    AddLinearDimension(ms, &snap["D13R3"], d["D13R3"], true, true, "", false);
    AddLinearDimension(ms, &snap["D13R4"], d["D13R4"], false, false, "", false);
    // Roughness of the shank, turned along its left edge.
    DrawRoughnessSign(ms, &snap["D13RZ1"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawClampGuideRodView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(13, point);
    StoreClampGuideRodSizes(view.get());
    DrawClampGuideRod(modelSpace, ComputeClampGuideRodOutline(view.get(), 1.0));
}
