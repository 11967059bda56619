#include "server/Inspect.h"

#include <cmath>

#include "server/automation/ComObjects.h"
#include "server/dxf/File.h"

namespace inspect {

namespace {

using namespace drawsrv;

EntityInfo Describe(const Entity& e, int measurement) {
    EntityInfo info;
    info.kind = static_cast<Kind>(e.Kind());
    info.id = e.id;
    info.handle = e.handle;
    info.color = e.color;
    info.lineweight = e.lineweight;
    info.layer = e.layer;
    std::visit(
        [&](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, PolylineData>) {
                info.polyline.vertices = d.vertices;
            } else if constexpr (std::is_same_v<T, ArcData>) {
                info.arc = {d.center, d.radius, d.startAngle, d.endAngle, d.StartPoint(), d.EndPoint()};
            } else if constexpr (std::is_same_v<T, CircleData>) {
                info.circle = {d.center, d.radius};
            } else if constexpr (std::is_same_v<T, MTextData>) {
                info.text.insertion = d.insertion;
                info.text.width = d.width;
                info.text.height = d.height;
                info.text.attachment = d.attachment;
                info.text.rotation = d.rotation;
                info.text.text = d.text;
                info.text.topLeft = d.TopLeft();
                info.text.boxHeight = d.BoxHeight();
            } else if constexpr (std::is_same_v<T, TextData>) {
                info.text.insertion = d.insertion;
                info.text.height = d.height;
                info.text.rotation = d.rotation;
                info.text.text = d.text;
                info.text.attachment = 7;
                info.text.topLeft = {d.insertion.x, d.insertion.y + d.height};
                info.text.boxHeight = d.height;
            } else if constexpr (std::is_same_v<T, LeaderData>) {
                info.leader.points = d.points;
                info.leader.leaderType = d.leaderType;
                info.leader.arrowhead = d.arrowhead;
            } else if constexpr (std::is_same_v<T, DimensionData>) {
                DimensionInfo& x = info.dimension;
                x.kind = static_cast<DimKind>(d.kind);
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
            } else if constexpr (std::is_same_v<T, HatchData>) {
                HatchInfo& h = info.hatch;
                h.pattern = d.solid ? "SOLID" : d.pattern;
                h.patternType = d.patternType;
                h.associative = d.associative;
                h.angle = d.angle;
                h.scale = d.scale;
                const auto pattern = HatchPattern(d, measurement);
                if (!pattern.empty()) {
                    const geo::Vec2 dir{std::cos(pattern[0].angle), std::sin(pattern[0].angle)};
                    h.spacing = std::fabs(geo::Cross(dir, pattern[0].offset));
                }
                h.loops = d.loops;
                h.evaluated = d.evaluated;
                h.lines = d.lines;
            } else if constexpr (std::is_same_v<T, RegionData>) {
                info.region.loops = d.shape.loops;
                try {
                    info.region.area = d.shape.loops.empty() ? 0.0 : geo::Area(d.shape);
                } catch (const std::exception&) {
                    info.region.area = 0.0;
                }
            }
        },
        e.data);
    return info;
}

DocumentInfo Describe(const Document& doc, bool active) {
    DocumentInfo info;
    info.id = doc.id;
    info.fileName = doc.fileName;
    info.open = doc.open;
    info.active = active;
    info.variables = doc.variables;
    const int measurement = doc.Measurement();
    info.entities.reserve(doc.LiveCount());
    for (const auto& e : doc.Entities())
        if (!e->deleted) info.entities.push_back(Describe(*e, measurement));
    return info;
}

}  // namespace

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Polyline: return "Polyline";
        case Kind::Arc: return "Arc";
        case Kind::Circle: return "Circle";
        case Kind::MText: return "MText";
        case Kind::Text: return "Text";
        case Kind::Leader: return "Leader";
        case Kind::Dimension: return "Dimension";
        case Kind::Hatch: return "Hatch";
        case Kind::Region: return "Region";
    }
    return "?";
}

std::vector<const EntityInfo*> DocumentInfo::OfKind(Kind kind) const {
    std::vector<const EntityInfo*> out;
    for (const EntityInfo& e : entities)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

void KeepForInspection(bool keep) {
    AppState& s = State();
    s.keepForInspection = keep;
    if (keep) return;
    // What was kept goes now.
    std::erase_if(s.documents, [](const std::shared_ptr<Document>& d) { return !d->open; });
    s.journal.clear();
}

bool KeptForInspection() { return State().keepForInspection; }

std::vector<DocumentInfo> AllDocuments() {
    std::vector<DocumentInfo> out;
    const AppState& s = State();
    for (const auto& d : s.documents) {
        out.push_back(Describe(*d, d == s.active));
    }
    return out;
}

std::optional<DocumentInfo> ActiveDocument() {
    const AppState& s = State();
    if (!s.active) return std::nullopt;
    return Describe(*s.active, true);
}

std::optional<DocumentInfo> DocumentOf(IDispatch* object) {
    ServerNode* node = NodeOf(object);
    if (!node || !node->NodeDocument()) return std::nullopt;
    const auto doc = node->NodeDocument();
    return Describe(*doc, doc == State().active);
}

std::optional<EntityInfo> EntityOf(IDispatch* entity) {
    ServerNode* node = NodeOf(entity);
    if (!node || !node->NodeEntity()) return std::nullopt;
    const auto doc = node->NodeDocument();
    return Describe(*node->NodeEntity(), doc ? doc->Measurement() : 1);
}

bool ApplicationRunning() { return static_cast<bool>(State().application); }

DocumentInfo LoadDxfFile(const std::filesystem::path& file) {
    std::shared_ptr<Document> doc;
    try {
        doc = LoadDxf(file.string());
    } catch (const ServerError& e) {
        throw std::runtime_error(e.what());
    }
    return Describe(*doc, false);
}

DocumentInfo ParseDxfText(std::string_view text) {
    std::shared_ptr<Document> doc;
    try {
        doc = ParseDxf(text, "(текст)");
    } catch (const ServerError& e) {
        throw std::runtime_error(e.what());
    }
    return Describe(*doc, false);
}

std::vector<std::string> Journal() { return State().journal; }

void ClearJournal() { State().journal.clear(); }

void ResetApplication() {
    AppState& s = State();
    ShutDownApplication();
    s.documents.clear();
    s.variables.clear();
    s.visible = false;
    s.journal.clear();
}

}  // namespace inspect
