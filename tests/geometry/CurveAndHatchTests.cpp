// Chaining curves into loops, loop areas and hatch lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "server/geometry/Geometry.h"

using namespace geo;

namespace {

constexpr double kPi = std::numbers::pi;

Curve Line(Vec2 a, Vec2 b) { return {Curve::Kind::Polyline, {{a, 0.0}, {b, 0.0}}, {}, 0.0, 0.0, 0.0}; }
Curve Polyline(std::vector<Vec2> pts) {
    Curve c;
    for (Vec2 p : pts) c.vertices.push_back({p, 0.0});
    return c;
}
Curve Arc(Vec2 c, double r, double a0, double a1) { return {Curve::Kind::Arc, {}, c, r, a0, a1}; }
Curve Circle(Vec2 c, double r) { return {Curve::Kind::Circle, {}, c, r, 0.0, 0.0}; }
Vec2 Polar(Vec2 c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }
Curve Reverse(Curve c) {
    std::reverse(c.vertices.begin(), c.vertices.end());
    return c;
}

// A rectangle 0..w × 0..h with corners rounded by r, as separate lines and arcs.
std::vector<Curve> RoundedRectangle(double w, double h, double r) {
    return {
        Line({r, 0}, {w - r, 0}),          Arc({w - r, r}, r, -kPi / 2, 0),
        Line({w, r}, {w, h - r}),          Arc({w - r, h - r}, r, 0, kPi / 2),
        Line({w - r, h}, {r, h}),          Arc({r, h - r}, r, kPi / 2, kPi),
        Line({0, h - r}, {0, r}),          Arc({r, r}, r, kPi, 3 * kPi / 2),
    };
}

}  // namespace

TEST(Chaining, JoinsCurvesInAnyOrderAndDirection) {
    const double w = 40, h = 25, r = 4;
    const double roundedArea = w * h - (4 - kPi) * r * r;
    const Vec2 c{10, 10};
    const Curve halfArc = Arc(c, 5, kPi, 2 * kPi);
    const Curve diameter = Line(Polar(c, 5, 2 * kPi), Polar(c, 5, kPi));
    std::vector<Curve> shuffled = RoundedRectangle(w, h, r);
    std::swap(shuffled[0], shuffled[5]);
    std::swap(shuffled[2], shuffled[7]);
    shuffled[1] = Reverse(shuffled[1]);  // lines drawn backwards
    shuffled[4] = Reverse(shuffled[4]);
    shuffled[6] = Reverse(shuffled[6]);
    struct Case {
        const char* name;
        std::vector<Curve> curves;
        double area;
    } cases[] = {
        {"arc then its chord", {halfArc, diameter}, kPi * 25 / 2},
        {"chord then arc", {diameter, halfArc}, kPi * 25 / 2},
        {"chord drawn backwards", {Reverse(diameter), halfArc}, kPi * 25 / 2},
        {"rounded rectangle in order", RoundedRectangle(w, h, r), roundedArea},
        {"rounded rectangle shuffled, lines reversed", shuffled, roundedArea},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const std::vector<Loop> loops = ChainIntoLoops(cs.curves);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_NEAR(std::fabs(SignedArea(loops[0])), cs.area, 1e-9);
    }
}

