// The clamp spring's sheet 12 and its two assembly views, against the real drawing server.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/ClampSpring.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

// y of the line through a and b at x.
double YAt(Pt a, Pt b, double x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); }

}  // namespace

TEST(ClampSpringSheet, DrawsFourTurnsWithTheBackLinesCutWhereTheFrontTurnsHideThem) {
    testsupport::DrawingSession session("clamp_spring_sheet");
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampSpringSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->type, 12);
    EXPECT_EQ(job->format, 4);
    EXPECT_EQ(job->dimensionParams, (TDimensionParams{{"D12R1", 20}, {"D12R2", 18}, {"D12R3", 2}, {"D12R4", 2.5}}));

    const auto e = SheetEntities(session, "drw_12.dxf", 4);
    ASSERT_EQ(KindsOf(e),
              "Circle Circle Circle Circle Circle Circle Circle Circle "
              "Polyline Polyline Polyline Polyline Polyline Polyline Polyline Polyline Polyline Polyline "
              "Polyline Polyline Polyline Polyline Polyline Dimension Dimension Dimension Dimension MText MText");
    // Left column upwards, then the right column downwards, all of wire radius 2.
    const Pt centres[8] = {{82, 182}, {82, 191}, {82, 200}, {82, 209}, {118, 214}, {118, 205}, {118, 196}, {118, 187}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(e[i].circle.center.x, centres[i].x, 1e-9) << i;
        EXPECT_NEAR(e[i].circle.center.y, centres[i].y, 1e-9) << i;
        EXPECT_DOUBLE_EQ(e[i].circle.radius, 2);
    }
    // Turn 0, gap 0 (the back lines' visible ends), turn 1, ...
    ExpectPolyline(e[8], {{82, 180}, {118, 185}});
    ExpectPolyline(e[9], {{82, 184}, {118, 189}});
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "gap " << k);
        const double lift = 9.0 * k;
        const auto& lower = e[10 + 4 * k].polyline.vertices;
        const auto& upper = e[11 + 4 * k].polyline.vertices;
        ASSERT_EQ(lower.size(), 2u);
        ASSERT_EQ(upper.size(), 2u);
        EXPECT_NEAR(lower[0].p.x, 82, 1e-9);
        EXPECT_NEAR(lower[0].p.y, 189 + lift, 1e-9);
        EXPECT_NEAR(lower[1].p.x, 102, 1e-9);
        EXPECT_NEAR(lower[1].p.y, 189 + lift - 80.0 / 36, 1e-9);  // about 186.78
        EXPECT_NEAR(upper[0].p.x, 98, 1e-9);
        EXPECT_NEAR(upper[0].p.y, 191 + lift + 8.0 / 36, 1e-9);  // about 191.22
        EXPECT_NEAR(upper[1].p.x, 118, 1e-9);
        EXPECT_NEAR(upper[1].p.y, 189 + lift, 1e-9);
    }
    ExpectPolyline(e[20], {{82, 207}, {118, 212}});
    ExpectPolyline(e[21], {{82, 211}, {118, 216}});
    // The axis joins the midpoints of the lowest and the highest pair of centres, not extended.
    ExpectPolyline(e[22], {{100, 184.5}, {100, 211.5}});
    EXPECT_EQ(e[22].color, 3);
    ExpectLinearDimension(e[23], {80, 182}, {120, 187}, {100, 165}, true, " \\U+2205 20");
    ExpectLinearDimension(e[24], {82, 180}, {118, 216}, {150, 198}, false, " 18");
    ExpectLinearDimension(e[25], {118, 216}, {118, 212}, {135, 214}, false, " 2");
    ExpectLinearDimension(e[26], {118, 203}, {118, 198}, {135, 200.5}, false, " 3");
    EXPECT_EQ(e[27].text.text, "2:1");
    EXPECT_EQ(e[28].text.text, "Пружина зажима");
}

