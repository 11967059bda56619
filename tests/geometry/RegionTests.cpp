// Region booleans with arcs kept as arcs, and transforms of regions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "server/geometry/Geometry.h"
#include "tests/support/Shapes.h"

using namespace geo;
using namespace testshapes;

namespace {

constexpr double kPi = std::numbers::pi;

Shape Minus(const Shape& a, const Shape& b) { return Boolean(a, b, BoolOp::Subtraction); }

double RectOverlap(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1, double by1) {
    return std::max(0.0, std::min(ax1, bx1) - std::max(ax0, bx0)) *
           std::max(0.0, std::min(ay1, by1) - std::max(ay0, by0));
}

int Outers(const Shape& s) {
    int n = 0;
    for (const Loop& l : s.loops) n += SignedArea(l) > 0;
    return n;
}
int Holes(const Shape& s) { return static_cast<int>(s.loops.size()) - Outers(s); }

// Every arc of the shape lies on the circle (c, r) and every vertex is on it; returns the arc count.
int ArcsOnCircle(const Loop& loop, Vec2 c, double r) {
    int arcs = 0;
    for (const BulgeVertex& v : loop.vertices) {
        EXPECT_NEAR(Distance(v.p, c), r, 1e-9);
        arcs += v.bulge != 0.0;
    }
    return arcs;
}

// The point in the middle of the bulge segment from v to w.
Vec2 ArcMiddle(Vec2 p, Vec2 q, double bulge) {
    const Vec2 m = (p + q) * 0.5, chord = q - p;
    // sagitta = bulge · chord / 2, on the right of p→q for a counter-clockwise arc
    return m + Vec2{chord.y, -chord.x} * (0.5 * bulge);
}

// Whether the loop comes back to a point it has passed: two vertices coincide, or a vertex lies
// on a straight edge other than its own two.
bool TouchesItself(const Loop& loop) {
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const Vec2 p = loop.vertices[i].p, a = loop.vertices[j].p, b = loop.vertices[(j + 1) % n].p;
            if (j > i && Distance(p, a) < 1e-9) return true;
            if (j == i || (j + 1) % n == i || loop.vertices[j].bulge != 0.0) continue;
            const double t = Dot(p - a, b - a) / Dot(b - a, b - a);
            if (t > 0 && t < 1 && Distance(a + (b - a) * t, p) < 1e-9) return true;
        }
    return false;
}

}  // namespace

TEST(Regions, StackingCutsEachRegionByThoseAddedLater) {
    // A, B, C added on top of each other: each new one is copied and subtracted from all before.
    const double a[4] = {0, 0, 10, 10}, b[4] = {5, 5, 15, 15}, c[4] = {8, -2, 20, 7};
    std::vector<Shape> stack;
    for (const double* r : {a, b, c}) {
        const Shape top = Rect(r[0], r[1], r[2], r[3]);
        for (Shape& below : stack) below = Minus(below, Shape(top));
        stack.push_back(top);
    }
    const double ab = RectOverlap(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]);
    const double ac = RectOverlap(a[0], a[1], a[2], a[3], c[0], c[1], c[2], c[3]);
    const double bc = RectOverlap(b[0], b[1], b[2], b[3], c[0], c[1], c[2], c[3]);
    const double abc = RectOverlap(std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]),
                                   std::min(a[3], b[3]), c[0], c[1], c[2], c[3]);
    EXPECT_NEAR(Area(stack[0]), 100 - ab - ac + abc, 1e-9);
    EXPECT_NEAR(Area(stack[1]), 100 - bc, 1e-9);
    EXPECT_NEAR(Area(stack[2]), 12 * 9, 1e-9);
    EXPECT_EQ(stack[2].loops.size(), 1u);
    EXPECT_EQ(stack[2].loops[0].vertices.size(), 4u);  // the front region stays whole
}

