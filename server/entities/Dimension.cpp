// Dimensions (rotated, radial, diametric): DIMENSION in the file, with the anonymous block the
// server draws for it (the writer writes the block from DimensionData::Render). The style's
// values go into the overrides of the extended data (ACAD DSTYLE), so that a program that
// rebuilds the dimension shows what the block shows; the points as they were given go into the
// server's own extended data.
#include "server/dxf/Xdata.h"
#include "server/entities/DimStyle.h"
#include "server/entities/Kinds.h"

namespace drawsrv {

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

namespace dxf {

namespace {

// The part common to every kind of dimension.
std::vector<Field<DimensionRecord>> DimensionCommon() {
    using R = DimensionRecord;
    return {FMarker<R>("AcDbDimension"), FText(2, &R::block),         FPoint(10, &R::definition),
            FPoint(11, &R::textMiddle),  FInt(70, &R::flags),         FInt(71, &R::attachment),
            FConstInt<R>(72, 1),         FConstReal<R>(41, 1.0),      FReal(42, &R::measurement),
            FText(1, &R::text),          FText(3, &R::style)};
}

void WriteDimensionXdata(TagWriter& w, const DimensionRecord& r) {
    WriteDimStyleOverrides(w, r.dimStyle);
    if (r.hasGiven) {
        WriteOwnRecord(w, "DIMENSION");
        w.Point(1010, r.givenText);
        w.Point(1010, r.givenDimLine);
    }
}

void ReadDimensionXdata(DimensionRecord& r, const std::vector<Tag>& xdata, const ReadContext&) {
    ReadDimStyleOverrides(xdata, [&](int code, const Tag& v) { ReadDimStyleOverride(r.dimStyle, code, v); });
    ForEachOwnRecord(xdata, "DIMENSION", [&](std::size_t k) {
        if (k + 5 < xdata.size() && xdata[k].code == 1010 && xdata[k + 1].code == 1020 && xdata[k + 3].code == 1010 &&
            xdata[k + 4].code == 1020) {
            r.hasGiven = true;
            r.givenText = {RealValue(xdata[k]), RealValue(xdata[k + 1])};
            r.givenDimLine = {RealValue(xdata[k + 3]), RealValue(xdata[k + 4])};
        }
    });
}

Codec<DimensionRecord> DimensionCodec(std::vector<Field<DimensionRecord>> tail) {
    Codec<DimensionRecord> c;
    c.name = "DIMENSION";
    c.fields = DimensionCommon();
    c.fields.insert(c.fields.end(), tail.begin(), tail.end());
    c.writeXdata = WriteDimensionXdata;
    c.readXdata = ReadDimensionXdata;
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

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    long kind = 0;
    for (const dxf::Tag& tag : raw.body)
        if (tag.code == 70) kind = dxf::IntValue(tag) & 7;
    const dxf::Codec<dxf::DimensionRecord>* codec =
        kind == dxf::kDimTypeRadial ? &dxf::kDimRadial
                                    : (kind == dxf::kDimTypeDiametric ? &dxf::kDimDiametric : &dxf::kDimRotated);
    if (kind != 0 && kind != 1 && kind != dxf::kDimTypeRadial && kind != dxf::kDimTypeDiametric) return;
    dxf::DimensionRecord r;
    codec->Read(r, raw.body, raw.xdata, in.Context());
    DimensionData d;
    d.style = r.dimStyle;
    d.textOverride = r.text;
    d.textMoved = (r.flags & 128) != 0;
    d.textPosition = r.textMiddle;
    if (kind == 0 || kind == 1) {
        d.kind = DimKind::Rotated;
        d.dimLine = r.definition;
        d.ext1 = r.p13;
        d.ext2 = r.p14;
        d.rotation = kind == 1 ? std::atan2(r.p14.y - r.p13.y, r.p14.x - r.p13.x) : r.rotation;
        d.rotation = NormalizeAngle(d.rotation);
    } else if (kind == dxf::kDimTypeRadial) {
        d.kind = DimKind::Radial;
        d.center = r.definition;
        d.chord = r.p15;
        d.leaderLength = r.leaderLength;
    } else {
        d.kind = DimKind::Diametric;
        d.farChord = r.definition;
        d.chord = r.p15;
        d.leaderLength = r.leaderLength;
    }
    if (r.hasGiven) {
        d.textPosition = r.givenText;
        if (d.kind == DimKind::Rotated) d.dimLine = r.givenDimLine;
    }
    if (!d.textMoved) d.textPosition = d.DefaultTextPosition();
    in.Add(std::move(d), raw).block = r.block;
}

void Write(EntitySink& out, Entity& e) {
    const auto& d = std::get<DimensionData>(e.data);
    const DimensionBlock& plan = out.NextDimensionBlock();
    const unsigned long h = out.Header("DIMENSION", e);
    dxf::DimensionRecord r;
    r.block = plan.name;
    e.block = plan.name;
    r.textMiddle = plan.block.text.position;
    r.attachment = 5;
    r.measurement = plan.block.measurement;
    r.text = d.textOverride;
    r.dimStyle = d.style;
    r.flags = 32 | (d.textMoved ? 128 : 0);
    r.hasGiven = true;
    r.givenText = d.textMoved ? d.textPosition : d.DefaultTextPosition();
    r.givenDimLine = d.dimLine;
    const dxf::Codec<dxf::DimensionRecord>* codec = &dxf::kDimRotated;
    switch (d.kind) {
        case DimKind::Rotated:
            // The definition point lies on the dimension line, which runs through the text when
            // the text was moved.
            r.definition = d.textMoved ? d.textPosition : d.dimLine;
            r.p13 = d.ext1;
            r.p14 = d.ext2;
            r.rotation = d.rotation;
            r.flags |= dxf::kDimTypeRotated;
            break;
        case DimKind::Radial:
            r.definition = d.center;
            r.p15 = d.chord;
            r.leaderLength = d.leaderLength;
            r.flags |= dxf::kDimTypeRadial;
            codec = &dxf::kDimRadial;
            break;
        case DimKind::Diametric:
            r.definition = d.farChord;
            r.p15 = d.chord;
            r.leaderLength = d.leaderLength;
            r.flags |= dxf::kDimTypeDiametric;
            codec = &dxf::kDimDiametric;
            break;
    }
    codec->Write(out.Tags(), r);
    e.handle = HexHandle(h);
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<DimensionData>(data);
    for (Vec2* p : {&d.ext1, &d.ext2, &d.dimLine, &d.center, &d.chord, &d.farChord, &d.textPosition}) *p = t.Apply(*p);
    d.rotation = MapAngle(d.rotation, t);
}

void Scale(EntityData& data, double k) { std::get<DimensionData>(data).leaderLength *= k; }

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<DimensionData>(e.data);
    inspect::DimensionInfo& x = info.dimension;
    x.kind = static_cast<inspect::DimKind>(d.kind);
    x.blockName = e.block;
    x.ext1 = d.ext1;
    x.ext2 = d.ext2;
    x.dimLine = d.dimLine;
    x.rotation = d.rotation;
    x.center = d.center;
    x.chord = d.chord;
    x.farChord = d.farChord;
    x.leaderLength = d.leaderLength;
    x.textPosition = d.textMoved ? d.textPosition : d.DefaultTextPosition();
    x.textMoved = d.textMoved;
    x.textOverride = d.textOverride;
    x.textHeight = d.style.textHeight;
    x.textGap = d.style.textGap;
    x.verticalPosition = d.style.verticalPosition;
    x.horizontalPosition = d.style.horizontalPosition;
    x.textInsideAlign = !d.style.textInsideAlign;
    x.textOutsideAlign = !d.style.textOutsideAlign;
    try {
        const geo::DimBlock b = d.Render();
        x.measurement = b.measurement;
        x.lines = b.lines;
        x.arrows = b.arrows;
        x.textMiddle = b.text.position;
        x.textRotation = b.text.rotation;
        x.shownText = WideToUtf8(b.text.text);
    } catch (const std::exception&) {
        // a dimension the renderer cannot draw shows no block
    }
}

}  // namespace

// A dimension covers its block; the writer adds the block it planned.
template <>
const KindDef& KindDefinition<EntityKind::Dimension>() {
    static const KindDef kind{"Dimension", {{"DIMENSION", Read}}, Write, nullptr, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
