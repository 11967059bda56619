// The leg's sheet 8 and its assembly view, against the real drawing server.
#include <gtest/gtest.h>

#include "parts/Leg.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// The lower-end section and the contour at the default parameters, part coordinates.
const std::vector<Pt> kSection = {{6, -56},  {4, -56},  {4, -58},  {6, -60},  {2, -60},  {2, -58}, {0, -56},
                                  {-2, -58}, {-2, -60}, {-6, -60}, {-4, -58}, {-4, -56}, {-6, -56}, {-6, -52},
                                  {-3, -54}, {0, -52},  {3, -54},  {6, -52},  {6, -56}};
const std::vector<Pt> kContour = {{-5, 0},   {5, 0},    {5, -20},  {6, -20},  {6, -56},  {4, -56},  {4, -58},
                                  {6, -60},  {2, -60},  {2, -58},  {0, -56},  {-2, -58}, {-2, -60}, {-6, -60},
                                  {-4, -58}, {-4, -56}, {-6, -56}, {-6, -20}, {-5, -20}, {-5, 0}};

std::vector<Pt> OnSheet(const std::vector<Pt>& part, double x, double y, double s) {
    std::vector<Pt> sheet;
    for (const Pt& p : part) sheet.push_back({x + p.x * s, y + p.y * s});
    return sheet;
}

}  // namespace

TEST(LegSheet, DrawsTheDefaultLegWithItsHatchedLowerEnd) {
    testsupport::DrawingSession session("leg_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawLegSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 8);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 260);
    EXPECT_EQ(job->format, 4);
    EXPECT_EQ(job->scale, 2.0);
    EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"D8R1", 60}, {"D8R2", 12}, {"D8R3", 10}, {"D8R4", 20},
                                                      {"D8R5", 2}, {"D8R6", 2}, {"D8R7", 2}, {"D8R8", 4}}));
    TSnapParams& snap = job->snapParams;
    EXPECT_EQ(snap.size(), 9u);
    ExpectSnap(snap["D8R1"], {90, 260}, {88, 140}, {75, 200});
    ExpectSnap(snap["D8R5"], {100, 148}, {100, 144}, {127, 163});
    ExpectSnap(snap["D8R6"], {100, 144}, {100, 140}, {142, 125});
    ExpectPoint(snap["D8RZ1"].p1, {90, 240});

    const auto e = SheetEntities(session, "drw_8.dxf", 4);
    ASSERT_EQ(KindsOf(e), Join({"Polyline Hatch", Repeat("Polyline", 5), Repeat("Dimension", 8),
                                "Polyline MText MText MText"}));
    const std::vector<Pt> section = OnSheet(kSection, 100, 260, 2);
    ExpectPolyline(e[0], section);
    EXPECT_EQ(e[0].color, 6);
    ExpectHatch(e[1], 0, 1.0, 3.175, PolygonArea(section));
    ExpectPolyline(e[2], OnSheet(kContour, 100, 260, 2));
    EXPECT_EQ(e[2].color, 256);
    ExpectPolyline(e[3], {{90, 220}, {110, 220}});
    ExpectPolyline(e[4], {{96, 144}, {104, 144}});
    ExpectPolyline(e[5], {{96, 140}, {104, 140}});
    ExpectPolyline(e[6], {{100, 265}, {100, 135}});
    EXPECT_EQ(e[6].color, 3);

    ExpectLinearDimension(e[7], {90, 260}, {88, 140}, {75, 200}, false, " 60");
    ExpectLinearDimension(e[8], {88, 140}, {112, 140}, {100, 110}, true, " \\U+2205 12");
    ExpectLinearDimension(e[9], {90, 260}, {110, 260}, {100, 275}, true, " \\U+2205 10");
    ExpectLinearDimension(e[10], {110, 260}, {110, 220}, {127, 240}, false, " 20");
    ExpectLinearDimension(e[11], {100, 148}, {100, 144}, {127, 163}, false, " 2");
    ExpectLinearDimension(e[12], {100, 144}, {100, 140}, {142, 125}, false, " 2");
    ExpectLinearDimension(e[13], {108, 144}, {112, 140}, {110, 125}, true, " 2");
    ExpectLinearDimension(e[14], {104, 140}, {96, 140}, {100, 125}, true, " \\U+2205 4");

    ExpectRoughnessSign(e[15], e[16], {90, 240}, false, "Rz25");
    EXPECT_EQ(e[17].text.text, "2:1");
    EXPECT_EQ(e[18].text.text, "Ножка");
}

TEST(LegSheet, HalfMillimetreDiametersShowTheNextWholeNumber) {
    testsupport::DrawingSession session("leg_sheet_half");
    B1 = 12.5;
    session.RunJob(DrawLegSheet);
    const auto e = SheetEntities(session, "drw_8.dxf", 4);
    ASSERT_GE(e.size(), 10u);
    EXPECT_EQ(e[8].dimension.textOverride, " \\U+2205 13");
    EXPECT_EQ(e[9].dimension.textOverride, " \\U+2205 11");
}

TEST(LegView, DrawsTheLegAtFullSizeWithTheAssemblyHatch) {
    testsupport::DrawingSession session("leg_view");
    AssemblyDrawing assembly;
    const double origin[2] = {0, 0};
    DrawLegView(assembly.ModelSpace(), origin);
    const auto e = assembly.TakeDrawn();
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ASSERT_EQ(KindsOf(e), Join({"Polyline Hatch", Repeat("Polyline", 5)}));
    ExpectPolyline(e[0], kSection);
    EXPECT_EQ(e[0].color, 6);
    // The A1 template is an imperial-measurement drawing: pattern scale 10 gives 1.25 mm.
    ExpectHatch(e[1], 0, 10.0, 1.25, PolygonArea(kSection));
    ExpectPolyline(e[2], kContour);
    ExpectPolyline(e[3], {{-5, -20}, {5, -20}});
    ExpectPolyline(e[6], {{0, 5}, {0, -65}});
    EXPECT_TRUE(DrawingJobs.empty());

    // The shank's foot follows the larger rod; the lower end does not move.
    for (const auto& rods : {std::pair{14.0, 12.0}, std::pair{12.0, 14.0}}) {
        B6 = rods.first;
        B7 = rods.second;
        const double point[2] = {200, 100};
        DrawLegView(assembly.ModelSpace(), point);
        const auto moved = assembly.TakeDrawn();
        ASSERT_GE(moved.size(), 3u);
        EXPECT_DOUBLE_EQ(moved[2].polyline.vertices[2].p.y, 100 - 22);
        EXPECT_DOUBLE_EQ(moved[2].polyline.vertices[7].p.y, 100 - 60);
    }
}
