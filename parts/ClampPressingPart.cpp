// The clamp's pressing part: a plate of the clamp's thickness, a triangle or a square whose
// corners are arcs about the corner centres. A band 4 wide between the inner outline (corner
// radius 12) and the outer one (radius 16) has the full thickness, the inside is 2 thinner; a
// hole sits at each corner centre and, when the option says so, a central hole in a boss of full
// thickness. Sheet 4 shows the plan and a section at half size; the assembly drawing takes the
// lower half of the plan as two regions.
#include "parts/ClampPressingPart.h"

#include <memory>
#include <numbers>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"
#include "parts/TriangularPlate.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The named sizes, in key order; only "D4R3" and "D4R4" differ between the shapes.
void StorePressingPartSizes(_tag_DRAWINGPARAMS* job, bool triangular) {
    TDimensionParams& d = job->dimensionParams;
    d["D4R1"] = B8;  // inner outline: the triangle's height, or the square's side
    d["D4R2"] = 4;   // band between the two outlines
    d["D4R3"] = triangular ? d["D4R1"] * kOneThird : d["D4R1"] * 0.5;  // central hole to the right edge
    d["D4R4"] = triangular ? TriangularCornerSpacing(B8) : B8 - 24;     // neighbouring corner centres
    d["D4R5"] = 12;                 // inner corner radius
    d["D4R6"] = 16;                 // outer corner radius
    d["D4R7"] = 8;                  // corner holes
    d["D4R8"] = B13;                // thickness
    d["D4R9"] = 2;                  // depth of the thinner part
    d["D4R10"] = B11;               // central hole
    d["D4R11"] = d["D4R10"] + 8;    // boss around it
}

// The named sizes and the points of both views that follow from them, in sheet millimetres.
struct PartSizes {
    double X, Y, s;
    double R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11;
    double yU, yD;       // heights of the upper and the lower corner centres
    double r5, r6;       // corner radii
    double a, b, c;      // corner hole, central hole and boss radii
    double u0, u1, u2;   // section: left face, right face, the thinner part's right face
};

PartSizes SizesOf(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    PartSizes z;
    z.X = job->baseX;
    z.Y = job->baseY;
    z.s = job->scale;
    z.R1 = d["D4R1"];
    z.R2 = d["D4R2"];
    z.R3 = d["D4R3"];
    z.R4 = d["D4R4"];
    z.R5 = d["D4R5"];
    z.R6 = d["D4R6"];
    z.R7 = d["D4R7"];
    z.R8 = d["D4R8"];
    z.R9 = d["D4R9"];
    z.R10 = d["D4R10"];
    z.R11 = d["D4R11"];
    z.yU = z.Y + z.R4 * z.s / 2;
    z.yD = z.Y - z.R4 * z.s / 2;
    z.r5 = z.R5 * z.s;
    z.r6 = z.R6 * z.s;
    z.a = z.R7 * z.s / 2;
    z.b = z.R10 * z.s / 2;
    z.c = z.R11 * z.s / 2;
    z.u0 = z.X + 80;
    z.u1 = z.u0 + z.R8 * z.s;
    z.u2 = z.u1 - z.R9 * z.s;
    return z;
}

