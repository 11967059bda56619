// Dimensions, hatches and regions through the interfaces: what the drawing holds, what the file
// holds after a save and a re-read, and what other programs make of the file.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>

#include "tests/server/ServerFixture.h"
#include "tests/support/TestSupport.h"

namespace servertest {
namespace {

constexpr double kPi = std::numbers::pi;

class AnnotationAndArea : public ServerTest {
protected:
    // Saves, re-reads and checks the file; returns what was read.
    inspect::DocumentInfo SaveAndReread(const std::string& name) {
        const auto folder = testsupport::FreshOutputDir("server_" + name);
        const auto file = folder / (name + ".dxf");
        const auto before = Active();
        EXPECT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
        const auto read = inspect::LoadDxfFile(file);
        ExpectSameEntities(before, read);
        CheckWithOtherPrograms(file);
        return read;
    }
    IAcadPolylinePtr Polyline(const std::vector<double>& xyz) {
        IAcadPolylinePtr p;
        EXPECT_EQ(space->AddPolyline(Points(xyz), &p), S_OK) << TakeError();
        return p;
    }
};

TEST_F(AnnotationAndArea, DimensionsCarryTheirTextsAndBlocks) {
    NewDrawing();
    IAcadDimRotatedPtr horizontal, vertical;
    ASSERT_EQ(space->AddDimRotated(MakePoint(20, 20), MakePoint(220, 20), MakePoint(120, 5), 0.0, &horizontal), S_OK);
    ASSERT_EQ(horizontal->put_TextPosition(MakePoint(120, 5)), S_OK);
    ASSERT_EQ(horizontal->put_color(acBlue), S_OK);
    ASSERT_EQ(horizontal->put_TextHeight(2.5), S_OK);
    ASSERT_EQ(horizontal->put_TextGap(0.625), S_OK);
    ASSERT_EQ(horizontal->put_TextOverride(L" 200"), S_OK);

    ASSERT_EQ(space->AddDimRotated(MakePoint(20, 20), MakePoint(20, 60), MakePoint(5, 40), kPi / 2, &vertical), S_OK);
    ASSERT_EQ(vertical->put_TextPosition(MakePoint(5, 40)), S_OK);
    ASSERT_EQ(vertical->put_VerticalTextPosition(acAbove), S_OK);
    ASSERT_EQ(vertical->put_HorizontalTextPosition(acHorzCentered), S_OK);
    ASSERT_EQ(vertical->put_TextInsideAlign(0), S_OK);
    ASSERT_EQ(vertical->put_TextOutsideAlign(1), S_OK);
    ASSERT_EQ(vertical->put_TextOverride(L"3 отв \\U+2205 8"), S_OK);

    IAcadDimRadialPtr radial;
    const double theta = kPi - std::atan(10.0 / 15.0);
    ASSERT_EQ(space->AddDimRadial(MakePoint(100, 100),
                                  MakePoint(100 + 6 * std::cos(theta), 100 + 6 * std::sin(theta)), 10.0, &radial),
              S_OK);
    ASSERT_EQ(radial->put_TextPosition(MakePoint(85, 110)), S_OK);
    ASSERT_EQ(radial->put_TextOverride(L"R12"), S_OK);

    IAcadDimDiametricPtr diametric;
    ASSERT_EQ(space->AddDimDiametric(MakePoint(160, 101), MakePoint(160, 99), 10.0, &diametric), S_OK);
    ASSERT_EQ(diametric->put_TextPosition(MakePoint(150, 90)), S_OK);
    ASSERT_EQ(diametric->put_TextOverride(L"4 отв \\U+2205 4"), S_OK);

    const auto drawing = Active();
    const auto dims = drawing.OfKind(inspect::Kind::Dimension);
    ASSERT_EQ(dims.size(), 4u);
    EXPECT_NEAR(dims[0]->dimension.measurement, 200.0, 1e-9);
    EXPECT_NEAR(dims[1]->dimension.measurement, 40.0, 1e-9);
    EXPECT_NEAR(dims[2]->dimension.measurement, 6.0, 1e-9);
    EXPECT_NEAR(dims[3]->dimension.measurement, 2.0, 1e-9);
    EXPECT_EQ(dims[0]->dimension.textOverride, " 200");
    EXPECT_EQ(dims[1]->dimension.textOverride, "3 отв \\U+2205 8");
    EXPECT_FALSE(dims[1]->dimension.textInsideAlign);
    EXPECT_TRUE(dims[1]->dimension.textOutsideAlign);
    EXPECT_EQ(dims[0]->color, acBlue);
    for (const auto* d : dims) {
        EXPECT_FALSE(d->dimension.lines.empty());
        EXPECT_FALSE(d->dimension.arrows.empty());
    }
    // The vertical dimension's text reads along its line.
    EXPECT_NEAR(std::fabs(std::sin(dims[1]->dimension.textRotation)), 1.0, 1e-9);

    const auto read = SaveAndReread("dimensions");
    EXPECT_EQ(read.OfKind(inspect::Kind::Dimension)[2]->dimension.textOverride, "R12");
    EXPECT_EQ(read.OfKind(inspect::Kind::Dimension)[3]->dimension.blockName, "*D4");
    EXPECT_EQ(Active().OfKind(inspect::Kind::Dimension)[0]->dimension.blockName, "*D1");
}

// A radius or diameter whose text stands outside the circle shows it as a program that rebuilds
// the dimension from its data does: along the dimension line, readable, above the line over the
// text position, with the line run on out under the text; the block's lines and text carry the
// dimension's colour.
TEST_F(AnnotationAndArea, RadiusAndDiameterTextsOutsideStandAlongTheirLines) {
    NewDrawing();
    const double theta = kPi - std::atan(10.0 / 15.0);  // up and to the left
    const inspect::Point c{100, 100};
    IAcadDimRadialPtr radial;
    ASSERT_EQ(space->AddDimRadial(MakePoint(c.x, c.y), MakePoint(c.x + 6 * std::cos(theta), c.y + 6 * std::sin(theta)),
                                  10.0, &radial),
              S_OK);
    ASSERT_EQ(radial->put_TextOverride(L"R12"), S_OK);  // at its default place, 10 beyond the arc
    ASSERT_EQ(radial->put_color(acBlue), S_OK);
    IAcadDimDiametricPtr diametric;  // a small hole: the text above it on the diameter's line
    ASSERT_EQ(space->AddDimDiametric(MakePoint(160, 101), MakePoint(160, 99), 10.0, &diametric), S_OK);
    ASSERT_EQ(diametric->put_TextPosition(MakePoint(160, 115)), S_OK);
    ASSERT_EQ(diametric->put_TextOverride(L"4 отв \\U+2205 4"), S_OK);
    ASSERT_EQ(diametric->put_color(acBlue), S_OK);

    struct Case {
        const char* what;
        inspect::Point foot;  // the text position's foot on the line
        inspect::Point u;     // the line's direction out through the text
        double rotation;
        int signs;  // characters shown
    };
    const Case cases[] = {
        {"radius", {c.x + 16 * std::cos(theta), c.y + 16 * std::sin(theta)}, {std::cos(theta), std::sin(theta)},
         theta - kPi, 3},
        {"diameter", {160, 115}, {0, 1}, kPi / 2, 9},
    };
    const auto drawing = Active();  // OfKind points into it
    const auto dims = drawing.OfKind(inspect::Kind::Dimension);
    ASSERT_EQ(dims.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.what);
        const auto& d = dims[i]->dimension;
        EXPECT_NEAR(d.textRotation, k.rotation, 1e-9);
        const double lift = d.textGap + d.textHeight / 2;  // above the line
        EXPECT_NEAR(d.textMiddle.x, k.foot.x - std::sin(k.rotation) * lift, 1e-9);
        EXPECT_NEAR(d.textMiddle.y, k.foot.y + std::cos(k.rotation) * lift, 1e-9);
        // The line reaches the far end of the text.
        const double far = 0.5 * k.signs * d.textHeight * 0.7;
        double reach = -1e9;
        for (const auto& s : d.lines)
            for (const auto& p : {s.a, s.b}) {
                const double across = (p.x - k.foot.x) * k.u.y - (p.y - k.foot.y) * k.u.x;
                if (std::fabs(across) < 1e-9)
                    reach = std::max(reach, (p.x - k.foot.x) * k.u.x + (p.y - k.foot.y) * k.u.y);
            }
        EXPECT_NEAR(reach, far, 1e-9);
    }

