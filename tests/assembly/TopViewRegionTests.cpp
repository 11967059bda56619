// The top view's hidden-part removal: the 24 regions of the visible-region list at the default
// parameters, for both clamp shapes, against the visible areas worked out here on their own.
// Each part's plan is built from the fixture's sizes as a fine polygon, and what of it is seen
// is the part less everything that lies in front of it (later in the list), in one boolean.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <clipper.hpp>
#include <gtest/gtest.h>

#include "assembly/AssemblyLayout.h"
#include "tests/assembly/AssemblyInspection.h"
#include "tests/support/SheetChecks.h"

using namespace assemblytest;

namespace {

namespace cl = ClipperLib;
constexpr double kPi = std::numbers::pi;
// Integer grid of the polygons: a micrometre in a thousand.
constexpr double kGrid = 1e6;
// Largest gap between an arc and the chords that stand for it here.
constexpr double kSagitta = 1e-5;

cl::IntPoint At(double x, double y) { return {std::llround(x * kGrid), std::llround(y * kGrid)}; }

// A path being built corner by corner and arc by arc.
struct PathBuilder {
    cl::Path path;
    PathBuilder& Line(double x, double y) {
        path.push_back(At(x, y));
        return *this;
    }
    // Counter-clockwise from a0 to a1 when a1 > a0, clockwise otherwise.
    PathBuilder& Arc(double cx, double cy, double r, double a0, double a1) {
        const double step = 2 * std::sqrt(2 * kSagitta / r);
        const int n = std::max(2, static_cast<int>(std::ceil(std::abs(a1 - a0) / step)));
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            path.push_back(At(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        return *this;
    }
};

cl::Paths Rect(double x0, double y0, double x1, double y1) {
    return {PathBuilder().Line(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).path};
}
cl::Paths Polygon(std::initializer_list<Pt> corners) {
    PathBuilder b;
    for (const Pt& p : corners) b.Line(p.x, p.y);
    return {b.path};
}
cl::Paths Disc(double cx, double cy, double r) { return {PathBuilder().Arc(cx, cy, r, 0, 2 * kPi).path}; }
cl::Paths LowerHalfDisc(double cx, double cy, double r) { return {PathBuilder().Arc(cx, cy, r, kPi, 2 * kPi).path}; }
cl::Paths MirroredX(const cl::Paths& paths, double axisX) {
    cl::Paths out = paths;
    for (auto& p : out) {
        for (auto& v : p) v.X = std::llround(2 * axisX * kGrid) - v.X;
        cl::ReversePath(p);
    }
    return out;
}
cl::Paths MirroredY(const cl::Paths& paths, double axisY) {
    cl::Paths out = paths;
    for (auto& p : out) {
        for (auto& v : p) v.Y = std::llround(2 * axisY * kGrid) - v.Y;
        cl::ReversePath(p);
    }
    return out;
}

// The fixture's sizes at the default parameters, as the parts' documents give them.
struct Sizes {
    bool triangular;
    double D2R1 = (12 - 2) * 2 + 200, D2R2 = 12;
    double D4R1 = 200, D4R3, D4R4, D4R5 = 12, D4R6 = 16, D4R10 = 10, D4R11 = 18;
    double D5R1 = (12 - 2) * 2 + 200, D5R2 = 12, D5R3 = ((12 - 2) * 6 + 200 - 200) / 2.0, D5R8 = 10;
    double D6R1 = 30, D6R2 = 140, D6R3 = 120, D6R4 = 10, D6R5 = 10;
    double D10R1 = 2 * 12 + 120 - 48, D10R2 = 60, D10R4 = 120 - 48;
    double D11R1 = 26, D11R3 = 8, D11R4 = 4;
    double SR1 = 200;
    double X0 = 120, XR, XC, YT;
    explicit Sizes(bool tri) : triangular(tri) {
        D4R3 = tri ? D4R1 / 3 : D4R1 / 2;
        D4R4 = tri ? 2 * (200 + 12) / std::sqrt(3.0) - 2 * std::sqrt(432.0) : 200 - 24;
        XR = 120 + D2R1;
        XC = 120 + D2R1 / 2;
        YT = 286 - D6R2 / 2;
    }
};

// The half of the pressing part's plan on and below its symmetry line: corner radius `r`, the
// right edge at x = X − D4R5 + r, the central hole of diameter `hole` left out below the line.
cl::Paths PressingPartHalf(const Sizes& s, double X, double Y, double r, double hole) {
    PathBuilder b;
    const double right = X - s.D4R5 + r;
    if (s.triangular) {
        // Apex corner, slanted side, lower right corner, right edge.
        b.Arc(X - s.D4R1 + s.D4R5, Y, r, kPi, 4 * kPi / 3);
        b.Arc(X - s.D4R5, Y - s.D4R4 / 2, r, 4 * kPi / 3, 2 * kPi);
    } else {
        const double left = X - s.D4R1 + s.D4R5 - r;
        b.Line(left, Y);
        b.Arc(X - s.D4R1 + s.D4R5, Y - s.D4R4 / 2, r, kPi, 3 * kPi / 2);
        b.Arc(X - s.D4R5, Y - s.D4R4 / 2, r, 3 * kPi / 2, 2 * kPi);
    }
    b.Line(right, Y);
    // Back along the symmetry line, round the lower half of the hole.
    b.Arc(X - s.D4R3, Y, hole / 2, 0, -kPi);
    return {b.path};
}

// The 24 plans in the order of the visible-region list (index 0 unused).
std::vector<cl::Paths> Plans(const Sizes& s) {
    std::vector<cl::Paths> p(25);
    const double X0 = s.X0, XC = s.XC, YT = s.YT, XE = s.X0 + s.D5R1;
    const double rodY = YT + s.D10R4 / 2, r2 = s.D5R2 / 2, r8 = s.D5R8 / 2;
    p[1] = Rect(X0, rodY - s.D2R2 / 2, s.XR, rodY + s.D2R2 / 2);
    // Central guide rod: left and right end sections (chamfered), middle, bands, chamfers.
    p[2] = Polygon({{X0, YT + r8}, {X0 + 1, YT + r2}, {X0 + s.D5R3, YT + r2}, {X0 + s.D5R3, YT - r2}, {X0 + 1, YT - r2},
                    {X0, YT - r8}});
    p[3] = MirroredX(p[2], X0 + s.D5R1 / 2);
    p[4] = Rect(X0 + s.D5R3, YT - r2, XE - s.D5R3, YT + r2);
    p[5] = Rect(X0, YT - r8, X0 + s.D5R3, YT + r8);
    p[6] = Rect(XE - s.D5R3, YT - r8, XE, YT + r8);
    p[7] = Polygon({{X0, YT + r2 - 1}, {X0 + 1, YT + r2}, {X0 + 1, YT - r2}, {X0, YT - r2 + 1}});
    p[8] = MirroredX(p[7], X0 + s.D5R1 / 2);
    p[9] = MirroredY(p[1], YT);
    p[10] = Rect(XC - s.D10R2 / 2, YT - s.D10R1 / 2, XC + s.D10R2 / 2, YT + s.D10R1 / 2);
    // Left leg base, bevelled at its inner end, and its right twin.
    const double L = XC - s.SR1 / 2 - s.D6R4;
    p[11] = Polygon({{L, YT + s.D6R2 / 2}, {L + 2 * s.D6R4, YT + s.D6R2 / 2}, {L + s.D6R1, YT + s.D6R3 / 2},
                     {L + s.D6R1, YT - s.D6R3 / 2}, {L + 2 * s.D6R4, YT - s.D6R2 / 2}, {L, YT - s.D6R2 / 2}});
    p[12] = MirroredX(p[11], XC);
    p[13] = Disc(XC - s.SR1 / 2, YT + s.D6R3 / 2, s.D6R5 / 2);
    p[14] = Disc(XC - s.SR1 / 2, YT - s.D6R3 / 2, s.D6R5 / 2);
    p[15] = Disc(XC + s.SR1 / 2, YT + s.D6R3 / 2, s.D6R5 / 2);
    p[16] = Disc(XC + s.SR1 / 2, YT - s.D6R3 / 2, s.D6R5 / 2);
    // Pressing part, outer then inner outline.
    const double X = XC + s.D4R3;
    p[17] = PressingPartHalf(s, X, YT, s.D4R6, s.D4R10);
    p[18] = PressingPartHalf(s, X, YT, s.D4R5, s.D4R11);
    // Clamp handwheels: rim, inside of the rim, hub.
    const double radii[3] = {s.D11R1 / 2, s.D11R1 / 2 - s.D11R4, s.D11R3 / 2};
    const Pt A = {X - s.D4R5, YT - s.D4R4 / 2};
    const Pt B = {XC - s.D4R1 + s.D4R3 + s.D4R5, s.triangular ? YT : YT - s.D4R4 / 2};
    for (int k = 0; k < 3; ++k) {
        p[19 + k] = Disc(A.x, A.y, radii[k]);
        p[22 + k] = s.triangular ? LowerHalfDisc(B.x, B.y, radii[k]) : Disc(B.x, B.y, radii[k]);
    }
    // All counter-clockwise, so that overlapping plans add up under the non-zero rule.
    for (auto& plan : p)
        for (auto& path : plan)
            if (!cl::Orientation(path)) cl::ReversePath(path);
    return p;
}

struct Visible {
    int pieces = 0;
    int holes = 0;
    double area = 0;
    testsupport::Box box;
};

// What is seen of plan n: the plan less every plan in front of it.
Visible VisibleOf(const std::vector<cl::Paths>& plans, int n) {
    cl::Clipper clipper;
    clipper.AddPaths(plans[n], cl::ptSubject, true);
    for (std::size_t k = n + 1; k < plans.size(); ++k) clipper.AddPaths(plans[k], cl::ptClip, true);
    cl::PolyTree tree;
    clipper.Execute(cl::ctDifference, tree, cl::pftNonZero, cl::pftNonZero);
    Visible v;
    for (cl::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        const double area = cl::Area(node->Contour) / (kGrid * kGrid);
        (node->IsHole() ? v.holes : v.pieces) += 1;
        v.area += area;
        if (node->IsHole()) continue;
        for (const auto& q : node->Contour) v.box.Add(geo::Vec2{q.X / kGrid, q.Y / kGrid});
    }
    return v;
}

// The drawing's top view, drawn by its step on an A1 sheet after the detail jobs, with the
// visible-region list kept for inspection.
struct TopViewRun {
    std::vector<EntityInfo> regions;        // in list order, as the server holds them
    std::vector<EntityInfo> madeRegions;    // the same in the order they were made
    std::vector<EntityInfo> writtenRegions;  // read back from the saved file
    std::size_t messages = 0;
    std::string messageText;
};

TopViewRun DrawTopView(const char* folder, double v1) {
    testsupport::DrawingSession session(folder);
    V1 = v1;
    DrawingJobs.clear();
    for (TDrawProc proc : DetailSheets()) session.RunJob(proc);
    _tag_DRAWINGPARAMS job;
    const assembly::AssemblyLayout layout = assembly::PrepareAssemblySheet(&job);
    TCompositionStack visible;
    IAcadDocumentPtr document;
    OpenSheet(&job, std::addressof(document));
    IAcadModelSpacePtr modelSpace = SheetModelSpace(std::addressof(document));
    assembly::AssemblySheet sheet{&job, layout, std::addressof(modelSpace), &visible};
    assembly::DrawAssemblyTopView(sheet);

    // The list's holders are released when the step ends; the regions stay in the drawing, in
    // the order they were made: the rod, the central guide rod's seven in the order its view
    // fills them (first, second, third, ...: list places 2, 4, 3, 5 to 8), the mirrors and the
    // other parts in list order, the pressing part's two (the outer one reaching 4 beyond the
    // inner one's straight edge), the clamp handwheels.
    TopViewRun run;
    EXPECT_TRUE(visible.empty()) << "no stale pointer left in the list";
    std::vector<EntityInfo> made;
    if (const auto drawing = inspect::DocumentOf(modelSpace.get()))
        for (const auto& e : drawing->entities)
            if (e.kind == Kind::Region) made.push_back(e);
    EXPECT_EQ(made.size(), 24u);
    run.madeRegions = made;
    if (made.size() == 24) {
        std::swap(made[2], made[3]);
        if (testsupport::ExtentOf(made[16]).maxX < testsupport::ExtentOf(made[17]).maxX) std::swap(made[16], made[17]);
        run.regions = made;
    }
    const std::filesystem::path file = session.Folder() / "drw_composition.dxf";
    modelSpace.Reset();
    SaveAndCloseSheet(std::addressof(document));
    for (const auto& e : inspect::LoadDxfFile(file).entities)
        if (e.kind == Kind::Region) run.writtenRegions.push_back(e);
    run.messages = session.MessageCount();
    run.messageText = session.MessagesText();
    return run;
}

// Whether a loop follows an arc by a run of short straight edges instead of one bulged edge.
bool HasChordRun(const inspect::Loop& loop) {
    int run = 0;
    const auto& v = loop.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % v.size()];
        const bool shortChord = a.bulge == 0.0 && std::hypot(b.p.x - a.p.x, b.p.y - a.p.y) < 0.5;
        run = shortChord ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

int CountLoops(const EntityInfo& region, bool outer) {
    int n = 0;
    for (const auto& loop : region.region.loops) n += (geo::SignedArea(loop) > 0) == outer;
    return n;
}

struct ShapeCase {
    const char* name;
    double v1;
    // The regions that nothing of is seen: the ends of the central guide rod under the leg
    // bases, and with the square clamp also the lower side rod.
    std::vector<int> empty;
};

const ShapeCase kShapes[] = {
    {"triangular", 1.0, {2, 3, 5, 6, 7, 8}},
    {"square", 0.0, {2, 3, 5, 6, 7, 8, 9}},
};

}  // namespace

TEST(TopViewRegions, EachRegionShowsWhatLiesInFrontOfNothingElse) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const TopViewRun run = DrawTopView((std::string("assembly_top_view_") + c.name).c_str(), c.v1);
        EXPECT_EQ(run.messages, 0u) << run.messageText;
        ASSERT_EQ(run.regions.size(), 24u);
        const Sizes sizes(c.v1 == 1.0);
        const auto plans = Plans(sizes);

