// The handwheel: a hub on the bore with a radial set-screw hole, a web and a rim whose face
// has a recess. Sheet 1 shows it in axial section at scale 2, the half above the axis cut
// through the hole; the assembly drawing shows the same section at full size.
#include "parts/Handwheel.h"

#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The handwheel's named sizes, in key order.
void StoreHandwheelSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D1R1"] = B15;             // rim diameter
    d["D1R2"] = B16;             // overall width along the axis
    d["D1R3"] = B7 - 2;          // bore
    d["D1R4"] = d["D1R3"] + 8;   // hub diameter
    d["D1R5"] = 10;              // hub length, free face to web
    d["D1R6"] = 4;               // free face to the set-screw hole
    d["D1R7"] = 4;               // set-screw hole
    d["D1R8"] = d["D1R1"] - 8;   // recess in the rim face
}

// The section's half heights above the axis and its abscissae, in sheet millimetres.
struct HandwheelSection {
    double X, Y;
    double y1, y3, y4, y8;
    double xA, xB, xC, xD, xE;
};

HandwheelSection SectionOf(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    HandwheelSection o;
    o.X = X;
    o.Y = Y;
    o.y1 = s * d["D1R1"] / 2;
    o.y3 = s * d["D1R3"] / 2;
    o.y4 = s * d["D1R4"] / 2;
    o.y8 = s * d["D1R8"] / 2;
    o.xA = X + s * d["D1R6"];                 // left wall of the hole
    o.xB = X + s * (d["D1R6"] + d["D1R7"]);   // right wall of the hole
    o.xC = X + s * d["D1R5"];                 // hub to web
    o.xD = X + s * (d["D1R5"] + 4);           // web to rim, end of the bore
    o.xE = X + s * d["D1R2"];                 // rim face
    return o;
}

// Attachment points of the eight dimensions and the two roughness marks; the offsets are
// sheet millimetres.
void StoreHandwheelSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const HandwheelSection o = SectionOf(job);
    const double X = o.X, Y = o.Y, s = job->scale;
    TSnapParams& snap = job->snapParams;
    snap["D1R1"] = Snap({o.xE, Y + o.y1}, {o.xE, Y - o.y1}, {o.xE + 30, Y});
    snap["D1R2"] = Snap({X, Y - o.y4}, {o.xE, Y - o.y1}, {X + s * d["D1R2"] / 2, Y - o.y1 - 30});
    snap["D1R3"] = Snap({X, Y + o.y3}, {X, Y - o.y3}, {X - 15, Y});
    snap["D1R4"] = Snap({X, Y + o.y4}, {X, Y - o.y4}, {X - 30, Y});
    snap["D1R5"] = Snap({X, Y - o.y4}, {o.xC, Y - o.y1}, {X + s * d["D1R5"] / 2, Y - o.y1 - 15});
    snap["D1R6"] = Snap({X, Y + o.y4}, {o.xA, Y + o.y4}, {X + s * d["D1R6"] / 2, Y + o.y1 + 15});
    snap["D1R7"] = Snap({o.xA, Y + o.y4}, {o.xB, Y + o.y4}, {o.xB + 10, Y + o.y1 + 15});
    snap["D1R8"] = Snap({o.xE, Y + o.y8}, {o.xE, Y - o.y8}, {o.xE + 15, Y});
    snap["D1RZ1"] = Snap({o.xB, Y + o.y1});
    snap["D1RZ2"] = Snap({o.xD, Y + o.y1});
}

