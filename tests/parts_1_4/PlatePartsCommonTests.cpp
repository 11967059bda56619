// The shared steps of these parts that decide what stays in a drawing when a curve is missing.
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "parts/PlatePartsCommon.h"
#include "tests/parts_1_4/PartsInspection.h"

using namespace parts14;

TEST(OutlineRegion, MadeFromClosedCurvesAndNothingLeftWhenOneIsMissing) {
    testsupport::DrawingSession session("outline_region");
    AssemblyDrawing assembly;
    IAcadModelSpacePtr* ms = assembly.ModelSpace();

    // A closed square of four lines: one region, the lines used up.
    IAcadRegionPtr region;
    plateparts::MakeOutlineRegion(ms,
                                  {plateparts::AsEntity(plateparts::DrawLine(ms, {100, 100}, {200, 100})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {200, 100}, {200, 200})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {200, 200}, {100, 200})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {100, 200}, {100, 100}))},
                                  std::addressof(region));
    ASSERT_TRUE(region);
    EXPECT_EQ(KindsOf(assembly.TakeDrawn()), "Region");
    EXPECT_NEAR(inspect::EntityOf(region.get())->region.area, 10000.0, 1e-6);

    // A side whose end is an arc's that could not be made: no line, no region, and the three
    // lines that were made are gone as well, without a second report.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    IAcadRegionPtr none;
    plateparts::MakeOutlineRegion(ms,
                                  {plateparts::AsEntity(plateparts::DrawLine(ms, {300, 100}, {400, 100})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {400, 100}, {nan, nan})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {400, 200}, {300, 200})),
                                   plateparts::AsEntity(plateparts::DrawLine(ms, {300, 200}, {300, 100}))},
                                  std::addressof(none));
    EXPECT_FALSE(none);
    EXPECT_EQ(KindsOf(assembly.TakeDrawn()), "");
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
