// The side guide rod's sheet (drw_2).
#include <gtest/gtest.h>

#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

TEST(RodSheet, DrawsTheDefaultBarWithItsTwoBrokenOutSections) {
    testsupport::DrawingSession session("rod_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();

    EXPECT_EQ(job->type, 2);
    EXPECT_EQ(job->baseX, 40.0);
    EXPECT_EQ(job->baseY, 190.0);
    EXPECT_EQ(job->format, 3);
    EXPECT_EQ(job->scale, 1.0);
    EXPECT_EQ(job->dimensionParams.at("D2R1"), 220.0);
    EXPECT_EQ(job->dimensionParams.at("D2R2"), 12.0);
    EXPECT_EQ(job->dimensionParams.at("D2R3"), 15.0);
    EXPECT_EQ(job->dimensionParams.at("D2R4"), 4.0);
    EXPECT_EQ(job->snapParams.size(), 5u);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({"Polyline Hatch Polyline Hatch Polyline", Repeat("Polyline", 10),
                                Repeat("Polyline", 4), Repeat("Dimension", 4), "Polyline MText", "MText MText"}));
    // The sections, left hole first, magenta, hatched at half the pattern's scale.
    const std::vector<Pt> left = {{129, 196}, {130, 194}, {130, 190}, {135, 187}, {140, 190}, {140, 194},
                                  {141, 196}, {137, 196}, {137, 190}, {133, 190}, {133, 196}, {129, 196}};
    const std::vector<Pt> right = {{159, 196}, {160, 194}, {160, 190}, {165, 187}, {170, 190}, {170, 194},
                                   {171, 196}, {167, 196}, {167, 190}, {163, 190}, {163, 196}, {159, 196}};
    ExpectPolyline(e[0], left);
    EXPECT_EQ(e[0].color, 6);
    ExpectHatch(e[1], 0, 0.5, 1.5875, PolygonArea(left));
    ExpectPolyline(e[2], right);
    EXPECT_EQ(e[2].color, 6);
    ExpectHatch(e[3], 0, 0.5, 1.5875, PolygonArea(right));
    // The bar runs into each hole and back.
    ExpectPolyline(e[4], {{40, 190}, {40, 196}, {133, 196}, {133, 190}, {137, 190}, {137, 196}, {163, 196},
                          {163, 190}, {167, 190}, {167, 196}, {260, 196}, {260, 184}, {40, 184}, {40, 190}});
    EXPECT_EQ(e[4].color, 256);
    // Each hole's mouth, then its thread 1 outside the walls and along the bottom, thin.
    for (int hole = 0; hole < 2; ++hole) {
        SCOPED_TRACE(hole ? "right hole" : "left hole");
        const double c = hole ? 165 : 135;
        const int i = 5 + 5 * hole;
        ExpectLine(e[i], {c - 2, 196}, {c + 2, 196}, 256);
        ExpectLine(e[i + 1], {c - 3, 196}, {c - 3, 190}, 5);
        ExpectLine(e[i + 2], {c - 3, 190}, {c - 2, 190}, 5);
        ExpectLine(e[i + 3], {c + 2, 190}, {c + 3, 190}, 5);
        ExpectLine(e[i + 4], {c + 3, 190}, {c + 3, 196}, 5);
    }
    // The bar's axis and middle line overshoot 5, the holes' axes 3.
    ExpectLine(e[15], {35, 190}, {265, 190}, 3);
    ExpectLine(e[16], {150, 201}, {150, 179}, 3);
    ExpectLine(e[17], {135, 199}, {135, 187}, 3);
    ExpectLine(e[18], {165, 199}, {165, 187}, 3);

    ExpectLinearDimension(e[19], {40, 184}, {260, 184}, {150, 169}, true, " 220");
    ExpectLinearDimension(e[20], {260, 184}, {260, 196}, {275, 190}, false, " \\U+2205 12");
    ExpectLinearDimension(e[21], {150, 196}, {165, 196}, {157.5, 211}, true, " 15");
    ExpectLinearDimension(e[22], {133, 196}, {137, 196}, {120, 211}, true, "2 отв \\U+2205 4");
    ExpectRoughnessSign(e[23], e[24], {50, 196}, true, "Rz25");
    EXPECT_EQ(e[25].text.text, "1:1");
    EXPECT_EQ(e[26].text.text, "Стержень");
}

TEST(RodSheet, LongestBarStillEndsInsideTheSheet) {
    testsupport::DrawingSession session("rod_upper");
    B1 = 16;
    B2 = 300;
    B17 = 80;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->dimensionParams.at("D2R1"), 328.0);
    EXPECT_EQ(job->dimensionParams.at("D2R3"), 20.0);
    const auto e = SheetEntities(session, *job);
    ASSERT_GE(e.size(), 5u);
    // Middle at 204, holes at 184 and 224, the right end at 368.
    EXPECT_EQ(e[0].polyline.vertices[3].p.x, 184.0);
    EXPECT_EQ(e[2].polyline.vertices[3].p.x, 224.0);
    EXPECT_EQ(e[4].polyline.vertices[10].p.x, 368.0);
}
