// The document model of the drawing server: documents with their system variables and the
// entities of their model space, as plain data. The automation objects, the DXF reader and
// writer and the inspection API all work on these values.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/com/FileReplace.h"
#include "server/geometry/Geometry.h"

namespace drawsrv {

using geo::Vec2;

// The kinds of entity, in the order of EntityData's alternatives. `Count` is no kind: it stays
// last and counts the kinds before it.
enum class EntityKind { Polyline, Arc, Circle, MText, Text, Leader, Dimension, Hatch, Region, Count };

struct PolylineData {
    // As given: a closed outline repeats its first vertex; bulges are 0 unless read from a file.
    std::vector<geo::BulgeVertex> vertices;
};

struct ArcData {
    Vec2 center;
    double radius = 0.0;
    double startAngle = 0.0;  // radians in [0, 2π), counter-clockwise from start to end
    double endAngle = 0.0;
    Vec2 StartPoint() const;
    Vec2 EndPoint() const;
};

struct CircleData {
    Vec2 center;
    double radius = 0.0;
};

// Multiline text. The insertion point is the attachment point of the text's rectangle; the
// rectangle is `width` wide (the reference width) and BoxHeight() high.
struct MTextData {
    Vec2 insertion;
    double width = 0.0;
    double height = 2.5;
    int attachment = 1;  // 1 top left ... 9 bottom right
    double rotation = 0.0;
    double lineSpacing = 1.0;  // factor of the standard spacing, 5/3 of the height
    std::string text;           // UTF-8 in the drawing's form: "\P" breaks, "\U+XXXX" escapes
    std::string style = "STANDARD";

