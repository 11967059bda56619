// The assembly's layout values, its own sizes and snap records, the overall dimensions, the
// title block and the specification sheet's quantity cells, after a run of every detail job.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "assembly/AssemblyLayout.h"
#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"

using namespace assemblytest;

namespace {

struct LayoutCase {
    const char* name;
    double V1;
    Pt G1, G2;
    double WA, XA;
};

// The clamp base cut through its centre: the triangular plate is rounded from a sharp
// equilateral triangle of height 200 + 12 whose straight side lies 200/3 from the centre, so the
// cut lies 212 - 200/3 from the sharp apex and is 2/sqrt(3) times that wide.
const double kTriangularCut = 2 * (212 - 200.0 / 3) / std::sqrt(3.0);

const LayoutCase kLayoutCases[] = {
    {"triangular", 1.0, {230 - (200 - 200.0 / 3 - 12), 428}, {230 + 200.0 / 3 - 12, 428}, kTriangularCut,
     460 + kTriangularCut / 2},
    {"square", 0.0, {142, 428}, {318, 428}, 200, 560},
};

}  // namespace

TEST(AssemblyLayout, DefaultParametersPlaceEveryViewForBothClampShapes) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        testsupport::DrawingSession session(std::string("assembly_layout_") + c.name);
        V1 = c.V1;
        const RunJobs jobs = RunAllJobs(session);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();

        _tag_DRAWINGPARAMS* job = jobs.assembly;
        EXPECT_EQ(job->type, 100);
        EXPECT_EQ(job->format, 1);
        EXPECT_EQ(job->scale, 1.0);
        EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"SR1", 200}, {"SR2", 120}, {"SR3", 60}}));

        const assembly::AssemblyLayout a = assembly::ComputeAssemblyLayout(job);
        ExpectPoint(a.O, {120, 416});
        ExpectPoint(a.L, {130, 366});
        ExpectPoint(a.L2, {330, 366});
        ExpectPoint(a.H, {340, 416});
        ExpectPoint(a.G1, c.G1, 1e-9);
        ExpectPoint(a.G2, c.G2, 1e-9);
        EXPECT_DOUBLE_EQ(a.X0, 120);
        EXPECT_DOUBLE_EQ(a.XR, 340);
        EXPECT_DOUBLE_EQ(a.XC, 230);
        EXPECT_DOUBLE_EQ(a.YT, 216);
        EXPECT_DOUBLE_EQ(a.YB, 276);
        EXPECT_DOUBLE_EQ(a.XB, 460);
        EXPECT_DOUBLE_EQ(a.YA, 440);
        EXPECT_DOUBLE_EQ(a.YS, 422);
        EXPECT_NEAR(a.WA, c.WA, 1e-9);
        EXPECT_NEAR(a.XA, c.XA, 1e-9);
        // The view step leaves the job's base point on the top view's axis.
        EXPECT_DOUBLE_EQ(job->baseX, 120);
        EXPECT_DOUBLE_EQ(job->baseY, 216);
    }
}

