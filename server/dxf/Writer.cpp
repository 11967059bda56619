// The DXF writer: one pass over the document that assigns every handle and writes the file's
// sections. Entities are written through their codecs (DxfSchema.h); this file adds the common
// entity header, the tables, the blocks of dimensions and arrowheads, and the objects.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "server/dxf/File.h"
#include "server/dxf/Schema.h"
#include "server/ServerError.h"

namespace drawsrv {

namespace {

using dxf::TagWriter;

constexpr const char* kArrowNames[] = {"",          "_CLOSEDBLANK", "_CLOSED",   "_DOT",       "_ARCHTICK",
                                       "_OBLIQUE",  "_OPEN",        "_ORIGIN",   "_ORIGIN2",   "_OPEN90",
                                       "_OPEN30",   "_DOTSMALL",    "_DOTBLANK", "_SMALL",     "_BOXBLANK",
                                       "_BOXFILLED", "_DATUMBLANK", "_DATUMFILLED", "_INTEGRAL", "_NONE"};
constexpr int kArrowCount = 20;

std::string Hex(unsigned long h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lX", h);
    return buf;
}

Vec2 Turned(Vec2 v, double a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// ---------------------------------------------------------------------------------------------
class Writer {
public:
    explicit Writer(Document& doc) : doc_(doc), measurement_(doc.Measurement()) {}
    std::string Run();

private:
    // The one source of handles of the file.
    unsigned long NewHandle() { return next_++; }

    void PlanStructure();
    void PlanBlocks();
    void WriteHeader(TagWriter& w);
    void WriteTables();
    void WriteBlocks();
    void WriteEntities();
    void WriteObjects();

    // The header common to every entity: type, handle, owner, layer and colour.
    void EntityHeader(const char* type, unsigned long handle, unsigned long owner, const std::string& layer,
                      int color, int lineweight = kLineweightByLayer);
    void TableHead(const char* name, unsigned long handle, int count);
    void TableRecordHead(const char* type, unsigned long handle, unsigned long owner, const char* subclass);
    void BlockBegin(const std::string& name, unsigned long block, unsigned long record, int flags);
    void BlockEnd(unsigned long endblk, unsigned long record);
    void WriteEntity(Entity& e);
    void WriteDimensionBlock(std::size_t index);
    void SolidDisc(unsigned long owner, Vec2 center, double radius, const Entity& e);
    void DrawLeaderArrow(const Entity& e, const LeaderData& l);
    void CollectExtents(const Entity& e);

    Document& doc_;
    int measurement_;
    TagWriter w_;
    unsigned long next_ = 1;
    geo::Box ext_;

    struct {
        unsigned long vportTable, vport, ltypeTable, ltByBlock, ltByLayer, ltContinuous, layerTable, layer0,
            styleTable, styleStandard, viewTable, ucsTable, appidTable, appidAcad, appidVeltor, dimstyleTable,
            dimstyleStandard, recordTable, modelRecord, paperRecord, modelBlock, modelEnd, paperBlock, paperEnd,
            rootDict, groupDict, layoutDict, modelLayout, paperLayout;
    } h_{};


    struct DimBlockPlan {
        Entity* entity;
        geo::DimBlock block;
        std::string name;
        unsigned long record, begin, end;
    };
    std::vector<DimBlockPlan> dims_;
    std::size_t dimCursor_ = 0;
};

void Writer::PlanStructure() {
    for (unsigned long* p : {&h_.vportTable, &h_.vport, &h_.ltypeTable, &h_.ltByBlock, &h_.ltByLayer,
                             &h_.ltContinuous, &h_.layerTable, &h_.layer0, &h_.styleTable, &h_.styleStandard,
                             &h_.viewTable, &h_.ucsTable, &h_.appidTable, &h_.appidAcad, &h_.appidVeltor,
                             &h_.dimstyleTable, &h_.dimstyleStandard, &h_.recordTable, &h_.modelRecord,
                             &h_.paperRecord, &h_.modelBlock, &h_.modelEnd, &h_.paperBlock, &h_.paperEnd,
                             &h_.rootDict, &h_.groupDict, &h_.layoutDict, &h_.modelLayout, &h_.paperLayout})
        *p = NewHandle();
}

void Writer::PlanBlocks() {
    int dimensionNumber = 0;
    for (const auto& ptr : doc_.Entities()) {
        Entity& e = *ptr;
        if (e.deleted) continue;
        if (auto* d = std::get_if<DimensionData>(&e.data)) {
            DimBlockPlan plan{&e, d->Render(), "*D" + std::to_string(++dimensionNumber), 0, 0, 0};
            plan.record = NewHandle();
            plan.begin = NewHandle();
            plan.end = NewHandle();
            dims_.push_back(std::move(plan));
        }
    }
}

void Writer::EntityHeader(const char* type, unsigned long handle, unsigned long owner, const std::string& layer,
                          int color, int lineweight) {
    w_.Text(0, type);
    w_.Handle(5, handle);
    w_.Handle(330, owner);
    w_.Text(100, "AcDbEntity");
    w_.Text(8, layer.empty() ? "0" : layer);
    if (color != 256) w_.Int(62, color);
    if (lineweight != kLineweightByLayer) w_.Int(370, lineweight);
}

void Writer::TableHead(const char* name, unsigned long handle, int count) {
    w_.Text(0, "TABLE");
    w_.Text(2, name);
    w_.Handle(5, handle);
    w_.Handle(330, 0);
    w_.Text(100, "AcDbSymbolTable");
    w_.Int(70, count);
}

void Writer::TableRecordHead(const char* type, unsigned long handle, unsigned long owner, const char* subclass) {
    w_.Text(0, type);
    w_.Handle(std::strcmp(type, "DIMSTYLE") == 0 ? 105 : 5, handle);
    w_.Handle(330, owner);
    w_.Text(100, "AcDbSymbolTableRecord");
    w_.Text(100, subclass);
}

void Writer::WriteHeader(TagWriter& w) {
    auto var = [&](const char* name) { w.Text(9, name); };
    w.Text(0, "SECTION");
    w.Text(2, "HEADER");
    var("$ACADVER");
    w.Text(1, "AC1018");
    var("$ACADMAINTVER");
    w.Int(70, 0);
    var("$DWGCODEPAGE");
    w.Text(3, "ANSI_1251");
    var("$INSBASE");
    w.Point(10, {0, 0});
    Vec2 lo{0, 0}, hi{0, 0};
    if (!ext_.Empty()) {
        lo = {ext_.minX, ext_.minY};
        hi = {ext_.maxX, ext_.maxY};
    }
    var("$EXTMIN");
    w.Point(10, lo);
    var("$EXTMAX");
    w.Point(10, hi);
    var("$LIMMIN");
    w.Real(10, 0.0);
    w.Real(20, 0.0);
    var("$LIMMAX");
    w.Real(10, 420.0);
    w.Real(20, 297.0);
    var("$TEXTSIZE");
    w.Real(40, 2.5);
    var("$TEXTSTYLE");
    w.Text(7, "STANDARD");
    var("$CLAYER");
    w.Text(8, "0");
    var("$DIMSTYLE");
    w.Text(2, "STANDARD");
    var("$DIMASZ");
    w.Real(40, 2.5);
    var("$DIMTXT");
    w.Real(40, 2.5);
    var("$DIMGAP");
    w.Real(40, 0.625);
    var("$DIMEXE");
    w.Real(40, 1.25);
    var("$DIMEXO");
    w.Real(40, 0.0);
    var("$DIMTAD");
    w.Int(70, 1);
    var("$DIMTIH");
    w.Int(70, 0);
    var("$DIMTOH");
    w.Int(70, 0);
    var("$DIMDEC");
    w.Int(70, 0);
    var("$LUNITS");
    w.Int(70, 2);
    var("$LUPREC");
    w.Int(70, 4);
    var("$INSUNITS");
    w.Int(70, 4);
    var("$MEASUREMENT");
    w.Int(70, measurement_);
    var("$CELWEIGHT");
    w.Int(370, doc_.CurrentLineweight());
    var("$LWDISPLAY");
    w.Int(290, doc_.ShowsLineweights() ? 1 : 0);
    var("$HANDSEED");
    w.Handle(5, next_);
    w.Text(0, "ENDSEC");
}

void Writer::WriteTables() {
    w_.Text(0, "SECTION");
    w_.Text(2, "TABLES");

    // Viewport: the view shows the drawing's extents.
    TableHead("VPORT", h_.vportTable, 1);
    TableRecordHead("VPORT", h_.vport, h_.vportTable, "AcDbViewportTableRecord");
    {
        w_.Text(2, "*ACTIVE");
        w_.Int(70, 0);
        w_.Real(10, 0.0);
        w_.Real(20, 0.0);
        w_.Real(11, 1.0);
        w_.Real(21, 1.0);
        Vec2 c{210.0, 148.5};
        double height = 297.0;
        if (!ext_.Empty()) {
            c = {(ext_.minX + ext_.maxX) / 2, (ext_.minY + ext_.maxY) / 2};
            height = std::max({ext_.maxY - ext_.minY, (ext_.maxX - ext_.minX) / 1.5, 1.0}) * 1.05;
        }
        w_.Real(12, c.x);
        w_.Real(22, c.y);
        w_.Real(13, 0.0);
        w_.Real(23, 0.0);
        w_.Real(14, 10.0);
        w_.Real(24, 10.0);
        w_.Real(15, 10.0);
        w_.Real(25, 10.0);
        w_.Real(16, 0.0);
        w_.Real(26, 0.0);
        w_.Real(36, 1.0);
        w_.Point(17, {0.0, 0.0});
        w_.Real(40, height);
        w_.Real(41, 1.5);
        w_.Real(42, 50.0);
        w_.Real(43, 0.0);
        w_.Real(44, 0.0);
        w_.Real(50, 0.0);
        w_.Real(51, 0.0);
        w_.Int(71, 0);
        w_.Int(72, 100);
        w_.Int(73, 1);
        w_.Int(74, 3);
        w_.Int(75, 0);
        w_.Int(76, 0);
        w_.Int(77, 0);
        w_.Int(78, 0);
    }
    w_.Text(0, "ENDTAB");

    TableHead("LTYPE", h_.ltypeTable, 3);
    for (auto [handle, name] : {std::pair{h_.ltByBlock, "ByBlock"}, std::pair{h_.ltByLayer, "ByLayer"},
                                std::pair{h_.ltContinuous, "Continuous"}}) {
        TableRecordHead("LTYPE", handle, h_.ltypeTable, "AcDbLinetypeTableRecord");
        w_.Text(2, name);
        w_.Int(70, 0);
        w_.Text(3, std::strcmp(name, "Continuous") == 0 ? "Solid line" : "");
        w_.Int(72, 65);
        w_.Int(73, 0);
        w_.Real(40, 0.0);
    }
    w_.Text(0, "ENDTAB");

    TableHead("LAYER", h_.layerTable, 1);
    TableRecordHead("LAYER", h_.layer0, h_.layerTable, "AcDbLayerTableRecord");
    w_.Text(2, "0");
    w_.Int(70, 0);
    w_.Int(62, 7);
    w_.Text(6, "Continuous");
    w_.Int(370, -3);
    w_.Text(0, "ENDTAB");

    // The drafting font of the drawings.
    TableHead("STYLE", h_.styleTable, 1);
    TableRecordHead("STYLE", h_.styleStandard, h_.styleTable, "AcDbTextStyleTableRecord");
    w_.Text(2, "STANDARD");
    w_.Int(70, 0);
    w_.Real(40, 0.0);
    w_.Real(41, 1.0);
    w_.Real(50, 0.0);
    w_.Int(71, 0);
    w_.Real(42, 2.5);
    w_.Text(3, "osifont.ttf");
    w_.Text(4, "");
    w_.Text(0, "ENDTAB");

    TableHead("VIEW", h_.viewTable, 0);
    w_.Text(0, "ENDTAB");
    TableHead("UCS", h_.ucsTable, 0);
    w_.Text(0, "ENDTAB");

    TableHead("APPID", h_.appidTable, 2);
    for (auto [handle, name] : {std::pair{h_.appidAcad, "ACAD"}, std::pair{h_.appidVeltor, dxf::kAppName}}) {
        TableRecordHead("APPID", handle, h_.appidTable, "AcDbRegAppTableRecord");
        w_.Text(2, name);
        w_.Int(70, 0);
    }
    w_.Text(0, "ENDTAB");

    // The dimension style of the drafting convention: filled arrows, text 2.5 high above the
    // line and aligned with it, whole millimetres with a decimal comma.
    TableHead("DIMSTYLE", h_.dimstyleTable, 1);
    w_.Text(100, "AcDbDimStyleTable");
    w_.Int(71, 0);
    TableRecordHead("DIMSTYLE", h_.dimstyleStandard, h_.dimstyleTable, "AcDbDimStyleTableRecord");
    {
        const geo::DimStyle s;
        w_.Text(2, "STANDARD");
        w_.Int(70, 0);
        w_.Real(40, 1.0);              // DIMSCALE
        w_.Real(41, s.arrowSize);      // DIMASZ
        w_.Real(42, s.extOffset);      // DIMEXO
        w_.Real(43, 3.75);             // DIMDLI
        w_.Real(44, s.extExtension);   // DIMEXE
        w_.Real(140, s.textHeight);    // DIMTXT
        w_.Real(141, 2.5);             // DIMCEN
        w_.Real(147, s.textGap);       // DIMGAP
        w_.Int(73, s.textInsideAlign ? 0 : 1);   // DIMTIH
        w_.Int(74, s.textOutsideAlign ? 0 : 1);  // DIMTOH
        w_.Int(77, s.verticalPosition);          // DIMTAD
        w_.Int(78, 8);                 // DIMZIN
        w_.Int(172, 1);                // DIMTOFL
        w_.Int(271, 0);                // DIMDEC
        w_.Int(277, 2);                // DIMLUNIT
        w_.Int(278, 44);               // DIMDSEP ','
        w_.Int(279, 0);                // DIMTMOVE
        w_.Int(280, s.horizontalPosition);  // DIMJUST
        w_.Handle(340, h_.styleStandard);   // DIMTXSTY
    }
    w_.Text(0, "ENDTAB");

    const int records = 2 + static_cast<int>(dims_.size());
    TableHead("BLOCK_RECORD", h_.recordTable, records);
    auto record = [&](unsigned long handle, const std::string& name, unsigned long layout) {
        TableRecordHead("BLOCK_RECORD", handle, h_.recordTable, "AcDbBlockTableRecord");
        w_.Text(2, name);
        w_.Handle(340, layout);
    };
    record(h_.modelRecord, "*Model_Space", h_.modelLayout);
    record(h_.paperRecord, "*Paper_Space", h_.paperLayout);
    for (const DimBlockPlan& d : dims_) record(d.record, d.name, 0);
    w_.Text(0, "ENDTAB");

    w_.Text(0, "ENDSEC");
}

void Writer::BlockBegin(const std::string& name, unsigned long block, unsigned long record, int flags) {
    EntityHeader("BLOCK", block, record, "0", 256);
    dxf::BlockRecord b;
    b.name = name;
    b.flags = flags;
    dxf::kBlock.Write(w_, b);
}

void Writer::BlockEnd(unsigned long endblk, unsigned long record) {
    EntityHeader("ENDBLK", endblk, record, "0", 256);
    w_.Text(100, "AcDbBlockEnd");
}

// A filled disc: a solid hatch of a circle drawn in two halves.
void Writer::SolidDisc(unsigned long owner, Vec2 center, double radius, const Entity& e) {
    dxf::HatchRecord r;
    r.pattern = "SOLID";
    r.solid = 1;
    r.loops.push_back(geo::Loop{{{{center.x + radius, center.y}, 1.0}, {{center.x - radius, center.y}, 1.0}}});
    EntityHeader("HATCH", NewHandle(), owner, e.layer, e.color, e.lineweight);
    dxf::kHatch.Write(w_, r);
}

// The arrowhead of a leader, drawn beside it at its first vertex in the leader's colour, each
// piece marked as the server's own drawing of the arrow (the reader leaves such pieces out).
void Writer::DrawLeaderArrow(const Entity& e, const LeaderData& l) {
    if (l.points.size() < 2) return;
    auto mark = [&] {
        w_.Text(1001, dxf::kAppName);
        w_.Text(1000, "ARROW");
    };
    const unsigned long owner = h_.modelRecord;
    const geo::Arrowhead s = geo::ArrowheadAt(l.arrowhead, l.points[0], l.points[1], geo::DimStyle{}.arrowSize);
    for (const geo::Segment& line : s.lines) {
        EntityHeader("LINE", NewHandle(), owner, e.layer, e.color, e.lineweight);
        dxf::kLine.Write(w_, {line.a, line.b});
        mark();
    }
    for (const geo::Arrowhead::Circle& c : s.circles) {
        EntityHeader("CIRCLE", NewHandle(), owner, e.layer, e.color, e.lineweight);
        dxf::kCircle.Write(w_, {c.center, c.radius});
        mark();
    }
    for (const geo::Arrowhead::Circle& d : s.discs) {
        SolidDisc(owner, d.center, d.radius, e);
        mark();
    }
    for (const auto& outline : s.outlines) {
        dxf::LwPolylineRecord r;
        for (Vec2 p : outline) r.vertices.push_back({p, 0.0});
        r.flags = 1;
        EntityHeader("LWPOLYLINE", NewHandle(), owner, e.layer, e.color, e.lineweight);
        dxf::kLwPolyline.Write(w_, r);
        mark();
    }
    for (const auto& solid : s.solids) {
        EntityHeader("SOLID", NewHandle(), owner, e.layer, e.color, e.lineweight);
        dxf::kSolid.Write(w_, {solid[0], solid[1], solid[2], solid[3]});
        mark();
    }
}

void Writer::WriteDimensionBlock(std::size_t index) {
    const DimBlockPlan& d = dims_[index];
    BlockBegin(d.name, d.begin, d.record, 1);
    // Lines, arrowheads and text in the dimension's own colour: not every viewer gives block
    // entities of BYBLOCK colour the colour of the dimension.
    const int color = d.entity->color, lineweight = d.entity->lineweight;
    for (const geo::Segment& s : d.block.lines) {
        EntityHeader("LINE", NewHandle(), d.record, "0", color, lineweight);
        dxf::kLine.Write(w_, dxf::LineRecord{s.a, s.b});
    }
    for (const auto& arrow : d.block.arrows) {
        if (arrow.size() < 3) continue;
        EntityHeader("SOLID", NewHandle(), d.record, "0", color, lineweight);
        dxf::kSolid.Write(w_, dxf::SolidRecord{arrow[0], arrow[1], arrow[2], arrow[2]});
    }
    if (!d.block.text.text.empty()) {
        MTextData text;
        text.insertion = d.block.text.position;
        text.height = d.block.text.height;
        text.attachment = 5;
        text.rotation = NormalizeAngle(d.block.text.rotation);
        text.text = ToDrawingText(d.block.text.text);
        EntityHeader("MTEXT", NewHandle(), d.record, "0", color, lineweight);
        dxf::kMText.Write(w_, text);
    }
    BlockEnd(d.end, d.record);
}

void Writer::WriteBlocks() {
    w_.Text(0, "SECTION");
    w_.Text(2, "BLOCKS");
    BlockBegin("*Model_Space", h_.modelBlock, h_.modelRecord, 0);
    BlockEnd(h_.modelEnd, h_.modelRecord);
    BlockBegin("*Paper_Space", h_.paperBlock, h_.paperRecord, 0);
    BlockEnd(h_.paperEnd, h_.paperRecord);
    for (std::size_t i = 0; i < dims_.size(); ++i) WriteDimensionBlock(i);
    w_.Text(0, "ENDSEC");
}

void Writer::CollectExtents(const Entity& e) {
    std::visit(
        [&](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, PolylineData>) {
                ext_.Add(geo::PathBox(d.vertices, false));
            } else if constexpr (std::is_same_v<T, ArcData>) {
                ext_.Add(geo::ArcBox({d.center, d.radius, d.startAngle, geo::CcwSweep(d.startAngle, d.endAngle)}));
            } else if constexpr (std::is_same_v<T, CircleData>) {
                ext_.Add(Vec2{d.center.x - d.radius, d.center.y - d.radius});
                ext_.Add(Vec2{d.center.x + d.radius, d.center.y + d.radius});
            } else if constexpr (std::is_same_v<T, MTextData>) {
                const Vec2 tl = d.TopLeft();
                ext_.Add(tl);
                ext_.Add(tl + Turned({d.width, 0.0}, d.rotation));
                ext_.Add(tl + Turned({0.0, -d.BoxHeight()}, d.rotation));
                ext_.Add(tl + Turned({d.width, -d.BoxHeight()}, d.rotation));
            } else if constexpr (std::is_same_v<T, TextData>) {
                ext_.Add(d.insertion);
                ext_.Add(d.insertion + Turned({0.0, d.height}, d.rotation));
            } else if constexpr (std::is_same_v<T, LeaderData>) {
                for (Vec2 p : d.points) ext_.Add(p);
            } else if constexpr (std::is_same_v<T, HatchData>) {
                for (const geo::Loop& l : d.loops) ext_.Add(geo::PathBox(l.vertices, true));
            } else if constexpr (std::is_same_v<T, RegionData>) {
                for (const geo::Loop& l : d.shape.loops) ext_.Add(geo::PathBox(l.vertices, true));
            }
        },
        e.data);
}

void Writer::WriteEntity(Entity& e) {
    const unsigned long owner = h_.modelRecord;
    std::visit(
        [&](const auto& d) {
            using T = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<T, PolylineData>) {
                const unsigned long h = NewHandle();
                EntityHeader("LWPOLYLINE", h, owner, e.layer, e.color, e.lineweight);
                dxf::LwPolylineRecord r;
                r.vertices = d.vertices;
                dxf::kLwPolyline.Write(w_, r);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, ArcData>) {
                const unsigned long h = NewHandle();
                EntityHeader("ARC", h, owner, e.layer, e.color, e.lineweight);
                dxf::kArc.Write(w_, d);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, CircleData>) {
                const unsigned long h = NewHandle();
                EntityHeader("CIRCLE", h, owner, e.layer, e.color, e.lineweight);
                dxf::kCircle.Write(w_, d);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, MTextData>) {
                const unsigned long h = NewHandle();
                EntityHeader("MTEXT", h, owner, e.layer, e.color, e.lineweight);
                dxf::kMText.Write(w_, d);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, TextData>) {
                const unsigned long h = NewHandle();
                EntityHeader("TEXT", h, owner, e.layer, e.color, e.lineweight);
                dxf::kText.Write(w_, d);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, LeaderData>) {
                const unsigned long h = NewHandle();
                EntityHeader("LEADER", h, owner, e.layer, e.color, e.lineweight);
                dxf::LeaderRecord r;
                r.leader = d;
                // Viewers draw a leader's own arrow as they please (some always as a closed
                // arrow), so any arrowhead but the default one is drawn by the server.
                r.drawnArrow = d.HasArrow() && d.arrowhead > 0 && d.arrowhead < kArrowCount;
                dxf::kLeader.Write(w_, r);
                e.handle = Hex(h);
                if (r.drawnArrow) DrawLeaderArrow(e, d);
            } else if constexpr (std::is_same_v<T, DimensionData>) {
                // Dimensions are planned in drawing order, so the next plan is this one's.
                const DimBlockPlan* plan = &dims_[dimCursor_++];
                const unsigned long h = NewHandle();
                EntityHeader("DIMENSION", h, owner, e.layer, e.color, e.lineweight);
                dxf::DimensionRecord r;
                r.block = plan->name;
                e.block = plan->name;
                r.textMiddle = plan->block.text.position;
                r.attachment = 5;
                r.measurement = plan->block.measurement;
                r.text = d.textOverride;
                r.dimStyle = d.style;
                r.flags = 32 | (d.textMoved ? 128 : 0);
                r.hasGiven = true;
                r.givenText = d.textMoved ? d.textPosition : d.DefaultTextPosition();
                r.givenDimLine = d.dimLine;
                const dxf::Codec<dxf::DimensionRecord>* codec = &dxf::kDimRotated;
                switch (d.kind) {
                    case DimKind::Rotated:
                        // The definition point lies on the dimension line, which runs through the
                        // text when the text was moved.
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
                codec->Write(w_, r);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, HatchData>) {
                const unsigned long h = NewHandle();
                EntityHeader("HATCH", h, owner, e.layer, e.color, e.lineweight);
                dxf::HatchRecord r;
                r.pattern = d.solid ? "SOLID" : d.pattern;
                r.solid = d.solid ? 1 : 0;
                r.associative = 0;  // the boundary entities are not linked to the hatch
                r.loops = d.loops;
                r.patternType = d.patternType;
                r.angle = d.angle;
                r.scale = d.scale;
                r.patternLines = HatchPattern(d, measurement_);
                dxf::kHatch.Write(w_, r);
                e.handle = Hex(h);
            } else if constexpr (std::is_same_v<T, RegionData>) {
                // A region is written as its boundary loops, each a closed polyline with bulges,
                // all marked with the same region number so that they read back as one region.
                e.handle.clear();
                for (const geo::Loop& loop : d.shape.loops) {
                    const unsigned long h = NewHandle();
                    if (e.handle.empty()) e.handle = Hex(h);
                    EntityHeader("LWPOLYLINE", h, owner, e.layer, e.color, e.lineweight);
                    dxf::LwPolylineRecord r;
                    r.vertices = loop.vertices;
                    r.flags = 1;
                    r.regionGroup = static_cast<long>(e.id);
                    dxf::kLwPolyline.Write(w_, r);
                }
            }
        },
        e.data);
}

void Writer::WriteEntities() {
    w_.Text(0, "SECTION");
    w_.Text(2, "ENTITIES");
    for (const auto& ptr : doc_.Entities())
        if (!ptr->deleted) WriteEntity(*ptr);
    w_.Text(0, "ENDSEC");
}

void Writer::WriteObjects() {
    w_.Text(0, "SECTION");
    w_.Text(2, "OBJECTS");
    auto dictionary = [&](unsigned long handle, unsigned long owner) {
        w_.Text(0, "DICTIONARY");
        w_.Handle(5, handle);
        w_.Handle(330, owner);
        w_.Text(100, "AcDbDictionary");
        w_.Int(281, 1);
    };
    dictionary(h_.rootDict, 0);
    w_.Text(3, "ACAD_GROUP");
    w_.Handle(350, h_.groupDict);
    w_.Text(3, "ACAD_LAYOUT");
    w_.Handle(350, h_.layoutDict);
    dictionary(h_.groupDict, h_.rootDict);
    dictionary(h_.layoutDict, h_.rootDict);
    w_.Text(3, "Layout1");
    w_.Handle(350, h_.paperLayout);
    w_.Text(3, "Model");
    w_.Handle(350, h_.modelLayout);

    auto layout = [&](unsigned long handle, const char* name, int flags, int order, unsigned long record) {
        w_.Text(0, "LAYOUT");
        w_.Handle(5, handle);
        w_.Handle(330, h_.layoutDict);
        w_.Text(100, "AcDbPlotSettings");
        w_.Text(1, "");
        w_.Text(2, "none_device");
        w_.Text(4, "ISO_A3_(420.00_x_297.00_MM)");
        w_.Text(6, "");
        for (int code : {40, 41, 42, 43}) w_.Real(code, 7.5);
        w_.Real(44, 420.0);
        w_.Real(45, 297.0);
        for (int code : {46, 47, 48, 49, 140, 141}) w_.Real(code, 0.0);
        w_.Real(142, 1.0);
        w_.Real(143, 1.0);
        w_.Int(70, flags);
        w_.Int(72, 1);
        w_.Int(73, 1);
        w_.Int(74, 5);
        w_.Text(7, "");
        w_.Int(75, 16);
        w_.Int(76, 0);
        w_.Int(77, 2);
        w_.Int(78, 300);
        w_.Real(147, 1.0);
        w_.Real(148, 0.0);
        w_.Real(149, 0.0);
        w_.Text(100, "AcDbLayout");
        w_.Text(1, name);
        w_.Int(70, 1);
        w_.Int(71, order);
        w_.Real(10, 0.0);
        w_.Real(20, 0.0);
        w_.Real(11, 420.0);
        w_.Real(21, 297.0);
        w_.Point(12, {0.0, 0.0});
        w_.Point(14, {1e20, 1e20});
        w_.Real(34, 1e20);
        w_.Point(15, {-1e20, -1e20});
        w_.Real(35, -1e20);
        w_.Real(146, 0.0);
        w_.Point(13, {0.0, 0.0});
        w_.Point(16, {1.0, 0.0});
        w_.Real(17, 0.0);
        w_.Real(27, 1.0);
        w_.Real(37, 0.0);
        w_.Int(76, 1);
        w_.Handle(330, record);
    };
    layout(h_.modelLayout, "Model", 1024, 0, h_.modelRecord);
    layout(h_.paperLayout, "Layout1", 0, 1, h_.paperRecord);
    w_.Text(0, "ENDSEC");
}

std::string Writer::Run() {
    PlanStructure();
    PlanBlocks();
    for (const auto& ptr : doc_.Entities())
        if (!ptr->deleted) CollectExtents(*ptr);
    for (const DimBlockPlan& d : dims_) {
        for (const geo::Segment& s : d.block.lines) {
            ext_.Add(s.a);
            ext_.Add(s.b);
        }
        ext_.Add(d.block.text.position);
    }

    w_.Text(0, "SECTION");
    w_.Text(2, "CLASSES");
    w_.Text(0, "ENDSEC");
    WriteTables();
    WriteBlocks();
    WriteEntities();
    WriteObjects();
    w_.Text(0, "EOF");

    TagWriter header;
    WriteHeader(header);
    std::string out;
    out.reserve(header.Buffer().size() + w_.Buffer().size());
    out += header.Buffer();
    out += w_.Buffer();
    return out;
}

}  // namespace

int ArrowheadOfBlock(const std::string& name) {
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c));
    for (int a = 1; a < kArrowCount; ++a)
        if (upper == kArrowNames[a]) return a;
    return 0;
}

