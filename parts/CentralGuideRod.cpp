// The central guide rod: a chamfered body with a threaded end section at each end, a neck in
// the middle and a spigot with a hole on the right. Sheet 5 at scale 1, its front view on the
// assembly drawing, and its body as seven regions for the assembly's top view.
#include "parts/CentralGuideRod.h"

#include <memory>
#include <vector>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The rod's named sizes, in key order. The neck is always 10 long and centred on the body.
void StoreCentralGuideRodSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D5R1"] = (B1 - 2) * 2 + B2;                      // length of the body
    d["D5R2"] = B7;                                     // diameter of the body
    d["D5R3"] = ((B1 - 2) * 6 + (B2 - B3)) * 0.5;       // length of each end section
    d["D5R4"] = (B3 - (B1 - 2) * 4 - 10) * 0.5;         // plain section between end section and neck
    d["D5R5"] = 10;                                     // length of the neck
    d["D5R6"] = 10;                                     // diameter of the neck
    d["D5R7"] = 14;                                     // length of the spigot
    d["D5R8"] = B7 - 2;                                 // spigot, chamfers' small ends, thread roots
    d["D5R9"] = 4;                                      // diameter of the hole in the spigot
}

// Attachment points of the nine dimensions and the roughness mark. The 1 of the chamfers, the
// 4 of the hole and the placement offsets are sheet millimetres.
void StoreCentralGuideRodSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D5R1"], R2 = d["D5R2"], R3 = d["D5R3"], R4 = d["D5R4"], R5 = d["D5R5"], R6 = d["D5R6"],
                 R7 = d["D5R7"], R8 = d["D5R8"], R9 = d["D5R9"];
    const double top = Y + R2 * s / 2, bottom = Y - R2 * s / 2;
    const double neckRight = X + (R3 + R4 + R5) * s, spigotEnd = X + (R1 + R7) * s;
    TSnapParams& snap = job->snapParams;
    snap["D5R1"] = Snap({X, Y}, {X + R1 * s, Y}, {X + R1 * s / 2, bottom - 15});
    snap["D5R2"] = Snap({X, bottom}, {X, top}, {X - 10, Y});
    snap["D5R3"] = Snap({X, top}, {X + R3 * s, top}, {X + R3 * s / 2, top + 15});
    snap["D5R4"] = Snap({X + R3 * s, top}, {X + (R3 + R4) * s, top}, {X + (R3 + R4 / 2) * s, top + 15});
    snap["D5R5"] = Snap({X + (R3 + R4) * s, top}, {neckRight, top}, {X + (R3 + R4 + R5 / 2) * s, top + 15});
    snap["D5R6"] = Snap({neckRight, Y + R6 * s / 2}, {neckRight, Y - R6 * s / 2}, {neckRight + 15, Y});
    snap["D5R7"] = Snap({X + R1 * s, Y}, {spigotEnd, Y}, {X + (R1 + R7 / 2) * s, bottom - 15});
    snap["D5R8"] = Snap({spigotEnd, Y + R8 * s / 2}, {spigotEnd, Y - R8 * s / 2}, {spigotEnd + 25, Y});
    snap["D5R9"] = Snap({X + R1 * s + 4, Y + R8 * s / 2}, {X + (R1 + R9) * s + 4, Y + R8 * s / 2},
                        {X + (R1 + R9) * s + 19, Y + R8 * s / 2 + 15});
    snap["D5RZ1"] = Snap({X + 10, top});
}

// The upper half's points P1..P11 and the mirrored points M1..M19 (index 0 unused), and the
// centre of symmetry C.
struct RodPoints {
    TSnapPoint C;
    TSnapPoint P[12];
    TSnapPoint M[20];
};

