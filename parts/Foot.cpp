// The foot: a round pad with a central opening, cylindrical from the top face, then widening
// at 45 degrees to the bottom face. Sheet 9 at scale 2 as a full section, and the two hatched
// halves of that section on the assembly drawing.
#include "parts/Foot.h"

#include <memory>
#include <numbers>

#include "drawing_kit/SheetSteps.h"
#include "parts/SheetProcedures.h"

namespace {

// The foot's named sizes, in key order.
void StoreFootSizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["D9R1"] = B1 + 12;  // outer diameter
    d["D9R2"] = B1 - 4;   // opening at the top face (cylindrical part)
    d["D9R3"] = B1;       // opening at the bottom face
    d["D9R4"] = 4;        // thickness
    d["D9R5"] = 2;        // depth of the cylindrical part
}

// Attachment points of the five dimensions and the roughness mark; the offsets are sheet
// millimetres.
void StoreFootSnaps(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    const double X = job->baseX, Y = job->baseY, s = job->scale;
    const double R1 = d["D9R1"], R2 = d["D9R2"], R3 = d["D9R3"], R4 = d["D9R4"], R5 = d["D9R5"];
    TSnapParams& snap = job->snapParams;
    snap["D9R1"] = Snap({X - R1 * s / 2, Y}, {X + R1 * s / 2, Y}, {X, Y + 30});
    snap["D9R2"] = Snap({X - R2 * s / 2, Y}, {X + R2 * s / 2, Y}, {X, Y + 15});
    snap["D9R3"] = Snap({X - R3 * s / 2, Y - R4 * s}, {X + R3 * s / 2, Y - R4 * s}, {X, Y - R4 * s - 15});
    snap["D9R4"] = Snap({X + R1 * s / 2, Y}, {X + R1 * s / 2, Y - R4 * s}, {X + R1 * s / 2 + 30, Y - R4 * s / 2});
    snap["D9R5"] = Snap({X + R1 * s / 2, Y}, {X + R2 * s / 2, Y - R5 * s}, {X + R1 * s / 2 + 15, Y + 15});
    snap["D9RZ1"] = Snap({X - R1 * s / 2, Y + 10});
}

// The left half's corners A..E, read back from the records, and their mirror images (a
// trailing underscore: A_ is A').
struct FootPoints {
    TSnapPoint A, B, C, D, E;
    TSnapPoint A_, B_, C_, D_, E_;
};

FootPoints ComputeFootPoints(_tag_DRAWINGPARAMS* job) {
    TSnapParams& snap = job->snapParams;
    FootPoints o;
    o.A = snap["D9R1"].p1;
    o.B = snap["D9R2"].p1;
    o.C = {snap["D9R2"].p1.x, snap["D9R5"].p2.y};
    o.D = snap["D9R3"].p1;
    o.E = {snap["D9R1"].p1.x, snap["D9R3"].p1.y};
    const TSnapPoint axis{job->baseX, job->baseY};
    o.B_ = MirrorAcrossVertical(o.B, axis);
    o.A_ = MirrorAcrossVertical(o.A, axis);
    o.E_ = MirrorAcrossVertical(o.E, axis);
    o.D_ = MirrorAcrossVertical(o.D, axis);
    o.C_ = MirrorAcrossVertical(o.C, axis);
    return o;
}

// Sizes, records and points: the first phase of the sheet and of the view.
FootPoints PrepareFoot(_tag_DRAWINGPARAMS* job) {
    StoreFootSizes(job);
    StoreFootSnaps(job);
    return ComputeFootPoints(job);
}

// The two halves of the section, each hatched right after its outline; the right half runs
// the left one's loop mirrored, in the opposite direction.
void DrawFootHalves(IAcadModelSpacePtr* ms, const FootPoints& o, double hatchAngle, double hatchScale) {
    IAcadPolylinePtr half = DrawPolyline(ms, {o.A, o.B, o.C, o.D, o.E, o.A}, true);
    HatchOutline(std::addressof(half), ms, hatchAngle, hatchScale);
    half = DrawPolyline(ms, {o.B_, o.A_, o.E_, o.D_, o.C_, o.B_}, true);
    HatchOutline(std::addressof(half), ms, hatchAngle, hatchScale);
}

}  // namespace

void DrawFootSheet(_tag_DRAWINGPARAMS* job) {
    WriteJobHeader(job, 9, 100.0, 180.0, 4, 2.0);
    const FootPoints o = PrepareFoot(job);

    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    IAcadModelSpacePtr* ms = std::addressof(modelSpace);

    // The section's two halves, hatched.
    DrawFootHalves(ms, o, 0.0, 1.0);
    // The opening's edges seen beyond the cutting plane: at the top face, at the bottom face,
    // and where its cylindrical part meets the cone.
    DrawLine(ms, o.B, o.B_);
    DrawLine(ms, o.D, o.D_);
    DrawLine(ms, o.C, o.C_);
    // Centre line through the opening.
    DrawAxisLine(o.B.x, o.B.y, o.B_.x, o.B_.y, o.D.x, o.D.y, o.D_.x, o.D_.y, 5, ms);

    // Dimensions in key order: the three diameters, the thickness, the cylindrical part's depth.
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["D9R1"], d["D9R1"], true, true, "", false);
    AddLinearDimension(ms, &snap["D9R2"], d["D9R2"], true, true, "", false);
    AddLinearDimension(ms, &snap["D9R3"], d["D9R3"], true, true, "", false);
    AddLinearDimension(ms, &snap["D9R4"], d["D9R4"], false, false, "", false);
    AddLinearDimension(ms, &snap["D9R5"], d["D9R5"], false, false, "", false);

    // Roughness of the outer face, turned a quarter.
    DrawRoughnessSign(ms, &snap["D9RZ1"], "Rz25", false);

    WriteTitleBlock(ms, job);
    SaveAndCloseSheet(std::addressof(document));
}

void DrawFootView(IAcadModelSpacePtr* modelSpace, const double* basePoint) {
    ViewJob view(9, basePoint);
    const FootPoints o = PrepareFoot(view.get());
    DrawFootHalves(modelSpace, o, std::numbers::pi / 2, 10.0);
}