std::string WriteDxf(Document& doc) { return Writer(doc).Run(); }

namespace {

// Why a drawing could not be written, in the user's words.
std::string Reason(const std::system_error& e) {
    switch (e.code().value()) {
        case ENOENT: return "папка не существует";
        case ENOTDIR: return "папка не существует: на её месте файл";
        case EISDIR: return "под этим именем уже есть папка";
        case EACCES:
        case EPERM: return "нет доступа на запись";
        case EROFS: return "диск открыт только для чтения";
        case ENOSPC:
        case EDQUOT: return "на диске нет места";
        case EFBIG: return "файл превышает допустимый размер";
        case ENAMETOOLONG: return "слишком длинное имя файла";
        default: return e.code().message();
    }
}

[[noreturn]] void FailSaving(const std::string& path, const std::system_error& e) {
    Fail("Не удалось сохранить чертёж «" + path + "»: " + Reason(e));
}

}  // namespace

void CheckDrawingTarget(const std::string& path) {
    try {
        CheckReplaceable(path);
    } catch (const std::system_error& e) {
        FailSaving(path, e);
    }
}

std::unique_ptr<PendingFile> WriteDxfBeside(Document& doc, const std::string& path) {
    const std::string text = WriteDxf(doc);
    try {
        return std::make_unique<PendingFile>(path, text);
    } catch (const std::system_error& e) {
        FailSaving(path, e);
    }
}

void PutDrawingInPlace(PendingFile& file) {
    try {
        file.PutInPlace();
    } catch (const std::system_error& e) {
        FailSaving(file.Target(), e);
    }
}

void SaveDxf(Document& doc, const std::string& path) {
    CheckDrawingTarget(path);
    PutDrawingInPlace(*WriteDxfBeside(doc, path));
}

}  // namespace drawsrv
