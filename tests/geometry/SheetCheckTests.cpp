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

// A gear-like outline round (100, 100): `teeth` bumps, each an outward arc and a straight flank
// down to an inward arc, on radii 40 and 36.
std::vector<Vertex> Gear(int teeth) {
    std::vector<Vertex> v;
    for (int k = 0; k < teeth; ++k) {
        const double a = 2 * kPi * k / teeth, step = 2 * kPi / teeth;
        for (auto [r, from, bulge] : {std::tuple{40.0, 0.0, 0.05}, {40.0, 0.5, 0.0}, {36.0, 0.55, -0.04}, {36.0, 0.95, 0.0}})
            v.push_back({100 + r * std::cos(a + from * step), 100 + r * std::sin(a + from * step), bulge});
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
    const std::vector<Vertex> gear = Gear(150);
    EXPECT_TRUE(testsupport::LoopIsSimple(gear));
    // A vertex pulled across the middle to the far side, and one pulled onto a far edge (within
    // the meeting tolerance of 1e-7) or just clear of it.
    struct Case {
        const char* name;
        std::size_t vertex;
        Vertex moved;
        bool simple;
    };
    const Vertex far = gear[300], farNext = gear[301];  // a straight flank on the far side
    auto onFlank = [&](double off) {
        const double dx = farNext.x - far.x, dy = farNext.y - far.y, len = std::hypot(dx, dy);
        // the flank's middle, `off` outwards (the loop runs counter-clockwise: its right side)
        return Vertex{(far.x + farNext.x) / 2 + off * dy / len, (far.y + farNext.y) / 2 - off * dx / len, 0.0};
    };
    const Case cases[] = {
        {"across the middle", 0, {170, 100, 0.0}, false},
        {"onto a far edge", 1, onFlank(0.0), false},
        {"within the tolerance of it", 1, onFlank(5e-8), false},
        {"just clear of it", 1, onFlank(1e-6), true},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> loop = gear;
        loop[c.vertex] = c.moved;
        if (c.simple) {
            // A spike out to the far flank's outside: its two edges reach there and come back.
            loop.insert(loop.begin() + static_cast<std::ptrdiff_t>(c.vertex) + 1, loop[c.vertex]);
            loop[c.vertex] = gear[c.vertex];
            loop[c.vertex].bulge = 0.0;
        }
        EXPECT_EQ(testsupport::LoopIsSimple(loop), c.simple) << c.name;
    }
}

TEST(SweepChecks, ARegionThatShowsNothingLiesNowhere) {
    const EntityInfo empty = Region({});
    EXPECT_TRUE(testsupport::IsEmpty(testsupport::ExtentOf(empty)));
    EXPECT_TRUE(testsupport::SoundSheet({empty}, 4));
    EXPECT_NE(testsupport::Describe(empty).find("showing nothing"), std::string::npos);
    // It adds nothing to a box around several entities; a region that shows something is judged.
    const EntityInfo square = Region({{{30, 30}, {60, 30}, {60, 60}, {30, 60}}});
    const testsupport::Box box = testsupport::ExtentOf(square);
    EXPECT_FALSE(testsupport::IsEmpty(box));
    EXPECT_DOUBLE_EQ(box.minX, 30);
    EXPECT_DOUBLE_EQ(box.maxY, 60);
    const EntityInfo outside = Region({{{10, 30}, {60, 30}, {60, 60}}});
    EXPECT_EQ(testsupport::OutsideFrame({empty, square, outside}, 4).size(), 1u);
}
