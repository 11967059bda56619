// Hatches: HATCH in the file, with its boundary paths and the pattern definition lines at the
// spacing actually used, so that every viewer draws the same. ANSI31's base spacing follows the
// drawing's MEASUREMENT; a hatch read with another pattern keeps that pattern's lines.
#include <cmath>
#include <numbers>

#include "server/ServerError.h"
#include "server/entities/Kinds.h"

namespace drawsrv {

double Ansi31BaseSpacing(int measurement) { return measurement == 0 ? 0.125 : 3.175; }
double Ansi31LineAngle(double patternAngle) { return std::numbers::pi / 4.0 + patternAngle; }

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
    if (hatch.loops.empty())
        Fail("Штриховка не имеет контура: сначала нужно добавить внешний контур (AppendOuterLoop)");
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

namespace dxf {

namespace {
// A boundary's last vertex that lies this close to its first one repeats it (the file's rounding
// of one point written twice is far smaller).
constexpr double kRepeatedVertex = 1e-12;
// An arc edge whose sweep falls short of a full turn by less than this is a full circle.
constexpr double kFullTurnSlack = 1e-12;
}  // namespace

// HATCH: the boundary paths (polyline paths with bulges are written; line, arc, ellipse and
// spline edges are read), the pattern and its definition lines.
namespace {

void ReadPolylinePath(geo::Loop& loop, const std::vector<Tag>& tags, std::size_t& i) {
    const bool hasBulge = IntValue(Expect(tags, i, 72, "HATCH")) != 0;
    IntValue(Expect(tags, i, 73, "HATCH"));
    const std::size_t n = Count(Expect(tags, i, 93, "HATCH"), tags.size() - i, "HATCH");
    for (std::size_t k = 0; k < n; ++k) {
        geo::BulgeVertex v;
        v.p.x = RealValue(Expect(tags, i, 10, "HATCH"));
        v.p.y = RealValue(Expect(tags, i, 20, "HATCH"));
        if (hasBulge && i + 1 < tags.size() && tags[i + 1].code == 42) v.bulge = RealValue(tags[++i]);
        loop.vertices.push_back(v);
    }
}

// An edge path as bulge vertices: each edge contributes its start point; arcs their bulge;
// ellipses and splines the points that approximate them.
void ReadEdgePath(geo::Loop& loop, const std::vector<Tag>& tags, std::size_t& i) {
    const std::size_t edges = Count(Expect(tags, i, 93, "HATCH"), tags.size() - i, "HATCH");
    for (std::size_t k = 0; k < edges; ++k) {
        const long type = IntValue(Expect(tags, i, 72, "HATCH"));
        if (type == 1) {  // line
            geo::Vec2 a, b;
            a.x = RealValue(Expect(tags, i, 10, "HATCH"));
            a.y = RealValue(Expect(tags, i, 20, "HATCH"));
            b.x = RealValue(Expect(tags, i, 11, "HATCH"));
            b.y = RealValue(Expect(tags, i, 21, "HATCH"));
            (void)b;
            loop.vertices.push_back({a, 0.0});
        } else if (type == 2) {  // circular arc
            geo::Vec2 c;
            c.x = RealValue(Expect(tags, i, 10, "HATCH"));
            c.y = RealValue(Expect(tags, i, 20, "HATCH"));
            const double r = RealValue(Expect(tags, i, 40, "HATCH"));
            double a0 = RealValue(Expect(tags, i, 50, "HATCH")) / kDeg;
            double a1 = RealValue(Expect(tags, i, 51, "HATCH")) / kDeg;
            const bool ccw = IntValue(Expect(tags, i, 73, "HATCH")) != 0;
            double sweep = NormalizeAngle(a1 - a0);
            if (sweep == 0.0) sweep = 2.0 * std::numbers::pi;
            if (!ccw) {  // clockwise arcs are stored with mirrored angles
                a0 = -a0;
                sweep = -sweep;
            }
            const geo::Vec2 start{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
            if (std::fabs(sweep) >= 2.0 * std::numbers::pi - kFullTurnSlack) {  // a full circle: two halves
                const geo::Vec2 mid{c.x - r * std::cos(a0) + 0.0, c.y - r * std::sin(a0)};
                const double b = ccw ? 1.0 : -1.0;
                loop.vertices.push_back({start, b});
                loop.vertices.push_back({mid, b});
            } else {
                loop.vertices.push_back({start, std::tan(sweep / 4.0)});
            }
        } else if (type == 3) {  // elliptic arc
            geo::Vec2 c, major;
            c.x = RealValue(Expect(tags, i, 10, "HATCH"));
            c.y = RealValue(Expect(tags, i, 20, "HATCH"));
            major.x = RealValue(Expect(tags, i, 11, "HATCH"));
            major.y = RealValue(Expect(tags, i, 21, "HATCH"));
            const double ratio = RealValue(Expect(tags, i, 40, "HATCH"));
            double a0 = RealValue(Expect(tags, i, 50, "HATCH")) / kDeg;
            double a1 = RealValue(Expect(tags, i, 51, "HATCH")) / kDeg;
            const bool ccw = IntValue(Expect(tags, i, 73, "HATCH")) != 0;
            double sweep = NormalizeAngle(a1 - a0);
            if (sweep == 0.0) sweep = 2.0 * std::numbers::pi;
            if (!ccw) {
                a0 = -a0;
                sweep = -sweep;
            }
            const geo::Vec2 minor{-major.y * ratio, major.x * ratio};
            constexpr int kSteps = 32;
            for (int s = 0; s < kSteps; ++s) {
                const double a = a0 + sweep * s / kSteps;
                loop.vertices.push_back({c + major * std::cos(a) + minor * std::sin(a), 0.0});
            }
        } else if (type == 4) {  // spline: its control points stand for it
            IntValue(Expect(tags, i, 94, "HATCH"));
            IntValue(Expect(tags, i, 73, "HATCH"));
            IntValue(Expect(tags, i, 74, "HATCH"));
            const std::size_t knots = Count(Expect(tags, i, 95, "HATCH"), tags.size() - i, "HATCH");
            const std::size_t points = Count(Expect(tags, i, 96, "HATCH"), tags.size() - i, "HATCH");
            for (std::size_t n = 0; n < knots; ++n) RealValue(Expect(tags, i, 40, "HATCH"));
            for (std::size_t n = 0; n < points; ++n) {
                geo::Vec2 p;
                p.x = RealValue(Expect(tags, i, 10, "HATCH"));
                p.y = RealValue(Expect(tags, i, 20, "HATCH"));
                if (i + 1 < tags.size() && tags[i + 1].code == 42) ++i;
                if (n + 1 < points) loop.vertices.push_back({p, 0.0});
            }
            // Newer files follow with fit points (97 n, then 11/21 each) and the end tangents
            // (12/22, 13/23); they are not needed. A 97 followed by anything else is the path's
            // count of source objects.
            if (i + 2 < tags.size() && tags[i + 1].code == 97 && tags[i + 2].code == 11) {
                ++i;
                const std::size_t fit = Count(tags[i], tags.size() - i, "HATCH");
                for (std::size_t n = 0; n < fit; ++n) {
                    RealValue(Expect(tags, i, 11, "HATCH"));
                    RealValue(Expect(tags, i, 21, "HATCH"));
                }
            }
            for (int tangentCode : {12, 13})
                if (i + 2 < tags.size() && tags[i + 1].code == tangentCode) {
                    RealValue(tags[++i]);
                    RealValue(Expect(tags, i, tangentCode + 10, "HATCH"));
                }
        } else {
            Broken(tags[i], "HATCH", "неизвестный вид ребра границы (" + std::to_string(type) + ")");
        }
    }
}

void ReadBoundaries(HatchRecord& r, const std::vector<Tag>& tags, std::size_t& i) {
    const std::size_t paths = Count(tags[i], tags.size() - i, "HATCH");
    for (std::size_t k = 0; k < paths; ++k) {
        const long flags = IntValue(Expect(tags, i, 92, "HATCH"));
        geo::Loop loop;
        if (flags & 2)
            ReadPolylinePath(loop, tags, i);
        else
            ReadEdgePath(loop, tags, i);
        const std::size_t sources = Count(Expect(tags, i, 97, "HATCH"), tags.size() - i, "HATCH");
        for (std::size_t n = 0; n < sources; ++n) HandleValue(Expect(tags, i, 330, "HATCH"));
        // Drop a repeated first vertex: a loop joins its ends by itself.
        if (loop.vertices.size() > 1 &&
            geo::Distance(loop.vertices.front().p, loop.vertices.back().p) < kRepeatedVertex &&
            loop.vertices.back().bulge == 0.0)
            loop.vertices.pop_back();
        if (loop.vertices.size() >= 2 || (loop.vertices.size() == 1 && loop.vertices[0].bulge != 0.0))
            r.loops.push_back(std::move(loop));
    }
}

void ReadPatternLines(HatchRecord& r, const std::vector<Tag>& tags, std::size_t& i) {
    const std::size_t n = Count(tags[i], tags.size() - i, "HATCH");
    for (std::size_t k = 0; k < n; ++k) {
        PatternLine line;
        line.angle = RealValue(Expect(tags, i, 53, "HATCH")) / kDeg;
        line.base.x = RealValue(Expect(tags, i, 43, "HATCH"));
        line.base.y = RealValue(Expect(tags, i, 44, "HATCH"));
        line.offset.x = RealValue(Expect(tags, i, 45, "HATCH"));
        line.offset.y = RealValue(Expect(tags, i, 46, "HATCH"));
        const std::size_t dashes = Count(Expect(tags, i, 79, "HATCH"), tags.size() - i, "HATCH");
        for (std::size_t d = 0; d < dashes; ++d) line.dashes.push_back(RealValue(Expect(tags, i, 49, "HATCH")));
        r.patternLines.push_back(std::move(line));
    }
}

}  // namespace

const Codec<HatchRecord> kHatch = [] {
    using R = HatchRecord;
    Codec<R> c;
    c.name = "HATCH";
    c.fields = {FMarker<R>("AcDbHatch")};
    c.writeMore = [](TagWriter& w, const R& r) {
        w.Point(10, {0.0, 0.0});
        w.Real(210, 0.0);
        w.Real(220, 0.0);
        w.Real(230, 1.0);
        w.Text(2, r.pattern);
        w.Int(70, r.solid);
        w.Int(71, r.associative);
        w.Int(91, static_cast<long long>(r.loops.size()));
        for (const geo::Loop& loop : r.loops) {
            bool bulges = false;
            for (const auto& v : loop.vertices) bulges = bulges || v.bulge != 0.0;
            w.Int(92, 3);  // external, polyline
            w.Int(72, bulges ? 1 : 0);
            w.Int(73, 1);
            w.Int(93, static_cast<long long>(loop.vertices.size()));
            for (const auto& v : loop.vertices) {
                w.Real(10, v.p.x);
                w.Real(20, v.p.y);
                if (bulges) w.Real(42, v.bulge);
            }
            w.Int(97, 0);
        }
        w.Int(75, r.style);
        w.Int(76, r.patternType);
        if (!r.solid) {
            w.Real(52, r.angle * kDeg);
            w.Real(41, r.scale);
            w.Int(77, 0);
            w.Int(78, static_cast<long long>(r.patternLines.size()));
            for (const PatternLine& line : r.patternLines) {
                w.Real(53, line.angle * kDeg);
                w.Real(43, line.base.x);
                w.Real(44, line.base.y);
                w.Real(45, line.offset.x);
                w.Real(46, line.offset.y);
                w.Int(79, static_cast<long long>(line.dashes.size()));
                for (double d : line.dashes) w.Real(49, d);
            }
        }
        w.Int(98, 0);
    };
    c.readMore = [](R& r, const std::vector<Tag>& tags, std::size_t& i, const ReadContext& ctx) {
        const Tag& t = tags[i];
        switch (t.code) {
            case 2: r.pattern = std::string(Trimmed(TextValue(t, ctx.codePage))); break;
            case 70: r.solid = static_cast<int>(IntValue(t)); break;
            case 71: r.associative = static_cast<int>(IntValue(t)); break;
            case 91: ReadBoundaries(r, tags, i); break;
            case 75: r.style = static_cast<int>(IntValue(t)); break;
            case 76: r.patternType = static_cast<int>(IntValue(t)); break;
            case 52: r.angle = RealValue(t) / kDeg; break;
            case 41: r.scale = RealValue(t); break;
            case 78: ReadPatternLines(r, tags, i); break;
            case 98: {
                const std::size_t seeds = Count(t, tags.size() - i, "HATCH");
                for (std::size_t k = 0; k < seeds; ++k) {
                    RealValue(Expect(tags, i, 10, "HATCH"));
                    RealValue(Expect(tags, i, 20, "HATCH"));
                }
                break;
            }
            default: break;
        }
    };
    return c;
}();

}  // namespace dxf

namespace {

// A hatch's ANSI31 line in the file is the drawing's own when angle and offset agree this
// closely: the file holds them to 17 significant digits, so only another spacing differs more.
constexpr double kSamePatternTolerance = 1e-9;

void Read(EntitySource& in, const RawEntity& raw) {
    dxf::HatchRecord r;
    dxf::kHatch.Read(r, raw.body, raw.xdata, in.Context());
    HatchData h;
    h.pattern = r.pattern;
    h.patternType = r.patternType;
    h.associative = false;
    h.angle = NormalizeAngle(r.angle);
    h.scale = r.scale > 0.0 ? r.scale : 1.0;
    h.loops = std::move(r.loops);
    h.solid = r.solid != 0;
    if (!h.solid) {
        // ANSI31 as this drawing defines it stands as a pattern name and scale; any other
        // pattern, or ANSI31 at another spacing, keeps the lines the file gives.
        bool ours = dxf::Upper(h.pattern) == "ANSI31" && r.patternLines.size() == 1;
        if (ours) {
            h.origin = r.patternLines[0].base;
            const PatternLine expected = HatchPattern(h, in.Doc().Measurement())[0];
            const PatternLine& got = r.patternLines[0];
            const double turn = NormalizeAngle(expected.angle - got.angle + kSamePatternTolerance);
            ours = turn < 2 * kSamePatternTolerance &&
                   geo::Distance(expected.offset, got.offset) < kSamePatternTolerance && got.dashes.empty();
        }
        if (!ours) {
            h.origin = {};
            h.customPattern = std::move(r.patternLines);
        }
    }
    if (!h.loops.empty()) {
        try {
            in.Doc().EvaluateHatch(h);
        } catch (const std::exception&) {
            h.evaluated = false;  // a boundary the pattern cannot be computed in; kept as read
        }
    }
    in.Add(std::move(h), raw);
}

void Write(EntitySink& out, Entity& e) {
    const auto& d = std::get<HatchData>(e.data);
    const unsigned long h = out.Header("HATCH", e);
    dxf::HatchRecord r;
    r.pattern = d.solid ? "SOLID" : d.pattern;
    r.solid = d.solid ? 1 : 0;
    r.associative = 0;  // the boundary entities are not linked to the hatch
    r.loops = d.loops;
    r.patternType = d.patternType;
    r.angle = d.angle;
    r.scale = d.scale;
    r.patternLines = HatchPattern(d, out.Measurement());
    dxf::kHatch.Write(out.Tags(), r);
    e.handle = HexHandle(h);
}

void Extents(geo::Box& box, const EntityData& data) {
    for (const geo::Loop& l : std::get<HatchData>(data).loops) box.Add(geo::PathBox(l.vertices, true));
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<HatchData>(data);
    d.origin = t.Apply(d.origin);
    for (geo::Loop& loop : d.loops) loop.vertices = geo::TransformPath(loop.vertices, t);
    for (geo::Segment& s : d.lines) s = {t.Apply(s.a), t.Apply(s.b)};
    for (PatternLine& family : d.customPattern) {
        const Vec2 zero = t.Apply(Vec2{0.0, 0.0});
        family.base = t.Apply(family.base);
        family.offset = t.Apply(family.offset) - zero;
        family.angle = MapAngle(family.angle, t);
    }
    const double line = MapAngle(Ansi31LineAngle(d.angle), t);
    d.angle = NormalizeAngle(line - Ansi31LineAngle(0.0));
}

void Scale(EntityData& data, double k) { std::get<HatchData>(data).scale *= k; }

void Describe(inspect::EntityInfo& info, const Entity& e, int measurement) {
    const auto& d = std::get<HatchData>(e.data);
    inspect::HatchInfo& h = info.hatch;
    h.pattern = d.solid ? "SOLID" : d.pattern;
    h.patternType = d.patternType;
    h.associative = d.associative;
    h.angle = d.angle;
    h.scale = d.scale;
    const auto pattern = HatchPattern(d, measurement);
    if (!pattern.empty()) {
        const geo::Vec2 dir{std::cos(pattern[0].angle), std::sin(pattern[0].angle)};
        h.spacing = std::fabs(geo::Cross(dir, pattern[0].offset));
    }
    h.loops = d.loops;
    h.evaluated = d.evaluated;
    h.lines = d.lines;
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Hatch>() {
    static const KindDef kind{"Hatch", {{"HATCH", Read}}, Write, Extents, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
