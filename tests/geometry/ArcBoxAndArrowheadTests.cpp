// The arc of a bulge, angles and sweeps, boxes around arcs and paths, composed transforms and
// the arrowheads of leaders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "server/geometry/Geometry.h"

using namespace geo;

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(Vec2 actual, Vec2 expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectBox(const Box& box, double minX, double minY, double maxX, double maxY, double tolerance = 1e-12) {
    EXPECT_FALSE(box.Empty());
    EXPECT_NEAR(box.minX, minX, tolerance);
    EXPECT_NEAR(box.minY, minY, tolerance);
    EXPECT_NEAR(box.maxX, maxX, tolerance);
    EXPECT_NEAR(box.maxY, maxY, tolerance);
}

}  // namespace

TEST(BulgeArcs, CentreRadiusStartAndSweepOfEachKindOfBulge) {
    const struct Case {
        const char* name;
        Vec2 p, q;
        double bulge;
        Vec2 center;
        double radius, start, sweep;
    } cases[] = {
        {"half turn counter-clockwise", {1, 0}, {-1, 0}, 1.0, {0, 0}, 1, 0, kPi},
        {"half turn clockwise", {1, 0}, {-1, 0}, -1.0, {0, 0}, 1, 0, -kPi},
        {"quarter turn", {10, 0}, {0, 10}, std::tan(kPi / 8), {0, 0}, 10, 0, kPi / 2},
        {"three quarters, centre right of the chord", {1, 0}, {0, -1}, std::tan(3 * kPi / 8), {0, 0}, 1, 0, 1.5 * kPi},
        {"clockwise quarter off the origin", {5, 5}, {7, 3}, -std::tan(kPi / 8), {5, 3}, 2, kPi / 2, -kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArcSweep arc = BulgeArc(c.p, c.q, c.bulge);
        ExpectNear(arc.center, c.center);
        EXPECT_NEAR(arc.radius, c.radius, 1e-12);
        EXPECT_NEAR(arc.start, c.start, 1e-12);
        EXPECT_NEAR(arc.sweep, c.sweep, 1e-12);
        // The arc ends where the segment does.
        ExpectNear({arc.center.x + arc.radius * std::cos(arc.start + arc.sweep),
                    arc.center.y + arc.radius * std::sin(arc.start + arc.sweep)},
                   c.q);
    }
}

TEST(Angles, NormalizedIntoOneTurnAndSweptCounterClockwise) {
    EXPECT_NEAR(NormalizeAngle(-kPi / 2), 1.5 * kPi, 1e-15);
    EXPECT_NEAR(NormalizeAngle(5 * kPi), kPi, 1e-14);
    EXPECT_EQ(NormalizeAngle(2 * kPi), 0.0);
    EXPECT_EQ(NormalizeAngle(-1e-17), 0.0);  // would round up to a whole turn
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::quiet_NaN())));
    // Equal angles make the full turn; an end below the start goes on through 2π.
    EXPECT_EQ(CcwSweep(1.0, 1.0), 2 * kPi);
    EXPECT_EQ(CcwSweep(1.0, 1.0 + 2 * kPi), 2 * kPi);
    EXPECT_NEAR(CcwSweep(1.5 * kPi, 0.5 * kPi), kPi, 1e-15);
    EXPECT_NEAR(CcwSweep(0.0, -kPi / 2), 1.5 * kPi, 1e-15);
    EXPECT_NEAR(CcwSweep(0.25, 0.5), 0.25, 1e-15);
}

