// The clamp fixing base's sheet 10 with its stepped section A-A, and its assembly outline,
// against the real drawing server.
#include <gtest/gtest.h>

#include "parts/ClampFixingBase.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// The seven section pieces at the default parameters, top to bottom.
const std::vector<Pt> kPieces[7] = {
    {{260, 218}, {266, 218}, {266, 211}, {262, 211}, {262, 208}, {260, 208}, {260, 218}},
    {{260, 204}, {262, 204}, {262, 201}, {266, 201}, {266, 190}, {260, 190}, {260, 204}},
    {{260, 186}, {266, 186}, {266, 185}, {262, 185}, {262, 182}, {260, 182}, {260, 186}},
    {{260, 178}, {262, 178}, {262, 175}, {266, 175}, {266, 165}, {262, 165}, {262, 162}, {260, 162}, {260, 178}},
    {{260, 158}, {262, 158}, {262, 155}, {266, 155}, {266, 154}, {260, 154}, {260, 158}},
    {{260, 150}, {266, 150}, {266, 139}, {262, 139}, {262, 136}, {260, 136}, {260, 150}},
    {{260, 132}, {262, 132}, {262, 129}, {266, 129}, {266, 122}, {260, 122}, {260, 132}},
};
// The sixteen hole edges behind the cutting plane: u and the two v of each.
const struct {
    double u, from, to;
} kEdges[16] = {
    {266, 211, 201}, {262, 208, 204}, {260, 208, 204}, {266, 190, 186}, {260, 190, 186}, {266, 185, 175},
    {262, 182, 178}, {260, 182, 178}, {266, 165, 155}, {262, 162, 158}, {260, 162, 158}, {266, 154, 150},
    {260, 154, 150}, {266, 139, 129}, {262, 136, 132}, {260, 136, 132},
};

const std::string kSheetKinds =
    Join({"Polyline", Repeat("Circle", 14), Repeat("Polyline Hatch", 7), Repeat("Polyline", 16 + 16 + 9),
          "Polyline Polyline Polyline Polyline Leader MText Leader MText", "Polyline MText", Repeat("Dimension", 11),
          "Polyline MText Polyline MText MText MText"});

}  // namespace

