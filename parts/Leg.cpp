// The leg: a turned part on a vertical axis, a shank at its upper end, a groove and a collar
// at its lower end and a centre recess in the lower end face, which a hatched local section
// under a zigzag break line shows. Sheet 8 at scale 2 and the assembly's front view at scale 1.
#include "parts/Leg.h"

#include <memory>
#include <vector>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The leg's named sizes, in key order.
void StoreLegSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D8R1"] = B12;                         // overall length
    d["D8R2"] = B1;                          // body diameter
    d["D8R3"] = B1 - 2;                      // shank diameter
    d["D8R4"] = B6 > B7 ? B6 + 8 : B7 + 8;   // shank length
    d["D8R5"] = 2;                           // groove height; height of the recess's cone
    d["D8R6"] = 2;                           // collar height; depth of the recess's cylinder
    d["D8R7"] = 2;                           // groove depth
    d["D8R8"] = 4;                           // recess diameter
}

// A part point (u across, v up from the centre of the upper end face) on the sheet.
TSnapPoint LegPoint(const _tag_DRAWINGPARAMS* job, double u, double v) {
    return {job->baseX + u * job->scale, job->baseY + v * job->scale};
}

TSnapPoint Offset(TSnapPoint p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// Attachment points of the eight dimensions and the roughness mark; the offsets are sheet
// millimetres.
void StoreLegSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double R1 = d["D8R1"], R2 = d["D8R2"], R3 = d["D8R3"], R4 = d["D8R4"], R5 = d["D8R5"], R6 = d["D8R6"],
                 R7 = d["D8R7"], R8 = d["D8R8"];
    const TSnapPoint A = LegPoint(job, R3 / 2, 0), A_ = LegPoint(job, -R3 / 2, 0);
    const TSnapPoint G = LegPoint(job, R2 / 2, -R1), G_ = LegPoint(job, -R2 / 2, -R1);
    const TSnapPoint F = LegPoint(job, R2 / 2 - R7, -R1 + R6);
    const TSnapPoint H = LegPoint(job, R8 / 2, -R1), H_ = LegPoint(job, -R8 / 2, -R1);
    const TSnapPoint J = LegPoint(job, 0, -R1 + R6 + R5);
    const TSnapPoint recessStep = LegPoint(job, 0, -R1 + R6), bottomCentre = LegPoint(job, 0, -R1);
    TSnapParams& snap = job->snapParams;
    snap["D8R1"] = Snap(A_, G_, Offset(LegPoint(job, -R3 / 2, -R1 / 2), -15, 0));
    snap["D8R2"] = Snap(G_, G, Offset(bottomCentre, 0, -30));
    snap["D8R3"] = Snap(A_, A, Offset(LegPoint(job, 0, 0), 0, 15));
    snap["D8R4"] = Snap(A, LegPoint(job, R3 / 2, -R4), Offset(LegPoint(job, R2 / 2, -R4 / 2), 15, 0));
    snap["D8R5"] = Snap(J, recessStep, Offset(LegPoint(job, R2 / 2, -R1 + R6 + R5), 15, 15));
    snap["D8R6"] = Snap(recessStep, bottomCentre, Offset(LegPoint(job, R2 / 2, -R1), 30, -15));
    snap["D8R7"] = Snap(F, G, Offset(LegPoint(job, R2 / 2 - R7 / 2, -R1), 0, -15));
    snap["D8R8"] = Snap(H, H_, Offset(bottomCentre, 0, -15));
    snap["D8RZ1"] = Snap(Offset(A_, 0, -20));
}

// The right half's points A..M and the mirror images of A..I, K and L (a trailing underscore
// marks a mirror image: A_ is A').
struct LegPoints {
    TSnapPoint A, B, C, D, E, F, G, H, I, J, K, L, M;
    TSnapPoint A_, B_, C_, D_, E_, F_, G_, H_, I_, K_, L_;
};

