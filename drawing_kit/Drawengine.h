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
// the project's folder and hands it to the caller's empty holder.
void OpenSheet(_tag_DRAWINGPARAMS* job, IAcadDocumentPtr* document);

// ---------------------------------------------------------------------------------------------
// Boxed text and title block
// ---------------------------------------------------------------------------------------------
// A multiline text centred in the box whose top edge passes through `point` (two doubles).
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

void MakeRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count, IAcadRegionPtr* region);
void MakeUnionRegion(IAcadModelSpacePtr* modelSpace, IAcadEntityPtr* entities, int count, IAcadRegionPtr* region);
void AddRegionOnTop(TCompositionStack* list, IAcadRegionPtr* region);

// ---------------------------------------------------------------------------------------------
// Plane geometry
// ---------------------------------------------------------------------------------------------
// Mirrors (x, y) about the horizontal line y = ay (`horizontalAxis`) or the vertical x = ax.
void ReflectPoint(double x, double y, double ax, double ay, double* out, bool horizontalAxis);
void IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                    double* out);
// The crossing of the line with the circle that lies in `quadrant` (1 to 4) about the centre.
void IntersectLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r, int quadrant,
                         double* out);

// ---------------------------------------------------------------------------------------------
// Point arrays and the common entity steps of the sheets
// ---------------------------------------------------------------------------------------------
// A variant array of doubles, x, y, 0.0 per vertex, lower bound 0.
Variant VertexArray(const std::vector<TSnapPoint>& vertices);
Variant PointArray(double x, double y);
// Reads x and y (elements 0 and 1) of a point array the server returned.
TSnapPoint PointOf(const Variant& point);

// Waits, draws the polyline through `vertices` (a closed outline repeats its first vertex) and,
// when `color` is not negative, sets its colour under the same wait. When `tested`, a failed
// creation is reported through ShowComErrorInfo.
IAcadPolylinePtr DrawPolyline(IAcadModelSpacePtr* modelSpace, const std::vector<TSnapPoint>& vertices,
                              bool tested, int color = -1);
// Waits and draws the arc (counter-clockwise, radians), reporting a failure; then reads its
// start and end points as the server reports them into `start` and `end` (when given).
IAcadArcPtr DrawArc(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius, double startAngle,
                    double endAngle, TSnapPoint* start = nullptr, TSnapPoint* end = nullptr);
// Waits and draws the circle, reporting a failure.
IAcadCirclePtr DrawCircle(IAcadModelSpacePtr* modelSpace, double cx, double cy, double radius);
// The end of a sheet: waits, saves and closes the document (neither result tested).
void SaveAndCloseSheet(IAcadDocumentPtr* document);
// After OpenSheet: waits and takes the document's model space.
IAcadModelSpacePtr SheetModelSpace(IAcadDocumentPtr* document);
