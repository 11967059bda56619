// The same calls write the same file: a drawing made again later in the same application, after
// other drawings, is written byte for byte as the first time, and its regions still read back
// apart.
#include <fstream>
#include <iterator>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

class RepeatableDrawing : public ServerTest {
protected:
    // Regions, one per closed outline given, in a new drawing.
    void AddRegions(const std::vector<std::vector<double>>& outlines) {
        std::vector<IAcadPolylinePtr> curves(outlines.size());
        std::vector<IDispatch*> list;
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            ASSERT_EQ(space->AddPolyline(Points(outlines[i]), &curves[i]), S_OK) << TakeError();
            list.push_back(AsDispatch(curves[i]));
        }
        SafeArray* array = DispatchArray(list);
        Variant regions;
        ASSERT_EQ(space->AddRegion(Variant::ArrayByRef(&array), &regions), S_OK) << TakeError();
        SafeArrayDestroy(array);
    }

    // A drawing of two regions, an arc and a dimension, saved as `file`.
    void DrawSample(const fs::path& file) {
        NewDrawing();
        const std::vector<double> left = {0, 0, 0, 40, 0, 0, 40, 20, 0, 0, 20, 0, 0, 0, 0};
        const std::vector<double> right = {60, 0, 0, 80, 0, 0, 80, 20, 0, 60, 20, 0, 60, 0, 0};
        AddRegions({left, right});
        IAcadArcPtr arc;
        ASSERT_EQ(space->AddArc(MakePoint(20, 40), 10, 0, 3, &arc), S_OK);
        IAcadDimRotatedPtr dim;
        ASSERT_EQ(space->AddDimRotated(MakePoint(0, 0), MakePoint(40, 0), MakePoint(20, -10), 0, &dim), S_OK);
        ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
    }
};

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(RepeatableDrawing, TheSameCallsWriteTheSameBytesWhateverWasDrawnBefore) {
    const fs::path folder = testsupport::FreshOutputDir("server_repeatable");
    DrawSample(folder / "first.dxf");
    // Another drawing between the two, with regions and entities of its own.
    NewDrawing();
    AddRegions({{0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0}});
    IAcadCirclePtr circle;
    ASSERT_EQ(space->AddCircle(MakePoint(5, 5), 2, &circle), S_OK);
    ASSERT_EQ(SaveAsAndSave(folder / "between.dxf"), S_OK) << TakeError();
    DrawSample(folder / "again.dxf");

    const std::string first = FileBytes(folder / "first.dxf");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == FileBytes(folder / "again.dxf")) << "the drawing made again differs from the first";
    // Each region is still one region of its own when read back.
    const inspect::DocumentInfo read = inspect::LoadDxfFile(folder / "again.dxf");
    const auto regions = read.OfKind(inspect::Kind::Region);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0]->region.loops.size(), 1u);
    EXPECT_EQ(regions[1]->region.loops.size(), 1u);
}

}  // namespace
}  // namespace servertest
