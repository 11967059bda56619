#include "render/Renderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/Colors.h"
#include "render/Text.h"

namespace render {

using inspect::EntityInfo;
using inspect::Kind;
using inspect::Point;

namespace {

constexpr const char* kDraftingFontFile = "/usr/share/fonts/truetype/osifont/osifont.ttf";
// Lines of multiline text stand 5/3 of the text height apart (AutoCAD's single spacing), when
// the text's rectangle does not tell otherwise.
constexpr double kLinePitch = 5.0 / 3.0;
// The size of a leader's arrowhead in drawing units: the drawing's dimension style's arrow size.
constexpr double kLeaderArrowSize = 2.5;
// Fonts are laid out at this pixel size and scaled to the text's height, so a text of any
// height keeps the proportions of its glyphs.
constexpr int kFontLayoutPixels = 100;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Acad arrowhead numbers the leaders use (acArrowDefault ... acArrowNone).
constexpr int kArrowDotSmall = 11;
constexpr int kArrowNone = 19;

QPolygonF Polygon(const ViewTransform& view, const std::vector<Point>& points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) polygon << view.Map(p);
    return polygon;
}

QPen Pen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The drafting font at the layout size, and the height of its capitals at that size.
struct DraftingFont {
    QFont font;
    double capHeight = 1.0;
};

const DraftingFont& Font() {
    static const DraftingFont font = [] {
        DraftingFont f;
        f.font = QFont(DraftingFontFamily());
        f.font.setPixelSize(kFontLayoutPixels);
        f.font.setHintingPreference(QFont::PreferNoHinting);
        f.font.setKerning(false);
        const QFontMetricsF metrics(f.font);
        f.capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : 0.7 * metrics.ascent();
        return f;
    }();
    return font;
}

double Advance(const QString& line) { return QFontMetricsF(Font().font).horizontalAdvance(line); }

// Draws text lines in a frame whose origin is `anchor` (drawing point), turned by `rotation`,
// one drawing unit being `height` over the capital height of the font. `place` gives each
// line's baseline start in that frame, in drawing units (x right, y down).
template <class Place>
void DrawLines(QPainter& painter, const ViewTransform& view, const std::vector<QString>& lines, Point anchor,
               double rotation, double height, const QColor& color, Place place) {
    if (height <= 0.0 || lines.empty()) return;
    const DraftingFont& f = Font();
    const double unit = f.capHeight / height;  // layout pixels per drawing unit
    painter.save();
    painter.translate(view.Map(anchor));
    painter.rotate(-rotation * kRadToDeg);
    painter.scale(view.Scale() / unit, view.Scale() / unit);
    painter.setFont(f.font);
    painter.setPen(color);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QPointF at = place(i, Advance(lines[i]) / unit);
        painter.drawText(QPointF(at.x() * unit, at.y() * unit), lines[i]);
    }
    painter.restore();
}

void DrawText(QPainter& painter, const ViewTransform& view, const EntityInfo& e, const QColor& color) {
    const inspect::TextInfo& t = e.text;
    const std::vector<QString> lines = ShownTextLines(t.text);
    if (e.kind == Kind::Text) {
        // A single-line text stands on its baseline at the insertion point.
        DrawLines(painter, view, lines, t.insertion, t.rotation, t.height, color,
                  [](std::size_t, double) { return QPointF(0, 0); });
        return;
    }
    const int column = (std::clamp(t.attachment, 1, 9) - 1) % 3;  // 0 left, 1 centre, 2 right
    const double pitch = lines.size() > 1 && t.boxHeight > t.height
                             ? (t.boxHeight - t.height) / static_cast<double>(lines.size() - 1)
                             : kLinePitch * t.height;
    DrawLines(painter, view, lines, t.topLeft, t.rotation, t.height, color, [&](std::size_t i, double width) {
        const double x = column == 0 ? 0.0 : column == 1 ? (t.width - width) / 2.0 : t.width - width;
        return QPointF(x, t.height + pitch * static_cast<double>(i));
    });
}

