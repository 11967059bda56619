// Every sheet of the run and its assembly views over the permitted parameter ranges: no failure
// reported, every coordinate a number, every closed outline, region loop and hatch boundary one
// simple loop, everything inside its sheet's frame, in the server's final state of the sheet and
// in the file read back. One case per sheet, swept over one parameter set per distinct value of
// what the sheet reads.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "app/data/ParameterTable.h"
#include "assembly/AssemblySheets.h"
#include "drawing_kit/Drawengine.h"
#include "parts/Bracket.h"
#include "parts/CentralGuideRod.h"
#include "parts/ClampFixingBase.h"
#include "parts/ClampGuideRod.h"
#include "parts/ClampHandwheel.h"
#include "parts/ClampPressingPart.h"
#include "parts/ClampSpring.h"
#include "parts/Foot.h"
#include "parts/Handwheel.h"
#include "parts/Leg.h"
#include "parts/LegBase.h"
#include "parts/SheetProcedures.h"
#include "parts/Stop.h"
#include "tests/assembly/AssemblyInspection.h"

using namespace assemblytest;

namespace {

using testsupport::ParameterSet;

// Every bound of every row under every state of the options, and 300 random points.
std::vector<ParameterSet> DetailSweep() { return testsupport::SweepParameters(300); }

// The whole run is dearer: every bound of every row for both clamp shapes (with the pressing
// part's hole and the leg bases' bevels drawn), every other state of the options at the start
// values, and random points of the ranges. The sweep's parameter sets come in blocks of 37 per
// state of the options (the start values, the 34 bounds, all upper and all lower): block 0 has
// every option on, block 1 the square clamp with the others on.
std::vector<ParameterSet> RunSweep() {
    const auto all = testsupport::SweepParameters(8);
    std::vector<ParameterSet> sets;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::size_t block = i / 37, inBlock = i % 37;
        if (block <= 1 || block >= 8 || inBlock == 0) sets.push_back(all[i]);
    }
    return sets;
}

