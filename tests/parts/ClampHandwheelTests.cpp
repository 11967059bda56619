// The clamp handwheel's sheet 11 and its assembly view, against the real drawing server.
#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/ClampHandwheel.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// Both halves' area at the default sizes, sheet scale 2: ring wall, disc and boss wall.
double HalfArea(double s) { return (4 * 10 + 5 * 4 + 4 * 6) * s * s; }

}  // namespace

TEST(ClampHandwheelSheet, DrawsTheDefaultHandwheelAsThePartGivesIt) {
    testsupport::DrawingSession session("clamp_handwheel_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampHandwheelSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();

    EXPECT_EQ(job->type, 11);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 200);
    EXPECT_EQ(job->format, 4);
    EXPECT_EQ(job->scale, 2.0);
    EXPECT_EQ(job->dimensionParams,
              (TDimensionParams{{"D11R1", 26}, {"D11R2", 16}, {"D11R3", 8}, {"D11R4", 4}, {"D11R5", 6}}));
    ASSERT_EQ(job->snapParams.size(), 6u);
    EXPECT_DOUBLE_EQ(job->snapParams["D11RZ1"].p1.x, 74);
    EXPECT_DOUBLE_EQ(job->snapParams["D11RZ1"].p1.y, 180);

    const auto e = SheetEntities(session, "drw_11.dxf", 4);
    ASSERT_EQ(KindsOf(e),
              "Polyline Hatch Polyline Hatch Polyline Polyline Polyline Polyline "
              "Dimension Dimension Dimension Dimension Dimension Polyline MText MText MText");
    // The two halves, each hatched right after it at angle 0, pattern scale 1 on the A4 sheet.
    ExpectPolyline(e[0], {{74, 200}, {82, 200}, {82, 188}, {92, 188}, {92, 168}, {84, 168}, {84, 180}, {74, 180},
                          {74, 200}});
    ExpectHatch(e[1], 0.0, 1.0, 3.175, HalfArea(2));
    ExpectPolyline(e[2], {{118, 200}, {126, 200}, {126, 180}, {116, 180}, {116, 168}, {108, 168}, {108, 188},
                          {118, 188}, {118, 200}});
    ExpectHatch(e[3], 0.0, 1.0, 3.175, HalfArea(2));
    EXPECT_EQ(e[0].color, 256);
    // The three edge lines and the axis.
    ExpectPolyline(e[4], {{82, 200}, {118, 200}});
    ExpectPolyline(e[5], {{92, 188}, {108, 188}});
    ExpectPolyline(e[6], {{92, 168}, {108, 168}});
    ExpectPolyline(e[7], {{100, 205}, {100, 163}});
    EXPECT_EQ(e[7].color, 3);
    // Dimensions in key order.
    ExpectLinearDimension(e[8], {74, 200}, {126, 200}, {100, 230}, true, " \\U+2205 26");
    ExpectLinearDimension(e[9], {126, 200}, {100, 168}, {156, 184}, false, " 16");
    ExpectLinearDimension(e[10], {92, 168}, {108, 168}, {100, 153}, true, " \\U+2205 8");
    ExpectLinearDimension(e[11], {118, 200}, {126, 200}, {122, 215}, true, " 4");
    ExpectLinearDimension(e[12], {126, 180}, {100, 168}, {141, 174}, false, " 6");
    // The roughness mark, its vertex on the ring's outer face, turned along it.
    ASSERT_EQ(e[13].polyline.vertices.size(), 4u);
    EXPECT_NEAR(e[13].polyline.vertices[1].p.x, 74, 1e-9);
    EXPECT_NEAR(e[13].polyline.vertices[1].p.y, 180, 1e-9);
    EXPECT_NEAR(e[13].polyline.vertices[0].p.x, 71, 1e-9);  // (x - 2, y + 3) turned by a quarter
    EXPECT_NEAR(e[13].polyline.vertices[0].p.y, 178, 1e-9);
    EXPECT_EQ(e[14].text.text, "Rz25");
    EXPECT_EQ(e[15].text.text, "2:1");
    EXPECT_EQ(e[16].text.text, "Маховик зажима");
}

TEST(ClampHandwheelSheet, DrawsAFractionalDiameterAtItsSizeAndRoundsItsText) {
    testsupport::DrawingSession session("clamp_handwheel_fractional");
    B9 = 26.5;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampHandwheelSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = SheetEntities(session, "drw_11.dxf", 4);
    ASSERT_GE(e.size(), 9u);
    EXPECT_DOUBLE_EQ(e[0].polyline.vertices[0].p.x, 100 - 26.5);
    EXPECT_DOUBLE_EQ(e[2].polyline.vertices[1].p.x, 100 + 26.5);
    EXPECT_EQ(e[8].dimension.textOverride, " \\U+2205 27");
    // The run's later jobs read the sizes of this one.
    EXPECT_EQ(GetSheetValue("D11R1"), 26.5);
    EXPECT_EQ(GetSheetValue("D11R5"), 6);
    EXPECT_EQ(job->dimensionParams.size(), 5u);
}

TEST(ClampHandwheelView, DrawsBothHalvesAndTheTopLineAtThePointAtScaleOne) {
    testsupport::DrawingSession session("clamp_handwheel_view");
    AssemblyDrawing a1;
    for (const Pt at : {Pt{0, 0}, Pt{512.5, 318}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        double point[2] = {at.x, at.y};
        DrawClampHandwheelView(a1.ModelSpace(), point);
        const auto e = a1.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Polyline Hatch Polyline Hatch Polyline");
        std::vector<Pt> left{{-13, 0}, {-9, 0}, {-9, -6}, {-4, -6}, {-4, -16}, {-8, -16}, {-8, -10}, {-13, -10},
                             {-13, 0}};
        std::vector<Pt> right{{9, 0}, {13, 0}, {13, -10}, {8, -10}, {8, -16}, {4, -16}, {4, -6}, {9, -6}, {9, 0}};
        std::vector<Pt> line{{-9, 0}, {9, 0}};
        for (auto* list : {&left, &right, &line})
            for (Pt& p : *list) p = {p.x + at.x, p.y + at.y};
        ExpectPolyline(e[0], left);
        ExpectPolyline(e[2], right);
        ExpectPolyline(e[4], line);
        // Pattern scale 10 on the A1 drawing: lines 1.25 apart.
        ExpectHatch(e[1], 0.0, 10.0, 1.25, HalfArea(1));
        ExpectHatch(e[3], 0.0, 10.0, 1.25, HalfArea(1));
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    // The view's private job never joins the run's jobs.
    EXPECT_TRUE(DrawingJobs.empty());
}
