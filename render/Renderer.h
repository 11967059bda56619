// Draws the entities of a drawing-server document with Qt's painter: polylines with their
// bulges, arcs, circles, regions, hatch lines, dimension blocks, leaders with their arrowheads
// and texts in the drafting font, each in its AutoCAD colour on a white ground.
//
// Texts need the application's font database: create a QGuiApplication before rendering.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <set>

#include "render/Paths.h"
#include "server/Inspect.h"

namespace render {

// Pen widths in pixels, whatever the scale, as a plot on paper has them.
struct Style {
    double lineWidth = 1.0;   // curves, dimension lines, leaders
    double hatchWidth = 0.6;  // hatch pattern lines, thinner so a section reads as hatched
    double boldWidth = 2.6;   // every curve of an entity whose colour is in `boldColors`
    std::set<int> boldColors;
    // Pixels of an arrowhead or leader dot never drawn smaller than this, so that a small
    // drawing still shows where its leaders point.
    double minMarkRadius = 1.2;
    // Dimension arrowheads drawn at least this long in pixels (0: as the block has them).
    double minArrowLength = 0.0;
};

// Drawing coordinates into pixels: the window fitted whole into the target rectangle, centred,
// one scale for both axes, y pointing up on the drawing and down in the image.
class ViewTransform {
public:
    ViewTransform(const Bounds& window, const QRectF& target);
    // A given scale (pixels per drawing unit) with the drawing point `at` placed at `pixel`.
    static ViewTransform At(inspect::Point at, QPointF pixel, double scale);

    QPointF Map(inspect::Point p) const;
    // The drawing point under a pixel.
    inspect::Point Unmap(QPointF pixel) const;
    double Scale() const { return scale_; }

private:
    ViewTransform() = default;
    double scale_ = 1.0;
    double originX_ = 0.0;  // pixel of drawing x = 0
    double originY_ = 0.0;  // pixel of drawing y = 0
};

// The family of the drafting font osifont, loaded once from the system's fonts into the
// application's font database; the default family when the font is not installed.
QString DraftingFontFamily();

// Draws one entity. Texts are drawn with their height in drawing units (the height of a capital);
// an entity with a lineweight of its own is drawn that wide at the view's scale.
void DrawEntity(QPainter& painter, const ViewTransform& view, const inspect::EntityInfo& entity, const Style& style);
// Draws the document's entities in drawing order.
void DrawDocument(QPainter& painter, const ViewTransform& view, const inspect::DocumentInfo& document,
                  const Style& style);

// A white image of `size` (RGB, 24 bits a pixel) showing `window` of the document, with a
// margin of `margin` pixels on every side.
QImage RenderDocument(const inspect::DocumentInfo& document, QSize size, const Bounds& window, const Style& style = {},
                      int margin = 4);

}  // namespace render
