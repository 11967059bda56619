// The clamp handwheel (sheet 11): its assembly view.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The handwheel's axial section at scale 1, hatched at pattern scale 10. `point` (x, y) lies
// on the axis at the level of the ring's top face; the handwheel hangs below it.
void DrawClampHandwheelView(IAcadModelSpacePtr* modelSpace, const double* point);
