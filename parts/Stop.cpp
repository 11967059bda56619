// The stop: a bar with a rectangular profile, a groove along its lower face that sits on a side
// guide rod, and two holes from the top face down into the groove. Sheet 15 at scale 1 with the
// profile and a lengthwise section through the holes, and the assembly view of the profile.
#include "parts/Stop.h"

#include <memory>
#include <numbers>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The stop's named sizes, in key order.
void StoreStopSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D15R1"] = (B6 > B7 ? B6 : B7) / 2 + 2;  // profile height
    d["D15R2"] = B6 + 4;                       // profile width
    d["D15R3"] = B6 / 2;                       // groove radius
    d["D15R4"] = 4;                            // hole diameter
    d["D15R5"] = B17;                          // length
    d["D15R6"] = B17 / 2;                      // distance between the holes
}

// The section view's centre line C, the hole axes H1 and H2 and the hole's half width a.
struct SectionLines {
    double C, H1, H2, a;
};

SectionLines ComputeSectionLines(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, s = job->scale;
    const double C = X + 50 + d["D15R5"] * s / 2;
    return {C, C - d["D15R6"] * s / 2, C + d["D15R6"] * s / 2, d["D15R4"] * s / 2};
}

// Attachment points of the six dimensions and the roughness mark.
void StoreStopSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D15R1"], R2 = d["D15R2"], R5 = d["D15R5"];
    const SectionLines v = ComputeSectionLines(job);
    const double top = Y + R1 * s;
    TSnapParams& snap = job->snapParams;
    snap["D15R1"] = Snap({X, Y}, {X, top}, {X - R2 * s / 2 - 10, Y + R1 * s / 2});
    snap["D15R2"] = Snap({X - R2 * s / 2, top}, {X + R2 * s / 2, top}, {X, top + 30});
    snap["D15R3"] = Snap({X, Y}, {X + R2 * s / 2 + 10, Y + 10});
    snap["D15R4"] = Snap({X - v.a, top}, {X + v.a, top}, {X, top + 15});
    snap["D15R5"] = Snap({X + 50, top}, {X + 50 + R5 * s, top}, {v.C, top + 25});
    snap["D15R6"] = Snap({v.H1, top}, {v.H2, top}, {v.C, top + 15});
    snap["D15RZ1"] = Snap({v.C, top});
}

// The profile's corners right of the axis, P1..P3, and their mirror images Q1..Q3.
struct StopProfile {
    TSnapPoint P[4];
    TSnapPoint Q[4];
};

StopProfile ComputeStopProfile(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D15R1"], R2 = d["D15R2"], R3 = d["D15R3"];
    StopProfile o;
    o.P[1] = {X + R3 * s, Y};
    o.P[2] = {X + R2 * s / 2, Y};
    o.P[3] = {X + R2 * s / 2, Y + R1 * s};
    for (int i = 1; i <= 3; ++i) o.Q[i] = MirrorAcrossVertical(o.P[i], {X, Y});
    return o;
}

// The groove (upper half circle from P1 to Q1) and the profile's open outline that closes it.
struct StopProfileEntities {
    IAcadArcPtr groove;
    IAcadPolylinePtr outline;
};

StopProfileEntities DrawStopProfile(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const StopProfile& o) {
    const double R3 = job->dimensionParams["D15R3"];
    StopProfileEntities e;
    e.groove = DrawArc(ms, job->baseX, job->baseY, R3 * job->scale, 0.0, std::numbers::pi);
    e.outline = DrawPolyline(ms, {o.P[1], o.P[2], o.P[3], o.Q[3], o.Q[2], o.Q[1]}, true);
    return e;
}

// The section view's points left of its centre line, S1..S7, and their mirror images T1..T7.
struct StopSection {
    TSnapPoint S[8];
    TSnapPoint T[8];
};

StopSection ComputeStopSection(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D15R1"], R3 = d["D15R3"];
    const SectionLines v = ComputeSectionLines(job);
    StopSection o;
    o.S[1] = {v.H1 + v.a, Y + R1 * s};
    o.S[2] = {v.H1 - v.a, Y + R1 * s};
    o.S[3] = {X + 50, Y + R1 * s};
    o.S[4] = {X + 50, Y + R3 * s};
    o.S[5] = {X + 50, Y};
    o.S[6] = {v.H1 + v.a, Y + R3 * s};
    o.S[7] = {v.H1 - v.a, Y + R3 * s};
    for (int i = 1; i <= 7; ++i) o.T[i] = MirrorAcrossVertical(o.S[i], {v.C, Y});
    return o;
}

