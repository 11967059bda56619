// Circles: CIRCLE in the file.
#include "server/entities/Kinds.h"

namespace drawsrv {

namespace dxf {

const Codec<CircleData> kCircle = [] {
    Codec<CircleData> c;
    c.name = "CIRCLE";
    c.fields = {FMarker<CircleData>("AcDbCircle"), FPoint(10, &CircleData::center), FReal(40, &CircleData::radius)};
    return c;
}();

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    CircleData c;
    dxf::kCircle.Read(c, raw.body, raw.xdata, in.Context());
    if (!(c.radius > 0.0)) return;
    in.Add(c, raw);
}

void Write(EntitySink& out, Entity& e) { WriteAsRecord(out, e, dxf::kCircle); }

void Extents(geo::Box& box, const EntityData& data) {
    const auto& d = std::get<CircleData>(data);
    box.Add(Vec2{d.center.x - d.radius, d.center.y - d.radius});
    box.Add(Vec2{d.center.x + d.radius, d.center.y + d.radius});
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<CircleData>(data);
    d.center = t.Apply(d.center);
}

void Scale(EntityData& data, double k) { std::get<CircleData>(data).radius *= k; }

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<CircleData>(e.data);
    info.circle = {d.center, d.radius};
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Circle>() {
    static const KindDef kind{"Circle", {{"CIRCLE", Read}}, Write, Extents, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