TEST(Regions, HandwheelRingsStackedLargestFirst) {
    // Rim, inside of the rim and hub of a handwheel: the rim becomes a ring, the middle a ring
    // around the hub, the hub stays a disc; every boundary is a true circle.
    const Vec2 c{284.67, 114.39};
    const double radii[3] = {30, 24, 8};
    std::vector<Shape> stack;
    for (double r : radii) {
        const Shape top = Disc(c, r);
        for (Shape& below : stack) below = Minus(below, top);
        stack.push_back(top);
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double inner = i < 2 ? radii[i + 1] : 0.0;
        EXPECT_NEAR(Area(stack[i]), kPi * (radii[i] * radii[i] - inner * inner), 1e-9 * kPi * radii[i] * radii[i]);
        ASSERT_EQ(stack[i].loops.size(), i < 2 ? 2u : 1u);
        EXPECT_GT(SignedArea(stack[i].loops[0]), 0.0);
        const int outerArcs = ArcsOnCircle(stack[i].loops[0], c, radii[i]);
        EXPECT_GE(outerArcs, 2);
        EXPECT_LE(outerArcs, 4);
        if (i < 2) {
            EXPECT_LT(SignedArea(stack[i].loops[1]), 0.0);
            EXPECT_LE(ArcsOnCircle(stack[i].loops[1], c, inner), 4);
        }
    }
}

TEST(Regions, CircleOutOfARectangleLeavesATrueCircularHole) {
    const Shape plate = Minus(Rect(0, 0, 20, 10), Disc({10, 5}, 3));
    ASSERT_EQ(plate.loops.size(), 2u);
    EXPECT_EQ(plate.loops[0].vertices.size(), 4u);  // straight sides stay single edges
    for (const BulgeVertex& v : plate.loops[0].vertices) EXPECT_EQ(v.bulge, 0.0);
    const Loop& hole = plate.loops[1];
    EXPECT_GE(hole.vertices.size(), 2u);
    EXPECT_LE(hole.vertices.size(), 4u);
    for (const BulgeVertex& v : hole.vertices) EXPECT_LT(v.bulge, 0.0);  // clockwise arcs
    ArcsOnCircle(hole, {10, 5}, 3);
    EXPECT_NEAR(Area(plate), 200 - 9 * kPi, 1e-6 * (200 - 9 * kPi));
}

TEST(Regions, UnionOfOverlappingCirclesIsOnePieceOfArcs) {
    // Radius 5 at (0,0) and (6,0): they cross at (3, ±4).
    const Shape u = Boolean(Disc({0, 0}, 5), Disc({6, 0}, 5), BoolOp::Union);
    ASSERT_EQ(u.loops.size(), 1u);
    const double lens = 2 * 25 * std::acos(6.0 / 10) - 3 * std::sqrt(100 - 36);
    EXPECT_NEAR(Area(u), 2 * 25 * kPi - lens, 1e-9);
    bool top = false, bottom = false;
    for (const BulgeVertex& v : u.loops[0].vertices) {
        EXPECT_GT(v.bulge, 0.0);
        EXPECT_TRUE(std::fabs(Distance(v.p, {0, 0}) - 5) < 1e-9 || std::fabs(Distance(v.p, {6, 0}) - 5) < 1e-9);
        top |= Distance(v.p, {3, 4}) < 1e-9;
        bottom |= Distance(v.p, {3, -4}) < 1e-9;
    }
    EXPECT_TRUE(top && bottom) << "the crossing points are exact vertices";
    // Their intersection is the lens, bounded by two arcs.
    const Shape lensShape = Boolean(Disc({0, 0}, 5), Disc({6, 0}, 5), BoolOp::Intersection);
    ASSERT_EQ(lensShape.loops.size(), 1u);
    EXPECT_NEAR(Area(lensShape), lens, 1e-9);
    EXPECT_EQ(lensShape.loops[0].vertices.size(), 2u);
}

TEST(Regions, RegionsTouchingAlongAnEdge) {
    struct Case {
        const char* name;
        Shape b;
        std::size_t unionVertices;
    } cases[] = {
        {"whole side", Rect(10, 0, 20, 10), 4},
        {"part of a side", Rect(10, 5, 20, 15), 8},
    };
    const Shape a = Rect(0, 0, 10, 10);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const Shape u = Boolean(a, cs.b, BoolOp::Union);
        ASSERT_EQ(u.loops.size(), 1u);
        EXPECT_EQ(u.loops[0].vertices.size(), cs.unionVertices);
        EXPECT_NEAR(Area(u), 100 + Area(cs.b), 1e-9);
        const Shape d = Minus(a, cs.b);
        ASSERT_EQ(d.loops.size(), 1u);
        EXPECT_EQ(d.loops[0].vertices.size(), 4u);
        EXPECT_NEAR(Area(d), 100, 1e-9);
        EXPECT_TRUE(Boolean(a, cs.b, BoolOp::Intersection).loops.empty());
    }
    // A half disc standing on the rectangle's top side, its diameter on that side.
    const Shape dome = ShapeFromLoop({{{{10, 10}, 1.0}, {{0, 10}, 0.0}}});
    const Shape u = Boolean(a, dome, BoolOp::Union);
    ASSERT_EQ(u.loops.size(), 1u);
    EXPECT_NEAR(Area(u), 100 + 12.5 * kPi, 1e-9);
    EXPECT_EQ(u.loops[0].vertices.size(), 4u);  // three sides and the arc
}

