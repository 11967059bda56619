// The screws of the assembly drawing: a slotted head seen along the screw's axis and a screw
// seen from the side. Both draw straight into the given model space in sheet millimetres.
#pragma once

#include "acad/AutoCAD_TLB.h"

// A circle of diameter `headDiameter` about `centre` (x, y), crossed by a vertical slot of
// width `slotWidth` whose edges are chords of the circle. A slot that does not cut the circle
// in two chords (width not above 0 or not below the diameter) is left out.
void DrawSlottedScrewHead(IAcadModelSpacePtr* modelSpace, const double* centre, double headDiameter,
                          double slotWidth);

// A screw head up, tip down: `tip` (x, y) is the middle of the shank's free end; the head is
// `headWidth` wide and 2 high on top of the shank; thread lines 0.5 inside the shank and the
// screw's axis.
void DrawScrewSideView(IAcadModelSpacePtr* modelSpace, const double* tip, double shankLength, double shankDiameter,
                       double headWidth);