// The records both shapes share: the band, the central hole's position, the corner spacing,
// the corner holes, the section's two sizes and the central hole and boss.
void StoreCommonSnaps(_tag_DRAWINGPARAMS* job, const PartSizes& z) {
    const double X = z.X, Y = z.Y, s = z.s;
    TSnapParams& snap = job->snapParams;
    snap["D4R2"] = Snap({X, z.yD}, {X + z.R2 * s, z.yD}, {X + z.R2 * s + 10, z.yD - 15});
    snap["D4R3"] = Snap({X - z.R3 * s, Y}, {X, Y}, {X - z.R3 * s / 2, Y + 30});
    snap["D4R4"] = Snap({X - z.R5 * s, z.yU}, {X - z.R5 * s, z.yD}, {X + 20, Y});
    snap["D4R7"] = Snap({X - z.R5 * s - z.R7 * s / 2, z.yU}, {X - z.R5 * s + z.R7 * s / 2, z.yU}, {X + 15, z.yU + 30});
    snap["D4R8"] = Snap({z.u0, z.yD}, {z.u0 + z.R8 * s, z.yD}, {z.u0 + z.R8 * s + 10, z.yD - 15});
    snap["D4R9"] = Snap({z.u0 + z.R8 * s - z.R9 * s, z.yU}, {z.u0 + z.R8 * s, z.yU}, {z.u0 + z.R8 * s + 10, z.yU + 15});
    snap["D4R10"] = Snap({X - z.R3 * s - 20, Y - 15}, {X - z.R3 * s, Y});
    snap["D4R11"] = Snap({X - z.R3 * s - 20, Y + 15}, {X - z.R3 * s, Y});
}

// The triangular part's thirteen records, in key order.
void StoreTriangularSnaps(_tag_DRAWINGPARAMS* job) {
    const PartSizes z = SizesOf(job);
    const double X = z.X, Y = z.Y, s = z.s;
    const TSnapPoint K1{X - z.R1 * s + z.R5 * s, Y};
    TSnapParams& snap = job->snapParams;
    snap["D4R1"] = Snap({X - z.R1 * s, Y}, {X, z.yD}, {X - z.R1 * s / 2, z.yD - 15});
    StoreCommonSnaps(job, z);
    snap["D4R5"] = Snap(K1, {K1.x - 15, Y + 10});
    snap["D4R6"] = Snap(K1, {K1.x - 15, Y - 10});
    snap["D4RZ1"] = Snap({X - z.R1 * s, Y - 30});
    snap["D4RZ2"] = Snap({X - z.R5 * s - z.R7 * s / 2, z.yU + 15});
}

// The square part's eleven dimension records, in key order.
void StoreSquareDimensionSnaps(_tag_DRAWINGPARAMS* job) {
    const PartSizes z = SizesOf(job);
    const double X = z.X, s = z.s;
    const TSnapPoint K1{X - z.R1 * s + z.R5 * s, z.yU};
    TSnapParams& snap = job->snapParams;
    snap["D4R1"] = Snap({X - z.R1 * s, z.yD}, {X, z.yD}, {X - z.R1 * s / 2, z.yD - 15});
    StoreCommonSnaps(job, z);
    snap["D4R5"] = Snap(K1, {K1.x - 20, z.yU});
    snap["D4R6"] = Snap(K1, {K1.x - 20, z.yU + 20});
}

// The square part's two roughness records: on the outer outline's left side, and over the
// upper right hole.
void StoreSquareMarkSnaps(_tag_DRAWINGPARAMS* job) {
    const PartSizes z = SizesOf(job);
    const double X = z.X, Y = z.Y, s = z.s;
    TSnapParams& snap = job->snapParams;
    snap["D4RZ1"] = Snap({X - z.R1 * s - z.R2 * s, Y - 30});
    snap["D4RZ2"] = Snap({X - z.R5 * s - z.R7 * s / 2, z.yU + 15});
}

// The section's points: the upper half, and the mirror images of those the lower half uses,
// taken in the horizontal line through (u0, Y). A trailing underscore marks a mirror image.
struct SectionPoints {
    TSnapPoint P1, P2, P3, P4, P5, P6;  // upper band and the upper hole's top edge: S1
    TSnapPoint Q1, Q2;                  // the upper hole's bottom edge
    TSnapPoint T;                       // upper end of the right face line
    TSnapPoint C1, C2, C3, C4;          // boss and central hole, upper half
    TSnapPoint P1_, P2_, P3_, P4_, P5_, P6_, Q1_, Q2_, C1_, C2_, C3_, C4_;
};

