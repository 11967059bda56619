// The DXF reader: our own files and the common entities of other programs' files (LINE,
// LWPOLYLINE, POLYLINE, ARC, CIRCLE, TEXT, MTEXT, LEADER, DIMENSION, HATCH, INSERT of blocks).
// A block reference becomes the entities of its block; attributes (ATTRIB, ATTDEF), ELLIPSE, SPLINE,
// SOLID, POINT, IMAGE, paper space and whatever else it does not know it skips. A malformed file is
// refused with a description of where.
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "platform/com/FileReplace.h"
#include "server/ServerError.h"
#include "server/dxf/Xdata.h"
#include "server/entities/Kinds.h"
#include "server/file/File.h"

namespace drawsrv {

namespace {

using dxf::Tag;

// Nested block references deeper than this are not followed.
constexpr int kMaxBlockDepth = 16;
// A file whose block references would make more entities than this is refused (blocks that
// refer to other blocks many times over would otherwise multiply without end).
constexpr std::size_t kMaxEntities = 2'000'000;
// A file larger than this is not read into memory.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;
// Block reference scales in x and y that agree to this fraction are one uniform scale.
constexpr double kUniformScale = 1e-9;

using dxf::Upper;

class Reader final : public EntitySource {
public:
    Reader(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}
    std::shared_ptr<Document> Run();

private:
    RawEntity Split(std::size_t begin, std::size_t end) const;
    std::size_t EntityEnd(std::size_t i) const;
    // The entities between i and the tag that ends the run (ENDSEC or ENDBLK), grouped.
    std::vector<RawEntity> ReadEntities(std::size_t& i, const char* endName);
    void ReadHeader(std::size_t& i);
    void ReadTables(std::size_t& i);
    void ReadBlocks(std::size_t& i);
    void SkipSection(std::size_t& i);

    // What an entity inside a block reference takes from the reference: the colour where its own
    // is by block, the layer where it stands on layer 0, the lineweight where its own is by block.
    struct Inherited {
        int color = 256;
        std::string layer = "0";
        int lineweight = kLineweightByLayer;
    };
    // Adds the entity to the document through its kind, moved by `t` (block references), with
    // what it takes from the reference.
    void Convert(const RawEntity& raw, const geo::Transform* t, const Inherited& block, int depth);
    // A block reference: the entities of its block, placed by it.
    void DrawInsert(const RawEntity& raw, const geo::Transform* t, const Inherited& block, int depth);

    // EntitySource
    const dxf::ReadContext& Context() const override { return ctx_; }
    const Document& Doc() const override { return *doc_; }
    Entity& Add(EntityData data, const RawEntity& raw) override;
    bool InBlock() const override { return transform_ != nullptr; }
    void AddRegionLoop(long group, geo::Loop loop, const RawEntity& raw) override;
    const std::string* BlockRecordName(unsigned long handle) const override;

