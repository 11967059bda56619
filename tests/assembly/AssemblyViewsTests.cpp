// The assembly's front view, the plain entities of its top view, sections А-А and Б-Б and the
// cutting planes with their captions, at the default parameters after a run of every job.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"

using namespace assemblytest;

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<Pt> Closed(std::vector<Pt> corners) {
    corners.push_back(corners.front());
    return corners;
}

// The front view's own outlines and lines, from outline 1 on, in drawing order: every hatched
// outline is followed by its hatch, the legs' axes stand between the bracket's bend and its
// legs, the springs follow the right clamp handwheel.
const char* const kFrontOutlineKinds =
    "Polyline Hatch Polyline Hatch Polyline Hatch Polyline Hatch Polyline Polyline "
    "Polyline Polyline Polyline Polyline Polyline Hatch Polyline Polyline Polyline Polyline "
    "Polyline Polyline Polyline Hatch Polyline Hatch Polyline Polyline Polyline Hatch "
    "Polyline Hatch Polyline Polyline Polyline Polyline";

// Offsets from outline 1 of the outlines the worked example gives.
enum FrontOffset {
    kOutline1 = 0,
    kOutline4 = 6,
    kOutline11 = 14,
    kLeftLegAxis = 16,
    kRightLegAxis = 17,
    kOutline14 = 20,
    kOutline15 = 21,
    kOutline17 = 24,
    kOutline20 = 28,
    kOutline21 = 30,
    kOutline22 = 32,
    kOutline23 = 33,
    kSprings = 36,
};

}  // namespace

TEST(AssemblyFrontView, SquareClampWorkedExample) {
    testsupport::DrawingSession session("assembly_front_square");
    V1 = 0.0;
    RunAllJobs(session);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = AssemblyEntities(session);

    const int first = FindPolyline(e, Closed({{120, 422}, {120, 426}, {150, 426}, {150, 422}}));
    ASSERT_GE(first, 0) << "outline 1";
    const std::size_t k = static_cast<std::size_t>(first);
    EXPECT_EQ(KindsOf(e, k, 36), kFrontOutlineKinds);
    ExpectPolyline(e[k + kOutline4], Closed({{310, 410}, {340, 410}, {340, 406}, {310, 406}}));
    ExpectPolyline(e[k + kOutline11], Closed({{225, 411}, {235, 411}, {235, 401}, {225, 401}}));
    ExpectPolyline(e[k + kOutline14], Closed({{200, 430}, {260, 430}, {260, 424}, {200, 424}}));
    ExpectPolyline(e[k + kOutline15], Closed({{226, 436}, {234, 436}, {234, 434}, {226, 434}}));
    ExpectPolyline(e[k + kOutline17], Closed({{146, 434}, {154, 434}, {154, 430}, {146, 430}}));
    ExpectPolyline(e[k + kOutline21], Closed({{126, 456}, {130, 456}, {130, 454}, {138, 454}, {138, 452}, {126, 452}}));
    ExpectPolyline(e[k + kOutline22], Closed({{146, 454}, {154, 454}, {154, 456}, {334, 456}, {334, 452}, {146, 452}}));
    ExpectPolyline(e[k + kOutline23], Closed({{305, 470}, {331, 470}, {331, 460}, {305, 460}}));
    // The thin cuts right of the left rod are blue; every cut is hatched upright at scale 10.
    EXPECT_EQ(e[k + kOutline17].color, 5);
    EXPECT_EQ(e[k + kOutline20].color, 5);
    EXPECT_EQ(e[k + kOutline1].color, 256);
    for (std::size_t i = k; i < k + 36; ++i)
        if (e[i].kind == Kind::Hatch) ExpectAssemblyHatch(e[i], kPi / 2);
    // Legs' axes.
    ExpectPolyline(e[k + kLeftLegAxis], {{130, 411}, {130, 365}});
    ExpectPolyline(e[k + kRightLegAxis], {{330, 411}, {330, 365}});
    EXPECT_EQ(e[k + kLeftLegAxis].color, 3);

    // Before outline 1, the part views: the central guide rod, the handwheel, its set screw,
    // the left clamp guide rod and the left clamp handwheel hanging from (142, 470) to 454.
    const int screwTop = FindPolyline(e, {{343, 427}, {349, 427}});
    ASSERT_GE(screwTop, 0) << "the set screw's head, its tip at (346, 416), 9 long, 4 thick, head 6";
    ExpectPolyline(e[screwTop + 4], {{344, 425}, {344, 416}});
    const testsupport::Box handwheel = ExtentOfRange(e, k - 5, 5);
    EXPECT_NEAR(handwheel.minX, 142 - 13, 1e-9);
    EXPECT_NEAR(handwheel.maxX, 142 + 13, 1e-9);
    EXPECT_NEAR(handwheel.minY, 454, 1e-9);
    EXPECT_NEAR(handwheel.maxY, 470, 1e-9);
    // After it the springs, standing on the clamp base at (142, 434) and (318, 434), and the
    // right clamp guide rod's axis.
    const testsupport::Box left = ExtentOfRange(e, k + kSprings, 30);
    const testsupport::Box right = ExtentOfRange(e, k + kSprings + 30, 32);
    EXPECT_NEAR((left.minX + left.maxX) / 2, 142, 1e-9);
    EXPECT_NEAR((right.minX + right.maxX) / 2, 318, 1e-9);
    EXPECT_GE(left.minY, 434 - 1e-9);
    EXPECT_GE(right.minY, 434 - 1e-9);
    ExpectPolyline(e[k + kSprings + 62], {{318, 475}, {318, 423}});
    EXPECT_EQ(e[k + kSprings + 62].color, 3);
}

