// Members of the entities: the multiline text's attachment rule, the arc's end points, and a
// table of bad inputs, each refused with a description and without changing the drawing.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

constexpr double kPi = std::numbers::pi;

class Entities : public ServerTest {};

double Coord(const VARIANT& p, LONG i) {
    double v = std::numeric_limits<double>::quiet_NaN();
    if (p.Array()) p.Array()->GetDouble(i, &v);
    return v;
}

TEST_F(Entities, TextSwitchedToMiddleCentreKeepsItsPlaceAndReportsItsMiddle) {
    NewDrawing();
    IAcadMTextPtr text;
    ASSERT_EQ(space->AddMText(MakePoint(10, 50), 18, L"1:2", &text), S_OK);
    ASSERT_EQ(text->put_Height(4), S_OK);
    ASSERT_EQ(text->put_AttachmentPoint(acAttachmentPointMiddleCenter), S_OK);
    VARIANT at;
    ASSERT_EQ(text->get_InsertionPoint(&at), S_OK);
    EXPECT_DOUBLE_EQ(Coord(at, 0), 19.0);
    EXPECT_DOUBLE_EQ(Coord(at, 1), 48.0);  // half the one-line text's height below the top
    auto info = inspect::EntityOf(AsDispatch(text))->text;
    EXPECT_DOUBLE_EQ(info.topLeft.x, 10.0);
    EXPECT_DOUBLE_EQ(info.topLeft.y, 50.0);

    // Each attachment point is the matching point of the same rectangle (two lines here).
    IAcadMTextPtr two;
    ASSERT_EQ(space->AddMText(MakePoint(0, 0), 30, L"а\\Pб", &two), S_OK);
    ASSERT_EQ(two->put_Height(3), S_OK);
    const double h = 3 + 5.0;  // one line high plus one line pitch (5/3 of the height)
    for (int a = 1; a <= 9; ++a) {
        SCOPED_TRACE(a);
        ASSERT_EQ(two->put_AttachmentPoint(a), S_OK);
        ASSERT_EQ(two->get_InsertionPoint(&at), S_OK);
        EXPECT_NEAR(Coord(at, 0), 15.0 * ((a - 1) % 3), 1e-12);
        EXPECT_NEAR(Coord(at, 1), -h / 2 * ((a - 1) / 3), 1e-12);
    }
    // The insertion point set afterwards moves the text by that point.
    ASSERT_EQ(two->put_AttachmentPoint(acAttachmentPointMiddleCenter), S_OK);
    ASSERT_EQ(two->put_InsertionPoint(MakePoint(100, 100)), S_OK);
    info = inspect::EntityOf(AsDispatch(two))->text;
    EXPECT_NEAR(info.topLeft.x, 85.0, 1e-12);
    EXPECT_NEAR(info.topLeft.y, 100 + h / 2, 1e-12);
}