TEST(ClampSpringSheet, KeepsFourTurnsOverTheWholeLengthAtTheLongestSpring) {
    testsupport::DrawingSession session("clamp_spring_longest");
    B14 = 24;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampSpringSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    EXPECT_EQ(job->dimensionParams["D12R4"], 4);
    const auto e = SheetEntities(session, "drw_12.dxf", 4);
    ASSERT_GE(e.size(), 27u);
    for (int i = 4; i < 8; ++i) {
        EXPECT_NEAR(e[i].circle.center.x, 118, 1e-9);
        EXPECT_NEAR(e[i].circle.center.y, 226 - 12.0 * (i - 4), 1e-9);
    }
    // R3-top, the highest point, at Y + B14 * s, and the free length measures exactly that.
    EXPECT_NEAR(e[21].polyline.vertices[1].p.y, 180 + 48, 1e-9);
    EXPECT_NEAR(e[24].dimension.ext2.y - e[24].dimension.ext1.y, 48, 1e-9);
    EXPECT_EQ(e[26].dimension.textOverride, " 4");
}

// The rod's diameter comes from the clamp guide rod sheet's job, which the run puts first. Each
// test has its own folder: the tests of one fixture may run at the same time.
class ClampSpringView : public testing::Test {
protected:
    ClampSpringView()
        : session_(std::string("clamp_spring_views_") + testing::UnitTest::GetInstance()->current_test_info()->name()) {
        session_.RunJob(DrawClampGuideRodSheet);
    }
    testsupport::DrawingSession session_;
};

TEST_F(ClampSpringView, LeftViewCutsEveryCoilLineAtTheRodsNearerEdge) {
    AssemblyDrawing a1;
    for (const Pt at : {Pt{0, 0}, Pt{300.25, 410}}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        double point[2] = {at.x, at.y};
        DrawLeftSpringView(a1.ModelSpace(), point);
        const auto e = a1.TakeDrawn();
        ASSERT_EQ(e.size(), 30u) << KindsOf(e);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(e[i].kind, Kind::Circle);
            EXPECT_DOUBLE_EQ(e[i].circle.radius, 1);
        }
        // Every piece runs from its column (x = ±9) to the rod's edge on that side (x = ±4).
        for (int i = 8; i < 30; ++i) {
            ASSERT_EQ(e[i].kind, Kind::Polyline);
            const auto& v = e[i].polyline.vertices;
            ASSERT_EQ(v.size(), 2u);
            const double side = i < 19 ? -1 : 1;
            EXPECT_NEAR(v[0].p.x - at.x, 9 * side, 1e-9) << i;
            EXPECT_NEAR(v[1].p.x - at.x, 4 * side, 1e-9) << i;
        }
        ExpectPolyline(e[8 + 10], {{at.x - 9, at.y}, {at.x - 4, at.y + YAt({-9, 0}, {9, 2.5}, -4)}}, 1e-9);
        ExpectPolyline(e[8 + 0], {{at.x - 9, at.y + 15.5}, {at.x - 4, at.y + YAt({-9, 15.5}, {9, 18}, -4)}}, 1e-9);
        ExpectPolyline(e[8 + 21], {{at.x + 9, at.y + 2.5}, {at.x + 4, at.y + YAt({-9, 0}, {9, 2.5}, 4)}}, 1e-9);
        ExpectPolyline(e[8 + 11], {{at.x + 9, at.y + 18}, {at.x + 4, at.y + YAt({-9, 15.5}, {9, 18}, 4)}}, 1e-9);
        EXPECT_NEAR(e[8 + 10].polyline.vertices[1].p.y - at.y, 0.694, 5e-4);
        EXPECT_NEAR(e[8 + 21].polyline.vertices[1].p.y - at.y, 1.806, 5e-4);
    }
    EXPECT_EQ(session_.MessageCount(), 0u) << session_.MessagesText();
}

TEST_F(ClampSpringView, LeftViewTopPieceOfTheLongestSpring) {
    B14 = 24;
    AssemblyDrawing a1;
    double point[2] = {50, 60};
    DrawLeftSpringView(a1.ModelSpace(), point);
    const auto e = a1.TakeDrawn();
    ASSERT_EQ(e.size(), 30u);
    ExpectPolyline(e[19], {{59, 84}, {54, 60 + 24 - 10.0 / 9}}, 1e-9);  // (X + 4, Y + 22.889)
}

