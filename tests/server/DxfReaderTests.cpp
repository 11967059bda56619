// The reader takes the common entities of other programs' files and refuses a malformed file
// with a description instead of failing in some other way.
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

// A DXF text from "code value" pairs written one per line as "code|value".
std::string Dxf(std::initializer_list<const char*> pairs) {
    std::string out;
    for (const char* p : pairs) {
        std::string s = p;
        const auto bar = s.find('|');
        out += s.substr(0, bar) + "\n" + s.substr(bar + 1) + "\n";
    }
    return out;
}

TEST(DxfReader, ReadsTheCommonEntitiesOfOtherPrograms) {
    // An R12 file in code page 1251: LINE, POLYLINE with a bulge, TEXT, a block reference that is
    // scaled, turned and coloured, and an entity the server does not know.
    const std::string text = Dxf({"0|SECTION",
                                  "2|HEADER",
                                  "9|$ACADVER",
                                  "1|AC1009",
                                  "9|$DWGCODEPAGE",
                                  "3|ANSI_1251",
                                  "0|ENDSEC",
                                  "0|SECTION",
                                  "2|BLOCKS",
                                  "0|BLOCK",
                                  "8|0",
                                  "2|BOLT",
                                  "70|0",
                                  "10|0",
                                  "20|0",
                                  "30|0",
                                  "0|CIRCLE",
                                  "8|0",
                                  "62|0",
                                  "10|0",
                                  "20|0",
                                  "30|0",
                                  "40|2",
                                  "0|LINE",
                                  "8|0",
                                  "62|0",
                                  "10|-3",
                                  "20|0",
                                  "30|0",
                                  "11|3",
                                  "21|0",
                                  "31|0",
                                  "0|ENDBLK",
                                  "8|0",
                                  "0|ENDSEC",
                                  "0|SECTION",
                                  "2|ENTITIES",
                                  "0|LINE",
                                  "8|0",
                                  "62|1",
                                  "10|0",
                                  "20|0",
                                  "30|0",
                                  "11|10",
                                  "21|0",
                                  "31|0",
                                  "0|POLYLINE",
                                  "8|0",
                                  "66|1",
                                  "70|1",
                                  "0|VERTEX",
                                  "8|0",
                                  "10|0",
                                  "20|0",
                                  "42|1",
                                  "0|VERTEX",
                                  "8|0",
                                  "10|10",
                                  "20|0",
                                  "0|SEQEND",
                                  "8|0",
                                  "0|TEXT",
                                  "8|0",
                                  "10|1",
                                  "20|2",
                                  "30|0",
                                  "40|3",
                                  "1|\xCF\xF0\xE8\xE2\xE5\xF2",
                                  "0|INSERT",
                                  "8|0",
                                  "62|4",
                                  "2|BOLT",
                                  "10|100",
                                  "20|50",
                                  "30|0",
                                  "41|2",
                                  "42|2",
                                  "50|90",
                                  "0|3DFACE",
                                  "8|0",
                                  "10|0",
                                  "20|0",
                                  "30|0",
                                  "11|1",
                                  "21|0",
                                  "31|0",
                                  "12|1",
                                  "22|1",
                                  "32|0",
                                  "13|0",
                                  "23|1",
                                  "33|0",
                                  "0|ENDSEC",
                                  "0|EOF"});
    const auto doc = inspect::ParseDxfText(text);
    ASSERT_EQ(doc.entities.size(), 5u);
    const auto& line = doc.entities[0];
    EXPECT_EQ(line.kind, inspect::Kind::Polyline);
    EXPECT_EQ(line.color, 1);
    ASSERT_EQ(line.polyline.vertices.size(), 2u);
    EXPECT_EQ(line.polyline.vertices[1].p.x, 10.0);

    const auto& closed = doc.entities[1].polyline.vertices;
    ASSERT_EQ(closed.size(), 3u);  // a closed polyline repeats its first vertex
    EXPECT_EQ(closed[0].bulge, 1.0);
    EXPECT_EQ(closed[2].p.x, 0.0);

    EXPECT_EQ(doc.entities[2].kind, inspect::Kind::Text);
    EXPECT_EQ(doc.entities[2].text.text, "Привет");
    EXPECT_EQ(doc.entities[2].text.height, 3.0);

    const auto& circle = doc.entities[3];
    EXPECT_EQ(circle.kind, inspect::Kind::Circle);
    EXPECT_EQ(circle.color, 4);  // BYBLOCK takes the reference's colour
    EXPECT_NEAR(circle.circle.center.x, 100, 1e-12);
    EXPECT_NEAR(circle.circle.radius, 4, 1e-12);
    const auto& turned = doc.entities[4].polyline.vertices;
    EXPECT_NEAR(turned[0].p.x, 100, 1e-9);
    EXPECT_NEAR(turned[0].p.y, 44, 1e-9);
    EXPECT_NEAR(turned[1].p.y, 56, 1e-9);
    EXPECT_EQ(doc.variables.at("MEASUREMENT"), "1");
}

