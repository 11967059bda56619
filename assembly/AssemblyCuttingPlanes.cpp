// Where the two sections are cut: the cutting lines in the top view with their strokes, the
// arrows giving the direction of view and the section's letter at each arrow, and above each
// section its caption over an underline. А-А is a stepped cut through the clamp fixing base,
// seen in −x; Б-Б a straight cut along the upper row of leg axes, seen in +y.
#include "assembly/AssemblyLayout.h"

namespace assembly {

namespace {

_tag_SNAPPOINTS Snap4(TSnapPoint p1, TSnapPoint p2, TSnapPoint p3 = {}, TSnapPoint p4 = {}) {
    _tag_SNAPPOINTS snap;
    snap.p1 = p1;
    snap.p2 = p2;
    snap.p3 = p3;
    snap.p4 = p4;
    return snap;
}

// An arrow of a cutting line: a leader from the arrowhead at `head` to `tail`, with an open
// arrowhead. A leader that could not be made is reported once, in place of its arrowhead.
void DrawSectionArrow(IAcadModelSpacePtr* ms, TSnapPoint head, TSnapPoint tail) {
    IAcadLeaderPtr leader;
    WaitForAcad();
    (*ms)->AddLeader(VertexArray({head, tail}), nullptr, acLineWithArrow, &leader);
    WaitForAcad();
    if (!leader || FAILED(leader->put_ArrowheadType(acArrowOpen))) ShowComErrorInfo();
}

// A letter or caption: `width` 14 for a letter, 20 for a caption; `point` the box's top-left.
void DrawSectionText(IAcadModelSpacePtr* ms, TSnapPoint point, double width, const char* text) {
    const double p[2] = {point.x, point.y};
    AddBoxedText(ms, p, 8, width, text, 8, acByLayer);
}

}  // namespace

void StoreCuttingPlaneRecords(_tag_DRAWINGPARAMS* job, const AssemblyLayout& a) {
    const double SR1 = job->dimensionParams["SR1"];
    const double D10R1 = GetSheetValue("D10R1"), D10R3 = GetSheetValue("D10R3"), D10R4 = GetSheetValue("D10R4"),
                 D10R5 = GetSheetValue("D10R5");
    const double D6R1 = GetSheetValue("D6R1"), D6R4 = GetSheetValue("D6R4");
    const double XC = a.XC, YT = a.YT;
    // А-А: down the left screw's axis on the upper rod, across to the vertical axis midway
    // between that rod's axis and the clamp base's screw hole, down the axis below the base.
    const double stepY = YT + D10R5 / 2 + (D10R4 - D10R5) / 4;
    job->snapParams["S1"] = Snap4({XC - D10R3 / 2, YT + D10R1 / 2 + 20}, {XC, YT + D10R1 / 2 - D10R1 - 40},
                                  {XC - D10R3 / 2, stepY}, {XC, stepY});
    // Б-Б: along the upper leg axes, from left of the rods to beyond the left leg base.
    job->snapParams["S2"] = Snap4({a.X0 - 50, a.YB}, {(XC - SR1 / 2) + D6R1 - D6R4 + 20, a.YB});
}

void DrawAssemblyCuttingPlanes(AssemblySheet& sheet) {
    _tag_DRAWINGPARAMS* job = sheet.job;
    const AssemblyLayout& a = sheet.layout;
    IAcadModelSpacePtr* ms = sheet.modelSpace;
    if (!*ms) return;

    // Section А-А: strokes at both ends, the step between them, arrows and letters.
    {
        const _tag_SNAPPOINTS& s = job->snapParams["S1"];
        const TSnapPoint p1 = s.p1, p2 = s.p2, p3 = s.p3, p4 = s.p4;
        DrawLine(ms, {p1.x, p1.y + 6}, {p1.x, p1.y - 6});
        DrawLine(ms, {p2.x, p2.y + 6}, {p2.x, p2.y - 6});
        DrawPolyline(ms, {{p3.x, p3.y + 6}, p3, p4, {p4.x, p4.y - 6}}, true);
        DrawSectionArrow(ms, p1, {p1.x + 20, p1.y});
        DrawSectionText(ms, {p1.x + 4, p1.y + 12}, 14, "А");
        DrawSectionArrow(ms, p2, {p2.x + 20, p2.y});
        DrawSectionText(ms, {p2.x + 4, p2.y - 6}, 14, "А");
        // Its caption above the section; it ends in the Latin capital A.
        DrawLine(ms, {a.XB + 20, a.YA + 20}, {a.XB + 40, a.YA + 20});
        DrawSectionText(ms, {a.XB + 20, a.YA + 32}, 20, "А-A");
    }
    // Section Б-Б: strokes at both ends, arrows and letters, the caption.
    {
        const _tag_SNAPPOINTS& s = job->snapParams["S2"];
        const TSnapPoint p1 = s.p1, p2 = s.p2;
        DrawLine(ms, {p1.x - 6, p1.y}, {p1.x + 6, p1.y});
        DrawLine(ms, {p2.x - 6, p2.y}, {p2.x + 6, p2.y});
        DrawSectionArrow(ms, p1, {p1.x, p1.y - 10});
        DrawSectionText(ms, {p1.x - 14, p1.y - 4}, 14, "Б");
        DrawSectionArrow(ms, p2, {p2.x, p2.y - 10});
        DrawSectionText(ms, {p2.x + 2, p2.y - 4}, 14, "Б");
        DrawLine(ms, {a.XB - 10, a.YB + 20}, {a.XB + 10, a.YB + 20});
        DrawSectionText(ms, {a.XB - 10, a.YB + 32}, 20, "Б-Б");
    }
}

}  // namespace assembly