SectionPoints SectionPointsOf(const PartSizes& z) {
    SectionPoints o;
    o.P1 = {z.u0, z.yU + z.r6};
    o.P2 = {z.u1, z.yU + z.r6};
    o.P3 = {z.u1, z.yU + z.r5};
    o.P4 = {z.u2, z.yU + z.r5};
    o.P5 = {z.u2, z.yU + z.a};
    o.P6 = {z.u0, z.yU + z.a};
    o.Q1 = {z.u0, z.yU - z.a};
    o.Q2 = {z.u2, z.yU - z.a};
    o.T = {z.u1, z.yU + z.a};
    o.C1 = {z.u2, z.Y + z.c};
    o.C2 = {z.u1, z.Y + z.c};
    o.C3 = {z.u1, z.Y + z.b};
    o.C4 = {z.u0, z.Y + z.b};
    const TSnapPoint axis{z.u0, z.Y};
    o.P1_ = MirrorAcrossHorizontal(o.P1, axis);
    o.P2_ = MirrorAcrossHorizontal(o.P2, axis);
    o.P3_ = MirrorAcrossHorizontal(o.P3, axis);
    o.P4_ = MirrorAcrossHorizontal(o.P4, axis);
    o.P5_ = MirrorAcrossHorizontal(o.P5, axis);
    o.P6_ = MirrorAcrossHorizontal(o.P6, axis);
    o.Q1_ = MirrorAcrossHorizontal(o.Q1, axis);
    o.Q2_ = MirrorAcrossHorizontal(o.Q2, axis);
    o.C1_ = MirrorAcrossHorizontal(o.C1, axis);
    o.C2_ = MirrorAcrossHorizontal(o.C2, axis);
    o.C3_ = MirrorAcrossHorizontal(o.C3, axis);
    o.C4_ = MirrorAcrossHorizontal(o.C4, axis);
    return o;
}

// The holes of the plan with their centre crosses: the corner holes, and with the central hole
// drawn, the hole and its boss.
void DrawPlanHoles(IAcadModelSpacePtr* ms, const PartSizes& z, const std::vector<TSnapPoint>& corners, TSnapPoint H) {
    for (const TSnapPoint& K : corners) DrawCircle(ms, K.x, K.y, z.a);
    if (V2 == 1.0) {
        DrawCircle(ms, H.x, H.y, z.b);
        DrawCircle(ms, H.x, H.y, z.c);
    }
    for (const TSnapPoint& K : corners) DrawCentreCross(K.x, K.y, z.R7 * z.s, 2, ms);
    if (V2 == 1.0) DrawCentreCross(H.x, H.y, z.R11 * z.s, 2, ms);
}

// The section through the corner holes, its left face 80 to the right of the base point.
void DrawSection(IAcadModelSpacePtr* ms, const SectionPoints& o) {
    // The band above the upper hole and below the lower one, hatched.
    DrawHatchedOutline(ms, {o.P1, o.P2, o.P3, o.P4, o.P5, o.P6, o.P1}, 0.0, 0.5);
    DrawHatchedOutline(ms, {o.P1_, o.P6_, o.P5_, o.P4_, o.P3_, o.P2_, o.P1_}, 0.0, 0.5);
    // The corner holes' edges on the left and the thinner face, and the right face seen beyond.
    DrawLine(ms, o.P6, o.Q1);
    DrawLine(ms, o.P5, o.Q2);
    DrawLine(ms, o.P6_, o.Q1_);
    DrawLine(ms, o.P5_, o.Q2_);
    DrawLine(ms, o.T, o.P3_);
    // The axes of the two corner holes and the part's horizontal axis.
    DrawAxisLineBetween(o.P6, o.Q1, o.P5, o.Q2, 5, ms);
    DrawAxisLineBetween(o.P6_, o.Q1_, o.P5_, o.Q2_, 5, ms);
    DrawAxisLineBetween(o.P1, o.P1_, o.P2, o.P2_, 5, ms);
    // The middle: the thinner plate to the boss each side of the central hole, or one piece.
    if (V2 == 1.0) {
        DrawHatchedOutline(ms, {o.Q1, o.Q2, o.C1, o.C2, o.C3, o.C4, o.Q1}, 0.0, 0.5);
        DrawHatchedOutline(ms, {o.Q1_, o.Q2_, o.C1_, o.C2_, o.C3_, o.C4_, o.Q1_}, 0.0, 0.5);
        DrawLine(ms, o.C4, o.C4_);
    } else {
        DrawHatchedOutline(ms, {o.Q1, o.Q2, o.Q2_, o.Q1_, o.Q1}, 0.0, 0.5);
    }
}

