// Regions: written as their boundary loops, because no free CAD program reads ACIS region data;
// each loop a closed LWPOLYLINE with bulges, all marked with the region's number within the file
// (1, 2, ... in drawing order) in the server's extended data so that they read back as one region
// (the polyline reader gathers them).
#include "server/entities/Kinds.h"

namespace drawsrv {

namespace {

void Write(EntitySink& out, Entity& e) {
    const auto& d = std::get<RegionData>(e.data);
    e.handle.clear();
    // A region without area has no loop to write and takes no number.
    if (d.shape.loops.empty()) return;
    const long number = out.NextRegionNumber();
    for (const geo::Loop& loop : d.shape.loops) {
        const unsigned long h = out.Header("LWPOLYLINE", e);
        if (e.handle.empty()) e.handle = HexHandle(h);
        dxf::LwPolylineRecord r;
        r.vertices = loop.vertices;
        r.flags = 1;
        r.regionGroup = number;
        dxf::kLwPolyline.Write(out.Tags(), r);
    }
}

void Extents(geo::Box& box, const EntityData& data) {
    for (const geo::Loop& l : std::get<RegionData>(data).shape.loops) box.Add(geo::PathBox(l.vertices, true));
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<RegionData>(data);
    d.shape = geo::TransformShape(d.shape, t);
}

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<RegionData>(e.data);
    info.region.loops = d.shape.loops;
    try {
        info.region.area = d.shape.loops.empty() ? 0.0 : geo::Area(d.shape);
    } catch (const std::exception&) {
        info.region.area = 0.0;
    }
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Region>() {
    static const KindDef kind{"Region", {}, Write, Extents, Transform, nullptr, Describe};
    return kind;
}

}  // namespace drawsrv
