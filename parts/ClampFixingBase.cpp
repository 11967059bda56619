// The clamp fixing base: a flat plate with six counterbored holes and two plain holes on three
// columns. Sheet 10 at scale 1 with the plan view and, 160 mm to its right, the stepped section
// A-A through one hole of each kind in each half; and the plan outline for the assembly.
#include "parts/ClampFixingBase.h"

#include <memory>
#include <vector>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// Section A-A's back face lies this far right of the base point, in sheet millimetres.
constexpr double SectionOffset = 160;

// The plate's named sizes, in key order.
void StoreClampFixingBaseSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D10R1"] = 2 * B6 + B5 - 48;  // length of the plate
    d["D10R2"] = B17;               // width of the plate
    d["D10R3"] = B17 * 0.5;         // between the columns of outer holes
    d["D10R4"] = B5 - 48;           // between the rows of outer holes
    d["D10R5"] = B5 * 0.5 - 24;     // between the plain holes
    d["D10R6"] = 20;                // between the inner counterbored holes
    d["D10R7"] = 10;                // counterbore diameter
    d["D10R8"] = 4;                 // through-hole diameter of the counterbored holes
    d["D10R9"] = 4;                 // plain-hole diameter
    d["D10R10"] = 6;                // thickness
    d["D10R11"] = 4;                // counterbore depth
}

// A plate point: part millimetres (u along the width, v along the length from the centre line)
// scaled, plus an offset in sheet millimetres.
TSnapPoint PlatePoint(const _tag_DRAWINGPARAMS* job, double u, double v, double du = 0, double dv = 0) {
    return {job->baseX + u * job->scale + du, job->baseY + v * job->scale + dv};
}

// The records both the sheet and the assembly outline make: the plate's length and width.
void StorePlateSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double R1 = d["D10R1"], R2 = d["D10R2"];
    const _tag_DRAWINGPARAMS* j = job;
    TSnapParams& snap = job->snapParams;
    snap["D10R1"] = Snap(PlatePoint(j, 0, R1 / 2), PlatePoint(j, 0, -R1 / 2), PlatePoint(j, 0, 0, -15));
    snap["D10R2"] = Snap(PlatePoint(j, 0, R1 / 2), PlatePoint(j, R2, R1 / 2), PlatePoint(j, R2 / 2, R1 / 2, 0, 20));
}

// The rest of the sheet's records: hole spacings, hole diameters, the section's two sizes, the
// roughness marks and the stepped cutting line with the caption's place.
void StoreHoleAndSectionSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double R1 = d["D10R1"], R2 = d["D10R2"], R3 = d["D10R3"], R4 = d["D10R4"], R5 = d["D10R5"],
                 R6 = d["D10R6"], R7 = d["D10R7"], R10 = d["D10R10"], R11 = d["D10R11"];
    const _tag_DRAWINGPARAMS* j = job;
    const double left = R2 / 2 - R3 / 2, right = R2 / 2 + R3 / 2, middle = R2 / 2;
    TSnapParams& snap = job->snapParams;
    snap["D10R3"] =
        Snap(PlatePoint(j, left, R4 / 2), PlatePoint(j, right, R4 / 2), PlatePoint(j, middle, R1 / 2, 0, 10));
    snap["D10R4"] = Snap(PlatePoint(j, right, R4 / 2), PlatePoint(j, right, -R4 / 2), PlatePoint(j, R2, 0, 30));
    snap["D10R5"] = Snap(PlatePoint(j, middle, R5 / 2), PlatePoint(j, middle, -R5 / 2), PlatePoint(j, R2, 0, 20));
    snap["D10R6"] = Snap(PlatePoint(j, middle, R6 / 2), PlatePoint(j, middle, -R6 / 2), PlatePoint(j, R2, 0, 10));
    snap["D10R7"] = Snap(PlatePoint(j, left, R4 / 2, -5, -15), PlatePoint(j, left, R4 / 2));
    snap["D10R8"] = Snap(PlatePoint(j, left, R4 / 2, 20, 5), PlatePoint(j, left, R4 / 2));
    snap["D10R9"] = Snap(PlatePoint(j, middle, R5 / 2, 20, 10), PlatePoint(j, middle, R5 / 2));
    snap["D10R10"] = Snap(PlatePoint(j, 0, -R1 / 2, SectionOffset), PlatePoint(j, R10, -R1 / 2, SectionOffset),
                          PlatePoint(j, R10 / 2, -R1 / 2, SectionOffset, -20));
    snap["D10R11"] = Snap(PlatePoint(j, R10 - R11, -R4 / 2, SectionOffset), PlatePoint(j, R10, -R1 / 2, SectionOffset),
                          PlatePoint(j, R10, -R1 / 2, SectionOffset + 10, -10));
    snap["D10RZ1"] = Snap(PlatePoint(j, 0, R1 / 2, 0, -30));
    snap["D10RZ2"] = Snap(PlatePoint(j, left, -R4 / 2 + R7 / 2));
    // The cutting line steps between the columns halfway between the rows of the plain and
    // the outer holes.
    const double vs = R5 / 2 + (R4 - R5) / 4;
    _tag_SNAPPOINTS cut;
    cut.p1 = PlatePoint(j, left, R1 / 2, 0, 30);
    cut.p2 = PlatePoint(j, right, -R1 / 2, 0, -20);
    cut.p3 = PlatePoint(j, left, vs);
    cut.p4 = PlatePoint(j, middle, vs);
    cut.p5 = PlatePoint(j, middle, -vs);
    cut.p6 = PlatePoint(j, right, -vs);
    cut.p7 = PlatePoint(j, 0, R1 / 2, SectionOffset, 15);
    snap["D10S1"] = cut;
}