TEST(AssemblyFrontView, TriangularClampMovesOnlyTheClamp) {
    testsupport::DrawingSession session("assembly_front_triangular");
    RunAllJobs(session);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = AssemblyEntities(session);
    const int first = FindPolyline(e, Closed({{120, 422}, {120, 426}, {150, 426}, {150, 422}}));
    ASSERT_GE(first, 0) << "outline 1";
    const std::size_t k = static_cast<std::size_t>(first);
    EXPECT_EQ(KindsOf(e, k, 36), kFrontOutlineKinds);
    ExpectPolyline(e[k + kOutline4], Closed({{310, 410}, {340, 410}, {340, 406}, {310, 406}}));
    ExpectPolyline(e[k + kOutline11], Closed({{225, 411}, {235, 411}, {235, 401}, {225, 401}}));
    ExpectPolyline(e[k + kOutline14], Closed({{200, 430}, {260, 430}, {260, 424}, {200, 424}}));
    ExpectPolyline(e[k + kOutline15], Closed({{226, 436}, {234, 436}, {234, 434}, {226, 434}}));
    const double G1 = 230 - 200 + 200.0 / 3 + 12, G2 = 230 + 200.0 / 3 - 12;
    ExpectPolyline(e[k + kOutline17], Closed({{G1 + 4, 434}, {G1 + 12, 434}, {G1 + 12, 430}, {G1 + 4, 430}}));
    ExpectPolyline(e[k + kOutline23], Closed({{G2 - 13, 470}, {G2 + 13, 470}, {G2 + 13, 460}, {G2 - 13, 460}}));
    ExpectPolyline(e[k + kSprings + 62], {{G2, 475}, {G2, 423}});
}