    const auto folder = testsupport::FreshOutputDir("server_radius_diameter");
    const auto file = folder / "outside.dxf";
    ASSERT_EQ(SaveAsAndSave(file), S_OK) << TakeError();
    // Every entity of the dimensions' blocks is blue, as the dimension is.
    std::ifstream in(file, std::ios::binary);
    std::string code, value, block;
    int entities = 0, blue = 0;
    bool inBlocks = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (code == "2" && (value == "BLOCKS" || value == "ENTITIES")) inBlocks = value == "BLOCKS";
        if (!inBlocks) continue;
        if (code == "2" && block.empty()) block = value;  // the name of the block begun
        if (code == "0" && value == "ENDBLK") block.clear();
        if (code == "0" && (value == "LINE" || value == "SOLID" || value == "MTEXT") && block.starts_with("*D"))
            ++entities;
        if (code == "62" && value == "5" && block.starts_with("*D")) ++blue;
    }
    EXPECT_GE(entities, 7);
    EXPECT_EQ(blue, entities);
    ExpectSameEntities(Active(), inspect::LoadDxfFile(file));
    CheckWithOtherPrograms(file);
}

TEST_F(AnnotationAndArea, HatchSpacingFollowsMeasurementAndScale) {
    struct Case {
        const wchar_t* measurement;
        double scale;
        double spacing;
    };
    for (const Case c : {Case{L"MEASUREMENT 1 ", 0.5, 1.5875}, Case{L"MEASUREMENT 1 ", 1.0, 3.175},
                         Case{L"MEASUREMENT 0 ", 10.0, 1.25}}) {
        SCOPED_TRACE(WideToUtf8(c.measurement) + std::to_string(c.scale));
        NewDrawing();
        ASSERT_EQ(Send(c.measurement), S_OK);
        auto outline = Polyline({0, 0, 0, 40, 0, 0, 40, 20, 0, 0, 20, 0, 0, 0, 0});
        IAcadHatchPtr hatch;
        ASSERT_EQ(space->AddHatch(acHatchPatternTypePreDefined, L"ANSI31", 0, Variant::Int(acHatchObject), &hatch),
                  S_OK);
        SafeArray* loop = DispatchArray({AsDispatch(outline)});
        Variant byRef = Variant::ArrayByRef(&loop);
        ASSERT_EQ(hatch->AppendOuterLoop(byRef), S_OK) << TakeError();
        byRef.Clear();
        SafeArrayDestroy(loop);
        ASSERT_EQ(hatch->put_color(acMagenta), S_OK);
        ASSERT_EQ(hatch->put_PatternAngle(0.0), S_OK);
        ASSERT_EQ(hatch->put_PatternScale(c.scale), S_OK);
        ASSERT_EQ(hatch->Evaluate(), S_OK) << TakeError();
        const auto h = inspect::EntityOf(AsDispatch(hatch))->hatch;
        EXPECT_NEAR(h.spacing, c.spacing, 1e-12);
        EXPECT_TRUE(h.evaluated);
        ASSERT_GT(h.lines.size(), 5u);
        // Lines at 45 degrees, spacing apart: neighbouring lines' offsets differ by the spacing.
        const auto& s = h.lines[0];
        EXPECT_NEAR(std::atan2(s.b.y - s.a.y, s.b.x - s.a.x), std::atan2(1.0, 1.0) * ((s.b.x > s.a.x) ? 1 : -3), 1e-9);
        ASSERT_EQ(documents->Close(), S_OK);
    }
}

