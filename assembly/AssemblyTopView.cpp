// The assembly's top view: the plan of the fixture below the front view. The parts overlap in
// plan, so every visible outline becomes a region of the visible-region list, back to front:
// each region added cuts itself out of every region behind it. Over the regions come the screw
// heads, holes, the handwheel on the central guide rod, axis lines and centre crosses. The clamp
// (pressing part and clamp handwheels) is drawn on and below the view's horizontal axis only.
#include <memory>

#include "assembly/AssemblyLayout.h"
#include "assembly/FastenerSymbols.h"
#include "parts/CentralGuideRod.h"
#include "parts/ClampFixingBase.h"
#include "parts/ClampPressingPart.h"
#include "parts/LegBase.h"

namespace assembly {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kRegionCount = 24;

// One closed curve as the region of the holder (MakeUnionRegion, which deletes the curve).
template <class I>
void RegionOfCurve(IAcadModelSpacePtr* ms, const ComPtr<I>& curve, IAcadRegionPtr* region) {
    // A curve the server refused has been reported; it makes no region.
    if (!curve) return;
    IAcadEntityPtr entities[1] = {AsEntity(curve)};
    MakeUnionRegion(ms, entities, 1, region);
}

// The mirror image of a region about the line through two points, as a region of its own (the
// source stays). An empty source gives an empty holder.
IAcadRegionPtr MirroredRegion(const IAcadRegionPtr& source, TSnapPoint p1, TSnapPoint p2) {
    IAcadRegionPtr mirrored;
    if (!source) return mirrored;
    IDispatchPtr copy;
    WaitForAcad();
    source->Mirror(PointArray(p1.x, p1.y), PointArray(p2.x, p2.y), &copy);
    if (copy) copy.QueryInterface(mirrored);
    return mirrored;
}

// The regions of one clamp handwheel, largest first: rim, inside of the rim, hub. As lower
// half discs on the view's axis (`halfDiscs`) or as whole circles.
void MakeClampHandwheelRegions(IAcadModelSpacePtr* ms, TSnapPoint centre, bool halfDiscs, IAcadRegionPtr* regions) {
    const double D11R1 = GetSheetValue("D11R1"), D11R3 = GetSheetValue("D11R3"), D11R4 = GetSheetValue("D11R4");
    const double radii[3] = {D11R1 / 2, D11R1 / 2 - D11R4, D11R3 / 2};
    for (int k = 0; k < 3; ++k) {
        if (!halfDiscs) {
            RegionOfCurve(ms, DrawCircle(ms, centre.x, centre.y, radii[k]), regions + k);
            continue;
        }
        // The lower half: the arc below the centre closed by the chord between its ends.
        TSnapPoint start, end;
        IAcadArcPtr arc = DrawArc(ms, centre.x, centre.y, radii[k], kPi, 2 * kPi, &start, &end);
        if (!arc) continue;
        IAcadPolylinePtr chord = DrawPolyline(ms, {start, end}, false);
        IAcadEntityPtr halfDisc[2] = {AsEntity(arc), AsEntity(chord)};
        MakeRegion(ms, halfDisc, 2, regions + k);
    }
}

}  // namespace

