// What the top view's hidden-part removal relies on in the drawing server: a region that an
// overlying part covers entirely stays a valid region that draws nothing, and a region that an
// overlying part cuts in two pieces meeting at one point keeps simple boundary loops.
#include <memory>

#include <gtest/gtest.h>

#include "drawing_kit/Drawengine.h"
#include "tests/assembly/AssemblyInspection.h"

using namespace assemblytest;

namespace {

IAcadRegionPtr RegionOf(IAcadModelSpacePtr* ms, const std::vector<TSnapPoint>& outline) {
    IAcadRegionPtr region;
    IAcadEntityPtr curve[1];
    DrawPolyline(ms, outline, true).QueryInterface(curve[0]);
    MakeUnionRegion(ms, curve, 1, std::addressof(region));
    return region;
}

std::vector<TSnapPoint> Square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}, {x0, y0}};
}

}  // namespace

TEST(HiddenPartRemoval, CoveredRegionStaysValidDrawsNothingAndTakesPartInBooleans) {
    testsupport::DrawingSession session("assembly_empty_region");
    std::filesystem::path file;
    {
        AssemblyDrawing sheet;
        IAcadModelSpacePtr* ms = sheet.ModelSpace();
        // The hidden one is covered whole by the one in front of it.
        IAcadRegionPtr hidden = RegionOf(ms, Square(100, 100, 20));
        IAcadRegionPtr front = RegionOf(ms, Square(90, 90, 40));
        TCompositionStack list;
        AddRegionOnTop(&list, std::addressof(hidden));
        AddRegionOnTop(&list, std::addressof(front));
        ASSERT_TRUE(inspect::EntityOf(hidden.get()).has_value());
        EXPECT_TRUE(inspect::EntityOf(hidden.get())->region.loops.empty());
        EXPECT_DOUBLE_EQ(inspect::EntityOf(front.get())->region.area, 1600);

        // Later regions on top of it, its copies, its mirror image, booleans on it and with it.
        IAcadRegionPtr later = RegionOf(ms, Square(200, 100, 10));
        AddRegionOnTop(&list, std::addressof(later));
        IDispatchPtr copy;
        EXPECT_EQ(hidden->Copy(&copy), S_OK);
        IAcadRegionPtr emptyCopy;
        ASSERT_TRUE(copy);
        copy.QueryInterface(emptyCopy);
        EXPECT_EQ(later->Boolean(acSubtraction, emptyCopy.get()), S_OK);
        EXPECT_DOUBLE_EQ(inspect::EntityOf(later.get())->region.area, 100);
        IAcadRegionPtr other = RegionOf(ms, Square(300, 100, 10));
        EXPECT_EQ(hidden->Boolean(acUnion, other.get()), S_OK);
        EXPECT_DOUBLE_EQ(inspect::EntityOf(hidden.get())->region.area, 100);
        IAcadRegionPtr cutter = RegionOf(ms, Square(300, 100, 10));
        EXPECT_EQ(hidden->Boolean(acSubtraction, cutter.get()), S_OK);
        IDispatchPtr mirrored;
        EXPECT_EQ(hidden->Mirror(PointArray(0, 0), PointArray(0, 1), &mirrored), S_OK);
        EXPECT_TRUE(mirrored);
        EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
        file = session.Folder() / "drw_composition.dxf";
    }
    // Written: the front region and the later one; nothing for the empty ones.
    int written = 0;
    for (const auto& e : inspect::LoadDxfFile(file).entities) written += e.kind == Kind::Region;
    EXPECT_EQ(written, 2);
}

TEST(HiddenPartRemoval, PiecesMeetingAtOnePointKeepSimpleLoops) {
    // A leg base's plan, cut by the pressing part whose apex just reaches the base's outer edge
    // (as at the upper bounds with the triangular clamp): what is seen is two pieces that meet
    // at that point only.
    testsupport::DrawingSession session("assembly_pinched_region");
    AssemblyDrawing sheet;
    IAcadModelSpacePtr* ms = sheet.ModelSpace();
    IAcadRegionPtr base = RegionOf(ms, {{120, 78}, {162, 78}, {162, 286}, {120, 286}, {120, 78}});
    IAcadRegionPtr wedge = RegionOf(ms, {{120, 182}, {170, 140}, {170, 182}, {120, 182}});
    TCompositionStack list;
    AddRegionOnTop(&list, std::addressof(base));
    AddRegionOnTop(&list, std::addressof(wedge));
    const auto seen = inspect::EntityOf(base.get());
    ASSERT_TRUE(seen.has_value());
    // The base less the wedge's part over it, the triangle 42 wide whose slanted side drops
    // 42 · 42/50 across it.
    EXPECT_NEAR(seen->region.area, 42 * 208 - 42 * (42 * 42 / 50.0) / 2, 1e-6);
    for (const auto& loop : seen->region.loops)
        EXPECT_TRUE(testsupport::LoopIsSimple(loop.vertices)) << testsupport::Describe(*seen);
    EXPECT_EQ(session.MessageCount(), 0u) << session.MessagesText();
}