TEST_F(AnnotationAndArea, HatchOfAnArcAndAPolylineInAnyOrderAndItsFailures) {
    NewDrawing();
    // Half a disc: the arc from 0 to π and the diameter, given end to start.
    IAcadArcPtr arc;
    ASSERT_EQ(space->AddArc(MakePoint(50, 50), 20, 0, kPi, &arc), S_OK);
    auto chord = Polyline({30, 50, 0, 70, 50, 0});
    IAcadHatchPtr hatch;
    ASSERT_EQ(space->AddHatch(1, L"ANSI31", 0, Variant::Int(0), &hatch), S_OK);
    ASSERT_EQ(hatch->Evaluate(), E_FAIL);  // no loop yet
    EXPECT_NE(TakeError(), "");
    SafeArray* loop = DispatchArray({AsDispatch(chord), AsDispatch(arc)});
    ASSERT_EQ(hatch->AppendOuterLoop(Variant::ArrayByRef(&loop)), S_OK) << TakeError();
    SafeArrayDestroy(loop);
    ASSERT_EQ(hatch->put_PatternScale(1.0), S_OK);
    ASSERT_EQ(hatch->Evaluate(), S_OK);
    const auto h = inspect::EntityOf(AsDispatch(hatch))->hatch;
    ASSERT_EQ(h.loops.size(), 1u);
    bool hasArc = false;
    for (const auto& v : h.loops[0].vertices) hasArc = hasArc || std::fabs(std::fabs(v.bulge) - 1.0) < 1e-9;
    EXPECT_TRUE(hasArc) << "the arc stays an arc (bulge 1) in the boundary";

    // A gap between the pieces fails and says where.
    auto a = Polyline({0, 0, 0, 10, 0, 0, 10, 10, 0});
    auto b = Polyline({10, 10, 0, 0, 10, 0, 0, 0.5, 0});
    IAcadHatchPtr gapped;
    ASSERT_EQ(space->AddHatch(1, L"ANSI31", 0, Variant::Int(0), &gapped), S_OK);
    SafeArray* open = DispatchArray({AsDispatch(a), AsDispatch(b)});
    EXPECT_LT(gapped->AppendOuterLoop(Variant::ArrayByRef(&open)), 0);
    SafeArrayDestroy(open);
    const std::string why = TakeError();
    EXPECT_NE(why.find("(0; 0.5)"), std::string::npos) << why;

    // An unknown pattern fails.
    IAcadHatchPtr unknown;
    EXPECT_LT(space->AddHatch(1, L"ANSI37", 0, Variant::Int(0), &unknown), 0);
    EXPECT_NE(TakeError().find("ANSI37"), std::string::npos);
    EXPECT_FALSE(unknown);

    SaveAndReread("hatch");
}

