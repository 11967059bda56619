// The bracket's sheet 18 and its assembly view, against the real drawing server.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/Bracket.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

constexpr double kPi = std::numbers::pi;

// The hatched section at scale s with legs `height` high: the half ring of the bend and both
// legs less their holes.
double SectionArea(double s, double height) {
    return kPi * (15 * 15 - 5 * 5) / 2 * s * s + 2 * (10 - 4) * height * s * s;
}

void ExpectArc(const EntityInfo& e, Pt centre, double radius, Pt start, Pt end) {
    ASSERT_EQ(e.kind, Kind::Arc);
    EXPECT_NEAR(e.arc.center.x, centre.x, 1e-9);
    EXPECT_NEAR(e.arc.center.y, centre.y, 1e-9);
    EXPECT_DOUBLE_EQ(e.arc.radius, radius);
    EXPECT_NEAR(e.arc.startAngle, kPi, 1e-12);
    EXPECT_NEAR(e.arc.endAngle, 0, 1e-12);
    EXPECT_NEAR(e.arc.startPoint.x, start.x, 1e-9);
    EXPECT_NEAR(e.arc.startPoint.y, start.y, 1e-9);
    EXPECT_NEAR(e.arc.endPoint.x, end.x, 1e-9);
    EXPECT_NEAR(e.arc.endPoint.y, end.y, 1e-9);
}

void ExpectRadius(const EntityInfo& e, Pt towards, double radius, const char* text) {
    ASSERT_EQ(e.kind, Kind::Dimension);
    ASSERT_EQ(e.dimension.kind, inspect::DimKind::Radial);
    EXPECT_NEAR(e.dimension.center.x, 70, 1e-9);
    EXPECT_NEAR(e.dimension.center.y, 180, 1e-9);
    // The chord point lies on its arc, to the lower left.
    EXPECT_NEAR(std::hypot(e.dimension.chord.x - 70, e.dimension.chord.y - 180), radius, 1e-9);
    EXPECT_LT(e.dimension.chord.x, 70);
    EXPECT_LT(e.dimension.chord.y, 180);
    EXPECT_NEAR(e.dimension.textPosition.x, towards.x, 1e-9);
    EXPECT_NEAR(e.dimension.textPosition.y, towards.y, 1e-9);
    EXPECT_EQ(e.dimension.textOverride, text);
}

}  // namespace

TEST(BracketSheet, DrawsTheDefaultSectionAndSideViewAsThePartGivesThem) {
    testsupport::DrawingSession session("bracket_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawBracketSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 18);
    EXPECT_EQ(job->baseX, 70);
    EXPECT_EQ(job->baseY, 180);
    EXPECT_EQ(job->scale, 2.0);
    EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"D18R1", 8}, {"D18R2", 5}, {"D18R3", 15}, {"D18R4", 30},
                                                      {"D18R5", 20}, {"D18R6", 10}, {"D18R7", 10}, {"D18R8", 4}}));
    EXPECT_EQ(job->snapParams.size(), 9u);

    const auto e = SheetEntities(session, "drw_18.dxf", 4);
    ASSERT_EQ(KindsOf(e),
              "Arc Arc Polyline Polyline Hatch Polyline Polyline "
              "Polyline Polyline Polyline Polyline Polyline "
              "Polyline Polyline Polyline Polyline Polyline "
              "Dimension Dimension Dimension Dimension Dimension Dimension Dimension Dimension "
              "Polyline MText MText MText");
    // Front view: inner and outer arc, both legs, one hatch over all four, the holes' tops.
    ExpectArc(e[0], {70, 180}, 10, {60, 180}, {80, 180});
    ExpectArc(e[1], {70, 180}, 30, {40, 180}, {100, 180});
    ExpectPolyline(e[2], {{40, 180}, {40, 196}, {46, 196}, {46, 180}, {54, 180}, {54, 196}, {60, 196}, {60, 180}});
    ExpectPolyline(e[3], {{80, 180}, {80, 196}, {86, 196}, {86, 180}, {94, 180}, {94, 196}, {100, 196}, {100, 180}});
    ExpectHatch(e[4], 0, 1, 3.175, SectionArea(2, 8));
    ExpectPolyline(e[5], {{46, 196}, {54, 196}});
    ExpectPolyline(e[6], {{86, 196}, {94, 196}});
    // Side view: outline, the hole and the bend's inner face in colour 4.
    ExpectPolyline(e[7], {{150, 196}, {170, 196}, {170, 150}, {150, 150}, {150, 196}});
    ExpectPolyline(e[8], {{156, 196}, {156, 180}});
    ExpectPolyline(e[9], {{156, 180}, {164, 180}});
    ExpectPolyline(e[10], {{164, 180}, {164, 196}});
    ExpectPolyline(e[11], {{150, 170}, {170, 170}});
    for (int i = 8; i <= 11; ++i) EXPECT_EQ(e[i].color, 4);
    // Axes and the bend's centre line, all in colour 3.
    ExpectPolyline(e[12], {{70, 201}, {70, 145}});
    ExpectPolyline(e[13], {{60, 180}, {80, 180}});
    ExpectPolyline(e[14], {{50, 201}, {50, 175}});
    ExpectPolyline(e[15], {{90, 201}, {90, 175}});
    ExpectPolyline(e[16], {{160, 201}, {160, 145}});
    for (int i = 12; i <= 16; ++i) EXPECT_EQ(e[i].color, 3);
    // Dimensions in key order.
    ExpectLinearDimension(e[17], {70, 180}, {100, 196}, {115, 188}, false, " 8");
    ExpectRadius(e[18], {30, 170}, 10, "R5");
    ExpectRadius(e[19], {30, 160}, 30, "R15");
    ExpectLinearDimension(e[20], {40, 196}, {100, 196}, {70, 241}, true, " 30");
    ExpectLinearDimension(e[21], {50, 196}, {90, 196}, {70, 226}, true, " 20");
    ExpectLinearDimension(e[22], {60, 196}, {80, 196}, {70, 211}, true, " 10");
    ExpectLinearDimension(e[23], {150, 196}, {170, 196}, {160, 226}, true, " 10");
    ExpectLinearDimension(e[24], {156, 196}, {164, 196}, {160, 214}, true, " \\U+2205 4");
    EXPECT_NEAR(e[25].polyline.vertices[1].p.x, 150, 1e-9);
    EXPECT_NEAR(e[25].polyline.vertices[1].p.y, 176, 1e-9);
    EXPECT_EQ(e[26].text.text, "Rz25");
    EXPECT_EQ(e[27].text.text, "2:1");
    EXPECT_EQ(e[28].text.text, "Скоба крепления");
    // The later jobs read four of the sizes.
    EXPECT_EQ(GetSheetValue("D18R2"), 5);
    EXPECT_EQ(GetSheetValue("D18R3"), 15);
    EXPECT_EQ(GetSheetValue("D18R5"), 20);
}

