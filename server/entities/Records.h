// The file records of the entity kinds: the DXF entities the server reads and writes, each
// with its table of group codes (declared in the file of its kind, under entities/). Where a
// file entity is not one-to-one a kind of the model, it has a record of its own here.
#pragma once

#include <string>
#include <vector>

#include "server/dxf/Codec.h"
#include "server/entities/Model.h"

namespace drawsrv::dxf {

// --- Records of the file entities that are not one-to-one the model's data ---------------------
struct LwPolylineRecord {
    std::vector<geo::BulgeVertex> vertices;
    int flags = 0;  // 1: closed
    long regionGroup = 0;  // >0: a loop of region number `regionGroup` (the server's own marking)
};

struct LineRecord {
    geo::Vec2 a, b;
};

struct SolidRecord {
    geo::Vec2 p0, p1, p2, p3;
};

struct PointRecord {
    geo::Vec2 p;
};

struct DimensionRecord {
    std::string block;
    geo::Vec2 definition;  // 10
    geo::Vec2 textMiddle;  // 11
    int flags = 0;         // 70: kind in the low bits, 32 block used by this one only, 128 text moved
    int attachment = 5;    // 71
    double measurement = 0.0;
    std::string text;  // 1: the override
    std::string style = "STANDARD";
    geo::Vec2 p13, p14, p15;
    double leaderLength = 0.0;  // 40
    double rotation = 0.0;      // 50
    geo::DimStyle dimStyle;     // with the overrides of the extended data
    // The points as they were given (the server's extended data): the text position asked for
    // and a rotated dimension's line location. The file's own points are where the text and the
    // line ended up.
    bool hasGiven = false;
    geo::Vec2 givenText, givenDimLine;
};

struct HatchRecord {
    std::string pattern = "ANSI31";
    int solid = 0;
    int associative = 0;
    std::vector<geo::Loop> loops;
    int style = 0;  // 75: normal
    int patternType = 1;
    double angle = 0.0;
    double scale = 1.0;
    std::vector<PatternLine> patternLines;
};

struct LeaderRecord {
    LeaderData leader;
    // The arrowhead is drawn by the server beside the leader (every viewer shows it the same);
    // the leader itself then has no arrow of its own, and its arrowhead type and leader type go
    // into the server's extended data.
    bool drawnArrow = false;
    unsigned long arrowBlock = 0;  // read: the handle of the arrow block of another program's override
};

struct InsertRecord {
    std::string block;
    geo::Vec2 insertion;
    double xScale = 1.0, yScale = 1.0, zScale = 1.0;
    double rotation = 0.0;
};

struct OldPolylineRecord {  // POLYLINE (followed by VERTEX entities and SEQEND)
    int flags = 0;
};

struct VertexRecord {
    geo::Vec2 p;
    double bulge = 0.0;
    int flags = 0;
};

struct BlockRecord {  // BLOCK (the begin of a block definition)
    std::string name;
    int flags = 0;
    geo::Vec2 base;
};

extern const Codec<LwPolylineRecord> kLwPolyline;
extern const Codec<LineRecord> kLine;
extern const Codec<ArcData> kArc;
extern const Codec<CircleData> kCircle;
extern const Codec<MTextData> kMText;
extern const Codec<TextData> kText;
extern const Codec<LeaderRecord> kLeader;
extern const Codec<DimensionRecord> kDimRotated;
extern const Codec<DimensionRecord> kDimRadial;
extern const Codec<DimensionRecord> kDimDiametric;
extern const Codec<HatchRecord> kHatch;
extern const Codec<SolidRecord> kSolid;
extern const Codec<PointRecord> kPoint;
extern const Codec<InsertRecord> kInsert;
extern const Codec<OldPolylineRecord> kOldPolyline;
extern const Codec<VertexRecord> kVertex;
extern const Codec<BlockRecord> kBlock;

// The kind of a DIMENSION from its flags (70).
enum : int { kDimTypeRotated = 0, kDimTypeDiametric = 3, kDimTypeRadial = 4 };

}  // namespace drawsrv::dxf
