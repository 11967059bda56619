// The central guide rod's sheet 5, its front view and its seven top-view regions, against the
// real drawing server.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/CentralGuideRod.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// The sheet's outline and its fourteen lines with their colours at the default parameters.
const std::vector<Pt> kOutline = {{40, 195},  {41, 196},  {70, 196},  {145, 196}, {145, 195}, {155, 195},
                                  {155, 196}, {230, 196}, {259, 196}, {260, 195}, {274, 195}, {274, 185},
                                  {260, 185}, {259, 184}, {230, 184}, {155, 184}, {155, 185}, {145, 185},
                                  {145, 184}, {70, 184},  {41, 184},  {40, 185},  {40, 195}};
struct Line {
    Pt from, to;
    int color;
};
const Line kLines[14] = {
    {{41, 196}, {41, 184}, 256},   {{70, 196}, {70, 184}, 256},   {{145, 195}, {145, 185}, 256},
    {{155, 195}, {155, 185}, 256}, {{230, 196}, {230, 184}, 256}, {{259, 196}, {259, 184}, 256},
    {{260, 195}, {260, 185}, 256}, {{40, 195}, {70, 195}, 5},     {{40, 185}, {70, 185}, 5},
    {{230, 195}, {260, 195}, 5},   {{230, 185}, {260, 185}, 5},   {{264, 195}, {264, 190}, 4},
    {{264, 190}, {268, 190}, 4},   {{268, 190}, {268, 195}, 4},
};

// The box of a region's vertices.
geo::Box BoundsOf(const inspect::RegionInfo& region) {
    geo::Box b;
    for (const auto& loop : region.loops)
        for (const auto& v : loop.vertices) b.Add(v.p);
    return b;
}

}  // namespace

TEST(CentralGuideRodSheet, DrawsTheDefaultRodAsThePartGivesIt) {
    testsupport::DrawingSession session("central_guide_rod_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawCentralGuideRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 5);
    EXPECT_EQ(job->baseX, 40);
    EXPECT_EQ(job->baseY, 190);
    EXPECT_EQ(job->format, 3);
    EXPECT_EQ(job->scale, 1.0);
    EXPECT_EQ(job->dimensionParams,
              (TDimensionParams{{"D5R1", 220}, {"D5R2", 12}, {"D5R3", 30}, {"D5R4", 75}, {"D5R5", 10},
                                {"D5R6", 10}, {"D5R7", 14}, {"D5R8", 10}, {"D5R9", 4}}));
    EXPECT_EQ(job->snapParams.size(), 10u);
    ExpectPoint(job->snapParams["D5RZ1"].p1, {50, 196});

    const auto e = SheetEntities(session, "drw_5.dxf", 3);
    ASSERT_EQ(KindsOf(e), Join({Repeat("Polyline", 16), Repeat("Dimension", 9), "Polyline MText MText MText"}));
    ExpectPolyline(e[0], kOutline);
    EXPECT_EQ(e[0].color, 256);
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        ExpectPolyline(e[1 + i], {kLines[i].from, kLines[i].to});
        EXPECT_EQ(e[1 + i].color, kLines[i].color);
    }
    ExpectPolyline(e[15], {{35, 190}, {279, 190}});
    EXPECT_EQ(e[15].color, 3);

    // Dimensions in key order.
    ExpectLinearDimension(e[16], {40, 190}, {260, 190}, {150, 169}, true, " 220");
    ExpectLinearDimension(e[17], {40, 184}, {40, 196}, {30, 190}, false, " \\U+2205 12");
    ExpectLinearDimension(e[18], {40, 196}, {70, 196}, {55, 211}, true, " 30");
    ExpectLinearDimension(e[19], {70, 196}, {145, 196}, {107.5, 211}, true, " 75");
    ExpectLinearDimension(e[20], {145, 196}, {155, 196}, {150, 211}, true, " 10");
    ExpectLinearDimension(e[21], {155, 195}, {155, 185}, {170, 190}, false, " \\U+2205 10");
    ExpectLinearDimension(e[22], {260, 190}, {274, 190}, {267, 169}, true, " 14");
    ExpectLinearDimension(e[23], {274, 195}, {274, 185}, {299, 190}, false, " \\U+2205 10");
    ExpectLinearDimension(e[24], {264, 195}, {268, 195}, {283, 210}, true, " \\U+2205 4");

    ExpectRoughnessSign(e[25], e[26], {50, 196}, true, "Rz25");
    EXPECT_EQ(e[27].text.text, "1:1");
    EXPECT_EQ(e[28].text.text, "Центральный направляющий стержень");
}