        int nonEmpty = 0;
        for (int n = 1; n <= 24; ++n) {
            SCOPED_TRACE(testing::Message() << "region " << n);
            const EntityInfo& region = run.regions[n - 1];
            ASSERT_EQ(region.kind, Kind::Region);
            const Visible expected = VisibleOf(plans, n);
            EXPECT_EQ(CountLoops(region, true), expected.pieces);
            EXPECT_EQ(CountLoops(region, false), expected.holes);
            EXPECT_NEAR(region.region.area, expected.area, 5e-3 + 1e-7 * expected.area);
            const bool isEmpty = std::find(c.empty.begin(), c.empty.end(), n) != c.empty.end();
            EXPECT_EQ(expected.pieces == 0, isEmpty);
            EXPECT_EQ(region.region.loops.empty(), isEmpty);
            EXPECT_EQ(region.color, n >= 5 && n <= 8 ? 5 : 256);
            if (expected.pieces == 0) continue;
            ++nonEmpty;
            const testsupport::Box box = testsupport::ExtentOf(region);
            EXPECT_NEAR(box.minX, expected.box.minX, 1e-4);
            EXPECT_NEAR(box.minY, expected.box.minY, 1e-4);
            EXPECT_NEAR(box.maxX, expected.box.maxX, 1e-4);
            EXPECT_NEAR(box.maxY, expected.box.maxY, 1e-4);
        }

