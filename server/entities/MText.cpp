// Multiline text: MTEXT in the file, the text in pieces of at most 250 bytes. The insertion
// point is the attachment point of the text's rectangle; the rectangle's height follows the
// server's deterministic text-height model.
#include <cmath>

#include "server/entities/Kinds.h"

namespace drawsrv {

namespace {
// Lines of multiline text stand 5/3 of the text height apart (AutoCAD's single spacing).
constexpr double kLinePitch = 5.0 / 3.0;
}  // namespace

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

Vec2 MTextData::TopLeft() const { return insertion - Turned(AttachmentOffset(attachment), rotation); }

void MTextData::SetAttachment(int a) {
    const Vec2 topLeft = TopLeft();
    attachment = a;
    insertion = topLeft + Turned(AttachmentOffset(a), rotation);
}

namespace dxf {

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

}  // namespace dxf

namespace {

void Read(EntitySource& in, const RawEntity& raw) {
    MTextData m;
    dxf::kMText.Read(m, raw.body, raw.xdata, in.Context());
    if (m.attachment < 1 || m.attachment > 9) m.attachment = 1;
    if (!(m.height > 0.0)) m.height = 2.5;
    if (!(m.lineSpacing > 0.0)) m.lineSpacing = 1.0;
    if (m.width < 0.0) m.width = 0.0;
    m.rotation = NormalizeAngle(m.rotation);
    in.Add(std::move(m), raw);
}

void Write(EntitySink& out, Entity& e) { WriteAsRecord(out, e, dxf::kMText); }

void Extents(geo::Box& box, const EntityData& data) {
    const auto& d = std::get<MTextData>(data);
    const Vec2 tl = d.TopLeft();
    box.Add(tl);
    box.Add(tl + Turned({d.width, 0.0}, d.rotation));
    box.Add(tl + Turned({0.0, -d.BoxHeight()}, d.rotation));
    box.Add(tl + Turned({d.width, -d.BoxHeight()}, d.rotation));
}

void Transform(EntityData& data, const geo::Transform& t) {
    auto& d = std::get<MTextData>(data);
    d.insertion = t.Apply(d.insertion);
    d.rotation = MapTextAngle(d.rotation, t);
}

void Scale(EntityData& data, double k) {
    auto& d = std::get<MTextData>(data);
    d.height *= k;
    d.width *= k;
}

void Describe(inspect::EntityInfo& info, const Entity& e, int) {
    const auto& d = std::get<MTextData>(e.data);
    info.text.insertion = d.insertion;
    info.text.width = d.width;
    info.text.height = d.height;
    info.text.attachment = d.attachment;
    info.text.rotation = d.rotation;
    info.text.text = d.text;
    info.text.topLeft = d.TopLeft();
    info.text.boxHeight = d.BoxHeight();
}

}  // namespace

template <>
const KindDef& KindDefinition<EntityKind::MText>() {
    static const KindDef kind{"MText", {{"MTEXT", Read}}, Write, Extents, Transform, Scale, Describe};
    return kind;
}

}  // namespace drawsrv
