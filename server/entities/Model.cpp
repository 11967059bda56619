#include "server/entities/Model.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "server/ServerError.h"

namespace drawsrv {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Lines of multiline text stand 5/3 of the text height apart (AutoCAD's single spacing).
constexpr double kLinePitch = 5.0 / 3.0;
}  // namespace

std::string FormatNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "∞" : "-∞");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string FormatPoint(double x, double y) {
    std::string s = "(";
    s += FormatNumber(x);
    s += "; ";
    s += FormatNumber(y);
    s += ")";
    return s;
}


unsigned long NextObjectId() {
    static unsigned long next = 0;
    return ++next;
}

// ---------------------------------------------------------------------------------------------
Vec2 ArcData::StartPoint() const {
    return {center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
}
Vec2 ArcData::EndPoint() const { return {center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle)}; }

// ---------------------------------------------------------------------------------------------
int MTextData::LineCount() const {
    int lines = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\\') {
            if (text[i + 1] == 'P') ++lines;
            ++i;  // an escaped character is never the start of another code
        }
    return lines;
}

double MTextData::BoxHeight() const { return height * (1.0 + (LineCount() - 1) * kLinePitch * lineSpacing); }

Vec2 MTextData::AttachmentOffset(int a) const {
    const int column = (a - 1) % 3;  // 0 left, 1 centre, 2 right
    const int row = (a - 1) / 3;     // 0 top, 1 middle, 2 bottom
    return {width * 0.5 * column, -BoxHeight() * 0.5 * row};
}