// The section: the hub left of the hole, the hub right of it with web and rim, and the uncut
// lower half, each hatched right after it is drawn; then the lines across the bore and the hole.
void DrawHandwheelSection(IAcadModelSpacePtr* ms, const HandwheelSection& o, double hatchScale) {
    const double X = o.X, Y = o.Y;
    DrawHatchedOutline(ms, {{X, Y + o.y4}, {o.xA, Y + o.y4}, {o.xA, Y + o.y3}, {X, Y + o.y3}, {X, Y + o.y4}}, 0.0,
                       hatchScale);
    DrawHatchedOutline(ms,
                       {{o.xC, Y + o.y4}, {o.xC, Y + o.y1}, {o.xE, Y + o.y1}, {o.xE, Y + o.y8}, {o.xD, Y + o.y8},
                        {o.xD, Y + o.y3}, {o.xB, Y + o.y3}, {o.xB, Y + o.y4}, {o.xC, Y + o.y4}},
                       0.0, hatchScale);
    DrawHatchedOutline(ms,
                       {{X, Y - o.y3}, {o.xD, Y - o.y3}, {o.xD, Y - o.y8}, {o.xE, Y - o.y8}, {o.xE, Y - o.y1},
                        {o.xC, Y - o.y1}, {o.xC, Y - o.y4}, {X, Y - o.y4}, {X, Y - o.y3}},
                       0.0, hatchScale);
    // The hub's free face across the bore, the end of the bore, the rim face across the
    // recess, and the hub's outer surface and the bore across the hole.
    DrawLine(ms, {X, Y + o.y3}, {X, Y - o.y3});
    DrawLine(ms, {o.xD, Y + o.y3}, {o.xD, Y - o.y3});
    DrawLine(ms, {o.xE, Y + o.y8}, {o.xE, Y - o.y8});
    DrawLine(ms, {o.xA, Y + o.y4}, {o.xB, Y + o.y4});
    DrawLine(ms, {o.xA, Y + o.y3}, {o.xB, Y + o.y3});
}

}  // namespace

void DrawHandwheelSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 1, 80.0, 180.0, 4, 2.0);
    StoreHandwheelSizes(job);
    StoreHandwheelSnaps(job);
    const HandwheelSection o = SectionOf(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The section at scale 2, hatched at the pattern's own scale.
    DrawHandwheelSection(ms, o, 1.0);

    // The hole's axis across the hub, and the part's axis from the free face to the rim face.
    const double X = o.X, Y = o.Y;
    DrawAxisLine(o.xA, Y + o.y4, o.xB, Y + o.y4, o.xA, Y + o.y3, o.xB, Y + o.y3, 5, ms);
    DrawAxisLine(X, Y - o.y3, X, Y + o.y3, o.xE, Y - o.y8, o.xE, Y + o.y8, 5, ms);

    // Dimensions in key order: rim, width, bore, hub, hub length, hole position and size, recess.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D1R1"], d["D1R1"], false, true, "", false);
    AddLinearDimension(ms, &snap["D1R2"], d["D1R2"], true, false, "", false);
    AddLinearDimension(ms, &snap["D1R3"], d["D1R3"], false, true, "", false);
    AddLinearDimension(ms, &snap["D1R4"], d["D1R4"], false, true, "", false);
    AddLinearDimension(ms, &snap["D1R5"], d["D1R5"], true, false, "", false);
    AddLinearDimension(ms, &snap["D1R6"], d["D1R6"], true, false, "", false);
    AddLinearDimension(ms, &snap["D1R7"], d["D1R7"], true, true, "", false);
    AddLinearDimension(ms, &snap["D1R8"], d["D1R8"], false, true, "", false);

    // Roughness marks over the rim: Rz25 turned a quarter at the hole, Rz200 upright at the web.
    DrawRoughnessSign(ms, &snap["D1RZ1"], "Rz25", false);
    DrawRoughnessSign(ms, &snap["D1RZ2"], "Rz200", true);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawHandwheelView(IAcadModelSpacePtr* modelSpace, const double* point) {
    ViewJob view(1, point);
    StoreHandwheelSizes(view.get());
    StoreHandwheelSnaps(view.get());
    // The same section at full size, hatched at the assembly's pattern scale.
    DrawHandwheelSection(modelSpace, SectionOf(view.get()), 10.0);
}