// The plan view's corners, read back from the width's record, and the lower one mirrored.
struct PlateCorners {
    TSnapPoint upLeft, upRight, downRight, downLeft;
};

PlateCorners ComputePlateCorners(_tag_DRAWINGPARAMS* job) {
    const TSnapPoint axis = PlatePoint(job, job->dimensionParams["D10R2"], 0);
    PlateCorners c;
    c.upLeft = job->snapParams["D10R2"].p1;
    c.upRight = job->snapParams["D10R2"].p2;
    c.downRight = MirrorAcrossHorizontal(c.upRight, axis);
    c.downLeft = MirrorAcrossHorizontal(c.upLeft, axis);
    return c;
}

// The eight hole centres of the plan view.
struct HoleCentres {
    TSnapPoint outerUpLeft, outerUpRight, plainUp, innerUp, innerDown, plainDown, outerDownLeft, outerDownRight;
};

HoleCentres ComputeHoleCentres(_tag_DRAWINGPARAMS* job) {
    TSnapParams& snap = job->snapParams;
    const TSnapPoint axis = PlatePoint(job, job->dimensionParams["D10R2"], 0);
    HoleCentres h;
    h.outerUpLeft = snap["D10R3"].p1;
    h.outerUpRight = snap["D10R3"].p2;
    h.plainUp = snap["D10R5"].p1;
    h.innerUp = snap["D10R6"].p1;
    h.innerDown = snap["D10R6"].p2;
    h.plainDown = snap["D10R5"].p2;
    h.outerDownLeft = MirrorAcrossHorizontal(h.outerUpLeft, axis);
    h.outerDownRight = MirrorAcrossHorizontal(h.outerUpRight, axis);
    return h;
}

// One half of section A-A: the plate's end and the walls of its outer, plain and inner hole
// where they meet the counterbored face (Face), the counterbore floor (Floor) and the back
// face (Back); Cb the counterbore's wall, Bore the through hole's; Far the wall farther from
// the centre line, Near the nearer one.
struct SectionHalf {
    TSnapPoint back, face;
    TSnapPoint outerCbFaceFar, outerCbFaceNear, outerBoreBackFar, outerBoreBackNear;
    TSnapPoint outerBoreFloorFar, outerBoreFloorNear;
    TSnapPoint plainFaceFar, plainFaceNear, plainBackFar, plainBackNear;
    TSnapPoint innerCbFaceFar, innerCbFaceNear, innerBoreBackFar, innerBoreBackNear;
    TSnapPoint innerBoreFloorFar, innerBoreFloorNear;
    TSnapPoint outerCbFloorFar, outerCbFloorNear, innerCbFloorFar, innerCbFloorNear;
};

