// How a picture is put together: panels, each a window of a drawing fitted into a rectangle of
// the picture, the drawing's outlines in their colours and the picture's marks over them — the
// sizes a row sets, as dimensions of the drawing server in the mark colour, drawn bold.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/Paths.h"
#include "render/Renderer.h"
#include "server/Inspect.h"
#include "tools/make_pictures/DrawingRun.h"

namespace pictures {

using inspect::Point;

// The colour of the marks: red, which no drawing of the program uses.
constexpr int kMarkColor = 1;
// Capital height of the marks' texts and of the captions, pixels.
constexpr double kLabelPixels = 12.0;

// The outlines of a view: curves, hatches and regions whose extent lies inside `area` (drawing
// coordinates), except those `leaveOut` names. Texts, leaders and dimensions are left out: a
// picture shows its own sizes only.
inspect::DocumentInfo ViewOutlines(const inspect::DocumentInfo& drawing, const render::Bounds& area,
                                   const std::function<bool(const inspect::EntityInfo&)>& leaveOut = {});

// One panel of a picture.
struct Panel {
    QRectF area;              // pixels of the picture
    render::Bounds focus;     // what must be seen, drawing coordinates; fitted whole into `area`
    inspect::DocumentInfo drawing;  // the outlines
    inspect::DocumentInfo marks;    // the sizes shown on it
    QString caption;          // written at the top left of the area, when not empty
    // A part of the drawing framed in the mark colour: where the next panel looks closer.
    std::optional<render::Bounds> frame;

    // Where the drawing goes: the area, below the caption when there is one.
    QRectF DrawingArea() const;
    render::ViewTransform View() const { return render::ViewTransform(focus, DrawingArea()); }
    // What the area shows, drawing coordinates (the focus and the margins around it).
    render::Bounds Shown() const;
};

// The picture: white, its panels in order, a thin grey line between neighbouring panels.
QImage Compose(const std::vector<Panel>& panels, int width, int height);

// The sizes of a panel, drawn into a scratch drawing of the run as dimensions in the mark
// colour, their texts kLabelPixels high at the panel's scale.
class Marks {
public:
    Marks(DrawingRun& run, const Panel& panel);

    // A linear dimension between `a` and `b` measured along `angle` (0 horizontal, pi/2
    // vertical), its line through `line`; the text stands over `line` unless `text` moves it.
    void Linear(Point a, Point b, Point line, double angle, const std::string& label,
                std::optional<Point> text = std::nullopt);
    // Lines in the mark colour through the points (to pick out an edge).
    void Edge(const std::vector<Point>& points);
    // A circle in the mark colour.
    void Circle(Point centre, double radius);

    // One pixel of the panel in drawing units.
    double Pixel() const { return 1.0 / scale_; }
    inspect::DocumentInfo Contents() const { return scratch_.Contents(); }

private:
    DrawingRun::Scratch scratch_;
    double scale_;
};

}  // namespace pictures
