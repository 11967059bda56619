// Boxed texts, the title block, the three kinds of dimension, the thickness leader and the
// roughness sign: their steps and waits, and what they leave in the drawing.
#include <cmath>
#include <numbers>

#include "tests/kit/KitFixture.h"

namespace kittest {
namespace {

constexpr double kPi = std::numbers::pi;

_tag_SNAPPOINTS Snap(TSnapPoint p1, TSnapPoint p2 = {}, TSnapPoint p3 = {}) {
    _tag_SNAPPOINTS s;
    s.p1 = p1;
    s.p2 = p2;
    s.p3 = p3;
    return s;
}

void ExpectPoint(inspect::Point actual, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

double DegreesFrom(inspect::Point c, inspect::Point p) {
    double a = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

using AnnotationTest = KitTest;

TEST_F(AnnotationTest, BoxedTextEndsCentredInTheBoxBelowItsPoint) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    const double point[2] = {175, 148};
    AddBoxedText(ms, point, 8.0, 10.0, "3", 3.0, acByLayer);

    EXPECT_EQ(Trace(), "W AddMText W put_color W put_Height W put_AttachmentPoint W get_InsertionPoint W "
                       "put_InsertionPoint");
    const auto texts = Drawn(Kind::MText);
    ASSERT_EQ(texts.size(), 1u);
    const EntityInfo& t = texts[0];
    EXPECT_EQ(t.text.text, "3");
    EXPECT_EQ(t.text.attachment, acAttachmentPointMiddleCenter);
    EXPECT_DOUBLE_EQ(t.text.height, 3.0);
    EXPECT_DOUBLE_EQ(t.text.width, 10.0);
    EXPECT_EQ(t.color, acByLayer);
    ExpectPoint(t.text.insertion, 180, 144);
    ExpectPoint(TextMiddle(t), 180, 144);
    EXPECT_EQ(MessageCount(), 0u);
}

struct TitleCase {
    int format;
    double scale;
    int type;
    const char* scaleText;
    inspect::Point scaleAt;
    const char* name;
    inspect::Point nameAt;
};

class TitleBlockTest : public KitTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleBlockTest, ScaleAndPartNameStandCentredInTheirCells) {
    const TitleCase c = GetParam();
    _tag_DRAWINGPARAMS job;
    job.type = c.type;
    job.format = c.format;
    job.scale = c.scale;
    WriteTitleBlock(BlankModelSpace(), &job);

