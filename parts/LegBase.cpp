// The leg base with left-hand thread: a block with two leg holes through its height and three
// guide-rod bores along its length, its right-hand corners bevelled when V3 is on. Sheet 6 at
// scale 1 in two views (the leg holes end-on, then the rod bores end-on 140 mm to the right),
// and the first view's outline and leg holes for the assembly.
#include "parts/LegBase.h"

#include <memory>
#include <vector>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The second view's left edge lies this far right of the base point, in sheet millimetres.
constexpr double SecondViewOffset = 140;

// The block's named sizes, in key order. The bevels' sizes are kept whatever V3 holds.
void StoreLegBaseSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D6R1"] = (B1 - 2) * 3;                       // length along the rod bores
    d["D6R2"] = (B1 - 2) * 2 + B5;                  // width
    d["D6R3"] = B5;                                 // between the leg-hole axes
    d["D6R4"] = B1 - 2;                             // from the left end to the leg-hole axes
    d["D6R5"] = B1 - 2;                             // diameter of the leg holes
    d["D6R6"] = B6 > B7 ? B6 + 8 : B7 + 8;          // height
    d["D6R7"] = d["D6R2"] - (B1 - 2 + 24) * 2;      // between the side-rod bore axes
    d["D6R8"] = B7;                                 // central-rod bore
    d["D6R9"] = B6;                                 // side-rod bores
    d["D6R10"] = B1 - 2;                            // bevel along the length
    d["D6R11"] = B1 - 2;                            // bevel across the width
}

// Attachment points of the eleven dimensions (the bevel's two whatever V3 holds).
void StoreLegBaseDimensionSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X0 = job->baseX, Y0 = job->baseY, s = job->scale, X2 = X0 + SecondViewOffset;
    const double R1 = d["D6R1"], R2 = d["D6R2"], R3 = d["D6R3"], R4 = d["D6R4"], R6 = d["D6R6"], R7 = d["D6R7"],
                 R10 = d["D6R10"], R11 = d["D6R11"];
    const double bottom = Y0 - s * R2 / 2;
    TSnapParams& snap = job->snapParams;
    snap["D6R1"] = Snap({X0, bottom}, {X0 + s * R1, Y0 - s * R3 / 2}, {X0 + s * R1 / 2, bottom - 20});
    snap["D6R2"] = Snap({X0, bottom}, {X0, Y0 + s * R2 / 2}, {X0 - 30, Y0});
    snap["D6R3"] = Snap({X0 + s * R4, Y0 - s * R3 / 2}, {X0 + s * R4, Y0 + s * R3 / 2}, {X0 - 15, Y0});
    snap["D6R4"] = Snap({X0, bottom}, {X0 + s * R4, Y0 - s * R3 / 2}, {X0 + s * R4 / 2, bottom - 10});
    snap["D6R5"] = Snap({X0 + s * R1 + 20, Y0 + s * R3 / 2 + 10}, {X0 + s * R4, Y0 + s * R3 / 2});
    snap["D6R6"] = Snap({X2, bottom}, {X2 + s * R6, bottom}, {X2 + s * R6 / 2, bottom - 10});
    snap["D6R7"] = Snap({X2 + s * R6 / 2, Y0 - s * R7 / 2}, {X2 + s * R6 / 2, Y0 + s * R7 / 2}, {X2 - 15, Y0});
    snap["D6R8"] = Snap({X2 + s * R6 + 20, Y0 + 10}, {X2 + s * R6 / 2, Y0});
    snap["D6R9"] = Snap({X2 + s * R6 + 20, Y0 + s * R7 / 2 + 10}, {X2 + s * R6 / 2, Y0 + s * R7 / 2});
    const TSnapPoint bevelStart{X0 + s * R1 - s * R10, bottom}, bevelEnd{X0 + s * R1, bottom + s * R11};
    snap["D6R10"] = Snap(bevelStart, bevelEnd, {X0 + s * R1 - s * R10 / 2, bottom - 10});
    snap["D6R11"] = Snap(bevelStart, bevelEnd, {X0 + s * R1 + 15, bottom + s * R11 / 2});
}

// Attachment points of the two roughness marks: the block's end face and a leg hole's wall.
void StoreLegBaseRoughnessSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X0 = job->baseX, Y0 = job->baseY, s = job->scale;
    TSnapParams& snap = job->snapParams;
    snap["D6RZ1"] = Snap({X0 - 20, Y0 - s * d["D6R2"] / 2});
    snap["D6RZ2"] = Snap({X0 + s * d["D6R4"], Y0 - s * d["D6R3"] / 2 + s * d["D6R5"] / 2});
}

