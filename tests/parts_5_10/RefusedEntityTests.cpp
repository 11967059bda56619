// The assembly views when the drawing server refuses their entities: each tested creation is
// reported once, nothing is done with an entity that was not made, and the caller's holders
// stay empty.
#include <gtest/gtest.h>

#include "parts/CentralGuideRod.h"
#include "parts/ClampFixingBase.h"
#include "parts/Foot.h"
#include "parts/Leg.h"
#include "parts/LegBase.h"
#include "tests/parts_5_10/FrameInspection.h"

using namespace frametest;

TEST(RefusedEntities, EveryViewReportsItsTestedCreationsAndGoesOn) {
    testsupport::DrawingSession session("parts_5_10_refused");
    AssemblyDrawing assembly;
    // Forgetting the application leaves the model space a valid object on which every call fails.
    inspect::ResetApplication();
    const double point[2] = {300, 300};
    const struct {
        const char* view;
        std::size_t reports;
    } expected[] = {{"rod front view", 1}, {"rod regions", 7}, {"leg base", 3},
                    {"leg", 2},            {"foot", 2},        {"clamp fixing base", 1}};
    IAcadRegionPtr r[7];
    IAcadPolylinePtr legBase, plate;
    IAcadCirclePtr upper, lower;
    std::size_t before = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.view);
        const std::string view = e.view;
        if (view == "rod front view") DrawCentralGuideRodView(assembly.ModelSpace(), point);
        if (view == "rod regions")
            MakeCentralGuideRodRegions(assembly.ModelSpace(), point, std::addressof(r[0]), std::addressof(r[1]),
                                       std::addressof(r[2]), std::addressof(r[3]), std::addressof(r[4]),
                                       std::addressof(r[5]), std::addressof(r[6]));
        if (view == "leg base")
            DrawLegBaseView(assembly.ModelSpace(), point, std::addressof(legBase), std::addressof(upper),
                            std::addressof(lower));
        if (view == "leg") DrawLegView(assembly.ModelSpace(), point);
        if (view == "foot") DrawFootView(assembly.ModelSpace(), point);
        if (view == "clamp fixing base") DrawClampFixingBaseOutline(assembly.ModelSpace(), point, std::addressof(plate));
        EXPECT_EQ(session.MessageCount() - before, e.reports) << session.MessagesText();
        before = session.MessageCount();
    }
    for (const auto& region : r) EXPECT_FALSE(region);
    EXPECT_FALSE(legBase);
    EXPECT_FALSE(upper);
    EXPECT_FALSE(lower);
    EXPECT_FALSE(plate);
}
