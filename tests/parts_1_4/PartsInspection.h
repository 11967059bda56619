// What the tests of sheets 1 to 4 and their assembly views read back from the drawing server:
// the entities a sheet procedure drew, an A1 drawing to draw the views into, and expectations
// on polylines, arcs, dimensions, hatches and roughness marks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/AutoCAD_TLB.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace parts14 {

using inspect::EntityInfo;
using inspect::Kind;

struct Pt {
    double x;
    double y;
};

// The drawing saved as `fileName` ("drw_1.dxf") in the session's folder, as the server holds it.
inspect::DocumentInfo SavedSheet(const testsupport::DrawingSession& session, const std::string& fileName);
// What the sheet procedure of `job` drew into its saved drawing, after the template's entities.
std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const _tag_DRAWINGPARAMS& job);

// An A1 drawing opened from its template, as the assembly's, to draw the views into. Saved as
// drw_composition.dxf in the project's folder and closed when it goes out of scope.
class AssemblyDrawing {
public:
    AssemblyDrawing();
    ~AssemblyDrawing();
    AssemblyDrawing(const AssemblyDrawing&) = delete;
    AssemblyDrawing& operator=(const AssemblyDrawing&) = delete;
    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    // The entities now in the drawing after the template's, and those since the last call.
    std::vector<EntityInfo> Drawn() const;
    std::vector<EntityInfo> TakeDrawn();

private:
    _tag_DRAWINGPARAMS job_;
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    std::size_t own_ = 0;
    std::size_t seen_ = 0;
};

// Kinds in drawing order, as text ("Polyline Hatch Polyline ..."), for a readable comparison.
std::string KindsOf(const std::vector<EntityInfo>& entities);
// The same kind `count` times, blank-separated; and kind lists joined, empty ones left out.
std::string Repeat(const std::string& kind, int count);
std::string Join(std::initializer_list<std::string> parts);
// The entities of one kind, in drawing order.
std::vector<EntityInfo> OfKind(const std::vector<EntityInfo>& entities, Kind kind);

void ExpectPoint(const TSnapPoint& point, Pt expected, double tolerance = 1e-3);
void ExpectPoint(const inspect::Point& point, Pt expected, double tolerance = 1e-3);
void ExpectPoint(const inspect::Vertex& point, Pt expected, double tolerance = 1e-3);
// The vertices of a polyline, one by one.
void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance = 1e-3);
// A two-vertex line from `a` to `b` (in that direction) in `color`.
void ExpectLine(const EntityInfo& entity, Pt a, Pt b, int color, double tolerance = 1e-3);
void ExpectArc(const EntityInfo& entity, Pt centre, double radius, double startAngle, double endAngle);
void ExpectCircle(const EntityInfo& entity, Pt centre, double radius);
// A rotated linear dimension in colour 5 with its definition points, orientation and override.
void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text);
// An evaluated, not associative "ANSI31" hatch in colour 6 at angle 0 and `scale`, with one loop
// that encloses `area`.
void ExpectHatch(const EntityInfo& entity, double scale, double area);
// A roughness sign with its vertex at `vertex`, upright or turned a quarter, and its text.
void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label);

// The area a polygon encloses, always positive; the same for a loop, bulges included.
double PolygonArea(const std::vector<Pt>& vertices);
double LoopArea(const inspect::Loop& loop);

}  // namespace parts14