TEST(CentralGuideRodSheet, HalfMillimetreEndSectionsShowTheNextWholeNumber) {
    testsupport::DrawingSession session("central_guide_rod_half");
    B2 = 251;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawCentralGuideRodSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_DOUBLE_EQ(job->dimensionParams["D5R1"], 271);
    EXPECT_DOUBLE_EQ(job->dimensionParams["D5R3"], 55.5);
    // The neck stays 10 long and centred on the body.
    const _tag_SNAPPOINTS& neck = job->snapParams["D5R5"];
    EXPECT_DOUBLE_EQ(neck.p2.x - neck.p1.x, 10);
    EXPECT_DOUBLE_EQ((neck.p1.x + neck.p2.x) / 2, 40 + 271 / 2.0);
    const auto e = SheetEntities(session, "drw_5.dxf", 3);
    ASSERT_GE(e.size(), 19u);
    EXPECT_EQ(e[18].dimension.textOverride, " 56");
}

TEST(CentralGuideRodView, DrawsTheSheetsEntitiesAtTheGivenPoint) {
    testsupport::DrawingSession session("central_guide_rod_view");
    session.RunJob(DrawCentralGuideRodSheet);
    const auto sheet = SheetEntities(session, "drw_5.dxf", 3);
    ASSERT_GE(sheet.size(), 16u);

    AssemblyDrawing assembly;
    const double first[2] = {500, 300}, second[2] = {100, 420};
    DrawCentralGuideRodView(assembly.ModelSpace(), first);
    const auto a = assembly.TakeDrawn();
    DrawCentralGuideRodView(assembly.ModelSpace(), second);
    const auto b = assembly.TakeDrawn();
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ASSERT_EQ(KindsOf(a), Repeat("Polyline", 16));
    ASSERT_EQ(KindsOf(b), Repeat("Polyline", 16));
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        ExpectPolyline(a[i], Shifted(sheet[i], 460, 110));
        ExpectPolyline(b[i], Shifted(sheet[i], 60, 230));
        EXPECT_EQ(a[i].color, sheet[i].color);
    }
    // Outline from x0 to x0 + 234, axis 5 beyond both ends, neck from x0 + 105 to x0 + 115.
    ExpectPolyline(a[15], {{495, 300}, {739, 300}});
    EXPECT_DOUBLE_EQ(a[0].polyline.vertices[3].p.x, 605);
    EXPECT_DOUBLE_EQ(a[0].polyline.vertices[5].p.x, 615);
    EXPECT_EQ(DrawingJobs.size(), 1u);
}

TEST(CentralGuideRodRegions, HandsBackSevenRegionsOfTheBodyAndNoPolyline) {
    testsupport::DrawingSession session("central_guide_rod_regions");
    _tag_DRAWINGPARAMS* sheetJob = session.RunJob(DrawCentralGuideRodSheet);
    AssemblyDrawing assembly;
    const double x = 300, y = 200, point[2] = {x, y};
    IAcadRegionPtr r[7];
    MakeCentralGuideRodRegions(assembly.ModelSpace(), point, std::addressof(r[0]), std::addressof(r[1]),
                               std::addressof(r[2]), std::addressof(r[3]), std::addressof(r[4]),
                               std::addressof(r[5]), std::addressof(r[6]));
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(KindsOf(assembly.Drawn()), Repeat("Region", 7));

    // Left end section, middle, right end section, inner bands, chamfer zones.
    const struct {
        geo::Box box;
        double area;
        int color;
    } expected[7] = {
        {{x, y - 6, x + 30, y + 6}, 360 - 1, 256},   {{x + 30, y - 6, x + 190, y + 6}, 160 * 12, 256},
        {{x + 190, y - 6, x + 220, y + 6}, 359, 256}, {{x, y - 5, x + 30, y + 5}, 300, 5},
        {{x + 190, y - 5, x + 220, y + 5}, 300, 5},   {{x, y - 6, x + 1, y + 6}, 11, 5},
        {{x + 219, y - 6, x + 220, y + 6}, 11, 5},
    };
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("region " + std::to_string(k + 1));
        ASSERT_TRUE(r[k]);
        const auto info = inspect::EntityOf(r[k].get());
        ASSERT_TRUE(info.has_value());
        ASSERT_EQ(info->kind, Kind::Region);
        EXPECT_EQ(info->color, expected[k].color);
        EXPECT_NEAR(info->region.area, expected[k].area, 1e-6);
        const geo::Box b = BoundsOf(info->region);
        EXPECT_NEAR(b.minX, expected[k].box.minX, 1e-9);
        EXPECT_NEAR(b.minY, expected[k].box.minY, 1e-9);
        EXPECT_NEAR(b.maxX, expected[k].box.maxX, 1e-9);
        EXPECT_NEAR(b.maxY, expected[k].box.maxY, 1e-9);
    }
    // The view's private job is nowhere in the run: lookups still read the sheet's job.
    EXPECT_EQ(DrawingJobs.size(), 1u);
    EXPECT_EQ(GetSheetValue("D5R1"), sheetJob->dimensionParams["D5R1"]);
}