TEST(Chaining, ClosedPolylineAndCircleAreLoopsOfTheirOwn) {
    const std::vector<Loop> loops = ChainIntoLoops(
        {Polyline({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), Circle({30, 30}, 2), Arc({50, 0}, 1, 1.0, 1.0)});
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_EQ(loops[0].vertices.size(), 4u);  // the repeated first vertex is gone
    EXPECT_NEAR(SignedArea(loops[0]), 50.0, 1e-12);
    EXPECT_NEAR(SignedArea(loops[1]), kPi * 4, 1e-12);
    EXPECT_NEAR(SignedArea(loops[2]), kPi, 1e-12);  // equal angles: the full turn
}

TEST(Chaining, OpenCurveNamesTheGap) {
    const std::vector<Curve> curves = {Polyline({{0, 0}, {10, 0}, {10, 10}}), Polyline({{10, 10.5}, {0, 10}, {0, 0}})};
    try {
        ChainIntoLoops(curves);
        FAIL() << "an open outline was accepted";
    } catch (const GeometryError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("не замкнут"), std::string::npos) << what;
        EXPECT_NE(what.find("(10; 10)"), std::string::npos) << what;
        EXPECT_NE(what.find("(10; 10.5)"), std::string::npos) << what;
    }
    // A single open curve, and an end just beyond the tolerance.
    EXPECT_THROW(ChainIntoLoops({Arc({0, 0}, 1, 0, kPi)}), GeometryError);
    EXPECT_THROW(ChainIntoLoops({Line({0, 0}, {1, 0}), Line({1, 0}, {0, 1e-5}), Line({0, 1e-5 + 0}, {0, 2e-5})}),
                 GeometryError);
}

TEST(Chaining, CurvePathRunsFromStartToEnd) {
    const std::vector<BulgeVertex> arc = CurvePath(Arc({0, 0}, 2, -kPi / 2, kPi / 2));
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_NEAR(arc[0].p.y, -2, 1e-12);
    EXPECT_NEAR(arc[1].p.y, 2, 1e-12);
    EXPECT_NEAR(arc[0].bulge, 1.0, 1e-12);  // a counter-clockwise half turn
    // More than a half turn is cut into pieces of at most a half turn.
    const std::vector<BulgeVertex> big = CurvePath(Arc({0, 0}, 2, 0, 1.5 * kPi));
    ASSERT_EQ(big.size(), 3u);
    EXPECT_NEAR(big[0].bulge, std::tan(1.5 * kPi / 8), 1e-12);
    EXPECT_THROW(CurvePath(Circle({0, 0}, 0)), GeometryError);
}

TEST(Area, SignOfOrientationAndExactArcs) {
    Loop ccw{{{{5, 0}, 1.0}, {{-5, 0}, 1.0}}};
    EXPECT_NEAR(SignedArea(ccw), 25 * kPi, 1e-12);
    Loop cw{{{{5, 0}, -1.0}, {{-5, 0}, -1.0}}};
    EXPECT_NEAR(SignedArea(cw), -25 * kPi, 1e-12);
    // A square whose top side bulges out by a quarter turn.
    const Loop square{{{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, std::tan(kPi / 8)}, {{0, 10}, 0}}};
    const double chord = 10, theta = kPi / 2, radius = chord / (2 * std::sin(theta / 2));
    EXPECT_NEAR(SignedArea(square), 100 + 0.5 * radius * radius * (theta - std::sin(theta)), 1e-12);
}

// ---------------------------------------------------------------------------------------------
// Hatch lines
// ---------------------------------------------------------------------------------------------
namespace {

Loop LoopOf(const std::vector<Curve>& curves) {
    const std::vector<Loop> loops = ChainIntoLoops(curves);
    EXPECT_EQ(loops.size(), 1u);
    return loops.front();
}

double OffsetAcross(Vec2 p, double angle, Vec2 origin) {
    return -(p.x - origin.x) * std::sin(angle) + (p.y - origin.y) * std::cos(angle);
}

}  // namespace

TEST(Hatch, SquareAtFortyFiveDegrees) {
    const Loop square = LoopOf({Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})});
    const double spacing = 3.175 * 0.5, angle = kPi / 4;
    const std::vector<Segment> lines = HatchLines({square}, angle, {0, 0}, spacing);
    // Lines y − x = c with c = k·spacing·√2, |c| < 10, each (10 − |c|)·√2 long.
    const int kMax = static_cast<int>(std::floor(10 / (spacing * std::sqrt(2.0))));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * kMax + 1));
    for (const Segment& s : lines) {
        const double k = OffsetAcross(s.a, angle, {0, 0}) / spacing;
        EXPECT_NEAR(k, std::round(k), 1e-9);
        EXPECT_NEAR(OffsetAcross(s.b, angle, {0, 0}), OffsetAcross(s.a, angle, {0, 0}), 1e-9);
        const double c = s.a.y - s.a.x;
        EXPECT_NEAR(Distance(s.a, s.b), (10 - std::fabs(c)) * std::sqrt(2.0), 1e-9);
        for (Vec2 p : {s.a, s.b})
            EXPECT_TRUE(std::min({p.x, p.y, 10 - p.x, 10 - p.y}) < 1e-9) << "end not on the boundary";
    }
}