namespace {
Vec2 Turn(Vec2 v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec2 MTextData::TopLeft() const { return insertion - Turn(AttachmentOffset(attachment), rotation); }

void MTextData::SetAttachment(int a) {
    const Vec2 topLeft = TopLeft();
    attachment = a;
    insertion = topLeft + Turn(AttachmentOffset(a), rotation);
}

// ---------------------------------------------------------------------------------------------
Vec2 DimensionData::DefaultTextPosition() const {
    switch (kind) {
        case DimKind::Rotated: return dimLine;
        case DimKind::Radial: {
            const Vec2 d = chord - center;
            const double len = geo::Length(d);
            return len > 0 ? chord + d * (leaderLength / len) : chord;
        }
        case DimKind::Diametric: {
            const Vec2 d = chord - farChord;
            const double len = geo::Length(d);
            return len > 0 ? chord + d * (leaderLength / len) : chord;
        }
    }
    return dimLine;
}

geo::DimBlock DimensionData::Render() const {
    const Vec2 text = textMoved ? textPosition : DefaultTextPosition();
    const std::wstring over = Utf8ToWide(textOverride);
    switch (kind) {
        case DimKind::Rotated: return geo::RenderRotatedDimension(ext1, ext2, dimLine, rotation, text, over, style);
        case DimKind::Radial: return geo::RenderRadialDimension(center, chord, text, over, style);
        case DimKind::Diametric: return geo::RenderDiametricDimension(chord, farChord, text, over, style);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
double Ansi31BaseSpacing(int measurement) { return measurement == 0 ? 0.125 : 3.175; }
double Ansi31LineAngle(double patternAngle) { return std::numbers::pi / 4.0 + patternAngle; }

int Document::Measurement() const {
    auto it = variables.find("MEASUREMENT");
    if (it == variables.end()) return 1;
    int v = 1;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v == 0 ? 0 : 1;
}

namespace {
int IntVariable(const std::map<std::string, std::string>& variables, const char* name, int unset) {
    auto it = variables.find(name);
    if (it == variables.end()) return unset;
    int v = unset;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return v;
}
}  // namespace

int Document::CurrentLineweight() const { return IntVariable(variables, "CELWEIGHT", kLineweightByLayer); }

bool Document::ShowsLineweights() const { return IntVariable(variables, "LWDISPLAY", 0) != 0; }

std::shared_ptr<Entity> Document::Add(EntityData data, int color, std::string layer) {
    auto e = std::make_shared<Entity>();
    e->id = NextObjectId();
    e->color = color;
    e->layer = std::move(layer);
    e->data = std::move(data);
    entities_.push_back(e);
    return e;
}

void Document::Remove(Entity& entity) {
    if (entity.deleted) return;
    entity.deleted = true;
    ++deletedCount_;
    // Dropped in batches so that deleting many entities stays linear.
    if (deletedCount_ > 64 && deletedCount_ * 2 > entities_.size()) {
        std::erase_if(entities_, [](const std::shared_ptr<Entity>& e) { return e->deleted; });
        deletedCount_ = 0;
    }
}

std::vector<PatternLine> HatchPattern(const HatchData& hatch, int measurement) {
    if (hatch.solid) return {};
    if (!hatch.customPattern.empty()) return hatch.customPattern;
    const double spacing = Ansi31BaseSpacing(measurement) * hatch.scale;
    const double a = Ansi31LineAngle(hatch.angle);
    PatternLine line;
    line.angle = NormalizeAngle(a);
    line.base = hatch.origin;
    line.offset = {-spacing * std::sin(a), spacing * std::cos(a)};
    return {line};
}

void Document::EvaluateHatch(HatchData& hatch) const {
    if (hatch.loops.empty()) Fail("Штриховка не имеет контура: сначала нужно добавить внешний контур (AppendOuterLoop)");
    std::vector<geo::Segment> lines;
    for (const PatternLine& family : HatchPattern(hatch, Measurement())) {
        // The spacing of a family is the part of its offset across its lines.
        const Vec2 dir{std::cos(family.angle), std::sin(family.angle)};
        const double spacing = std::fabs(geo::Cross(dir, family.offset));
        if (spacing <= 0.0) continue;
        auto part = geo::HatchLines(hatch.loops, family.angle, family.base, spacing);
        lines.insert(lines.end(), part.begin(), part.end());
    }
    hatch.lines = std::move(lines);
    hatch.evaluated = true;
}

// ---------------------------------------------------------------------------------------------
namespace {

// The angle K of the transform: a rotation turns angles by K, a mirror maps φ to K − φ.
double TransformAngle(const geo::Transform& t) { return std::atan2(t.d, t.a); }

double MapAngle(double phi, const geo::Transform& t) {
    const double k = TransformAngle(t);
    return NormalizeAngle(t.Reflects() ? k - phi : phi + k);
}

// A text direction after the transform: a mirrored text is not written backwards or upside
// down; of the two directions along the mirrored line, the one nearer the old one is taken.
double MapTextAngle(double rot, const geo::Transform& t) {
    if (!t.Reflects()) return MapAngle(rot, t);
    const double d = MapAngle(rot, t);
    const double flipped = NormalizeAngle(d + std::numbers::pi);
    return std::cos(d - rot) >= std::cos(flipped - rot) ? d : flipped;
}

std::vector<geo::BulgeVertex> MapPath(const std::vector<geo::BulgeVertex>& path, const geo::Transform& t) {
    return geo::TransformPath(path, t);
}

}  // namespace

void TransformEntity(EntityData& data, const geo::Transform& t) {
    std::visit(
        [&](auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, PolylineData>) {
                d.vertices = MapPath(d.vertices, t);
            } else if constexpr (std::is_same_v<T, ArcData>) {
                d.center = t.Apply(d.center);
                const double s = MapAngle(d.startAngle, t), e = MapAngle(d.endAngle, t);
                if (t.Reflects()) {
                    d.startAngle = e;
                    d.endAngle = s;
                } else {
                    d.startAngle = s;
                    d.endAngle = e;
                }
            } else if constexpr (std::is_same_v<T, CircleData>) {
                d.center = t.Apply(d.center);
            } else if constexpr (std::is_same_v<T, MTextData>) {
                d.insertion = t.Apply(d.insertion);
                d.rotation = MapTextAngle(d.rotation, t);
            } else if constexpr (std::is_same_v<T, TextData>) {
                d.insertion = t.Apply(d.insertion);
                d.alignment = t.Apply(d.alignment);
                d.rotation = MapTextAngle(d.rotation, t);
            } else if constexpr (std::is_same_v<T, LeaderData>) {
                for (Vec2& p : d.points) p = t.Apply(p);
            } else if constexpr (std::is_same_v<T, DimensionData>) {
                for (Vec2* p : {&d.ext1, &d.ext2, &d.dimLine, &d.center, &d.chord, &d.farChord, &d.textPosition})
                    *p = t.Apply(*p);
                d.rotation = MapAngle(d.rotation, t);
            } else if constexpr (std::is_same_v<T, HatchData>) {
                d.origin = t.Apply(d.origin);
                for (geo::Loop& loop : d.loops) loop.vertices = MapPath(loop.vertices, t);
                for (geo::Segment& s : d.lines) s = {t.Apply(s.a), t.Apply(s.b)};
                for (PatternLine& family : d.customPattern) {
                    const Vec2 zero = t.Apply(Vec2{0.0, 0.0});
                    family.base = t.Apply(family.base);
                    family.offset = t.Apply(family.offset) - zero;
                    family.angle = MapAngle(family.angle, t);
                }
                const double line = MapAngle(Ansi31LineAngle(d.angle), t);
                d.angle = NormalizeAngle(line - Ansi31LineAngle(0.0));
            } else if constexpr (std::is_same_v<T, RegionData>) {
                d.shape = geo::TransformShape(d.shape, t);
            }
        },
        data);
    // A uniform scale (block references read from files) also scales the sizes.
    const double k = std::sqrt(std::fabs(t.a * t.e - t.b * t.d));
    if (std::fabs(k - 1.0) <= 1e-15) return;
    std::visit(
        [&](auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, ArcData> || std::is_same_v<T, CircleData>) {
                d.radius *= k;
            } else if constexpr (std::is_same_v<T, MTextData>) {
                d.height *= k;
                d.width *= k;
            } else if constexpr (std::is_same_v<T, TextData>) {
                d.height *= k;
            } else if constexpr (std::is_same_v<T, DimensionData>) {
                d.leaderLength *= k;
            } else if constexpr (std::is_same_v<T, HatchData>) {
                d.scale *= k;
            }
        },
        data);
}

}  // namespace drawsrv
