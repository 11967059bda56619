// The handwheel on the central guide rod (sheet 1): its section on the assembly drawing.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The handwheel's axial section at full size into the assembly's model space: the three
// hatched outlines of the detail sheet at the assembly's pattern scale and the five lines
// between them; nothing else. `point` (x, y) is the hub's free face on the axis.
void DrawHandwheelView(IAcadModelSpacePtr* modelSpace, const double* point);