void DrawAssemblyTopView(AssemblySheet& sheet) {
    _tag_DRAWINGPARAMS* job = sheet.job;
    const AssemblyLayout& a = sheet.layout;
    IAcadModelSpacePtr* ms = sheet.modelSpace;
    TCompositionStack& visible = *sheet.visibleRegions;
    visible.clear();
    job->baseX = a.X0;
    job->baseY = a.YT;

    const double SR1 = job->dimensionParams["SR1"];
    const double D1R1 = GetSheetValue("D1R1"), D1R2 = GetSheetValue("D1R2"), D1R4 = GetSheetValue("D1R4"),
                 D1R5 = GetSheetValue("D1R5"), D1R6 = GetSheetValue("D1R6"), D1R7 = GetSheetValue("D1R7");
    const double D2R2 = GetSheetValue("D2R2");
    const double D4R1 = GetSheetValue("D4R1"), D4R3 = GetSheetValue("D4R3"), D4R4 = GetSheetValue("D4R4"),
                 D4R5 = GetSheetValue("D4R5");
    const double D6R3 = GetSheetValue("D6R3"), D6R4 = GetSheetValue("D6R4"), D6R5 = GetSheetValue("D6R5");
    const double D10R1 = GetSheetValue("D10R1"), D10R2 = GetSheetValue("D10R2"), D10R3 = GetSheetValue("D10R3"),
                 D10R4 = GetSheetValue("D10R4"), D10R5 = GetSheetValue("D10R5"), D10R6 = GetSheetValue("D10R6"),
                 D10R7 = GetSheetValue("D10R7"), D10R9 = GetSheetValue("D10R9");
    const double D11R1 = GetSheetValue("D11R1");
    const double X0 = a.X0, XR = a.XR, XC = a.XC, YT = a.YT;

    // The regions, numbered by their place in the visible-region list (index 0 unused).
    IAcadRegionPtr r[kRegionCount + 1];

    // Upper side guide rod, from the job's base point.
    {
        const double x = job->baseX, y = job->baseY;
        const double upper = y + D10R4 / 2 + D2R2 / 2, lower = y + D10R4 / 2 - D2R2 / 2;
        IAcadPolylinePtr rod = DrawPolyline(ms, {{x, upper}, {XR, upper}, {XR, lower}, {x, lower}, {x, upper}}, true);
        RegionOfCurve(ms, rod, r + 1);
    }
    // Central guide rod: left, middle and right sections, both thread bands, both chamfers.
    {
        double rodPoint[2] = {X0, YT};
        MakeCentralGuideRodRegions(ms, rodPoint, r + 2, r + 4, r + 3, r + 5, r + 6, r + 7, r + 8);
    }
    // Lower side guide rod: the upper one mirrored about the view's axis.
    r[9] = MirroredRegion(r[1], {X0, YT}, {XC, YT});
    // Clamp fixing base.
    {
        double basePoint[2] = {XC - D10R2 / 2, YT};
        IAcadPolylinePtr outline;
        DrawClampFixingBaseOutline(ms, basePoint, std::addressof(outline));
        RegionOfCurve(ms, outline, r + 10);
    }
    // Leg bases and their leg holes; the right ones mirror the left ones about the clamp's axis.
    {
        double basePoint[2] = {XC - SR1 / 2 - D6R4, YT};
        IAcadPolylinePtr outline;
        IAcadCirclePtr upperHole, lowerHole;
        DrawLegBaseView(ms, basePoint, std::addressof(outline), std::addressof(upperHole), std::addressof(lowerHole));
        const TSnapPoint axis1 = {XC, YT + D10R1 / 2}, axis2 = {XC, YT};
        RegionOfCurve(ms, outline, r + 11);
        r[12] = MirroredRegion(r[11], axis1, axis2);
        RegionOfCurve(ms, upperHole, r + 13);
        upperHole.Reset();
        RegionOfCurve(ms, lowerHole, r + 14);
        lowerHole.Reset();
        r[15] = MirroredRegion(r[13], axis1, axis2);
        r[16] = MirroredRegion(r[14], axis1, axis2);
    }
    // Pressing part, inner and outer outline.
    {
        double basePoint[2] = {XC + D4R3, YT};
        if (V1 == 1.0)
            MakeTriangularPressingPartRegions(ms, basePoint, r + 18, r + 17);
        else
            MakeSquarePressingPartRegions(ms, basePoint, r + 18, r + 17);
    }
    // Clamp handwheels: A at the corner on the pressing part's straight edge, B at the far
    // corner (on the axis for the triangular clamp, where only its lower half is seen).
    const TSnapPoint handwheelA = {XC + D4R3 - D4R5, YT - D4R4 / 2};
    const TSnapPoint handwheelB = {XC - D4R1 + D4R3 + D4R5, V1 == 1.0 ? YT : YT - D4R4 / 2};
    MakeClampHandwheelRegions(ms, handwheelA, false, r + 19);
    MakeClampHandwheelRegions(ms, handwheelB, V1 == 1.0, r + 22);

    // Hidden-part removal: back to front, each region cut out of all those behind it.
    for (int n = 1; n <= kRegionCount; ++n) AddRegionOnTop(&visible, r + n);
    // The regions stay in the drawing as the view's outlines. Their holders go, and with them
    // the interfaces the list points to: the list is done with and keeps no stale pointer.
    for (auto& region : r) region.Reset();
    visible.clear();

    // Screw heads: two on the upper rod, the middle one, the handwheel's set screw.
    const TSnapPoint screws[4] = {
        {XC - D10R3 / 2, YT + D10R4 / 2}, {XC + D10R3 / 2, YT + D10R4 / 2}, {XC, YT + D10R6 / 2},
        {XR + D1R6 + D1R7 / 2, YT}};
    for (int k = 0; k < 4; ++k) {
        double centre[2] = {screws[k].x, screws[k].y};
        DrawSlottedScrewHead(ms, centre, k < 3 ? 8 : 6, k < 3 ? 2 : 1);
    }
    // Counterbores of the three screws and the clamp base's screw hole.
    DrawCircle(ms, screws[0].x, screws[0].y, D10R7 / 2);
    DrawCircle(ms, screws[1].x, screws[1].y, D10R7 / 2);
    DrawCircle(ms, screws[2].x, screws[2].y, D10R7 / 2);
    DrawCircle(ms, XC, YT + D10R5 / 2, D10R9 / 2);
    // Handwheel on the central guide rod, seen from above, and the line between hub and rim.
    DrawPolyline(ms,
                 {{XR, YT + D1R4 / 2},
                  {XR + D1R5, YT + D1R4 / 2},
                  {XR + D1R5, YT + D1R1 / 2},
                  {XR + D1R2, YT + D1R1 / 2},
                  {XR + D1R2, YT - D1R1 / 2},
                  {XR + D1R5, YT - D1R1 / 2},
                  {XR + D1R5, YT - D1R4 / 2},
                  {XR, YT - D1R4 / 2},
                  {XR, YT + D1R4 / 2}},
                 true);
    DrawLine(ms, {XR + D1R5, YT + D1R4 / 2}, {XR + D1R5, YT - D1R4 / 2});

    // Axis lines of both side guide rods and the main axis.
    {
        const double upper = YT + D10R4 / 2 + D2R2 / 2, lower = YT + D10R4 / 2 - D2R2 / 2;
        const TSnapPoint rodEdges[4] = {{X0, upper}, {X0, lower}, {XR, upper}, {XR, lower}};
        DrawAxisLine(rodEdges[0].x, rodEdges[0].y, rodEdges[1].x, rodEdges[1].y, rodEdges[2].x, rodEdges[2].y,
                     rodEdges[3].x, rodEdges[3].y, 5, ms);
        double m[4][2];
        for (int k = 0; k < 4; ++k) ReflectPoint(rodEdges[k].x, rodEdges[k].y, X0, YT, m[k], true);
        DrawAxisLine(m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1], m[3][0], m[3][1], 5, ms);
        DrawAxisLine(X0, YT + 10, X0, YT - 10, XR + D1R2, YT + D1R1 / 2, XR + D1R2, YT - D1R1 / 2, 5, ms);
    }

    // Centre crosses: the four leg holes, the three screws, the set screw, the clamp base's
    // screw hole and both clamp handwheels.
    DrawCentreCross(XC - SR1 / 2, YT + D6R3 / 2, D6R5, 2, ms);
    DrawCentreCross(XC - SR1 / 2, YT - D6R3 / 2, D6R5, 2, ms);
    DrawCentreCross(XC + SR1 / 2, YT + D6R3 / 2, D6R5, 2, ms);
    DrawCentreCross(XC + SR1 / 2, YT - D6R3 / 2, D6R5, 2, ms);
    DrawCentreCross(screws[0].x, screws[0].y, 8, 2, ms);
    DrawCentreCross(screws[1].x, screws[1].y, 8, 2, ms);
    DrawCentreCross(screws[2].x, screws[2].y, 8, 2, ms);
    DrawCentreCross(screws[3].x, screws[3].y, 6, 2, ms);
    DrawCentreCross(XC, YT + D10R5 / 2, D10R9, 2, ms);
    DrawCentreCross(handwheelA.x, handwheelA.y, D11R1, 2, ms);
    DrawCentreCross(handwheelB.x, handwheelB.y, D11R1, 2, ms);
}

}  // namespace assembly
