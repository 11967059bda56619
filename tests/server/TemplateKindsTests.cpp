// What a drawing edited in another program keeps when the server opens it, as the program opens a
// template: the entity kinds it carries, block references drawn as their entities, and the kinds
// it leaves out.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/CodePage1251.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

// An AutoCAD 2004 template as another program leaves it, one entity of each kind (a polyline also
// as a mesh), and the image's definition so that ezdxf finds the file sound. The block LOGO holds
// a circle, a text, a reference to the block MARK (a line) and an attribute definition; it is
// referenced at twice its size with an attribute, and once more scaled unequally. One line stands
// in paper space. Pairs "code value", separated by '|' or line breaks.
constexpr std::string_view kTemplate = R"(
0 SECTION | 2 HEADER | 9 $ACADVER | 1 AC1018 | 9 $DWGCODEPAGE | 3 ANSI_1251 | 9 $HANDSEED | 5 100 | 0 ENDSEC
0 SECTION | 2 BLOCKS
0 BLOCK | 5 20 | 100 AcDbEntity | 8 0 | 100 AcDbBlockBegin | 2 MARK | 70 0 | 10 0 | 20 0 | 30 0 | 3 MARK | 1
0 LINE | 5 21 | 100 AcDbEntity | 8 0 | 100 AcDbLine | 10 -1 | 20 0 | 30 0 | 11 1 | 21 0 | 31 0
0 ENDBLK | 5 22 | 100 AcDbEntity | 8 0 | 100 AcDbBlockEnd
0 BLOCK | 5 23 | 100 AcDbEntity | 8 0 | 100 AcDbBlockBegin | 2 LOGO | 70 2 | 10 0 | 20 0 | 30 0 | 3 LOGO | 1
0 CIRCLE | 5 24 | 100 AcDbEntity | 8 0 | 100 AcDbCircle | 10 0 | 20 0 | 30 0 | 40 5
0 TEXT | 5 25 | 100 AcDbEntity | 8 0 | 100 AcDbText | 10 -4 | 20 -1 | 30 0 | 40 2 | 1 ВЕЛТОР | 100 AcDbText
0 INSERT | 5 26 | 100 AcDbEntity | 8 0 | 100 AcDbBlockReference | 2 MARK | 10 0 | 20 6 | 30 0
0 ATTDEF | 5 27 | 100 AcDbEntity | 8 0 | 100 AcDbText | 10 0 | 20 -8 | 30 0 | 40 2 | 1 1
  100 AcDbAttributeDefinition | 3 Номер | 2 NUMBER | 70 0
0 ENDBLK | 5 28 | 100 AcDbEntity | 8 0 | 100 AcDbBlockEnd
0 BLOCK | 5 29 | 100 AcDbEntity | 8 0 | 100 AcDbBlockBegin | 2 *D1 | 70 1 | 10 0 | 20 0 | 30 0 | 3 *D1 | 1
0 LINE | 5 2A | 100 AcDbEntity | 8 0 | 100 AcDbLine | 10 60 | 20 -10 | 30 0 | 11 100 | 21 -10 | 31 0
0 ENDBLK | 5 2B | 100 AcDbEntity | 8 0 | 100 AcDbBlockEnd
0 ENDSEC
0 SECTION | 2 ENTITIES
0 LINE | 5 30 | 100 AcDbEntity | 8 0 | 100 AcDbLine | 10 0 | 20 0 | 30 0 | 11 10 | 21 0 | 31 0
0 LWPOLYLINE | 5 31 | 100 AcDbEntity | 8 0 | 100 AcDbPolyline | 90 3 | 70 0
  10 0 | 20 10 | 10 10 | 20 10 | 10 10 | 20 20
