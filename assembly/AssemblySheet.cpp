// The assembly drawing, sheet 100: the whole fixture at 1:1 on an A1 sheet, placed from the
// named sizes the detail jobs of the same run have stored. The front view stands at the upper
// left, from the rods' left ends at x = 120 and the floor at y = 366 upwards; the top view lies
// below it; sections А-А and Б-Б stand in a column to the right, 100 beyond the handwheel.
#include <cmath>
#include <memory>

#include "assembly/AssemblyLayout.h"
#include "assembly/AssemblySheets.h"

namespace assembly {

double TriangularClampBaseCutWidth(double D3R1, double D3R2, double D3R4, double D3R5) {
    // The sharp triangle: height D3R1 + D3R5 from the straight edge to the apex (the rounded
    // corner lies D3R5 inside it), side D3R4 plus the two fillet tangents 2·√3·D3R5. The cut
    // through the centre lies D3R1 + D3R5 − D3R2 from the apex.
    const double height = D3R1 + D3R5;
    const double side = D3R4 + 2 * std::sqrt(3.0) * D3R5;
    return (height - D3R2) * side / height;
}

AssemblyLayout ComputeAssemblyLayout(_tag_DRAWINGPARAMS* job) {
    const double SR1 = job->dimensionParams["SR1"];
    const double D1R1 = GetSheetValue("D1R1"), D1R2 = GetSheetValue("D1R2"), D2R1 = GetSheetValue("D2R1");
    const double D3R1 = GetSheetValue("D3R1"), D3R2 = GetSheetValue("D3R2"), D3R4 = GetSheetValue("D3R4"),
                 D3R5 = GetSheetValue("D3R5"), D3R8 = GetSheetValue("D3R8");
    const double D6R2 = GetSheetValue("D6R2"), D6R3 = GetSheetValue("D6R3"), D6R6 = GetSheetValue("D6R6");
    const double D8R1 = GetSheetValue("D8R1"), D10R10 = GetSheetValue("D10R10"), D15R1 = GetSheetValue("D15R1");

    AssemblyLayout a;
    a.O = {120, 366 + D8R1 - D6R6 / 2};
    a.L = {120 + (D2R1 - SR1) / 2, 366};
    a.L2 = {120 + D2R1 - (D2R1 - SR1) / 2, 366};
    a.G1 = {120 + D2R1 / 2 - (D3R1 - D3R2 - D3R5), 366 + D8R1 + 2};
    a.G2 = {120 + D2R1 / 2 + D3R2 - D3R5, 366 + D8R1 + 2};
    a.H = {120 + D2R1, 366 + D8R1 - D6R6 / 2};
    a.X0 = 120;
    a.XR = 120 + D2R1;
    a.XC = 120 + D2R1 / 2;
    a.YT = 286 - D6R2 / 2;
    a.YB = 286 - (D6R2 - D6R3) / 2;
    a.XB = 220 + D2R1 + D1R2;
    a.YA = a.O.y + D1R1 / 2;
    a.WA = V1 == 1.0 ? TriangularClampBaseCutWidth(D3R1, D3R2, D3R4, D3R5) : D3R1;
    a.XA = a.XB + a.WA / 2;
    a.YS = a.YA - D3R8 - D10R10 - D15R1;
    return a;
}

namespace {

// The assembly's own sizes: the leg spacings along and across the rods, and the leg height.
void StoreAssemblySizes(_tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    d["SR1"] = B4;
    d["SR2"] = B5;
    d["SR3"] = B12;
}

// The three overall dimensions: leg spacing along the rods and across them in the top view,
// leg height beside section Б-Б.
void StoreOverallDimensionRecords(_tag_DRAWINGPARAMS* job, const AssemblyLayout& a) {
    TDimensionParams& d = job->dimensionParams;
    const double SR1 = d["SR1"], SR3 = d["SR3"];
    const double D2R1 = GetSheetValue("D2R1"), D6R2 = GetSheetValue("D6R2"), D6R3 = GetSheetValue("D6R3"),
                 D10R1 = GetSheetValue("D10R1");
    // The x of the two leg bases' leg axes, and the y of the lower row of leg axes.
    const double legLeft = 120 + (D2R1 - SR1) / 2, legRight = 120 + D2R1 - (D2R1 - SR1) / 2;
    const double lowerLegs = (D6R2 - D6R3) / 2 + 286 - D6R2;
    TSnapParams& snap = job->snapParams;
    snap["SR1"] = Snap({legLeft, a.YB}, {legRight, a.YB}, {a.XC, a.YT + D10R1 / 2 + 40});
    snap["SR2"] = Snap({legLeft, a.YB}, {legLeft, lowerLegs}, {a.X0 - 30, a.YT});
    snap["SR3"] = Snap({a.XB, a.YB}, {a.XB, a.YB - SR3}, {a.XB + 40, a.YB - SR3 / 2});
}

// The overall dimensions, each text above its line.
void DrawOverallDimensions(IAcadModelSpacePtr* ms, _tag_DRAWINGPARAMS* job) {
    TDimensionParams& d = job->dimensionParams;
    TSnapParams& snap = job->snapParams;
    AddLinearDimension(ms, &snap["SR1"], d["SR1"], true, false, "", true);
    AddLinearDimension(ms, &snap["SR2"], d["SR2"], false, false, "", true);
    AddLinearDimension(ms, &snap["SR3"], d["SR3"], false, false, "", true);
}

}  // namespace

AssemblyLayout PrepareAssemblySheet(_tag_DRAWINGPARAMS* job) {
    job->type = 100;
    job->baseX = 0;
    job->baseY = 0;
    job->format = 1;
    job->scale = 1.0;
    StoreAssemblySizes(job);
    const AssemblyLayout layout = ComputeAssemblyLayout(job);
    StoreOverallDimensionRecords(job, layout);
    StorePositionRecords(job, layout);
    StoreCuttingPlaneRecords(job, layout);
    return layout;
}

}  // namespace assembly

using namespace assembly;

void DrawAssemblySheet(_tag_DRAWINGPARAMS* job) {
    const AssemblyLayout layout = PrepareAssemblySheet(job);

    // The visible-region list outlives the document: destroying it frees the list only.
    TCompositionStack visibleRegions;
    IAcadDocumentPtr document;
    OpenSheet(job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    AssemblySheet sheet{job, layout, std::addressof(modelSpace), &visibleRegions};

    DrawAssemblyFrontView(sheet);
    DrawAssemblyTopView(sheet);
    DrawAssemblySections(sheet);
    DrawAssemblyCuttingPlanes(sheet);
    DrawAssemblyPositionLeaders(sheet);
    DrawOverallDimensions(sheet.modelSpace, job);
    WriteTitleBlock(sheet.modelSpace, job);
    SaveAndCloseSheet(std::addressof(document));
}
