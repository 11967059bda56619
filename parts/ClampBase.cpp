// The clamp base: a flat plate of the clamp's thickness, a triangle or a square with filleted
// corners, a hole at each corner (its centre the fillet's centre) and two small holes on the
// axis. Sheet 3 shows it in plan at half size.
#include "parts/ClampBase.h"

#include <memory>
#include <numbers>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"
#include "parts/TriangularPlate.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The sizes both plates share, in key order around the shape's own "D3R2" and "D3R4".
void StoreBaseSizes(_tag_DRAWINGPARAMS* job, bool triangular) {
    TDimensionParams& d = job->dimensionParams;
    d["D3R1"] = B8;  // plate height, right side to the far point of the apex (the square's side)
    d["D3R2"] = triangular ? d["D3R1"] * kOneThird : d["D3R1"] * 0.5;  // small holes from the right side
    d["D3R3"] = B5 * 0.5 - 24;                                          // spacing of the small holes
    d["D3R4"] = triangular ? TriangularCornerSpacing(B8) : B8 - 24;     // neighbouring corner centres
    d["D3R5"] = 12;                                                     // corner fillet radius
    d["D3R6"] = 4;                                                      // small holes
    d["D3R7"] = 8;                                                      // corner holes
    d["D3R8"] = B13;                                                    // thickness
}

// Named sizes scaled to the sheet, with the plate's right side on x = X and its axis on y = Y.
struct BaseSizes {
    double X, Y, s;
    double R1, R2, R3, R4, R5, R6, R7;
};

BaseSizes SizesOf(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    return {job->baseX, job->baseY, job->scale, d["D3R1"], d["D3R2"], d["D3R3"], d["D3R4"],
            d["D3R5"],  d["D3R6"],  d["D3R7"]};
}

// Attachment points of the triangular plate's dimensions, thickness leader and marks.
void StoreTriangularBaseSnaps(_tag_DRAWINGPARAMS* job) {
    const BaseSizes z = SizesOf(job);
    const double X = z.X, Y = z.Y, s = z.s;
    const TSnapPoint K1{X - z.R1 * s + z.R5 * s, Y};
    const TSnapPoint K2{X - z.R5 * s, Y + z.R4 * s / 2};
    const TSnapPoint K3{X - z.R5 * s, Y - z.R4 * s / 2};
    const TSnapPoint H1{X - z.R2 * s, Y + z.R3 * s / 2};
    const TSnapPoint H2{X - z.R2 * s, Y - z.R3 * s / 2};
    TSnapParams& snap = job->snapParams;
    snap["D3R1"] = Snap({X - z.R1 * s, Y}, {X, Y - z.R4 * s / 2}, {X - z.R1 * s / 2, Y - z.R4 * s / 2 - 15});
    snap["D3R2"] = Snap(H1, {X, Y + z.R3 * s / 2}, {X - z.R2 * s / 2, Y + z.R3 * s / 2 + 15});
    snap["D3R3"] = Snap(H1, H2, {X + 15, Y});
    snap["D3R4"] = Snap(K2, K3, {X + 25, Y});
    snap["D3R5"] = Snap(K1, {K1.x - 15, Y + 10});
    snap["D3R6"] = Snap({H1.x - 15, H1.y - 10}, H1);
    snap["D3R7"] = Snap({K2.x - z.R7 * s / 2, K2.y}, {K2.x + z.R7 * s / 2, K2.y}, {X + 15, K2.y + 30});
    snap["D3R8"] = Snap({K1.x + 15, Y + 10}, {K1.x + 25, Y + 30});
    snap["D3RZ1"] = Snap({X - z.R1 * s, Y - 20});
    snap["D3RZ2"] = Snap({K2.x - z.R7 * s / 2, K2.y + 10});
}