0 POLYLINE | 5 32 | 100 AcDbEntity | 8 0 | 100 AcDb2dPolyline | 66 1 | 10 0 | 20 0 | 30 0 | 70 0
0 VERTEX | 5 33 | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDb2dVertex | 10 0 | 20 30 | 30 0
0 VERTEX | 5 34 | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDb2dVertex | 10 10 | 20 30 | 30 0
0 SEQEND | 5 35 | 100 AcDbEntity | 8 0
0 ARC | 5 36 | 100 AcDbEntity | 8 0 | 100 AcDbCircle | 10 30 | 20 0 | 30 0 | 40 5 | 100 AcDbArc | 50 0 | 51 90
0 CIRCLE | 5 37 | 100 AcDbEntity | 8 0 | 100 AcDbCircle | 10 30 | 20 20 | 30 0 | 40 4
0 TEXT | 5 38 | 100 AcDbEntity | 8 0 | 100 AcDbText | 10 30 | 20 40 | 30 0 | 40 3 | 1 Чертёж | 100 AcDbText
0 MTEXT | 5 39 | 100 AcDbEntity | 8 0 | 100 AcDbMText | 10 30 | 20 60 | 30 0 | 40 2.5 | 41 30 | 71 1
  1 Технические требования
0 LEADER | 5 3A | 100 AcDbEntity | 8 0 | 100 AcDbLeader | 3 STANDARD | 71 1 | 72 0 | 73 3 | 76 3
  10 60 | 20 0 | 30 0 | 10 65 | 20 5 | 30 0 | 10 70 | 20 5 | 30 0
0 DIMENSION | 5 3B | 100 AcDbEntity | 8 0 | 100 AcDbDimension | 2 *D1 | 10 60 | 20 -10 | 30 0
  11 80 | 21 -10 | 31 0 | 70 32 | 1 | 3 STANDARD | 100 AcDbAlignedDimension
  13 60 | 23 -20 | 33 0 | 14 100 | 24 -20 | 34 0 | 100 AcDbRotatedDimension
0 HATCH | 5 3C | 100 AcDbEntity | 8 0 | 100 AcDbHatch | 10 0 | 20 0 | 30 0 | 210 0 | 220 0 | 230 1
  2 SOLID | 70 1 | 71 0 | 91 1 | 92 2 | 72 0 | 73 1 | 93 4
  10 60 | 20 20 | 10 80 | 20 20 | 10 80 | 20 30 | 10 60 | 20 30 | 97 0 | 75 0 | 76 1 | 98 0
0 INSERT | 5 3D | 100 AcDbEntity | 8 0 | 100 AcDbBlockReference | 66 1 | 2 LOGO | 10 150 | 20 100 | 30 0
  41 2 | 42 2 | 43 2
0 ATTRIB | 5 3E | 100 AcDbEntity | 8 0 | 100 AcDbText | 10 150 | 20 84 | 30 0 | 40 4 | 1 42
  100 AcDbAttribute | 2 NUMBER | 70 0
0 SEQEND | 5 3F | 100 AcDbEntity | 8 0
0 ELLIPSE | 5 40 | 100 AcDbEntity | 8 0 | 100 AcDbEllipse | 10 0 | 20 -50 | 30 0 | 11 10 | 21 0 | 31 0
  210 0 | 220 0 | 230 1 | 40 0.5 | 41 0 | 42 6.283185307179586
0 SPLINE | 5 41 | 100 AcDbEntity | 8 0 | 100 AcDbSpline | 210 0 | 220 0 | 230 1
  70 8 | 71 3 | 72 8 | 73 4 | 74 0 | 40 0 | 40 0 | 40 0 | 40 0 | 40 1 | 40 1 | 40 1 | 40 1
  10 0 | 20 -70 | 30 0 | 10 10 | 20 -60 | 30 0 | 10 20 | 20 -70 | 30 0 | 10 30 | 20 -60 | 30 0
0 SOLID | 5 42 | 100 AcDbEntity | 8 0 | 100 AcDbTrace
  10 40 | 20 -70 | 30 0 | 11 50 | 21 -70 | 31 0 | 12 40 | 22 -60 | 32 0 | 13 50 | 23 -60 | 33 0