    const auto texts = Drawn(Kind::MText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.text, c.scaleText);
    ExpectPoint(texts[0].text.insertion, c.scaleAt.x, c.scaleAt.y);
    EXPECT_DOUBLE_EQ(texts[0].text.width, 18);
    EXPECT_EQ(texts[1].text.text, c.name);
    ExpectPoint(texts[1].text.insertion, c.nameAt.x, c.nameAt.y);
    EXPECT_DOUBLE_EQ(texts[1].text.width, 70);
    for (const EntityInfo& t : texts) {
        EXPECT_DOUBLE_EQ(t.text.height, 4);
        EXPECT_EQ(t.color, acBlue);
        ExpectPoint(TextMiddle(t), t.text.insertion.x, t.text.insertion.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, TitleBlockTest,
    ::testing::Values(TitleCase{4, 0.5, 1, "1:2", {196, 32.5}, "Маховик", {120, 32.5}},
                      TitleCase{4, 2.0, 8, "2:1", {196, 32.5}, "Ножка", {120, 32.5}},
                      TitleCase{3, 1.0, 6, "1:1", {406, 32.5}, "База ножек с левой резьбой", {330, 32.5}},
                      TitleCase{4, 0.3, 7, "1:4", {196, 32.5}, "Название не определено", {120, 32.5}},
                      TitleCase{4, 2.0, 18, "2:1", {196, 32.5}, "Скоба крепления", {120, 32.5}},
                      TitleCase{1, 1.0, 100, "1:1", {826, 32.5}, "Велтор", {750, 32.5}}));

TEST_F(AnnotationTest, SpecificationFormGetsNoTitleBlock) {
    _tag_DRAWINGPARAMS job;
    job.type = 101;
    job.format = -1;
    job.scale = 1.0;
    WriteTitleBlock(BlankModelSpace(), &job);
    EXPECT_TRUE(DrawnAll().empty());
}

struct TextCase {
    double value;
    bool diameterSign;
    const char* prefix;
    const char* text;
};

class DimensionTextTest : public KitTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(DimensionTextTest, LinearDimensionTextIsPrefixBlankSignAndRoundedSize) {
    const TextCase c = GetParam();
    _tag_SNAPPOINTS snap = Snap({10, 10}, {50, 10}, {30, 0});
    AddLinearDimension(BlankModelSpace(), &snap, c.value, true, c.diameterSign, c.prefix, false);
    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].dimension.textOverride, c.text);
    EXPECT_EQ(MessageCount(), 0u) << Session().MessagesText();
}

INSTANTIATE_TEST_SUITE_P(Texts, DimensionTextTest,
                         ::testing::Values(TextCase{200, false, "", " 200"},
                                           TextCase{8, true, "3 отв", "3 отв \\U+2205 8"},
                                           TextCase{12.5, false, "", " 13"},
                                           TextCase{12.49, false, "", " 12"},
                                           TextCase{0.0, true, "", " \\U+2205 0"}));

TEST_F(AnnotationTest, LinearDimensionIsRotatedByItsDirectionAndStyledBeforeItsText) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    _tag_SNAPPOINTS across = Snap({10, 10}, {50, 10}, {30, 0});
    AddLinearDimension(ms, &across, 40, true, false, "", false);
    EXPECT_EQ(Trace(), "W AddDimRotated W put_TextPosition W put_color W put_TextHeight W put_TextGap W "
                       "put_TextOverride");
    _tag_SNAPPOINTS upright = Snap({60, 10}, {60, 30}, {70, 20});
    AddLinearDimension(ms, &upright, 20, false, false, "", false);

    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 2u);
    const auto& h = dims[0].dimension;
    EXPECT_EQ(h.kind, inspect::DimKind::Rotated);
    EXPECT_EQ(h.rotation, 0.0);
    ExpectPoint(h.ext1, 10, 10);
    ExpectPoint(h.ext2, 50, 10);
    ExpectPoint(h.dimLine, 30, 0);
    ExpectPoint(h.textPosition, 30, 0);
    EXPECT_TRUE(h.textMoved);
    EXPECT_EQ(h.textHeight, 2.5);
    EXPECT_EQ(h.textGap, 0.625);
    EXPECT_EQ(dims[0].color, acBlue);
    EXPECT_EQ(dims[1].dimension.rotation, kPi / 2);
    ExpectPoint(dims[1].dimension.textPosition, 70, 20);
}

TEST_F(AnnotationTest, TextAboveAddsItsFourPlacementStepsBeforeTheText) {
    _tag_SNAPPOINTS snap = Snap({0, 0}, {200, 0}, {100, -20});
    AddLinearDimension(BlankModelSpace(), &snap, 200, true, false, "", true);
    EXPECT_EQ(Trace(), "W AddDimRotated W put_TextPosition W put_color W put_TextHeight W put_TextGap W "
                       "put_VerticalTextPosition W put_HorizontalTextPosition W put_TextInsideAlign W "
                       "put_TextOutsideAlign W put_TextOverride");
    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0].dimension.verticalPosition, acAbove);
    EXPECT_EQ(dims[0].dimension.horizontalPosition, acHorzCentered);
    EXPECT_FALSE(dims[0].dimension.textInsideAlign);
    EXPECT_TRUE(dims[0].dimension.textOutsideAlign);
}

struct RadiusCase {
    TSnapPoint centre, direction;
    double degrees;
};

class RadiusTest : public KitTest, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(RadiusTest, ChordPointLiesOnTheCircleByTheTruncatedDirection) {
    const RadiusCase c = GetParam();
    _tag_SNAPPOINTS snap = Snap(c.centre, c.direction);
    AddRadiusDimension(BlankModelSpace(), &snap, 12, 0.5);