TEST(Regions, RegionsSharingPartOfAnArc) {
    // A piece of a disc, cut off by a chord: it lies on the disc's own arc, whose end points fall
    // between the disc's chords; nothing of it may be left when the disc is subtracted.
    const Vec2 c{21, 2};
    const double r = 14, y = 4;
    const double x0 = c.x - std::sqrt(r * r - (y - c.y) * (y - c.y)),
                 x1 = c.x + std::sqrt(r * r - (y - c.y) * (y - c.y));
    const double half = std::asin((y - c.y) / r);  // the chord at y cuts the circle at angles half and π − half
    const Shape cap = ShapeFromLoop({{{{x1, y}, std::tan((kPi - 2 * half) / 4)}, {{x0, y}, 0.0}}});
    const Shape disc = Disc(c, r);
    const double capArea = 0.5 * r * r * ((kPi - 2 * half) - std::sin(kPi - 2 * half));
    EXPECT_NEAR(Area(cap), capArea, 1e-9);
    EXPECT_TRUE(Minus(cap, disc).loops.empty());
    const Shape rest = Minus(disc, cap);
    ASSERT_EQ(rest.loops.size(), 1u);
    EXPECT_NEAR(Area(rest), kPi * r * r - capArea, 1e-9);
    EXPECT_NEAR(Area(Boolean(cap, disc, BoolOp::Union)), kPi * r * r, 1e-9);
    EXPECT_NEAR(Area(Boolean(cap, disc, BoolOp::Intersection)), capArea, 1e-9);
}

TEST(Regions, ArcsFarFromTheCutStayExact) {
    // A slot (two half discs on a bar, radius 10, centres 100 apart), with a hole in its far end
    // close to the arc; a notch is cut out of the near end only.
    const double r = 10;
    const Shape slot = ShapeFromLoop({{{{0, -r}, 0}, {{100, -r}, 1.0}, {{100, r}, 0}, {{0, r}, 1.0}}});
    const Shape holed = Minus(slot, Disc({106, 0}, 3.5));
    const double slotArea = 100 * 2 * r + kPi * r * r;
    // the notch takes what of 4 × 6 lies inside the arc: x from -√(100−y²) to -6, |y| < 2
    auto F = [&](double y) { return 0.5 * (y * std::sqrt(r * r - y * y) + r * r * std::asin(y / r)); };  // ∫√(r²−y²)
    const double notch = 2 * F(2) - 4 * 6;
    for (const bool withHole : {false, true}) {
        SCOPED_TRACE(withHole ? "with the hole" : "plain");
        const Shape notched = Minus(withHole ? holed : slot, Rect(-12, -2, -6, 2));
        EXPECT_NEAR(Area(notched), slotArea - (withHole ? 3.5 * 3.5 * kPi : 0.0) - notch, 1e-9);
        ASSERT_EQ(notched.loops.size(), withHole ? 2u : 1u);
        // The far end is still one half turn about (100, 0); the hole is still a true circle.
        bool farEnd = false;
        for (const BulgeVertex& v : notched.loops[0].vertices)
            if (v.bulge != 0.0 && v.p.x > 50) {
                farEnd = true;
                EXPECT_NEAR(v.bulge, 1.0, 1e-12);
                EXPECT_NEAR(Distance(v.p, {100, 0}), r, 1e-12);
            }
        EXPECT_TRUE(farEnd);
        if (withHole) ArcsOnCircle(notched.loops[1], {106, 0}, 3.5);
    }
}

