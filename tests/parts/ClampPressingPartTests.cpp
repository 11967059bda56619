// The clamp pressing part's sheet (drw_4), triangular and square, with and without the central
// hole, and the two regions its plan gives the assembly drawing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/ClampPressingPart.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

constexpr double kPi = std::numbers::pi;
// The triangular part's positions are written to three decimals.
constexpr double kRounded = 1e-3;

void ExpectPressingPartSizes(const _tag_DRAWINGPARAMS& job, double R3, double R4) {
    EXPECT_EQ(job.type, 4);
    EXPECT_EQ(job.baseX, 210.0);
    EXPECT_EQ(job.baseY, 190.0);
    EXPECT_EQ(job.format, 3);
    EXPECT_EQ(job.scale, 0.5);
    const auto& d = job.dimensionParams;
    ASSERT_EQ(d.size(), 11u);
    const std::vector<std::pair<std::string, double>> sizes = {
        {"D4R1", 200}, {"D4R2", 4}, {"D4R3", R3}, {"D4R4", R4}, {"D4R5", 12}, {"D4R6", 16},
        {"D4R7", 8},   {"D4R8", 4}, {"D4R9", 2},  {"D4R10", 10}, {"D4R11", 18}};
    for (const auto& [key, value] : sizes) EXPECT_NEAR(d.at(key), value, 1e-3) << key;
    // Every record is stored, whether or not the central hole is drawn.
    EXPECT_EQ(job.snapParams.size(), 13u);
}

// The section's entities from S1 on, for the corner-hole heights yU and yD.
void ExpectSection(const std::vector<EntityInfo>& e, std::size_t i, double yU, double yD, bool hole,
                   double tolerance) {
    const std::vector<Pt> S1 = {{290, yU + 8}, {292, yU + 8}, {292, yU + 6}, {291, yU + 6},
                                {291, yU + 2}, {290, yU + 2}, {290, yU + 8}};
    const std::vector<Pt> S2 = {{290, yD - 8}, {290, yD - 2}, {291, yD - 2}, {291, yD - 6},
                                {292, yD - 6}, {292, yD - 8}, {290, yD - 8}};
    ExpectPolyline(e[i], S1, tolerance);
    ExpectHatch(e[i + 1], 0, 0.5, 1.5875, PolygonArea(S1));
    ExpectPolyline(e[i + 2], S2, tolerance);
    ExpectHatch(e[i + 3], 0, 0.5, 1.5875, PolygonArea(S2));
    ExpectLine(e[i + 4], {290, yU + 2}, {290, yU - 2}, 256, tolerance);
    ExpectLine(e[i + 5], {291, yU + 2}, {291, yU - 2}, 256, tolerance);
    ExpectLine(e[i + 6], {290, yD - 2}, {290, yD + 2}, 256, tolerance);
    ExpectLine(e[i + 7], {291, yD - 2}, {291, yD + 2}, 256, tolerance);
    // The right face seen beyond the cut; its upper end stops at the hole's top edge.
    ExpectLine(e[i + 8], {292, yU + 2}, {292, yD - 6}, 256, tolerance);
    ExpectLine(e[i + 9], {285, yU}, {296, yU}, 3, tolerance);
    ExpectLine(e[i + 10], {285, yD}, {296, yD}, 3, tolerance);
    ExpectLine(e[i + 11], {285, 190}, {297, 190}, 3, tolerance);
    // The pieces between the corner holes and the middle are 1 wide and end at one or two rounded
    // heights: their areas move by up to twice the rounding.
    if (hole) {
        const std::vector<Pt> S3 = {{290, yU - 2}, {291, yU - 2}, {291, 194.5}, {292, 194.5},
                                    {292, 192.5},  {290, 192.5},  {290, yU - 2}};
        const std::vector<Pt> S4 = {{290, yD + 2}, {291, yD + 2}, {291, 185.5}, {292, 185.5},
                                    {292, 187.5},  {290, 187.5},  {290, yD + 2}};
        ExpectPolyline(e[i + 12], S3, tolerance);
        ExpectHatch(e[i + 13], 0, 0.5, 1.5875, PolygonArea(S3), 2 * tolerance);
        ExpectPolyline(e[i + 14], S4, tolerance);
        ExpectHatch(e[i + 15], 0, 0.5, 1.5875, PolygonArea(S4), 2 * tolerance);
        ExpectLine(e[i + 16], {290, 192.5}, {290, 187.5}, 256, tolerance);
    } else {
        const std::vector<Pt> middle = {{290, yU - 2}, {291, yU - 2}, {291, yD + 2}, {290, yD + 2}, {290, yU - 2}};
        ExpectPolyline(e[i + 12], middle, tolerance);
        ExpectHatch(e[i + 13], 0, 0.5, 1.5875, PolygonArea(middle), 2 * tolerance);
    }
}

