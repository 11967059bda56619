// The clamp handwheel: a cup whose ring, disc and boss share one wall thickness, drawn cut
// along its axis as two hatched halves. Sheet 11 at scale 2 and the assembly view at scale 1.
#include "parts/ClampHandwheel.h"

#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The handwheel's named sizes, in key order.
void StoreClampHandwheelSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D11R1"] = B9;   // outer diameter
    d["D11R2"] = B10;  // overall height
    d["D11R3"] = 8;    // bore diameter
    d["D11R4"] = 4;    // wall thickness
    d["D11R5"] = 6;    // height of the boss below the disc
}

// Attachment points of the five dimensions and the roughness mark.
void StoreClampHandwheelSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D11R1"], R2 = d["D11R2"], R3 = d["D11R3"], R4 = d["D11R4"], R5 = d["D11R5"];
    TSnapParams& snap = job->snapParams;
    snap["D11R1"] = Snap({X - R1 * s / 2, Y}, {X + R1 * s / 2, Y}, {X, Y + 30});
    snap["D11R2"] = Snap({X + R1 * s / 2, Y}, {X, Y - R2 * s}, {X + R1 * s / 2 + 30, Y - R2 * s / 2});
    snap["D11R3"] = Snap({X - R3 * s / 2, Y - R2 * s}, {X + R3 * s / 2, Y - R2 * s}, {X, Y - R2 * s - 15});
    snap["D11R4"] = Snap({X + R1 * s / 2 - R4 * s, Y}, {X + R1 * s / 2, Y}, {X + R1 * s / 2 - R4 * s / 2, Y + 15});
    snap["D11R5"] = Snap({X + R1 * s / 2, Y - R2 * s + R5 * s}, {X, Y - R2 * s},
                         {X + R1 * s / 2 + 15, Y - R2 * s + R5 * s / 2});
    snap["D11RZ1"] = Snap({X - R1 * s / 2, Y - 20});
}

// The left half's corners P1..P8 and their mirror images Q1..Q8 (index 0 unused).
struct HandwheelOutline {
    TSnapPoint P[9];
    TSnapPoint Q[9];
};

// P1 comes from the stored record of the outer diameter; the ring's corners are built on it.
HandwheelOutline ComputeClampHandwheelOutline(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R2 = d["D11R2"], R3 = d["D11R3"], R4 = d["D11R4"], R5 = d["D11R5"];
    const TSnapPoint P1 = job->snapParams["D11R1"].p1;
    HandwheelOutline o;
    o.P[1] = P1;
    o.P[2] = {P1.x + R4 * s, P1.y};
    o.P[3] = {P1.x + R4 * s, Y - R2 * s + R4 * s + R5 * s};
    o.P[4] = {X - R3 * s / 2, Y - R2 * s + R4 * s + R5 * s};
    o.P[5] = {X - R3 * s / 2, Y - R2 * s};
    o.P[6] = {X - R3 * s / 2 - R4 * s, Y - R2 * s};
    o.P[7] = {X - R3 * s / 2 - R4 * s, Y - R2 * s + R5 * s};
    o.P[8] = {P1.x, Y - R2 * s + R5 * s};
    for (int i = 1; i <= 8; ++i) o.Q[i] = MirrorAcrossVertical(o.P[i], {X, Y});
    return o;
}

// Both halves of the section, each hatched right after its outline, and the cup's top line.
void DrawClampHandwheelHalves(IAcadModelSpacePtr* ms, const HandwheelOutline& o, double patternScale) {
    const TSnapPoint* P = o.P;
    const TSnapPoint* Q = o.Q;
    // Left half: ring, disc and boss left of the bore.
    IAcadPolylinePtr left = DrawPolyline(ms, {P[1], P[2], P[3], P[4], P[5], P[6], P[7], P[8], P[1]}, true);
    HatchOutline(std::addressof(left), ms, 0.0, patternScale);
    // Right half, its mirror image.
    IAcadPolylinePtr right = DrawPolyline(ms, {Q[2], Q[1], Q[8], Q[7], Q[6], Q[5], Q[4], Q[3], Q[2]}, true);
    HatchOutline(std::addressof(right), ms, 0.0, patternScale);
    // Top line of the cup's opening.
    DrawLine(ms, P[2], Q[2]);
}

}  // namespace

void DrawClampHandwheelSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 11, 100, 200, 4, 2.0);
    StoreClampHandwheelSizes(job);
    StoreClampHandwheelSnaps(job);
    const HandwheelOutline o = ComputeClampHandwheelOutline(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    DrawClampHandwheelHalves(ms, o, 1.0);
    // The disc's upper edge and the boss's end edge across the bore.
    DrawLine(ms, o.P[4], o.Q[4]);
    DrawLine(ms, o.P[5], o.Q[5]);
    // Axis: from the ring's top face to the boss's end face.
    DrawAxisLine(o.P[1].x, o.P[1].y, o.Q[1].x, o.Q[1].y, o.P[5].x, o.P[5].y, o.Q[5].x, o.Q[5].y, 5, ms);

    // Dimensions in key order: outer diameter, height, bore, wall, boss.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D11R1"], d["D11R1"], true, true, "", false);
    AddLinearDimension(ms, &snap["D11R2"], d["D11R2"], false, false, "", false);
    AddLinearDimension(ms, &snap["D11R3"], d["D11R3"], true, true, "", false);
    AddLinearDimension(ms, &snap["D11R4"], d["D11R4"], true, false, "", false);
    AddLinearDimension(ms, &snap["D11R5"], d["D11R5"], false, false, "", false);
    // Roughness of the ring's outer face, turned along it.
    DrawRoughnessSign(ms, &snap["D11RZ1"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawClampHandwheelView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(11, point);
    StoreClampHandwheelSizes(view.get());
    StoreClampHandwheelSnaps(view.get());
    const HandwheelOutline o = ComputeClampHandwheelOutline(view.get());
    DrawClampHandwheelHalves(modelSpace, o, 10.0);
}