TEST_F(ClampSpringView, RightViewDrawsTheFrontTurnsWholeAndTheRodEdgesBetweenThem) {
    AssemblyDrawing a1;
    double point[2] = {0, 0};
    DrawRightSpringView(a1.ModelSpace(), point);
    const auto e = a1.TakeDrawn();
    EXPECT_EQ(session_.MessageCount(), 0u) << session_.MessagesText();
    ASSERT_EQ(e.size(), 32u) << KindsOf(e);
    const Pt centres[8] = {{-9, 1}, {-9, 5.5}, {-9, 10}, {-9, 14.5}, {9, 17}, {9, 12.5}, {9, 8}, {9, 3.5}};
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(e[i].kind, Kind::Circle);
        EXPECT_NEAR(e[i].circle.center.x, centres[i].x, 1e-9);
        EXPECT_NEAR(e[i].circle.center.y, centres[i].y, 1e-9);
    }
    // Front lines whole from the top turn down, each lower back line left of the rod.
    ExpectPolyline(e[8], {{-9, 15.5}, {9, 18}});
    ExpectPolyline(e[9], {{-9, 13.5}, {9, 16}});
    const double lowerBackEnds[3] = {12.944, 8.444, 3.944};
    for (int k = 0; k < 3; ++k) {
        const auto& v = e[10 + 3 * k].polyline.vertices;
        EXPECT_NEAR(v[1].p.x, -4, 1e-9);
        EXPECT_NEAR(v[1].p.y, lowerBackEnds[k], 5e-4);
    }
    ExpectPolyline(e[18], {{-9, 0}, {9, 2.5}});
    // The upper back lines right of the rod.
    const double upperBackStarts[3] = {14.056, 9.556, 5.056};
    for (int k = 0; k < 3; ++k) {
        const auto& v = e[19 + k].polyline.vertices;
        EXPECT_NEAR(v[0].p.x, 9, 1e-9);
        EXPECT_NEAR(v[1].p.x, 4, 1e-9);
        EXPECT_NEAR(v[1].p.y, upperBackStarts[k], 5e-4);
    }
    // Each rod edge in five pieces from the spring's top down, gaps where the front turns pass.
    const double leftEdge[5][2] = {{18, 16.194}, {14.194, 11.694}, {9.694, 7.194}, {5.194, 2.694}, {0.694, 0}};
    const double rightEdge[5][2] = {{18, 17.306}, {15.306, 12.806}, {10.806, 8.306}, {6.306, 3.806}, {1.806, 0}};
    for (int i = 0; i < 5; ++i) {
        const auto& l = e[22 + i].polyline.vertices;
        const auto& r = e[27 + i].polyline.vertices;
        EXPECT_NEAR(l[0].p.x, -4, 1e-9);
        EXPECT_NEAR(l[1].p.x, -4, 1e-9);
        EXPECT_NEAR(r[0].p.x, 4, 1e-9);
        EXPECT_NEAR(r[1].p.x, 4, 1e-9);
        EXPECT_NEAR(l[0].p.y, leftEdge[i][0], 5e-4);
        EXPECT_NEAR(l[1].p.y, leftEdge[i][1], 5e-4);
        EXPECT_NEAR(r[0].p.y, rightEdge[i][0], 5e-4);
        EXPECT_NEAR(r[1].p.y, rightEdge[i][1], 5e-4);
    }
}

TEST(ClampSpringViewWithoutRodSheet, BothViewsMeetOnTheAxisWithoutAMessage) {
    testsupport::DrawingSession session("clamp_spring_views_no_rod");
    AssemblyDrawing a1;
    double point[2] = {100, 100};
    DrawLeftSpringView(a1.ModelSpace(), point);
    auto e = a1.TakeDrawn();
    ASSERT_EQ(e.size(), 30u);
    for (int i = 8; i < 30; ++i) EXPECT_NEAR(e[i].polyline.vertices[1].p.x, 100, 1e-9);
    DrawRightSpringView(a1.ModelSpace(), point);
    e = a1.TakeDrawn();
    ASSERT_EQ(e.size(), 32u);
    for (int i = 22; i < 32; ++i) EXPECT_NEAR(e[i].polyline.vertices[0].p.x, 100, 1e-9);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
