// Arcs: counter-clockwise from the start angle to the end angle; ARC in the file.
#include <cmath>

#include "server/entities/Kinds.h"

namespace drawsrv {

Vec2 ArcData::StartPoint() const {
    return {center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
}
Vec2 ArcData::EndPoint() const {
    return {center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle)};
}

namespace dxf {

const Codec<ArcData> kArc = [] {
    Codec<ArcData> c;
    c.name = "ARC";
    c.fields = {FMarker<ArcData>("AcDbCircle"), FPoint(10, &ArcData::center), FReal(40, &ArcData::radius),
                FMarker<ArcData>("AcDbArc"),    FAngle(50, &ArcData::startAngle), FAngle(51, &ArcData::endAngle)};
    return c;
}();

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    ArcData a;
    dxf::kArc.Read(a, raw.body, raw.xdata, in.Context());
    if (!(a.radius > 0.0)) return;
    a.startAngle = NormalizeAngle(a.startAngle);
    a.endAngle = NormalizeAngle(a.endAngle);
    in.Add(a, raw);
}

void Write(EntitySink& out, Entity& e) { WriteAsRecord(out, e, dxf::kArc); }

void Extents(geo::Box& box, const EntityData& data) {
    const auto& d = std::get<ArcData>(data);
    box.Add(geo::ArcBox({d.center, d.radius, d.startAngle, geo::CcwSweep(d.startAngle, d.endAngle)}));
}

// A mirror keeps the arc's sense as drawn: its ends change places.
void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<ArcData>(data);
    d.center = t.Apply(d.center);
    const double s = MapAngle(d.startAngle, t), e = MapAngle(d.endAngle, t);
    if (t.Reflects()) {
        d.startAngle = e;
        d.endAngle = s;
    } else {
        d.startAngle = s;
        d.endAngle = e;
    }
}

void Scale(EntityData& data, double k) { std::get<ArcData>(data).radius *= k; }

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<ArcData>(e.data);
    info.arc = {d.center, d.radius, d.startAngle, d.endAngle, d.StartPoint(), d.EndPoint()};
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Arc>() {
    static const KindDef kind{"Arc", {{"ARC", Read}}, Write, Extents, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