// A filled triangle with its tip at the point shared by its two longer sides, no shorter than
// `minLength` pixels from tip to base.
void DrawArrow(QPainter& painter, const ViewTransform& view, const std::vector<Point>& triangle, const QColor& color,
               double minLength) {
    if (triangle.size() != 3) return;
    QPolygonF p = Polygon(view, triangle);
    // The tip faces the shortest side.
    auto length = [&](int i, int j) { return std::hypot(p[i].x() - p[j].x(), p[i].y() - p[j].y()); };
    const double sides[3] = {length(1, 2), length(0, 2), length(0, 1)};
    const int tip = static_cast<int>(std::min_element(sides, sides + 3) - sides);
    const QPointF base = (p[(tip + 1) % 3] + p[(tip + 2) % 3]) / 2.0;
    const double len = std::hypot(base.x() - p[tip].x(), base.y() - p[tip].y());
    if (len > 0.0 && len < minLength) {
        const double k = minLength / len;
        for (int i = 0; i < 3; ++i)
            if (i != tip) p[i] = p[tip] + (p[i] - p[tip]) * k;
    }
    painter.setBrush(color);
    painter.drawPolygon(p);
    painter.setBrush(Qt::NoBrush);
}

void DrawDimension(QPainter& painter, const ViewTransform& view, const EntityInfo& e, const QColor& color,
                   double width, double minArrowLength) {
    const inspect::DimensionInfo& d = e.dimension;
    painter.setPen(Pen(color, width));
    for (const inspect::Segment& s : d.lines) painter.drawLine(view.Map(s.a), view.Map(s.b));
    painter.setPen(Pen(color, std::min(width, 1.0)));
    for (const auto& arrow : d.arrows) DrawArrow(painter, view, arrow, color, minArrowLength);
    if (d.shownText.empty()) return;
    const std::vector<QString> lines = ShownTextLines(d.shownText);
    // The text's rectangle is centred on textMiddle; its capitals stand half their height
    // above and below the middle.
    DrawLines(painter, view, {lines.front()}, d.textMiddle, d.textRotation, d.textHeight, color,
              [&](std::size_t, double w) { return QPointF(-w / 2.0, d.textHeight / 2.0); });
}

void DrawLeader(QPainter& painter, const ViewTransform& view, const EntityInfo& e, const QColor& color, double width,
                const Style& style) {
    const inspect::LeaderInfo& l = e.leader;
    if (l.points.size() < 2) return;
    painter.setPen(Pen(color, width));
    painter.drawPolyline(Polygon(view, l.points));
    if (l.arrowhead == kArrowNone) return;
    const QPointF tip = view.Map(l.points[0]);
    const QPointF from = view.Map(l.points[1]);
    const double len = std::hypot(tip.x() - from.x(), tip.y() - from.y());
    if (len == 0.0) return;
    painter.setBrush(color);
    if (l.arrowhead == kArrowDotSmall) {
        // AutoCAD's small dot: a filled disc an eighth of the arrow size in radius.
        const double r = std::max(0.125 * kLeaderArrowSize * view.Scale(), style.minMarkRadius);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(tip, r, r);
    } else {
        // Every other kind as the default closed filled arrow: length 1, half-width 1/6.
        const double size = std::max(kLeaderArrowSize * view.Scale(), 4.0 * style.minMarkRadius);
        const QPointF u = (tip - from) / len;
        const QPointF n(-u.y(), u.x());
        const QPointF back = tip - u * size;
        painter.setPen(Pen(color, std::min(width, 1.0)));
        painter.drawPolygon(QPolygonF{tip, back + n * (size / 6.0), back - n * (size / 6.0)});
    }
    painter.setBrush(Qt::NoBrush);
}

QPainterPath LoopsPath(const ViewTransform& view, const std::vector<inspect::Loop>& loops) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const inspect::Loop& loop : loops) path.addPolygon(Polygon(view, FlattenPath(loop.vertices, true)));
    path.closeSubpath();
    return path;
}

void DrawLoops(QPainter& painter, const ViewTransform& view, const std::vector<inspect::Loop>& loops) {
    for (const inspect::Loop& loop : loops) {
        if (loop.vertices.empty()) continue;
        painter.drawPolygon(Polygon(view, FlattenPath(loop.vertices, true)));
    }
}

}  // namespace