// Attachment points of the square plate's dimensions, thickness leader and marks.
void StoreSquareBaseSnaps(_tag_DRAWINGPARAMS* job) {
    const BaseSizes z = SizesOf(job);
    const double X = z.X, Y = z.Y, s = z.s;
    const TSnapPoint K1{X - z.R1 * s + z.R5 * s, Y + z.R4 * s / 2};
    const TSnapPoint K2{X - z.R5 * s, Y + z.R4 * s / 2};
    const TSnapPoint K3{X - z.R5 * s, Y - z.R4 * s / 2};
    const TSnapPoint K4{X - z.R1 * s + z.R5 * s, Y - z.R4 * s / 2};
    const TSnapPoint H1{X - z.R2 * s, Y + z.R3 * s / 2};
    const TSnapPoint H2{X - z.R2 * s, Y - z.R3 * s / 2};
    TSnapParams& snap = job->snapParams;
    snap["D3R1"] = Snap({X - z.R1 * s, K3.y}, {X, K3.y}, {X - z.R1 * s / 2, K3.y - 20});
    snap["D3R2"] = Snap(H1, {X, K2.y}, {X - z.R2 * s / 2, K2.y + 20});
    snap["D3R3"] = Snap(H1, H2, {X + 15, Y});
    snap["D3R4"] = Snap(K2, K3, {X + 25, Y});
    snap["D3R5"] = Snap(K1, {K1.x - 15, K1.y + 10});
    snap["D3R6"] = Snap({H1.x - 15, H1.y - 10}, H1);
    snap["D3R7"] = Snap({X - z.R7 * s + 20, K2.y + 20}, K2);
    snap["D3R8"] = Snap({K1.x + 15, K1.y}, {K1.x + 25, K1.y + 20});
    snap["D3RZ1"] = Snap({X - z.R1 * s, Y - 20});
    snap["D3RZ2"] = Snap({K4.x, K4.y + z.R7 * s / 2});
}

// The holes with their centre crosses: the corner holes first, then the two small holes.
void DrawBaseHoles(IAcadModelSpacePtr* ms, const BaseSizes& z, const std::vector<TSnapPoint>& corners,
                   TSnapPoint H1, TSnapPoint H2) {
    for (const TSnapPoint& K : corners) DrawCircle(ms, K.x, K.y, z.R7 * z.s / 2);
    for (const TSnapPoint& H : {H1, H2}) DrawCircle(ms, H.x, H.y, z.R6 * z.s / 2);
    for (const TSnapPoint& K : corners) DrawCentreCross(K.x, K.y, z.R7 * z.s, 2, ms);
    for (const TSnapPoint& H : {H1, H2}) DrawCentreCross(H.x, H.y, z.R6 * z.s, 2, ms);
}

// The dimensions both plates share, in key order around the corner holes' "D3R7".
void AddBaseDimensions(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, bool triangular) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D3R1"], d["D3R1"], true, false, "", false);
    AddLinearDimension(ms, &snap["D3R2"], d["D3R2"], true, false, "", false);
    AddLinearDimension(ms, &snap["D3R3"], d["D3R3"], false, false, "", false);
    AddLinearDimension(ms, &snap["D3R4"], d["D3R4"], false, false, "", false);
    AddRadiusDimension(ms, &snap["D3R5"], d["D3R5"], job->scale);
    AddDiameterDimension(ms, &snap["D3R6"], d["D3R6"], job->scale, "2 отв");
    if (triangular)
        AddLinearDimension(ms, &snap["D3R7"], d["D3R7"], true, true, "3 отв", false);
    else
        AddDiameterDimension(ms, &snap["D3R7"], d["D3R7"], job->scale, "4 отв");
    AddThicknessLeader(ms, &snap["D3R8"], d["D3R8"]);
}

}  // namespace

void DrawClampBaseSheet(_tag_DRAWINGPARAMS* job) {
    if (V1 == 1.0)
        DrawClampBaseTriangular(job);
    else
        DrawClampBaseSquare(job);
}