// The section through the holes: three hatched cut faces, the part below them, the holes' edges.
void DrawStopSection(IAcadModelSpacePtr* ms, const StopSection& o) {
    const TSnapPoint* S = o.S;
    const TSnapPoint* T = o.T;
    // Cut face left of the first hole.
    IAcadPolylinePtr face = DrawPolyline(ms, {S[3], S[2], S[7], S[4], S[3]}, true);
    HatchOutline(std::addressof(face), ms, 0.0, 1.0);
    // Cut face between the holes.
    face = DrawPolyline(ms, {S[1], T[1], T[6], S[6], S[1]}, true);
    HatchOutline(std::addressof(face), ms, 0.0, 1.0);
    // Cut face right of the second hole.
    face = DrawPolyline(ms, {T[2], T[3], T[4], T[7], T[2]}, true);
    HatchOutline(std::addressof(face), ms, 0.0, 1.0);
    face.Reset();
    // The walls beside the groove, seen below the cut.
    DrawPolyline(ms, {S[4], S[5], T[5], T[4]}, true);
    // Top and bottom edges of both holes.
    DrawLine(ms, S[2], S[1]);
    DrawLine(ms, S[7], S[6]);
    DrawLine(ms, T[1], T[2]);
    DrawLine(ms, T[6], T[7]);
}

}  // namespace

void DrawStopSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 15, 50, 180, 4, 1.0);
    StoreStopSizes(job);
    StoreStopSnaps(job);
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    TDimensionParams& d = job->dimensionParams;
    const StopProfile o = ComputeStopProfile(job);
    // The hole's sides end where they meet the groove, on its upper half.
    const double a = d["D15R4"] * s / 2, top = Y + d["D15R1"] * s;
    const TSnapPoint E1 = CircleCrossing({X - a, top}, {X - a, top - 5}, {X, Y}, d["D15R3"] * s, 2);
    const TSnapPoint E2 = CircleCrossing({X + a, top}, {X + a, top - 5}, {X, Y}, d["D15R3"] * s, 1);
    const StopSection c = ComputeStopSection(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // Profile view: groove, outline and the hole's two sides as thin lines.
    DrawStopProfile(ms, job, o);
    DrawLine(ms, {X - a, top}, E1, acCyan);
    DrawLine(ms, {X + a, top}, E2, acCyan);
    // Lengthwise section through the holes.
    DrawStopSection(ms, c);
    // Axes of the profile, of the section and of both holes.
    DrawAxisLine(o.Q[3].x, o.Q[3].y, o.P[3].x, o.P[3].y, o.Q[2].x, o.Q[2].y, o.P[2].x, o.P[2].y, 5, ms);
    DrawAxisLine(c.S[3].x, c.S[3].y, c.T[3].x, c.T[3].y, c.S[5].x, c.S[5].y, c.T[5].x, c.T[5].y, 5, ms);
    DrawAxisLine(c.S[2].x, c.S[2].y, c.S[1].x, c.S[1].y, c.S[7].x, c.S[7].y, c.S[6].x, c.S[6].y, 5, ms);
    DrawAxisLine(c.T[1].x, c.T[1].y, c.T[2].x, c.T[2].y, c.T[6].x, c.T[6].y, c.T[7].x, c.T[7].y, 5, ms);

    // Dimensions in key order: height, width, groove radius, hole, length, hole spacing.
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D15R1"], d["D15R1"], false, false, "", false);
    AddLinearDimension(ms, &snap["D15R2"], d["D15R2"], true, false, "", false);
    AddRadiusDimension(ms, &snap["D15R3"], d["D15R3"], s);
    AddLinearDimension(ms, &snap["D15R4"], d["D15R4"], true, true, "", false);
    AddLinearDimension(ms, &snap["D15R5"], d["D15R5"], true, false, "", false);
    AddLinearDimension(ms, &snap["D15R6"], d["D15R6"], true, false, "", false);
    // Roughness of the top face, upright on the section.
    DrawRoughnessSign(ms, &snap["D15RZ1"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawStopView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(15, point);
    _tag_DRAWINGPARAMS* job = view.get();
    StoreStopSizes(job);
    StoreStopSnaps(job);
    const StopProfile o = ComputeStopProfile(job);

    // The profile less the groove, hatched as one face across the assembly's section.
    StopProfileEntities e = DrawStopProfile(modelSpace, job, o);
    std::vector<IAcadEntityPtr> boundary{AsEntity(e.groove), AsEntity(e.outline)};
    HatchEntities(boundary, modelSpace, std::numbers::pi / 2, 10.0);
    boundary.clear();
    e = {};
    // The side guide rod lying in the groove, at the radius the stop sheet stored.
    DrawCircle(modelSpace, job->baseX, job->baseY, GetSheetValue("D15R3"));
}
