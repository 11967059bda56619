// The tolerances of the plane geometry, in sheet millimetres unless said otherwise. Every
// comparison of coordinates in server/geometry uses one of these, so their sizes can be judged
// side by side.
#pragma once

namespace geo {

// Curve ends count as joined within this distance: far below a drawn line's width (0.25 mm and
// more), far above the rounding of coordinates computed in sheet millimetres (about 1e-13).
constexpr double kJoinTolerance = 1e-6;

// Region booleans run on integer coordinates: this many units per millimetre. An A1 sheet
// (0..841) becomes 0..8.41e8, inside the range where the clipping library uses plain 64-bit
// arithmetic (below 2^30), and keeps 1e-6 mm resolution.
constexpr double kClipperScale = 1e6;

// The largest distance between an arc and the chords that stand for it during a boolean. Fine
// enough that no drawn feature is lost, coarse enough that a circle of 50 mm radius needs about
// 500 points, not thousands. Arcs are recovered afterwards, so this never shows in a result.
constexpr double kChordError = 1e-3;

// How far a vertex of a boolean's result may lie from the curve it belongs to because of the
// integer grid: a few grid units (half a unit per coordinate from each rounding).
constexpr double kGridTolerance = 3.0 / kClipperScale;

// Two input arcs are the same circle when centres and radii agree this closely; a mirrored or
// rotated copy of an arc reproduces its circle to about 1e-13.
constexpr double kSameCircleTolerance = 1e-6;

// A result vertex where two recovered curves meet is moved onto their exact intersection (the
// nearer one of at most two) when that lies this close. Chords cut each other up to
// kChordError / sin(crossing angle) away from where the true curves cross: for two circles that
// cross at half a degree that is 0.1 mm, so the reach is generous.
constexpr double kIntersectionSnap = 1.0;

// A piece of a boolean's result whose mean width (area / perimeter) is below this is a sliver, not
// a feature: where two operands share an arc, an arc's end point (on the circle) can stand out of
// the other operand's chord by up to kChordError, leaving a splinter a third as wide on average.
constexpr double kSliverWidth = 0.5 * kChordError;

// Hatch segments shorter than this are not drawn: a pattern line that only grazes a corner.
constexpr double kHatchMinSegment = 1e-9;

// A hatch with more lines than this is refused (AutoCAD also refuses too dense a hatch): a pattern
// scale mistaken by orders of magnitude would otherwise fill memory.
constexpr long kMaxHatchLines = 100000;

}  // namespace geo