0 POINT | 5 43 | 100 AcDbEntity | 8 0 | 100 AcDbPoint | 10 60 | 20 -70 | 30 0
0 IMAGE | 5 44 | 100 AcDbEntity | 8 0 | 100 AcDbRasterImage | 90 0 | 10 70 | 20 -70 | 30 0
  11 0.15625 | 21 0 | 31 0 | 12 0 | 22 0.15625 | 32 0 | 13 64 | 23 64 | 340 51
  70 3 | 280 0 | 281 50 | 282 50 | 283 0 | 360 52 | 71 1 | 91 2 | 14 -0.5 | 24 -0.5 | 14 63.5 | 24 63.5
0 POLYLINE | 5 47 | 100 AcDbEntity | 8 0 | 100 AcDbPolygonMesh | 66 1 | 10 0 | 20 0 | 30 0 | 70 16 | 71 2 | 72 2
0 VERTEX | 5 48 | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDbPolygonMeshVertex | 10 80 | 20 -70 | 30 0 | 70 64
0 VERTEX | 5 49 | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDbPolygonMeshVertex | 10 80 | 20 -60 | 30 0 | 70 64
0 VERTEX | 5 4A | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDbPolygonMeshVertex | 10 90 | 20 -70 | 30 0 | 70 64
0 VERTEX | 5 4B | 100 AcDbEntity | 8 0 | 100 AcDbVertex | 100 AcDbPolygonMeshVertex | 10 90 | 20 -60 | 30 0 | 70 64
0 SEQEND | 5 4C | 100 AcDbEntity | 8 0
0 LINE | 5 45 | 100 AcDbEntity | 67 1 | 8 0 | 100 AcDbLine | 10 0 | 20 0 | 30 0 | 11 100 | 21 0 | 31 0
0 INSERT | 5 46 | 100 AcDbEntity | 8 0 | 100 AcDbBlockReference | 2 LOGO | 10 200 | 20 100 | 30 0
  41 1 | 42 2 | 43 1
0 ENDSEC
0 SECTION | 2 OBJECTS
0 DICTIONARY | 5 C | 100 AcDbDictionary | 281 1 | 3 ACAD_IMAGE_DICT | 350 50
0 DICTIONARY | 5 50 | 330 C | 100 AcDbDictionary | 281 1 | 3 logo | 350 51
0 IMAGEDEF | 5 51 | 102 {ACAD_REACTORS | 330 50 | 330 52 | 102 } | 330 50 | 100 AcDbRasterImageDef
  90 0 | 1 logo.png | 10 64 | 20 64 | 11 0.01 | 21 0.01 | 280 1 | 281 0
0 IMAGEDEF_REACTOR | 5 52 | 330 44 | 100 AcDbRasterImageDefReactor | 90 2 | 330 44
0 ENDSEC
0 EOF
)";

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The file's text: each pair as its two lines, in code page 1251.
std::string DxfFile(std::string_view pairs) {
    std::string out;
    std::size_t at = 0;
    while (at < pairs.size()) {
        std::size_t end = pairs.find_first_of("|\n", at);
        if (end == std::string_view::npos) end = pairs.size();
        const std::string_view pair = Trimmed(pairs.substr(at, end - at));
        at = end + 1;
        if (pair.empty()) continue;
        const std::size_t blank = std::min(pair.find(' '), pair.size());
        out.append(pair.substr(0, blank)).append("\n");
        if (blank < pair.size()) out.append(pair.substr(blank + 1));
        out.append("\n");
    }
    return Utf8ToCp1251(out).value();
}

std::vector<const inspect::EntityInfo*> WithHandle(const inspect::DocumentInfo& doc, std::string_view handle) {
    std::vector<const inspect::EntityInfo*> out;
    for (const auto& e : doc.entities)
        if (e.handle == handle) out.push_back(&e);
    return out;
}

class TemplateKinds : public ServerTest {};