// Dimensions and roughness marks in key order; the central hole's three only when it is drawn.
void AddPressingPartDimensions(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const std::string& cornerHoles) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double s = job->scale;
    AddLinearDimension(ms, &snap["D4R1"], d["D4R1"], true, false, "", false);
    AddLinearDimension(ms, &snap["D4R2"], d["D4R2"], true, false, "", false);
    if (V2 == 1.0) AddLinearDimension(ms, &snap["D4R3"], d["D4R3"], true, false, "", false);
    AddLinearDimension(ms, &snap["D4R4"], d["D4R4"], false, false, "", false);
    AddRadiusDimension(ms, &snap["D4R5"], d["D4R5"], s);
    AddRadiusDimension(ms, &snap["D4R6"], d["D4R6"], s);
    AddLinearDimension(ms, &snap["D4R7"], d["D4R7"], true, true, cornerHoles, false);
    AddLinearDimension(ms, &snap["D4R8"], d["D4R8"], true, false, "", false);
    AddLinearDimension(ms, &snap["D4R9"], d["D4R9"], true, false, "", false);
    if (V2 == 1.0) {
        AddDiameterDimension(ms, &snap["D4R10"], d["D4R10"], s, "");
        AddDiameterDimension(ms, &snap["D4R11"], d["D4R11"], s, "");
    }
    DrawRoughnessSign(ms, &snap["D4RZ1"], "Rz200", false);
    DrawRoughnessSign(ms, &snap["D4RZ2"], "Rz25", false);
}

}  // namespace

void DrawClampPressingPartSheet(_tag_DRAWINGPARAMS* job) {
    if (V1 == 1.0)
        DrawClampPressingPartTriangular(job);
    else
        DrawClampPressingPartSquare(job);
}

