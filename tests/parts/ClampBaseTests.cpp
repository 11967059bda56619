// The clamp base's sheet (drw_3), triangular and square.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

namespace {

constexpr double kPi = std::numbers::pi;
// The triangular plate's positions are written to three decimals.
constexpr double kRounded = 1e-3;

void ExpectBaseHeaderAndSizes(const _tag_DRAWINGPARAMS& job, double R2, double R4) {
    EXPECT_EQ(job.type, 3);
    EXPECT_EQ(job.baseX, 170.0);
    EXPECT_EQ(job.baseY, 180.0);
    EXPECT_EQ(job.format, 4);
    EXPECT_EQ(job.scale, 0.5);
    const auto& d = job.dimensionParams;
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d.at("D3R1"), 200.0);
    EXPECT_NEAR(d.at("D3R2"), R2, 1e-3);
    EXPECT_EQ(d.at("D3R3"), 36.0);
    EXPECT_NEAR(d.at("D3R4"), R4, 1e-3);
    EXPECT_EQ(d.at("D3R5"), 12.0);
    EXPECT_EQ(d.at("D3R6"), 4.0);
    EXPECT_EQ(d.at("D3R7"), 8.0);
    EXPECT_EQ(d.at("D3R8"), 4.0);
    EXPECT_EQ(job.snapParams.size(), 10u);
}

// A centre cross of a hole: the horizontal line, then the vertical one, 2 beyond the hole.
void ExpectCentreCross(const EntityInfo& horizontal, const EntityInfo& vertical, Pt c, double size,
                       double tolerance = kExact) {
    const double h = size / 2 + 2;
    ExpectLine(horizontal, {c.x - h, c.y}, {c.x + h, c.y}, 3, tolerance);
    ExpectLine(vertical, {c.x, c.y + h}, {c.x, c.y - h}, 3, tolerance);
}

}  // namespace

TEST(ClampBaseSheet, TriangularPlateAtTheDefaults) {
    testsupport::DrawingSession session("clamp_base_triangular");
    V1 = 1.0;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectBaseHeaderAndSizes(*job, 66.667, 203.227);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({Repeat("Arc", 3), Repeat("Polyline", 3), Repeat("Circle", 5), Repeat("Polyline", 10),
                                "Polyline", Repeat("Dimension", 7), "Leader MText", "Polyline MText Polyline MText",
                                "MText MText"}));
    const Pt K1{76, 180}, K2{164, 230.807}, K3{164, 129.193}, H1{136.667, 189}, H2{136.667, 171};
    ExpectArc(e[0], K1, 6, 2 * kPi / 3, 4 * kPi / 3);
    ExpectArc(e[1], K2, 6, 0, 2 * kPi / 3, kRounded);
    ExpectArc(e[2], K3, 6, 4 * kPi / 3, 0, kRounded);
    // The sides end exactly where the server puts the arcs' ends; the upper one rises at 30°.
    ExpectLine(e[3], {73, 185.196}, {161, 236.003}, 256, kRounded);
    EXPECT_EQ(e[3].polyline.vertices[0].p.x, e[0].arc.startPoint.x);
    EXPECT_EQ(e[3].polyline.vertices[0].p.y, e[0].arc.startPoint.y);
    EXPECT_EQ(e[3].polyline.vertices[1].p.x, e[1].arc.endPoint.x);
    EXPECT_EQ(e[3].polyline.vertices[1].p.y, e[1].arc.endPoint.y);
    const auto& up = e[3].polyline.vertices;
    EXPECT_NEAR(std::atan2(up[1].p.y - up[0].p.y, up[1].p.x - up[0].p.x), kPi / 6, 1e-12);
    ExpectLine(e[4], {170, 230.807}, {170, 129.193}, 256, kRounded);
    ExpectLine(e[5], {161, 123.997}, {73, 174.804}, 256, kRounded);
    ExpectCircle(e[6], K1, 2);
    ExpectCircle(e[7], K2, 2, kRounded);
    ExpectCircle(e[8], K3, 2, kRounded);
    ExpectCircle(e[9], H1, 1, kRounded);
    ExpectCircle(e[10], H2, 1, kRounded);
    ExpectCentreCross(e[11], e[12], K1, 4);
    ExpectCentreCross(e[13], e[14], K2, 4, kRounded);
    ExpectCentreCross(e[15], e[16], K3, 4, kRounded);
    ExpectCentreCross(e[17], e[18], H1, 2, kRounded);
    ExpectCentreCross(e[19], e[20], H2, 2, kRounded);
    // The apex chord comes back vertical, so the axis gets its overshoot of 6 + 5 at both ends.
    ExpectLine(e[21], {62, 180}, {175, 180}, 3);

    ExpectLinearDimension(e[22], {70, 180}, {170, 129.193}, {120, 114.193}, true, " 200", kRounded);
    ExpectLinearDimension(e[23], H1, {170, 189}, {153.333, 204}, true, " 67", kRounded);
    ExpectLinearDimension(e[24], H1, H2, {185, 180}, false, " 36", kRounded);
    ExpectLinearDimension(e[25], K2, K3, {195, 180}, false, " 203", kRounded);
    EXPECT_EQ(e[26].dimension.kind, inspect::DimKind::Radial);
    ExpectPoint(e[26].dimension.center, K1);
    ExpectPoint(e[26].dimension.textPosition, {61, 190});
    EXPECT_EQ(e[26].dimension.textOverride, "R12");
    EXPECT_EQ(e[27].dimension.kind, inspect::DimKind::Diametric);
    ExpectPoint(e[27].dimension.textPosition, {121.667, 179}, kRounded);
    EXPECT_EQ(e[27].dimension.textOverride, "2 отв \\U+2205 4");
    // The corner holes by a linear dimension across the upper right one.
    ExpectLinearDimension(e[28], {162, 230.807}, {166, 230.807}, {185, 260.807}, true, "3 отв \\U+2205 8", kRounded);
    ASSERT_EQ(e[29].leader.points.size(), 3u);
    ExpectPoint(e[29].leader.points[0], {91, 190});
    EXPECT_EQ(e[30].text.text, "S4");

    // "Rz200" 20 below the apex's far point, "Rz25" 10 above the upper right hole's left point.
    ExpectRoughnessSign(e[31], e[32], {70, 160}, false, "Rz200");
    ExpectRoughnessSign(e[33], e[34], {162, 240.807}, false, "Rz25", kRounded);
    EXPECT_EQ(e[35].text.text, "1:2");
    EXPECT_EQ(e[36].text.text, "База зажима");
}

