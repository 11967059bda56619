// The assembly views when the drawing server refuses their entities: each tested creation is
// reported once, nothing is done with an entity that was not made, and the caller's holders
// stay empty.
#include <functional>

#include <gtest/gtest.h>

#include "parts/CentralGuideRod.h"
#include "parts/ClampFixingBase.h"
#include "parts/Foot.h"
#include "parts/Leg.h"
#include "parts/LegBase.h"
#include "tests/support/EntityInspection.h"

using namespace sheettest;

TEST(RefusedEntities, EveryViewReportsItsTestedCreationsAndGoesOn) {
    testsupport::DrawingSession session("parts_5_10_refused");
    AssemblyDrawing assembly;
    // Forgetting the application leaves the model space a valid object on which every call fails.
    inspect::ResetApplication();
    const double point[2] = {300, 300};
    IAcadModelSpacePtr* ms = assembly.ModelSpace();
    IAcadRegionPtr r[7];
    IAcadPolylinePtr legBase, plate;
    IAcadCirclePtr upper, lower;
    const struct {
        const char* view;
        std::function<void()> draw;
        std::size_t reports;  // one per tested creation
    } views[] = {
        {"rod front view", [&] { DrawCentralGuideRodView(ms, point); }, 1},
        {"rod regions",
         [&] {
             MakeCentralGuideRodRegions(ms, point, std::addressof(r[0]), std::addressof(r[1]), std::addressof(r[2]),
                                        std::addressof(r[3]), std::addressof(r[4]), std::addressof(r[5]),
                                        std::addressof(r[6]));
         },
         7},
        {"leg base",
         [&] { DrawLegBaseView(ms, point, std::addressof(legBase), std::addressof(upper), std::addressof(lower)); }, 3},
        {"leg", [&] { DrawLegView(ms, point); }, 2},
        {"foot", [&] { DrawFootView(ms, point); }, 2},
        {"clamp fixing base", [&] { DrawClampFixingBaseOutline(ms, point, std::addressof(plate)); }, 1},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        const std::size_t before = session.MessageCount();
        v.draw();
        EXPECT_EQ(session.MessageCount() - before, v.reports) << session.MessagesText();
    }
    for (const auto& region : r) EXPECT_FALSE(region);
    EXPECT_FALSE(legBase);
    EXPECT_FALSE(upper);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(plate);
}
