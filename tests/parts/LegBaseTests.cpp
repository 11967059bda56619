// The leg base's sheet 6 with and without bevels, and its assembly view, against the real
// drawing server.
#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/LegBase.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// Entities of both views: outline, two circles, six lines, two crosses (two strokes each) and
// three axes; then outline, three circles, four lines, three crosses and four axes.
const std::string kViews = Join({"Polyline Circle Circle", Repeat("Polyline", 6 + 4 + 3), "Polyline",
                                 Repeat("Circle", 3), Repeat("Polyline", 4 + 6 + 4)});
const std::string kMarksAndTitle = "Polyline MText Polyline MText MText MText";

}  // namespace

TEST(LegBaseSheet, DrawsTheDefaultBevelledBlockInTwoViews) {
    testsupport::DrawingSession session("leg_base_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawLegBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 6);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 180);
    EXPECT_EQ(job->format, 3);
    EXPECT_EQ(job->scale, 1.0);
    EXPECT_EQ(job->dimensionParams,
              (TDimensionParams{{"D6R1", 30}, {"D6R2", 140}, {"D6R3", 120}, {"D6R4", 10}, {"D6R5", 10}, {"D6R6", 20},
                                {"D6R7", 72}, {"D6R8", 12}, {"D6R9", 12}, {"D6R10", 10}, {"D6R11", 10}}));
    EXPECT_EQ(job->snapParams.size(), 13u);

    const auto e = SheetEntities(session, "drw_6.dxf", 3);
    ASSERT_EQ(KindsOf(e), Join({kViews, Repeat("Dimension", 11), kMarksAndTitle}));
    // First view: the bevelled outline, the leg holes, the six bore edges, crosses and axes.
    ExpectPolyline(e[0], {{100, 250}, {120, 250}, {130, 240}, {130, 120}, {120, 110}, {100, 110}, {100, 250}});
    EXPECT_EQ(e[0].color, 256);
    ExpectCircle(e[1], {110, 240}, 5);
    ExpectCircle(e[2], {110, 120}, 5);
    const double boreEdges[6] = {222, 210, 186, 174, 150, 138};
    for (int i = 0; i < 6; ++i) {
        ExpectPolyline(e[3 + i], {{100, boreEdges[i]}, {130, boreEdges[i]}});
        EXPECT_EQ(e[3 + i].color, 4);
    }
    ExpectPolyline(e[9], {{103, 240}, {117, 240}});
    ExpectPolyline(e[10], {{110, 247}, {110, 233}});
    ExpectPolyline(e[11], {{103, 120}, {117, 120}});
    ExpectPolyline(e[12], {{110, 127}, {110, 113}});
    ExpectPolyline(e[13], {{95, 216}, {135, 216}});
    ExpectPolyline(e[14], {{95, 180}, {135, 180}});
    ExpectPolyline(e[15], {{95, 144}, {135, 144}});
    for (int i = 9; i <= 15; ++i) EXPECT_EQ(e[i].color, 3);
    // Second view, 140 to the right: the rod bores end-on, the leg holes across its height.
    ExpectPolyline(e[16], {{240, 250}, {260, 250}, {260, 110}, {240, 110}, {240, 250}});
    ExpectCircle(e[17], {250, 216}, 6);
    ExpectCircle(e[18], {250, 180}, 6);
    ExpectCircle(e[19], {250, 144}, 6);
    const double legEdges[4] = {245, 235, 125, 115};
    for (int i = 0; i < 4; ++i) {
        ExpectPolyline(e[20 + i], {{240, legEdges[i]}, {260, legEdges[i]}});
        EXPECT_EQ(e[20 + i].color, 4);
    }
    ExpectPolyline(e[24], {{242, 216}, {258, 216}});
    ExpectPolyline(e[25], {{250, 224}, {250, 208}});
    ExpectPolyline(e[28], {{242, 144}, {258, 144}});
    ExpectPolyline(e[30], {{250, 255}, {250, 105}});
    ExpectPolyline(e[31], {{235, 180}, {265, 180}});
    ExpectPolyline(e[32], {{235, 240}, {265, 240}});
    ExpectPolyline(e[33], {{235, 120}, {265, 120}});

    // Dimensions in key order, the bevel's two last.
    ExpectLinearDimension(e[34], {100, 110}, {130, 120}, {115, 90}, true, " 30");
    ExpectLinearDimension(e[35], {100, 110}, {100, 250}, {70, 180}, false, " 140");
    ExpectLinearDimension(e[36], {110, 120}, {110, 240}, {85, 180}, false, " 120");
    ExpectLinearDimension(e[37], {100, 110}, {110, 120}, {105, 100}, true, " 10");
    ExpectDiameterDimension(e[38], {110, 240}, 10, {150, 250}, " \\U+2205 10");
    ExpectLinearDimension(e[39], {240, 110}, {260, 110}, {250, 100}, true, " 20");
    ExpectLinearDimension(e[40], {250, 144}, {250, 216}, {225, 180}, false, " 72");
    ExpectDiameterDimension(e[41], {250, 180}, 12, {280, 190}, " \\U+2205 12");
    ExpectDiameterDimension(e[42], {250, 216}, 12, {280, 226}, " \\U+2205 12");
    ExpectLinearDimension(e[43], {120, 110}, {130, 120}, {125, 100}, true, " 10");
    ExpectLinearDimension(e[44], {120, 110}, {130, 120}, {145, 115}, false, " 10");

    ExpectRoughnessSign(e[45], e[46], {80, 110}, true, "Rz200");
    ExpectRoughnessSign(e[47], e[48], {110, 125}, true, "Rz25");
    EXPECT_EQ(e[49].text.text, "1:1");
    EXPECT_EQ(e[50].text.text, "База ножек с левой резьбой");
}

TEST(LegBaseSheet, WithoutBevelsDrawsTheRectangleAndNineDimensionsButKeepsTheBevelSizes) {
    testsupport::DrawingSession session("leg_base_sheet_no_bevels");
    V3 = 0.0;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawLegBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    const auto e = SheetEntities(session, "drw_6.dxf", 3);
    ASSERT_EQ(KindsOf(e), Join({kViews, Repeat("Dimension", 9), kMarksAndTitle}));
    ExpectPolyline(e[0], {{100, 250}, {130, 250}, {130, 110}, {100, 110}, {100, 250}});
    EXPECT_EQ(e[42].dimension.kind, inspect::DimKind::Diametric);  // the last one is D6R9's
    EXPECT_EQ(job->dimensionParams.count("D6R10"), 1u);
    EXPECT_EQ(job->dimensionParams.count("D6R11"), 1u);
    ExpectSnap(job->snapParams["D6R11"], {120, 110}, {130, 120}, {145, 115});
}

TEST(LegBaseSheet, HeightFollowsTheLargerRodAndTheSecondViewStaysAtItsOffset) {
    const struct {
        double b6, b7, height;
    } cases[] = {{14, 12, 22}, {12, 16, 24}, {13, 13, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE("B6 " + std::to_string(c.b6) + " B7 " + std::to_string(c.b7));
        testsupport::DrawingSession session("leg_base_height");
        B6 = c.b6;
        B7 = c.b7;
        _tag_DRAWINGPARAMS* job = session.RunJob(DrawLegBaseSheet);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        EXPECT_DOUBLE_EQ(job->dimensionParams["D6R6"], c.height);
        const auto e = SheetEntities(session, "drw_6.dxf", 3);
        ASSERT_GE(e.size(), 17u);
        ExpectPolyline(e[16], {{240, 250}, {240 + c.height, 250}, {240 + c.height, 110}, {240, 110}, {240, 250}});
        ExpectCircle(e[18], {240 + c.height / 2, 180}, c.b7 / 2);
    }
}

TEST(LegBaseView, HandsBackTheOutlineForEachBevelStateAndTheTwoLegHoles) {
    const struct {
        double b1, b5, v3;
        std::vector<Pt> outline;  // part coordinates from the base point
        Pt upperHole;
        double radius;
    } cases[] = {
        {12, 120, 1.0, {{0, 70}, {20, 70}, {30, 60}, {30, -60}, {20, -70}, {0, -70}, {0, 70}}, {10, 60}, 5},
        {12, 120, 0.0, {{0, 70}, {30, 70}, {30, -70}, {0, -70}, {0, 70}}, {10, 60}, 5},
        {12, 120, 0.5, {{0, 70}, {30, 70}, {30, -70}, {0, -70}, {0, 70}}, {10, 60}, 5},
        {16, 180, 1.0, {{0, 104}, {28, 104}, {42, 90}, {42, -90}, {28, -104}, {0, -104}, {0, 104}}, {14, 90}, 7},
    };
    testsupport::DrawingSession session("leg_base_view");
    _tag_DRAWINGPARAMS* sheetJob = session.RunJob(DrawLegBaseSheet);
    AssemblyDrawing assembly;
    const double x = 400, y = 300, point[2] = {x, y};
    for (const auto& c : cases) {
        SCOPED_TRACE("B1 " + std::to_string(c.b1) + " V3 " + std::to_string(c.v3));
        B1 = c.b1;
        B5 = c.b5;
        V3 = c.v3;
        IAcadPolylinePtr outline;
        IAcadCirclePtr upper, lower;
        DrawLegBaseView(assembly.ModelSpace(), point, std::addressof(outline), std::addressof(upper),
                        std::addressof(lower));
        EXPECT_EQ(KindsOf(assembly.TakeDrawn()), "Polyline Circle Circle");
        ASSERT_TRUE(outline && upper && lower);
        std::vector<Pt> expected;
        for (const Pt& p : c.outline) expected.push_back({x + p.x, y + p.y});
        ExpectPolyline(*inspect::EntityOf(outline.get()), expected);
        ExpectCircle(*inspect::EntityOf(upper.get()), {x + c.upperHole.x, y + c.upperHole.y}, c.radius);
        ExpectCircle(*inspect::EntityOf(lower.get()), {x + c.upperHole.x, y - c.upperHole.y}, c.radius);
        EXPECT_EQ(inspect::EntityOf(outline.get())->color, 256);
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(DrawingJobs.size(), 1u);
    EXPECT_EQ(GetSheetValue("D6R4"), 10);
    EXPECT_EQ(sheetJob->dimensionParams["D6R4"], 10);
}
