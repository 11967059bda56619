// The foot's sheet 9 and its assembly view, against the real drawing server.
#include <numbers>

#include <gtest/gtest.h>

#include "parts/Foot.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

TEST(FootSheet, DrawsTheDefaultSectionWithTheOpeningsThreeEdges) {
    testsupport::DrawingSession session("foot_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawFootSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 9);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 180);
    EXPECT_EQ(job->format, 4);
    EXPECT_EQ(job->scale, 2.0);
    EXPECT_EQ(job->dimensionParams,
              (TDimensionParams{{"D9R1", 24}, {"D9R2", 8}, {"D9R3", 12}, {"D9R4", 4}, {"D9R5", 2}}));
    EXPECT_EQ(job->snapParams.size(), 6u);
    ExpectPoint(job->snapParams["D9RZ1"].p1, {76, 190});

    const auto e = SheetEntities(session, "drw_9.dxf", 4);
    ASSERT_EQ(KindsOf(e), Join({"Polyline Hatch Polyline Hatch", Repeat("Polyline", 4), Repeat("Dimension", 5),
                                "Polyline MText MText MText"}));
    const std::vector<Pt> left = {{76, 180}, {92, 180}, {92, 176}, {88, 172}, {76, 172}, {76, 180}};
    const std::vector<Pt> right = {{108, 180}, {124, 180}, {124, 172}, {112, 172}, {108, 176}, {108, 180}};
    ExpectPolyline(e[0], left);
    ExpectHatch(e[1], 0, 1.0, 3.175, 120);
    ExpectPolyline(e[2], right);
    ExpectHatch(e[3], 0, 1.0, 3.175, 120);
    // Across the opening at the top face, at the bottom face, and where the cylinder meets the cone.
    ExpectPolyline(e[4], {{92, 180}, {108, 180}});
    ExpectPolyline(e[5], {{88, 172}, {112, 172}});
    ExpectPolyline(e[6], {{92, 176}, {108, 176}});
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(e[i].color, 256);
    ExpectPolyline(e[7], {{100, 185}, {100, 167}});
    EXPECT_EQ(e[7].color, 3);

    ExpectLinearDimension(e[8], {76, 180}, {124, 180}, {100, 210}, true, " \\U+2205 24");
    ExpectLinearDimension(e[9], {92, 180}, {108, 180}, {100, 195}, true, " \\U+2205 8");
    ExpectLinearDimension(e[10], {88, 172}, {112, 172}, {100, 157}, true, " \\U+2205 12");
    ExpectLinearDimension(e[11], {124, 180}, {124, 172}, {154, 176}, false, " 4");
    ExpectLinearDimension(e[12], {124, 180}, {108, 176}, {139, 195}, false, " 2");

    ExpectRoughnessSign(e[13], e[14], {76, 190}, false, "Rz25");
    EXPECT_EQ(e[15].text.text, "2:1");
    EXPECT_EQ(e[16].text.text, "Лапка");
}

TEST(FootSheet, LargestLegGivesTheLargestFootWithItsConeAt45Degrees) {
    testsupport::DrawingSession session("foot_sheet_largest");
    B1 = 16;
    session.RunJob(DrawFootSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = SheetEntities(session, "drw_9.dxf", 4);
    ASSERT_GE(e.size(), 11u);
    ExpectPolyline(e[0], {{72, 180}, {88, 180}, {88, 176}, {84, 172}, {72, 172}, {72, 180}});
    EXPECT_EQ(e[8].dimension.textOverride, " \\U+2205 28");
    EXPECT_EQ(e[9].dimension.textOverride, " \\U+2205 12");
    EXPECT_EQ(e[10].dimension.textOverride, " \\U+2205 16");
}

TEST(FootView, DrawsOnlyTheTwoHalvesHatchedAcrossAtTheAssemblyScale) {
    testsupport::DrawingSession session("foot_view");
    _tag_DRAWINGPARAMS* sheetJob = session.RunJob(DrawFootSheet);
    AssemblyDrawing assembly;
    const double x = 300, y = 150, point[2] = {x, y};
    DrawFootView(assembly.ModelSpace(), point);
    const auto e = assembly.TakeDrawn();
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ASSERT_EQ(KindsOf(e), "Polyline Hatch Polyline Hatch");
    ExpectPolyline(e[0], {{x - 12, y}, {x - 4, y}, {x - 4, y - 2}, {x - 6, y - 4}, {x - 12, y - 4}, {x - 12, y}});
    ExpectHatch(e[1], std::numbers::pi / 2, 10.0, 1.25, 30);
    ExpectPolyline(e[2], {{x + 4, y}, {x + 12, y}, {x + 12, y - 4}, {x + 6, y - 4}, {x + 4, y - 2}, {x + 4, y}});
    ExpectHatch(e[3], std::numbers::pi / 2, 10.0, 1.25, 30);
    EXPECT_EQ(DrawingJobs.size(), 1u);
    EXPECT_EQ(sheetJob->dimensionParams["D9R1"], 24);
}