std::string SectionKinds(bool hole) {
    return Join({"Polyline Hatch Polyline Hatch", Repeat("Polyline", 5), Repeat("Polyline", 3),
                 hole ? "Polyline Hatch Polyline Hatch Polyline" : "Polyline Hatch"});
}

std::vector<EntityInfo> DimensionsOf(const std::vector<EntityInfo>& e) { return OfKind(e, Kind::Dimension); }

}  // namespace

TEST(ClampPressingPartSheet, TriangularPartAtTheDefaults) {
    testsupport::DrawingSession session("pressing_part_triangular");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampPressingPartSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectPressingPartSizes(*job, 66.667, 203.227);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({Repeat("Arc", 6), Repeat("Polyline", 6), Repeat("Circle", 5), Repeat("Polyline", 8),
                                "Polyline", SectionKinds(true), Repeat("Dimension", 11),
                                "Polyline MText Polyline MText", "MText MText"}));
    const Pt K1{116, 190}, K2{204, 240.807}, K3{204, 139.193}, H{176.667, 190};
    ExpectArc(e[0], K1, 6, 2 * kPi / 3, 4 * kPi / 3);
    ExpectPoint(e[0].arc.startPoint, {113, 195.196}, kRounded);
    ExpectPoint(e[0].arc.endPoint, {113, 184.804}, kRounded);
    ExpectArc(e[1], K1, 8, 2 * kPi / 3, 4 * kPi / 3);
    ExpectArc(e[2], K2, 6, 0, 2 * kPi / 3, kRounded);
    ExpectArc(e[3], K2, 8, 0, 2 * kPi / 3, kRounded);
    ExpectArc(e[4], K3, 6, 4 * kPi / 3, 0, kRounded);
    ExpectArc(e[5], K3, 8, 4 * kPi / 3, 0, kRounded);
    // Corner centres 101.614 apart on the sheet.
    EXPECT_NEAR(e[2].arc.center.y - e[4].arc.center.y, 101.614, 1e-3);
    ExpectLine(e[6], {113, 195.196}, {201, 246.003}, 256, kRounded);
    ExpectLine(e[7], {112, 196.928}, {200, 247.735}, 256, kRounded);
    ExpectLine(e[8], {210, 240.807}, {210, 139.193}, 256, kRounded);
    ExpectLine(e[9], {212, 240.807}, {212, 139.193}, 256, kRounded);
    for (int i = 0; i < 3; ++i) ExpectCircle(e[12 + i], i == 0 ? K1 : i == 1 ? K2 : K3, 2, kRounded);
    ExpectCircle(e[15], H, 2.5, kRounded);
    ExpectCircle(e[16], H, 4.5, kRounded);
    // Three corner crosses and the central hole's, of the boss's size.
    ExpectLine(e[23], {H.x - 6.5, 190}, {H.x + 6.5, 190}, 3, kRounded);
    ExpectLine(e[25], {100, 190}, {217, 190}, 3);
    ExpectSection(e, 26, 240.807, 139.193, true, kRounded);

    const auto d = DimensionsOf(e);
    ASSERT_EQ(d.size(), 11u);
    ExpectLinearDimension(d[0], {110, 190}, {210, 139.193}, {160, 124.193}, true, " 200", kRounded);
    ExpectLinearDimension(d[1], {210, 139.193}, {212, 139.193}, {222, 124.193}, true, " 4", kRounded);
    ExpectLinearDimension(d[2], H, {210, 190}, {193.333, 220}, true, " 67", kRounded);
    ExpectLinearDimension(d[3], K2, K3, {230, 190}, false, " 203", kRounded);
    EXPECT_EQ(d[4].dimension.textOverride, "R12");
    ExpectPoint(d[4].dimension.textPosition, {101, 200});
    EXPECT_EQ(d[5].dimension.textOverride, "R16");
    ExpectPoint(d[5].dimension.textPosition, {101, 180});
    ExpectLinearDimension(d[6], {202, 240.807}, {206, 240.807}, {225, 270.807}, true, "3 отв \\U+2205 8", kRounded);
    ExpectLinearDimension(d[7], {290, 139.193}, {292, 139.193}, {302, 124.193}, true, " 4", kRounded);
    ExpectLinearDimension(d[8], {291, 240.807}, {292, 240.807}, {302, 255.807}, true, " 2", kRounded);
    EXPECT_EQ(d[9].dimension.textOverride, " \\U+2205 10");
    ExpectPoint(d[9].dimension.textPosition, {156.667, 175}, kRounded);
    EXPECT_EQ(d[10].dimension.textOverride, " \\U+2205 18");
    ExpectPoint(d[10].dimension.textPosition, {156.667, 205}, kRounded);

    const std::size_t marks = e.size() - 6;
    ExpectRoughnessSign(e[marks], e[marks + 1], {110, 160}, false, "Rz200");
    ExpectRoughnessSign(e[marks + 2], e[marks + 3], {202, 255.807}, false, "Rz25", kRounded);
    EXPECT_EQ(e[marks + 4].text.text, "1:2");
    EXPECT_EQ(e[marks + 5].text.text, "Прижимная часть зажима");
}