TEST(DxfReader, ReadsNewerFilesInUtf8WithHatchEdgesAndLongTexts) {
    std::string longText(600, 'x');
    longText += "Ж";
    const std::string chunk1 = "3|" + longText.substr(0, 250), chunk2 = "3|" + longText.substr(250, 250),
                      last = "1|" + longText.substr(500);
    const std::string text = Dxf({
        "0|SECTION", "2|HEADER", "9|$ACADVER", "1|AC1027", "9|$MEASUREMENT", "70|0", "0|ENDSEC",
        "0|SECTION", "2|ENTITIES",
        "0|LWPOLYLINE", "5|2A", "100|AcDbEntity", "8|Контур", "100|AcDbPolyline", "90|2", "70|1",
        "10|0", "20|0", "42|1", "10|10", "20|0", "42|1",
        "0|MTEXT", "100|AcDbEntity", "8|0", "100|AcDbMText", "10|5", "20|5", "40|2.5", "41|40", "71|5",
        chunk1.c_str(), chunk2.c_str(), last.c_str(), "11|0", "21|1", "31|0",
        "0|HATCH", "100|AcDbEntity", "8|0", "62|6", "100|AcDbHatch", "10|0", "20|0", "30|0", "2|ANSI31",
        "70|0", "71|1", "91|1", "92|1", "93|2",
        "72|1", "10|0", "20|0", "11|20", "21|0",
        "72|2", "10|10", "20|0", "40|10", "50|0", "51|180", "73|1",
        "97|0", "75|0", "76|1", "52|0", "41|1", "77|0", "78|1",
        "53|45", "43|0", "44|0", "45|-0.0883883476", "46|0.0883883476", "79|0", "98|0",
        "0|ENDSEC", "0|EOF"});
    const auto doc = inspect::ParseDxfText(text);
    ASSERT_EQ(doc.entities.size(), 3u);
    EXPECT_EQ(doc.entities[0].layer, "Контур");
    EXPECT_EQ(doc.entities[0].handle, "2A");
    EXPECT_EQ(doc.entities[0].polyline.vertices.size(), 3u);
    const auto& m = doc.entities[1].text;
    EXPECT_EQ(m.text, longText);
    EXPECT_EQ(m.attachment, 5);
    EXPECT_NEAR(m.rotation, std::numbers::pi / 2, 1e-12);
    const auto& h = doc.entities[2].hatch;
    EXPECT_EQ(doc.entities[2].color, 6);
    ASSERT_EQ(h.loops.size(), 1u);
    EXPECT_EQ(h.loops[0].vertices.size(), 2u);
    EXPECT_NEAR(h.loops[0].vertices[1].bulge, 1.0, 1e-12);  // the arc edge, as a bulge
    EXPECT_NEAR(h.spacing, 0.125, 1e-9);  // the imperial spacing of the file
    EXPECT_TRUE(h.evaluated);
    EXPECT_FALSE(h.lines.empty());
}

