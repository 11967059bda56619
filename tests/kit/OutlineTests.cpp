// Axis lines, centre crosses, hatches and regions: the lines they draw, the order of their steps
// and waits, and the regions they leave behind.
#include <cmath>
#include <numbers>

#include "tests/kit/KitFixture.h"

namespace kittest {
namespace {

constexpr double kPi = std::numbers::pi;

IAcadEntityPtr Entity(const IAcadPolylinePtr& p) { return IAcadEntityPtr::Share(p.get()); }
IAcadEntityPtr Entity(const IAcadArcPtr& a) { return IAcadEntityPtr::Share(a.get()); }

IAcadPolylinePtr Rectangle(IAcadModelSpacePtr* ms, double x0, double y0, double x1, double y1) {
    return DrawPolyline(ms, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}, true);
}

double Area(const IAcadRegionPtr& region) { return Info(region).region.area; }

struct AxisCase {
    double edges[8];
    double overshoot;
    TSnapPoint from, to;
};

class AxisLineTest : public KitTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisLineTest, AxisJoinsTheEdgeMiddlesAndRunsPastThem) {
    const AxisCase c = GetParam();
    const double* e = c.edges;
    DrawAxisLine(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], c.overshoot, BlankModelSpace());
    EXPECT_EQ(Trace(), "W AddPolyline put_color");
    const auto lines = Drawn(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const auto& v = lines[0].polyline.vertices;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0].p.x, c.from.x);
    EXPECT_DOUBLE_EQ(v[0].p.y, c.from.y);
    EXPECT_DOUBLE_EQ(v[1].p.x, c.to.x);
    EXPECT_DOUBLE_EQ(v[1].p.y, c.to.y);
    EXPECT_EQ(lines[0].color, acGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, AxisLineTest,
    ::testing::Values(AxisCase{{10, 0, 10, 20, 50, 0, 50, 20}, 5, {5, 10}, {55, 10}},
                      AxisCase{{50, 0, 50, 20, 10, 0, 10, 20}, 5, {55, 10}, {5, 10}},
                      AxisCase{{0, 10, 20, 10, 0, 50, 20, 50}, 5, {10, 5}, {10, 55}},
                      AxisCase{{0, 50, 20, 50, 0, 10, 20, 10}, 3, {10, 53}, {10, 7}},
                      // Only the first edge decides: an oblique one is not extended at all.
                      AxisCase{{0, 0, 10, 10, 50, 0, 50, 20}, 5, {5, 5}, {50, 10}},
                      // A first edge that is one point extends along both axes.
                      AxisCase{{5, 5, 5, 5, 20, 30, 20, 30}, 2, {3, 3}, {22, 32}}));

TEST_F(KitTest, CentreCrossSpansTheCircleAndTheOvershoot) {
    DrawCentreCross(100, 100, 8, 2, BlankModelSpace());
    EXPECT_EQ(Trace(), "W AddPolyline put_color W AddPolyline put_color");
    const auto lines = Drawn(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    const auto& h = lines[0].polyline.vertices;
    const auto& v = lines[1].polyline.vertices;
    ASSERT_EQ(h.size(), 2u);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(h[0].p.x, 94);
    EXPECT_EQ(h[0].p.y, 100);
    EXPECT_EQ(h[1].p.x, 106);
    EXPECT_EQ(h[1].p.y, 100);
    EXPECT_EQ(v[0].p.x, 100);
    EXPECT_EQ(v[0].p.y, 106);
    EXPECT_EQ(v[1].p.x, 100);
    EXPECT_EQ(v[1].p.y, 94);
    EXPECT_EQ(lines[0].color, acGreen);
    EXPECT_EQ(lines[1].color, acGreen);
}

TEST_F(KitTest, HatchOfAClosedOutlineIsMadeInItsOrderOfSteps) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadPolylinePtr outline = Rectangle(ms, 0, 0, 40, 20);
    inspect::ClearJournal();
    HatchPolyline(std::addressof(outline), ms, 0, 0.5);

    EXPECT_EQ(Trace(), "W AddHatch W AppendOuterLoop W put_color W put_PatternAngle W put_PatternScale W Evaluate");
    const auto calls = Calls();
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[1], "AddHatch ANSI31");
    EXPECT_EQ(calls[5], "put_color 6");
    const auto hatches = Drawn(Kind::Hatch);
    ASSERT_EQ(hatches.size(), 1u);
    const auto& h = hatches[0].hatch;
    EXPECT_EQ(h.pattern, "ANSI31");
    EXPECT_EQ(h.patternType, acHatchPatternTypePreDefined);
    EXPECT_FALSE(h.associative);
    EXPECT_EQ(h.angle, 0.0);
    EXPECT_EQ(h.scale, 0.5);
    EXPECT_EQ(hatches[0].color, acMagenta);
    EXPECT_EQ(h.loops.size(), 1u);
    EXPECT_TRUE(h.evaluated);
    EXPECT_FALSE(h.lines.empty());
    // The outline stays in the drawing and in its holder.
    EXPECT_EQ(Drawn(Kind::Polyline).size(), 1u);
    EXPECT_TRUE(outline);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

