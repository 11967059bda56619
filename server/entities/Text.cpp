// Single-line text, as other programs' files bring it: TEXT in the file.
#include "server/entities/Kinds.h"

namespace drawsrv {

namespace dxf {

const Codec<TextData> kText = [] {
    Codec<TextData> c;
    c.name = "TEXT";
    c.fields = {FMarker<TextData>("AcDbText"), FPoint(10, &TextData::insertion),   FReal(40, &TextData::height),
                FText(1, &TextData::text),     FAngle(50, &TextData::rotation),    FReal(41, &TextData::widthFactor),
                FText(7, &TextData::style),    FInt(72, &TextData::horizontal),    FPoint(11, &TextData::alignment),
                FMarker<TextData>("AcDbText"), FInt(73, &TextData::vertical)};
    return c;
}();

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    TextData x;
    dxf::kText.Read(x, raw.body, raw.xdata, in.Context());
    if (!(x.height > 0.0)) x.height = 2.5;
    x.rotation = NormalizeAngle(x.rotation);
    in.Add(std::move(x), raw);
}

void Write(EntitySink& out, Entity& e) { WriteAsRecord(out, e, dxf::kText); }

void Extents(geo::Box& box, const EntityData& data) {
    const auto& d = std::get<TextData>(data);
    box.Add(d.insertion);
    box.Add(d.insertion + Turned({0.0, d.height}, d.rotation));
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<TextData>(data);
    d.insertion = t.Apply(d.insertion);
    d.alignment = t.Apply(d.alignment);
    d.rotation = MapTextAngle(d.rotation, t);
}

void Scale(EntityData& data, double k) { std::get<TextData>(data).height *= k; }

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<TextData>(e.data);
    info.text.insertion = d.insertion;
    info.text.height = d.height;
    info.text.rotation = d.rotation;
    info.text.text = d.text;
    info.text.attachment = 7;
    info.text.topLeft = {d.insertion.x, d.insertion.y + d.height};
    info.text.boxHeight = d.height;
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::Text>() {
    static const KindDef kind{"Text", {{"TEXT", Read}}, Write, Extents, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
