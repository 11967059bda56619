// Every sheet and assembly view of the clamp handwheel, clamp spring, clamp guide rod, stop and
// bracket over the permitted parameter ranges: no failure reported, every coordinate a number,
// every closed outline and hatch boundary one simple loop, everything inside its sheet.
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "parts/Bracket.h"
#include "parts/ClampGuideRod.h"
#include "parts/ClampHandwheel.h"
#include "parts/ClampSpring.h"
#include "parts/SheetProcedures.h"
#include "parts/Stop.h"
#include "tests/support/EntityInspection.h"
#include "tests/support/SheetChecks.h"

using namespace sheettest;

namespace {

struct Sheet {
    TDrawProc proc;
    const char* file;
};
// In run order: the rod's and the stop's jobs come before the views that read them.
constexpr Sheet kSheets[] = {{DrawClampHandwheelSheet, "drw_11.dxf"},
                             {DrawClampSpringSheet, "drw_12.dxf"},
                             {DrawClampGuideRodSheet, "drw_13.dxf"},
                             {DrawStopSheet, "drw_15.dxf"},
                             {DrawBracketSheet, "drw_18.dxf"}};

// The parameters these parts read: B6, B7, B9, B10, B13, B14, B17. Sets that agree on them
// draw the same, so each such combination is drawn once.
std::array<double, 7> PartsKey(const testsupport::ParameterSet& set) {
    return {set.b[5], set.b[6], set.b[8], set.b[9], set.b[12], set.b[13], set.b[16]};
}

// The lines of a spring view that lie in the band between the rod's edges a and b.
int LinesAcrossTheRod(const std::vector<EntityInfo>& view, double a, double b) {
    int across = 0;
    for (const auto& e : view) {
        if (e.kind != Kind::Polyline) continue;
        const auto& v = e.polyline.vertices;
        const double tol = 1e-9;
        const bool left = v[0].p.x <= a + tol && v[1].p.x <= a + tol;
        const bool right = v[0].p.x >= b - tol && v[1].p.x >= b - tol;
        if (!left && !right) ++across;
    }
    return across;
}

}  // namespace

TEST(ClampPartsSweep, EverySheetAndViewIsSoundOverThePermittedRanges) {
    testsupport::DrawingSession session("clamp_parts_sweep");
    std::set<std::array<double, 7>> drawn;
    for (const auto& set : testsupport::SweepParameters(100)) {
        if (!drawn.insert(PartsKey(set)).second) continue;
        testsupport::ApplyParameters(set);
        SCOPED_TRACE(testing::Message() << "B6 " << B6 << ", B7 " << B7 << ", B9 " << B9 << ", B10 " << B10
                                        << ", B13 " << B13 << ", B14 " << B14 << ", B17 " << B17);
        // A run of its own: the views read the jobs of this parameter set only.
        DrawingJobs.clear();
        for (const Sheet& sheet : kSheets) {
            SCOPED_TRACE(sheet.file);
            session.RunJob(sheet.proc);
            // Read back from the file it wrote: what a viewer will see.
            const auto entities =
                testsupport::DrawnEntities(inspect::LoadDxfFile(session.Folder() / sheet.file), 4);
            EXPECT_FALSE(entities.empty());
            EXPECT_TRUE(testsupport::SoundSheet(entities, 4));
        }

        // The views, side by side on an A1 drawing as the assembly's.
        AssemblyDrawing a1;
        std::vector<EntityInfo> views;
        auto take = [&](std::size_t expected, const char* what) {
            const auto e = a1.TakeDrawn();
            EXPECT_EQ(e.size(), expected) << what;
            views.insert(views.end(), e.begin(), e.end());
            return e;
        };
        double handwheel[2] = {200, 400}, leftSpring[2] = {260, 300}, rightSpring[2] = {320, 300},
               rod[2] = {380, 300}, stop[2] = {440, 300}, bracket[2] = {500, 300};
        DrawClampHandwheelView(a1.ModelSpace(), handwheel);
        take(5, "clamp handwheel: two hatched halves and the top line");
        DrawLeftSpringView(a1.ModelSpace(), leftSpring);
        const auto left = take(30, "left spring: 8 wire sections and 22 pieces");
        EXPECT_EQ(LinesAcrossTheRod(left, leftSpring[0] - 4, leftSpring[0] + 4), 0);
        DrawRightSpringView(a1.ModelSpace(), rightSpring);
        take(32, "right spring: 8 wire sections and 24 lines");
        DrawClampGuideRodView(a1.ModelSpace(), rod);
        take(6, "clamp guide rod: outline, four lines and the axis");
        DrawStopView(a1.ModelSpace(), stop);
        take(4, "stop: groove, outline, hatch and the rod");
        DrawBracketView(a1.ModelSpace(), bracket);
        take(5, "bracket: two arcs, two outlines and the hatch");
        EXPECT_TRUE(testsupport::SoundSheet(views, 1));
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    }
    EXPECT_GT(drawn.size(), 20u);
}