TEST(ClampBaseSheet, SquarePlateAtTheDefaults) {
    testsupport::DrawingSession session("clamp_base_square");
    V1 = 0.0;
    _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampBaseSheet);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    ExpectBaseHeaderAndSizes(*job, 100, 176);

    const auto e = SheetEntities(session, *job);
    ASSERT_EQ(KindsOf(e), Join({Repeat("Arc", 4), Repeat("Polyline", 4), Repeat("Circle", 6), Repeat("Polyline", 12),
                                "Polyline Polyline", Repeat("Dimension", 7), "Leader MText",
                                "Polyline MText Polyline MText", "MText MText"}));
    const Pt K1{76, 224}, K2{164, 224}, K3{164, 136}, K4{76, 136}, H1{120, 189}, H2{120, 171};
    ExpectArc(e[0], K1, 6, kPi / 2, kPi);
    ExpectArc(e[1], K4, 6, kPi, 3 * kPi / 2);
    ExpectArc(e[2], K2, 6, 0, kPi / 2);
    ExpectArc(e[3], K3, 6, 3 * kPi / 2, 2 * kPi);
    // The plate spans x = 70 to 170 and y = 130 to 230.
    ExpectLine(e[4], {76, 230}, {164, 230}, 256);
    ExpectLine(e[5], {170, 224}, {170, 136}, 256);
    ExpectLine(e[6], {164, 130}, {76, 130}, 256);
    ExpectLine(e[7], {70, 136}, {70, 224}, 256);
    int i = 8;
    for (Pt K : {K1, K2, K3, K4}) ExpectCircle(e[i++], K, 2);
    for (Pt H : {H1, H2}) ExpectCircle(e[i++], H, 1);
    for (Pt K : {K1, K2, K3, K4}) ExpectCentreCross(e[i], e[i + 1], K, 4), i += 2;
    for (Pt H : {H1, H2}) ExpectCentreCross(e[i], e[i + 1], H, 2), i += 2;
    // Both axes overshoot the sides by 6 + 5; the vertical one runs through both small holes.
    ExpectLine(e[26], {59, 180}, {181, 180}, 3);
    ExpectLine(e[27], {120, 241}, {120, 119}, 3);

    ExpectLinearDimension(e[28], {70, 136}, {170, 136}, {120, 116}, true, " 200");
    ExpectLinearDimension(e[29], H1, {170, 224}, {145, 244}, true, " 100");
    ExpectLinearDimension(e[30], H1, H2, {185, 180}, false, " 36");
    ExpectLinearDimension(e[31], K2, K3, {195, 180}, false, " 176");
    ExpectPoint(e[32].dimension.textPosition, {61, 234});
    EXPECT_EQ(e[32].dimension.textOverride, "R12");
    EXPECT_EQ(e[33].dimension.textOverride, "2 отв \\U+2205 4");
    // The corner holes by a diameter dimension on the upper right one, up and to its right.
    EXPECT_EQ(e[34].dimension.kind, inspect::DimKind::Diametric);
    ExpectPoint(e[34].dimension.textPosition, {186, 244});
    EXPECT_EQ(e[34].dimension.textOverride, "4 отв \\U+2205 8");
    ExpectPoint(e[35].leader.points[0], {91, 224});
    ExpectRoughnessSign(e[37], e[38], {70, 160}, false, "Rz200");
    ExpectRoughnessSign(e[39], e[40], {76, 138}, true, "Rz25");
}

TEST(ClampBaseSheet, ShapeFollowsTheOptionAndTheSizesTheirBounds) {
    struct Case {
        double v1, b5, b8;
        bool triangular;
        double R2, R3, R4;
    };
    const Case cases[] = {
        {1.0, 120, 240, true, 80, 36, 249.415},
        {1.0, 180, 200, true, 66.667, 66, 203.227},
        {0.0, 120, 240, false, 120, 36, 216},
        {0.5, 120, 200, false, 100, 36, 176},  // any value but 1.0 is the square clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("V1 " + std::to_string(c.v1) + " B5 " + std::to_string(c.b5) + " B8 " + std::to_string(c.b8));
        testsupport::DrawingSession session("clamp_base_cases");
        V1 = c.v1;
        B5 = c.b5;
        B8 = c.b8;
        _tag_DRAWINGPARAMS* job = session.RunJob(DrawClampBaseSheet);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        EXPECT_NEAR(job->dimensionParams.at("D3R2"), c.R2, 1e-3);
        EXPECT_NEAR(job->dimensionParams.at("D3R3"), c.R3, 1e-12);
        EXPECT_NEAR(job->dimensionParams.at("D3R4"), c.R4, 1e-3);
        const auto e = SheetEntities(session, *job);
        EXPECT_EQ(OfKind(e, Kind::Arc).size(), c.triangular ? 3u : 4u);
    }
}
