// The geometry of dimension blocks: texts, extension and dimension lines, arrowheads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "server/geometry/Geometry.h"

using namespace geo;

namespace {

constexpr double kPi = std::numbers::pi;

double DistanceToSegment(Vec2 p, const Segment& s) {
    const Vec2 d = s.b - s.a;
    const double len2 = Dot(d, d);
    const double t = len2 > 0 ? std::clamp(Dot(p - s.a, d) / len2, 0.0, 1.0) : 0.0;
    return Distance(p, s.a + d * t);
}

bool OnSomeLine(const DimBlock& b, Vec2 p) {
    for (const Segment& s : b.lines)
        if (DistanceToSegment(p, s) < 1e-9) return true;
    return false;
}

// A line of the block holding both points.
bool OneLineThrough(const DimBlock& b, Vec2 p, Vec2 q) {
    for (const Segment& s : b.lines)
        if (DistanceToSegment(p, s) < 1e-9 && DistanceToSegment(q, s) < 1e-9) return true;
    return false;
}

// The arrow whose tip is at `tip`, with the unit vector from its base to its tip.
const std::vector<Vec2>* ArrowAt(const DimBlock& b, Vec2 tip) {
    for (const auto& a : b.arrows)
        if (a.size() == 3 && Distance(a[0], tip) < 1e-9) return &a;
    return nullptr;
}
Vec2 ArrowDirection(const std::vector<Vec2>& a) {
    const Vec2 base = (a[1] + a[2]) * 0.5;
    return (a[0] - base) * (1.0 / Distance(a[0], base));
}

void ExpectNear(Vec2 got, Vec2 want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace

TEST(DimensionText, OverrideWithMeasurementRoundedToWholeMillimetres) {
    struct Case {
        std::wstring override;
        double measurement;
        std::wstring shown;
    } cases[] = {
        {L"", 200.0, L"200"},
        {L"", 12.5, L"13"},
        {L"", 12.49, L"12"},
        {L" <>", 30.2, L" 30"},
        {L"R12", 6.0, L"R12"},  // the program's own text: the sheet size, not the measured one
        {L"3 отв \\U+2205 8", 4.0, L"3 отв \\U+2205 8"},
        {L"<> мм", 0.0, L"0 мм"},
    };
    for (const Case& c : cases) EXPECT_EQ(DimensionText(c.override, c.measurement), c.shown);
}

TEST(RotatedDimension, ExtensionLinesArrowsAndTextAboveTheLine) {
    const DimStyle style;  // height 2.5, gap 0.625, arrows 2.5, extension 1.25
    const double above = style.textGap + style.textHeight / 2;
    struct Case {
        const char* name;
        Vec2 ext1, ext2, text;
        double rotation;
        Vec2 tip1, tip2;  // where the dimension line meets the extension lines
        Vec2 textMiddle;
        double textRotation;
        double measurement;
    } cases[] = {
        {"horizontal", {10, 10}, {40, 10}, {25, 20}, 0.0, {10, 20}, {40, 20}, {25, 20 + above}, 0.0, 30},
        {"horizontal below the origins",
         {10, 10},
         {40, 14},
         {20, -5},
         0.0,
         {10, -5},
         {40, -5},
         {20, -5 + above},
         0.0,
         30},
        {"vertical, text reads from below",
         {10, 10},
         {10, 50},
         {0, 30},
         kPi / 2,
         {0, 10},
         {0, 50},
         {-above, 30},
         kPi / 2,
         40},
        {"vertical right of the origins",
         {10, 50},
         {12, 10},
         {20, 30},
         kPi / 2,
         {20, 50},
         {20, 10},
         {20 - above, 30},
         kPi / 2,
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DimBlock b = RenderRotatedDimension(c.ext1, c.ext2, c.text, c.rotation, c.text, L"", style);
        EXPECT_NEAR(b.measurement, c.measurement, 1e-12);
        EXPECT_EQ(b.text.text, std::to_wstring(static_cast<int>(c.measurement)));
        ExpectNear(b.text.position, c.textMiddle);
        EXPECT_NEAR(b.text.rotation, c.textRotation, 1e-12);
        EXPECT_EQ(b.text.height, style.textHeight);
        ExpectNear(b.definitionPoint, c.tip2);
        // The dimension line runs between the extension lines, through the text position.
        EXPECT_TRUE(OneLineThrough(b, c.tip1, c.tip2));
        EXPECT_TRUE(OneLineThrough(b, c.tip1, c.text));
        // Extension lines from the origins to a little past the dimension line.
        for (const auto& [origin, tip] : {std::pair{c.ext1, c.tip1}, std::pair{c.ext2, c.tip2}}) {
            const Vec2 past = tip + (tip - origin) * (style.extExtension / Distance(tip, origin));
            EXPECT_TRUE(OneLineThrough(b, origin, past));
            EXPECT_FALSE(OnSomeLine(b, past + (tip - origin) * (0.01 / Distance(tip, origin))));
        }
        // Filled arrowheads at the extension lines, pointing at them from inside.
        ASSERT_EQ(b.arrows.size(), 2u);
        for (const auto& [tip, other] : {std::pair{c.tip1, c.tip2}, std::pair{c.tip2, c.tip1}}) {
            const auto* a = ArrowAt(b, tip);
            ASSERT_NE(a, nullptr);
            const Vec2 outward = (tip - other) * (1.0 / Distance(tip, other));
            ExpectNear(ArrowDirection(*a), outward);
            EXPECT_NEAR(Distance((*a)[0], ((*a)[1] + (*a)[2]) * 0.5), style.arrowSize, 1e-12);
            EXPECT_NEAR(Distance((*a)[1], (*a)[2]), style.arrowSize / 3, 1e-12);
        }
    }
}

TEST(RotatedDimension, TextOutsideOrTooLittleRoom) {
    const DimStyle style;
    // Text moved beyond the second extension line: the dimension line reaches to under it.
    const DimBlock out = RenderRotatedDimension({10, 10}, {40, 10}, {25, 20}, 0.0, {55, 20}, L"", style);
    EXPECT_TRUE(OneLineThrough(out, {10, 20}, {55, 20}));
    EXPECT_TRUE(OneLineThrough(out, {10, 20}, {56, 20}));  // past the text's middle, under the whole text
    ExpectNear(out.text.position, {55, 20 + style.textGap + style.textHeight / 2});
    // Origins 3 apart: the arrows come from outside, still touching the extension lines.
    const DimBlock tight = RenderRotatedDimension({10, 10}, {13, 10}, {11.5, 20}, 0.0, {11.5, 20}, L"", style);
    ExpectNear(ArrowDirection(*ArrowAt(tight, {10, 20})), {1, 0});
    ExpectNear(ArrowDirection(*ArrowAt(tight, {13, 20})), {-1, 0});
    EXPECT_TRUE(OneLineThrough(tight, {10 - style.arrowSize, 20}, {13 + style.arrowSize, 20}));
    // Measured along the rotation, not point to point.
    EXPECT_NEAR(RenderRotatedDimension({0, 0}, {30, 7}, {0, 20}, 0.0, {15, 20}, L"", style).measurement, 30, 1e-12);
}

// Where the text of a radius or diameter sits and how far its dimension line runs, computed from
// the line's outward direction `u` through `centre`, the given text point and the text's length:
// along the line, turned to read from below or from the right, above the line (or on it) over
// the foot of the text point.
struct AlongTheLine {
    double rotation;
    Vec2 position;
    double lineEnd;  // how far the dimension line runs from the centre along u
};
AlongTheLine ExpectedText(Vec2 centre, Vec2 u, double radius, Vec2 text, double textLength, const DimStyle& style) {
    const bool turned = u.x < -1e-12 || (std::fabs(u.x) <= 1e-12 && u.y < 0);
    const Vec2 reading = turned ? u * -1.0 : u;
    const double rotation = std::atan2(reading.y, reading.x);
    const Vec2 up{-reading.y, reading.x};
    const double along = Dot(text - centre, u);
    const Vec2 foot = centre + u * along;
    if (along <= radius)
        return {rotation, style.verticalPosition == 0 ? foot : foot + up * (style.textGap + style.textHeight / 2),
                radius};
    if (style.verticalPosition == 0)
        return {rotation, foot, std::max(radius, along - textLength / 2 - style.textGap)};
    return {rotation, foot + up * (style.textGap + style.textHeight / 2), along + textLength / 2};
}

void ExpectTextAndLine(const DimBlock& b, Vec2 centre, Vec2 u, const AlongTheLine& want) {
    EXPECT_NEAR(b.text.rotation, want.rotation, 1e-12);
    ExpectNear(b.text.position, want.position);
    // The dimension line runs unbroken from the centre on to exactly lineEnd, not beyond.
    for (int i = 0; i <= 20; ++i) EXPECT_TRUE(OnSomeLine(b, centre + u * (want.lineEnd * i / 20))) << i;
    EXPECT_FALSE(OnSomeLine(b, centre + u * (want.lineEnd + 0.01)));
}

TEST(RadialDimension, TextAlongTheRadiusReadableAboveItAndTheLineRunsOnUnderIt) {
    // Radius 12 at scale 0.5 centred at (100, 100); the text point gives the direction.
    const Vec2 c{100, 100};
    const double r = 6;
    struct Case {
        const char* name;
        Vec2 text;
        int verticalPosition;
    } cases[] = {
        {"to the upper left: turned to read from below", {85, 110}, 1},
        {"to the right, a little up", {120, 105}, 1},
        {"straight down: turned to read from the right", {100, 80}, 1},
        {"inside the circle", {97, 101}, 1},
        {"on the line: it stops short of the text", {85, 110}, 0},
        {"on the line, so close that the line needs no more", {92, 105}, 0},
    };
    const double textLength = 3 * 2.5 * 0.7;  // "R12": three signs, 0.7 of the height each
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        DimStyle style;
        style.verticalPosition = cs.verticalPosition;
        const Vec2 u = (cs.text - c) * (1.0 / Distance(cs.text, c));
        const Vec2 chord = c + u * r;
        const DimBlock b = RenderRadialDimension(c, chord, cs.text, L"R12", style);
        EXPECT_NEAR(b.measurement, r, 1e-12);
        EXPECT_EQ(b.text.text, L"R12");
        EXPECT_EQ(b.text.height, style.textHeight);
        // One arrow, touching the arc from the centre's side.
        ASSERT_EQ(b.arrows.size(), 1u);
        const auto* a = ArrowAt(b, chord);
        ASSERT_NE(a, nullptr);
        ExpectNear(ArrowDirection(*a), u);
        EXPECT_TRUE(OneLineThrough(b, c, chord));
        ExpectTextAndLine(b, c, u, ExpectedText(c, u, r, cs.text, textLength, style));
        if (cs.verticalPosition == 0) {
            EXPECT_FALSE(OnSomeLine(b, b.text.position));
        }
    }
    // The figures of the first case, worked by hand: 33.69° below the horizontal, the text's
    // middle 18.028 out from the centre and 1.875 above the line, the line on to 20.653 (half the
    // text's 5.25 past its middle).
    const Vec2 u = Vec2{-15, 10} * (1.0 / std::sqrt(325.0));
    const DimBlock b = RenderRadialDimension(c, c + u * r, {85, 110}, L"R12", DimStyle{});
    EXPECT_NEAR(b.text.rotation, -std::atan(10.0 / 15.0), 1e-12);
    ExpectNear(b.text.position, c + u * std::sqrt(325.0) + Vec2{10, 15} * (1.875 / std::sqrt(325.0)));
    EXPECT_TRUE(OneLineThrough(b, c + u * r, c + u * (std::sqrt(325.0) + 2.625)));
    EXPECT_THROW(RenderRadialDimension(c, c, {85, 110}, L"R0", DimStyle{}), GeometryError);
}

TEST(DiametricDimension, AcrossTheCircleWithArrowsAtBothChordPoints) {
    const DimStyle style;
    struct Case {
        const char* name;
        double half;  // radius on the sheet
        Vec2 text;
    } cases[] = {
        {"diameter 4 at scale 0.5, text to the lower left", 1.0, {40, 40}},
        {"large circle, text outside", 20.0, {10, 10}},
        {"large circle, text outside off the line", 20.0, {20, 5}},
        {"large circle, text beyond the far chord point", 20.0, {80, 85}},
        {"large circle, text inside along the line", 20.0, {52, 48}},
    };
    const Vec2 c{50, 50};
    const double theta = kPi + std::atan(1.0);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        const Vec2 near{c.x + cs.half * std::cos(theta), c.y + cs.half * std::sin(theta)};
        const Vec2 far{c.x - cs.half * std::cos(theta), c.y - cs.half * std::sin(theta)};
        const DimBlock b = RenderDiametricDimension(near, far, cs.text, L"2 отв \\U+2205 <>", style);
        EXPECT_NEAR(b.measurement, 2 * cs.half, 1e-12);
        EXPECT_EQ(b.text.text, L"2 отв \\U+2205 " + std::to_wstring(static_cast<int>(2 * cs.half)));
        EXPECT_TRUE(OneLineThrough(b, near, far));
        ASSERT_EQ(b.arrows.size(), 2u);
        ASSERT_NE(ArrowAt(b, near), nullptr);
        ASSERT_NE(ArrowAt(b, far), nullptr);
        // Arrows along the diameter, pointing outward on a large circle, inward on a small one.
        const Vec2 out = (near - c) * (1.0 / cs.half);
        const double sense = 2 * cs.half >= 2.2 * style.arrowSize ? 1.0 : -1.0;
        ExpectNear(ArrowDirection(*ArrowAt(b, near)), out * sense);
        ExpectNear(ArrowDirection(*ArrowAt(b, far)), out * -sense);
        // The text on the side of the chord point nearer to it, along the diameter (45°, readable).
        const Vec2 u = Distance(near, cs.text) <= Distance(far, cs.text) ? out : out * -1.0;
        // "2 отв ⌀ " and the digits of the diameter, 0.7 of the height each.
        const double textLength = (8 + std::to_string(static_cast<int>(2 * cs.half)).size()) * style.textHeight * 0.7;
        const AlongTheLine want = ExpectedText(c, u, cs.half, cs.text, textLength, style);
        EXPECT_NEAR(want.rotation, kPi / 4, 1e-12);
        ExpectTextAndLine(b, c, u, want);
    }
}
