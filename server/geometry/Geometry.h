// Pure plane geometry of the drawing server: value types and functions from values to values,
// used by the entity classes and tested without any document or file.
//   - chaining curves into closed loops (hatch boundaries, regions),
//   - the pattern lines of a hatch inside its boundary,
//   - booleans of regions with arcs kept as arcs,
//   - the geometry of dimension blocks.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/geometry/Tolerances.h"

namespace geo {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline Vec2 operator*(double k, Vec2 a) { return {a.x * k, a.y * k}; }
double Dot(Vec2 a, Vec2 b);
double Cross(Vec2 a, Vec2 b);
double Length(Vec2 a);
double Distance(Vec2 a, Vec2 b);

struct Segment {
    Vec2 a;
    Vec2 b;
};

// A vertex of a polyline path; `bulge` describes the segment from this vertex to the next:
// tan(included angle / 4), positive counter-clockwise, 0 for a straight segment.
struct BulgeVertex {
    Vec2 p;
    double bulge = 0.0;
};

// A closed loop: the last vertex joins the first (the first vertex is not repeated).
struct Loop {
    std::vector<BulgeVertex> vertices;
};

// A failure of a geometric operation, with a description in Russian for the user.
class GeometryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// Curves and chaining
// ---------------------------------------------------------------------------------------------
// A curve as an entity of the drawing gives it.
struct Curve {
    enum class Kind { Polyline, Arc, Circle };
    Kind kind = Kind::Polyline;
    std::vector<BulgeVertex> vertices;  // Polyline: as drawn (a closed one repeats its first vertex)
    Vec2 center;                        // Arc, Circle
    double radius = 0.0;
    double startAngle = 0.0;  // Arc: counter-clockwise from start to end, radians
    double endAngle = 0.0;
};

// kJoinTolerance (curve ends that count as joined) and the other tolerances: Tolerances.h.

// Joins the curves, in any order and direction, into closed loops. A closed polyline or a
// circle is a loop of its own. Throws GeometryError naming the open end (its coordinates) when
// some curve does not close.
std::vector<Loop> ChainIntoLoops(const std::vector<Curve>& curves, double tolerance = kJoinTolerance);

// The path of a curve as bulge vertices, from its start to its end.
std::vector<BulgeVertex> CurvePath(const Curve& curve);

// Signed area of a loop (counter-clockwise positive), arcs included exactly.
double SignedArea(const Loop& loop);

// ---------------------------------------------------------------------------------------------
// Hatch
// ---------------------------------------------------------------------------------------------
// The lines of one pattern family inside the loops (even-odd rule): lines at `angle` (radians)
// through `origin`, `spacing` apart.
std::vector<Segment> HatchLines(const std::vector<Loop>& loops, double angle, Vec2 origin, double spacing);

// ---------------------------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------------------------
// A plane area: outer boundaries counter-clockwise, holes clockwise; may be several pieces or
// nothing at all (empty).
struct Shape {
    std::vector<Loop> loops;
};

enum class BoolOp { Union, Intersection, Subtraction };

// One shape from closed loops (each loop its own piece, oriented counter-clockwise).
Shape ShapeFromLoop(const Loop& loop);
// a op b. Robust for touching and coincident edges; result edges that lie on an arc of either
// input are arcs again (bulges), not chords.
Shape Boolean(const Shape& a, const Shape& b, BoolOp op);
double Area(const Shape& shape);

// ---------------------------------------------------------------------------------------------
// Transforms, exact on arcs (a mirror reverses the bulges' sense)
// ---------------------------------------------------------------------------------------------
struct Transform {
    // x' = a*x + b*y + c, y' = d*x + e*y + f
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    bool Reflects() const { return a * e - b * d < 0; }
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
};
Transform MirrorTransform(Vec2 p1, Vec2 p2);
Transform RotateTransform(Vec2 base, double angle);
std::vector<BulgeVertex> TransformPath(const std::vector<BulgeVertex>& path, const Transform& t);
Shape TransformShape(const Shape& shape, const Transform& t);

// ---------------------------------------------------------------------------------------------
// Dimension blocks
// ---------------------------------------------------------------------------------------------
// The drawing's dimension style with the overrides set on one dimension, in sheet millimetres.
struct DimStyle {
    double textHeight = 2.5;
    double textGap = 0.625;    // between text and dimension line
    double arrowSize = 2.5;
    double extExtension = 1.25;  // extension lines run past the dimension line
    double extOffset = 0.0;      // gap between origin and extension line
    int verticalPosition = 1;    // 0 centred on the line, 1 above it
    int horizontalPosition = 0;  // 0 centred
    bool textInsideAlign = true;   // inside the extension lines: aligned with the line
    bool textOutsideAlign = true;  // outside: aligned with the line
};

struct DimText {
    Vec2 position;          // middle of the text's rectangle
    double height = 2.5;
    double rotation = 0.0;  // radians
    std::wstring text;      // as shown: the override with "<>" replaced and "\U+2205" as the sign
};

struct DimBlock {
    std::vector<Segment> lines;              // extension lines, dimension line, leader
    std::vector<std::vector<Vec2>> arrows;   // filled arrowheads, three points each
    DimText text;
    double measurement = 0.0;  // the distance measured, sheet millimetres
    // Rotated dimensions: where the dimension line meets the second extension line (the
    // definition point a DIMENSION entity stores for its dimension line).
    Vec2 definitionPoint;
};

// The measured text: `override` with "<>" standing for the measurement, or the measurement
// itself (rounded to whole millimetres) when the override is empty.
std::wstring DimensionText(const std::wstring& override, double measurement);

// A rotated linear dimension: extension lines from the origins to the dimension line, which runs
// at `rotation` through `textPosition` (or `dimLine` when the text was not moved).
DimBlock RenderRotatedDimension(Vec2 ext1, Vec2 ext2, Vec2 dimLine, double rotation, Vec2 textPosition,
                                const std::wstring& override, const DimStyle& style);
// A radial dimension: the dimension line from the centre to the chord point, its arrow at the
// chord point; the text along the line (reading from below or from the right), above it over the
// foot of `textPosition`, the line drawn on out under a text that stands outside the circle;
// measurement = the radius.
DimBlock RenderRadialDimension(Vec2 center, Vec2 chord, Vec2 textPosition, const std::wstring& override,
                               const DimStyle& style);
// A diametric dimension: the dimension line across the chord points, arrows at both; the text
// along the line as for a radius, on the side of the end nearer to `textPosition`, the line drawn
// on out under a text outside the circle; measurement = the diameter.
DimBlock RenderDiametricDimension(Vec2 chord, Vec2 farChord, Vec2 textPosition, const std::wstring& override,
                                  const DimStyle& style);

}  // namespace geo