ViewTransform::ViewTransform(const Bounds& window, const QRectF& target) {
    const double w = window.Empty() ? 0.0 : window.Width();
    const double h = window.Empty() ? 0.0 : window.Height();
    const double sx = w > 0 ? target.width() / w : 0.0;
    const double sy = h > 0 ? target.height() / h : 0.0;
    scale_ = sx > 0 && sy > 0 ? std::min(sx, sy) : std::max({sx, sy, 1.0});
    const double cx = window.Empty() ? 0.0 : (window.minX + window.maxX) / 2.0;
    const double cy = window.Empty() ? 0.0 : (window.minY + window.maxY) / 2.0;
    originX_ = target.center().x() - cx * scale_;
    originY_ = target.center().y() + cy * scale_;
}

ViewTransform ViewTransform::At(Point at, QPointF pixel, double scale) {
    ViewTransform v;
    v.scale_ = scale;
    v.originX_ = pixel.x() - at.x * scale;
    v.originY_ = pixel.y() + at.y * scale;
    return v;
}

QPointF ViewTransform::Map(Point p) const { return {originX_ + p.x * scale_, originY_ - p.y * scale_}; }

Point ViewTransform::Unmap(QPointF pixel) const {
    return {(pixel.x() - originX_) / scale_, (originY_ - pixel.y()) / scale_};
}

QString DraftingFontFamily() {
    static const QString family = [] {
        if (QGuiApplication::instance() != nullptr) {
            const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kDraftingFontFile));
            const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!families.isEmpty()) return families.front();
        }
        return QFont().family();
    }();
    return family;
}

void DrawEntity(QPainter& painter, const ViewTransform& view, const EntityInfo& e, const Style& style) {
    const QColor color = AciColor(e.color);
    double width = style.boldColors.count(e.color) != 0 ? style.boldWidth : style.lineWidth;
    // An entity's own lineweight (hundredths of a millimetre) at the view's scale, as a plot has
    // it; never thinner than the style's line.
    if (e.lineweight > 0) width = std::max(width, e.lineweight / 100.0 * view.Scale());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Pen(color, width));
    switch (e.kind) {
        case Kind::Polyline: painter.drawPolyline(Polygon(view, FlattenPath(e.polyline.vertices, false))); break;
        case Kind::Arc:
            painter.drawPolyline(
                Polygon(view, ArcPoints(e.arc.center, e.arc.radius, e.arc.startAngle, e.arc.endAngle)));
            break;
        case Kind::Circle: {
            const double r = e.circle.radius * view.Scale();
            painter.drawEllipse(view.Map(e.circle.center), r, r);
            break;
        }
        case Kind::Region: DrawLoops(painter, view, e.region.loops); break;
        case Kind::Hatch:
            if (e.hatch.pattern == "SOLID") {
                painter.fillPath(LoopsPath(view, e.hatch.loops), color);
                break;
            }
            painter.setPen(Pen(color, style.hatchWidth));
            for (const inspect::Segment& s : e.hatch.lines) painter.drawLine(view.Map(s.a), view.Map(s.b));
            break;
        case Kind::Dimension: DrawDimension(painter, view, e, color, width, style.minArrowLength); break;
        case Kind::Leader: DrawLeader(painter, view, e, color, width, style); break;
        case Kind::MText:
        case Kind::Text: DrawText(painter, view, e, color); break;
    }
}

void DrawDocument(QPainter& painter, const ViewTransform& view, const inspect::DocumentInfo& document,
                  const Style& style) {
    for (const EntityInfo& e : document.entities) DrawEntity(painter, view, e, style);
}

QImage RenderDocument(const inspect::DocumentInfo& document, QSize size, const Bounds& window, const Style& style,
                      int margin) {
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF target(margin, margin, size.width() - 2.0 * margin, size.height() - 2.0 * margin);
    DrawDocument(painter, ViewTransform(window, target), document, style);
    painter.end();
    return image;
}

}  // namespace render
