// The assembly drawing and the specification sheet over the permitted parameter ranges, each after
// a whole run: no failure reported by any sheet, and on the two sheets every coordinate a
// number, every closed outline and region loop and every hatch boundary one simple loop,
// everything inside the sheet's frame. (The detail sheets' sweeps check their own drawings.)
#include <gtest/gtest.h>

#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"

using namespace assemblytest;

namespace {

// Every bound of every row for both clamp shapes (with the pressing part's hole and the leg
// bases' bevels drawn), every other state of the options at the start values, and random points
// of the ranges. The sweep's parameter sets come in blocks of 37 per state of the options (the
// start values, the 34 bounds, all upper and all lower): block 0 has every option on, block 1
// the square clamp with the others on.
std::vector<testsupport::ParameterSet> AssemblySweep() {
    const auto all = testsupport::SweepParameters(8);
    std::vector<testsupport::ParameterSet> sets;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::size_t block = i / 37, inBlock = i % 37;
        if (block <= 1 || block >= 8 || inBlock == 0) sets.push_back(all[i]);
    }
    return sets;
}

std::string Describe(const testsupport::ParameterSet& s) {
    std::string text;
    for (int i = 0; i < 17; ++i) text += "B" + std::to_string(i + 1) + "=" + std::to_string(s.b[i]) + " ";
    for (int i = 0; i < 3; ++i) text += "V" + std::to_string(i + 1) + "=" + std::to_string(s.v[i]) + " ";
    return text;
}

std::string FileOf(const _tag_DRAWINGPARAMS* job) {
    if (job->type == 100) return "drw_composition.dxf";
    if (job->type == 101) return "drw_spec.dxf";
    return "drw_" + std::to_string(job->type) + ".dxf";
}

}  // namespace

TEST(AssemblySweep, EveryDrawingOfTheRunIsSoundOverThePermittedRanges) {
    const auto sets = AssemblySweep();
    EXPECT_EQ(sets.size(), 2u * 37 + 6 + 8);
    for (const auto& set : sets) {
        SCOPED_TRACE(Describe(set));
        {
            testsupport::DrawingSession session("assembly_sweep");
            testsupport::ApplyParameters(set);
            const RunJobs jobs = RunAllJobs(session);
            EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
            // The detail sheets' own sweeps check their drawings; here the run's last two.
            for (const _tag_DRAWINGPARAMS* job : {jobs.assembly, jobs.specificationSheet}) {
                SCOPED_TRACE(FileOf(job));
                auto entities = SheetEntities(session, FileOf(job), job->format);
                EXPECT_FALSE(entities.empty());
                // A region that nothing of is seen draws nothing: it has no place on the sheet.
                std::erase_if(entities, [](const EntityInfo& e) { return e.kind == Kind::Region && e.region.loops.empty(); });
                EXPECT_TRUE(testsupport::SoundSheet(entities, job->format));
            }
        }
        // The next set starts from a fresh server: the drawings of this one are forgotten.
        inspect::ResetApplication();
    }
}
