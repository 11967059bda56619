// What the steps of the assembly drawing share: the layout values from which every view is
// placed, the records the procedure stores before it opens the sheet, and the drawing steps
// themselves, each in its own source.
#pragma once

#include <string>
#include <vector>

#include "drawing_kit/Drawengine.h"
#include "drawing_kit/SheetSteps.h"

namespace assembly {

// Points and lengths of the assembly sheet, sheet millimetres (the sheet is drawn at 1:1).
// Computed once from the detail jobs' named sizes before the sheet is opened.
struct AssemblyLayout {
    TSnapPoint O;   // front view: left end face of the central guide rod, on its axis
    TSnapPoint L;   // front view: the left leg's axis at floor level
    TSnapPoint L2;  // front view: the right leg's axis at floor level
    TSnapPoint G1;  // front view: left clamp guide rod's axis at the underside of its collar
    TSnapPoint G2;  // front view: the same point of the right clamp guide rod
    TSnapPoint H;   // front view: inner face of the handwheel, on the rod's axis
    double X0 = 0;  // top view: left ends of the rods
    double XR = 0;  // top view: right ends of the rods
    double XC = 0;  // top view: vertical axis, the clamp's centre
    double YT = 0;  // top view: horizontal axis
    double YB = 0;  // top view: upper row of leg axes; section Б-Б: top face of the leg base
    double XB = 0;  // section А-А: left edge of the clamp base; section Б-Б: the leg's axis
    double YA = 0;  // section А-А: top of the clamp base
    double WA = 0;  // section А-А: width of the clamp base on the cut
    double XA = 0;  // section А-А: vertical axis
    double YS = 0;  // section А-А: level of the side guide rods' axes
};

// Everything the procedure does before it opens the sheet: the job header, the assembly's own
// sizes "SR1" to "SR3", the layout values and every snap record ("SR1" to "SR3", the position
// records "1" to "18", the cutting planes "S1" and "S2").
AssemblyLayout PrepareAssemblySheet(_tag_DRAWINGPARAMS* job);

// The layout of the current run. Reads the job's own "SR1", the detail jobs' named sizes and
// the clamp shape V1.
AssemblyLayout ComputeAssemblyLayout(_tag_DRAWINGPARAMS* job);

// The width of the triangular clamp base cut through its centre, parallel to its straight edge:
// the side of the sharp triangle the plate is rounded from (height D3R1 + D3R5, the corner
// radius being D3R5), scaled by the cut's distance from the sharp apex.
double TriangularClampBaseCutWidth(double D3R1, double D3R2, double D3R4, double D3R5);

// Snap records stored before the sheet is opened: the eighteen position leaders "1" to "18"
// and the two cutting planes "S1", "S2".
void StorePositionRecords(_tag_DRAWINGPARAMS* job, const AssemblyLayout& layout);
void StoreCuttingPlaneRecords(_tag_DRAWINGPARAMS* job, const AssemblyLayout& layout);

// The open sheet as every drawing step sees it.
struct AssemblySheet {
    _tag_DRAWINGPARAMS* job = nullptr;
    AssemblyLayout layout;
    IAcadModelSpacePtr* modelSpace = nullptr;
    // The top view's visible-region list, back to front while the view is made.
    TCompositionStack* visibleRegions = nullptr;
};

// The drawing steps, in the order the procedure runs them.
void DrawAssemblyFrontView(AssemblySheet& sheet);
void DrawAssemblyTopView(AssemblySheet& sheet);
void DrawAssemblySections(AssemblySheet& sheet);
void DrawAssemblyCuttingPlanes(AssemblySheet& sheet);
void DrawAssemblyPositionLeaders(AssemblySheet& sheet);

// The assembly hatches at pattern scale 10: on the A1 sheet, an imperial-measurement drawing,
// its lines come out 1.25 mm apart.
constexpr double kHatchScale = 10.0;
constexpr double kHalfPi = 1.5707963267948966;

}  // namespace assembly