TEST(AssemblyTopView, ScrewsHolesHandwheelAxesAndCrossesOverTheRegions) {
    testsupport::DrawingSession session("assembly_top_plain");
    RunAllJobs(session);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = AssemblyEntities(session);

    // The handwheel on the central guide rod seen from above, and its hub line.
    const int handwheel = FindPolyline(e, {{340, 225}, {350, 225}, {350, 240}, {360, 240}, {360, 192}, {350, 192},
                                           {350, 207}, {340, 207}, {340, 225}});
    ASSERT_GE(handwheel, 0) << "hub 18 across and 10 long, rim 48 across, 20 wide overall";
    ExpectPolyline(e[handwheel + 1], {{350, 225}, {350, 207}});
    // Before it: four screw heads (two slot edges and a circle each), then the counterbores and
    // the clamp base's screw hole.
    const Pt heads[4] = {{215, 252}, {245, 252}, {230, 226}, {346, 216}};
    const double headRadius[4] = {4, 4, 4, 3};
    for (int s = 0; s < 4; ++s) {
        const EntityInfo& circle = e[handwheel - 16 + 3 * s + 2];
        ASSERT_EQ(circle.kind, Kind::Circle);
        ExpectPoint(circle.circle.center, heads[s]);
        EXPECT_DOUBLE_EQ(circle.circle.radius, headRadius[s]);
    }
    const Pt holes[4] = {{215, 252}, {245, 252}, {230, 226}, {230, 234}};
    const double holeRadius[4] = {5, 5, 5, 2};
    for (int h = 0; h < 4; ++h) {
        const EntityInfo& circle = e[handwheel - 4 + h];
        ASSERT_EQ(circle.kind, Kind::Circle);
        ExpectPoint(circle.circle.center, holes[h]);
        EXPECT_DOUBLE_EQ(circle.circle.radius, holeRadius[h]);
    }
    // Axis lines: both side guide rods and the main axis through the handwheel.
    ExpectPolyline(e[handwheel + 2], {{115, 252}, {345, 252}});
    ExpectPolyline(e[handwheel + 3], {{115, 180}, {345, 180}});
    ExpectPolyline(e[handwheel + 4], {{115, 216}, {365, 216}});
    // Eleven centre crosses, the last two on the clamp handwheels.
    EXPECT_EQ(KindsOf(e, handwheel + 5, 22), KindsOf(std::vector<EntityInfo>(22)));
    ExpectPolyline(e[handwheel + 5 + 2 * 9],
                   {{230 + 200.0 / 3 - 12 - 15, 216 - 0.5 * (2 * 212 / std::sqrt(3.0) - 2 * std::sqrt(432.0))},
                    {230 + 200.0 / 3 - 12 + 15, 216 - 0.5 * (2 * 212 / std::sqrt(3.0) - 2 * std::sqrt(432.0))}});
    ExpectPolyline(e[handwheel + 5 + 2 * 10],
                   {{230 - 200 + 200.0 / 3 + 12 - 15, 216}, {230 - 200 + 200.0 / 3 + 12 + 15, 216}});
}