void DrawClampPressingPartTriangular(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 4, 210.0, 190.0, 3, 0.5);
    StorePressingPartSizes(job, true);
    StoreTriangularSnaps(job);
    const PartSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint K1 = snap["D4R5"].p1, K2 = snap["D4R4"].p1, K3 = snap["D4R4"].p2, H = snap["D4R3"].p1;
    const SectionPoints section = SectionPointsOf(z);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The corner arcs of the inner and the outer outline: left, upper right, lower right.
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e, a4s, a4e, a5s, a5e, a6s, a6e;
    DrawArc(ms, K1.x, K1.y, z.r5, kTwoThirdsPi, kFourThirdsPi, &a1s, &a1e);
    DrawArc(ms, K1.x, K1.y, z.r6, kTwoThirdsPi, kFourThirdsPi, &a2s, &a2e);
    DrawArc(ms, K2.x, K2.y, z.r5, 0.0, kTwoThirdsPi, &a3s, &a3e);
    DrawArc(ms, K2.x, K2.y, z.r6, 0.0, kTwoThirdsPi, &a4s, &a4e);
    DrawArc(ms, K3.x, K3.y, z.r5, kFourThirdsPi, 0.0, &a5s, &a5e);
    DrawArc(ms, K3.x, K3.y, z.r6, kFourThirdsPi, 0.0, &a6s, &a6e);

    // The sides, inner then outer: upper left, right, lower left.
    DrawLine(ms, a1s, a3e);
    DrawLine(ms, a2s, a4e);
    DrawLine(ms, a3s, a5e);
    DrawLine(ms, a4s, a6e);
    DrawLine(ms, a5s, a1e);
    DrawLine(ms, a6s, a2e);

    // The corner holes and, when it is drawn, the central hole in its boss.
    DrawPlanHoles(ms, z, {K1, K2, K3}, H);

    // The plan's axis from the middle of the left inner arc's chord to the middle between K2 and K3.
    DrawAxisLineBetween(a1s, a1e, K2, K3, z.r6 + 5, ms);

    // The section, then the dimensions and marks in key order.
    DrawSection(ms, section);
    AddPressingPartDimensions(ms, job, "3 отв");

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawClampPressingPartSquare(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 4, 210.0, 190.0, 3, 0.5);
    StorePressingPartSizes(job, false);
    StoreSquareDimensionSnaps(job);
    StoreSquareMarkSnaps(job);
    const PartSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint K1 = snap["D4R5"].p1, K2 = snap["D4R4"].p1, K3 = snap["D4R4"].p2, H = snap["D4R3"].p1;
    const TSnapPoint K4{snap["D4R1"].p1.x + z.R5 * z.s, snap["D4R1"].p1.y};
    const SectionPoints section = SectionPointsOf(z);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The corner arcs of the inner and the outer outline: upper left, lower left, upper right,
    // lower right.
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e, a4s, a4e, a5s, a5e, a6s, a6e, a7s, a7e, a8s, a8e;
    DrawArc(ms, K1.x, K1.y, z.r5, kPi / 2, kPi, &a1s, &a1e);
    DrawArc(ms, K1.x, K1.y, z.r6, kPi / 2, kPi, &a2s, &a2e);
    DrawArc(ms, K4.x, K4.y, z.r5, kPi, 3 * kPi / 2, &a3s, &a3e);
    DrawArc(ms, K4.x, K4.y, z.r6, kPi, 3 * kPi / 2, &a4s, &a4e);
    DrawArc(ms, K2.x, K2.y, z.r5, 0.0, kPi / 2, &a5s, &a5e);
    DrawArc(ms, K2.x, K2.y, z.r6, 0.0, kPi / 2, &a6s, &a6e);
    DrawArc(ms, K3.x, K3.y, z.r5, 3 * kPi / 2, 0.0, &a7s, &a7e);
    DrawArc(ms, K3.x, K3.y, z.r6, 3 * kPi / 2, 0.0, &a8s, &a8e);

    // The sides, outer then inner: top, right, bottom, left.
    DrawLine(ms, a2s, a6e);
    DrawLine(ms, a1s, a5e);
    DrawLine(ms, a6s, a8e);
    DrawLine(ms, a5s, a7e);
    DrawLine(ms, a8s, a4e);
    DrawLine(ms, a7s, a3e);
    DrawLine(ms, a4s, a2e);
    DrawLine(ms, a3s, a1e);

    // The corner holes and, when it is drawn, the central hole in its boss.
    DrawPlanHoles(ms, z, {K1, K2, K3, K4}, H);

    // The plan's horizontal axis, 5 beyond the outer outline, and its vertical one.
    DrawAxisLineBetween(a2s, a4e, a6e, a8s, z.r6 + 5, ms);
    DrawAxisLineBetween(a2s, a6e, a8s, a4e, z.r6 + 5, ms);

    // The section, then the dimensions and marks in key order.
    DrawSection(ms, section);
    AddPressingPartDimensions(ms, job, "4 отв");

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void MakeTriangularPressingPartRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint,
                                       IAcadRegionPtr* innerRegion, IAcadRegionPtr* outerRegion) {
    ViewJob view(4, basePoint);
    _tag_DRAWINGPARAMS* job = view.get();
    StorePressingPartSizes(job, true);
    StoreTriangularSnaps(job);
    const PartSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint K1 = snap["D4R5"].p1, K3 = snap["D4R4"].p2, H = snap["D4R3"].p1;
    // The right ends of the inner and the outer outline on the symmetry line.
    const TSnapPoint O{z.X, z.Y}, O_{z.X + z.R6 - z.R5, z.Y};
    IAcadModelSpacePtr* ms = modelSpace;

    // The apex and the lower right corner arcs, inner and outer.
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e, a4s, a4e;
    IAcadArcPtr arc1 = DrawArc(ms, K1.x, K1.y, z.r5, kPi, kFourThirdsPi, &a1s, &a1e);
    IAcadArcPtr arc2 = DrawArc(ms, K1.x, K1.y, z.r6, kPi, kFourThirdsPi, &a2s, &a2e);
    IAcadArcPtr arc3 = DrawArc(ms, K3.x, K3.y, z.r5, kFourThirdsPi, 0.0, &a3s, &a3e);
    IAcadArcPtr arc4 = DrawArc(ms, K3.x, K3.y, z.r6, kFourThirdsPi, 0.0, &a4s, &a4e);

    // The right edges down from the symmetry line and the lower left sides.
    IAcadPolylinePtr line1 = DrawLine(ms, O, a3e);
    IAcadPolylinePtr line2 = DrawLine(ms, O_, a4e);
    IAcadPolylinePtr line3 = DrawLine(ms, a3s, a1e);
    IAcadPolylinePtr line4 = DrawLine(ms, a4s, a2e);

    // The symmetry line, dipping about the hole into half circles when the hole is drawn.
    IAcadArcPtr arc5, arc6;
    IAcadPolylinePtr line5, line6, line7, line8;
    if (V2 == 1.0) {
        TSnapPoint a5s, a5e, a6s, a6e;
        arc5 = DrawArc(ms, H.x, H.y, z.R10 * z.s / 2, kPi, 2 * kPi, &a5s, &a5e);
        arc6 = DrawArc(ms, H.x, H.y, z.R11 * z.s / 2, kPi, 2 * kPi, &a6s, &a6e);
        line5 = DrawLine(ms, a1s, a6s);
        line6 = DrawLine(ms, a6e, O);
        line7 = DrawLine(ms, a2s, a5s);
        line8 = DrawLine(ms, a5e, O_);
    } else {
        line5 = DrawLine(ms, a1s, H);
        line6 = DrawLine(ms, H, O);
        line7 = DrawLine(ms, a2s, H);
        line8 = DrawLine(ms, H, O_);
    }

    // One region of each outline.
    if (V2 == 1.0) {
        MakeOutlineRegion(ms,
                          {AsEntity(line5), AsEntity(arc6), AsEntity(line6), AsEntity(line3), AsEntity(arc3),
                           AsEntity(line1), AsEntity(arc1)},
                          innerRegion);
        MakeOutlineRegion(ms,
                          {AsEntity(line7), AsEntity(arc5), AsEntity(line8), AsEntity(line4), AsEntity(arc4),
                           AsEntity(line2), AsEntity(arc2)},
                          outerRegion);
    } else {
        MakeOutlineRegion(ms,
                          {AsEntity(line5), AsEntity(line6), AsEntity(line3), AsEntity(arc3), AsEntity(line1),
                           AsEntity(arc1)},
                          innerRegion);
        MakeOutlineRegion(ms,
                          {AsEntity(line7), AsEntity(line8), AsEntity(line4), AsEntity(arc4), AsEntity(line2),
                           AsEntity(arc2)},
                          outerRegion);
    }
}