TEST(Regions, SelfSubtractionLeavesNothing) {
    const Shape ring = Minus(Disc({50, 50}, 10), Disc({50, 50}, 4));
    for (const Shape& s : {Rect(0, 0, 10, 10), Disc({3, 3}, 2), LowerHalfDisc({108.67, 216}, 40), ring}) {
        const Shape empty = Minus(s, s);
        EXPECT_TRUE(empty.loops.empty());
        EXPECT_EQ(Area(empty), 0.0);
        // and an empty region subtracts nothing and unites to the other
        EXPECT_NEAR(Area(Minus(s, empty)), Area(s), 1e-12);
        EXPECT_NEAR(Area(Boolean(empty, s, BoolOp::Union)), Area(s), 1e-12);
    }
}

TEST(Regions, HolesAndSeparatePieces) {
    // A bar cut out across the middle leaves two pieces; two holes stay holes of one piece.
    const Shape two = Minus(Rect(0, 0, 30, 10), Rect(12, -1, 18, 11));
    EXPECT_EQ(Outers(two), 2);
    EXPECT_EQ(Holes(two), 0);
    EXPECT_NEAR(Area(two), 240, 1e-9);
    const Shape holes = Minus(Minus(Rect(0, 0, 30, 10), Disc({7, 5}, 2)), Disc({23, 5}, 3));
    EXPECT_EQ(Outers(holes), 1);
    EXPECT_EQ(Holes(holes), 2);
    EXPECT_NEAR(Area(holes), 300 - 13 * kPi, 1e-9);
    // Holes follow their outer boundary; a piece inside a hole is an outer boundary again.
    const Shape island = Boolean(Minus(Rect(0, 0, 30, 30), Rect(5, 5, 25, 25)), Rect(10, 10, 20, 20), BoolOp::Union);
    EXPECT_EQ(Outers(island), 2);
    EXPECT_EQ(Holes(island), 1);
    EXPECT_NEAR(Area(island), 900 - 400 + 100, 1e-9);
    // Cutting a ring with a bar crossing it leaves two arc-bounded pieces, crossings exact.
    const Shape halves = Minus(Minus(Disc({0, 0}, 10), Disc({0, 0}, 6)), Rect(-1, -11, 1, 11));
    EXPECT_EQ(Outers(halves), 2);
    const double strip = [] {  // area of the ring within |x| < 1
        auto F = [](double r) {
            return 2 * (std::asin(1 / r) * r * r + std::sqrt(r * r - 1));
        };  // ∫_{-1}^{1} 2√(r²−x²) dx
        return F(10) - F(6);
    }();
    EXPECT_NEAR(Area(halves), kPi * (100 - 36) - strip, 1e-9);
    for (const Loop& l : halves.loops)
        for (const BulgeVertex& v : l.vertices) EXPECT_NEAR(std::fabs(v.p.x), 1.0, 1e-9);
}

