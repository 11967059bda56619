// Checks that hold for every drawn sheet and assembly view, whatever the parameters: every
// coordinate is a number, every closed outline is simple, every hatch is bounded by one simple
// loop, and everything lies inside the sheet's frame. Each check returns the faults it found,
// one line each naming the entity; no line means the entities pass.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/Inspect.h"

namespace testsupport {

using Box = geo::Box;

// The paper of a sheet format: 4 A4 portrait 210 x 297, 3 A3 landscape 420 x 297, 1 A1
// landscape 841 x 594, -1 the specification form (A4 portrait).
Box PaperOfFormat(int format);
// The drawing area inside the frame lines: 20 from the paper's left edge and 5 from the others.
Box FrameOfFormat(int format);

// The entities of `document` after those of the template of `format` (read from TemplatesDir):
// what the sheet procedure drew.
std::vector<inspect::EntityInfo> DrawnEntities(const inspect::DocumentInfo& document, int format);

// The smallest box around what the entity shows: arcs and bulges by their extreme points, texts
// by their rectangle, dimensions by their generated lines, arrowheads and text, hatches by
// their boundary and lines. An entity that shows nothing (a region without loops) has no
// extent: the empty box.
Box ExtentOf(const inspect::EntityInfo& entity);

// A closed loop (the last vertex joins the first; a repeated first vertex is allowed and
// ignored) is simple when no two of its edges meet except neighbours at their common vertex,
// and no edge runs back along its neighbour. Bulged edges are followed as arcs.
bool LoopIsSimple(const std::vector<inspect::Vertex>& vertices);

// Coordinates, radii, angles and sizes that are not finite numbers.
std::vector<std::string> NonFiniteValues(const std::vector<inspect::EntityInfo>& entities);
// Closed polylines (first vertex repeated at the end) and region loops that cross or touch
// themselves.
std::vector<std::string> SelfCrossingOutlines(const std::vector<inspect::EntityInfo>& entities);
// Hatches whose boundary is not exactly one simple loop.
std::vector<std::string> UnsoundHatchBoundaries(const std::vector<inspect::EntityInfo>& entities);
// Entities that reach outside the frame of the sheet format (those that show nothing do not).
std::vector<std::string> OutsideFrame(const std::vector<inspect::EntityInfo>& entities, int format);

// All four checks.
std::vector<std::string> SheetFaults(const std::vector<inspect::EntityInfo>& entities, int format);
// For EXPECT_TRUE(SoundSheet(...)): fails listing every fault.
::testing::AssertionResult SoundSheet(const std::vector<inspect::EntityInfo>& entities, int format);

// One line naming an entity: its kind, id and first point ("Polyline #12 at (80, 198)").
std::string Describe(const inspect::EntityInfo& entity);

}  // namespace testsupport