TEST(AssemblySections, SectionAACutsTheClampBaseFixingBaseStopsBracketAndScrews) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1);
        testsupport::DrawingSession session("assembly_sections");
        V1 = v1;
        RunAllJobs(session);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        const auto e = AssemblyEntities(session);
        const double WA = v1 == 1.0 ? 2 * (212 - 200.0 / 3) / std::sqrt(3.0) : 200, XA = 460 + WA / 2;

        // Clamp base between its two screw holes at XA ± 18, from y 440 down to 436.
        const int base =
            FindPolyline(e, Closed({{XA - WA / 2, 440}, {XA - 20, 440}, {XA - 20, 436}, {XA - WA / 2, 436}}));
        ASSERT_GE(base, 0) << "clamp base, left of its holes";
        const std::size_t k = static_cast<std::size_t>(base);
        ExpectPolyline(e[k + 2], Closed({{XA - 16, 440}, {XA + 16, 440}, {XA + 16, 436}, {XA - 16, 436}}));
        ExpectPolyline(e[k + 4], Closed({{XA + 20, 440}, {XA + WA / 2, 440}, {XA + WA / 2, 436}, {XA + 20, 436}}));
        for (std::size_t i : {k + 1, k + 3, k + 5}) ExpectAssemblyHatch(e[i], kPi / 2);
        // Clamp fixing base in six pieces, from 436 to 430, counterbores down to 432.
        ExpectPolyline(e[k + 6], Closed({{XA - 48, 436}, {XA - 20, 436}, {XA - 20, 430}, {XA - 48, 430}}));
        ExpectPolyline(
            e[k + 8],
            Closed({{XA - 16, 436}, {XA - 15, 436}, {XA - 15, 432}, {XA - 12, 432}, {XA - 12, 430}, {XA - 16, 430}}));
        ExpectPolyline(e[k + 10], Closed({{XA - 5, 436}, {XA + 5, 436}, {XA + 5, 432}, {XA + 8, 432}, {XA + 8, 430},
                                          {XA - 8, 430}, {XA - 8, 432}, {XA - 5, 432}}));
        ExpectPolyline(
            e[k + 16],
            Closed({{XA + 41, 436}, {XA + 48, 436}, {XA + 48, 430}, {XA + 38, 430}, {XA + 38, 432}, {XA + 41, 432}}));
        for (std::size_t i = k + 7; i <= k + 17; i += 2) ExpectAssemblyHatch(e[i], 0);

        // Left stop view (4 entities), then the right stop cut through its screw: each wall's
        // groove arc and outline hatched together, then the rod's lower half.
        const std::size_t stop = k + 18 + 4;
        EXPECT_EQ(KindsOf(e, stop, 7), "Arc Polyline Hatch Arc Polyline Hatch Arc");
        const double c = XA + 36;
        EXPECT_NEAR(e[stop].arc.startAngle, 1.9106, 1e-4);
        EXPECT_NEAR(e[stop].arc.endAngle, kPi, 1e-12);
        ExpectPoint(e[stop].arc.center, {c, 422});
        ExpectPolyline(e[stop + 1],
                       {{c - 2, 422 + std::sqrt(32.0)}, {c - 2, 430}, {c - 8, 430}, {c - 8, 422}, {c - 6, 422}});
        EXPECT_NEAR(e[stop + 3].arc.startAngle, 0, 1e-12);
        EXPECT_NEAR(e[stop + 3].arc.endAngle, 1.2310, 1e-4);
        ExpectPolyline(e[stop + 4],
                       {{c + 2, 422 + std::sqrt(32.0)}, {c + 2, 430}, {c + 8, 430}, {c + 8, 422}, {c + 6, 422}});
        // Each wall's arc joins its outline's ends: the hatch's one loop is closed.
        for (std::size_t wall : {stop, stop + 3}) {
            const inspect::Point first = e[wall + 1].polyline.vertices[wall == stop ? 0 : 4].p;
            const inspect::Point last = e[wall + 1].polyline.vertices[wall == stop ? 4 : 0].p;
            ExpectPoint(e[wall].arc.startPoint, {first.x, first.y});
            ExpectPoint(e[wall].arc.endPoint, {last.x, last.y});
            ExpectAssemblyHatch(e[wall + 2], kPi / 2);
        }
        // The lower half (the end angle 2π is the angle 0).
        EXPECT_NEAR(e[stop + 6].arc.startAngle, kPi, 1e-12);
        EXPECT_NEAR(std::fmod(e[stop + 6].arc.endAngle, 2 * kPi), 0, 1e-12);
        ExpectPoint(e[stop + 6].arc.startPoint, {c - 6, 422});
        ExpectPoint(e[stop + 6].arc.endPoint, {c + 6, 422});
        // Bracket view (5 entities) and the upper half of its inner circle.
        const std::size_t bracketArc = stop + 7 + 5;
        ASSERT_EQ(e[bracketArc].kind, Kind::Arc);
        ExpectPoint(e[bracketArc].arc.center, {XA, 422});
        EXPECT_DOUBLE_EQ(e[bracketArc].arc.radius, 5);
        EXPECT_NEAR(e[bracketArc].arc.endAngle, kPi, 1e-12);
        // Five screws, 4 thick with heads 8 wide: the heads' tops.
        const Pt tops[5][2] = {{{XA - 22, 442}, {XA - 14, 442}}, {{XA + 14, 442}, {XA + 22, 442}},
                               {{XA - 14, 434}, {XA - 6, 434}},  {{XA + 6, 434}, {XA + 14, 434}},
                               {{XA + 32, 434}, {XA + 40, 434}}};
        for (int s = 0; s < 5; ++s) ExpectPolyline(e[bracketArc + 1 + 10 * s], {tops[s][0], tops[s][1]});
        // Centre crosses of the rods and the bend, 12 across and 2 beyond.
        const std::size_t crosses = bracketArc + 51;
        ExpectPolyline(e[crosses], {{XA - 36 - 8, 422}, {XA - 36 + 8, 422}});
        ExpectPolyline(e[crosses + 2], {{XA - 8, 422}, {XA + 8, 422}});
        ExpectPolyline(e[crosses + 4], {{XA + 36 - 8, 422}, {XA + 36 + 8, 422}});

        // Section Б-Б: the leg base's walls either side of the leg, hatched flat.
        ExpectPolyline(e[crosses + 6], Closed({{450, 276}, {455, 276}, {455, 256}, {450, 256}}));
        ExpectAssemblyHatch(e[crosses + 7], 0);
        ExpectPolyline(e[crosses + 8], Closed({{465, 276}, {480, 276}, {480, 256}, {465, 256}}));
        ExpectAssemblyHatch(e[crosses + 9], 0);
    }
}