void DrawClampBaseTriangular(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 3, 170.0, 180.0, 4, 0.5);
    StoreBaseSizes(job, true);
    StoreTriangularBaseSnaps(job);
    const BaseSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint K1 = snap["D3R5"].p1, K2 = snap["D3R4"].p1, K3 = snap["D3R4"].p2;
    const TSnapPoint H1 = snap["D3R3"].p1, H2 = snap["D3R3"].p2;

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // Corner fillets: the apex, the upper right and the lower right corner.
    const double r = z.R5 * z.s;
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e;
    DrawArc(ms, K1.x, K1.y, r, kTwoThirdsPi, kFourThirdsPi, &a1s, &a1e);
    DrawArc(ms, K2.x, K2.y, r, 0.0, kTwoThirdsPi, &a2s, &a2e);
    DrawArc(ms, K3.x, K3.y, r, kFourThirdsPi, 0.0, &a3s, &a3e);

    // The straight sides between the fillets: upper, right (on x = X), lower.
    DrawLine(ms, a1s, a2e);
    DrawLine(ms, a2s, a3e);
    DrawLine(ms, a3s, a1e);

    // The three corner holes and the two small holes, with their centre crosses.
    DrawBaseHoles(ms, z, {K1, K2, K3}, H1, H2);

    // The axis from the middle of the apex fillet's chord to the middle between K2 and K3.
    DrawAxisLineBetween(a1s, a1e, K2, K3, r + 5, ms);

    // Dimensions in key order; the corner holes by a linear dimension across the upper right one.
    AddBaseDimensions(ms, job, true);

    // Roughness of the faces, both marks turned a quarter.
    DrawRoughnessSign(ms, &snap["D3RZ1"], "Rz200", false);
    DrawRoughnessSign(ms, &snap["D3RZ2"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawClampBaseSquare(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 3, 170.0, 180.0, 4, 0.5);
    StoreBaseSizes(job, false);
    StoreSquareBaseSnaps(job);
    const BaseSizes z = SizesOf(job);
    TSnapParams& snap = job->snapParams;
    const TSnapPoint K1 = snap["D3R5"].p1, K2 = snap["D3R4"].p1, K3 = snap["D3R4"].p2;
    const TSnapPoint K4{snap["D3R1"].p1.x + z.R5 * z.s, snap["D3R1"].p1.y};
    const TSnapPoint H1 = snap["D3R3"].p1, H2 = snap["D3R3"].p2;

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // Corner fillets: upper left, lower left, upper right, lower right.
    const double r = z.R5 * z.s;
    TSnapPoint a1s, a1e, a2s, a2e, a3s, a3e, a4s, a4e;
    DrawArc(ms, K1.x, K1.y, r, kPi / 2, kPi, &a1s, &a1e);
    DrawArc(ms, K4.x, K4.y, r, kPi, 3 * kPi / 2, &a2s, &a2e);
    DrawArc(ms, K2.x, K2.y, r, 0.0, kPi / 2, &a3s, &a3e);
    DrawArc(ms, K3.x, K3.y, r, 3 * kPi / 2, 2 * kPi, &a4s, &a4e);

    // The straight sides between the fillets: upper, right (on x = X), lower, left.
    DrawLine(ms, a1s, a3e);
    DrawLine(ms, a3s, a4e);
    DrawLine(ms, a4s, a2e);
    DrawLine(ms, a2s, a1e);

    // The four corner holes and the two small holes, with their centre crosses.
    DrawBaseHoles(ms, z, {K1, K2, K3, K4}, H1, H2);

    // The horizontal axis between the left and the right side, the vertical one between the
    // upper and the lower side.
    DrawAxisLineBetween(a2s, a1e, a4e, a3s, r + 5, ms);
    DrawAxisLineBetween(a1s, a3e, a2e, a4s, r + 5, ms);

    // Dimensions in key order; the corner holes by a diameter dimension on the upper right one.
    AddBaseDimensions(ms, job, false);

    // Roughness of the faces: turned a quarter at the left, upright on the lower left hole.
    DrawRoughnessSign(ms, &snap["D3RZ1"], "Rz200", false);
    DrawRoughnessSign(ms, &snap["D3RZ2"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}