TEST_F(AnnotationAndArea, RegionsUniteSubtractMirrorAndKeepArcs) {
    NewDrawing();
    auto squareA = Polyline({0, 0, 0, 20, 0, 0, 20, 20, 0, 0, 20, 0, 0, 0, 0});
    auto squareB = Polyline({10, 10, 0, 30, 10, 0, 30, 30, 0, 10, 30, 0, 10, 10, 0});
    auto regionOf = [&](std::vector<IDispatch*> curves) {
        SafeArray* list = DispatchArray(curves);
        Variant result;
        EXPECT_EQ(space->AddRegion(Variant::ArrayByRef(&list), &result), S_OK) << TakeError();
        SafeArrayDestroy(list);
        IAcadRegionPtr region;
        if (result.Array() && result.Array()->Count() > 0) {
            ComPtr<IDispatch> first;
            result.Array()->GetDispatch(result.Array()->LowBound(), std::addressof(first));
            first.QueryInterface(region);
        }
        return region;
    };
    IAcadRegionPtr a = regionOf({AsDispatch(squareA)});
    IAcadRegionPtr b = regionOf({AsDispatch(squareB)});
    ASSERT_TRUE(a && b);
    ASSERT_EQ(squareA->Delete(), S_OK);
    ASSERT_EQ(squareB->Delete(), S_OK);
    ASSERT_EQ(a->Boolean(acUnion, b.get()), S_OK) << TakeError();
    EXPECT_NEAR(inspect::EntityOf(AsDispatch(a))->region.area, 700.0, 1e-6);
    // The other region is used up.
    EXPECT_LT(b->put_color(1), 0);
    EXPECT_NE(TakeError(), "");

    // A ring: a disc less a smaller disc, its edges arcs.
    IAcadCirclePtr outer, inner;
    ASSERT_EQ(space->AddCircle(MakePoint(100, 0), 20, &outer), S_OK);
    ASSERT_EQ(space->AddCircle(MakePoint(100, 0), 10, &inner), S_OK);
    IAcadRegionPtr ring = regionOf({AsDispatch(outer)});
    IAcadRegionPtr hole = regionOf({AsDispatch(inner)});
    ASSERT_EQ(outer->Delete(), S_OK);
    ASSERT_EQ(inner->Delete(), S_OK);
    ASSERT_EQ(ring->Boolean(acSubtraction, hole.get()), S_OK) << TakeError();
    const auto r = inspect::EntityOf(AsDispatch(ring))->region;
    EXPECT_NEAR(r.area, kPi * (400 - 100), 1e-6);
    ASSERT_EQ(r.loops.size(), 2u);
    for (const auto& l : r.loops)
        for (const auto& v : l.vertices) EXPECT_NE(v.bulge, 0.0) << "ring edges are arcs";
    ASSERT_EQ(ring->put_color(acCyan), S_OK);

    // A half disc (arc and chord), mirrored: the copy is new, the source stays.
    IAcadArcPtr arc;
    ASSERT_EQ(space->AddArc(MakePoint(0, 60), 15, 0, kPi, &arc), S_OK);
    VARIANT s, e;
    ASSERT_EQ(arc->get_StartPoint(&s), S_OK);
    ASSERT_EQ(arc->get_EndPoint(&e), S_OK);
    double sx, sy, ex, ey;
    s.Array()->GetDouble(0, &sx);
    s.Array()->GetDouble(1, &sy);
    e.Array()->GetDouble(0, &ex);
    e.Array()->GetDouble(1, &ey);
    auto chord = Polyline({sx, sy, 0, ex, ey, 0});
    IAcadRegionPtr half = regionOf({AsDispatch(arc), AsDispatch(chord)});
    ASSERT_TRUE(half);
    IDispatchPtr mirrored;
    ASSERT_EQ(half->Mirror(MakePoint(-20, 60), MakePoint(20, 60), &mirrored), S_OK);
    IAcadRegionPtr lower;
    ASSERT_EQ(mirrored.QueryInterface(lower), S_OK);
    const auto up = inspect::EntityOf(AsDispatch(half))->region;
    const auto down = inspect::EntityOf(AsDispatch(lower))->region;
    EXPECT_NEAR(up.area, down.area, 1e-9);
    EXPECT_NEAR(up.area, kPi * 225 / 2, 1e-6);
    double lowest = 1e9;
    for (const auto& v : down.loops[0].vertices) lowest = std::min(lowest, v.p.y);
    EXPECT_NEAR(lowest, 60, 1e-9);  // the copy lies below the axis, its arc bulging downwards
    // Subtracting everything leaves an empty region that stays valid and draws nothing.
    IDispatchPtr twin;
    ASSERT_EQ(half->Copy(&twin), S_OK);
    IAcadRegionPtr same;
    ASSERT_EQ(twin.QueryInterface(same), S_OK);
    ASSERT_EQ(half->Boolean(acSubtraction, same.get()), S_OK);
    EXPECT_TRUE(inspect::EntityOf(AsDispatch(half))->region.loops.empty());
    ASSERT_EQ(half->put_color(acRed), S_OK);
    IDispatchPtr again;
    ASSERT_EQ(lower->Copy(&again), S_OK);
    IAcadRegionPtr refill;
    ASSERT_EQ(again.QueryInterface(refill), S_OK);
    ASSERT_EQ(half->Boolean(acUnion, refill.get()), S_OK);
    EXPECT_NEAR(inspect::EntityOf(AsDispatch(half))->region.area, kPi * 225 / 2, 1e-6);

    // Open curves make no region.
    auto open = Polyline({0, 100, 0, 10, 100, 0, 10, 110, 0});
    SafeArray* list = DispatchArray({AsDispatch(open)});
    Variant none;
    EXPECT_LT(space->AddRegion(Variant::ArrayByRef(&list), &none), 0);
    SafeArrayDestroy(list);
    EXPECT_NE(TakeError(), "");
    EXPECT_EQ(none.Array(), nullptr);
    ASSERT_EQ(open->Delete(), S_OK);
    ASSERT_EQ(chord->Delete(), S_OK);
    ASSERT_EQ(arc->Delete(), S_OK);

    SaveAndReread("regions");
}

}  // namespace
}  // namespace servertest