// First view: the block seen from above, leg holes end-on, rod bores as thin lines along it.
// Bore edges are named by bore (side-rod up, central, side-rod down), by the edge farther from
// or nearer to the middle line (Outer, Inner; for the central bore Up, Down) and by end (Left
// at u = 0, Right at u = D6R1).
struct LegBaseFirstView {
    TSnapPoint topLeft, bottomLeft, topRight, bottomRight;
    TSnapPoint topBevelStart, topBevelEnd, bottomBevelEnd, bottomBevelStart;
    TSnapPoint upperLegHole, lowerLegHole;
    TSnapPoint sideUpOuterLeft, sideUpOuterRight, sideUpInnerLeft, sideUpInnerRight;
    TSnapPoint centralUpLeft, centralUpRight, centralDownLeft, centralDownRight;
    TSnapPoint sideDownInnerLeft, sideDownInnerRight, sideDownOuterLeft, sideDownOuterRight;
};

LegBaseFirstView ComputeLegBaseFirstView(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double X0 = job->baseX, Y0 = job->baseY, s = job->scale;
    const double R1 = d["D6R1"], R8 = d["D6R8"], R9 = d["D6R9"], R10 = d["D6R10"], R11 = d["D6R11"];
    const TSnapPoint axis{X0, Y0};
    LegBaseFirstView v;
    v.topLeft = snap["D6R2"].p2;
    v.bottomLeft = MirrorAcrossHorizontal(v.topLeft, axis);
    v.topRight = {X0 + s * R1, snap["D6R2"].p2.y};
    v.bottomRight = MirrorAcrossHorizontal(v.topRight, axis);
    v.topBevelStart = {X0 + s * R1 - s * R10, v.topLeft.y};
    v.topBevelEnd = {X0 + s * R1, v.topLeft.y - s * R11};
    v.bottomBevelEnd = MirrorAcrossHorizontal(v.topBevelEnd, axis);
    v.bottomBevelStart = MirrorAcrossHorizontal(v.topBevelStart, axis);
    v.upperLegHole = snap["D6R3"].p2;
    v.lowerLegHole = snap["D6R3"].p1;
    const double sideAxis = snap["D6R7"].p2.y;
    v.sideUpOuterLeft = {X0, sideAxis + s * R9 / 2};
    v.sideUpOuterRight = {X0 + s * R1, sideAxis + s * R9 / 2};
    v.sideUpInnerLeft = {X0, sideAxis - s * R9 / 2};
    v.sideUpInnerRight = {X0 + s * R1, sideAxis - s * R9 / 2};
    v.centralUpLeft = {X0, Y0 + s * R8 / 2};
    v.centralUpRight = {X0 + s * R1, Y0 + s * R8 / 2};
    v.centralDownLeft = MirrorAcrossHorizontal(v.centralUpLeft, axis);
    v.centralDownRight = MirrorAcrossHorizontal(v.centralUpRight, axis);
    v.sideDownInnerLeft = MirrorAcrossHorizontal(v.sideUpInnerLeft, axis);
    v.sideDownInnerRight = MirrorAcrossHorizontal(v.sideUpInnerRight, axis);
    v.sideDownOuterLeft = MirrorAcrossHorizontal(v.sideUpOuterLeft, axis);
    v.sideDownOuterRight = MirrorAcrossHorizontal(v.sideUpOuterRight, axis);
    return v;
}

// Second view: the block seen from its end, rod bores end-on, leg holes as thin lines across
// its height. Leg-hole edges are named like the first view's bore edges.
struct LegBaseSecondView {
    TSnapPoint topLeft, topRight, bottomLeft, bottomRight;
    TSnapPoint legUpOuterLeft, legUpInnerLeft, legUpOuterRight, legUpInnerRight;
    TSnapPoint legDownOuterLeft, legDownInnerLeft, legDownOuterRight, legDownInnerRight;
    TSnapPoint sideUpBore, centralBore, sideDownBore;
};

