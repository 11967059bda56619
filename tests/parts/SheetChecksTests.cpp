// The checks every drawn sheet is held to, on small hand-made entities: each must catch its
// fault and pass a sound drawing.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/SheetChecks.h"

using inspect::EntityInfo;
using inspect::Kind;
using inspect::Vertex;

namespace {

EntityInfo Polyline(std::vector<Vertex> vertices) {
    EntityInfo e;
    e.kind = Kind::Polyline;
    e.polyline.vertices = std::move(vertices);
    return e;
}

EntityInfo Hatch(std::vector<std::vector<Vertex>> loops) {
    EntityInfo e;
    e.kind = Kind::Hatch;
    for (auto& loop : loops) e.hatch.loops.push_back({std::move(loop)});
    return e;
}

}  // namespace

TEST(SheetChecks, LoopSimplicityCatchesCrossingsTouchesAndFoldBacks) {
    struct Case {
        const char* name;
        std::vector<Vertex> loop;
        bool simple;
    };
    const Case cases[] = {
        {"square, first vertex repeated", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true},
        {"square, not repeated", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"straight run through a vertex", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"figure eight", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, false},
        {"edge running back along its neighbour", {{0, 0}, {10, 0}, {5, 0}, {5, 10}, {0, 0}}, false},
        {"vertex touching another edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}, {0, 0}}, false},
        {"half disc: a bulged edge", {{-5, 0, 0}, {5, 0, 1}}, true},
        // A rectangle whose top edge is a half circle dipping 5 down, through its bottom edge.
        {"bulge crossing an edge", {{0, 0, 1}, {10, 0}, {10, -3}, {0, -3}}, false},
        {"the same rectangle straight", {{0, 0}, {10, 0}, {10, -3}, {0, -3}}, true},
        {"two points only", {{0, 0}, {10, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(testsupport::LoopIsSimple(c.loop), c.simple) << c.name;
}

TEST(SheetChecks, ExtentsFollowArcsTextsAndBulges) {
    EntityInfo arc;
    arc.kind = Kind::Arc;
    arc.arc.center = {100, 100};
    arc.arc.radius = 10;
    arc.arc.startAngle = 1.0;  // through 90° and 180° to 4.0 (229°)
    arc.arc.endAngle = 4.0;
    const auto a = testsupport::ExtentOf(arc);
    EXPECT_NEAR(a.minX, 90, 1e-12);
    EXPECT_NEAR(a.maxY, 110, 1e-12);
    EXPECT_NEAR(a.maxX, 100 + 10 * std::cos(1.0), 1e-12);
    EXPECT_NEAR(a.minY, 100 + 10 * std::sin(4.0), 1e-12);

    // An arc the other way round, from 350° through 0° to 10°.
    arc.arc.startAngle = 6.1086523819801535;
    arc.arc.endAngle = 0.17453292519943295;
    EXPECT_NEAR(testsupport::ExtentOf(arc).maxX, 110, 1e-12);

    // A half disc below the line: the bulge reaches 5 down.
    const auto half = testsupport::ExtentOf(Polyline({{-5, 0, 1}, {5, 0, 0}}));
    EXPECT_NEAR(half.minY, -5, 1e-12);
    EXPECT_NEAR(half.maxY, 0, 1e-12);

    // A text turned a quarter stands up from its top-left corner.
    EntityInfo text;
    text.kind = Kind::MText;
    text.text.topLeft = {50, 40};
    text.text.width = 12;
    text.text.boxHeight = 2.5;
    text.text.rotation = std::acos(-1.0) / 2;
    const auto t = testsupport::ExtentOf(text);
    EXPECT_NEAR(t.minX, 50, 1e-9);
    EXPECT_NEAR(t.maxX, 52.5, 1e-9);
    EXPECT_NEAR(t.minY, 40, 1e-9);
    EXPECT_NEAR(t.maxY, 52, 1e-9);
}

TEST(SheetChecks, EachCheckNamesItsFault) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<EntityInfo> sound = {
        Polyline({{30, 30}, {60, 30}, {60, 60}, {30, 30}}),
        Hatch({{{30, 30}, {60, 30}, {60, 60}}}),
        Polyline({{20, 5}, {205, 292}}),  // along the frame lines themselves
    };
    EXPECT_TRUE(testsupport::SoundSheet(sound, 4));

    EXPECT_EQ(testsupport::NonFiniteValues({Polyline({{30, 30}, {nan, 30}})}).size(), 1u);
    EXPECT_EQ(testsupport::SelfCrossingOutlines({Polyline({{30, 30}, {40, 40}, {40, 30}, {30, 40}, {30, 30}})}).size(),
              1u);
    // An open polyline may cross itself: it is no outline.
    EXPECT_TRUE(testsupport::SelfCrossingOutlines({Polyline({{30, 30}, {40, 40}, {40, 30}, {30, 40}})}).empty());
    EXPECT_EQ(testsupport::UnsoundHatchBoundaries(
                  {Hatch({{{30, 30}, {40, 30}, {40, 40}}, {{50, 50}, {60, 50}, {60, 60}}})})
                  .size(),
              1u);
    EXPECT_EQ(testsupport::UnsoundHatchBoundaries({Hatch({{{30, 30}, {40, 40}, {40, 30}, {30, 40}}})}).size(), 1u);
    // Inside the A3 frame, outside the A4 one; below the frame's lower line on every sheet.
    const EntityInfo wide = Polyline({{30, 30}, {300, 30}});
    EXPECT_EQ(testsupport::OutsideFrame({wide}, 4).size(), 1u);
    EXPECT_TRUE(testsupport::OutsideFrame({wide}, 3).empty());
    EXPECT_EQ(testsupport::OutsideFrame({Polyline({{30, 4}, {40, 30}})}, 1).size(), 1u);
    EXPECT_EQ(testsupport::SheetFaults({wide, Polyline({{30, 30}, {nan, 30}})}, 4).size(), 2u);
}
