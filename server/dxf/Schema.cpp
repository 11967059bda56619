#include "server/dxf/Schema.h"

#include <cmath>
#include <numbers>

#include "server/ServerError.h"

namespace drawsrv::dxf {

namespace {

constexpr double kDeg = 180.0 / std::numbers::pi;
// A boundary's last vertex that lies this close to its first one repeats it (the file's rounding
// of one point written twice is far smaller).
constexpr double kRepeatedVertex = 1e-12;
// An arc edge whose sweep falls short of a full turn by less than this is a full circle.
constexpr double kFullTurnSlack = 1e-12;

template <class T>
Field<T> FMarker(const char* name) {
    Field<T> f;
    f.type = FieldType::Marker;
    f.code = 100;
    f.constantText = name;
    return f;
}
template <class T>
Field<T> FReal(int code, double T::*m) {
    Field<T> f;
    f.type = FieldType::Real;
    f.code = code;
    f.real = m;
    return f;
}
template <class T>
Field<T> FAngle(int code, double T::*m) {
    Field<T> f = FReal(code, m);
    f.type = FieldType::Angle;
    return f;
}
template <class T>
Field<T> FInt(int code, int T::*m) {
    Field<T> f;
    f.type = FieldType::Int;
    f.code = code;
    f.integer = m;
    return f;
}
template <class T>
Field<T> FText(int code, std::string T::*m) {
    Field<T> f;
    f.type = FieldType::Text;
    f.code = code;
    f.text = m;
    return f;
}
template <class T>
Field<T> FPoint(int code, geo::Vec2 T::*m) {
    Field<T> f;
    f.type = FieldType::Point;
    f.code = code;
    f.point = m;
    return f;
}
template <class T>
Field<T> FConstInt(int code, int value) {
    Field<T> f;
    f.type = FieldType::ConstInt;
    f.code = code;
    f.constant = value;
    return f;
}
template <class T>
Field<T> FConstReal(int code, double value) {
    Field<T> f;
    f.type = FieldType::ConstReal;
    f.code = code;
    f.constant = value;
    return f;
}
template <class T>
Field<T> FConstText(int code, const char* value) {
    Field<T> f;
    f.type = FieldType::ConstText;
    f.code = code;
    f.constantText = value;
    return f;
}

[[noreturn]] void Broken(const Tag& at, const char* entity, const std::string& what) {
    Fail("строка " + std::to_string(at.line) + ": " + entity + ": " + what);
}

// The tag after `i`, which must carry `code`.
const Tag& Expect(const std::vector<Tag>& tags, std::size_t& i, int code, const char* entity) {
    if (i + 1 >= tags.size()) Broken(tags.back(), entity, "данные оборваны (ожидался код " + std::to_string(code) + ")");
    const Tag& t = tags[++i];
    if (t.code != code)
        Broken(t, entity, "ожидался код " + std::to_string(code) + ", а стоит " + std::to_string(t.code));
    return t;
}

// A count read from a file, refused when it cannot be true for the tags that are left.
std::size_t Count(const Tag& t, std::size_t tagsLeft, const char* entity) {
    const long n = IntValue(t);
    if (n < 0 || static_cast<std::size_t>(n) > tagsLeft)
        Broken(t, entity, "неверное число элементов (" + std::to_string(n) + ")");
    return static_cast<std::size_t>(n);
}

// The style overrides of extended data: 1001 ACAD, 1000 DSTYLE, 1002 {, pairs of 1070 code and
// value, 1002 }. Calls `pair(code, tag)` for each.
template <class F>
void ReadDimStyleOverrides(const std::vector<Tag>& xdata, F pair) {
    bool inAcad = false, inStyle = false;
    for (std::size_t i = 0; i < xdata.size(); ++i) {
        const Tag& t = xdata[i];
        if (t.code == 1001) {
            inAcad = Trimmed(t.value) == "ACAD";
            inStyle = false;
        } else if (inAcad && t.code == 1000 && Trimmed(t.value) == "DSTYLE") {
            inStyle = true;
        } else if (inStyle && t.code == 1070 && i + 1 < xdata.size()) {
            const int code = static_cast<int>(IntValue(t));
            pair(code, xdata[++i]);
        } else if (inStyle && t.code == 1002 && Trimmed(t.value) == "}") {
            inStyle = false;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
template <class T>
void Codec<T>::Write(TagWriter& w, const T& v) const {
    for (const Field<T>& f : fields) {
        switch (f.type) {
            case FieldType::Marker: w.Text(100, f.constantText); break;
            case FieldType::Real: w.Real(f.code, v.*(f.real)); break;
            case FieldType::Angle: w.Real(f.code, v.*(f.real) * kDeg); break;
            case FieldType::Int: w.Int(f.code, v.*(f.integer)); break;
            case FieldType::Text: w.Text(f.code, v.*(f.text)); break;
            case FieldType::Point: w.Point(f.code, v.*(f.point)); break;
            case FieldType::ConstInt: w.Int(f.code, static_cast<long long>(f.constant)); break;
            case FieldType::ConstReal: w.Real(f.code, f.constant); break;
            case FieldType::ConstText: w.Text(f.code, f.constantText); break;
        }
    }
    if (writeMore) writeMore(w, v);
    if (writeXdata) writeXdata(w, v);
}

template <class T>
void Codec<T>::Read(T& v, const std::vector<Tag>& body, const std::vector<Tag>& xdata, const ReadContext& ctx) const {
    for (std::size_t i = 0; i < body.size(); ++i) {
        const Tag& t = body[i];
        if (t.code == 100) continue;
        bool taken = false;
        for (const Field<T>& f : fields) {
            if (f.type == FieldType::Point) {
                if (t.code == f.code) {
                    (v.*(f.point)).x = RealValue(t);
                    taken = true;
                } else if (t.code == f.code + 10) {
                    (v.*(f.point)).y = RealValue(t);
                    taken = true;
                } else if (t.code == f.code + 20) {
                    taken = true;
                }
            } else if (t.code == f.code) {
                switch (f.type) {
                    case FieldType::Real: v.*(f.real) = RealValue(t); break;
                    case FieldType::Angle: v.*(f.real) = RealValue(t) / kDeg; break;
                    case FieldType::Int: v.*(f.integer) = static_cast<int>(IntValue(t)); break;
                    case FieldType::Text: v.*(f.text) = TextValue(t, ctx.codePage); break;
                    default: break;
                }
                taken = true;
            }
            if (taken) break;
        }
        if (!taken && readMore) readMore(v, body, i, ctx);
    }
    if (readXdata && !xdata.empty()) readXdata(v, xdata, ctx);
}

// ---------------------------------------------------------------------------------------------
// LWPOLYLINE: count, flags and the vertices with their bulges. A region's loop carries the
// number of its region in the server's extended data.
const Codec<LwPolylineRecord> kLwPolyline = [] {
    Codec<LwPolylineRecord> c;
    c.name = "LWPOLYLINE";
    c.fields = {FMarker<LwPolylineRecord>("AcDbPolyline")};
    c.writeMore = [](TagWriter& w, const LwPolylineRecord& r) {
        w.Int(90, static_cast<long long>(r.vertices.size()));
        w.Int(70, r.flags);
        w.Real(43, 0.0);
        for (const geo::BulgeVertex& v : r.vertices) {
            w.Real(10, v.p.x);
            w.Real(20, v.p.y);
            if (v.bulge != 0.0) w.Real(42, v.bulge);
        }
    };
    c.readMore = [](LwPolylineRecord& r, const std::vector<Tag>& tags, std::size_t& i, const ReadContext&) {
        const Tag& t = tags[i];
        switch (t.code) {
            case 70: r.flags = static_cast<int>(IntValue(t)); break;
            case 10: r.vertices.push_back({{RealValue(t), 0.0}, 0.0}); break;
            case 20:
                if (r.vertices.empty()) Broken(t, "LWPOLYLINE", "координата y без x");
                r.vertices.back().p.y = RealValue(t);
                break;
            case 42:
                if (r.vertices.empty()) Broken(t, "LWPOLYLINE", "выпуклость без вершины");
                r.vertices.back().bulge = RealValue(t);
                break;
            default: break;
        }
    };
    c.writeXdata = [](TagWriter& w, const LwPolylineRecord& r) {
        if (r.regionGroup <= 0) return;
        w.Text(1001, kAppName);
        w.Text(1000, "REGION");
        w.Int(1071, r.regionGroup);
    };
    c.readXdata = [](LwPolylineRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
        for (std::size_t i = 0; i + 2 < xdata.size(); ++i)
            if (xdata[i].code == 1001 && Trimmed(xdata[i].value) == kAppName && xdata[i + 1].code == 1000 &&
                Trimmed(xdata[i + 1].value) == "REGION" && xdata[i + 2].code == 1071)
                r.regionGroup = IntValue(xdata[i + 2]);
    };
    return c;
}();

const Codec<LineRecord> kLine = [] {
    Codec<LineRecord> c;
    c.name = "LINE";
    c.fields = {FMarker<LineRecord>("AcDbLine"), FPoint(10, &LineRecord::a), FPoint(11, &LineRecord::b)};
    return c;
}();

const Codec<ArcData> kArc = [] {
    Codec<ArcData> c;
    c.name = "ARC";
    c.fields = {FMarker<ArcData>("AcDbCircle"), FPoint(10, &ArcData::center), FReal(40, &ArcData::radius),
                FMarker<ArcData>("AcDbArc"),    FAngle(50, &ArcData::startAngle), FAngle(51, &ArcData::endAngle)};
    return c;
}();

const Codec<CircleData> kCircle = [] {
    Codec<CircleData> c;
    c.name = "CIRCLE";
    c.fields = {FMarker<CircleData>("AcDbCircle"), FPoint(10, &CircleData::center), FReal(40, &CircleData::radius)};
    return c;
}();

// MTEXT: the text in pieces of at most 250 bytes (3 ... 3, then 1); a direction vector (11)
// from other programs stands for the rotation.
const Codec<MTextData> kMText = [] {
    Codec<MTextData> c;
    c.name = "MTEXT";
    c.fields = {FMarker<MTextData>("AcDbMText"),   FPoint(10, &MTextData::insertion), FReal(40, &MTextData::height),
                FReal(41, &MTextData::width),      FInt(71, &MTextData::attachment),  FConstInt<MTextData>(72, 1),
                FText(7, &MTextData::style),       FAngle(50, &MTextData::rotation),  FConstInt<MTextData>(73, 1),
                FReal(44, &MTextData::lineSpacing)};
    c.writeMore = [](TagWriter& w, const MTextData& m) {
        // Pieces are cut between characters of the encoded text, never inside an escape.
        TagWriter encoded;
        encoded.Text(1, m.text);
        std::string_view all = encoded.Buffer();
        all.remove_prefix(2);       // "1\n"
        all.remove_suffix(1);       // "\n"
        while (all.size() > 250) {
            std::size_t cut = 250;
            const std::size_t slash = all.rfind('\\', cut - 1);
            if (slash != std::string_view::npos && slash + 7 > cut && slash > 0) cut = slash;
            if (all[cut - 1] == '^') --cut;
            w.Buffer() += "3\n";
            w.Buffer().append(all.substr(0, cut));
            w.Buffer() += "\n";
            all.remove_prefix(cut);
        }
        w.Buffer() += "1\n";
        w.Buffer().append(all);
        w.Buffer() += "\n";
    };
    c.readMore = [](MTextData& m, const std::vector<Tag>& tags, std::size_t& i, const ReadContext& ctx) {
        const Tag& t = tags[i];
        if (t.code == 1 || t.code == 3) {
            m.text += TextValue(t, ctx.codePage);
        } else if (t.code == 11) {
            const double x = RealValue(t);
            const double y = RealValue(Expect(tags, i, 21, "MTEXT"));
            if (x != 0.0 || y != 0.0) m.rotation = NormalizeAngle(std::atan2(y, x));
        }
    };
    return c;
}();

const Codec<TextData> kText = [] {
    Codec<TextData> c;
    c.name = "TEXT";
    c.fields = {FMarker<TextData>("AcDbText"), FPoint(10, &TextData::insertion),   FReal(40, &TextData::height),
                FText(1, &TextData::text),     FAngle(50, &TextData::rotation),    FReal(41, &TextData::widthFactor),
                FText(7, &TextData::style),    FInt(72, &TextData::horizontal),    FPoint(11, &TextData::alignment),
                FMarker<TextData>("AcDbText"), FInt(73, &TextData::vertical)};
    return c;
}();

// LEADER: the vertices, the arrow flag and the path type; the arrowhead as an override of the
// leader's arrow block (DIMLDRBLK) in the extended data.
const Codec<LeaderRecord> kLeader = [] {
    Codec<LeaderRecord> c;
    c.name = "LEADER";
    c.fields = {FMarker<LeaderRecord>("AcDbLeader"), FConstText<LeaderRecord>(3, "STANDARD")};
    c.writeMore = [](TagWriter& w, const LeaderRecord& r) {
        const LeaderData& l = r.leader;
        w.Int(71, l.HasArrow() && !r.drawnArrow ? 1 : 0);
        w.Int(72, (l.leaderType == 1 || l.leaderType == 3) ? 1 : 0);
        w.Int(73, 3);  // no annotation
        w.Int(74, 1);
        w.Int(75, 0);
        w.Real(40, 0.0);
        w.Real(41, 0.0);
        w.Int(76, static_cast<long long>(l.points.size()));
        for (const geo::Vec2& p : l.points) w.Point(10, p);
        w.Real(210, 0.0);
        w.Real(220, 0.0);
        w.Real(230, 1.0);
        w.Point(211, {1.0, 0.0});
    };
    c.readMore = [](LeaderRecord& r, const std::vector<Tag>& tags, std::size_t& i, const ReadContext&) {
        const Tag& t = tags[i];
        LeaderData& l = r.leader;
        switch (t.code) {
            case 71: l.leaderType = (l.leaderType & 1) | (IntValue(t) ? 2 : 0); break;
            case 72: l.leaderType = (l.leaderType & 2) | (IntValue(t) ? 1 : 0); break;
            case 10: l.points.push_back({RealValue(t), 0.0}); break;
            case 20:
                if (l.points.empty()) Broken(t, "LEADER", "координата y без x");
                l.points.back().y = RealValue(t);
                break;
            default: break;
        }
    };
    c.writeXdata = [](TagWriter& w, const LeaderRecord& r) {
        if (!r.drawnArrow) return;
        w.Text(1001, kAppName);
        w.Text(1000, "LEADER");
        w.Int(1070, r.leader.leaderType);
        w.Int(1070, r.leader.arrowhead);
    };
    c.readXdata = [](LeaderRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
        ReadDimStyleOverrides(xdata, [&](int code, const Tag& value) {
            if (code == 341 && value.code == 1005) r.arrowBlock = HandleValue(value);
        });
        for (std::size_t i = 0; i + 3 < xdata.size(); ++i)
            if (xdata[i].code == 1001 && Trimmed(xdata[i].value) == kAppName && xdata[i + 1].code == 1000 &&
                Trimmed(xdata[i + 1].value) == "LEADER" && xdata[i + 2].code == 1070 && xdata[i + 3].code == 1070) {
                r.drawnArrow = true;
                r.leader.leaderType = static_cast<int>(IntValue(xdata[i + 2]));
                r.leader.arrowhead = static_cast<int>(IntValue(xdata[i + 3]));
            }
    };
    return c;
}();

// DIMENSION: the common part, then the part of each kind; the style overrides in the extended
// data (ACAD DSTYLE) so that a program that rebuilds the dimension shows what the block shows.
namespace {
std::vector<Field<DimensionRecord>> DimensionCommon() {
    using R = DimensionRecord;
    return {FMarker<R>("AcDbDimension"), FText(2, &R::block),         FPoint(10, &R::definition),
            FPoint(11, &R::textMiddle),  FInt(70, &R::flags),         FInt(71, &R::attachment),
            FConstInt<R>(72, 1),         FConstReal<R>(41, 1.0),      FReal(42, &R::measurement),
            FText(1, &R::text),          FText(3, &R::style)};
}

void WriteDimStyleOverrides(TagWriter& w, const DimensionRecord& r) {
    const geo::DimStyle& s = r.dimStyle;
    w.Text(1001, "ACAD");
    w.Text(1000, "DSTYLE");
    w.Text(1002, "{");
    auto real = [&](int code, double v) {
        w.Int(1070, code);
        w.Real(1040, v);
    };
    auto integer = [&](int code, int v) {
        w.Int(1070, code);
        w.Int(1070, v);
    };
    real(140, s.textHeight);                    // DIMTXT
    real(147, s.textGap);                       // DIMGAP
    real(41, s.arrowSize);                      // DIMASZ
    real(44, s.extExtension);                   // DIMEXE
    real(42, s.extOffset);                      // DIMEXO
    integer(77, s.verticalPosition);            // DIMTAD
    integer(280, s.horizontalPosition);         // DIMJUST
    integer(73, s.textInsideAlign ? 0 : 1);     // DIMTIH: 0 aligned with the line
    integer(74, s.textOutsideAlign ? 0 : 1);    // DIMTOH
    w.Text(1002, "}");
    if (r.hasGiven) {
        w.Text(1001, kAppName);
        w.Text(1000, "DIMENSION");
        w.Point(1010, r.givenText);
        w.Point(1010, r.givenDimLine);
    }
}

void ReadDimStyle(DimensionRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
    geo::DimStyle& s = r.dimStyle;
    ReadDimStyleOverrides(xdata, [&](int code, const Tag& v) {
        switch (code) {
            case 140: s.textHeight = RealValue(v); break;
            case 147: s.textGap = RealValue(v); break;
            case 41: s.arrowSize = RealValue(v); break;
            case 44: s.extExtension = RealValue(v); break;
            case 42: s.extOffset = RealValue(v); break;
            case 77: s.verticalPosition = static_cast<int>(IntValue(v)); break;
            case 280: s.horizontalPosition = static_cast<int>(IntValue(v)); break;
            case 73: s.textInsideAlign = IntValue(v) == 0; break;
            case 74: s.textOutsideAlign = IntValue(v) == 0; break;
            default: break;
        }
    });
    for (std::size_t i = 0; i + 7 < xdata.size(); ++i)
        if (xdata[i].code == 1001 && Trimmed(xdata[i].value) == kAppName && xdata[i + 1].code == 1000 &&
            Trimmed(xdata[i + 1].value) == "DIMENSION" && xdata[i + 2].code == 1010 && xdata[i + 3].code == 1020 &&
            xdata[i + 5].code == 1010 && xdata[i + 6].code == 1020) {
            r.hasGiven = true;
            r.givenText = {RealValue(xdata[i + 2]), RealValue(xdata[i + 3])};
            r.givenDimLine = {RealValue(xdata[i + 5]), RealValue(xdata[i + 6])};
        }
}

Codec<DimensionRecord> DimensionCodec(std::vector<Field<DimensionRecord>> tail) {
    Codec<DimensionRecord> c;
    c.name = "DIMENSION";
    c.fields = DimensionCommon();
    c.fields.insert(c.fields.end(), tail.begin(), tail.end());
    c.writeXdata = WriteDimStyleOverrides;
    c.readXdata = ReadDimStyle;
    return c;
}
}  // namespace

const Codec<DimensionRecord> kDimRotated = DimensionCodec(
    {FMarker<DimensionRecord>("AcDbAlignedDimension"), FPoint(13, &DimensionRecord::p13),
     FPoint(14, &DimensionRecord::p14), FAngle(50, &DimensionRecord::rotation),
     FMarker<DimensionRecord>("AcDbRotatedDimension")});
const Codec<DimensionRecord> kDimRadial =
    DimensionCodec({FMarker<DimensionRecord>("AcDbRadialDimension"), FPoint(15, &DimensionRecord::p15),
                    FReal(40, &DimensionRecord::leaderLength)});
const Codec<DimensionRecord> kDimDiametric =
    DimensionCodec({FMarker<DimensionRecord>("AcDbDiametricDimension"), FPoint(15, &DimensionRecord::p15),
                    FReal(40, &DimensionRecord::leaderLength)});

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
        if (loop.vertices.size() > 1 && geo::Distance(loop.vertices.front().p, loop.vertices.back().p) < kRepeatedVertex &&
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

const Codec<SolidRecord> kSolid = [] {
    using R = SolidRecord;
    Codec<R> c;
    c.name = "SOLID";
    c.fields = {FMarker<R>("AcDbTrace"), FPoint(10, &R::p0), FPoint(11, &R::p1), FPoint(12, &R::p2),
                FPoint(13, &R::p3)};
    return c;
}();

const Codec<PointRecord> kPoint = [] {
    Codec<PointRecord> c;
    c.name = "POINT";
    c.fields = {FMarker<PointRecord>("AcDbPoint"), FPoint(10, &PointRecord::p)};
    return c;
}();

const Codec<InsertRecord> kInsert = [] {
    using R = InsertRecord;
    Codec<R> c;
    c.name = "INSERT";
    c.fields = {FMarker<R>("AcDbBlockReference"), FText(2, &R::block),       FPoint(10, &R::insertion),
                FReal(41, &R::xScale),            FReal(42, &R::yScale),     FReal(43, &R::zScale),
                FAngle(50, &R::rotation)};
    return c;
}();

const Codec<OldPolylineRecord> kOldPolyline = [] {
    Codec<OldPolylineRecord> c;
    c.name = "POLYLINE";
    c.fields = {FInt(70, &OldPolylineRecord::flags)};
    return c;
}();

const Codec<VertexRecord> kVertex = [] {
    using R = VertexRecord;
    Codec<R> c;
    c.name = "VERTEX";
    c.fields = {FPoint(10, &R::p), FReal(42, &R::bulge), FInt(70, &R::flags)};
    return c;
}();

const Codec<BlockRecord> kBlock = [] {
    using R = BlockRecord;
    Codec<R> c;
    c.name = "BLOCK";
    c.fields = {FMarker<R>("AcDbBlockBegin"), FText(2, &R::name), FInt(70, &R::flags), FPoint(10, &R::base)};
    c.writeMore = [](TagWriter& w, const R& r) {
        w.Text(3, r.name);
        w.Text(1, "");
    };
    return c;
}();

template struct Codec<LwPolylineRecord>;
template struct Codec<LineRecord>;
template struct Codec<ArcData>;
template struct Codec<CircleData>;
template struct Codec<MTextData>;
template struct Codec<TextData>;
template struct Codec<LeaderRecord>;
template struct Codec<DimensionRecord>;
template struct Codec<HatchRecord>;
template struct Codec<SolidRecord>;
template struct Codec<PointRecord>;
template struct Codec<InsertRecord>;
template struct Codec<OldPolylineRecord>;
template struct Codec<VertexRecord>;
template struct Codec<BlockRecord>;

}  // namespace drawsrv::dxf
