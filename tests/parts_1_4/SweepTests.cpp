// Sheets 1 to 4 and their assembly views over the permitted parameter ranges: no failure
// reported, every coordinate a number, every closed outline and hatch boundary simple, and
// everything inside its sheet's frame.
#include <array>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "parts/ClampPressingPart.h"
#include "parts/Handwheel.h"
#include "parts/SheetProcedures.h"
#include "tests/support/EntityInspection.h"
#include "tests/support/SheetChecks.h"

using namespace sheettest;

namespace {

constexpr TDrawProc kSheets[] = {DrawHandwheelSheet, DrawRodSheet, DrawClampBaseSheet, DrawClampPressingPartSheet};

// One parameter set per distinct value of what these parts read: B1, B2, B5, B6, B7, B8, B11,
// B13, B15, B16, B17, V1 and V2.
std::vector<testsupport::ParameterSet> SweepSets() {
    std::vector<testsupport::ParameterSet> sets;
    std::set<std::array<double, 13>> seen;
    for (const auto& s : testsupport::SweepParameters(300)) {
        const std::array<double, 13> read = {s.b[0],  s.b[1],  s.b[4],  s.b[5],  s.b[6], s.b[7], s.b[10],
                                             s.b[12], s.b[14], s.b[15], s.b[16], s.v[0], s.v[1]};
        if (seen.insert(read).second) sets.push_back(s);
    }
    return sets;
}

std::string Describe(const testsupport::ParameterSet& s) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "B" + std::to_string(i + 1) + "=" + std::to_string(s.b[i]) + " ";
    return text + "V1=" + std::to_string(s.v[0]) + " V2=" + std::to_string(s.v[1]);
}

// The views as the assembly calls them, at the points it passes with these sizes.
void DrawViews(AssemblyDrawing& assembly) {
    const double wheel[2] = {GetSheetValue("D2R1") + 120, 200 + 366 - 30};
    DrawHandwheelView(assembly.ModelSpace(), wheel);
    const double plate[2] = {120 + GetSheetValue("D2R1") / 2 + GetSheetValue("D4R3"), 286 - 25};
    IAcadRegionPtr inner, outer;
    if (V1 == 1.0)
        MakeTriangularPressingPartRegions(assembly.ModelSpace(), plate, std::addressof(inner), std::addressof(outer));
    else
        MakeSquarePressingPartRegions(assembly.ModelSpace(), plate, std::addressof(inner), std::addressof(outer));
    EXPECT_TRUE(inner && outer) << "both regions made";
}

}  // namespace

TEST(Sheets1To4Sweep, EverySheetAndViewIsSoundOverThePermittedRanges) {
    const auto sets = SweepSets();
    for (const auto& set : sets) {
        SCOPED_TRACE(Describe(set));
        {
            testsupport::DrawingSession session("parts_1_4_sweep");
            testsupport::ApplyParameters(set);
            for (TDrawProc sheet : kSheets) {
                _tag_DRAWINGPARAMS* job = session.RunJob(sheet);
                const auto entities = SheetEntities(session, *job);
                EXPECT_FALSE(entities.empty()) << "sheet " << job->type;
                EXPECT_TRUE(testsupport::SoundSheet(entities, job->format)) << "sheet " << job->type;
            }
            {
                AssemblyDrawing assembly;
                DrawViews(assembly);
                EXPECT_TRUE(testsupport::SoundSheet(assembly.Drawn(), 1)) << "assembly views";
            }
            EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        }
        // Each set starts from an empty application, so that the inspection stays small.
        inspect::ResetApplication();
        if (HasFailure()) break;
    }
}

// The four sheets at every upper bound, for both clamp shapes, kept in their own folders for
// looking at them.
TEST(Sheets1To4Sweep, UpperBoundsStayInsideTheirSheets) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1 == 1.0 ? "triangular" : "square");
        testsupport::DrawingSession session(v1 == 1.0 ? "parts_1_4_upper_triangular" : "parts_1_4_upper_square");
        testsupport::ParameterSet upper = testsupport::DefaultParameters();
        for (int row = 1; row <= kNumberRowCount; ++row) upper.b[row - 1] = testsupport::HighestValue(row);
        upper.v[0] = v1;
        testsupport::ApplyParameters(upper);
        for (TDrawProc sheet : kSheets) {
            _tag_DRAWINGPARAMS* job = session.RunJob(sheet);
            EXPECT_TRUE(testsupport::SoundSheet(SheetEntities(session, *job), job->format)) << "sheet " << job->type;
        }
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    }
}
