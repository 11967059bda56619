#include "server/Inspect.h"

#include "server/automation/ComObjects.h"
#include "server/entities/Kinds.h"
#include "server/file/File.h"

namespace inspect {

namespace {

using namespace drawsrv;

// The inspection's kinds are the model's, in the same order, so that a kind is told by a cast.
// Inspect.h stays free of the model's headers; the two enums are tied here, one kind at a time.
constexpr bool Same(Kind shown, EntityKind kind) {
    return static_cast<std::size_t>(shown) == static_cast<std::size_t>(kind);
}
static_assert(Same(Kind::Polyline, EntityKind::Polyline), "inspect::Kind::Polyline must be EntityKind::Polyline");
static_assert(Same(Kind::Arc, EntityKind::Arc), "inspect::Kind::Arc must be EntityKind::Arc");
static_assert(Same(Kind::Circle, EntityKind::Circle), "inspect::Kind::Circle must be EntityKind::Circle");
static_assert(Same(Kind::MText, EntityKind::MText), "inspect::Kind::MText must be EntityKind::MText");
static_assert(Same(Kind::Text, EntityKind::Text), "inspect::Kind::Text must be EntityKind::Text");
static_assert(Same(Kind::Leader, EntityKind::Leader), "inspect::Kind::Leader must be EntityKind::Leader");
static_assert(Same(Kind::Dimension, EntityKind::Dimension), "inspect::Kind::Dimension must be EntityKind::Dimension");
static_assert(Same(Kind::Hatch, EntityKind::Hatch), "inspect::Kind::Hatch must be EntityKind::Hatch");
static_assert(Same(Kind::Region, EntityKind::Region), "inspect::Kind::Region must be EntityKind::Region");
static_assert(static_cast<std::size_t>(Kind::Region) + 1 == kEntityKinds,
              "inspect::Kind must end where EntityKind does: a kind added to the model needs its inspect::Kind, "
              "tied above and named here as the last one");

EntityInfo Describe(const Entity& e, int measurement) {
    EntityInfo info;
    info.kind = static_cast<Kind>(e.Kind());
    info.id = e.id;
    info.handle = e.handle;
    info.color = e.color;
    info.lineweight = e.lineweight;
    info.layer = e.layer;
    KindOf(e.Kind()).describe(info, e, measurement);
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
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kEntityKinds) return "?";
    return KindOf(static_cast<EntityKind>(index)).name;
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