TEST(ClampPressingPartSheet, SquarePartAtTheDefaults) {
    testsupport::DrawingSession session("pressing_part_square");
    V1 = 0.0;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampPressingPartSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectPressingPartSizes(*job, 100, 176);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({Repeat("Arc", 8), Repeat("Polyline", 8), Repeat("Circle", 6), Repeat("Polyline", 10),
                                "Polyline Polyline", SectionKinds(true), Repeat("Dimension", 11),
                                "Polyline MText Polyline MText", "MText MText"}));
    const Pt K1{116, 234}, K2{204, 234}, K3{204, 146}, K4{116, 146}, H{160, 190};
    ExpectArc(e[0], K1, 6, kPi / 2, kPi);
    ExpectArc(e[1], K1, 8, kPi / 2, kPi);
    ExpectArc(e[2], K4, 6, kPi, 3 * kPi / 2);
    ExpectArc(e[3], K4, 8, kPi, 3 * kPi / 2);
    ExpectArc(e[4], K2, 6, 0, kPi / 2);
    ExpectArc(e[5], K2, 8, 0, kPi / 2);
    ExpectArc(e[6], K3, 6, 3 * kPi / 2, 0);
    ExpectArc(e[7], K3, 8, 3 * kPi / 2, 0);
    // Inner outline 110..210 by 140..240, outer 108..212 by 138..242.
    ExpectLine(e[8], {116, 242}, {204, 242}, 256);
    ExpectLine(e[9], {116, 240}, {204, 240}, 256);
    ExpectLine(e[10], {212, 234}, {212, 146}, 256);
    ExpectLine(e[11], {210, 234}, {210, 146}, 256);
    ExpectLine(e[12], {204, 138}, {116, 138}, 256);
    ExpectLine(e[13], {204, 140}, {116, 140}, 256);
    ExpectLine(e[14], {108, 146}, {108, 234}, 256);
    ExpectLine(e[15], {110, 146}, {110, 234}, 256);
    int i = 16;
    for (Pt K : {K1, K2, K3, K4}) ExpectCircle(e[i++], K, 2);
    ExpectCircle(e[i++], H, 2.5);
    ExpectCircle(e[i++], H, 4.5);
    // The horizontal axis 5 beyond the outer outline, the vertical one 8 + 5 beyond it.
    ExpectLine(e[32], {103, 190}, {217, 190}, 3);
    ExpectLine(e[33], {160, 255}, {160, 125}, 3);
    ExpectSection(e, 34, 234, 146, true, kExact);

    const auto d = DimensionsOf(e);
    ASSERT_EQ(d.size(), 11u);
    ExpectLinearDimension(d[0], {110, 146}, {210, 146}, {160, 131}, true, " 200");
    ExpectLinearDimension(d[2], H, {210, 190}, {185, 220}, true, " 100");
    ExpectLinearDimension(d[3], K2, K3, {230, 190}, false, " 176");
    ExpectPoint(d[4].dimension.textPosition, {96, 234});
    ExpectPoint(d[5].dimension.textPosition, {96, 254});
    EXPECT_EQ(d[6].dimension.textOverride, "4 отв \\U+2205 8");
    const std::size_t marks = e.size() - 6;
    ExpectRoughnessSign(e[marks], e[marks + 1], {108, 160}, false, "Rz200");
    ExpectRoughnessSign(e[marks + 2], e[marks + 3], {202, 249}, false, "Rz25");
}

