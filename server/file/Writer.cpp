// The DXF writer: one pass over the document that assigns every handle and writes the file's
// sections. Entities are written by their kinds (entities/Kinds.h); this file adds the common
// entity header, the tables, the blocks of dimensions, and the objects.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/com/FileReplace.h"
#include "server/ServerError.h"
#include "server/dxf/Xdata.h"
#include "server/entities/DimStyle.h"
#include "server/entities/Kinds.h"
#include "server/file/File.h"

namespace drawsrv {

namespace {

using dxf::TagWriter;

// ---------------------------------------------------------------------------------------------
class Writer final : public EntitySink {
public:
    explicit Writer(Document& doc) : doc_(doc), measurement_(doc.Measurement()) {}
    std::string Run();

    // EntitySink
    dxf::TagWriter& Tags() override { return w_; }
    unsigned long Header(const char* type, const Entity& e) override {
        const unsigned long h = NewHandle();
        EntityHeader(type, h, h_.modelRecord, e.layer, e.color, e.lineweight);
        return h;
    }
    int Measurement() const override { return measurement_; }
    // Dimensions are planned in drawing order, so the next plan is the next dimension's.
    const DimensionBlock& NextDimensionBlock() override { return dims_[dimCursor_++]; }
    long NextRegionNumber() override { return ++regions_; }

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
    void EntityHeader(const char* type, unsigned long handle, unsigned long owner, const std::string& layer, int color,
                      int lineweight = kLineweightByLayer);
    void TableHead(const char* name, unsigned long handle, int count);
    void TableRecordHead(const char* type, unsigned long handle, unsigned long owner, const char* subclass);
    void BlockBegin(const std::string& name, unsigned long block, unsigned long record, int flags);
    void BlockEnd(unsigned long endblk, unsigned long record);
    void WriteDimensionBlock(std::size_t index);

    Document& doc_;
    int measurement_;
    TagWriter w_;
    unsigned long next_ = 1;
    geo::Box ext_;

    struct {
        unsigned long vportTable, vport, ltypeTable, ltByBlock, ltByLayer, ltContinuous, layerTable, layer0, styleTable,
            styleStandard, viewTable, ucsTable, appidTable, appidAcad, appidVeltor, dimstyleTable, dimstyleStandard,
            recordTable, modelRecord, paperRecord, modelBlock, modelEnd, paperBlock, paperEnd, rootDict, groupDict,
            layoutDict, modelLayout, paperLayout;
    } h_{};

    struct DimBlockPlan : DimensionBlock {
        Entity* entity;
        unsigned long record, begin, end;
    };
    std::vector<DimBlockPlan> dims_;
    std::size_t dimCursor_ = 0;
    long regions_ = 0;
};

void Writer::PlanStructure() {
    for (unsigned long* p :
         {&h_.vportTable,  &h_.vport,       &h_.ltypeTable,  &h_.ltByBlock,     &h_.ltByLayer,        &h_.ltContinuous,
          &h_.layerTable,  &h_.layer0,      &h_.styleTable,  &h_.styleStandard, &h_.viewTable,        &h_.ucsTable,
          &h_.appidTable,  &h_.appidAcad,   &h_.appidVeltor, &h_.dimstyleTable, &h_.dimstyleStandard, &h_.recordTable,
          &h_.modelRecord, &h_.paperRecord, &h_.modelBlock,  &h_.modelEnd,      &h_.paperBlock,       &h_.paperEnd,
          &h_.rootDict,    &h_.groupDict,   &h_.layoutDict,  &h_.modelLayout,   &h_.paperLayout})
        *p = NewHandle();
}

void Writer::PlanBlocks() {
    int dimensionNumber = 0;
    for (const auto& ptr : doc_.Entities()) {
        Entity& e = *ptr;
        if (e.deleted) continue;
        if (auto* d = std::get_if<DimensionData>(&e.data)) {
            DimBlockPlan plan{{"*D" + std::to_string(++dimensionNumber), d->Render()}, &e, 0, 0, 0};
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
    WriteDimStyleHeader(w, geo::DimStyle{});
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

    // The dimension style of the drafting convention (entities/DimStyle.cpp).
    TableHead("DIMSTYLE", h_.dimstyleTable, 1);
    w_.Text(100, "AcDbDimStyleTable");
    w_.Int(71, 0);
    TableRecordHead("DIMSTYLE", h_.dimstyleStandard, h_.dimstyleTable, "AcDbDimStyleTableRecord");
    {
        w_.Text(2, "STANDARD");
        w_.Int(70, 0);
        WriteDimStyleRecord(w_, geo::DimStyle{});
        w_.Handle(340, h_.styleStandard);  // DIMTXSTY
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

void Writer::WriteEntities() {
    w_.Text(0, "SECTION");
    w_.Text(2, "ENTITIES");
    for (const auto& ptr : doc_.Entities())
        if (!ptr->deleted) KindOf(ptr->Kind()).write(*this, *ptr);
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
        if (!ptr->deleted)
            if (const auto extents = KindOf(ptr->Kind()).extents) extents(ext_, ptr->data);
    // A dimension covers its block.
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

std::string WriteDxf(Document& doc) { return Writer(doc).Run(); }

namespace {

// The cause names the folder that refused writing, or the link that was not followed, where one did.
[[noreturn]] void FailSaving(const std::string& path, const std::system_error& e) {
    Fail("Не удалось сохранить чертёж «" + path + "»: " + FileFailureReason(e, FileAccess::Write));
}

}  // namespace

void CheckDrawingTarget(const std::string& path) {
    try {
        CheckReplaceable(path, OthersFile::TakeOver);
    } catch (const std::system_error& e) {
        FailSaving(path, e);
    }
}

std::unique_ptr<PendingFile> WriteDxfBeside(Document& doc, const std::string& path) {
    const std::string text = WriteDxf(doc);
    try {
        return std::make_unique<PendingFile>(path, text, OthersFile::TakeOver);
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