// The upper half: its u levels from the section's records, the plate's end from the corner.
SectionHalf ComputeUpperSection(_tag_DRAWINGPARAMS* job, const PlateCorners& c) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double Y = job->baseY, s = job->scale;
    const double R4 = d["D10R4"], R5 = d["D10R5"], R6 = d["D10R6"], R7 = d["D10R7"], R8 = d["D10R8"],
                 R9 = d["D10R9"];
    const double back = snap["D10R10"].p1.x, face = snap["D10R10"].p2.x, floor = snap["D10R11"].p1.x;
    const double outer = Y + R4 * s / 2, plain = Y + R5 * s / 2, inner = Y + R6 * s / 2;
    const double cb = R7 * s / 2, bore = R8 * s / 2, hole = R9 * s / 2;
    SectionHalf u;
    u.back = {back, c.upLeft.y};
    u.face = {face, c.upLeft.y};
    u.outerCbFaceFar = {face, outer + cb};
    u.outerCbFaceNear = {face, outer - cb};
    u.outerBoreBackFar = {back, outer + bore};
    u.outerBoreBackNear = {back, outer - bore};
    u.outerBoreFloorFar = {floor, outer + bore};
    u.outerBoreFloorNear = {floor, outer - bore};
    u.plainFaceFar = {face, plain + hole};
    u.plainFaceNear = {face, plain - hole};
    u.plainBackFar = {back, plain + hole};
    u.plainBackNear = {back, plain - hole};
    u.innerCbFaceFar = {face, inner + cb};
    u.innerCbFaceNear = {face, inner - cb};
    u.innerBoreBackFar = {back, inner + bore};
    u.innerBoreBackNear = {back, inner - bore};
    u.innerBoreFloorFar = {floor, inner + bore};
    u.innerBoreFloorNear = {floor, inner - bore};
    u.outerCbFloorFar = {floor, outer + cb};
    u.outerCbFloorNear = {floor, outer - cb};
    u.innerCbFloorFar = {floor, inner + cb};
    u.innerCbFloorNear = {floor, inner - cb};
    return u;
}

// The lower half: every point the mirror image of its upper twin about the centre line.
SectionHalf MirrorSection(_tag_DRAWINGPARAMS* job, const SectionHalf& u) {
    const TSnapPoint axis = PlatePoint(job, 0, 0, SectionOffset);
    auto m = [&axis](TSnapPoint p) { return MirrorAcrossHorizontal(p, axis); };
    SectionHalf w;
    w.back = m(u.back);
    w.face = m(u.face);
    w.outerCbFaceFar = m(u.outerCbFaceFar);
    w.outerCbFaceNear = m(u.outerCbFaceNear);
    w.plainFaceFar = m(u.plainFaceFar);
    w.plainFaceNear = m(u.plainFaceNear);
    w.innerCbFaceFar = m(u.innerCbFaceFar);
    w.innerCbFaceNear = m(u.innerCbFaceNear);
    w.innerBoreBackNear = m(u.innerBoreBackNear);
    w.innerBoreBackFar = m(u.innerBoreBackFar);
    w.plainBackNear = m(u.plainBackNear);
    w.plainBackFar = m(u.plainBackFar);
    w.outerBoreBackNear = m(u.outerBoreBackNear);
    w.outerBoreBackFar = m(u.outerBoreBackFar);
    w.outerBoreFloorFar = m(u.outerBoreFloorFar);
    w.outerBoreFloorNear = m(u.outerBoreFloorNear);
    w.innerBoreFloorFar = m(u.innerBoreFloorFar);
    w.innerBoreFloorNear = m(u.innerBoreFloorNear);
    w.innerCbFloorNear = m(u.innerCbFloorNear);
    w.innerCbFloorFar = m(u.innerCbFloorFar);
    w.outerCbFloorNear = m(u.outerCbFloorNear);
    w.outerCbFloorFar = m(u.outerCbFloorFar);
    return w;
}