TEST(BracketSheet, RaisesTheLegsWithTheLargerRod) {
    struct Case {
        double b6, b7, height;
        const char* text;
    };
    const Case cases[] = {{16, 12, 10, " 10"}, {12, 16, 10, " 10"}, {13, 12, 8.5, " 9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "B6 " << c.b6 << ", B7 " << c.b7);
        testsupport::DrawingSession session("bracket_sheet_cases");
        B6 = c.b6;
        B7 = c.b7;
        session.RunJob(DrawBracketSheet);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        EXPECT_EQ(GetSheetValue("D18R1"), c.height);
        const auto e = SheetEntities(session, "drw_18.dxf", 4);
        ASSERT_GE(e.size(), 18u);
        EXPECT_NEAR(e[3].polyline.vertices[1].p.y, 180 + 2 * c.height, 1e-9);
        ExpectHatch(e[4], 0, 1, 3.175, SectionArea(2, c.height));
        EXPECT_EQ(e[17].dimension.textOverride, c.text);
    }
}

TEST(BracketView, HatchesTheSectionAsOneBoundaryAtTheBendsCentre) {
    testsupport::DrawingSession session("bracket_view");
    AssemblyDrawing a1;
    for (const Pt at : {Pt{0, 0}, Pt{377, 152.5}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        double point[2] = {at.x, at.y};
        DrawBracketView(a1.ModelSpace(), point);
        const auto e = a1.TakeDrawn();
        ASSERT_EQ(KindsOf(e), "Arc Arc Polyline Polyline Hatch");
        auto moved = [&](std::vector<Pt> list) {
            for (Pt& p : list) p = {p.x + at.x, p.y + at.y};
            return list;
        };
        ExpectArc(e[0], at, 5, {at.x - 5, at.y}, {at.x + 5, at.y});
        ExpectArc(e[1], at, 15, {at.x - 15, at.y}, {at.x + 15, at.y});
        ExpectPolyline(e[2], moved({{-15, 0}, {-15, 8}, {-12, 8}, {-12, 0}, {-8, 0}, {-8, 8}, {-5, 8}, {-5, 0}}));
        ExpectPolyline(e[3], moved({{5, 0}, {5, 8}, {8, 8}, {8, 0}, {12, 0}, {12, 8}, {15, 8}, {15, 0}}));
        // The four entities, not end to end in array order, chained into one loop.
        ExpectHatch(e[4], kPi / 2, 10.0, 1.25, SectionArea(1, 8));
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
