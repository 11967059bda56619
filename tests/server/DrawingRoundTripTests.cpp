// A drawing built through the interfaces survives a save and a re-open with every entity,
// coordinate and colour, and other programs read the file.
#include <cmath>
#include <fstream>
#include <numbers>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

constexpr double kPi = std::numbers::pi;

class DrawingRoundTrip : public ServerTest {};

TEST_F(DrawingRoundTrip, BasicEntitiesSurviveSaveAndOpenThroughTheCommandLine) {
    NewDrawing();
    const auto folder = testsupport::FreshOutputDir("server_roundtrip");
    const auto file = folder / "basic.dxf";

    IAcadPolylinePtr outline, line;
    ASSERT_EQ(space->AddPolyline(Points({10, 10, 0, 90, 10, 0, 90, 40, 0, 10, 40, 0, 10, 10, 0}), &outline), S_OK);
    ASSERT_EQ(space->AddPolyline(Points({5, 25, 0, 95, 25, 0}), &line), S_OK);
    ASSERT_EQ(line->put_color(acGreen), S_OK);

    IAcadArcPtr arc;
    ASSERT_EQ(space->AddArc(MakePoint(120, 25), 15, 0, kPi / 2, &arc), S_OK);
    ASSERT_EQ(arc->put_color(acRed), S_OK);
    IAcadCirclePtr circle;
    ASSERT_EQ(space->AddCircle(MakePoint(160, 25), 8, &circle), S_OK);

    IAcadMTextPtr name, note;
    ASSERT_EQ(space->AddMText(MakePoint(10, 80), 70, L"Прижимная часть зажима", &name), S_OK);
    ASSERT_EQ(name->put_Height(4), S_OK);
    ASSERT_EQ(name->put_color(acBlue), S_OK);
    ASSERT_EQ(space->AddMText(MakePoint(10, 65), 40, L"3 отв \\U+2205 8, \u2300 12", &note), S_OK);

    IAcadLeaderPtr leader;
    ASSERT_EQ(space->AddLeader(Points({100, 50, 0, 107, 67, 0, 113, 67, 0}), nullptr, acLineWithArrow, &leader), S_OK);
    ASSERT_EQ(leader->put_ArrowheadType(acArrowDotSmall), S_OK);
    ASSERT_EQ(leader->put_color(acBlue), S_OK);

    // A copy, a mirrored copy and a rotation.
    IDispatchPtr copy, mirrored;
    ASSERT_EQ(circle->Copy(&copy), S_OK);
    IAcadCirclePtr copied;
    ASSERT_EQ(copy.QueryInterface(copied), S_OK);
    ASSERT_EQ(copied->Rotate(MakePoint(160, 40), kPi), S_OK);
    ASSERT_EQ(arc->Mirror(MakePoint(140, 0), MakePoint(140, 1), &mirrored), S_OK);
    ASSERT_EQ(line->Rotate(MakePoint(50, 25), kPi / 6), S_OK);

    const auto before = Active();
    ASSERT_EQ(before.entities.size(), 9u);
    // The mirrored arc runs counter-clockwise from the mirror of the old end to that of the start.
    const auto& m = before.entities.back().arc;
    EXPECT_NEAR(m.startPoint.x, 160, 1e-9);
    EXPECT_NEAR(m.startPoint.y, 40, 1e-9);
    EXPECT_NEAR(m.endPoint.x, 145, 1e-9);
    EXPECT_NEAR(m.endPoint.y, 25, 1e-9);
    EXPECT_NEAR(before.entities[7].circle.center.y, 55, 1e-9);

    ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(Open(file), S_OK) << TakeError();
    const auto after = Active();
    EXPECT_EQ(after.fileName, file.string());
    ExpectSameEntities(before, after);
    ExpectSameEntities(before, inspect::LoadDxfFile(file));

    // The text is held in the code page with the sign as its escape.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("\xCF\xF0\xE8\xE6\xE8\xEC\xED\xE0\xFF"), std::string::npos);  // "Прижимная" in 1251
    EXPECT_NE(bytes.find("\\U+2300 12"), std::string::npos);
    EXPECT_NE(bytes.find("$DWGCODEPAGE\n3\nANSI_1251"), std::string::npos);
    EXPECT_NE(bytes.find("AC1018"), std::string::npos);

    CheckWithOtherPrograms(file);
}

}  // namespace
}  // namespace servertest
