// Temporary definitions so the server links while the geometry is being written.
#include "server/geometry/Geometry.h"

#include <cmath>

namespace geo {

double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Length(Vec2 a) { return std::hypot(a.x, a.y); }
double Distance(Vec2 a, Vec2 b) { return Length(b - a); }

std::vector<Loop> ChainIntoLoops(const std::vector<Curve>&, double) { throw GeometryError("не реализовано"); }
std::vector<BulgeVertex> CurvePath(const Curve&) { throw GeometryError("не реализовано"); }
double SignedArea(const Loop&) { throw GeometryError("не реализовано"); }
std::vector<Segment> HatchLines(const std::vector<Loop>&, double, Vec2, double) { throw GeometryError("не реализовано"); }
Shape ShapeFromLoop(const Loop&) { throw GeometryError("не реализовано"); }
Shape Boolean(const Shape&, const Shape&, BoolOp) { throw GeometryError("не реализовано"); }
double Area(const Shape&) { throw GeometryError("не реализовано"); }
Transform MirrorTransform(Vec2, Vec2) { throw GeometryError("не реализовано"); }
Transform RotateTransform(Vec2, double) { throw GeometryError("не реализовано"); }
std::vector<BulgeVertex> TransformPath(const std::vector<BulgeVertex>&, const Transform&) { throw GeometryError("не реализовано"); }
Shape TransformShape(const Shape&, const Transform&) { throw GeometryError("не реализовано"); }
std::wstring DimensionText(const std::wstring&, double) { throw GeometryError("не реализовано"); }
DimBlock RenderRotatedDimension(Vec2, Vec2, Vec2, double, Vec2, const std::wstring&, const DimStyle&) { throw GeometryError("не реализовано"); }
DimBlock RenderRadialDimension(Vec2, Vec2, Vec2, const std::wstring&, const DimStyle&) { throw GeometryError("не реализовано"); }
DimBlock RenderDiametricDimension(Vec2, Vec2, Vec2, const std::wstring&, const DimStyle&) { throw GeometryError("не реализовано"); }

}  // namespace geo