TEST(DxfReader, RefusesMalformedFilesWithADescription) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not DXF", "hello world\nthis is not a drawing\n"},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02"},
        {"code not a number", "0\nSECTION\n2\nENTITIES\nzero\nLINE\n"},
        {"value missing", "0\nSECTION\n2\nENTITIES\n0\n"},
        {"bad real", Dxf({"0|SECTION", "2|ENTITIES", "0|CIRCLE", "10|1e400", "20|0", "40|1", "0|ENDSEC", "0|EOF"})},
        {"NaN", Dxf({"0|SECTION", "2|ENTITIES", "0|CIRCLE", "10|nan", "20|0", "40|1", "0|ENDSEC", "0|EOF"})},
        {"no EOF", Dxf({"0|SECTION", "2|ENTITIES", "0|ENDSEC"})},
        {"section not ended", Dxf({"0|SECTION", "2|ENTITIES", "0|LINE", "10|0"})},
        {"hatch count too large", Dxf({"0|SECTION", "2|ENTITIES", "0|HATCH", "100|AcDbHatch", "91|99999999",
                                       "0|ENDSEC", "0|EOF"})},
        {"zero byte", std::string("0\nSECTION\n2\nENT\0ITIES\n", 22)},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        try {
            inspect::ParseDxfText(text);
            ADD_FAILURE() << "was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("DXF"), std::string::npos) << e.what();
        }
    }
}

class DxfFuzz : public ServerTest {};

TEST_F(DxfFuzz, CutOrDamagedFilesNeverCrashTheReader) {
    // A file with every kind the writer knows.
    NewDrawing();
    IAcadPolylinePtr p;
    space->AddPolyline(Points({0, 0, 0, 40, 0, 0, 40, 20, 0, 0, 20, 0, 0, 0, 0}), &p);
    IAcadArcPtr a;
    space->AddArc(MakePoint(60, 10), 8, 0, 3, &a);
    IAcadMTextPtr m;
    space->AddMText(MakePoint(0, 40), 30, L"Текст \\U+2205 5", &m);
    IAcadLeaderPtr l;
    space->AddLeader(Points({0, 0, 0, 5, 5, 0, 10, 5, 0}), nullptr, 2, &l);
    l->put_ArrowheadType(acArrowDotSmall);
    IAcadDimRotatedPtr d;
    space->AddDimRotated(MakePoint(0, 0), MakePoint(40, 0), MakePoint(20, -10), 0, &d);
    d->put_TextOverride(L" 40");
    IAcadHatchPtr h;
    space->AddHatch(1, L"ANSI31", 0, Variant::Int(0), &h);
    SafeArray* loop = DispatchArray({AsDispatch(p)});
    h->AppendOuterLoop(Variant::ArrayByRef(&loop));
    SafeArrayDestroy(loop);
    SafeArray* curves = DispatchArray({AsDispatch(p)});
    Variant regions;
    space->AddRegion(Variant::ArrayByRef(&curves), &regions);
    SafeArrayDestroy(curves);
    const auto folder = testsupport::FreshOutputDir("server_fuzz");
    ASSERT_EQ(SaveAsAndSave(folder / "whole.dxf"), S_OK);
    std::string whole;
    {
        std::ifstream in(folder / "whole.dxf", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(inspect::ParseDxfText(whole).entities.size(), 7u);

    auto survives = [](const std::string& text) {
        try {
            inspect::ParseDxfText(text);
        } catch (const std::runtime_error&) {
        }
    };
    // Cut anywhere: refused (the end of the file is missing), never crashing.
    for (std::size_t cut = 0; cut < whole.size(); cut += 37) {
        try {
            inspect::ParseDxfText(std::string_view(whole).substr(0, cut));
            ADD_FAILURE() << "a file cut at " << cut << " was read";
        } catch (const std::runtime_error&) {
        }
    }
    std::mt19937 rng(2004);
    for (int round = 0; round < 400; ++round) {
        std::string text = whole;
        const int damage = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < damage; ++k) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0: text[at] = static_cast<char>(rng() % 256); break;  // a byte changed
                case 1: text.erase(at, 1 + rng() % 40); break;             // bytes lost
                case 2: text.insert(at, std::string(1 + rng() % 8, static_cast<char>('0' + rng() % 10))); break;
                case 3: {  // a line doubled
                    const std::size_t start = text.rfind('\n', at) + 1, end = text.find('\n', at);
                    if (end != std::string::npos) text.insert(start, text.substr(start, end - start + 1));
                    break;
                }
            }
        }
        survives(text);
    }
    std::string garbage(5000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng() % 256);
    survives(garbage);
}

}  // namespace
}  // namespace servertest