TEST(ClampPressingPartSheet, WithoutTheCentralHoleLeavesOutItsCirclesCrossAndDimensions) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1 == 1.0 ? "triangular" : "square");
        testsupport::DrawingSession session("pressing_part_no_hole");
        V1 = v1;
        V2 = 0.0;
        _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampPressingPartSheet);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        ExpectPressingPartSizes(*job, v1 == 1.0 ? 66.667 : 100, v1 == 1.0 ? 203.227 : 176);
        const auto e = SheetEntities(session, *job);
        const int corners = v1 == 1.0 ? 3 : 4;
        ASSERT_EQ(KindsOf(e), Join({Repeat("Arc", 2 * corners), Repeat("Polyline", 2 * corners),
                                    Repeat("Circle", corners), Repeat("Polyline", 2 * corners),
                                    Repeat("Polyline", v1 == 1.0 ? 1 : 2), SectionKinds(false),
                                    Repeat("Dimension", 8), "Polyline MText Polyline MText", "MText MText"}));
        const std::size_t section = 7 * corners + (v1 == 1.0 ? 1 : 2);
        ExpectSection(e, section, v1 == 1.0 ? 240.807 : 234, v1 == 1.0 ? 139.193 : 146, false,
                      v1 == 1.0 ? kRounded : kExact);
        for (const auto& d : DimensionsOf(e)) EXPECT_NE(d.dimension.kind, inspect::DimKind::Diametric);
    }
}

namespace {

// The half of a plate of rounded corners below its symmetry line: the corner centres' triangle
// (or square) of side L grown by r, halved, less the half circle of the hole.
double HalfTriangleArea(double L, double r, double hole) {
    return (std::sqrt(3.0) / 4 * L * L + 3 * L * r + kPi * r * r) / 2 - kPi * hole * hole / 2;
}
double HalfSquareArea(double L, double r, double hole) {
    return (L * L + 4 * L * r + kPi * r * r) / 2 - kPi * hole * hole / 2;
}

struct RegionCase {
    const char* name;
    double v1, v2;
    int arcs;
    double innerArea, outerArea;
    double left, right, bottom;  // inner outline's extent relative to the base point
};

void ExpectRegion(const EntityInfo& region, double area, double minX, double maxX, double minY, double maxY) {
    ASSERT_EQ(region.kind, Kind::Region);
    ASSERT_EQ(region.region.loops.size(), 1u);
    EXPECT_NEAR(region.region.area, area, 1e-3);
    geo::Box vertices;
    bool arcs = false;
    for (const auto& v : region.region.loops.front().vertices) {
        vertices.Add(v.p);
        arcs = arcs || v.bulge != 0.0;
    }
    EXPECT_TRUE(arcs) << "the corner arcs are kept as arcs";
    EXPECT_NEAR(vertices.minX, minX, 1e-3);
    EXPECT_NEAR(vertices.maxX, maxX, 1e-3);
    EXPECT_NEAR(vertices.maxY, maxY, 1e-6);
    // The lowest vertex is an arc's end; the arc itself reaches minY.
    EXPECT_GE(vertices.minY, minY - 1e-6);
}

}  // namespace

