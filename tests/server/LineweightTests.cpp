// Lineweights: the drawing's current lineweight (CELWEIGHT) goes to every entity created after
// it is set, copies keep their source's weight, the file carries the weights and whether viewers
// are to show them (LWDISPLAY), and a drawing made from that file keeps both.
#include <fstream>
#include <iterator>
#include <numbers>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

class Lineweights : public ServerTest {};

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Lineweights, CurrentLineweightGoesToNewEntitiesAndThroughTheFile) {
    NewDrawing();
    ASSERT_EQ(Send(L"LWDISPLAY 1 "), S_OK) << TakeError();
    IAcadPolylinePtr thin, thick, after;
    ASSERT_EQ(space->AddPolyline(Points({0, 0, 0, 100, 0, 0}), &thin), S_OK);
    ASSERT_EQ(Send(L"CELWEIGHT 70 "), S_OK) << TakeError();
    ASSERT_EQ(space->AddPolyline(Points({0, 0, 0, 40, 0, 0, 40, 20, 0, 0, 20, 0, 0, 0, 0}), &thick), S_OK);
    IAcadArcPtr arc;
    ASSERT_EQ(space->AddArc(MakePoint(60, 10), 8, 0, std::numbers::pi, &arc), S_OK);
    IAcadDimRotatedPtr dim;
    ASSERT_EQ(space->AddDimRotated(MakePoint(0, 0), MakePoint(40, 0), MakePoint(20, -10), 0, &dim), S_OK);
    SafeArray* list = DispatchArray({AsDispatch(thick)});
    Variant regions;
    ASSERT_EQ(space->AddRegion(Variant::ArrayByRef(&list), &regions), S_OK) << TakeError();
    SafeArrayDestroy(list);
    ASSERT_EQ(Send(L"CELWEIGHT -1 "), S_OK) << TakeError();
    ASSERT_EQ(space->AddPolyline(Points({0, 30, 0, 100, 30, 0}), &after), S_OK);
    // A copy and a mirror image keep the weight of what they copy, whatever is current now.
    IDispatchPtr copy, mirrored;
    ASSERT_EQ(thick->Copy(&copy), S_OK);
    ASSERT_EQ(thick->Mirror(MakePoint(0, -5), MakePoint(1, -5), &mirrored), S_OK);

    const auto drawing = Active();
    std::vector<int> weights;
    for (const auto& e : drawing.entities) weights.push_back(e.lineweight);
    //                                thin thick arc dim region after copy mirror
    EXPECT_EQ(weights, (std::vector<int>{-1, 70, 70, 70, 70, -1, 70, 70}));
    EXPECT_EQ(drawing.variables.at("LWDISPLAY"), "1");
    EXPECT_EQ(drawing.variables.at("CELWEIGHT"), "-1");

    const auto folder = testsupport::FreshOutputDir("server_lineweights");
    const auto file = folder / "weights.dxf";
    ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
    const std::string text = FileText(file);
    EXPECT_NE(text.find("$LWDISPLAY\n290\n1\n"), std::string::npos);
    EXPECT_NE(text.find("$CELWEIGHT\n370\n-1\n"), std::string::npos);
    EXPECT_NE(text.find("370\n70\n"), std::string::npos);
    const auto read = inspect::LoadDxfFile(file);
    ExpectSameEntities(drawing, read);  // the weights too
    EXPECT_EQ(read.variables.at("LWDISPLAY"), "1");
    CheckWithOtherPrograms(file);

    // A drawing made from the file as a template shows the weights and draws by layer.
    IAcadDocumentPtr sheet;
    ASSERT_EQ(documents->Add(Variant::String(Utf8ToWide(file.string())), &sheet), S_OK) << TakeError();
    IAcadModelSpacePtr sheetSpace;
    ASSERT_EQ(sheet->get_ModelSpace(&sheetSpace), S_OK);
    IAcadCirclePtr circle;
    ASSERT_EQ(sheetSpace->AddCircle(MakePoint(5, 5), 2, &circle), S_OK);
    const auto fromTemplate = Active();
    EXPECT_EQ(fromTemplate.variables.at("LWDISPLAY"), "1");
    EXPECT_EQ(fromTemplate.entities[1].lineweight, 70);
    EXPECT_EQ(fromTemplate.entities.back().lineweight, -1);
}

TEST(LineweightsInFiles, BlockReferencesLendTheirWeightToEntitiesDrawnByBlock) {
    // A block of a circle by block and a line of its own weight, inserted at 0.50 mm.
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n8\n0\n2\nPIN\n70\n0\n10\n0\n20\n0\n"
        "0\nCIRCLE\n100\nAcDbEntity\n8\n0\n370\n-2\n100\nAcDbCircle\n10\n0\n20\n0\n40\n1\n"
        "0\nLINE\n100\nAcDbEntity\n8\n0\n370\n25\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nENDBLK\n8\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n100\nAcDbEntity\n8\n0\n370\n50\n100\nAcDbBlockReference\n2\nPIN\n10\n5\n20\n5\n"
        "0\nLINE\n100\nAcDbEntity\n8\n0\n370\n999\n100\nAcDbLine\n10\n0\n20\n0\n11\n1\n21\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    const auto doc = inspect::ParseDxfText(text);
    ASSERT_EQ(doc.entities.size(), 3u);
    EXPECT_EQ(doc.entities[0].lineweight, 50);  // by block: the reference's
    EXPECT_EQ(doc.entities[1].lineweight, 25);  // its own
    EXPECT_EQ(doc.entities[2].lineweight, -1);  // no lineweight at all: by layer
}

}  // namespace
}  // namespace servertest
