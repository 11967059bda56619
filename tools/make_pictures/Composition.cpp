#include "tools/make_pictures/Composition.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <memory>

#include "drawing_kit/Drawengine.h"
#include "render/Colors.h"

namespace pictures {

namespace {

constexpr int kMarginPixels = 2;

bool IsOutline(inspect::Kind kind) {
    using inspect::Kind;
    return kind == Kind::Polyline || kind == Kind::Arc || kind == Kind::Circle || kind == Kind::Hatch ||
           kind == Kind::Region;
}

bool Inside(const render::Bounds& b, const render::Bounds& area) {
    return !b.Empty() && b.minX >= area.minX && b.maxX <= area.maxX && b.minY >= area.minY && b.maxY <= area.maxY;
}

// Pens of a picture: lines as a plot at this size shows them, the marks bold, and arrowheads
// large enough to read even on a whole view.
render::Style PictureStyle() {
    render::Style style;
    style.lineWidth = 1.0;
    style.hatchWidth = 0.5;
    style.boldWidth = 2.2;
    style.boldColors = {kMarkColor};
    style.minArrowLength = 9.0;
    return style;
}

void DrawCaption(QPainter& painter, const QRectF& area, const QString& caption) {
    QFont font(render::DraftingFontFamily());
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    // The capitals kLabelPixels high, as the marks' texts.
    font.setPixelSize(static_cast<int>(kLabelPixels * 100.0 / metrics.capHeight() + 0.5));
    painter.setFont(font);
    painter.setPen(render::AciColor(7));
    painter.drawText(QPointF(area.left() + 4, area.top() + 4 + kLabelPixels), caption);
}

}  // namespace

inspect::DocumentInfo ViewOutlines(const inspect::DocumentInfo& drawing, const render::Bounds& area,
                                   const std::function<bool(const inspect::EntityInfo&)>& leaveOut) {
    inspect::DocumentInfo view = drawing;
    view.entities.clear();
    for (const inspect::EntityInfo& e : drawing.entities)
        if (IsOutline(e.kind) && Inside(render::EntityBounds(e), area) && !(leaveOut && leaveOut(e)))
            view.entities.push_back(e);
    return view;
}

QRectF Panel::DrawingArea() const {
    return caption.isEmpty() ? area : area.adjusted(0, kLabelPixels + 10, 0, 0);
}

render::Bounds Panel::Shown() const {
    const render::ViewTransform view = View();
    render::Bounds b;
    b.Add(view.Unmap(DrawingArea().topLeft()));
    b.Add(view.Unmap(DrawingArea().bottomRight()));
    return b;
}

QImage Compose(const std::vector<Panel>& panels, int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const render::Style style = PictureStyle();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const Panel& p = panels[i];
        const render::ViewTransform view = p.View();
        painter.save();
        painter.setClipRect(p.DrawingArea().adjusted(-kMarginPixels, -kMarginPixels, kMarginPixels, kMarginPixels));
        render::DrawDocument(painter, view, p.drawing, style);
        render::DrawDocument(painter, view, p.marks, style);
        if (p.frame) {
            painter.setPen(QPen(render::AciColor(kMarkColor), 1.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(view.Map({p.frame->minX, p.frame->maxY}), view.Map({p.frame->maxX, p.frame->minY})));
        }
        painter.restore();
        if (!p.caption.isEmpty()) DrawCaption(painter, p.area, p.caption);
        if (i + 1 < panels.size()) {
            // The border between this panel and the next, in the middle of the gap.
            const QRectF& next = panels[i + 1].area;
            painter.setPen(QPen(render::AciColor(9), 1.0));
            if (next.top() >= p.area.bottom()) {
                const double y = std::floor((p.area.bottom() + next.top()) / 2.0) + 0.5;
                painter.drawLine(QPointF(0, y), QPointF(width, y));
            } else {
                const double x = std::floor((p.area.right() + next.left()) / 2.0) + 0.5;
                painter.drawLine(QPointF(x, 0), QPointF(x, height));
            }
        }
    }
    painter.end();
    return image;
}

Marks::Marks(DrawingRun& run, const Panel& panel) : scratch_(run.NewDrawing()), scale_(panel.View().Scale()) {}

void Marks::Linear(Point a, Point b, Point line, double angle, const std::string& label, std::optional<Point> text) {
    IAcadDimRotatedPtr dim;
    if (FAILED(scratch_.modelSpace->AddDimRotated(PointArray(a.x, a.y), PointArray(b.x, b.y),
                                                  PointArray(line.x, line.y), angle, &dim)))
        throw std::runtime_error("a mark's dimension cannot be drawn: " + label);
    dim->put_color(kMarkColor);
    dim->put_TextHeight(kLabelPixels * Pixel());
    dim->put_TextGap(3.0 * Pixel());
    dim->put_TextOverride(Utf8ToWide(label).c_str());
    if (text) dim->put_TextPosition(PointArray(text->x, text->y));
}

void Marks::Edge(const std::vector<Point>& points) {
    std::vector<TSnapPoint> vertices;
    for (const Point& p : points) vertices.push_back({p.x, p.y});
    IAcadPolylinePtr line;
    if (FAILED(scratch_.modelSpace->AddPolyline(VertexArray(vertices), &line)))
        throw std::runtime_error("a mark's line cannot be drawn");
    line->put_color(kMarkColor);
}

void Marks::Circle(Point centre, double radius) {
    IAcadCirclePtr circle;
    if (FAILED(scratch_.modelSpace->AddCircle(PointArray(centre.x, centre.y), radius, &circle)))
        throw std::runtime_error("a mark's circle cannot be drawn");
    circle->put_color(kMarkColor);
}

}  // namespace pictures
