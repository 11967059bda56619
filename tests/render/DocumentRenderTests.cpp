// A document of the real drawing server with one entity of each kind, rendered: every entity's
// colour shows where the entity lies, and nowhere it does not.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "drawing_kit/Drawengine.h"
#include "render/Colors.h"
#include "render/Renderer.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace {

using inspect::Point;

constexpr double kPi = std::numbers::pi;

// The scene is drawn in a 100 × 100 window into a 400 × 400 image: 4 pixels a millimetre.
constexpr int kPixels = 400;
const render::Bounds kWindow = render::MakeBounds(0, 0, 100, 100);

class DocumentRender : public ::testing::Test {
protected:
    void SetUp() override {
        IAcadDocumentsPtr documents;
        ASSERT_TRUE(SUCCEEDED(AcadApp->get_Documents(&documents)));
        ASSERT_TRUE(SUCCEEDED(documents->Add(TNoParam(), &document_)));
        ASSERT_TRUE(SUCCEEDED(document_->get_ModelSpace(&modelSpace_)));
        // Solid pixels on every line, whatever their position.
        style_.lineWidth = 2.0;
        style_.hatchWidth = 2.0;
    }

    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    inspect::DocumentInfo Contents() const { return *inspect::DocumentOf(document_.get()); }
    QImage Render() const { return render::RenderDocument(Contents(), QSize(kPixels, kPixels), kWindow, style_, 0); }
    static QPointF Pixel(Point p) { return {p.x * 4.0, kPixels - p.y * 4.0}; }

