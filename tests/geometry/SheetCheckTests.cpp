// The checks the parameter sweeps hold every drawing to, on outlines of the size the assembly
// draws: loops of hundreds of arcs must be judged exactly as strictly as small ones, and a region
// that shows nothing lies nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/SheetChecks.h"

using inspect::EntityInfo;
using inspect::Kind;
using inspect::Vertex;

namespace {

constexpr double kPi = std::numbers::pi;

// A ring round (100, 100), radii 40 and 36, cut open at the right by a slit 2·half wide whose
// two sides are straight and parallel; each arc is drawn as `pieces` bulged edges.
std::vector<Vertex> SlitRing(double half, int pieces) {
    std::vector<Vertex> v;
    for (double r : {40.0, 36.0}) {
        const double a = std::asin(half / r), sweep = 2 * kPi - 2 * a;
        const bool outer = r == 40.0;  // the outer arc counter-clockwise, the inner one back
        const double bulge = std::tan((outer ? sweep : -sweep) / pieces / 4);
        for (int k = 0; k < pieces; ++k) {
            const double t = outer ? a + sweep * k / pieces : 2 * kPi - a - sweep * k / pieces;
            v.push_back({100 + r * std::cos(t), 100 + r * std::sin(t), bulge});
        }
        const double end = outer ? 2 * kPi - a : a;
        v.push_back({100 + r * std::cos(end), 100 + r * std::sin(end), 0.0});  // then a side of the slit
    }
    return v;
}

EntityInfo Region(std::vector<std::vector<Vertex>> loops) {
    EntityInfo e;
    e.kind = Kind::Region;
    for (auto& loop : loops) e.region.loops.push_back({std::move(loop)});
    return e;
}

}  // namespace

TEST(SweepChecks, LongLoopsOfArcsAreJudgedAtTheMeetingTolerance) {
    // The two sides of the slit, far apart along the loop, meet when closer than 1e-7.
    struct Case {
        const char* name;
        double half;
        bool simple;
    };
    const Case cases[] = {
        {"slit closed", 0.0, false},
        {"within the tolerance", 2e-8, false},
        {"just open", 5e-7, true},
        {"open", 1.0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(testsupport::LoopIsSimple(SlitRing(c.half, 200)), c.simple) << c.name;
    // A vertex of the outer arc pulled in across the inner one, and an arc bulged across it.
    std::vector<Vertex> pulled = SlitRing(1.0, 200);
    pulled[100].p.x = 100 + (pulled[100].p.x - 100) * 0.85, pulled[100].p.y = 100 + (pulled[100].p.y - 100) * 0.85;
    EXPECT_FALSE(testsupport::LoopIsSimple(pulled));
    std::vector<Vertex> bulged = SlitRing(1.0, 200);
    bulged[100].bulge = -0.3;  // this edge is 1.26 long: its arc dips 0.19 in
    EXPECT_TRUE(testsupport::LoopIsSimple(bulged));
    bulged[100].bulge = -8.0;  // now nearly a whole circle, reaching 5 in, past the inner arc
    EXPECT_FALSE(testsupport::LoopIsSimple(bulged));
}

TEST(SweepChecks, ARegionThatShowsNothingLiesNowhere) {
    const EntityInfo empty = Region({});
    EXPECT_TRUE(testsupport::ExtentOf(empty).Empty());
    EXPECT_TRUE(testsupport::SoundSheet({empty}, 4));
    EXPECT_NE(testsupport::Describe(empty).find("showing nothing"), std::string::npos);
    // It adds nothing to a box around several entities; a region that shows something is judged.
    const EntityInfo square = Region({{{30, 30}, {60, 30}, {60, 60}, {30, 60}}});
    const testsupport::Box box = testsupport::ExtentOf(square);
    EXPECT_FALSE(box.Empty());
    EXPECT_DOUBLE_EQ(box.minX, 30);
    EXPECT_DOUBLE_EQ(box.maxY, 60);
    const EntityInfo outside = Region({{{10, 30}, {60, 30}, {60, 60}}});
    EXPECT_EQ(testsupport::OutsideFrame({empty, square, outside}, 4).size(), 1u);
}