RodPoints ComputeCentralGuideRodPoints(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D5R1"], R2 = d["D5R2"], R3 = d["D5R3"], R4 = d["D5R4"], R6 = d["D5R6"], R7 = d["D5R7"],
                 R8 = d["D5R8"], R9 = d["D5R9"];
    RodPoints o;
    TSnapPoint* P = o.P;
    TSnapPoint* M = o.M;
    o.C = {X + R1 * s / 2, Y};
    P[1] = {X, Y + R8 * s / 2};
    P[2] = {X + 1, Y + R2 * s / 2};
    P[3] = {X + R3 * s, Y + R2 * s / 2};
    P[4] = {X + R3 * s, Y + R8 * s / 2};
    P[5] = {X + (R3 + R4) * s, Y + R2 * s / 2};
    P[6] = {X + (R3 + R4) * s, Y + R6 * s / 2};
    P[7] = {X + (R1 + R7) * s, Y + R8 * s / 2};
    P[8] = {X + R1 * s + 4, Y + R8 * s / 2};
    P[9] = {X + (R1 + R9) * s + 4, Y + R8 * s / 2};
    P[10] = {X + R1 * s + 4, Y};
    P[11] = {X + (R1 + R9) * s + 4, Y};
    // The right half of the body across the vertical line through C, then the lower half.
    M[1] = MirrorAcrossVertical(P[6], o.C);
    M[2] = MirrorAcrossVertical(P[5], o.C);
    M[3] = MirrorAcrossVertical(P[3], o.C);
    M[4] = MirrorAcrossVertical(P[4], o.C);
    M[5] = MirrorAcrossVertical(P[2], o.C);
    M[6] = MirrorAcrossVertical(P[1], o.C);
    M[7] = MirrorAcrossHorizontal(P[1], o.C);
    M[8] = MirrorAcrossHorizontal(P[2], o.C);
    M[9] = MirrorAcrossHorizontal(P[3], o.C);
    M[10] = MirrorAcrossHorizontal(P[4], o.C);
    M[11] = MirrorAcrossHorizontal(P[5], o.C);
    M[12] = MirrorAcrossHorizontal(P[6], o.C);
    M[13] = MirrorAcrossHorizontal(M[1], o.C);
    M[14] = MirrorAcrossHorizontal(M[2], o.C);
    M[15] = MirrorAcrossHorizontal(M[3], o.C);
    M[16] = MirrorAcrossHorizontal(M[4], o.C);
    M[17] = MirrorAcrossHorizontal(M[5], o.C);
    M[18] = MirrorAcrossHorizontal(M[6], o.C);
    M[19] = MirrorAcrossHorizontal(P[7], o.C);
    return o;
}

// Sizes, snap records and points: the first phase of the sheet and of both views.
RodPoints PrepareCentralGuideRod(_tag_DRAWINGPARAMS* job) {
    StoreCentralGuideRodSizes(job);
    StoreCentralGuideRodSnaps(job);
    return ComputeCentralGuideRodPoints(job);
}

// The rod itself, as the sheet and the front view draw it: the outline round body, neck and
// spigot, the fourteen lines and the axis line.
void DrawCentralGuideRodBody(IAcadModelSpacePtr* ms, const RodPoints& o) {
    const TSnapPoint* P = o.P;
    const TSnapPoint* M = o.M;
    // Outline: upper edge left to right, spigot's end face, lower edge back.
    DrawPolyline(ms,
                 {P[1], P[2], P[3], P[5], P[6], M[1], M[2], M[3], M[5], M[6], P[7], M[19], M[18], M[17], M[15], M[14],
                  M[13], M[12], M[11], M[9], M[8], M[7], P[1]},
                 true);
    // Lines across the body: chamfer edges, end-section boundaries, neck edges, right end face.
    DrawLine(ms, P[2], M[8]);
    DrawLine(ms, P[3], M[9]);
    DrawLine(ms, P[6], M[12]);
    DrawLine(ms, M[1], M[13]);
    DrawLine(ms, M[3], M[15]);
    DrawLine(ms, M[5], M[17]);
    DrawLine(ms, M[6], M[18]);
    // Thread roots of both end sections, thin.
    DrawLine(ms, P[1], P[4], acBlue);
    DrawLine(ms, M[7], M[10], acBlue);
    DrawLine(ms, M[4], M[6], acBlue);
    DrawLine(ms, M[16], M[18], acBlue);
    // The hole in the spigot, seen from the side down to the axis.
    DrawLine(ms, P[8], P[10], acCyan);
    DrawLine(ms, P[10], P[11], acCyan);
    DrawLine(ms, P[11], P[9], acCyan);
    // Axis from the left end face to the spigot's end face.
    DrawAxisLine(P[1].x, P[1].y, M[7].x, M[7].y, P[7].x, P[7].y, M[19].x, M[19].y, 5, ms);
}

}  // namespace

void DrawCentralGuideRodSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 5, 40.0, 190.0, 3, 1.0);
    const RodPoints o = PrepareCentralGuideRod(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The rod: outline, lines across it, thread roots, the spigot's hole and the axis.
    DrawCentralGuideRodBody(ms, o);

    // Dimensions in key order: body, diameter, end section, plain section, neck, neck diameter,
    // spigot, spigot diameter, hole.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D5R1"], d["D5R1"], true, false, "", false);
    AddLinearDimension(ms, &snap["D5R2"], d["D5R2"], false, true, "", false);
    AddLinearDimension(ms, &snap["D5R3"], d["D5R3"], true, false, "", false);
    AddLinearDimension(ms, &snap["D5R4"], d["D5R4"], true, false, "", false);
    AddLinearDimension(ms, &snap["D5R5"], d["D5R5"], true, false, "", false);
    AddLinearDimension(ms, &snap["D5R6"], d["D5R6"], false, true, "", false);
    AddLinearDimension(ms, &snap["D5R7"], d["D5R7"], true, false, "", false);
    AddLinearDimension(ms, &snap["D5R8"], d["D5R8"], false, true, "", false);
    AddLinearDimension(ms, &snap["D5R9"], d["D5R9"], true, true, "", false);

    // Roughness of the body, upright on its upper edge.
    DrawRoughnessSign(ms, &snap["D5RZ1"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawCentralGuideRodView(IAcadModelSpacePtr* modelSpace, const double* basePoint) {
    ViewJob view(5, basePoint);
    const RodPoints o = PrepareCentralGuideRod(view.get());
    DrawCentralGuideRodBody(modelSpace, o);
}

void MakeCentralGuideRodRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadRegionPtr* region1,
                                IAcadRegionPtr* region2, IAcadRegionPtr* region3, IAcadRegionPtr* region4,
                                IAcadRegionPtr* region5, IAcadRegionPtr* region6, IAcadRegionPtr* region7) {
    ViewJob view(5, basePoint);
    const RodPoints o = PrepareCentralGuideRod(view.get());
    const TSnapPoint* P = o.P;
    const TSnapPoint* M = o.M;

    // The body in seven closed pieces, each clockwise from its upper left vertex: the two end
    // sections with their chamfers and the middle section, then the inner bands between the
    // thread roots and the chamfer zones, which the assembly cuts out of the pieces below them.
    const std::vector<TSnapPoint> outlines[7] = {
        {P[1], P[2], P[3], M[9], M[8], M[7], P[1]},
        {P[3], M[3], M[15], M[9], P[3]},
        {M[3], M[5], M[6], M[18], M[17], M[15], M[3]},
        {P[1], P[4], M[10], M[7], P[1]},
        {M[4], M[6], M[18], M[16], M[4]},
        {P[1], P[2], M[8], M[7], P[1]},
        {M[5], M[6], M[18], M[17], M[5]},
    };
    IAcadRegionPtr* regions[7] = {region1, region2, region3, region4, region5, region6, region7};

    for (int k = 0; k < 7; ++k) {
        IAcadPolylinePtr outline = DrawPolyline(modelSpace, outlines[k], true);
        // An outline the server refused has been reported; its region cannot be made.
        if (!outline) continue;
        IAcadEntityPtr curve[1];
        outline.QueryInterface(curve[0]);
        MakeUnionRegion(modelSpace, curve, 1, regions[k]);
        // The inner bands and the chamfer zones are thin-line regions.
        if (k >= 3 && *regions[k]) (*regions[k])->put_color(acBlue);
    }
}
