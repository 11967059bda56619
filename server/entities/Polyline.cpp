// Polylines: written as LWPOLYLINE; read from LWPOLYLINE, LINE and the older POLYLINE with its
// VERTEX entities. A closed outline repeats its first vertex (the closed flag is never set).
#include "server/dxf/Xdata.h"
#include "server/entities/Kinds.h"

namespace drawsrv {

namespace dxf {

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
        WriteOwnRecord(w, "REGION");
        w.Int(1071, r.regionGroup);
    };
    c.readXdata = [](LwPolylineRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
        ForEachOwnRecord(xdata, "REGION", [&](std::size_t k) {
            if (k < xdata.size() && xdata[k].code == 1071) r.regionGroup = IntValue(xdata[k]);
        });
    };
    return c;
}();

const Codec<LineRecord> kLine = [] {
    Codec<LineRecord> c;
    c.name = "LINE";
    c.fields = {FMarker<LineRecord>("AcDbLine"), FPoint(10, &LineRecord::a), FPoint(11, &LineRecord::b)};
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

}  // namespace dxf

namespace {

void ReadLwPolyline(EntitySource& in, const RawEntity& raw) {
    dxf::LwPolylineRecord r;
    dxf::kLwPolyline.Read(r, raw.body, raw.xdata, in.Context());
    if (r.vertices.size() < 2 && !(r.vertices.size() == 1 && r.regionGroup > 0)) return;
    if (r.regionGroup > 0 && !in.InBlock()) {
        // A loop of a region: the loops with one number make one region.
        in.AddRegionLoop(r.regionGroup, geo::Loop{r.vertices}, raw);
        return;
    }
    PolylineData p;
    p.vertices = std::move(r.vertices);
    // A closed polyline becomes an outline that repeats its first vertex.
    if ((r.flags & 1) &&
        (geo::Distance(p.vertices.front().p, p.vertices.back().p) > 0.0 || p.vertices.back().bulge != 0.0)) {
        geo::BulgeVertex first = p.vertices.front();
        first.bulge = 0.0;
        p.vertices.push_back(first);
    }
    p.vertices.back().bulge = 0.0;
    in.Add(std::move(p), raw);
}

void ReadLine(EntitySource& in, const RawEntity& raw) {
    dxf::LineRecord r;
    dxf::kLine.Read(r, raw.body, raw.xdata, in.Context());
    in.Add(PolylineData{{{r.a, 0.0}, {r.b, 0.0}}}, raw);
}

void ReadOldPolyline(EntitySource& in, const RawEntity& raw) {
    dxf::OldPolylineRecord r;
    dxf::kOldPolyline.Read(r, raw.body, raw.xdata, in.Context());
    if (r.flags & (16 | 64)) return;  // meshes
    PolylineData p;
    for (const RawEntity& v : raw.children) {
        dxf::VertexRecord vr;
        dxf::kVertex.Read(vr, v.body, v.xdata, in.Context());
        if (vr.flags & 16) continue;  // spline frame
        p.vertices.push_back({vr.p, vr.bulge});
    }
    if (p.vertices.size() < 2) return;
    if ((r.flags & 1) && geo::Distance(p.vertices.front().p, p.vertices.back().p) > 0.0)
        p.vertices.push_back({p.vertices.front().p, 0.0});
    p.vertices.back().bulge = 0.0;
    in.Add(std::move(p), raw);
}

void Write(EntitySink& out, Entity& e) {
    const auto& d = std::get<PolylineData>(e.data);
    const unsigned long h = out.Header("LWPOLYLINE", e);
    dxf::LwPolylineRecord r;
    r.vertices = d.vertices;
    dxf::kLwPolyline.Write(out.Tags(), r);
    e.handle = HexHandle(h);
}

void Extents(geo::Box& box, const EntityData& data) {
    box.Add(geo::PathBox(std::get<PolylineData>(data).vertices, false));
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<PolylineData>(data);
    d.vertices = geo::TransformPath(d.vertices, t);
}

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    info.polyline.vertices = std::get<PolylineData>(e.data).vertices;
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Polyline>() {
    static const KindDef kind{"Polyline",
                              {{"LWPOLYLINE", ReadLwPolyline}, {"LINE", ReadLine}, {"POLYLINE", ReadOldPolyline}},
                              Write,
                              Extents,
                              Transform,
                              nullptr,
                              Describe};
    return kind;
}

}  // namespace drawsrv