TEST_F(KitTest, HatchBoundaryFillsTheLoopItsEntitiesCloseTogether) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    // A half ring below (100, 100): outer and inner arc, and the two flat ends.
    IAcadArcPtr outer = DrawArc(ms, 100, 100, 15, kPi, 0);
    IAcadArcPtr inner = DrawArc(ms, 100, 100, 5, kPi, 0);
    IAcadPolylinePtr left = DrawPolyline(ms, {{85, 100}, {95, 100}}, true);
    IAcadPolylinePtr right = DrawPolyline(ms, {{105, 100}, {115, 100}}, true);
    IAcadEntityPtr boundary[4] = {Entity(outer), Entity(inner), Entity(left), Entity(right)};
    inspect::ClearJournal();
    HatchBoundary(boundary, 4, ms, kPi / 2, 1.0);

    EXPECT_EQ(Trace(), "W AddHatch W AppendOuterLoop W put_color W put_PatternAngle W put_PatternScale W Evaluate");
    const auto hatches = Drawn(Kind::Hatch);
    ASSERT_EQ(hatches.size(), 1u);
    const auto& h = hatches[0].hatch;
    EXPECT_EQ(h.loops.size(), 1u);
    EXPECT_EQ(h.angle, kPi / 2);
    ASSERT_FALSE(h.lines.empty());
    for (const auto& line : h.lines) {
        const double mx = (line.a.x + line.b.x) / 2 - 100, my = (line.a.y + line.b.y) / 2 - 100;
        const double r = std::hypot(mx, my);
        EXPECT_TRUE(r > 5 - 1e-6 && r < 15 + 1e-6 && my < 1e-6) << mx << " " << my;
    }
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

TEST_F(KitTest, FailedHatchLoopIsReportedAndTheLaterStepsStillRun) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadPolylinePtr open = DrawPolyline(ms, {{0, 0}, {10, 0}, {10, 10}}, true);
    inspect::ClearJournal();
    HatchPolyline(std::addressof(open), ms, 0, 1.0);
    EXPECT_EQ(Trace(), "W AddHatch W AppendOuterLoop W put_color W put_PatternAngle W put_PatternScale W Evaluate");
    ASSERT_GE(MessageCount(), 1u);
    EXPECT_FALSE(MessageTexts()[0].empty());
}