    // The deterministic text-height model: one line per paragraph ("\P"), lines 5/3 of the
    // height apart times the spacing factor, the last line one height high.
    int LineCount() const;
    double BoxHeight() const;
    // Offset of the attachment point from the top-left corner, in the text's own frame.
    Vec2 AttachmentOffset(int attachmentPoint) const;
    Vec2 TopLeft() const;
    // Moves the insertion point to another attachment point; the text stays where it stands.
    void SetAttachment(int attachmentPoint);
};

// Single-line text, as other programs' files bring it.
struct TextData {
    Vec2 insertion;
    Vec2 alignment;
    double height = 2.5;
    double rotation = 0.0;
    double widthFactor = 1.0;
    int horizontal = 0;  // 72
    int vertical = 0;    // 73
    std::string text;
    std::string style = "STANDARD";
};

struct LeaderData {
    std::vector<Vec2> points;
    int leaderType = 2;  // acLineWithArrow
    int arrowhead = 0;   // acArrowDefault
    bool HasArrow() const { return leaderType == 2 || leaderType == 3; }
};

enum class DimKind { Rotated, Radial, Diametric };

struct DimensionData {
    DimKind kind = DimKind::Rotated;
    Vec2 ext1, ext2, dimLine;  // rotated
    double rotation = 0.0;
    Vec2 center, chord;  // radial (chord also: diametric)
    Vec2 farChord;       // diametric
    double leaderLength = 0.0;
    Vec2 textPosition;
    bool textMoved = false;
    std::string textOverride;  // UTF-8 in the drawing's form
    geo::DimStyle style;
    // The block the dimension shows, from the renderers.
    geo::DimBlock Render() const;
    // Where the text stands when it was not moved.
    Vec2 DefaultTextPosition() const;
};

// One line family of a hatch pattern: lines at `angle` through `base`, the next one `offset`
// further (drawing units), drawn with `dashes` (empty: solid lines).
struct PatternLine {
    double angle = 0.0;  // radians
    Vec2 base;
    Vec2 offset;
    std::vector<double> dashes;
};

struct HatchData {
    std::string pattern = "ANSI31";
    int patternType = 1;
    bool associative = false;
    double angle = 0.0;  // radians
    double scale = 1.0;
    Vec2 origin;  // the pattern's base point; it moves with the hatch
    std::vector<geo::Loop> loops;
    bool solid = false;                      // a solid fill read from a file
    std::vector<PatternLine> customPattern;  // another pattern read from a file, as it stood there
    bool evaluated = false;
    std::vector<geo::Segment> lines;
};

struct RegionData {
    geo::Shape shape;
};

using EntityData = std::variant<PolylineData, ArcData, CircleData, MTextData, TextData, LeaderData, DimensionData,
                                HatchData, RegionData>;

// An entity's kind is the index of its data: EntityKind and EntityData keep one order.
inline constexpr std::size_t kEntityKinds = static_cast<std::size_t>(EntityKind::Count);
static_assert(std::variant_size_v<EntityData> == kEntityKinds,
              "EntityKind and EntityData must list the same kinds: a kind added to one needs its place in the other");
template <EntityKind K, class Data>
inline constexpr bool kHolds =
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(K), EntityData>, Data>;
static_assert(kHolds<EntityKind::Polyline, PolylineData> && kHolds<EntityKind::Arc, ArcData> &&
                  kHolds<EntityKind::Circle, CircleData> && kHolds<EntityKind::MText, MTextData> &&
                  kHolds<EntityKind::Text, TextData> && kHolds<EntityKind::Leader, LeaderData> &&
                  kHolds<EntityKind::Dimension, DimensionData> && kHolds<EntityKind::Hatch, HatchData> &&
                  kHolds<EntityKind::Region, RegionData>,
              "each EntityKind must name the alternative of EntityData that holds its data");

// Lineweights as AutoCAD numbers them: hundredths of a millimetre, or one of these.
inline constexpr int kLineweightByLayer = -1;
inline constexpr int kLineweightByBlock = -2;
inline constexpr int kLineweightDefault = -3;

struct Entity {
    unsigned long id = 0;
    int color = 256;
    int lineweight = kLineweightByLayer;
    std::string layer = "0";
    bool deleted = false;
    std::string handle;  // of the last write or read
    std::string block;   // a dimension's anonymous block of the last write or read
    EntityData data;
    EntityKind Kind() const { return static_cast<EntityKind>(data.index()); }
};

// The pattern lines of a hatch as the drawing defines them: ANSI31 at the drawing's spacing, or
// the pattern the hatch was read with.
std::vector<PatternLine> HatchPattern(const HatchData& hatch, int measurement);

// The base spacing of ANSI31 by the drawing's MEASUREMENT: 1 metric, 0 imperial (in drawing units).
double Ansi31BaseSpacing(int measurement);
// The direction of ANSI31's lines for a pattern angle.
double Ansi31LineAngle(double patternAngle);

// One drawing.
class Document {
public:
    unsigned long id = 0;
    std::string fileName;  // UTF-8 path, "" for a blank drawing never saved
    // The drawing as it was saved under fileName (SaveAs), waiting beside the file until the
    // document is closed; a Save replaces the file itself and leaves nothing waiting.
    std::unique_ptr<PendingFile> pendingSave;
    bool open = true;
    // System variables by upper-case name (values as typed: "0", "1", ...).
    std::map<std::string, std::string> variables;

    int Measurement() const;  // MEASUREMENT, 1 when unset
    // CELWEIGHT, the lineweight of entities created from now on (by layer when unset).
    int CurrentLineweight() const;
    // LWDISPLAY: whether viewers are to show lineweights (0 when unset).
    bool ShowsLineweights() const;

    // Model space in drawing order; deleted entities are dropped from time to time.
    const std::vector<std::shared_ptr<Entity>>& Entities() const { return entities_; }
    std::shared_ptr<Entity> Add(EntityData data, int color = 256, std::string layer = "0");
    void Remove(Entity& entity);
    std::size_t LiveCount() const { return entities_.size() - deletedCount_; }

    // Recomputes the hatch lines of an evaluated hatch with the drawing's spacing.
    void EvaluateHatch(HatchData& hatch) const;

private:
    std::vector<std::shared_ptr<Entity>> entities_;
    std::size_t deletedCount_ = 0;
};

// Ids unique in the process: documents and entities in creation order. They grow through the
// session, so no file carries them: what a file holds depends on its drawing alone.
unsigned long NextObjectId();

using geo::NormalizeAngle;

}  // namespace drawsrv
