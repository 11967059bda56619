// The handwheel's sheet (drw_1) and its section on the assembly drawing.
#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/Handwheel.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// The default section's outlines at base point (80, 180) and scale 2.
const std::vector<Pt> kO1 = {{80, 198}, {88, 198}, {88, 190}, {80, 190}, {80, 198}};
const std::vector<Pt> kO2 = {{100, 198}, {100, 228}, {120, 228}, {120, 220}, {108, 220},
                             {108, 190}, {96, 190},  {96, 198},  {100, 198}};
const std::vector<Pt> kO3 = {{80, 170}, {108, 170}, {108, 140}, {120, 140}, {120, 132},
                             {100, 132}, {100, 162}, {80, 162}, {80, 170}};

}  // namespace

TEST(HandwheelSheet, DrawsTheDefaultSectionWithItsDimensionsMarksAndTitle) {
    testsupport::DrawingSession session("handwheel_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawHandwheelSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();

    EXPECT_EQ(job->type, 1);
    EXPECT_EQ(job->baseX, 80.0);
    EXPECT_EQ(job->baseY, 180.0);
    EXPECT_EQ(job->format, 4);
    EXPECT_EQ(job->scale, 2.0);
    const std::vector<std::pair<std::string, double>> sizes = {{"D1R1", 48}, {"D1R2", 20}, {"D1R3", 10},
                                                               {"D1R4", 18}, {"D1R5", 10}, {"D1R6", 4},
                                                               {"D1R7", 4},  {"D1R8", 40}};
    ASSERT_EQ(job->dimensionParams.size(), sizes.size());
    for (const auto& [key, value] : sizes) EXPECT_EQ(job->dimensionParams.at(key), value) << key;
    EXPECT_EQ(job->snapParams.size(), 10u);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({"Polyline Hatch Polyline Hatch Polyline Hatch", Repeat("Polyline", 5),
                                Repeat("Polyline", 2), Repeat("Dimension", 8), "Polyline MText Polyline MText",
                                "MText MText"}));
    ExpectPolyline(e[0], kO1);
    ExpectHatch(e[1], 0, 1.0, 3.175, PolygonArea(kO1));
    ExpectPolyline(e[2], kO2);
    ExpectHatch(e[3], 0, 1.0, 3.175, PolygonArea(kO2));
    ExpectPolyline(e[4], kO3);
    ExpectHatch(e[5], 0, 1.0, 3.175, PolygonArea(kO3));
    for (int i : {0, 2, 4}) EXPECT_EQ(e[i].color, 256);
    // Across the bore at the free face, the end of the bore, the rim face, across the hole.
    ExpectLine(e[6], {80, 190}, {80, 170}, 256);
    ExpectLine(e[7], {108, 190}, {108, 170}, 256);
    ExpectLine(e[8], {120, 220}, {120, 140}, 256);
    ExpectLine(e[9], {88, 198}, {96, 198}, 256);
    ExpectLine(e[10], {88, 190}, {96, 190}, 256);
    // The hole's axis, then the part's.
    ExpectLine(e[11], {92, 203}, {92, 185}, 3);
    ExpectLine(e[12], {75, 180}, {125, 180}, 3);

    // Values are the unscaled sizes; every point is scaled: "D1R1" reads 48 across 96 mm.
    ExpectLinearDimension(e[13], {120, 228}, {120, 132}, {150, 180}, false, " \\U+2205 48");
    EXPECT_NEAR(e[13].dimension.measurement, 96.0, 1e-9);
    ExpectLinearDimension(e[14], {80, 162}, {120, 132}, {100, 102}, true, " 20");
    ExpectLinearDimension(e[15], {80, 190}, {80, 170}, {65, 180}, false, " \\U+2205 10");
    ExpectLinearDimension(e[16], {80, 198}, {80, 162}, {50, 180}, false, " \\U+2205 18");
    ExpectLinearDimension(e[17], {80, 162}, {100, 132}, {90, 117}, true, " 10");
    ExpectLinearDimension(e[18], {80, 198}, {88, 198}, {84, 243}, true, " 4");
    ExpectLinearDimension(e[19], {88, 198}, {96, 198}, {106, 243}, true, " \\U+2205 4");
    ExpectLinearDimension(e[20], {120, 220}, {120, 140}, {135, 180}, false, " \\U+2205 40");

    ExpectRoughnessSign(e[21], e[22], {96, 228}, false, "Rz25");
    ExpectRoughnessSign(e[23], e[24], {108, 228}, true, "Rz200");
    EXPECT_EQ(e[25].text.text, "2:1");
    EXPECT_EQ(e[26].text.text, "Маховик");
}

