// What the tests of the sheets and of the assembly part views read back from the drawing
// server: the drawings a run saved, the entities a sheet procedure drew after its template's
// own, an A1 drawing to draw the views into, and expectations on the entities drawn (polylines,
// arcs, circles, dimensions, hatches, roughness signs) and on snap records.
//
// Every expectation on positions compares within `tolerance`, 1e-9 unless the caller writes
// its expected values rounded (to three decimals, say) and passes a matching tolerance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace sheettest {

using inspect::EntityInfo;
using inspect::Kind;

// The tolerance of every expectation on positions unless the caller passes another.
constexpr double kExact = 1e-9;

struct Pt {
    double x;
    double y;
};

// ---------------------------------------------------------------------------------------------
// Saved drawings and what was drawn
// ---------------------------------------------------------------------------------------------
// The drawing saved as `fileName` ("drw_1.dxf") in the session's folder, as the server holds it
// (the last one saved under that name); an empty one, and a failed expectation, without it.
inspect::DocumentInfo SavedDocument(const testsupport::DrawingSession& session, const std::string& fileName);
// What the sheet procedure drew into the saved drawing, in drawing order, after the entities of
// the template of `format` it was opened from.
std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      int format);
// The same for the job's own sheet: "drw_" + its type + ".dxf", in its format.
std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const _tag_DRAWINGPARAMS& job);

// An A1 drawing opened from its template, as the assembly's, to draw the assembly part views
// into. Saved as drw_composition.dxf in the project's folder and closed when it goes out of
// scope.
class AssemblyDrawing {
public:
    AssemblyDrawing();
    ~AssemblyDrawing();
    AssemblyDrawing(const AssemblyDrawing&) = delete;
    AssemblyDrawing& operator=(const AssemblyDrawing&) = delete;
    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    // Every entity now in the drawing after the template's own.
    std::vector<EntityInfo> Drawn() const;
    // The entities drawn since the drawing was opened or since the last call.
    std::vector<EntityInfo> TakeDrawn();

private:
    _tag_DRAWINGPARAMS job_;
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    std::size_t own_ = 0;
    std::size_t seen_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Kinds, for readable comparisons of whole drawings
// ---------------------------------------------------------------------------------------------
// Kinds in drawing order, as text ("Polyline Hatch Polyline ..."), of `count` entities from
// `from` (all of them by default).
std::string KindsOf(const std::vector<EntityInfo>& entities, std::size_t from = 0, std::size_t count = SIZE_MAX);
// The same kind `count` times, blank-separated.
std::string Repeat(const std::string& kind, int count);
// Kind lists joined with blanks, empty ones left out.
std::string Join(std::initializer_list<std::string> parts);
// The entities of one kind, in drawing order.
std::vector<EntityInfo> OfKind(const std::vector<EntityInfo>& entities, Kind kind);

// ---------------------------------------------------------------------------------------------
// Expectations
// ---------------------------------------------------------------------------------------------
void ExpectPoint(const TSnapPoint& point, Pt expected, double tolerance = kExact);
void ExpectPoint(const inspect::Point& point, Pt expected, double tolerance = kExact);
void ExpectPoint(const inspect::Vertex& point, Pt expected, double tolerance = kExact);
// The first three points of a snap record.
void ExpectSnap(const _tag_SNAPPOINTS& snap, Pt p1, Pt p2, Pt p3, double tolerance = kExact);

// The vertices of a polyline, one by one.
void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance = kExact);
// A two-vertex line from `a` to `b` (in that direction) in `color`.
void ExpectLine(const EntityInfo& entity, Pt a, Pt b, int color, double tolerance = kExact);
// An arc about `centre` (within `tolerance`) of `radius`, between the angles as the server keeps
// them (radians, a whole turn apart counting as the same).
void ExpectArc(const EntityInfo& entity, Pt centre, double radius, double startAngle, double endAngle,
               double tolerance = kExact);
void ExpectCircle(const EntityInfo& entity, Pt centre, double radius, double tolerance = kExact);

// A rotated linear dimension in the dimension colour (5) with its definition points, its text
// at the dimension line's point, its orientation and its override text.
void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text, double tolerance = kExact);
// A diameter dimension across the circle of `diameter` about `centre`, its text at `textPoint`.
void ExpectDiameterDimension(const EntityInfo& entity, Pt centre, double diameter, Pt textPoint,
                             const std::string& text, double tolerance = kExact);

// An evaluated, not associative "ANSI31" hatch in colour 6 at the angle and pattern scale, with
// line spacing `spacing`, whose pattern lines were computed and whose one outer loop encloses
// `area`: within `areaTolerance`, or else within a millionth of it and never more than 0.002 off.
void ExpectHatch(const EntityInfo& entity, double angle, double scale, double spacing, double area,
                 std::optional<double> areaTolerance = std::nullopt);

// A roughness sign in colour 5 with its vertex at `vertex` (within `tolerance`), upright or
// turned a quarter counter-clockwise, and its text in colour 5, turned with it, at its place
// beside the vertex.
void ExpectRoughnessSign(const EntityInfo& sign, const EntityInfo& text, Pt vertex, bool upright,
                         const std::string& label, double tolerance = kExact);

// ---------------------------------------------------------------------------------------------
// Areas and shapes
// ---------------------------------------------------------------------------------------------
// The area a polygon encloses, always positive.
double PolygonArea(const std::vector<Pt>& vertices);
// The area a loop encloses, arcs included: geo::SignedArea (counter-clockwise positive).

// The vertices of a polyline moved by (dx, dy).
std::vector<Pt> Shifted(const EntityInfo& polyline, double dx, double dy);

}  // namespace sheettest