std::string FileOf(const _tag_DRAWINGPARAMS& job) {
    if (job.type == 100) return "drw_composition.dxf";
    if (job.type == 101) return "drw_spec.dxf";
    return "drw_" + std::to_string(job.type) + ".dxf";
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

// The entities a view drew on the A1 drawing, expected to be `count`.
std::vector<EntityInfo> Took(AssemblyDrawing& a1, std::size_t count, const char* what) {
    auto drawn = a1.TakeDrawn();
    EXPECT_EQ(drawn.size(), count) << what;
    return drawn;
}

// The views of each part as the assembly calls them, at points of an A1 drawing.
void HandwheelViews(AssemblyDrawing& a1) {
    const double wheel[2] = {GetSheetValue("D2R1") + 120, 200 + 366 - 30};
    DrawHandwheelView(a1.ModelSpace(), wheel);
}
void PressingPartViews(AssemblyDrawing& a1) {
    const double plate[2] = {120 + GetSheetValue("D2R1") / 2 + GetSheetValue("D4R3"), 286 - 25};
    IAcadRegionPtr inner, outer;
    if (V1 == 1.0)
        MakeTriangularPressingPartRegions(a1.ModelSpace(), plate, std::addressof(inner), std::addressof(outer));
    else
        MakeSquarePressingPartRegions(a1.ModelSpace(), plate, std::addressof(inner), std::addressof(outer));
    EXPECT_TRUE(inner && outer) << "both regions made";
}
void CentralGuideRodViews(AssemblyDrawing& a1) {
    const double rod[2] = {120, 420}, rodTop[2] = {120, 320};
    DrawCentralGuideRodView(a1.ModelSpace(), rod);
    IAcadRegionPtr r[7];
    MakeCentralGuideRodRegions(a1.ModelSpace(), rodTop, std::addressof(r[0]), std::addressof(r[1]),
                               std::addressof(r[2]), std::addressof(r[3]), std::addressof(r[4]),
                               std::addressof(r[5]), std::addressof(r[6]));
}
void LegBaseViews(AssemblyDrawing& a1) {
    const double legBase[2] = {420, 300};
    IAcadPolylinePtr outline;
    IAcadCirclePtr upper, lower;
    DrawLegBaseView(a1.ModelSpace(), legBase, std::addressof(outline), std::addressof(upper),
                    std::addressof(lower));
}
void LegViews(AssemblyDrawing& a1) {
    const double leg[2] = {560, 480};
    DrawLegView(a1.ModelSpace(), leg);
}
void FootViews(AssemblyDrawing& a1) {
    const double foot[2] = {560, 380};
    DrawFootView(a1.ModelSpace(), foot);
}
void ClampFixingBaseViews(AssemblyDrawing& a1) {
    const double clampBase[2] = {420, 120};
    IAcadPolylinePtr plate;
    DrawClampFixingBaseOutline(a1.ModelSpace(), clampBase, std::addressof(plate));
}
void ClampHandwheelViews(AssemblyDrawing& a1) {
    double handwheel[2] = {200, 400};
    DrawClampHandwheelView(a1.ModelSpace(), handwheel);
    Took(a1, 5, "clamp handwheel: two hatched halves and the top line");
}
void ClampSpringViews(AssemblyDrawing& a1) {
    double leftSpring[2] = {260, 300}, rightSpring[2] = {320, 300};
    DrawLeftSpringView(a1.ModelSpace(), leftSpring);
    const auto left = Took(a1, 30, "left spring: 8 wire sections and 22 pieces");
    EXPECT_EQ(LinesAcrossTheRod(left, leftSpring[0] - 4, leftSpring[0] + 4), 0);
    DrawRightSpringView(a1.ModelSpace(), rightSpring);
    Took(a1, 32, "right spring: 8 wire sections and 24 lines");
}
void ClampGuideRodViews(AssemblyDrawing& a1) {
    double rod[2] = {380, 300};
    DrawClampGuideRodView(a1.ModelSpace(), rod);
    Took(a1, 6, "clamp guide rod: outline, four lines and the axis");
}
void StopViews(AssemblyDrawing& a1) {
    double stop[2] = {440, 300};
    DrawStopView(a1.ModelSpace(), stop);
    Took(a1, 4, "stop: groove, outline, hatch and the rod");
}
void BracketViews(AssemblyDrawing& a1) {
    double bracket[2] = {500, 300};
    DrawBracketView(a1.ModelSpace(), bracket);
    Took(a1, 5, "bracket: two arcs, two outlines and the hatch");
}

// Grid rows of the parameters (1 B1 ... 17 B17, 18 V1, 19 V2, 20 V3) that change what a group of
// sheets draws, with the jobs its sheets and views read.
const std::vector<int> kHandwheelToPressingPart = {1, 2, 5, 6, 7, 8, 11, 13, 15, 16, 17, 18, 19};
const std::vector<int> kCentralRodToFixingBase = {1, 2, 3, 5, 6, 7, 12, 17, 20};
const std::vector<int> kClampParts = {6, 7, 9, 10, 13, 14, 17};
std::vector<int> EveryRow() {
    std::vector<int> rows;
    for (int row = 1; row <= kParameterRowCount; ++row) rows.push_back(row);
    return rows;
}

// One sheet of the run: what it reads, the jobs run before it is looked at (in run order, its
// own among them: the views read the sizes of the jobs of their group), and its views.
struct SweptSheet {
    const char* name;
    const char* file;
    std::vector<int> reads;
    std::vector<TDrawProc> run;
    void (*views)(AssemblyDrawing&);
    std::vector<ParameterSet> (*sets)();
};

// The case's name in test output.
void PrintTo(const SweptSheet& sheet, std::ostream* os) { *os << sheet.name; }

std::vector<TDrawProc> Run(std::initializer_list<TDrawProc> procs) { return procs; }

const std::vector<SweptSheet>& SweptSheets() {
    const auto first = Run({DrawHandwheelSheet, DrawRodSheet, DrawClampBaseSheet, DrawClampPressingPartSheet});
    const auto frame =
        Run({DrawCentralGuideRodSheet, DrawLegBaseSheet, DrawLegSheet, DrawFootSheet, DrawClampFixingBaseSheet});
    const auto clamp =
        Run({DrawClampHandwheelSheet, DrawClampSpringSheet, DrawClampGuideRodSheet, DrawStopSheet, DrawBracketSheet});
    std::vector<TDrawProc> whole = DetailSheets();
    whole.push_back(DrawAssemblySheet);
    whole.push_back(FillSpecificationSheet);
    static const std::vector<SweptSheet> sheets = {
        {"Handwheel", "drw_1.dxf", kHandwheelToPressingPart, first, HandwheelViews, DetailSweep},
        {"Rod", "drw_2.dxf", kHandwheelToPressingPart, first, nullptr, DetailSweep},
        {"ClampBase", "drw_3.dxf", kHandwheelToPressingPart, first, nullptr, DetailSweep},
        {"ClampPressingPart", "drw_4.dxf", kHandwheelToPressingPart, first, PressingPartViews, DetailSweep},
        {"CentralGuideRod", "drw_5.dxf", kCentralRodToFixingBase, frame, CentralGuideRodViews, DetailSweep},
        {"LegBase", "drw_6.dxf", kCentralRodToFixingBase, frame, LegBaseViews, DetailSweep},
        {"Leg", "drw_8.dxf", kCentralRodToFixingBase, frame, LegViews, DetailSweep},
        {"Foot", "drw_9.dxf", kCentralRodToFixingBase, frame, FootViews, DetailSweep},
        {"ClampFixingBase", "drw_10.dxf", kCentralRodToFixingBase, frame, ClampFixingBaseViews, DetailSweep},
        {"ClampHandwheel", "drw_11.dxf", kClampParts, clamp, ClampHandwheelViews, DetailSweep},
        {"ClampSpring", "drw_12.dxf", kClampParts, clamp, ClampSpringViews, DetailSweep},
        {"ClampGuideRod", "drw_13.dxf", kClampParts, clamp, ClampGuideRodViews, DetailSweep},
        {"Stop", "drw_15.dxf", kClampParts, clamp, StopViews, DetailSweep},
        {"Bracket", "drw_18.dxf", kClampParts, clamp, BracketViews, DetailSweep},
        {"Assembly", "drw_composition.dxf", EveryRow(), whole, nullptr, RunSweep},
        {"SpecificationSheet", "drw_spec.dxf", EveryRow(), whole, nullptr, RunSweep},
    };
    return sheets;
}

// The values of the rows the sheet reads.
std::vector<double> ReadValues(const ParameterSet& set, const std::vector<int>& rows) {
    std::vector<double> values;
    for (int row : rows) values.push_back(row <= kNumberRowCount ? set.b[row - 1] : set.v[row - kNumberRowCount - 1]);
    return values;
}

std::string Describe(const ParameterSet& s) {
    std::string text;
    for (int i = 0; i < kNumberRowCount; ++i) text += "B" + std::to_string(i + 1) + "=" + std::to_string(s.b[i]) + " ";
    for (int i = 0; i < kOptionRowCount; ++i) text += "V" + std::to_string(i + 1) + "=" + std::to_string(s.v[i]) + " ";
    return text;
}

// What a viewer shows of a sheet: a region that nothing of is seen draws nothing and has no place
// on the sheet (the assembly hides parts behind others).
std::vector<EntityInfo> Shown(std::vector<EntityInfo> entities) {
    std::erase_if(entities, [](const EntityInfo& e) { return e.kind == Kind::Region && e.region.loops.empty(); });
    return entities;
}

class SheetSweep : public ::testing::TestWithParam<SweptSheet> {};

TEST_P(SheetSweep, SheetAndViewsAreSoundOverThePermittedRanges) {
    const SweptSheet& sheet = GetParam();
    std::set<std::vector<double>> seen;
    for (const ParameterSet& set : sheet.sets()) {
        if (!seen.insert(ReadValues(set, sheet.reads)).second) continue;
        SCOPED_TRACE(Describe(set));
        {
            testsupport::DrawingSession session(std::string("sweep_") + sheet.name);
            testsupport::ApplyParameters(set);
            const _tag_DRAWINGPARAMS* swept = nullptr;
            for (TDrawProc proc : sheet.run) {
                const _tag_DRAWINGPARAMS* job = session.RunJob(proc);
                if (FileOf(*job) == sheet.file) swept = job;
            }
            ASSERT_NE(swept, nullptr) << "the run drew " << sheet.file;
            const int format = swept->format;
            // The server's final state of the sheet, and the file a viewer reads.
            const auto held = SheetEntities(session, sheet.file, format);
            EXPECT_FALSE(held.empty()) << "held by the server";
            EXPECT_TRUE(testsupport::SoundSheet(Shown(held), format)) << "held by the server";
            const auto read = testsupport::DrawnEntities(inspect::LoadDxfFile(session.Folder() / sheet.file), format);
            EXPECT_FALSE(read.empty()) << "read back from the file";
            EXPECT_TRUE(testsupport::SoundSheet(Shown(read), format)) << "read back from the file";
            if (sheet.views != nullptr) {
                AssemblyDrawing a1;
                sheet.views(a1);
                EXPECT_TRUE(testsupport::SoundSheet(a1.Drawn(), 1)) << "assembly views";
            }
            EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        }
        // Each set starts from an empty application, so that the inspection stays small.
        inspect::ResetApplication();
        if (HasFailure()) break;
    }
    EXPECT_GT(seen.size(), 20u) << "distinct parameter sets drawn";
}

INSTANTIATE_TEST_SUITE_P(EverySheet, SheetSweep, ::testing::ValuesIn(SweptSheets()),
                         [](const ::testing::TestParamInfo<SweptSheet>& info) { return std::string(info.param.name); });

// The whole run's parameter sets: the bounds of both clamp shapes, the start values under every
// other state of the options, and the random points.
TEST(SheetSweepSets, TheRunIsSweptOverBothShapesEveryOptionAndRandomPoints) {
    EXPECT_EQ(RunSweep().size(), 2u * 37 + 6 + 8);
}

// Every detail sheet at every upper bound, for both clamp shapes, kept in their own folders for
// looking at them.
TEST(SheetSweepSets, UpperBoundsStayInsideTheirSheets) {
    for (double v1 : {1.0, 0.0}) {
        SCOPED_TRACE(v1 == 1.0 ? "triangular" : "square");
        testsupport::DrawingSession session(v1 == 1.0 ? "upper_bounds_triangular" : "upper_bounds_square");
        ParameterSet upper = testsupport::DefaultParameters();
        for (int row = 1; row <= kNumberRowCount; ++row) upper.b[row - 1] = testsupport::HighestValue(row);
        upper.v[0] = v1;
        testsupport::ApplyParameters(upper);
        for (TDrawProc proc : DetailSheets()) {
            _tag_DRAWINGPARAMS* job = session.RunJob(proc);
            EXPECT_TRUE(testsupport::SoundSheet(SheetEntities(session, *job), job->format)) << "sheet " << job->type;
        }
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
    }
}

}  // namespace