namespace servertest {
namespace {

// A file written by another program (ezdxf), in an older and a newer version of the format.
TEST(DxfReader, ReadsFilesWrittenByEzdxf) {
    if (!testsupport::EzdxfAvailable()) GTEST_SKIP() << "ezdxf is not installed";
    const auto folder = testsupport::FreshOutputDir("server_foreign");
    const char* script = R"(
import sys, ezdxf
for version, name in (("R2000", "r2000.dxf"), ("R2018", "r2018.dxf")):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"color": 1})
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (10, 0, 0, 0, 0), (10, 10)], format="xyseb", close=True)
    msp.add_arc((5, 5), 3, 0, 90)
    msp.add_circle((20, 20), 4, dxfattribs={"color": 3})
    msp.add_text("Деталь", dxfattribs={"height": 5, "insert": (0, 30)})
    msp.add_mtext("Строка\\PВторая", dxfattribs={"char_height": 2.5, "insert": (0, 50), "width": 30})
    block = doc.blocks.new("PIN")
    block.add_circle((0, 0), 1)
    msp.add_blockref("PIN", (50, 50), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    hatch = msp.add_hatch(color=6)
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    hatch.paths.add_polyline_path([(0, 0), (20, 0), (20, 10), (0, 10)], is_closed=True)
    msp.add_polyline2d([(0, 0), (5, 5), (10, 0)])
    msp.add_ellipse((0, 0), (10, 0), 0.5)
    doc.saveas(sys.argv[1] + "/" + name)
)";
    const auto r = testsupport::RunTool({"/usr/bin/python3", "-c", script, folder.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* name : {"r2000.dxf", "r2018.dxf"}) {
        SCOPED_TRACE(name);
        const auto doc = inspect::LoadDxfFile(folder / name);
        ASSERT_EQ(doc.entities.size(), 9u);  // the ellipse is skipped
        EXPECT_EQ(doc.entities[0].color, 1);
        EXPECT_EQ(doc.entities[1].polyline.vertices.size(), 4u);
        EXPECT_EQ(doc.entities[1].polyline.vertices[0].bulge, 1.0);
        EXPECT_NEAR(doc.entities[2].arc.endPoint.x, 5.0, 1e-12);
        EXPECT_NEAR(doc.entities[2].arc.endPoint.y, 8.0, 1e-12);
        EXPECT_EQ(doc.entities[4].text.text, "Деталь");
        EXPECT_EQ(doc.entities[5].text.text, "Строка\\PВторая");
        const auto& pin = doc.entities[6].circle;
        EXPECT_NEAR(pin.center.x, 50.0, 1e-12);
        EXPECT_NEAR(pin.radius, 2.0, 1e-12);
        EXPECT_EQ(doc.entities[7].kind, inspect::Kind::Hatch);
        EXPECT_EQ(doc.entities[7].hatch.loops.size(), 1u);
        EXPECT_EQ(doc.entities[8].polyline.vertices.size(), 3u);
    }
}

}  // namespace
}  // namespace servertest