TEST(AssemblyLayout, TriangularCutWidthMatchesTheClampBasesOwnSheet) {
    // The clamp base's sheet gives the plate its sharp triangle through D3R4 (the corner-arc
    // spacing) and the height D3R1 + D3R5; the cut must lie inside that triangle.
    testsupport::DrawingSession session("assembly_cut_width");
    for (double b8 : {200.0, 220.0, 240.0}) {
        SCOPED_TRACE(b8);
        B8 = b8;
        const RunJobs jobs = RunAllJobs(session);
        const double D3R1 = GetSheetValue("D3R1"), D3R2 = GetSheetValue("D3R2"), D3R4 = GetSheetValue("D3R4"),
                     D3R5 = GetSheetValue("D3R5");
        const double height = b8 + 12, side = 2 * height / std::sqrt(3.0);
        EXPECT_NEAR(D3R4 + 2 * std::sqrt(3.0) * D3R5, side, 1e-9);  // the sheet's own triangle
        const double width = assembly::ComputeAssemblyLayout(jobs.assembly).WA;
        EXPECT_NEAR(width, side * (height - b8 / 3) / height, 1e-9);
        EXPECT_NEAR(assembly::TriangularClampBaseCutWidth(D3R1, D3R2, D3R4, D3R5), width, 1e-12);
        // Drawn so in section А-А: the clamp base's cut pieces, between its top face y = 440 and
        // its underside 436, run from XB = 460 to XB + WA.
        double left = 1e9, right = -1e9;
        for (const auto& entity : AssemblyEntities(session)) {
            if (entity.kind != Kind::Polyline || entity.polyline.vertices.size() != 5) continue;
            bool onCut = true;
            for (const auto& v : entity.polyline.vertices)
                onCut = onCut && (v.p.y == 440 || v.p.y == 436) && v.p.x > 400;
            if (!onCut) continue;
            for (const auto& v : entity.polyline.vertices) left = std::min(left, v.p.x), right = std::max(right, v.p.x);
        }
        EXPECT_NEAR(left, 460, 1e-9);
        EXPECT_NEAR(right, 460 + width, 1e-9);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}

TEST(AssemblyLayout, LegSpacingAlongTheRodsFollowsB4) {
    testsupport::DrawingSession session("assembly_leg_spacing");
    B2 = 300;
    B4 = 230;
    const RunJobs jobs = RunAllJobs(session);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const assembly::AssemblyLayout a = assembly::ComputeAssemblyLayout(jobs.assembly);
    EXPECT_DOUBLE_EQ(a.L.x, 165);
    EXPECT_DOUBLE_EQ(a.L2.x, 395);
    const _tag_SNAPPOINTS& sr1 = jobs.assembly->snapParams["SR1"];
    EXPECT_DOUBLE_EQ(sr1.p1.x, 165);
    EXPECT_DOUBLE_EQ(sr1.p2.x, 395);
    EXPECT_DOUBLE_EQ(sr1.p2.x - sr1.p1.x, 230);
}

TEST(AssemblyLayout, OverallDimensionsSpanTheLegsWithTheirValuesAboveTheLines) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1);
        testsupport::DrawingSession session("assembly_overall_dimensions");
        V1 = v1;
        const RunJobs jobs = RunAllJobs(session);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        TSnapParams& snap = jobs.assembly->snapParams;
        struct Expected {
            const char* key;
            Pt p1, p2, p3;
            bool horizontal;
            const char* text;
        };
        const Expected expected[] = {
            {"SR1", {130, 276}, {330, 276}, {230, 304}, true, " 200"},
            {"SR2", {130, 276}, {130, 156}, {90, 216}, false, " 120"},
            {"SR3", {460, 276}, {460, 216}, {500, 246}, false, " 60"},
        };
        std::vector<EntityInfo> dimensions;
        for (const auto& e : AssemblyEntities(session))
            if (e.kind == Kind::Dimension) dimensions.push_back(e);
        ASSERT_EQ(dimensions.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const Expected& x = expected[i];
            SCOPED_TRACE(x.key);
            ExpectPoint(snap[x.key].p1, x.p1);
            ExpectPoint(snap[x.key].p2, x.p2);
            ExpectPoint(snap[x.key].p3, x.p3);
            const auto& d = dimensions[i].dimension;
            EXPECT_EQ(d.kind, inspect::DimKind::Rotated);
            ExpectPoint(d.ext1, x.p1);
            ExpectPoint(d.ext2, x.p2);
            ExpectPoint(d.dimLine, x.p3);
            ExpectPoint(d.textPosition, x.p3);
            EXPECT_NEAR(d.rotation, x.horizontal ? 0.0 : std::numbers::pi / 2, 1e-12);
            EXPECT_EQ(d.textOverride, x.text);
            EXPECT_EQ(d.verticalPosition, 1);  // above the line
            EXPECT_EQ(dimensions[i].color, 5);
            // The value written is the distance measured.
            EXPECT_NEAR(d.measurement, std::atof(x.text), 1e-9);
        }
    }
}

TEST(AssemblyLayout, TitleBlockNamesTheProductAtFullSize) {
    testsupport::DrawingSession session("assembly_title_block");
    RunAllJobs(session);
    std::vector<std::string> texts;
    for (const auto& e : AssemblyEntities(session))
        if (e.kind == Kind::MText) texts.push_back(e.text.text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "1:1");
    EXPECT_EQ(texts.back(), "Велтор");
}

namespace {

struct PositionCase {
    int number;
    Pt triangular;
    Pt square;
    Pt knee;
    bool right;
};

// The triangular column carries the clamp base's cut width 2·(212 − 200/3)/√3: section А-А's
// axis XA = 460 + WA/2 = 543.908, and the anchors 10 and 15 to 18 stand on it.
const double kXA = 460 + kTriangularCut / 2;
const PositionCase kPositions[] = {
    {1, {360, 440}, {360, 440}, {10, 80}, true},
    {2, {261, 252}, {261, 252}, {10, 40}, true},
    {3, {230 + 200.0 / 3, 431}, {330, 431}, {35, 60}, true},
    {4, {230 + 200.0 / 3, 452}, {330, 452}, {20, 40}, true},
    {5, {261, 218}, {261, 218}, {20, 40}, false},
    {6, {130, 408}, {130, 408}, {-25, -30}, false},
    {7, {330, 408}, {330, 408}, {-20, -30}, false},
    {8, {130, 398}, {130, 398}, {-25, -50}, false},
    {9, {130, 366}, {130, 366}, {-10, -20}, false},
    {10, {kXA - 46, 432}, {514, 432}, {-20, -20}, false},
    {11, {230 + 200.0 / 3 - 12, 467}, {318, 467}, {10, 30}, true},
    {12, {230 - 200 + 200.0 / 3 + 12 + 9, 436.5}, {151, 436.5}, {30, 80}, true},
    {13, {230 - 200 + 200.0 / 3 + 12, 467}, {142, 467}, {30, 60}, true},
    {14, {346, 426}, {346, 426}, {-20, 80}, false},
    {15, {kXA - 42, 429}, {518, 429}, {-20, -40}, false},
    {16, {kXA - 10, 431}, {550, 431}, {-20, -40}, false},
    {17, {kXA + 36, 426}, {596, 426}, {-20, -40}, false},
    {18, {kXA, 414.5}, {560, 414.5}, {-20, -40}, false},
};

}  // namespace