TEST(HandwheelSheet, RimReachesItsWidestAtTheUpperBound) {
    testsupport::DrawingSession session("handwheel_upper");
    B7 = 16;
    B15 = 64;
    B16 = 26;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawHandwheelSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = SheetEntities(session, *job);
    ASSERT_GE(e.size(), 5u);
    // Rim 64 at scale 2: from y = 116 to 244; bore 14, hub 22, recess 56, width 26.
    ExpectPolyline(e[2], {{100, 202}, {100, 244}, {132, 244}, {132, 236}, {108, 236},
                          {108, 194}, {96, 194},  {96, 202},  {100, 202}});
    ExpectPolyline(e[4], {{80, 166}, {108, 166}, {108, 124}, {132, 124}, {132, 116},
                          {100, 116}, {100, 158}, {80, 158}, {80, 166}});
}

TEST(HandwheelView, DrawsTheSectionAtFullSizeAboutThePoint) {
    testsupport::DrawingSession session("handwheel_view");
    session.RunJob(DrawHandwheelSheet);
    const std::size_t jobs = DrawingJobs.size();
    AssemblyDrawing assembly;
    const double x = 340, y = 420;
    const double point[2] = {x, y};
    DrawHandwheelView(assembly.ModelSpace(), point);
    const auto first = assembly.TakeDrawn();
    ASSERT_EQ(KindsOf(first), Join({"Polyline Hatch Polyline Hatch Polyline Hatch", Repeat("Polyline", 5)}));
    ExpectPolyline(first[0], {{x, y + 9}, {x + 4, y + 9}, {x + 4, y + 5}, {x, y + 5}, {x, y + 9}});
    // Hatched at the assembly's pattern scale: 10 in its imperial-measurement drawing, 1.25 apart.
    for (int i : {1, 3, 5}) {
        EXPECT_EQ(first[i].hatch.scale, 10.0);
        EXPECT_NEAR(first[i].hatch.spacing, 1.25, 1e-12);
    }
    geo::Box vertices;
    for (const auto& entity : OfKind(first, Kind::Polyline))
        for (const auto& v : entity.polyline.vertices) vertices.Add(v.p);
    EXPECT_EQ(vertices.minX, x);
    EXPECT_EQ(vertices.maxX, x + 20);
    EXPECT_EQ(vertices.minY, y - 24);
    EXPECT_EQ(vertices.maxY, y + 24);

    // No state between calls: the same point gives the same entities again.
    DrawHandwheelView(assembly.ModelSpace(), point);
    const auto second = assembly.TakeDrawn();
    ASSERT_EQ(KindsOf(second), KindsOf(first));
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i].kind == Kind::Polyline) {
            std::vector<Pt> vertices;
            for (const auto& v : first[i].polyline.vertices) vertices.push_back({v.p.x, v.p.y});
            ExpectPolyline(second[i], vertices, 0.0);
        }

    // The private job never entered the job list: the lookup still reads the sheet's job.
    EXPECT_EQ(DrawingJobs.size(), jobs);
    EXPECT_EQ(GetSheetValue("D1R1"), 48.0);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
