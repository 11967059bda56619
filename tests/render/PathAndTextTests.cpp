// The pure parts of the renderer: colour numbers, shown texts, flattened curves and the view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/Colors.h"
#include "render/Paths.h"
#include "render/Renderer.h"
#include "render/Text.h"

namespace {

using inspect::Point;
using inspect::Vertex;
using geo::Distance;

TEST(Colours, NumbersShowAutoCadsPaletteOnWhiteWithSevenBlack) {
    struct Case {
        int aci;
        QColor colour;
    } cases[] = {
        {1, QColor(255, 0, 0)},     {2, QColor(255, 255, 0)}, {3, QColor(0, 255, 0)},     {4, QColor(0, 255, 255)},
        {5, QColor(0, 0, 255)},     {6, QColor(255, 0, 255)}, {7, QColor(0, 0, 0)},       {8, QColor(128, 128, 128)},
        {12, QColor(204, 0, 0)},    {23, QColor(204, 127, 102)}, {30, QColor(255, 127, 0)},
        {150, QColor(0, 127, 255)}, {250, QColor(51, 51, 51)}, {255, QColor(255, 255, 255)},
        {0, QColor(0, 0, 0)},       {256, QColor(0, 0, 0)},   {-3, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aci);
        EXPECT_EQ(render::AciColor(c.aci), c.colour);
    }
}

TEST(ShownText, CodesOfTheDrawingBecomeTheirCharactersAndLines) {
    struct Case {
        const char* drawing;
        std::vector<QString> shown;
    } cases[] = {
        {"Rz25", {"Rz25"}},
        {"Ось\\Pвторая строка", {"Ось", "вторая строка"}},
        {"\\U+2205 10", {QString::fromUtf8("\u2205 10")}},
        {"%%c12 %%p0,1 45%%d", {QString::fromUtf8("\u230012 \u00B10,1 45\u00B0")}},
        {"{\\fosifont|b0|i0;Ж}\\A1;ж", {QString::fromUtf8("Жж")}},
        {"\\H2.5;a\\Lb\\lc", {"abc"}},
        {"a\\\\b \\{c\\}", {"a\\b {c}"}},
        {"1\\~2", {QString::fromUtf8("1\u00A02")}},
        {"\\U+22", {"\\U+22"}},  // too short for a character: kept as written
        {"50%", {"50%"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        EXPECT_EQ(render::ShownTextLines(c.drawing), c.shown);
    }
}


TEST(FlattenedPaths, BulgesBendCounterClockwiseWhenPositive) {
    struct Case {
        double bulge;
        Point apex;  // the arc's middle
    } cases[] = {
        {1.0, {0, 1}},    // half circle, counter-clockwise
        {-1.0, {0, -1}},  // half circle, clockwise
        // A quarter circle: radius sqrt(2) about (0, -1).
        {std::tan(std::numbers::pi / 8), {0, std::sqrt(2.0) - 1}},
    };
    // Each from (1, 0) to (-1, 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulge);
        const std::vector<Point> points = render::FlattenPath({{1, 0, c.bulge}, {-1, 0, 0}}, false);
        ASSERT_GE(points.size(), 3u);
        EXPECT_DOUBLE_EQ(points.front().x, 1.0);
        EXPECT_DOUBLE_EQ(points.back().x, -1.0);
        // The point nearest the chord's perpendicular bisector is the apex.
        Point nearest = points.front();
        for (const Point& p : points)
            if (std::fabs(p.x) < std::fabs(nearest.x)) nearest = p;
        EXPECT_NEAR(nearest.x, c.apex.x, 1e-9);
        EXPECT_NEAR(nearest.y, c.apex.y, 1e-9);
    }
}

TEST(FlattenedPaths, ArcPointsStayOnTheCircleAndAClosedPathEndsAtItsStart) {
    // The half disc over the chord from (2, 0) to (-2, 0), closed by the chord.
    const std::vector<Vertex> loop = {{2, 0, 1.0}, {-2, 0, 0.0}};
    const std::vector<Point> points = render::FlattenPath(loop, true);
    EXPECT_DOUBLE_EQ(points.back().x, 2.0);
    EXPECT_DOUBLE_EQ(points.back().y, 0.0);
    for (std::size_t i = 0; i + 2 < points.size(); ++i) EXPECT_NEAR(Distance(points[i], {0, 0}), 2.0, 1e-9);
    // Chords no longer than the largest chord angle allows.
    for (std::size_t i = 0; i + 2 < points.size(); ++i)
        EXPECT_LE(Distance(points[i], points[i + 1]), 2.0 * render::kMaxChordAngle + 1e-9);

    const std::vector<Point> arc = render::ArcPoints({5, 5}, 3, 1.5 * std::numbers::pi, 0.5 * std::numbers::pi);
    // From the bottom through the right side to the top: counter-clockwise, through 2pi.
    EXPECT_NEAR(arc.front().y, 2.0, 1e-9);
    EXPECT_NEAR(arc.back().y, 8.0, 1e-9);
    double rightmost = 0;
    for (const Point& p : arc) {
        EXPECT_NEAR(Distance(p, {5, 5}), 3.0, 1e-9);
        rightmost = std::max(rightmost, p.x);
    }
    EXPECT_NEAR(rightmost, 8.0, 1e-6);
}

TEST(View, WindowIsFittedWholeCentredAndUpright) {
    // A window twice as wide as high in a square target: the width fills it, the height is
    // centred, and y grows upwards.
    const render::ViewTransform view(render::MakeBounds(10, 20, 30, 30), QRectF(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(view.Scale(), 5.0);
    EXPECT_EQ(view.Map({10, 20}), QPointF(0, 75));
    EXPECT_EQ(view.Map({30, 30}), QPointF(100, 25));
    const Point back = view.Unmap(QPointF(40, 60));
    EXPECT_DOUBLE_EQ(back.x, 18.0);
    EXPECT_DOUBLE_EQ(back.y, 23.0);
}

TEST(Bounds, EntityBoundsCoverWhatIsDrawn) {
    inspect::EntityInfo arc;
    arc.kind = inspect::Kind::Arc;
    arc.arc.center = {0, 0};
    arc.arc.radius = 2;
    arc.arc.startAngle = 0;
    arc.arc.endAngle = std::numbers::pi;  // the upper half
    const render::Bounds b = render::EntityBounds(arc);
    EXPECT_NEAR(b.minX, -2, 1e-9);
    EXPECT_NEAR(b.maxX, 2, 1e-9);
    EXPECT_NEAR(b.minY, 0, 1e-9);
    EXPECT_NEAR(b.maxY, 2, 1e-9);
    EXPECT_TRUE(b.Intersects(render::MakeBounds(1, 1, 5, 5)));
    EXPECT_FALSE(b.Intersects(render::MakeBounds(3, 0, 5, 5)));
}

}  // namespace
