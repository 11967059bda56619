// Leaders: LEADER in the file. Viewers draw a leader's own arrow as they please (some always as
// a closed arrow), so any arrowhead but the default one is drawn by the server beside the leader
// (every viewer shows it the same); the leader itself then has no arrow of its own, and its
// arrowhead type and leader type go into the server's extended data.
#include "server/dxf/Xdata.h"
#include "server/entities/Kinds.h"

namespace drawsrv {

namespace {

// The standard arrowhead blocks by arrowhead type (acArrowDefault 0 has no block of its own).
constexpr const char* kArrowNames[] = {"",          "_CLOSEDBLANK", "_CLOSED",   "_DOT",       "_ARCHTICK",
                                       "_OBLIQUE",  "_OPEN",        "_ORIGIN",   "_ORIGIN2",   "_OPEN90",
                                       "_OPEN30",   "_DOTSMALL",    "_DOTBLANK", "_SMALL",     "_BOXBLANK",
                                       "_BOXFILLED", "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL", "_NONE"};
constexpr int kArrowCount = 20;

// The arrowhead type of a block name ("_DOTSMALL" ...), 0 for an unknown one.
int ArrowheadOfBlock(const std::string& name) {
    const std::string upper = dxf::Upper(name);
    for (int a = 1; a < kArrowCount; ++a)
        if (upper == kArrowNames[a]) return a;
    return 0;
}

}  // namespace

namespace dxf {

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
        WriteOwnRecord(w, "LEADER");
        w.Int(1070, r.leader.leaderType);
        w.Int(1070, r.leader.arrowhead);
    };
    c.readXdata = [](LeaderRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
        ReadDimStyleOverrides(xdata, [&](int code, const Tag& value) {
            if (code == 341 && value.code == 1005) r.arrowBlock = HandleValue(value);
        });
        ForEachOwnRecord(xdata, "LEADER", [&](std::size_t k) {
            if (k + 1 < xdata.size() && xdata[k].code == 1070 && xdata[k + 1].code == 1070) {
                r.drawnArrow = true;
                r.leader.leaderType = static_cast<int>(IntValue(xdata[k]));
                r.leader.arrowhead = static_cast<int>(IntValue(xdata[k + 1]));
            }
        });
    };
    return c;
}();

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    dxf::LeaderRecord r;
    dxf::kLeader.Read(r, raw.body, raw.xdata, in.Context());
    if (r.leader.points.size() < 2) return;
    if (r.arrowBlock && !r.drawnArrow) {
        if (const std::string* name = in.BlockRecordName(r.arrowBlock)) r.leader.arrowhead = ArrowheadOfBlock(*name);
    }
    in.Add(std::move(r.leader), raw);
}

// A filled disc: a solid hatch of a circle drawn in two halves.
void SolidDisc(EntitySink& out, Vec2 center, double radius, const Entity& e) {
    dxf::HatchRecord r;
    r.pattern = "SOLID";
    r.solid = 1;
    r.loops.push_back(geo::Loop{{{{center.x + radius, center.y}, 1.0}, {{center.x - radius, center.y}, 1.0}}});
    out.Header("HATCH", e);
    dxf::kHatch.Write(out.Tags(), r);
}

// The arrowhead of a leader, drawn beside it at its first vertex in the leader's colour, each
// piece marked as the server's own drawing of the arrow (the reader leaves such pieces out).
void DrawArrow(EntitySink& out, const Entity& e, const LeaderData& l) {
    if (l.points.size() < 2) return;
    dxf::TagWriter& w = out.Tags();
    const geo::Arrowhead s = geo::ArrowheadAt(l.arrowhead, l.points[0], l.points[1], geo::DimStyle{}.arrowSize);
    for (const geo::Segment& line : s.lines) {
        out.Header("LINE", e);
        dxf::kLine.Write(w, {line.a, line.b});
        dxf::WriteOwnRecord(w, "ARROW");
    }
    for (const geo::Arrowhead::Circle& c : s.circles) {
        out.Header("CIRCLE", e);
        dxf::kCircle.Write(w, {c.center, c.radius});
        dxf::WriteOwnRecord(w, "ARROW");
    }
    for (const geo::Arrowhead::Circle& d : s.discs) {
        SolidDisc(out, d.center, d.radius, e);
        dxf::WriteOwnRecord(w, "ARROW");
    }
    for (const auto& outline : s.outlines) {
        dxf::LwPolylineRecord r;
        for (Vec2 p : outline) r.vertices.push_back({p, 0.0});
        r.flags = 1;
        out.Header("LWPOLYLINE", e);
        dxf::kLwPolyline.Write(w, r);
        dxf::WriteOwnRecord(w, "ARROW");
    }
    for (const auto& solid : s.solids) {
        out.Header("SOLID", e);
        dxf::kSolid.Write(w, {solid[0], solid[1], solid[2], solid[3]});
        dxf::WriteOwnRecord(w, "ARROW");
    }
}

void Write(EntitySink& out, Entity& e) {
    const auto& d = std::get<LeaderData>(e.data);
    const unsigned long h = out.Header("LEADER", e);
    dxf::LeaderRecord r;
    r.leader = d;
    r.drawnArrow = d.HasArrow() && d.arrowhead > 0 && d.arrowhead < kArrowCount;
    dxf::kLeader.Write(out.Tags(), r);
    e.handle = HexHandle(h);
    if (r.drawnArrow) DrawArrow(out, e, d);
}

void Extents(geo::Box& box, const EntityData& data) {
    for (Vec2 p : std::get<LeaderData>(data).points) box.Add(p);
}

void Transform(EntityData& data, const geo::Transform& t) {
    for (Vec2& p : std::get<LeaderData>(data).points) p = t.Apply(p);
}

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<LeaderData>(e.data);
    info.leader.points = d.points;
    info.leader.leaderType = d.leaderType;
    info.leader.arrowhead = d.arrowhead;
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Leader>() {
    static const KindDef kind{"Leader", {{"LEADER", Read}}, Write, Extents, Transform, nullptr, Describe};
    return kind;
}

}  // namespace drawsrv
