// What the tests of the frame parts' sheets and views read back from the drawing server: the
// entities a sheet procedure drew after its template's own, an A1 drawing for the assembly
// views, and expectations on polylines, circles, dimensions, hatches and snap records.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/AutoCAD_TLB.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace frametest {

using inspect::EntityInfo;
using inspect::Kind;

struct Pt {
    double x;
    double y;
};

// The entities the sheet procedure drew into the saved drawing `fileName` ("drw_5.dxf") of the
// session's folder, in drawing order, after the entities of the template it was opened from.
std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      const std::string& templateName);

// An A1 drawing opened from its template, as the assembly's, for the assembly part views. Saved
// and closed when it goes out of scope, as drw_composition.dxf in the session's folder.
class AssemblyDrawing {
public:
    AssemblyDrawing();
    ~AssemblyDrawing();
    AssemblyDrawing(const AssemblyDrawing&) = delete;
    AssemblyDrawing& operator=(const AssemblyDrawing&) = delete;
    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    // The entities drawn since the drawing was opened or since the last call.
    std::vector<EntityInfo> TakeDrawn();
    // Every entity now in the drawing after the template's own.
    std::vector<EntityInfo> Drawn() const;

private:
    _tag_DRAWINGPARAMS job_;
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    std::size_t own_ = 0;
    std::size_t seen_ = 0;
};

// Kinds in drawing order, as text ("Polyline Hatch Polyline ..."), for a readable comparison.
std::string KindsOf(const std::vector<EntityInfo>& entities);
// The same kind `count` times, blank-separated.
std::string Repeat(const std::string& kind, int count);
// Joins kind lists with blanks, leaving out empty ones.
std::string Join(std::initializer_list<std::string> parts);

void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance = 1e-9);
void ExpectCircle(const EntityInfo& entity, Pt centre, double radius);
// A rotated linear dimension with its definition points, orientation and override text, in
// the dimension colour.
void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text);
// A diameter dimension across the circle of `diameter` about `centre`, its text at `textPoint`.
void ExpectDiameterDimension(const EntityInfo& entity, Pt centre, double diameter, Pt textPoint,
                             const std::string& text);
// An evaluated, not associative "ANSI31" hatch in colour 6 at the angle and scale, with line
// spacing `spacing`, whose one outer loop encloses `area`.
void ExpectHatch(const EntityInfo& entity, double angle, double scale, double spacing, double area);
// A roughness sign with its vertex at `vertex`, upright or turned a quarter, and its text.
void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label);
// The first three points of a snap record.
void ExpectSnap(const _tag_SNAPPOINTS& snap, Pt p1, Pt p2, Pt p3);
void ExpectPoint(const TSnapPoint& point, Pt expected);

// The area a polygon or a loop encloses, always positive.
double PolygonArea(const std::vector<Pt>& vertices);
double LoopArea(const inspect::Loop& loop);

// The polyline moved by (dx, dy).
std::vector<Pt> Shifted(const EntityInfo& polyline, double dx, double dy);

}  // namespace frametest