    std::string_view text_;
    std::string name_;
    std::vector<Tag> tags_;
    dxf::ReadContext ctx_;
    std::string version_;
    std::shared_ptr<Document> doc_ = std::make_shared<Document>();
    std::unordered_map<unsigned long, std::string> recordNames_;
    std::map<std::string, std::pair<geo::Vec2, std::vector<RawEntity>>> blocks_;
    std::map<long, std::shared_ptr<Entity>> regions_;
    std::vector<std::string> expanding_;  // the blocks being drawn, outermost first
    std::size_t added_ = 0;
    // The block reference being drawn: its transform and what its entities take from it.
    const geo::Transform* transform_ = nullptr;
    const Inherited* inherited_ = nullptr;
};

std::size_t Reader::EntityEnd(std::size_t i) const {
    std::size_t j = i + 1;
    while (j < tags_.size() && tags_[j].code != 0) ++j;
    return j;
}

RawEntity Reader::Split(std::size_t begin, std::size_t end) const {
    RawEntity e;
    e.type = Upper(dxf::Trimmed(tags_[begin].value));
    bool hasMarkers = false;
    for (std::size_t k = begin + 1; k < end; ++k)
        if (tags_[k].code == 100) hasMarkers = true;
    // The common header runs up to the first subclass marker after AcDbEntity; files without
    // markers (R12) have the common codes anywhere.
    bool inHeader = hasMarkers;
    for (std::size_t k = begin + 1; k < end; ++k) {
        const Tag& t = tags_[k];
        if (t.code >= 1000) {  // extended data runs to the end
            e.xdata.assign(tags_.begin() + static_cast<std::ptrdiff_t>(k),
                           tags_.begin() + static_cast<std::ptrdiff_t>(end));
            break;
        }
        if (t.code == 102 && dxf::Trimmed(t.value).starts_with("{")) {  // an application group: not read
            while (k + 1 < end && tags_[k + 1].code != 102) ++k;
            ++k;
            continue;
        }
        if (inHeader && t.code == 100 && dxf::Trimmed(t.value) != "AcDbEntity") inHeader = false;
        if (inHeader || !hasMarkers) {
            bool common = true;
            switch (t.code) {
                case 5: e.handle = std::string(dxf::Trimmed(t.value)); break;
                case 8: e.layer = dxf::TextValue(t, ctx_.codePage); break;
                case 62: e.color = static_cast<int>(std::abs(dxf::IntValue(t))); break;
                case 67: e.paperSpace = dxf::IntValue(t) != 0; break;
                case 370: e.lineweight = static_cast<int>(dxf::IntValue(t)); break;
                case 6: break;               // line type
                default: common = inHeader;  // the rest of a header is not read
            }
            if (common) continue;
        }
        e.body.push_back(t);
    }
    if (e.color > 257) e.color = 256;
    if (e.lineweight < kLineweightDefault || e.lineweight > 211) e.lineweight = kLineweightByLayer;
    return e;
}

std::vector<RawEntity> Reader::ReadEntities(std::size_t& i, const char* endName) {
    std::vector<RawEntity> out;
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code != 0) Fail("строка " + std::to_string(t.line) + ": ожидалось начало объекта (код 0)");
        const std::string type = Upper(dxf::Trimmed(t.value));
        if (type == endName || type == "ENDSEC" || type == "EOF") return out;
        const std::size_t end = EntityEnd(i);
        RawEntity e = Split(i, end);
        i = end;
        if (type == "POLYLINE") {
            while (i < tags_.size() && Upper(dxf::Trimmed(tags_[i].value)) == "VERTEX") {
                const std::size_t vend = EntityEnd(i);
                e.children.push_back(Split(i, vend));
                i = vend;
            }
            if (i < tags_.size() && Upper(dxf::Trimmed(tags_[i].value)) == "SEQEND") i = EntityEnd(i);
        }
        out.push_back(std::move(e));
    }
    return out;
}

void Reader::ReadHeader(std::size_t& i) {
    std::string variable;
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code == 0) return;
        if (t.code == 9) {
            variable = std::string(dxf::Trimmed(t.value));
        } else if (variable == "$ACADVER" && t.code == 1) {
            version_ = Upper(dxf::Trimmed(t.value));
        } else if (variable == "$DWGCODEPAGE" && t.code == 3) {
            ctx_.codePage = CodePageFromName(dxf::Trimmed(t.value));
        } else if (variable == "$MEASUREMENT" && t.code == 70) {
            doc_->variables["MEASUREMENT"] = dxf::IntValue(t) == 0 ? "0" : "1";
        } else if (variable == "$INSUNITS" && t.code == 70) {
            doc_->variables["INSUNITS"] = std::to_string(dxf::IntValue(t));
        } else if (variable == "$LTSCALE" && t.code == 40) {
            doc_->variables["LTSCALE"] = FormatNumber(dxf::RealValue(t));
        } else if (variable == "$CELWEIGHT" && t.code == 370) {
            const long w = dxf::IntValue(t);
            if (w >= kLineweightDefault && w <= 211) doc_->variables["CELWEIGHT"] = std::to_string(w);
        } else if (variable == "$LWDISPLAY" && t.code == 290) {
            doc_->variables["LWDISPLAY"] = dxf::IntValue(t) != 0 ? "1" : "0";
        }
        ++i;
    }
}

void Reader::ReadTables(std::size_t& i) {
    // Only the block records are needed: their handles name the arrowhead blocks.
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code == 0 && Upper(dxf::Trimmed(t.value)) == "ENDSEC") return;
        if (t.code == 0 && Upper(dxf::Trimmed(t.value)) == "BLOCK_RECORD") {
            const std::size_t end = EntityEnd(i);
            unsigned long handle = 0;
            std::string name;
            for (std::size_t k = i + 1; k < end; ++k) {
                if (tags_[k].code == 5) handle = dxf::HandleValue(tags_[k]);
                if (tags_[k].code == 2) name = dxf::TextValue(tags_[k], ctx_.codePage);
            }
            if (handle) recordNames_[handle] = name;
            i = end;
            continue;
        }
        ++i;
    }
}