// The plate's rectangle in the plan view.
std::vector<TSnapPoint> PlanOutline(const PlateCorners& c) {
    return {c.upLeft, c.upRight, c.downRight, c.downLeft, c.upLeft};
}

// Plan view: the plate, the counterbore and through-hole circles of the six stepped holes and
// the two plain holes.
void DrawPlanView(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const PlateCorners& c, const HoleCentres& h) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    const double cb = d["D10R7"] * s * 0.5, bore = d["D10R8"] * s * 0.5, plain = d["D10R9"] * s * 0.5;
    DrawPolyline(ms, PlanOutline(c), true);
    for (const TSnapPoint& centre :
         {h.outerUpLeft, h.outerUpRight, h.innerUp, h.innerDown, h.outerDownLeft, h.outerDownRight}) {
        DrawCircle(ms, centre.x, centre.y, cb);
        DrawCircle(ms, centre.x, centre.y, bore);
    }
    DrawCircle(ms, h.plainUp.x, h.plainUp.y, plain);
    DrawCircle(ms, h.plainDown.x, h.plainDown.y, plain);
}

// Section A-A: seven pieces of material from the top end down, each hatched at once, then
// the hole edges seen beyond the cutting plane.
void DrawSection(IAcadModelSpacePtr* ms, const SectionHalf& u, const SectionHalf& w) {
    const std::vector<TSnapPoint> pieces[7] = {
        // from the top end to the upper outer hole
        {u.back, u.face, u.outerCbFaceFar, u.outerCbFloorFar, u.outerBoreFloorFar, u.outerBoreBackFar, u.back},
        // between the upper outer hole and the upper plain hole
        {u.outerBoreBackNear, u.outerBoreFloorNear, u.outerCbFloorNear, u.outerCbFaceNear, u.plainFaceFar,
         u.plainBackFar, u.outerBoreBackNear},
        // between the upper plain hole and the upper inner hole
        {u.plainBackNear, u.plainFaceNear, u.innerCbFaceFar, u.innerCbFloorFar, u.innerBoreFloorFar,
         u.innerBoreBackFar, u.plainBackNear},
        // between the two inner holes
        {u.innerBoreBackNear, u.innerBoreFloorNear, u.innerCbFloorNear, u.innerCbFaceNear, w.innerCbFaceNear,
         w.innerCbFloorNear, w.innerBoreFloorNear, w.innerBoreBackNear, u.innerBoreBackNear},
        // between the lower inner hole and the lower plain hole
        {w.innerBoreBackFar, w.innerBoreFloorFar, w.innerCbFloorFar, w.innerCbFaceFar, w.plainFaceNear,
         w.plainBackNear, w.innerBoreBackFar},
        // between the lower plain hole and the lower outer hole
        {w.plainBackFar, w.plainFaceFar, w.outerCbFaceNear, w.outerCbFloorNear, w.outerBoreFloorNear,
         w.outerBoreBackNear, w.plainBackFar},
        // from the lower outer hole to the bottom end
        {w.outerBoreBackFar, w.outerBoreFloorFar, w.outerCbFloorFar, w.outerCbFaceFar, w.face, w.back,
         w.outerBoreBackFar},
    };
    for (const auto& piece : pieces) {
        IAcadPolylinePtr outline = DrawPolyline(ms, piece, true);
        HatchOutline(std::addressof(outline), ms, 0.0, 1.0);
    }
    // Each stepped hole's counterbore edge on the face, its through hole's edges on the floor
    // and on the back face; each plain hole's edges on both faces.
    DrawLine(ms, u.outerCbFaceFar, u.outerCbFaceNear);
    DrawLine(ms, u.outerBoreFloorFar, u.outerBoreFloorNear);
    DrawLine(ms, u.outerBoreBackFar, u.outerBoreBackNear);
    DrawLine(ms, u.plainFaceFar, u.plainFaceNear);
    DrawLine(ms, u.plainBackFar, u.plainBackNear);
    DrawLine(ms, u.innerCbFaceFar, u.innerCbFaceNear);
    DrawLine(ms, u.innerBoreFloorFar, u.innerBoreFloorNear);
    DrawLine(ms, u.innerBoreBackFar, u.innerBoreBackNear);
    DrawLine(ms, w.innerCbFaceNear, w.innerCbFaceFar);
    DrawLine(ms, w.innerBoreFloorNear, w.innerBoreFloorFar);
    DrawLine(ms, w.innerBoreBackNear, w.innerBoreBackFar);
    DrawLine(ms, w.plainFaceNear, w.plainFaceFar);
    DrawLine(ms, w.plainBackNear, w.plainBackFar);
    DrawLine(ms, w.outerCbFaceNear, w.outerCbFaceFar);
    DrawLine(ms, w.outerBoreFloorNear, w.outerBoreFloorFar);
    DrawLine(ms, w.outerBoreBackNear, w.outerBoreBackFar);
}

