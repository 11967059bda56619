// The curves of a drawing as runs of points: bulged polyline segments, arcs and circles flattened
// into chords, and the extent of what a document draws. Pure functions of drawing coordinates.
#pragma once

#include <vector>

#include "server/Inspect.h"

namespace render {

// The largest angle one chord of a flattened arc may span (radians). 3 degrees keeps a chord
// within 0.04 % of the radius of the true arc, under a pixel for any arc that fits an image.
constexpr double kMaxChordAngle = 0.05235987755982988;

// The points of a polyline path: every vertex, and along a bulged segment (bulge = tan of a
// quarter of its included angle, positive counter-clockwise) the points of its arc. `closed`
// adds the segment from the last vertex back to the first; its points end at the first vertex.
std::vector<inspect::Point> FlattenPath(const std::vector<inspect::Vertex>& vertices, bool closed);

// The points of an arc counter-clockwise from `start` to `end` (radians; an end at or below the
// start goes round through 2pi), both end points included.
std::vector<inspect::Point> ArcPoints(inspect::Point center, double radius, double start, double end);

// An axis-aligned rectangle of drawing coordinates; empty until a point is added.
using Bounds = geo::Box;
// The rectangle with the given corners, in either order.
Bounds MakeBounds(double minX, double minY, double maxX, double maxY);

// What an entity draws: its curves, a text's rectangle, a dimension's block, a hatch's lines.
Bounds EntityBounds(const inspect::EntityInfo& entity);
// Everything the document's model space draws.
Bounds DocumentBounds(const inspect::DocumentInfo& document);

}  // namespace render