TEST_F(KitTest, RegionOfSeveralCurvesUsesThemUp) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    // A half disc: the upper half circle and its diameter.
    IAcadArcPtr arc = DrawArc(ms, 0, 0, 10, 0, kPi);
    IAcadPolylinePtr chord = DrawPolyline(ms, {{-10, 0}, {10, 0}}, true);
    IAcadEntityPtr curves[2] = {Entity(arc), Entity(chord)};
    inspect::ClearJournal();
    IAcadRegionPtr region;
    MakeRegion(ms, curves, 2, std::addressof(region));

    EXPECT_EQ(Trace(), "W AddRegion Delete Delete");
    ASSERT_TRUE(region);
    EXPECT_NEAR(Area(region), kPi * 50, 1e-6);
    EXPECT_TRUE(Drawn(Kind::Arc).empty());
    EXPECT_TRUE(Drawn(Kind::Polyline).empty());
    EXPECT_EQ(Drawn(Kind::Region).size(), 1u);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

TEST_F(KitTest, FailedRegionIsReportedAndItsCurvesAreDeletedAllTheSame) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadPolylinePtr open = DrawPolyline(ms, {{0, 0}, {10, 0}, {10, 10}}, true);
    IAcadEntityPtr curves[1] = {Entity(open)};
    IAcadRegionPtr region;
    MakeRegion(ms, curves, 1, std::addressof(region));
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_FALSE(region);
    EXPECT_TRUE(DrawnAll().empty());
}

TEST_F(KitTest, UnionRegionCoversEveryCurveAndUsesThemUp) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadEntityPtr curves[2] = {Entity(Rectangle(ms, 0, 0, 10, 10)), Entity(Rectangle(ms, 5, 5, 15, 15))};
    inspect::ClearJournal();
    IAcadRegionPtr region;
    MakeUnionRegion(ms, curves, 2, std::addressof(region));

    EXPECT_EQ(Trace(), "W AddRegion Delete W AddRegion Delete Boolean");
    EXPECT_EQ(Calls().back(), "Boolean 0");
    ASSERT_TRUE(region);
    EXPECT_NEAR(Area(region), 175, 1e-6);
    EXPECT_TRUE(Drawn(Kind::Polyline).empty());
    EXPECT_EQ(Drawn(Kind::Region).size(), 1u);

    // One curve into an empty holder is simply its region.
    IAcadEntityPtr one[1] = {Entity(Rectangle(ms, 20, 0, 24, 5))};
    IAcadRegionPtr single;
    MakeUnionRegion(ms, one, 1, std::addressof(single));
    ASSERT_TRUE(single);
    EXPECT_NEAR(Area(single), 20, 1e-6);
}

TEST_F(KitTest, RegionsOnTopCutThemselvesOutOfEveryRegionBehind) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    IAcadRegionPtr a, b, c;
    IAcadEntityPtr ca[1] = {Entity(Rectangle(ms, 0, 0, 10, 10))};
    IAcadEntityPtr cb[1] = {Entity(Rectangle(ms, 5, 0, 15, 10))};
    IAcadEntityPtr cc[1] = {Entity(Rectangle(ms, 8, 0, 20, 10))};
    MakeUnionRegion(ms, ca, 1, std::addressof(a));
    MakeUnionRegion(ms, cb, 1, std::addressof(b));
    MakeUnionRegion(ms, cc, 1, std::addressof(c));
    inspect::ClearJournal();

    TCompositionStack list;
    AddRegionOnTop(&list, std::addressof(a));
    // On an empty list the region is only appended.
    EXPECT_EQ(Trace(), "");
    AddRegionOnTop(&list, std::addressof(b));
    AddRegionOnTop(&list, std::addressof(c));
    // Copies and subtractions go without waits.
    EXPECT_EQ(Trace(), "Copy Boolean Copy Boolean Copy Boolean");

    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], a.get());
    EXPECT_EQ(list[1], b.get());
    EXPECT_EQ(list[2], c.get());
    EXPECT_NEAR(Area(a), 50, 1e-6);
    EXPECT_NEAR(Area(b), 30, 1e-6);
    EXPECT_NEAR(Area(c), 120, 1e-6);
    // The copies were used up by the subtractions.
    EXPECT_EQ(Drawn(Kind::Region).size(), 3u);
}

}  // namespace
}  // namespace kittest