void Axis(IAcadModelSpacePtr* ms, TSnapPoint a1, TSnapPoint a2, TSnapPoint b1, TSnapPoint b2) {
    DrawAxisLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, 5.0, ms);
}

// Centre crosses on the eight holes, then the plan view's two centre lines and the section's
// centre line and six hole axes.
void DrawCrossesAndAxes(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const PlateCorners& c,
                        const HoleCentres& h, const SectionHalf& u, const SectionHalf& w) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    const double cb = d["D10R7"] * s, plain = d["D10R9"] * s;
    for (const TSnapPoint& centre :
         {h.outerUpLeft, h.outerUpRight, h.innerUp, h.innerDown, h.outerDownLeft, h.outerDownRight})
        DrawCentreCross(centre.x, centre.y, cb, 2.0, ms);
    DrawCentreCross(h.plainUp.x, h.plainUp.y, plain, 2.0, ms);
    DrawCentreCross(h.plainDown.x, h.plainDown.y, plain, 2.0, ms);

    Axis(ms, c.upLeft, c.upRight, c.downLeft, c.downRight);
    Axis(ms, c.upLeft, c.downLeft, c.upRight, c.downRight);
    Axis(ms, u.back, w.back, u.face, w.face);
    Axis(ms, u.outerBoreBackFar, u.outerBoreBackNear, u.outerCbFaceFar, u.outerCbFaceNear);
    Axis(ms, u.plainBackFar, u.plainBackNear, u.plainFaceFar, u.plainFaceNear);
    Axis(ms, u.innerBoreBackFar, u.innerBoreBackNear, u.innerCbFaceFar, u.innerCbFaceNear);
    Axis(ms, w.innerBoreBackNear, w.innerBoreBackFar, w.innerCbFaceNear, w.innerCbFaceFar);
    Axis(ms, w.plainBackNear, w.plainBackFar, w.plainFaceNear, w.plainFaceFar);
    Axis(ms, w.outerBoreBackNear, w.outerBoreBackFar, w.outerCbFaceNear, w.outerCbFaceFar);
}

// One arrow of the cutting line: a leader from its tip back 10 mm to the left, with an open
// arrowhead. A leader the server refused has no arrowhead to set; its failure is reported.
void DrawSectionArrow(IAcadModelSpacePtr* ms, TSnapPoint tip) {
    if (!*ms) return;
    WaitForAcad();
    IAcadLeaderPtr leader;
    (*ms)->AddLeader(VertexArray({tip, {tip.x - 10, tip.y}}), nullptr, acLineWithArrow, &leader);
    WaitForAcad();
    if (!leader || FAILED(leader->put_ArrowheadType(acArrowOpen))) ShowComErrorInfo();
}

// The letter at an arrow's tail.
void DrawSectionLetter(IAcadModelSpacePtr* ms, double x, double y) {
    const double point[2] = {x, y};
    AddBoxedText(ms, point, 4.0, 5.0, "А", 4.0, acByLayer);
}