void Reader::ReadBlocks(std::size_t& i) {
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code != 0) Fail("строка " + std::to_string(t.line) + ": ожидалось начало блока (код 0)");
        const std::string type = Upper(dxf::Trimmed(t.value));
        if (type == "ENDSEC" || type == "EOF") return;
        if (type != "BLOCK") {  // stray entity between blocks
            i = EntityEnd(i);
            continue;
        }
        const std::size_t end = EntityEnd(i);
        RawEntity begin = Split(i, end);
        dxf::BlockRecord b;
        dxf::kBlock.Read(b, begin.body, begin.xdata, ctx_);
        i = end;
        std::vector<RawEntity> content = ReadEntities(i, "ENDBLK");
        if (i < tags_.size() && Upper(dxf::Trimmed(tags_[i].value)) == "ENDBLK") i = EntityEnd(i);
        blocks_[Upper(b.name)] = {b.base, std::move(content)};
    }
}

void Reader::SkipSection(std::size_t& i) {
    while (i < tags_.size() && !(tags_[i].code == 0 && Upper(dxf::Trimmed(tags_[i].value)) == "ENDSEC")) ++i;
}

Entity& Reader::Add(EntityData data, const RawEntity& raw) {
    if (++added_ > kMaxEntities) Fail("в чертеже слишком много объектов (вложенные блоки)");
    const geo::Transform* t = transform_;
    if (t) TransformEntity(data, *t);
    int color = raw.color, lineweight = raw.lineweight;
    std::string layer = raw.layer;
    if (t) {  // inside a block reference
        if (color == 0) color = inherited_->color;
        if (layer == "0") layer = inherited_->layer;
        if (lineweight == kLineweightByBlock) lineweight = inherited_->lineweight;
    }
    auto e = doc_->Add(std::move(data), color, std::move(layer));
    e->lineweight = lineweight;
    e->handle = raw.handle;
    return *e;
}

void Reader::AddRegionLoop(long group, geo::Loop loop, const RawEntity& raw) {
    auto it = regions_.find(group);
    if (it == regions_.end()) {
        RegionData region;
        region.shape.loops.push_back(std::move(loop));
        auto e = doc_->Add(std::move(region), raw.color, raw.layer);
        e->lineweight = raw.lineweight;
        e->handle = raw.handle;
        regions_[group] = e;
    } else {
        std::get<RegionData>(it->second->data).shape.loops.push_back(std::move(loop));
    }
}

const std::string* Reader::BlockRecordName(unsigned long handle) const {
    auto it = recordNames_.find(handle);
    return it == recordNames_.end() ? nullptr : &it->second;
}

void Reader::Convert(const RawEntity& raw, const geo::Transform* t, const Inherited& block, int depth) {
    if (raw.paperSpace) return;
    // The server's own drawing of a leader's arrowhead comes back from the leader itself.
    if (dxf::HasOwnRecord(raw.xdata, "ARROW")) return;
    if (raw.type == "INSERT") {
        DrawInsert(raw, t, block, depth);
        return;
    }
    const FileReadFn read = ReaderOf(raw.type);
    if (!read) return;  // every other entity is skipped
    const geo::Transform* outerTransform = transform_;
    const Inherited* outerInherited = inherited_;
    transform_ = t;
    inherited_ = &block;
    read(*this, raw);
    transform_ = outerTransform;
    inherited_ = outerInherited;
}