TEST_F(Entities, TextTurnsAboutTheBasePointAndKeepsItsContentsAsGiven) {
    NewDrawing();
    // A roughness sign's text: top-left at (23, 13.5), turned a quarter turn about (20, 10).
    IAcadMTextPtr text;
    ASSERT_EQ(space->AddMText(MakePoint(23, 13.5), 12, L"Rz 20", &text), S_OK);
    ASSERT_EQ(text->Rotate(MakePoint(20, 10), kPi / 2), S_OK);
    auto info = inspect::EntityOf(AsDispatch(text))->text;
    EXPECT_NEAR(info.insertion.x, 16.5, 1e-12);
    EXPECT_NEAR(info.insertion.y, 13.0, 1e-12);
    EXPECT_NEAR(info.rotation, kPi / 2, 1e-12);
    EXPECT_NEAR(info.topLeft.x, 16.5, 1e-12);
    // Middle centre, then turned by a half turn more about its own anchor: it stands there,
    // upside down as asked (a turn is not a mirror), its rectangle about the anchor.
    ASSERT_EQ(text->put_AttachmentPoint(acAttachmentPointMiddleCenter), S_OK);
    VARIANT at;
    ASSERT_EQ(text->get_InsertionPoint(&at), S_OK);
    const double ax = Coord(at, 0), ay = Coord(at, 1);
    ASSERT_EQ(text->Rotate(MakePoint(ax, ay), kPi), S_OK);
    info = inspect::EntityOf(AsDispatch(text))->text;
    EXPECT_NEAR(info.insertion.x, ax, 1e-12);
    EXPECT_NEAR(info.insertion.y, ay, 1e-12);
    EXPECT_NEAR(info.rotation, 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(info.topLeft.x, 2 * ax - 16.5, 1e-12);

    // Formatting codes and escapes reach the drawing and the file as given; a line break
    // typed into the text is the paragraph break.
    const std::vector<std::pair<const wchar_t*, const char*>> contents = {
        {L"\\LПодчёркнуто\\l и нет", "\\LПодчёркнуто\\l и нет"},
        {L"{\\H3.5;Крупно} \\Oнадчерк\\o", "{\\H3.5;Крупно} \\Oнадчерк\\o"},
        {L"Ra 3,2\\PRz 20", "Ra 3,2\\PRz 20"},
        {L"Ra 3,2\nRz 20", "Ra 3,2\\PRz 20"},
        {L"3 отв \\U+2205 8, \u2300 4", "3 отв \\U+2205 8, \\U+2300 4"},
        {L"a\\\\b ^ 100%", "a\\\\b ^ 100%"},
    };
    for (const auto& [given, held] : contents) {
        SCOPED_TRACE(held);
        IAcadMTextPtr m;
        ASSERT_EQ(space->AddMText(MakePoint(0, 0), 40, given, &m), S_OK);
        EXPECT_EQ(inspect::EntityOf(AsDispatch(m))->text.text, held);
    }
    const auto folder = testsupport::FreshOutputDir("server_text_contents");
    ASSERT_EQ(SaveAsAndSave(folder / "texts.dxf"), S_OK) << TakeError();
    ExpectSameEntities(Active(), inspect::LoadDxfFile(folder / "texts.dxf"));
    CheckWithOtherPrograms(folder / "texts.dxf");
}

TEST_F(Entities, ArcEndPointsComeFromCentreRadiusAndAngles) {
    NewDrawing();
    IAcadArcPtr arc;
    ASSERT_EQ(space->AddArc(MakePoint(100, 50), 10, kPi / 2, -kPi / 2, &arc), S_OK);
    VARIANT s, e;
    ASSERT_EQ(arc->get_StartPoint(&s), S_OK);
    ASSERT_EQ(arc->get_EndPoint(&e), S_OK);
    EXPECT_NEAR(Coord(s, 0), 100, 1e-12);
    EXPECT_NEAR(Coord(s, 1), 60, 1e-12);
    EXPECT_NEAR(Coord(e, 0), 100, 1e-12);
    EXPECT_NEAR(Coord(e, 1), 40, 1e-12);
    EXPECT_EQ(Coord(s, 2), 0.0);
    const auto a = inspect::EntityOf(AsDispatch(arc))->arc;
    EXPECT_NEAR(a.endAngle, 3 * kPi / 2, 1e-12);  // angles are kept in [0, 2π)
    int color = 0;
    ASSERT_EQ(arc->get_color(&color), S_OK);
    EXPECT_EQ(color, acByLayer);
    EXPECT_EQ(inspect::EntityOf(AsDispatch(arc))->layer, "0");
}

TEST_F(Entities, BadInputsFailWithADescriptionAndChangeNothing) {
    NewDrawing();
    IAcadPolylinePtr square;
    ASSERT_EQ(space->AddPolyline(Points({0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 0, 0, 0}), &square), S_OK);
    IAcadMTextPtr text;
    ASSERT_EQ(space->AddMText(MakePoint(0, 0), 10, L"x", &text), S_OK);
    IAcadLeaderPtr leader;
    ASSERT_EQ(space->AddLeader(Points({0, 0, 0, 5, 5, 0}), nullptr, acLineWithArrow, &leader), S_OK);
    IAcadDimRotatedPtr dim;
    ASSERT_EQ(space->AddDimRotated(MakePoint(0, 0), MakePoint(10, 0), MakePoint(5, -5), 0, &dim), S_OK);
    IAcadHatchPtr hatch;
    ASSERT_EQ(space->AddHatch(1, L"ANSI31", 0, Variant::Int(0), &hatch), S_OK);
    IAcadCirclePtr doomed;
    ASSERT_EQ(space->AddCircle(MakePoint(50, 50), 5, &doomed), S_OK);
    ASSERT_EQ(doomed->Delete(), S_OK);
    IAcadRegionPtr region;
    {
        SafeArray* list = DispatchArray({AsDispatch(square)});
        Variant out;
        ASSERT_EQ(space->AddRegion(Variant::ArrayByRef(&list), &out), S_OK);
        SafeArrayDestroy(list);
        ComPtr<IDispatch> first;
        out.Array()->GetDispatch(0, std::addressof(first));
        ASSERT_EQ(first.QueryInterface(region), S_OK);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case {
        const char* what;
        std::function<HRESULT()> call;
    };
    IAcadPolylinePtr p;
    IAcadArcPtr a;
    IAcadCirclePtr c;
    IAcadMTextPtr m;
    IAcadLeaderPtr l;
    IAcadHatchPtr h;
    IDispatchPtr d;
    const std::vector<Case> cases = {
        {"vertices not in triples", [&] { return space->AddPolyline(Points({0, 0, 0, 1, 1}), &p); }},
        {"one vertex", [&] { return space->AddPolyline(Points({0, 0, 0}), &p); }},
        {"no array", [&] { return space->AddPolyline(Variant::Double(1), &p); }},
        {"NaN vertex", [&] { return space->AddPolyline(Points({0, 0, 0, nan, 1, 0}), &p); }},
        {"infinite vertex", [&] { return space->AddPolyline(Points({0, 0, 0, 1, inf, 0}), &p); }},
        {"arc radius 0", [&] { return space->AddArc(MakePoint(0, 0), 0, 0, 1, &a); }},
        {"arc radius negative", [&] { return space->AddArc(MakePoint(0, 0), -2, 0, 1, &a); }},
        {"arc angle NaN", [&] { return space->AddArc(MakePoint(0, 0), 2, nan, 1, &a); }},
        {"circle radius NaN", [&] { return space->AddCircle(MakePoint(0, 0), nan, &c); }},
        {"circle centre of two numbers", [&] { return space->AddCircle(Points({0, 0}), 1, &c); }},
        {"text width negative", [&] { return space->AddMText(MakePoint(0, 0), -1, L"x", &m); }},
        {"leader of one vertex", [&] { return space->AddLeader(Points({0, 0, 0}), nullptr, 2, &l); }},
        {"leader type 7", [&] { return space->AddLeader(Points({0, 0, 0, 1, 1, 0}), nullptr, 7, &l); }},
        {"unknown pattern", [&] { return space->AddHatch(1, L"BRICK", 0, Variant::Int(0), &h); }},
        {"gradient", [&] { return space->AddHatch(1, L"ANSI31", 0, Variant::Int(acGradientObject), &h); }},
        {"colour 300", [&] { return square->put_color(300); }},
        {"colour -1", [&] { return square->put_color(-1); }},
        {"attachment 0", [&] { return text->put_AttachmentPoint(0); }},
        {"text height 0", [&] { return text->put_Height(0); }},
        {"text height NaN", [&] { return text->put_Height(nan); }},
        {"arrowhead 42", [&] { return leader->put_ArrowheadType(42); }},
        {"dimension text height -1", [&] { return dim->put_TextHeight(-1); }},
        {"dimension gap negative", [&] { return dim->put_TextGap(-0.5); }},
        {"vertical position 9", [&] { return dim->put_VerticalTextPosition(9); }},
        {"horizontal position 9", [&] { return dim->put_HorizontalTextPosition(9); }},
        {"pattern scale 0", [&] { return hatch->put_PatternScale(0); }},
        {"pattern angle infinite", [&] { return hatch->put_PatternAngle(inf); }},
        {"evaluate without loop", [&] { return hatch->Evaluate(); }},
        {"loop of a text", [&] {
             SafeArray* arr = DispatchArray({AsDispatch(text)});
             HRESULT hr = hatch->AppendOuterLoop(Variant::ArrayByRef(&arr));
             SafeArrayDestroy(arr);
             return hr;
         }},
        {"empty loop", [&] {
             SafeArray* arr = DispatchArray({});
             HRESULT hr = hatch->AppendOuterLoop(Variant::ArrayByRef(&arr));
             SafeArrayDestroy(arr);
             return hr;
         }},
        {"mirror about one point", [&] { return square->Mirror(MakePoint(1, 1), MakePoint(1, 1), &d); }},
        {"rotate by NaN", [&] { return square->Rotate(MakePoint(0, 0), nan); }},
        {"boolean 5", [&] { return region->Boolean(5, region.get()); }},
        {"boolean with itself", [&] { return region->Boolean(acUnion, region.get()); }},
        {"boolean with nothing", [&] { return region->Boolean(acUnion, nullptr); }},
        {"deleted entity colour", [&] { return doomed->put_color(1); }},
        {"deleted entity copy", [&] { return doomed->Copy(&d); }},
        {"null out-argument", [&] { return space->AddCircle(MakePoint(0, 0), 1, nullptr); }},
    };
    const auto before = Active();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const HRESULT hr = k.call();
        EXPECT_LT(hr, 0);
        EXPECT_NE(TakeError(), "");
        const auto after = Active();
        ExpectSameEntities(before, after);
    }
    EXPECT_FALSE(p || a || c || m || l || h || d);
}

}  // namespace
}  // namespace servertest