TEST(ClampFixingBaseSheet, DrawsThePlanAndTheSteppedSectionAsThePartGivesThem) {
    testsupport::DrawingSession session("clamp_fixing_base_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampFixingBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 10);
    EXPECT_EQ(job->baseX, 100);
    EXPECT_EQ(job->baseY, 170);
    EXPECT_EQ(job->format, 3);
    EXPECT_EQ(job->scale, 1.0);
    EXPECT_EQ(job->dimensionParams,
              (TDimensionParams{{"D10R1", 96}, {"D10R2", 60}, {"D10R3", 30}, {"D10R4", 72}, {"D10R5", 36},
                                {"D10R6", 20}, {"D10R7", 10}, {"D10R8", 4}, {"D10R9", 4}, {"D10R10", 6},
                                {"D10R11", 4}}));
    TSnapParams& snap = job->snapParams;
    EXPECT_EQ(snap.size(), 14u);
    const _tag_SNAPPOINTS& cut = snap["D10S1"];
    ExpectPoint(cut.p1, {115, 248});
    ExpectPoint(cut.p2, {145, 102});
    ExpectPoint(cut.p3, {115, 197});
    ExpectPoint(cut.p4, {130, 197});
    ExpectPoint(cut.p5, {130, 143});
    ExpectPoint(cut.p6, {145, 143});
    ExpectPoint(cut.p7, {260, 233});

    const auto e = SheetEntities(session, "drw_10.dxf", 3);
    ASSERT_EQ(KindsOf(e), kSheetKinds);
    // Plan view: the plate, two circles on each stepped hole, one on each plain hole.
    ExpectPolyline(e[0], {{100, 218}, {160, 218}, {160, 122}, {100, 122}, {100, 218}});
    const Pt stepped[6] = {{115, 206}, {145, 206}, {130, 180}, {130, 160}, {115, 134}, {145, 134}};
    for (int i = 0; i < 6; ++i) {
        ExpectCircle(e[1 + 2 * i], stepped[i], 5);
        ExpectCircle(e[2 + 2 * i], stepped[i], 2);
    }
    ExpectCircle(e[13], {130, 188}, 2);
    ExpectCircle(e[14], {130, 152}, 2);
    // Section A-A: seven hatched pieces, then the hole edges.
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k + 2));
        ExpectPolyline(e[15 + 2 * k], kPieces[k]);
        ExpectHatch(e[16 + 2 * k], 0, 1.0, 3.175, PolygonArea(kPieces[k]));
    }
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("edge " + std::to_string(i + 9));
        ExpectPolyline(e[29 + i], {{kEdges[i].u, kEdges[i].from}, {kEdges[i].u, kEdges[i].to}});
    }
    // Crosses 2 beyond each hole (counterbore circles for stepped holes), then the nine axes.
    ExpectPolyline(e[45], {{108, 206}, {122, 206}});
    ExpectPolyline(e[46], {{115, 213}, {115, 199}});
    ExpectPolyline(e[57], {{126, 188}, {134, 188}});
    ExpectPolyline(e[58], {{130, 192}, {130, 184}});
    ExpectPolyline(e[61], {{130, 223}, {130, 117}});
    ExpectPolyline(e[62], {{95, 170}, {165, 170}});
    const double axes[7] = {170, 206, 188, 180, 160, 152, 134};
    for (int i = 0; i < 7; ++i) ExpectPolyline(e[63 + i], {{255, axes[i]}, {271, axes[i]}});
    for (int i = 45; i <= 69; ++i) EXPECT_EQ(e[i].color, 3);
    // The cutting line: end strokes, the two steps, arrows from the left with their letters.
    ExpectPolyline(e[70], {{115, 251}, {115, 245}});
    ExpectPolyline(e[71], {{145, 105}, {145, 99}});
    ExpectPolyline(e[72], {{115, 200}, {115, 197}, {130, 197}, {130, 194}});
    ExpectPolyline(e[73], {{130, 146}, {130, 143}, {145, 143}, {145, 140}});
    for (int i = 70; i <= 73; ++i) EXPECT_EQ(e[i].color, 256);
    const struct {
        int leader;
        Pt tip, letter;
    } arrows[2] = {{74, {115, 248}, {107.5, 252}}, {76, {145, 102}, {137.5, 98}}};
    for (const auto& a : arrows) {
        const auto& leader = e[a.leader].leader;
        ASSERT_EQ(leader.points.size(), 2u);
        EXPECT_NEAR(leader.points[0].x, a.tip.x, 1e-9);
        EXPECT_NEAR(leader.points[0].y, a.tip.y, 1e-9);
        EXPECT_NEAR(leader.points[1].x, a.tip.x - 10, 1e-9);
        EXPECT_NEAR(leader.points[1].y, a.tip.y, 1e-9);
        EXPECT_EQ(leader.leaderType, 2);
        EXPECT_EQ(leader.arrowhead, 6);
        EXPECT_EQ(e[a.leader].color, 256);
        const auto& letter = e[a.leader + 1];
        EXPECT_EQ(letter.text.text, "\xD0\x90");  // Cyrillic capital A
        EXPECT_EQ(letter.color, 256);
        EXPECT_NEAR(letter.text.insertion.x, a.letter.x, 1e-9);
        EXPECT_NEAR(letter.text.insertion.y, a.letter.y, 1e-9);
    }
    // The caption over its short line: Cyrillic A, hyphen, Latin A.
    ExpectPolyline(e[78], {{260, 233}, {270, 233}});
    EXPECT_EQ(e[79].text.text, "\xD0\x90-A");
    EXPECT_NEAR(e[79].text.insertion.x, 264.5, 1e-9);
    EXPECT_NEAR(e[79].text.insertion.y, 237, 1e-9);
    EXPECT_EQ(e[79].text.height, 4.0);

    // Dimensions in key order, the hole diameters with their counts.
    ExpectLinearDimension(e[80], {100, 218}, {100, 122}, {85, 170}, false, " 96");
    ExpectLinearDimension(e[81], {100, 218}, {160, 218}, {130, 238}, true, " 60");
    ExpectLinearDimension(e[82], {115, 206}, {145, 206}, {130, 228}, true, " 30");
    ExpectLinearDimension(e[83], {145, 206}, {145, 134}, {190, 170}, false, " 72");
    ExpectLinearDimension(e[84], {130, 188}, {130, 152}, {180, 170}, false, " 36");
    ExpectLinearDimension(e[85], {130, 180}, {130, 160}, {170, 170}, false, " 20");
    ExpectDiameterDimension(e[86], {115, 206}, 10, {110, 191}, "6 отв \\U+2205 10");
    ExpectDiameterDimension(e[87], {115, 206}, 4, {135, 211}, "6 отв \\U+2205 4");
    ExpectDiameterDimension(e[88], {130, 188}, 4, {150, 198}, "2 отв \\U+2205 4");
    ExpectLinearDimension(e[89], {260, 122}, {266, 122}, {263, 102}, true, " 6");
    ExpectLinearDimension(e[90], {262, 134}, {266, 122}, {276, 112}, true, " 4");

    ExpectRoughnessSign(e[91], e[92], {100, 188}, false, "Rz200");
    ExpectRoughnessSign(e[93], e[94], {115, 139}, true, "Rz25");
    EXPECT_EQ(e[95].text.text, "1:1");
    EXPECT_EQ(e[96].text.text, "База закрепления зажима");
}

TEST(ClampFixingBaseSheet, HalfMillimetreSpacingsShowTheNextWholeNumber) {
    testsupport::DrawingSession session("clamp_fixing_base_half");
    B5 = 125;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampFixingBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_DOUBLE_EQ(job->dimensionParams["D10R5"], 38.5);
    // The cutting line steps at three eighths of the outer rows' spacing.
    EXPECT_DOUBLE_EQ(job->snapParams["D10S1"].p3.y, 170 + 3 * 77 / 8.0);
    const auto e = SheetEntities(session, "drw_10.dxf", 3);
    ASSERT_EQ(KindsOf(e), kSheetKinds);
    EXPECT_EQ(e[83].dimension.textOverride, " 77");
    EXPECT_EQ(e[84].dimension.textOverride, " 39");
}

TEST(ClampFixingBaseOutline, HandsBackThePlatesRectangleAndMakesOnlyTwoRecords) {
    testsupport::DrawingSession session("clamp_fixing_base_outline");
    _tag_DRAWINGPARAMS* sheetJob = session.RunJob(DrawClampFixingBaseSheet);
    AssemblyDrawing assembly;
    const double X = 500, Y = 250, point[2] = {X, Y};
    IAcadPolylinePtr outline;
    DrawClampFixingBaseOutline(assembly.ModelSpace(), point, std::addressof(outline));
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(KindsOf(assembly.TakeDrawn()), "Polyline");
    ASSERT_TRUE(outline);
    ExpectPolyline(*inspect::EntityOf(outline.get()), {{X, Y + 48}, {X + 60, Y + 48}, {X + 60, Y - 48}, {X, Y - 48},
                                                       {X, Y + 48}});
    EXPECT_EQ(DrawingJobs.size(), 1u);
    EXPECT_EQ(sheetJob->snapParams.size(), 14u);
}
