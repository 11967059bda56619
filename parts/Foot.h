// The foot (sheet 9): its section on the assembly drawing.
#pragma once

#include "acad/AutoCAD_TLB.h"

// The two hatched halves of the foot's section at full size, hatched across (angle pi/2) at
// the assembly's pattern scale; nothing else. `basePoint` (x, y) is the centre of its top face.
void DrawFootView(IAcadModelSpacePtr* modelSpace, const double* basePoint);