TEST(AssemblyCuttingPlanes, StrokesArrowsLettersAndCaptionsOfBothSections) {
    testsupport::DrawingSession session("assembly_cutting_planes");
    const RunJobs jobs = RunAllJobs(session);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    TSnapParams& snap = jobs.assembly->snapParams;
    ExpectPoint(snap["S1"].p1, {215, 284});
    ExpectPoint(snap["S1"].p2, {230, 128});
    ExpectPoint(snap["S1"].p3, {215, 243});
    ExpectPoint(snap["S1"].p4, {230, 243});
    ExpectPoint(snap["S2"].p1, {70, 276});
    ExpectPoint(snap["S2"].p2, {170, 276});
    // Stored after the position records, with the overall dimensions' first.
    std::vector<std::string> keys;
    for (const auto& [key, record] : snap) keys.push_back(key);
    EXPECT_EQ(keys.size(), 3u + 18u + 2u);

    const auto e = AssemblyEntities(session);
    const int first = FindPolyline(e, {{215, 290}, {215, 278}});
    ASSERT_GE(first, 0) << "upper stroke of А-А";
    const std::size_t k = static_cast<std::size_t>(first);
    EXPECT_EQ(KindsOf(e, k, 18),
              "Polyline Polyline Polyline Leader MText Leader MText Polyline MText "
              "Polyline Polyline Leader MText Leader MText Polyline MText Leader");
    ExpectPolyline(e[k + 1], {{230, 134}, {230, 122}});
    ExpectPolyline(e[k + 2], {{215, 249}, {215, 243}, {230, 243}, {230, 237}});
    ExpectPolyline(e[k + 7], {{480, 460}, {500, 460}});
    ExpectPolyline(e[k + 9], {{64, 276}, {76, 276}});
    ExpectPolyline(e[k + 10], {{164, 276}, {176, 276}});
    ExpectPolyline(e[k + 15], {{450, 296}, {470, 296}});
    struct Arrow {
        std::size_t at;
        Pt head, tail;
    };
    const Arrow arrows[4] = {{k + 3, {215, 284}, {235, 284}}, {k + 5, {230, 128}, {250, 128}},
                             {k + 11, {70, 276}, {70, 266}}, {k + 13, {170, 276}, {170, 266}}};
    for (const Arrow& a : arrows) {
        const auto& leader = e[a.at].leader;
        ASSERT_EQ(leader.points.size(), 2u);
        ExpectPoint(leader.points[0], a.head);
        ExpectPoint(leader.points[1], a.tail);
        EXPECT_EQ(leader.arrowhead, 6);
        EXPECT_EQ(leader.leaderType, 2);
        EXPECT_EQ(e[a.at].color, 256);
    }
    struct Text {
        std::size_t at;
        const char* text;
        Pt middle;
        double width;
    };
    const Text texts[6] = {{k + 4, "А", {226, 292}, 14},    {k + 6, "А", {241, 118}, 14},
                           {k + 8, "А-A", {490, 468}, 20},  {k + 12, "Б", {63, 268}, 14},
                           {k + 14, "Б", {179, 268}, 14},   {k + 16, "Б-Б", {460, 304}, 20}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(e[t.at].text.text, t.text);
        ExpectPoint(e[t.at].text.insertion, t.middle);
        EXPECT_DOUBLE_EQ(e[t.at].text.width, t.width);
        EXPECT_DOUBLE_EQ(e[t.at].text.height, 8);
        EXPECT_EQ(e[t.at].color, 256);
    }
    // А-А's caption: Cyrillic А, hyphen, Latin A.
    EXPECT_EQ(e[k + 8].text.text, "\xD0\x90-A");
}
