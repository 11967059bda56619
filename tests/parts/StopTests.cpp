// The stop's sheet 15 and its assembly view, against the real drawing server.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/SheetProcedures.h"
#include "parts/Stop.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {
constexpr double kPi = std::numbers::pi;
}

TEST(StopSheet, DrawsTheDefaultProfileAndSectionAsThePartGivesThem) {
    testsupport::DrawingSession session("stop_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawStopSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 15);
    EXPECT_EQ(job->baseX, 50);
    EXPECT_EQ(job->baseY, 180);
    EXPECT_EQ(job->scale, 1.0);
    EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"D15R1", 8}, {"D15R2", 16}, {"D15R3", 6}, {"D15R4", 4},
                                                      {"D15R5", 60}, {"D15R6", 30}}));

    const auto e = SheetEntities(session, "drw_15.dxf", 4);
    ASSERT_EQ(KindsOf(e),
              "Arc Polyline Polyline Polyline Polyline Hatch Polyline Hatch Polyline Hatch Polyline "
              "Polyline Polyline Polyline Polyline Polyline Polyline Polyline Polyline "
              "Dimension Dimension Dimension Dimension Dimension Dimension Polyline MText MText MText");
    // Profile view: the groove over the top from P1 to Q1, the outline, the hole's thin sides.
    EXPECT_NEAR(e[0].arc.center.x, 50, 1e-9);
    EXPECT_NEAR(e[0].arc.center.y, 180, 1e-9);
    EXPECT_DOUBLE_EQ(e[0].arc.radius, 6);
    EXPECT_NEAR(e[0].arc.startAngle, 0, 1e-12);
    EXPECT_NEAR(e[0].arc.endAngle, kPi, 1e-12);
    ExpectPolyline(e[1], {{56, 180}, {58, 180}, {58, 188}, {42, 188}, {42, 180}, {44, 180}});
    ExpectPolyline(e[2], {{48, 188}, {48, 180 + 4 * std::sqrt(2.0)}});
    ExpectPolyline(e[3], {{52, 188}, {52, 180 + 4 * std::sqrt(2.0)}});
    EXPECT_EQ(e[2].color, 4);
    EXPECT_EQ(e[3].color, 4);
    // Section: three cut faces, each hatched, the walls below, the holes' edges.
    ExpectPolyline(e[4], {{100, 188}, {113, 188}, {113, 186}, {100, 186}, {100, 188}});
    ExpectHatch(e[5], 0, 1, 3.175, 13 * 2);
    ExpectPolyline(e[6], {{117, 188}, {143, 188}, {143, 186}, {117, 186}, {117, 188}});
    ExpectHatch(e[7], 0, 1, 3.175, 26 * 2);
    ExpectPolyline(e[8], {{147, 188}, {160, 188}, {160, 186}, {147, 186}, {147, 188}});
    ExpectHatch(e[9], 0, 1, 3.175, 13 * 2);
    ExpectPolyline(e[10], {{100, 186}, {100, 180}, {160, 180}, {160, 186}});
    ExpectPolyline(e[11], {{113, 188}, {117, 188}});
    ExpectPolyline(e[12], {{113, 186}, {117, 186}});
    ExpectPolyline(e[13], {{143, 188}, {147, 188}});
    ExpectPolyline(e[14], {{143, 186}, {147, 186}});
    // Axes of the profile, the section and the two holes.
    ExpectPolyline(e[15], {{50, 193}, {50, 175}});
    ExpectPolyline(e[16], {{130, 193}, {130, 175}});
    ExpectPolyline(e[17], {{115, 193}, {115, 181}});
    ExpectPolyline(e[18], {{145, 193}, {145, 181}});
    for (int i = 15; i <= 18; ++i) EXPECT_EQ(e[i].color, 3);
    // Dimensions in key order, the groove's as a radius.
    ExpectLinearDimension(e[19], {50, 180}, {50, 188}, {32, 184}, false, " 8");
    ExpectLinearDimension(e[20], {42, 188}, {58, 188}, {50, 218}, true, " 16");
    ASSERT_EQ(e[21].dimension.kind, inspect::DimKind::Radial);
    EXPECT_NEAR(e[21].dimension.center.x, 50, 1e-9);
    EXPECT_NEAR(e[21].dimension.center.y, 180, 1e-9);
    EXPECT_NEAR(std::hypot(e[21].dimension.chord.x - 50, e[21].dimension.chord.y - 180), 6, 1e-9);
    EXPECT_GT(e[21].dimension.chord.y, 180);  // on the groove, which is the upper half
    EXPECT_NEAR(e[21].dimension.textPosition.x, 68, 1e-9);
    EXPECT_NEAR(e[21].dimension.textPosition.y, 190, 1e-9);
    EXPECT_EQ(e[21].dimension.textOverride, "R6");
    ExpectLinearDimension(e[22], {48, 188}, {52, 188}, {50, 203}, true, " \\U+2205 4");
    ExpectLinearDimension(e[23], {100, 188}, {160, 188}, {130, 213}, true, " 60");
    ExpectLinearDimension(e[24], {115, 188}, {145, 188}, {130, 203}, true, " 30");
    // Roughness mark upright on the section's top face, on its centre line.
    ExpectPolyline(e[25], {{128, 191}, {130, 188}, {133, 193}, {143, 193}});
    EXPECT_EQ(e[26].text.text, "Rz25");
    EXPECT_EQ(e[27].text.text, "1:1");
    EXPECT_EQ(e[28].text.text, "Упор");
}

