// The position numbers 1 to 18 of the assembly drawing: each on a leader that starts with a
// small dot on its part, bends at a fixed knee offset and ends in a short shelf carrying the
// number. Eleven anchors lie in the front view, two in the top view, five in section А-А.
#include "assembly/PositionLeaders.h"

#include "assembly/AssemblyLayout.h"

namespace {

// Shelf length, and the height of the number's box above the shelf.
constexpr double kShelf = 8;
constexpr double kNumberLift = 10;

}  // namespace

void DrawPositionLeader(IAcadModelSpacePtr* modelSpace, const _tag_SNAPPOINTS& record, const std::string& text) {
    if (!*modelSpace) return;
    const TSnapPoint anchor = record.p1;
    const TSnapPoint bend = {anchor.x + record.p2.x, anchor.y + record.p2.y};
    const bool rightShelf = record.p3.x == 1.0;
    const TSnapPoint shelfEnd = {bend.x + (rightShelf ? kShelf : -kShelf), bend.y};

    // The leader, its small dot at the anchor, in the dimension colour. A leader that could not
    // be made has been reported: its settings are left out.
    IAcadLeaderPtr leader;
    WaitForAcad();
    if (FAILED((*modelSpace)->AddLeader(VertexArray({anchor, bend, shelfEnd}), nullptr, acLineWithArrow, &leader)))
        ShowComErrorInfo();
    if (leader) {
        WaitForAcad();
        if (FAILED(leader->put_ArrowheadType(acArrowDotSmall))) ShowComErrorInfo();
        WaitForAcad();
        if (FAILED(leader->put_color(acBlue))) ShowComErrorInfo();
    }

    // The number over the shelf, from the shelf's left end.
    const double point[2] = {rightShelf ? bend.x : bend.x - kShelf, bend.y + kNumberLift};
    AddBoxedText(modelSpace, point, 8, 10, text, 8, acBlue);
}

namespace assembly {

namespace {

_tag_SNAPPOINTS PositionRecord(double x, double y, double dx, double dy, bool rightShelf) {
    _tag_SNAPPOINTS record;
    record.p1 = {x, y};
    record.p2 = {dx, dy};
    record.p3 = rightShelf ? TSnapPoint{1.0, 1.0} : TSnapPoint{0.0, 0.0};
    return record;
}

}  // namespace

void StorePositionRecords(_tag_DRAWINGPARAMS* job, const AssemblyLayout& a) {
    const double D1R1 = GetSheetValue("D1R1"), D1R2 = GetSheetValue("D1R2"), D1R4 = GetSheetValue("D1R4"),
                 D1R6 = GetSheetValue("D1R6"), D1R7 = GetSheetValue("D1R7");
    const double D2R2 = GetSheetValue("D2R2"), D3R5 = GetSheetValue("D3R5"), D3R8 = GetSheetValue("D3R8");
    const double D8R1 = GetSheetValue("D8R1"), D8R4 = GetSheetValue("D8R4");
    const double D10R2 = GetSheetValue("D10R2"), D10R4 = GetSheetValue("D10R4"), D10R5 = GetSheetValue("D10R5"),
                 D10R10 = GetSheetValue("D10R10");
    const double D12R1 = GetSheetValue("D12R1"), D12R4 = GetSheetValue("D12R4");
    const double D13R1 = GetSheetValue("D13R1"), D13R4 = GetSheetValue("D13R4");
    const double D15R1 = GetSheetValue("D15R1");
    const double D18R1 = GetSheetValue("D18R1"), D18R3 = GetSheetValue("D18R3"), D18R5 = GetSheetValue("D18R5");
    const double XC = a.XC, YT = a.YT, XA = a.XA, YS = a.YS;
    // The centre of the left stop in section А-А, on the left side guide rod's axis.
    const double leftRodA = XA - D10R4 / 2;

    TSnapParams& snap = job->snapParams;
    snap["1"] = PositionRecord(a.H.x + D1R2, a.H.y + D1R1 / 2, 10, 80, true);              // handwheel
    snap["2"] = PositionRecord(XC + D10R2 / 2 + 1, YT + D10R4 / 2, 10, 40, true);          // side guide rod
    snap["3"] = PositionRecord(a.G2.x + D3R5, a.G2.y + 3, 35, 60, true);                   // clamp base
    snap["4"] = PositionRecord(a.G2.x + D3R5, a.G2.y + 2 + D3R8 + B14, 20, 40, true);      // pressing part
    snap["5"] = PositionRecord(XC + D10R2 / 2 + 1, YT + 2, 20, 40, false);                 // central guide rod
    snap["6"] = PositionRecord(a.L.x, a.L.y + D8R1 - D8R4 + 2, -25, -30, false);           // left leg base
    snap["7"] = PositionRecord(a.L2.x, a.L2.y + D8R1 - D8R4 + 2, -20, -30, false);         // right leg base
    snap["8"] = PositionRecord(a.L.x, a.L.y + D8R1 - D8R4 - 8, -25, -50, false);           // leg
    snap["9"] = PositionRecord(a.L.x, 366, -10, -20, false);                               // foot
    snap["10"] = PositionRecord(leftRodA - D1R2 / 2, YS + D15R1 + 2, -20, -20, false);     // clamp fixing base
    snap["11"] = PositionRecord(a.G2.x, a.G2.y + D13R1 + D13R4, 10, 30, true);             // clamp handwheel
    snap["12"] = PositionRecord(a.G1.x + D12R1 / 2 - 1, a.G1.y + 2 + D3R8 + D12R4, 30, 80, true);  // spring
    snap["13"] = PositionRecord(a.G1.x, a.G1.y + D13R1 + D13R4, 30, 60, true);             // clamp guide rod
    snap["14"] = PositionRecord(a.H.x + D1R6 + D1R7 / 2, a.H.y + D1R4 / 2 + 1, -20, 80, false);  // set screw
    snap["15"] = PositionRecord(leftRodA - D2R2 / 2, YS + D15R1 - 1, -20, -40, false);     // stop
    snap["16"] = PositionRecord(XA - D18R5 / 2, YS + D18R1 + 1, -20, -40, false);          // bracket screw
    snap["17"] = PositionRecord(XA + D10R5, YS + D10R10 - 2, -20, -40, false);             // stop screw
    snap["18"] = PositionRecord(XA, YS - D18R3 / 2, -20, -40, false);                      // bracket
}

void DrawAssemblyPositionLeaders(AssemblySheet& sheet) {
    for (int number = 1; number <= 18; ++number) {
        const std::string text = std::to_string(number);
        DrawPositionLeader(sheet.modelSpace, sheet.job->snapParams[text], text);
    }
}

}  // namespace assembly