TEST(Boxes, EmptyUntilAFinitePointThenGrownAndMet) {
    Box box;
    EXPECT_TRUE(box.Empty());
    box.Add(Vec2{std::numeric_limits<double>::quiet_NaN(), 1});
    box.Add(Vec2{1, std::numeric_limits<double>::infinity()});
    box.Add(Box{});
    EXPECT_TRUE(box.Empty());
    EXPECT_FALSE(box.Intersects(box));
    EXPECT_TRUE(box.Grown(5).Empty());

    box.Add(Vec2{1, 2});
    ExpectBox(box, 1, 2, 1, 2);
    box.Add(Box{-3, 0, 0, 1});
    ExpectBox(box, -3, 0, 1, 2);
    EXPECT_DOUBLE_EQ(box.Width(), 4);
    EXPECT_DOUBLE_EQ(box.Height(), 2);
    ExpectBox(box.Grown(0.5), -3.5, -0.5, 1.5, 2.5);

    // Touching boxes meet; a gap is bridged only by the slack.
    EXPECT_TRUE(box.Intersects(Box{1, 2, 4, 4}));
    EXPECT_FALSE(box.Intersects(Box{1.1, 0, 4, 4}));
    EXPECT_TRUE(box.Intersects(Box{1.1, 0, 4, 4}, 0.1 + 1e-12));
    EXPECT_FALSE(box.Intersects(Box{-3, 2.5, 1, 3}));
    EXPECT_FALSE(box.Intersects(Box{}));
}

TEST(Boxes, ArcsAddTheirEndsAndTheQuarterPointsTheyPass) {
    const Vec2 c{10, 20};
    // From 0.25 rad over half a turn: through the top and the left, not the bottom or right.
    ExpectBox(ArcBox({c, 2, 0.25, kPi}), c.x - 2, c.y - 2 * std::sin(0.25), c.x + 2 * std::cos(0.25), c.y + 2);
    // The same arc run clockwise from its other end has the same box.
    ExpectBox(ArcBox({c, 2, 0.25 + kPi, -kPi}), c.x - 2, c.y - 2 * std::sin(0.25), c.x + 2 * std::cos(0.25), c.y + 2);
    // Across 0: through the rightmost point only.
    ExpectBox(ArcBox({c, 2, -0.5, 1.0}), c.x + 2 * std::cos(0.5), c.y - 2 * std::sin(0.5), c.x + 2,
              c.y + 2 * std::sin(0.5));
    ExpectBox(ArcBox({c, 2, 1.0, CcwSweep(1.0, 1.0)}), c.x - 2, c.y - 2, c.x + 2, c.y + 2);

    // A bulge path: the half disc below the chord from (-5, 0) to (5, 0) reaches down to -5; open,
    // the path has no segment back, closed, the upper half comes with it.
    const std::vector<BulgeVertex> halves = {{{-5, 0}, 1.0}, {{5, 0}, 1.0}};
    ExpectBox(PathBox(halves, false), -5, -5, 5, 0);
    ExpectBox(PathBox(halves, true), -5, -5, 5, 5);
    // Straight segments and a bulge on a segment of no length add only their vertices.
    ExpectBox(PathBox({{{0, 0}, 0.0}, {{3, 1}, 0.5}, {{3, 1}, 0.0}, {{1, 4}, 0.0}}, true), 0, 0, 3, 4);
    EXPECT_TRUE(PathBox({}, true).Empty());
}

TEST(Transforms, ComposedTransformAppliesTheInnerOneFirst) {
    const Transform rotate = RotateTransform({1, 2}, 0.7);
    const Transform mirror = MirrorTransform({0, -1}, {1, 3});
    Transform scaleAndShift;
    scaleAndShift.a = 2, scaleAndShift.e = 2, scaleAndShift.c = 5, scaleAndShift.f = -3;
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -4}, Vec2{-2.5, 7}}) {
        ExpectNear(Compose(rotate, mirror).Apply(p), rotate.Apply(mirror.Apply(p)));
        ExpectNear(Compose(mirror, rotate).Apply(p), mirror.Apply(rotate.Apply(p)));
        ExpectNear(Compose(scaleAndShift, rotate).Apply(p), scaleAndShift.Apply(rotate.Apply(p)));
    }
    EXPECT_TRUE(Compose(rotate, mirror).Reflects());
    EXPECT_FALSE(Compose(mirror, mirror).Reflects());
    ExpectNear(Compose(mirror, mirror).Apply({3, -4}), {3, -4});
}