TEST(Regions, PiecesMeetingAtOnePointAreLoopsOfTheirOwn) {
    // The loops of each result, outer boundaries counter-clockwise, holes clockwise.
    struct Case {
        const char* name;
        Shape result;
        int outers, holes;
        double area;
    };
    const Shape base = Rect(120, 78, 162, 286);
    auto poly = [](std::vector<BulgeVertex> v) { return ShapeFromLoop(Loop{std::move(v)}); };
    // A wedge whose apex just reaches the base's left edge and which spans it at the right.
    const Shape wedge = poly({{{120, 182}, 0}, {{170, 140}, 0}, {{170, 182}, 0}});
    const double cutOff = 42 * (42 * 42 / 50.0) / 2;
    // The same with its lower side bulging down: the apex is where an arc meets a line.
    const Shape bulged = poly({{{120, 182}, 0.2}, {{170, 140}, 0}, {{170, 182}, 0}});
    const double bulgedCut = Area(Boolean(base, bulged, BoolOp::Intersection));
    // A half disc hanging from the left edge at one point, and a diamond touching it at a corner:
    // the base with a hole that meets its boundary there.
    const Shape halfDisc = poly({{{120, 182}, 1.0}, {{140, 182}, 0}});
    const Shape diamond = poly({{{120, 200}, 0}, {{130, 190}, 0}, {{140, 200}, 0}, {{130, 210}, 0}});
    // A U closed by a lid whose corner just reaches the top of the U's right arm: a hole that
    // meets the outer boundary at that corner.
    const Shape u = poly(
        {{{0, 0}, 0}, {{10, 0}, 0}, {{10, 10}, 0}, {{8, 10}, 0}, {{8, 2}, 0}, {{2, 2}, 0}, {{2, 10}, 0}, {{0, 10}, 0}});
    const Shape lid = poly({{{1, 9}, 0}, {{8, 10}, 0}, {{1, 12}, 0}});
    const double lidArea = 52 + 10.5 - Area(Boolean(u, lid, BoolOp::Intersection));
    const Case cases[] = {
        {"lid", Boolean(u, lid, BoolOp::Union), 1, 1, lidArea},
        {"wedge", Minus(base, wedge), 2, 0, 42 * 208 - cutOff},
        {"bulged wedge", Minus(base, bulged), 2, 0, 42 * 208 - bulgedCut},
        {"half disc", Minus(base, halfDisc), 1, 1, 42 * 208 - 50 * kPi},
        {"diamond", Minus(base, diamond), 1, 1, 42 * 208 - 200},
        {"corners", Boolean(Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), BoolOp::Union), 2, 0, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Outers(c.result), c.outers) << c.name;
        EXPECT_EQ(Holes(c.result), c.holes) << c.name;
        EXPECT_NEAR(Area(c.result), c.area, 1e-9 * c.area) << c.name;
        for (const Loop& l : c.result.loops) EXPECT_FALSE(TouchesItself(l)) << c.name;
    }
    EXPECT_GT(bulgedCut, cutOff);  // the arc bulges into the base
    // Arcs are still arcs: the lower piece of the bulged cut has one, the half disc's hole is a
    // clockwise half circle.
    const Shape lower = Minus(base, bulged);
    int arcs = 0;
    for (const Loop& l : lower.loops)
        for (const BulgeVertex& v : l.vertices) arcs += v.bulge != 0.0;
    EXPECT_EQ(arcs, 1);
    const Shape hung = Minus(base, halfDisc);
    ASSERT_EQ(hung.loops.size(), 2u);
    EXPECT_LT(SignedArea(hung.loops[1]), 0);
    EXPECT_EQ(ArcsOnCircle(hung.loops[1], {130, 182}, 10), 1);
    // The pieces take further booleans as two: cutting the upper one away leaves the lower.
    EXPECT_NEAR(Area(Minus(Minus(base, wedge), Rect(100, 182, 200, 300))), 42 * 104 - cutOff, 1e-9);
}

TEST(Regions, RoundedTriangleKeepsItsTangentArcs) {
    // An equilateral triangle (side 60) with corners rounded by 6: lines tangent to the arcs.
    const double side = 60, r = 6;
    const Vec2 corners[3] = {{0, 0}, {side, 0}, {side / 2, side * std::sqrt(3.0) / 2}};
    const Vec2 centroid = (corners[0] + corners[1] + corners[2]) * (1.0 / 3);
    Loop loop;
    const double inset = r / std::sin(kPi / 6);  // corner to arc centre along the bisector
    for (int i = 0; i < 3; ++i) {
        const Vec2 k = corners[i];
        const Vec2 toC = (centroid - k) * (1.0 / Distance(centroid, k));
        const Vec2 c = k + toC * inset;
        const Vec2 in = corners[(i + 2) % 3], out = corners[(i + 1) % 3];
        auto foot = [&](Vec2 p, Vec2 q) {
            const Vec2 d = (q - p) * (1.0 / Distance(p, q));
            return p + d * Dot(c - p, d);
        };
        loop.vertices.push_back({foot(in, k), std::tan((2 * kPi / 3) / 4)});
        loop.vertices.push_back({foot(k, out), 0.0});
    }
    const Shape tri = ShapeFromLoop(loop);
    const double expected = side * side * std::sqrt(3.0) / 4 - 3 * r * r * (std::sqrt(3.0) - kPi / 3);
    EXPECT_NEAR(Area(tri), expected, 1e-9);
    // Cut a window through its middle: the corners are untouched, exact to the input.
    const Shape cut = Minus(tri, Rect(20, 10, 40, 20));
    ASSERT_EQ(cut.loops.size(), 2u);
    EXPECT_NEAR(Area(cut), expected - 200, 1e-9);
    ASSERT_EQ(cut.loops[0].vertices.size(), 6u);
    int arcs = 0;
    for (const BulgeVertex& v : cut.loops[0].vertices)
        if (v.bulge != 0.0) {
            ++arcs;
            EXPECT_NEAR(v.bulge, std::tan((2 * kPi / 3) / 4), 1e-12);
        }
    EXPECT_EQ(arcs, 3);
    for (const BulgeVertex& v : cut.loops[0].vertices) {
        double nearest = 1e9;
        for (const BulgeVertex& w : loop.vertices) nearest = std::min(nearest, Distance(v.p, w.p));
        EXPECT_LT(nearest, 1e-12) << "a vertex moved";
    }
}

