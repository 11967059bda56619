// The file's entities that are no kind of the model: the solids of arrowheads, points, the begin of a
// block definition, and block references (drawn by the reader as the entities of their block).
#include "server/entities/Records.h"

namespace drawsrv::dxf {

const Codec<SolidRecord> kSolid = [] {
    using R = SolidRecord;
    Codec<R> c;
    c.name = "SOLID";
    c.fields = {FMarker<R>("AcDbTrace"), FPoint(10, &R::p0), FPoint(11, &R::p1), FPoint(12, &R::p2),
                FPoint(13, &R::p3)};
    return c;
}();

const Codec<PointRecord> kPoint = [] {
    Codec<PointRecord> c;
    c.name = "POINT";
    c.fields = {FMarker<PointRecord>("AcDbPoint"), FPoint(10, &PointRecord::p)};
    return c;
}();

const Codec<InsertRecord> kInsert = [] {
    using R = InsertRecord;
    Codec<R> c;
    c.name = "INSERT";
    c.fields = {FMarker<R>("AcDbBlockReference"), FText(2, &R::block),       FPoint(10, &R::insertion),
                FReal(41, &R::xScale),            FReal(42, &R::yScale),     FReal(43, &R::zScale),
                FAngle(50, &R::rotation)};
    return c;
}();

const Codec<BlockRecord> kBlock = [] {
    using R = BlockRecord;
    Codec<R> c;
    c.name = "BLOCK";
    c.fields = {FMarker<R>("AcDbBlockBegin"), FText(2, &R::name), FInt(70, &R::flags), FPoint(10, &R::base)};
    c.writeMore = [](TagWriter& w, const R& r) {
        w.Text(3, r.name);
        w.Text(1, "");
    };
    return c;
}();

}  // namespace drawsrv::dxf
