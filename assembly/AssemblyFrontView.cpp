// The assembly's front view: the fixture seen from the front, cut in the vertical plane through
// the central guide rod's axis. The leg bases and the bracket's bend are cut and hatched; the
// clamp is a half section: from its left edge to 12 right of the left clamp guide rod's axis
// the clamp base and the pressing part are cut, the rest of the clamp is drawn in plain view.
#include <memory>

#include "assembly/AssemblyLayout.h"
#include "assembly/FastenerSymbols.h"
#include "parts/CentralGuideRod.h"
#include "parts/ClampGuideRod.h"
#include "parts/ClampHandwheel.h"
#include "parts/ClampSpring.h"
#include "parts/Handwheel.h"

namespace assembly {

namespace {

// The lines of the front view: x across the fixture, y the heights.
struct FrontLines {
    double Fx0, FxM, FxL, FxR, FxK, FxB1, FxB2, FxG1, FxG2;
    double Fy0, FyT, FyA, FyS, FyK, FyC, FyP, FyH;
};

FrontLines ComputeFrontLines(const AssemblyLayout& a) {
    FrontLines f;
    f.Fx0 = a.O.x;
    f.FxM = f.Fx0 + GetSheetValue("D5R1") / 2;
    f.FxL = a.L.x;
    f.FxR = 2 * f.FxM - f.FxL;
    f.FxK = f.Fx0 + GetSheetValue("D2R1") / 2;
    f.FxB1 = f.FxK - GetSheetValue("D3R1") + GetSheetValue("D3R2");
    f.FxB2 = f.FxK + GetSheetValue("D3R2");
    f.FxG1 = a.G1.x;
    f.FxG2 = a.G2.x;
    f.Fy0 = a.L.y;
    f.FyT = f.Fy0 + GetSheetValue("D8R1");
    f.FyA = a.O.y;
    f.FyS = f.FyA + GetSheetValue("D18R1");
    f.FyK = f.FyS + GetSheetValue("D10R10");
    f.FyC = f.FyK + GetSheetValue("D3R8");
    f.FyP = f.FyC + B14;
    f.FyH = f.FyP + GetSheetValue("D4R8") - GetSheetValue("D4R9");
    return f;
}

// Every vertex of the view's own outlines, computed before the first part view is drawn.
struct FrontOutlines {
    std::vector<TSnapPoint> v[26];  // outline n in v[n]; v[0] unused
    TSnapPoint leftLegAxis[4], rightLegAxis[4];
    TSnapPoint rightRodAxis[4];
};

FrontOutlines ComputeFrontOutlines(const FrontLines& f) {
    const double D3R5 = GetSheetValue("D3R5"), D4R5 = GetSheetValue("D4R5"), D4R6 = GetSheetValue("D4R6"),
                 D4R8 = GetSheetValue("D4R8");
    const double D5R2 = GetSheetValue("D5R2"), D5R5 = GetSheetValue("D5R5"), D5R6 = GetSheetValue("D5R6");
    const double D6R1 = GetSheetValue("D6R1"), D6R4 = GetSheetValue("D6R4"), D6R6 = GetSheetValue("D6R6");
    const double D8R2 = GetSheetValue("D8R2"), D9R1 = GetSheetValue("D9R1"), D9R4 = GetSheetValue("D9R4");
    const double D10R2 = GetSheetValue("D10R2");
    const double D11R1 = GetSheetValue("D11R1"), D11R2 = GetSheetValue("D11R2"), D11R3 = GetSheetValue("D11R3"),
                 D11R4 = GetSheetValue("D11R4"), D11R5 = GetSheetValue("D11R5");
    const double D13R2 = GetSheetValue("D13R2"), D13R3 = GetSheetValue("D13R3"), D13R4 = GetSheetValue("D13R4");
    const double D18R3 = GetSheetValue("D18R3");
    const double FxM = f.FxM, FxL = f.FxL, FxG1 = f.FxG1, FxG2 = f.FxG2, FyA = f.FyA, FyT = f.FyT, Fy0 = f.Fy0;
    FrontOutlines o;
    auto closed = [](std::vector<TSnapPoint> corners) {
        corners.push_back(corners.front());
        return corners;
    };
    auto acrossM = [&](TSnapPoint p) { return MirrorAcrossVertical(p, {FxM, FyA}); };

    // Left leg base, cut above and below the rod; its lower corners mirror the upper ones.
    const TSnapPoint up[4] = {{FxL - D6R4, FyA + D5R2 / 2}, {FxL - D6R4, FyT}, {FxL - D6R4 + D6R1, FyT},
                              {FxL - D6R4 + D6R1, FyA + D5R2 / 2}};
    TSnapPoint low[4];
    for (int i = 0; i < 4; ++i) low[i] = MirrorAcrossHorizontal(up[i], {FxL, FyA});
    o.v[1] = closed({up[0], up[1], up[2], up[3]});
    o.v[2] = closed({low[0], low[3], low[2], low[1]});
    // Right leg base: the left one mirrored about the fixture's middle.
    o.v[3] = closed({acrossM(up[2]), acrossM(up[1]), acrossM(up[0]), acrossM(up[3])});
    o.v[4] = closed({acrossM(low[3]), acrossM(low[0]), acrossM(low[1]), acrossM(low[2])});
    // Feet.
    const TSnapPoint foot[4] = {{FxL - D9R1 / 2, Fy0 + D9R4}, {FxL + D9R1 / 2, Fy0 + D9R4}, {FxL + D9R1 / 2, Fy0},
                                {FxL - D9R1 / 2, Fy0}};
    o.v[5] = closed({foot[0], foot[1], foot[2], foot[3]});
    o.v[6] = closed({acrossM(foot[1]), acrossM(foot[0]), acrossM(foot[3]), acrossM(foot[2])});
    // Legs' edges between the leg base's underside and the foot.
    const TSnapPoint legTopL = {FxL - D8R2 / 2, FyT - D6R6}, legTopR = {FxL + D8R2 / 2, FyT - D6R6};
    const TSnapPoint legEndL = {FxL - D8R2 / 2, Fy0 + D9R4}, legEndR = {FxL + D8R2 / 2, Fy0 + D9R4};
    o.v[7] = {legTopL, legEndL};
    o.v[8] = {legTopR, legEndR};
    o.v[9] = {acrossM(legTopR), acrossM(legEndR)};
    o.v[10] = {acrossM(legTopL), acrossM(legEndL)};
    o.leftLegAxis[0] = legTopL, o.leftLegAxis[1] = legTopR, o.leftLegAxis[2] = legEndL, o.leftLegAxis[3] = legEndR;
    o.rightLegAxis[0] = o.v[9][0], o.rightLegAxis[1] = o.v[10][0];
    o.rightLegAxis[2] = o.v[9][1], o.rightLegAxis[3] = o.v[10][1];
    // Bracket: its bend cut below the rod's neck, its legs up to the fixing base.
    o.v[11] = closed({{FxM - D5R5 / 2, FyA - D5R6 / 2}, {FxM + D5R5 / 2, FyA - D5R6 / 2},
                      {FxM + D5R5 / 2, FyA - D18R3}, {FxM - D5R5 / 2, FyA - D18R3}});
    o.v[12] = {{FxM - D5R5 / 2, FyA - D5R6 / 2}, {FxM - D5R5 / 2, f.FyS}};
    o.v[13] = {{FxM + D5R5 / 2, FyA - D5R6 / 2}, {FxM + D5R5 / 2, f.FyS}};
    // Clamp fixing base, its right corners mirrored from the left ones.
    const TSnapPoint baseTop = {FxM - D10R2 / 2, f.FyK}, baseLow = {FxM - D10R2 / 2, f.FyS};
    o.v[14] = closed({baseTop, acrossM(baseTop), acrossM(baseLow), baseLow});
    // Head of the screw in the fixture's middle, on the clamp base.
    o.v[15] = closed({{FxM - 4, f.FyC + 2}, {FxM + 4, f.FyC + 2}, {FxM + 4, f.FyC}, {FxM - 4, f.FyC}});
    // Clamp base: cut left and right of the left rod, plain beyond.
    o.v[16] = closed({{f.FxB1, f.FyC}, {FxG1 - D13R2 / 2, f.FyC}, {FxG1 - D13R2 / 2, f.FyK}, {f.FxB1, f.FyK}});
    o.v[17] = closed({{FxG1 + D13R2 / 2, f.FyC}, {FxG1 + D3R5, f.FyC}, {FxG1 + D3R5, f.FyK},
                      {FxG1 + D13R2 / 2, f.FyK}});
    o.v[18] = closed({{FxG1 + D13R2 / 2, f.FyC}, {f.FxB2, f.FyC}, {f.FxB2, f.FyK}, {FxG1 + D13R2 / 2, f.FyK}});
    // Collar of the right clamp guide rod, under the clamp base.
    o.v[19] = closed({{FxG2 - D13R3 / 2, f.FyK}, {FxG2 + D13R3 / 2, f.FyK}, {FxG2 + D13R3 / 2, f.FyK - D13R4},
                      {FxG2 - D13R3 / 2, f.FyK - D13R4}});
    // Pressing part: cut right and left of the left rod (with the seat), plain beyond; the
    // points right of the rod mirror those left of it about the rod's axis.
    auto acrossG1 = [&](TSnapPoint p) { return MirrorAcrossVertical(p, {FxG1, FyA}); };
    const TSnapPoint rodH = acrossG1({FxG1 - D13R2 / 2, f.FyH}), seatH = acrossG1({FxG1 - D4R5, f.FyH}),
                     rodP = acrossG1({FxG1 - D13R2 / 2, f.FyP});
    o.v[20] = closed({rodH, seatH, {FxG1 + D4R5, f.FyP}, rodP});
    o.v[21] = closed({{FxG1 - D4R6, f.FyP + D4R8}, {FxG1 - D4R5, f.FyP + D4R8}, {FxG1 - D4R5, f.FyH},
                      {FxG1 - D13R2 / 2, f.FyH}, {FxG1 - D13R2 / 2, f.FyP}, {FxG1 - D4R6, f.FyP}});
    o.v[22] = closed({rodH, seatH, {FxG1 + D4R5, f.FyP + D4R8}, {FxG2 + D4R6, f.FyP + D4R8}, {FxG2 + D4R6, f.FyP},
                      rodP});
    // Right clamp handwheel in plain view: the rim and the hub's sides.
    o.v[23] = closed({{FxG2 - D11R1 / 2, f.FyH + D11R2}, {FxG2 + D11R1 / 2, f.FyH + D11R2},
                      {FxG2 + D11R1 / 2, f.FyH + D11R5}, {FxG2 - D11R1 / 2, f.FyH + D11R5}});
    o.v[24] = {{FxG2 - D11R3 / 2 - D11R4, f.FyP + D4R8}, {FxG2 - D11R3 / 2 - D11R4, f.FyH + D11R5}};
    o.v[25] = {{FxG2 + D11R3 / 2 + D11R4, f.FyP + D4R8}, {FxG2 + D11R3 / 2 + D11R4, f.FyH + D11R5}};
    // Axis of the right clamp guide rod, from the rim's top edge to the collar's underside.
    o.rightRodAxis[0] = o.v[23][0], o.rightRodAxis[1] = o.v[23][1];
    o.rightRodAxis[2] = o.v[19][3], o.rightRodAxis[3] = o.v[19][2];
    return o;
}

// A closed outline of the view, its creation tested; `color` (when not negative) is set on it
// before it is hatched.
void DrawFrontOutline(IAcadModelSpacePtr* ms, const std::vector<TSnapPoint>& vertices, bool hatched,
                      int color = -1) {
    IAcadPolylinePtr outline = DrawPolyline(ms, vertices, true);
    // An outline the server refused has been reported: it gets neither colour nor hatch.
    if (!outline) return;
    if (color >= 0) {
        WaitForAcad();
        outline->put_color(color);
    }
    if (hatched) HatchPolyline(std::addressof(outline), ms, kHalfPi, kHatchScale);
}

void DrawAxisBetween(const TSnapPoint (&edges)[4], double overshoot, IAcadModelSpacePtr* ms) {
    DrawAxisLineBetween(edges[0], edges[1], edges[2], edges[3], overshoot, ms);
}

}  // namespace

void DrawAssemblyFrontView(AssemblySheet& sheet) {
    _tag_DRAWINGPARAMS* job = sheet.job;
    const AssemblyLayout& a = sheet.layout;
    IAcadModelSpacePtr* ms = sheet.modelSpace;
    job->baseX = a.O.x;
    job->baseY = a.O.y;
    const FrontLines f = ComputeFrontLines(a);
    const FrontOutlines o = ComputeFrontOutlines(f);

    // Central guide rod, the handwheel on its right end and the handwheel's set screw.
    double rodPoint[2] = {a.O.x, a.O.y};
    DrawCentralGuideRodView(ms, rodPoint);
    double handwheelPoint[2] = {a.H.x, a.H.y};
    DrawHandwheelView(ms, handwheelPoint);
    const double D1R4 = GetSheetValue("D1R4"), D1R6 = GetSheetValue("D1R6"), D1R7 = GetSheetValue("D1R7");
    double screwTip[2] = {a.H.x + D1R6 + D1R7 / 2, f.FyA};
    DrawScrewSideView(ms, screwTip, D1R4 / 2, D1R7, D1R7 + 2);
    // Left clamp guide rod and its handwheel, both cut.
    double leftRodPoint[2] = {a.G1.x, a.G1.y};
    DrawClampGuideRodView(ms, leftRodPoint);
    double leftHandwheelPoint[2] = {f.FxG1, f.FyH + GetSheetValue("D11R2")};
    DrawClampHandwheelView(ms, leftHandwheelPoint);

    // Leg bases (cut), feet and legs.
    for (int n = 1; n <= 4; ++n) DrawFrontOutline(ms, o.v[n], true);
    DrawFrontOutline(ms, o.v[5], false);
    DrawFrontOutline(ms, o.v[6], false);
    for (int n = 7; n <= 10; ++n) DrawLine(ms, o.v[n][0], o.v[n][1]);
    // Bracket's bend, cut, and the legs' axes.
    DrawFrontOutline(ms, o.v[11], true);
    DrawAxisBetween(o.leftLegAxis, 5, ms);
    DrawAxisBetween(o.rightLegAxis, 5, ms);
    // Bracket's legs, the clamp fixing base and the screw head on the clamp base.
    DrawLine(ms, o.v[12][0], o.v[12][1]);
    DrawLine(ms, o.v[13][0], o.v[13][1]);
    DrawFrontOutline(ms, o.v[14], false);
    DrawFrontOutline(ms, o.v[15], false);
    // Clamp base: the cut left of the left rod, the thin cut right of it, the plain part.
    DrawFrontOutline(ms, o.v[16], true);
    DrawFrontOutline(ms, o.v[17], true, acBlue);
    DrawFrontOutline(ms, o.v[18], false);
    // Right rod's collar.
    DrawFrontOutline(ms, o.v[19], false);
    // Pressing part: the thin cut right of the left rod, the cut with the seat, the plain part.
    DrawFrontOutline(ms, o.v[20], true, acBlue);
    DrawFrontOutline(ms, o.v[21], true);
    DrawFrontOutline(ms, o.v[22], false);
    // Right clamp handwheel in plain view.
    DrawFrontOutline(ms, o.v[23], false);
    DrawLine(ms, o.v[24][0], o.v[24][1]);
    DrawLine(ms, o.v[25][0], o.v[25][1]);

    // Springs on both clamp guide rods, from the clamp base's top face.
    const double springLift = GetSheetValue("D13R4") + GetSheetValue("D3R8");
    double leftSpring[2] = {a.G1.x, a.G1.y + springLift};
    DrawLeftSpringView(ms, leftSpring);
    double rightSpring[2] = {a.G2.x, a.G2.y + springLift};
    DrawRightSpringView(ms, rightSpring);

    // Axis of the right clamp guide rod.
    DrawAxisBetween(o.rightRodAxis, 5, ms);
}

}  // namespace assembly