TEST(Hatch, ExactAgainstArcsWithEvenOddHoles) {
    // A ring: lines y = k + 0.5 cut the outer circle at ±√(25 − y²) and the hole at ±√(4 − y²).
    const std::vector<Loop> ring = {LoopOf({Circle({0, 0}, 5)}), LoopOf({Circle({0, 0}, 2)})};
    const std::vector<Segment> lines = HatchLines(ring, 0.0, {0, 0.5}, 1.0);
    std::size_t expected = 0;
    for (double y = -4.5; y < 5; y += 1.0) expected += std::fabs(y) < 2 ? 2 : 1;
    ASSERT_EQ(lines.size(), expected);
    for (const Segment& s : lines) {
        const double y = s.a.y, outer = std::sqrt(25 - y * y);
        const double lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
        if (std::fabs(y) < 2) {
            const double inner = std::sqrt(4 - y * y);
            EXPECT_NEAR(hi - lo, outer - inner, 1e-12);
            EXPECT_NEAR(std::fabs(lo < 0 ? hi : lo), inner, 1e-12);
        } else {
            EXPECT_NEAR(lo, -outer, 1e-12);
            EXPECT_NEAR(hi, outer, 1e-12);
        }
    }
}

TEST(Hatch, LoopOfAnArcAndAPolyline) {
    // The lower half disc: centre (20, 30), radius 6, closed by its diameter; chained backwards.
    const Vec2 c{20, 30};
    const Loop half = LoopOf({Line(Polar(c, 6, kPi), Polar(c, 6, 2 * kPi)), Arc(c, 6, kPi, 2 * kPi)});
    const std::vector<Segment> lines = HatchLines({half}, 0.0, {0, 0}, 1.25);
    ASSERT_FALSE(lines.empty());
    for (const Segment& s : lines) {
        const double dy = s.a.y - c.y;
        EXPECT_LT(dy, 0.0);
        EXPECT_NEAR(Distance(s.a, s.b), 2 * std::sqrt(36 - dy * dy), 1e-10);
    }
    EXPECT_EQ(lines.size(), 4u);  // y = 25, 26.25, 27.5, 28.75; the diameter and the tangent at 24 draw nothing
}

TEST(Hatch, LinesThroughVerticesCountOnce) {
    // A diamond whose corners lie on the lines: the line through the side corners is one segment,
    // the lines through the top and bottom corners draw nothing.
    const Loop diamond = LoopOf({Polyline({{0, -2}, {2, 0}, {0, 2}, {-2, 0}, {0, -2}})});
    const std::vector<Segment> lines = HatchLines({diamond}, 0.0, {0, 0}, 1.0);
    ASSERT_EQ(lines.size(), 3u);
    for (const Segment& s : lines) EXPECT_NEAR(Distance(s.a, s.b), 2 * (2 - std::fabs(s.a.y)), 1e-12);
    // A circle touched by the first line from below: no zero segment there.
    const std::vector<Segment> touch = HatchLines({LoopOf({Circle({0, 1}, 1)})}, 0.0, {0, 0}, 1.0);
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_NEAR(Distance(touch[0].a, touch[0].b), 2.0, 1e-12);
}

TEST(Hatch, RefusesNoSpacingAndTooDenseAHatch) {
    const Loop square = LoopOf({Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})});
    EXPECT_THROW(HatchLines({square}, 0.0, {0, 0}, 0.0), GeometryError);
    EXPECT_THROW(HatchLines({square}, 0.0, {0, 0}, -1.0), GeometryError);
    EXPECT_THROW(HatchLines({square}, 0.0, {0, 0}, 1e-6), GeometryError);
}