LegBaseSecondView ComputeLegBaseSecondView(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double Y0 = job->baseY, s = job->scale, X2 = job->baseX + SecondViewOffset;
    const double R2 = d["D6R2"], R3 = d["D6R3"], R5 = d["D6R5"], R6 = d["D6R6"];
    const TSnapPoint middle{X2 + s * R6 / 2, Y0};  // both mirror lines pass through it
    LegBaseSecondView v;
    v.topLeft = {X2, Y0 + s * R2 / 2};
    v.topRight = MirrorAcrossVertical(v.topLeft, middle);
    v.legUpOuterLeft = {X2, Y0 + s * R3 / 2 + s * R5 / 2};
    v.legUpInnerLeft = {X2, Y0 + s * R3 / 2 - s * R5 / 2};
    v.legUpOuterRight = MirrorAcrossVertical(v.legUpOuterLeft, middle);
    v.legUpInnerRight = MirrorAcrossVertical(v.legUpInnerLeft, middle);
    v.bottomLeft = MirrorAcrossHorizontal(v.topLeft, middle);
    v.bottomRight = MirrorAcrossHorizontal(v.topRight, middle);
    v.legDownOuterLeft = MirrorAcrossHorizontal(v.legUpOuterLeft, middle);
    v.legDownInnerLeft = MirrorAcrossHorizontal(v.legUpInnerLeft, middle);
    v.legDownOuterRight = MirrorAcrossHorizontal(v.legUpOuterRight, middle);
    v.legDownInnerRight = MirrorAcrossHorizontal(v.legUpInnerRight, middle);
    v.sideUpBore = snap["D6R7"].p2;
    v.centralBore = middle;
    v.sideDownBore = snap["D6R7"].p1;
    return v;
}

// The first view's outline: bevelled at the right-hand corners when V3 is on, else a rectangle.
std::vector<TSnapPoint> LegBaseOutline(const LegBaseFirstView& v) {
    if (V3 == 1.0)
        return {v.topLeft,          v.topBevelStart, v.topBevelEnd, v.bottomBevelEnd,
                v.bottomBevelStart, v.bottomLeft,    v.topLeft};
    return {v.topLeft, v.topRight, v.bottomRight, v.bottomLeft, v.topLeft};
}

// Outline, leg holes, bores and their axes of the first view.
void DrawLegBaseFirstView(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const LegBaseFirstView& v) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    DrawPolyline(ms, LegBaseOutline(v), true);
    // The leg holes end-on.
    DrawCircle(ms, v.upperLegHole.x, v.upperLegHole.y, s * d["D6R5"] / 2);
    DrawCircle(ms, v.lowerLegHole.x, v.lowerLegHole.y, s * d["D6R5"] / 2);
    // The edges of the three rod bores along the block, thin.
    DrawLine(ms, v.sideUpOuterLeft, v.sideUpOuterRight, acCyan);
    DrawLine(ms, v.sideUpInnerLeft, v.sideUpInnerRight, acCyan);
    DrawLine(ms, v.centralUpLeft, v.centralUpRight, acCyan);
    DrawLine(ms, v.centralDownLeft, v.centralDownRight, acCyan);
    DrawLine(ms, v.sideDownInnerLeft, v.sideDownInnerRight, acCyan);
    DrawLine(ms, v.sideDownOuterLeft, v.sideDownOuterRight, acCyan);
    // Centre crosses on the leg holes.
    DrawCentreCross(v.upperLegHole.x, v.upperLegHole.y, s * d["D6R5"], 2, ms);
    DrawCentreCross(v.lowerLegHole.x, v.lowerLegHole.y, s * d["D6R5"], 2, ms);
    // Axes of the three bores, from end to end.
    DrawAxisLine(v.sideUpInnerLeft.x, v.sideUpInnerLeft.y, v.sideUpOuterLeft.x, v.sideUpOuterLeft.y,
                 v.sideUpOuterRight.x, v.sideUpOuterRight.y, v.sideUpInnerRight.x, v.sideUpInnerRight.y, 5, ms);
    DrawAxisLine(v.centralDownLeft.x, v.centralDownLeft.y, v.centralUpLeft.x, v.centralUpLeft.y, v.centralUpRight.x,
                 v.centralUpRight.y, v.centralDownRight.x, v.centralDownRight.y, 5, ms);
    DrawAxisLine(v.sideDownOuterLeft.x, v.sideDownOuterLeft.y, v.sideDownInnerLeft.x, v.sideDownInnerLeft.y,
                 v.sideDownInnerRight.x, v.sideDownInnerRight.y, v.sideDownOuterRight.x, v.sideDownOuterRight.y, 5,
                 ms);
}

