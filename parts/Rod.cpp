// The side guide rod: a round bar with two threaded holes drilled from its upper side down to
// the axis, one each side of the middle. Sheet 2 shows it at full size with a broken-out
// section around each hole.
#include "parts/Rod.h"

#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The rod's named sizes, in key order.
void StoreRodSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D2R1"] = (B1 - 2) * 2 + B2;  // length
    d["D2R2"] = B6;                 // diameter
    d["D2R3"] = B17 * 0.25;         // middle to each hole's axis
    d["D2R4"] = 4;                  // threaded hole
}

// The bar in sheet millimetres: its axis, half its diameter, the middle, the holes' axes and
// half a hole, and the right end.
struct RodBar {
    double X, Y;
    double h, xM, xL, xR, w, xE;
};

RodBar BarOf(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double s = job->scale;
    RodBar o;
    o.X = job->baseX;
    o.Y = job->baseY;
    o.h = s * d["D2R2"] / 2;
    o.xM = o.X + s * d["D2R1"] / 2;
    o.xL = o.xM - s * d["D2R3"];
    o.xR = o.xM + s * d["D2R3"];
    o.w = s * d["D2R4"] / 2;
    o.xE = o.X + s * d["D2R1"];
    return o;
}

// Attachment points of the four dimensions and the roughness mark; the offsets are sheet
// millimetres.
void StoreRodSnaps(_tag_DRAWINGPARAMS* job) {
    const RodBar o = BarOf(job);
    const double X = o.X, Y = o.Y, s = job->scale;
    TSnapParams& snap = job->snapParams;
    snap["D2R1"] = Snap({X, Y - o.h}, {o.xE, Y - o.h}, {o.xM, Y - o.h - 15});
    snap["D2R2"] = Snap({o.xE, Y - o.h}, {o.xE, Y + o.h}, {o.xE + 15, Y});
    snap["D2R3"] = Snap({o.xM, Y + o.h}, {o.xR, Y + o.h}, {o.xM + s * job->dimensionParams["D2R3"] / 2, Y + o.h + 15});
    snap["D2R4"] = Snap({o.xL - o.w, Y + o.h}, {o.xL + o.w, Y + o.h}, {o.xL - 15, Y + o.h + 15});
    snap["D2RZ1"] = Snap({X + 10, Y + o.h});
}

// The broken-out section around the hole on axis c: the break line, dipping 3 below the axis
// under the hole, then along the upper side into the hole and round its walls and bottom back
// to the start. Coloured 6 and hatched; its creation and its colour are tested.
void DrawHoleSection(IAcadModelSpacePtr* ms, const RodBar& o, double c) {
    const double Y = o.Y, h = o.h, w = o.w;
    const Variant vertices = VertexArray({{c - w - 4, Y + h}, {c - w - 3, Y + h - 2}, {c - w - 3, Y}, {c, Y - 3},
                                          {c + w + 3, Y}, {c + w + 3, Y + h - 2}, {c + w + 4, Y + h}, {c + w, Y + h},
                                          {c + w, Y}, {c - w, Y}, {c - w, Y + h}, {c - w - 4, Y + h}});
    IAcadPolylinePtr section;
    WaitForAcad();
    if (FAILED((*ms)->AddPolyline(vertices, &section))) ShowComErrorInfo();
    if (!section) return;
    if (FAILED(section->put_color(6))) ShowComErrorInfo();
    HatchPolyline(std::addressof(section), ms, 0.0, 0.5);
}

// The hole's mouth on the upper side, and its thread drawn thin, 1 outside the walls and
// closed along the bottom.
void DrawHoleLines(IAcadModelSpacePtr* ms, const RodBar& o, double c) {
    const double Y = o.Y, h = o.h, w = o.w;
    DrawLine(ms, {c - w, Y + h}, {c + w, Y + h});
    DrawLine(ms, {c - w - 1, Y + h}, {c - w - 1, Y}, 5);
    DrawLine(ms, {c - w - 1, Y}, {c - w, Y}, 5);
    DrawLine(ms, {c + w, Y}, {c + w + 1, Y}, 5);
    DrawLine(ms, {c + w + 1, Y}, {c + w + 1, Y + h}, 5);
}

}  // namespace

void DrawRodSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 2, 40.0, 190.0, 3, 1.0);
    StoreRodSizes(job);
    StoreRodSnaps(job);
    const RodBar o = BarOf(job);
    const double X = o.X, Y = o.Y, h = o.h, w = o.w;

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The broken-out sections, left hole first.
    if (modelSpace) {
        DrawHoleSection(ms, o, o.xL);
        DrawHoleSection(ms, o, o.xR);
    }

    // The bar's outline, running into each hole and back, so the holes are open at the top.
    DrawPolyline(ms,
                 {{X, Y}, {X, Y + h}, {o.xL - w, Y + h}, {o.xL - w, Y}, {o.xL + w, Y}, {o.xL + w, Y + h},
                  {o.xR - w, Y + h}, {o.xR - w, Y}, {o.xR + w, Y}, {o.xR + w, Y + h}, {o.xE, Y + h}, {o.xE, Y - h},
                  {X, Y - h}, {X, Y}},
                 true);

    // Each hole's mouth and thread lines, left hole first.
    DrawHoleLines(ms, o, o.xL);
    DrawHoleLines(ms, o, o.xR);

    // The bar's axis, its middle line, and the two holes' axes.
    DrawAxisLine(X, Y + h, X, Y - h, o.xE, Y + h, o.xE, Y - h, 5, ms);
    DrawAxisLine(X, Y + h, o.xE, Y + h, X, Y - h, o.xE, Y - h, 5, ms);
    for (double c : {o.xL, o.xR}) DrawAxisLine(c - w, Y + h, c + w, Y + h, c - w, Y, c + w, Y, 3, ms);

    // Dimensions in key order: length, diameter, hole position, the two threaded holes.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D2R1"], d["D2R1"], true, false, "", false);
    AddLinearDimension(ms, &snap["D2R2"], d["D2R2"], false, true, "", false);
    AddLinearDimension(ms, &snap["D2R3"], d["D2R3"], true, false, "", false);
    AddLinearDimension(ms, &snap["D2R4"], d["D2R4"], true, true, "2 отв", false);

    // Roughness of the bar's surface, upright.
    DrawRoughnessSign(ms, &snap["D2RZ1"], "Rz25", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}
