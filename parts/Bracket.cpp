// The bracket: a strip bent into a U that opens upwards, a half ring below the base point and
// two legs with a hole each. Sheet 18 at scale 2 with the section and a side view, and the
// assembly view of the section.
#include "parts/Bracket.h"

#include <memory>
#include <numbers>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The bracket's named sizes, in key order: the legs' height follows the larger rod, the rest
// is fixed.
void StoreBracketSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D18R1"] = B6 > B7 ? B6 * 0.5 + 2 : B7 * 0.5 + 2;  // legs' height above the bend's centre
    d["D18R2"] = 5;                                      // inner radius of the bend
    d["D18R3"] = 15;                                     // outer radius of the bend
    d["D18R4"] = 30;                                     // overall width
    d["D18R5"] = 20;                                     // distance between the hole axes
    d["D18R6"] = 10;                                     // clear width between the legs
    d["D18R7"] = 10;                                     // strip width
    d["D18R8"] = 4;                                      // hole diameter
}

// Attachment points of the eight dimensions and the roughness mark.
void StoreBracketSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D18R1"], R4 = d["D18R4"], R5 = d["D18R5"], R6 = d["D18R6"], R7 = d["D18R7"],
                 R8 = d["D18R8"];
    const double top = Y + R1 * s;
    TSnapParams& snap = job->snapParams;
    snap["D18R1"] = Snap({X, Y}, {X + R4 * s / 2, top}, {X + R4 * s / 2 + 15, Y + R1 * s / 2});
    snap["D18R2"] = Snap({X, Y}, {X - R4 * s / 2 - 10, Y - 10});
    snap["D18R3"] = Snap({X, Y}, {X - R4 * s / 2 - 10, Y - 20});
    snap["D18R4"] = Snap({X - R4 * s / 2, top}, {X + R4 * s / 2, top}, {X, top + 45});
    snap["D18R5"] = Snap({X - R5 * s / 2, top}, {X + R5 * s / 2, top}, {X, top + 30});
    snap["D18R6"] = Snap({X - R6 * s / 2, top}, {X + R6 * s / 2, top}, {X, top + 15});
    snap["D18R7"] = Snap({X + 80, top}, {X + 80 + R7 * s, top}, {X + 80 + R7 * s / 2, top + 30});
    snap["D18R8"] = Snap({X + 80 + R7 * s / 2 - R8 * s / 2, top}, {X + 80 + R7 * s / 2 + R8 * s / 2, top},
                         {X + 80 + R7 * s / 2, top + 18});
    snap["D18RZ1"] = Snap({X + 80, top - 20});
}

// The right leg's points P1..P8 and their mirror images Q1..Q8 (index 0 unused).
struct BracketFront {
    TSnapPoint P[9];
    TSnapPoint Q[9];
};

BracketFront ComputeBracketFront(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D18R1"], R4 = d["D18R4"], R5 = d["D18R5"], R6 = d["D18R6"], R8 = d["D18R8"];
    BracketFront o;
    o.P[1] = {X + R6 * s / 2, Y};
    o.P[2] = {X + R6 * s / 2, Y + R1 * s};
    o.P[3] = {X + R5 * s / 2 - R8 * s / 2, Y + R1 * s};
    o.P[4] = {X + R5 * s / 2 - R8 * s / 2, Y};
    o.P[5] = {X + R5 * s / 2 + R8 * s / 2, Y};
    o.P[6] = {X + R5 * s / 2 + R8 * s / 2, Y + R1 * s};
    o.P[7] = {X + R4 * s / 2, Y + R1 * s};
    o.P[8] = {X + R4 * s / 2, Y};
    for (int i = 1; i <= 8; ++i) o.Q[i] = MirrorAcrossVertical(o.P[i], {X, Y});
    return o;
}

// The section: both arcs of the bend and both legs' outlines, hatched as one boundary that
// leaves the holes out.
void DrawBracketSection(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const BracketFront& o, double angle,
                        double patternScale) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const TSnapPoint* P = o.P;
    const TSnapPoint* Q = o.Q;
    // Inner and outer arc of the bend, the lower half circles.
    IAcadArcPtr inner = DrawArc(ms, X, Y, d["D18R2"] * s, std::numbers::pi, 0.0);
    IAcadArcPtr outer = DrawArc(ms, X, Y, d["D18R3"] * s, std::numbers::pi, 0.0);
    // Left and right leg, each down one wall of its hole, across its bottom and up the other.
    IAcadPolylinePtr left = DrawPolyline(ms, {Q[8], Q[7], Q[6], Q[5], Q[4], Q[3], Q[2], Q[1]}, true);
    IAcadPolylinePtr right = DrawPolyline(ms, {P[1], P[2], P[3], P[4], P[5], P[6], P[7], P[8]}, true);
    std::vector<IAcadEntityPtr> boundary{AsEntity(outer), AsEntity(inner), AsEntity(left), AsEntity(right)};
    HatchEntities(boundary, ms, angle, patternScale);
}

