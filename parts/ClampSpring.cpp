// The clamp spring: four turns in axial section, eight wire sections joined by the lines of the
// turns, the back lines drawn only as far as they are visible. Sheet 12 at scale 2 and the two
// assembly views at scale 1, where the clamp guide rod passes through the spring.
#include "parts/ClampSpring.h"

#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The spring's named sizes, in key order; the gap between turns follows from the two before.
void StoreClampSpringSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D12R1"] = 20;   // outer diameter
    d["D12R2"] = B14;  // free length
    d["D12R3"] = 2;    // wire diameter
    d["D12R4"] = (d["D12R2"] - 4 * d["D12R3"]) * 0.25;  // gap between two turns
}

// The wire sections of turn k, from the bottom: left column Lk, right column Rk one gap higher.
struct SpringGeometry {
    double X = 0, Y = 0;
    double h = 0, w = 0, g = 0, p = 0;  // outer radius, wire radius, gap, pitch
    double xL = 0, xR = 0;              // centres of the left and right column
    TSnapPoint Lc[4], Rc[4];            // centres
    TSnapPoint Lb[4], Lt[4], Rb[4], Rt[4];  // bottom and top points of each section
};

SpringGeometry ComputeClampSpring(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    SpringGeometry sp;
    sp.X = job->baseX;
    sp.Y = job->baseY;
    sp.h = d["D12R1"] * s / 2;
    sp.w = d["D12R3"] * s / 2;
    sp.g = d["D12R4"] * s;
    sp.p = (d["D12R3"] + d["D12R4"]) * s;
    sp.xL = sp.X - sp.h + sp.w;
    sp.xR = sp.X + sp.h - sp.w;
    for (int k = 0; k < 4; ++k) {
        const double yL = sp.Y + k * sp.p, yR = yL + sp.g;
        sp.Lc[k] = {sp.xL, yL + sp.w};
        sp.Rc[k] = {sp.xR, yR + sp.w};
        sp.Lb[k] = {sp.xL, yL};
        sp.Lt[k] = {sp.xL, yL + 2 * sp.w};
        sp.Rb[k] = {sp.xR, yR};
        sp.Rt[k] = {sp.xR, yR + 2 * sp.w};
    }
    return sp;
}

// Attachment points of the four dimensions.
void StoreClampSpringSnaps(_tag_DRAWINGPARAMS* job) {
    const SpringGeometry sp = ComputeClampSpring(job);
    const double X = sp.X, Y = sp.Y, h = sp.h, w = sp.w, g = sp.g;
    const double L = job->dimensionParams["D12R2"] * job->scale;  // the spring's length on the sheet
    TSnapParams& snap = job->snapParams;
    snap["D12R1"] = Snap({X - h, Y + w}, {X + h, Y + w + g}, {X, Y - 15});
    snap["D12R2"] = Snap({sp.xL, Y}, {sp.xR, Y + L}, {X + h + 30, Y + L / 2});
    snap["D12R3"] = Snap({sp.xR, Y + L}, {sp.xR, Y + L - 2 * w}, {X + h + 15, Y + L - w});
    snap["D12R4"] = Snap({sp.xR, Y + L - 4 * w - g}, {sp.xR, Y + L - 4 * w - 2 * g},
                         {X + h + 15, Y + L - 4 * w - 1.5 * g});
}

// The eight wire sections: left column upwards, then right column downwards.
void DrawWireSections(IAcadModelSpacePtr* ms, const SpringGeometry& sp) {
    for (int k = 0; k < 4; ++k) DrawCircle(ms, sp.Lc[k].x, sp.Lc[k].y, sp.w);
    for (int k = 3; k >= 0; --k) DrawCircle(ms, sp.Rc[k].x, sp.Rc[k].y, sp.w);
}

// The crossings of the coil lines with the clamp guide rod's edges, from the top turn down.
// With the left edge, per turn k = 3..0: the upper and the lower front line, then (k > 0) the
// lower back line of the gap below; with the right edge the same, the upper back line instead.
struct RodCuts {
    TSnapPoint leftTop, leftBottom, rightTop, rightBottom;  // the edges' ends
    TSnapPoint left[11], right[11];
};
constexpr int UpperCut(int k) { return 3 * (3 - k); }
constexpr int LowerCut(int k) { return 3 * (3 - k) + 1; }
constexpr int BackCut(int k) { return 3 * (3 - k) + 2; }  // back line of the gap below turn k

RodCuts ComputeRodCuts(const SpringGeometry& sp) {
    RodCuts c;
    // Each end of the rod's edges looks the rod's diameter up for itself.
    c.leftTop = {sp.X - GetSheetValue("D13R2") / 2, sp.Y + B14};
    c.leftBottom = {sp.X - GetSheetValue("D13R2") / 2, sp.Y};
    c.rightTop = {sp.X + GetSheetValue("D13R2") / 2, sp.Y + B14};
    c.rightBottom = {sp.X + GetSheetValue("D13R2") / 2, sp.Y};
    for (int k = 3; k >= 0; --k) {
        c.left[UpperCut(k)] = Crossing(sp.Lt[k], sp.Rt[k], c.leftTop, c.leftBottom);
        c.left[LowerCut(k)] = Crossing(sp.Lb[k], sp.Rb[k], c.leftTop, c.leftBottom);
        if (k > 0) c.left[BackCut(k)] = Crossing(sp.Lb[k], sp.Rb[k - 1], c.leftTop, c.leftBottom);
    }
    for (int k = 3; k >= 0; --k) {
        c.right[UpperCut(k)] = Crossing(sp.Lt[k], sp.Rt[k], c.rightTop, c.rightBottom);
        c.right[LowerCut(k)] = Crossing(sp.Lb[k], sp.Rb[k], c.rightTop, c.rightBottom);
        if (k > 0) c.right[BackCut(k)] = Crossing(sp.Lt[k], sp.Rt[k - 1], c.rightTop, c.rightBottom);
    }
    return c;
}

}  // namespace

void DrawClampSpringSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 12, 100, 180, 4, 2.0);
    StoreClampSpringSizes(job);
    StoreClampSpringSnaps(job);
    const SpringGeometry sp = ComputeClampSpring(job);
    // Where the back lines of each gap k meet the front lines of the turns around it: the lower
    // one stops at turn k's upper front line, the upper one starts at turn k+1's lower one.
    TSnapPoint lowerBackEnd[3], upperBackStart[3];
    for (int k = 0; k < 3; ++k) {
        lowerBackEnd[k] = Crossing(sp.Lb[k + 1], sp.Rb[k], sp.Lt[k], sp.Rt[k]);
        upperBackStart[k] = Crossing(sp.Lt[k + 1], sp.Rt[k], sp.Lb[k + 1], sp.Rb[k + 1]);
    }

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    DrawWireSections(ms, sp);
    // The lines of the turns, turn by turn from the bottom, each gap's visible back lines between.
    for (int k = 0; k < 4; ++k) {
        DrawLine(ms, sp.Lb[k], sp.Rb[k]);
        DrawLine(ms, sp.Lt[k], sp.Rt[k]);
        if (k == 3) break;
        DrawLine(ms, sp.Lb[k + 1], lowerBackEnd[k]);
        DrawLine(ms, upperBackStart[k], sp.Rt[k]);
    }
    // Axis through the midpoints of the lowest and the highest pair of wire sections.
    DrawAxisLine(sp.Lc[0].x, sp.Lc[0].y, sp.Rc[0].x, sp.Rc[0].y, sp.Lc[3].x, sp.Lc[3].y, sp.Rc[3].x, sp.Rc[3].y, 5,
                 ms);

    // Dimensions in key order: outer diameter, free length, wire, gap.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D12R1"], d["D12R1"], true, true, "", false);
    AddLinearDimension(ms, &snap["D12R2"], d["D12R2"], false, false, "", false);
    AddLinearDimension(ms, &snap["D12R3"], d["D12R3"], false, false, "", false);
    AddLinearDimension(ms, &snap["D12R4"], d["D12R4"], false, false, "", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawLeftSpringView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(12, point);
    StoreClampSpringSizes(view.get());
    StoreClampSpringSnaps(view.get());
    const SpringGeometry sp = ComputeClampSpring(view.get());
    const RodCuts c = ComputeRodCuts(sp);

    DrawWireSections(modelSpace, sp);
    // Left of the rod, from the top turn down: both front lines, then the lower back line below.
    for (int k = 3; k >= 0; --k) {
        DrawLine(modelSpace, sp.Lt[k], c.left[UpperCut(k)]);
        DrawLine(modelSpace, sp.Lb[k], c.left[LowerCut(k)]);
        if (k > 0) DrawLine(modelSpace, sp.Lb[k], c.left[BackCut(k)]);
    }
    // Right of the rod, from the top turn down: both front lines, then the upper back line below.
    for (int k = 3; k >= 0; --k) {
        DrawLine(modelSpace, sp.Rt[k], c.right[UpperCut(k)]);
        DrawLine(modelSpace, sp.Rb[k], c.right[LowerCut(k)]);
        if (k > 0) DrawLine(modelSpace, sp.Rt[k - 1], c.right[BackCut(k)]);
    }
}

void DrawRightSpringView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(12, point);
    StoreClampSpringSizes(view.get());
    StoreClampSpringSnaps(view.get());
    const SpringGeometry sp = ComputeClampSpring(view.get());
    const RodCuts c = ComputeRodCuts(sp);

    DrawWireSections(modelSpace, sp);
    // The front lines whole, from the top turn down, each lower back line left of the rod.
    for (int k = 3; k >= 0; --k) {
        DrawLine(modelSpace, sp.Lt[k], sp.Rt[k]);
        DrawLine(modelSpace, sp.Lb[k], sp.Rb[k]);
        if (k > 0) DrawLine(modelSpace, sp.Lb[k], c.left[BackCut(k)]);
    }
    // The upper back lines right of the rod.
    for (int k = 3; k > 0; --k) DrawLine(modelSpace, sp.Rt[k - 1], c.right[BackCut(k)]);
    // The rod's edges, in five pieces each, interrupted by the front turns.
    for (int side = 0; side < 2; ++side) {
        const TSnapPoint* cut = side == 0 ? c.left : c.right;
        DrawLine(modelSpace, side == 0 ? c.leftTop : c.rightTop, cut[UpperCut(3)]);
        for (int k = 3; k > 0; --k) DrawLine(modelSpace, cut[LowerCut(k)], cut[UpperCut(k - 1)]);
        DrawLine(modelSpace, cut[LowerCut(0)], side == 0 ? c.leftBottom : c.rightBottom);
    }
}