TEST(Transforms, MirrorsAndRotationsAreExactOnArcs) {
    const Transform m = MirrorTransform({0, 0}, {1, 1});
    EXPECT_NEAR(m.Apply({2, 0}).x, 0, 1e-15);
    EXPECT_NEAR(m.Apply({2, 0}).y, 2, 1e-15);
    EXPECT_TRUE(m.Reflects());
    const Transform r = RotateTransform({1, 1}, kPi / 2);
    EXPECT_NEAR(r.Apply({2, 1}).x, 1, 1e-15);
    EXPECT_NEAR(r.Apply({2, 1}).y, 2, 1e-15);
    EXPECT_FALSE(r.Reflects());
    EXPECT_THROW(MirrorTransform({3, 3}, {3, 3}), GeometryError);

    // A path's arcs map onto the images of their middle points.
    const std::vector<BulgeVertex> path = {{{0, 0}, 0.4}, {{10, 2}, -0.7}, {{12, 9}, 0.0}};
    for (const Transform& t : {m, r, MirrorTransform({230, 216}, {230, 0}), RotateTransform({5, 5}, 0.3)}) {
        const std::vector<BulgeVertex> moved = TransformPath(path, t);
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const Vec2 expected = t.Apply(ArcMiddle(path[i].p, path[i + 1].p, path[i].bulge));
            const Vec2 got = ArcMiddle(moved[i].p, moved[i + 1].p, moved[i].bulge);
            EXPECT_NEAR(Distance(expected, got), 0.0, 1e-12);
        }
    }
}

TEST(Transforms, MirroredRegionWithArcsKeepsAreaAndOrientation) {
    // The leg base kind of region: a plate with a rounded end and a hole, mirrored about x = 230.
    const Shape plate = Minus(ShapeFromLoop({{{{120, 200}, 0}, {{160, 200}, 1.0}, {{160, 232}, 0}, {{120, 232}, 0}}}),
                              Disc({160, 216}, 6));
    const Shape image = TransformShape(plate, MirrorTransform({230, 216}, {230, 0}));
    ASSERT_EQ(image.loops.size(), plate.loops.size());
    EXPECT_NEAR(Area(image), Area(plate), 1e-9);
    EXPECT_NEAR(Area(plate), 40 * 32 + 0.5 * kPi * 256 - 36 * kPi, 1e-9);
    EXPECT_GT(SignedArea(image.loops[0]), 0.0);
    EXPECT_LT(SignedArea(image.loops[1]), 0.0);
    // The rounded end now bulges to the left, around the mirrored centre (300, 216).
    int arcs = 0;
    for (const BulgeVertex& v : image.loops[0].vertices)
        if (v.bulge != 0.0) {
            ++arcs;
            EXPECT_GT(v.bulge, 0.0);  // convex corner of a counter-clockwise boundary
            EXPECT_NEAR(Distance(v.p, {300, 216}), 16, 1e-9);
        }
    EXPECT_GE(arcs, 1);
    ArcsOnCircle(image.loops[1], {300, 216}, 6);
    // Subtracting the image from the original of a symmetric region leaves nothing.
    const Shape sym = Disc({230, 100}, 7);
    EXPECT_TRUE(Minus(sym, TransformShape(sym, MirrorTransform({230, 0}, {230, 1}))).loops.empty());
}

TEST(Regions, RefusesLoopsWithoutArea) {
    EXPECT_THROW(ShapeFromLoop({{{{0, 0}, 0}, {{10, 0}, 0}}}), GeometryError);
    EXPECT_THROW(ShapeFromLoop({{{{0, 0}, 0}, {{10, 0}, 0}, {{20, 0}, 0}}}), GeometryError);
    // A clockwise loop becomes counter-clockwise.
    const Shape s = ShapeFromLoop({{{{0, 0}, 0}, {{0, 10}, 0}, {{10, 10}, 0}, {{10, 0}, 0}}});
    EXPECT_NEAR(SignedArea(s.loops[0]), 100, 1e-12);
}
