// The common steps of the sheets and views: mirrored points and crossings, and what stays in a
// drawing when a point, a curve or an outline one step depends on could not be made — a line to
// a crossing that does not exist is left out, never handed to the server with coordinates that
// are not numbers; an outline that was not made gets no hatch; a region whose curve is missing
// is not made and the curves that were made are gone as well.
#include <limits>
#include <memory>

#include "drawing_kit/SheetSteps.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/EntityInspection.h"

namespace kittest {
namespace {

using sheettest::ExpectPoint;
using sheettest::ExpectPolyline;
using sheettest::KindsOf;

TEST_F(KitTest, MirroredPointsAndCrossings) {
    // The horizontal axis through (0, 2), the vertical one through (1, 0).
    ExpectPoint(MirrorAcrossHorizontal({3, 5}, {0, 2}), {3, -1});
    ExpectPoint(MirrorAcrossVertical({3, 5}, {1, 0}), {-1, 5});
    ExpectPoint(Crossing({0, 0}, {10, 1}, {4, -5}, {4, 5}), {4, 0.4});
    ExpectPoint(CircleCrossing({-10, 3}, {10, 3}, {0, 0}, 5, 1), {4, 3});
    // Two parallel lines, and a line that passes a circle by.
    EXPECT_FALSE(IsFinite(Crossing({0, 0}, {10, 1}, {0, 5}, {10, 6})));
    EXPECT_FALSE(IsFinite(CircleCrossing({20, 0}, {20, 5}, {0, 0}, 6, 1)));
    EXPECT_TRUE(IsFinite({0, 0}));
}

TEST_F(KitTest, LineToACrossingThatDoesNotExistIsLeftOut) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    const TSnapPoint none = Crossing({0, 0}, {10, 1}, {0, 5}, {10, 6});
    const TSnapPoint missed = CircleCrossing({20, 0}, {20, 5}, {0, 0}, 6, 1);
    EXPECT_FALSE(DrawLine(ms, {0, 0}, none));
    EXPECT_FALSE(DrawLine(ms, missed, {0, 0}, acCyan));
    DrawAxisLineBetween({0, 0}, none, {10, 0}, {10, 10}, 5, ms);
    EXPECT_EQ(Trace(), "");
    EXPECT_TRUE(DrawnAll().empty());
    // A crossing that exists is drawn to, in the colour asked for.
    const TSnapPoint some = Crossing({0, 0}, {10, 1}, {4, -5}, {4, 5});
    EXPECT_TRUE(DrawLine(ms, {0, 0}, some, acCyan));
    const auto drawn = DrawnAll();
    ASSERT_EQ(drawn.size(), 1u);
    ExpectPolyline(drawn[0], {{0, 0}, {4, 0.4}});
    EXPECT_EQ(drawn[0].color, acCyan);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

TEST_F(KitTest, OutlineOrLoopThatWasNotMadeGetsNoHatch) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    // A one-vertex outline fails (reported once, by its tested creation) and is not hatched.
    EXPECT_FALSE(DrawHatchedOutline(ms, {{0, 0}}, 0, 1.0));
    EXPECT_EQ(MessageCount(), 1u) << Session().MessagesText();
    IAcadPolylinePtr failed;
    HatchOutline(std::addressof(failed), ms, 0, 1.0);
    // A loop with an arc that could not be made (radius below zero, reported) is not hatched.
    IAcadArcPtr arc = DrawArc(ms, 0, 0, -1, 0, 1);
    IAcadPolylinePtr chord = DrawPolyline(ms, {{-10, 0}, {10, 0}}, true);
    std::vector<IAcadEntityPtr> loop{AsEntity(arc), AsEntity(chord)};
    HatchEntities(loop, ms, 0, 1.0);
    EXPECT_EQ(MessageCount(), 2u) << Session().MessagesText();
    EXPECT_EQ(Trace().find("AddHatch"), std::string::npos) << Trace();
    EXPECT_EQ(KindsOf(DrawnAll()), "Polyline");

    // A square that is made is hatched right after it.
    IAcadPolylinePtr square = DrawHatchedOutline(ms, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0, 1.0);
    EXPECT_TRUE(square);
    EXPECT_EQ(KindsOf(DrawnAll()), "Polyline Polyline Hatch");
    EXPECT_EQ(MessageCount(), 2u) << Session().MessagesText();
}

TEST_F(KitTest, OutlineRegionIsMadeFromClosedCurvesAndNothingIsLeftWhenOneIsMissing) {
    IAcadModelSpacePtr* ms = BlankModelSpace();

    // A closed square of four lines: one region, the lines used up.
    IAcadRegionPtr region;
    MakeOutlineRegion(ms,
                      {AsEntity(DrawLine(ms, {100, 100}, {200, 100})), AsEntity(DrawLine(ms, {200, 100}, {200, 200})),
                       AsEntity(DrawLine(ms, {200, 200}, {100, 200})), AsEntity(DrawLine(ms, {100, 200}, {100, 100}))},
                      std::addressof(region));
    ASSERT_TRUE(region);
    EXPECT_EQ(KindsOf(DrawnAll()), "Region");
    EXPECT_NEAR(Info(region).region.area, 10000.0, 1e-6);

    // A side whose end is an arc's that could not be made: no line, no region, and the three
    // lines that were made are gone as well, without a report.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    IAcadRegionPtr none;
    MakeOutlineRegion(ms,
                      {AsEntity(DrawLine(ms, {300, 100}, {400, 100})), AsEntity(DrawLine(ms, {400, 100}, {nan, nan})),
                       AsEntity(DrawLine(ms, {400, 200}, {300, 200})), AsEntity(DrawLine(ms, {300, 200}, {300, 100}))},
                      std::addressof(none));
    EXPECT_FALSE(none);
    EXPECT_EQ(KindsOf(DrawnAll()), "Region");
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

}  // namespace
}  // namespace kittest