// The cutting line on the plan view: end strokes, the two steps, the arrows and their letters.
void DrawCuttingLine(IAcadModelSpacePtr* ms, const _tag_SNAPPOINTS& cut) {
    const TSnapPoint p1 = cut.p1, p2 = cut.p2, p3 = cut.p3, p4 = cut.p4, p5 = cut.p5, p6 = cut.p6;
    DrawLine(ms, {p1.x, p1.y + 3}, {p1.x, p1.y - 3});
    DrawLine(ms, {p2.x, p2.y + 3}, {p2.x, p2.y - 3});
    DrawPolyline(ms, {{p3.x, p3.y + 3}, p3, p4, {p4.x, p4.y - 3}}, true);
    DrawPolyline(ms, {{p5.x, p5.y + 3}, p5, p6, {p6.x, p6.y - 3}}, true);
    DrawSectionArrow(ms, p1);
    DrawSectionLetter(ms, p1.x - 10, p1.y + 6);
    DrawSectionArrow(ms, p2);
    DrawSectionLetter(ms, p2.x - 10, p2.y - 2);
}

// The section's caption above it, over a short line.
void DrawSectionCaption(IAcadModelSpacePtr* ms, TSnapPoint p7) {
    DrawLine(ms, p7, {p7.x + 10, p7.y});
    const double point[2] = {p7.x + 2, p7.y + 6};
    AddBoxedText(ms, point, 4.0, 5.0, "А-A", 4.0, acByLayer);
}

}  // namespace

void DrawClampFixingBaseSheet(_tag_DRAWINGPARAMS* job) {
    IAcadDocumentPtr document;
    WriteJobHeader(job, 10, 100.0, 170.0, 3, 1.0);
    StoreClampFixingBaseSizes(job);
    StorePlateSnaps(job);
    StoreHoleAndSectionSnaps(job);
    const PlateCorners corners = ComputePlateCorners(job);
    const HoleCentres holes = ComputeHoleCentres(job);
    const _tag_SNAPPOINTS cut = job->snapParams["D10S1"];
    const SectionHalf upper = ComputeUpperSection(job, corners);
    const SectionHalf lower = MirrorSection(job, upper);

    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // Plan view with its holes, section A-A to its right, crosses and axes of both.
    DrawPlanView(ms, job, corners, holes);
    DrawSection(ms, upper, lower);
    DrawCrossesAndAxes(ms, job, corners, holes, upper, lower);
    // Where the section is cut, and its caption.
    DrawCuttingLine(ms, cut);
    DrawSectionCaption(ms, job->snapParams["D10S1"].p7);

    // Dimensions in key order: the plate, the hole spacings, the hole diameters with their
    // counts, the section's thickness and counterbore depth.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double s = job->scale;
    AddLinearDimension(ms, &snap["D10R1"], d["D10R1"], false, false, "", false);
    AddLinearDimension(ms, &snap["D10R2"], d["D10R2"], true, false, "", false);
    AddLinearDimension(ms, &snap["D10R3"], d["D10R3"], true, false, "", false);
    AddLinearDimension(ms, &snap["D10R4"], d["D10R4"], false, false, "", false);
    AddLinearDimension(ms, &snap["D10R5"], d["D10R5"], false, false, "", false);
    AddLinearDimension(ms, &snap["D10R6"], d["D10R6"], false, false, "", false);
    AddDiameterDimension(ms, &snap["D10R7"], d["D10R7"], s, "6 отв");
    AddDiameterDimension(ms, &snap["D10R8"], d["D10R8"], s, "6 отв");
    AddDiameterDimension(ms, &snap["D10R9"], d["D10R9"], s, "2 отв");
    AddLinearDimension(ms, &snap["D10R10"], d["D10R10"], true, false, "", false);
    AddLinearDimension(ms, &snap["D10R11"], d["D10R11"], true, false, "", false);

    // Roughness of the plate's edge, turned a quarter, and of a counterbore, upright.
    DrawRoughnessSign(ms, &snap["D10RZ1"], "Rz200", false);
    DrawRoughnessSign(ms, &snap["D10RZ2"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawClampFixingBaseOutline(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadPolylinePtr* outline) {
    ViewJob view(10, basePoint);
    StoreClampFixingBaseSizes(view.get());
    StorePlateSnaps(view.get());
    const PlateCorners corners = ComputePlateCorners(view.get());
    *outline = DrawPolyline(modelSpace, PlanOutline(corners), true);
}