void Reader::DrawInsert(const RawEntity& raw, const geo::Transform* t, const Inherited& block, int depth) {
    if (depth >= kMaxBlockDepth) return;
    dxf::InsertRecord r;
    dxf::kInsert.Read(r, raw.body, raw.xdata, ctx_);
    const std::string name = Upper(r.block);
    auto it = blocks_.find(name);
    if (it == blocks_.end()) return;
    for (const std::string& outer : expanding_)
        if (outer == name) return;  // a block that contains itself
    // Block references are drawn as their entities, placed by the reference. A scale that
    // differs between x and y cannot keep arcs and texts; such references are skipped.
    if (std::fabs(std::fabs(r.xScale) - std::fabs(r.yScale)) > kUniformScale * std::fabs(r.xScale) || r.xScale == 0.0)
        return;
    const double s = std::fabs(r.xScale);
    const double mirror = (r.xScale < 0) != (r.yScale < 0) ? -1.0 : 1.0;
    const double c = std::cos(r.rotation), sn = std::sin(r.rotation);
    const geo::Vec2 base = it->second.first;
    // p' = insertion + R · S · (p − base), S = diag(sx, sy)
    const double sx = r.xScale < 0 ? -s : s;
    const double sy = sx * mirror;
    geo::Transform local;
    local.a = c * sx;
    local.b = -sn * sy;
    local.d = sn * sx;
    local.e = c * sy;
    local.c = r.insertion.x - (local.a * base.x + local.b * base.y);
    local.f = r.insertion.y - (local.d * base.x + local.e * base.y);
    // The outer reference's transform after this one.
    const geo::Transform total = t ? geo::Compose(*t, local) : local;
    Inherited inner{raw.color, raw.layer, raw.lineweight};
    if (t) {
        if (inner.color == 0) inner.color = block.color;
        if (inner.layer == "0") inner.layer = block.layer;
        if (inner.lineweight == kLineweightByBlock) inner.lineweight = block.lineweight;
    }
    expanding_.push_back(name);
    for (const RawEntity& child : it->second.second) Convert(child, &total, inner, depth + 1);
    expanding_.pop_back();
}

std::shared_ptr<Document> Reader::Run() {
    tags_ = dxf::ReadTags(text_);
    std::size_t i = 0;
    while (i < tags_.size() && tags_[i].code == 999) ++i;  // comments
    if (i >= tags_.size() || tags_[i].code != 0 || Upper(dxf::Trimmed(tags_[i].value)) != "SECTION")
        Fail("нет начала раздела (0 SECTION)");
    bool sawEof = false;
    std::vector<RawEntity> entities;
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code == 999) {
            ++i;
            continue;
        }
        const std::string type = Upper(dxf::Trimmed(t.value));
        if (t.code == 0 && type == "EOF") {
            sawEof = true;
            break;
        }
        if (t.code != 0 || type != "SECTION")
            Fail("строка " + std::to_string(t.line) + ": ожидалось начало раздела (0 SECTION)");
        if (i + 1 >= tags_.size() || tags_[i + 1].code != 2)
            Fail("строка " + std::to_string(t.line) + ": у раздела нет имени");
        const std::string section = Upper(dxf::Trimmed(tags_[i + 1].value));
        i += 2;
        if (section == "HEADER") {
            ReadHeader(i);
            if (version_ >= "AC1021") ctx_.codePage = CodePage::Utf8;
        } else if (section == "TABLES") {
            ReadTables(i);
        } else if (section == "BLOCKS") {
            ReadBlocks(i);
        } else if (section == "ENTITIES") {
            entities = ReadEntities(i, "ENDSEC");
        } else {
            SkipSection(i);
        }
        if (i >= tags_.size() || Upper(dxf::Trimmed(tags_[i].value)) != "ENDSEC" || tags_[i].code != 0)
            Fail("раздел " + section + " не закончен (нет 0 ENDSEC): файл оборван");
        ++i;
    }
    if (!sawEof) Fail("файл оборван: нет конца файла (0 EOF)");
    if (!doc_->variables.count("MEASUREMENT")) doc_->variables["MEASUREMENT"] = "1";
    for (const RawEntity& e : entities) Convert(e, nullptr, Inherited{}, 0);
    return doc_;
}

}  // namespace

std::shared_ptr<Document> ParseDxf(std::string_view text, const std::string& name) {
    try {
        return Reader(text, name).Run();
    } catch (const ServerError& e) {
        throw ServerError("Файл «" + name + "» не является правильным чертежом DXF: " + e.what(), e.Code());
    } catch (const geo::GeometryError& e) {
        throw ServerError("Файл «" + name + "» не является правильным чертежом DXF: " + e.what());
    }
}

std::shared_ptr<Document> LoadDxf(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = ReadRegularFile(path, kMaxFileSize);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::file_too_large) Fail("Файл «" + path + "» слишком велик для чертежа");
        Fail("Файл «" + path + "» нельзя прочитать: " + FileFailureReason(e, FileAccess::Read));
    }
    if (!text) Fail("Файл «" + path + "» не найден");
    auto doc = ParseDxf(*text, path);
    doc->fileName = path;
    return doc;
}

}  // namespace drawsrv