// The side view's points: corners T1, T2 (top) and U1, U2 (bottom), the hole K1..K4 and the
// bend's inner face N1, N2.
struct BracketSide {
    TSnapPoint T1, T2, U1, U2, K1, K2, K3, K4, N1, N2;
};

BracketSide ComputeBracketSide(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D18R1"], R2 = d["D18R2"], R3 = d["D18R3"], R7 = d["D18R7"], R8 = d["D18R8"];
    const double xS = X + 80 + R7 * s / 2;
    BracketSide v;
    v.T1 = {X + 80, Y + R1 * s};
    v.U1 = {X + 80, Y - R3 * s};
    v.K1 = {xS - R8 * s / 2, Y + R1 * s};
    v.K2 = {xS - R8 * s / 2, Y};
    v.N1 = {X + 80, Y - R2 * s};
    v.T2 = MirrorAcrossVertical(v.T1, {xS, Y});
    v.U2 = MirrorAcrossVertical(v.U1, {xS, Y});
    v.K4 = MirrorAcrossVertical(v.K1, {xS, Y});
    v.K3 = MirrorAcrossVertical(v.K2, {xS, Y});
    v.N2 = MirrorAcrossVertical(v.N1, {xS, Y});
    return v;
}

}  // namespace

void DrawBracketSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 18, 70, 180, 4, 2.0);
    StoreBracketSizes(job);
    StoreBracketSnaps(job);
    const BracketFront o = ComputeBracketFront(job);
    const BracketSide v = ComputeBracketSide(job);
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    TDimensionParams& d = job->dimensionParams;

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // Front view: the hatched section, then the holes' top edges, left open by the hatch.
    DrawBracketSection(ms, job, o, 0.0, 1.0);
    DrawLine(ms, o.Q[6], o.Q[3]);
    DrawLine(ms, o.P[3], o.P[6]);
    // Side view: the strip's outline, the hole and the bend's inner face as thin lines.
    DrawPolyline(ms, {v.T1, v.T2, v.U2, v.U1, v.T1}, true);
    DrawLine(ms, v.K1, v.K2, acCyan);
    DrawLine(ms, v.K2, v.K3, acCyan);
    DrawLine(ms, v.K3, v.K4, acCyan);
    DrawLine(ms, v.N1, v.N2, acCyan);
    // Axis of the front view, the bend's centre line, both holes' axes, the side view's axis.
    const double bottom = Y - d["D18R3"] * s;
    DrawAxisLine(o.Q[2].x, o.Q[2].y, o.P[2].x, o.P[2].y, X - 5, bottom, X + 5, bottom, 5, ms);
    DrawLine(ms, o.Q[1], o.P[1], acGreen);
    DrawAxisLine(o.Q[6].x, o.Q[6].y, o.Q[3].x, o.Q[3].y, o.Q[5].x, o.Q[5].y, o.Q[4].x, o.Q[4].y, 5, ms);
    DrawAxisLine(o.P[3].x, o.P[3].y, o.P[6].x, o.P[6].y, o.P[4].x, o.P[4].y, o.P[5].x, o.P[5].y, 5, ms);
    DrawAxisLine(v.T1.x, v.T1.y, v.T2.x, v.T2.y, v.U1.x, v.U1.y, v.U2.x, v.U2.y, 5, ms);

    // Dimensions in key order: legs' height, both radii of the bend, the widths across the
    // legs, the strip's width and the hole.
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D18R1"], d["D18R1"], false, false, "", false);
    AddRadiusDimension(ms, &snap["D18R2"], d["D18R2"], s);
    AddRadiusDimension(ms, &snap["D18R3"], d["D18R3"], s);
    AddLinearDimension(ms, &snap["D18R4"], d["D18R4"], true, false, "", false);
    AddLinearDimension(ms, &snap["D18R5"], d["D18R5"], true, false, "", false);
    AddLinearDimension(ms, &snap["D18R6"], d["D18R6"], true, false, "", false);
    AddLinearDimension(ms, &snap["D18R7"], d["D18R7"], true, false, "", false);
    AddLinearDimension(ms, &snap["D18R8"], d["D18R8"], true, true, "", false);
    // Roughness of the side view's left face, turned along it.
    DrawRoughnessSign(ms, &snap["D18RZ1"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawBracketView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(18, point);
    StoreBracketSizes(view.get());
    DrawBracketSection(modelSpace, view.get(), ComputeBracketFront(view.get()), std::numbers::pi / 2, 10.0);
}