        // Written as their boundary loops, arcs as bulges; an empty region writes nothing.
        ASSERT_EQ(static_cast<int>(run.writtenRegions.size()), nonEmpty);
        std::size_t w = 0;
        for (const EntityInfo& region : run.madeRegions) {
            if (region.region.loops.empty()) continue;
            const EntityInfo& written = run.writtenRegions[w++];
            ASSERT_EQ(written.region.loops.size(), region.region.loops.size()) << testsupport::Describe(region);
            for (std::size_t k = 0; k < region.region.loops.size(); ++k) {
                const auto& a = region.region.loops[k].vertices;
                const auto& b = written.region.loops[k].vertices;
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t i = 0; i < a.size(); ++i) {
                    EXPECT_NEAR(a[i].p.x, b[i].p.x, 1e-9);
                    EXPECT_NEAR(a[i].p.y, b[i].p.y, 1e-9);
                    EXPECT_NEAR(a[i].bulge, b[i].bulge, 1e-9);
                }
                EXPECT_FALSE(HasChordRun(written.region.loops[k])) << testsupport::Describe(region);
            }
        }
        // The clamp handwheels' rings and hubs are arcs throughout: no straight edge but the
        // chords of the half discs on the view's axis.
        for (int n = 19; n <= 24; ++n) {
            SCOPED_TRACE(testing::Message() << "region " << n);
            int bulged = 0, straight = 0;
            for (const auto& loop : run.regions[n - 1].region.loops)
                for (const auto& v : loop.vertices) (v.bulge != 0.0 ? bulged : straight) += 1;
            EXPECT_GT(bulged, 0);
            if (c.v1 != 1.0 || n < 22) {
                EXPECT_EQ(straight, 0);
            }
        }
    }
}