// Outline, rod bores, leg holes and the axes of the second view.
void DrawLegBaseSecondView(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job, const LegBaseSecondView& v) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    DrawPolyline(ms, {v.topLeft, v.topRight, v.bottomRight, v.bottomLeft, v.topLeft}, true);
    // The rod bores end-on.
    DrawCircle(ms, v.sideUpBore.x, v.sideUpBore.y, s * d["D6R9"] / 2);
    DrawCircle(ms, v.centralBore.x, v.centralBore.y, s * d["D6R8"] / 2);
    DrawCircle(ms, v.sideDownBore.x, v.sideDownBore.y, s * d["D6R9"] / 2);
    // The edges of the two leg holes across the height, thin.
    DrawLine(ms, v.legUpOuterLeft, v.legUpOuterRight, acCyan);
    DrawLine(ms, v.legUpInnerLeft, v.legUpInnerRight, acCyan);
    DrawLine(ms, v.legDownInnerLeft, v.legDownInnerRight, acCyan);
    DrawLine(ms, v.legDownOuterLeft, v.legDownOuterRight, acCyan);
    // Centre crosses on the bores.
    DrawCentreCross(v.sideUpBore.x, v.sideUpBore.y, s * d["D6R9"], 2, ms);
    DrawCentreCross(v.centralBore.x, v.centralBore.y, s * d["D6R8"], 2, ms);
    DrawCentreCross(v.sideDownBore.x, v.sideDownBore.y, s * d["D6R9"], 2, ms);
    // The view's two middle lines, then the axes of the leg holes.
    DrawAxisLine(v.topLeft.x, v.topLeft.y, v.topRight.x, v.topRight.y, v.bottomLeft.x, v.bottomLeft.y,
                 v.bottomRight.x, v.bottomRight.y, 5, ms);
    DrawAxisLine(v.topLeft.x, v.topLeft.y, v.bottomLeft.x, v.bottomLeft.y, v.topRight.x, v.topRight.y,
                 v.bottomRight.x, v.bottomRight.y, 5, ms);
    DrawAxisLine(v.legUpInnerLeft.x, v.legUpInnerLeft.y, v.legUpOuterLeft.x, v.legUpOuterLeft.y,
                 v.legUpOuterRight.x, v.legUpOuterRight.y, v.legUpInnerRight.x, v.legUpInnerRight.y, 5, ms);
    DrawAxisLine(v.legDownInnerLeft.x, v.legDownInnerLeft.y, v.legDownOuterLeft.x, v.legDownOuterLeft.y,
                 v.legDownInnerRight.x, v.legDownInnerRight.y, v.legDownOuterRight.x, v.legDownOuterRight.y, 5, ms);
}

}  // namespace

void DrawLegBaseSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 6, 100.0, 180.0, 3, 1.0);
    StoreLegBaseSizes(job);
    StoreLegBaseDimensionSnaps(job);
    StoreLegBaseRoughnessSnaps(job);
    const LegBaseFirstView first = ComputeLegBaseFirstView(job);
    const LegBaseSecondView second = ComputeLegBaseSecondView(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The block from above, then from its end 140 mm to the right.
    DrawLegBaseFirstView(ms, job, first);
    DrawLegBaseSecondView(ms, job, second);

    // Dimensions in key order; the bevel's two only when the bevels are drawn.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    const double s = job->scale;
    AddLinearDimension(ms, &snap["D6R1"], d["D6R1"], true, false, "", false);
    AddLinearDimension(ms, &snap["D6R2"], d["D6R2"], false, false, "", false);
    AddLinearDimension(ms, &snap["D6R3"], d["D6R3"], false, false, "", false);
    AddLinearDimension(ms, &snap["D6R4"], d["D6R4"], true, false, "", false);
    AddDiameterDimension(ms, &snap["D6R5"], d["D6R5"], s, "");
    AddLinearDimension(ms, &snap["D6R6"], d["D6R6"], true, false, "", false);
    AddLinearDimension(ms, &snap["D6R7"], d["D6R7"], false, false, "", false);
    AddDiameterDimension(ms, &snap["D6R8"], d["D6R8"], s, "");
    AddDiameterDimension(ms, &snap["D6R9"], d["D6R9"], s, "");
    if (V3 == 1.0) {
        AddLinearDimension(ms, &snap["D6R10"], d["D6R10"], true, false, "", false);
        AddLinearDimension(ms, &snap["D6R11"], d["D6R11"], false, false, "", false);
    }

    // Roughness of the end face and of the leg holes, upright.
    DrawRoughnessSign(ms, &snap["D6RZ1"], "Rz200", true);
    DrawRoughnessSign(ms, &snap["D6RZ2"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawLegBaseView(IAcadModelSpacePtr* modelSpace, const double* basePoint, IAcadPolylinePtr* outline,
                     IAcadCirclePtr* upperHole, IAcadCirclePtr* lowerHole) {
    ViewJob view(6, basePoint);
    _tag_DRAWINGPARAMS* job = view.get();
    StoreLegBaseSizes(job);
    StoreLegBaseDimensionSnaps(job);
    const LegBaseFirstView v = ComputeLegBaseFirstView(job);
    const double radius = job->dimensionParams["D6R5"] * job->scale * 0.5;

    *outline = DrawPolyline(modelSpace, LegBaseOutline(v), true);
    *upperHole = DrawCircle(modelSpace, v.upperLegHole.x, v.upperLegHole.y, radius);
    *lowerHole = DrawCircle(modelSpace, v.lowerLegHole.x, v.lowerLegHole.y, radius);
}