TEST(Arrowheads, EveryKindIsMadeOfItsPiecesNearTheTip) {
    const struct Case {
        int type;
        std::size_t lines, circles, discs, outlines, solids;
    } cases[] = {
        {1, 0, 0, 0, 1, 0},  {2, 1, 0, 0, 1, 0},  {3, 1, 0, 1, 0, 0},  {4, 1, 0, 0, 0, 0},  {5, 1, 0, 0, 0, 0},
        {6, 3, 0, 0, 0, 0},  {7, 1, 1, 0, 0, 0},  {8, 1, 2, 0, 0, 0},  {9, 3, 0, 0, 0, 0},  {10, 3, 0, 0, 0, 0},
        {11, 0, 0, 1, 0, 0}, {12, 1, 1, 0, 0, 0}, {13, 0, 1, 0, 0, 0}, {14, 1, 0, 0, 1, 0}, {15, 1, 0, 0, 0, 1},
        {16, 0, 0, 0, 1, 0}, {17, 0, 0, 0, 0, 1}, {18, 1, 1, 0, 0, 0}, {19, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
        {20, 0, 0, 0, 0, 0},
    };
    const Vec2 tip{10, 10}, from{13, 14};
    const double size = 2.5;
    for (const Case& c : cases) {
        SCOPED_TRACE("arrowhead " + std::to_string(c.type));
        const Arrowhead a = ArrowheadAt(c.type, tip, from, size);
        EXPECT_EQ(a.lines.size(), c.lines);
        EXPECT_EQ(a.circles.size(), c.circles);
        EXPECT_EQ(a.discs.size(), c.discs);
        EXPECT_EQ(a.outlines.size(), c.outlines);
        EXPECT_EQ(a.solids.size(), c.solids);
        // Every piece lies within about one arrow length of the tip.
        auto near = [&](Vec2 p) { EXPECT_LE(Distance(p, tip), 1.05 * size); };
        for (const Segment& s : a.lines) near(s.a), near(s.b);
        for (const auto& circle : a.circles) EXPECT_LE(Distance(circle.center, tip) + circle.radius, size);
        for (const auto& disc : a.discs) EXPECT_LE(Distance(disc.center, tip) + disc.radius, size);
        for (const auto& outline : a.outlines)
            for (Vec2 p : outline) near(p);
        for (const auto& solid : a.solids)
            for (Vec2 p : solid) near(p);
        EXPECT_TRUE(ArrowheadAt(c.type, tip, tip, size).lines.empty());
    }
}

TEST(Arrowheads, PlacedAtTheTipPointingAwayFromTheLeader) {
    // A leader coming down to (10, 10) from above: the arrow points down.
    const Vec2 tip{10, 10}, from{10, 30};
    const double size = 2.5, half = size / 6;
    const Arrowhead closed = ArrowheadAt(2, tip, from, size);
    ASSERT_EQ(closed.outlines.size(), 1u);
    ASSERT_EQ(closed.outlines[0].size(), 3u);
    ExpectNear(closed.outlines[0][0], tip);
    ExpectNear(closed.outlines[0][1], {10 + half, 12.5});
    ExpectNear(closed.outlines[0][2], {10 - half, 12.5});
    ASSERT_EQ(closed.lines.size(), 1u);  // the tail runs back along the leader
    ExpectNear(closed.lines[0].a, tip);
    ExpectNear(closed.lines[0].b, {10, 12.5});

    const Arrowhead dot = ArrowheadAt(3, tip, from, size);
    ASSERT_EQ(dot.discs.size(), 1u);
    ExpectNear(dot.discs[0].center, tip);
    EXPECT_DOUBLE_EQ(dot.discs[0].radius, size / 4);
    ExpectNear(dot.lines[0].a, {10, 10 + size / 4});

    // A filled box centred on the tip, its corners in a SOLID's order.
    const Arrowhead box = ArrowheadAt(15, tip, {0, 10}, 2.0);
    ASSERT_EQ(box.solids.size(), 1u);
    ExpectNear(box.solids[0][0], {9, 9});
    ExpectNear(box.solids[0][1], {11, 9});
    ExpectNear(box.solids[0][2], {9, 11});
    ExpectNear(box.solids[0][3], {11, 11});
}