TEST_F(TemplateKinds, CommonKindsAndBlockContentsComeBackAndTheRestIsLeftOut) {
    const auto folder = testsupport::FreshOutputDir("server_template_kinds");
    const auto file = folder / "template.dxf";
    std::ofstream(file, std::ios::binary) << DxfFile(kTemplate);
    NewDrawing();
    ASSERT_EQ(Open(file), S_OK) << TakeError();
    const auto opened = Active();

    struct Carried {
        const char* handle;
        const char* what;
        inspect::Kind kind;
    };
    // Each comes back once under its handle: the unequally scaled reference to LOGO draws nothing.
    const std::vector<Carried> carried = {
        {"30", "LINE", inspect::Kind::Polyline},
        {"31", "LWPOLYLINE", inspect::Kind::Polyline},
        {"32", "POLYLINE", inspect::Kind::Polyline},
        {"36", "ARC", inspect::Kind::Arc},
        {"37", "CIRCLE", inspect::Kind::Circle},
        {"38", "TEXT", inspect::Kind::Text},
        {"39", "MTEXT", inspect::Kind::MText},
        {"3A", "LEADER", inspect::Kind::Leader},
        {"3B", "DIMENSION", inspect::Kind::Dimension},
        {"3C", "HATCH", inspect::Kind::Hatch},
        {"24", "CIRCLE of the block", inspect::Kind::Circle},
        {"25", "TEXT of the block", inspect::Kind::Text},
        {"21", "LINE of the nested block", inspect::Kind::Polyline},
    };
    for (const Carried& c : carried) {
        SCOPED_TRACE(c.what);
        const auto found = WithHandle(opened, c.handle);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->kind, c.kind);
    }
    EXPECT_EQ(opened.entities.size(), carried.size());

    const std::vector<std::pair<const char*, const char*>> leftOut = {
        {"27", "ATTDEF"},
        {"3E", "ATTRIB"},
        {"40", "ELLIPSE"},
        {"41", "SPLINE"},
        {"42", "SOLID"},
        {"43", "POINT"},
        {"44", "IMAGE"},
        {"45", "LINE in paper space"},
        {"47", "POLYLINE mesh"},
        {"3D", "INSERT"},
        {"46", "INSERT scaled unequally"},
    };
    for (const auto& [handle, what] : leftOut) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(WithHandle(opened, handle).empty());
    }

    // The block's entities stand where the reference puts them, at its scale.
    const auto& circle = WithHandle(opened, "24")[0]->circle;
    EXPECT_NEAR(circle.center.x, 150, 1e-9);
    EXPECT_NEAR(circle.center.y, 100, 1e-9);
    EXPECT_NEAR(circle.radius, 10, 1e-9);
    const auto& text = WithHandle(opened, "25")[0]->text;
    EXPECT_EQ(text.text, "ВЕЛТОР");
    EXPECT_NEAR(text.insertion.x, 142, 1e-9);
    EXPECT_NEAR(text.insertion.y, 98, 1e-9);
    EXPECT_NEAR(text.height, 4, 1e-9);
    const auto& mark = WithHandle(opened, "21")[0]->polyline.vertices;
    ASSERT_EQ(mark.size(), 2u);
    EXPECT_NEAR(mark[0].p.x, 148, 1e-9);
    EXPECT_NEAR(mark[1].p.x, 152, 1e-9);
    EXPECT_NEAR(mark[1].p.y, 112, 1e-9);

    // Saved again, the drawing reads back the same, holds the block's entities as its own and
    // passes ezdxf's audit (the template too: the fixture is a sound file).
    const auto saved = folder / "drawing.dxf";
    doc.Reset();
    ASSERT_EQ(app->get_ActiveDocument(&doc), S_OK);
    ASSERT_EQ(SaveAsAndSave(saved), S_OK) << TakeError();
    ExpectSameEntities(opened, inspect::LoadDxfFile(saved));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("LOGO"), std::string::npos);
    if (testsupport::EzdxfAvailable()) {
        const auto audit = testsupport::EzdxfCheck(folder);
        EXPECT_EQ(audit.exitCode, 0) << audit.output;
    }
}

}  // namespace
}  // namespace servertest
