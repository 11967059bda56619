// The registry of entity kinds. Each kind of the model lives in one file of entities/: its
// tables of group codes, its mapping to the file's records and back, its extents, its transform
// and its inspection description. The DXF writer, the reader, the transforms and the inspection
// API find a kind here, by model kind or by the file entity type it is read from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/Inspect.h"
#include "server/entities/Records.h"

namespace drawsrv {

// One entity of a file: its type, common properties, own tags and extended data.
struct RawEntity {
    std::string type;
    std::string handle;
    std::string layer = "0";
    int color = 256;
    int lineweight = kLineweightByLayer;
    bool paperSpace = false;
    std::vector<dxf::Tag> body;
    std::vector<dxf::Tag> xdata;
    std::vector<RawEntity> children;  // VERTEX entities of a POLYLINE
};

// The block a dimension shows, as the writer planned it before writing.
struct DimensionBlock {
    std::string name;  // "*D<n>"
    geo::DimBlock block;
};

// What a kind writes its entities through: the writer of one file.
class EntitySink {
public:
    virtual dxf::TagWriter& Tags() = 0;
    // Writes the common header of a model space entity of file type `type` with the layer,
    // colour and lineweight of `e`, under a new handle; returns the handle.
    virtual unsigned long Header(const char* type, const Entity& e) = 0;
    virtual int Measurement() const = 0;
    // The block planned for the next dimension in drawing order.
    virtual const DimensionBlock& NextDimensionBlock() = 0;
    // The number that marks the loops of the next region in drawing order: 1, 2, ... within the
    // file, so that what a file holds depends on its drawing alone, not on what the process drew
    // before it.
    virtual long NextRegionNumber() = 0;

protected:
    ~EntitySink() = default;
};

// What a kind reads its entities into: the reader of one file.
class EntitySource {
public:
    virtual const dxf::ReadContext& Context() const = 0;
    // The document being read (its header is read before any entity).
    virtual const Document& Doc() const = 0;
    // Adds an entity made from `raw`, moved by the block reference being drawn and with what
    // it takes from it; returns it.
    virtual Entity& Add(EntityData data, const RawEntity& raw) = 0;
    // Whether the entity is drawn inside a block reference.
    virtual bool InBlock() const = 0;
    // Adds a boundary loop to the region of the server's number `group` (a new region for a
    // new number).
    virtual void AddRegionLoop(long group, geo::Loop loop, const RawEntity& raw) = 0;
    // The name of the block record under `handle`, or null when the file has none.
    virtual const std::string* BlockRecordName(unsigned long handle) const = 0;

protected:
    ~EntitySource() = default;
};

using FileReadFn = void (*)(EntitySource&, const RawEntity&);

struct FileType {
    const char* name;  // "LWPOLYLINE"
    FileReadFn read;
};

struct KindDef {
    const char* name;  // "Polyline"
    // The file entity types read into this kind.
    std::vector<FileType> reads;
    // Writes the entity (its handle goes into Entity::handle).
    void (*write)(EntitySink&, Entity&) = nullptr;
    // Adds what the entity covers to the box (null: nothing of its own).
    void (*extents)(geo::Box&, const EntityData&) = nullptr;
    // Moves the entity by a rotation or a mirror; then, for a uniform scale `k` (block references
    // read from files) other than 1, scales its sizes (null: no sizes).
    void (*transform)(EntityData&, const geo::Transform&) = nullptr;
    void (*scale)(EntityData&, double k) = nullptr;
    // Fills the kind's part of the inspection values.
    void (*describe)(inspect::EntityInfo&, const Entity&, int measurement) = nullptr;
};

const KindDef& KindOf(EntityKind kind);
// The reader of a file entity type, or null for a type the server skips.
FileReadFn ReaderOf(std::string_view type);

// A handle as the file writes it (hexadecimal, upper case).
std::string HexHandle(unsigned long handle);

// Writes an entity whose data is its file record as it stands (the codec's name is the type).
template <class T>
void WriteAsRecord(EntitySink& out, Entity& e, const dxf::Codec<T>& codec) {
    const unsigned long h = out.Header(codec.name, e);
    codec.Write(out.Tags(), std::get<T>(e.data));
    e.handle = HexHandle(h);
}

// --- Shared by the kinds ------------------------------------------------------------------
// The vector turned counter-clockwise by `angle`.
Vec2 Turned(Vec2 v, double angle);
// The angle φ after a transform: turned by a rotation, mapped to K − φ by a mirror.
double MapAngle(double phi, const geo::Transform& t);
// A text direction after the transform: a mirrored text is not written backwards or upside down.
double MapTextAngle(double rot, const geo::Transform& t);

// The definition of each kind, in the file of its kind. The registry is built from EntityKind,
// so it holds the kinds in the enum's order by construction; a kind without a definition does
// not link.
template <EntityKind>
const KindDef& KindDefinition();
template <>
const KindDef& KindDefinition<EntityKind::Polyline>();
template <>
const KindDef& KindDefinition<EntityKind::Arc>();
template <>
const KindDef& KindDefinition<EntityKind::Circle>();
template <>
const KindDef& KindDefinition<EntityKind::MText>();
template <>
const KindDef& KindDefinition<EntityKind::Text>();
template <>
const KindDef& KindDefinition<EntityKind::Leader>();
template <>
const KindDef& KindDefinition<EntityKind::Dimension>();
template <>
const KindDef& KindDefinition<EntityKind::Hatch>();
template <>
const KindDef& KindDefinition<EntityKind::Region>();

// The entity moved by a transform: a rotation or a mirror (arcs keep their sense as drawn, texts
// stay readable), with a uniform scale also for block references read from files.
void TransformEntity(EntityData& data, const geo::Transform& t);

}  // namespace drawsrv