    EXPECT_EQ(Trace(), "W AddDimRadial W put_TextPosition W put_color W put_TextOverride");
    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 1u);
    const auto& d = dims[0].dimension;
    EXPECT_EQ(d.kind, inspect::DimKind::Radial);
    ExpectPoint(d.center, c.centre.x, c.centre.y);
    EXPECT_NEAR(std::hypot(d.chord.x - c.centre.x, d.chord.y - c.centre.y), 6, 1e-9);
    EXPECT_NEAR(DegreesFrom(d.center, d.chord), c.degrees, 0.005);
    EXPECT_EQ(d.leaderLength, 10.0);
    ExpectPoint(d.textPosition, c.direction.x, c.direction.y);
    EXPECT_EQ(d.textOverride, "R12");
    EXPECT_EQ(dims[0].color, acBlue);
}

INSTANTIATE_TEST_SUITE_P(Directions, RadiusTest,
                         ::testing::Values(RadiusCase{{100, 100}, {85, 110}, 146.31},
                                           // 14 and 10 after truncation, not the point's 143.26
                                           RadiusCase{{100, 100}, {85.4, 110.9}, 144.46},
                                           RadiusCase{{100, 100}, {115, 110}, 33.69},
                                           RadiusCase{{100, 100}, {85, 90}, 213.69},
                                           RadiusCase{{100, 100}, {115, 90}, 326.31},
                                           RadiusCase{{100, 100}, {100.5, 120}, 90.0}));

TEST_F(AnnotationTest, RadiusChordPointOfTheWorkedExample) {
    _tag_SNAPPOINTS snap = Snap({100, 100}, {85, 110});
    AddRadiusDimension(BlankModelSpace(), &snap, 12, 0.5);
    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 1u);
    ExpectPoint(dims[0].dimension.chord, 95.0077, 103.3282, 5e-5);
}

TEST_F(AnnotationTest, DiameterRunsThroughTheCentreTowardsItsTextPoint) {
    // Centre (100, 100), text point to the lower left: 10 across, 5 down.
    _tag_SNAPPOINTS snap = Snap({90, 95}, {100, 100});
    AddDiameterDimension(BlankModelSpace(), &snap, 4, 0.5, "2 отв");

    EXPECT_EQ(Trace(), "W AddDimDiametric W put_TextPosition W put_color W put_TextOverride");
    const auto dims = Drawn(Kind::Dimension);
    ASSERT_EQ(dims.size(), 1u);
    const auto& d = dims[0].dimension;
    EXPECT_EQ(d.kind, inspect::DimKind::Diametric);
    const double angle = kPi + std::atan(0.5);
    ExpectPoint(d.chord, 100 + std::cos(angle), 100 + std::sin(angle));
    ExpectPoint(d.farChord, 100 - std::cos(angle), 100 - std::sin(angle));
    EXPECT_EQ(d.leaderLength, 10.0);
    ExpectPoint(d.textPosition, 90, 95);
    EXPECT_EQ(d.textOverride, "2 отв \\U+2205 4");
    EXPECT_EQ(dims[0].color, acBlue);
}

TEST_F(AnnotationTest, FailedDimensionIsReportedOnceAndGivesUpItsProperties) {
    IAcadModelSpacePtr* ms = BlankModelSpace();
    const double nan = std::nan("");
    // A point of a crossing that does not exist; a radius and a diameter never filled in.
    _tag_SNAPPOINTS noCrossing = Snap({nan, nan}, {10, 10}, {20, 20});
    AddLinearDimension(ms, &noCrossing, 5, true, false, "", false);
    EXPECT_EQ(Trace(), "W AddDimRotated");
    _tag_SNAPPOINTS circle = Snap({100, 100}, {85, 110});
    inspect::ClearJournal();
    AddRadiusDimension(ms, &circle, 0, 1.0);
    EXPECT_EQ(Trace(), "W AddDimRadial");
    _tag_SNAPPOINTS hole = Snap({85, 110}, {100, 100});
    inspect::ClearJournal();
    AddDiameterDimension(ms, &hole, 0, 1.0, "");
    EXPECT_EQ(Trace(), "W AddDimDiametric");

    ASSERT_EQ(MessageCount(), 3u) << Session().MessagesText();
    for (const std::string& text : MessageTexts()) EXPECT_FALSE(text.empty());
    EXPECT_TRUE(Drawn(Kind::Dimension).empty());
}

