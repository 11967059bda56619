// Pure plane geometry of the drawing server: value types and functions from values to values,
// used by the entity classes and tested without any document or file.
//   - chaining curves into closed loops (hatch boundaries, regions),
//   - the pattern lines of a hatch inside its boundary,
//   - booleans of regions with arcs kept as arcs,
//   - the geometry of dimension blocks and arrowheads,
//   - boxes around paths and arcs.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
// The angle turned into [0, 2π) by whole turns; one that is not a finite number stays as it is.
double NormalizeAngle(double a);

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

// ---------------------------------------------------------------------------------------------
// Arcs and boxes
// ---------------------------------------------------------------------------------------------
// An arc as centre, radius, start angle and signed sweep (radians, counter-clockwise positive).
struct ArcSweep {
    Vec2 center;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
};

// The arc of the bulge segment from p to q (bulge != 0): it turns by 4·atan(bulge), so its
// centre lies left of p→q for a positive bulge under a half turn. Coinciding p and q give the
// arc of radius 0 at p.
inline ArcSweep BulgeArc(Vec2 p, Vec2 q, double bulge) {
    const Vec2 chord = q - p;
    const double c = Length(chord);
    ArcSweep g;
    g.sweep = 4.0 * std::atan(bulge);
    g.radius = c * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    g.center = (p + q) * 0.5 + Vec2{-chord.y, chord.x} * ((1.0 - bulge * bulge) / (4.0 * bulge));
    g.start = std::atan2((p - g.center).y, (p - g.center).x);
    return g;
}

// An axis-aligned box; empty (its minimum above its maximum) until a point is added. Points
// that are not finite numbers are left out: they cannot be drawn anywhere.
struct Box {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool Empty() const { return minX > maxX || minY > maxY; }
    void Add(Vec2 p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    void Add(const Box& other) {
        if (other.Empty()) return;
        Add(Vec2{other.minX, other.minY});
        Add(Vec2{other.maxX, other.maxY});
    }
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
    // The box grown by `d` on every side (an empty box stays empty).
    Box Grown(double d) const { return Empty() ? *this : Box{minX - d, minY - d, maxX + d, maxY + d}; }
    // Whether the boxes share a point, touching included, each taken `slack` larger.
    bool Intersects(const Box& o, double slack = 0.0) const {
        return !Empty() && !o.Empty() && minX <= o.maxX + slack && o.minX <= maxX + slack && minY <= o.maxY + slack &&
               o.minY <= maxY + slack;
    }
};

// The counter-clockwise sweep from angle `start` to angle `end`, in (0, 2π]: equal angles make
// the full turn, as an arc entity runs.
double CcwSweep(double start, double end);

// The box of an arc: its two ends and the quarter-turn points (0, π/2, π, 3π/2) it passes.
Box ArcBox(const ArcSweep& arc);
// The box of a bulge path: its vertices and the outermost points of its arcs. `closed` takes in
// the segment from the last vertex back to the first.
Box PathBox(const std::vector<BulgeVertex>& path, bool closed);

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
// `outer` after `inner`: Compose(outer, inner).Apply(p) is outer.Apply(inner.Apply(p)).
Transform Compose(const Transform& outer, const Transform& inner);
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

// ---------------------------------------------------------------------------------------------
// Arrowheads
// ---------------------------------------------------------------------------------------------
// The pieces that draw an arrowhead, in drawing coordinates.
struct Arrowhead {
    struct Circle {
        Vec2 center;
        double radius = 0.0;
    };
    std::vector<Segment> lines;
    std::vector<Circle> circles;              // drawn as circles
    std::vector<Circle> discs;                // filled circles
    std::vector<std::vector<Vec2>> outlines;  // closed outlines
    // Filled quadrilaterals, corners in the order a DXF SOLID takes them (the third opposite the
    // second); a triangle repeats its third corner.
    std::vector<std::array<Vec2, 4>> solids;
};

// The arrowhead of kind `type` (AutoCAD's acArrow numbers: 1 closed blank, 2 closed, 3 dot,
// 4 architectural tick, 5 oblique, 6 open, 7 origin, 8 origin 2, 9 open 90°, 10 open 30°, 11 small
// dot, 12 blank dot, 13 small blank dot, 14 blank box, 15 filled box, 16 blank datum triangle,
// 17 filled datum triangle, 18 integral; 19 and any other kind draw nothing), `size` long, with
// its tip at `tip` and pointing away from `from`. Nothing when `tip` and `from` coincide.
Arrowhead ArrowheadAt(int type, Vec2 tip, Vec2 from, double size);

}  // namespace geo
