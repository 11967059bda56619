// Sheets 5 to 10 and their assembly views over the permitted parameter ranges: no failure
// reported, every coordinate a number, every closed outline and hatch boundary simple, and
// everything inside the sheet's frame.
#include <array>
#include <set>

#include <gtest/gtest.h>

#include "parts/CentralGuideRod.h"
#include "parts/ClampFixingBase.h"
#include "parts/Foot.h"
#include "parts/Leg.h"
#include "parts/LegBase.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"
#include "tests/support/SheetChecks.h"

using namespace sheettest;

namespace {

struct Sheet {
    TDrawProc proc;
    const char* file;
};
const Sheet kSheets[] = {{DrawCentralGuideRodSheet, "drw_5.dxf"},
                         {DrawLegBaseSheet, "drw_6.dxf"},
                         {DrawLegSheet, "drw_8.dxf"},
                         {DrawFootSheet, "drw_9.dxf"},
                         {DrawClampFixingBaseSheet, "drw_10.dxf"}};

// The sweep's parameter sets, one per distinct value of what these parts read (B1, B2, B3, B5,
// B6, B7, B12, B17 and V3): the others do not change their drawings.
std::vector<testsupport::ParameterSet> FramePartsSweep() {
    std::vector<testsupport::ParameterSet> sets;
    std::set<std::array<double, 9>> seen;
    for (const auto& s : testsupport::SweepParameters(300)) {
        const std::array<double, 9> read = {s.b[0], s.b[1], s.b[2], s.b[4], s.b[5], s.b[6], s.b[11], s.b[16], s.v[2]};
        if (seen.insert(read).second) sets.push_back(s);
    }
    return sets;
}

std::string Describe(const testsupport::ParameterSet& s) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "B" + std::to_string(i + 1) + "=" + std::to_string(s.b[i]) + " ";
    return text + "V3=" + std::to_string(s.v[2]);
}

// Every assembly view once, spread over an A1 drawing as the assembly would place them.
void DrawEveryView(AssemblyDrawing& assembly) {
    const double rod[2] = {120, 420}, rodTop[2] = {120, 320}, legBase[2] = {420, 300}, leg[2] = {560, 480},
                 foot[2] = {560, 380}, clampBase[2] = {420, 120};
    DrawCentralGuideRodView(assembly.ModelSpace(), rod);
    IAcadRegionPtr r[7];
    MakeCentralGuideRodRegions(assembly.ModelSpace(), rodTop, std::addressof(r[0]), std::addressof(r[1]),
                               std::addressof(r[2]), std::addressof(r[3]), std::addressof(r[4]),
                               std::addressof(r[5]), std::addressof(r[6]));
    IAcadPolylinePtr outline;
    IAcadCirclePtr upper, lower;
    DrawLegBaseView(assembly.ModelSpace(), legBase, std::addressof(outline), std::addressof(upper),
                    std::addressof(lower));
    DrawLegView(assembly.ModelSpace(), leg);
    DrawFootView(assembly.ModelSpace(), foot);
    IAcadPolylinePtr plate;
    DrawClampFixingBaseOutline(assembly.ModelSpace(), clampBase, std::addressof(plate));
}

}  // namespace

TEST(FramePartsSweep, EverySheetAndViewIsSoundOverThePermittedRanges) {
    const auto sets = FramePartsSweep();
    for (const auto& set : sets) {
        SCOPED_TRACE(Describe(set));
        {
            testsupport::DrawingSession session("parts_5_10_sweep");
            testsupport::ApplyParameters(set);
            for (const Sheet& sheet : kSheets) {
                _tag_DRAWINGPARAMS* job = session.RunJob(sheet.proc);
                const auto entities = SheetEntities(session, sheet.file, job->format);
                EXPECT_FALSE(entities.empty()) << sheet.file;
                EXPECT_TRUE(testsupport::SoundSheet(entities, job->format)) << sheet.file;
            }
            {
                AssemblyDrawing assembly;
                DrawEveryView(assembly);
                EXPECT_TRUE(testsupport::SoundSheet(assembly.Drawn(), 1)) << "assembly views";
            }
            EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        }
        // Each set starts from an empty application, so that the inspection stays small.
        inspect::ResetApplication();
        if (HasFailure()) break;
    }
}

// The five sheets at every upper bound, kept in their own folder for looking at them.
TEST(FramePartsSweep, UpperBoundsStayInsideTheirSheets) {
    testsupport::DrawingSession session("parts_5_10_upper_bounds");
    testsupport::ParameterSet upper = testsupport::DefaultParameters();
    for (int row = 1; row <= kNumberRowCount; ++row) upper.b[row - 1] = testsupport::HighestValue(row);
    testsupport::ApplyParameters(upper);
    for (const Sheet& sheet : kSheets) {
        _tag_DRAWINGPARAMS* job = session.RunJob(sheet.proc);
        EXPECT_TRUE(testsupport::SoundSheet(SheetEntities(session, sheet.file, job->format),
                                            job->format))
            << sheet.file;
    }
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
