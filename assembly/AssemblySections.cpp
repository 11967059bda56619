// The assembly's two sections. А-А, right of the front view, cuts across the side guide rods
// through the clamp base, the clamp fixing base, both stops, the bracket and five screws: x runs
// across the fixture (the upper rod on the right), y is the height. Б-Б, right of the top view,
// cuts along a leg through the leg base's walls, the leg and its foot.
#include <cmath>

#include "assembly/AssemblyLayout.h"
#include "assembly/FastenerSymbols.h"
#include "parts/Bracket.h"
#include "parts/Foot.h"
#include "parts/Leg.h"
#include "parts/Stop.h"

namespace assembly {

namespace {

constexpr double kPi = 3.141592653589793;

std::vector<TSnapPoint> Closed(std::vector<TSnapPoint> corners) {
    corners.push_back(corners.front());
    return corners;
}

// Section А-А: the clamp base's three cut pieces between its two screw holes, hatched upright.
void DrawClampBaseCut(IAcadModelSpacePtr* ms, const AssemblyLayout& a, double YF) {
    const double D10R5 = GetSheetValue("D10R5"), D10R9 = GetSheetValue("D10R9");
    const double XA = a.XA, WA = a.WA, YA = a.YA;
    const double holeL = XA - D10R5 / 2, holeR = XA + D10R5 / 2;
    DrawHatchedOutline(ms,
                       Closed({{XA - WA / 2, YA}, {holeL - D10R9 / 2, YA}, {holeL - D10R9 / 2, YF}, {XA - WA / 2, YF}}),
                       kHalfPi, kHatchScale);
    DrawHatchedOutline(ms,
                       Closed({{holeL + D10R9 / 2, YA}, {holeR - D10R9 / 2, YA}, {holeR - D10R9 / 2, YF},
                               {holeL + D10R9 / 2, YF}}),
                       kHalfPi, kHatchScale);
    DrawHatchedOutline(ms,
                       Closed({{holeR + D10R9 / 2, YA}, {XA + WA / 2, YA}, {XA + WA / 2, YF}, {holeR + D10R9 / 2, YF}}),
                       kHalfPi, kHatchScale);
}

// Section А-А: the clamp fixing base's six cut pieces between the clamp base's holes and the
// counterbored holes of the middle screws and of the right stop's screw, hatched flat.
void DrawFixingBaseCut(IAcadModelSpacePtr* ms, const AssemblyLayout& a, double YF, double YU, double YC) {
    const double D10R1 = GetSheetValue("D10R1"), D10R4 = GetSheetValue("D10R4"), D10R5 = GetSheetValue("D10R5"),
                 D10R6 = GetSheetValue("D10R6"), D10R7 = GetSheetValue("D10R7"), D10R8 = GetSheetValue("D10R8"),
                 D10R9 = GetSheetValue("D10R9");
    const double XA = a.XA;
    const double holeL = XA - D10R5 / 2, holeR = XA + D10R5 / 2;   // clamp base's screw holes
    const double midL = XA - D10R6 / 2, midR = XA + D10R6 / 2;     // middle screws
    const double stop = XA + D10R4 / 2;                            // right stop's screw
    const double cb = D10R7 / 2, hole = D10R8 / 2, base = D10R9 / 2;
    const std::vector<TSnapPoint> pieces[6] = {
        Closed({{XA - D10R1 / 2, YF}, {holeL - base, YF}, {holeL - base, YU}, {XA - D10R1 / 2, YU}}),
        Closed({{holeL + base, YF}, {midL - cb, YF}, {midL - cb, YC}, {midL - hole, YC}, {midL - hole, YU},
                {holeL + base, YU}}),
        Closed({{midL + cb, YF}, {midR - cb, YF}, {midR - cb, YC}, {midR - hole, YC}, {midR - hole, YU},
                {midL + hole, YU}, {midL + hole, YC}, {midL + cb, YC}}),
        Closed({{midR + cb, YF}, {holeR - base, YF}, {holeR - base, YU}, {midR + hole, YU}, {midR + hole, YC},
                {midR + cb, YC}}),
        Closed({{holeR + base, YF}, {stop - cb, YF}, {stop - cb, YC}, {stop - hole, YC}, {stop - hole, YU},
                {holeR + base, YU}}),
        Closed({{stop + cb, YF}, {XA + D10R1 / 2, YF}, {XA + D10R1 / 2, YU}, {stop + hole, YU}, {stop + hole, YC},
                {stop + cb, YC}}),
    };
    for (const auto& piece : pieces) DrawHatchedOutline(ms, piece, 0.0, kHatchScale);
}

// One wall of the right stop beside its screw hole: the arc of the rod's groove and the open
// outline round the wall, hatched together (arc first). Skipped when either was not made.
void DrawStopWall(IAcadModelSpacePtr* ms, TSnapPoint c, double radius, double startAngle, double endAngle,
                  const std::vector<TSnapPoint>& wall) {
    IAcadArcPtr arc = DrawArc(ms, c.x, c.y, radius, startAngle, endAngle);
    IAcadPolylinePtr outline = DrawPolyline(ms, wall, true);
    std::vector<IAcadEntityPtr> boundary{AsEntity(arc), AsEntity(outline)};
    HatchEntities(boundary, ms, kHalfPi, kHatchScale);
}

// Section А-А: the right stop cut through its screw, and the lower half of the rod in it; the
// rod's outline stays open where the screw enters it.
void DrawRightStopCut(IAcadModelSpacePtr* ms, const AssemblyLayout& a, double YU, double YC) {
    const double D10R4 = GetSheetValue("D10R4"), D10R8 = GetSheetValue("D10R8");
    const double D15R2 = GetSheetValue("D15R2"), D15R3 = GetSheetValue("D15R3");
    const TSnapPoint c = {a.XA + D10R4 / 2, a.YS};
    const double R = D15R3;
    // Where the screw hole's edges meet the rod.
    double PL[2], PR[2];
    IntersectLineCircle(c.x - D10R8 / 2, YC, c.x - D10R8 / 2, YU, c.x, c.y, R, 2, PL);
    IntersectLineCircle(c.x + D10R8 / 2, YC, c.x + D10R8 / 2, YU, c.x, c.y, R, 1, PR);
    const double off = std::asin(D10R8 / (2 * D15R3));
    DrawStopWall(ms, c, R, kHalfPi + off, kPi,
                 {{PL[0], PL[1]}, {c.x - D10R8 / 2, YU}, {c.x - D15R2 / 2, YU}, {c.x - D15R2 / 2, a.YS},
                  {c.x - D15R3, a.YS}});
    DrawStopWall(ms, c, R, 0.0, kHalfPi - off,
                 {{PR[0], PR[1]}, {c.x + D10R8 / 2, YU}, {c.x + D15R2 / 2, YU}, {c.x + D15R2 / 2, a.YS},
                  {c.x + D15R3, a.YS}});
    DrawArc(ms, c.x, c.y, R, kPi, 2 * kPi);
}

// Section А-А: the five screws, all of shank diameter D10R8 and head width 8.
void DrawSectionScrews(IAcadModelSpacePtr* ms, const AssemblyLayout& a, double YU) {
    const double D3R8 = GetSheetValue("D3R8"), D10R4 = GetSheetValue("D10R4"), D10R5 = GetSheetValue("D10R5"),
                 D10R6 = GetSheetValue("D10R6"), D10R8 = GetSheetValue("D10R8"), D10R9 = GetSheetValue("D10R9"),
                 D10R10 = GetSheetValue("D10R10"), D10R11 = GetSheetValue("D10R11"), D15R1 = GetSheetValue("D15R1");
    const double XA = a.XA;
    // Through both plates into the stop's level: the clamp-base screws, heads on the clamp base,
    // their shanks' left sides on the holes' left edges.
    const double plates = D10R10 + D3R8;
    // From the counterbores' bottoms down to the rods' axes: the bracket screws and the stop's.
    const double seated = D10R10 - D10R11 + D15R1;
    struct Screw {
        double x, y, length;
    };
    const Screw screws[5] = {
        {XA - D10R5 / 2 + D10R8 / 2 - D10R9 / 2, YU, plates}, {XA + D10R5 / 2 + D10R8 / 2 - D10R9 / 2, YU, plates},
        {XA - D10R6 / 2, a.YS, seated},                       {XA + D10R6 / 2, a.YS, seated},
        {XA + D10R4 / 2, a.YS, seated}};
    for (const Screw& s : screws) {
        double tip[2] = {s.x, s.y};
        DrawScrewSideView(ms, tip, s.length, D10R8, 8);
    }
}

// Section Б-Б: the leg base's walls either side of the leg's hole, the leg and its foot.
void DrawLegSection(IAcadModelSpacePtr* ms, const AssemblyLayout& a) {
    const double D6R1 = GetSheetValue("D6R1"), D6R4 = GetSheetValue("D6R4"), D6R5 = GetSheetValue("D6R5");
    const double D8R1 = GetSheetValue("D8R1"), D8R4 = GetSheetValue("D8R4"), D8R5 = GetSheetValue("D8R5"),
                 D8R6 = GetSheetValue("D8R6");
    const double XB = a.XB, YB = a.YB;
    DrawHatchedOutline(ms,
                       Closed(
                           {{XB - D6R4, YB}, {XB - D6R5 / 2, YB}, {XB - D6R5 / 2, YB - D8R4}, {XB - D6R4, YB - D8R4}}),
                       0.0, kHatchScale);
    DrawHatchedOutline(ms,
                       Closed({{XB + D6R5 / 2, YB}, {XB + D6R1 - D6R4, YB}, {XB + D6R1 - D6R4, YB - D8R4},
                               {XB + D6R5 / 2, YB - D8R4}}),
                       0.0, kHatchScale);
    double legTop[2] = {XB, YB};
    DrawLegView(ms, legTop);
    double footTop[2] = {XB, YB - D8R1 + D8R5 + D8R6};
    DrawFootView(ms, footTop);
}

}  // namespace

void DrawAssemblySections(AssemblySheet& sheet) {
    const AssemblyLayout& a = sheet.layout;
    IAcadModelSpacePtr* ms = sheet.modelSpace;
    // Section А-А's levels: the fixing base's top face, its underside (the stops' top) and the
    // bottom of its counterbores.
    const double YF = a.YA - GetSheetValue("D3R8");
    const double YU = YF - GetSheetValue("D10R10");
    const double YC = YF - GetSheetValue("D10R11");
    const double D10R4 = GetSheetValue("D10R4"), D15R3 = GetSheetValue("D15R3"), D18R2 = GetSheetValue("D18R2");

    DrawClampBaseCut(ms, a, YF);
    DrawFixingBaseCut(ms, a, YF, YU, YC);
    // Left stop on the left rod.
    double leftStop[2] = {a.XA - D10R4 / 2, a.YS};
    DrawStopView(ms, leftStop);
    DrawRightStopCut(ms, a, YU, YC);
    // Bracket round the central guide rod, and the upper half of its inner circle.
    double bracket[2] = {a.XA, a.YS};
    DrawBracketView(ms, bracket);
    DrawArc(ms, a.XA, a.YS, D18R2, 0.0, kPi);
    DrawSectionScrews(ms, a, YU);
    // Centre crosses of both rods and of the bracket's bend.
    DrawCentreCross(a.XA - D10R4 / 2, a.YS, 2 * D15R3, 2, ms);
    DrawCentreCross(a.XA, a.YS, 2 * D15R3, 2, ms);
    DrawCentreCross(a.XA + D10R4 / 2, a.YS, 2 * D15R3, 2, ms);

    DrawLegSection(ms, a);
}

}  // namespace assembly