struct ThicknessCase {
    double thickness;
    const char* label;
};

class ThicknessLeaderTest : public KitTest, public ::testing::WithParamInterface<ThicknessCase> {};

TEST_P(ThicknessLeaderTest, LeaderRunsToAShelfThatCarriesTheLabel) {
    _tag_SNAPPOINTS snap = Snap({100, 50}, {110, 70});
    AddThicknessLeader(BlankModelSpace(), &snap, GetParam().thickness);

    EXPECT_EQ(Trace(), "W AddLeader W put_ArrowheadType W put_color W AddMText W put_color W put_Height W "
                       "put_AttachmentPoint W get_InsertionPoint W put_InsertionPoint");
    const auto leaders = Drawn(Kind::Leader);
    ASSERT_EQ(leaders.size(), 1u);
    const auto& l = leaders[0].leader;
    ASSERT_EQ(l.points.size(), 3u);
    ExpectPoint(l.points[0], 100, 50);
    ExpectPoint(l.points[1], 107, 67);
    ExpectPoint(l.points[2], 113, 67);
    EXPECT_EQ(l.leaderType, acLineWithArrow);
    EXPECT_EQ(l.arrowhead, acArrowDotSmall);
    EXPECT_EQ(leaders[0].color, acBlue);

    const auto texts = Drawn(Kind::MText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.text, GetParam().label);
    ExpectPoint(TextMiddle(texts[0]), 110, 69.5);
    EXPECT_DOUBLE_EQ(texts[0].text.height, 2.5);
    EXPECT_EQ(texts[0].color, acBlue);
}

INSTANTIATE_TEST_SUITE_P(Thicknesses, ThicknessLeaderTest,
                         ::testing::Values(ThicknessCase{4, "S4"}, ThicknessCase{4.5, "S5"}));

struct RoughnessCase {
    bool upright;
    std::vector<TSnapPoint> sign;
    TSnapPoint textAt;
    double rotation;
};

class RoughnessTest : public KitTest, public ::testing::WithParamInterface<RoughnessCase> {};

TEST_P(RoughnessTest, SignAndTextTurnTogetherAboutTheVertex) {
    const RoughnessCase c = GetParam();
    _tag_SNAPPOINTS snap = Snap({50, 40});
    DrawRoughnessSign(BlankModelSpace(), &snap, "Rz25", c.upright);

    // The turn is made also when it is none.
    EXPECT_EQ(Trace(), "W AddPolyline put_color W Rotate W AddMText W put_color W put_Height W Rotate");
    const auto lines = Drawn(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].polyline.vertices.size(), c.sign.size());
    for (std::size_t i = 0; i < c.sign.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[0].polyline.vertices[i].p.x, c.sign[i].x, 1e-9);
        EXPECT_NEAR(lines[0].polyline.vertices[i].p.y, c.sign[i].y, 1e-9);
    }
    EXPECT_EQ(lines[0].color, acBlue);
    const auto texts = Drawn(Kind::MText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.text, "Rz25");
    EXPECT_EQ(texts[0].text.attachment, acAttachmentPointTopLeft);
    ExpectPoint(texts[0].text.insertion, c.textAt.x, c.textAt.y);
    EXPECT_NEAR(texts[0].text.rotation, c.rotation, 1e-12);
    EXPECT_DOUBLE_EQ(texts[0].text.width, 12);
    EXPECT_DOUBLE_EQ(texts[0].text.height, 2.5);
    EXPECT_EQ(texts[0].color, acBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, RoughnessTest,
    ::testing::Values(RoughnessCase{true, {{48, 43}, {50, 40}, {53, 45}, {63, 45}}, {53, 43.5}, 0.0},
                      // A quarter turn: the shelf stands upright from (45, 43) to (45, 53).
                      RoughnessCase{false, {{47, 38}, {50, 40}, {45, 43}, {45, 53}}, {46.5, 43}, kPi / 2}));

}  // namespace
}  // namespace kittest