LegPoints ComputeLegPoints(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const _tag_SNAPPOINTS& shank = job->snapParams["D8R4"];
    const double R1 = d["D8R1"], R2 = d["D8R2"], R5 = d["D8R5"], R6 = d["D8R6"], R7 = d["D8R7"], R8 = d["D8R8"];
    LegPoints o;
    o.A = shank.p1;
    o.B = shank.p2;
    o.C = {LegPoint(job, R2 / 2, 0).x, shank.p2.y};
    o.D = LegPoint(job, R2 / 2, -R1 + R6 + R5);
    o.E = LegPoint(job, R2 / 2 - R7, -R1 + R6 + R5);
    o.F = LegPoint(job, R2 / 2 - R7, -R1 + R6);
    o.G = LegPoint(job, R2 / 2, -R1);
    o.H = LegPoint(job, R8 / 2, -R1);
    o.I = LegPoint(job, R8 / 2, -R1 + R6);
    o.J = LegPoint(job, 0, -R1 + R6 + R5);
    o.K = LegPoint(job, R2 / 2, -R1 + 2 * (R5 + R6));
    o.L = LegPoint(job, R2 / 4, -R1 + R5 + 2 * R6);
    o.M = LegPoint(job, 0, -R1 + 2 * (R5 + R6));
    const TSnapPoint axis{job->baseX, job->baseY};
    o.A_ = MirrorAcrossVertical(o.A, axis);
    o.B_ = MirrorAcrossVertical(o.B, axis);
    o.C_ = MirrorAcrossVertical(o.C, axis);
    o.D_ = MirrorAcrossVertical(o.D, axis);
    o.E_ = MirrorAcrossVertical(o.E, axis);
    o.F_ = MirrorAcrossVertical(o.F, axis);
    o.G_ = MirrorAcrossVertical(o.G, axis);
    o.H_ = MirrorAcrossVertical(o.H, axis);
    o.I_ = MirrorAcrossVertical(o.I, axis);
    o.K_ = MirrorAcrossVertical(o.K, axis);
    o.L_ = MirrorAcrossVertical(o.L, axis);
    return o;
}

// The leg as the sheet and the assembly view draw it; only the hatch's pattern scale differs.
void DrawLegBody(IAcadModelSpacePtr* ms, const LegPoints& o, double hatchScale) {
    // Lower-end section: round the groove, collar, end face and recess, up the left edge and
    // back along the break line; outlined in the hatch colour and hatched.
    IAcadPolylinePtr section = DrawPolyline(ms,
                                            {o.D, o.E, o.F, o.G, o.H, o.I, o.J, o.I_, o.H_, o.G_, o.F_, o.E_, o.D_,
                                             o.K_, o.L_, o.M, o.L, o.K, o.D},
                                            true);
    if (section) {
        if (FAILED(section->put_color(acMagenta))) ShowComErrorInfo();
        HatchOutline(std::addressof(section), ms, 0.0, hatchScale);
    }
    section.Reset();
    // Contour of the leg, from the upper end face round the right side and back up the left.
    DrawPolyline(ms,
                 {o.A_, o.A, o.B, o.C, o.D, o.E, o.F, o.G, o.H, o.I, o.J, o.I_, o.H_, o.G_, o.F_, o.E_, o.D_, o.C_,
                  o.B_, o.A_},
                 true);
    // The shoulder, the end of the recess's cylindrical wall and the recess's mouth.
    DrawLine(ms, o.B_, o.B);
    DrawLine(ms, o.I_, o.I);
    DrawLine(ms, o.H_, o.H);
    // Axis from the upper to the lower end face.
    DrawAxisLine(o.A_.x, o.A_.y, o.A.x, o.A.y, o.G_.x, o.G_.y, o.G.x, o.G.y, 5, ms);
}

}  // namespace

void DrawLegSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 8, 100.0, 260.0, 4, 2.0);
    StoreLegSizes(job);
    StoreLegSnaps(job);
    const LegPoints o = ComputeLegPoints(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The leg with its hatched lower end, at the sheet's hatch scale.
    DrawLegBody(ms, o, 1.0);

    // Dimensions in key order: length, body, shank diameter, shank length, groove and collar
    // heights (on the axis), groove depth, recess.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D8R1"], d["D8R1"], false, false, "", false);
    AddLinearDimension(ms, &snap["D8R2"], d["D8R2"], true, true, "", false);
    AddLinearDimension(ms, &snap["D8R3"], d["D8R3"], true, true, "", false);
    AddLinearDimension(ms, &snap["D8R4"], d["D8R4"], false, false, "", false);
    AddLinearDimension(ms, &snap["D8R5"], d["D8R5"], false, false, "", false);
    AddLinearDimension(ms, &snap["D8R6"], d["D8R6"], false, false, "", false);
    AddLinearDimension(ms, &snap["D8R7"], d["D8R7"], true, false, "", false);
    AddLinearDimension(ms, &snap["D8R8"], d["D8R8"], true, true, "", false);

    // Roughness of the shank, turned onto its left flank.
    DrawRoughnessSign(ms, &snap["D8RZ1"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawLegView(IAcadModelSpacePtr* modelSpace, const double* basePoint) {
    ViewJob view(8, basePoint);
    StoreLegSizes(view.get());
    StoreLegSnaps(view.get());
    const LegPoints o = ComputeLegPoints(view.get());
    DrawLegBody(modelSpace, o, 10.0);
}