TEST(PositionLeaders, RecordsAndLeadersStandOnTheirPartsForBothClampShapes) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1);
        testsupport::DrawingSession session("assembly_positions");
        V1 = v1;
        const RunJobs jobs = RunAllJobs(session);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        TSnapParams& snap = jobs.assembly->snapParams;

        // The leaders in drawing order: the four arrows of the cutting planes, then 1 to 18,
        // each followed by its number.
        const auto e = AssemblyEntities(session);
        std::vector<std::size_t> leaders;
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].kind == Kind::Leader) leaders.push_back(i);
        ASSERT_EQ(leaders.size(), 4u + 18u);

        for (const PositionCase& c : kPositions) {
            SCOPED_TRACE(c.number);
            const _tag_SNAPPOINTS& record = snap[std::to_string(c.number)];
            const Pt anchor = v1 == 1.0 ? c.triangular : c.square;
            EXPECT_NEAR(record.p1.x, anchor.x, 1e-9);
            EXPECT_NEAR(record.p1.y, anchor.y, 1e-9);
            EXPECT_EQ(record.p2.x, c.knee.x);
            EXPECT_EQ(record.p2.y, c.knee.y);
            EXPECT_EQ(record.p3.x, c.right ? 1.0 : 0.0);

            const EntityInfo& leader = e[leaders[4 + c.number - 1]];
            const Pt bend = {anchor.x + c.knee.x, anchor.y + c.knee.y};
            const double shelfEnd = bend.x + (c.right ? 8 : -8);
            ASSERT_EQ(leader.leader.points.size(), 3u);
            ExpectPoint(leader.leader.points[0], anchor);
            ExpectPoint(leader.leader.points[1], bend);
            ExpectPoint(leader.leader.points[2], {shelfEnd, bend.y});
            EXPECT_EQ(leader.leader.leaderType, 2);
            EXPECT_EQ(leader.leader.arrowhead, 11);
            EXPECT_EQ(leader.color, 5);
            // The number centred over the shelf, 10 above it.
            const EntityInfo& number = e[leaders[4 + c.number - 1] + 1];
            ASSERT_EQ(number.kind, Kind::MText);
            EXPECT_EQ(number.text.text, std::to_string(c.number));
            EXPECT_EQ(number.color, 5);
            EXPECT_DOUBLE_EQ(number.text.height, 8);
            EXPECT_EQ(number.text.attachment, 5);
            ExpectPoint(number.text.insertion, {std::min(bend.x, shelfEnd) + 5, bend.y + 6});
        }
        // Positions 1 and 9 as worked through: a right and a left shelf.
        ExpectPoint(e[leaders[4] + 1].text.insertion, {375, 526});
        ExpectPoint(e[leaders[4 + 8] + 1].text.insertion, {117, 352});
    }
}

TEST(SpecificationSheet, WritesTheCornerCountIntoTheThreeQuantityCells) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1);
        testsupport::DrawingSession session("assembly_specification");
        V1 = v1;
        const RunJobs jobs = RunAllJobs(session);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        _tag_DRAWINGPARAMS* job = jobs.specificationSheet;
        EXPECT_EQ(job->type, 101);
        EXPECT_EQ(job->format, -1);
        EXPECT_EQ(job->scale, 1.0);
        EXPECT_TRUE(job->dimensionParams.empty());
        EXPECT_TRUE(job->snapParams.empty());

        // Only the three quantities: no scale, no part name.
        const auto e = SpecificationEntities(session);
        ASSERT_EQ(KindsOf(e), "MText MText MText");
        const double rows[3] = {148, 140, 132};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e[i].text.text, v1 == 1.0 ? "3" : "4");
            EXPECT_EQ(e[i].color, 256);
            EXPECT_DOUBLE_EQ(e[i].text.height, 3);
            EXPECT_DOUBLE_EQ(e[i].text.width, 10);
            ExpectPoint(e[i].text.insertion, {180, rows[i] - 4});
        }
    }
}