TEST(StopSheet, TakesItsHeightFromTheLargerRodAndItsGrooveFromTheSideRod) {
    struct Case {
        double b6, b7, b17;
        double height, groove;
        const char* spacingText;
    };
    const Case cases[] = {
        {16, 12, 60, 10, 8, " 30"},
        {12, 16, 60, 10, 6, " 30"},
        {12, 12, 65, 8, 6, " 33"},  // 32.5 rounded half up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "B6 " << c.b6 << ", B7 " << c.b7 << ", B17 " << c.b17);
        testsupport::DrawingSession session("stop_sheet_cases");
        B6 = c.b6;
        B7 = c.b7;
        B17 = c.b17;
        session.RunJob(DrawStopSheet);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        EXPECT_EQ(GetSheetValue("D15R1"), c.height);
        EXPECT_EQ(GetSheetValue("D15R3"), c.groove);
        const auto e = SheetEntities(session, "drw_15.dxf", 4);
        ASSERT_GE(e.size(), 25u);
        // The cut band of the section lies between the groove's top and the top face.
        const double holeLeft = 100 + c.b17 / 4 - 2;
        ExpectPolyline(e[4], {{100, 180 + c.height}, {holeLeft, 180 + c.height}, {holeLeft, 180 + c.groove},
                              {100, 180 + c.groove}, {100, 180 + c.height}});
        // The hole's sides end on the groove.
        const auto& side = e[2].polyline.vertices;
        EXPECT_NEAR(std::hypot(side[1].p.x - 50, side[1].p.y - 180), c.groove, 1e-9);
        // The section is as long as the bar, the holes B17/2 apart.
        EXPECT_NEAR(e[10].polyline.vertices[2].p.x - e[10].polyline.vertices[1].p.x, c.b17, 1e-9);
        EXPECT_EQ(e[24].dimension.textOverride, c.spacingText);
    }
}

TEST(StopView, HatchesTheProfileAsOneFaceAndLaysTheRodInTheGroove) {
    testsupport::DrawingSession session("stop_view");
    session.RunJob(DrawStopSheet);
    AssemblyDrawing a1;
    for (const Pt at : {Pt{0, 0}, Pt{215, 143.5}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        double point[2] = {at.x, at.y};
        DrawStopView(a1.ModelSpace(), point);
        const auto e = a1.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Arc Polyline Hatch Circle");
        EXPECT_NEAR(e[0].arc.startPoint.x, at.x + 6, 1e-9);
        EXPECT_NEAR(e[0].arc.endPoint.x, at.x - 6, 1e-9);
        EXPECT_NEAR(e[0].arc.startAngle, 0, 1e-12);
        EXPECT_NEAR(e[0].arc.endAngle, kPi, 1e-12);
        ExpectPolyline(e[1], {{at.x + 6, at.y}, {at.x + 8, at.y}, {at.x + 8, at.y + 8}, {at.x - 8, at.y + 8},
                              {at.x - 8, at.y}, {at.x - 6, at.y}});
        // The profile less the groove, at 90 degrees, lines 1.25 apart on the A1 drawing.
        ExpectHatch(e[2], kPi / 2, 10.0, 1.25, 16 * 8 - kPi * 36 / 2);
        EXPECT_NEAR(e[3].circle.center.x, at.x, 1e-9);
        EXPECT_NEAR(e[3].circle.center.y, at.y, 1e-9);
        EXPECT_DOUBLE_EQ(e[3].circle.radius, 6);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}

TEST(StopView, ReadsTheRodFromTheStopSheetNotFromItsOwnJob) {
    testsupport::DrawingSession session("stop_view_larger_rod");
    B6 = 14;
    session.RunJob(DrawStopSheet);
    // The view computes its own outline from the parameters as they stand; the rod in the
    // groove keeps the radius the stop sheet stored.
    B6 = 12;
    B7 = 16;
    AssemblyDrawing a1;
    double point[2] = {10, 20};
    DrawStopView(a1.ModelSpace(), point);
    const auto e = a1.TakeDrawn();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_DOUBLE_EQ(e[0].arc.radius, 6);
    EXPECT_NEAR(e[1].polyline.vertices[2].p.y, 30, 1e-9);
    EXPECT_DOUBLE_EQ(e[3].circle.radius, 7);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
