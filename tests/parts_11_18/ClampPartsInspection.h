// What the tests of the clamp parts' sheets and views read back from the drawing server: the
// entities a sheet procedure drew after its template's own, an A1 drawing for the assembly
// views, and expectations on polylines, dimensions and hatches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acad/AutoCAD_TLB.h"
#include "server/Inspect.h"
#include "tests/support/DrawingFixture.h"

namespace clamptest {

using inspect::EntityInfo;
using inspect::Kind;

struct Pt {
    double x;
    double y;
};

// The entities the sheet procedure drew into the saved drawing `fileName` ("drw_11.dxf") of
// the session's folder, in drawing order, after those of the template of `format`.
std::vector<EntityInfo> SheetEntities(const testsupport::DrawingSession& session, const std::string& fileName,
                                      int format = 4);

// The saved drawing, whole, as the server holds it.
inspect::DocumentInfo SheetDocument(const testsupport::DrawingSession& session, const std::string& fileName);

// An A1 drawing opened from its template (as the assembly's), for the assembly part views.
// Saved and closed when it goes out of scope.
class AssemblyDrawing {
public:
    AssemblyDrawing();
    ~AssemblyDrawing();
    AssemblyDrawing(const AssemblyDrawing&) = delete;
    AssemblyDrawing& operator=(const AssemblyDrawing&) = delete;
    IAcadModelSpacePtr* ModelSpace() { return std::addressof(modelSpace_); }
    // The entities drawn since the drawing was opened or since the last call.
    std::vector<EntityInfo> TakeDrawn();

private:
    _tag_DRAWINGPARAMS job_;
    IAcadDocumentPtr document_;
    IAcadModelSpacePtr modelSpace_;
    std::size_t seen_ = 0;
};

// Kinds in drawing order, as text ("Polyline Hatch Polyline ..."), for a readable comparison.
std::string KindsOf(const std::vector<EntityInfo>& entities);

// The vertices of a polyline, compared one by one within `tolerance`.
void ExpectPolyline(const EntityInfo& entity, const std::vector<Pt>& expected, double tolerance = 1e-9);
// A rotated linear dimension with its definition points, orientation and override text.
void ExpectLinearDimension(const EntityInfo& entity, Pt ext1, Pt ext2, Pt dimLine, bool horizontal,
                           const std::string& text);
// An evaluated "ANSI31" hatch at the angle and scale, with line spacing `spacing`, whose one outer
// loop encloses `area` and whose pattern lines were computed.
void ExpectHatch(const EntityInfo& entity, double angle, double scale, double spacing, double area);

// The area a loop encloses, arcs (bulges) included, always positive.
double LoopArea(const inspect::Loop& loop);

}  // namespace clamptest