    // Whether a pixel within `radius` of the drawing point has the colour (antialiased edges
    // mix it with the white ground, so only strong pixels count).
    static bool Shows(const QImage& image, Point p, int aci, int radius = 1) {
        const QColor want = render::AciColor(aci);
        const QPointF c = Pixel(p);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(std::floor(c.x())) + dx, y = static_cast<int>(std::floor(c.y())) + dy;
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
                const QColor got = image.pixelColor(x, y);
                const int d = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                              std::abs(got.blue() - want.blue());
                if (d < 90) return true;
            }
        return false;
    }
    // Pixels of the colour inside a rectangle of the drawing.
    static int Count(const QImage& image, render::Bounds area, int aci) {
        const QColor want = render::AciColor(aci);
        int n = 0;
        const QPointF a = Pixel({area.minX, area.maxY}), b = Pixel({area.maxX, area.minY});
        for (int y = static_cast<int>(a.y()); y < static_cast<int>(b.y()); ++y)
            for (int x = static_cast<int>(a.x()); x < static_cast<int>(b.x()); ++x) {
                const QColor got = image.pixelColor(x, y);
                if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                        std::abs(got.blue() - want.blue()) < 90)
                    ++n;
            }
        return n;
    }

    testsupport::DrawingSession session_{std::string("render_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    render::Style style_;
};

TEST_F(DocumentRender, EveryKindOfEntityShowsWhereItLies) {
    IAcadModelSpacePtr* ms = ModelSpace();
    // Top row: a red line and the upper half of a yellow arc.
    DrawPolyline(ms, {{10, 90}, {40, 90}}, true, 1);
    IAcadArcPtr arc = DrawArc(ms, 70, 80, 10, 0, kPi);
    arc->put_color(2);
    // Middle row: a green circle; a cyan half disc made a region (its arc becomes a bulge).
    IAcadCirclePtr circle = DrawCircle(ms, 20, 60, 8);
    circle->put_color(3);
    IAcadEntityPtr halfDisc[2] = {IAcadEntityPtr::Share(DrawArc(ms, 60, 50, 10, 0, kPi).get()),
                                  IAcadEntityPtr::Share(DrawPolyline(ms, {{50, 50}, {70, 50}}, true).get())};
    IAcadRegionPtr region;
    MakeRegion(ms, halfDisc, 2, std::addressof(region));
    ASSERT_TRUE(region);
    region->put_color(4);
    // Bottom row: a hatched square (magenta lines, black outline), a blue dimension, leaders.
    IAcadPolylinePtr square = DrawPolyline(ms, {{5, 5}, {35, 5}, {35, 35}, {5, 35}, {5, 5}}, true);
    HatchPolyline(std::addressof(square), ms, 0.0, 1.0);
    IAcadDimRotatedPtr dim;
    ASSERT_TRUE(SUCCEEDED((*ms)->AddDimRotated(PointArray(45, 10), PointArray(85, 10), PointArray(65, 20), 0.0, &dim)));
    dim->put_color(5);
    IAcadLeaderPtr arrow;
    ASSERT_TRUE(SUCCEEDED((*ms)->AddLeader(VertexArray({{90, 30}, {96, 40}}), nullptr, acLineWithArrow, &arrow)));
    arrow->put_color(30);
    IAcadLeaderPtr dot;
    ASSERT_TRUE(SUCCEEDED((*ms)->AddLeader(VertexArray({{45, 40}, {55, 44}}), nullptr, acLineWithArrow, &dot)));
    dot->put_ArrowheadType(acArrowDotSmall);
    dot->put_color(1);
    ASSERT_EQ(session_.MessageCount(), 0u) << session_.MessagesText();

    const QImage image = Render();
    // Kept for looking at.
    image.save(QString::fromStdString((session_.Folder() / "every_kind.png").string()), "PNG");
    ASSERT_EQ(image.size(), QSize(kPixels, kPixels));
    ASSERT_EQ(image.format(), QImage::Format_RGB888);

    EXPECT_TRUE(Shows(image, {25, 90}, 1));
    EXPECT_FALSE(Shows(image, {25, 93}, 1));

    EXPECT_TRUE(Shows(image, {70, 90}, 2));  // the arc's top
    EXPECT_TRUE(Shows(image, {80, 80}, 2));  // its start
    EXPECT_FALSE(Shows(image, {70, 70}, 2, 3));  // the lower half is not drawn

    EXPECT_TRUE(Shows(image, {28, 60}, 3));
    EXPECT_TRUE(Shows(image, {20, 52}, 3));
    EXPECT_FALSE(Shows(image, {20, 60}, 3, 4));  // hollow

    EXPECT_TRUE(Shows(image, {60, 60}, 4));  // the bulge bends up over its chord
    EXPECT_TRUE(Shows(image, {60, 50}, 4));
    EXPECT_FALSE(Shows(image, {60, 40}, 4, 3));

    // ANSI31 at scale 1 in a metric drawing: lines 3.175 apart across a 30 × 30 square.
    const int hatched = Count(image, render::MakeBounds(7, 7, 33, 33), 6);
    EXPECT_GT(hatched, 1500);
    EXPECT_EQ(Count(image, render::MakeBounds(36, 5, 44, 35), 6), 0);
    EXPECT_TRUE(Shows(image, {20, 5}, 7));  // the outline stays black

    // The dimension line at y = 20 with its filled arrows touching the extension lines, the
    // extension lines down to the origins, and the text "40" above the middle.
    EXPECT_TRUE(Shows(image, {55, 20}, 5));
    EXPECT_TRUE(Shows(image, {45, 12}, 5));
    EXPECT_TRUE(Shows(image, {84, 12}, 5, 5));
    EXPECT_GT(Count(image, render::MakeBounds(46, 19.5, 47.5, 20.5), 5), 8);  // arrowhead, filled
    EXPECT_GT(Count(image, render::MakeBounds(62, 20.8, 68, 24.5), 5), 10);   // the text
    EXPECT_EQ(Count(image, render::MakeBounds(62, 14, 68, 19), 5), 0);

    // The leader with a filled arrow at its first point, and the one with a small dot.
    EXPECT_TRUE(Shows(image, {93, 35}, 30));
    EXPECT_GT(Count(image, render::MakeBounds(89.5, 29.5, 91.5, 32.5), 30), 6);
    EXPECT_TRUE(Shows(image, {45, 40}, 1));
}

TEST_F(DocumentRender, ALineweightIsDrawnAsWideAsOnPaper) {
    IAcadModelSpacePtr* ms = ModelSpace();
    // 0.70 mm at 4 pixels a millimetre: 2.8 pixels, where a plain line is the style's 1.
    style_.lineWidth = 1.0;
    ASSERT_TRUE(SUCCEEDED(document_->SendCommand(L"CELWEIGHT 70 ")));
    DrawPolyline(ms, {{10, 50}, {90, 50}}, true);
    ASSERT_TRUE(SUCCEEDED(document_->SendCommand(L"CELWEIGHT -1 ")));
    DrawPolyline(ms, {{10, 20}, {90, 20}}, true);
    const QImage image = Render();
    auto rows = [&](double y) {
        int n = 0;
        for (int py = static_cast<int>(Pixel({50, y}).y()) - 4; py <= static_cast<int>(Pixel({50, y}).y()) + 4; ++py)
            n += image.pixelColor(200, py).value() < 160;
        return n;
    };
    EXPECT_GE(rows(50), 3);
    EXPECT_LE(rows(20), 2);
}

TEST_F(DocumentRender, TextsStandInTheirRectangleInTheDraftingFont) {
    EXPECT_EQ(render::DraftingFontFamily(), "osifont");
    IAcadModelSpacePtr* ms = ModelSpace();
    IAcadMTextPtr text;
    // Capitals 10 high, their top at y = 80, from x = 10.
    ASSERT_TRUE(SUCCEEDED((*ms)->AddMText(PointArray(10, 80), 60, L"ЖШ", &text)));
    text->put_Height(10);
    const QImage image = Render();
    EXPECT_GT(Count(image, render::MakeBounds(10, 70, 30, 80), 7), 300);
    EXPECT_EQ(Count(image, render::MakeBounds(0, 81, 100, 100), 7), 0);  // nothing above its top
    EXPECT_EQ(Count(image, render::MakeBounds(0, 0, 100, 68), 7), 0);    // nor below its baseline
    EXPECT_EQ(Count(image, render::MakeBounds(0, 70, 9, 80), 7), 0);     // nor left of its start
}

TEST_F(DocumentRender, ChangingTheAttachmentKeepsAMultilineTextWhereItStands) {
    IAcadModelSpacePtr* ms = ModelSpace();
    IAcadMTextPtr text;
    ASSERT_TRUE(SUCCEEDED((*ms)->AddMText(PointArray(20, 70), 40, L"Ось\\Pвторая", &text)));
    text->put_Height(5);
    const QImage before = Render();
    text->put_AttachmentPoint(acAttachmentPointMiddleCenter);
    const QImage after = Render();
    // The lines are centred in the 40 wide rectangle now, each line as high as before.
    int rowsBefore = 0, rowsAfter = 0;
    for (int y = 0; y < kPixels; ++y) {
        bool b = false, a = false;
        for (int x = 0; x < kPixels; ++x) {
            b = b || before.pixelColor(x, y).value() < 128;
            a = a || after.pixelColor(x, y).value() < 128;
        }
        rowsBefore += b;
        rowsAfter += a;
        EXPECT_EQ(a, b) << "row " << y;
    }
    EXPECT_GT(rowsBefore, 30);  // two lines, capitals 20 px high
    // Left-aligned before, centred after: the first line starts further right.
    EXPECT_GT(Count(before, render::MakeBounds(20, 60, 22, 70), 7), 0);
    EXPECT_EQ(Count(after, render::MakeBounds(20, 60, 22, 70), 7), 0);
}

}  // namespace
