// The leg (sheet 8): its front view on the assembly drawing.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The leg as its sheet draws it, at full size and without dimensions or marks: the hatched
// lower-end section, the contour, the shoulder and recess lines and the axis. `basePoint`
// (x, y) is the centre of the leg's upper end face.
void DrawLegView(IAcadModelSpacePtr* modelSpace, const double* basePoint);
