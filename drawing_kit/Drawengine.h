// The shared drawing operations every sheet procedure and assembly part view calls, over the
// automation interfaces of the drawing server.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "acad/AutoCAD_TLB.h"
#include "app/data/DesignParams.h"

// ---------------------------------------------------------------------------------------------
// Automation conventions and the sheet frame
// ---------------------------------------------------------------------------------------------
// Returns once the server's state object reports it is quiescent.
void WaitForAcad();
// Shows the thread's pending error description in a message box, if there is one.
void ShowComErrorInfo();
// Opens the job's template as a new drawing, saves it at once under the job's output name in
// the project's folder and hands it to the caller's empty holder. Templates by `format`: 4
// "a4.dxf", 3 "a3.dxf", 1 "a1.dxf", -1 "spec.dxf" in TemplatesDir; outputs "drw_" + `type` +
// ".dxf", "drw_composition.dxf" (100) and "drw_spec.dxf" (101) in the folder of ProjectFileName.
// A template that cannot be opened, or an output file that cannot be written, is reported
// (ShowComErrorInfo, once); the holder then receives the blank working document, which has no
// file name: the procedure draws on harmlessly and nothing is written under the output name
// (and a template is never overwritten by the sheet's final Save). The sheet's end marks the
// job saved once it wrote the drawing so named.
void OpenSheet(_tag_DRAWINGPARAMS* job, IAcadDocumentPtr* document);

// ---------------------------------------------------------------------------------------------
// Boxed text and title block
// ---------------------------------------------------------------------------------------------
// A multiline text centred in the box of width `textWidth` whose top-left corner is `point`
// (two doubles): it ends attached at its middle, at (x + textWidth/2, y - boxHeight/2).
void AddBoxedText(IAcadModelSpacePtr* modelSpace, const double* point, double boxHeight, double textWidth,
                  const std::string& text, double textHeight, int color);
// The scale and part-name cells of the job's title block.
void WriteTitleBlock(IAcadModelSpacePtr* modelSpace, _tag_DRAWINGPARAMS* job);

// ---------------------------------------------------------------------------------------------
// Cross-sheet size lookup
// ---------------------------------------------------------------------------------------------
// The named size `key` ("D13R2") of the run's job of that sheet number; 0.0 without such a job.
double GetSheetValue(const std::string& key);

// ---------------------------------------------------------------------------------------------
// Dimensions, thickness leader, roughness sign
// ---------------------------------------------------------------------------------------------
void AddLinearDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double value, bool horizontal,
                        bool diameterSign, std::string prefix, bool textAbove);
// Radius and diameter dimensions point from the centre towards the direction point by the angle
// of the whole-number parts of the two differences; within 1 across, the direction is vertical
// (or +x when the point is within 1 of the centre both ways).
void AddRadiusDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double radius, double sheetScale);
void AddDiameterDimension(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double diameter,
                          double sheetScale, std::string prefix);
void AddThicknessLeader(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, double thickness);
void DrawRoughnessSign(IAcadModelSpacePtr* modelSpace, _tag_SNAPPOINTS* snap, std::string text, bool upright);

// ---------------------------------------------------------------------------------------------
// Axis lines and centre crosses
// ---------------------------------------------------------------------------------------------
void DrawAxisLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  double overshoot, IAcadModelSpacePtr* modelSpace);
void DrawCentreCross(double cx, double cy, double size, double overshoot, IAcadModelSpacePtr* modelSpace);

// ---------------------------------------------------------------------------------------------
// Hatching
// ---------------------------------------------------------------------------------------------
void HatchPolyline(IAcadPolylinePtr* polyline, IAcadModelSpacePtr* modelSpace, double angle, double patternScale);
void HatchBoundary(IAcadEntityPtr* entities, int count, IAcadModelSpacePtr* modelSpace, double angle,
                   double patternScale);

// ---------------------------------------------------------------------------------------------
// Regions and the visible-region list
// ---------------------------------------------------------------------------------------------
// The visible-region list, back to front. It does not own the regions.
using TCompositionStack = std::vector<IAcadRegion*>;

// Both delete their input curves; when the server makes no region, the holder keeps what it held.
void MakeRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count, IAcadRegionPtr* region);
void MakeUnionRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count, IAcadRegionPtr* region);
void AddRegionOnTop(TCompositionStack* list, IAcadRegionPtr* region);

// ---------------------------------------------------------------------------------------------
// Plane geometry
// ---------------------------------------------------------------------------------------------
// Mirrors (x, y) about the horizontal line y = ay (`horizontalAxis`) or the vertical x = ax.
void ReflectPoint(double x, double y, double ax, double ay, double* out, bool horizontalAxis);
// The crossing of the two lines through the point pairs; two vertical lines give (0, 0), two
// parallel lines that are not vertical give NaN coordinates (no crossing).
void IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double* out);
// The crossing of the line with the circle that lies in `quadrant` (1 to 4) about the centre:
// quadrant 1 is x >= cx, y > cy; 2 x < cx, y >= cy; 3 x <= cx, y < cy; 4 x > cx, y <= cy. A
// line that crosses the circle but not in that quadrant gives (0, 0); a line that misses the
// circle gives NaN coordinates.
void IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r, int quadrant,
                         double* out);

// ---------------------------------------------------------------------------------------------
// Point arrays and the common entity steps of the sheets
// ---------------------------------------------------------------------------------------------
// A variant array of doubles, x, y, 0.0 per vertex, lower bound 0.
Variant VertexArray(const std::vector<TSnapPoint>& vertices);
Variant PointArray(double x, double y);
// Reads x and y (elements 0 and 1) of a point array the server returned; NaN without an array.
TSnapPoint PointOf(const Variant& point);

// Waits, draws the polyline through `vertices` (a closed outline repeats its first vertex) and,
// when `color` is not negative, sets its colour under the same wait. When `tested`, a failed
// creation is reported through ShowComErrorInfo.
IAcadPolylinePtr DrawPolyline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices,
                              bool tested, int color = -1);
// Waits and draws the arc (counter-clockwise, radians), reporting a failure; then reads its
// start and end points as the server reports them into `start` and `end` (when given; NaN
// when the arc failed).
IAcadArcPtr DrawArc(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius, double startAngle,
                    double endAngle, TSnapPoint* start = nullptr, TSnapPoint* end = nullptr);
// Waits and draws the circle, reporting a failure.
IAcadCirclePtr DrawCircle(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius);
// The end of a sheet: waits, saves and closes the document. A failed Save is reported
// (ShowComErrorInfo), except for the blank working document OpenSheet handed out after its own
// report, which has no file to save. A Save that wrote the drawing OpenSheet named sets `saved`
// on its job, when that job is still in DrawingJobs.
void SaveAndCloseSheet(IAcadDocumentPtr* document);
// After OpenSheet: waits and takes the document's model space.
IAcadModelSpacePtr SheetModelSpace(IAcadDocumentPtr* document);
