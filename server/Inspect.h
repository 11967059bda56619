// Read-only inspection of the drawing server, for tests: plain values describing the documents
// of the running application and the entities they hold, a journal of every automation call,
// a loader that reads a DXF file into the same values, and a reset of the application.
//
// Nothing here changes a drawing (except ResetApplication and ClearJournal, which are test hooks).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Com.h"
#include "server/geometry/Geometry.h"

namespace inspect {

// The plane values are the geometry's own: a point (x, y); a path vertex (p, bulge), where `bulge`
// shapes the segment to the next vertex, tan(included angle / 4), positive counter-clockwise, 0
// for a straight one; a segment (a, b); a closed loop of vertices (the first is not repeated).
using Point = geo::Vec2;
using Vertex = geo::BulgeVertex;
using Segment = geo::Segment;
using Loop = geo::Loop;

// The kinds in the server's own order (the server ties the two at compile time).
enum class Kind {
    Polyline,   // AddPolyline, LWPOLYLINE / POLYLINE / LINE read from a file
    Arc,
    Circle,
    MText,
    Text,       // single-line TEXT read from another program's file
    Leader,
    Dimension,
    Hatch,
    Region,
};
const char* KindName(Kind kind);  // "Polyline", "Arc", ...

struct PolylineInfo {
    // As given: a closed outline repeats its first vertex. Bulges are 0 for AddPolyline.
    std::vector<Vertex> vertices;
};

struct ArcInfo {
    Point center;
    double radius = 0.0;
    double startAngle = 0.0;  // radians, counter-clockwise from start to end
    double endAngle = 0.0;
    Point startPoint;  // computed from centre, radius and angles
    Point endPoint;
};

struct CircleInfo {
    Point center;
    double radius = 0.0;
};

struct TextInfo {  // MText and Text
    Point insertion;         // the reported insertion point (at the attachment point)
    double width = 0.0;      // reference rectangle width (MText)
    double height = 2.5;     // character height
    int attachment = 1;      // acAttachmentPoint*: 1 top left ... 9 bottom right
    double rotation = 0.0;   // radians
    std::string text;        // UTF-8, as given ("\U+2205" escapes stay as written)
    Point topLeft;           // top-left corner of the text's rectangle (where it stands)
    double boxHeight = 0.0;  // height of the rectangle by the server's text-height model
};

struct LeaderInfo {
    std::vector<Point> points;
    int leaderType = 2;  // acLineWithArrow
    int arrowhead = 0;   // acArrowDefault; acArrowDotSmall = 11
};

enum class DimKind { Rotated, Radial, Diametric };

struct DimensionInfo {
    DimKind kind = DimKind::Rotated;
    // Definition points as passed to AddDim*:
    Point ext1, ext2, dimLine;  // Rotated: extension-line origins and dimension-line location
    double rotation = 0.0;      // Rotated: radians
    Point center, chord;        // Radial
    Point farChord;             // Diametric: chord and farChord
    double leaderLength = 0.0;  // Radial, Diametric
    // Properties set on it:
    Point textPosition;
    bool textMoved = false;     // put_TextPosition was called
    std::string textOverride;   // UTF-8 as given, "" when none
    double textHeight = 2.5;
    double textGap = 0.625;
    int verticalPosition = 1;    // acVertCentered 0, acAbove 1, ...
    int horizontalPosition = 0;  // acHorzCentered 0, ...
    // TextInsideAlign / TextOutsideAlign as the properties stand (AutoCAD's sense, DIMTIH and
    // DIMTOH): true draws that text horizontal, false aligns it with the dimension line. The
    // drawing's dimension style aligns both.
    bool textInsideAlign = false;
    bool textOutsideAlign = false;
    // The generated block:
    double measurement = 0.0;
    std::string blockName;  // "*D<n>" after a write, "" before
    std::vector<Segment> lines;
    std::vector<std::vector<Point>> arrows;  // filled triangles, three points each
    Point textMiddle;                        // middle of the shown text's rectangle
    double textRotation = 0.0;
    std::string shownText;  // the text as the block shows it (UTF-8)
};

struct HatchInfo {
    std::string pattern;  // "ANSI31"
    int patternType = 1;  // acHatchPatternTypePreDefined
    bool associative = false;
    double angle = 0.0;  // pattern angle, radians
    double scale = 1.0;  // pattern scale
    double spacing = 0.0;  // line spacing actually used: base spacing (MEASUREMENT) × scale
    std::vector<Loop> loops;  // the outer loops appended
    bool evaluated = false;
    std::vector<Segment> lines;  // the pattern lines computed by Evaluate
};

struct RegionInfo {
    std::vector<Loop> loops;  // outer boundaries counter-clockwise, holes clockwise; empty: no area
    double area = 0.0;
};

struct EntityInfo {
    Kind kind = Kind::Polyline;
    unsigned long id = 0;  // unique within the application, in creation order
    std::string handle;    // DXF handle (hex) of the last write or read, "" before
    int color = 256;       // AutoCAD colour number, 256 = BYLAYER
    // Hundredths of a millimetre (70 = 0.70 mm); -1 by layer, -2 by block, -3 the default.
    int lineweight = -1;
    std::string layer = "0";
    PolylineInfo polyline;
    ArcInfo arc;
    CircleInfo circle;
    TextInfo text;
    LeaderInfo leader;
    DimensionInfo dimension;
    HatchInfo hatch;
    RegionInfo region;
};

struct DocumentInfo {
    unsigned long id = 0;   // unique within the application, in creation order
    std::string fileName;   // the file it was opened from or last saved as ("" for a blank one)
    bool open = true;
    bool active = false;
    // System variables kept per drawing, by upper-case name: "MEASUREMENT" ("0" imperial,
    // "1" metric), "SDI", and any other name set through the command line.
    std::map<std::string, std::string> variables;
    std::vector<EntityInfo> entities;  // model space, in drawing order (deleted ones left out)
    // The entities of the given kind, in drawing order.
    std::vector<const EntityInfo*> OfKind(Kind kind) const;
};

// --- Keeping what tests look at ---------------------------------------------------------
// By default the server keeps only what a program needs: a closed document is forgotten and no
// call journal is kept, so that a long session does not grow run after run. Tests, and tools
// that look at a finished run, turn keeping on before they start: closed documents are then kept
// (the last 256) and every call is journalled; turning it off forgets what was kept. The setting
// belongs to the process and stays as set over ResetApplication.
void KeepForInspection(bool keep);
bool KeptForInspection();

// --- The running application -------------------------------------------------------------
// Every document of the application in creation order: the open ones and, while kept for
// inspection, the closed ones, each in its final state until ResetApplication.
std::vector<DocumentInfo> AllDocuments();
// The active document, if there is one.
std::optional<DocumentInfo> ActiveDocument();
// The document behind an IAcadDocument (or any server dispatch interface of the document: its
// model space or one of its entities).
std::optional<DocumentInfo> DocumentOf(IDispatch* object);
// One entity behind an entity interface (also after it was deleted: its last state).
std::optional<EntityInfo> EntityOf(IDispatch* entity);

// --- Files -------------------------------------------------------------------------------
// A DXF file read with the server's own reader into the inspection values (fileName set, not
// active). Throws std::runtime_error with the reader's description when the file cannot be read.
DocumentInfo LoadDxfFile(const std::filesystem::path& file);
// The same for DXF text in memory.
DocumentInfo ParseDxfText(std::string_view text);

// --- The call journal --------------------------------------------------------------------
// While kept for inspection, every automation member call appends one record: the member name, then a blank and its key
// argument when it has one, e.g. "SendCommand SDI 0 ", "AddHatch ANSI31", "put_color 6",
// "get_IsQuiescent", "AddPolyline 5" (vertex count), "AddArc", "Boolean 2", "Close",
// "Documents.Close", "Documents.Add". Failed calls are journalled too.
std::vector<std::string> Journal();
void ClearJournal();

// --- Test hook ---------------------------------------------------------------------------
// Forgets the application: every document, entity and journal record. Interfaces still held
// by a test stay valid objects, but every call on them fails (a state object still answers that
// the application is quiescent, so that no wait can spin for ever); the next CoCreateInstance
// makes a fresh application.
void ResetApplication();

}  // namespace inspect