void MakeSquarePressingPartRegions(IAcadModelSpacePtr* modelSpace, const double* basePoint,
                                   IAcadRegionPtr* innerRegion, IAcadRegionPtr* outerRegion) {
    ViewJob view(4, basePoint);
    _tag_DRAWINGPARAMS* job = view.get();
    StorePressingPartSizes(job, false);
    StoreSquareDimensionSnaps(job);
    const PartSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint O{z.X, z.Y}, H = snap["D4R3"].p1;
    const TSnapPoint K1{snap["D4R1"].p1.x + z.R5 * z.s, snap["D4R1"].p1.y};
    const TSnapPoint K2 = snap["D4R4"].p2;
    // The ends of the outlines on the centre line, from the sizes of the run's sheet-4 job. A run
    // that has not drawn sheet 4 has none; the part's own sizes (the same formulas) stand in,
    // so that the outlines still close.
    double G1 = GetSheetValue("D4R1"), G5 = GetSheetValue("D4R5"), G6 = GetSheetValue("D4R6");
    if (G1 == 0.0 && G5 == 0.0 && G6 == 0.0) {
        G1 = z.R1;
        G5 = z.R5;
        G6 = z.R6;
    }
    const TSnapPoint E1{z.X + G6 - G5, z.Y}, E2{z.X - G1, z.Y}, E3{z.X - G1 - (G6 - G5), z.Y};
    IAcadModelSpacePtr* ms = modelSpace;

    // The lower corner arcs, inner and outer: left, then right.
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e, a4s, a4e;
    IAcadArcPtr arc1 = DrawArc(ms, K1.x, K1.y, z.r5, kPi, 3 * kPi / 2, &a1s, &a1e);
    IAcadArcPtr arc2 = DrawArc(ms, K1.x, K1.y, z.r6, kPi, 3 * kPi / 2, &a2s, &a2e);
    IAcadArcPtr arc3 = DrawArc(ms, K2.x, K2.y, z.r5, 3 * kPi / 2, 0.0, &a3s, &a3e);
    IAcadArcPtr arc4 = DrawArc(ms, K2.x, K2.y, z.r6, 3 * kPi / 2, 0.0, &a4s, &a4e);

    // The right sides, the bottoms and the left sides, outer then inner.
    IAcadPolylinePtr line1 = DrawLine(ms, E1, a4e);
    IAcadPolylinePtr line2 = DrawLine(ms, O, a3e);
    IAcadPolylinePtr line3 = DrawLine(ms, a4s, a2e);
    IAcadPolylinePtr line4 = DrawLine(ms, a3s, a1e);
    IAcadPolylinePtr line5 = DrawLine(ms, a2s, E3);
    IAcadPolylinePtr line6 = DrawLine(ms, a1s, E2);

    // The centre line, dipping about the hole into half circles when the hole is drawn.
    IAcadArcPtr arc5, arc6;
    IAcadPolylinePtr line7, line8, line9, line10;
    if (V2 == 1.0) {
        TSnapPoint a5s, a5e, a6s, a6e;
        arc5 = DrawArc(ms, H.x, H.y, z.R10 * z.s / 2, kPi, 2 * kPi, &a5s, &a5e);
        arc6 = DrawArc(ms, H.x, H.y, z.R11 * z.s / 2, kPi, 2 * kPi, &a6s, &a6e);
        line7 = DrawLine(ms, E2, a6s);
        line8 = DrawLine(ms, a6e, O);
        line9 = DrawLine(ms, E3, a5s);
        line10 = DrawLine(ms, a5e, E1);
    } else {
        line7 = DrawLine(ms, E2, H);
        line8 = DrawLine(ms, H, O);
        line9 = DrawLine(ms, E3, H);
        line10 = DrawLine(ms, H, E1);
    }

    // One region of each outline.
    std::vector<IAcadEntityPtr> inner{AsEntity(line6), AsEntity(arc1), AsEntity(line4), AsEntity(arc3),
                                      AsEntity(line2), AsEntity(line7), AsEntity(line8)};
    std::vector<IAcadEntityPtr> outer{AsEntity(line5), AsEntity(arc2), AsEntity(line3), AsEntity(arc4),
                                      AsEntity(line1), AsEntity(line9), AsEntity(line10)};
    if (V2 == 1.0) {
        inner.push_back(AsEntity(arc6));
        outer.push_back(AsEntity(arc5));
    }
    MakeOutlineRegion(ms, std::move(inner), innerRegion);
    MakeOutlineRegion(ms, std::move(outer), outerRegion);
}