TEST(PressingPartRegions, LowerHalfOfThePlanAsAnInnerAndAnOuterRegion) {
    const double L3 = 2 * (200 - 24) / std::sqrt(3.0), L4 = 176;
    const RegionCase cases[] = {
        {"triangular with the hole", 1.0, 1.0, 6, HalfTriangleArea(L3, 12, 9), HalfTriangleArea(L3, 16, 5), 200, 0,
         L3 / 2 + 12},
        {"triangular without it", 1.0, 0.0, 4, HalfTriangleArea(L3, 12, 0), HalfTriangleArea(L3, 16, 0), 200, 0,
         L3 / 2 + 12},
        {"square with the hole", 0.0, 1.0, 6, HalfSquareArea(L4, 12, 9), HalfSquareArea(L4, 16, 5), 200, 0, 100},
        {"square without it", 0.0, 0.0, 4, HalfSquareArea(L4, 12, 0), HalfSquareArea(L4, 16, 0), 200, 0, 100},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::DrawingSession session("pressing_part_regions");
        V1 = c.v1;
        V2 = c.v2;
        _tag_DRAWINGPARAMS* sheet = session.RunJob(DrawClampPressingPartSheet);
        const std::size_t jobs = DrawingJobs.size();
        AssemblyDrawing assembly;
        const double X = 520, Y = 300;
        const double point[2] = {X, Y};
        IAcadRegionPtr inner, outer;
        inspect::ClearJournal();
        if (c.v1 == 1.0)
            MakeTriangularPressingPartRegions(assembly.ModelSpace(), point, std::addressof(inner),
                                              std::addressof(outer));
        else
            MakeSquarePressingPartRegions(assembly.ModelSpace(), point, std::addressof(inner), std::addressof(outer));
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        const auto journal = inspect::Journal();
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "AddArc"), c.arcs);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "AddPolyline 2"), c.v1 == 1.0 ? 8 : 10);

        // Only the two regions remain: the curves were used up.
        const auto drawn = assembly.TakeDrawn();
        ASSERT_EQ(KindsOf(drawn), "Region Region");
        ASSERT_TRUE(inner);
        ASSERT_TRUE(outer);
        const auto innerInfo = inspect::EntityOf(inner.get());
        const auto outerInfo = inspect::EntityOf(outer.get());
        ASSERT_TRUE(innerInfo && outerInfo);
        ExpectRegion(*innerInfo, c.innerArea, X - c.left, X - c.right, Y - c.bottom, Y);
        ExpectRegion(*outerInfo, c.outerArea, X - c.left - 4, X - c.right + 4, Y - c.bottom - 4, Y);

        // The private job stayed out of the list: the lookup reads the sheet-4 job.
        EXPECT_EQ(DrawingJobs.size(), jobs);
        EXPECT_EQ(GetSheetValue("D4R3"), sheet->dimensionParams.at("D4R3"));
    }
}

TEST(PressingPartRegions, SquareRegionsCloseEvenBeforeSheetFourIsDrawn) {
    testsupport::DrawingSession session("pressing_part_regions_alone");
    V1 = 0.0;
    AssemblyDrawing assembly;
    const double point[2] = {520, 300};
    IAcadRegionPtr inner, outer;
    MakeSquarePressingPartRegions(assembly.ModelSpace(), point, std::addressof(inner), std::addressof(outer));
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ASSERT_TRUE(inner && outer);
    EXPECT_NEAR(inspect::EntityOf(inner.get())->region.area, HalfSquareArea(176, 12, 9), 1e-3);
    EXPECT_NEAR(inspect::EntityOf(outer.get())->region.area, HalfSquareArea(176, 16, 5), 1e-3);
}
